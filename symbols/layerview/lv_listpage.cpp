#include "layerview/lv_listpage.h"

#include <algorithm>
#include <cmath>

#include "layerview/lv_context.h"
#include "layerview/lv_drawobj.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_maindlg.h"
#include "layerview/lv_model.h"
#include "layerview/lv_settings.h"
#include "mfc/ui_events.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

constexpr wchar_t kBusy[] = L"処理中です。しばらくお待ちください。";
constexpr wchar_t kUpdating[] = L"画面の更新を行ないます";
constexpr wchar_t kCurrentCaption[] = L"現在画層:";
constexpr wchar_t kGroupOverview[] = L"画層グループ全体表示";
constexpr wchar_t kGroupCaption[] = L"グループ名:";
constexpr wchar_t kToOverview[] = L"グループ全体表示へ";
constexpr wchar_t kToMembers[] = L"グループ別表示へ";

using L = CLayerViewListDlg;

// The buttons of the page with their icons and tooltips; the three-state row has its own array.
struct ButtonDef {
  UINT id;
  int icon;
  const wchar_t* tip;
};
constexpr ButtonDef kButtons[] = {
    {L::kAddSelected, 190, L"選択画層をリストに追加"},
    {L::kAddDisplayed, 191, L"一覧画層をすべてリストに追加"},
    {L::kRemoveListSel, 192, L"選択画層をすべてリストから削除"},
    {L::kClearList, 193, L"リストを空にする"},
    {L::kApply, 223, nullptr},
    {L::kSetTarget, 190, nullptr},
    {L::kClearTarget, 192, nullptr},
    {L::kMoveToTarget, 177, L"オブジェクトを指定の画層に移動"},
    {L::kCopyToTarget, 179, L"オブジェクトを指定の画層に複写"},
    {L::kPurgeList, 180, L"画層のパージ"},
    {L::kNewLayer, 236, nullptr},
    {L::kGroupToggle, 233, nullptr},
    {L::kShowAll, 167, L"全表示"},
    {L::kHideAll, 166, L"全非表示"},
    {L::kRefresh, 201, L"最新の情報に更新"},
    {L::kPrevPage, 127, nullptr},
    {L::kNextPage, 128, nullptr},
};
constexpr UINT kStateIds[4] = {L::kStateVisible, L::kStateLock, L::kStateFreeze, L::kStatePlot};
constexpr int kStateIcons[4][3] = {{197, 167, 166}, {198, 164, 165}, {199, 162, 163}, {200, 195, 196}};
constexpr UINT kLabelIds[] = {L::kListTitle, L::kTargetTitle, L::kCaption, L::kDivisionLabel, L::kDivisionText,
                              L::kPageLabel};

// The copy starts once Ctrl is up. The key's state changes only with the input that follows, so
// that input is taken here too; when none is left, the key counts as released rather than being
// waited for for ever.
void WaitForCtrlRelease() {
  while (GetKeyState(VK_CONTROL) < 0) {
    tvx_pump_messages();
    if (GetKeyState(VK_CONTROL) >= 0) break;
    std::wstring verb;
    std::vector<std::wstring> args;
    if (!tvx_ui_next_event(verb, args)) break;
    tvx_ui_dispatch(verb, args);
  }
}

TvxDlgTemplate PageTemplate() {
  TvxDlgTemplate t;
  t.id = L::IDD;
  t.style = WS_CHILD | DS_CONTROL | DS_SETFONT | WS_CLIPCHILDREN;
  t.cx = 570;
  t.cy = 211;
  t.font = L"MS Shell Dlg";
  t.pointSize = 8;
  auto add = [&t](UINT id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
                  bool hidden = false, std::vector<std::wstring> lines = {}) {
    TvxDlgItem item{id, cls, text, style, x, y, cx, cy};
    item.hidden = hidden;
    item.lines = std::move(lines);
    t.items.push_back(item);
  };
  add(L::kListTitle, L"Static", L"処理画層リスト：", 0, 4, 4, 80, 8);
  add(L::kList, L"SysListView32", L"", LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 4,
      14, 82, 70);
  add(L::kAddSelected, L"Button", L"", BS_PUSHBUTTON, 88, 34, 13, 12);
  add(L::kAddDisplayed, L"Button", L"", BS_PUSHBUTTON, 102, 34, 13, 12);
  add(L::kRemoveListSel, L"Button", L"", BS_PUSHBUTTON, 88, 48, 13, 12);
  add(L::kClearList, L"Button", L"", BS_PUSHBUTTON, 102, 48, 13, 12);
  for (int i = 0; i < 4; ++i) add(kStateIds[i], L"Button", L"", BS_AUTO3STATE | BS_PUSHLIKE, 4 + 17 * i, 88, 16, 14);
  add(L::kApply, L"Button", L"適用", BS_PUSHBUTTON, 74, 88, 40, 14);
  add(L::kMoveToTarget, L"Button", L"", BS_PUSHBUTTON, 4, 106, 14, 12);
  add(L::kCopyToTarget, L"Button", L"", BS_PUSHBUTTON, 20, 106, 14, 12);
  add(L::kPurgeList, L"Button", L"", BS_PUSHBUTTON, 36, 106, 14, 12);
  add(L::kDecoration, L"Static", L"", SS_ICON, 56, 106, 10, 10);
  add(L::kTargetTitle, L"Static", L"ターゲット画層:", 0, 4, 122, 60, 8);
  add(L::kSetTarget, L"Button", L"", BS_PUSHBUTTON, 70, 120, 14, 10);
  add(L::kClearTarget, L"Button", L"", BS_PUSHBUTTON, 86, 120, 14, 10);
  add(L::kTargetFrame, L"Static", L"", SS_BLACKFRAME, 4, 132, 110, 78);
  add(L::kSplitter, L"Static", L"", 0, 117, 2, 3, 207, true);
  add(L::kSplitLimit, L"Static", L"", 0, 250, 2, 3, 10, true);
  add(L::kPaneArea, L"Static", L"", 0, 122, 18, 446, 192, true);
  add(L::kCaption, L"Static", L"現在画層：", SS_SUNKEN | SS_CENTERIMAGE, 122, 3, 150, 12);
  add(L::kNewLayer, L"Button", L"新規画層作成", BS_PUSHBUTTON, 276, 3, 66, 13);
  add(L::kGroupToggle, L"Button", kToMembers, BS_AUTOCHECKBOX | BS_PUSHLIKE, 346, 3, 76, 13, true);
  add(L::kSort, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 454, 3, 44, 40, false,
      {L"昇順", L"降順"});
  add(L::kShowAll, L"Button", L"", BS_PUSHBUTTON, 502, 3, 14, 13);
  add(L::kHideAll, L"Button", L"", BS_PUSHBUTTON, 517, 3, 14, 13);
  add(L::kRefresh, L"Button", L"", BS_PUSHBUTTON, 552, 3, 14, 13);
  add(L::kPurgeIcon, L"Static", L"", SS_ICON, 123, 197, 12, 12);
  add(L::kDivisionLabel, L"Static", L"分割", 0, 140, 200, 16, 8);
  // Ticks set one by one, not automatic ones, nor none: the stops are the ticks the page sets.
  add(L::kSlider, L"msctls_trackbar32", L"", TBS_BOTH | WS_TABSTOP, 158, 197, 80, 12);
  add(L::kDivisionText, L"Static", L"5×6", 0, 240, 200, 20, 8);
  add(L::kPrevPage, L"Button", L"", BS_PUSHBUTTON, 330, 197, 14, 11);
  add(L::kNextPage, L"Button", L"", BS_PUSHBUTTON, 346, 197, 14, 11);
  add(L::kPageLabel, L"Static", L"- Page:[1000/1000] -", SS_RIGHT, 470, 200, 96, 8);
  return t;
}

bool HasNamePrefix(const CString& name) {
  int dash = name.ReverseFind(L'-');
  return dash > 0 && dash < name.GetLength() - 1;
}

}  // namespace

int CLayerViewListDlg::PanesPerPage(int division) {
  static const int sizes[5] = {1, 4, 12, 20, 30};
  return division >= 0 && division <= 4 ? sizes[division] : 30;
}

const wchar_t* CLayerViewListDlg::DivisionText(int division) {
  static const wchar_t* texts[5] = {L"1×1", L"2×2", L"3×4", L"4×5", L"5×6"};
  return division >= 0 && division <= 4 ? texts[division] : texts[4];
}

CLayerViewListDlg::CLayerViewListDlg() {
  HINSTANCE inst = ModuleInstance();
  if (!tvx_find_dialog(inst, IDD)) tvx_register_dialog(inst ? tvx_module_file_name(inst) : L"", PageTemplate());
  Tvx_RegisterLayerPaneResources();
  m_pageBrush.CreateSolidBrush(m_pageColor);
}

CLayerViewListDlg::~CLayerViewListDlg() {
  ClearPanes();
  if (m_target) {
    delete m_target;
    m_target = nullptr;
  }
}

CMainLayerViewDlg* CLayerViewListDlg::GetMainDialog() const {
  return dynamic_cast<CMainLayerViewDlg*>(GetParent());
}

// ---- initialisation ----

BOOL CLayerViewListDlg::OnInitDialog() {
  if (!m_model || !m_settings) return FALSE;
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  m_tooltipButtons.RemoveAll();
  CLayerViewState* state = m_model->GetState();
  bool pending = state && state->GetOperation() != 0;

  m_list.SubclassDlgItem(kList, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect lr;
  m_list.GetClientRect(&lr);
  m_list.SetColumnWidth(0, lr.Width() - 4);
  if (pending) {
    CLayerGroupArray groups;
    state->AppendGroupsTo(groups);
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) m_list.AddGroup(groups[i]);
  }
  int b = 0;
  for (const ButtonDef& def : kButtons) {
    symbols::CTvxBtn& button = m_buttons[b++];
    button.SubclassDlgItem(def.id, this);
    button.SetIconIds(def.icon, 0);
    bool bottom = def.id == kPrevPage || def.id == kNextPage;
    button.SetBackBrushColor(bottom ? m_areaColor : m_pageColor);
    if (def.id == kApply || def.id == kGroupToggle) button.SetAlign(2);
    if (def.tip) {
      button.SetTooltipText(def.tip);
      m_tooltipButtons.Add(&button);
    }
  }
  for (int i = 0; i < 4; ++i) {
    m_states[i].SubclassDlgItem(kStateIds[i], this);
    m_states[i].SetIcons(kStateIcons[i][0], kStateIcons[i][1], kStateIcons[i][2]);
    m_states[i].SetBackBrushColor(m_pageColor);
    m_states[i].SetCheck(pending ? state->GetThreeState(i) : 0);
  }
  for (size_t i = 0; i < sizeof(kLabelIds) / sizeof(kLabelIds[0]); ++i) {
    m_labels[i].SubclassDlgItem(kLabelIds[i], this);
    bool bottom = kLabelIds[i] == kDivisionLabel || kLabelIds[i] == kDivisionText || kLabelIds[i] == kPageLabel;
    m_labels[i].SetBkColor(bottom ? m_areaColor : m_pageColor);
  }
  CaptureLayout();
  if (pending && state->GetTargetPane()) {
    m_target = new CLayerViewDlg;
    m_target->Setup(state->GetTargetPane(), m_model, m_settings, CLayerViewDlg::kTarget);
    if (m_target->Create(this)) {
      CRect frame = ControlRect(kTargetFrame);
      m_target->MoveWindow(&frame);
      m_target->ShowWindow(SW_SHOW);
    }
  }
  m_slider.SubclassDlgItem(kSlider, this);
  m_slider.SetRange(0, 400);
  m_slider.SetTickCount(5);
  m_slider.SetBkColor(m_areaColor);
  m_division = pending ? state->GetDivision() : m_settings->GetDivision();
  if (m_division < 0 || m_division > 4) m_division = 4;
  if (pending) m_pageNo = state->GetPage();
  m_slider.SetTickIndex(m_division);
  SetDlgItemText(kDivisionText, DivisionText(m_division));
  SetupSplitter();
  // Only one of the two is ever visible: the toggle takes the new-layer button's place.
  CRect nl = ControlRect(kNewLayer), tg = ControlRect(kGroupToggle);
  if (CWnd* toggle = GetDlgItem(kGroupToggle)) toggle->MoveWindow(nl.left, nl.top, tg.Width(), tg.Height());
  int sort = pending ? state->GetSortIndex() : m_settings->GetSort();
  SendDlgItemMessage(kSort, CB_SETCURSEL, sort == 1 ? 1 : 0);
  bool groupMode = pending ? state->GetDisplayCombo() == 1 : m_settings->GetGroupDisplay();
  if (CWnd* w = GetDlgItem(kNewLayer)) w->ShowWindow(groupMode ? SW_HIDE : SW_SHOW);
  if (CWnd* w = GetDlgItem(kGroupToggle)) w->ShowWindow(groupMode ? SW_SHOW : SW_HIDE);
  OnSplitterMoved(m_splitOffset, false);
  ShowGroupModeButtons(m_settings->GetGroupDisplay());
  if (pending) {
    RestoreState();
    AcDbObjectIdArray ids;
    state->AppendEntitiesTo(ids);
    if (!ids.isEmpty()) {
      CLayerPaneArray sources;
      for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) sources.Add(m_selection[i]->GetPane());
      m_clipboard.Set(ids, &sources);
    }
  } else {
    RebuildPanes(m_settings->GetGroupDisplay());
  }
  ShowPage();
  ArrangePanes();
  return TRUE;
}

void CLayerViewListDlg::OnDestroy() {
  if (m_target) {
    if (m_target->m_hWnd) m_target->DestroyWindow();
    delete m_target;
    m_target = nullptr;
  }
  ClearPanes();
  m_clipboard.Clear();
  m_font.Detach();
  CDialog::OnDestroy();
}

// ---- display modes ----

CLayerViewDlg* CLayerViewListDlg::NewPane(const CLayerGroup* group, int mode) {
  auto* pane = new CLayerViewDlg;
  CLayerPane record;
  record.SetGroup(group);
  record.SetOwnExtents(m_settings && m_settings->GetDefViewSize() == 1 ? 1 : 0);
  pane->Setup(&record, m_model, m_settings, mode);
  return pane;
}

void CLayerViewListDlg::ClearPanes() {
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i)
    if (m_page[i]->m_hWnd) {
      m_page[i]->ShowWindow(SW_HIDE);
      m_page[i]->DestroyWindow();
    }
  m_page.RemoveAll();
  m_display.RemoveAll();
  m_selection.RemoveAll();
  Tvx_DestroyPanes(m_all);
}

void CLayerViewListDlg::RebuildPanes(bool groupMode) {
  m_clipboard.Clear();
  symbols::CTvxBtn* toggle = GroupToggle();
  bool members = groupMode && toggle && toggle->GetCheck() == BST_CHECKED && GetSelectionKind() == 1;
  if (toggle && !members) toggle->SetCheck(BST_UNCHECKED);
  CLayerGroup shown;
  if (members) shown.CopyFrom(GetSingleSelection()->GetGroup());
  CString shownName = members ? GetSingleSelection()->GetName() : CString();
  ClearPanes();
  if (!groupMode) {
    BuildLayerPanes();
  } else if (!members) {
    BuildGroupPanes();
  } else {
    SetDlgItemText(kCaption, CString(kGroupCaption) + shownName);
    const auto& entries = shown.GetEntries();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
      if (entries[i]->IsExcluded()) continue;
      CLayerGroup single;
      single.AddLayer(entries[i], false);
      m_all.Add(NewPane(&single, CLayerViewDlg::kGrid));
      single.ClearEntries();
    }
    shown.ClearEntries();
  }
  m_display.Append(m_all);
  SortDisplay();
  m_selection.RemoveAll();
}

void CLayerViewListDlg::BuildLayerPanes() {
  if (!m_model) return;
  for (m_model->First(); !m_model->AtEnd(); m_model->Next()) {
    CLayerItem* entry = m_model->Current();
    if (!entry || entry->IsExcluded()) continue;
    CLayerGroup single;
    single.AddLayer(entry, false);
    m_all.Add(NewPane(&single, CLayerViewDlg::kGrid));
    single.ClearEntries();
  }
  UpdateCaptionForCurrent();
}

void CLayerViewListDlg::BuildGroupPanes() {
  SetDlgItemText(kCaption, kGroupOverview);
  if (!m_model) return;
  CArray<CLayerGroup*, CLayerGroup*> groups;
  for (m_model->First(); !m_model->AtEnd(); m_model->Next()) {
    CLayerItem* entry = m_model->Current();
    if (!entry || entry->IsExcluded() || !HasNamePrefix(entry->GetName())) continue;
    bool taken = false;
    for (INT_PTR i = 0; i < groups.GetSize() && !taken; ++i) taken = groups[i]->AddLayer(entry, true);
    if (taken) continue;
    auto* group = new CLayerGroup;
    group->AddLayer(entry, true);
    groups.Add(group);
  }
  for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
    m_all.Add(NewPane(groups[i], CLayerViewDlg::kGrid));
    groups[i]->ClearEntries();
    delete groups[i];
  }
}

void CLayerViewListDlg::BuildGroupMemberPanes() {
  RebuildPanes(true);
}

// The toggle is an owner-drawn button that keeps its own check: read and set it there, never
// through the button messages.
symbols::CTvxBtn* CLayerViewListDlg::GroupToggle() const {
  for (const symbols::CTvxBtn& b : m_buttons)
    if (b.m_hWnd && b.GetDlgCtrlID() == kGroupToggle) return const_cast<symbols::CTvxBtn*>(&b);
  return nullptr;
}

void CLayerViewListDlg::ShowGroupModeButtons(bool groupMode) {
  if (symbols::CTvxBtn* toggle = GroupToggle()) {
    toggle->SetCheck(BST_UNCHECKED);
    toggle->SetWindowText(kToMembers);
    toggle->ShowWindow(groupMode ? SW_SHOW : SW_HIDE);
  }
  if (CWnd* w = GetDlgItem(kNewLayer)) w->ShowWindow(groupMode ? SW_HIDE : SW_SHOW);
}

int CLayerViewListDlg::GetDisplayMode() const {
  CWnd* newLayer = GetDlgItem(kNewLayer);
  const symbols::CTvxBtn* toggle = GroupToggle();
  if (newLayer && newLayer->IsWindowVisible()) return 0;
  if (toggle && toggle->IsWindowVisible()) return toggle->GetCheck() == BST_CHECKED ? 2 : 1;
  return -1;
}

void CLayerViewListDlg::OnGroupToggle() {
  symbols::CTvxBtn* toggle = GroupToggle();
  if (!toggle) return;
  bool checked = toggle->GetCheck() == BST_CHECKED;
  if (!GetSingleSelection() && checked) {
    toggle->SetCheck(BST_UNCHECKED);
    return;
  }
  toggle->SetWindowText(checked ? kToOverview : kToMembers);
  if (CMainLayerViewDlg* main = GetMainDialog()) main->ResetSearchAndFilter();
  RebuildPanes(true);
  RefreshView();
}

void CLayerViewListDlg::UpdateCaptionForCurrent() {
  CString name;
  AcDbObjectId current = Tvx_CurrentLayerId();
  for (INT_PTR i = 0; i < m_all.GetSize(); ++i)
    if (m_all[i]->GetPane() && !m_all[i]->GetPane()->IsNameGroup() && m_all[i]->GetPane()->HasLayer(current))
      name = m_all[i]->GetName();
  SetDlgItemText(kCaption, CString(kCurrentCaption) + name);
}

// ---- filter, sort, pages ----

void CLayerViewListDlg::SortDisplay() {
  Tvx_SortPanes(m_display, SendDlgItemMessage(kSort, CB_GETCURSEL) == 1);
}

void CLayerViewListDlg::ApplyFilter(const AcLyLayerFilter* filter, const CString& pattern, bool byName) {
  m_display.RemoveAll();
  for (INT_PTR i = 0; i < m_all.GetSize(); ++i)
    if (m_all[i]->MatchesFilter(filter, pattern, byName)) m_display.Add(m_all[i]);
  SortDisplay();
  ClearSelection(nullptr);
}

void CLayerViewListDlg::SetSortIndex(int index) {
  SendDlgItemMessage(kSort, CB_SETCURSEL, index == 1 ? 1 : 0);
  SortDisplay();
  GoToSelectedPage();
  RefreshView();
}

void CLayerViewListDlg::RefreshView() {
  ShowPage();
  ArrangePanes();
  Invalidate();
  UpdateWindow();
  SetFocus();
}

int CLayerViewListDlg::GetPageCount() const {
  int s = PanesPerPage(m_division);
  int n = static_cast<int>(m_display.GetSize());
  return n / s + (n % s != 0 ? 1 : 0);
}

void CLayerViewListDlg::ShowPage() {
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i)
    if (m_page[i]->m_hWnd) {
      m_page[i]->ShowWindow(SW_HIDE);
      m_page[i]->DestroyWindow();
    }
  m_page.RemoveAll();
  int s = PanesPerPage(m_division);
  int n = static_cast<int>(m_display.GetSize());
  int count = GetPageCount();
  if (m_pageNo > count) m_pageNo = 1;
  if (m_pageNo < 1) m_pageNo = count;
  CString label;
  label.Format(L"- Page: [ %d / %d ] -", m_pageNo, count);
  SetDlgItemText(kPageLabel, label);
  m_first = s * (m_pageNo - 1);
  m_last = std::min(s * m_pageNo - 1, n - 1);
  CRect area = ControlRect(kPaneArea);
  for (int i = m_first; i <= m_last && i >= 0; ++i) {
    CLayerViewDlg* pane = m_display[i];
    if (!pane->Create(this)) continue;
    pane->MoveWindow(&area, FALSE);
    pane->ShowWindow(SW_HIDE);
    pane->RefreshStates();
    pane->SetHighlight(pane->GetHighlight());
    m_page.Add(pane);
  }
  int show = count >= 2 ? SW_SHOW : SW_HIDE;
  if (CWnd* w = GetDlgItem(kPrevPage)) w->ShowWindow(show);
  if (CWnd* w = GetDlgItem(kNextPage)) w->ShowWindow(show);
}

CRect CLayerViewListDlg::PaneArea() const {
  CRect area = ControlRect(kPaneArea);
  CRect icon = ControlRect(kPurgeIcon);
  area.left += 3;
  area.right -= 2;
  area.top += 1;
  area.bottom = icon.top - 1;
  return area;
}

void CLayerViewListDlg::ArrangePanes() {
  if (m_page.GetSize() == 0) return;
  CRect area = PaneArea();
  if (m_division == 0) {
    if (area.left >= 0 && area.top >= 0 && area.right >= 0 && area.bottom >= 0) m_page[0]->MoveWindow(&area);
    m_page[0]->ShowWindow(SW_SHOW);
    return;
  }
  static const int rows[5] = {1, 2, 3, 4, 5}, cols[5] = {1, 2, 4, 5, 6};
  int r = rows[m_division], c = cols[m_division];
  double cw = (area.Width() - (c - 1) * m_gapX) / c;
  double ch = (area.Height() - (r - 1) * m_gapY) / r;
  CRect rowFirst, prev;
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i) {
    CRect cell;
    if (i == 0) {
      cell.left = area.left;
      cell.top = area.top;
      cell.right = static_cast<int>(area.left + cw);
      cell.bottom = static_cast<int>(area.top + ch);
      rowFirst = cell;
    } else if (i % c == 0) {
      cell.left = rowFirst.left;
      cell.right = rowFirst.right;
      cell.top = static_cast<int>(rowFirst.bottom + m_gapY);
      cell.bottom = static_cast<int>(cell.top + ch);
      rowFirst = cell;
    } else {
      cell.left = static_cast<int>(prev.right + m_gapX);
      cell.right = static_cast<int>(cell.left + cw);
      cell.top = prev.top;
      cell.bottom = prev.bottom;
    }
    prev = cell;
    if (cell.left >= 0 && cell.top >= 0 && cell.right >= 0 && cell.bottom >= 0) {
      m_page[i]->MoveWindow(&cell);
      m_page[i]->Invalidate();
    }
  }
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i) m_page[i]->ShowWindow(SW_SHOW);
}

void CLayerViewListDlg::RepaintPagePanes() {
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i)
    if (m_page[i]->m_hWnd) m_page[i]->Invalidate();
  if (m_target && m_target->m_hWnd) m_target->Invalidate();
}

void CLayerViewListDlg::GoToSelectedPage() {
  if (m_page.GetSize() == 0) return;
  CLayerViewDlg* reference = nullptr;
  CLayerViewDlg* single = GetSingleSelection();
  for (INT_PTR i = 0; i < m_page.GetSize() && single; ++i)
    if (m_page[i] == single) reference = single;
  if (!reference) reference = m_page[0];
  for (INT_PTR i = 0; i < m_display.GetSize(); ++i)
    if (m_display[i] == reference) m_pageNo = static_cast<int>(i) / PanesPerPage(m_division) + 1;
}

void CLayerViewListDlg::OnPreviousPage() {
  CWnd* prev = GetDlgItem(kPrevPage);
  if (!prev || !prev->IsWindowVisible()) return;
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i)
    if (m_page[i]->m_hWnd && ::GetCapture() == m_page[i]->m_hWnd) return;
  --m_pageNo;
  ShowPage();
  ArrangePanes();
  Invalidate();
}

void CLayerViewListDlg::OnNextPage() {
  CWnd* prev = GetDlgItem(kPrevPage);
  if (!prev || !prev->IsWindowVisible()) return;
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i)
    if (m_page[i]->m_hWnd && ::GetCapture() == m_page[i]->m_hWnd) return;
  ++m_pageNo;
  ShowPage();
  ArrangePanes();
  Invalidate();
}

void CLayerViewListDlg::SetDivision(int division) {
  if (division < 0 || division > 4 || division == m_division) return;
  m_division = division;
  m_slider.SetTickIndex(division);
  SetDlgItemText(kDivisionText, DivisionText(division));
  GoToSelectedPage();
  RefreshView();
}

// ---- selection ----

void CLayerViewListDlg::SelectOnly(CLayerViewDlg* pane) {
  ClearSelection(pane);
  if (pane) m_selection.Add(pane);
}

void CLayerViewListDlg::SetPaneSelected(CLayerViewDlg* pane, bool add) {
  if (add) {
    m_selection.Add(pane);
    return;
  }
  for (INT_PTR i = m_selection.GetSize() - 1; i >= 0; --i)
    if (m_selection[i] == pane) m_selection.RemoveAt(i);
}

void CLayerViewListDlg::SelectRange(CLayerViewDlg* pane) {
  auto select = [this](CLayerViewDlg* p) {
    for (INT_PTR k = 0; k < m_selection.GetSize(); ++k)
      if (m_selection[k] == p) return;
    p->SetHighlight(true);
    m_selection.Add(p);
  };
  if (m_selection.GetSize() == 0) {
    for (INT_PTR i = 0; i < m_page.GetSize(); ++i) {
      select(m_page[i]);
      if (m_page[i] == pane) break;
    }
    return;
  }
  CLayerViewDlg* anchor = m_selection[m_selection.GetSize() - 1];
  INT_PTR from = -1, to = -1;
  for (INT_PTR i = 0; i < m_display.GetSize(); ++i) {
    if (m_display[i] == anchor) from = i;
    if (m_display[i] == pane) to = i;
  }
  if (from < 0 || to < 0) {
    select(pane);
    return;
  }
  INT_PTR step = from <= to ? 1 : -1;
  for (INT_PTR i = from;; i += step) {
    select(m_display[i]);
    if (i == to) break;
  }
}

void CLayerViewListDlg::ClearSelection(CLayerViewDlg* except) {
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i)
    if (m_selection[i] != except) m_selection[i]->SetHighlight(false);
  m_selection.RemoveAll();
}

void CLayerViewListDlg::SelectAll() {
  m_selection.RemoveAll();
  for (INT_PTR i = 0; i < m_display.GetSize(); ++i) {
    m_display[i]->SetHighlight(true);
    m_selection.Add(m_display[i]);
  }
}

void CLayerViewListDlg::DeselectAll() {
  ClearSelection(nullptr);
}

int CLayerViewListDlg::GetSelectionKind() const {
  INT_PTR n = m_selection.GetSize();
  return n == 0 ? 0 : n == 1 ? 1 : 2;
}

CLayerViewDlg* CLayerViewListDlg::GetSingleSelection() const {
  return m_selection.GetSize() == 1 ? m_selection[0] : nullptr;
}

void CLayerViewListDlg::ShowPrompt(const CString& text, int kind) {
  if (CMainLayerViewDlg* main = GetMainDialog()) main->SetPrompt(text, kind);
}

bool CLayerViewListDlg::Confirm(int bit) {
  CMainLayerViewDlg* main = GetMainDialog();
  return main ? main->Confirm(bit) : true;
}

void CLayerViewListDlg::Busy(bool on) {
  if (on) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ShowPrompt(kBusy, 0);
  } else {
    ShowPrompt(L"", 0);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  }
}

// ---- operations ----

void CLayerViewListDlg::AddSelectedToList() {
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) m_list.AddGroup(m_selection[i]->GetGroup());
}

void CLayerViewListDlg::AddDisplayedToList() {
  for (INT_PTR i = 0; i < m_display.GetSize(); ++i) m_list.AddGroup(m_display[i]->GetGroup());
}

bool CLayerViewListDlg::ApplyListStates() {
  if (!m_model) return false;
  m_model->PushUndoMark(1);
  Busy(true);
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = m_states[i].GetCheck();
  bool frozenCurrent = false;
  // State 1 of the visibility button is "on": the list's request 1 clears the off flag.
  if (!m_list.SetLayerStates(v[0], v[1], v[2], v[3], frozenCurrent)) {
    ShowPrompt(L"", 0);
    m_model->CancelLastUndoMark();
    return false;
  }
  for (INT_PTR i = 0; i < m_all.GetSize(); ++i) m_all[i]->RefreshStates();
  if (m_target) m_target->RefreshStates();
  Busy(false);
  m_model->EndUndoStep();
  if (frozenCurrent)
    if (CMainLayerViewDlg* main = GetMainDialog()) main->ShowCurrentLayerFreezeError();
  return true;
}

void CLayerViewListDlg::SetTargetFromSelection() {
  CLayerViewDlg* single = GetSingleSelection();
  if (!single) return;
  ClearTarget();
  m_target = NewPane(single->GetGroup(), CLayerViewDlg::kTarget);
  if (m_target->Create(this)) {
    CRect frame = ControlRect(kTargetFrame);
    m_target->MoveWindow(&frame);
    m_target->ShowWindow(SW_SHOW);
  }
}

void CLayerViewListDlg::ClearTarget() {
  if (!m_target) return;
  if (m_target->m_hWnd) m_target->DestroyWindow();
  delete m_target;
  m_target = nullptr;
}

void CLayerViewListDlg::RepaintAfterMove(bool onlySelected) {
  if (!m_model || !m_settings) return;
  m_model->AssignDrawObjects(m_settings->GetParentBlockLayer());
  UpdateAllExtents();
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i)
    if (!onlySelected || m_page[i]->GetHighlight()) m_page[i]->Invalidate();
  ShowPrompt(kUpdating, 0);
  if (m_target) m_target->Invalidate();
  ShowPrompt(L"", 0);
}

void CLayerViewListDlg::MoveListToTarget(bool copy) {
  if (!Confirm(copy ? 64 : 32) || !m_target || !m_model) return;
  CLayerGroupArray groups;
  m_list.CollectGroups(groups);
  if (groups.GetSize() == 0) return;
  m_model->PushUndoMark(GetDisplayMode() == 1 ? 2 : 0);
  Busy(true);
  if (copy)
    m_model->CopyLayerContents(groups, m_target->GetGroup());
  else
    m_model->MoveLayerContents(groups, m_target->GetGroup());
  RepaintAfterMove(false);
  Busy(false);
  m_model->EndUndoStep();
}

bool CLayerViewListDlg::PurgeSelected() {
  AcDbObjectIdArray ids;
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) {
    const CLayerGroup* group = m_selection[i]->GetGroup();
    if (!group) continue;
    for (INT_PTR j = 0; j < group->GetEntries().GetSize(); ++j)
      if (!ids.contains(group->GetEntries()[j]->GetLayerId())) ids.append(group->GetEntries()[j]->GetLayerId());
  }
  return PurgeIds(ids);
}

bool CLayerViewListDlg::PurgeIds(AcDbObjectIdArray ids) {
  if (!m_model || !m_model->GetLayerList()) return false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  ShowPrompt(L"情報の収集中です。しばらくお待ちください。", 0);
  AcDbObjectIdArray kept = ids;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db || db->purge(ids) != Acad::eOk) ids.setLogicalLength(0);
  AcDbObjectIdArray refused;
  for (int i = 0; i < kept.length(); ++i)
    if (!ids.contains(kept[i])) refused.append(kept[i]);
  CStringArray names;
  m_model->GetLayerNames(refused, names);
  RemovePanesOfLayers(ids);
  if (m_target && !m_target->ApplyUndoChanges(&ids, nullptr)) ClearTarget();
  m_list.RemoveLayers(ids);
  ShowPrompt(kBusy, 0);
  bool ok = m_model->PurgeLayers(ids, &m_clipboard);
  ShowPrompt(kUpdating, 0);
  GoToSelectedPage();
  RefreshView();
  ShowPrompt(L"", 0);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  CString text = L"パージを完了しました。";
  if (names.GetSize() > 0) {
    text += L"\r\n　下記の画層はパージ出来ません";
    for (INT_PTR i = 0; i < names.GetSize(); ++i) text += L"\r\n　・" + names[i];
  }
  MessageBox(text, L"－ 画層のパージ －", MB_OK | MB_ICONINFORMATION);
  return ok;
}

void CLayerViewListDlg::PurgeList() {
  if (!Confirm(128) || !m_model) return;
  m_model->PushUndoMark(2);
  AcDbObjectIdArray ids;
  m_list.CollectLayerIds(ids);
  PurgeIds(ids);
  m_model->EndUndoStep();
}

void CLayerViewListDlg::ShowAll(bool on) {
  if (!m_model) return;
  m_model->PushUndoMark(1);
  Busy(true);
  for (INT_PTR i = 0; i < m_display.GetSize(); ++i) m_display[i]->SetVisible(on);
  Busy(false);
  m_model->EndUndoStep();
}

void CLayerViewListDlg::MarkMove() {
  CLayerPaneArray panes;
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) panes.Add(m_selection[i]->GetPane());
  m_clipboard.SetSources(1, &panes);
}

void CLayerViewListDlg::MarkCopy() {
  CLayerPaneArray panes;
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) panes.Add(m_selection[i]->GetPane());
  m_clipboard.SetSources(2, &panes);
}

bool CLayerViewListDlg::CanPaste() const {
  CLayerViewDlg* single = GetSingleSelection();
  return single && m_clipboard.CanPaste() && single->GetGroup();
}

void CLayerViewListDlg::Paste() {
  if (!CanPaste() || !m_model) return;
  Busy(true);
  const CLayerGroup* destination = GetSingleSelection()->GetGroup();
  CLayerGroupArray sources;
  m_clipboard.GetSourceGroups(sources);
  bool move = m_clipboard.GetMode() == 1;
  if (m_clipboard.IsEmpty()) {
    move ? m_model->MoveLayerContents(sources, destination) : m_model->CopyLayerContents(sources, destination);
  } else {
    move ? m_model->MoveEntities(m_clipboard, sources, destination)
         : m_model->CopyEntities(m_clipboard, sources, destination);
  }
  if (move) m_clipboard.Clear();
  RepaintAfterMove(false);
  Busy(false);
}

void CLayerViewListDlg::ResetClipboard() {
  m_clipboard.Clear();
}

bool CLayerViewListDlg::MakeSelectionCurrent() {
  CLayerViewDlg* single = GetSingleSelection();
  if (!single || GetDisplayMode() == 1) return false;
  CLayerItem* entry = single->GetSingleLayer();
  if (!entry) return false;
  if (entry->IsFrozen() || entry->GetName().Find(L'|') >= 0) {
    MessageBox(L"選択した画層を現在の画層にする事はできません。\r\n 次の画層を現在の画層にする事はできません。\r\n"
               L"　・外部参照の従属画層\r\n　・フリーズ画層",
               L"画層 - 現在の画層にできません", MB_OK | MB_ICONERROR);
    return false;
  }
  Tvx_MakePaneLayerCurrent(m_all, entry->GetLayerId(), false);
  if (GetDisplayMode() == 0) SetDlgItemText(kCaption, CString(kCurrentCaption) + entry->GetName());
  return true;
}

namespace {
void ApplyState(CLayerViewDlg* pane, int kind, int value) {
  switch (kind) {
    case 0:
      pane->SetVisible(value != 0);
      break;
    case 1:
      pane->SetLocked(value != 0);
      break;
    case 2:
      pane->SetFrozen(value != 0);
      break;
    default:
      pane->SetPlottable(value != 0);
      break;
  }
}
}  // namespace

void CLayerViewListDlg::SetStateOfSelection(CLayerViewDlg* except, int kind, int value) {
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i)
    if (m_selection[i] != except) ApplyState(m_selection[i], kind, value);
}

void CLayerViewListDlg::SetStateOfOthers(int kind, int value, CLayerViewDlg* pane) {
  if (!m_model || !m_model->GetLayerList()) return;
  AcDbObjectIdArray inner;
  auto take = [&inner](const CLayerViewDlg* p) {
    const CLayerGroup* g = p ? p->GetGroup() : nullptr;
    if (!g) return;
    for (INT_PTR j = 0; j < g->GetEntries().GetSize(); ++j)
      if (!inner.contains(g->GetEntries()[j]->GetLayerId())) inner.append(g->GetEntries()[j]->GetLayerId());
  };
  auto selected = [this](const CLayerViewDlg* p) {
    for (INT_PTR k = 0; k < m_selection.GetSize(); ++k)
      if (m_selection[k] == p) return true;
    return false;
  };
  if (pane)
    take(pane);
  else
    for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) take(m_selection[i]);
  for (INT_PTR i = 0; i < m_all.GetSize(); ++i) {
    CLayerViewDlg* other = m_all[i];
    if (pane ? other == pane : selected(other)) continue;
    ApplyState(other, kind, value);
    take(other);
  }
  CLayerList* layers = m_model->GetLayerList();
  for (int i = 0; i < layers->GetCount(); ++i) {
    CLayerItem* entry = layers->GetAt(i);
    if (inner.contains(entry->GetLayerId())) continue;
    CLayerGroup temp;
    temp.AddLayer(entry, false);
    switch (kind) {
      case 0:
        temp.SetOff(value == 0);
        break;
      case 1:
        temp.SetLocked(value != 0);
        break;
      case 2:
        temp.SetFrozen(value != 0);
        break;
      default:
        temp.SetPlottable(value != 0);
        break;
    }
    temp.ClearEntries();
  }
}

void CLayerViewListDlg::ShowOnlySelected(CLayerViewDlg* pane) {
  if (!pane) SetStateOfSelection(nullptr, 0, 1);
  SetStateOfOthers(0, 0, pane);
}

void CLayerViewListDlg::HideOnlySelected(CLayerViewDlg* pane) {
  if (!pane) SetStateOfSelection(nullptr, 0, 0);
  SetStateOfOthers(0, 1, pane);
}

void CLayerViewListDlg::OnPaneDoubleClick(CLayerViewDlg* pane) {
  if (!pane || !m_settings) return;
  SelectOnly(pane);
  CMainLayerViewDlg* main = GetMainDialog();
  switch (m_settings->GetDoubleClickAction()) {
    case 1:
      pane->SetVisible(true);
      ShowOnlySelected(pane);
      break;
    case 2:
      pane->SetVisible(false);
      HideOnlySelected(pane);
      break;
    case 3:
      pane->SetVisible(true);
      break;
    case 4:
      pane->SetVisible(false);
      break;
    case 5:
      if (main) main->OpenLayerProperties(pane);
      return;
    default:
      return;
  }
  if (main) main->SaveStateAndClose();
}

// ---- drag and drop ----

CLayerViewDlg* CLayerViewListDlg::CreateDragPane(CWnd* parent) {
  MarkMove();
  CLayerGroup temp;
  AcDbObjectIdArray ids;
  m_clipboard.GetEntities(ids);
  if (ids.isEmpty()) {
    for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) temp.AddGroupLayers(m_selection[i]->GetGroup());
  } else if (m_model) {
    m_model->AddPartialObjects(ids, &temp);
  }
  CLayerViewDlg* pane = NewPane(&temp, CLayerViewDlg::kDragImage);
  temp.ClearEntries();
  if (!pane->Create(parent)) {
    delete pane;
    return nullptr;
  }
  pane->SetWindowPos(nullptr, 0, 0, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  return pane;
}

bool CLayerViewListDlg::ShowDragHint(CPoint screen, CRect& target) {
  ShowPrompt(L"", 0);
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i) {
    CRect r;
    m_page[i]->GetWindowRect(&r);
    if (!r.PtInRect(screen)) continue;
    target = r;
    if (m_page[i]->GetHighlight()) return false;
    ShowPrompt(GetKeyState(VK_CONTROL) < 0 ? L"この画層へ図形をコピーします" : L"この画層へ図形を移動します", 0);
    return true;
  }
  if (!m_clipboard.IsEmpty()) return false;
  struct Place {
    UINT id;
    const wchar_t* text;
  } places[] = {{kList, L"処理画層リストに登録します。"},
                {kPurgeIcon, L"画層のパージを行ないます。"},
                {kTargetFrame, L"ターゲット画層に登録します。"}};
  for (const Place& p : places) {
    CWnd* w = GetDlgItem(p.id);
    if (!w) continue;
    CRect r;
    w->GetWindowRect(&r);
    if (!r.PtInRect(screen)) continue;
    if (p.id == kTargetFrame && GetSelectionKind() != 1) return false;
    target = r;
    ShowPrompt(p.text, 0);
    return true;
  }
  return false;
}

int CLayerViewListDlg::GetDropKind(CPoint screen) {
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i) {
    CRect r;
    m_page[i]->GetWindowRect(&r);
    if (!r.PtInRect(screen)) continue;
    if (m_page[i]->GetHighlight()) return 0;
    return GetKeyState(VK_CONTROL) < 0 ? 2 : 1;
  }
  m_clipboard.SetMode(0);
  if (!m_clipboard.IsEmpty()) return 0;
  auto over = [this, screen](UINT id) {
    CWnd* w = GetDlgItem(id);
    CRect r;
    if (w) w->GetWindowRect(&r);
    return w && r.PtInRect(screen);
  };
  if (over(kList)) return 4;
  if (over(kPurgeIcon)) return 3;
  if (over(kTargetFrame) && GetSelectionKind() == 1) return 5;
  return 0;
}

void CLayerViewListDlg::DropSelection(CPoint screen) {
  int kind = GetDropKind(screen);
  if (kind == 0 || !m_model) return;
  static const int bits[6] = {0, 1, 2, 4, 8, 16};
  if (!Confirm(bits[kind])) return;
  ShowPrompt(L"", 0);
  if (kind == 4) {
    AddSelectedToList();
    return;
  }
  if (kind == 3) {
    m_model->PushUndoMark(2);
    if (PurgeSelected())
      m_model->EndUndoStep();
    else
      m_model->CancelLastUndoMark();
    return;
  }
  if (kind == 5) {
    SetTargetFromSelection();
    return;
  }
  CLayerViewDlg* destination = nullptr;
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i) {
    CRect r;
    m_page[i]->GetWindowRect(&r);
    if (r.PtInRect(screen)) destination = m_page[i];
  }
  if (!destination) return;
  m_model->PushUndoMark(GetDisplayMode() == 1 ? 2 : 0);
  Busy(true);
  CLayerGroupArray sources;
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) sources.Add(m_selection[i]->GetGroup());
  bool ok;
  if (kind == 2) {
    ShowPrompt(L"Ctrlキーを放してください。", 1);
    WaitForCtrlRelease();
    ShowPrompt(kBusy, 0);
    ok = m_clipboard.IsEmpty() ? m_model->CopyLayerContents(sources, destination->GetGroup())
                               : m_model->CopyEntities(m_clipboard, sources, destination->GetGroup());
    m_clipboard.SetMode(0);
  } else {
    ok = m_clipboard.IsEmpty() ? m_model->MoveLayerContents(sources, destination->GetGroup())
                               : m_model->MoveEntities(m_clipboard, sources, destination->GetGroup());
    m_clipboard.Clear();
  }
  if (ok)
    m_model->EndUndoStep();
  else
    m_model->CancelLastUndoMark();
  RepaintAfterMove(m_settings && m_settings->GetParentBlockLayer());
  destination->Invalidate();
  Busy(false);
}

// ---- state around a CAD operation, settings, updates ----

void CLayerViewListDlg::SaveState() {
  CLayerViewState* state = m_model ? m_model->GetState() : nullptr;
  if (!state) return;
  CLayerGroupArray groups;
  m_list.CollectGroups(groups);
  state->SetGroups(groups);
  state->SetTargetPane(m_target ? m_target->GetPane() : nullptr);
  for (int i = 0; i < 4; ++i) state->SetThreeState(i, m_states[i].GetCheck());
  state->SetPage(m_pageNo);
  state->SetDivision(m_division);
  const symbols::CTvxBtn* toggle = GroupToggle();
  state->SetGroupToggle(toggle && toggle->GetCheck() == BST_CHECKED ? 1 : 0);
  state->SetSortIndex(static_cast<int>(SendDlgItemMessage(kSort, CB_GETCURSEL)));
  auto records = [](const CLayerViewDlgArray& panes) {
    CLayerPaneArray out;
    for (INT_PTR i = 0; i < panes.GetSize(); ++i) out.Add(panes[i]->GetPane());
    return out;
  };
  state->SetAllPanes(records(m_all));
  state->SetSelectedPanes(records(m_selection));
  state->SetDisplayPanes(records(m_display));
  CString caption;
  GetDlgItemText(kCaption, caption);
  state->SetCaption(caption);
}

void CLayerViewListDlg::RestoreState() {
  CLayerViewState* state = m_model ? m_model->GetState() : nullptr;
  if (!state) return;
  if (symbols::CTvxBtn* toggle = GroupToggle()) {
    bool checked = state->GetGroupToggle() != 0;
    toggle->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
    toggle->SetWindowText(checked ? kToOverview : kToMembers);
  }
  CString caption;
  state->GetCaption(caption);
  SetDlgItemText(kCaption, caption);
  ClearPanes();
  const CLayerPaneArray& all = state->GetAllPanes();
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    auto* pane = new CLayerViewDlg;
    pane->Setup(all[i], m_model, m_settings, CLayerViewDlg::kGrid);
    m_all.Add(pane);
  }
  const CLayerPaneArray& display = state->GetDisplayPanes();
  const CLayerPaneArray& selected = state->GetSelectedPanes();
  for (INT_PTR i = 0; i < display.GetSize(); ++i) {
    CString name;
    display[i]->GetGroupName(name);
    CLayerViewDlg* match = nullptr;
    for (INT_PTR j = 0; j < m_all.GetSize() && !match; ++j)
      if (m_all[j]->GetName().CompareNoCase(name) == 0) match = m_all[j];
    if (!match) continue;
    m_display.Add(match);
    for (INT_PTR k = 0; k < selected.GetSize(); ++k) {
      CString s;
      selected[k]->GetGroupName(s);
      if (s.CompareNoCase(name) == 0) {
        match->SetHighlight(true);
        m_selection.Add(match);
        break;
      }
    }
  }
}

void CLayerViewListDlg::SaveSettings() {
  if (!m_settings) return;
  m_settings->SetListSplit(m_barMade ? m_bar.GetOffset() : m_splitOffset);
  m_settings->SetDivision(m_division);
  m_settings->SetSort(static_cast<int>(SendDlgItemMessage(kSort, CB_GETCURSEL)));
}

void CLayerViewListDlg::ApplyExcludedLayers() {
  if (!m_model || !m_settings || !m_model->GetLayerList()) return;
  CStringArray excluded, changed;
  m_settings->GetExcludedLayers(excluded);
  CLayerList* layers = m_model->GetLayerList();
  for (int i = 0; i < layers->GetCount(); ++i) {
    CLayerItem* entry = layers->GetAt(i);
    bool now = false;
    for (INT_PTR k = 0; k < excluded.GetSize() && !now; ++k) now = entry->GetName().CompareNoCase(excluded[k]) == 0;
    if (now == entry->IsExcluded()) continue;
    entry->SetExcluded(now);
    changed.Add(entry->GetName());
  }
  if (changed.GetSize() == 0) return;
  m_list.RemoveGroupsWithNames(changed);
  if (m_target) {
    bool hit = !m_target->GetGroup();
    if (!hit)
      for (INT_PTR j = 0; j < m_target->GetGroup()->GetEntries().GetSize() && !hit; ++j)
        for (INT_PTR k = 0; k < changed.GetSize() && !hit; ++k)
          hit = m_target->GetGroup()->GetEntries()[j]->GetName().CompareNoCase(changed[k]) == 0;
    if (hit) ClearTarget();
  }
  CMainLayerViewDlg* main = GetMainDialog();
  RebuildPanes(main && main->IsGroupClassification());
  m_pageNo = 1;
  if (main) main->ApplyFilter(false);
  RefreshView();
}

void CLayerViewListDlg::AddPaneForLayer(CLayerItem* entry, bool matches) {
  if (!entry) return;
  CLayerGroup single;
  single.AddLayer(entry, false);
  CLayerViewDlg* pane = NewPane(&single, CLayerViewDlg::kGrid);
  single.ClearEntries();
  m_all.Add(pane);
  if (!matches) return;
  m_display.Add(pane);
  RefreshView();
}

void CLayerViewListDlg::RefreshSelectedPane() {
  if (CLayerViewDlg* single = GetSingleSelection()) {
    if (single->GetGroup()) single->GetGroup()->FollowLayerName();
    single->RefreshStates();
  }
  if (m_target) m_target->RefreshStates();
}

void CLayerViewListDlg::UpdateAllExtents() {
  for (INT_PTR i = 0; i < m_all.GetSize(); ++i) m_all[i]->UpdateExtents();
  if (m_target) m_target->UpdateExtents();
}

void CLayerViewListDlg::RemovePanesOfLayers(const AcDbObjectIdArray& layers) {
  for (INT_PTR i = m_all.GetSize() - 1; i >= 0; --i) {
    CLayerViewDlg* pane = m_all[i];
    if (pane->ApplyUndoChanges(&layers, nullptr)) continue;
    for (CLayerViewDlgArray* list : {&m_page, &m_display, &m_selection})
      for (INT_PTR k = list->GetSize() - 1; k >= 0; --k)
        if ((*list)[k] == pane) list->RemoveAt(k);
    m_all.RemoveAt(i);
    if (pane->m_hWnd) pane->DestroyWindow();
    delete pane;
  }
}

void CLayerViewListDlg::RebuildDisplayFromAll() {
  CMainLayerViewDlg* main = GetMainDialog();
  m_display.RemoveAll();
  for (INT_PTR i = 0; i < m_all.GetSize(); ++i)
    if (!main || main->PaneMatchesFilter(m_all[i])) m_display.Add(m_all[i]);
  SortDisplay();
}

void CLayerViewListDlg::AddPanesForLayers(const CArray<CLayerItem*, CLayerItem*>& added) {
  int mode = GetDisplayMode();
  if (mode == 0) {
    for (INT_PTR i = 0; i < added.GetSize(); ++i) AddPaneForLayer(added[i], false);
    RebuildDisplayFromAll();
  } else if (mode == 1) {
    for (INT_PTR i = 0; i < added.GetSize(); ++i) {
      CLayerItem* entry = added[i];
      if (!HasNamePrefix(entry->GetName())) continue;
      CString prefix = Tvx_LayerNamePrefix(entry->GetName());
      CLayerViewDlg* owner = nullptr;
      for (INT_PTR j = 0; j < m_all.GetSize() && !owner; ++j)
        if (m_all[j]->GetName().CompareNoCase(prefix) == 0) owner = m_all[j];
      if (owner && owner->GetGroup()) {
        owner->GetGroup()->AddLayer(entry, true);
      } else {
        CLayerGroup group;
        group.AddLayer(entry, true);
        m_all.Add(NewPane(&group, CLayerViewDlg::kGrid));
        group.ClearEntries();
      }
    }
    RebuildDisplayFromAll();
  } else if (mode == 2) {
    CString caption;
    GetDlgItemText(kCaption, caption);
    CString shown = caption.Mid(6);
    // A layer of another group is skipped; the display list is rebuilt all the same.
    for (INT_PTR i = 0; i < added.GetSize(); ++i) {
      if (Tvx_LayerNamePrefix(added[i]->GetName()).CompareNoCase(shown) != 0) continue;
      AddPaneForLayer(added[i], false);
    }
    RebuildDisplayFromAll();
  }
}

void CLayerViewListDlg::OnLayersRestored(int kind, CLayerList* removed, CLayerList* added,
                                         const AcLyLayerFilter* filter, const CString& pattern, bool byName) {
  (void)kind;
  (void)filter;
  (void)pattern;
  (void)byName;
  if (removed || added) {
    AcDbObjectIdArray gone;
    CArray<CLayerItem*, CLayerItem*> came;
    if (removed)
      for (int i = 0; i < removed->GetCount(); ++i) gone.append(removed->GetAt(i)->GetLayerId());
    if (added)
      for (int i = 0; i < added->GetCount(); ++i) came.Add(added->GetAt(i));
    m_list.Refresh(removed ? &gone : nullptr, added ? &came : nullptr);
    if (m_target && !m_target->ApplyUndoChanges(removed ? &gone : nullptr, added ? &came : nullptr)) ClearTarget();
    RemovePanesOfLayers(gone);
    AddPanesForLayers(came);
    GoToSelectedPage();
    RefreshView();
  }
  m_clipboard.Clear();
  for (INT_PTR i = 0; i < m_all.GetSize(); ++i) m_all[i]->RefreshStates();
  if (m_target) m_target->RefreshStates();
  UpdateAllExtents();
  RepaintPagePanes();
  if (GetDisplayMode() == 0) UpdateCaptionForCurrent();
}

// ---- layout and splitter ----

CRect CLayerViewListDlg::ControlRect(UINT id) const {
  CRect r;
  if (CWnd* w = GetDlgItem(id)) {
    w->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

void CLayerViewListDlg::MoveControl(UINT id, int dx, int dy, int dw) {
  CWnd* w = GetDlgItem(id);
  if (!w) return;
  CRect r = ControlRect(id);
  w->MoveWindow(r.left + dx, r.top + dy, r.Width() + dw, r.Height());
}

void CLayerViewListDlg::CaptureLayout() {
  CRect client;
  GetClientRect(&client);
  CRect area = ControlRect(kPaneArea), list = ControlRect(kList), states = ControlRect(kStateVisible);
  CRect frame = ControlRect(kTargetFrame), title = ControlRect(kTargetTitle), label = ControlRect(kDivisionLabel);
  m_margins.areaRight = client.right - area.right;
  m_margins.areaBottom = client.bottom - area.bottom;
  m_margins.pageButton = ControlRect(kPrevPage).Size();
  m_margins.labelLeft = label.left - area.left;
  m_margins.labelBottom = area.bottom - label.bottom;
  m_margins.listToStates = states.top - list.bottom;
  m_margins.listToFrame = frame.top - list.bottom;
  m_margins.titleToFrame = frame.top - title.top;
  m_margins.gap1314 = ControlRect(kAddDisplayed).left - ControlRect(kAddSelected).right;
  m_margins.gap1315 = ControlRect(kRemoveListSel).top - ControlRect(kAddSelected).bottom;
  m_margins.gap1319 = ControlRect(kClearTarget).left - ControlRect(kSetTarget).right;
  m_margins.gap1334 = ControlRect(kRefresh).left - ControlRect(kHideAll).right;
  m_margins.gap1404 = ControlRect(kShowAll).left - ControlRect(kSort).right;
  m_margins.captured = true;
}

void CLayerViewListDlg::UpdateLayout() {
  if (!m_margins.captured || !GetDlgItem(kPaneArea)) return;
  CRect client;
  GetClientRect(&client);
  CRect area = ControlRect(kPaneArea);
  area.right = client.right - m_margins.areaRight;
  area.bottom = client.bottom - m_margins.areaBottom;
  GetDlgItem(kPaneArea)->MoveWindow(&area);
  int mid = area.left + area.Width() / 2;
  CSize pb = m_margins.pageButton;
  GetDlgItem(kPrevPage)->MoveWindow(mid - 2 - pb.cx, area.bottom - 1 - pb.cy, pb.cx, pb.cy);
  GetDlgItem(kNextPage)->MoveWindow(mid + 2, area.bottom - 1 - pb.cy, pb.cx, pb.cy);
  CRect label = ControlRect(kDivisionLabel);
  label.OffsetRect(area.left + m_margins.labelLeft - label.left, area.bottom - m_margins.labelBottom - label.bottom);
  GetDlgItem(kDivisionLabel)->MoveWindow(&label);
  CRect slider = ControlRect(kSlider);
  slider.OffsetRect(label.right - slider.left, area.bottom - 1 - slider.bottom);
  GetDlgItem(kSlider)->MoveWindow(&slider);
  CRect text = ControlRect(kDivisionText);
  text.OffsetRect(slider.right - text.left, label.top - text.top);
  GetDlgItem(kDivisionText)->MoveWindow(&text);
  CRect page = ControlRect(kPageLabel);
  page.OffsetRect(area.right - m_margins.labelLeft - page.right, label.bottom - page.bottom);
  GetDlgItem(kPageLabel)->MoveWindow(&page);
  CRect icon = ControlRect(kPurgeIcon);
  icon.OffsetRect(area.left + 1 - icon.left, area.bottom - 1 - icon.bottom);
  GetDlgItem(kPurgeIcon)->MoveWindow(&icon);
  if (m_barMade) {
    CRect bar;
    m_bar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    m_bar.MoveWindow(bar.left, bar.top, bar.Width(), area.bottom - bar.top);
  }
  CRect list = ControlRect(kList);
  list.bottom = area.top + 6 * (area.Height() - m_margins.listToFrame) / 10;
  m_list.MoveWindow(&list);
  int shift = list.bottom + m_margins.listToStates - ControlRect(kStateVisible).top;
  for (UINT id : {kStateVisible, kStateLock, kStateFreeze, kStatePlot, kApply, kMoveToTarget, kCopyToTarget,
                  kPurgeList, kDecoration}) {
    CRect r = ControlRect(id);
    r.OffsetRect(0, shift);
    GetDlgItem(id)->MoveWindow(&r);
  }
  CRect frame = ControlRect(kTargetFrame);
  frame.top = list.bottom + m_margins.listToFrame;
  frame.bottom = area.bottom + 1;
  GetDlgItem(kTargetFrame)->MoveWindow(&frame);
  if (m_target && m_target->m_hWnd) m_target->MoveWindow(&frame);
  CRect title = ControlRect(kTargetTitle);
  title.OffsetRect(0, frame.top - m_margins.titleToFrame - title.top);
  GetDlgItem(kTargetTitle)->MoveWindow(&title);
  CRect a = ControlRect(kAddSelected), b = ControlRect(kAddDisplayed);
  int blockW = a.Width() + m_margins.gap1314 + b.Width();
  int blockH = a.Height() * 2 + m_margins.gap1315;
  int bx = list.right + 2, by = list.top + list.Height() / 2 - blockH / 2;
  (void)blockW;
  GetDlgItem(kAddSelected)->MoveWindow(bx, by, a.Width(), a.Height());
  GetDlgItem(kAddDisplayed)->MoveWindow(bx + a.Width() + m_margins.gap1314, by, b.Width(), b.Height());
  GetDlgItem(kRemoveListSel)->MoveWindow(bx, by + a.Height() + m_margins.gap1315, a.Width(), a.Height());
  GetDlgItem(kClearList)->MoveWindow(bx + a.Width() + m_margins.gap1314, by + a.Height() + m_margins.gap1315,
                                     b.Width(), b.Height());
  CRect s = ControlRect(kSetTarget), c = ControlRect(kClearTarget);
  int pair = s.Width() + m_margins.gap1319 + c.Width();
  int px = frame.left + frame.Width() / 2 - pair / 2;
  GetDlgItem(kSetTarget)->MoveWindow(px, title.top, s.Width(), s.Height());
  GetDlgItem(kClearTarget)->MoveWindow(px + s.Width() + m_margins.gap1319, title.top, c.Width(), c.Height());
  CRect refresh = ControlRect(kRefresh);
  refresh.OffsetRect(area.right - refresh.right, 0);
  GetDlgItem(kRefresh)->MoveWindow(&refresh);
  CRect hide = ControlRect(kHideAll);
  hide.OffsetRect(refresh.left - m_margins.gap1334 - hide.right, 0);
  GetDlgItem(kHideAll)->MoveWindow(&hide);
  CRect show = ControlRect(kShowAll);
  show.OffsetRect(hide.left - show.right, 0);
  GetDlgItem(kShowAll)->MoveWindow(&show);
  CRect sort = ControlRect(kSort);
  sort.OffsetRect(show.left - m_margins.gap1404 - sort.right, 0);
  GetDlgItem(kSort)->MoveWindow(&sort);
}

void CLayerViewListDlg::SetupSplitter() {
  CRect place = ControlRect(kSplitter), limit = ControlRect(kSplitLimit);
  m_bar.CreateBar(WS_CHILD | WS_VISIBLE, place, this, kSplitter);
  m_barMade = m_bar.m_hWnd != nullptr;
  int range = limit.right - place.right;
  if (range < 0) range = 0;
  m_bar.SetRange(0, range);
  int offset = m_settings ? m_settings->GetListSplit() : 0;
  if (offset > range) offset = range;
  if (offset < 0) offset = 0;
  m_splitOffset = offset;
  m_bar.CenterOn(CPoint(place.left + place.Width() / 2 + offset, place.top));
}

void CLayerViewListDlg::OnSplitterMoved(int d, bool fromBar) {
  for (UINT id : {kList, kTargetFrame, kApply}) MoveControl(id, 0, 0, d);
  if (m_target && m_target->m_hWnd) {
    CRect r;
    m_target->GetWindowRect(&r);
    ScreenToClient(&r);
    m_target->MoveWindow(r.left, r.top, r.Width() + d, r.Height());
  }
  if (CWnd* area = GetDlgItem(kPaneArea)) {
    CRect r = ControlRect(kPaneArea);
    area->MoveWindow(r.left + d, r.top, r.Width() - d, r.Height());
  }
  CRect lr;
  m_list.GetWindowRect(&lr);
  m_list.SetColumnWidth(0, lr.Width() - 4);
  for (UINT id : {kAddSelected, kAddDisplayed, kRemoveListSel, kClearList, kSetTarget, kClearTarget, kCaption,
                  kNewLayer, kGroupToggle, kDivisionLabel, kDivisionText, kSlider, kPurgeIcon})
    MoveControl(id, d, 0, 0);
  int half = d / 2;
  for (UINT id : {kPrevPage, kNextPage, kDecoration}) MoveControl(id, half, 0, 0);
  if (!fromBar) return;
  for (INT_PTR i = 0; i < m_page.GetSize(); ++i) m_page[i]->ShowWindow(SW_HIDE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  ArrangePanes();
}

// ---- messages ----

BOOL CLayerViewListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  UINT code = HIWORD(wParam);
  if (id == kSort && code == CBN_SELCHANGE) {
    SortDisplay();
    GoToSelectedPage();
    RefreshView();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  // The buttons turn their own states over before the page reads them.
  LRESULT reflected = 0;
  if (lParam && ReflectToChild(WM_COMMAND, wParam, lParam, &reflected)) return TRUE;
  CMainLayerViewDlg* main = GetMainDialog();
  switch (id) {
    case kAddSelected:
      AddSelectedToList();
      return TRUE;
    case kAddDisplayed:
      AddDisplayedToList();
      return TRUE;
    case kRemoveListSel:
      m_list.DeleteSelected();
      return TRUE;
    case kClearList:
      m_list.DeleteAll();
      return TRUE;
    case kApply:
      ApplyListStates();
      return TRUE;
    case kSetTarget:
      SetTargetFromSelection();
      return TRUE;
    case kClearTarget:
      ClearTarget();
      return TRUE;
    case kMoveToTarget:
      MoveListToTarget(false);
      return TRUE;
    case kCopyToTarget:
      MoveListToTarget(true);
      return TRUE;
    case kPurgeList:
      PurgeList();
      return TRUE;
    case kShowAll:
      ShowAll(true);
      return TRUE;
    case kHideAll:
      ShowAll(false);
      return TRUE;
    case kNewLayer:
      if (main) main->OpenLayerProperties(nullptr);
      return TRUE;
    case kGroupToggle:
      OnGroupToggle();
      return TRUE;
    case kRefresh:
      if (main) main->ApplyFilter(false);
      RefreshView();
      return TRUE;
    case kPrevPage:
      OnPreviousPage();
      return TRUE;
    case kNextPage:
      OnNextPage();
      return TRUE;
    default:
      // The three-state buttons keep their states for 適用; Enter and Escape never close the page.
      return TRUE;
  }
}

BOOL CLayerViewListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == kSplitter && header->code == CSplitterFrameBar::kNotifyCode) {
    OnSplitterMoved(reinterpret_cast<CSplitterFrameBar::Notification*>(lParam)->distance, true);
    return TRUE;
  }
  if (header && header->idFrom == kSlider && header->code == NM_RELEASEDCAPTURE) {
    int pos = m_slider.GetPos();
    int division = (pos + 50) / 100;
    SetDivision(std::clamp(division, 0, 4));
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CLayerViewListDlg::PreTranslateMessage(MSG* msg) {
  for (INT_PTR i = 0; i < m_tooltipButtons.GetSize(); ++i) m_tooltipButtons[i]->PreTranslateMessage(msg);
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_LEFT:
        OnPreviousPage();
        return TRUE;
      case VK_RIGHT:
        OnNextPage();
        return TRUE;
      case VK_RETURN:
      case VK_ESCAPE:
        return TRUE;
      case 'A':
        if (GetKeyState(VK_CONTROL) < 0) {
          if (IsWindowVisible()) SelectAll();
          return TRUE;
        }
        break;
      default:
        break;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

void CLayerViewListDlg::OnPaint() {
  CPaintDC dc(this);
  CRect area = ControlRect(kPaneArea);
  CPen pen(PS_SOLID, 1, m_areaColor);
  CBrush brush(m_areaColor);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(&area);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CLayerViewListDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  UpdateLayout();
  ArrangePanes();
  Invalidate();
}

void CLayerViewListDlg::HandleWheel(short delta, CPoint screen) {
  if (delta == 0) return;
  CRect area = ControlRect(kPaneArea);
  ClientToScreen(&area);
  if (area.PtInRect(screen)) {
    CRect icon = ControlRect(kPurgeIcon);
    ClientToScreen(&icon);
    if (screen.y >= icon.top) {
      int action = delta > 0 ? (m_settings ? m_settings->GetWheelUpAction() : 0)
                             : (m_settings ? m_settings->GetWheelDownAction() : 0);
      if (action == 1) OnNextPage();
      if (action == 2) OnPreviousPage();
      return;
    }
    for (INT_PTR i = 0; i < m_page.GetSize(); ++i) m_page[i]->WheelZoom(delta, screen);
  }
  if (m_target) m_target->WheelZoom(delta, screen);
}

BOOL CLayerViewListDlg::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  (void)flags;
  HandleWheel(delta, pt);
  return TRUE;
}

HBRUSH CLayerViewListDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_pageColor);
  return m_pageBrush;
}
