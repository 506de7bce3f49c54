// The tab-bar GUI's dialogs, its empty template and its context menu.
#include "tabbar_dialogs.h"
#include "tabbar_frame.h"

#include <set>

#include "cmddlg.h"
#include "gui_app.h"
#include "tabbar.h"
#include "toolbar_resources.h"
#include "toolbox_reg.h"
#include "tvx_bind.h"

namespace {

TvxDlgTemplate EmptyTemplate() {
  TvxDlgTemplate t;
  t.id = kTvxTabTemplate;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 100;
  t.cy = 20;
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
  Tvx_RegisterDbDialog(module);
  tvx_register_menu(module, kTvxTabMenu, TabMenu());
  // The toolbar menu and dialog 513 are the shared toolbar resources.
  Tvx_RegisterToolbarResources();
}

