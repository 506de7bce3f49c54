// The GUI shell's entry point, its kept modes and its editor reactor.
#include "cdrag.h"
#include "cmddlg.h"
#include "cmdline.h"
#include "gui_app.h"
#include "gui_helpers.h"
#include "gui_shell.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

#include <string>
#include <vector>

namespace {
CCheckMode* g_pCheckMode = nullptr;
// Set when the initialisation completed; the application unload tears down only then.
bool g_bInitialized = false;
// Set by a drawing's load; the next drawing unload undefines the functions once.
bool g_bLispDefined = false;
// The host main window's procedure while the module sits in front of it.
WNDPROC g_pfnPrevMainProc = nullptr;

int ReadShort(const wchar_t* name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

CDragModeReactor* AttachedWatcher() {
  CDrag* work = nullptr;
  auto curWork = Tvx_Bind<PFN_dll_CurWork_DragCtrl>(TVX_MODULE_DLL, "dll_CurWork_DragCtrl", nullptr);
  if (!curWork || !curWork(acDocManager->curDocument(), &work) || !work) return nullptr;
  return work->m_pModeReactor;
}
}  // namespace

TvxGuiModes& Tvx_GuiModes() {
  static TvxGuiModes modes;
  return modes;
}

void Tvx_GuiCaptureModes() {
  Tvx_GuiModes().osmode = ReadShort(L"OSMODE", 0);
  Tvx_GuiModes().dragState = ReadShort(L"DRAGMODE", 2) == 2 ? 1 : 0;
}

void Tvx_NotifyDragCommandStart(const TCHAR* name) {
  if (CDragModeReactor* watcher = AttachedWatcher()) watcher->OnViewCommand(CString(name ? name : L""));
}

void Tvx_NotifyDragLispStart(const TCHAR* text) {
  if (CDragModeReactor* watcher = AttachedWatcher()) watcher->OnSelectCommand(CString(text ? text : L""));
}

void CCheckMode::OnCommandStart(const TCHAR* text, int isLisp) {
  if (isLisp)
    Tvx_NotifyDragLispStart(text);
  else
    Tvx_NotifyDragCommandStart(text);
}

// The shell keeps the user's object snap and drag mode; changes made while a command holds them
// frozen are the command's own and are not taken over.
void CCheckMode::sysVarChanged(const ACHAR* varName, bool success) {
  if (!success || !varName) return;
  CString name(varName);
  if (name.CompareNoCase(L"OSMODE") == 0 && !Tvx_GetFreezeOsMode())
    Tvx_GuiModes().osmode = ReadShort(L"OSMODE", Tvx_GuiModes().osmode);
  else if (name.CompareNoCase(L"DRAGMODE") == 0 && !Tvx_GetFreezeDragMode())
    Tvx_GuiModes().dragState = ReadShort(L"DRAGMODE", 2) == 2 ? 1 : 0;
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

// The windows of the tool box and the toolbars come later; until then the set-up has nothing
// that can fail here.
bool CreateGuiWindows() {
  Tvx_App().m_bGuiIncomplete = 0;
  return true;
}

void CreateReactors() {
  Tvx_GuiCaptureModes();
  if (!g_pCheckMode) {
    g_pCheckMode = new CCheckMode();
    acedEditor->addReactor(g_pCheckMode);
  }
}

void DeleteReactors() {
  if (!g_pCheckMode) return;
  acedEditor->removeReactor(g_pCheckMode);
  delete g_pCheckMode;
  g_pCheckMode = nullptr;
}

void SetUp() {
  CLoadApp& app = Tvx_App();
  Tvx_RegisterCommands();
  InitCommonControls();
  Tvx_BuildProductTitle();
  Tvx_SetCfgCurInt(L"FreezeOsMode", 0);
  Tvx_SetCfgCurInt(L"TvxTbMask", 0);
  if (!CreateGuiWindows()) return;
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->RecalcLayout();
  if (CMyWindow::Exists()) {
    if (HWND toolBox = CMyWindow::Get()->GetSafeHwnd()) PostMessageW(toolBox, WM_USER + 3, 0, 0);
  }
  app.m_bStarting = 0;
  app.m_nMigration = 1;
  CreateReactors();
  Tvx_CreateCmdLine();
  app.m_pCapWnd = Tvx_GetCmdLine();
}

void TearDown() {
  CLoadApp& app = Tvx_App();
  Tvx_SaveGuiWindowSettings();
  Tvx_DeleteCmdLine();
  app.m_pCapWnd = nullptr;
  DeleteReactors();
  Tvx_UnregisterCommands();
  CMyWindow::Destroy();
  app.m_pToolBox = nullptr;
  if (adsw_acadMainWnd()) acedRestoreStatusBar();
}

void OnInitApp(void* appId) {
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
void ShowInformationOnce() {
  CString path;
  path.Format(L"%s\\Settings", static_cast<const TCHAR*>(Tvx_GetProfileRegKey()));
  CTvxRegKey key;
  bool due = true;
  if (key.Open(path, 1)) {
    due = key.GetDword(L"DispMsg", 0) < 3510;
    if (due) key.SetDword(L"DispMsg", 3510);
  }
  if (due) ShowInformationBox();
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

void OnLoadDwg() {
  AcApDocument* doc = acDocManager->curDocument();
  // Keeps the load-time steps from marking the drawing modified.
  if (doc) doc->pushDbmod();
  Tvx_SyncScaleOnLoad();
  if (Tvx_RegisterLispFunctions() == RTNORM) g_bLispDefined = true;
  SendLispFileLoad();
  ShowInformationOnce();
  if (doc) doc->popDbmod();
}

void OnUnloadDwg() {
  if (g_bLispDefined) {
    g_bLispDefined = false;
    Tvx_UnregisterLispFunctions();
  }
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
