// The GUI options below "\TvxGUI", the drawing-management product's save mask and the help file.
#include <filesystem>

#include "cmddlg.h"
#include "gui_app.h"
#include "gui_commands.h"
#include "gui_resources.h"
#include "shell_fixture.h"
#include "tvx_regkey.h"

namespace {

class GuiOptions : public ShellFixture {
 protected:
  static CString GuiKey() { return Tvx_GetProfileRegKey() + L"\\TvxGUI"; }
  static std::vector<int> Options() {
    const CLoadApp& a = Tvx_App();
    return {a.m_nBold, a.m_nCanFloating, a.m_nCmdTabFixed, a.m_nPaletteOff, a.m_nCmdTabWide, a.m_nColor,
            a.m_nRbtnMode};
  }
};

TEST_F(GuiOptions, MissingKeyAndMissingValuesHaveTheirOwnDefaults) {
  Tvx_ReadGuiOptions(0);
  // No key: CmdTabWide from the dialog units (9 pt: 6 x 12, narrow).
  EXPECT_EQ(Options(), (std::vector<int>{0, 1, 1, 0, 0, 0, 0}));
  CTvxRegKey key;
  ASSERT_TRUE(key.Open(GuiKey(), 1));
  key.SetDword(L"Color", 2);
  key.SetDword(L"RbtnMode", 1);
  key.Close();
  Tvx_ReadGuiOptions(0);
  EXPECT_EQ(Options(), (std::vector<int>{0, 1, 1, 0, 0, 2, 1}));
  // Reloading (InitTvx) takes a missing CmdTabFixed as 0.
  Tvx_ReadGuiOptions(1);
  EXPECT_EQ(Options(), (std::vector<int>{0, 1, 0, 0, 0, 2, 1}));
}

TEST_F(GuiOptions, SaveMaskSkipsOneSave) {
  CMyWindow::Get();  // the tool box
  const CString mask = L"Software\\VB and VBA Program Settings\\Dornel2019\\Settings";
  CTvxRegKey key;
  ASSERT_TRUE(key.Open(mask, 1));
  key.SetString(L"RegMask", L"1");
  key.Close();
  Tvx_App().m_nBold = 1;
  Tvx_SaveGuiSettings();
  TCHAR text[256] = L"";
  ASSERT_TRUE(key.Open(mask, 0));
  key.GetString(L"RegMask", text);
  key.Close();
  EXPECT_STREQ(text, L"0");
  auto bold = [] {
    CTvxRegKey gui;
    return gui.Open(GuiKey(), 0) ? gui.GetDword(L"Bold", 9) : 9u;
  };
  EXPECT_EQ(bold(), 9u);
  Tvx_SaveGuiSettings();
  EXPECT_EQ(bold(), 1u);
  // While no drawing is open nothing is saved.
  Tvx_App().m_nBold = 0;
  Tvx_SetToolBoxHiddenMark(1);
  Tvx_SaveGuiSettings();
  Tvx_SetToolBoxHiddenMark(0);
  EXPECT_EQ(bold(), 1u);
  CMyWindow::Destroy();
}

TEST_F(GuiOptions, HelpOpensTheHelpFileOrSaysABrowserIsNeeded) {
  const std::wstring message = L"\nｵﾝﾗｲﾝﾍﾙﾌﾟの表示には,ｲﾝﾀｰﾈｯﾄ ﾌﾞﾗｳｻﾞが必要です.";
  Tvx_App().m_strHelpFiles[0].Empty();
  Tvx_HelpCmd();
  // The shell call shows in the transcript, then the module's message for its failure.
  EXPECT_EQ(tvx_transcript(), L"[UI] shell open \"\" \"\"\n" + message);
  std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/Help.chm", "help");
  Tvx_App().m_strHelpFiles[0] = tvx_to_windows(file).c_str();
  tvx_transcript_clear();
  tvx_shell_clear_records();
  Tvx_HelpCmd();
  EXPECT_EQ(tvx_transcript(), L"[UI] shell open \"" + tvx_to_windows(file) + L"\" \"\"\n");
  ASSERT_EQ(tvx_shell_records().size(), 1u);
  EXPECT_EQ(tvx_shell_records()[0].verb, L"open");
}

}  // namespace

namespace {

// The GUI folder as the support path finds it: its help file and its paper-size file.
TEST_F(GuiOptions, HelpTopicsComeFromTheGuiFolder) {
  std::string dir = tvxtest::SandboxDir() + "/gui";
  std::filesystem::remove_all(dir);  // without the help file and paper sizes of an earlier run
  tvxtest::WriteFile(dir + "/TvxGUI.arx", "module");
  ASSERT_EQ(acedSetEnv(L"ACAD", tvx_to_windows(dir).c_str()), RTNORM);
  const CString paperKey = L"Software\\VB and VBA Program Settings\\Dornel2019\\Paper Size";
  auto paperSize = [&] {
    CTvxRegKey key;
    TCHAR text[256] = L"";
    if (key.Open(paperKey, 0)) key.GetString(L"UserPaperSize", text);
    return std::wstring(text);
  };
  ASSERT_EQ(Tvx_InitHelpTopics(), 1);
  EXPECT_TRUE(Tvx_App().m_strHelpFiles[0].IsEmpty());
  EXPECT_EQ(paperSize(), L"");
  tvxtest::WriteFile(dir + "/Help.chm", "help");
  tvxtest::WriteFile(dir + "/CFG/TX_PSIZE.DAT", "A4");
  ASSERT_EQ(Tvx_InitHelpTopics(), 1);
  std::wstring help = Tvx_App().m_strHelpFiles[0].GetString();
  EXPECT_EQ(help.substr(help.size() - 9), L"\\Help.chm") << tvx_to_utf8(help);
  std::wstring paper = paperSize();
  EXPECT_EQ(paper.substr(paper.size() > 16 ? paper.size() - 16 : 0), L"CFG\\TX_PSIZE.DAT") << tvx_to_utf8(paper);
}

}  // namespace
