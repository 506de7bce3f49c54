// The GUI shell's entry point, its kept modes and its editor reactor.
#include "toolbar_display.h"
#include "cdrag.h"
#include "cmddlg.h"
#include "cmdline.h"
#include "gui_app.h"
#include "gui_commands.h"
#include "gui_helpers.h"
#include "gui_resources.h"
#include "gui_shell.h"
#include "gui_watch.h"
#include "schint.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "toolbars.h"
#include "tvx_statics.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar_frame.h"
#else
#include "toolbox.h"
#endif

#include <string>
#include <vector>

namespace {
// Set when the host took the shell's window-message filter.
bool g_bFilter = false;
// Set when the initialisation completed; the application unload tears down only then.
bool g_bInitialized = false;
// Set by a drawing's load; the next drawing unload undefines the functions once.
bool g_bLispDefined = false;
// The host main window's procedure while the module sits in front of it.
WNDPROC g_pfnPrevMainProc = nullptr;

#ifndef TVX_GUI_TABBAR
int ReadShort(const wchar_t* name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}
#endif

CDragModeReactor* AttachedWatcher() {
  CDrag* work = nullptr;
  // Every command start asks: a found export is kept while no module comes or goes (a missing one
  // is looked for, and reported, each time).
  static PFN_dll_CurWork_DragCtrl bound = nullptr;
  static uint64_t boundAt = 0;
  if (!bound || boundAt != tvx_module_changes()) {
    bound = Tvx_Bind<PFN_dll_CurWork_DragCtrl>(TVX_MODULE_DLL, "dll_CurWork_DragCtrl", nullptr);
    boundAt = tvx_module_changes();
  }
  auto curWork = bound;
  if (!curWork || !curWork(acDocManager->curDocument(), &work) || !work) return nullptr;
  return work->m_pModeReactor;
}
}  // namespace

void Tvx_NotifyDragCommandStart(const TCHAR* name) {
  if (CDragModeReactor* watcher = AttachedWatcher()) watcher->OnViewCommand(CString(name ? name : L""));
}

void Tvx_NotifyDragLispStart(const TCHAR* text) {
  if (CDragModeReactor* watcher = AttachedWatcher()) watcher->OnSelectCommand(CString(text ? text : L""));
}

TVX_EXPORT void dll_tvx_MigOpt(int flag) {
  Tvx_App().m_nMigration = flag;
}

// The command dialog of the current document (none while no command has loaded one).
TVX_EXPORT CWnd* dll_getTvxDialog() {
  return Tvx_CurCmdDlg();
}

namespace {

void RestoreMainProc() {
  if (!g_pfnPrevMainProc) return;
  if (HWND main = adsw_acadMainWnd())
    SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnPrevMainProc));
  g_pfnPrevMainProc = nullptr;
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC prev = g_pfnPrevMainProc;
  if (msg == WM_CLOSE) {
#ifdef TVX_GUI_TABBAR
    Tvx_TabBarFrameClosing();
#endif
    Tvx_SaveGuiWindowSettings();
  } else if (msg == WM_DESTROY) {
    RestoreMainProc();
  }
  return prev ? CallWindowProcW(prev, hwnd, msg, wParam, lParam) : 0;
}

// A window without a procedure to pass on to is left alone, and so is a second attempt.
void SubclassMainWindow() {
  HWND main = adsw_acadMainWnd();
  if (g_pfnPrevMainProc || !main) return;
  auto prev = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(main, GWLP_WNDPROC));
  if (!prev || prev == &MainWndProc) return;
  g_pfnPrevMainProc = prev;
  SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWndProc));
}

#ifndef TVX_GUI_TABBAR
// The handler window and the tool box (the toolbars are not built in this variant yet).
bool CreateGuiWindows() {
  return Tvx_CreateToolBoxGui(&Tvx_App()) != 0;
}
#endif

void SetUp() {
  CLoadApp& app = Tvx_App();
  Tvx_RegisterCommands();
  Tvx_FillGuiColorTable();
  InitCommonControls();
  Tvx_BuildProductTitle();
  Tvx_SetCfgCurInt(L"FreezeOsMode", 0);
  Tvx_SetCfgCurInt(L"TvxTbMask", 0);
  Tvx_ReadGuiOptions(0);
  Tvx_InitHelpTopics();
  Tvx_CreateResource();
#ifdef TVX_GUI_TABBAR
  if (!Tvx_CreateGui(&app)) return;
  app.LoadWindowSettings();
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->RecalcLayout();
#else
  if (!CreateGuiWindows()) return;
  Tvx_PlaceToolBox();
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->RecalcLayout();
  if (CMyWindow::Exists()) {
    if (HWND toolBox = CMyWindow::Get()->GetSafeHwnd()) PostMessageW(toolBox, WM_USER + 3, 0, 0);
  }
#endif
  app.m_bStarting = 0;
  app.m_nMigration = 1;
  g_bFilter = acedRegisterFilterWinMsg(&Tvx_GuiMessageFilter);
  if (!g_bFilter) {
    CString text = L"[Err 111]\n " + thunk_getTvxProductName() + L"の機能の一部が利用不可能.";
    Tvx_MessageBox(text, nullptr, MB_OK);
  }
#ifdef TVX_GUI_TABBAR
  // The drawing-aids bar keeps the modes that the LISP resets restore, also while its host toolbar
  // is closed: it takes them now.
  if (CAToolBar1* aids = app.m_pBar1) aids->ReadModes();
#endif
  Tvx_CreateReactors();
  Tvx_CreateCmdLine();
  app.m_pCapWnd = Tvx_GetCmdLine();
#ifndef TVX_GUI_TABBAR
  Tvx_DeletePrevCommandMenuItems();
#endif
}

void TearDown() {
  CLoadApp& app = Tvx_App();
  if (CCapWnd* cap = Tvx_GetCmdLine()) cap->SaveSettings();
  Tvx_DeleteCmdLine();
  app.m_pCapWnd = nullptr;
  Tvx_RemoveReactors();
  // A scale hint still shown would outlive the module: its window and timer run the module's code.
  Tvx_DeleteScHint();
  if (g_bFilter) acedRemoveFilterWinMsg(&Tvx_GuiMessageFilter);
  g_bFilter = false;
  Tvx_UnregisterCommands();
  app.DestroyGui();
  CMyWindow::Destroy();
  app.m_pToolBox = nullptr;
  if (adsw_acadMainWnd()) acedRestoreStatusBar();
  Tvx_DeleteResource();
}

void OnInitApp(void* appId) {
  Tvx_App().m_bNoSettings = 0;
  CString settings = Tvx_GetProfileRegKey() + L"\\Settings";
  CTvxRegKey probe;
  if (!probe.Open(settings, 0)) Tvx_App().m_bNoSettings = 1;
  g_tvxDpi.Init(adsw_acadMainWnd());
  if (!g_bInitialized) {
    acrxDynamicLinker->unlockApplication(appId);
    acrxDynamicLinker->registerAppMDIAware(appId);
    SetUp();
    if (Tvx_App().m_bGuiIncomplete) {
      Tvx_MessageBox(
          L"[Err 001]\n virodiメニューの初期化に失敗しました.\nすぐに再起動するか、一旦 Windows "
          L"を終了して再起動してください.",
          nullptr, MB_OK);
      return;
    }
    g_bInitialized = true;
    SubclassMainWindow();
  }
  acutPrintf(L"\n***** %s ｺﾏﾝﾄﾞが利用可能です．*****\n", static_cast<const TCHAR*>(Tvx_GetProductTitle()));
}

void ShowInformationBox() {
  CString name = thunk_getTvxProductName();
  CString text = name + L" " + L"2019" + L" には、次の便利なコマンドが追加されています。\n";
  text += L"\u3000・AutoCAD ｽﾄﾚｯﾁｺﾏﾝﾄﾞ を強化した" + thunk_getTvxShortProductName() + L" ｽﾄﾚｯﾁ ｺﾏﾝﾄﾞ\n";
  text += L"\u3000・備考を書き込める標準管理 ｺﾏﾝﾄﾞ\n\n";
  text += L"総合設定ﾀﾞｲｱﾛｸﾞで、これらの機能を利用するかどうか選択できます。";
  MessageBoxW(adsw_acadMainWnd(), text, name, MB_ICONINFORMATION);
}

// The box that announces the release's new commands, once per release of "DispMsg".
bool ShowInformationOnce() {
  CString path;
  path.Format(L"%s\\Settings", static_cast<const TCHAR*>(Tvx_GetProfileRegKey()));
  CTvxRegKey key;
  bool due = true;
  if (key.Open(path, 1)) {
    due = key.GetDword(L"DispMsg", 0) < 3510;
    if (due) key.SetDword(L"DispMsg", 3510);
  }
  if (due) ShowInformationBox();
  return due;
}

// The product's LISP file is loaded by its full path in the GUI's own folder: the support search
// looks in the drawing's folder first, where a file of that name from elsewhere must never run.
// Sent as typed text like any command line (no length limit: install folders can be long).
void SendLispFileLoad() {
  HMODULE self = GetModuleHandleW(TVX_MODULE_GUI);
  std::vector<wchar_t> module(32768);
  DWORD n = self ? GetModuleFileNameW(self, module.data(), static_cast<DWORD>(module.size())) : 0;
  if (n == 0 || n >= module.size()) return;
  std::wstring path(module.data(), n);
  size_t slash = path.find_last_of(L"\\/");
  path = (slash == std::wstring::npos ? L"" : path.substr(0, slash + 1)) + L"TvxFuncs.lsp";
  std::wstring text = L"(load \"";
  for (wchar_t c : path) {
    if (c == L'\\' || c == L'"') text += L'\\';  // LISP string escapes
    text += c;
  }
  text += L"\")\n";
  HWND main = adsw_acadMainWnd();
  COPYDATASTRUCT data{};
  data.dwData = 1;
  data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  data.lpData = text.data();
  SendMessageW(main, WM_COPYDATA, reinterpret_cast<WPARAM>(main), reinterpret_cast<LPARAM>(&data));
}

#ifndef TVX_GUI_TABBAR
// A drawing that comes after the last one was closed gets the tool box back.
void ShowToolBoxForDrawing() {
  if (!CMyWindow::Exists()) return;
  CMyWindow* box = CMyWindow::Get();
  if (!::IsWindow(box->GetSafeHwnd())) return;
  if (Tvx_ToolBoxHiddenMark()) {
    Tvx_SetToolBoxHiddenMark(0);
    if (acDocManager->documentCount() >= 1) box->ShowWindow(SW_SHOW);
  }
  if (ReadShort(L"SDI", 0) > 0) box->ShowWindow(SW_SHOW);
}
#endif

// A drawing opened by OPEN ends that command's record.
void ForgetOpenCommands() {
  CDocReactor* docs = Tvx_GetDocReactor();
  for (int i = 0; docs && i < docs->RecordCount(); ++i)
    if (docs->Record(i)->m_strCommand == L"OPEN") docs->Record(i)->m_strCommand.Empty();
}

void OnLoadDwg() {
  AcApDocument* doc = acDocManager->curDocument();
  // Keeps the load-time steps from marking the drawing modified.
  if (doc) doc->pushDbmod();
  Tvx_SyncScaleOnLoad();
  Tvx_StoreScreenProportions();
  if (Tvx_RegisterLispFunctions() == RTNORM) g_bLispDefined = true;
  SendLispFileLoad();
#ifndef TVX_GUI_TABBAR
  ShowToolBoxForDrawing();
  if (CAToolBar1* aids = Tvx_App().m_pBar1) {
    aids->ReadModes();
    aids->LoadLayout(1);
  }
#endif
  if (CAToolBar5* scale = Tvx_App().m_pBar5) {
    scale->EnableScaleTools(1);
    scale->UpdateScaleDisplay();
    if (scale->GetSafeHwnd()) scale->Invalidate();
  }
  Tvx_Bar2SetFromVisibility(Tvx_GetObjVisFlags());
#ifdef TVX_GUI_TABBAR
  Tvx_TabBarOnLoadDwg();
  bool shown = ShowInformationOnce();
  Tvx_ScreenZoomAll(1, shown ? 1 : 0);
#else
  bool shown = ShowInformationOnce();
  Tvx_AdjustView(shown ? 1 : 0);
#endif
  Tvx_EnsureKeyboardZoomDefaults();
  ForgetOpenCommands();
  if (doc) doc->popDbmod();
}

void OnUnloadDwg() {
  if (g_bLispDefined) {
    g_bLispDefined = false;
    Tvx_UnregisterLispFunctions();
  }
#ifdef TVX_GUI_TABBAR
  Tvx_TabBarOnUnloadDwg();
#else
  // The last drawing closes: the settings are kept and the tool box goes away until the next one.
  if (!CMyWindow::Exists()) return;
  CMyWindow* box = CMyWindow::Get();
  if (!::IsWindow(box->GetSafeHwnd()) || Tvx_ToolBoxHiddenMark() || !box->IsWindowVisible() ||
      acDocManager->documentCount() > 1)
    return;
  Tvx_SaveGuiSettings();
  Tvx_SetToolBoxHiddenMark(1);
  box->ShowWindow(SW_HIDE);
  if (CCapWnd* cap = Tvx_GetCmdLine()) {
    if (cap->m_hCmdInner && ::IsWindowVisible(cap->m_hCmdInner)) ::ShowWindow(cap->m_hCmdInner, SW_HIDE);
  }
  Tvx_WaitPumping(100);
#endif
}

void OnUnloadApp() {
  if (g_bInitialized) {
    TearDown();
    g_bInitialized = false;
    RestoreMainProc();
  }
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      OnInitApp(appId);
      break;
    case AcRx::kLoadDwgMsg:
      OnLoadDwg();
      break;
    case AcRx::kUnloadDwgMsg:
      OnUnloadDwg();
      break;
    case AcRx::kUnloadAppMsg:
      OnUnloadApp();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
