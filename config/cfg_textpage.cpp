// The text page: text heights with colour, weight and layer, the standard height, line spacing.
#include <cmath>

#include "cfg_module.h"
#include "cfg_pages.h"
#include "cfg_sheet.h"
#include "cfg_util.h"
#include "tvx_numeric.h"
#include "tvx_statics.h"

namespace {

constexpr int kColumns = 6, kLayer = 3, kMaxRows = 100;
constexpr double kSameHeight = 1e-8;
constexpr const TCHAR* kNewTemplate = L"0\n4\nDEFAULT\n\n\n\n";

CString TrimmedRight(const CString& s) {
  CString t = s;
  t.TrimRight();
  return t;
}

double HeightOf(const CString& text) {
  return _wtof(text);
}

}  // namespace

TvxTextRow Tvx_SplitTextRow(const CString& text) {
  TvxTextRow row;
  int start = 0;
  for (;;) {
    const int at = text.Find(L'\n', start);
    if (at < 0) {
      row.push_back(text.Mid(start));
      break;
    }
    row.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
  row.resize(kColumns);
  return row;
}

CString Tvx_JoinTextRow(const TvxTextRow& row) {
  CString text;
  for (int c = 0; c < kColumns; ++c) {
    if (c) text += L"\n";
    if (c < static_cast<int>(row.size())) text += row[static_cast<size_t>(c)];
  }
  return text;
}

int Tvx_NextTextHeight(const std::vector<double>& heights) {
  for (int n = 1; n <= 100; ++n) {
    bool taken = false;
    for (double h : heights)
      if (std::fabs(h - n) <= kSameHeight) taken = true;
    if (!taken) return n;
  }
  return 100;
}

void Tvx_ApplyTextLayerName(std::vector<TvxTextRow>& rows, const CString& name, int row, bool allRows) {
  const int count = static_cast<int>(rows.size());
  if (row < 0 || row >= count) return;
  for (int r = allRows ? 0 : row; r < (allRows ? count : row + 1); ++r) {
    TvxTextRow& cells = rows[static_cast<size_t>(r)];
    cells.resize(kColumns);
    cells[3] = name;
    if (!name.IsEmpty()) {
      // Each row moves its own cells: the edited row's would overwrite the others' colours.
      if (TrimmedRight(cells[4]).IsEmpty()) {
        cells[4] = cells[1];
        cells[1] = L"256";
      }
      if (TrimmedRight(cells[5]).IsEmpty()) {
        cells[5] = cells[2];
        cells[2] = L"BYLAYER";
      }
    } else {
      if (!TrimmedRight(cells[4]).IsEmpty()) {
        cells[1] = cells[4];
        cells[4].Empty();
      }
      if (!TrimmedRight(cells[5]).IsEmpty()) {
        cells[2] = cells[5];
        cells[5].Empty();
      }
    }
  }
}

CTextSheet::CTextSheet(CWnd* parent) : CTabLineSheetDialog(nullptr, IDD, parent) {
  m_nKind = kKindTextPage;
  m_nLayerColumn = kLayer;
}

BOOL CTextSheet::OnInitDialog() {
  CTabLineSheetDialog::OnInitDialog();
  m_dlgFont.Detach();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  if (m_pRowFont) m_grid.SetFont(m_pRowFont, FALSE);
  m_grid.SetItemHeight(0, static_cast<UINT>(m_nRowHeight));
  m_check.EnableWindow(FALSE);
  if (CWnd* group = GetDlgItem(9951)) group->ShowWindow(SW_HIDE);
  return TRUE;
}

void CTextSheet::SetupColumns() {
  struct Column {
    int width, kind;
    const TCHAR* title;
  };
  const Column columns[kColumns] = {
      {100, kKindText, L"文字高さ"}, {80, kKindColour, L"色"},        {110, kKindWeightBy, L"線幅値"},
      {100, kKindText, L"画層名"},   {80, kKindColour, L"画層の色"}, {110, kKindWeight, L"画層の線幅値"},
  };
  m_grid.SetColumnCount(kColumns);
  for (int i = 0; i < kColumns; ++i) {
    CListDt d;
    d.m_strTitle = columns[i].title;
    d.m_nWidth = g_tvxDpi.Scale(columns[i].width);
    d.m_nKind = columns[i].kind;
    m_grid.SetColumn(i, d);
  }
  m_grid.LayoutColumns(TRUE);
  m_grid.ShowWindow(SW_SHOW);
  if (CWnd* bar = GetDlgItem(902)) bar->ShowWindow(SW_SHOW);
  m_check.ShowWindow(SW_SHOW);
  m_grid.SetCaretIndex(0);
}

void CTextSheet::LoadPage() {
  CTabLineSheetDialog::LoadPage();
  SetDlgItemText(9252, m_pModel->m_strTextHeightDefault);
  SetDlgItemText(9151, m_pModel->m_strTextLineSpc);
  for (INT_PTR i = 0; i < m_pModel->m_arrTextHeights.GetSize(); ++i) AddRow(m_pModel->m_arrTextHeights[i]);
  RefreshRowStates(-1);
  Invalidate();
}

void CTextSheet::SavePage() {
  CTabLineSheetDialog::SavePage();
  GetDlgItemText(9252, m_pModel->m_strTextHeightDefault);
  GetDlgItemText(9151, m_pModel->m_strTextLineSpc);
  ReadRows(m_pModel->m_arrTextHeights);
  // The standard compares as text: 3.50 is no row 3.5.
  bool found = false;
  for (int r = 0; r < m_grid.GetCount() && !found; ++r)
    if (m_grid.GetCellText(r, 0) == m_pModel->m_strTextHeightDefault) found = true;
  if (!found) {
    m_pModel->m_strTextHeightDefault.Empty();
    SetDlgItemText(9252, L"");
  }
}

bool CTextSheet::FindLayerAttributes(const CString& layer, CTabSheetDialog* requester, int row, CString out[4]) {
  for (int r = 0; r < m_grid.GetCount(); ++r) {
    if (requester == this && r == row) continue;
    if (m_grid.GetCellText(r, kLayer).CompareNoCase(layer) != 0) continue;
    out[0].Empty();
    out[1] = m_grid.GetCellText(r, 4);
    out[2] = m_grid.GetCellText(r, 5);
    out[3].Empty();
    return true;
  }
  return false;
}

bool CTextSheet::ValidateCell(const CString& text, int column, int row) {
  if (column != 0) return true;
  if (text.IsEmpty()) {
    MessageBoxCfg(L"高さを入力してください.");
    CancelCellEdit();
    return false;
  }
  const double value = HeightOf(text);
  for (int r = 0; r < m_grid.GetCount(); ++r) {
    if (r == row) continue;
    if (std::fabs(HeightOf(m_grid.GetCellText(r, 0)) - value) <= kSameHeight) {
      MessageBoxCfg(L"既に同じ高さが登録されています.");
      CancelCellEdit();
      return false;
    }
  }
  return true;
}

void CTextSheet::CommitCellEdit(int column, int row) {
  CPtPopup* popup = m_grid.GetPopup();
  CString text = popup ? popup->m_strResult : CString();
  text.Trim();
  if (column == 0 && !ValidateCell(text, 0, row)) return;
  bool allRows = false;
  if (column == kLayer) {
    if (!text.IsEmpty()) text.MakeUpper();
    if (m_grid.GetCount() >= 2) {
      allRows = true;
      for (int r = 0; r < m_grid.GetCount() && allRows; ++r)
        if (r != row && TrimmedRight(m_grid.GetCellText(r, kLayer)) != text) allRows = false;
    }
  }
  m_grid.SetCellText(text, m_nEditRow, m_nEditCol);
  ApplyLayerName(text, column, row, allRows);
  m_grid.SetCurSel(row);
  RefreshRowStates(row);
  CancelCellEdit();
}

void CTextSheet::ApplyLayerName(const CString& text, int column, int row, bool allRows) {
  if (column != kLayer) return;
  std::vector<TvxTextRow> rows;
  for (int r = 0; r < m_grid.GetCount(); ++r) {
    CString line;
    m_grid.GetText(r, line);
    rows.push_back(Tvx_SplitTextRow(line));
  }
  Tvx_ApplyTextLayerName(rows, text, row, allRows);
  for (int r = 0; r < m_grid.GetCount(); ++r) {
    if (!allRows && r != row) continue;
    for (int c = 0; c < kColumns; ++c) m_grid.SetCellText(rows[static_cast<size_t>(r)][static_cast<size_t>(c)], r, c);
  }
  if (allRows) RefreshRowStates(-1);
}

void CTextSheet::OnNewHeight() {
  if (m_grid.GetCount() > kMaxRows) {
    MessageBoxCfg(L"これ以上追加できません.");
    return;
  }
  CString row = kNewTemplate;
  std::vector<double> heights;
  bool templated = false;
  for (int r = 0; r < m_grid.GetCount(); ++r) {
    const CString height = m_grid.GetCellText(r, 0);
    heights.push_back(HeightOf(height));
    if (!templated && height == m_pModel->m_strTextHeightDefault) {
      m_grid.GetText(r, row);
      templated = true;
    }
  }
  TCHAR text[80] = {0};
  Tvx_RToS(Tvx_NextTextHeight(heights), -1, 8, text, 80);
  TvxTextRow cells = Tvx_SplitTextRow(row);
  cells[0] = text;
  const int added = AddRow(Tvx_JoinTextRow(cells));
  if (added < 0) return;
  m_grid.m_nCurCol = 0;
  RefreshRowStates(added);
  m_grid.SetCurSel(added);
  m_grid.m_nCurRow = added;
}

void CTextSheet::OnDeleteHeight() {
  const int row = m_grid.GetCurSel();
  if (row < 0) return;
  m_grid.DeleteString(static_cast<UINT>(row));
  const int count = m_grid.GetCount();
  if (count <= 0) return;
  const int next = row < count ? row : count - 1;
  m_grid.SetCurSel(next);
  m_grid.m_nCurRow = next;
}

void CTextSheet::OnSetStandard() {
  const int row = m_grid.GetCurSel();
  if (row < 0) {
    MessageBoxCfg(L"標準に設定するﾃﾞｰﾀを選択してください.");
    return;
  }
  m_pModel->m_strTextHeightDefault = m_grid.GetCellText(row, 0);
  SetDlgItemText(9252, m_pModel->m_strTextHeightDefault);
}

BOOL CTextSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case 9101: OnNewHeight(); return TRUE;
      case 9102: OnDeleteHeight(); return TRUE;
      case 9103: OnSetStandard(); return TRUE;
      case 9104:
        if (m_pSheet) m_pSheet->CloseForCommand(L"DDSTYLE");
        return TRUE;
      default: break;
    }
  }
  return CTabLineSheetDialog::OnCommand(wParam, lParam);
}
