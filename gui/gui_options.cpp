// The GUI's window settings below "\TvxGUI" and the small shell commands.
#include <cstdlib>

#include "cmddlg.h"
#include "cmdline.h"
#include "gui_app.h"
#include "gui_commands.h"
#include "gui_watch.h"
#include "toolbar_linetype.h"
#include "toolbars.h"
#include "toolbox_reg.h"
#include "tvx_bind.h"
#include "tvx_dbdlg.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar.h"
#endif

namespace {

int g_hiddenMark = 0;

constexpr const TCHAR* kDrnSettingsKey = L"Software\\VB and VBA Program Settings\\Dornel2019\\Settings";

CString GuiKeyPath() {
  return Tvx_GetProfileRegKey() + L"\\TvxGUI";
}

struct OptionRow {
  const TCHAR* name;
  int CLoadApp::*member;
  int whenMissing;
};
const OptionRow kOptions[] = {
    {L"Bold", &CLoadApp::m_nBold, 0},           {L"CanFloating", &CLoadApp::m_nCanFloating, 1},
    {L"CmdTabFixed", &CLoadApp::m_nCmdTabFixed, 1}, {L"PaletteOff", &CLoadApp::m_nPaletteOff, 0},
    {L"CmdTabWide", &CLoadApp::m_nCmdTabWide, 0}, {L"Color", &CLoadApp::m_nColor, 0},
    {L"RbtnMode", &CLoadApp::m_nRbtnMode, 0},
};

// The value the drawing-management product left; non-zero suppresses one save and is reset.
bool TakeRegMask() {
  CTvxRegKey key;
  if (!key.Open(kDrnSettingsKey, 0)) return false;
  TCHAR text[256] = L"";
  if (!key.GetString(L"RegMask", text) || _wtoi(text) == 0) return false;
  key.Close();
  if (key.Open(kDrnSettingsKey, 1)) key.SetString(L"RegMask", L"0");
  return true;
}

}  // namespace

int Tvx_ToolBoxHiddenMark() {
  return g_hiddenMark;
}

void Tvx_SetToolBoxHiddenMark(int mark) {
  g_hiddenMark = mark;
}

void Tvx_ReadGuiOptions(int reload) {
  CLoadApp& app = Tvx_App();
  CTvxRegKey key;
  if (key.Open(GuiKeyPath(), 0)) {
    for (const OptionRow& row : kOptions) {
      int def = row.member == &CLoadApp::m_nCmdTabFixed && reload ? 0 : row.whenMissing;
      app.*row.member = static_cast<int>(key.GetDword(row.name, static_cast<DWORD>(def)));
    }
    return;
  }
  app.m_nBold = 0;
  app.m_nCanFloating = 1;
  app.m_nCmdTabFixed = 1;
  app.m_nPaletteOff = Tvx_ColorTable().GetPaletteFlag();
  app.m_nCmdTabWide = Tvx_WideDialogUnits();
  app.m_nColor = 0;
  app.m_nRbtnMode = 0;
}

#ifdef TVX_GUI_TABBAR
// The tab bar's values; while the customisation module marks a tab change (TabChanging), one save
// keeps what is stored. The command line keeps its own settings even before the tab bar exists.
void Tvx_SaveGuiSettings() {
  CLoadApp& app = Tvx_App();
  if (!app.m_nMigration) return;
  if (TakeRegMask()) return;
  CMyTab* tab = app.m_pTabBar;
  CTvxRegKey key;
  if (tab && ::IsWindow(tab->GetSafeHwnd()) && key.Open(GuiKeyPath(), 1)) {
    if (key.GetDword(L"TabChanging", 0) == 0) {
      for (const OptionRow& row : kOptions)
        if (row.member != &CLoadApp::m_nRbtnMode) key.SetDword(row.name, static_cast<DWORD>(app.*row.member));
      key.SetDword(L"NowDocking", static_cast<DWORD>(tab->m_nDockSide));
      key.SetDword(L"Columns", static_cast<DWORD>(tab->m_nColumns));
      key.SetDword(L"Visible", tab->IsWindowVisible() ? 1 : 0);
      key.SetDword(L"CmdTabNoHide", tab->m_bAlwaysOpen ? 1 : 0);
    }
    key.DeleteValue(L"TabChanging");
  }
  if (CCapWnd* cap = Tvx_GetCmdLine()) cap->SaveSettings();
}
#else
// The command line keeps its own settings even before the tool box exists.
void Tvx_SaveGuiSettings() {
  CMyWindow* box = CMyWindow::Exists() ? CMyWindow::Get() : nullptr;
  if (box && g_hiddenMark) return;
  if (TakeRegMask()) return;
  if (box && ::IsWindow(box->GetSafeHwnd())) {
    CLoadApp& app = Tvx_App();
    CTvxRegKey key;
    if (key.Open(GuiKeyPath(), 1)) {
      for (const OptionRow& row : kOptions)
        if (row.member != &CLoadApp::m_nRbtnMode) key.SetDword(row.name, static_cast<DWORD>(app.*row.member));
      key.SetDword(L"NowDocking", static_cast<DWORD>(box->GetDockState()));
      if (box->IsToolBox()) {
        key.SetDword(L"Columns", static_cast<DWORD>(box->m_nColumns));
        key.SetDword(L"Topmost", static_cast<DWORD>(box->m_nTopmost));
      }
      key.SetDword(L"Visible", box->IsWindowVisible() ? 1 : 0);
    }
  }
  if (CCapWnd* cap = Tvx_GetCmdLine()) cap->SaveSettings();
}
#endif

void Tvx_PlaceToolBox() {
  if (!CMyWindow::Exists()) return;
  CMyWindow* box = CMyWindow::Get();
  if (!::IsWindow(box->GetSafeHwnd())) return;
  CTvxRegKey key;
  int visible = box->IsWindowVisible() ? 1 : 0;
  int dock = box->GetDockState();
  int columns = box->m_nColumns;
  if (key.Open(GuiKeyPath(), 0)) {
    visible = static_cast<int>(key.GetDword(L"Visible", static_cast<DWORD>(visible)));
    dock = static_cast<int>(key.GetDword(L"NowDocking", static_cast<DWORD>(dock)));
    columns = static_cast<int>(key.GetDword(L"Columns", static_cast<DWORD>(columns)));
  }
  if (!box->IsToolBox()) {
    box->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    if (visible && dock >= 0 && dock <= 2) box->SetDockSide(dock);
    return;
  }
  CMDIFrameWnd* frame = acedGetAcadFrame();
  if (!frame) return;
  frame->ShowControlBar(box, visible ? TRUE : FALSE, TRUE);
  if (visible) {
    if (dock == 0) {
      CRect r;
      box->GetWindowRect(&r);
      box->InitFloatingPosition(&r);
      frame->FloatControlBar(box, r.TopLeft(), CBRS_ALIGN_TOP);
    } else if (dock == 1 || dock == 2) {
      frame->DockControlBar(box, dock == 1 ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_RIGHT, nullptr);
    }
  }
  if (dock >= 0 && dock <= 2) box->m_nDockSide = dock;
  box->SetColumnsOfPanels(columns);
  CRect r;
  box->GetWindowRect(&r);
  box->SetWindowPos(nullptr, 0, 0, box->CalcWidth(0, 0, 0), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Tvx_EnsureKeyboardZoomDefaults() {
  const std::pair<const TCHAR*, const TCHAR*> defaults[] = {
      {L"TvxKbZoomPan", L"1"}, {L"TvxKbZoomSpeed", L"5"}, {L"TvxKbPanSpeed", L"5"}};
  for (const auto& [key, value] : defaults) {
    TCHAR text[256] = L"";
    Tvx_GetCfgCmnStr(key, text, L"");
    if (!*text) Tvx_SetCfgCmnStr(key, value);
  }
}

void Tvx_ReloadGuiSettings() {
  Tvx_ReadGuiOptions(1);
  if (CCapWnd* cap = Tvx_GetCmdLine()) cap->ReadRegistry();
#ifndef TVX_GUI_TABBAR
  if (CAToolBar1* aids = Tvx_App().m_pBar1) aids->ReadModes();
#endif
  Tvx_ReloadScaleBar();
  Tvx_Bar6ReloadPresets();
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) {
    frame->RecalcLayout();
    if (CWinApp* app = acedGetAcadWinApp()) app->OnIdle(15);
    if (CMyWindow::Exists()) CMyWindow::Get()->Invalidate();
    frame->SetFocus();
  }
}

void Tvx_InitTvxCmd() {
  Tvx_ReloadGuiSettings();
#ifdef TVX_GUI_TABBAR
  if (CMyTab* tab = Tvx_App().m_pTabBar) tab->m_nTabStyle = Tvx_TabStyleFromMode();
#endif
}

void Tvx_ScSymCmd() {
  TCHAR old[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxScSym", old, L"/");
  CString prompt;
  prompt.Format(L"\nTVXSCSYM の新しい値 <\"%s\"> ", old);
  CString chosen;
  for (;;) {
    TCHAR answer[135] = L"";
    if (acedGetString(0, prompt, answer, 135) != RTNORM || !*answer) return;
    size_t length = wcslen(answer);
    if (length == 1 && (answer[0] == L'/' || answer[0] == L':')) {
      chosen = answer;
      break;
    }
    acutPrintf(length == 1 ? L"\n区切り記号には / か : を指定してください." : L"\n区切り記号は半角1文字で指定してください.");
  }
  if (chosen == old) return;
  Tvx_SetCfgCmnStr(L"TvxScSym", chosen);
  Tvx_ScaleBarSeparatorChanged();
}

void Tvx_HelpCmd() {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = acedGetAcadFrame() ? acedGetAcadFrame()->GetSafeHwnd() : nullptr;
  info.lpVerb = L"open";
  info.lpFile = Tvx_App().m_strHelpFiles[0];
  info.nShow = SW_SHOW;
  if (!ShellExecuteExW(&info)) {
    acutPrintf(L"\nｵﾝﾗｲﾝﾍﾙﾌﾟの表示には,ｲﾝﾀｰﾈｯﾄ ﾌﾞﾗｳｻﾞが必要です.");
    return;
  }
  if (info.hProcess) CloseHandle(info.hProcess);
}

void Tvx_StartCmd() {
  if (!Tvx_GetDocReactor()) Tvx_CreateReactors();
  if (!Tvx_GetDocReactor())
    acutPrintf(L"\n%sの初期化に失敗しました.", static_cast<const TCHAR*>(thunk_getTvxProductName()));
}

void Tvx_TCmd() {
  CDocReactor* docs = Tvx_GetDocReactor();
  int count = docs ? docs->RecordCount() : 0;
  acutPrintf(L"\n================================");
  acutPrintf(L"\nTvxCmdLine(%d個)", count);
  for (int i = 0; i < count; ++i)
    acutPrintf(L"\nDoc%02d:%lx", i, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(docs->Record(i)->m_pDoc)));
  acutPrintf(L"\n--------------------------------");
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  int n = 0;
  for (; it && !it->done(); it->step(), ++n)
    acutPrintf(L"\nExistDwgDoc%02d:%lx", n, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(it->document())));
  delete it;
}
