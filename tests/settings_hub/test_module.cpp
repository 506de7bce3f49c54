// The real TvxDll.arx: its exports by name, its entry point and the documents of the platform.
#include <gtest/gtest.h>

#include <string>

#include "ed/app.h"
#include "ed/docs.h"
#include "ed/transcript.h"
#include "win/modules.h"
#include "win/registry.h"

// The export names the program-wide class, so the declaration must not be a local one.
class CDrag;

namespace {

// Works on the built module rather than on linked code, calling it through pointers fetched by
// export name. The first test merely maps the module, so its store does not exist; the others load
// it with acedArxLoad, which brings the hub up, and end with acedArxUnload. Documents opened and
// closed through the platform then drive the hub, and the presence of this registry key tells
// whether a save took place. Both document tests expect the key to be absent at first, so each
// needs a registry in which nothing has been saved.
const wchar_t* kCfg = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd\\cfg";

using GetCfgCmn = int (*)(const wchar_t*, wchar_t*, const wchar_t*);
using SetCfgCmn = int (*)(const wchar_t*, const wchar_t*);
using GetCfgLoc = int (*)(AcApDocument*, const wchar_t*, wchar_t*, const wchar_t*);
using SetCfgLoc = int (*)(AcApDocument*, const wchar_t*, const wchar_t*);
using DrgSw = int (*)(AcApDocument*, CDrag*, int);
using Calc = int (*)(const wchar_t*, double*);
using MigOpt = void (*)(int);

// The cast checks nothing: F has to match the parameters and result of the export exactly, and an
// unknown name yields a null pointer that must not be called.
template <class F>
F Export(HMODULE module, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(module, name));
}

TEST(HubModule, ExportsEveryNameWithCLinkage) {
  // LoadLibraryW does not call acrxEntryPoint, so the hub stays down for this whole test.
  HMODULE module = LoadLibraryW(L"TvxDll.arx");
  ASSERT_NE(module, nullptr);
  // The lookup uses the bare names, which works only for exports with C linkage; a C++ function
  // would carry a decorated name.
  const char* names[] = {"acrxEntryPoint",
                         "dll_tvx_getcfgCmn",
                         "dll_tvx_getcfgLoc",
                         "dll_tvx_setcfgCmn",
                         "dll_tvx_setcfgLoc",
                         "dll_tvx_delcfgCmn",
                         "dll_tvx_delcfgLoc",
                         "dll_tvx_loadcfgCmn",
                         "dll_tvx_savecfgCmn",
                         "dll_tvx_resetcfgCmn",
                         "dll_tvx_MigOpt",
                         "dll_tvx_DrgSw",
                         "dll_ConvertArrowBlockNameFromJP",
                         "dll_ConvertConvertArrowBlockNameFromEN",
                         "dll_get_ArrowChgCloseType",
                         "dll_get_ArrowChgDotType",
                         "dll_get_ArrowChgNoneType",
                         "dll_get_ArrowChgObliqType",
                         "dll_get_ArrowChgOpenType",
                         "dll_get_ArrowChgSolidType",
                         "dll_set_ArrowChgCloseType",
                         "dll_set_ArrowChgDotType",
                         "dll_set_ArrowChgNoneType",
                         "dll_set_ArrowChgObliqType",
                         "dll_set_ArrowChgOpenType",
                         "dll_set_ArrowChgSolidType",
                         "dll_get_DimChgArrowType",
                         "dll_set_DimChgArrowType",
                         "dll_tvx_InitDraft",
                         "dll_tvxlt_calc"};
  for (const char* name : names) EXPECT_NE(GetProcAddress(module, name), nullptr) << name;

  // Without initialisation the store is not there: failure values, defaults copied.
  wchar_t out[256] = L"";
  EXPECT_EQ(Export<GetCfgCmn>(module, "dll_tvx_getcfgCmn")(L"TvxScSym", out, L"/"), 0);
  EXPECT_STREQ(out, L"/");
  EXPECT_EQ(Export<SetCfgCmn>(module, "dll_tvx_setcfgCmn")(L"TvxScSym", L":"), 0);
  double v = 0;
  // The evaluator needs no store and works even now: 2^3^2 is 2^9.
  EXPECT_EQ(Export<Calc>(module, "dll_tvxlt_calc")(L"2^3^2", &v), 1);
  EXPECT_EQ(v, 512.0);
  FreeLibrary(module);
}

TEST(HubModule, DocumentsEachHaveTheirMapAndTheLastCloseSaves) {
  // This document has to exist before the module loads, so that the test can see whether documents
  // already open receive a map.
  AcApDocument* first = tvx_doc_new();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM);
  // The different spelling is deliberate input: module names are matched without regard to case.
  HMODULE module = GetModuleHandleW(L"tvxdll.ARX");
  ASSERT_NE(module, nullptr);
  auto getLoc = Export<GetCfgLoc>(module, "dll_tvx_getcfgLoc");
  auto setLoc = Export<SetCfgLoc>(module, "dll_tvx_setcfgLoc");
  auto setCmn = Export<SetCfgCmn>(module, "dll_tvx_setcfgCmn");
  auto getCmn = Export<GetCfgCmn>(module, "dll_tvx_getcfgCmn");
  auto drgSw = Export<DrgSw>(module, "dll_tvx_DrgSw");

  wchar_t out[256];
  // A document open before the module loaded has its map.
  EXPECT_EQ(getLoc(first, L"TvxCurSc", out, nullptr), 1);
  EXPECT_STREQ(out, L"DwgScale");
  EXPECT_EQ(getCmn(L"TvxScSym", out, nullptr), 1);
  EXPECT_STREQ(out, L"/");

  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  // The new document must be the current one, or the null document used next would address the
  // first map.
  ASSERT_EQ(curDoc(), second);
  // Null addresses the current document.
  EXPECT_EQ(setLoc(nullptr, L"TvxCurSc", L"1/5"), 1);
  EXPECT_EQ(getLoc(second, L"TvxCurSc", out, nullptr), 1);
  EXPECT_STREQ(out, L"1/5");
  EXPECT_EQ(getLoc(first, L"TvxCurSc", out, nullptr), 1);
  EXPECT_STREQ(out, L"DwgScale");
  EXPECT_EQ(drgSw(second, reinterpret_cast<CDrag*>(0x100), 1), 1);
  // Unlike the settings exports, this one does not take null as the current document; it answers
  // -1.
  EXPECT_EQ(drgSw(nullptr, reinterpret_cast<CDrag*>(0x100), 1), -1);

  setCmn(L"TvxScSym", L":");
  tvx_doc_close(second);
  HKEY key = nullptr;
  // One document is still open, so nothing may have been saved yet and the key must not even
  // exist.
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, kCfg, 0, KEY_READ, &key), ERROR_SUCCESS);
  tvx_doc_close(first);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kCfg, 0, KEY_READ, &key), ERROR_SUCCESS);
  wchar_t data[256];
  // The size goes in as bytes, not characters, as RegQueryValueExW expects.
  DWORD size = sizeof data, type = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"TvxScSym", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(data, L":");
  RegCloseKey(key);
  EXPECT_EQ(acedArxUnload(L"TvxDll.arx"), RTNORM);
}

TEST(HubModule, MigOptZeroKeepsTheRegistryWhenTheLastDocumentCloses) {
  AcApDocument* doc = tvx_doc_new();
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM);
  HMODULE module = GetModuleHandleW(L"TvxDll.arx");
  // Saving has to be switched off before the last document closes, because that close is what
  // triggers the save.
  Export<MigOpt>(module, "dll_tvx_MigOpt")(0);
  // The changed value gives a save something to write, so an absent key afterwards shows that none
  // ran.
  Export<SetCfgCmn>(module, "dll_tvx_setcfgCmn")(L"TvxScSym", L":");
  tvx_doc_close(doc);
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, kCfg, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(acedArxUnload(L"TvxDll.arx"), RTNORM);
}

}  // namespace
