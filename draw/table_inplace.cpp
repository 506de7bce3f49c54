/*
 * Runs the editors that sit over one table cell, and keeps the input method off while a number is
 * typed. A cell editor is fetched through a shared pointer, started with BeginEdit and ended by
 * the loss of focus: its OnKillFocus reports the text to the parent with Tvx_SendEndLabelEdit and
 * posts WM_CLOSE. In the drop-down, Enter, Escape and a closed list merely move the focus to the
 * parent, so that handler is the one place where a choice is committed. CTvxImeOff saves the input
 * method on entry and restores it on leaving, so the two calls have to pair up.
 */
#include "table_inplace.h"

#include "tvx_numeric.h"
#include "tvx_partsxdata.h"

// ---- Input method ------------------------------------------------------------------------------

void CTvxImeOff::Enter(HWND hwnd) {
  // A second entry without leaving would save the detached state over the real one.
  if (m_bSaved || !hwnd) return;
  HIMC himc = ImmGetContext(hwnd);
  if (!himc) return;
  // The status is read before anything is changed, since these are the values Leave puts back.
  ImmGetConversionStatus(himc, &m_dwConversion, &m_dwSentence);
  m_bOpen = ImmGetOpenStatus(himc);
  ImmSetOpenStatus(himc, FALSE);
  ImmSetConversionStatus(himc, IME_CMODE_ALPHANUMERIC, m_dwSentence);
  ImmReleaseContext(hwnd, himc);
  // Associating null detaches the window's context and returns the former one, which Leave needs
  // to attach it again.
  m_hImc = ImmAssociateContext(hwnd, nullptr);
  m_bSaved = true;
}

void CTvxImeOff::Leave(HWND hwnd) {
  if (!m_bSaved) return;
  // Cleared before the window is checked, so that a null window still ends the saved state and a
  // later Enter can save afresh.
  m_bSaved = false;
  if (!hwnd) return;
  // The context has to be attached first: while none is associated, ImmGetContext has nothing to
  // return and the status below could not be set.
  ImmAssociateContext(hwnd, m_hImc);
  HIMC himc = ImmGetContext(hwnd);
  if (!himc) return;
  ImmSetOpenStatus(himc, m_bOpen);
  ImmSetConversionStatus(himc, m_dwConversion, m_dwSentence);
  ImmReleaseContext(hwnd, himc);
}

// ---- Drop-down cell editor ---------------------------------------------------------------------

namespace {
CInplaceComboBoxCtrl* g_inplaceCombo = nullptr;
CInplaceEditCtrlNoEnter* g_inplaceEditNoEnter = nullptr;
}  // namespace

CInplaceComboBoxCtrl* Tvx_GetInplaceCombo() {
  if (!g_inplaceCombo) g_inplaceCombo = new CInplaceComboBoxCtrl();
  return g_inplaceCombo;
}

void Tvx_DestroyInplaceCombo() {
  delete g_inplaceCombo;
  g_inplaceCombo = nullptr;
}

BEGIN_MESSAGE_MAP(CInplaceComboBoxCtrl, CComboBox)
ON_CONTROL_REFLECT(CBN_CLOSEUP, &CInplaceComboBoxCtrl::OnCloseUp)
END_MESSAGE_MAP()

BOOL CInplaceComboBoxCtrl::BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                                     const std::vector<CString>& items, const TCHAR* text, int index) {
  m_nRow = row;
  m_nColumn = column;
  m_bCancel = FALSE;
  // Filled before Create, because OnCreate loads the list from m_items while the window is being
  // made.
  m_items = items;
  // A valid index wins over the text: with three items, index 1 takes m_items[1], while 3 or -1
  // falls through to the text.
  if (index != -1 && index >= 0 && index < static_cast<int>(m_items.size()))
    m_strInitText = m_items[static_cast<std::size_t>(index)];
  else if (text && *text)
    m_strInitText = text;
  BOOL ok = TRUE;
  if (!m_hWnd || !::IsWindow(m_hWnd)) ok = Create(style, rect, parent, id);
  if (ok) SetCurSel(index);
  return ok;
}

int CInplaceComboBoxCtrl::OnCreate(LPCREATESTRUCT cs) {
  int result = CComboBox::OnCreate(cs);
  if (result == -1) return result;
  if (CWnd* parent = GetParent()) SetFont(parent->GetFont(), TRUE);
  SetFocus();
  ResetContent();
  for (const CString& item : m_items) AddString(item);
  return result;
}

BOOL CInplaceComboBoxCtrl::PreTranslateMessage(MSG* msg) {
  // Enter and Escape are the editor's, not the dialog's default buttons: they reach it as characters.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    // Sent, not posted: OnChar has run by the time TRUE stops the key from being translated and
    // dispatched.
    SendMessage(WM_CHAR, msg->wParam == VK_RETURN ? L'\r' : 0x1B, msg->lParam);
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(msg);
}

void CInplaceComboBoxCtrl::OnChar(UINT ch, UINT rep, UINT flags) {
  if (ch == VK_ESCAPE || ch == VK_RETURN) {
    // The flag must be set before the focus moves, since SetFocus leads to OnKillFocus, which
    // reads it to decide whether to report.
    if (ch == VK_ESCAPE) m_bCancel = TRUE;
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  CComboBox::OnChar(ch, rep, flags);
}

// A choice with the mouse closes the list: that commits at once.
void CInplaceComboBoxCtrl::OnCloseUp() {
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CInplaceComboBoxCtrl::OnKillFocus(CWnd* next) {
  CComboBox::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (!m_bCancel && parent) {
    CString text;
    GetWindowText(text);
    Tvx_SendEndLabelEdit(parent, static_cast<UINT>(GetDlgCtrlID()), m_nRow, m_nColumn, text);
  }
  if (parent) parent->Invalidate(TRUE);
  // Posted so that the window still exists while this handler and the focus change finish.
  PostMessage(WM_CLOSE);
}

// ---- One-line cell editor ----------------------------------------------------------------------

CInplaceEditCtrlNoEnter* Tvx_GetInplaceEditNoEnter() {
  if (g_inplaceEditNoEnter) {
    // The open edit is dropped, not committed.
    if (::IsWindow(g_inplaceEditNoEnter->m_hWnd)) g_inplaceEditNoEnter->OnKillFocus(nullptr);
    // The null window passed above makes OnKillFocus skip the report but still post WM_CLOSE; the
    // wait stands between that post and the delete.
    Tvx_WaitPumping(10);
    Tvx_DestroyInplaceEditNoEnter();
  }
  g_inplaceEditNoEnter = new CInplaceEditCtrlNoEnter();
  return g_inplaceEditNoEnter;
}

CInplaceEditCtrlNoEnter* Tvx_PeekInplaceEditNoEnter() {
  return g_inplaceEditNoEnter;
}

void Tvx_DestroyInplaceEditNoEnter() {
  delete g_inplaceEditNoEnter;
  g_inplaceEditNoEnter = nullptr;
}

BEGIN_MESSAGE_MAP(CInplaceEditCtrlNoEnter, CInplaceEditCtrl)
ON_CONTROL_REFLECT(EN_SETFOCUS, &CInplaceEditCtrlNoEnter::OnSetFocusReflect)
END_MESSAGE_MAP()

BOOL CInplaceEditCtrlNoEnter::BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                                        const TCHAR* text, BOOL imeOff) {
  // Set before the base creates the window, as the focus may arrive during that call and
  // OnSetFocusReflect reads the flag.
  m_bImeOff = imeOff;
  return CInplaceEditCtrl::BeginEdit(style, rect, parent, id, row, column, text);
}

void CInplaceEditCtrlNoEnter::OnSetFocusReflect() {
  if (m_bImeOff) m_ime.Enter(m_hWnd);
}

void CInplaceEditCtrlNoEnter::OnKillFocus(CWnd* next) {
  // CEdit's handler is called, not that of the direct base, so the report below is this class's
  // own.
  CEdit::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (!m_bEscaped && next && parent) {
    CString text;
    GetWindowText(text);
    // ES_NUMBER filters typed keys but not pasted text, which can still hold full-width digits.
    if (GetStyle() & ES_NUMBER) text = Tvx_ToHalfWidth(text);
    Tvx_SendEndLabelEdit(parent, static_cast<UINT>(GetDlgCtrlID()), m_nRow, m_nColumn, text);
    parent->Invalidate(TRUE);
  }
  // Reached by cancelled and dropped edits too, so the Enter made on gaining the focus is undone
  // on each path.
  if (m_bImeOff) m_ime.Leave(m_hWnd);
  PostMessage(WM_CLOSE);
}

// ---- Number field ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CURealNumEdit, CEdit)
ON_CONTROL_REFLECT(EN_SETFOCUS, &CURealNumEdit::OnSetFocusReflect)
END_MESSAGE_MAP()

void CURealNumEdit::OnSetFocusReflect() {
  m_ime.Enter(m_hWnd);
}

void CURealNumEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  m_ime.Leave(m_hWnd);
}
