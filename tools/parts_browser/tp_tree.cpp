// The browser's folder tree: base folders as roots, their whole sub-trees read when added.
#include "tp_module.h"
#include "win/reparse.h"

namespace {

// Strips all trailing "\", so a drive root such as "D:\" becomes "D:".
CString WithoutSlash(const CString& path) {
  CString p = path;
  while (!p.IsEmpty() && p[p.GetLength() - 1] == L'\\') p.Delete(p.GetLength() - 1);
  return p;
}

CString WithSlash(const CString& path) {
  return WithoutSlash(path) + L"\\";
}

// "PARTS(C:\LIB\PARTS)" for C:\LIB\PARTS\, "D:" for the drive root D:\.
CString RootText(const CString& folder) {
  CString path = WithoutSlash(folder);
  int slash = path.ReverseFind(L'\\');
  // "D:" holds no "\", so last stays empty and the path alone is the text.
  CString last = slash >= 0 ? path.Mid(slash + 1) : CString();
  if (last.IsEmpty()) return path;
  CString text;
  text.Format(L"%s(%s)", last.GetString(), path.GetString());
  return text;
}

}  // namespace

// Only the tree control changes here. The caller must add the root to m_roots and the folder to
// m_folders, or ItemPath cannot resolve the new items.
HTREEITEM CDirTreeCtrl::AddBaseFolder(const CString& folder) {
  HTREEITEM root = InsertItem(RootText(folder), 1, 2, TVI_ROOT, TVI_LAST);
  if (!root) return nullptr;
  Fill(root, WithSlash(folder));
  return root;
}

// Folders reached through a link are left out: a link back up the tree would never end.
void CDirTreeCtrl::Fill(HTREEITEM parent, const CString& folder) {
  WIN32_FIND_DATAW fd{};
  HANDLE find = FindFirstFileW(folder + L"*", &fd);
  if (find == INVALID_HANDLE_VALUE) return;
  // The names are gathered and the search closed before descending, so only one search handle is
  // open however deep the tree is.
  std::vector<CString> names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (fd.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    // Drops "." and "..", which would recurse without end, and with them every folder whose name
    // starts with a dot.
    if (fd.cFileName[0] == L'.') continue;
    names.push_back(fd.cFileName);
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  for (const CString& name : names) {
    HTREEITEM item = InsertItem(name, 1, 2, parent, TVI_LAST);
    if (item) Fill(item, folder + name + L"\\");
  }
}

CString CDirTreeCtrl::ItemPath(HTREEITEM item) const {
  CString path;
  for (HTREEITEM h = item; h; h = GetParentItem(h)) {
    HTREEITEM parent = GetParentItem(h);
    CString part;
    if (!parent) {
      // A root's text is made for display, like "PARTS(C:\LIB\PARTS)", so its real path comes from
      // m_folders. For an item BOLT below it, the parts join from the end to "C:\LIB\PARTS\BOLT\".
      for (int i = 0; i < static_cast<int>(m_roots.GetSize()); ++i)
        if (m_roots[i] == h) part = WithoutSlash(m_folders[i]);
    } else {
      part = GetItemText(h);
    }
    path = path.IsEmpty() ? part : part + L"\\" + path;
  }
  return path.IsEmpty() ? path : path + L"\\";
}

int CDirTreeCtrl::BaseIndexOf(const CString& path) const {
  for (int i = 0; i < static_cast<int>(m_folders.GetSize()); ++i) {
    const CString& base = m_folders[i];
    if (path.GetLength() >= base.GetLength() && path.Left(base.GetLength()).CompareNoCase(base) == 0) return i;
  }
  return -1;
}

bool CDirTreeCtrl::SelectPath(const CString& path) {
  CString wanted = WithSlash(path);
  int base = BaseIndexOf(wanted);
  if (base < 0) return false;
  DWORD attributes = GetFileAttributesW(WithoutSlash(wanted));
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  CString rest = wanted.Mid(m_folders[base].GetLength());
  HTREEITEM item = m_roots[base];
  SetRedraw(FALSE);
  int at = 0;
  while (item && at < rest.GetLength()) {
    int next = rest.Find(L'\\', at);
    if (next < 0) next = rest.GetLength();
    CString name = rest.Mid(at, next - at);
    at = next + 1;
    if (name.IsEmpty()) continue;
    Expand(item, TVE_EXPAND);
    HTREEITEM child = GetChildItem(item);
    while (child && GetItemText(child).CompareNoCase(name) != 0) child = GetNextSiblingItem(child);
    item = child;
  }
  // Must run before the return for a missing item, or the tree would stay without redrawing.
  SetRedraw(TRUE);
  if (!item) return false;
  SelectItem(item);
  return true;
}

HTREEITEM CDirTreeCtrl::FindFolderItem(const CString& path) const {
  CString wanted = WithSlash(path);
  HTREEITEM found = nullptr;
  for (HTREEITEM item = GetRootItem(); item;) {
    CString here = ItemPath(item);
    if (here.CompareNoCase(wanted) == 0) return item;
    // Goes down only into an item whose path begins the wanted one and remembers it; all others
    // are passed over to the next sibling. When the children run out, the last one remembered is
    // the deepest enclosing folder.
    if (wanted.GetLength() > here.GetLength() && wanted.Left(here.GetLength()).CompareNoCase(here) == 0) {
      found = item;
      item = GetChildItem(item);
      continue;
    }
    item = GetNextSiblingItem(item);
  }
  return found;
}

bool CDirTreeCtrl::RemoveSelectedBase() {
  HTREEITEM item = GetSelectedItem();
  if (!item) return false;
  while (HTREEITEM parent = GetParentItem(item)) item = parent;
  int index = -1;
  for (int i = 0; i < static_cast<int>(m_roots.GetSize()); ++i)
    if (m_roots[i] == item) index = i;
  if (index < 0) return false;
  CString text;
  text.Format(L"ﾌｫﾙﾀﾞ[%s]を \n削除します。よろしいですか？", m_folders[index].GetString());
  if (MessageBox(text, L"基準フォルダ削除", MB_OKCANCEL) != IDOK) return false;
  DeleteItem(item);
  // Both arrays lose the same index, which keeps the remaining roots and folders paired.
  m_roots.RemoveAt(index);
  m_folders.RemoveAt(index);
  return true;
}
