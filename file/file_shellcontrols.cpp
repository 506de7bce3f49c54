// The shell controls of the open and save dialog.
#include "file_shellcontrols.h"

#include <algorithm>
#include <cstring>

#include "file_remarks.h"

#ifndef INDEXTOOVERLAYMASK
#define INDEXTOOVERLAYMASK(i) (static_cast<UINT>(i) << 8)
#endif
#ifndef TVIS_OVERLAYMASK
#define TVIS_OVERLAYMASK 0x0F00
#endif

namespace {

IMalloc* TakeMalloc() {
  IMalloc* m = nullptr;
  return SUCCEEDED(SHGetMalloc(&m)) ? m : nullptr;
}

short Order(HRESULT hr) {
  return static_cast<short>(HRESULT_CODE(hr));
}

// The last record of the control panel's list, which the list and the tree leave out.
LPITEMIDLIST ControlPanelItem(IMalloc* malloc) {
  LPITEMIDLIST panel = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, &panel)) || !panel) return nullptr;
  LPITEMIDLIST last = Tvx_PidlCopyItem(malloc, panel, Tvx_PidlCount(panel));
  malloc->Free(panel);
  return last;
}

// The small system image list, asked of the root of the Windows folder's drive.
HIMAGELIST SystemImages(bool small) {
  CString root = L"C:\\";
  TCHAR windir[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"windir", windir, MAX_PATH) >= 2 && windir[1] == L':')
    root.Format(L"%c:\\", windir[0]);
  SHFILEINFOW info{};
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(root, 0, &info, sizeof info, SHGFI_SYSICONINDEX | (small ? SHGFI_SMALLICON : 0)));
}

int IconOf(LPCITEMIDLIST absolute, bool open) {
  SHFILEINFOW info{};
  info.iIcon = 0;
  SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof info,
                 SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0));
  return info.iIcon;
}

ULONG AttributesOf(IShellFolder* folder, LPCITEMIDLIST id, ULONG asked) {
  ULONG a = asked;
  LPCITEMIDLIST one = id;
  return SUCCEEDED(folder->GetAttributesOf(1, &one, &a)) ? a : 0;
}

}  // namespace

// ---- CSortHeaderCtrl --------------------------------------------------------------------------

void CSortHeaderCtrl::SetSortMark(int column, bool ascending) {
  m_nSortCol = column;
  m_bAscending = ascending;
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  if (GetSafeHwnd() && GetItem(column, &item)) {
    item.fmt |= HDF_OWNERDRAW;
    SetItem(column, &item);
  }
  if (GetSafeHwnd()) Invalidate();
}

void CSortHeaderCtrl::OnLButtonUp(UINT flags, CPoint pt) {
  CHeaderCtrl::OnLButtonUp(flags, pt);
  Invalidate();
}

void CSortHeaderCtrl::SortTriangle(const RECT& r, bool ascending, POINT c[3]) {
  const int e = (r.bottom - r.top) / 4;
  const int right = r.right, bottom = r.bottom;
  if (ascending) {
    c[0] = {right - 2 * e - 1, e};
    c[1] = {right - e, bottom - e - 1};
    c[2] = {right - 3 * e - 1, bottom - e - 1};
  } else {
    c[0] = {right - e - 1, e};
    c[1] = {right - 2 * e - 1, bottom - e};
    c[2] = {right - 3 * e - 1, e};
  }
}

RECT CSortHeaderCtrl::TextRect(const RECT& item, const RECT& inner, bool sorted) {
  const int e = (item.bottom - item.top) / 4;
  RECT t = inner;
  t.left += e;
  t.right -= sorted ? 4 * e : e;
  return t;
}

void CSortHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const int saved = dc->SaveDC();
  RECT r = dis->rcItem;
  // Clipped to the visible part of the item when the list scrolls sideways.
  int scroll = 0;
  if (CWnd* list = GetParent()) {
    // The first item's left edge tells how far the list has scrolled.
    RECT first{};
    if (list->SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)) && first.left < 0) scroll = -first.left;
  }
  CRgn clip;
  clip.CreateRectRgn(r.left - scroll, r.top, r.right - scroll, r.bottom);
  dc->SelectClipRgn(&clip);
  const bool sorted = static_cast<int>(dis->itemID) == m_nSortCol;
  dc->DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH);
  RECT inner = r;
  InflateRect(&inner, -2, -2);
  RECT fill{inner.left, inner.top + 1, inner.right - 1, inner.bottom - 1};
  const COLORREF back = sorted ? RGB(192, 192, 192) : RGB(238, 238, 238);
  CBrush brush(back);
  dc->FillRect(&fill, &brush);
  TCHAR title[256] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = title;
  item.cchTextMax = 255;
  GetItem(static_cast<int>(dis->itemID), &item);
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS;
  flags |= (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
           : (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                                                        : DT_LEFT;
  if (dis->itemState == ODS_SELECTED) OffsetRect(&inner, 1, 2);
  RECT text = TextRect(r, inner, sorted);
  if (text.right > text.left) {
    dc->SetBkColor(back);
    dc->DrawText(title, -1, &text, flags);
  }
  if (sorted) {
    POINT c[3];
    SortTriangle(r, m_bAscending, c);
    CBrush dark(RGB(100, 100, 100));
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    CBrush* oldBrush = dc->SelectObject(&dark);
    CPen* oldPen = dc->SelectObject(&none);
    dc->Polygon(c, 3);
    CPen light(PS_SOLID, 1, RGB(238, 238, 238)), shade(PS_SOLID, 1, RGB(180, 180, 180));
    const int e = (r.bottom - r.top) / 4;
    if (m_bAscending) {
      dc->SelectObject(&light);
      dc->MoveTo(c[0]);
      dc->LineTo(c[1]);
      dc->LineTo(c[2]);
      dc->SelectObject(&shade);
      dc->LineTo(r.right - 2 * e - 1, e - 1);
    } else {
      dc->SelectObject(&light);
      dc->MoveTo(c[0]);
      dc->LineTo(c[1]);
      dc->SelectObject(&shade);
      dc->LineTo(c[2]);
      dc->LineTo(c[0]);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  }
  dc->RestoreDC(saved);
}

// ---- CShellListCtr ----------------------------------------------------------------------------

CShellListCtr::CShellListCtr() : m_pMalloc(TakeMalloc()) {}

CShellListCtr::~CShellListCtr() {
  if (GetSafeHwnd()) FreeAll();
}

// The records go with the window, whether or not the parent still hears the deletions.
void CShellListCtr::FreeAll() {
  for (int i = 0; i < GetItemCount(); ++i) {
    FreeRecord(GetRecord(i));
    SetItemData(i, 0);
  }
  DeleteAllItems();
}

void CShellListCtr::OnDestroy() {
  FreeAll();
  CListCtrl::OnDestroy();
}

void CShellListCtr::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  if (CHeaderCtrl* header = GetHeaderCtrl()) m_header.SubclassWindow(header->GetSafeHwnd());
  HIMAGELIST small = SystemImages(true), large = SystemImages(false);
  if (small && large) {
    SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
    SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
  }
}

int CShellListCtr::InsertSortColumn(int column, LPCTSTR heading, int format, int width, int subItem) {
  int at = InsertColumn(column, heading, format, width, subItem);
  if (at >= 0 && m_header.GetSafeHwnd()) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (m_header.GetItem(at, &item)) {
      item.fmt |= HDF_OWNERDRAW;
      m_header.SetItem(at, &item);
    }
  }
  return at;
}

void CShellListCtr::SetSortState(int column, bool ascending) {
  m_nSortCol = column;
  m_bAscending = ascending;
}

void CShellListCtr::Sort(int column, bool ascending) {
  SetSortState(column, ascending);
  m_header.SetSortMark(column, ascending);
  if (GetItemCount() >= 2) SortItems(&CShellListCtr::CompareItems, reinterpret_cast<DWORD_PTR>(this));
}

TvxListRecord* CShellListCtr::GetRecord(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return reinterpret_cast<TvxListRecord*>(GetItemData(index));
}

void CShellListCtr::FreeRecord(TvxListRecord* record) {
  if (!record) return;
  if (m_pMalloc) m_pMalloc->Free(record->id);
  delete record;
}

bool CShellListCtr::Insert(LPITEMIDLIST id, const TCHAR* paper, const TCHAR* remarks, bool read) {
  auto* record = new TvxListRecord;
  record->id = id;
  record->attributes = AttributesOf(m_pFolder, id, kAttributes);
  wcsncpy(record->paper, paper ? paper : L"", 49);
  wcsncpy(record->remarks, remarks ? remarks : L"", 499);
  record->textsRead = read;
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = GetItemCount();
  item.pszText = LPSTR_TEXTCALLBACKW;
  item.iImage = I_IMAGECALLBACK;
  item.lParam = reinterpret_cast<LPARAM>(record);
  if (InsertItem(&item) < 0) {
    FreeRecord(record);
    return false;
  }
  return true;
}

void CShellListCtr::Fill(IShellFolder* folder, LPCITEMIDLIST folderList, LPCTSTR spec, LPCTSTR remarks,
                         LPCTSTR namePattern) {
  m_pFolder = folder;
  m_pidlFolder = folderList;
  DeleteAllItems();
  CWnd* parent = GetParent();
  if (!folder || !parent || !m_pMalloc) return;
  parent->SetCapture();
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  LPITEMIDLIST panel = ControlPanelItem(m_pMalloc);
  IEnumIDList* items = nullptr;
  const bool read = remarks && *remarks && wcscmp(remarks, L"*") != 0;
  if (SUCCEEDED(folder->EnumObjects(parent->GetSafeHwnd(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                                    &items)) &&
      items) {
    LPITEMIDLIST id = nullptr;
    ULONG got = 0;
    while (items->Next(1, &id, &got) == S_OK && got == 1) {
      if (panel && Order(folder->CompareIDs(0, id, panel)) == 0 && SUCCEEDED(folder->CompareIDs(0, id, panel))) {
        m_pMalloc->Free(id);
        continue;
      }
      TCHAR title[50] = {}, comments[500] = {};
      if (!Tvx_MatchFileFilter(folder, id, spec, remarks, namePattern, title, comments)) {
        m_pMalloc->Free(id);
        continue;
      }
      if (!Insert(id, title, comments, read)) break;
    }
    items->Release();
  }
  Sort(m_nSortCol, m_bAscending);
  ReleaseCapture();
  SetCursor(old ? old : LoadCursorW(nullptr, IDC_ARROW));
  if (panel) m_pMalloc->Free(panel);
}

bool CShellListCtr::AddItemByName(LPCTSTR name) {
  if (!m_pMalloc || !m_pFolder || !name) return false;
  std::wstring text = name;
  LPITEMIDLIST id = nullptr;
  if (FAILED(m_pFolder->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &id, nullptr)) || !id) return false;
  return Insert(id, L"", L"", false);
}

CString CShellListCtr::ItemPath(const TvxListRecord* record) const {
  TCHAR buf[kTvxShellNameLength];
  if (!record || !Tvx_GetItemDisplayName(m_pFolder, record->id, SHGDN_FORPARSING, buf)) return CString();
  return (buf[0] && buf[1] == L':') ? CString(buf) : CString();
}

void CShellListCtr::ReadTexts(TvxListRecord* record) const {
  if (!record || record->textsRead) return;
  Tvx_GetShellItemRemarks(m_pFolder, record->id, record->paper, record->remarks);
  record->textsRead = true;
}

CString CShellListCtr::CellText(int index, int column) {
  TvxListRecord* r = GetRecord(index);
  if (!r) return CString();
  TCHAR buf[kTvxShellNameLength];
  WIN32_FIND_DATAW fd{};
  CString out;
  switch (column) {
    case 0:
      Tvx_GetItemDisplayName(m_pFolder, r->id, SHGDN_NORMAL, buf);
      out = buf;
      break;
    case 1:
      if (Tvx_GetItemFindData(m_pFolder, r->id, &fd) &&
          !((r->attributes & SFGAO_FOLDER) && fd.nFileSizeHigh == 0 && fd.nFileSizeLow == 0))
        Tvx_FormatSizeKB(out, fd.nFileSizeHigh, fd.nFileSizeLow);
      break;
    case 2: {
      TCHAR type[80];
      if ((r->attributes & SFGAO_FILESYSTEM) && Tvx_GetItemTypeName(m_pFolder, r->id, type)) out = type;
      break;
    }
    case 3:
      if (Tvx_GetItemFindData(m_pFolder, r->id, &fd)) Tvx_FormatFileTime(out, fd.ftLastWriteTime);
      break;
    case 4:
      ReadTexts(r);
      out = r->paper;
      break;
    case 5:
      ReadTexts(r);
      out = r->remarks;
      break;
    default:
      break;
  }
  return out;
}

BOOL CShellListCtr::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == LVN_GETDISPINFOW) {
      auto* di = reinterpret_cast<NMLVDISPINFOW*>(lParam);
      TvxListRecord* r = reinterpret_cast<TvxListRecord*>(di->item.lParam);
      if (!r) r = GetRecord(di->item.iItem);
      if (r && (di->item.mask & LVIF_IMAGE)) {
        di->item.iImage = Tvx_GetItemIconIndex(m_pidlFolder, r->id, SHGFI_SMALLICON);
        UINT overlay = (r->attributes & SFGAO_SHARE) ? 1 : (r->attributes & SFGAO_LINK) ? 2 : 0;
        di->item.mask |= LVIF_STATE;
        di->item.stateMask = LVIS_OVERLAYMASK | LVIS_CUT;
        di->item.state = INDEXTOOVERLAYMASK(overlay) | ((r->attributes & SFGAO_GHOSTED) ? LVIS_CUT : 0);
      }
      if (r && (di->item.mask & LVIF_TEXT) && di->item.pszText && di->item.cchTextMax > 0) {
        CString text = CellText(di->item.iItem, di->item.iSubItem);
        wcsncpy(di->item.pszText, text, static_cast<std::size_t>(di->item.cchTextMax - 1));
        di->item.pszText[di->item.cchTextMax - 1] = L'\0';
      }
      if (m_header.GetSafeHwnd()) m_header.Invalidate();
      if (result) *result = 0;
      return TRUE;
    }
    if (hdr->code == LVN_COLUMNCLICK) {
      auto* lv = reinterpret_cast<NMLISTVIEW*>(lParam);
      CWnd* parent = GetParent();
      if (parent) parent->SetCapture();
      SetCursor(LoadCursorW(nullptr, IDC_WAIT));
      bool ascending = lv->iSubItem == m_nSortCol ? !m_bAscending : true;
      Sort(lv->iSubItem, ascending);
      ReleaseCapture();
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      if (result) *result = 0;
      return TRUE;
    }
    if (hdr->code == LVN_DELETEITEM) {
      auto* lv = reinterpret_cast<NMLISTVIEW*>(lParam);
      FreeRecord(reinterpret_cast<TvxListRecord*>(lv->lParam));
      if (result) *result = 0;
      return TRUE;
    }
  }
  return CListCtrl::OnChildNotify(msg, wParam, lParam, result);
}

int CShellListCtr::CompareColumn(TvxListRecord* a, TvxListRecord* b) {
  auto byName = [&] {
    HRESULT hr = m_pFolder->CompareIDs(0, a->id, b->id);
    return SUCCEEDED(hr) ? static_cast<int>(Order(hr)) : 0;
  };
  int r = 0;
  switch (m_nSortCol) {
    case 1:
    case 3: {
      WIN32_FIND_DATAW fa{}, fb{};
      if (!Tvx_GetItemFindData(m_pFolder, a->id, &fa) || !Tvx_GetItemFindData(m_pFolder, b->id, &fb)) break;
      if (m_nSortCol == 1) {
        ULONGLONG sa = (static_cast<ULONGLONG>(fa.nFileSizeHigh) << 32) | fa.nFileSizeLow;
        ULONGLONG sb = (static_cast<ULONGLONG>(fb.nFileSizeHigh) << 32) | fb.nFileSizeLow;
        r = sa < sb ? -1 : sa > sb ? 1 : 0;
      } else {
        r = static_cast<int>(CompareFileTime(&fa.ftLastWriteTime, &fb.ftLastWriteTime));
      }
      break;
    }
    case 2: {
      TCHAR ta[80] = {}, tb[80] = {};
      if (a->attributes & SFGAO_FILESYSTEM) Tvx_GetItemTypeName(m_pFolder, a->id, ta);
      if (b->attributes & SFGAO_FILESYSTEM) Tvx_GetItemTypeName(m_pFolder, b->id, tb);
      r = wcscmp(ta, tb);
      break;
    }
    case 4:
    case 5:
      ReadTexts(a);
      ReadTexts(b);
      r = m_nSortCol == 4 ? wcscmp(a->paper, b->paper) : wcscmp(a->remarks, b->remarks);
      break;
    default:
      break;
  }
  if (r == 0) r = byName();
  return r;
}

int CALLBACK CShellListCtr::CompareItems(LPARAM a, LPARAM b, LPARAM list) {
  auto* self = reinterpret_cast<CShellListCtr*>(list);
  auto* ra = reinterpret_cast<TvxListRecord*>(a);
  auto* rb = reinterpret_cast<TvxListRecord*>(b);
  if (!self || !ra || !rb || !self->m_pFolder) return 0;
  int wa = Tvx_ShellSortGroup(ra->attributes, self->m_bAscending);
  int wb = Tvx_ShellSortGroup(rb->attributes, self->m_bAscending);
  if (wa != wb) return wb - wa;
  int r = self->CompareColumn(ra, rb);
  r = r < 0 ? -1 : r > 0 ? 1 : 0;
  return self->m_bAscending ? r : -r;
}

// ---- CShellTreeCtrl ---------------------------------------------------------------------------

void CShellTreeCtrl::PreSubclassWindow() {
  CTreeCtrl::PreSubclassWindow();
  if (HIMAGELIST small = SystemImages(true))
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(small));
  InsertRoot();
}

void CShellTreeCtrl::InsertRoot() {
  if (GetRootItem()) return;
  IMalloc* malloc = TakeMalloc();
  IShellFolder* desktop = nullptr;
  LPITEMIDLIST list = nullptr;
  if (!malloc || FAILED(SHGetDesktopFolder(&desktop))) return;
  SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list);
  InsertFolder(nullptr, list, desktop, TVI_ROOT, TVI_LAST, malloc);
  desktop->Release();
  malloc->Free(list);
}

void CShellTreeCtrl::FreeNodes(HTREEITEM first) {
  for (HTREEITEM item = first; item; item = GetNextSiblingItem(item)) {
    FreeNodes(GetChildItem(item));
    if (TvxTreeNode* n = GetNode(item)) {
      if (n->folder) n->folder->Release();
      CoTaskMemFree(n->id);
      CoTaskMemFree(n->absolute);
      delete n;
      SetItemData(item, 0);
    }
  }
}

CShellTreeCtrl::~CShellTreeCtrl() {
  if (GetSafeHwnd()) FreeNodes(GetRootItem());
}

void CShellTreeCtrl::OnDestroy() {
  FreeNodes(GetRootItem());
  DeleteAllItems();
  CTreeCtrl::OnDestroy();
}

TvxTreeNode* CShellTreeCtrl::GetNode(HTREEITEM item) const {
  return item ? reinterpret_cast<TvxTreeNode*>(GetItemData(item)) : nullptr;
}

HTREEITEM CShellTreeCtrl::InsertFolder(LPCITEMIDLIST parentList, LPCITEMIDLIST id, IShellFolder* parentFolder,
                                       HTREEITEM parent, HTREEITEM after, IMalloc* malloc) {
  if (!id || !parentFolder || !malloc) return after;
  const bool root = parentList == nullptr;
  ULONG a = root ? AttributesOf(parentFolder, nullptr, kAttributes) : AttributesOf(parentFolder, id, kAttributes);
  if (root) {
    ULONG asked = kAttributes;
    parentFolder->GetAttributesOf(0, nullptr, &asked);
    a = asked;
  }
  if (!(a & SFGAO_FOLDER)) return after;
  TCHAR name[kTvxShellNameLength];
  if (!Tvx_GetItemDisplayName(parentFolder, id, SHGDN_NORMAL, name) || !name[0]) return after;
  auto* node = new TvxTreeNode;
  node->attributes = a;
  node->id = Tvx_PidlConcat(nullptr, id);
  node->absolute = root ? Tvx_PidlConcat(nullptr, id) : Tvx_PidlConcat(parentList, id);
  if (root) {
    parentFolder->AddRef();
    node->folder = parentFolder;
  } else if (FAILED(parentFolder->BindToObject(id, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&node->folder))) ||
             !node->folder) {
    malloc->Free(node->id);
    malloc->Free(node->absolute);
    delete node;
    return after;
  }
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = after;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
  ins.item.pszText = name;
  ins.item.iImage = IconOf(node->absolute, false);
  ins.item.iSelectedImage = IconOf(node->absolute, true);
  ins.item.lParam = reinterpret_cast<LPARAM>(node);
  ins.item.cChildren = (a & SFGAO_HASSUBFOLDER) ? 1 : 0;
  ins.item.stateMask = TVIS_OVERLAYMASK;
  ins.item.state = (a & SFGAO_SHARE) ? INDEXTOOVERLAYMASK(1) : 0;
  HTREEITEM item = InsertItem(&ins);
  if (!item) {
    node->folder->Release();
    malloc->Free(node->id);
    malloc->Free(node->absolute);
    delete node;
    return after;
  }
  return item;
}

bool CShellTreeCtrl::FillChildren(LPCITEMIDLIST list, IShellFolder* folder, HTREEITEM node) {
  IMalloc* malloc = TakeMalloc();
  if (!folder || !malloc) return false;
  CWnd* parent = GetParent();
  if (parent) parent->SetCapture();
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  LPITEMIDLIST panel = ControlPanelItem(malloc);
  IEnumIDList* items = nullptr;
  HTREEITEM after = TVI_FIRST;
  int inserted = 0;
  if (SUCCEEDED(folder->EnumObjects(parent ? parent->GetSafeHwnd() : nullptr, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN,
                                    &items)) &&
      items) {
    LPITEMIDLIST id = nullptr;
    ULONG got = 0;
    while (items->Next(1, &id, &got) == S_OK && got == 1) {
      bool skip = panel && SUCCEEDED(folder->CompareIDs(0, id, panel)) && Order(folder->CompareIDs(0, id, panel)) == 0;
      if (!skip) {
        HTREEITEM made = InsertFolder(list, id, folder, node, after, malloc);
        if (made != after) {
          after = made;
          ++inserted;
        }
      }
      malloc->Free(id);
    }
    items->Release();
  }
  if (!inserted) {
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = node;
    item.cChildren = 0;
    SetItem(&item);
  }
  if (panel) malloc->Free(panel);
  ReleaseCapture();
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  return true;
}

int CALLBACK CShellTreeCtrl::CompareFolders(LPARAM a, LPARAM b, LPARAM folder) {
  auto* na = reinterpret_cast<TvxTreeNode*>(a);
  auto* nb = reinterpret_cast<TvxTreeNode*>(b);
  auto* f = reinterpret_cast<IShellFolder*>(folder);
  if (!na || !nb || !f) return 0;
  HRESULT hr = f->CompareIDs(0, na->id, nb->id);
  return FAILED(hr) ? 0 : Order(hr);
}

void CShellTreeCtrl::SortNode(HTREEITEM node) {
  TvxTreeNode* n = GetNode(node);
  if (!n) return;
  TVSORTCB cb{};
  cb.hParent = node;
  cb.lpfnCompare = &CShellTreeCtrl::CompareFolders;
  cb.lParam = reinterpret_cast<LPARAM>(n->folder);
  SortChildrenCB(&cb);
}

BOOL CShellTreeCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TVN_ITEMEXPANDINGW) {
      auto* tv = reinterpret_cast<NMTREEVIEWW*>(lParam);
      HTREEITEM item = tv->itemNew.hItem;
      TvxTreeNode* n = GetNode(item);
      if (n && !(GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) && tv->action == TVE_EXPAND) {
        FillChildren(n->absolute, n->folder, item);
        SortNode(item);
      }
      if (result) *result = 0;
      return TRUE;
    }
    if (hdr->code == TVN_DELETEITEMW) {
      auto* tv = reinterpret_cast<NMTREEVIEWW*>(lParam);
      auto* n = reinterpret_cast<TvxTreeNode*>(tv->itemOld.lParam);
      if (n) {
        if (n->folder) n->folder->Release();
        CoTaskMemFree(n->id);
        CoTaskMemFree(n->absolute);
        delete n;
      }
      if (result) *result = 0;
      return TRUE;
    }
  }
  return CTreeCtrl::OnChildNotify(msg, wParam, lParam, result);
}

bool CShellTreeCtrl::FindFolder(IMalloc* malloc, LPCITEMIDLIST absolute, HTREEITEM* out) {
  if (out) *out = nullptr;
  HTREEITEM current = GetRootItem();
  if (!malloc || !absolute || !current) return false;
  for (LPCITEMIDLIST record = absolute; Tvx_PidlCount(record) > 0; record = Tvx_PidlNext(record)) {
    TvxTreeNode* node = GetNode(current);
    if (!node) return false;
    Expand(current, TVE_EXPAND);
    LPITEMIDLIST one = Tvx_PidlItemCopy(malloc, record);
    HTREEITEM found = nullptr;
    for (HTREEITEM child = GetChildItem(current); child; child = GetNextSiblingItem(child)) {
      TvxTreeNode* c = GetNode(child);
      if (!c) continue;
      HRESULT hr = node->folder->CompareIDs(0, c->id, one);
      if (FAILED(hr) || Order(hr) == 0) {
        found = child;
        break;
      }
    }
    malloc->Free(one);
    if (!found) return false;
    current = found;
  }
  if (out) *out = current;
  return true;
}

bool CShellTreeCtrl::SelectFolder(LPITEMIDLIST absolute) {
  IMalloc* malloc = TakeMalloc();
  HTREEITEM node = nullptr;
  bool ok = absolute && FindFolder(malloc, absolute, &node) && node;
  if (ok) SelectItem(node);
  CoTaskMemFree(absolute);
  return ok;
}

bool CShellTreeCtrl::SelectPath(LPCTSTR path) {
  if (!path) return false;
  CString text(path);
  if (text.GetLength() < 2 || text.GetLength() > 259) return false;
  if (text.GetLength() >= 3 && text.Right(1) == L"\\") text = text.Left(text.GetLength() - 1);
  // A bare drive name "C:" is 2 characters: the drive's root.
  if (text.GetLength() < 2) return false;
  if (text.GetLength() == 2 && text[1] == L':') text += L"\\";
  CString probe = text;
  if (probe.Right(1) != L"\\") probe += L"\\";
  DWORD fa = GetFileAttributesW(probe);
  if (fa == INVALID_FILE_ATTRIBUTES || !(fa & FILE_ATTRIBUTE_DIRECTORY)) return false;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return false;
  std::wstring buf = static_cast<const TCHAR*>(text);
  LPITEMIDLIST list = nullptr;
  HRESULT hr = desktop->ParseDisplayName(nullptr, nullptr, buf.data(), nullptr, &list, nullptr);
  desktop->Release();
  if (FAILED(hr) || !list) return false;
  HTREEITEM node = nullptr;
  bool ok = FindFolder(TakeMalloc(), list, &node) && node;
  if (ok) SelectItem(node);
  CoTaskMemFree(list);
  return ok;
}

CString CShellTreeCtrl::GetSelectedPath() const {
  TvxTreeNode* n = GetSelectedNode();
  if (!n) return CString();
  TCHAR buf[kTvxShellNameLength];
  if (!Tvx_GetItemDisplayName(n->folder, nullptr, SHGDN_FORPARSING, buf)) return CString();
  return buf[0] && buf[1] == L':' ? CString(buf) : CString();
}

void CShellTreeCtrl::RefreshSelected() {
  HTREEITEM item = GetSelectedItem();
  TvxTreeNode* n = GetNode(item);
  if (!n) return;
  for (HTREEITEM child = GetChildItem(item); child;) {
    HTREEITEM next = GetNextSiblingItem(child);
    DeleteItem(child);
    child = next;
  }
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN;
  tv.hItem = item;
  tv.cChildren = 1;
  SetItem(&tv);
  if (FillChildren(n->absolute, n->folder, item)) SortNode(item);
  SetItemState(item, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
  SelectItem(item);
}

bool CShellTreeCtrl::CreateSubfolder(LPCTSTR name) {
  HTREEITEM item = GetSelectedItem();
  TvxTreeNode* n = GetNode(item);
  if (!n || !name || !*name) return false;
  TCHAR buf[kTvxShellNameLength];
  if (!Tvx_GetItemDisplayName(n->folder, nullptr, SHGDN_FORPARSING, buf)) return false;
  CString folder(buf);
  if (folder.GetLength() >= 3 && folder.Right(1) == L"\\") folder = folder.Left(folder.GetLength() - 1);
  CString path;
  path.Format(L"%s\\%s", static_cast<const TCHAR*>(folder), name);
  if (!CreateDirectoryW(path, nullptr)) return false;
  if (GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) {
    IMalloc* malloc = TakeMalloc();
    std::wstring text = name;
    LPITEMIDLIST id = nullptr;
    if (!malloc || FAILED(n->folder->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &id, nullptr)) || !id) {
      RemoveDirectoryW(path);
      return false;
    }
    HTREEITEM last = TVI_LAST;
    InsertFolder(n->absolute, id, n->folder, item, last, malloc);
    malloc->Free(id);
  }
  return true;
}

void CShellTreeCtrl::RenameChild(LPCITEMIDLIST oldId, LPCITEMIDLIST newId, LPCTSTR newName) {
  HTREEITEM item = GetSelectedItem();
  TvxTreeNode* n = GetNode(item);
  if (!n || !oldId || !newId) return;
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
    TvxTreeNode* c = GetNode(child);
    if (!c || Order(n->folder->CompareIDs(0, c->id, oldId)) != 0) continue;
    IShellFolder* renamed = nullptr;
    if (FAILED(n->folder->BindToObject(newId, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&renamed))))
      return;
    c->folder->Release();
    c->folder = renamed;
    CoTaskMemFree(c->id);
    CoTaskMemFree(c->absolute);
    c->id = Tvx_PidlConcat(nullptr, newId);
    c->absolute = Tvx_PidlConcat(n->absolute, newId);
    SetItemText(child, newName);
    return;
  }
}

// ---- CShellComboBox ---------------------------------------------------------------------------

CShellComboBox::CShellComboBox() : m_pMalloc(TakeMalloc()) {}

CShellComboBox::~CShellComboBox() {
  for (TvxComboData* d : m_levelData) FreeItemData(d);
  for (CShellComboBoxItem* e : m_entries) {
    FreeItemData(e->data);
    if (m_pMalloc) m_pMalloc->Free(e->id);
    delete e;
  }
  if (m_pMalloc) m_pMalloc->Free(m_pidlComputer);
}

void CShellComboBox::PreSubclassWindow() {
  CComboBoxEx::PreSubclassWindow();
  AttachImageList();
  FillRoot();
}

void CShellComboBox::OnDestroy() {
  // The shared system list must not go with the control.
  if (GetSafeHwnd()) SendMessage(CBEM_SETIMAGELIST, 0, 0);
  CComboBoxEx::OnDestroy();
}

void CShellComboBox::AttachImageList() {
  SHFILEINFOW info{};
  auto images = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (images) {
    m_hImages = images;
    if (GetSafeHwnd()) SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  }
}

void CShellComboBox::FreeItemData(TvxComboData* data) {
  if (!data) return;
  if (data->parent) data->parent->Release();
  CoTaskMemFree(data->relative);
  CoTaskMemFree(data->absolute);
  delete data;
}

void CShellComboBox::FillRoot() {
  if (!m_entries.empty() || !m_pMalloc) return;
  IShellFolder* desktop = nullptr;
  LPITEMIDLIST desk = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return;
  SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desk);
  if (!m_pidlComputer) SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &m_pidlComputer);
  auto* e = new CShellComboBoxItem;
  SHFILEINFOW info{};
  SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desk), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME);
  e->name = info.szDisplayName;
  e->id = Tvx_PidlConcat(nullptr, desk);
  e->image = IconOf(desk, false);
  e->selectedImage = IconOf(desk, true);
  e->indent = 0;
  e->data = new TvxComboData{nullptr, Tvx_PidlConcat(nullptr, desk), Tvx_PidlConcat(nullptr, desk)};
  m_entries.push_back(e);
  AddChildren(desktop, desk, 1);
  m_pMalloc->Free(desk);
  desktop->Release();
}

void CShellComboBox::AddChildren(IShellFolder* folder, LPCITEMIDLIST list, int indent) {
  std::vector<CShellComboBoxItem*> found;
  IEnumIDList* items = nullptr;
  if (SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items)) && items) {
    LPITEMIDLIST id = nullptr, previous = nullptr;
    ULONG got = 0;
    while (items->Next(1, &id, &got) == S_OK && got == 1 && id) {
      if (previous && Tvx_PidlEqual(previous, id)) {
        m_pMalloc->Free(id);
        break;
      }
      if (!(AttributesOf(folder, id, SFGAO_HASSUBFOLDER | SFGAO_FOLDER) & SFGAO_FOLDER)) {
        m_pMalloc->Free(previous);
        previous = id;
        continue;
      }
      auto* e = new CShellComboBoxItem;
      TCHAR name[kTvxShellNameLength];
      Tvx_GetItemDisplayName(folder, id, SHGDN_INFOLDER, name);
      e->name = name;
      e->id = Tvx_PidlConcat(nullptr, id);
      LPITEMIDLIST absolute = Tvx_PidlConcat(list, id);
      e->image = IconOf(absolute, false);
      e->selectedImage = IconOf(absolute, true);
      e->indent = indent;
      folder->AddRef();
      e->data = new TvxComboData{folder, Tvx_PidlConcat(nullptr, id), absolute};
      found.push_back(e);
      m_pMalloc->Free(previous);
      previous = id;
    }
    m_pMalloc->Free(previous);
    items->Release();
  }
  // Shell sort with the gaps 1, 4, 13, 40, ...
  const int n = static_cast<int>(found.size());
  int gap = 1;
  while (3 * gap + 1 <= n) gap = 3 * gap + 1;
  for (; gap >= 1; gap /= 3)
    for (int i = gap; i < n; ++i)
      for (int j = i; j >= gap && Order(folder->CompareIDs(0, found[j]->id, found[j - gap]->id)) < 0; j -= gap)
        std::swap(found[j], found[j - gap]);
  IShellFolder* desktop = nullptr;
  SHGetDesktopFolder(&desktop);
  for (CShellComboBoxItem* e : found) {
    m_entries.push_back(e);
    if (desktop && m_pidlComputer && Tvx_PidlSameItem(desktop, e->data->absolute, m_pidlComputer)) {
      IShellFolder* computer = nullptr;
      if (SUCCEEDED(folder->BindToObject(e->id, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&computer))) &&
          computer) {
        AddChildren(computer, e->data->absolute, indent + 1);
        computer->Release();
      }
    }
  }
  if (desktop) desktop->Release();
}

void CShellComboBox::InsertShown(const CString& text, int image, int selImage, int indent, TvxComboData* data) {
  COMBOBOXEXITEMW item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT | CBEIF_LPARAM;
  item.iItem = -1;
  item.pszText = const_cast<LPWSTR>(static_cast<const TCHAR*>(text));
  item.iImage = image;
  item.iSelectedImage = selImage;
  item.iOverlay = 0;
  item.iIndent = indent;
  item.lParam = reinterpret_cast<LPARAM>(data);
  SendMessage(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  m_shownIndents.push_back(indent);
}

void CShellComboBox::ShowFolder(LPCITEMIDLIST absolute) {
  if (!m_hImages) AttachImageList();
  if (m_entries.empty()) FillRoot();
  SelectFolder(absolute);
}

void CShellComboBox::SelectFolder(LPCITEMIDLIST absolute) {
  if (m_hImages && GetSafeHwnd()) SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hImages));
  if (GetSafeHwnd()) ResetContent();
  for (TvxComboData* d : m_levelData) FreeItemData(d);
  m_levelData.clear();
  m_shownIndents.clear();
  IShellFolder* desktop = nullptr;
  SHGetDesktopFolder(&desktop);
  const int d = Tvx_PidlCount(absolute);
  int selected = -1;
  CString shown;
  for (CShellComboBoxItem* e : m_entries) {
    InsertShown(e->name, e->image, e->selectedImage, e->indent, e->data);
    const int at = static_cast<int>(m_shownIndents.size()) - 1;
    if (!absolute) continue;
    if (d == 0) {
      if (at == 0) {
        selected = 0;
        shown = e->name;
      }
      continue;
    }
    if (d == 1 && Tvx_PidlSameItem(desktop, e->data->relative, absolute)) {
      selected = at;
      shown = e->name;
      continue;
    }
    const int level = e->indent == 0 ? 1 : e->indent;
    if (level > d) continue;
    LPITEMIDLIST mine = Tvx_PidlCopyItem(m_pMalloc, absolute, level);
    // The desktop entry's own list is empty: it is the ancestor of everything at level 1.
    bool ancestor = e->indent == 0 ? false : Tvx_PidlEqual(e->id, mine);
    m_pMalloc->Free(mine);
    if (!ancestor) continue;
    if (m_pidlComputer && Tvx_PidlSameItem(desktop, e->data->absolute, m_pidlComputer)) continue;
    int added = 0;
    for (int j = e->indent + 1; j <= d; ++j) {
      LPITEMIDLIST first = Tvx_PidlCopyFirst(m_pMalloc, absolute, j);
      SHFILEINFOW info{};
      SHGetFileInfoW(reinterpret_cast<LPCWSTR>(first), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME);
      if (e->data->parent) e->data->parent->AddRef();
      auto* data = new TvxComboData{e->data->parent, Tvx_PidlCopyItem(m_pMalloc, absolute, j), first};
      m_levelData.push_back(data);
      InsertShown(info.szDisplayName, IconOf(first, false), IconOf(first, true), j, data);
      TCHAR path[kTvxShellNameLength] = {};
      Tvx_GetItemDisplayName(desktop, first, SHGDN_FORPARSING, path);
      shown = path;
      ++added;
    }
    if (shown.Left(2) == L"::") Tvx_PidlDisplayName(absolute, shown);
    if (shown.IsEmpty()) shown = e->name;
    if (selected < 0) selected = added ? static_cast<int>(m_shownIndents.size()) - 1 : at;
  }
  if (desktop) desktop->Release();
  if (GetSafeHwnd()) {
    if (selected >= 0) SetCurSel(selected);
    SetWindowText(shown);
  }
}

LPITEMIDLIST CShellComboBox::GetSelectedFolder() {
  int sel = GetCurSel();
  if (sel < 0) return nullptr;
  COMBOBOXEXITEMW item{};
  item.mask = CBEIF_LPARAM;
  item.iItem = sel;
  if (!SendMessage(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  auto* data = reinterpret_cast<TvxComboData*>(item.lParam);
  return data && data->absolute ? Tvx_PidlConcat(nullptr, data->absolute) : nullptr;
}
