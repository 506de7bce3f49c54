#include "viewer_design.h"

#include <algorithm>
#include <cwchar>

#include "block_routines.h"
#include "host_automation_calls.h"
#include "tvx_bind.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_sysvars.h"
#include "unify_dialog.h"
#include "viewer_dialogs.h"
#include "viewer_insert.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

using D = CDesignDlg;

constexpr TCHAR kSizeXKey[] = L"TvxDesignCenter/DlgSizeX";
constexpr TCHAR kSizeYKey[] = L"TvxDesignCenter/DlgSizeY";
constexpr TCHAR kBySizeKey[] = L"TvxDesignCenter/BySize";
constexpr TCHAR kSortKey[] = L"TvxDesignCenter/Sort";
constexpr TCHAR kDefaultActionKey[] = L"TvxDesignCenter/DefaultAction";
constexpr TCHAR kPageKey[] = L"BlocDesignPage";
constexpr TCHAR kNoReferences[] = L"(参照=----個)";
constexpr TCHAR kInsertCaption[] = L"ブロック挿入";
constexpr TCHAR kUnstable[] = L"** システムが不安定なため挿入できません。 **";

// The action row, left to right.
const UINT kActionRow[7] = {IDOK, D::kInsert, D::kExplodeInsert, D::kDelete, D::kRename, D::kUnify, IDCANCEL};

TvxDlgTemplate DesignTemplate() {
  TvxDlgTemplate t;
  t.id = D::IDD;
  t.caption = L"Block Viewer";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | DS_SETFONT;
  t.cx = 420;
  t.cy = 298;
  auto add = [&t](UINT id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
                  bool hidden = false) {
    TvxDlgItem item{id, cls, text, style, x, y, cx, cy};
    item.hidden = hidden;
    t.items.push_back(item);
  };
  const wchar_t* sizes[5] = {L"１ ｘ １", L"２ x ２", L"３ x ４", L"４ x ５", L"５ x ６"};
  for (UINT i = 0; i < 5; ++i)
    add(D::kFirstSizeLabel + i, L"Static", sizes[i], SS_NOTIFY | SS_CENTER, 7 + 26 * static_cast<int>(i), 4, 24,
        9);
  add(D::kSlider, L"msctls_trackbar32", L"", TBS_HORZ | WS_TABSTOP, 7, 14, 128, 14);  // the set ticks are its stops
  add(D::kSortNone, L"Button", L"なし", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 146, 11, 34, 10);
  add(D::kSortUp, L"Button", L"昇順", BS_AUTORADIOBUTTON, 182, 11, 34, 10);
  add(D::kSortDown, L"Button", L"降順", BS_AUTORADIOBUTTON, 218, 11, 34, 10);
  add(D::kRefLabel, L"Static", kNoReferences, SS_RIGHT, 262, 12, 92, 9);
  add(D::kSettings, L"Button", L"設定", BS_PUSHBUTTON | WS_TABSTOP, 358, 9, 55, 14);
  add(D::kGridPanel, L"Static", L"", 0, 7, 31, 406, 240, true);
  add(D::kPrevPage, L"Button", L"", BS_PUSHBUTTON | WS_TABSTOP, 194, 259, 12, 11);
  add(D::kNextPage, L"Button", L"", BS_PUSHBUTTON | WS_TABSTOP, 214, 259, 12, 11);
  const wchar_t* actions[7] = {L"ブロック編集", L"ブロック挿入", L"分解挿入", L"削除", L"名前変更", L"統合", L"終了"};
  for (int i = 0; i < 7; ++i)
    add(kActionRow[i], L"Button", actions[i], (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
        16 + 56 * i, 278, 52, 14);
  add(D::kSizeFrame, L"Static", L"", 0, 0, 0, 300, 180, true);
  return t;
}

// The DPI scaler's inverse in reals (the window size is stored at 96 dots per inch); a scaler that
// never read a window leaves the value as it is.
double Unscale(double value) {
  if (g_tvxDpi.m_nMode == 0) return value;
  int percent = g_tvxDpi.m_nMode == 1 ? g_tvxDpi.m_nFirstPercent : g_tvxDpi.m_nPercent;
  return percent == 0 ? value : value * 100.0 / percent;
}

void Inform(CWnd* owner, const CString& text, const TCHAR* caption, UINT icon = MB_ICONINFORMATION) {
  ::MessageBoxW(owner ? owner->m_hWnd : nullptr, text, caption, MB_OK | icon);
}

// The refusal of a block operation in the block editor or during an in-place reference edit.
bool RefusedWhileEditing(CWnd* owner, const TCHAR* operation, const TCHAR* caption) {
  CString text;
  if (Tvx_VarShort(L"BLOCKEDITOR", 0) == 1)
    text.Format(L"** ブロックエディタ内では「%s」はできません。 **", operation);
  else if (!Tvx_VarText(L"REFEDITNAME").IsEmpty())
    text.Format(L"** インプレース参照編集中は「%s」はできません。 **", operation);
  else
    return false;
  Inform(owner, text, caption);
  return true;
}

// The name of the current space's block record; empty during an in-place reference edit, false when
// it cannot be read.
bool CurrentSpaceName(CString& name) {
  name.Empty();
  if (!Tvx_VarText(L"REFEDITNAME").IsEmpty()) return true;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return false;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  const ACHAR* text = nullptr;
  const bool ok = record->getName(text) == Acad::eOk && text;
  if (ok) name = text;
  record->close();
  return ok;
}

}  // namespace

void Tvx_RegisterDesignTemplate() {
  HINSTANCE inst = ModuleInstance();
  if (tvx_find_dialog(inst, D::IDD)) return;
  const std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  tvx_register_dialog(module, DesignTemplate());
  tvx_register_icon_file(module, 127, tvx_install_dir() + "/Resource/FUNC6/PREV127.ICO");
  tvx_register_icon_file(module, 128, tvx_install_dir() + "/Resource/FUNC6/NEXT128.ICO");
}

CDesignDlg::CDesignDlg(CWnd* parent) : CDialog(IDD, parent) {
  Tvx_RegisterDesignTemplate();
  LoadSettings();
  m_titleBase.Format(L"- %s %s BLock Viewer -", static_cast<const TCHAR*>(thunk_getTvxProductName()), L"2019");
}

CDesignDlg::~CDesignDlg() {
  DeleteCells();
  DeleteUnification();
}

void CDesignDlg::DeleteUnification() {
  delete m_unifyTarget;
  m_unifyTarget = nullptr;
}

void CDesignDlg::LoadSettings() {
  m_savedWidth = g_tvxDpi.Scale(Tvx_GetCfgCmnInt(kSizeXKey, 0));
  m_savedHeight = g_tvxDpi.Scale(Tvx_GetCfgCmnInt(kSizeYKey, 0));
  m_gridMode = Tvx_GetCfgCmnInt(kBySizeKey, 2);
  if (m_gridMode < 0 || m_gridMode > 4) m_gridMode = 2;
  m_sortOrder = Tvx_GetCfgCmnInt(kSortKey, 0);
  if (m_sortOrder < 0 || m_sortOrder > 2) m_sortOrder = 0;
  m_page = Tvx_GetCfgCurInt(kPageKey, 1);
  m_defaultAction = Tvx_GetCfgCmnInt(kDefaultActionKey, 2);
}

void CDesignDlg::SaveSettings() {
  if (m_hWnd) {
    CRect window;
    GetWindowRect(&window);
    Tvx_SetCfgCmnReal(kSizeXKey, Unscale(window.Width()));
    Tvx_SetCfgCmnReal(kSizeYKey, Unscale(window.Height()));
  }
  Tvx_SetCfgCmnInt(kBySizeKey, m_gridMode);
  Tvx_SetCfgCmnInt(kSortKey, m_sortOrder);
  Tvx_SetCfgCurInt(kPageKey, m_page);
  Tvx_SetCfgCmnInt(kDefaultActionKey, m_defaultAction);
}

void CDesignDlg::SetBackgroundColor(const AcCmEntityColor& color) {
  AcCmEntityColor trueColor(color.red(), color.green(), color.blue());
  m_background.setRGB(trueColor.red(), trueColor.green(), trueColor.blue());
}

CRect CDesignDlg::ControlRect(UINT id) const {
  CRect r;
  if (CWnd* w = GetDlgItem(static_cast<int>(id))) {
    w->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

BOOL CDesignDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  for (UINT i = 0; i < 5; ++i) m_sizeLabels[i].SubclassDlgItem(kFirstSizeLabel + i, this);
  m_slider.SubclassDlgItem(kSlider, this);
  m_prevPage.SubclassDlgItem(kPrevPage, this);
  m_nextPage.SubclassDlgItem(kNextPage, this);
  MeasureLayout();
  m_prevPage.SetIconIds(127, 0);
  m_nextPage.SetIconIds(128, 0);
  m_prevPage.SetBackBrushColor(m_panelColor);
  m_nextPage.SetBackBrushColor(m_panelColor);
  m_slider.SetRange(0, 400);
  m_slider.SetTickCount(5);
  m_slider.SetTickIndex(m_gridMode);
  SetSizeLabels();
  CheckRadioButton(kSortNone, kSortDown, static_cast<int>(kSortNone) + m_sortOrder);
  if (m_savedWidth > 0 && m_savedHeight > 0)
    SetWindowPos(nullptr, 0, 0, m_savedWidth, m_savedHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ArrangeControls();
  CreateCells();
  FillPage();
  LayoutCells();
  SetDlgItemText(kRefLabel, kNoReferences);
  CString caption;
  caption.Format(L"- %s Block Viewer -", static_cast<const TCHAR*>(thunk_getTvxProductName()));
  SetWindowText(caption);
  return TRUE;
}

void CDesignDlg::MeasureLayout() {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  const CRect frame = ControlRect(kSizeFrame), panel = ControlRect(kGridPanel);
  const CRect edit = ControlRect(IDOK), insert = ControlRect(kInsert), prev = ControlRect(kPrevPage);
  m_minTrackWidth = frame.Width() + window.Width() - client.Width();
  m_minTrackHeight = frame.Height() + window.Height() - client.Height();
  m_panelRightMargin = client.right - panel.right;
  m_panelBottomMargin = client.bottom - panel.bottom;
  m_actionBottomMargin = client.bottom - edit.bottom;
  m_actionWidth = edit.Width();
  m_actionHeight = edit.Height();
  m_actionGap = insert.left - edit.right;
  m_actionRowWidth = 6 * m_actionGap + 7 * m_actionWidth;
  m_pageButtonWidth = prev.Width();
  m_pageButtonHeight = prev.Height();
  m_measured = true;
}

void CDesignDlg::ArrangeControls() {
  if (!m_measured) return;
  CRect client;
  GetClientRect(&client);
  CRect panel = ControlRect(kGridPanel);
  panel.right = client.right - m_panelRightMargin;
  panel.bottom = client.bottom - m_panelBottomMargin;
  GetDlgItem(kGridPanel)->MoveWindow(&panel);

  const int middle = (panel.left + panel.right) / 2;
  const int top = panel.bottom - 1 - m_pageButtonHeight;
  m_prevPage.MoveWindow(middle - 2 - m_pageButtonWidth, top, m_pageButtonWidth, m_pageButtonHeight);
  m_nextPage.MoveWindow(middle + 2, top, m_pageButtonWidth, m_pageButtonHeight);

  int x = (client.Width() - m_actionRowWidth) / 2;
  const int y = client.bottom - m_actionBottomMargin - m_actionHeight;
  for (UINT id : kActionRow) {
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->MoveWindow(x, y, m_actionWidth, m_actionHeight);
    x += m_actionWidth + m_actionGap;
  }

  const CRect settings = ControlRect(kSettings);
  const int shift = panel.right - settings.right;
  GetDlgItem(kSettings)->MoveWindow(settings.left + shift, settings.top, settings.Width(), settings.Height());
  const CRect label = ControlRect(kRefLabel);
  GetDlgItem(kRefLabel)->MoveWindow(label.left + shift, label.top, label.Width(), label.Height());
}

void CDesignDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_measured) return;
  ArrangeControls();
  LayoutCells();
  Redraw();
}

void CDesignDlg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CDialog::OnGetMinMaxInfo(mmi);
  if (!m_measured) return;
  mmi->ptMinTrackSize.x = std::max<LONG>(mmi->ptMinTrackSize.x, m_minTrackWidth);
  mmi->ptMinTrackSize.y = std::max<LONG>(mmi->ptMinTrackSize.y, m_minTrackHeight);
}

void CDesignDlg::OnPaint() {
  CPaintDC dc(this);
  CPen pen(PS_SOLID, 1, m_panelColor);
  CBrush brush(m_panelColor);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(ControlRect(kGridPanel));
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

HBRUSH CDesignDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDesignDlg::Redraw() {
  Invalidate();
  UpdateWindow();
}

// ---- cells and pages ----

void CDesignDlg::CreateCells() {
  if (!m_blocks) return;
  const CRect grid = GetGridRect();
  for (INT_PTR i = 0; i < m_blocks->GetSize(); ++i) {
    auto* cell = new CBlockView(this);
    cell->SetPreview((*m_blocks)[i]);
    cell->SetBackgroundColor(m_background);
    if (!cell->Create(this)) {
      delete cell;
      continue;
    }
    cell->MoveWindow(&grid);
    cell->ShowWindow(SW_HIDE);
    m_cells.Add(cell);
  }
  Tvx_SortCells(m_cells, m_sortOrder);
}

void CDesignDlg::DeleteCells() {
  m_pageCells.RemoveAll();
  m_selectedCell = nullptr;
  for (INT_PTR i = 0; i < m_cells.GetSize(); ++i) {
    if (m_cells[i]->m_hWnd) m_cells[i]->DestroyWindow();
    delete m_cells[i];
  }
  m_cells.RemoveAll();
}

void CDesignDlg::FillPage() {
  for (INT_PTR i = 0; i < m_pageCells.GetSize(); ++i) m_pageCells[i]->ShowWindow(SW_HIDE);
  m_pageCells.RemoveAll();
  const TvxViewerPage page = Tvx_ViewerPage(static_cast<int>(m_cells.GetSize()), m_gridMode, m_page);
  m_page = page.page;
  // With no blocks the page count is 0 and the wrapped page too: the caption says page 1 of 0.
  if (m_page <= 0) m_page = 1;
  SetWindowText(Tvx_ViewerCaption(m_titleBase, m_page, page.count));
  m_firstIndex = page.first;
  m_lastIndex = page.last;
  for (int i = std::max(0, page.first); i <= page.last; ++i) m_pageCells.Add(m_cells[i]);
  const int show = page.count >= 2 ? SW_SHOW : SW_HIDE;
  m_prevPage.ShowWindow(show);
  m_nextPage.ShowWindow(show);
  UpdateSelection();
}

CRect CDesignDlg::GetGridRect() const {
  CRect grid = ControlRect(kGridPanel);
  grid.left += 1;
  grid.right -= 2;
  grid.bottom = ControlRect(kPrevPage).top - 1;
  return grid;
}

void CDesignDlg::LayoutCells() {
  if (m_pageCells.GetSize() == 0) return;
  const CRect grid = GetGridRect();
  if (m_gridMode == 0) {
    m_pageCells[0]->MoveWindow(&grid);
    m_pageCells[0]->Invalidate();
  } else {
    const TvxGridMode& mode = Tvx_GridMode(m_gridMode);
    const double width = (grid.Width() - (mode.columns - 1) * m_gapX) / mode.columns;
    const double height = (grid.Height() - (mode.rows - 1) * m_gapY) / mode.rows;
    PlaceCells(grid, mode.columns, width, height);
  }
  for (INT_PTR i = 0; i < m_pageCells.GetSize(); ++i) m_pageCells[i]->ShowWindow(SW_SHOW);
}

void CDesignDlg::PlaceCells(const CRect& grid, int columns, double width, double height) {
  CRect rowFirst, previous;
  for (INT_PTR i = 0; i < m_pageCells.GetSize(); ++i) {
    CRect rc;
    if (i == 0) {
      rc.left = grid.left;
      rc.top = grid.top;
      rc.right = static_cast<int>(grid.left + width);
      rc.bottom = static_cast<int>(grid.top + height);
      rowFirst = rc;
    } else if (i % columns == 0) {
      rc.left = rowFirst.left;
      rc.right = rowFirst.right;
      rc.top = static_cast<int>(rowFirst.bottom + m_gapY);
      rc.bottom = static_cast<int>(rc.top + height);
      rowFirst = rc;
    } else {
      rc.top = previous.top;
      rc.bottom = previous.bottom;
      rc.left = static_cast<int>(previous.right + m_gapX);
      rc.right = static_cast<int>(rc.left + width);
    }
    previous = rc;
    if (rc.left < 0 || rc.top < 0 || rc.right < 0 || rc.bottom < 0) continue;
    m_pageCells[i]->MoveWindow(&rc);
    m_pageCells[i]->Paint();
  }
}

void CDesignDlg::SetSizeLabels() {
  for (int i = 0; i < 5; ++i) {
    m_sizeLabels[i].SetHighlight(i == m_gridMode ? TRUE : FALSE);
    if (m_sizeLabels[i].m_hWnd) m_sizeLabels[i].Invalidate();
  }
}

// ---- selection ----

bool CDesignDlg::IsDragSelecting() const {
  return m_unifying && m_unifyTarget && m_unifyTarget->AcceptsDrops(nullptr);
}

void CDesignDlg::SelectCell(CBlockView* cell) {
  m_selectedCell = cell;
  UpdateSelection();
}

void CDesignDlg::UpdateSelection() {
  if (!m_clickSelect && IsDragSelecting()) return;
  bool onPage = false;
  for (INT_PTR i = 0; i < m_pageCells.GetSize(); ++i) {
    if (m_pageCells[i] == m_selectedCell)
      onPage = true;
    else
      m_pageCells[i]->SetSelected(false);
  }
  if (!onPage) m_selectedCell = nullptr;
  if (!m_unifying) {
    CBlockPreview* preview = m_selectedCell ? m_selectedCell->GetPreview() : nullptr;
    if (CWnd* explode = GetDlgItem(kExplodeInsert)) explode->EnableWindow(!preview || preview->IsExplodable());
  }
  CString label = kNoReferences;
  if (m_selectedCell) {
    CString name;
    m_selectedCell->GetName(name);
    const int count = Tvx_CountBlockReferences(name);
    if (count > 0) label.Format(L"(参照=%d個)", count);
  }
  SetDlgItemText(kRefLabel, label);
}

void CDesignDlg::ShowPageOfSelection() {
  if (!m_clickSelect && IsDragSelecting()) return;
  if (!m_selectedCell) return;
  for (INT_PTR i = 0; i < m_cells.GetSize(); ++i)
    if (m_cells[i] == m_selectedCell) m_page = static_cast<int>(i) / Tvx_GridMode(m_gridMode).cells + 1;
}

void CDesignDlg::GetSelectedBlocks(CBlockPreviewArray& previews) {
  previews.RemoveAll();
  for (INT_PTR i = 0; i < m_pageCells.GetSize(); ++i)
    if (m_pageCells[i]->IsSelected() && m_pageCells[i]->GetPreview()) previews.Add(m_pageCells[i]->GetPreview());
}

void CDesignDlg::HoverOnUnify(HWND under, int count) {
  if (m_unifyTarget) m_unifyTarget->OnHoverFromViewer(under, count);
}

void CDesignDlg::DropOnUnify(HWND under, CDragDlgArray& images) {
  if (!m_unifyTarget) return;
  CBlockPreviewArray previews;
  for (INT_PTR i = 0; i < images.GetSize(); ++i)
    if (images[i]->GetPreview()) previews.Add(images[i]->GetPreview());
  m_unifyTarget->OnDropFromViewer(under, previews);
}

CBlockView* CDesignDlg::FindCell(const CString& name) const {
  for (INT_PTR i = 0; i < m_cells.GetSize(); ++i) {
    CString cellName;
    m_cells[i]->GetName(cellName);
    if (cellName == name) return m_cells[i];
  }
  return nullptr;
}

// ---- controls ----

void CDesignDlg::ChangeGridMode(int mode) {
  if (mode == m_gridMode || mode < 0 || mode > 4) return;
  m_gridMode = mode;
  m_slider.SetTickIndex(mode);
  SetSizeLabels();
  ShowPageOfSelection();
  FillPage();
  LayoutCells();
  Redraw();
}

void CDesignDlg::ChangeSortOrder(int order) {
  if (order == m_sortOrder) return;
  m_sortOrder = order;
  m_page = 1;
  Tvx_SortCells(m_cells, m_sortOrder);
  ShowPageOfSelection();
  FillPage();
  LayoutCells();
  Redraw();
}

void CDesignDlg::TurnPage(int step) {
  m_page += step;
  FillPage();
  LayoutCells();
  Redraw();
}

BOOL CDesignDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  if (id >= kFirstSizeLabel && id < kFirstSizeLabel + 5) {
    ChangeGridMode(static_cast<int>(id - kFirstSizeLabel));
    return TRUE;
  }
  switch (id) {
    case kSortNone:
    case kSortUp:
    case kSortDown: ChangeSortOrder(static_cast<int>(id - kSortNone)); return TRUE;
    case kPrevPage: TurnPage(-1); return TRUE;
    case kNextPage: TurnPage(1); return TRUE;
    case kInsert:
    case kExplodeInsert:
      if (CheckInsertable()) CloseWithAction(id == kInsert ? kInsertBlock : kExplode);
      return TRUE;
    case kDelete: OnDelete(); return TRUE;
    case kRename: OnRename(); return TRUE;
    case kUnify: OnUnify(); return TRUE;
    case kSettings: OnSettings(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CDesignDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kSlider && hdr->code == static_cast<UINT>(NM_RELEASEDCAPTURE)) {
    ChangeGridMode(m_slider.GetTickIndex());
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CDesignDlg::OnOK() {
  CloseWithAction(kBlockEdit);
}

void CDesignDlg::OnCancel() {
  SaveSettings();
  DeleteCells();
  DeleteUnification();
  m_unifying = false;
  EndDialog(IDCANCEL);
}

void CDesignDlg::PrepareClose() {
  if (m_selectedCell) m_selectedCell->GetName(m_resultName);
  DeleteCells();
  SaveSettings();
}

void CDesignDlg::CloseWithAction(int action) {
  PrepareClose();
  m_action = action;
  EndDialog(IDOK);
}

void CDesignDlg::RunDefaultAction() {
  // A stored action the settings dialog cannot show does nothing, as 0 does: closing the viewer on
  // it would end the command.
  if (m_defaultAction < kBlockEdit || m_defaultAction > kExplode) return;
  SaveSettings();
  m_action = m_defaultAction;
  // The double click is still running in a cell: the cells go with the dialog, not here.
  EndDialog(IDOK);
}

bool CDesignDlg::CheckInsertable() {
  CString name;
  if (m_selectedCell) m_selectedCell->GetName(name);
  if (name.IsEmpty()) {
    Inform(this, L"** ブロック名が選択されていません。 **", kInsertCaption);
    return false;
  }
  CString space;
  if (!CurrentSpaceName(space) || (space.IsEmpty() && Tvx_VarText(L"REFEDITNAME").IsEmpty())) {
    Inform(this, kUnstable, kInsertCaption);
    return false;
  }
  CStringArray nested;
  Tvx_CollectNestedBlockNames(name, nested);
  if (name.CompareNoCase(space) == 0 || (!space.IsEmpty() && Tvx_FindNoCase(space, nested) >= 0)) {
    Inform(this, L"** 現在の空間に挿入できないブロックが選択されました。 **", kInsertCaption);
    return false;
  }
  return true;
}

void CDesignDlg::OnDelete() {
  if (RefusedWhileEditing(this, L"ブロック削除", L"ブロック削除")) return;
  if (!m_selectedCell) return;
  CString name;
  m_selectedCell->GetName(name);
  SelectCell(nullptr);
  if (!Tvx_PurgeUnusedBlock(name)) {
    CString text;
    text.Format(L"ブロック名[%s]は削除出来ません", static_cast<const TCHAR*>(name));
    Inform(this, text, L"ブロック削除");
    return;
  }
  for (INT_PTR i = 0; i < m_pageCells.GetSize(); ++i) m_pageCells[i]->ShowWindow(SW_HIDE);
  m_pageCells.RemoveAll();
  if (CBlockView* cell = FindCell(name)) {
    for (INT_PTR i = 0; i < m_cells.GetSize(); ++i)
      if (m_cells[i] == cell) {
        m_cells.RemoveAt(i);
        break;
      }
    cell->DestroyWindow();
    delete cell;
  }
  FillPage();
  LayoutCells();
  Redraw();
}

void CDesignDlg::OnRename() {
  if (RefusedWhileEditing(this, L"名前変更", L"ブロック名変更")) return;
  if (!m_selectedCell) return;
  CString oldName;
  m_selectedCell->GetName(oldName);
  CRenameDialog dialog(this);
  dialog.m_currentName = dialog.m_newName = oldName;
  if (dialog.DoModal() != IDOK || dialog.m_newName.IsEmpty()) return;
  if (!Tvx_RenameBlockByCommand(oldName, dialog.m_newName)) {
    CString text;
    text.Format(L"ブロック名[%s]は変更出来ません", static_cast<const TCHAR*>(oldName));
    Inform(this, text, L"ブロック名変更");
    return;
  }
  if (CBlockView* cell = FindCell(oldName)) cell->Rename(dialog.m_newName);
  FillPage();
  LayoutCells();
  Redraw();
}

void CDesignDlg::OnUnify() {
  if (m_unifying) return;
  if (RefusedWhileEditing(this, L"ブロック統合", L"ブロック統合")) return;
  DeleteUnification();
  SelectCell(nullptr);
  m_unifyTarget = Tvx_OpenUnifyDialog(this, [this](bool reload) { EndUnification(reload); });
  if (!m_unifyTarget) return;
  EnableActions(false);
  m_unifying = true;
}

void CDesignDlg::EnableActions(bool enable) {
  for (UINT id : kActionRow)
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(enable);
}

void CDesignDlg::EndUnification(bool reload) {
  EnableActions(true);
  m_unifying = false;
  if (!reload || !m_session) return;
  ShowWindow(SW_HIDE);
  m_pageCells.RemoveAll();
  m_selectedCell = nullptr;
  DeleteCells();
  Tvx_AppInvoke24();
  m_session->ReloadBlocks();
  m_blocks = m_session->Blocks();
  CreateCells();
  FillPage();
  LayoutCells();
  ShowWindow(SW_SHOW);
  Redraw();
}

void CDesignDlg::OnSettings() {
  CSettingDlg dialog(this);
  dialog.SetValue(m_defaultAction);
  if (dialog.DoModal() != IDOK) return;
  m_defaultAction = dialog.GetValue();
  Tvx_SetCfgCmnInt(kDefaultActionKey, m_defaultAction);
}
