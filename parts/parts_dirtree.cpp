#include "parts_dirtree.h"

#include "parts_library.h"

namespace {

CString WithBackslash(CString path) {
  if (path.Right(1) != L"\\") path += L"\\";
  return path;
}

bool IsFolder(const CString& path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool StartsWithNoCase(const CString& text, const CString& prefix) {
  return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDirTreeCtrl, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, &CDirTreeCtrl::OnItemExpanding)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, &CDirTreeCtrl::OnDeleteItem)
END_MESSAGE_MAP()

void CDirTreeCtrl::PreSubclassWindow() {
  m_imageList = std::make_unique<CImageList>();
  m_imageList->Create(16, 16, ILC_COLOR32, 3, 3);
  // Closed folder, open or selected folder, drawing.
  for (int id : {219, 220, 221})
    if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCE(id))) m_imageList->Add(icon);
  SetImageList(m_imageList.get(), TVSIL_NORMAL);
}

CDirTreeCtrl::ItemRecord* CDirTreeCtrl::RecordOf(HTREEITEM item) const {
  return item ? reinterpret_cast<ItemRecord*>(GetItemData(item)) : nullptr;
}

HTREEITEM CDirTreeCtrl::InsertRecord(HTREEITEM parent, const CString& text, std::unique_ptr<ItemRecord> record) {
  const bool file = record->isFile;
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
  ins.item.pszText = const_cast<LPWSTR>(text.GetString());
  ins.item.iImage = file ? 2 : 0;
  ins.item.iSelectedImage = file ? 2 : 1;
  ins.item.cChildren = file ? 0 : 1;
  ins.item.lParam = reinterpret_cast<LPARAM>(record.get());
  HTREEITEM item = InsertItem(&ins);
  if (item) record.release();
  return item;
}

HTREEITEM CDirTreeCtrl::AddRootFolder(const CString& folder) {
  CString name, trimmed = folder;
  trimmed.TrimRight(L'\\');
  Tvx_GetLastFolderName(name, WithBackslash(folder));
  auto record = std::make_unique<ItemRecord>();
  CString text;
  if (!name.IsEmpty()) {
    text.Format(L"%s(%s)", name.GetString(), trimmed.GetString());
    record->fullPath = trimmed;
  } else {
    text = folder;
    record->fullPath = folder;
  }
  record->displayName = record->fullPath;
  return InsertRecord(TVI_ROOT, text, std::move(record));
}

HTREEITEM CDirTreeCtrl::SelectedOrFirst() const {
  HTREEITEM item = GetSelectedItem();
  return item ? item : GetRootItem();
}

CString CDirTreeCtrl::GetSelectedFolder() const {
  HTREEITEM item = SelectedOrFirst();
  while (item && RecordOf(item) && RecordOf(item)->isFile) item = GetParentItem(item);
  ItemRecord* record = RecordOf(item);
  return record ? WithBackslash(record->fullPath) : CString();
}

CString CDirTreeCtrl::GetSelectedPath() const {
  ItemRecord* record = RecordOf(SelectedOrFirst());
  if (!record) return CString();
  return record->isFile ? record->fullPath : WithBackslash(record->fullPath);
}

bool CDirTreeCtrl::IsFileSelected() const {
  ItemRecord* record = RecordOf(GetSelectedItem());
  return record && record->isFile;
}

void CDirTreeCtrl::OnItemExpanding(NMHDR* nm, LRESULT* result) {
  *result = 0;
  auto* tree = reinterpret_cast<NMTREEVIEWW*>(nm);
  HTREEITEM item = tree->itemNew.hItem;
  if (tree->action != TVE_EXPAND || (GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)) return;
  if (LoadChildren(RecordOf(item), item)) {
    TVSORTCB sort{};
    sort.hParent = item;
    sort.lpfnCompare = &CDirTreeCtrl::CompareItems;
    SortChildrenCB(&sort);
  }
}

void CDirTreeCtrl::OnDeleteItem(NMHDR* nm, LRESULT* result) {
  *result = 0;
  delete reinterpret_cast<ItemRecord*>(reinterpret_cast<NMTREEVIEWW*>(nm)->itemOld.lParam);
}

bool CDirTreeCtrl::LoadChildren(ItemRecord* record, HTREEITEM item) {
  if (!record || record->isFile) return false;
  auto noChildren = [&] {
    TVITEMW tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    tv.cChildren = 0;
    SetItem(&tv);
  };
  // The folder is entered as the current directory (a folder that cannot be entered keeps its
  // button and shows nothing); the caller's current directory comes back afterwards.
  wchar_t previous[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, previous);
  if (!SetCurrentDirectoryW(record->fullPath)) return false;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(L"*.*", &data);
  int added = 0;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      CString name = data.cFileName;
      auto child = std::make_unique<ItemRecord>();
      child->displayName = name;
      child->fullPath = WithBackslash(record->fullPath) + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) || name.Left(1) == L".") continue;
      } else {
        int dot = name.ReverseFind(L'.');
        if (dot < 0 || name.Mid(dot).CompareNoCase(L".dwg") != 0) continue;
        CString stem = name.Left(dot);
        stem.Trim(L" \x3000");
        if (stem.IsEmpty()) continue;
        child->isFile = true;
      }
      if (InsertRecord(item, name, std::move(child))) ++added;
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  if (*previous) SetCurrentDirectoryW(previous);
  if (added == 0) noChildren();
  return true;
}

int CDirTreeCtrl::CompareItems(LPARAM a, LPARAM b, LPARAM) {
  auto* x = reinterpret_cast<const ItemRecord*>(a);
  auto* y = reinterpret_cast<const ItemRecord*>(b);
  if (x->isFile != y->isFile) return x->isFile ? 1 : -1;
  return x->displayName.CompareNoCase(y->displayName);
}

bool CDirTreeCtrl::FindPathBelow(HTREEITEM item, const CString& path) {
  ItemRecord* record = RecordOf(item);
  if (!record) return false;
  CString own = record->isFile ? record->fullPath : WithBackslash(record->fullPath);
  if (!StartsWithNoCase(path, own)) return false;
  if (path.GetLength() == own.GetLength()) {
    SelectItem(item);
    if (!record->isFile) Expand(item, TVE_EXPAND);
    return true;
  }
  if (record->isFile) return false;
  Expand(item, TVE_EXPAND);
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
    if (FindPathBelow(child, path)) return true;
  Expand(item, TVE_COLLAPSE);
  return false;
}

bool CDirTreeCtrl::SelectPath(const CString& path, bool quiet) {
  int base = -1;
  for (int i = 0; i < static_cast<int>(m_folders.GetSize()) && base < 0; ++i) {
    CString folder = m_folders[i];
    folder.TrimRight(L'\\');
    if (StartsWithNoCase(path, folder)) base = i;
  }
  if (base < 0 || base >= static_cast<int>(m_roots.GetSize())) return false;
  CString wanted = path;
  if (IsFolder(wanted)) {
    wanted = WithBackslash(wanted);
  } else if (GetFileAttributesW(wanted) == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  SetRedraw(FALSE);
  bool found = FindPathBelow(m_roots[base], wanted);
  SetRedraw(TRUE);
  if (found || quiet) return found;
  CWnd* parent = GetParent();
  const wchar_t* question = L"起動中にフォルダの過不足が発生しています。\r\nツリーを再構成しますか?";
  int answer = parent ? parent->MessageBox(question, L"部品情報", MB_OKCANCEL | MB_ICONINFORMATION)
                      : MessageBox(question, L"部品情報", MB_OKCANCEL | MB_ICONINFORMATION);
  if (answer != IDOK) return false;
  DeleteAllItems();
  m_roots.RemoveAll();
  for (int i = 0; i < static_cast<int>(m_folders.GetSize()); ++i) m_roots.Add(AddRootFolder(m_folders[i]));
  return SelectPath(path, true);
}

bool CDirTreeCtrl::DeleteSelectedRoot() {
  int index = -1;
  for (HTREEITEM item = GetSelectedItem(); item && index < 0; item = GetParentItem(item))
    for (int i = 0; i < static_cast<int>(m_roots.GetSize()); ++i)
      if (m_roots[i] == item) index = i;
  if (index < 0) return false;
  CString question;
  question.Format(L"ﾌｫﾙﾀﾞ[%s]を \n削除します。よろしいですか？", m_folders[index].GetString());
  if (MessageBox(question, L"基準フォルダ削除", MB_OKCANCEL) != IDOK) return false;
  SetRedraw(FALSE);
  DeleteItem(m_roots[index]);
  m_roots.RemoveAt(index);
  m_folders.RemoveAt(index);
  SetRedraw(TRUE);
  Invalidate();
  return true;
}
