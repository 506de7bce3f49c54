/*
 * Text goes to the exports as wide-character pointers, with null replaced by empty text, and comes
 * back through a local buffer that is copied into a CString. Each call binds its export afresh, so
 * no function pointer outlives the call. The arrow kinds share one getter and one setter, which
 * pick the export name from a table by index.
 */
#include "dimcar_thunks.h"

#include "tvx_bind.h"

namespace {

typedef int (*PFN_GetInt)();
typedef int (*PFN_GetName)(wchar_t* dst, int size);
typedef int (*PFN_SetName)(const wchar_t* name);
typedef void (*PFN_Convert)(const wchar_t* src, wchar_t* dst, int size);
typedef CWnd* (*PFN_GetDialog)();

constexpr int kNameBuffer = 400;

// Indexed by kind together with kSetters, so both tables must keep the same order; a new kind also
// needs the 6 raised in both range checks.
const char* const kGetters[6] = {"dll_get_ArrowChgNoneType",  "dll_get_ArrowChgOpenType", "dll_get_ArrowChgCloseType",
                                 "dll_get_ArrowChgSolidType", "dll_get_ArrowChgDotType",  "dll_get_ArrowChgObliqType"};
const char* const kSetters[6] = {"dll_set_ArrowChgNoneType",  "dll_set_ArrowChgOpenType", "dll_set_ArrowChgCloseType",
                                 "dll_set_ArrowChgSolidType", "dll_set_ArrowChgDotType",  "dll_set_ArrowChgObliqType"};

CString Convert(const char* exportName, const TCHAR* name) {
  auto fn = Tvx_Bind<PFN_Convert>(TVX_MODULE_DLL, exportName, nullptr);
  if (!fn) return CString();
  wchar_t out[kNameBuffer] = L"";
  fn(name ? name : L"", out, kNameBuffer);
  // The last element is zeroed whatever the export wrote, so the CString constructor finds an end
  // within the buffer.
  out[kNameBuffer - 1] = 0;
  return CString(out);
}

}  // namespace

int thunk_get_DimChgArrowType() {
  auto fn = Tvx_Bind<PFN_GetInt>(TVX_MODULE_DLL, "dll_get_DimChgArrowType", nullptr);
  return fn ? fn() : 0;
}

CString thunk_get_ArrowChgType(int kind) {
  if (kind < 0 || kind >= 6) return CString();
  auto fn = Tvx_Bind<PFN_GetName>(TVX_MODULE_DLL, kGetters[kind], nullptr);
  if (!fn) return CString();
  wchar_t out[kNameBuffer] = L"";
  fn(out, kNameBuffer);
  out[kNameBuffer - 1] = 0;
  return CString(out);
}

void thunk_set_ArrowChgType(int kind, const TCHAR* name) {
  if (kind < 0 || kind >= 6) return;
  if (auto fn = Tvx_Bind<PFN_SetName>(TVX_MODULE_DLL, kSetters[kind], nullptr)) fn(name ? name : L"");
}

CString thunk_ConvertArrowBlockNameFromJP(const TCHAR* name) {
  return Convert("dll_ConvertArrowBlockNameFromJP", name);
}

CString thunk_ConvertArrowBlockNameFromEN(const TCHAR* name) {
  return Convert("dll_ConvertConvertArrowBlockNameFromEN", name);
}

CWnd* thunk_getTvxDialog() {
  auto fn = Tvx_Bind<PFN_GetDialog>(TVX_MODULE_GUI, "dll_getTvxDialog", nullptr);
  return fn ? fn() : nullptr;
}
