#include "layerview/lv_maindlg.h"

#include <functional>

#include "layerview/lv_context.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_model.h"
#include "layerview/lv_settings.h"
#include "CTvxDialog.h"
#include "tvx_bind.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

using M = CMainLayerViewDlg;
constexpr wchar_t kBusy[] = L"処理中です。しばらくお待ちください。";
constexpr UINT kAboutTemplate = 172;

TvxDlgTemplate MainTemplate() {
  TvxDlgTemplate t;
  t.id = M::IDD;
  t.caption = L"Layer View";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | DS_SETFONT;
  t.exStyle = WS_EX_TOPMOST;
  t.cx = 580;
  t.cy = 262;
  t.menu = std::to_wstring(M::kMenu);
  auto add = [&t](UINT id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
                  bool hidden = false, std::vector<std::wstring> lines = {}) {
    TvxDlgItem item{id, cls, text, style, x, y, cx, cy};
    item.hidden = hidden;
    item.lines = std::move(lines);
    t.items.push_back(item);
  };
  add(M::kBand1, L"Static", L"", 0, 0, 0, 96, 20, true);
  add(M::kBand2, L"Static", L"", 0, 96, 0, 104, 20, true);
  add(M::kBand3, L"Static", L"", 0, 200, 0, 380, 20, true);
  add(M::kUndo, L"Button", L"UNDO", BS_PUSHBUTTON | WS_TABSTOP, 4, 3, 44, 14);
  add(M::kSettings, L"Button", L"設定", BS_PUSHBUTTON | WS_TABSTOP, 50, 3, 40, 14);
  add(M::kClassLabel, L"Static", L"分類方法:", SS_CENTERIMAGE, 100, 3, 34, 14);
  add(M::kClassCombo, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 134, 3, 62, 60, false,
      {L"標準", L"画層グループ"});
  add(M::kSearchLabel, L"Static", L"検索：", SS_CENTERIMAGE, 204, 3, 22, 14);
  add(M::kSearchEdit, L"Edit", L"*", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 226, 4, 90, 12);
  add(M::kSearchButton, L"Button", L"", BS_PUSHBUTTON | WS_TABSTOP, 318, 3, 16, 14);
  add(M::kSplitter, L"Static", L"", 0, 337, 2, 3, 16, true);
  add(M::kSplitLimit, L"Static", L"", 0, 440, 2, 3, 16, true);
  add(M::kFilterLabel, L"Static", L"フィルタ名：", SS_CENTERIMAGE, 344, 3, 44, 14);
  add(M::kFilterCombo, L"ComboBoxEx32", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 388, 3, 140, 80);
  add(M::kSeparator, L"Static", L"", SS_ETCHEDHORZ, 0, 20, 580, 2);
  add(M::kFrame, L"Static", L"", 0, 0, 22, 580, 218, true);
  add(M::kPicture, L"Static", L"#189", SS_BITMAP, 2, 243, 16, 16);
  add(M::kPrompt, L"Static", L"操作プロンプトエリア", 0, 20, 243, 490, 16);
  add(M::kClose, L"Button", L"終了", BS_PUSHBUTTON | WS_TABSTOP, 516, 243, 56, 16);
  add(M::kSizeBox, L"Static", L"", 0, 0, 0, 300, 150, true);
  return t;
}

TvxDlgTemplate AboutTemplate() {
  TvxDlgTemplate t;
  t.id = kAboutTemplate;
  t.caption = L"バージョン情報 Layer Viewer";
  t.cx = 200;
  t.cy = 60;
  t.items.push_back({0xFFFF, L"Static", L"", SS_ICON, 8, 8, 20, 20});
  t.items.push_back({0xFFFF, L"Static", L"Layer Viewer, Version 1.0", 0, 36, 12, 150, 8});
  t.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 38, 50, 14});
  return t;
}

std::vector<TvxMenuItem> MainMenu() {
  std::vector<TvxMenuItem> cad = {{L"全図形選択(デフォルト)", M::kAllEntities},
                                  {L"部分図形選択", M::kPartial},
                                  {L"", 0}};
  const wchar_t* operations[7] = {L"平行移動コマンド", L"平行コピーコマンド", L"回転移動コマンド", L"回転コピーコマンド",
                                  L"ストレッチコマンド", L"拡大/縮小コマンド", L"削除コマンド"};
  for (UINT i = 0; i < 7; ++i) cad.push_back({operations[i], M::kFirstOperation + i});
  return {{L"ファイル",
           0,
           0,
           {{L"インポート", 0, 0, {{L"ダイアログ設定", M::kImport}}},
            {L"エキスポート", 0, 0, {{L"ダイアログ設定", M::kExport}}},
            {L"", 0},
            {L"終了(&X)", M::kExit}}},
          {L"編集",
           0,
           0,
           {{L"1つ前に戻る", M::kMenuUndo},
            {L"", 0},
            {L"現在画層にする", M::kMakeCurrent},
            {L"", 0},
            {L"移動", M::kMove},
            {L"コピー", M::kCopy},
            {L"貼り付け", M::kPaste},
            {L"", 0},
            {L"処理画層リストへ追加", M::kAddToList},
            {L"ターゲット画層へ追加", M::kAddToTarget},
            {L"", 0},
            {L"すべて選択", M::kSelectAll},
            {L"すべての選択を解除", M::kDeselectAll},
            {L"", 0},
            {L"画層のパージ", M::kPurge}}},
          {L"プロパティ",
           0,
           0,
           {{L"選択画層のみ表示", M::kShowOnly},
            {L"選択画層のみ非表示", M::kHideOnly},
            {L"", 0},
            {L"表示", M::kShow},
            {L"非表示", M::kHide},
            {L"ロック解除", M::kUnlock},
            {L"ロック", M::kLock},
            {L"フリーズ解除", M::kThaw},
            {L"フリーズ", M::kFreeze},
            {L"印刷する", M::kPlot},
            {L"印刷しない", M::kNoPlot},
            {L"", 0},
            {L"その他のプロパティ", M::kMoreProperties}}},
          {L"CAD操作", 0, 0, cad},
          {L"ヘルプ", 0, 0, {{L"バージョン情報 (&A)...", M::kAbout}}}};
}

void RegisterResources() {
  HINSTANCE inst = ModuleInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  if (!tvx_find_dialog(inst, M::IDD)) tvx_register_dialog(module, MainTemplate());
  if (!tvx_find_dialog(inst, kAboutTemplate)) tvx_register_dialog(module, AboutTemplate());
  if (!tvx_find_menu(inst, M::kMenu)) tvx_register_menu(module, M::kMenu, MainMenu());
}

// The menu's position of each pop-up whose items follow the rules.
enum { kEditMenu = 1, kPropertyMenu = 2, kCadMenu = 3 };

bool InRange(UINT id, UINT first, UINT last) {
  return id >= first && id <= last;
}

}  // namespace

CMainLayerViewDlg::CMainLayerViewDlg(CLayerViewSetting* settings, CWnd* parent)
    : CDialog(IDD, parent), m_settings(settings) {
  RegisterResources();
  if (settings) {
    SIZE size = settings->GetDlgSize();
    m_width = size.cx;
    m_height = size.cy;
    m_splitOffset = settings->GetMainSplit();
    m_parentBlock = settings->GetParentBlockLayer() ? 1 : 0;
  }
}

CMainLayerViewDlg::~CMainLayerViewDlg() {
  if (m_smallIcon) ::DestroyIcon(m_smallIcon);
  if (m_closeIcon) ::DestroyIcon(m_closeIcon);
}

CRect CMainLayerViewDlg::ControlRect(UINT id) const {
  CRect r;
  if (CWnd* w = GetDlgItem(id)) {
    w->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

BOOL CMainLayerViewDlg::OnInitDialog() {
  if (!m_model) return FALSE;
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  m_tooltipButtons.RemoveAll();
  m_smallIcon = Tvx_LoadIcon(114, 16, 16);
  if (m_smallIcon) SetIcon(m_smallIcon, FALSE);
  m_closeIcon = Tvx_LoadIcon(244, 0, 0);

  CRect window, client, sizeBox = ControlRect(kSizeBox);
  GetWindowRect(&window);
  GetClientRect(&client);
  m_client = client;
  m_minTrackWidth = window.Width() - client.Width() + sizeBox.Width();
  m_minTrackHeight = window.Height() - client.Height() + sizeBox.Height();
  m_promptGap = client.right - ControlRect(kPrompt).right;

  int left = 0;
  for (int i = 0; i < 3; ++i) {
    CRect place = ControlRect(i == 0 ? kBand1 : i == 1 ? kBand2 : kBand3);
    m_bands[i].Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT,
                      CRect(left, 0, left + place.Width(), place.Height()), this, 0xE800);
    left += place.Width();
  }
  m_undo.SubclassDlgItem(kUndo, this);
  m_undo.SetIconIds(181, 0);
  m_settingsButton.SubclassDlgItem(kSettings, this);
  m_settingsButton.SetIconIds(182, 0);
  m_settingsButton.SetTooltipText(L"各種ダイアログの設定を行います");
  m_searchButton.SubclassDlgItem(kSearchButton, this);
  m_searchButton.SetIconIds(183, 0);
  m_searchButton.SetTooltipText(L"検索を開始します");
  m_tooltipButtons.Add(&m_settingsButton);
  m_tooltipButtons.Add(&m_searchButton);
  m_closeButton.SubclassDlgItem(kClose, this);
  if (m_closeIcon) m_closeButton.SetIconHandles(m_closeIcon, nullptr), m_closeIcon = nullptr;
  bool group = m_settings && m_settings->GetGroupDisplay();
  SendDlgItemMessage(kClassCombo, CB_SETCURSEL, group ? 1 : 0);
  SetDlgItemText(kSearchEdit, L"*");
  m_filter.SubclassDlgItem(kFilterCombo, this);
  m_filter.SetCurSel(0);
  m_filter.EnableWindow(group ? FALSE : TRUE);

  CRect place = ControlRect(kSplitter), mark = ControlRect(kSplitLimit);
  m_bar.CreateBar(WS_CHILD | WS_VISIBLE, place, this, kSplitter);
  int range = mark.right - place.right;
  if (range < 0) range = 0;
  m_bar.SetRange(0, range);
  if (m_splitOffset > range) m_splitOffset = range;
  if (m_splitOffset < 0) m_splitOffset = 0;
  m_bar.CenterOn(CPoint(place.left + place.Width() / 2 + m_splitOffset, place.top));

  m_prompt.SubclassDlgItem(kPrompt, this);
  m_prompt.SetBkColor(RGB(255, 255, 255));

  m_model->AssignDrawObjects(m_parentBlock != 0);
  m_listPage.SetContext(m_model, m_settings);
  m_listPage.Create(this);
  m_listPage.ShowWindow(SW_SHOW);
  m_propertyPage.SetContext(m_model, m_settings);
  m_propertyPage.Create(this);
  m_propertyPage.ShowWindow(SW_HIDE);
  m_settingsPage.SetSetting(m_settings);
  m_settingsPage.Create(this);
  m_settingsPage.ShowWindow(SW_HIDE);

  if (m_width > 0 && m_height > 0) SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER);
  m_ready = true;
  Layout();
  OnSplitterMoved(m_splitOffset);

  CLayerViewState* state = m_model->GetState();
  if (state && state->GetOperation() != 0) {
    CString search;
    state->GetSearchText(search);
    SetDlgItemText(kSearchEdit, search);
    m_filter.SelectFilter(state->GetFilter());
    SendDlgItemMessage(kClassCombo, CB_SETCURSEL, state->GetDisplayCombo() == 1 ? 1 : 0);
    m_filter.EnableWindow(state->GetDisplayCombo() == 1 ? FALSE : TRUE);
    m_model->ResetState();
  }
  m_listPage.RefreshView();
  CString caption;
  caption.Format(L"- %s Layer View -", static_cast<LPCWSTR>(thunk_getTvxProductName()));
  SetWindowText(caption);
  UpdateMenuBar();
  return TRUE;
}

void CMainLayerViewDlg::OnDestroy() {
  if (m_listPage.m_hWnd) m_listPage.DestroyWindow();
  if (m_propertyPage.m_hWnd) m_propertyPage.DestroyWindow();
  if (m_settingsPage.m_hWnd) m_settingsPage.DestroyWindow();
  m_font.Detach();
  CDialog::OnDestroy();
}

// ---- layout ----

void CMainLayerViewDlg::Layout() {
  if (!m_ready) return;
  CRect client;
  GetClientRect(&client);
  m_client = client;
  CRect band3;
  m_bands[2].GetWindowRect(&band3);
  ScreenToClient(&band3);
  m_bands[2].MoveWindow(band3.left, band3.top, client.right - band3.left, band3.Height());
  CRect sep = ControlRect(kSeparator);
  GetDlgItem(kSeparator)->MoveWindow(sep.left, sep.top, client.right - sep.left, sep.Height());
  CRect picture = ControlRect(kPicture);
  GetDlgItem(kPicture)->MoveWindow(picture.left, client.bottom - picture.Height(), picture.Width(), picture.Height());
  CRect prompt = ControlRect(kPrompt);
  prompt = CRect(prompt.left, client.bottom - prompt.Height(), client.right - m_promptGap, client.bottom);
  m_prompt.MoveWindow(&prompt);
  CRect close = ControlRect(kClose);
  int cx = prompt.right + (client.right - prompt.right - close.Width()) / 2;
  int cy = prompt.top + (prompt.Height() - close.Height()) / 2;
  GetDlgItem(kClose)->MoveWindow(cx, cy, close.Width(), close.Height());
  CRect pages(0, band3.bottom, client.right, prompt.top);
  if (m_listPage.m_hWnd) m_listPage.MoveWindow(&pages);
  if (m_propertyPage.m_hWnd) m_propertyPage.MoveWindow(&pages);
  if (m_settingsPage.m_hWnd) m_settingsPage.MoveWindow(&pages);
}

void CMainLayerViewDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout();
}

void CMainLayerViewDlg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CDialog::OnGetMinMaxInfo(mmi);
  if (m_minTrackWidth > 0) mmi->ptMinTrackSize.x = m_minTrackWidth;
  if (m_minTrackHeight > 0) mmi->ptMinTrackSize.y = m_minTrackHeight;
}

void CMainLayerViewDlg::OnSplitterMoved(int d) {
  auto move = [this](UINT id, int dx, int dw) {
    CWnd* w = GetDlgItem(id);
    if (!w) return;
    CRect r = ControlRect(id);
    w->MoveWindow(r.left + dx, r.top, r.Width() + dw, r.Height());
  };
  move(kSearchEdit, 0, d);
  move(kSearchButton, d, 0);
  move(kFilterLabel, d, 0);
  move(kFilterCombo, d, -d);
  for (auto& band : m_bands)
    if (band.m_hWnd) band.Invalidate();
}

BOOL CMainLayerViewDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == kSplitter && header->code == CSplitterFrameBar::kNotifyCode) {
    OnSplitterMoved(reinterpret_cast<CSplitterFrameBar::Notification*>(lParam)->distance);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// ---- prompt, confirmations ----

void CMainLayerViewDlg::SetPrompt(const CString& text, int kind) {
  m_prompt.SetPrompt(text, kind);
}

bool CMainLayerViewDlg::Confirm(int bit) {
  if (m_settings && !Tvx_LayerViewConfirms(*m_settings, bit)) return true;
  const wchar_t* text = nullptr;
  switch (bit) {
    case 1:
      text = L"この画層へ選択画層図形を移動してもよろしいですか。";
      break;
    case 2:
      text = L"この画層へ選択画層図形をコピーしてもよろしいですか。";
      break;
    case 4:
      text = L"この選択画層をパージしてもよろしいですか。";
      break;
    case 8:
      text = L"この選択画層を処理画層リストに追加してもよろしいですか。";
      break;
    case 16:
      text = L"この選択画層をターゲット画層に登録してもよろしいですか。";
      break;
    case 32:
      text = L"処理画層リストの画層図形をターゲット画層へ移動してもよろしいですか。";
      break;
    case 64:
      text = L"処理画層リストの画層図形をターゲット画層へコピーしてもよろしいですか。";
      break;
    case 128:
      text = L"処理画層リストの画層をパージしてもよろしいですか。";
      break;
    case 256:
      text = L"この画層へ選択画層図形を貼付けてもよろしいですか。";
      break;
    case 512:
      text = L"選択画層をパージしてもよろしいですか。";
      break;
    default:
      return true;
  }
  return MessageBox(text, L"画層", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

void CMainLayerViewDlg::ShowCurrentLayerFreezeError() {
  MessageBox(L"この画層は現在の画層のため、フリーズすることはできません。\r\n\r\n現在の画層は、フリーズするかわりに非表示"
             L"にすることができます。あるいは別の画層を現在の画層に\r\n設定することができます。",
             L"画層 - フリーズできません", MB_OK | MB_ICONERROR);
}

void CMainLayerViewDlg::OpenLayerProperties(CLayerViewDlg* pane) {
  if (!m_propertyPage.m_hWnd) return;
  EnableStrip(false);
  m_propertyPage.LoadLayer(pane ? pane->GetSingleLayer() : nullptr);
  m_listPage.ShowWindow(SW_HIDE);
  m_propertyPage.ShowWindow(SW_SHOW);
}

void CMainLayerViewDlg::OpenSettings() {
  if (!m_settingsPage.m_hWnd) return;
  m_settingsPage.ReloadPages();
  m_listPage.ShowWindow(SW_HIDE);
  m_settingsPage.ShowWindow(SW_SHOW);
  EnableStrip(false);
}

void CMainLayerViewDlg::OnPageClosed(int kind) {
  if (m_propertyPage.m_hWnd && m_propertyPage.IsWindowVisible()) {
    if (kind == 3) {
      ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
      SetPrompt(kBusy, 0);
      CLayerItem* entry = m_propertyPage.CreateLayer();
      SetPrompt(L"", 0);
      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
      if (entry) {
        CString pattern;
        GetDlgItemText(kSearchEdit, pattern);
        bool matches = (m_settings && m_settings->GetManualFilterCheck()) ||
                       entry->MatchesFilter(m_filter.GetCurFilter(), pattern);
        m_listPage.AddPaneForLayer(entry, matches);
      }
    } else if (kind == 2) {
      m_listPage.RefreshSelectedPane();
    }
    m_propertyPage.ShowWindow(SW_HIDE);
  } else if (m_settingsPage.m_hWnd && m_settingsPage.IsWindowVisible()) {
    if (kind == 0) {
      SaveState();
      ApplySettings();
    }
    m_settingsPage.ShowWindow(SW_HIDE);
  }
  m_listPage.ShowWindow(SW_SHOW);
  m_listPage.SetFocus();
  EnableStrip(true);
  UpdateMenuBar();
}

// ---- state ----

void CMainLayerViewDlg::SaveState() {
  if (!m_settings) return;
  CRect window;
  GetWindowRect(&window);
  m_settings->SetDlgSize(SIZE{window.Width(), window.Height()});
  m_settings->SetMainSplit(m_bar.m_hWnd ? m_bar.GetOffset() : m_splitOffset);
  if (!m_settings->GetGroupLock()) m_settings->SetGroupDisplay(IsGroupClassification());
  m_listPage.SaveSettings();
  m_settings->SaveToStore();
}

void CMainLayerViewDlg::StoreViewState() {
  CLayerViewState* state = m_model ? m_model->GetState() : nullptr;
  if (!state) return;
  CString search;
  GetDlgItemText(kSearchEdit, search);
  state->SetSearchText(search);
  state->SetFilter(m_filter.GetCurFilter());
  state->SetDisplayCombo(IsGroupClassification() ? 1 : 0);
  m_listPage.SaveState();
}

void CMainLayerViewDlg::SaveStateAndClose() {
  SaveState();
  EndDialog(IDOK);
}

void CMainLayerViewDlg::RunCadOperation(int code) {
  CLayerViewState* state = m_model ? m_model->GetState() : nullptr;
  if (!state) return;
  state->SetOperation(code);
  StoreViewState();
  SaveState();
  EndDialog(IDOK);
}

bool CMainLayerViewDlg::IsGroupClassification() const {
  return SendDlgItemMessage(kClassCombo, CB_GETCURSEL) == 1;
}

void CMainLayerViewDlg::ApplyFilter(bool refresh) {
  CString pattern;
  GetDlgItemText(kSearchEdit, pattern);
  m_listPage.ApplyFilter(m_filter.GetCurFilter(), pattern, IsGroupClassification());
  if (refresh) m_listPage.RefreshView();
}

bool CMainLayerViewDlg::PaneMatchesFilter(const CLayerViewDlg* pane) const {
  CString pattern;
  GetDlgItemText(kSearchEdit, pattern);
  return pane && pane->MatchesFilter(m_filter.GetCurFilter(), pattern, IsGroupClassification());
}

void CMainLayerViewDlg::ResetSearchAndFilter() {
  SetDlgItemText(kSearchEdit, L"");
  m_filter.SetCurSel(0);
}

void CMainLayerViewDlg::ApplySettings() {
  m_listPage.ApplyExcludedLayers();
  int now = m_settings && m_settings->GetParentBlockLayer() ? 1 : 0;
  if (now != m_parentBlock && m_model) {
    m_parentBlock = now;
    m_model->AssignDrawObjects(now != 0);
    m_listPage.UpdateAllExtents();
  }
}

void CMainLayerViewDlg::DialogUndo() {
  if (!m_model || m_model->GetUndoMarkCount() < 1) return;
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  SetPrompt(L"画面の更新を行ないます", 0);
  CLayerList* removed = nullptr;
  CLayerList* restored = nullptr;
  int kind = m_model->Undo(m_settings, &removed, &restored);
  CString pattern;
  GetDlgItemText(kSearchEdit, pattern);
  m_listPage.OnLayersRestored(kind, kind == 2 ? removed : nullptr, kind == 2 ? restored : nullptr,
                              m_filter.GetCurFilter(), pattern, IsGroupClassification());
  delete removed;
  delete restored;
  SetPrompt(L"", 0);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

// ---- menus ----

bool CMainLayerViewDlg::IsCommandEnabled(UINT id) const {
  CLayerViewListDlg& list = const_cast<CLayerViewListDlg&>(m_listPage);
  int m = list.GetDisplayMode();
  int s = list.GetSelectionKind();
  bool edit = id == kMenuUndo || id == kMakeCurrent || id == kMove || id == kCopy || id == kPaste ||
              id == kAddToList || id == kAddToTarget || id == kSelectAll || id == kDeselectAll || id == kPurge;
  bool property = InRange(id, kShow, kNoPlot) || id == kPlot || id == kShowOnly || id == kHideOnly ||
                  id == kMoreProperties;
  bool cad = id == kAllEntities || id == kPartial || InRange(id, kFirstOperation, kLastOperation);
  if (!edit && !property && !cad) return true;
  if (m < 0 || m > 2) return false;
  if (edit) {
    switch (id) {
      case kMenuUndo:
        return m_model && m_model->GetUndoMarkCount() > 0;
      case kMakeCurrent:
        return s == 1 && m != 1;
      case kMove:
      case kCopy:
      case kAddToList:
      case kAddToTarget:
      case kPurge:
        return s != 0;
      case kPaste:
        return list.CanPaste();
      default:
        return true;
    }
  }
  if (property) return id == kMoreProperties ? s == 1 && m != 1 : s != 0;
  return s != 0 && m != 1;
}

void CMainLayerViewDlg::UpdateMenu(HMENU popup, UINT index) const {
  if (!popup || (index != kEditMenu && index != kPropertyMenu && index != kCadMenu)) return;
  int n = ::GetMenuItemCount(popup);
  for (int k = 0; k < n; ++k) {
    UINT id = ::GetMenuItemID(popup, k);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    ::EnableMenuItem(popup, id, MF_BYCOMMAND | (IsCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
  }
}

void CMainLayerViewDlg::UpdateMenuBar() const {
  HMENU bar = ::GetMenu(m_hWnd);
  if (!bar) return;
  for (UINT index : {kEditMenu, kPropertyMenu, kCadMenu}) UpdateMenu(::GetSubMenu(bar, index), index);
}

void CMainLayerViewDlg::OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu) {
  CDialog::OnInitMenuPopup(menu, index, sysMenu);
  if (!sysMenu && menu) UpdateMenu(menu->m_hMenu, index);
}

void CMainLayerViewDlg::EnableStrip(bool on) {
  for (UINT id : {kUndo, kSettings, kClassLabel, kClassCombo, kSearchLabel, kSearchEdit, kSearchButton,
                  kFilterLabel, kFilterCombo})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  for (auto& band : m_bands)
    if (band.m_hWnd) band.EnableWindow(on ? TRUE : FALSE);
  if (m_bar.m_hWnd) m_bar.EnableWindow(on ? TRUE : FALSE);
  if (HMENU bar = ::GetMenu(m_hWnd)) {
    int n = ::GetMenuItemCount(bar);
    for (int k = 0; k < n; ++k) ::EnableMenuItem(bar, static_cast<UINT>(k), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    ::DrawMenuBar(m_hWnd);
  }
}

void CMainLayerViewDlg::Marked(int kind, const std::function<void()>& work) {
  m_model->PushUndoMark(kind);
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  SetPrompt(kBusy, 0);
  work();
  SetPrompt(L"", 0);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  m_model->EndUndoStep();
}

void CMainLayerViewDlg::SetSelectionState(int kind, int value) {
  Marked(1, [&] { m_listPage.SetStateOfSelection(nullptr, kind, value); });
}

BOOL CMainLayerViewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  UINT code = HIWORD(wParam);
  if (!m_model) return CDialog::OnCommand(wParam, lParam);
  if (lParam != 0) {
    if (id == kClassCombo && code == CBN_SELCHANGE) {
      bool group = IsGroupClassification();
      m_filter.EnableWindow(group ? FALSE : TRUE);
      SetDlgItemText(kSearchEdit, L"*");
      m_filter.SetCurSel(0);
      m_listPage.ShowGroupModeButtons(group);
      m_listPage.RebuildPanes(group);
      m_listPage.RefreshView();
      UpdateMenuBar();
      return TRUE;
    }
    if (id == kFilterCombo && code == CBN_SELCHANGE) {
      ApplyFilter(false);
      GetDlgItem(kSearchEdit)->SetFocus();
      m_listPage.RefreshView();
      return TRUE;
    }
    if (code != BN_CLICKED || (id != kUndo && id != kSettings && id != kSearchButton && id != kClose))
      return CDialog::OnCommand(wParam, lParam);
    LRESULT reflected = 0;
    if (ReflectToChild(WM_COMMAND, wParam, lParam, &reflected)) return TRUE;
    switch (id) {
      case kUndo:
        DialogUndo();
        break;
      case kSettings:
        OpenSettings();
        break;
      case kSearchButton:
        ApplyFilter(true);
        break;
      default:
        SaveStateAndClose();
        return TRUE;
    }
    UpdateMenuBar();
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) return CDialog::OnCommand(wParam, lParam);
  if (!IsCommandEnabled(id)) return TRUE;
  switch (id) {
    case kImport:
      if (m_settings && m_settings->ImportFromFile()) {
        m_settings->SaveToStore();
        ApplySettings();
      }
      break;
    case kExport:
      if (m_settings) m_settings->ExportToFile();
      break;
    case kExit:
      SaveStateAndClose();
      return TRUE;
    case kMenuUndo:
      DialogUndo();
      break;
    case kMakeCurrent: {
      m_model->PushUndoMark(1);
      ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
      SetPrompt(kBusy, 0);
      bool ok = m_listPage.MakeSelectionCurrent();
      SetPrompt(L"", 0);
      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
      if (ok)
        m_model->EndUndoStep();
      else
        m_model->CancelLastUndoMark();
      break;
    }
    case kMove:
      m_listPage.MarkMove();
      break;
    case kCopy:
      m_listPage.MarkCopy();
      break;
    case kPaste:
      if (Confirm(256)) {
        m_model->PushUndoMark(m_listPage.GetDisplayMode() == 1 ? 2 : 0);
        m_listPage.Paste();
        m_model->EndUndoStep();
      }
      break;
    case kAddToList:
      m_listPage.AddSelectedToList();
      break;
    case kAddToTarget:
      m_listPage.SetTargetFromSelection();
      break;
    case kSelectAll:
      m_listPage.SelectAll();
      break;
    case kDeselectAll:
      m_listPage.DeselectAll();
      break;
    case kPurge:
      if (Confirm(512)) {
        m_model->PushUndoMark(2);
        if (m_listPage.PurgeSelected())
          m_model->EndUndoStep();
        else
          m_model->CancelLastUndoMark();
      }
      break;
    case kShowOnly:
      Marked(1, [this] { m_listPage.ShowOnlySelected(nullptr); });
      break;
    case kHideOnly:
      Marked(1, [this] { m_listPage.HideOnlySelected(nullptr); });
      break;
    case kShow:
    case kHide:
      SetSelectionState(0, id == kShow ? 1 : 0);
      break;
    case kUnlock:
    case kLock:
      SetSelectionState(1, id == kLock ? 1 : 0);
      break;
    case kThaw:
    case kFreeze:
      SetSelectionState(2, id == kFreeze ? 1 : 0);
      break;
    case kPlot:
    case kNoPlot:
      SetSelectionState(3, id == kPlot ? 1 : 0);
      break;
    case kMoreProperties:
      if (CLayerViewDlg* single = m_listPage.GetSingleSelection()) OpenLayerProperties(single);
      break;
    case kAllEntities:
      m_listPage.ResetClipboard();
      break;
    case kPartial:
      RunCadOperation(8);
      return TRUE;
    case kAbout: {
      CDialog about(kAboutTemplate, this);
      about.DoModal();
      break;
    }
    default:
      if (InRange(id, kFirstOperation, kLastOperation)) {
        RunCadOperation(static_cast<int>(id - kFirstOperation) + 1);
        return TRUE;
      }
      return CDialog::OnCommand(wParam, lParam);
  }
  UpdateMenuBar();
  return TRUE;
}

// Enter never closes the Layer View (Escape is swallowed before it becomes a Cancel); the close
// box cancels without storing.
void CMainLayerViewDlg::OnOK() {}

BOOL CMainLayerViewDlg::PreTranslateMessage(MSG* msg) {
  for (INT_PTR i = 0; i < m_tooltipButtons.GetSize(); ++i) m_tooltipButtons[i]->PreTranslateMessage(msg);
  if (msg->message == WM_KEYDOWN) {
    WPARAM key = msg->wParam;
    if (key == VK_RETURN || key == VK_ESCAPE) return TRUE;
    bool listVisible = m_listPage.m_hWnd && m_listPage.IsWindowVisible();
    if ((key == VK_LEFT || key == VK_RIGHT) && listVisible) {
      HWND focus = ::GetFocus();
      bool inStrip = false;
      for (UINT id : {kSearchEdit, kFilterCombo, kClassCombo}) {
        HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        if (w && (focus == w || ::IsChild(w, focus))) inStrip = true;
      }
      if (!inStrip) {
        key == VK_LEFT ? m_listPage.OnPreviousPage() : m_listPage.OnNextPage();
        return TRUE;
      }
    }
    if (key == 'A' && GetKeyState(VK_CONTROL) < 0 && listVisible) {
      m_listPage.SelectAll();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL CMainLayerViewDlg::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  if (m_listPage.m_hWnd && m_listPage.IsWindowVisible()) {
    CRect r;
    m_listPage.GetWindowRect(&r);
    if (r.PtInRect(pt)) m_listPage.HandleWheel(delta, pt);
  } else if (m_propertyPage.m_hWnd && m_propertyPage.IsWindowVisible()) {
    CRect r;
    m_propertyPage.GetWindowRect(&r);
    if (r.PtInRect(pt)) m_propertyPage.OnMouseWheel(flags, delta, pt);
  }
  return TRUE;
}

// ---- the loop's dialog ----

void Tvx_RunLayerViewMainDialog(CLayerViewModel* model, CLayerViewState* state, CLayerViewSetting* settings) {
  (void)state;
  CAcModuleResourceOverride resources(ModuleInstance());
  auto* dialog = new CMainLayerViewDlg(settings);
  dialog->SetModel(model);
  dialog->DoModal();
  delete dialog;
}
