// Settings migration at start (start mode) and through TVX_MIG (command mode), on registry fixtures.
#include <filesystem>

#include "startup_fixture.h"

namespace startuptest {
namespace {

const std::wstring kRootS = kRoot;
const std::wstring kTarget = kProfileKey;  // the current profile "TvxStd" (CPROFILE empty)
const std::wstring kWorkProfile = kRootS + L"2019\\Work";

void Initialise(const std::wstring& cfgKey) {
  StartupTest::SetStr(cfgKey, L"TvxTextInitialized", L"1");
}

class MigrationTest : public StartupTest {
 protected:
  const TvxMsgBoxRecord* OnlyBox() {
    boxes_ = Boxes();
    EXPECT_EQ(boxes_.size(), 1u);
    return boxes_.empty() ? nullptr : &boxes_[0];
  }
  std::vector<TvxMsgBoxRecord> boxes_;
};

TEST_F(MigrationTest, SourceAStandardProfileWithoutQuestion) {
  SetProfile(L"Work");
  Initialise(kRootS + L"2019\\TvxStd\\cfg");
  SetStr(kRootS + L"2019\\TvxStd", L"", L"C:\\standard folder");
  SetStr(kRootS + L"2019\\TvxStd\\cfg", L"TvxScSym", L":");
  // An earlier version would be asked about; the standard profile comes first.
  Initialise(kRootS + L"2016\\cfg");
  ASSERT_EQ(Start(), RTNORM);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(GetStr(kWorkProfile + L"\\cfg", L"TvxScSym"), L":");
  EXPECT_EQ(GetStr(kWorkProfile + L"\\cfg", L"TvxTextInitialized"), L"1");
  // The standard profile's own folder is not taken over; the start writes this module's folder.
  EXPECT_EQ(GetStr(kWorkProfile, L""), tvx_to_windows(appDir_));
}

// 2018 is asked about; the answer decides.
void RunSourceB(MigrationTest* t, int answer) {
  Initialise(kRootS + L"2018\\TvxStd\\cfg");
  StartupTest::SetStr(kRootS + L"2018\\TvxStd\\cfg", L"Mark", L"from 2018");
  Initialise(kRootS + L"2017\\TvxStd\\cfg");
  tvx_msgbox_queue_answer(answer);
  ASSERT_EQ(t->Start(), RTNORM);
  ASSERT_GE(StartupTest::Boxes().size(), 1u);
  EXPECT_EQ(StartupTest::Boxes()[0].text, L"Tolvex2018の設定が存在します.\n設定を引き継ぎますか?");
  EXPECT_EQ(StartupTest::Boxes()[0].caption, L"Tolvex");
  EXPECT_EQ(StartupTest::Boxes()[0].type, MB_YESNO);
}

TEST_F(MigrationTest, SourceBPreviousVersionTakenOverOnYes) {
  RunSourceB(this, IDYES);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text, L"Tolvex2018 → Tolvex2019 に、設定を移行しました.");
  EXPECT_EQ(Boxes()[1].type, MB_OK);
  EXPECT_EQ(GetStr(kTarget + L"\\cfg", L"Mark"), L"from 2018");
  // In start mode the hub is not told to stop writing back (the only module asked for is the
  // configuration module, by the GUI's first information box).
  std::wstring out = tvx_transcript();
  // (The tool box's first set-up asks the customisation module for each default tab.)
  for (const std::wstring cfg : {L"\n cannot found TvxCfg.arx.", L"\n cannot found dll_tvx_config() in TvxCfg.arx.",
                                 L"\n cannot found TvxCst.arx."}) {
    for (size_t at = out.find(cfg); at != std::wstring::npos; at = out.find(cfg)) out.erase(at, cfg.size());
  }
  EXPECT_EQ(out.find(L"cannot found"), std::wstring::npos) << out;
}

TEST_F(MigrationTest, SourceBLeftAloneOnNo) {
  RunSourceB(this, IDNO);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(GetStr(kTarget + L"\\cfg", L"Mark"), L"(missing)");
}

TEST_F(MigrationTest, PreviousVersionWithoutSettingsEndsTheSearch) {
  SetStr(kRootS + L"2018\\TvxStd", L"x", L"y");  // a sub-key, no initialised settings
  Initialise(kRootS + L"2017\\TvxStd\\cfg");
  Initialise(kRootS + L"2016\\cfg");
  ASSERT_EQ(Start(), RTNORM);
  EXPECT_TRUE(Boxes().empty());
  tvx_msgbox_clear_log();
  Type(L"TVX_MIG\n");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(StartupTest::Boxes()[0].text, L"引き継げるTolvexの設定は存在しません.");
}

TEST_F(MigrationTest, SourceCNewestOldVersionWithSkipRules) {
  std::filesystem::create_directories(tvxtest::SandboxDir() + "/exists");
  const std::wstring old = kRootS + L"2016";
  Initialise(kRootS + L"2010\\cfg");
  Initialise(old + L"\\cfg");
  SetStr(old, L"", L"C:\\Program Files\\Tolvex2016");
  SetStr(old + L"\\cfg", L"", L"default of a sub-key");
  struct Value {
    const wchar_t* name;
    const wchar_t* value;
    bool copied;
  } values[] = {
      {L"DefDir", L"x", false},
      {L"deflotA", L"x", false},
      {L"DEFPATH2", L"x", false},
      {L"SelFileLast", L"x", false},
      {L"DefaultMode", L"x", true},
      {L"DefLineType", L"x", true},
      {L"Folder", L"C:\\exists\\", true},
      {L"Gone", L"C:\\missing\\", false},
      {L"Drive", L"D:", true},
      {L"Share", L"\\\\server\\share", true},
      {L"Plain", L"text", true},
  };
  for (const Value& v : values) SetStr(old + L"\\cfg", v.name, v.value);
  SetDword(old + L"\\cfg", L"DefDirNumber", 7);
  {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (old + L"\\cfg").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(h, L"DefDirEmpty", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), 0);
    RegCloseKey(h);
  }
  // The user's own record is kept; the old version's one is not copied.
  SetStr(kTarget + L"\\User Info", L"Person", L"Me");
  SetStr(kTarget + L"\\Stale", L"v", L"deleted");
  SetStr(old + L"\\User Info", L"Person", L"Old");

  tvx_msgbox_queue_answer(IDYES);
  ASSERT_EQ(Start(), RTNORM);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(StartupTest::Boxes()[0].text, L"Tolvex2016の設定が存在します.\n設定を引き継ぎますか?");
  EXPECT_EQ(Boxes()[1].text, L"Tolvex2016 → Tolvex2019 に、設定を移行しました.");

  const std::wstring cfg = kTarget + L"\\cfg";
  for (const Value& v : values)
    EXPECT_EQ(GetStr(cfg, v.name), v.copied ? std::wstring(v.value) : L"(missing)") << tvx_to_utf8(v.name);
  EXPECT_EQ(GetStr(cfg, L""), L"default of a sub-key");
  EXPECT_EQ(GetStr(cfg, L"DefDirEmpty"), L"");
  {
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, cfg.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(h, L"DefDirNumber", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 7u);
    RegCloseKey(h);
  }
  EXPECT_EQ(GetStr(kTarget + L"\\User Info", L"Person"), L"Me");
  EXPECT_FALSE(KeyExists(kTarget + L"\\Stale"));
  // The old version key's default (its install folder) is not taken over.
  EXPECT_EQ(GetStr(kTarget, L""), tvx_to_windows(appDir_));
}

TEST_F(MigrationTest, NoSourceIsSilentAtStartAndReportedByTheCommand) {
  ASSERT_EQ(Start(), RTNORM);
  EXPECT_TRUE(Boxes().empty());
  Type(L"TVX_MIG\n");
  const TvxMsgBoxRecord* box = OnlyBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, L"引き継げるTolvexの設定は存在しません.");
  EXPECT_EQ(box->caption, L"Tolvex");
}

TEST_F(MigrationTest, InitialisedTargetIsLeftAloneAtStart) {
  Initialise(kTarget + L"\\cfg");
  SetStr(kTarget + L"\\cfg", L"Mine", L"kept");
  Initialise(kRootS + L"2018\\TvxStd\\cfg");
  ASSERT_EQ(Start(), RTNORM);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(GetStr(kTarget + L"\\cfg", L"Mine"), L"kept");
}

TEST_F(MigrationTest, StandardProfileItselfIsNeverItsOwnSource) {
  Initialise(kTarget + L"\\cfg");
  SetStr(kTarget + L"\\cfg", L"Mine", L"kept");
  ASSERT_EQ(Start(), RTNORM);
  Type(L"TVX_MIG\n");
  const TvxMsgBoxRecord* box = OnlyBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, L"引き継げるTolvexの設定は存在しません.");
  EXPECT_EQ(GetStr(kTarget + L"\\cfg", L"Mine"), L"kept");
}

TEST_F(MigrationTest, CommandModeAsksForRestartAndStopsTheHubWritingBack) {
  Initialise(kTarget + L"\\cfg");
  Initialise(kRootS + L"2017\\TvxStd\\cfg");
  SetStr(kRootS + L"2017\\TvxStd\\cfg", L"Mark", L"from 2017");
  tvx_hide_module(L"TvxGUI.arx");  // the GUI missing: its cannot-found text
  ASSERT_EQ(Start(), RTNORM);
  EXPECT_TRUE(Boxes().empty());
  tvx_transcript_clear();
  tvx_msgbox_queue_answer(IDYES);
  Type(L"TVX_MIG\n");
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text,
            L"Tolvex2017 → Tolvex2019 に、設定を移行しました.\n設定を有効にするには、一旦 Tolvex2019 "
            L"を再起動してください.");
  EXPECT_EQ(GetStr(kTarget + L"\\cfg", L"Mark"), L"from 2017");
  // The GUI is not loaded: its cannot-found text; the hub is, and is called.
  EXPECT_NE(tvx_transcript().find(L"\n cannot found TvxGUI.ARX."), std::wstring::npos)
      << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(tvx_transcript().find(L"TvxDll.ARX"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
}

TEST_F(MigrationTest, CommandModeFromTheStandardProfileIsQuiet) {
  SetProfile(L"Work");
  Initialise(kWorkProfile + L"\\cfg");
  Initialise(kRootS + L"2019\\TvxStd\\cfg");
  SetStr(kRootS + L"2019\\TvxStd\\cfg", L"Mark", L"standard");
  ASSERT_EQ(Start(), RTNORM);
  Type(L"TVX_MIG\n");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(GetStr(kWorkProfile + L"\\cfg", L"Mark"), L"standard");
}

}  // namespace
}  // namespace startuptest
