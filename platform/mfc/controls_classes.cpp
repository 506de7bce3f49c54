// Members of the framework's control classes that are more than one message, property sheets and
// the grid control.
#include <algorithm>
#include <map>

#include "mfc/controls.h"
#include "mfc/gdiimpl.h"
#include "mfc/resources.h"
#include "mfc/ui_events.h"
#include "mfc/wndimpl.h"

using namespace tvx::ui;

// ---- CImageList --------------------------------------------------------------------------------
CImageList* CImageList::FromHandle(HIMAGELIST h) {
  // A null handle yields no wrapper, so the image list getters and setters below can pass a
  // control's answer straight in and hand back null when the control has no list.
  if (!h) return nullptr;
  // Temporary wrappers never own their list: at exit they let go of it and are freed.
  struct Temps {
    std::map<HIMAGELIST, CImageList*> map;
    ~Temps() {
      for (auto& [handle, wrapper] : map) {
        wrapper->Detach();
        delete wrapper;
      }
    }
  };
  // One table serves every call, and an entry stays in it until the program exits. Asking twice
  // for the same handle therefore gives the same wrapper, and a caller must not delete what it
  // receives, because the table frees it.
  static Temps temps;
  // The lookup adds an empty slot for an unknown handle, and the reference lets the new wrapper be
  // stored in that slot without a second search.
  CImageList*& w = temps.map[h];
  if (!w) {
    w = new CImageList;
    w->m_hImageList = h;
  }
  return w;
}

// The bitmap is a strip that is cut into images cx pixels wide, so a strip 64 pixels wide with cx
// 16 gives four images. Pixels of the mask colour become transparent, and grow is how many images
// the list adds when it runs out of room.
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  return Attach(ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId), cx, grow, mask,
                                     IMAGE_BITMAP, 0));
}

// ---- CListCtrl ---------------------------------------------------------------------------------
int CListCtrl::InsertColumn(int col, LPCWSTR heading, int fmt, int width, int subItem) {
  LVCOLUMNW c{};
  c.mask = LVCF_FMT | LVCF_TEXT;
  c.fmt = fmt;
  c.pszText = const_cast<LPWSTR>(heading ? heading : L"");
  // For width and subItem, -1 means "not given": the flag stays out of the mask and the control
  // uses its own default. A width of 0 is a real value and makes a hidden column.
  if (width != -1) {
    c.mask |= LVCF_WIDTH;
    c.cx = width;
  }
  if (subItem != -1) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = subItem;
  }
  return InsertColumn(col, &c);
}

// The mask decides which of the other arguments count. All are copied into the structure, but the
// control ignores a field whose flag is absent, so LVIF_TEXT alone leaves image and lParam without
// effect.
int CListCtrl::InsertItem(UINT mask, int i, LPCWSTR text, UINT state, UINT stateMask, int image,
                          LPARAM lParam) {
  LVITEMW it{};
  it.mask = mask;
  it.iItem = i;
  it.pszText = const_cast<LPWSTR>(text);
  it.state = state;
  it.stateMask = stateMask;
  it.iImage = image;
  it.lParam = lParam;
  return InsertItem(&it);
}

BOOL CListCtrl::SetItem(int i, int sub, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask,
                        LPARAM lParam) {
  LVITEMW it{};
  it.mask = mask;
  it.iItem = i;
  it.iSubItem = sub;
  it.pszText = const_cast<LPWSTR>(text);
  it.iImage = image;
  it.state = state;
  it.stateMask = stateMask;
  it.lParam = lParam;
  return SetItem(&it);
}

// Text longer than 1023 characters is cut, since the buffer of 1024 also holds the terminator. The
// buffer starts out zeroed, so an item that can't be read comes back as an empty string.
CString CListCtrl::GetItemText(int i, int sub) const {
  std::wstring buf(1024, L'\0');
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = buf.data();
  it.cchTextMax = static_cast<int>(buf.size());
  SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  return CString(buf.c_str());
}

// The item index travels in wParam and only the column is set in the structure. The result is the
// number of characters copied; max counts the terminator, so a buffer of 10 takes 9 characters.
int CListCtrl::GetItemText(int i, int sub, LPWSTR buf, int max) const {
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = buf;
  it.cchTextMax = max;
  return static_cast<int>(
      SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemText(int i, int sub, LPCWSTR text) {
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
}

// A failed lookup also gives 0, so a caller can't tell a bad index from an item whose stored value
// is 0.
DWORD_PTR CListCtrl::GetItemData(int i) const {
  LVITEMW it{};
  it.mask = LVIF_PARAM;
  it.iItem = i;
  return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int i, DWORD_PTR data) {
  LVITEMW it{};
  it.mask = LVIF_PARAM;
  it.iItem = i;
  it.lParam = static_cast<LPARAM>(data);
  return SetItem(&it);
}

BOOL CListCtrl::SetItemState(int i, UINT state, UINT mask) {
  LVITEMW it{};
  it.state = state;
  it.stateMask = mask;
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::GetColumnOrderArray(LPINT order, int count) const {
  int n = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
  // A count of -1 asks for every column, as counted by the header control, or for none when there
  // is no header. The caller's array must have room for that many entries.
  if (count == -1) count = n;
  return static_cast<BOOL>(
      SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order)));
}

// A POSITION is the selected item's index + 1.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  // The added 1 keeps item 0 apart from the null that ends the walk.
  int i = GetNextItem(-1, LVNI_SELECTED);
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 1));
}

// Returns the item that pos stands for and moves pos on to the next selected one. With items 2 and
// 5 selected, the first position is 3; the first call returns 2 and sets pos to 6, the second
// returns 5 and sets pos to null. Callers must stop at null: passing it in returns -1 and starts
// the walk again.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int i = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
  int next = GetNextItem(i, LVNI_SELECTED);
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
  return i;
}

BOOL CListCtrl::GetItemRect(int i, LPRECT r, UINT code) const {
  if (!r) return FALSE;
  // The rectangle is input as well as output: the control reads from left which part of the item
  // is wanted, then overwrites all four fields.
  r->left = static_cast<LONG>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r)));
}

BOOL CListCtrl::GetSubItemRect(int i, int sub, int code, CRect& r) const {
  // Here top carries the column number in and left the part wanted, so both must be set before the
  // message is sent. Whatever the caller had in r is lost.
  r.top = sub;
  r.left = code;
  return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(i),
                                       reinterpret_cast<LPARAM>(static_cast<RECT*>(&r))));
}

int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
  // The item field starts at -1, the value that stands for no item. The flags, which tell what
  // part was hit, are optional for the caller.
  LVHITTESTINFO ht{pt, 0, -1, 0};
  int i = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
  if (flags) *flags = ht.flags;
  return i;
}

// Hands back the list that was set before, or null if there was none. Passing null takes the
// current list away from the control.
CImageList* CListCtrl::SetImageList(CImageList* il, int type) {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(type),
                                               reinterpret_cast<LPARAM>(il ? il->m_hImageList : nullptr))));
}

CImageList* CListCtrl::GetImageList(int type) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(type))));
}

CEdit* CListCtrl::EditLabel(int i) {
  return static_cast<CEdit*>(
      FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELW, static_cast<WPARAM>(i)))));
}

CEdit* CListCtrl::GetEditControl() const {
  return static_cast<CEdit*>(FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
}

// Colours and fonts per cell come from the control's own custom draw notification, reflected to it
// by the parent. The base class gets the message first, and if it handles it the cell colours and
// fonts are not applied.
BOOL CMFCListCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (CListCtrl::OnChildNotify(msg, wParam, lParam, result)) return TRUE;
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (msg != WM_NOTIFY || !hdr || hdr->code != NM_CUSTOMDRAW) return FALSE;
  // This cast holds only after the code check above, since other notifications carry different
  // structures behind the same header.
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
  LRESULT answer = CDRF_DODEFAULT;
  switch (cd->nmcd.dwDrawStage) {
    // Custom draw goes down one level at a time. The answer for the whole control asks for a
    // notification per item, and the answer for an item asks for one per column; without either
    // step the column stage below would not arrive.
    case CDDS_PREPAINT:
      answer = CDRF_NOTIFYITEMDRAW;
      break;
    case CDDS_ITEMPREPAINT:
      answer = CDRF_NOTIFYSUBITEMDRAW;
      break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const int row = static_cast<int>(cd->nmcd.dwItemSpec), column = cd->iSubItem;
      // Both colours are set for each cell, so a value chosen for one column does not carry over
      // into the next.
      cd->clrText = OnGetCellTextColor(row, column);
      cd->clrTextBk = OnGetCellBkColor(row, column);
      // The font is chosen last, and the control has to be told when the device context holds a
      // different one so that it measures the text anew. A null font leaves the control's font in
      // use.
      if (HFONT font = OnGetCellFont(row, column, static_cast<DWORD>(GetItemData(row)))) {
        ::SelectObject(cd->nmcd.hdc, font);
        answer = CDRF_NEWFONT;
      }
      break;
    }
    default:
      break;
  }
  if (result) *result = answer;
  return TRUE;
}

// Sorts by calling OnCompareItems with the item data of two rows, so each item's data must be
// enough to find its values. Column and direction are stored first, which lets a comparison read
// the current state. The third argument has no effect.
void CMFCListCtrl::Sort(int column, BOOL ascending, BOOL) {
  m_sortColumn = column;
  m_ascending = ascending;
  // The callback has no object of its own, so it gets one through this structure. It may live on
  // the stack because the sort finishes before the call returns.
  struct Ctx {
    CMFCListCtrl* self;
    int column;
    BOOL ascending;
  } ctx{this, column, ascending};
  // SortItemsEx passes the callback the current positions of two items, not their data, hence the
  // GetItemData calls inside it.
  SortItemsEx(
      [](LPARAM a, LPARAM b, LPARAM data) -> int {
        auto* c = reinterpret_cast<Ctx*>(data);
        int r = c->self->OnCompareItems(static_cast<LPARAM>(c->self->GetItemData(static_cast<int>(a))),
                                        static_cast<LPARAM>(c->self->GetItemData(static_cast<int>(b))),
                                        c->column);
        // Descending order flips the sign: a result of 1 becomes -1, while 0 stays 0, so equal
        // rows are still equal.
        return c->ascending ? r : -r;
      },
      reinterpret_cast<DWORD_PTR>(&ctx));
}

// ---- CTreeCtrl ---------------------------------------------------------------------------------
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selImage, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selImage, 0, 0, 0, parent,
                    after);
}
// The shorter overloads above end up here with a mask that names only what they were given. Fields
// outside the mask are filled in but ignored, so state and data need their flags to take effect.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCWSTR text, int image, int selImage, UINT state, UINT stateMask,
                                LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = after;
  ins.item.mask = mask;
  ins.item.pszText = const_cast<LPWSTR>(text);
  ins.item.iImage = image;
  ins.item.iSelectedImage = selImage;
  ins.item.state = state;
  ins.item.stateMask = stateMask;
  ins.item.lParam = lParam;
  return InsertItem(&ins);
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const {
  TVITEMW it{};
  it.mask = TVIF_CHILDREN | TVIF_HANDLE;
  it.hItem = h;
  return GetItem(&it) && it.cChildren != 0;
}
// As in the list control, at most 1023 characters come back. An item that can't be read gives an
// empty string.
CString CTreeCtrl::GetItemText(HTREEITEM h) const {
  std::wstring buf(1024, L'\0');
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = h;
  it.pszText = buf.data();
  it.cchTextMax = static_cast<int>(buf.size());
  if (!GetItem(&it)) return CString();
  return CString(buf.c_str());
}
BOOL CTreeCtrl::SetItemText(HTREEITEM h, LPCWSTR text) {
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = h;
  it.pszText = const_cast<LPWSTR>(text);
  return SetItem(&it);
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const {
  TVITEMW it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = h;
  return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR data) {
  TVITEMW it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = h;
  it.lParam = static_cast<LPARAM>(data);
  return SetItem(&it);
}
// Both outputs keep their old values when the item can't be read, so the caller must check the
// result before using them.
BOOL CTreeCtrl::GetItemImage(HTREEITEM h, int& image, int& selImage) const {
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = h;
  if (!GetItem(&it)) return FALSE;
  image = it.iImage;
  selImage = it.iSelectedImage;
  return TRUE;
}
BOOL CTreeCtrl::SetItemImage(HTREEITEM h, int image, int selImage) {
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = h;
  it.iImage = image;
  it.iSelectedImage = selImage;
  return SetItem(&it);
}
// Only the bits set in mask change. With mask TVIS_BOLD and state 0 the item loses its bold text
// and keeps its other states.
BOOL CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT mask) {
  TVITEMW it{};
  it.mask = TVIF_STATE | TVIF_HANDLE;
  it.hItem = h;
  it.state = state;
  it.stateMask = mask;
  return SetItem(&it);
}
BOOL CTreeCtrl::GetItemRect(HTREEITEM h, LPRECT r, BOOL textOnly) const {
  // The tree control expects the item handle in the first bytes of the rectangle it is about to
  // fill, so the handle is written over the caller's fields before the message goes out.
  if (!r) return FALSE;
  *reinterpret_cast<HTREEITEM*>(r) = h;
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(r)));
}
// The item field starts as null, which is also the answer for a point that lies on no item.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const {
  TVHITTESTINFO ht{pt, 0, nullptr};
  SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
  if (flags) *flags = ht.flags;
  return ht.hItem;
}
CImageList* CTreeCtrl::SetImageList(CImageList* il, int type) {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(type),
                                               reinterpret_cast<LPARAM>(il ? il->m_hImageList : nullptr))));
}
CImageList* CTreeCtrl::GetImageList(int type) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(type))));
}

// ---- Tab, progress, toolbar, tooltips, status bar -----------------------------------------------------
LONG CTabCtrl::InsertItem(int i, LPCWSTR text) {
  // The image index of -1 means no image. It isn't read here because the mask names the text
  // alone.
  TCITEMW it{TCIF_TEXT, 0, 0, const_cast<LPWSTR>(text), 0, -1, 0};
  return InsertItem(i, &it);
}
LONG CTabCtrl::InsertItem(int i, LPCWSTR text, int image) {
  TCITEMW it{TCIF_TEXT | TCIF_IMAGE, 0, 0, const_cast<LPWSTR>(text), 0, image, 0};
  return InsertItem(i, &it);
}
CImageList* CTabCtrl::SetImageList(CImageList* il) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(il ? il->m_hImageList : nullptr))));
}
CImageList* CTabCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  PBRANGE r{};
  SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&r));
  lower = r.iLow;
  upper = r.iHigh;
}

int CToolBarCtrl::AddBitmap(int count, UINT bitmapId) {
  // With a module handle, the second field is a resource id; with a null handle, as in the
  // overload below, the control takes that field as the bitmap handle itself.
  TBADDBITMAP ab{AfxGetResourceHandle(), bitmapId};
  return static_cast<int>(
      SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&ab)));
}
int CToolBarCtrl::AddBitmap(int count, CBitmap* bmp) {
  TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(bmp ? bmp->m_hObject : nullptr)};
  return static_cast<int>(
      SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&ab)));
}
CImageList* CToolBarCtrl::SetImageList(CImageList* il) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(il ? il->m_hImageList : nullptr))));
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id) {
  if (!parent) return FALSE;
  m_barStyle = style & 0xFFFF0000;
  // The control window is created from both style arguments, minus bits 12 to 15 of the bar's
  // style. The upper half of that style has just been kept in m_barStyle.
  if (!m_ctrl.Create((style & ~0xF000u) | ctrlStyle | WS_CHILD, CRect(0, 0, 100, 26), parent, id))
    return FALSE;
  m_hWnd = m_ctrl.m_hWnd;  // the bar and its control are one window here
  return TRUE;
}
BOOL CToolBar::LoadToolBar(UINT) {
  return m_ctrl.m_hWnd != nullptr;
}
// Replaces every button. An id of 0, or a null ids array, makes a separator. Existing buttons are
// removed from the front until none is left, so calling this again does not add to the old set.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (!m_ctrl.m_hWnd) return FALSE;
  while (m_ctrl.GetButtonCount() > 0) m_ctrl.DeleteButton(0);
  // Images are numbered over the real buttons only. For the ids 10, 0, 11 the first button gets
  // image 0, the separator takes none and the last button gets image 1, so the bitmap needs no gap
  // for separators.
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON b{};
    UINT id = ids ? ids[i] : 0;
    if (id == 0) {
      b.fsStyle = TBSTYLE_SEP;
    } else {
      b.idCommand = static_cast<int>(id);
      b.iBitmap = image++;
      b.fsState = TBSTATE_ENABLED;
    }
    m_ctrl.AddButtons(1, &b);
  }
  return TRUE;
}
void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_ctrl.SetButtonSize(button);
  m_ctrl.SetBitmapSize(image);
}
// Both a separator made by SetButtons and an index that doesn't exist give 0.
UINT CToolBar::GetItemID(int i) const {
  TBBUTTON b{};
  return m_ctrl.GetButton(i, &b) ? static_cast<UINT>(b.idCommand) : 0;
}
// The low byte of style is the button style. The wrap bit is taken from the upper word and
// replaces the old one, while bits 8 to 15 are added to the state; other state bits stay. Passing
// 0x00200002 makes a check button that ends its row.
void CToolBar::SetButtonStyle(int i, UINT style) {
  TBBUTTON b{};
  if (!m_ctrl.GetButton(i, &b)) return;
  b.fsStyle = LOBYTE(style);
  b.fsState =
      static_cast<BYTE>((b.fsState & ~TBSTATE_WRAP) | ((style >> 16) & TBSTATE_WRAP) | HIBYTE(LOWORD(style)));
  // The change is made by removing the button and inserting the altered copy at the same index.
  // Command id and image survive because the copy was read from the button first.
  m_ctrl.DeleteButton(i);
  m_ctrl.InsertButton(i, &b);
}
// Style goes into the low word and state into the high word: an enabled check button, style 2 and
// state 4, gives 0x00040002. An unknown index gives 0.
UINT CToolBar::GetButtonStyle(int i) const {
  TBBUTTON b{};
  if (!m_ctrl.GetButton(i, &b)) return 0;
  return MAKELONG(b.fsStyle, b.fsState);
}
// The size is the furthest right and bottom edge over all buttons, not a sum of widths, so rows
// that wrap are measured correctly. A bar without buttons gives 0 by 0.
CSize CToolBar::CalcFixedLayout(BOOL, BOOL) {
  CSize total(0, 0);
  for (int i = 0; i < m_ctrl.GetButtonCount(); ++i) {
    CRect r;
    m_ctrl.GetItemRect(i, &r);
    total.cx = std::max(total.cx, r.right);
    total.cy = std::max(total.cy, r.bottom);
  }
  return total;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(WS_EX_TOPMOST, L"tooltips_class32", nullptr, WS_POPUP | style, 0, 0, 0, 0,
                  parent ? parent->m_hWnd : nullptr, nullptr);
}
BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect, UINT_PTR id) {
  if (!wnd) return FALSE;
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd;
  // Without a rectangle the tool is the whole window: its handle serves as the id, its parent is
  // the owner, and the tooltip control watches the mouse by itself. A rectangle tool doesn't get
  // TTF_SUBCLASS, so its mouse messages must be relayed to the tooltip control.
  ti.uFlags = rect ? 0 : TTF_IDISHWND | TTF_SUBCLASS;
  ti.uId = rect ? id : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  if (rect) {
    // A rectangle belongs to wnd itself and is in its client coordinates, so the owner set above
    // is replaced.
    ti.hwnd = wnd->m_hWnd;
    ti.rect = *rect;
  }
  ti.lpszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}
BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR id) {
  CString s;
  s.LoadString(textId);
  return AddTool(wnd, s, rect, id);
}
void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
  if (!wnd) return;
  TOOLINFOW ti{};
  // Owner and id together name a tool, so they must be built the same way as in AddTool. A nonzero
  // id means a rectangle tool owned by wnd; 0 means the tool that covers the whole of wnd, owned
  // by its parent if it has one. UpdateTipText and GetText follow the same rule.
  ti.hwnd = id ? wnd->m_hWnd : (wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd);
  ti.uId = id ? id : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}
void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id) {
  if (!wnd) return;
  TOOLINFOW ti{};
  ti.hwnd = id ? wnd->m_hWnd : (wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd);
  ti.uId = id ? id : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  ti.lpszText = const_cast<LPWSTR>(text);
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}
CString CToolTipCtrl::GetText(CWnd* wnd, UINT_PTR id) const {
  if (!wnd) return CString();
  // The size here and the 512 sent with the message must stay equal, since the message carries the
  // only limit on how much is written.
  wchar_t buf[512] = {};
  TOOLINFOW ti{};
  ti.hwnd = id ? wnd->m_hWnd : (wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd);
  ti.uId = id ? id : reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  ti.lpszText = buf;
  SendMessage(TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&ti));
  return CString(buf);
}

CString CStatusBarCtrl::GetText(int pane, int* type) const {
  int n = static_cast<int>(SendMessage(SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane)));
  std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
  SendMessage(SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(buf.data()));
  if (type) *type = 0;
  return CString(buf.c_str());
}
BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!parent) return FALSE;
  return CreateEx(0, L"msctls_statusbar32", L"", style | WS_CHILD, CRect(0, 0, 400, 22), parent, id);
}
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (count <= 0) return FALSE;
  std::vector<int> widths(static_cast<std::size_t>(count));
  // The values are right edges, not widths. Three panes get 100, 200 and -1, where -1 lets the
  // last pane reach to the end of the bar; a single pane gets just -1.
  for (int i = 0; i < count; ++i) widths[static_cast<std::size_t>(i)] = i == count - 1 ? -1 : 100 * (i + 1);
  SendMessage(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(widths.data()));
  for (int i = 0; i < count; ++i) {
    CString s;
    // A missing or zero id leaves the pane blank, as used for a message area.
    if (ids && ids[i]) s.LoadString(ids[i]);
    SetPaneText(i, s);
  }
  return TRUE;
}
BOOL CStatusBar::SetPaneText(int i, LPCWSTR text, BOOL) {
  return static_cast<BOOL>(
      SendMessage(SB_SETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text ? text : L"")));
}
CString CStatusBar::GetPaneText(int i) const {
  return GetStatusBarCtrl().GetText(i);
}

// ---- Property sheets -----------------------------------------------------------------------------------
CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
  // If no caption is set here, the page's template supplies one later, in BuildSheet for the tab
  // and in CreatePage for the page.
  if (captionId) {
    CString s;
    if (s.LoadString(captionId)) m_caption = s.str();
  }
}
// Fills the page's controls from its members each time the page comes to the front, so changes
// made by another page show up.
BOOL CPropertyPage::OnSetActive() {
  if (m_hWnd) UpdateData(FALSE);
  return TRUE;
}
// The counterpart of OnSetActive: reads the controls back into the members. A failed check returns
// FALSE, and the sheet then keeps this page in front.
BOOL CPropertyPage::OnKillActive() {
  return UpdateData(TRUE);
}
// Does not call the base class, whose OnOK would end the dialog: closing is up to the sheet, and
// the page window must live on after Apply. OnCancel is empty for the same reason.
void CPropertyPage::OnOK() {
  m_modified = false;
}
void CPropertyPage::OnCancel() {}
// The sheet calls this for OK as well as for Apply, so an override of OnOK runs in both cases.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_caption(caption ? caption : L""), m_parent(parent), m_active(static_cast<int>(selectPage)) {}
CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_parent(parent), m_active(static_cast<int>(selectPage)) {
  CString s;
  if (s.LoadString(captionId)) m_caption = s.str();
}
CPropertySheet::~CPropertySheet() {
  if (m_hWnd && IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}
// The sheet keeps the pointer and does not delete the page, so the page object must live as long
// as the sheet uses it. If the tabs already exist, the new page gets its tab at once.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->m_sheet = this;
  m_pages.push_back(page);
  if (m_tab.m_hWnd) {
    std::wstring title = page->m_caption;
    m_tab.InsertItem(GetPageCount() - 1, title.c_str());
  }
}
// Destroys the page's window but leaves the page object to its owner. List entry and tab go
// together, because a tab's index is used as the page's index everywhere else.
void CPropertySheet::RemovePage(int i) {
  if (i < 0 || i >= GetPageCount()) return;
  CPropertyPage* p = m_pages[static_cast<std::size_t>(i)];
  if (p->m_hWnd) p->DestroyWindow();
  m_pages.erase(m_pages.begin() + i);
  if (m_tab.m_hWnd) m_tab.DeleteItem(i);
  // Keeps the active index inside the shorter list. Removing the last of three pages while it is
  // active makes it 1, and removing the only page makes it -1.
  if (m_active >= GetPageCount()) m_active = GetPageCount() - 1;
}
CTabCtrl* CPropertySheet::GetTabControl() const {
  return m_tab.m_hWnd ? const_cast<CTabCtrl*>(&m_tab) : nullptr;
}

// Page windows are made on first use, and a page that already has one is left as it is. A page
// that was never opened thus has no window, which is why the sheet checks m_hWnd before it calls a
// page.
bool CPropertySheet::CreatePage(int i) {
  CPropertyPage* p = GetPage(i);
  if (!p) return false;
  if (p->m_hWnd) return true;
  // A page is a child dialog inside the sheet's tab area.
  const TvxDlgTemplate* t = tvx_find_dialog(nullptr, p->m_nIDTemplate);
  if (!t) return false;
  // Works on a copy, so the registered template keeps its own style and position for other uses.
  TvxDlgTemplate child = *t;
  child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME)) |
                WS_CHILD | DS_CONTROL;
  // The tab control turns its client area into the part below its tabs. That area is then moved
  // from the tab's coordinates to the sheet's, because the page is a child of the sheet and not of
  // the tab.
  RECT area;
  ::GetClientRect(m_tab.m_hWnd, &area);
  m_tab.AdjustRect(FALSE, &area);
  ::MapWindowPoints(m_tab.m_hWnd, m_hWnd, reinterpret_cast<LPPOINT>(&area), 2);
  // Back to dialog units of the sheet's font (6 x 12).
  child.x = MulDiv(area.left, 4, 6);
  // A vertical dialog unit is an eighth of the font height and a horizontal one a quarter of its
  // width. With 12 and 6 pixels, 36 pixels down become 24 units and 12 pixels across become 8.
  child.y = MulDiv(area.top, 8, 12);
  if (p->m_caption.empty()) p->m_caption = t->caption;
  p->SetTemplate(child);
  return p->Create(child.id, this) != FALSE;
}

bool CPropertySheet::BuildSheet(CWnd* parent, bool modal) {
  // A sheet without pages is not built, which makes DoModal return -1 and Create return FALSE.
  if (m_pages.empty()) return false;
  // The sheet is as large as its largest page plus the tab and the button row.
  int w = 200, h = 120;
  for (CPropertyPage* p : m_pages)
    if (const TvxDlgTemplate* t = tvx_find_dialog(nullptr, p->m_nIDTemplate)) {
      // All sizes here are dialog units. The sheet is made big enough once, at the start, because
      // it isn't resized when another page comes up.
      w = std::max(w, t->cx + 8);
      h = std::max(h, t->cy + 20);
    }
  TvxDlgTemplate sheet;
  sheet.caption = m_caption;
  // A modeless sheet shows itself on creation. A modal one starts hidden here, before DoModal
  // enters its loop.
  sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | (modal ? 0 : WS_VISIBLE);
  sheet.cx = w + 8;
  sheet.cy = h + 30;
  // The tab sits 4 units from the left and top, and the buttons are set from the right with gaps
  // of 4. For w = 200 they span 50 to 100, 104 to 154 and 158 to 208, the sheet being 208 wide.
  sheet.items = {{AFX_IDC_TAB_CONTROL, L"SysTabControl32", L"", WS_TABSTOP, 4, 4, w, h},
                 {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, w - 150, h + 10, 50, 14},
                 {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, w - 96, h + 10, 50, 14},
                 {ID_APPLY_NOW, L"Button", L"適用(&A)", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, w - 42,
                  h + 10, 50, 14}};
  // A temporary dialog object serves only to create the window; the sheet then takes that window
  // over.
  auto* host = new CDialog;
  host->SetTemplate(sheet);
  // The sheet window is a plain dialog whose messages this object handles.
  bool ok = host->Create(static_cast<UINT>(0), parent ? parent : m_parent) != FALSE;
  if (!ok) {
    delete host;
    return false;
  }
  // The host must let go of the window before it is deleted, so that the window outlives it.
  HWND hw = host->Detach();
  WndRec* r = Get(hw);
  // Puts the dialog class's own procedure back in place of the framework's, so that the
  // subclassing below starts from a plain dialog window.
  if (r && r->proc == TvxAfxWndProc) r->proc = ClassProc(L"#32770");
  delete host;
  if (!SubclassWindow(hw)) return false;
  // The tab is found by its id among the sheet's children, so the sheet must have its own window
  // handle by now.
  m_tab.SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
  for (int i = 0; i < GetPageCount(); ++i) {
    std::wstring title = m_pages[static_cast<std::size_t>(i)]->m_caption;
    // The page's own caption wins over the one in its template. If both are empty, the tab is left
    // without text.
    if (title.empty())
      if (const TvxDlgTemplate* t =
              tvx_find_dialog(nullptr, m_pages[static_cast<std::size_t>(i)]->m_nIDTemplate))
        title = t->caption;
    m_tab.InsertItem(i, title.c_str());
  }
  // Called by hand, since the window was created for the host object and this one wasn't attached
  // while the dialog was being set up. It runs after the tabs exist and before the starting page
  // is activated below.
  OnInitDialog();
  if (m_active < 0 || m_active >= GetPageCount()) m_active = 0;
  int first = m_active;
  // With -1 no page counts as the current one, so SetActivePage does not try to leave the very
  // page it is about to open.
  m_active = -1;
  SetActivePage(first);
  return true;
}

// Before the window exists this only records the choice, which BuildSheet uses later. Afterwards
// the current page is asked first, and if its OnKillActive refuses, nothing changes and the result
// is FALSE.
BOOL CPropertySheet::SetActivePage(int i) {
  if (i < 0 || i >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    m_active = i;
    return TRUE;
  }
  if (CPropertyPage* cur = GetPage(m_active)) {
    if (cur->m_hWnd && !cur->OnKillActive()) return FALSE;
    if (cur->m_hWnd) cur->ShowWindow(SW_HIDE);
  }
  if (!CreatePage(i)) return FALSE;
  m_active = i;
  CPropertyPage* p = GetPage(i);
  p->OnSetActive();
  p->ShowWindow(SW_SHOW);
  // Setting the selection from code does not make the tab control send its change notifications,
  // so this does not come back through OnNotify.
  m_tab.SetCurSel(i);
  return TRUE;
}
BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? FALSE : SetActivePage(static_cast<int>(it - m_pages.begin()));
}

// The click is posted, not sent, so a page may call this from one of its own handlers: the sheet
// acts on it after that handler has returned. A value other than OK or Cancel counts as Apply.
void CPropertySheet::PressButton(int button) {
  UINT id = button == PSBTN_OK ? IDOK : button == PSBTN_CANCEL ? IDCANCEL : ID_APPLY_NOW;
  PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Handles a tab change made by the user, in two steps. Before the change, a nonzero result tells
// the tab control to stay where it is, which happens when the current page fails its check.
BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->hwndFrom == m_tab.m_hWnd) {
    if (hdr->code == TCN_SELCHANGING) {
      CPropertyPage* cur = GetActivePage();
      *result = cur && cur->m_hWnd && !cur->OnKillActive();
      return TRUE;
    }
    if (hdr->code == TCN_SELCHANGE) {
      // By now the tab control has moved on, while m_active still names the page being left. That
      // page must be fetched and hidden before m_active is updated.
      int sel = m_tab.GetCurSel();
      if (CPropertyPage* cur = GetActivePage()) cur->ShowWindow(SW_HIDE);
      if (CreatePage(sel)) {
        m_active = sel;
        GetPage(sel)->OnSetActive();
        GetPage(sel)->ShowWindow(SW_SHOW);
      }
      return TRUE;
    }
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Command handlers of the sheet or a derived class come first and can replace the standard
  // buttons.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  UINT id = LOWORD(wParam);
  if (id == IDOK || id == ID_APPLY_NOW) {
    CPropertyPage* cur = GetActivePage();
    // A page that fails its check stops OK and Apply before any page has applied its changes. TRUE
    // here means the command was dealt with, not that it succeeded.
    if (cur && cur->m_hWnd && !cur->OnKillActive()) return TRUE;
    // Each page that was opened takes part, not just the one in front. Pages without a window have
    // had nothing edited and are skipped.
    for (CPropertyPage* p : m_pages)
      if (p->m_hWnd) p->OnApply();
    // OK and Apply do the same work up to this point; Apply leaves the sheet open.
    if (id == IDOK) ::EndDialog(m_hWnd, IDOK);
    return TRUE;
  }
  if (id == IDCANCEL) {
    CPropertyPage* cur = GetActivePage();
    // The page in front can refuse the cancel, and the sheet then stays open.
    if (cur && cur->m_hWnd && !cur->OnQueryCancel()) return TRUE;
    for (CPropertyPage* p : m_pages)
      if (p->m_hWnd) p->OnCancel(), p->OnReset();
    ::EndDialog(m_hWnd, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

// Builds the sheet, runs it until EndDialog is called and then removes its windows. The page
// objects remain, so the caller can read their members afterwards. The result is -1 if the sheet
// could not be built.
INT_PTR CPropertySheet::DoModal() {
  // The owner is the given parent, else the application's main window, else none.
  HWND owner = m_parent ? m_parent->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
  if (!BuildSheet(m_parent, true)) return -1;
  // The handle is kept in a local, so the check and the destroy call at the end don't depend on
  // m_hWnd still being set.
  HWND hwnd = m_hWnd;
  INT_PTR result = tvx_run_modal_loop(hwnd, owner);
  for (CPropertyPage* p : m_pages)
    if (p->m_hWnd) p->DestroyWindow();
  if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
  return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD) {
  return BuildSheet(parent, false) ? TRUE : FALSE;
}

// ---- Grid control ----------------------------------------------------------------------------------
BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
  // The window class is registered once per process, by the first grid. Its default procedure does
  // nothing special; the grid's behaviour comes from WindowProc and OnPaint after CreateEx has
  // attached the object.
  static bool registered = false;
  if (!registered) {
    registered = true;
    WNDCLASSW wc{0x0008 /* CS_DBLCLKS */, ::DefWindowProcW, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                 L"TVXGridCtrl"};
    RegisterClassW(&wc);
  }
  return CWnd::CreateEx(0, L"TVXGridCtrl", L"", style, rect, parent, id);
}
// Most access to a single cell goes through this bounds check, and null means there is no such
// cell. The pointer goes stale when rows or columns are added or removed, so it should not be
// kept.
CGridCtrl::Cell* CGridCtrl::At(int row, int col) {
  if (row < 0 || col < 0 || row >= GetRowCount() || col >= m_cols) return nullptr;
  return &m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}
// Shares the check with the version above. The cast is harmless because that version changes
// nothing and the result is const again.
const CGridCtrl::Cell* CGridCtrl::At(int row, int col) const {
  return const_cast<CGridCtrl*>(this)->At(row, col);
}
// The rest of the class relies on one height per row, one width per column and exactly m_cols
// cells in each row, so these must change together. New rows get empty cells and a height of 20;
// shrinking drops rows from the end.
BOOL CGridCtrl::SetRowCount(int n) {
  if (n < 0) return FALSE;
  m_cells.resize(static_cast<std::size_t>(n), std::vector<Cell>(static_cast<std::size_t>(m_cols)));
  m_heights.resize(static_cast<std::size_t>(n), 20);
  // Fixed rows can't outnumber the rows: shrinking a grid with 3 fixed rows to 2 rows leaves 2
  // fixed.
  m_fixedRows = std::min(m_fixedRows, n);
  Invalidate();
  return TRUE;
}
BOOL CGridCtrl::SetColumnCount(int n) {
  if (n < 0) return FALSE;
  m_cols = n;
  for (auto& row : m_cells) row.resize(static_cast<std::size_t>(n));
  m_widths.resize(static_cast<std::size_t>(n), 64);
  m_fixedCols = std::min(m_fixedCols, n);
  Invalidate();
  return TRUE;
}
BOOL CGridCtrl::SetFixedRowCount(int n) {
  if (n < 0) return FALSE;
  // The grid grows to fit, so asking for 5 fixed rows in a grid of 2 gives it 5 rows. The fixed
  // count is set afterwards, when that many rows exist.
  if (n > GetRowCount()) SetRowCount(n);
  m_fixedRows = n;
  return TRUE;
}
BOOL CGridCtrl::SetFixedColumnCount(int n) {
  if (n < 0) return FALSE;
  if (n > m_cols) SetColumnCount(n);
  m_fixedCols = n;
  return TRUE;
}
// A negative or too large index appends. The heading becomes the text of the new row's first cell,
// and the result is the index actually used: in a grid of 4 rows, -1 gives 4.
int CGridCtrl::InsertRow(LPCWSTR heading, int before) {
  int at = before < 0 || before > GetRowCount() ? GetRowCount() : before;
  m_cells.insert(m_cells.begin() + at, std::vector<Cell>(static_cast<std::size_t>(m_cols)));
  m_heights.insert(m_heights.begin() + at, 20);
  if (m_cols > 0 && heading) m_cells[static_cast<std::size_t>(at)][0].text = heading;
  Invalidate();
  return at;
}
int CGridCtrl::InsertColumn(LPCWSTR heading, UINT format, int before) {
  int at = before < 0 || before > m_cols ? m_cols : before;
  for (auto& row : m_cells) row.insert(row.begin() + at, Cell{});
  m_widths.insert(m_widths.begin() + at, 64);
  ++m_cols;
  // The heading goes into the cell of the top row, so it is dropped if the grid has no rows yet.
  // The format applies to that one cell and is ignored when there is no heading.
  if (!m_cells.empty() && heading) {
    m_cells[0][static_cast<std::size_t>(at)].text = heading;
    m_cells[0][static_cast<std::size_t>(at)].format = format;
  }
  Invalidate();
  return at;
}
BOOL CGridCtrl::DeleteRow(int row) {
  if (row < 0 || row >= GetRowCount()) return FALSE;
  m_cells.erase(m_cells.begin() + row);
  m_heights.erase(m_heights.begin() + row);
  // Deleting a fixed row makes the fixed area one smaller; otherwise the first ordinary row would
  // slide into it.
  if (row < m_fixedRows) --m_fixedRows;
  if (m_focus.row >= GetRowCount()) m_focus = CCellID();
  Invalidate();
  return TRUE;
}
BOOL CGridCtrl::DeleteColumn(int col) {
  if (col < 0 || col >= m_cols) return FALSE;
  for (auto& row : m_cells) row.erase(row.begin() + col);
  m_widths.erase(m_widths.begin() + col);
  --m_cols;
  if (col < m_fixedCols) --m_fixedCols;
  Invalidate();
  return TRUE;
}
// Column count, widths and fixed cells stay, which suits filling the same table again. Focus and
// selection are cleared, as they may point at rows that are gone.
BOOL CGridCtrl::DeleteNonFixedRows() {
  m_cells.resize(static_cast<std::size_t>(m_fixedRows));
  m_heights.resize(static_cast<std::size_t>(m_fixedRows));
  m_focus = CCellID();
  m_selection = CCellRange();
  return TRUE;
}
BOOL CGridCtrl::DeleteAllItems() {
  m_cells.clear();
  m_heights.clear();
  m_widths.clear();
  m_cols = m_fixedRows = m_fixedCols = 0;
  m_focus = CCellID();
  m_selection = CCellRange();
  return TRUE;
}
BOOL CGridCtrl::SetItemText(int row, int col, LPCWSTR text) {
  Cell* c = At(row, col);
  if (!c) return FALSE;
  c->text = text ? text : L"";
  return TRUE;
}
CString CGridCtrl::GetItemText(int row, int col) const {
  const Cell* c = At(row, col);
  return c ? CString(c->text) : CString();
}
BOOL CGridCtrl::SetItemData(int row, int col, LPARAM data) {
  Cell* c = At(row, col);
  if (!c) return FALSE;
  c->data = data;
  return TRUE;
}
LPARAM CGridCtrl::GetItemData(int row, int col) const {
  const Cell* c = At(row, col);
  return c ? c->data : 0;
}
BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format) {
  Cell* c = At(row, col);
  if (!c) return FALSE;
  c->format = format;
  return TRUE;
}
UINT CGridCtrl::GetItemFormat(int row, int col) const {
  const Cell* c = At(row, col);
  return c ? c->format : 0;
}
BOOL CGridCtrl::SetItemState(int row, int col, UINT state) {
  Cell* c = At(row, col);
  if (!c) return FALSE;
  c->state = state;
  return TRUE;
}
// The stored flags are combined with three that are worked out on the spot from the fixed area,
// the selection and the focus. Those three follow the grid's state without being written into each
// cell.
UINT CGridCtrl::GetItemState(int row, int col) const {
  const Cell* c = At(row, col);
  if (!c) return 0;
  UINT st = c->state;
  if (row < m_fixedRows || col < m_fixedCols) st |= GVIS_FIXED;
  if (m_selection.InRange(row, col)) st |= GVIS_SELECTED;
  if (m_focus == CCellID(row, col)) st |= GVIS_FOCUSED;
  return st;
}
BOOL CGridCtrl::SetItemBkColour(int row, int col, COLORREF c) {
  Cell* x = At(row, col);
  if (!x) return FALSE;
  x->bk = c;
  return TRUE;
}
BOOL CGridCtrl::SetItemFgColour(int row, int col, COLORREF c) {
  Cell* x = At(row, col);
  if (!x) return FALSE;
  x->fg = c;
  return TRUE;
}
COLORREF CGridCtrl::GetItemBkColour(int row, int col) const {
  const Cell* x = At(row, col);
  return x ? x->bk : CLR_DEFAULT;
}
COLORREF CGridCtrl::GetItemFgColour(int row, int col) const {
  const Cell* x = At(row, col);
  return x ? x->fg : CLR_DEFAULT;
}
BOOL CGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_cols || width < 0) return FALSE;
  m_widths[static_cast<std::size_t>(col)] = width;
  return TRUE;
}
int CGridCtrl::GetColumnWidth(int col) const {
  return col >= 0 && col < m_cols ? m_widths[static_cast<std::size_t>(col)] : 0;
}
BOOL CGridCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= GetRowCount() || height < 0) return FALSE;
  m_heights[static_cast<std::size_t>(row)] = height;
  return TRUE;
}
int CGridCtrl::GetRowHeight(int row) const {
  return row >= 0 && row < GetRowCount() ? m_heights[static_cast<std::size_t>(row)] : 0;
}
BOOL CGridCtrl::AutoSizeColumn(int col) {
  if (col < 0 || col >= m_cols) return FALSE;
  LOGFONTW lf{};
  // Measures with the same font, including the fallback, that OnPaint draws with, so the widths
  // match what is shown.
  HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  GetObjectW(f ? static_cast<HGDIOBJ>(f) : GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  int w = 0;
  for (auto& row : m_cells) w = std::max(w, tvx::gdi::TextWidth(lf, row[static_cast<std::size_t>(col)].text));
  // OnPaint insets the text by 2 on each side, which uses up 4 of the 8 extra pixels. A column
  // without text ends up 8 wide.
  m_widths[static_cast<std::size_t>(col)] = w + 8;
  return TRUE;
}
void CGridCtrl::AutoSize() {
  for (int c = 0; c < m_cols; ++c) AutoSizeColumn(c);
}
// Editing needs the grid to be editable, the cell to lie outside the fixed rows and columns, and
// its read-only flag to be clear. A cell that doesn't exist is not editable, which PasteText
// relies on at the grid's edges.
BOOL CGridCtrl::IsCellEditable(int row, int col) const {
  const Cell* c = At(row, col);
  return c && m_editable && row >= m_fixedRows && col >= m_fixedCols && !(c->state & GVIS_READONLY);
}
// A cell that doesn't exist clears the focus.
void CGridCtrl::SetFocusCell(int row, int col) {
  m_focus = At(row, col) ? CCellID(row, col) : CCellID();
}
void CGridCtrl::SetSelectedRange(int r1, int c1, int r2, int c2, BOOL, BOOL) {
  if (!m_selectionEnabled) return;
  if (m_singleRow) r2 = r1;
  // The corners may come in any order and are sorted here: (5, 3) to (2, 1) selects rows 2 to 5
  // and columns 1 to 3. The notification still carries the first corner as it was given.
  m_selection = CCellRange(std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2));
  Notify(GVN_SELCHANGED, r1, c1);
}
// Adds up heights and widths from the top left corner, with no scroll offset. With rows of 20 and
// columns of 64, the point (70, 25) is row 1, column 1. Rows of height 0 can't be hit, and a point
// past the last row or column gives an invalid cell.
CCellID CGridCtrl::GetCellFromPt(CPoint pt) const {
  int y = 0, row = -1;
  for (int r = 0; r < GetRowCount(); ++r) {
    if (pt.y >= y && pt.y < y + m_heights[static_cast<std::size_t>(r)]) row = r;
    y += m_heights[static_cast<std::size_t>(r)];
  }
  int x = 0, col = -1;
  for (int c = 0; c < m_cols; ++c) {
    if (pt.x >= x && pt.x < x + m_widths[static_cast<std::size_t>(c)]) col = c;
    x += m_widths[static_cast<std::size_t>(c)];
  }
  return row >= 0 && col >= 0 ? CCellID(row, col) : CCellID();
}
BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT r) const {
  if (!At(row, col) || !r) return FALSE;
  int x = 0, y = 0;
  for (int c = 0; c < col; ++c) x += m_widths[static_cast<std::size_t>(c)];
  for (int k = 0; k < row; ++k) y += m_heights[static_cast<std::size_t>(k)];
  *r = RECT{x, y, x + m_widths[static_cast<std::size_t>(col)], y + m_heights[static_cast<std::size_t>(row)]};
  return TRUE;
}
BOOL CGridCtrl::EnsureVisible(int row, int col) {
  return At(row, col) != nullptr;
}
// A negative row or column means the whole grid, here and in GetModified. Other state flags are
// left alone.
void CGridCtrl::SetModified(BOOL modified, int row, int col) {
  if (row < 0 || col < 0) {
    for (auto& r : m_cells)
      for (auto& c : r) c.state = modified ? (c.state | GVIS_MODIFIED) : (c.state & ~GVIS_MODIFIED);
    return;
  }
  if (Cell* c = At(row, col)) c->state = modified ? (c->state | GVIS_MODIFIED) : (c->state & ~GVIS_MODIFIED);
}
BOOL CGridCtrl::GetModified(int row, int col) const {
  if (row < 0 || col < 0) {
    for (auto& r : m_cells)
      for (auto& c : r)
        if (c.state & GVIS_MODIFIED) return TRUE;
    return FALSE;
  }
  const Cell* c = At(row, col);
  return c && (c->state & GVIS_MODIFIED);
}
// Sends the notification and waits, so the parent's answer can be used as a veto and the structure
// may live on the stack. The parent must not keep the pointer. Without a parent the answer is 0,
// which EditCell takes as consent.
LRESULT CGridCtrl::Notify(UINT code, int row, int col) {
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = code;
  nm.iRow = row;
  nm.iColumn = col;
  HWND parent = ::GetParent(m_hWnd);
  return parent ? ::SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) : 0;
}
BOOL CGridCtrl::ValidateAndModifyCellContents(int row, int col, LPCWSTR text) {
  Cell* c = At(row, col);
  if (!c) return FALSE;
  std::wstring t = text ? text : L"";
  // Writing the same text again does not mark the cell as modified, yet still counts as success.
  // Null is treated as empty text.
  if (c->text != t) {
    c->text = t;
    c->state |= GVIS_MODIFIED;
  }
  return TRUE;
}
namespace {

// The header editor a fixed-row click opened: the window with the focus, when it is an edit box or a
// combo box (or the edit box inside one) other than the grid.
HWND OpenedEditor(HWND grid, bool& combo) {
  HWND focus = GetFocus();
  if (!focus || focus == grid) return nullptr;
  std::wstring cls = tvx_class_name(focus);
  if (cls == L"Edit") {
    // The edit box inside a combo box holds the focus for it. The combo box is reported in its
    // place, because EditCell then has to pick a list entry instead of setting text.
    HWND parent = GetParent(focus);
    if (parent && tvx_class_name(parent) == L"ComboBox") focus = parent, cls = L"ComboBox";
  }
  combo = cls == L"ComboBox";
  return combo || cls == L"Edit" ? focus : nullptr;
}

}  // namespace

// Sets a cell's text as a user would. A heading cell is clicked and the editor that this opens is
// filled in; any other cell is changed directly, with the parent asked before and after. FALSE
// means the text was not taken.
BOOL CGridCtrl::EditCell(int row, int col, LPCWSTR text) {
  if (At(row, col) && row < m_fixedRows && col >= m_fixedCols) {
    RECT rc{};
    GetCellRect(row, col, &rc);
    // The centre is sure to hit the cell: for a cell from (64, 0) to (128, 20) it is (96, 10).
    // Press and release are sent in turn because WindowProc counts a click only when both fall on
    // the same cell.
    const LPARAM centre = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::SendMessageW(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    ::SendMessageW(m_hWnd, WM_LBUTTONUP, 0, centre);
    bool combo = false;
    HWND editor = OpenedEditor(m_hWnd, combo);
    if (!editor) return FALSE;
    const wchar_t* t = text ? text : L"";
    BOOL ok = TRUE;
    if (combo) {
      LRESULT index = ::SendMessageW(editor, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t));
      // A combo box accepts only an entry it already has, compared as a whole and without regard
      // to case.
      ok = index >= 0;
      if (ok)
        ::SendMessageW(editor, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      else  // leave it as an Escape would: nothing is committed
        ::SendMessageW(editor, WM_CHAR, VK_ESCAPE, 1);
    } else {
      ::SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t));
    }
    // Moving the focus to the grid makes an editor that is still open lose it, as if the user had
    // clicked elsewhere. The editor may have closed itself already, hence the check.
    if (::IsWindow(editor) && ::GetFocus() == editor) ::SetFocus(m_hWnd);
    return ok;
  }
  if (!IsCellEditable(row, col)) return FALSE;
  SetFocusCell(row, col);
  // The parent can refuse the edit before the text changes by answering with a negative value.
  if (Notify(GVN_BEGINLABELEDIT, row, col) < 0) return FALSE;
  // A copy of the text is needed because the parent is asked again only after the cell holds the
  // new one.
  std::wstring old = At(row, col)->text;
  if (!ValidateAndModifyCellContents(row, col, text)) return FALSE;
  // The parent may reject the new text by answering -1.
  if (Notify(GVN_ENDLABELEDIT, row, col) < 0) {
    At(row, col)->text = old;
    return FALSE;
  }
  Invalidate();
  return TRUE;
}
// Writes the selection as lines with tabs between cells, the form that PasteText reads. Cells a, b
// above c, d give "a", tab, "b", line end, "c", tab, "d", line end. The last row gets a line end
// too.
CString CGridCtrl::CopyText() const {
  std::wstring out;
  if (!m_selection.IsValid()) return CString();
  for (int r = m_selection.minRow; r <= m_selection.maxRow; ++r) {
    for (int c = m_selection.minCol; c <= m_selection.maxCol; ++c) {
      if (c > m_selection.minCol) out += L'\t';
      // A selected position outside the grid adds no text but keeps its tab, so the columns stay
      // aligned.
      if (const Cell* x = At(r, c)) out += x->text;
    }
    out += L"\r\n";
  }
  return CString(out);
}
// Spreads the text over the grid from the focused cell. With the focus at (2, 1), "a", tab, "b",
// line end, "c" fills (2, 1), (2, 2) and (3, 1). The parent is not notified.
BOOL CGridCtrl::PasteText(LPCWSTR text) {
  if (!text || !m_focus.IsValid()) return FALSE;
  std::wstring s = text;
  int r = m_focus.row;
  std::size_t start = 0;
  // A line end at the very end of the text does not start another row, so text from CopyText
  // changes no more rows than it holds. An empty line in the middle does count and empties the
  // cell in the focus column.
  while (start < s.size()) {
    std::size_t nl = s.find(L'\n', start);
    std::wstring line = s.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    int c = m_focus.col;
    std::size_t f = 0;
    while (true) {
      std::size_t tab = line.find(L'\t', f);
      // Cells that are fixed, read-only or beyond the edge are passed over, but still use up their
      // piece of text, so later pieces keep their columns.
      if (IsCellEditable(r, c))
        ValidateAndModifyCellContents(
            r, c, line.substr(f, tab == std::wstring::npos ? std::wstring::npos : tab - f).c_str());
      ++c;
      if (tab == std::wstring::npos) break;
      f = tab + 1;
    }
    ++r;
    if (nl == std::wstring::npos) break;
    start = nl + 1;
  }
  Invalidate();
  return TRUE;
}
// The in-place edit message carries the row in the low word, the column in the high word and the
// text as a pointer in lParam. Mouse buttons are handled fully here; everything else goes to the
// base class.
LRESULT CGridCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == TVXM_INPLACEEDIT)
    return EditCell(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<LPCWSTR>(lParam));
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) {
    CCellID c = GetCellFromPt(CPoint(lParam));
    // Means a heading cell: inside the fixed rows, but not the corner that also belongs to the
    // fixed columns.
    const bool fixedRow = c.IsValid() && c.row < m_fixedRows && c.col >= m_fixedCols;
    if (msg == WM_LBUTTONUP) {
      CCellID pressed = m_pressed;
      // The pressed cell is cleared before the click is handled, since OnFixedRowClick may open an
      // editor and cause further messages. Releasing the button on another cell cancels the click.
      m_pressed = CCellID();
      if (fixedRow && c == pressed) OnFixedRowClick(c);
      return 0;
    }
    // A press on a heading is only remembered until the release, while a press on another cell
    // moves focus and selection at once.
    m_pressed = fixedRow ? c : CCellID();
    if (c.IsValid() && !fixedRow) {
      SetFocusCell(c);
      // In list mode the whole row is selected, from column 0 to the last, whichever column was
      // hit.
      SetSelectedRange(c.row, m_listMode ? 0 : c.col, c.row, m_listMode ? m_cols - 1 : c.col);
    }
    return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
void CGridCtrl::OnFixedRowClick(CCellID& cell) {
  SetFocusCell(cell);
  SetSelectedRange(cell.row, m_listMode ? 0 : cell.col, cell.row, m_listMode ? m_cols - 1 : cell.col);
}
void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
  HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  // The window may have no font set, in which case the system's GUI font is used.
  dc.SelectObject(f ? static_cast<HGDIOBJ>(f) : GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  // Only the cells that reach into the window: a grid of many rows or columns paints what shows.
  for (int r = 0, y = 0; r < GetRowCount() && y < rc.bottom; y += m_heights[static_cast<std::size_t>(r)], ++r)
    for (int c = 0, x0 = 0; c < m_cols && x0 < rc.right; x0 += m_widths[static_cast<std::size_t>(c)], ++c) {
      CRect cr(x0, y, x0 + m_widths[static_cast<std::size_t>(c)], y + m_heights[static_cast<std::size_t>(r)]);
      const Cell& x = m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      bool fixed = r < m_fixedRows || c < m_fixedCols;
      // The cell's own colour comes first, then the fixed area's, then the selection's. A selected
      // cell with its own background therefore keeps it, and fixed cells don't show the selection.
      COLORREF bk = x.bk != CLR_DEFAULT    ? x.bk
                    : fixed                ? GetSysColor(COLOR_BTNFACE)
                    : IsCellSelected(r, c) ? GetSysColor(COLOR_HIGHLIGHT)
                                           : GetSysColor(COLOR_WINDOW);
      dc.FillSolidRect(&cr, bk);
      dc.SetTextColor(x.fg != CLR_DEFAULT              ? x.fg
                      : IsCellSelected(r, c) && !fixed ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                       : GetSysColor(COLOR_WINDOWTEXT));
      CRect tr = cr;
      // Keeps the text off the border lines, which are drawn last and on the full cell.
      tr.DeflateRect(2, 0);
      dc.DrawText(x.text.c_str(), static_cast<int>(x.text.size()), &tr, x.format);
      dc.Draw3dRect(&cr, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
}
