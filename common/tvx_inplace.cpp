#include "tvx_inplace.h"

#include "tvx_partsxdata.h"

namespace {
CInplaceEditCtrl* g_inplaceEdit = nullptr;
}  // namespace

CInplaceEditCtrl* Tvx_CreateInplaceEdit() {
  if (!g_inplaceEdit) g_inplaceEdit = new CInplaceEditCtrl();
  return g_inplaceEdit;
}

void Tvx_DestroyInplaceEdit() {
  delete g_inplaceEdit;
  g_inplaceEdit = nullptr;
}

void Tvx_SendEndLabelEdit(CWnd* target, UINT editorId, int row, int column, const CString& text) {
  if (!target) return;
  CString copy = text;
  NMLVDISPINFO info{};
  info.hdr.hwndFrom = target->m_hWnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(editorId);
  info.hdr.code = LVN_ENDLABELEDIT;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.iSubItem = column;
  info.item.pszText = copy.GetBuffer();
  info.item.cchTextMax = copy.GetLength();
  target->SendMessage(WM_NOTIFY, static_cast<WPARAM>(target->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
  copy.ReleaseBuffer();
}

// The framework's window destruction detaches the object first: no report goes out.
CInplaceEditCtrl::~CInplaceEditCtrl() = default;

BOOL CInplaceEditCtrl::BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                                 const TCHAR* text) {
  m_nRow = row;
  m_nColumn = column;
  m_strInitText = text ? text : L"";
  m_bEscaped = FALSE;
  if (!m_hWnd || !::IsWindow(m_hWnd)) return Create(style, rect, parent, id);
  ModifyStyle(ES_NUMBER, style & ES_NUMBER);
  return TRUE;
}

int CInplaceEditCtrl::OnCreate(LPCREATESTRUCT cs) {
  int result = CEdit::OnCreate(cs);
  if (result == -1) return result;
  if (CWnd* parent = GetParent()) SetFont(parent->GetFont(), TRUE);
  ShowWindow(SW_SHOW);
  SetWindowText(m_strInitText);
  SetSel(0, -1);
  SendMessage(EM_SCROLLCARET);
  SetFocus();
  return result;
}

BOOL CInplaceEditCtrl::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    if (msg->wParam == VK_ESCAPE) m_bEscaped = TRUE;
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}

void CInplaceEditCtrl::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CWnd* list = GetParent();
  if (!m_bEscaped && list) {
    CString text;
    GetWindowText(text);
    if (GetStyle() & ES_NUMBER) text = Tvx_ToHalfWidth(text);
    Tvx_SendEndLabelEdit(list, static_cast<UINT>(GetDlgCtrlID()), m_nRow, m_nColumn, text);
  }
  if (list) list->Invalidate(TRUE);
  DestroyWindow();
}
