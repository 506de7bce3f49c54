/*
 * Builds setting keys from a format and numbers, then reads, writes or deletes the common settings
 * stored under them; it also maps base-point names and checks table row heights. The public
 * functions format the key into a stack buffer and pass it to ReadCommon, DeleteCommon or
 * thunk_tvx_setcfgCmn. Text results go into the caller's CString, which is also returned.
 */
#include "draw_helpers.h"

#include <cmath>
#include <cwchar>

#include "tvx_bind.h"
#include "tvx_exports.h"
#include "tvx_settings.h"

namespace {

// Names run left to right, then top to bottom, so index = row * 3 + column + 1: the centre, at
// array position 4, has index 5. The types of Tvx_RectPlacedCorners count from the lower left, so
// the two numberings are not interchangeable.
const TCHAR* const kBasePointNames[9] = {L"左上", L"上中心", L"右上", L"左中央", L"中央",
                                         L"右中央", L"左下", L"下中心", L"右下"};
constexpr size_t kKeyLen = 800;

void DeleteCommon(const TCHAR* key) {
  const TCHAR* moduleName = TVX_MODULE_DLL;
  HMODULE module = GetModuleHandleW(moduleName);
  // GetModuleHandleW adds no reference, so a module found that way must not be freed; this flag
  // marks the case that owes a FreeLibrary.
  bool loadedHere = false;
  if (!module) {
    module = LoadLibraryExW(moduleName, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    loadedHere = module != nullptr;
  }
  if (!module) {
    acutPrintf(L"\n cannot found %s.", moduleName);
    acutPrintf(L"\n thunk_tvx_delcfgCmn");
    return;
  }
  auto fn = reinterpret_cast<PFN_dll_tvx_delcfgCmn>(GetProcAddress(module, "dll_tvx_delcfgCmn"));
  if (fn)
    fn(key);
  else
    acutPrintf(L"\n cannot found dll_tvx_delcfgCmn() in %s.", moduleName);
  if (loadedHere) FreeLibrary(module);
}

// Sets out on both paths: a missing setting gives def, and a null def gives an empty text.
CString& ReadCommon(CString& out, const TCHAR* key, const TCHAR* def) {
  TCHAR value[256] = L"";
  if (Tvx_GetCfgCmnStr(key, value, nullptr))
    out = value;
  else
    out = def ? def : L"";
  return out;
}

// "2.50" gives 2, "3." gives 0 and "3" gives 1.
int DecimalsOf(const CString& text) {
  int dot = text.Find(L'.');
  return dot < 0 ? 1 : text.GetLength() - dot - 1;
}

}  // namespace

void Tvx_GetBasePointNames(CStringArray& names) {
  names.RemoveAll();
  for (const TCHAR* name : kBasePointNames) names.Add(name);
}

int Tvx_BasePointIndex(const CString& name) {
  for (int i = 0; i < 9; ++i)
    if (name == kBasePointNames[i]) return i + 1;
  return 1;
}

CString& Tvx_BasePointName(CString& out, int index) {
  out = index >= 1 && index <= 9 ? kBasePointNames[index - 1] : L"";
  return out;
}

void thunk_tvx_delcfgCmn(const TCHAR* format, int n1) {
  TCHAR key[kKeyLen];
  tvx_swprintf(key, kKeyLen, format, n1);
  DeleteCommon(key);
}

void thunk_tvx_delcfgCmn(const TCHAR* format, int n1, int n2) {
  TCHAR key[kKeyLen];
  tvx_swprintf(key, kKeyLen, format, n1, n2);
  DeleteCommon(key);
}

CString& Tvx_GetCfgCmnFmt(CString& out, const TCHAR* format, int n1, const TCHAR* def) {
  TCHAR key[kKeyLen];
  tvx_swprintf(key, kKeyLen, format, n1);
  return ReadCommon(out, key, def);
}

CString& Tvx_GetCfgCmnFmt2(CString& out, const TCHAR* format, int n1, int n2, const TCHAR* def) {
  TCHAR key[kKeyLen];
  tvx_swprintf(key, kKeyLen, format, n1, n2);
  return ReadCommon(out, key, def);
}

void Tvx_SetCfgCmnFmt2(const TCHAR* format, int n1, int n2, const TCHAR* value) {
  TCHAR key[kKeyLen];
  tvx_swprintf(key, kKeyLen, format, n1, n2);
  thunk_tvx_setcfgCmn(key, value);
}

bool Tvx_CheckMinRowHeight(const CString& rowHeight, const CString& margin, const CString& textHeight,
                           CString& message) {
  message.Empty();
  int decimals = DecimalsOf(textHeight);
  double gap = std::wcstod(margin, nullptr);
  // A text height of 3 with a margin of 0 thus needs 3 * 4 / 3 + 2 * 0.06 = 4.12.
  if (std::fabs(gap) < 1e-6) gap = 0.06;
  double minimum = std::wcstod(textHeight, nullptr) * 4.0 / 3.0 + 2.0 * gap;
  // The tolerance lets a row equal to the minimum pass despite rounding.
  if (std::wcstod(rowHeight, nullptr) - minimum > -1e-6) return true;
  TCHAR shown[64] = L"";
  acdbRToS(minimum, 2, decimals, shown);
  message.Format(L"文字高さ[ %s ]に対して設定できる最小行高さは [ %s ]です。", static_cast<const TCHAR*>(textHeight),
                 shown);
  return false;
}

int Tvx_GetDynSelMode() {
  return Tvx_GetCfgCmnInt(L"DynSelMode", 1);
}
