// PmrOcx: the four modes of the parametric-symbol library tool, as commands and as exports. The
// request goes out through the registry; the tool's answer comes back in its exchange files, which
// the interpreter module reads after the export has returned.
#include "host.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "tvx_runwait.h"
#include "tvx_cmdstack.h"

namespace {

const TCHAR kSettingsKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings";
const TCHAR kAltCommand[] = L"TVX_PMRSEL_ABOUT";
const TCHAR kAltModule[] = L"pmrsel.arx";
const char kAltExport[] = "dll_tvx_KestrunSel";

// The symbol module's folder as the last hand-over found it; kept when a later search fails.
TCHAR g_szHomeDir[256] = L"";
bool g_registered = false;

CString GroupName() {
  CString group;
  group.Format(L"%sDLL_COMMANDS%d", L"TVX_", 8);
  return group;
}

void WriteHandOver(int next, int mode) {
  CTvxRegKey key;
  if (!key.Open(kSettingsKey, 1)) return;
  CString text;
  text.Format(L"%d", next);
  key.SetString(L"PmrNxt", text);
  text.Format(L"%d", mode);
  key.SetString(L"PmrMode", text);
  TCHAR found[256] = L"";
  if (acedFindFile(L"tvxfunc6.arx", found, 256) == RTNORM) {
    if (TCHAR* slash = wcsrchr(found, L'\\')) *slash = L'\0';
    wcsncpy(g_szHomeDir, found, 255);
    g_szHomeDir[255] = L'\0';
  }
  CString home = g_szHomeDir;
  home += L"\\ZIDIVUV";
  key.SetString(L"PmrHome", home);
  // An unreadable TEMPPREFIX hands over an empty folder rather than a stale one.
  CString temp;
  resbuf rb;
  rb.restype = RTNONE;
  if (Tvx_GetVar(L"TEMPPREFIX", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    temp = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  key.SetString(L"PmrTemp", temp);
  key.Close();
}

bool AltCommandRegistered() {
  auto* stack = Tvx_CommandStack();
  if (!stack) return false;
  return stack->lookupGlobalCmd(kAltCommand) != nullptr || stack->lookupCmd(kAltCommand, true) != nullptr;
}

// True when the selection module took the request.
bool HandToAltModule() {
  if (!AltCommandRegistered()) return false;
  auto fn = Tvx_Bind<int (*)()>(kAltModule, kAltExport, nullptr);
  if (!fn) return false;
  fn();
  return true;
}

// The selection module takes the request when it is there; otherwise the tool runs while the
// host's messages keep being dispatched.
void StartTool(const CString& exe) {
  if (HandToAltModule()) return;
  TvxRunOptions run;
  run.pathAsApplication = true;
  run.show = SW_SHOW;
  run.creationFlags = NORMAL_PRIORITY_CLASS;
  Tvx_StartAndWait(exe, run);
}

int RunMode(int next, int mode) {
  WriteHandOver(next, mode);
  CString exe = g_szHomeDir;
  exe += L"\\Varnex.exe";
  StartTool(exe);
  return RTNORM;
}

// One object per run, as the commands and the exports share them.
struct CFuncPMRDLG {
  virtual ~CFuncPMRDLG() = default;
  int Run() { return RunMode(0, 2); }
};
struct CFuncPMRNXT {
  virtual ~CFuncPMRNXT() = default;
  int Run() { return RunMode(1, 2); }
};
struct CFuncPMRTBL {
  virtual ~CFuncPMRTBL() = default;
  int Run() { return RunMode(0, 3); }
};
struct CFuncPMRDIST {
  virtual ~CFuncPMRDIST() = default;
  int Run() { return RunMode(0, 4); }
};

template <typename Func>
int RunFunc() {
  Func* func = new Func();
  int rc = func->Run();
  delete func;
  return rc;
}

void CmdPmrDlg() { RunFunc<CFuncPMRDLG>(); }
void CmdPmrNxt() { RunFunc<CFuncPMRNXT>(); }
void CmdPmrTbl() { RunFunc<CFuncPMRTBL>(); }
void CmdPmrDist() { RunFunc<CFuncPMRDIST>(); }

struct CommandRow {
  const TCHAR* global;
  const TCHAR* local;
  void (*function)();
};

const CommandRow kCommands[] = {
    {L"PMRDLG", L"ASD", &CmdPmrDlg},
    {L"PMRNXT", L"ASN", &CmdPmrNxt},
    {L"PMRTBL", L"AST", &CmdPmrTbl},
    {L"PMRDIST", L"ASDI", &CmdPmrDist},
};

void Register() {
  auto* stack = Tvx_CommandStack();
  if (!stack) return;
  CString group = GroupName();
  for (const CommandRow& c : kCommands)
    stack->addCommand(group, c.global, c.local, ACRX_CMD_USEPICKSET, reinterpret_cast<AcRxFunctionPtr>(c.function),
                      nullptr, -1, nullptr, nullptr);
  g_registered = true;
}

void Unregister() {
  if (!g_registered) return;
  g_registered = false;
  if (auto* stack = Tvx_CommandStack())
    stack->removeGroup(GroupName());
}

}  // namespace

TVX_EXPORT int dll_tvx_PmrDlg() { return RunFunc<CFuncPMRDLG>(); }
TVX_EXPORT int dll_tvx_PmrNxt() { return RunFunc<CFuncPMRNXT>(); }
TVX_EXPORT int dll_tvx_PmrTbl() { return RunFunc<CFuncPMRTBL>(); }
TVX_EXPORT int dll_tvx_PmrDist() { return RunFunc<CFuncPMRDIST>(); }

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Register();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      Unregister();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
