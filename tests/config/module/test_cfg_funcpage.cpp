// The function page on scripts: its options, and the settings export and restore through the
// settings folder beside the GUI module.
#include <sys/stat.h>

#include "cfg_run.h"

namespace cfgtest {
namespace {

// Drives the function page through scripted program runs and compares what they leave in three
// places: the transcript, the settings files in the "CFG" folder and the registry database. SetUp
// makes one drawing that the later runs open again, which keeps them on the same settings folder.
// The registry database also outlives a run, so a test can prepare values, run the program and
// then read the result. The registry helpers open and close the database around their own work,
// between runs.
class FunctionPage : public CfgCommandTest {
 protected:
  // A drawing in a folder of its own beside a stand-in "TVXGUI.ARX": the module is searched in the
  // drawing's folder first, so the settings folder is that folder's "CFG".
  void SetUp() override {
    dir_ = tvxtest::SandboxDir() + "/fp";
    // This run does nothing but produce a drawing; its path is kept in drawing_ and handed to the
    // later runs.
    TvxcadRun seed = edittest::RunTvxcad("fp/seed", "(princ)\n");
    ASSERT_EQ(seed.status, 0) << seed.transcript;
    drawing_ = seed.dxf;
    tvxtest::WriteFile(dir_ + "/TVXGUI.ARX", "");
    mkdir((dir_ + "/CFG").c_str(), 0755);
  }
  // Runs a script on the shared drawing and audits the drawing it saves. The checks are non-fatal,
  // so the caller still gets the run and can report its own failures with the transcript.
  TvxcadRun RunOn(const std::string& name, const std::string& script) {
    TvxcadRun run = edittest::RunTvxcad("fp/" + name, script, {drawing_});
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "") << name;
    return run;
  }
  // The file name is built from group and profile, as in "_Tvx設定_印刷時の用紙設定_TvxStd.regx". The tests
  // take an empty result to mean that no such file was written.
  std::string CfgFile(const std::string& group, const std::string& profile) const {
    return tvxtest::ReadFile(dir_ + "/CFG/_Tvx設定_" + group + "_" + profile + ".regx");
  }

  // A settings file of another version or profile, put into the settings folder by hand.
  void PutCfgFile(const std::string& name, const std::string& keyPath, const std::string& values) {
    // keyPath is the part below the product's root key, so "2018\A\cfg" names version, profile and
    // section. The values must bring their own line ends; the one added here closes the section
    // with an empty line.
    tvxtest::WriteFile(dir_ + "/CFG/" + name, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VELMOR SYSTEMS Inc.\\Tolvex\\" +
                                                  keyPath + "]\r\n" + values + "\r\n");
  }
  // Sets the ratio to 7.5 before restoring, so a value from the file can be told from one that was
  // left alone. An empty profile leaves out the choice in box 543, and the restore then goes to
  // the current profile. The message box is answered before Cancel closes the sheet, and the ratio
  // is shown last, in the same run.
  std::string RestoreScript(const std::string& profile, const std::string& choice) const {
    return "(tvx_setcfgcmn \"LTScaleRatio\" \"7.5\")\nTVX_CONFIG\n>> select 802 機能\n>> press 11102\n" +
           (profile.empty() ? std::string() : ">> select 543 " + profile + "\n") + ">> select 550 " + choice +
           "\n>> ok\n>> msgbox ok\n>> cancel\n" + Show("LTScaleRatio");
  }

  // Values below the current profile's key in the runs' registry.
  static void PutProfileValues(const CString& sub, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
    // The registry functions below work on the database opened here, the same file the runs use,
    // so it must be closed again before the next run starts.
    ASSERT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Tvx_GetProfileRegKey() + sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The size of a string value is given in bytes and includes the terminating zero, so "changed"
    // counts as eight characters.
    for (const auto& [name, text] : values)
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    tvx_registry_close();
  }
  // A string below the current profile's key; "<missing>" when there is none.
  static std::wstring ProfileText(const CString& sub, const wchar_t* name) {
    // A database that does not open, a missing key and a missing value all leave this marker,
    // which keeps them apart from a value that is present but empty.
    std::wstring text = L"<missing>";
    if (tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()) != ERROR_SUCCESS) return text;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Tvx_GetProfileRegKey() + sub, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      wchar_t value[256] = L"";
      // One character less than the buffer holds, so the zero at its end survives even when the
      // stored text has no terminator. A text too long for the rest fails the query and reads as
      // missing.
      DWORD size = sizeof value - sizeof(wchar_t);
      if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
        text = value;
      RegCloseKey(key);
    }
    tvx_registry_close();
    return text;
  }

  // The folder of the runs with the settings folder below it, and the path of the drawing that
  // RunOn opens.
  std::string dir_, drawing_;
};

// The order matters: the tests pick the general settings by index 0 and the plot settings by index
// 4, and the restore dialog's boxes for these two are 550 and 554.
const char* const kGroups[] = {"線種･文字その他", "vuvevirの動作", "ﾎﾞﾀﾝのｶｽﾀﾏｲｽﾞ",
                               "標準管理の設定", "印刷時の用紙設定", "Dornelの図枠取込"};

// One option is checked and both keys are read, which shows that box 11002 sets the second flag
// and leaves the first at 0.
TEST_F(FunctionPage, TheOptionsReachTheSettingsAndTheManagementButtonNeedsSupport) {
  TvxcadRun run = RunOn("options", "TVX_CONFIG\n>> select 802 機能\n>> inspect #32770\n>> check 11002 1\n>> ok\n" +
                                       Show("TvxTextFlip1") + Show("TvxTextFlip2"));
  EXPECT_EQ(Shown(run.transcript, "TvxTextFlip1"), "0");
  EXPECT_EQ(Shown(run.transcript, "TvxTextFlip2"), "1");
  // The shipped product information has no drawing-management support.
  EXPECT_NE(run.transcript.find("Button \"Dornelの動作\" id 11103 hidden"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("Button \"設定の書出\" id 11101 visible"), std::string::npos);
}

TEST_F(FunctionPage, ExportWritesTheSixGroupsOfTheOneProfileAndRestoreBringsThemBack) {
  // No: nothing written, nothing shown.
  TvxcadRun no = RunOn("no", "TVX_CONFIG\n>> select 802 機能\n>> press 11101\n>> msgbox no\n>> cancel\n");
  // (The customisation module's start-up reports that the stand-in GUI module holds no images: only
  // what the command shows counts.)
  const size_t command = no.transcript.find("TVX_CONFIG");
  ASSERT_NE(command, std::string::npos) << no.transcript;
  // One box is the question itself; a second one would be the message that files were written.
  EXPECT_EQ(Count(no.transcript.substr(command), "[UI] message box"), 1u) << no.transcript;
  EXPECT_EQ(CfgFile(kGroups[0], "TvxStd"), "");

  // The ratio is set to 2.5 first so that the exported file holds a value this test can recognise.
  TvxcadRun out = RunOn("export", "(tvx_setcfgcmn \"LTScaleRatio\" \"2.5\")\nTVX_CONFIG\n>> select 802 機能\n"
                                  ">> press 11101\n>> msgbox yes\n>> msgbox ok\n>> cancel\n");
  EXPECT_NE(out.transcript.find("設定の書出しを行います。\\nよろしいですか。 -> Yes"), std::string::npos)
      << out.transcript;
  EXPECT_NE(out.transcript.find("Tolvexの設定をﾌｧｲﾙに出力しました.\\n保存場所は [ "), std::string::npos);
  // Searching backwards from position 0 can match nowhere but at the start, so this checks that
  // the file begins with the header and a key of the current user. A missing file fails too.
  for (const char* group : kGroups) EXPECT_EQ(CfgFile(group, "TvxStd").rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\", 0), 0u) << group;
  const std::string cfg = CfgFile(kGroups[0], "TvxStd");
  // The line ends on both sides make this match a whole line, not the tail of a longer name or
  // value.
  EXPECT_NE(cfg.find("\r\n\"LTScaleRatio\"=\"2.5\"\r\n"), std::string::npos) << cfg;

  // Restored into the current profile: the changed value comes back from the file at once.
  TvxcadRun back = RunOn("restore", "(tvx_setcfgcmn \"LTScaleRatio\" \"7.5\")\nTVX_CONFIG\n>> select 802 機能\n"
                                    ">> press 11102\n>> select 550 TvxStd\n>> ok\n>> msgbox ok\n>> cancel\n" +
                                        Show("LTScaleRatio"));
  EXPECT_NE(back.transcript.find("設定を ﾌｧｲﾙ から読み込みました. -> OK"), std::string::npos) << back.transcript;
  // The run set 7.5 itself before restoring, so 2.5 can come from nowhere but the file, and the
  // running program already sees it.
  EXPECT_EQ(Shown(back.transcript, "LTScaleRatio"), "2.5");

  // Nothing chosen: only Cancel closes, with the cancelled message.
  TvxcadRun cancel = RunOn("cancel", "TVX_CONFIG\n>> select 802 機能\n>> press 11102\n>> cancel\n>> msgbox ok\n"
                                     ">> cancel\n");
  EXPECT_NE(cancel.transcript.find("読み込みを中止します. -> OK"), std::string::npos) << cancel.transcript;
}

TEST_F(FunctionPage, AnOlderProfilesFileRestoresIntoTheCurrentOrOnlyIntoTheChosenProfile) {
  // Both the version and the profile in the key path differ from the current ones, so the restore
  // has to redirect the section to the profile it writes to.
  PutCfgFile("_Tvx設定_線種･文字その他_A.regx", "2018\\A\\cfg", "\"LTScaleRatio\"=\"4.5\"\r\n");
  TvxcadRun current = RunOn("older", RestoreScript("", "A"));
  EXPECT_NE(current.transcript.find("設定を ﾌｧｲﾙ から読み込みました. -> OK"), std::string::npos) << current.transcript;
  EXPECT_EQ(Shown(current.transcript, "LTScaleRatio"), "4.5");

  // A second profile in the registry: the file's values land below it alone.
  ASSERT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()), ERROR_SUCCESS);
  // Creating this key is what makes ProfB a profile that box 543 can offer.
  const CString other = Tvx_GetProductRegKey() + L"\\ProfB\\cfg";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, other, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The old value 1 differs from the 4.5 in the file and the 7.5 in the current profile, so each
  // outcome can be told apart. The size covers one digit and the terminating zero.
  RegSetValueExW(key, L"LTScaleRatio", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 2 * sizeof(wchar_t));
  RegCloseKey(key);
  tvx_registry_close();
  TvxcadRun into = RunOn("other", RestoreScript("ProfB", "A"));
  EXPECT_NE(into.transcript.find("設定を ﾌｧｲﾙ から読み込みました. -> OK"), std::string::npos) << into.transcript;
  // The current profile keeps the 7.5 that the script set, since the file went to ProfB.
  EXPECT_EQ(Shown(into.transcript, "LTScaleRatio"), "7.5");
  // Opened again after the run, to read what the program wrote.
  ASSERT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()), ERROR_SUCCESS);
  wchar_t value[16] = L"";
  DWORD size = sizeof value - sizeof(wchar_t);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, other, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, L"LTScaleRatio", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  tvx_registry_close();
  EXPECT_EQ(std::wstring(value), L"4.5");
}

// The two cases lie on either side of the range: 2006 is too old and 2020 too new. The older file
// has no profile in its name or key path, and the dialog lists it as "旧Ver".
TEST_F(FunctionPage, FilesOfVersionsOutsideTheSupportedRangeAreRefusedWithTheGroupsMessage) {
  struct Case {
    const char* file;
    const char* keyPath;
    const char* choice;
  } const cases[] = {
      {"_Tvx設定_線種･文字その他.reg", "2006\\cfg", "旧Ver"},
      {"_Tvx設定_線種･文字その他_A.regx", "2020\\A\\cfg", "A"},
  };
  for (const Case& c : cases) {
    PutCfgFile(c.file, c.keyPath, "\"LTScaleRatio\"=\"4.5\"\r\n");
    TvxcadRun run = RunOn(std::string("refused") + c.choice, RestoreScript("", c.choice));
    // The file name is searched from this position on, so that it belongs to the group's failure
    // message and not to earlier output.
    const size_t at = run.transcript.find("<線種･文字その他> 復元に失敗しました.\\n[ ");
    ASSERT_NE(at, std::string::npos) << c.keyPath << run.transcript;
    EXPECT_NE(run.transcript.find(std::string(c.file) + " ] -> OK", at), std::string::npos) << run.transcript;
    EXPECT_NE(Shown(run.transcript, "LTScaleRatio"), "4.5") << c.keyPath;
    // Both cases belong to the same group, so the first file is removed before the second case
    // fills the dialog's list.
    remove((dir_ + "/CFG/" + c.file).c_str());
  }
}

TEST_F(FunctionPage, PlotConfigurationsTravelWithShownPaperNamesOnlyForDevicesOfThisMachine) {
  // The last of the ten fields is the paper name. The device knows A3_420x297, which the export
  // turns into the name shown to the user, but not Letter, which becomes NOTFUND.
  PutProfileValues(L"\\Plot\\Pdf", {{L"Device", L"DWG To PDF.pc3"},
                                      {L"Paper1", L"1,2,3,4,5,6,7,8,9,A3_420x297"},
                                      {L"Paper2", L"1,2,3,4,5,6,7,8,9,Letter"}});
  // A device this machine does not have: the export names it in its message and leaves its section
  // out of the file.
  PutProfileValues(L"\\Plot\\Gone", {{L"Device", L"Gone Plotter.pc3"}});
  TvxcadRun out = RunOn("plotexport", "TVX_CONFIG\n>> select 802 機能\n>> press 11101\n>> msgbox yes\n>> msgbox ok\n"
                                      ">> cancel\n");
  EXPECT_NE(out.transcript.find("見つからなかった印刷装置名は、以下のとおりです.\\n[ Gone Plotter.pc3 ]"),
            std::string::npos)
      << out.transcript;
  const std::string plot = CfgFile(kGroups[4], "TvxStd");
  // The expected text runs from the end of the section's key over all three values, so their order
  // and the nine untouched fields are checked along with the names.
  EXPECT_NE(plot.find("\\Plot\\Pdf]\r\n\"Device\"=\"DWG To PDF.pc3\"\r\n"
                      "\"Paper1\"=\"1,2,3,4,5,6,7,8,9,A3 (420.00 x 297.00 mm)\"\r\n"
                      "\"Paper2\"=\"1,2,3,4,5,6,7,8,9,NOTFUND\"\r\n"),
            std::string::npos)
      << plot;
  EXPECT_EQ(plot.find("Gone"), std::string::npos) << plot;
  // The layout was switched to the device for its paper names and back: the saved drawing has
  // no device, as before.
  EXPECT_EQ(tvxtest::ReadFile(out.dxf).find("DWG To PDF.pc3"), std::string::npos);

  // Read back, the shown name becomes the device's own paper name again.
  PutProfileValues(L"\\Plot\\Pdf", {{L"Paper1", L"changed"}});
  TvxcadRun back = RunOn("plotimport", "TVX_CONFIG\n>> select 802 機能\n>> press 11102\n>> select 554 TvxStd\n"
                                       ">> ok\n>> msgbox ok\n>> cancel\n");
  EXPECT_NE(back.transcript.find("設定を ﾌｧｲﾙ から読み込みました. -> OK"), std::string::npos) << back.transcript;
  EXPECT_EQ(ProfileText(L"\\Plot\\Pdf", L"Paper1"), L"1,2,3,4,5,6,7,8,9,A3_420x297");
  // This key was in the registry at the start but not in the file. Its absence now shows that
  // restoring replaces the plot settings and does not merge the file into them.
  EXPECT_EQ(ProfileText(L"\\Plot\\Gone", L"Device"), L"<missing>");
}

}  // namespace
}  // namespace cfgtest
