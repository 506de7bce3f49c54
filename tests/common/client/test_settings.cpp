// Typed settings accessors and per-document mode flags over the settings hub's text stores.
#include <string>

#include "client_fixture.h"

namespace clienttest {
namespace {

std::wstring Stored(AcApDocument* doc, const wchar_t* key) {
  TCHAR buf[256] = L"";
  return thunk_tvx_getcfgLoc(doc, key, buf, L"<none>") ? buf : L"<none>";
}

class SettingsTest : public ClientTest {
 protected:
  void LoadHub() { ASSERT_TRUE(LoadDouble("TvxDll.arx")); }
};

// The same contract with the test double and with the real settings hub (when it is built).
class HubSettingsTest : public ClientTest, public ::testing::WithParamInterface<bool> {
 protected:
  void LoadHub() {
    if (!GetParam()) {
      ASSERT_TRUE(LoadDouble("TvxDll.arx"));
    } else if (!RealHubBuilt()) {
      GTEST_SKIP() << "the settings hub is not built";
    } else {
      ASSERT_TRUE(LoadRealHub());
    }
  }
};
INSTANTIATE_TEST_SUITE_P(Hubs, HubSettingsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Real" : "Double";
                         });

TEST_P(HubSettingsTest, IntegersReadTheLeadingDecimalNumber) {
  LoadHub();
  if (IsSkipped()) return;
  struct Row {
    const wchar_t* stored;
    int expected;
  } rows[] = {{L"12", 12}, {L"12abc", 12}, {L"abc", 0}, {L"-45", -45}, {L" 7", 7}, {L"3.9", 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << tvx_to_utf8(r.stored));
    Tvx_SetCfgCurStr(L"Value", r.stored);
    EXPECT_EQ(Tvx_GetCfgCurInt(L"Value", 99), r.expected);
    EXPECT_EQ(Tvx_GetCfgDocInt(nullptr, L"Value", 99), r.expected);
    EXPECT_EQ(Tvx_GetCfgDocLong(doc_, L"Value", 99), r.expected);
    EXPECT_EQ(Tvx_GetCfgCurLong(L"Value", 99), r.expected);
    Tvx_SetCfgCmnStr(L"Value", r.stored);
    EXPECT_EQ(Tvx_GetCfgCmnInt(L"Value", 99), r.expected);
    EXPECT_EQ(Tvx_GetCfgCmnLong(L"Value", 99), r.expected);
  }
}

TEST_P(HubSettingsTest, MissingKeysGiveTheDefaultAndWritesUseDecimalText) {
  LoadHub();
  if (IsSkipped()) return;
  EXPECT_EQ(Tvx_GetCfgCurInt(L"Missing", -3), -3);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"Missing", 42), 42);
  EXPECT_EQ(Tvx_SetCfgDocInt(nullptr, L"Neg", -2147483647), 1);
  EXPECT_EQ(Stored(doc_, L"Neg"), L"-2147483647");
  EXPECT_EQ(Tvx_GetCfgCurInt(L"Neg", 0), -2147483647);
  EXPECT_EQ(Tvx_SetCfgCmnInt(L"CmnNeg", -17), 1);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"cmnneg", 0), -17);
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_P(HubSettingsTest, TextsAreCopiedCutAt255OrGiveTheDefault) {
  LoadHub();
  if (IsSkipped()) return;
  TCHAR out[256];
  std::wcscpy(out, L"junk");
  EXPECT_EQ(Tvx_GetCfgCurStr(L"Missing", out, nullptr), 0);
  EXPECT_STREQ(out, L"");
  EXPECT_EQ(Tvx_GetCfgCurStr(L"Missing", out, L"dflt"), 0);
  EXPECT_STREQ(out, L"dflt");
  EXPECT_EQ(Tvx_GetCfgCmnStr(L"Missing", out, nullptr), 0);
  EXPECT_STREQ(out, L"");

  // A store that answers a longer text is read cut at 255; the real hub refuses to store one.
  std::wstring longText(300, L'x');
  int stored = Tvx_SetCfgCurStr(L"Long", longText.c_str());
  if (stored == 1) {
    EXPECT_EQ(Tvx_GetCfgCurStr(L"Long", out, nullptr), 1);
    EXPECT_EQ(std::wstring(out), std::wstring(255, L'x'));
  } else {
    EXPECT_TRUE(GetParam());
    EXPECT_EQ(Tvx_GetCfgCurStr(L"Long", out, nullptr), 0);
  }
  Tvx_SetCfgCmnStr(L"Name", L"図面枠");
  EXPECT_EQ(Tvx_GetCfgCmnStr(L"NAME", out, L"d"), 1);
  EXPECT_STREQ(out, L"図面枠");
}

TEST_P(HubSettingsTest, ModeFlagsHaveTheirDefaultsAndStoreDecimalText) {
  LoadHub();
  if (IsSkipped()) return;
  struct Flag {
    const wchar_t* key;
    int (*get)(AcApDocument*);
    int (*set)(int, AcApDocument*);
    int def;
  } flags[] = {{L"TvxHojoMode", Tvx_GetHojoMode, Tvx_SetHojoMode, 1},
               {L"IsXYFilter", Tvx_GetIsXYFilter, Tvx_SetIsXYFilter, 0},
               {L"IsAppInt", Tvx_GetIsAppInt, Tvx_SetIsAppInt, 0},
               {L"IsFrom", Tvx_GetIsFrom, Tvx_SetIsFrom, 0},
               {L"FreezeSnapLock", Tvx_GetFreezeSnapLock, Tvx_SetFreezeSnapLock, 0},
               {L"FreezeOsMode", Tvx_GetFreezeOsMode, Tvx_SetFreezeOsMode, 0},
               {L"FreezeHighlight", Tvx_GetFreezeHighlight, Tvx_SetFreezeHighlight, 0},
               {L"FreezeDragMode", Tvx_GetFreezeDragMode, Tvx_SetFreezeDragMode, 0}};
  for (const Flag& f : flags) {
    SCOPED_TRACE(tvx_to_utf8(f.key));
    EXPECT_EQ(f.get(nullptr), f.def);
    EXPECT_EQ(f.set(2, nullptr), 1);
    EXPECT_EQ(Stored(doc_, f.key), L"2");
    EXPECT_EQ(f.get(doc_), 2);
  }
  EXPECT_EQ(Tvx_GetSnapLockMode(), 0);
  EXPECT_EQ(Tvx_SetSnapLockMode(1), 1);
  EXPECT_EQ(Tvx_GetSnapLockMode(), 1);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"SnapLockMode", 0), 1);
  EXPECT_EQ(Tvx_SetDynSelMode(0), 1);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"DynSelMode", 1), 0);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"SnapLockMode", 0), 1);
}

TEST_P(HubSettingsTest, FlagsBelongToTheirDocument) {
  LoadHub();
  if (IsSkipped()) return;
  Tvx_SetHojoMode(0, doc_);
  AcApDocument* other = tvx_doc_new();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Tvx_CurDocument(), other);
  EXPECT_EQ(Tvx_GetHojoMode(), 1);
  EXPECT_EQ(Tvx_GetHojoMode(doc_), 0);
}

TEST_P(HubSettingsTest, DeletesAndScaleText) {
  LoadHub();
  if (IsSkipped()) return;
  TCHAR out[256] = L"junk";
  if (!GetParam()) {  // the real hub gives a new drawing its scale "DwgScale"
    EXPECT_EQ(Tvx_GetCurScaleText(out), 0);
    EXPECT_STREQ(out, L"");
  }
  Tvx_SetCfgDocStr(nullptr, L"TvxCurSc", L"1/2");
  EXPECT_EQ(Tvx_GetCurScaleText(out), 1);
  EXPECT_STREQ(out, L"1/2");
  EXPECT_EQ(Tvx_DelCfgCur(L"TvxCurSc"), 1);
  EXPECT_EQ(Stored(doc_, L"TvxCurSc"), L"<none>");
  EXPECT_EQ(Tvx_GetCurScaleText(out), 0);
  EXPECT_STREQ(out, L"");
  Tvx_SetCfgCurInt(L"Other", 5);
  EXPECT_EQ(Tvx_DelCfgDoc(nullptr, L"Other"), 1);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"Other", -1), -1);
}

TEST_F(SettingsTest, WithoutTheHubReadsGiveDefaultsAfterTwoLinesAndWritesAreLost) {
  TCHAR out[256] = L"junk";
  struct Row {
    const char* what;
    std::function<std::wstring()> call;
    std::wstring result;
    std::wstring trace;
  } rows[] = {
      {"cur int", [] { return std::to_wstring(Tvx_GetCfgCurInt(L"K", 7)); }, L"7", L"\n thunk_tvx_getcfgLoc"},
      {"doc long", [this] { return std::to_wstring(Tvx_GetCfgDocLong(doc_, L"K", -2)); }, L"-2",
       L"\n thunk_tvx_getcfgLoc"},
      {"cmn int", [] { return std::to_wstring(Tvx_GetCfgCmnInt(L"K", 3)); }, L"3", L"\n thunk_tvx_getcfgCmn"},
      {"hojo", [] { return std::to_wstring(Tvx_GetHojoMode()); }, L"1", L"\n thunk_tvx_getcfgLoc"},
      {"snaplock", [] { return std::to_wstring(Tvx_GetSnapLockMode()); }, L"0", L"\n thunk_tvx_getcfgCmn"},
      {"cur str", [&] { return std::to_wstring(Tvx_GetCfgCurStr(L"K", out, L"dd")) + out; }, L"0dd",
       L"\n thunk_tvx_getcfgLoc"},
      {"cmn str", [&] { return std::to_wstring(Tvx_GetCfgCmnStr(L"K", out, nullptr)) + out; }, L"0",
       L"\n thunk_tvx_getcfgCmn"},
      {"set cur", [] { return std::to_wstring(Tvx_SetCfgCurInt(L"K", 1)); }, L"0", L"\n thunk_tvx_setcfgLoc"},
      {"set cmn", [] { return std::to_wstring(Tvx_SetCfgCmnStr(L"K", L"v")); }, L"0",
       L"\n thunk_tvx_setcfgCmn"},
      {"set flag", [] { return std::to_wstring(Tvx_SetIsFrom(1)); }, L"0", L"\n thunk_tvx_setcfgLoc"},
      {"del cur", [] { return std::to_wstring(Tvx_DelCfgCur(L"K")); }, L"0", L"\n thunk_tvx_delcfgLoc"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.call(), r.result);
    EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxDll.arx." + r.trace);
  }
}

TEST_F(SettingsTest, FreezeOsModeZeroesOsmodeAndReleaseAsksTheGui) {
  LoadHub();
  ASSERT_TRUE(LoadDouble("TvxGUI.arx"));
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSHORT;
  rb.resval.rint = 37;
  ASSERT_EQ(acedSetVar(L"OSMODE", &rb), RTNORM);
  Tvx_FreezeOsMode(1);
  EXPECT_EQ(Stored(doc_, L"FreezeOsMode"), L"1");
  ASSERT_EQ(acedGetVar(L"OSMODE", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 0);
  auto takeLog = DoubleExport<const wchar_t* (*)()>(L"TvxGUI.arx", "fake_gui_take_log");
  takeLog();
  Tvx_FreezeOsMode(0);
  EXPECT_EQ(std::wstring(takeLog()), L"Tvxads_ResetOsmode()\n");
  EXPECT_EQ(Stored(doc_, L"FreezeOsMode"), L"0");
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(SettingsTest, FreezeOsModeReleaseWithoutTheGuiPrintsItsFailure) {
  LoadHub();
  Tvx_FreezeOsMode(0);
  EXPECT_EQ(TakeTranscript(), L"\nError:Tvxads_ResetOsmode()");
  EXPECT_EQ(Stored(doc_, L"FreezeOsMode"), L"0");
}

// The same contract against the real settings hub, when it has been built.
TEST_F(SettingsTest, RealHubRoundTrips) {
  if (!RealHubBuilt()) GTEST_SKIP() << "the settings hub is not built";
  ASSERT_TRUE(LoadRealHub());
  TCHAR out[256];
  EXPECT_EQ(Tvx_GetHojoMode(), 1);
  EXPECT_EQ(Tvx_SetHojoMode(0), 1);
  EXPECT_EQ(Tvx_GetHojoMode(), 0);
  EXPECT_EQ(Tvx_SetCfgCurStr(L"CmdLine/UsePrompt", L"12ab"), 1);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"cmdline/useprompt", 0), 12);
  EXPECT_EQ(Tvx_GetCfgCurStr(L"NoSuchKey", out, nullptr), 0);
  EXPECT_STREQ(out, L"");
  EXPECT_EQ(Tvx_SetCfgCmnInt(L"SnapLockMode", 1), 1);
  EXPECT_EQ(Tvx_GetSnapLockMode(), 1);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"NoSuchKey", -9), -9);
  EXPECT_EQ(TakeTranscript().find(L"cannot found"), std::wstring::npos);
}

}  // namespace
}  // namespace clienttest
