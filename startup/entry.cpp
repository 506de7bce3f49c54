// The module's entry point: version check, command registration, the settings migration, the
// GUI variant and the loading of every other module, the drawing step and the LISP dispatcher.
#include <cwctype>
#include <string>

#include "startup.h"
#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

// Turns the host's messages into the module's life cycle through acrxEntryPoint. Loading stores
// the module handle, reads the product information, registers the commands, migrates the settings
// and only then loads the other modules, which therefore start with the migrated settings. Each
// drawing load synchronises the scale and defines the LISP functions, and a later invoke message
// finds its function by table index. A host of the wrong version gets a message and neither
// commands nor modules.
const TCHAR* const kCommandGroup = L"TVX_STARTUP";

// Set first in InitApplication; until then Tvx_ModuleInstance looks the handle up by file name.
HINSTANCE g_module = nullptr;
// Cleared at the first unload or quit message, so the command group is removed once even if both
// arrive.
bool g_commandsRegistered = false;
bool g_profileExported = false;
// Every load attempt of the load list ("name result" lines), for diagnostics and tests: the host
// reports nothing about modules that fail to load.
std::wstring g_loadLog;

struct LispEntry {
  const TCHAR* name;
  int (*fn)(resbuf* args);
};
// An entry's index is its LISP function code: acedDefun receives it and acedGetFunCode returns it,
// so "TVX_Tolvex" has code 0.
const LispEntry kLispTable[] = {{L"Tolvex", Tvx_LispTolvex}};
const int kLispCount = sizeof(kLispTable) / sizeof(kLispTable[0]);

// Modules are loaded in this order. The "dummy" slots are skipped, which leaves 29 load attempts.
const TCHAR* const kLoadList[32] = {
    L"geomcal",  L"tvxdll",   L"tvxcfg",   L"tvxcst",   L"tvxGUI",   L"tvxsc",    L"tvxfile",   L"tvxfunc1",
    L"tvxfunc2", L"tvxfunc3", L"tvxfunc5", L"tvxfunc6", L"tvxfunc7", L"tvxfunc8", L"tvxfunc9",  L"dummy",
    L"dummy",    L"dummy",    L"tvxgsel",  L"tvxfunc4", L"orniset",  L"tvxplot",  L"PmrOcx",    L"pmr2win",
    L"Crendal",  L"Lodrane",  L"drnform",  L"mordane",  L"tvxparts", L"pmrsel",   L"tvxutil01", L"tvxutil02"};

struct CommandEntry {
  const TCHAR* global;
  const TCHAR* local;
  AcRxFunctionPtr fn;
};
const CommandEntry kCommands[] = {{L"TVX_ABOUT", L"VER", Tvx_ShowAbout},
                                  {L"TVX_MIG", L"MIG", Tvx_CmdMigrate},
                                  {L"TVX_CANNOSYNC", L"TVX_CANNOSYNC", Tvx_CmdCannoSync},
                                  {L"TVX_RESETCANNO", L"TVX_RESETCANNO", Tvx_CmdResetCanno}};

// A failure is logged and nothing more, so the remaining modules still get their turn.
void LoadModule(const TCHAR* file) {
  int rc = acedArxLoad(file);
  g_loadLog += file;
  g_loadLog += L" ";
  g_loadLog += std::to_wstring(rc);
  g_loadLog += L"\n";
}

void Tvx_RegisterStartupCommands() {
  if (!Tvx_CheckAcadVersion()) {
    CString text;
    text.Format(L"%s%s は AutoCAD%s 上でのみ動作します.", Tvx_ProductName(), L"2019", L"2019");
    MessageBoxW(adsw_acadMainWnd(), text, TVX_HOST_CAPTION, MB_OK);
    return;
  }
  for (const CommandEntry& c : kCommands)
    acedRegCmds->addCommand(kCommandGroup, c.global, c.local, ACRX_CMD_TRANSPARENT, c.fn, nullptr, -1,
                            nullptr);
  // Runs before the install folder is written below: migration may delete the profile tree, and an
  // earlier value would go with it.
  Tvx_MigrateSettings(0);
  resbuf dynmode{};
  dynmode.restype = RTSHORT;
  dynmode.resval.rint = 2;
  acedSetVar(L"DYNMODE", &dynmode);
  acedSetEnv(L"FileDialog", L"1");
  TCHAR path[MAX_PATH] = L"";
  GetModuleFileNameW(Tvx_ModuleInstance(), path, MAX_PATH);
  TCHAR drive[MAX_PATH] = L"", dir[MAX_PATH] = L"";
  _wsplitpath(path, drive, dir, nullptr, nullptr);
  CString folder = drive;
  folder += dir;
  // The folder is stored without its trailing backslash, for example "C:\Tvx\" as "C:\Tvx".
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
    folder = folder.Left(folder.GetLength() - 1);
  CTvxRegKey key;
  // A null name writes the key's unnamed value, the one that CopyTree leaves out when it copies
  // the standard profile.
  if (key.Open(Tvx_GetProfileRegKey(), 1)) key.SetString(nullptr, folder);
  key.Close();
}

// The GUI variant chosen by TvxGUIMode is copied over TvxGUI.ARX before the load list loads it.
void InstallGuiVariant(CTvxRegKey& settings) {
  TCHAR mode[128] = L"2";
  int variant = 2;
  if (settings.Open(Tvx_GetProfileCfgRegKey(), 0)) {
    // The size is in bytes: 128 characters make 256. A longer value makes the query fail, and
    // variant 2 stays selected.
    DWORD type = 0, size = sizeof(mode);
    if (RegQueryValueExW(settings.GetHandle(), L"TvxGUIMode", nullptr, &type, reinterpret_cast<BYTE*>(mode),
                         &size) == ERROR_SUCCESS) {
      // The registry does not promise a terminator, so one is forced before the text is read as a
      // number.
      mode[127] = L'\0';
      // "0" or text without a leading number selects variant 1; any other number, or no value at
      // all, keeps variant 2.
      if (_wtoi(mode) == 0) variant = 1;
    }
  }
  // The variants are taken from the start-up module's own folder only, not from wherever the
  // support path would find a file of that name.
  TCHAR path[MAX_PATH] = L"", drive[MAX_PATH] = L"", dir[MAX_PATH] = L"";
  if (!GetModuleFileNameW(Tvx_ModuleInstance(), path, MAX_PATH)) return;
  _wsplitpath(path, drive, dir, nullptr, nullptr);
  CString found = drive;
  found += dir;
  // Without this file the TvxGUI.ARX already in place is kept, whichever variant was chosen.
  if (GetFileAttributesW(found + L"TVXGUI1.ARX") == INVALID_FILE_ATTRIBUTES) return;
  CString source, target;
  source.Format(L"%sTvxGUI%d.ARX", static_cast<const TCHAR*>(found), variant);
  target.Format(L"%sTvxGUI.ARX", static_cast<const TCHAR*>(found));
  BOOL copied = CopyFileW(source, target, FALSE);
  // Saved at once, because the wait that follows can overwrite the thread's last error.
  DWORD error = copied ? 0 : GetLastError();
  Tvx_WaitPumping(1000);
  if (!copied) {
    TCHAR text[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 256,
                   nullptr);
    acutPrintf(L"\n[%s]\nvuvevirの切り替えに失敗しました.", text);
  }
}

bool Tvx_LoadModules() {
  if (!Tvx_CheckAcadVersion()) return false;
  CTvxRegKey settings;
  InstallGuiVariant(settings);
  for (const TCHAR* slot : kLoadList) {
    if (_wcsicmp(slot, L"dummy") == 0) continue;
    CString file;
    file.Format(L"%s.arx", slot);
    LoadModule(file);
  }
  // Asked after the load list has run, so a calculator engine brought in by one of those modules
  // is seen and not loaded again.
  resbuf* loaded = acedArxLoaded();
  bool calcLoaded = false;
  for (resbuf* rb = loaded; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && rb->resval.rstring && _wcsicmp(rb->resval.rstring, L"accalcengine.crx") == 0)
      calcLoaded = true;
  if (!calcLoaded) LoadModule(L"accalcengine.crx");
  // The list belongs to the caller and is released only after its strings have been compared.
  if (loaded) acutRelRb(loaded);
  settings.Close();
  return true;
}

// Both lists hold at most 100 entries: a larger stored count would write keys without end.
void FixUnsetWat(const TCHAR* lotKey, const TCHAR* watFormat) {
  int n = Tvx_GetCfgCmnCount(lotKey, 100);
  for (int i = 0; i < n; ++i) {
    CString key;
    // The format must take exactly one integer: index 7 gives "TvxLineType/Wat007" in one list and
    // "TvxTextHeight/Wat07" in the other.
    key.Format(watFormat, i);
    TCHAR text[256] = L"";
    Tvx_GetCfgCmnStr(key, text, L"未設定");
    if (wcscmp(text, L"未設定") == 0) Tvx_SetCfgCmnStr(key, L"DEFAULT");
  }
}

void Tvx_FixUnsetWatSettings() {
  FixUnsetWat(L"TvxLineType/Lot", L"TvxLineType/Wat%03d");
  FixUnsetWat(L"TvxTextHeight/TvxTextHeightLot", L"TvxTextHeight/Wat%02d");
}

void Tvx_DefineLispFunctions() {
  if (!Tvx_CheckAcadVersion()) return;
  for (int i = 0; i < kLispCount; ++i) {
    CString name;
    name.Format(L"%s%s", L"TVX_", kLispTable[i].name);
    acedDefun(name, i);
  }
}

void Tvx_UndefineLispFunctions() {
  for (int i = 0; i < kLispCount; ++i) {
    CString name;
    // Name and code must be built just as in Tvx_DefineLispFunctions, or the definition is not
    // removed.
    name.Format(L"%s%s", L"TVX_", kLispTable[i].name);
    acedUndef(name, i);
  }
}

int Tvx_InvokeLispFunction() {
  // Sets an empty result first, so LISP prints no value unless the function returns one.
  acedRetVoid();
  int code = acedGetFunCode();
  if (code < 0 || code >= kLispCount) return RTERROR;
  return kLispTable[code].fn(acedGetArgs()) == RTNORM ? RSRSLT : RSERR;
}

void InitApplication(void* appId) {
  // Comes before everything else, since the picture, product and folder code all ask
  // Tvx_ModuleInstance for this handle.
  g_module = static_cast<HINSTANCE>(appId);
  g_loadLog.clear();
  acrxDynamicLinker->unlockApplication(appId);
  acrxDynamicLinker->registerAppMDIAware(appId);
  Tvx_RegisterStartupPictures();
  // Must precede command registration, whose version message and migration boxes show the product
  // name.
  Tvx_ReadProductInfo();
  Tvx_RegisterStartupCommands();
  g_commandsRegistered = true;
  if (Tvx_LoadModules()) Tvx_FixUnsetWatSettings();
}

void UnloadApplication() {
  Tvx_UndefineLispFunctions();
  if (g_commandsRegistered) {
    g_commandsRegistered = false;
    if (AcEdCommandStack* stack = acedRegCmds) stack->removeGroup(kCommandGroup);
    acedSetEnv(L"FileDialog", L"1");
  }
}

}  // namespace

HINSTANCE Tvx_ModuleInstance() {
  return g_module ? g_module : GetModuleHandleW(L"TvxStartUp.arx");
}

bool Tvx_CheckAcadVersion() {
  resbuf rb{};
  if (acedGetVar(L"ACADVER", &rb) != RTNORM) return false;
  if (rb.restype != RTSTR || !rb.resval.rstring) return false;
  std::wstring version = rb.resval.rstring;
  // The host allocates the string for the caller, so it is released once the copy is made.
  acutDelString(rb.resval.rstring);
  for (wchar_t& c : version) c = static_cast<wchar_t>(std::towupper(c));
  // "23.0s (LMS Tech)" passes while "23.1" fails. A text shorter than four characters cannot
  // compare equal.
  return version.compare(0, 4, L"23.0") == 0 && version.size() >= 4;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      InitApplication(appId);
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      UnloadApplication();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      Tvx_DefineLispFunctions();
      break;
    case AcRx::kUnloadDwgMsg:
      if (!g_profileExported) {
        // Set before the export starts, so closing further drawings in this session does not
        // repeat it.
        g_profileExported = true;
        Tvx_ExportStdProfileOnce();
      }
      break;
    case AcRx::kInvkSubrMsg:
      // The only case whose own result goes back to the host; the others end in kRetOK.
      return static_cast<AcRx::AppRetCode>(Tvx_InvokeLispFunction());
    default:
      break;
  }
  return AcRx::kRetOK;
}

// Diagnostic: the load attempts of the load list since the module started, one "file result"
// line each (5100 loaded, -5001 missing or refused).
TVX_EXPORT const wchar_t* tvx_startup_load_log() {
  return g_loadLog.c_str();
}
