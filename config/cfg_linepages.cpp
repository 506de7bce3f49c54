// The five line-type pages and the pages whose controls come later.
#include "cfg_pages.h"
#include "cfg_util.h"
#include "tvx_productname.h"

namespace {

constexpr const TCHAR* kNewLineTail = L"\nCONTINUOUS\n7\nDEFAULT\nTX.LIN\n\n\n\n\n";
constexpr int kMaxRows = 100;

}  // namespace

CDrawLineSheet::CDrawLineSheet(CWnd* parent) : CTabLineSheetDialog(nullptr, IDD, parent) {
  m_nKind = kKindDraw;
}

void CDrawLineSheet::LoadPage() {
  CTabLineSheetDialog::LoadPage();
  for (INT_PTR i = 0; i < m_pModel->m_arrUserLineTypes.GetSize(); ++i)
    if (!m_pModel->m_arrUserLineTypes[i].IsEmpty()) AddRow(m_pModel->m_arrUserLineTypes[i]);
  RefreshRowStates(-1);
  Invalidate();
}

void CDrawLineSheet::SavePage() {
  CTabLineSheetDialog::SavePage();
  ReadRows(m_pModel->m_arrUserLineTypes);
}

void CDrawLineSheet::OnNewLine() {
  if (m_grid.GetCount() > kMaxRows) {
    MessageBoxCfg(L"これ以上追加できません.");
    return;
  }
  CString name;
  for (int n = 1;; ++n) {
    name.Format(L"新規%d", n);
    bool taken = false;
    for (int r = 0; r < m_grid.GetCount() && !taken; ++r)
      if (m_grid.GetCellText(r, 0) == name) taken = true;
    if (!taken) break;
    if (n >= kMaxRows) return;
  }
  const int row = AddRow(name + kNewLineTail);
  m_grid.m_nCurCol = 0;
  RefreshRowStates(row);
  m_grid.SetCurSel(row);
  m_grid.m_nCurRow = row;
}

void CDrawLineSheet::OnDeleteLine() {
  const int row = m_grid.GetCurSel();
  if (row < 0) return;
  m_grid.DeleteString(static_cast<UINT>(row));
  const int count = m_grid.GetCount();
  if (count > 0) {
    const int next = row < count ? row : count - 1;
    m_grid.SetCurSel(next);
    m_grid.m_nCurRow = next;
  }
}

void CDrawLineSheet::OnMoveLine(int step) {
  const int row = m_grid.GetCurSel();
  const int target = row + step;
  if (row < 0 || target < 0 || target >= m_grid.GetCount()) return;
  CString text;
  m_grid.GetText(row, text);
  const DWORD_PTR mask = m_grid.GetItemData(row);
  m_grid.DeleteString(static_cast<UINT>(row));
  m_grid.InsertString(target, text);
  m_grid.SetItemData(target, mask);
  RefreshRowStates(target);
  m_grid.SetCurSel(target);
  m_grid.m_nCurRow = target;
}

BOOL CDrawLineSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case 3101: OnNewLine(); return TRUE;
      case 3102: OnDeleteLine(); return TRUE;
      case 3103: OnMoveLine(-1); return TRUE;
      case 3104: OnMoveLine(1); return TRUE;
      default: break;
    }
  }
  return CTabLineSheetDialog::OnCommand(wParam, lParam);
}

CBuiltInLineSheet::CBuiltInLineSheet(UINT templateId, int kind, int entry, CWnd* parent)
    : CTabLineSheetDialog(nullptr, templateId, parent), m_nEntry(entry) {
  m_nKind = kind;
}

void CBuiltInLineSheet::LoadPage() {
  CTabLineSheetDialog::LoadPage();
  AddRow(m_pModel->m_arrLineTypes[m_nEntry]);
  RefreshRowStates(-1);
  Invalidate();
}

void CBuiltInLineSheet::SavePage() {
  CTabLineSheetDialog::SavePage();
  if (m_grid.GetCount() <= 0) return;
  CString text;
  m_grid.GetText(0, text);
  m_pModel->m_arrLineTypes[m_nEntry] = text;
}

CCenterLineSheet::CCenterLineSheet(CWnd* parent) : CBuiltInLineSheet(IDD, kKindCenter, 0, parent) {}

void CCenterLineSheet::LoadPage() {
  CBuiltInLineSheet::LoadPage();
  SetDlgItemText(4151, m_pModel->m_strCenterRatio);
}

void CCenterLineSheet::SavePage() {
  CBuiltInLineSheet::SavePage();
  GetDlgItemText(4151, m_pModel->m_strCenterRatio);
}

CDraftLineSheet::CDraftLineSheet(CWnd* parent) : CBuiltInLineSheet(IDD, kKindDraft, 1, parent) {}

void CDraftLineSheet::LoadPage() {
  CBuiltInLineSheet::LoadPage();
  CheckDlgButton(5001, m_pModel->m_nDraftDel == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CDraftLineSheet::SavePage() {
  CBuiltInLineSheet::SavePage();
  m_pModel->m_nDraftDel = IsDlgButtonChecked(5001) == BST_CHECKED ? 1 : 0;
}

void CDraftLineSheet::RefreshRowStates(int row) {
  CTabLineSheetDialog::RefreshRowStates(row);
  if (m_grid.GetCount() <= 0) return;
  const int first = m_nRefreshFirst;
  CString layer = m_grid.GetCellText(first, 5);
  layer.TrimRight();
  const bool hasLayer = !layer.IsEmpty();
  m_grid.SetCellFlag(first, 1, hasLayer);
  m_grid.SetCellFlag(first, 2, hasLayer);
  const int lineColumn = hasLayer ? 6 : 1;
  m_grid.SetCellFlag(first, lineColumn, m_grid.GetCellText(first, lineColumn) == L"DRAFT");
  m_grid.Invalidate(FALSE);
}

CHatchSheet::CHatchSheet(CWnd* parent) : CBuiltInLineSheet(IDD, kKindHatch, 2, parent) {}
CDivideLineSheet::CDivideLineSheet(CWnd* parent) : CBuiltInLineSheet(IDD, kKindDivide, 3, parent) {}

