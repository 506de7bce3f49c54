// The tool-box GUI's six toolbars as a whole: their creation and teardown, the one operation that
// shows or hides them in their host toolbars (with the splash), the commands tb, Reset and StartTb,
// the large-button test, the stale menu items and the exports about host toolbars.
#ifndef TVX_GUI_TABBAR
#include <new>

#include "cmddlg.h"
#include "cmdline.h"
#include "host_cmdline.h"
#include "gui_app.h"
#include "gui_commands.h"
#include "gui_helpers.h"
#include "tb_handler.h"
#include "toolbar_resources.h"
#include "toolbars.h"
#include "toolbox.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

class CSplashDlg : public CDialog {
 public:
  CSplashDlg() : CDialog(kTvxSplashDialog, nullptr) {}
};
CSplashDlg* g_splash = nullptr;

// Reset places: the menu command and the dock state.
const UINT kResetCommand[kTvxToolbarCount] = {32772, 32771, 32774, 32774, 32771, 32771};
const int kResetState[kTvxToolbarCount] = {4, 3, 2, 2, 3, 3};

void RecalcFrame() {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->RecalcLayout();
}

void Error101(const CString& name) {
  Tvx_MessageBox(L"\n[Err 101]" + name + L"の初期化に失敗しました.", nullptr, MB_OK);
}

bool HostVisible(const CTvxDispatch& bar) {
  try {
    return bar && bar.Call(L"Visible").Bool();
  } catch (const _com_error&) {
    return false;
  }
}

void SetHostVisible(const CTvxDispatch& bar, bool on) {
  try {
    if (bar && bar.Call(L"Visible").Bool() != on) bar.Put(L"Visible", CTvxVariant(on));
  } catch (const _com_error&) {
  }
}

template <class Bar>
bool MakeBar(Bar*& slot) {
  if (!slot) slot = new (std::nothrow) Bar;
  return slot && slot->CreateBar(adsw_acadMainWnd()) && slot->SaveButtons();
}

CMyWindow* ToolBox() {
  CMyWindow* box = Tvx_App().m_pToolBox;
  return box && ::IsWindow(box->GetSafeHwnd()) ? box : nullptr;
}

void PutToolBoxSetting(const TCHAR* name, DWORD value) {
  CTvxRegKey key;
  if (key.Open(Tvx_GetProfileRegKey() + L"\\TvxGUI", 1)) key.SetDword(name, value);
}

int ToolBoxVisibleSetting() {
  CTvxRegKey key;
  if (!key.Open(Tvx_GetProfileRegKey() + L"\\TvxGUI", 0)) return 1;
  return static_cast<int>(key.GetDword(L"Visible", 1));
}

// What dialog 513 shows: the tool box and each bar as they are on screen (a bar in a host toolbar
// as its host).
void FillToolSwValues(CToolSwDlg& dlg) {
  CMyWindow* box = ToolBox();
  dlg.m_values[0] = box && box->IsWindowVisible() ? 1 : 0;
  const int order[6] = {1, 0, 2, 3, 4, 5};  // 1007 display mode, 1008 drawing aids, then 3..6
  for (int k = 0; k < 6; ++k) {
    CAToolBar* bar = Tvx_GetToolbar(order[k]);
    int& value = dlg.m_values[k + 1];
    value = 0;
    if (!bar) continue;
    HWND host = bar->FindHostWindow();
    if (host || bar->IsHostedBar())
      value = HostVisible(bar->GetHostToolbar()) ? 1 : 0;
    else
      value = bar->GetSafeHwnd() && bar->IsWindowVisible() ? 1 : 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and teardown.

int Tvx_CreateToolbars(CLoadApp* app) {
  if (!MakeBar(app->m_pBar1) || !MakeBar(app->m_pBar2) || !MakeBar(app->m_pBar3) || !MakeBar(app->m_pBar4) ||
      !MakeBar(app->m_pBar5) || !MakeBar(app->m_pBar6)) {
    Error101(thunk_getTvxProductName());
    return 0;
  }
  app->UpdateToolbars(nullptr);
  return 1;
}

void Tvx_DestroyToolbars(CLoadApp* app) {
  Tvx_StopOptionsSwitcher();
  CAToolBar** bars[] = {reinterpret_cast<CAToolBar**>(&app->m_pBar6), reinterpret_cast<CAToolBar**>(&app->m_pBar5),
                        reinterpret_cast<CAToolBar**>(&app->m_pBar4), reinterpret_cast<CAToolBar**>(&app->m_pBar3),
                        reinterpret_cast<CAToolBar**>(&app->m_pBar2), reinterpret_cast<CAToolBar**>(&app->m_pBar1)};
  for (CAToolBar** bar : bars) {
    if (!*bar) continue;
    (*bar)->m_bDeleting = 1;
    if ((*bar)->GetSafeHwnd()) (*bar)->DestroyWindow();
    delete *bar;
    *bar = nullptr;
  }
  if (g_splash) {
    if (g_splash->GetSafeHwnd()) g_splash->DestroyWindow();
    delete g_splash;
    g_splash = nullptr;
  }
}

void Tvx_EndSplash() {
  if (g_splash && g_splash->GetSafeHwnd()) g_splash->DestroyWindow();
  delete g_splash;
  g_splash = nullptr;
}

bool Tvx_SplashAlive() {
  return g_splash && ::IsWindow(g_splash->GetSafeHwnd());
}

// ---------------------------------------------------------------------------------------------
// Bar visibility.

bool CLoadApp::ShowBars(int reset, const int* states, int splash) {
  Tvx_RegisterToolbarResources();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  if (splash && !g_splash) {
    g_splash = new CSplashDlg;
    if (g_splash->Create(kTvxSplashDialog, nullptr)) {
      g_splash->ShowWindow(SW_SHOW);
      ::Sleep(1000);
    }
  }
  int on[7] = {1, 1, 1, 1, 1, 1, 1};
  if (!reset && states)
    for (int i = 0; i < 7; ++i) on[i] = states[i];
  CTvxDispatch host = Tvx_HostApplication();
  bool madeVisible = false;
  try {
    if (!host.Call(L"Visible").Bool()) {
      host.Put(L"Visible", CTvxVariant(true));
      madeVisible = true;
    }
  } catch (const _com_error&) {
  }
  if (splash && g_splash && g_splash->GetSafeHwnd()) g_splash->ShowWindow(SW_HIDE);
  // The tool box.
  CMDIFrameWnd* frame = acedGetAcadFrame();
  if (on[6]) {
    if (!CMyWindow::Exists() || !m_pToolBox) {
      if (CMyWindow* box = CMyWindow::Construct(this); box && box->CreateToolBox()) m_pToolBox = box;
    }
    if (CMyWindow* box = ToolBox(); box && frame && (!box->IsWindowVisible() || splash))
      frame->ShowControlBar(box, TRUE, TRUE);
  } else if (CMyWindow* box = ToolBox(); box && box->IsWindowVisible() && frame) {
    frame->ShowControlBar(box, FALSE, TRUE);
  }
  HWND handler = m_pHandler ? m_pHandler->m_hWnd : nullptr;
  for (int i = 0; i < kTvxToolbarCount; ++i) {
    CAToolBar* bar = Tvx_GetToolbar(i);
    if (!bar) {
      Tvx_MessageBox(L"\n[Err 501]" + thunk_getTvxShortProductName() + L"のツールバーが削除されています.", nullptr,
                     MB_OK);
      return false;
    }
    if (!bar->m_hHost || !::IsWindow(bar->m_hHost)) {
      if (!bar->FindHostWindow() && splash) on[i] = 0;
    }
    CTvxDispatch tb = bar->GetHostToolbar();
    if (on[i]) {
      if (tb) {
        SetHostVisible(tb, true);
      } else {
        bar->EnsureHostToolbar();
        tb = bar->GetHostToolbar();
      }
      if (!tb) {
        TCHAR text[1024];
        wsprintfW(text,
                  L"\n[Err 502]TX_TBﾂｰﾙﾊﾞｰ(%d:%s) が削除されています.\nMENULOAD と入力して,%sのｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞ内の\n"
                  L"TX2000TB.MNU をﾛｰﾄﾞして,再起動してください.",
                  i + 1, Tvx_ToolbarHostName(i), thunk_getTvxShortProductName().GetString());
        Tvx_MessageBox(text, nullptr, MB_OK);
        continue;
      }
      bar->FindHostWindow();
      if (!bar->IsHostedBar() && bar->GetSafeHwnd()) {
        if (::GetParent(bar->m_hWnd) == adsw_acadMainWnd()) {
          if (!bar->IsWindowVisible()) bar->ShowWindow(SW_SHOWNA);
          bar->CreateButtons();
          bar->RecalcSize();
          bar->SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(handler), 0);
        } else if (!bar->IsWindowVisible()) {
          bar->ShowWindow(SW_SHOWNA);
        }
      } else {
        if (!bar->CreateBar(adsw_acadMainWnd())) {
          Error101(thunk_getTvxShortProductName());
          return false;
        }
        bar->SaveButtons();
        if (i == 4) bar->UpdateForDocument(0, acDocManager->curDocument());
        bar->CreateButtons();
        if (!bar->IsHostedBar()) {
          bar->RecalcSize();
          bar->SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(handler), 0);
        }
      }
    } else {
      SetHostVisible(tb, false);
      if (!bar->IsHostedBar() && bar->GetSafeHwnd() && bar->IsWindowVisible()) bar->ShowWindow(SW_HIDE);
    }
    if (reset && on[i]) {
      bar->OnMenuCommand(kResetCommand[i]);
      bar->m_nDockState = kResetState[i];
      bar->FindHostWindow();
      bar->m_bResizePending = 1;
      bar->RecalcSize();
      if (bar->GetSafeHwnd()) bar->Invalidate();
    }
    // Drawing aids docked at the command line's end would hide under it: dock it again.
    if (i == 0 && bar->m_nDockState != 0 && on[i]) {
      HWND cmd = Tvx_HostCommandLineWindow();
      HWND me = Tvx_FindToolbarWindow(Tvx_ToolbarHostName(0));
      RECT b{}, c{};
      if (cmd && me && ::GetWindowRect(me, &b) && ::GetWindowRect(cmd, &c) && b.left > c.right - 32 &&
          b.top + 10 > c.top && b.top + 10 < c.bottom) {
        bar->OnMenuCommand(32773);
        bar->OnMenuCommand(32772);
        bar->FindHostWindow();
        bar->m_bResizePending = 1;
        bar->RecalcSize();
      }
    }
  }
  if (m_pBar1) m_pBar1->ReadModes();
  if (madeVisible) {
    try {
      host.Put(L"Visible", CTvxVariant(false));
    } catch (const _com_error&) {
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Commands.

void Tvx_TbCmd() {
  CLoadApp& app = Tvx_App();
  Tvx_StoreScreenProportions();
  Tvx_RegisterToolbarResources();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CToolSwDlg dlg;
  FillToolSwValues(dlg);
  if (dlg.DoModal() != IDOK) return;
  const int* v = dlg.m_values;
  int states[7] = {v[2], v[1], v[3], v[4], v[5], v[6], v[0]};
  app.ShowBars(0, states, 0);
  PutToolBoxSetting(L"Visible", static_cast<DWORD>(v[0]));
  if (v[0] == 1)
    if (CMyWindow* box = ToolBox()) box->ApplyZOrder();
  RecalcFrame();
  Tvx_AdjustView(0);
}

void Tvx_ResetCmd() {
  int answer = Tvx_MessageBox(L"vuvevirﾒﾆｭｰ、各 ﾂｰﾙﾊﾞｰ の ﾎﾞﾀﾝ を初期化します。\nよろしいですか？", L"全ボタンの初期化",
                              MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING);
  if (answer != IDYES) return;
  CLoadApp& app = Tvx_App();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  app.ShowBars(1, nullptr, 0);
  if (CMyWindow* box = ToolBox()) {
    CMDIFrameWnd* frame = acedGetAcadFrame();
    if (frame && !box->IsWindowVisible()) frame->ShowControlBar(box, TRUE, FALSE);
    box->m_nColumns = 4;
    box->SetColumnsOfPanels(4);
    RECT main{};
    ::GetClientRect(adsw_acadMainWnd(), &main);
    box->m_sizeDocked = CSize(box->CalcWidth(1, 0, 0), main.bottom - main.top);
    // Docking takes the bar's own rectangle, and the size handler reads the columns back from its
    // width: the bar gets the width of four columns docked before it is docked.
    box->SetWindowPos(nullptr, 0, 0, box->CalcWidth(4 | 8, 1, 4), box->m_sizeDocked.cy,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    box->RunMenuCommand(32773);
    PutToolBoxSetting(L"NowDocking", 1);
    PutToolBoxSetting(L"Visible", 1);
    box->RecalcLayout();
  }
  RecalcFrame();
  Tvx_DeletePrevCommandMenuItems();
}

void Tvx_StartTbCmd() {
  CLoadApp& app = Tvx_App();
  int states[7] = {};
  for (int i = 0; i < kTvxToolbarCount; ++i) {
    CAToolBar* bar = Tvx_GetToolbar(i);
    if (!bar) continue;
    states[i] = bar->m_nDefaultShown;
    if (CTvxDispatch tb = bar->GetHostToolbar()) states[i] = HostVisible(tb) ? 1 : 0;
  }
  states[6] = ToolBoxVisibleSetting();
  // The first start shows every bar: the stand-in's menu file keeps the product's toolbars closed,
  // where the host's own shows them at first.
  if (app.m_bNoSettings) {
    for (int& s : states) s = 1;
    for (int i = 0; i < kTvxToolbarCount; ++i)
      if (CAToolBar* bar = Tvx_GetToolbar(i)) SetHostVisible(bar->GetHostToolbar(), true);
  }
  app.m_bNoSettings = 0;
  app.ShowBars(0, states, 1);
  RecalcFrame();
}

// After another user set was chosen in the tool box: the drawing-aids bar shows again and takes the
// set's layout.
void Tvx_AidsFollowUserSet() {
  CLoadApp& app = Tvx_App();
  CAToolBar1* bar = app.m_pBar1;
  if (!bar) return;
  CTvxDispatch tb = bar->GetHostToolbar();
  bool brought = false;
  if (!HostVisible(tb)) {
    brought = true;
    if (tb) {
      SetHostVisible(tb, true);
    } else {
      bar->EnsureHostToolbar();
      tb = bar->GetHostToolbar();
    }
    if (!bar->m_hHost || !::IsWindow(bar->m_hHost)) bar->FindHostWindow();
    if (bar->GetSafeHwnd()) {
      bar->ShowWindow(SW_SHOWNA);
      bar->CreateButtons();
      bar->RecalcSize();
    } else if (bar->CreateBar(adsw_acadMainWnd())) {
      bar->SaveButtons();
      bar->CreateButtons();
      bar->RecalcSize();
    } else {
      Error101(thunk_getTvxProductName());
    }
    if (bar->GetSafeHwnd() && app.m_pHandler)
      bar->SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(app.m_pHandler->GetSafeHwnd()), 0);
  }
  if (bar->GetSafeHwnd() && bar->IsWindowVisible()) {
    bar->LoadLayout(1);
    if (brought) {
      bar->OnMenuCommand(32772);
      bar->FindHostWindow();
      bar->m_bResizePending = 1;
      bar->RecalcSize();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Host-toolbar services.

int Tvx_DeletePrevCommandMenuItems() {
  int removed = 0;
  try {
    CTvxDispatch app = Tvx_HostApplication();
    if (!app.Call(L"Visible").Bool()) return 0;
    CTvxDispatch groups = app.Object(L"MenuGroups");
    for (long g = groups.Call(L"Count").Long() - 1; g >= 0; --g) {
      CTvxDispatch menus = groups.Object(L"Item", CTvxVariant(static_cast<int>(g))).Object(L"Menus");
      for (long m = menus.Call(L"Count").Long() - 1; m >= 0; --m) {
        CTvxDispatch menu = menus.Object(L"Item", CTvxVariant(static_cast<int>(m)));
        if (!menu.Call(L"OnMenuBar").Bool()) continue;
        for (long k = 0; k < menu.Call(L"Count").Long();) {
          CTvxDispatch item = menu.Object(L"Item", CTvxVariant(static_cast<int>(k)));
          if (item.Call(L"Label").String() == L"直前のTolvexｺﾏﾝﾄﾞ") {
            item.Call(L"Delete");
            ++removed;
          } else {
            ++k;
          }
        }
      }
    }
  } catch (const _com_error&) {
  }
  return removed;
}

TVX_EXPORT int dll_tvx_DispQtBase() {
  if (Tvx_FindToolbarWindow(L"Tvx2002_0")) return 1;
  acedCommandS(RTSTR, L"-TOOLBAR", RTNONE);
  acedCommandS(RTSTR, L"Tvx2002_0", RTNONE);
  acedCommandS(RTSTR, L"", RTNONE);
  return Tvx_FindToolbarWindow(L"Tvx2002_0") ? 1 : 0;
}
#endif
