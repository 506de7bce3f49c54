// Calling stubs into the settings hub, the start-up module and the GUI: defaults and messages when
// a module or an export is missing, and the calls themselves through test doubles.
#include <functional>
#include <map>
#include <vector>

#include "client_fixture.h"
#include "db/dbid.h"

namespace clienttest {
namespace {

struct StubCase {
  const char* name;
  std::function<std::wstring()> call;  // the stub's result as text
  std::wstring result;
  std::wstring trace;  // the line after "\n cannot found <module>." (may be empty)
};

std::wstring Num(int n) {
  return std::to_wstring(n);
}

std::vector<StubCase> HubStubs(AcApDocument* doc) {
  static TCHAR buf[256];
  static double pt[3];
  static AcDbObjectId id, keep;
  return {
      {"getcfgLoc", [=] { return Num(thunk_tvx_getcfgLoc(doc, L"K", buf, L"d")); }, L"0",
       L"\n thunk_tvx_getcfgLoc"},
      {"setcfgLoc", [=] { return Num(thunk_tvx_setcfgLoc(doc, L"K", L"v")); }, L"0",
       L"\n thunk_tvx_setcfgLoc"},
      {"getcfgCmn", [] { return Num(thunk_tvx_getcfgCmn(L"K", buf, L"d")); }, L"0",
       L"\n thunk_tvx_getcfgCmn"},
      {"setcfgCmn", [] { return Num(thunk_tvx_setcfgCmn(L"K", L"v")); }, L"0", L"\n thunk_tvx_setcfgCmn"},
      {"delcfgCmn", [] { return Num(thunk_tvx_delcfgCmn(L"K")); }, L"0", L"\n thunk_tvx_delcfgCmn"},
      {"delcfgLoc", [=] { return Num(thunk_tvx_delcfgLoc(doc, L"K")); }, L"0", L"\n thunk_tvx_delcfgLoc"},
      {"savecfgCmn", [] { return Num(thunk_tvx_savecfgCmn()); }, L"0", L"\n thunk_tvx_savecfgCmn"},
      {"loadcfgCmn", [] { return Num(thunk_tvx_loadcfgCmn()); }, L"0", L"\n thunk_tvx_loadcfgCmn"},
      {"resetcfgCmn", [] { return Num(thunk_tvx_resetcfgCmn(15)); }, L"0", L"\n thunk_tvx_resetcfgCmn"},
      {"Start_DragFilter", [=] { return Num(thunk_Start_DragFilter(doc, nullptr)); }, L"0",
       L"\n dll_Start_DragFilter"},
      {"End_DragFilter", [=] { return Num(thunk_End_DragFilter(doc)); }, L"0", L"\n dll_End_DragFilter"},
      {"CurWork_DragCtrl",
       [] {
         CDrag* w = nullptr;
         return Num(thunk_CurWork_DragCtrl(&w));
       },
       L"0", L"\n dll_CurWork_DragCtrl"},
      {"getHookLClickPoint", [=] { return Num(thunk_tvx_getHookLClickPoint(pt, doc)); }, L"0",
       L"\n dll_tvx_getHookLClickPoint"},
      {"DrgSw", [=] { return Num(thunk_tvx_DrgSw(doc, nullptr, 1)); }, L"512", L""},
      {"entsel", [] { return Num(thunk_tvx_entsel(L"p", 0, &id, pt)); }, L"512", L""},
      {"entselp", [] { return Num(thunk_tvx_entselp(nullptr, L"a", L"b", 0, &id, pt, nullptr)); }, L"512",
       L""},
      {"entselp2", [] { return Num(thunk_tvx_entselp2(nullptr, L"a", L"b", 0, &id, pt, nullptr)); }, L"512",
       L""},
      {"entselWD", [] { return Num(thunk_tvx_entselWD(nullptr, nullptr, L"a", 0, &id, pt, nullptr)); },
       L"512", L""},
      {"entselpWD",
       [] { return Num(thunk_tvx_entselpWD(nullptr, nullptr, nullptr, L"a", L"b", 0, &id, pt, nullptr)); },
       L"512", L""},
      {"entsel_KH", [] { return Num(thunk_tvx_entsel_KH(L"a", 0, keep, &id, pt)); }, L"512", L""},
      {"highlight_sub", [] { return Num(thunk_tvx_highlight_sub(nullptr, pt)); }, L"512", L""},
      {"nea1sel_sub", [] { return Num(thunk_tvx_nea1sel_sub(nullptr, nullptr, pt)); }, L"512", L""},
      {"getpoint", [] { return Num(thunk_tvx_getpoint(nullptr, L"a", pt)); }, L"512", L""},
      {"nea1sel", [] { return Num(thunk_tvx_nea1sel(nullptr, nullptr, nullptr, nullptr, nullptr)); }, L"512",
       L""},
  };
}

// The export name each hub stub looks up.
const char* ExportOf(const std::string& stub) {
  static const std::map<std::string, const char*> names = {
      {"getcfgLoc", "dll_tvx_getcfgLoc"},
      {"setcfgLoc", "dll_tvx_setcfgLoc"},
      {"getcfgCmn", "dll_tvx_getcfgCmn"},
      {"setcfgCmn", "dll_tvx_setcfgCmn"},
      {"delcfgCmn", "dll_tvx_delcfgCmn"},
      {"delcfgLoc", "dll_tvx_delcfgLoc"},
      {"savecfgCmn", "dll_tvx_savecfgCmn"},
      {"loadcfgCmn", "dll_tvx_loadcfgCmn"},
      {"resetcfgCmn", "dll_tvx_resetcfgCmn"},
      {"Start_DragFilter", "dll_Start_DragFilter"},
      {"End_DragFilter", "dll_End_DragFilter"},
      {"CurWork_DragCtrl", "dll_CurWork_DragCtrl"},
      {"getHookLClickPoint", "dll_tvx_getHookLClickPoint"},
      {"DrgSw", "dll_tvx_DrgSw"},
      {"entsel", "dll_tvx_entsel"},
      {"entselp", "dll_tvx_entselp"},
      {"entselp2", "dll_tvx_entselp2"},
      {"entselWD", "dll_tvx_entselWD"},
      {"entselpWD", "dll_tvx_entselpWD"},
      {"entsel_KH", "dll_tvx_entsel_KH"},
      {"highlight_sub", "dll_tvx_highlight_sub"},
      {"nea1sel_sub", "dll_tvx_nea1sel_sub"},
      {"getpoint", "dll_tvx_getpoint"},
      {"nea1sel", "dll_tvx_nea1sel"}};
  return names.at(stub);
}

class BindTest : public ClientTest {};

TEST_F(BindTest, HubNotLoadedGivesDefaultsAndMessages) {
  for (const StubCase& c : HubStubs(doc_)) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxDll.arx." + c.trace);
  }
}

TEST_F(BindTest, HubHiddenWhileLoadedCountsAsMissing) {
  ASSERT_TRUE(LoadDouble("TvxDll.arx"));
  tvx_hide_module(L"TvxDll.arx");
  for (const StubCase& c : HubStubs(doc_)) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxDll.arx." + c.trace);
  }
}

TEST_F(BindTest, MissingExportNamesTheExportAndGivesTheDefault) {
  ASSERT_TRUE(LoadDouble("TvxDll.arx"));
  for (const StubCase& c : HubStubs(doc_)) {
    SCOPED_TRACE(c.name);
    const char* exportName = ExportOf(c.name);
    tvx_hide_export(L"TvxDll.arx", exportName);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(TakeTranscript(), L"\n cannot found " + Wide(exportName) + L"() in TvxDll.arx.");
  }
}

TEST_F(BindTest, StubsNeverLoadAModule) {
  tvx_add_module_search_dir(DoublesDir().c_str());
  EXPECT_EQ(thunk_tvx_savecfgCmn(), 0);
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxDll.arx.\n thunk_tvx_savecfgCmn");
  EXPECT_EQ(GetModuleHandleW(L"TvxDll.arx"), nullptr);
  BOOL loadedHere = TRUE;
  EXPECT_EQ(Tvx_GetModule(L"TvxDll.arx", &loadedHere), nullptr);
  EXPECT_FALSE(loadedHere);
  EXPECT_EQ(GetModuleHandleW(L"TvxDll.arx"), nullptr);
}

TEST_F(BindTest, ModuleLookupPairTakesOnlyLoadedModulesAndFreesNothing) {
  ASSERT_TRUE(LoadDouble("TvxStartUP.arx"));
  BOOL loadedHere = TRUE;
  HMODULE h = Tvx_GetModule(L"tvxstartup.ARX", &loadedHere);
  EXPECT_NE(h, nullptr);
  EXPECT_FALSE(loadedHere);
  int refs = tvx_module_ref_count(h);
  EXPECT_TRUE(Tvx_FreeModule(h, loadedHere));
  EXPECT_EQ(tvx_module_ref_count(h), refs);
  EXPECT_TRUE(Tvx_FreeModule(nullptr, TRUE));
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(BindTest, HubCallsPassArgumentsAndResults) {
  ASSERT_TRUE(LoadDouble("TvxDll.arx"));
  TCHAR buf[256] = L"";
  EXPECT_EQ(thunk_tvx_setcfgCmn(L"Key", L"value"), 1);
  EXPECT_EQ(thunk_tvx_getcfgCmn(L"KEY", buf, L"def"), 1);
  EXPECT_STREQ(buf, L"value");
  EXPECT_EQ(thunk_tvx_delcfgCmn(L"key"), 1);
  EXPECT_EQ(thunk_tvx_getcfgCmn(L"Key", buf, L"def"), 0);
  EXPECT_STREQ(buf, L"def");
  EXPECT_EQ(thunk_tvx_resetcfgCmn(6), 6);
  EXPECT_EQ(thunk_tvx_DrgSw(doc_, nullptr, 1), 7);
  EXPECT_EQ(thunk_tvx_DrgSw(doc_, nullptr, 0), 8);
  EXPECT_EQ(thunk_CurWork_DragCtrl(nullptr), 1);  // the current document is passed

  double pt[3] = {0, 0, 0};
  AcDbObjectId id;
  EXPECT_EQ(thunk_tvx_entsel(L"pick: ", 5, &id, pt), 2);
  EXPECT_EQ(pt[0], 6.0);
  EXPECT_EQ(pt[1], 5.0);
  double at[3] = {4, 5, 6};
  EXPECT_EQ(thunk_tvx_highlight_sub(nullptr, at), 1);
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(BindTest, LeftClickPointIsTrueOnlyForExactlyOne) {
  ASSERT_TRUE(LoadDouble("TvxDll.arx"));
  struct Row {
    const wchar_t* answer;
    bool result;
  } rows[] = {{L"1", true}, {L"2", false}, {L"0", false}, {L"-1", false}};
  for (const Row& r : rows) {
    thunk_tvx_setcfgCmn(L"HookResult", r.answer);
    double pt[3] = {0, 0, 0};
    EXPECT_EQ(thunk_tvx_getHookLClickPoint(pt, nullptr), r.result) << r.answer;
    EXPECT_EQ(pt[1], 2.0);
  }
}

TEST_F(BindTest, StartUpNotLoadedGivesFallbackTexts) {
  EXPECT_EQ(thunk_getTvxProductName(), CString(L"VELMOR"));
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxStartUP.arx.\n dll_getTvxProductName");
  EXPECT_EQ(thunk_getTvxShortProductName(), CString(L"VELMOR"));
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxStartUP.arx.\n dll_getTvxShortProductName");
  EXPECT_EQ(thunk_getTvxVerName(), CString(L"XX.XX.XX"));
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxStartUP.arx.\n dll_getTvxVerName");
  EXPECT_EQ(thunk_getDornelSupport(), 0);
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxStartUP.arx.\n dll_getDornelSupport");
}

TEST_F(BindTest, StartUpTextsAreCopiedAndEmptyOnesFallBackSilently) {
  ASSERT_TRUE(LoadDouble("TvxStartUP.arx"));
  auto setText = DoubleExport<void (*)(int, const TCHAR*)>(L"TvxStartUP.arx", "fake_startup_set_text");
  ASSERT_NE(setText, nullptr);
  CString product = thunk_getTvxProductName();
  setText(0, L"changed");
  EXPECT_EQ(product, CString(L"TOLVEX Test Edition 2019"));
  EXPECT_EQ(thunk_getTvxShortProductName(), CString(L"TOLVEX"));
  EXPECT_EQ(thunk_getTvxVerName(), CString(L"19.01.02"));
  EXPECT_EQ(thunk_getDornelSupport(), 1);
  setText(0, L"");
  setText(1, L"");
  setText(2, L"");
  EXPECT_EQ(thunk_getTvxProductName(), CString(L"VELMOR"));
  EXPECT_EQ(thunk_getTvxShortProductName(), CString(L"VELMOR"));
  EXPECT_EQ(thunk_getTvxVerName(), CString(L"XX.XX.XX"));
  EXPECT_EQ(TakeTranscript(), L"");
  tvx_hide_export(L"TvxStartUP.arx", "dll_getTvxVerName");
  EXPECT_EQ(thunk_getTvxVerName(), CString(L"XX.XX.XX"));
  EXPECT_EQ(TakeTranscript(), L"\n cannot found dll_getTvxVerName() in TvxStartUP.arx.");
}

TEST_F(BindTest, ScaleHintAnswersMinusOneWithAndWithoutTheGui) {
  EXPECT_EQ(thunk_tvx_ScHint(), -1);
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxGUI.arx.");
  ASSERT_TRUE(LoadDouble("TvxGUI.arx"));
  EXPECT_EQ(thunk_tvx_ScHint(), -1);
  EXPECT_EQ(TakeTranscript(), L"");
  EXPECT_EQ(DoubleExport<int (*)()>(L"TvxGUI.arx", "fake_gui_schint_calls")(), 1);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// The real start-up module, found under its own spelling "TvxStartUp.arx", from the process's
// install folder (the start-up copies its GUI variant beside itself: never into the build's).
TEST_F(BindTest, RealStartUpServesTheProductTexts) {
  std::string path = tvx_install_dir() + "/TvxStartUp.arx";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "the start-up module is not built";
  ASSERT_EQ(acedArxLoad(Wide(path).c_str()), RTNORM) << tvx_to_utf8(tvx_app_last_error());
  TakeTranscript();
  EXPECT_EQ(thunk_getTvxProductName(), CString(L"Tolvex"));
  EXPECT_EQ(thunk_getTvxShortProductName(), CString(L"Tolvex"));
  EXPECT_EQ(thunk_getTvxVerName(), CString(L"XX.XX.XX"));
  EXPECT_EQ(thunk_getDornelSupport(), 0);
  EXPECT_EQ(TakeTranscript(), L"");
}

}  // namespace
}  // namespace clienttest
