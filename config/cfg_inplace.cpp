#include "cfg_inplace.h"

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
  slot = nullptr;
}

// What the three edits share when they begin: a new window, or only the number-only style switched.
template <class T>
BOOL BeginEditWindow(T* edit, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!edit->m_hWnd || !::IsWindow(edit->m_hWnd)) return edit->Create(style, rect, parent, id);
  edit->ModifyStyle(ES_NUMBER, style & ES_NUMBER);
  return TRUE;
}

void ShowEditWithText(CEdit* edit, const CString& text) {
  if (CWnd* parent = edit->GetParent()) edit->SetFont(parent->GetFont(), TRUE);
  edit->ShowWindow(SW_SHOW);
  edit->SetWindowText(text);
  edit->SetSel(0, -1);
  edit->SendMessage(EM_SCROLLCARET);
  edit->SetFocus();
}

CString EditResult(CEdit* edit) {
  CString text;
  edit->GetWindowText(text);
  if (edit->GetStyle() & ES_NUMBER) text = Tvx_ToHalfWidth(text);
  return text;
}

bool IsEnterOrEscape(const MSG* msg) {
  return msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN);
}

}  // namespace

namespace tvxcfg {

CInplaceEditCtrl* CInplaceEditCtrl::GetInstance() {
  return Instance(g_editEnter);
}
void CInplaceEditCtrl::ReleaseInstance() {
  Release(g_editEnter);
}

BOOL CInplaceEditCtrl::BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem,
                                 const TCHAR* text) {
  m_nItem = item;
  m_nSubItem = subItem;
  m_strInitText = text ? text : L"";
  m_bCommitted = FALSE;
  return BeginEditWindow(this, style, rect, parent, id);
}

int CInplaceEditCtrl::OnCreate(LPCREATESTRUCT cs) {
  const int result = CEdit::OnCreate(cs);
  if (result != -1) ShowEditWithText(this, m_strInitText);
  return result;
}

BOOL CInplaceEditCtrl::PreTranslateMessage(MSG* msg) {
  if (!IsEnterOrEscape(msg)) return CEdit::PreTranslateMessage(msg);
  if (msg->wParam == VK_RETURN) m_bCommitted = TRUE;
  if (CWnd* parent = GetParent()) parent->SetFocus();
  return TRUE;
}

void CInplaceEditCtrl::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (m_bCommitted && parent)
    Tvx_SendEndLabelEdit(parent, static_cast<UINT>(GetDlgCtrlID()), m_nItem, m_nSubItem, EditResult(this));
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

BOOL CInplaceEditCtrlNoEnter::BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem,
                                        const TCHAR* text) {
  m_nItem = item;
  m_nSubItem = subItem;
  m_strInitText = text ? text : L"";
  m_bCancelled = FALSE;
  return BeginEditWindow(this, style, rect, parent, id);
}

int CInplaceEditCtrlNoEnter::OnCreate(LPCREATESTRUCT cs) {
  const int result = CEdit::OnCreate(cs);
  if (result != -1) ShowEditWithText(this, m_strInitText);
  return result;
}

BOOL CInplaceEditCtrlNoEnter::PreTranslateMessage(MSG* msg) {
  if (!IsEnterOrEscape(msg)) return CEdit::PreTranslateMessage(msg);
  if (msg->wParam == VK_ESCAPE) m_bCancelled = TRUE;
  if (CWnd* parent = GetParent()) parent->SetFocus();
  return TRUE;
}

void CInplaceEditCtrlNoEnter::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (!m_bCancelled && parent)
    Tvx_SendEndLabelEdit(parent, static_cast<UINT>(GetDlgCtrlID()), m_nItem, m_nSubItem, EditResult(this));
  if (parent) parent->Invalidate(TRUE);
  DestroyWindow();
}

CInplaceEditCtrlForPtPopup* CInplaceEditCtrlForPtPopup::GetInstance() {
  return Instance(g_editPopup);
}
void CInplaceEditCtrlForPtPopup::ReleaseInstance() {
  Release(g_editPopup);
}

BOOL CInplaceEditCtrlForPtPopup::BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item,
                                           int subItem, const TCHAR* text) {
  m_nItem = item;
  m_nSubItem = subItem;
  m_strInitText = text ? text : L"";
  m_bCommitted = FALSE;
  return BeginEditWindow(this, style, rect, parent, id);
}

int CInplaceEditCtrlForPtPopup::OnCreate(LPCREATESTRUCT cs) {
  const int result = CEdit::OnCreate(cs);
  if (result != -1) ShowEditWithText(this, m_strInitText);
  return result;
}

BOOL CInplaceEditCtrlForPtPopup::PreTranslateMessage(MSG* msg) {
  if (!IsEnterOrEscape(msg)) return CEdit::PreTranslateMessage(msg);
  if (msg->wParam == VK_RETURN) m_bCommitted = TRUE;
  if (CWnd* parent = GetParent()) parent->SetFocus();
  return TRUE;
}

void CInplaceEditCtrlForPtPopup::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (parent) {
    if (m_bCommitted) {
      CString text = EditResult(this);
      COPYDATASTRUCT data{};
      data.dwData = 1;
      data.cbData = static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t));
      data.lpData = const_cast<wchar_t*>(static_cast<const wchar_t*>(text));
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
  for (POSITION pos = items.GetHeadPosition(); pos;) m_lstItems.AddTail(items.GetNext(pos));
  if (selected != -1) {
    POSITION pos = m_lstItems.FindIndex(selected);
    if (pos) m_strInitText = m_lstItems.GetAt(pos);
  } else if (text && *text) {
    m_strInitText = text;
  }
  BOOL result = TRUE;
  if (!m_hWnd || !::IsWindow(m_hWnd)) result = Create(style, rect, parent, id);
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
