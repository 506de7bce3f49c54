// The framework's control classes: thin wrappers that send the controls' messages, so that code
// driving a control through its class or through raw messages sees the same state.
#pragma once

#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "mfc/commctrl.h"

// Private message of the platform: in-place label edit (wParam MAKEWPARAM(row, col), lParam text).
#define TVXM_INPLACEEDIT 0x7F01

// Wraps the Windows controls in classes derived from CWnd, where most methods pack their arguments
// into one window message and cast the reply. The window therefore holds the state, and a Create
// call or an attached handle has to come first. Image lists, toolbars, property sheets and the
// grid also keep data in the C++ object. The grid goes furthest: its cells, selection and focus
// are members, and it handles its own messages. Commands and notifications travel to the parent
// window, and some, such as drawing requests, are reflected back to the control's virtual methods.
class TVX_PLATFORM_API CButton : public CWnd {
 public:
  using CWnd::Create;
  // Supplies the window class name and leaves the rest to CWnd. The using-declaration above is
  // needed because a Create declared here would otherwise hide the base overloads; the other
  // controls follow the same pattern.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"Button", text, style, rect, parent, id);
  }
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
  // The low 16 bits carry the button's own style and the high bits the general window style:
  // 0x50000003, a visible child with BS_AUTOCHECKBOX, gives 3.
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  // The reply is the handle the button showed before, which lets the caller restore or free it.
  HBITMAP SetBitmap(HBITMAP b) {
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b)));
  }
  HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
  HICON SetIcon(HICON i) {
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(i)));
  }
  HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
  // Acts like a user's click, so the parent receives the click command before this returns.
  void Click() { SendMessage(BM_CLICK); }
};

// Paints itself from up to four pictures through DrawItem, which is reached when the parent's draw
// request is reflected, so the button needs the owner-draw style.
class TVX_PLATFORM_API CBitmapButton : public CButton {
 public:
  // The three later ids default to 0, so a button can be given its up picture alone.
  BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
  BOOL AutoLoad(UINT id, CWnd* parent);
  void SizeToContent();
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  CBitmap m_bitmap, m_bitmapSel, m_bitmapFocus, m_bitmapDisabled;
};

// The tooltip and colours live in this object and not in the window: the setters send no message
// and cause no repaint. CLR_DEFAULT marks a colour that was not set.
class TVX_PLATFORM_API CMFCButton : public CButton {
 public:
  // The icon alone is used, and it goes to the window through CButton::SetIcon; the other two
  // arguments have no effect.
  void SetImage(HICON icon, BOOL = TRUE, HICON = nullptr) { SetIcon(icon); }
  void SetTooltip(LPCWSTR tip) { m_tooltip = tip ? tip : L""; }
  void SetFaceColor(COLORREF c, BOOL = TRUE) { m_face = c; }
  void SetTextColor(COLORREF c) { m_text = c; }
  std::wstring m_tooltip;
  COLORREF m_face = CLR_DEFAULT, m_text = CLR_DEFAULT;
  BOOL m_bTransparent = FALSE;
  int m_nFlatStyle = 0;
};

class TVX_PLATFORM_API CStatic : public CWnd {
 public:
  using CWnd::Create;
  // The default id is -1 in 16 bits, the customary id of a label that is not looked up. Give a
  // distinct id if code has to find the control later.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    return CWnd::Create(L"Static", text, style, rect, parent, id);
  }
  // STM_SETICON carries the handle in wParam, while STM_SETIMAGE in SetBitmap carries the image
  // type there and the handle in lParam.
  HICON SetIcon(HICON i) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(i)));
  }
  HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
  HBITMAP SetBitmap(HBITMAP b) {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b)));
  }
  HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
};

class TVX_PLATFORM_API CEdit : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"Edit", L"", style, rect, parent, id);
  }
  // Positions are character indexes with the end exclusive. By the convention of EM_SETSEL, 0 and
  // -1 select all the text, and a start of -1 drops the selection.
  void SetSel(int start, int end, BOOL noScroll = FALSE) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
  }
  // Takes the packed form with the start in the low word. The high word is widened with its sign,
  // so 0xFFFF0000 becomes start 0 and end -1, which selects everything. Use the two-int overload
  // for positions above 32767.
  void SetSel(DWORD sel, BOOL noScroll = FALSE) { SetSel(LOWORD(sel), static_cast<short>(HIWORD(sel))); }
  // Passes two pointers to receive full 32-bit positions; the overload without arguments has 16
  // bits for each.
  void GetSel(int& start, int& end) const {
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
  }
  // The start is in the low word and the end in the high word, so this form suits positions up to
  // 65535.
  DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
  // With nothing selected the text is inserted at the caret.
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
  }
  // Zero asks the control for its own largest limit. The limit applies to what the user enters,
  // not to text set by the program.
  void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
  void SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
  UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
  BOOL SetReadOnly(BOOL ro = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, ro)); }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL m = TRUE) { SendMessage(EM_SETMODIFY, m); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  // Gives the character index at which a line starts; -1 means the line that holds the caret.
  int LineIndex(int line = -1) const {
    return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
  }
  int LineLength(int index = -1) const {
    return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(index)));
  }
  int LineFromChar(int index = -1) const {
    return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(index)));
  }
  // EM_GETLINE has no parameter for the buffer size and reads it from the first word of the
  // buffer, so that word is written before the send. The capacity must fit 16 bits and buf must
  // have room for a WORD. The message adds no terminator, so use the returned length.
  int GetLine(int line, LPWSTR buf, int max) const {
    if (!buf || max <= 0) return 0;
    *reinterpret_cast<WORD*>(buf) = static_cast<WORD>(max);
    return static_cast<int>(
        SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buf)));
  }
  BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
  void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
  void Cut() { SendMessage(WM_CUT); }
  void Copy() { SendMessage(WM_COPY); }
  void Paste() { SendMessage(WM_PASTE); }
  void Clear() { SendMessage(WM_CLEAR); }
  // The 3 combines EC_LEFTMARGIN (1) and EC_RIGHTMARGIN (2), so both halves of the packed value
  // are applied. Each margin has 16 bits.
  void SetMargins(UINT left, UINT right) { SendMessage(EM_SETMARGINS, 3, MAKELONG(left, right)); }
  int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
  void GetRect(LPRECT r) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(r)); }
};

// Items are addressed by zero-based index, and a failed request replies with a negative CB_ code,
// which the int results pass on unchanged.
class TVX_PLATFORM_API CComboBox : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"ComboBox", L"", style, rect, parent, id);
  }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  // An index of -1 clears the selection. The message does not notify the parent, so code that
  // relies on its selection handler has to call it itself.
  int SetCurSel(int i) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i))); }
  // In a sorted box the item may land anywhere, so use the returned index for a following
  // SetItemData.
  int AddString(LPCWSTR s) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
  }
  // An index of -1 appends. Unlike AddString this does not place the item by sort order.
  int InsertString(int i, LPCWSTR s) {
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s)));
  }
  int DeleteString(UINT i) { return static_cast<int>(SendMessage(CB_DELETESTRING, i)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  // Matches the beginning of an item's text. The search starts after the given index and wraps
  // round, so -1 covers the list from its first item.
  int FindString(int start, LPCWSTR s) const {
    return static_cast<int>(
        SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s)));
  }
  // Compares the whole text without regard to case, where FindString accepts a prefix.
  int FindStringExact(int start, LPCWSTR s) const {
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s)));
  }
  // Finds by prefix as FindString does and selects the hit; without a hit the current selection
  // stays.
  int SelectString(int start, LPCWSTR s) {
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s)));
  }
  // The control is not told the size of the buffer, which must hold GetLBTextLen(i) + 1
  // characters: a text of 5 needs 6. The CString overload leaves no buffer to the caller.
  int GetLBText(int i, LPWSTR buf) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)));
  }
  void GetLBText(int i, CString& s) const;
  int GetLBTextLen(int i) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i)));
  }
  // A failure arrives as CB_ERR, -1, with all bits set, which cannot be told apart from a stored
  // value of -1.
  DWORD_PTR GetItemData(int i) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)));
  }
  int SetItemData(int i, DWORD_PTR d) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(d)));
  }
  void* GetItemDataPtr(int i) const { return reinterpret_cast<void*>(GetItemData(i)); }
  int SetItemDataPtr(int i, void* p) { return SetItemData(i, reinterpret_cast<DWORD_PTR>(p)); }
  BOOL LimitText(int max) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max))); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  // The rectangle is in screen coordinates and not relative to the box or its parent.
  void GetDroppedControlRect(LPRECT r) const {
    SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(r));
  }
  // Index -1 addresses the closed selection field; 0 addresses the list items unless their heights
  // vary.
  int SetItemHeight(int i, UINT h) {
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(i), h));
  }
  int GetItemHeight(int i) const {
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
  }
  DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
  // Both ends are packed into 16-bit halves, so an end of -1 travels as 0xFFFF, which selects up
  // to the end of the text.
  BOOL SetEditSel(int start, int end) {
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)));
  }
  int SetDroppedWidth(UINT w) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, w)); }
  int GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
  // The edit part of a drop-down combo box (class "Edit"), null for a drop list.
  CEdit* GetEditCtrl() const;
};

// Items with an image and an indent; the list itself is a "ComboBox" child, CB_ messages reach it.
class TVX_PLATFORM_API CComboBoxEx : public CComboBox {
 public:
  // Calls CWnd::Create rather than the combo box version, which would create a plain "ComboBox"
  // window.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"ComboBoxEx32", L"", style, rect, parent, id);
  }
  // The position comes from the iItem field of the structure, and its mask says which other fields
  // count.
  int InsertItem(const COMBOBOXEXITEMW* item) {
    return static_cast<int>(SendMessage(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
  }
  BOOL GetItem(COMBOBOXEXITEMW* item) {
    return static_cast<BOOL>(SendMessage(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(const COMBOBOXEXITEMW* item) {
    return static_cast<BOOL>(SendMessage(CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
  }
  using CComboBox::DeleteItem;
  int DeleteItem(int i) { return static_cast<int>(SendMessage(CBEM_DELETEITEM, static_cast<WPARAM>(i))); }
  CImageList* SetImageList(CImageList* il);
  CImageList* GetImageList() const;
  // The extended box contains an ordinary combo box, and this wraps that inner window. The cast
  // relies on CComboBox adding no fields or virtual methods to CWnd.
  CComboBox* GetComboBoxCtrl() const {
    return static_cast<CComboBox*>(FromHandle(reinterpret_cast<HWND>(SendMessage(CBEM_GETCOMBOCONTROL))));
  }
};

// Works with single and multiple selection, but the requests differ: SetCurSel and GetCurSel
// belong to single selection, while SetSel, GetSelItems and SelItemRange belong to multiple
// selection.
class TVX_PLATFORM_API CListBox : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"ListBox", L"", style, rect, parent, id);
  }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int i) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(i))); }
  // Positive when the item is selected, 0 when it is not and negative for a bad index, so test for
  // a value above 0 rather than for non-zero.
  int GetSel(int i) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(i))); }
  // LB_SETSEL takes the flag in wParam and the index in lParam, the reverse of most list messages.
  // An index of -1 applies the flag to all items.
  int SetSel(int i, BOOL sel = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, sel, i)); }
  int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
  // Writes at most max indexes and returns how many were written. Call GetSelCount first to size
  // the array.
  int GetSelItems(int max, LPINT out) const {
    return static_cast<int>(
        SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(out)));
  }
  int AddString(LPCWSTR s) {
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
  }
  int InsertString(int i, LPCWSTR s) {
    return static_cast<int>(
        SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s)));
  }
  // The items behind the deleted one move down by one, so delete several from the highest index to
  // the lowest.
  int DeleteString(UINT i) { return static_cast<int>(SendMessage(LB_DELETESTRING, i)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int FindString(int start, LPCWSTR s) const {
    return static_cast<int>(
        SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s)));
  }
  int FindStringExact(int start, LPCWSTR s) const {
    return static_cast<int>(
        SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s)));
  }
  int SelectString(int start, LPCWSTR s) {
    return static_cast<int>(
        SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s)));
  }
  // The buffer must hold GetTextLen(i) + 1 characters, because its size is not passed.
  int GetText(int i, LPWSTR buf) const {
    return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)));
  }
  void GetText(int i, CString& s) const;
  int GetTextLen(int i) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(i))); }
  DWORD_PTR GetItemData(int i) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(i)));
  }
  int SetItemData(int i, DWORD_PTR d) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(d)));
  }
  void* GetItemDataPtr(int i) const { return reinterpret_cast<void*>(GetItemData(i)); }
  int SetItemDataPtr(int i, void* p) { return SetItemData(i, reinterpret_cast<DWORD_PTR>(p)); }
  int GetItemRect(int i, LPRECT r) const {
    return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r)));
  }
  int SetItemHeight(int i, UINT h) {
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), h));
  }
  int GetItemHeight(int i) const {
    return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
  }
  void SetColumnWidth(int w) { SendMessage(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(w)); }
  // The stops are in dialog units and not pixels, and they take effect in a list created with
  // LBS_USETABSTOPS.
  BOOL SetTabStops(int n, LPINT stops) {
    return static_cast<BOOL>(
        SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(stops)));
  }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int i) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(i))); }
  int GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
  int SetCaretIndex(int i, BOOL = TRUE) {
    return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(i)));
  }
  // Both indexes share one 32-bit parameter, so neither may exceed 65535.
  int SelItemRange(BOOL sel, int first, int last) {
    return static_cast<int>(SendMessage(LB_SELITEMRANGE, sel, MAKELPARAM(first, last)));
  }
  // Item under a client point; outside is TRUE when the point is below the last item.
  UINT ItemFromPoint(CPoint pt, BOOL& outside) const;
};

// Uses the scroll functions with SB_CTL, which says that the window is itself the bar; the other
// bar codes name the bars on the edge of a window.
class TVX_PLATFORM_API CScrollBar : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"ScrollBar", L"", style, rect, parent, id);
  }
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
  void GetScrollRange(LPINT min, LPINT max) const { ::GetScrollRange(m_hWnd, SB_CTL, min, max); }
  void SetScrollRange(int min, int max, BOOL redraw = TRUE) {
    ::SetScrollRange(m_hWnd, SB_CTL, min, max, redraw);
  }
  // The fMask of the caller's structure decides which of range, page and position change, so it
  // must be set before the call.
  BOOL SetScrollInfo(LPSCROLLINFO si, BOOL redraw = TRUE) {
    return ::SetScrollInfo(m_hWnd, SB_CTL, si, redraw);
  }
  // Overwrites fMask in the caller's structure, so reset it before passing the same structure to
  // SetScrollInfo for a partial change.
  BOOL GetScrollInfo(LPSCROLLINFO si, UINT mask = SIF_ALL) const {
    si->fMask = mask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, si);
  }
};

// Owns its image list handle and destroys it in the destructor. Call Detach first when the list
// has to outlive this object.
class TVX_PLATFORM_API CImageList : public CObject {
 public:
  HIMAGELIST m_hImageList = nullptr;
  CImageList() = default;
  ~CImageList() override { DeleteImageList(); }
  TVX_NULL_SAFE operator HIMAGELIST() const { return this ? m_hImageList : nullptr; }  // NOLINT
  TVX_NULL_SAFE HIMAGELIST GetSafeHandle() const { return this ? m_hImageList : nullptr; }
  static CImageList* FromHandle(HIMAGELIST h);
  // A failed creation yields a null handle, which Attach refuses, so the result is FALSE and the
  // object keeps what it had. Start from an empty object.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
  }
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  // Takes over the handle, which the destructor will destroy later. The object should hold no list
  // at this point; call DeleteImageList or Detach beforehand.
  BOOL Attach(HIMAGELIST h) {
    if (!h) return FALSE;
    m_hImageList = h;
    return TRUE;
  }
  // Clears the member and hands the list to the caller, who then has to destroy it.
  HIMAGELIST Detach() {
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
  }
  // Detaches before destroying, so the member is already null and a second call, or the destructor
  // afterwards, does nothing.
  BOOL DeleteImageList() {
    if (!m_hImageList) return FALSE;
    ImageList_Destroy(Detach());
    return TRUE;
  }
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL SetImageCount(UINT n) { return ImageList_SetImageCount(m_hImageList, n); }
  // Returns the index of the first image added, or -1 on failure. A bitmap several images wide
  // adds several, so the next index is best read from GetImageCount.
  int Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr,
                         mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
  }
  // Takes a colour instead of a mask bitmap; pixels of that colour become transparent.
  int Add(CBitmap* image, COLORREF mask) {
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr, mask);
  }
  // Replacing at index -1 appends the icon, and the result is its new index.
  int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
  int Replace(int i, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, i, icon); }
  // Later images move down by one, so indexes that items have stored go stale. An index of -1
  // removes all the images.
  BOOL Remove(int i) { return ImageList_Remove(m_hImageList, i); }
  BOOL Draw(CDC* dc, int i, POINT pt, UINT style) {
    return ImageList_Draw(m_hImageList, i, dc ? dc->m_hDC : nullptr, pt.x, pt.y, style);
  }
  // Creates a new icon that the caller must destroy; it does not depend on the image list
  // afterwards.
  HICON ExtractIcon(int i) { return ImageList_GetIcon(m_hImageList, i, ILD_NORMAL); }
  COLORREF SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
};

// ---- List control --------------------------------------------------------------------------
class TVX_PLATFORM_API CHeaderCtrl : public CWnd {
 public:
  int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
  BOOL GetItemRect(int i, LPRECT r) const {
    return static_cast<BOOL>(
        SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r)));
  }
  // The mask in the structure selects the fields to fetch, and a text request also needs a buffer
  // and its size set beforehand.
  BOOL GetItem(int i, HDITEMW* item) const {
    return static_cast<BOOL>(SendMessage(HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(int i, HDITEMW* item) {
    return static_cast<BOOL>(SendMessage(HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
  }
  // Reads the point in the structure, fills in the flags and item, and returns the item or -1.
  int HitTest(HDHITTESTINFO* info) const {
    return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
};

// Items are rows and sub-items are columns, with sub-item 0 being the item's own text. The LVITEMW
// calls transfer the fields named by the mask in the structure, while the shorter overloads set
// that mask for the caller.
class TVX_PLATFORM_API CListCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"SysListView32", L"", style, rect, parent, id);
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  int InsertColumn(int col, LPCWSTR heading, int fmt = LVCFMT_LEFT, int width = -1, int subItem = -1);
  int InsertColumn(int col, const LVCOLUMNW* c) {
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(c)));
  }
  BOOL DeleteColumn(int col) {
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(col)));
  }
  BOOL GetColumn(int col, LVCOLUMNW* c) const {
    return static_cast<BOOL>(
        SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(c)));
  }
  BOOL SetColumn(int col, const LVCOLUMNW* c) {
    return static_cast<BOOL>(
        SendMessage(LVM_SETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(c)));
  }
  int GetColumnWidth(int col) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col)));
  }
  // The width travels in the low 16 bits, so LVSCW_AUTOSIZE, which is -1, arrives as 0xFFFF and
  // the control has to read that half as a signed value.
  BOOL SetColumnWidth(int col, int cx) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), MAKELPARAM(cx, 0)));
  }
  BOOL GetColumnOrderArray(LPINT order, int count = -1) const;
  // The array lists column indexes from left to right: 2, 0, 1 shows column 2 first. The columns
  // keep their own indexes.
  BOOL SetColumnOrderArray(int count, LPINT order) {
    return static_cast<BOOL>(
        SendMessage(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order)));
  }
  // Gives a wrapper for the header window inside the list. The cast relies on CHeaderCtrl adding
  // no fields or virtual methods to CWnd.
  CHeaderCtrl* GetHeaderCtrl() const {
    return static_cast<CHeaderCtrl*>(FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
  }
  // The overloads funnel into the one with a mask. Here the mask is LVIF_TEXT alone, so the zeros
  // passed for state, image and data are placeholders. Use the returned index afterwards, since a
  // sorted list may place the row elsewhere.
  int InsertItem(int i, LPCWSTR text) { return InsertItem(LVIF_TEXT, i, text, 0, 0, 0, 0); }
  // The image index counts because LVIF_IMAGE is in the mask; without that bit it would be
  // ignored.
  int InsertItem(int i, LPCWSTR text, int image) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, i, text, 0, 0, image, 0);
  }
  int InsertItem(UINT mask, int i, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM lParam);
  int InsertItem(const LVITEMW* item) {
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
  }
  using CWnd::DeleteItem;
  // Later rows move down by one, so delete several rows from the bottom up.
  BOOL DeleteItem(int i) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(i))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  BOOL GetItem(LVITEMW* item) const {
    return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(const LVITEMW* item) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(int i, int sub, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask, LPARAM lParam);
  CString GetItemText(int i, int sub) const;
  int GetItemText(int i, int sub, LPWSTR buf, int max) const;
  BOOL SetItemText(int i, int sub, LPCWSTR text);
  DWORD_PTR GetItemData(int i) const;
  BOOL SetItemData(int i, DWORD_PTR data);
  // The reply is limited to the bits in mask; for example LVIS_SELECTED gives a non-zero value for
  // a selected row.
  UINT GetItemState(int i, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(i), mask));
  }
  BOOL SetItemState(int i, UINT state, UINT mask);
  BOOL GetCheck(int i) const { return ((GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
  // The check box is a state image numbered in bits 12 to 15: image 2, or 0x2000, is checked and
  // image 1, or 0x1000, is unchecked. The mask confines the change to those bits, so selection and
  // focus stay as they are.
  BOOL SetCheck(int i, BOOL check = TRUE) {
    return SetItemState(i, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
  }
  // The search starts after row i, so -1 begins at the top. Feeding each result back in until -1
  // returns visits the rows that match the flags, such as LVNI_SELECTED.
  int GetNextItem(int i, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(i), MAKELPARAM(flags, 0)));
  }
  // Starts a walk over the selected rows: while the position is not null, GetNextSelectedItem
  // returns a row index and advances it. The position belongs to this pair of calls and is not a
  // CList node.
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
  // The index goes in lParam. The mark is the anchor from which a range selection extends; moving
  // it selects nothing.
  int SetSelectionMark(int i) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, i)); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  // The zero in wParam means that no mask is given, so the whole set is replaced. To add one
  // style, combine it with GetExtendedStyle first.
  DWORD SetExtendedStyle(DWORD ex) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex));
  }
  BOOL GetItemRect(int i, LPRECT r, UINT code) const;
  BOOL GetSubItemRect(int i, int sub, int code, CRect& r) const;
  int HitTest(CPoint pt, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const {
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  // Unlike HitTest, this also fills in iSubItem, which identifies the column under the point.
  int SubItemHitTest(LVHITTESTINFO* info) {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  BOOL EnsureVisible(int i, BOOL partial) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), partial));
  }
  // The amounts are relative to the present position, with the horizontal one in wParam and the
  // vertical one in lParam.
  BOOL Scroll(CSize size) {
    return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
  }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
  // The callback receives the items' data values and not their row indexes, so rows need distinct,
  // meaningful data before sorting.
  BOOL SortItems(PFNLVCOMPARE fn, DWORD_PTR data) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(fn)));
  }
  // The callback receives the current row indexes, so it can compare the texts of rows whose data
  // is unset.
  BOOL SortItemsEx(PFNLVCOMPARE fn, DWORD_PTR data) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMSEX, data, reinterpret_cast<LPARAM>(fn)));
  }
  // The search starts after the given row, and -1 starts at the top. The flags in the structure
  // choose between text and data matching.
  int FindItem(LVFINDINFOW* info, int start = -1) const {
    return static_cast<int>(
        SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(info)));
  }
  CImageList* SetImageList(CImageList* il, int type);
  CImageList* GetImageList(int type) const;
  CEdit* EditLabel(int i);
  CEdit* GetEditControl() const;
  BOOL SetBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, c)); }
  BOOL SetTextColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, c)); }
  BOOL SetTextBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, c)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
  BOOL RedrawItems(int first, int last) {
    return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
  }
  BOOL Update(int i) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(i))); }
  // For a list with LVS_OWNERDATA this sets the number of rows; for other lists it is a hint that
  // reserves memory and adds no rows.
  void SetItemCount(int n) { SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(n)); }
};

// A report list whose cells take their colours and font from the virtual handlers below: the list
// asks them for every cell it paints (custom draw, unless the list is owner-drawn). By default the
// list's own text and background colours and its font.
class TVX_PLATFORM_API CMFCListCtrl : public CListCtrl {
 public:
  // Treats all rows as equal until a derived class overrides it.
  virtual int OnCompareItems(LPARAM a, LPARAM b, int column) { return 0; }
  virtual COLORREF OnGetCellTextColor(int, int) { return GetTextColor(); }
  virtual COLORREF OnGetCellBkColor(int, int) { return GetBkColor(); }
  // Null keeps the font of the list.
  virtual HFONT OnGetCellFont(int, int, DWORD = 0) { return nullptr; }
  // The list's custom draw, reflected: each cell's colours and font from the handlers above. A
  // derived class's own reflected handler goes first.
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  virtual void Sort(int column, BOOL ascending = TRUE, BOOL add = FALSE);
  int GetSortColumn() const { return m_sortColumn; }
  BOOL IsAscending() const { return m_ascending; }
  void EnableMultipleSort(BOOL = TRUE) {}

 protected:
  // Here -1 means that no column has been sorted yet, so check it before using it as an index.
  int m_sortColumn = -1;
  BOOL m_ascending = TRUE;
};

// ---- Tree control --------------------------------------------------------------------------
class TVX_PLATFORM_API CTreeCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"SysTreeView32", L"", style, rect, parent, id);
  }
  // The defaults append the item after the last root item. To build a branch, pass the handle
  // returned for the parent.
  HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(LPCWSTR text, int image, int selImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(UINT mask, LPCWSTR text, int image, int selImage, UINT state, UINT stateMask,
                       LPARAM lParam, HTREEITEM parent, HTREEITEM after);
  HTREEITEM InsertItem(const TVINSERTSTRUCTW* ins) {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(ins)));
  }
  using CWnd::DeleteItem;
  BOOL DeleteItem(HTREEITEM h) {
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h)));
  }
  // Deleting TVI_ROOT removes the whole tree, so no separate message is needed.
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM h, UINT code) {
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(h)));
  }
  // The named getters below all come through here. Where the code alone identifies the item, such
  // as the root, the selection or the first visible one, they pass null for the handle.
  HTREEITEM GetNextItem(HTREEITEM h, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(h)));
  }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  // Null for a leaf. To visit the children, start here and follow GetNextSiblingItem until it
  // returns null.
  HTREEITEM GetChildItem(HTREEITEM h) const { return GetNextItem(h, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM h) const { return GetNextItem(h, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM h) const { return GetNextItem(h, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM h) const { return GetNextItem(h, TVGN_PARENT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  HTREEITEM GetNextVisibleItem(HTREEITEM h) const { return GetNextItem(h, TVGN_NEXTVISIBLE); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  BOOL ItemHasChildren(HTREEITEM h) const;
  // A null handle clears the selection.
  BOOL SelectItem(HTREEITEM h) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h)));
  }
  // Highlights a drop target without moving the selection that GetSelectedItem reports; null
  // removes the highlight.
  BOOL SelectDropTarget(HTREEITEM h) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(h)));
  }
  // The caller sets the item handle and the mask before the call, plus a buffer and its size when
  // it asks for the text.
  BOOL GetItem(TVITEMW* item) const {
    return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(TVITEMW* item) {
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
  }
  CString GetItemText(HTREEITEM h) const;
  BOOL SetItemText(HTREEITEM h, LPCWSTR text);
  DWORD_PTR GetItemData(HTREEITEM h) const;
  BOOL SetItemData(HTREEITEM h, DWORD_PTR data);
  BOOL GetItemImage(HTREEITEM h, int& image, int& selImage) const;
  BOOL SetItemImage(HTREEITEM h, int image, int selImage);
  UINT GetItemState(HTREEITEM h, UINT mask) const {
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(h), mask));
  }
  BOOL SetItemState(HTREEITEM h, UINT state, UINT mask);
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
  BOOL EnsureVisible(HTREEITEM h) {
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(h)));
  }
  BOOL SortChildren(HTREEITEM h) {
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(h)));
  }
  // The structure names the parent whose children are sorted, and the callback compares the items'
  // data values. Deeper levels are not sorted.
  BOOL SortChildrenCB(TVSORTCB* cb) {
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(cb)));
  }
  BOOL GetItemRect(HTREEITEM h, LPRECT r, BOOL textOnly) const;
  HTREEITEM HitTest(CPoint pt, UINT* flags = nullptr) const;
  CImageList* SetImageList(CImageList* il, int type);
  CImageList* GetImageList(int type) const;
  UINT GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
  void SetIndent(UINT i) { SendMessage(TVM_SETINDENT, i); }
  BOOL GetCheck(HTREEITEM h) const { return ((GetItemState(h, TVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
  // Uses the same state image numbers as the list control, 2 for checked and 1 for unchecked, and
  // changes no other state bits.
  BOOL SetCheck(HTREEITEM h, BOOL check = TRUE) {
    return SetItemState(h, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
  }
};

// ---- Tab, slider, spin, progress -----------------------------------------------------------
class TVX_PLATFORM_API CTabCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"SysTabControl32", L"", style, rect, parent, id);
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  LONG InsertItem(int i, LPCWSTR text);
  LONG InsertItem(int i, LPCWSTR text, int image);
  LONG InsertItem(int i, TCITEMW* item) {
    return static_cast<LONG>(
        SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
  }
  using CWnd::DeleteItem;
  BOOL DeleteItem(int i) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(i))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
  BOOL GetItem(int i, TCITEMW* item) const {
    return static_cast<BOOL>(
        SendMessage(TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(int i, TCITEMW* item) {
    return static_cast<BOOL>(
        SendMessage(TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)));
  }
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  // Returns the tab selected before. The parent is not sent a selection change, so the caller must
  // switch the visible page itself.
  int SetCurSel(int i) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(i))); }
  int GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
  void SetCurFocus(int i) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(i)); }
  BOOL GetItemRect(int i, LPRECT r) const {
    return static_cast<BOOL>(
        SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r)));
  }
  // With larger FALSE it turns the control's rectangle into the area left for a page; with TRUE it
  // turns a page area into the control size needed around it. The rectangle is changed in place.
  void AdjustRect(BOOL larger, LPRECT r) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(r)); }
  // Width and height are packed as 16-bit halves, and the old size comes back packed the same way.
  CSize SetItemSize(CSize s) {
    return CSize(static_cast<DWORD>(SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(s.cx, s.cy))));
  }
  int HitTest(TCHITTESTINFO* info) const {
    return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  CImageList* SetImageList(CImageList* il);
  CImageList* GetImageList() const;
};

class TVX_PLATFORM_API CSliderCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"msctls_trackbar32", L"", style, rect, parent, id);
  }
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
  // TRUE in wParam makes the control redraw with the thumb at the new place.
  void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
  int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
  void GetRange(int& min, int& max) const {
    min = GetRangeMin();
    max = GetRangeMax();
  }
  // Both limits share one 32-bit value, so each has 16 bits: a maximum of 100000 would arrive as
  // 34464. SetRangeMin and SetRangeMax send a full value each.
  void SetRange(int min, int max, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGE, redraw, MAKELPARAM(min, max));
  }
  void SetRangeMin(int min, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, min); }
  void SetRangeMax(int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, max); }
  BOOL SetTic(int pos) { return static_cast<BOOL>(SendMessage(TBM_SETTIC, 0, pos)); }
  // Spaces the automatic ticks, which exist when the slider was created with TBS_AUTOTICKS; SetTic
  // adds single ones.
  void SetTicFreq(int f) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(f)); }
  void ClearTics(BOOL redraw = FALSE) { SendMessage(TBM_CLEARTICS, redraw); }
  UINT GetNumTics() const { return static_cast<UINT>(SendMessage(TBM_GETNUMTICS)); }
  // Gives the tick's place in client coordinates, while GetTic gives its value on the slider's
  // scale.
  int GetTicPos(int i) const { return static_cast<int>(SendMessage(TBM_GETTICPOS, static_cast<WPARAM>(i))); }
  int GetTic(int i) const { return static_cast<int>(SendMessage(TBM_GETTIC, static_cast<WPARAM>(i))); }
  // The page step serves Page Up, Page Down and clicks beside the thumb; the line step below
  // serves the arrow keys. Both setters return the old step.
  int SetPageSize(int s) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, s)); }
  int GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
  int SetLineSize(int s) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, s)); }
  int GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
  void GetThumbRect(LPRECT r) const { SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(r)); }
  void GetChannelRect(LPRECT r) const { SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(r)); }
};

class TVX_PLATFORM_API CSpinButtonCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"msctls_updown32", L"", style, rect, parent, id);
  }
  // The reply of UDM_GETPOS holds the position in its low word and an error flag in its high word,
  // so take LOWORD of the result. GetPos32 keeps the two apart.
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
  int GetPos32(BOOL* error = nullptr) const {
    return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
  }
  int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, pos)); }
  int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
  // UDM_SETRANGE wants the upper limit in the low word, so the arguments are swapped in the
  // packing. With lower 0 and upper 10 the value is 0x0000000A.
  void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
  void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  // The control writes both limits through the pointers, one passed in wParam and the other in
  // lParam.
  void GetRange32(int& lower, int& upper) const {
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
  // The buddy is the window whose text follows the position. The result is the previous buddy, and
  // null leaves the control without one.
  CWnd* SetBuddy(CWnd* w) {
    return FromHandle(
        reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(w ? w->m_hWnd : nullptr))));
  }
  CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

class TVX_PLATFORM_API CProgressCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"msctls_progress32", L"", style, rect, parent, id);
  }
  // PBM_SETRANGE wants the lower limit in the low word, the opposite of the spin control: 0 and
  // 100 pack to 0x00640000.
  void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
  void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  void GetRange(int& lower, int& upper) const;
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  // Returns the position before the change, as the other moving calls here do.
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int OffsetPos(int d) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(d))); }
  int SetStep(int s) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(s))); }
  // Advances by the amount given to SetStep and starts again from the minimum after passing the
  // maximum. Use SetPos when the bar must stay full.
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

// ---- Toolbar, tooltips, status bar ---------------------------------------------------------
class TVX_PLATFORM_API CToolBarCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"ToolbarWindow32", L"", style, rect, parent, id);
  }
  // Tells the control how large the caller's TBBUTTON is, so it has to precede the first
  // AddButtons or InsertButton.
  void SetButtonStructSize(int size) { SendMessage(TB_BUTTONSTRUCTSIZE, static_cast<WPARAM>(size)); }
  BOOL SetButtonSize(CSize s) {
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(s.cx, s.cy)));
  }
  CSize GetButtonSize() const { return CSize(static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE))); }
  BOOL SetBitmapSize(CSize s) {
    return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(s.cx, s.cy)));
  }
  int AddBitmap(int count, UINT bitmapId);
  int AddBitmap(int count, CBitmap* bmp);
  BOOL AddButtons(int count, TBBUTTON* buttons) {
    return static_cast<BOOL>(
        SendMessage(TB_ADDBUTTONSW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons)));
  }
  BOOL InsertButton(int i, TBBUTTON* b) {
    return static_cast<BOOL>(
        SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(b)));
  }
  BOOL DeleteButton(int i) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(i))); }
  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  BOOL GetButton(int i, TBBUTTON* b) const {
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(b)));
  }
  BOOL GetItemRect(int i, LPRECT r) const {
    return static_cast<BOOL>(
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r)));
  }
  // Takes a command id, where GetItemRect above takes an index.
  BOOL GetRect(int id, LPRECT r) const {
    return static_cast<BOOL>(SendMessage(TB_GETRECT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(r)));
  }
  BOOL CheckButton(int id, BOOL check = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(id), check));
  }
  BOOL IsButtonChecked(int id) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(id)));
  }
  BOOL EnableButton(int id, BOOL enable = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(id), enable));
  }
  BOOL IsButtonEnabled(int id) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(id)));
  }
  // Changes the pressed look alone; CheckButton is the call for a button that stays down as a
  // setting.
  BOOL PressButton(int id, BOOL press = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, static_cast<WPARAM>(id), press));
  }
  BOOL HideButton(int id, BOOL hide = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(id), hide));
  }
  BOOL Indeterminate(int id, BOOL on = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_INDETERMINATE, static_cast<WPARAM>(id), on));
  }
  // Replaces all the state bits at once, so leaving out TBSTATE_ENABLED greys the button. The
  // single-state calls above leave the other bits alone.
  BOOL SetState(int id, UINT state) {
    return static_cast<BOOL>(SendMessage(TB_SETSTATE, static_cast<WPARAM>(id), state));
  }
  // Negative when no button has this id, so test for that before looking at single bits, as the
  // command update does.
  int GetState(int id) const { return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(id))); }
  // An unknown id replies -1, which is the largest UINT here; CToolBar::CommandToIndex casts it
  // back to a negative int.
  UINT CommandToIndex(UINT id) const { return static_cast<UINT>(SendMessage(TB_COMMANDTOINDEX, id)); }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  // Takes a client point. The result is negative over a separator or away from the buttons, so
  // check it before using it as an index.
  int HitTest(LPPOINT pt) const {
    return static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(pt)));
  }
  // Chooses the window that receives the toolbar's commands without changing its parent in the
  // window tree. The command update asks the same window about the buttons. The result is the
  // previous receiver.
  CWnd* SetOwner(CWnd* w) {
    return FromHandle(
        reinterpret_cast<HWND>(SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(w ? w->m_hWnd : nullptr))));
  }
  // Hides CWnd::GetStyle and asks the toolbar itself, so the result follows SetStyle below.
  DWORD GetStyle() const { return static_cast<DWORD>(SendMessage(TB_GETSTYLE)); }
  void SetStyle(DWORD s) { SendMessage(TB_SETSTYLE, 0, s); }
  // The zero mask replaces all extended styles, so include those that should remain.
  DWORD SetExtendedStyle(DWORD s) { return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, s)); }
  CImageList* SetImageList(CImageList* il);
  void SetRows(int rows, BOOL larger, LPRECT r) {
    SendMessage(TB_SETROWS, MAKEWPARAM(rows, larger), reinterpret_cast<LPARAM>(r));
  }
  int GetRows() const { return static_cast<int>(SendMessage(TB_GETROWS)); }
  // Gives the button at an index a new command id, by which the state calls and the command update
  // then address it. The update skips a button whose id is 0.
  BOOL SetCmdID(int i, UINT id) {
    return static_cast<BOOL>(SendMessage(TB_SETCMDID, static_cast<WPARAM>(i), id));
  }
};

// A toolbar with frame-style helpers. Its buttons are reached through the inner m_ctrl, so methods
// such as GetItemRect need that member to be attached to the toolbar window first.
class TVX_PLATFORM_API CToolBar : public CWnd {
 public:
  using CWnd::CreateEx;
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE,
                CRect borders = CRect(0, 0, 0, 0), UINT id = 0xE800);
  using CWnd::Create;
  // Passes 0 as the control style, so a toolbar made this way lacks the TBSTYLE_FLAT that CreateEx
  // uses by default.
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE800) {
    return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
  }
  BOOL LoadToolBar(UINT id);
  BOOL SetButtons(const UINT* ids, int count);
  // Hands out a changeable reference from a const method, hence the const_cast on the member.
  CToolBarCtrl& GetToolBarCtrl() const { return *const_cast<CToolBarCtrl*>(&m_ctrl); }
  void SetSizes(SIZE button, SIZE image);
  UINT GetItemID(int i) const;
  void GetItemRect(int i, LPRECT r) const { m_ctrl.GetItemRect(i, r); }
  int CommandToIndex(UINT id) const { return static_cast<int>(m_ctrl.CommandToIndex(id)); }
  void SetButtonStyle(int i, UINT style);
  UINT GetButtonStyle(int i) const;
  void EnableDocking(DWORD) {}
  CSize CalcFixedLayout(BOOL stretch, BOOL horz);
  // Stored for GetBarStyle; no message is sent, so the window looks the same afterwards.
  void SetBarStyle(DWORD s) { m_barStyle = s; }
  DWORD GetBarStyle() const { return m_barStyle; }

 private:
  CToolBarCtrl m_ctrl;
  DWORD m_barStyle = 0;
};

class TVX_PLATFORM_API CToolTipCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = 0);
  // The default text LPSTR_TEXTCALLBACKW stores no text: the control asks the owner with
  // TTN_NEEDTEXT when the tip is due. A window and id together identify a tool.
  BOOL AddTool(CWnd* wnd, LPCWSTR text = LPSTR_TEXTCALLBACKW, LPCRECT rect = nullptr, UINT_PTR id = 0);
  BOOL AddTool(CWnd* wnd, UINT textId, LPCRECT rect = nullptr, UINT_PTR id = 0);
  // Needs the same window and id that AddTool was given.
  void DelTool(CWnd* wnd, UINT_PTR id = 0);
  void Activate(BOOL on) { SendMessage(TTM_ACTIVATE, on); }
  // The control sees the mouse movements that are passed on here, so call it for a message before
  // that message is dispatched.
  void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  void UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id = 0);
  // TTDT_AUTOMATIC derives the initial, display and repeat delays from this one value.
  void SetDelayTime(UINT ms) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, ms); }
  // Setting a width also lets long tips wrap and line breaks take effect; -1 removes the limit.
  // The result is the old width.
  int SetMaxTipWidth(int w) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, w)); }
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void Pop() { SendMessage(TTM_POP); }
  void Update() { SendMessage(TTM_UPDATE); }
  // The text the tool would show now: its own text, or the owner's TTN_NEEDTEXT answer.
  CString GetText(CWnd* wnd, UINT_PTR id = 0) const;
};

class TVX_PLATFORM_API CStatusBarCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"msctls_statusbar32", L"", style, rect, parent, id);
  }
  // The pane number fills the low byte and the drawing type the bits above it, so the two can
  // share wParam: pane 2 with SBT_NOBORDERS, 0x0100, gives 0x0102.
  BOOL SetText(LPCWSTR text, int pane, int type) {
    return static_cast<BOOL>(
        SendMessage(SB_SETTEXTW, static_cast<WPARAM>(pane | type), reinterpret_cast<LPARAM>(text)));
  }
  CString GetText(int pane, int* type = nullptr) const;
  // The array holds right edges and not widths, and -1 runs to the end of the bar: 100, 250, -1
  // makes panes of 100 and 150 and one with the rest.
  BOOL SetParts(int n, int* widths) {
    return static_cast<BOOL>(
        SendMessage(SB_SETPARTS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(widths)));
  }
};

class TVX_PLATFORM_API CStatusBar : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE801);
  BOOL SetIndicators(const UINT* ids, int count);
  BOOL SetPaneText(int i, LPCWSTR text, BOOL update = TRUE);
  CString GetPaneText(int i) const;
  CStatusBarCtrl& GetStatusBarCtrl() const {
    return *reinterpret_cast<CStatusBarCtrl*>(const_cast<CStatusBar*>(this));
  }
};

// ---- Property sheets -----------------------------------------------------------------------
class CPropertySheet;
// One page of a property sheet, a dialog whose life is steered by the sheet through the virtual
// methods. An override of OnSetActive, OnKillActive or OnApply should call the base version and
// pass on its answer.
class TVX_PLATFORM_API CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId = 0, UINT captionId = 0);
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual void OnOK() override;
  virtual void OnCancel() override;
  virtual BOOL OnApply();
  virtual void OnReset() {}
  // Agrees to closing by default; a derived page returns FALSE to object.
  virtual BOOL OnQueryCancel() { return TRUE; }
  // Records the change on this page alone: no message is sent here and the sheet is not told.
  void SetModified(BOOL changed = TRUE) { m_modified = changed != FALSE; }
  bool IsModified() const { return m_modified; }
  CPropertySheet* GetSheet() const { return m_sheet; }
  std::wstring m_caption;
  // Null while the page belongs to no sheet, so check GetSheet before using it.
  CPropertySheet* m_sheet = nullptr;

 protected:
  bool m_modified = false;
};

// Holds the pages in the order of their tabs and tracks the active one by index. m_pages stores
// plain pointers, so a page must stay alive as long as the sheet may use it.
class TVX_PLATFORM_API CPropertySheet : public CWnd {
 public:
  explicit CPropertySheet(LPCWSTR caption = L"", CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;
  void AddPage(CPropertyPage* page);
  void RemovePage(int i);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  // An index outside the list gives null, and GetActivePage relies on that: with no pages m_active
  // is 0, which is already out of range.
  CPropertyPage* GetPage(int i) const {
    return i >= 0 && i < GetPageCount() ? m_pages[static_cast<std::size_t>(i)] : nullptr;
  }
  CPropertyPage* GetActivePage() const { return GetPage(m_active); }
  int GetActiveIndex() const { return m_active; }
  BOOL SetActivePage(int i);
  BOOL SetActivePage(CPropertyPage* page);
  CTabCtrl* GetTabControl() const;
  // Can be called before the window exists; the caption is then only stored. With a window the
  // title changes at once.
  void SetTitle(LPCWSTR title, UINT = 0) {
    m_caption = title ? title : L"";
    if (m_hWnd) SetWindowText(m_caption.c_str());
  }
  virtual INT_PTR DoModal();
  using CWnd::Create;
  // The style default has all bits set, which no real style would have, so it can mark a call that
  // gave no style.
  virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
  virtual BOOL OnInitDialog() { return TRUE; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
  void PressButton(int button);
  // Offers the one field dwFlags under the framework's name, so code that sets flags in m_psh
  // compiles.
  struct {
    DWORD dwFlags = 0;
  } m_psh;

 protected:
  std::wstring m_caption;
  CWnd* m_parent = nullptr;
  std::vector<CPropertyPage*> m_pages;
  int m_active = 0;
  CTabCtrl m_tab;
  bool BuildSheet(CWnd* parent, bool modal);
  bool CreatePage(int i);
};
#define PSBTN_OK 1
#define PSBTN_CANCEL 2
#define PSBTN_APPLYNOW 3
#define ID_APPLY_NOW 0x3021
#define AFX_IDC_TAB_CONTROL 0x3020
// The subtraction wraps round in unsigned arithmetic, so the notification codes count downwards:
// as signed numbers they are -200, -201 and -202. Compare them with the unsigned code field of
// NMHDR.
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)

// ---- Grid control --------------------------------------------------------------------------
// The grid kit the grid editors use: cells with texts, fixed rows and columns, widths and heights,
// selection and focus cell, in-place editing with GVN_BEGINLABELEDIT/GVN_ENDLABELEDIT.
#define GVN_BEGINLABELEDIT LVN_BEGINLABELEDITW
// The grid reuses the codes of the list control, so a parent that has both must tell them apart by
// the control id or window in the header before casting the structure.
#define GVN_ENDLABELEDIT LVN_ENDLABELEDITW
#define GVN_SELCHANGING LVN_ITEMCHANGING
#define GVN_SELCHANGED LVN_ITEMCHANGED
// Each GVIS value is a single bit, so a cell can combine them: selected and focused is 0x0003.
// Test with a mask rather than for equality.
#define GVIS_READONLY 0x0040
#define GVIS_SELECTED 0x0002
#define GVIS_FOCUSED 0x0001
#define GVIS_FIXED 0x0010
#define GVIS_MODIFIED 0x0080
// The header has to stay the first member, because a handler receives an NMHDR pointer and casts
// it to this type.
struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};
// A cell address counted from 0, including fixed rows and columns. The default of -1, -1 means no
// cell, so call IsValid before indexing with it.
struct CCellID {
  int row = -1, col = -1;
  CCellID(int r = -1, int c = -1) : row(r), col(c) {}
  BOOL IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID& o) const { return row == o.row && col == o.col; }
  bool operator!=(const CCellID& o) const { return !(*this == o); }
};
// A block of cells with both corners included: rows 1 to 3 are three rows. The constructor does
// not sort the corners, so a range given backwards fails IsValid.
struct CCellRange {
  int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
  CCellRange(int r1 = -1, int c1 = -1, int r2 = -1, int c2 = -1)
      : minRow(r1), minCol(c1), maxRow(r2), maxCol(c2) {}
  BOOL IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
  // A default range contains no cell with non-negative indexes, so a grid without a selection
  // reports its cells as unselected.
  BOOL InRange(int r, int c) const { return r >= minRow && r <= maxRow && c >= minCol && c <= maxCol; }
  int GetMinRow() const { return minRow; }
  int GetMinCol() const { return minCol; }
  int GetMaxRow() const { return maxRow; }
  int GetMaxCol() const { return maxCol; }
};

// Unlike the other controls, the data is kept in this object, and the window procedure and
// painting are its own. Row and column numbers include the fixed ones, so with one fixed row the
// first ordinary row is 1.
class TVX_PLATFORM_API CGridCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT id,
              DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  BOOL SetRowCount(int n);
  BOOL SetColumnCount(int n);
  // Counts the fixed rows too, because they are stored in the same table.
  int GetRowCount() const { return static_cast<int>(m_cells.size()); }
  int GetColumnCount() const { return m_cols; }
  BOOL SetFixedRowCount(int n);
  BOOL SetFixedColumnCount(int n);
  int GetFixedRowCount() const { return m_fixedRows; }
  int GetFixedColumnCount() const { return m_fixedCols; }
  // The default of -1 names no row to insert before.
  int InsertRow(LPCWSTR heading, int before = -1);
  int InsertColumn(LPCWSTR heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int before = -1);
  BOOL DeleteRow(int row);
  BOOL DeleteColumn(int col);
  BOOL DeleteNonFixedRows();
  BOOL DeleteAllItems();
  BOOL SetItemText(int row, int col, LPCWSTR text);
  CString GetItemText(int row, int col) const;
  BOOL SetItemData(int row, int col, LPARAM data);
  LPARAM GetItemData(int row, int col) const;
  BOOL SetItemFormat(int row, int col, UINT format);
  UINT GetItemFormat(int row, int col) const;
  BOOL SetItemState(int row, int col, UINT state);
  UINT GetItemState(int row, int col) const;
  // CLR_DEFAULT removes the cell's own colour.
  BOOL SetItemBkColour(int row, int col, COLORREF c = CLR_DEFAULT);
  BOOL SetItemFgColour(int row, int col, COLORREF c = CLR_DEFAULT);
  COLORREF GetItemBkColour(int row, int col) const;
  COLORREF GetItemFgColour(int row, int col) const;
  BOOL SetColumnWidth(int col, int width);
  int GetColumnWidth(int col) const;
  BOOL SetRowHeight(int row, int height);
  int GetRowHeight(int row) const;
  BOOL AutoSizeColumn(int col);
  void AutoSize();
  // This is the switch for the whole grid; GVIS_READONLY marks a single cell, and IsCellEditable
  // answers for one cell.
  void SetEditable(BOOL on = TRUE) { m_editable = on != FALSE; }
  BOOL IsEditable() const { return m_editable; }
  BOOL IsCellEditable(int row, int col) const;
  void SetListMode(BOOL on = TRUE) { m_listMode = on != FALSE; }
  void SetSingleRowSelection(BOOL on = TRUE) { m_singleRow = on != FALSE; }
  // The mode setters store a flag and repaint nothing; an existing selection is left as it is.
  void EnableSelection(BOOL on = TRUE) { m_selectionEnabled = on != FALSE; }
  CCellID GetFocusCell() const { return m_focus; }
  void SetFocusCell(int row, int col);
  void SetFocusCell(CCellID c) { SetFocusCell(c.row, c.col); }
  // Returns a copy, so changing it has no effect until it is given to SetSelectedRange.
  CCellRange GetSelectedRange() const { return m_selection; }
  void SetSelectedRange(int r1, int c1, int r2, int c2, BOOL = FALSE, BOOL = TRUE);
  void SetSelectedRange(const CCellRange& r, BOOL f = FALSE, BOOL i = TRUE) {
    SetSelectedRange(r.minRow, r.minCol, r.maxRow, r.maxCol, f, i);
  }
  // Selection is decided by the one rectangle in m_selection and not by the GVIS_SELECTED bit of a
  // cell.
  BOOL IsCellSelected(int row, int col) const { return m_selection.InRange(row, col); }
  CCellID GetCellFromPt(CPoint pt) const;
  BOOL GetCellRect(int row, int col, LPRECT r) const;
  BOOL EnsureVisible(int row, int col);
  void ResetScrollBars() {}
  void SetModified(BOOL modified = TRUE, int row = -1, int col = -1);
  BOOL GetModified(int row = -1, int col = -1) const;
  // The in-place editor: begins editing (GVN_BEGINLABELEDIT may refuse), then ends it with the text
  // (ValidateAndModifyCellContents, GVN_ENDLABELEDIT; a result of -1 from the parent rejects it).
  // A cell of a fixed row (not of a fixed column) is edited by the grid's own header editor: it is
  // clicked, then TEXT is typed into the edit box or picked from the drop-down list that the click
  // opened (refused when there is none, or no entry of that text), and the focus taken back, which
  // commits.
  BOOL EditCell(int row, int col, LPCWSTR text);
  // A click (button down and up on the same cell) on a cell of a fixed row outside the fixed
  // columns; by default it makes the cell the focus cell and selects it.
  virtual void OnFixedRowClick(CCellID& cell);
  virtual BOOL ValidateAndModifyCellContents(int row, int col, LPCWSTR text);
  // Copy: tab-separated rows of the selection; Paste: from the clipboard at the focus cell.
  CString CopyText() const;
  BOOL PasteText(LPCWSTR text);
  void SetGridLines(int) {}
  // Hides the base version to accept the framework's second argument, which is ignored.
  void SetRedraw(BOOL redraw, BOOL = FALSE) { CWnd::SetRedraw(redraw); }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

 protected:
  // The default colours mean that the cell has none of its own. DT_NOPREFIX in the default format
  // keeps an ampersand in the text from being drawn as an underline.
  struct Cell {
    std::wstring text;
    LPARAM data = 0;
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    UINT state = 0;
    COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  };
  // Indexed by row and then by column. Each row should hold m_cols cells, so adding or deleting a
  // column has to touch every row.
  std::vector<std::vector<Cell>> m_cells;
  // Widths run parallel to the columns and heights to the rows, so they have to change together
  // with the counts.
  std::vector<int> m_widths, m_heights;
  // The column count is kept apart from m_cells because a grid without rows could not tell it
  // otherwise. The fixed counts cover leading rows and columns and should not exceed the totals.
  int m_cols = 0, m_fixedRows = 0, m_fixedCols = 0;
  bool m_editable = true, m_listMode = false, m_singleRow = false, m_selectionEnabled = true;
  // Starts as no cell, so check IsValid before using the focus cell as an index.
  CCellID m_focus;
  CCellRange m_selection;
  CCellID m_pressed;  // the fixed-row cell the left button went down on
  Cell* At(int row, int col);
  const Cell* At(int row, int col) const;
  LRESULT Notify(UINT code, int row, int col);
};
