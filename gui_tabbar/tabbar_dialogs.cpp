// The tab-bar GUI's dialogs, its empty template and its context menu.
#include "tabbar_dialogs.h"
#include "tabbar_frame.h"

#include <set>

#include "cmddlg.h"
#include "gui_app.h"
#include "tabbar.h"
#include "toolbox_reg.h"
#include "tvx_bind.h"

namespace {

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

TvxDlgTemplate EmptyTemplate() {
  TvxDlgTemplate t;
  t.id = kTvxTabTemplate;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 100;
  t.cy = 20;
  return t;
}

TvxDlgTemplate ToolSwTemplate() {
  TvxDlgTemplate t;
  t.id = CToolSwDlg::IDD;
  t.font = L"ＭＳ Ｐゴシック";
  t.cx = 160;
  t.cy = 150;
  t.items = {
      {static_cast<UINT>(-1), L"Static", L"表示するツールバーを選択：", 0, 7, 7, 140, 10},
      {1006, L"Button", L"virodi メニュー", kCheck, 14, 20, 130, 12},
      {1007, L"Button", L"表示モード ツールバー", kCheck, 14, 34, 130, 12},
      {1008, L"Button", L"作 図 補 助ツールバー", kCheck, 14, 48, 130, 12},
      {1009, L"Button", L"画 面 操 作ツールバー", kCheck, 14, 62, 130, 12},
      {1010, L"Button", L"図 形 選 択ツールバー", kCheck, 14, 76, 130, 12},
      {1011, L"Button", L" 尺   度   ツールバー", kCheck, 14, 90, 130, 12},
      {1012, L"Button", L" 線   種   ツールバー", kCheck, 14, 104, 130, 12},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 126, 50, 15},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 88, 126, 50, 15},
  };
  return t;
}

std::vector<TvxMenuItem> TabMenu() {
  return {{L"", 0, 0,
           {
               {L"フローティング(&F)", 32770},
               {L"上にドッキング(&U)", 32771},
               {L"下にドッキング(&D)", 32772},
               {L"左にドッキング(&L)", 32773},
               {L"右にドッキング(&R)", 32774},
               {L"", 0},
               {L"カスタマイズ(&C)",
                0,
                0,
                {{L"タブの編集(&1)...", 32781},
                 {L"タブの初期化(&2)", 32782},
                 {L"", 0},
                 {L"ボタンの編集(&3)...", 32775},
                 {L"ボタンの初期化(&4)", 32776},
                 {L"", 0},
                 {L"設定の選択(&S)...", 32784}}},
               {L"表示状態の設定(&V)...", 32777},
               {L"常にﾀﾌﾞを開く(&O)", 32778},
               {L"ﾀﾌﾞを固定する(&K)", 32779},
               {L"", 0},
               {L"ｵﾝﾗｲﾝﾍﾙﾌﾟ", 0, 0, {{L"目次", 33000}}},
               {L"バージョン情報(&A)...", 32780},
           }}};
}

}  // namespace

void Tvx_RegisterTabBarResources() {
  static std::set<std::wstring> done;
  HINSTANCE inst = Tvx_GuiInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!done.insert(module).second) return;
  tvx_register_dialog(module, EmptyTemplate());
  tvx_register_dialog(module, ToolSwTemplate());
  Tvx_RegisterDbDialog(module);
  tvx_register_menu(module, kTvxTabMenu, TabMenu());
  Tvx_RegisterToolbarMenu(module);
}

BOOL CToolSwDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowTextW(thunk_getTvxProductName() + L"2019");
  return TRUE;
}

void CToolSwDlg::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 7; ++i) DDX_Check(dx, 1006 + i, m_values[i]);
}
