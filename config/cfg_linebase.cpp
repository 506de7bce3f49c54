// The line-type page base: the grid's columns and editors, the cell locks and the layer binding
// between the pages.
#include <algorithm>

#include "cfg_inplace.h"
#include "cfg_module.h"
#include "cfg_pages.h"
#include "cfg_sheet.h"
#include "cfg_util.h"
#include "tvx_bind.h"
#include "tvx_productname.h"
#include "tvx_statics.h"

namespace {

constexpr int kGridId = 901, kScrollId = 902, kCheckId = 903;

// Entries are separated by newlines, the form in which FillList is given its items; BeginCellEdit
// puts the special entries in front.
const TCHAR* const kWeights =
    L"0.00 mm\n0.05 mm\n0.09 mm\n0.13 mm\n0.15 mm\n0.18 mm\n0.20 mm\n0.25 mm\n0.30 mm\n0.35 mm\n0.40 mm\n0.50 mm\n"
    L"0.53 mm\n0.60 mm\n0.70 mm\n0.80 mm\n0.90 mm\n1.00 mm\n1.06 mm\n1.20 mm\n1.40 mm\n1.58 mm\n2.00 mm\n2.11 mm";
// The weight lists in BeginCellEdit spell out this same text. The spellings must stay equal, or
// IsUnsetLineType no longer recognises a weight chosen as unspecified.
constexpr const TCHAR* kUnspecified = L"(無指定)";
// In the order of the four cells right of the layer column: line type, colour, weight, line-type
// file. OnCellChanged indexes both with the same i.
const TCHAR* const kLayerDefaults[4] = {L"CONTINUOUS", L"7", L"DEFAULT", L"TX.LIN"};

CString Trimmed(const CString& s) {
  CString t = s;
  t.Trim();
  return t;
}

// Also used for line weights, whose lists offer the same by-layer, by-block and unspecified
// entries. DEFAULT is not unset: it is a weight that a layer may have.
bool IsUnsetLineType(const CString& s) {
  return s.IsEmpty() || s == L"BYLAYER" || s == L"BYBLOCK" || s == kUnspecified;
}

}  // namespace

CTabLineSheetDialog::CTabLineSheetDialog(CCfgSettings* model, UINT templateId, CWnd* parent)
    : CTabSheetDialog(model, templateId, parent) {}

BOOL CTabLineSheetDialog::CreateLinePage(CCfgSettings* model, UINT templateId, CFont* fonts[2], CPtCfg* sheet,
                                         CWnd* parent) {
  // Stored before CreatePage because OnInitDialog reads m_pRowFont while the dialog is being
  // created. Only the pointers are kept, so the fonts must outlive the page.
  m_pHeaderFont = fonts[0];
  m_pRowFont = fonts[1];
  return CreatePage(model, templateId, sheet, parent);
}

void CTabLineSheetDialog::DoDataExchange(CDataExchange* dx) {
  CTabSheetDialog::DoDataExchange(dx);
  DDX_Control(dx, kGridId, m_grid);
  DDX_Control(dx, kCheckId, m_check);
}

BOOL CTabLineSheetDialog::OnInitDialog() {
  // Comes first: the calls below need m_grid and m_check attached to their windows, which
  // DDX_Control does in DoDataExchange.
  CTabSheetDialog::OnInitDialog();
  m_lineFont.Attach(Tvx_CfgInstance(), m_hWnd, 141, g_tvxDpi.Scale(96));
  if (m_pRowFont) m_grid.SetFont(m_pRowFont, FALSE);
  CClientDC screen(nullptr);
  const int dpiY = screen.GetDeviceCaps(LOGPIXELSY);
  // The height of 11-point text in pixels plus a scaled gap of 2. At 96 dpi the text part is 96 *
  // 11 / 72 = 14, rounded down.
  m_nRowHeight = dpiY * 11 / 72 + g_tvxDpi.Scale(2);
  m_grid.m_nTextHeight = dpiY * 11 / 72;
  m_grid.SetItemHeight(0, static_cast<UINT>(m_nRowHeight));
  m_grid.m_pOwner = this;
  if (CWnd* bar = GetDlgItem(kScrollId)) m_grid.m_hScrollBar = bar->m_hWnd;
  if (CPtPopup* popup = m_grid.EnsurePopup()) {
    CString files;
    for (int i = 0; i < m_pModel->m_nLinFileCount && i < kTvxLinFileMax; ++i) {
      if (m_pModel->m_arrLinFiles[i].GetSize() == 0) continue;
      if (!files.IsEmpty()) files += L"\n";
      // Element 0 of an entry is the file name and the elements after it are its line types, as
      // BeginCellEdit reads them.
      files += m_pModel->m_arrLinFiles[i][0];
    }
    // This list is the same for all rows, so it is filled once; the line-type list depends on the
    // row's file and is rebuilt at each edit.
    popup->FillList(1, files);
  }
  m_grid.SetCurSel(0);
  m_nEditRow = 0;
  m_nEditCol = 0;
  SetupColumns();
  m_check.SetWindowText(thunk_getTvxProductName() + L"の線種を使用");
  return TRUE;
}

void CTabLineSheetDialog::SetupColumns() {
  struct Column {
    int width, kind;
    const TCHAR* title;
  };
  CString first;
  first.Format(L"%sの線種名", static_cast<const TCHAR*>(thunk_getTvxShortProductName()));
  // The order fixes the column numbers used elsewhere as literals: 1 to 4 are the element's line
  // type, colour, weight and file, and 6 to 9 repeat those four for the layer. A null title takes
  // the product-based one built above.
  const Column columns[10] = {
      {120, kKindText, nullptr},       {120, kKindLineType, L"線種名"},    {80, kKindColour, L"色"},
      {110, kKindWeightBy, L"線幅値"}, {80, kKindLinFile, L"LINﾌｧｲﾙ名"}, {100, kKindText, L"画層名"},
      {120, kKindLineType, L"画層の線種名"}, {80, kKindColour, L"画層の色"}, {110, kKindWeight, L"画層の線幅値"},
      {80, kKindLinFile, L"LINﾌｧｲﾙ名"},
  };
  m_grid.SetColumnCount(10);
  int index = 0;
  for (const Column& c : columns) {
    if (c.width == 0) continue;
    CListDt d;
    d.m_strTitle = c.title ? CString(c.title) : first;
    d.m_nWidth = g_tvxDpi.Scale(c.width);
    d.m_nKind = c.kind;
    m_grid.SetColumn(index++, d);
  }
  m_grid.LayoutColumns(TRUE);
  m_grid.ShowWindow(SW_SHOW);
  if (CWnd* bar = GetDlgItem(kScrollId)) bar->ShowWindow(SW_SHOW);
  m_check.ShowWindow(SW_SHOW);
  m_grid.SetCaretIndex(0);
}

int CTabLineSheetDialog::AddRow(const CString& text) {
  const int row = m_grid.AddString(text);
  // A negative row means that the string was not added; it is returned as it is, without item
  // data.
  if (row >= 0) m_grid.SetItemData(row, 0);
  return row;
}

void CTabLineSheetDialog::ReadRows(CStringArray& rows) {
  rows.RemoveAll();
  for (int i = 0; i < m_grid.GetCount(); ++i) {
    CString text;
    m_grid.GetText(i, text);
    rows.Add(text);
  }
}

void CTabLineSheetDialog::LoadPage() {
  m_check.SetCheck(m_pModel->m_nUseLineTypes == 1 ? BST_CHECKED : BST_UNCHECKED);
  // Leaves the grid empty, so rows must be added after this call.
  m_grid.ResetContent();
}

void CTabLineSheetDialog::SavePage() {
  m_pModel->m_nUseLineTypes = m_check.GetCheck() == BST_CHECKED ? 1 : 0;
}

void CTabLineSheetDialog::SetUseProductLineTypes(BOOL on) {
  m_check.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  RefreshRowStates(-1);
}

// A negative row refreshes the whole grid. With five rows, 2 gives the range 2 to 3 and 5 gives an
// empty range, so a row just past the end changes no flag.
void CTabLineSheetDialog::RefreshRowStates(int row) {
  const int count = m_grid.GetCount();
  m_nRefreshFirst = row < 0 ? 0 : row;
  m_nRefreshEnd = row < 0 ? count : (row < count ? row + 1 : row);
  const int columns = m_grid.GetColumnCount();
  for (int r = m_nRefreshFirst; r < m_nRefreshEnd; ++r) {
    const CString line = m_grid.GetCellText(r, 1);
    const CString layer = m_grid.GetCellText(r, m_nLayerColumn);
    m_grid.SetCellFlag(r, 4, (line == L"BYLAYER" || line == L"BYBLOCK") && !layer.IsEmpty());
    // Reads the model and not the check box, so m_nUseLineTypes must be up to date before this
    // runs. While the check box is disabled, the flags of column 0 stay as they were.
    if (m_check.IsWindowEnabled()) m_grid.SetCellFlag(r, 0, m_pModel->m_nUseLineTypes == 0);
    const bool noLayer = Trimmed(layer).IsEmpty();
    // The layer's attribute cells are flagged for as long as the row names no layer, so this must
    // run again after the layer cell changes, as CommitCellEdit does.
    for (int c = m_nLayerColumn + 1; c < columns; ++c) m_grid.SetCellFlag(r, c, noLayer);
  }
  m_grid.Invalidate(FALSE);
}

bool CTabLineSheetDialog::HasLineTypeName(const CString& name) {
  for (int r = 0; r < m_grid.GetCount(); ++r)
    if (m_grid.GetCellText(r, 0).CompareNoCase(name) == 0) return true;
  return false;
}

bool CTabLineSheetDialog::FindLayerAttributes(const CString& layer, CTabSheetDialog* requester, int row,
                                              CString out[4]) {
  for (int r = 0; r < m_grid.GetCount(); ++r) {
    // The row number belongs to the requesting page. Only there does it name the row being edited,
    // which must not find itself; on another page the same number is an ordinary row.
    if (requester == this && r == row) continue;
    if (m_grid.GetCellText(r, m_nLayerColumn).CompareNoCase(layer) != 0) continue;
    for (int i = 0; i < 4; ++i) out[i] = m_grid.GetCellText(r, m_nLayerColumn + 1 + i);
    return true;
  }
  return false;
}

void CTabLineSheetDialog::MessageBoxCfg(const TCHAR* text) {
  ::MessageBoxW(m_hWnd, text, Tvx_GetProductNameYear(), MB_OK);
}

bool CTabLineSheetDialog::ValidateCell(const CString& text, int column, int row) {
  // Only the name column has rules; text for the other columns passes unchecked.
  if (column != 0) return true;
  if (text.IsEmpty()) {
    MessageBoxCfg(L"線種名を入力してください.");
    return false;
  }
  bool taken = false;
  // The edited row is skipped so that a name can be confirmed unchanged or with only its case
  // altered.
  for (int r = 0; r < m_grid.GetCount() && !taken; ++r)
    if (r != row && m_grid.GetCellText(r, 0).CompareNoCase(text) == 0) taken = true;
  if (!taken && TabCtrl()) taken = TabCtrl()->IsLineTypeNameUsed(text, this);
  if (taken) {
    MessageBoxCfg(L"既に同じ線種名が登録されています.");
    // A duplicate name ends the edit here, whereas an empty one returns without closing the
    // editor.
    CancelCellEdit();
    return false;
  }
  return true;
}

// Opens the editor that suits the column's kind. Mode 0 of the pop-up is the text box and mode n
// shows list n - 1, so a list filled as 0 is opened as 1. The colour dialog needs no pop-up window
// and commits or cancels before this returns.
void CTabLineSheetDialog::BeginCellEdit(int column) {
  CPtPopup* popup = m_grid.EnsurePopup();
  if (!popup) return;
  const CRect cell = m_grid.m_rcEditCell;
  m_rcEditCell = cell;
  const CString text = m_grid.GetCellText(m_nEditRow, column);
  switch (m_grid.GetColumnKind(column)) {
    case kKindLineType: {
      CString items = L"CONTINUOUS";
      if (column == 1) items += L"\nBYLAYER\nBYBLOCK";
      // The file cell lies three columns right of its line-type cell: 1 goes with 4, and 6 with 9.
      // If no entry matches the file, only the fixed choices are offered.
      const CString file = m_grid.GetCellText(m_nEditRow, column + 3);
      for (int i = 0; i < m_pModel->m_nLinFileCount && i < kTvxLinFileMax; ++i) {
        const CStringArray& entry = m_pModel->m_arrLinFiles[i];
        if (entry.GetSize() == 0 || entry[0] != file) continue;
        for (INT_PTR j = 1; j < entry.GetSize(); ++j) items += L"\n" + entry[j];
        break;
      }
      items += L"\n";
      items += kUnspecified;
      popup->FillList(0, items);
      popup->Open(1, cell, text);
      break;
    }
    case kKindColour: {
      const short value = static_cast<short>(_wtoi(text));
      if (value < 0) return;
      resbuf* args;
      // For a layer, the closing nil makes acad_colordlg withhold by-layer and by-block, and a
      // value outside 1 to 255 starts the dialog at 7.
      if (IsLayerColourColumn(column))
        args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, value >= 1 && value <= 255 ? value : 7, RTNIL, 0);
      else
        args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, static_cast<int>(value), 0);
      resbuf* result = nullptr;
      const int status = acedInvoke(args, &result);
      acutRelRb(args);
      if (status == RTNORM && result && result->restype == RTSHORT) {
        // CommitCellEdit takes its text from m_strResult, so the colour is handed over in the same
        // way as a pop-up result.
        popup->m_strResult.Format(L"%d", result->resval.rint);
        popup->m_nChanged = 1;
        acutRelRb(result);
        CommitCellEdit(column, m_nEditRow);
      } else {
        if (result) acutRelRb(result);
        popup->m_nChanged = 0;
        CancelCellEdit();
      }
      break;
    }
    case kKindLinFile:
      popup->Open(2, cell, text);
      break;
    case kKindWeightBy:
      popup->FillList(2, CString(L"(無指定)\nBYLAYER\nBYBLOCK\nDEFAULT\n") + kWeights);
      popup->Open(3, cell, text);
      break;
    case kKindWeight:
      popup->FillList(3, CString(L"(無指定)\nDEFAULT\n") + kWeights);
      popup->Open(4, cell, text);
      break;
    default:
      popup->Open(0, cell, text);
      break;
  }
}

void CTabLineSheetDialog::CommitCellEdit(int column, int row) {
  CPtPopup* popup = m_grid.GetPopup();
  CString text = popup ? Trimmed(popup->m_strResult) : CString();
  if (column == 0) {
    if (!ValidateCell(text, 0, row)) return;
  } else if (column == m_nLayerColumn && !text.IsEmpty()) {
    text.MakeUpper();
  }
  // The text goes to the cell recorded when the edit began, while the steps after it use the
  // arguments; callers must therefore pass that same cell.
  m_grid.SetCellText(text, m_nEditRow, m_nEditCol);
  OnCellChanged(text, column, row);
  m_grid.SetCurSel(row);
  // Must follow OnCellChanged, which may rewrite the cells from which the flags are worked out.
  RefreshRowStates(row);
  CancelCellEdit();
}

void CTabLineSheetDialog::CancelCellEdit() {
  if (CPtPopup* popup = m_grid.GetPopup()) popup->HidePopup();
  m_bEditing = FALSE;
  m_grid.SetFocus();
}

// Keeps the element's and the layer's attributes in step when a layer is named or cleared. A known
// layer brings its attributes along, a new one takes over those of the element, and clearing the
// name moves them back to the element.
void CTabLineSheetDialog::OnCellChanged(const CString& text, int column, int row) {
  if (column != m_nLayerColumn) return;
  const int L = m_nLayerColumn;
  // For these two kinds the element's file comes from the grid's first row; for others
  // setElementByLayer blanks it.
  const CString elementFile =
      (m_nKind == kKindDim || m_nKind == kKindDraft) ? m_grid.GetCellText(0, 4) : CString();
  auto setElementByLayer = [&] {
    m_grid.SetCellText(L"BYLAYER", row, 1);
    m_grid.SetCellText(L"256", row, 2);
    m_grid.SetCellText(L"BYLAYER", row, 3);
    m_grid.SetCellText(elementFile, row, 4);
  };
  if (!text.IsEmpty()) {
    CString found[4];
    if (TabCtrl() && TabCtrl()->FindLayerAttributes(text, this, row, found[0], found[1], found[2], found[3])) {
      for (int i = 0; i < 4; ++i) {
        if (found[i].IsEmpty() || found[i] == kUnspecified) found[i] = kLayerDefaults[i];
        m_grid.SetCellText(found[i], row, L + 1 + i);
      }
      setElementByLayer();
      return;
    }
    // The row already has layer attributes, so the layer was only renamed and they are kept.
    if (!m_grid.GetCellText(row, L + 1).IsEmpty()) return;
    CString attrs[4];
    attrs[0] = Trimmed(m_grid.GetCellText(row, 1));
    if (IsUnsetLineType(attrs[0])) attrs[0] = kLayerDefaults[0];
    CString colour = Trimmed(m_grid.GetCellText(row, 2));
    if (colour.IsEmpty()) colour = L"7";
    const int v = _wtoi(colour);
    // A layer needs a colour of its own, so 0 (by block) and 256 (by layer) become 7, as does text
    // that is no number, which reads as 0. From -2 to -257 the value is turned round: -4 becomes
    // 3.
    if (v == 0 || v == 256)
      colour = L"7";
    else if (v >= -257 && v <= -2)
      colour.Format(L"%d", -1 - v);
    attrs[1] = colour;
    attrs[2] = Trimmed(m_grid.GetCellText(row, 3));
    if (IsUnsetLineType(attrs[2])) attrs[2] = kLayerDefaults[2];
    attrs[3] = Trimmed(m_grid.GetCellText(row, 4));
    if (attrs[3].IsEmpty()) attrs[3] = kLayerDefaults[3];
    for (int i = 0; i < 4; ++i) m_grid.SetCellText(attrs[i], row, L + 1 + i);
    // Comes after the copy, since it overwrites the element cells from which the layer's values
    // were read.
    setElementByLayer();
    return;
  }
  // No layer attributes means nothing to move back, and the element's cells are left alone.
  if (m_grid.GetCellText(row, L + 1).IsEmpty()) return;
  for (int i = 0; i < 4; ++i) {
    CString value = m_grid.GetCellText(row, L + 1 + i);
    if (value.IsEmpty()) value = kLayerDefaults[i];
    m_grid.SetCellText(value, row, 1 + i);
    m_grid.SetCellText(L"", row, L + 1 + i);
  }
}

void CTabLineSheetDialog::ShowErrorAt(int control, int column, int row) {
  // A place in the grid (control 0 with a cell) is shown as the cell itself.
  if (control > 0 || (control == 0 && (column < 0 || row < 0))) {
    CTabSheetDialog::ShowErrorAt(control, column, row);
    return;
  }
  // The selection, the grid's current cell and the page's edit cell are set together so that they
  // name the same place.
  m_grid.SetCurSel(row);
  m_grid.m_nCurRow = row;
  m_grid.m_nCurCol = column;
  m_nEditRow = row;
  m_nEditCol = column;
  m_grid.SetFocus();
  m_grid.ScrollToColumn(column);
}

LRESULT CTabLineSheetDialog::OnGridEdit(WPARAM action, LPARAM cell) {
  // The row is in the high word and the column in the low word, the reverse of the scripted
  // message in WindowProc.
  const int row = HIWORD(cell), column = LOWORD(cell);
  switch (action) {
    case 0:
      break;
    case kGridBeginEdit:
      m_nEditRow = row;
      m_nEditCol = column;
      m_bEditing = TRUE;
      BeginCellEdit(column);
      break;
    case kGridCommit:
      CommitCellEdit(column, row);
      break;
    default:
      CancelCellEdit();
      break;
  }
  return 0;
}

// Edits a cell through the same mouse and key path as a user. A result of 1 after an edit means
// that the text was handed over, not that ValidateCell accepted it.
LRESULT CTabLineSheetDialog::OnScriptedEdit(int row, int column, const wchar_t* text) {
  if (row < 0 || row >= m_grid.GetCount() || column < 0 || column >= m_grid.GetColumnCount()) return 0;
  CPtPopup* popup = m_grid.EnsurePopup();
  if (!popup) return 0;
  // One click need not open the editor, so up to two are sent, stopping as soon as the pop-up
  // shows.
  for (int click = 0; click < 2 && !popup->IsWindowVisible(); ++click) {
    CRect r, client;
    if (!m_grid.GetCellRect(row, column, &r)) return 0;
    m_grid.GetClientRect(&client);
    // A cell out of sight is scrolled in first, as the user would with the scroll bar.
    if (r.left < client.left || r.right > client.right) {
      m_grid.ScrollToColumn(column);
      if (!m_grid.GetCellRect(row, column, &r)) return 0;
    }
    // At the right end of the visible part: past the swatch of a colour cell, so that the click edits.
    const int x = std::max(static_cast<int>(r.left), std::min(r.right, client.right) - 2);
    const CPoint pt(x, (r.top + r.bottom) / 2);
    m_grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    tvx_pump_messages();
  }
  // No editor opened, which still counts as success if the cell already holds the text.
  if (!popup->IsWindowVisible()) return m_grid.GetCellText(row, column) == text ? 1 : 0;
  const CString wanted = text ? text : L"";
  if (popup->m_nMode == 0) {
    CInplaceEditCtrlForPtPopup* edit = CInplaceEditCtrlForPtPopup::GetInstance();
    if (!edit->m_hWnd) return 0;
    edit->SetWindowText(wanted);
    MSG key{edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    // Called directly because a sent key would not pass through the message loop, where
    // PreTranslateMessage normally sees it.
    edit->PreTranslateMessage(&key);
    tvx_pump_messages();
    return 1;
  }
  CComboBox* box = popup->List(popup->m_nMode - 1);
  int found = -1;
  for (int i = 0; box && i < box->GetCount() && found < 0; ++i) {
    CString item;
    box->GetLBText(i, item);
    if (item.CompareNoCase(wanted) == 0) found = i;
  }
  if (found < 0) {
    // A text that is not in the list closes the pop-up without changing the cell.
    popup->SendMessage(WM_COMMAND, IDCANCEL);
    tvx_pump_messages();
    return 0;
  }
  box->SetCurSel(found);
  // SetCurSel sends no notification of its own, so the pop-up is told of the choice by hand.
  popup->SendMessage(WM_COMMAND, MAKEWPARAM(box->GetDlgCtrlID(), CBN_SELENDOK), reinterpret_cast<LPARAM>(box->m_hWnd));
  tvx_pump_messages();
  return 1;
}

LRESULT CTabLineSheetDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kGridEditMessage) return OnGridEdit(wParam, lParam);
  if (msg == TVXM_INPLACEEDIT)
    return OnScriptedEdit(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<const wchar_t*>(lParam));
  return CTabSheetDialog::WindowProc(msg, wParam, lParam);
}

BOOL CTabLineSheetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCheckId && HIWORD(wParam) == BN_CLICKED) {
    const BOOL on = m_check.GetCheck() == BST_CHECKED;
    // The model is set first because RefreshRowStates, reached through either call below, takes
    // its flag from there.
    m_pModel->m_nUseLineTypes = on ? 1 : 0;
    if (TabCtrl())
      TabCtrl()->SetUseProductLineTypesAll(on);
    else
      SetUseProductLineTypes(on);
    return TRUE;
  }
  return CTabSheetDialog::OnCommand(wParam, lParam);
}

void CTabLineSheetDialog::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  CWnd* ours = GetDlgItem(kScrollId);
  if (!bar || !ours || bar->m_hWnd != ours->m_hWnd) {
    CTabSheetDialog::OnHScroll(code, pos, bar);
    return;
  }
  int next = m_grid.m_nScrollPos;
  switch (code) {
    case SB_LINELEFT: next -= 1; break;
    case SB_LINERIGHT: next += 1; break;
    case SB_PAGELEFT: next -= 5; break;
    case SB_PAGERIGHT: next += 5; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = static_cast<int>(pos); break;
    default: break;
  }
  // With a range of 9 and a page of 5 the last position is 5. The test for zero comes second, so a
  // page larger than the range, which makes the limit negative, ends at 0.
  const int limit = m_grid.m_nScrollRange - m_grid.m_nScrollPage + 1;
  if (next > limit) next = limit;
  if (next < 0) next = 0;
  if (next == m_grid.m_nScrollPos) return;
  m_grid.m_nScrollPos = next;
  ::SetScrollPos(ours->m_hWnd, SB_CTL, next, TRUE);
  m_grid.Invalidate(FALSE);
  // The header is drawn by this page's OnPaint and not by the grid, so repainting the grid alone
  // would leave the titles at the old position.
  InvalidateRect(&m_grid.m_rcHeader, FALSE);
}

void CTabLineSheetDialog::OnPaint() {
  CTabSheetDialog::OnPaint();
  CClientDC dc(this);
  // Drawn after the base has painted, so that the header lies on top of the dialog's background.
  m_grid.DrawHeader(&dc, m_pHeaderFont);
}

void CTabLineSheetDialog::OnSize(UINT type, int cx, int cy) {
  CTabSheetDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive before the grid is attached to its window, and there is nothing to lay out
  // then.
  if (!m_grid.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  for (int id : {kGridId, kScrollId}) {
    CWnd* w = GetDlgItem(id);
    if (!w) continue;
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    // Only the right edge follows the page, 10 pixels short of it; the other edges are kept. The
    // column layout comes after the move so that it sees the new width.
    r.right = client.right - 10;
    w->MoveWindow(&r);
  }
  m_grid.LayoutColumns(FALSE);
}
