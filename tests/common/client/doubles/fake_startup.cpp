// Test double of the start-up module (TvxStartUP.arx): product texts that a test can change.
#include <string>

#include "host.h"
#include "tvx_exports.h"

namespace {
std::wstring g_product = L"TOLVEX Test Edition 2019";
std::wstring g_short = L"TOLVEX";
std::wstring g_version = L"19.01.02";
}  // namespace

TVX_EXPORT const TCHAR* dll_getTvxProductName() {
  return g_product.c_str();
}
TVX_EXPORT const TCHAR* dll_getTvxShortProductName() {
  return g_short.c_str();
}
TVX_EXPORT const TCHAR* dll_getTvxVerName() {
  return g_version.c_str();
}
TVX_EXPORT int dll_getDornelSupport() {
  return 1;
}

// Test switch: which = 0 product, 1 short name, 2 version.
TVX_EXPORT void fake_startup_set_text(int which, const TCHAR* text) {
  (which == 0 ? g_product : which == 1 ? g_short : g_version) = text ? text : L"";
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* app) {
  return AcRx::kRetOK;
}
