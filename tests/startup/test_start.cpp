// Start-up: version check, the start sequence, the GUI variant and the load list.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "startup_fixture.h"

namespace startuptest {
namespace {

// The configuration module's line-type update at the first start on a fresh profile.
const wchar_t* const kUpdateLine = L"\nTolvexの線種を更新...";

const wchar_t* const kAttempts[] = {
    L"geomcal.arx",  L"tvxdll.arx",   L"tvxcfg.arx",    L"tvxcst.arx",    L"tvxGUI.arx",
    L"tvxsc.arx",    L"tvxfile.arx",  L"tvxfunc1.arx",  L"tvxfunc2.arx",  L"tvxfunc3.arx",
    L"tvxfunc5.arx", L"tvxfunc6.arx", L"tvxfunc7.arx",  L"tvxfunc8.arx",  L"tvxfunc9.arx",
    L"tvxgsel.arx",  L"tvxfunc4.arx", L"orniset.arx",   L"tvxplot.arx",   L"PmrOcx.arx",
    L"pmr2win.arx",  L"Crendal.arx",  L"Lodrane.arx",   L"drnform.arx",   L"mordane.arx",
    L"tvxparts.arx", L"pmrsel.arx",   L"tvxutil01.arx", L"tvxutil02.arx", L"accalcengine.crx"};

std::vector<std::wstring> LogNames(const std::wstring& log) {
  std::vector<std::wstring> names;
  size_t start = 0;
  while (start < log.size()) {
    size_t nl = log.find(L'\n', start);
    std::wstring line = log.substr(start, nl - start);
    names.push_back(line.substr(0, line.find(L' ')));
    start = nl == std::wstring::npos ? log.size() : nl + 1;
  }
  return names;
}

TEST_F(StartupTest, LoadsTheListInOrderSilentlyAndSetsUpTheHost) {
  tvx_transcript_clear();
  ASSERT_EQ(Start(), RTNORM);

  // Every slot but the dummies is tried in order, the calculation engine last.
  std::vector<std::wstring> expected(std::begin(kAttempts), std::end(kAttempts));
  std::wstring log = LoadLog();
  EXPECT_EQ(LogNames(log), expected);
  // A missing slot (tvxfunc8) or a refusing one (pmrsel) does not stop the later ones; the dummy
  // module is never loaded; what loaded did so in the list's order.
  for (const wchar_t* line :
       {L"geomcal.arx 5100\n", L"tvxdll.arx 5100\n", L"pmrsel.arx -5001\n", L"tvxfunc8.arx -5001\n",
        L"tvxfunc9.arx 5100\n", L"tvxutil02.arx 5100\n", L"accalcengine.crx 5100\n"})
    EXPECT_NE(log.find(line), std::wstring::npos) << tvx_to_utf8(line);
  std::vector<std::wstring> loadedInOrder;
  std::vector<std::wstring> names = LogNames(log);
  for (const std::wstring& n : names)
    if (log.find(n + L" 5100\n") != std::wstring::npos) loadedInOrder.push_back(n);
  std::vector<std::wstring> loaded = Loaded();
  ASSERT_EQ(loaded.size(), loadedInOrder.size() + 1);
  EXPECT_EQ(loaded[0], L"TvxStartUp.arx");
  for (size_t i = 0; i < loadedInOrder.size(); ++i)
    EXPECT_EQ(_wcsicmp(loaded[i + 1].c_str(), loadedInOrder[i].c_str()), 0) << tvx_to_utf8(loaded[i + 1]);
  for (const std::wstring& n : loaded) EXPECT_NE(_wcsicmp(n.c_str(), L"dummy.arx"), 0);
  // The configuration module's one-time line-type update of the fresh profile, the GUI's banner and
  // its information box are all the transcript holds (the general settings the box asks for come
  // from the configuration module without a word).
  EXPECT_EQ(WithoutCstNotes(tvx_transcript()), std::wstring(kUpdateLine) + kGuiBanner + kGuiInformationBox) << tvx_to_utf8(log);
  EXPECT_TRUE(Boxes().empty());

  struct Cmd {
    const wchar_t *global, *local;
  } cmds[] = {{L"TVX_ABOUT", L"VER"},
              {L"TVX_MIG", L"MIG"},
              {L"TVX_CANNOSYNC", L"TVX_CANNOSYNC"},
              {L"TVX_RESETCANNO", L"TVX_RESETCANNO"}};
  for (const Cmd& c : cmds) {
    AcEdCommand* cmd = acedRegCmds->lookupGlobalCmd(c.global);
    ASSERT_NE(cmd, nullptr) << c.global;
    EXPECT_STREQ(cmd->localName(), c.local);
    EXPECT_STREQ(cmd->groupName(), L"TVX_STARTUP");
    EXPECT_EQ(cmd->commandFlags(), ACRX_CMD_TRANSPARENT);
  }
  EXPECT_EQ(tvx_sysvar_int(L"DYNMODE"), 2);
  wchar_t env[64] = L"";
  ASSERT_EQ(acedGetEnv(L"FileDialog", env), RTNORM);
  EXPECT_STREQ(env, L"1");
  // The profile key's default value is the module's folder without a trailing backslash.
  EXPECT_EQ(GetStr(kProfileKey, L""), tvx_to_windows(appDir_));
  EXPECT_TRUE(tvx_lisp_defined(L"TVX_Tolvex"));
}

TEST_F(StartupTest, WrongHostVersionShowsOneBoxAndLoadsNothing) {
  const wchar_t* versions[] = {L"22.0s", L"23.1s", L"23", L""};
  for (const wchar_t* v : versions) {
    SCOPED_TRACE(testing::Message() << tvx_to_utf8(v));
    SetVersion(v);
    tvx_msgbox_clear_log();
    tvx_transcript_clear();
    ASSERT_EQ(Start(), RTNORM);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"Tolvex2019 は AutoCAD2019 上でのみ動作します.");
    EXPECT_EQ(Boxes()[0].caption, TVX_HOST_CAPTION);
    EXPECT_EQ(Boxes()[0].type, MB_OK);
    EXPECT_EQ(Loaded(), std::vector<std::wstring>{L"TvxStartUp.arx"});
    // Only the drawing step's two settings reads speak: the settings module is not there.
    EXPECT_EQ(tvx_transcript(),
              L"[UI] message box \"TVXCAD\": Tolvex2019 は AutoCAD2019 上でのみ動作します. -> OK\n"
              L"\n cannot found TvxDll.arx.\n thunk_tvx_getcfgCmn\n cannot found TvxDll.arx.\n "
              L"thunk_tvx_getcfgCmn");
    EXPECT_EQ(LoadLog(), L"");
    EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_ABOUT"), nullptr);
    EXPECT_FALSE(tvx_lisp_defined(L"TVX_Tolvex"));
    EXPECT_EQ(GetStr(kProfileKey, L""), L"(missing)");
    ASSERT_EQ(acedArxUnload(L"TvxStartUp.arx"), RTNORM);
    EXPECT_EQ(Boxes().size(), 1u);
  }
}

TEST_F(StartupTest, AnyVersionThatBeginsWith23_0Passes) {
  SetVersion(L"23.0xyz");
  ASSERT_EQ(Start(), RTNORM);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(acedRegCmds->lookupGlobalCmd(L"TVX_MIG"), nullptr);
}

TEST_F(StartupTest, CalculationEngineAlreadyLoadedIsNotLoadedAgain) {
  ASSERT_EQ(acedArxLoad(L"ACCALCENGINE.crx"), RTNORM);
  ASSERT_EQ(Start(), RTNORM);
  EXPECT_EQ(LoadLog().find(L"accalcengine"), std::wstring::npos);
}

// The GUI variant: TvxGUI<n>.ARX copied over TvxGUI.ARX beside the start-up module, then a 1000 ms
// pump.
using GuiVariantTest = StartupTest;

TEST_F(GuiVariantTest, ModeValueChoosesTheVariant) {
  struct Case {
    const wchar_t* mode;  // null: no value
    const char* installed;
  } cases[] = {{L"0", "variant one"},
               {L"abc", "variant one"},
               {L"1", "variant two"},
               {L"2", "variant two"},
               {nullptr, "variant two"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode ? tvx_to_utf8(c.mode) : "no value");
    std::wstring cfg = std::wstring(kProfileKey) + L"\\cfg";
    if (c.mode)
      SetStr(cfg, L"TvxGUIMode", c.mode);
    else
      SetStr(cfg, L"Other", L"x");
    HKEY h = nullptr;
    if (!c.mode && RegOpenKeyExW(HKEY_CURRENT_USER, cfg.c_str(), 0, KEY_ALL_ACCESS, &h) == ERROR_SUCCESS) {
      RegDeleteValueW(h, L"TvxGUIMode");
      RegCloseKey(h);
    }
    DWORD before = GetTickCount();
    ASSERT_EQ(Start(), RTNORM);
    EXPECT_EQ(tvxtest::ReadFile(appDir_ + "/TvxGUI.ARX"), c.installed);
    EXPECT_GE(GetTickCount() - before, 1000u);
    ASSERT_EQ(acedArxUnload(L"TvxStartUp.arx"), RTNORM);
    for (const TvxModuleInfo& m : tvx_app_modules()) acedArxUnload(m.name.c_str());
  }
}

TEST_F(GuiVariantTest, NoSettingsKeyInstallsVariantTwo) {
  ASSERT_EQ(Start(), RTNORM);
  EXPECT_EQ(tvxtest::ReadFile(appDir_ + "/TvxGUI.ARX"), "variant two");
}

TEST_F(GuiVariantTest, FailedCopyIsReportedAndLoadingGoesOn) {
  tvxtest::WriteFile(appDir_ + "/TvxGUI.ARX", "in use");
  chmod((appDir_ + "/TvxGUI.ARX").c_str(), 0444);
  tvx_transcript_clear();
  ASSERT_EQ(Start(), RTNORM);
  std::wstring t = tvx_transcript();
  EXPECT_EQ(t.rfind(L"\n[", 0), 0u) << tvx_to_utf8(t);
  EXPECT_NE(t.find(L"]\nvuvevirの切り替えに失敗しました."), std::wstring::npos) << tvx_to_utf8(t);
  EXPECT_NE(LoadLog().find(L"tvxutil02.arx"), std::wstring::npos);
}

// Without the first variant beside the start-up module there is no copy and no wait, also when a
// file of that name lies on the support path or in the current folder.
TEST_F(StartupTest, WithoutTheFirstVariantThereIsNoCopyAndNoWait) {
  std::filesystem::remove(appDir_ + "/TvxGUI1.ARX");
  tvxtest::WriteFile(support_ + "/TvxGUI1.ARX", "planted");
  tvxtest::WriteFile(support_ + "/TvxGUI2.ARX", "planted");
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(support_.c_str()), 0);
  DWORD before = GetTickCount();
  int rc = Start();
  DWORD took = GetTickCount() - before;
  ASSERT_EQ(chdir(saved), 0);
  ASSERT_EQ(rc, RTNORM);
  EXPECT_LT(took, 1000u);
  EXPECT_FALSE(std::filesystem::exists(appDir_ + "/TvxGUI.ARX"));
  EXPECT_FALSE(std::filesystem::exists(support_ + "/TvxGUI.ARX"));
}

// The hub's common-store exports, as the modules reach them.
struct HubCommonStore {
  int (*get)(const wchar_t*, wchar_t*, const wchar_t*) = nullptr;
  int (*set)(const wchar_t*, const wchar_t*) = nullptr;
};

HubCommonStore LoadHubCommonStore() {
  HMODULE hub = GetModuleHandleW(L"TvxDll.arx");
  HubCommonStore s;
  s.get = reinterpret_cast<decltype(s.get)>(reinterpret_cast<void*>(GetProcAddress(hub, "dll_tvx_getcfgCmn")));
  s.set = reinterpret_cast<decltype(s.set)>(reinterpret_cast<void*>(GetProcAddress(hub, "dll_tvx_setcfgCmn")));
  return s;
}

TEST_F(StartupTest, UnsetWatEntriesBecomeDefault) {
  // The hub is loaded first so that the entries exist when the start-up module looks at them.
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM);
  const HubCommonStore hub = LoadHubCommonStore();
  ASSERT_TRUE(hub.get && hub.set);
  auto get = hub.get;
  auto set = hub.set;
  set(L"TvxLineType/Lot", L"3");
  set(L"TvxLineType/Wat001", L"未設定");
  set(L"TvxLineType/Wat002", L"未設定 ");
  set(L"TvxTextHeight/TvxTextHeightLot", L"2");
  set(L"TvxTextHeight/Wat00", L"Thin");
  set(L"TvxTextHeight/Wat01", L"未設定");
  ASSERT_EQ(Start(), RTNORM);
  struct Case {
    const wchar_t *key, *want;
  } cases[] = {{L"TvxLineType/Wat000", L"DEFAULT"},
               {L"TvxLineType/Wat001", L"DEFAULT"},
               {L"TvxLineType/Wat002", L"未設定 "},
               {L"TvxTextHeight/Wat00", L"Thin"},
               {L"TvxTextHeight/Wat01", L"DEFAULT"}};
  for (const Case& c : cases) {
    wchar_t out[256] = L"";
    get(c.key, out, L"(none)");
    EXPECT_STREQ(out, c.want) << tvx_to_utf8(c.key);
  }
}

TEST_F(StartupTest, HugeWatCountStopsAtTheListsEnd) {
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM);
  const HubCommonStore hub = LoadHubCommonStore();
  ASSERT_TRUE(hub.get && hub.set);
  auto get = hub.get;
  auto set = hub.set;
  set(L"TvxLineType/Lot", L"2000000000");
  ASSERT_EQ(Start(), RTNORM);
  wchar_t last[256] = L"", past[256] = L"";
  get(L"TvxLineType/Wat099", last, L"(none)");
  get(L"TvxLineType/Wat150", past, L"(none)");  // beyond the factory entries 100-107
  EXPECT_STREQ(last, L"DEFAULT");
  EXPECT_STREQ(past, L"(none)");
}

TEST_F(StartupTest, LispFunctionAndDispatcher) {
  ASSERT_EQ(Start(), RTNORM);
  tvx_transcript_clear();
  resbuf* result = nullptr;
  ASSERT_EQ(tvx_lisp_eval(L"(TVX_Tolvex)", &result), RTNORM);
  if (result) acutRelRb(result);
  EXPECT_NE(tvx_transcript().find(L"Loading Completed.....\n"), std::wstring::npos);
  // A function code past the table's end calls nothing and fails.
  {
    TvxModuleScope scope(Module());
    ASSERT_EQ(acedDefun(L"TVX_PastTheEnd", 1), RTNORM);
  }
  tvx_transcript_clear();
  EXPECT_NE(tvx_lisp_eval(L"(TVX_PastTheEnd)", &result), RTNORM);
  EXPECT_EQ(tvx_transcript().find(L"Loading Completed"), std::wstring::npos);
}

TEST_F(StartupTest, UnloadRemovesCommandsAndLispFunction) {
  ASSERT_EQ(Start(), RTNORM);
  acedSetEnv(L"FileDialog", L"0");
  ASSERT_EQ(acedArxUnload(L"TvxStartUp.arx"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_ABOUT"), nullptr);
  EXPECT_FALSE(tvx_lisp_defined(L"TVX_Tolvex"));
  wchar_t env[64] = L"";
  ASSERT_EQ(acedGetEnv(L"FileDialog", env), RTNORM);
  EXPECT_STREQ(env, L"1");
}

// The console host with the start-up module from the install folder.
TEST(StartupConsole, StartsSilentlyAndRunsTheLispFunction) {
  std::string dir = tvxtest::SandboxDir();
  std::string script = tvxtest::WriteFile(dir + "/s.scr", "(TVX_Tolvex)\n");
  std::string out = dir + "/out.txt";
  // The variants are taken from the install folder only (files of that name on the support path
  // are not): mode 0 of the program's registry (the test's own) installs the tool-box GUI.
  tvxtest::WriteFile(dir + "/support/TvxGUI1.ARX", "variant one");
  tvxtest::WriteFile(dir + "/support/TvxGUI2.ARX", "variant two");
  ASSERT_EQ(acedSetEnv(L"ACAD", tvx_to_windows(dir + "/support").c_str()), RTNORM);
  StartupTest::SetStr(std::wstring(kProfileKey) + L"\\cfg", L"TvxGUIMode", L"0");
  std::string cmd = "cd '" + dir + "' && '" + tvxtest::BinDir() + "/tvxcad' --script '" + script + "' > '" +
                    out + "' 2> '" + dir + "/err.txt'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << tvxtest::ReadFile(dir + "/err.txt");
  // The GUI loads the product's LISP file by its path in the install folder, for this first drawing too.
  std::string lispFile;
  for (char c : tvx_to_utf8(tvx_to_windows(tvx_install_dir() + "/TvxFuncs.lsp")))
    lispFile += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_EQ(tvx_to_utf8(WithoutCstNotes(tvx_from_utf8(tvxtest::ReadFile(out)))),
            tvx_to_utf8(kUpdateLine) + tvx_to_utf8(kGuiBanner) + tvx_to_utf8(kGuiInformationBox) +
                                        "\nコマンド: (load \"" + lispFile +
                                        "\")\nコマンド: (TVX_Tolvex)Loading Completed.....\n\nコマンド: \n");
  EXPECT_EQ(tvxtest::ReadFile(dir + "/err.txt"), "");
}

}  // namespace
}  // namespace startuptest
