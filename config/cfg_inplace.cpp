/*
 * Runs an in-place cell editor from start to end: BeginEdit records the cell, clears the outcome
 * flag and creates the window if there is none, and OnCreate fills it and takes the focus. Losing
 * the focus ends the edit. The key handlers set a flag and hand the focus to the parent, and
 * OnKillFocus then reports the text or drops it by that flag, so the flag has to be right before
 * the focus moves. Two list helpers at the end find the cell under a point and scroll a cell into
 * view.
 */
#include "cfg_inplace.h"

#include <algorithm>

#include "tvx_inplace.h"
#include "tvx_partsxdata.h"

namespace {

tvxcfg::CInplaceEditCtrl* g_editEnter = nullptr;
CInplaceEditCtrlNoEnter* g_editNoEnter = nullptr;
CInplaceEditCtrlForPtPopup* g_editPopup = nullptr;
CInplaceComboBoxCtrl* g_combo = nullptr;

template <class T>
T* Instance(T*& slot) {
  if (!slot) slot = new T();
  return slot;
}
template <class T>
void Release(T*& slot) {
  delete slot;
  // With the slot null again, a second release does nothing and the next Instance call makes a new
  // object.
  slot = nullptr;
}

bool IsEnterOrEscape(const MSG* msg) {
  return msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN);
}

}  // namespace

BOOL CCfgInplaceEdit::BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem,
                                const TCHAR* text) {
  m_nItem = item;
  m_nSubItem = subItem;
  m_strInitText = text ? text : L"";
  ResetFlag();
  if (!m_hWnd || !::IsWindow(m_hWnd)) return Create(style, rect, parent, id);
  // Result reads ES_NUMBER back from the window, so a window that is reused must take that bit
  // from the new cell's style.
  ModifyStyle(ES_NUMBER, style & ES_NUMBER);
  return TRUE;
}

int CCfgInplaceEdit::OnCreate(LPCREATESTRUCT cs) {
  const int result = CEdit::OnCreate(cs);
  if (result == -1) return result;
  if (CWnd* parent = GetParent()) SetFont(parent->GetFont(), TRUE);
  ShowWindow(SW_SHOW);
  SetWindowText(m_strInitText);
  // Everything is selected, so the first key typed replaces the old text; this has to follow
  // SetWindowText.
  SetSel(0, -1);
  SendMessage(EM_SCROLLCARET);
  SetFocus();
  return result;
}

bool CCfgInplaceEdit::EndKey(const MSG* msg) {
  if (!IsEnterOrEscape(msg)) return false;
  // SetFocus delivers WM_KILLFOCUS before it returns, so OnKillFocus has already run here. Callers
  // must set their flag before calling EndKey.
  if (CWnd* parent = GetParent()) parent->SetFocus();
  return true;
}

CString CCfgInplaceEdit::Result() {
  CString text;
  GetWindowText(text);
  if (GetStyle() & ES_NUMBER) text = Tvx_ToHalfWidth(text);
  return text;
}

namespace tvxcfg {

CInplaceEditCtrl* CInplaceEditCtrl::GetInstance() {
  return Instance(g_editEnter);
}
void CInplaceEditCtrl::ReleaseInstance() {
  Release(g_editEnter);
}

BOOL CInplaceEditCtrl::PreTranslateMessage(MSG* msg) {
  // Escape leaves the flag clear, so OnKillFocus reports nothing for it.
  if (IsEnterOrEscape(msg) && msg->wParam == VK_RETURN) m_bCommitted = TRUE;
  return EndKey(msg) ? TRUE : CEdit::PreTranslateMessage(msg);
}

void CInplaceEditCtrl::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (m_bCommitted && parent)
    Tvx_SendEndLabelEdit(parent, static_cast<UINT>(GetDlgCtrlID()), m_nItem, m_nSubItem, Result());
  if (parent) parent->Invalidate(TRUE);
  PostMessage(WM_CLOSE);
}

}  // namespace tvxcfg

CInplaceEditCtrlNoEnter* CInplaceEditCtrlNoEnter::GetInstance() {
  return Instance(g_editNoEnter);
}
void CInplaceEditCtrlNoEnter::ReleaseInstance() {
  Release(g_editNoEnter);
}

BOOL CInplaceEditCtrlNoEnter::PreTranslateMessage(MSG* msg) {
  if (IsEnterOrEscape(msg) && msg->wParam == VK_ESCAPE) m_bCancelled = TRUE;
  return EndKey(msg) ? TRUE : CEdit::PreTranslateMessage(msg);
}

void CInplaceEditCtrlNoEnter::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (!m_bCancelled && parent)
    Tvx_SendEndLabelEdit(parent, static_cast<UINT>(GetDlgCtrlID()), m_nItem, m_nSubItem, Result());
  if (parent) parent->Invalidate(TRUE);
  // Reporting comes first because GetDlgCtrlID and Result still need the window.
  DestroyWindow();
}

CInplaceEditCtrlForPtPopup* CInplaceEditCtrlForPtPopup::GetInstance() {
  return Instance(g_editPopup);
}
void CInplaceEditCtrlForPtPopup::ReleaseInstance() {
  Release(g_editPopup);
}

BOOL CInplaceEditCtrlForPtPopup::PreTranslateMessage(MSG* msg) {
  if (IsEnterOrEscape(msg) && msg->wParam == VK_RETURN) m_bCommitted = TRUE;
  return EndKey(msg) ? TRUE : CEdit::PreTranslateMessage(msg);
}

void CInplaceEditCtrlForPtPopup::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (parent) {
    if (m_bCommitted) {
      CString text = Result();
      COPYDATASTRUCT data{};
      data.dwData = 1;
      // Counted in bytes with the closing null: "AB" gives (2 + 1) * 2 = 6 with the two-byte
      // wchar_t of Windows.
      data.cbData = static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t));
      data.lpData = const_cast<wchar_t*>(static_cast<const wchar_t*>(text));
      // Sent, not posted: the record and its text are locals and are gone once this function
      // returns. IDCANCEL carries no pointer, so it can be posted.
      parent->SendMessage(WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(&data));
    } else {
      parent->PostMessage(WM_COMMAND, IDCANCEL);
    }
  }
  // The pop-up destroys the editor when it takes the result.
  if (m_hWnd && ::IsWindow(m_hWnd)) PostMessage(WM_CLOSE);
}

CInplaceComboBoxCtrl* CInplaceComboBoxCtrl::GetInstance() {
  return Instance(g_combo);
}
void CInplaceComboBoxCtrl::ReleaseInstance() {
  Release(g_combo);
}

BOOL CInplaceComboBoxCtrl::BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem,
                                     const CStringList& items, const TCHAR* text, int selected) {
  m_nItem = item;
  m_nSubItem = subItem;
  m_bCancelled = FALSE;
  m_lstItems.RemoveAll();
  // Copied before Create, because OnCreate fills the drop-down from m_lstItems while the window is
  // being made.
  for (POSITION pos = items.GetHeadPosition(); pos;) m_lstItems.AddTail(items.GetNext(pos));
  if (selected != -1) {
    POSITION pos = m_lstItems.FindIndex(selected);
    if (pos) m_strInitText = m_lstItems.GetAt(pos);
  } else if (text && *text) {
    m_strInitText = text;
  }
  BOOL result = TRUE;
  if (!m_hWnd || !::IsWindow(m_hWnd)) result = Create(style, rect, parent, id);
  // Only now does the box hold its items; -1 leaves nothing selected.
  SetCurSel(selected);
  return result;
}

int CInplaceComboBoxCtrl::OnCreate(LPCREATESTRUCT cs) {
  const int result = CComboBox::OnCreate(cs);
  if (result == -1) return result;
  if (CWnd* parent = GetParent()) SetFont(parent->GetFont(), TRUE);
  SetFocus();
  ResetContent();
  for (POSITION pos = m_lstItems.GetHeadPosition(); pos;) AddString(m_lstItems.GetNext(pos));
  return result;
}

BOOL CInplaceComboBoxCtrl::PreTranslateMessage(MSG* msg) {
  if (IsEnterOrEscape(msg)) {
    // Handled at once as characters, before the dialog takes them for its buttons.
    ::TranslateMessage(msg);
    const UINT key = static_cast<UINT>(msg->wParam);
    if (key == VK_ESCAPE) m_bCancelled = TRUE;
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(msg);
}

BOOL CInplaceComboBoxCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) {
    // Closing the list gives up the focus, so OnKillFocus reports the choice just as it does after
    // Enter.
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return TRUE;
  }
  return CComboBox::OnChildNotify(msg, wParam, lParam, result);
}

void CInplaceComboBoxCtrl::OnKillFocus(CWnd* next) {
  CComboBox::OnKillFocus(next);
  // The drop-down's own edit taking the focus is no end of the edit.
  if (next && ::IsChild(m_hWnd, next->m_hWnd)) return;
  CWnd* parent = GetParent();
  if (!m_bCancelled && parent) {
    CString text;
    GetWindowText(text);
    Tvx_SendEndLabelEdit(parent, static_cast<UINT>(GetDlgCtrlID()), m_nItem, m_nSubItem, text);
  }
  if (parent) parent->Invalidate(TRUE);
  PostMessage(WM_CLOSE);
}

// ---- cells of report-view lists ----

bool Tvx_ListCellFromPoint(const CListCtrl& list, CPoint pt, int* row, int* column) {
  if ((list.GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return false;
  const int hit = list.HitTest(pt);
  if (hit < 0) return false;
  CRect bounds;
  if (!list.GetItemRect(hit, &bounds, LVIR_BOUNDS)) return false;
  if (pt.y < bounds.top || pt.y > bounds.bottom || pt.x < bounds.left || pt.x > bounds.right) return false;
  CHeaderCtrl* header = list.GetHeaderCtrl();
  const int columns = header ? header->GetItemCount() : 0;
  // The row's left edge goes negative when the list is scrolled, so adding widths gives on-screen
  // positions. With a left edge of -50 and widths 80 and 100, column 0 spans -50 to 30 and column
  // 1 spans 30 to 130; x = 30 goes to column 0, the first match.
  int left = bounds.left;
  for (int c = 0; c < columns; ++c) {
    const int right = left + list.GetColumnWidth(c);
    if (pt.x >= left && pt.x <= right) {
      *row = hit;
      *column = c;
      return true;
    }
    left = right;
  }
  return false;
}

bool Tvx_ListShowCell(CListCtrl& list, int row, int column, CRect& cell) {
  // Vertical scrolling comes first, since it moves the row whose rectangle is read next.
  if (!list.EnsureVisible(row, FALSE)) return false;
  CRect bounds, client;
  if (!list.GetItemRect(row, &bounds, LVIR_BOUNDS)) return false;
  list.GetClientRect(&client);
  int left = bounds.left;
  for (int c = 0; c < column; ++c) left += list.GetColumnWidth(c);
  const int width = list.GetColumnWidth(column);
  // Scroll so that the column shows: its overhang on the right, else its left edge to the left.
  int scroll = 0;
  // With a client area from 0 to 300, a cell at 250 of width 100 scrolls by 50 and ends at 200;
  // one starting at -40 scrolls by -40 and ends at 0.
  if (left >= client.left && left < client.right) {
    if (left + width > client.right) scroll = left + width - client.right;
  } else {
    scroll = left - client.left;
  }
  if (scroll != 0) {
    list.Scroll(CSize(scroll, 0));
    // The positions were read before the scroll, so they are shifted by the same amount.
    left -= scroll;
    bounds.OffsetRect(-scroll, 0);
  }
  cell = CRect(left, bounds.top, std::min(left + width, static_cast<int>(client.right)), bounds.bottom);
  return true;
}
