// Product information: read once from ProductInfos.ini beside the module, served by four exports.
#include <cwctype>

#include "startup.h"
#include "tvx_exports.h"
#include "tvx_readini.h"

namespace {

// Holds the product's names, version and support number, read from an ini file and handed out by
// small getters. Tvx_ReadProductInfo has to run first; until then the texts are empty and the
// number is 0. The getters return pointers into these strings, so another read can invalidate
// them.
CString g_fullName;
CString g_shortName;
CString g_version;
int g_dornelSupport = 0;

bool IsBlank(const TCHAR* text) {
  // An empty text never enters the loop and counts as blank.
  for (; *text; ++text)
    if (!std::iswspace(*text)) return false;
  return true;
}

}  // namespace

CString Tvx_GetModuleFolder() {
  TCHAR path[MAX_PATH] = L"";
  GetModuleFileNameW(Tvx_ModuleInstance(), path, MAX_PATH);
  TCHAR drive[MAX_PATH] = L"", dir[MAX_PATH] = L"";
  _wsplitpath(path, drive, dir, nullptr, nullptr);
  CString folder = drive;
  folder += dir;
  // Callers append a file name directly, so the result must end in a backslash.
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\') folder += L"\\";
  return folder;
}

void Tvx_ReadProductInfo() {
  struct Key {
    const TCHAR* name;
    const TCHAR* def;
  };
  // The order is fixed, as the results are assigned by index below.
  static const Key kKeys[] = {{L"ProductName_Full", L"VELMOR"},
                              {L"ProductName_Short", L"VELMOR"},
                              {L"ProductVersion", L"XX.XX.XX"},
                              {L"DornelSupport", L"0"}};
  CString path;
  path.Format(L"%sProductInfos.ini", static_cast<const TCHAR*>(Tvx_GetModuleFolder()));
  CString values[4];
  bool defaulted = false;
  for (int i = 0; i < 4; ++i) {
    TCHAR buf[400] = L"";
    // Each value falls back separately, yet the message appears only once.
    if (!Tvx_ReadIniString(path, L"ProductInfo", kKeys[i].name, buf, 400) || IsBlank(buf)) {
      wcscpy(buf, kKeys[i].def);
      defaulted = true;
    }
    values[i] = buf;
  }
  g_fullName = values[0];
  g_shortName = values[1];
  g_version = values[2];
  g_dornelSupport = _wtoi(values[3]);
  if (defaulted) acutPrintf(L"\n 製品情報が見つかりません.");
}

const TCHAR* Tvx_ProductName() {
  return g_fullName;
}

TVX_EXPORT const TCHAR* dll_getTvxProductName() {
  return g_fullName;
}
TVX_EXPORT const TCHAR* dll_getTvxShortProductName() {
  return g_shortName;
}
TVX_EXPORT const TCHAR* dll_getTvxVerName() {
  return g_version;
}
TVX_EXPORT int dll_getDornelSupport() {
  return g_dornelSupport;
}
