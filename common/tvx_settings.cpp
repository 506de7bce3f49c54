#include "tvx_settings.h"

#include <cstdlib>
#include <cwchar>

#include "db/dbdatabase.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"

namespace {

// The hub's decimal conversions: the leading number of the text, 0 when there is none; held to
// the int range.
int TextToInt(const TCHAR* text) {
  long v = std::wcstol(text, nullptr, 10);
  return v > 2147483647L ? 2147483647 : v < -2147483647L - 1 ? -2147483647 - 1 : static_cast<int>(v);
}

AcApDocument* Resolve(AcApDocument* doc) {
  return doc ? doc : Tvx_CurDocument();
}

// Copies only the text and its end, cut to the caller's buffer: nothing past the end is written
// (no padding).
void CopyCut(TCHAR* out, size_t size, const TCHAR* text) {
  if (!out || size == 0) return;
  if (!text) text = L"";
  size_t n = std::wcslen(text);
  if (n > size - 1) n = size - 1;
  std::wmemcpy(out, text, n);
  out[n] = L'\0';
}

int ReadInt(bool common, AcApDocument* doc, const TCHAR* key, int def) {
  TCHAR defText[64];
  tvx_swprintf(defText, 64, L"%d", def);
  TCHAR value[256] = L"0";
  int found = common ? thunk_tvx_getcfgCmn(key, value, defText)
                     : thunk_tvx_getcfgLoc(Resolve(doc), key, value, defText);
  return found == 1 ? TextToInt(value) : def;
}

int ReadStr(bool common, AcApDocument* doc, const TCHAR* key, TCHAR* out, size_t size, const TCHAR* def) {
  TCHAR value[256] = L"0";
  int found =
      common ? thunk_tvx_getcfgCmn(key, value, def) : thunk_tvx_getcfgLoc(Resolve(doc), key, value, def);
  if (found == 1) {
    value[255] = L'\0';
    CopyCut(out, size, value);
    return 1;
  }
  CopyCut(out, size, def);
  return 0;
}

int WriteInt(bool common, AcApDocument* doc, const TCHAR* key, int v) {
  TCHAR value[256] = L"0";
  tvx_swprintf(value, 256, L"%d", v);
  return common ? thunk_tvx_setcfgCmn(key, value) : thunk_tvx_setcfgLoc(Resolve(doc), key, value);
}

}  // namespace

unsigned Tvx_CfgChangeCount() {
  // Bound without the stubs' messages: a missing hub only means that nothing is kept. Bound again
  // only when modules have come or gone, as every command's start and end asks.
  static uint64_t boundAt = 0;
  static PFN_dll_tvx_cfgChanges count = nullptr;
  if (boundAt != tvx_module_changes()) {
    HMODULE hub = GetModuleHandleW(TVX_MODULE_DLL);
    FARPROC proc = hub ? GetProcAddress(hub, "dll_tvx_cfgChanges") : nullptr;
    count = reinterpret_cast<PFN_dll_tvx_cfgChanges>(reinterpret_cast<void*>(proc));
    boundAt = tvx_module_changes();
  }
  return count ? count() : 0;
}

bool CTvxKeptSetting::Fresh() {
  // Taken before the caller's read: a change during the read makes the next call read again.
  m_seen = Tvx_CfgChangeCount();
  m_seenDoc = Tvx_CurDocument();
  return m_seen != 0 && m_seen == m_changes && m_seenDoc == m_doc;
}

AcApDocument* Tvx_CurDocument() {
  AcApDocManager* manager = acDocManagerPtr();
  return manager ? manager->curDocument() : nullptr;
}

AcDbDatabase* Tvx_WorkingDatabase() {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (db) return db;
  AcApDocument* doc = Tvx_CurDocument();
  return doc ? doc->database() : nullptr;
}

void Tvx_DelBuffer(TCHAR*& text) {
  if (text) acutDelString(text);
  text = nullptr;
}

// Document scope --------------------------------------------------------------------------------

int Tvx_GetCfgDocInt(AcApDocument* doc, const TCHAR* key, int def) {
  return ReadInt(false, doc, key, def);
}
int Tvx_SetCfgDocInt(AcApDocument* doc, const TCHAR* key, int value) {
  return WriteInt(false, doc, key, value);
}
int Tvx_SetCfgDocStr(AcApDocument* doc, const TCHAR* key, const TCHAR* text) {
  return thunk_tvx_setcfgLoc(Resolve(doc), key, text);
}
int Tvx_GetCfgDocLong(AcApDocument* doc, const TCHAR* key, int def) {
  return ReadInt(false, doc, key, def);
}
int Tvx_DelCfgDoc(AcApDocument* doc, const TCHAR* key) {
  return thunk_tvx_delcfgLoc(Resolve(doc), key);
}

// Current document ------------------------------------------------------------------------------

int Tvx_GetCfgCurInt(const TCHAR* key, int def) {
  return ReadInt(false, nullptr, key, def);
}
int Tvx_SetCfgCurInt(const TCHAR* key, int value) {
  return WriteInt(false, nullptr, key, value);
}
int Tvx_GetCfgCurStr(const TCHAR* key, TCHAR* out, size_t size, const TCHAR* def) {
  return ReadStr(false, nullptr, key, out, size, def);
}
int Tvx_SetCfgCurStr(const TCHAR* key, const TCHAR* text) {
  return thunk_tvx_setcfgLoc(Tvx_CurDocument(), key, text);
}
int Tvx_GetCfgCurLong(const TCHAR* key, int def) {
  return ReadInt(false, nullptr, key, def);
}
// The store itself takes a null document as the current one.
int Tvx_DelCfgCur(const TCHAR* key) {
  return thunk_tvx_delcfgLoc(nullptr, key);
}

int Tvx_GetCurScaleText(TCHAR* out, size_t size) {
  return ReadStr(false, nullptr, L"TvxCurSc", out, size, L"");
}

// Common store ----------------------------------------------------------------------------------

int Tvx_GetCfgCmnInt(const TCHAR* key, int def) {
  return ReadInt(true, nullptr, key, def);
}
int Tvx_ClampCount(int count, int max) {
  return count < 0 ? 0 : count > max ? max : count;
}
int Tvx_GetCfgCmnCount(const TCHAR* key, int max) {
  return Tvx_ClampCount(Tvx_GetCfgCmnInt(key, 0), max);
}
int Tvx_SetCfgCmnInt(const TCHAR* key, int value) {
  return WriteInt(true, nullptr, key, value);
}
int Tvx_GetCfgCmnStr(const TCHAR* key, TCHAR* out, size_t size, const TCHAR* def) {
  return ReadStr(true, nullptr, key, out, size, def);
}
int Tvx_SetCfgCmnStr(const TCHAR* key, const TCHAR* text) {
  return thunk_tvx_setcfgCmn(key, text);
}
int Tvx_GetCfgCmnLong(const TCHAR* key, int def) {
  return ReadInt(true, nullptr, key, def);
}

// Mode flags ------------------------------------------------------------------------------------

int Tvx_GetHojoMode(AcApDocument* doc) {
  return Tvx_GetCfgDocInt(doc, L"TvxHojoMode", 1);
}
int Tvx_SetHojoMode(int value, AcApDocument* doc) {
  return Tvx_SetCfgDocInt(doc, L"TvxHojoMode", value);
}
int Tvx_GetIsXYFilter(AcApDocument* doc) {
  return Tvx_GetCfgDocInt(doc, L"IsXYFilter", 0);
}
int Tvx_SetIsXYFilter(int value, AcApDocument* doc) {
  return Tvx_SetCfgDocInt(doc, L"IsXYFilter", value);
}
int Tvx_GetIsAppInt(AcApDocument* doc) {
  return Tvx_GetCfgDocInt(doc, L"IsAppInt", 0);
}
int Tvx_SetIsAppInt(int value, AcApDocument* doc) {
  return Tvx_SetCfgDocInt(doc, L"IsAppInt", value);
}
int Tvx_GetIsFrom(AcApDocument* doc) {
  return Tvx_GetCfgDocInt(doc, L"IsFrom", 0);
}
int Tvx_SetIsFrom(int value, AcApDocument* doc) {
  return Tvx_SetCfgDocInt(doc, L"IsFrom", value);
}
int Tvx_GetFreezeSnapLock(AcApDocument* doc) {
  return Tvx_GetCfgDocInt(doc, L"FreezeSnapLock", 0);
}
int Tvx_SetFreezeSnapLock(int value, AcApDocument* doc) {
  return Tvx_SetCfgDocInt(doc, L"FreezeSnapLock", value);
}
int Tvx_GetFreezeOsMode(AcApDocument* doc) {
  return Tvx_GetCfgDocInt(doc, L"FreezeOsMode", 0);
}
int Tvx_SetFreezeOsMode(int value, AcApDocument* doc) {
  return Tvx_SetCfgDocInt(doc, L"FreezeOsMode", value);
}
int Tvx_GetFreezeHighlight(AcApDocument* doc) {
  return Tvx_GetCfgDocInt(doc, L"FreezeHighlight", 0);
}
int Tvx_SetFreezeHighlight(int value, AcApDocument* doc) {
  return Tvx_SetCfgDocInt(doc, L"FreezeHighlight", value);
}
int Tvx_GetFreezeDragMode(AcApDocument* doc) {
  return Tvx_GetCfgDocInt(doc, L"FreezeDragMode", 0);
}
int Tvx_SetFreezeDragMode(int value, AcApDocument* doc) {
  return Tvx_SetCfgDocInt(doc, L"FreezeDragMode", value);
}
int Tvx_GetSnapLockMode() {
  return Tvx_GetCfgCmnInt(L"SnapLockMode", 0);
}
int Tvx_SetSnapLockMode(int value) {
  return Tvx_SetCfgCmnInt(L"SnapLockMode", value);
}
int Tvx_SetDynSelMode(int value) {
  return Tvx_SetCfgCmnInt(L"DynSelMode", value);
}

void Tvx_FreezeOsMode(int flag) {
  if (flag) {
    Tvx_SetCfgCurInt(L"FreezeOsMode", 1);
    Tvx_SetOsmode(0);
  } else {
    TvxDlgResetOsmode();
    Tvx_SetCfgCurInt(L"FreezeOsMode", 0);
  }
}
