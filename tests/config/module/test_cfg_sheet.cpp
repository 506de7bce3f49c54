// The settings sheet on scripts: its modes, the line-type pages, the general pages, the defaults
// and the notifications after OK.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "cfg_run.h"
#include "tvx_regkey.h"

namespace cfgtest {
namespace {

// The fresh profile's own user line types out of the way.
const std::string kNoUserLines = "(tvx_setcfgcmn \"TvxLineType/Lot\" \"0\")\n";

// Fixture for the sheet's scripts: a run prepares settings, works the sheet and shows the stored
// keys at the end, so most checks read the transcript. The controls are addressed by their
// numbers, with 802 choosing the tab by its title.
class CfgSheet : public CfgCommandTest {
 protected:
  // Reads a number from below the profile's key after the run has ended, for settings that are
  // checked in the registry itself and not through a key the script shows.
  static long StoredDword(const wchar_t* sub, const wchar_t* name) { return StoredProfileDword(sub, name); }
};

// The retry command carries no mode of its own, so the same title twice shows that it took over
// the mode of the sheet before it.
TEST_F(CfgSheet, RetryReopensInTheSameMode) {
  TvxcadRun run = Run("retry", "TVX_DRAFTCFG\n>> inspect #32770\n>> cancel\nTVX_RETRYCFG\n>> inspect #32770\n"
                               ">> inspect SysTabControl32\n>> cancel\n");
  EXPECT_EQ(Count(run.transcript, "   - 下書線種設定 -"), 2u) << run.transcript;
  // Inspecting the tab control lists the pages inside it, indented by two more spaces than a
  // window of its own. Counting the indented lines therefore counts the sheet's pages.
  EXPECT_EQ(Count(run.transcript, "[UI] inspect:   #32770"), 1u) << "one page again";
}

TEST_F(CfgSheet, TheHundredAndFirstRowIsRefused) {
  // Fills the user list before the sheet opens. User line types are stored from number 100 on, so
  // the hundred names L0 to L99 go to Par100 to Par199.
  std::string setup = "(tvx_setcfgcmn \"TvxLineType/Lot\" \"100\")\n";
  for (int i = 0; i < 100; ++i) {
    char line[120];
    std::snprintf(line, sizeof line, "(tvx_setcfgcmn \"TvxLineType/Par%03d\" \"L%d\")\n", 100 + i, i);
    setup += line;
  }
  // The first press takes the list from 100 rows to 101 and its row is stored as Par200; the
  // second press is refused with the message. OK still saves afterwards.
  TvxcadRun run = Run("limit", setup + "TVX_LINECFG\n>> select 802 作図線\n>> press 3101\n>> press 3101\n>> ok\n" +
                                   Show("TvxLineType/Lot") + Show("TvxLineType/Par200"));
  EXPECT_EQ(Count(run.transcript, "これ以上追加できません."), 1u) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lot"), "101");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par200"), "新規1");
}

// These options belong to the GUI's own registry keys and are stored there as numbers, which is
// why they are read after the run and not shown by the script.
TEST_F(CfgSheet, GeneralPageOneOptionsReachTheGuiKeys) {
  Run("guikeys", "TVX_CONFIG\n>> check 1001 1\n>> check 1005 1\n>> press 1052\n>> ok\n");
  EXPECT_EQ(StoredDword(L"\\TvxGUI", L"Bold"), 1);
  EXPECT_EQ(StoredDword(L"\\TvxGUI", L"PaletteOff"), 0);
  EXPECT_EQ(StoredDword(L"\\TvxGUI\\CmdLine", L"CoordAuto"), 1);
  EXPECT_EQ(StoredDword(L"\\TvxGUI\\CmdLine", L"Stay"), 1);
}

// The same title and page count as a retry of this mode, here for a sheet opened directly on its
// named tab.
TEST_F(CfgSheet, DraftModeShowsOnlyTheDraftTab) {
  TvxcadRun run =
      Run("draftcfg", "TVX_DRAFTCFG\n>> select 802 下書線\n>> inspect SysTabControl32\n>> inspect #32770\n>> cancel\n");
  EXPECT_NE(run.transcript.find("   - 下書線種設定 -"), std::string::npos) << run.transcript;
  EXPECT_EQ(Count(run.transcript, "[UI] inspect:   #32770"), 1u) << run.transcript;
}

TEST_F(CfgSheet, NewLinesAreNumberedIntoTheGapsAndStored) {
  // Rows count from 0, so row 1 is the second line, and editing it also selects it for the delete.
  // The freed number 2 is used again, but the new row goes to the end of the list: the stored
  // order is 1, 3, 2.
  TvxcadRun run = Run("newlines",
                      kNoUserLines + "TVX_LINECFG\n>> select 802 作図線\n>> press 3101\n>> press 3101\n>> press 3101\n"
                      ">> edit 901 1 0 DEL\n>> press 3102\n>> press 3101\n>> ok\n" +
                          Show("TvxLineType/Lot") + Show("TvxLineType/Par100") + Show("TvxLineType/Par101") +
                          Show("TvxLineType/Par102") + Show("TvxLineType/Lin100") + Show("TvxLineType/Fnm100"));
  // 新規1 新規2 新規3; row 1 renamed and deleted leaves 新規1 新規3; the next is 新規2.
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lot"), "3") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par100"), "新規1");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par101"), "新規3");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par102"), "新規2");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lin100"), "CONTINUOUS");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Fnm100"), "TX") << "stored without its extension";
}

// Adding a row selects it, so the first press moves 新規2 from row 1 to row 0. At the top the second
// press has nowhere to go and must not change the order.
TEST_F(CfgSheet, UpAndDownMoveTheSelectedRow) {
  TvxcadRun run = Run("updown",
                      kNoUserLines + "TVX_LINECFG\n>> select 802 作図線\n>> press 3101\n>> press 3101\n>> press 3103\n>> press 3103\n"
                      ">> ok\n" +
                          Show("TvxLineType/Par100") + Show("TvxLineType/Par101"));
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par100"), "新規2") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par101"), "新規1");
}

// Three names are tried. Row 1 may take neither 新規1, which is in row 0, nor 中心線, which this list
// does not hold. Row 0 may take its own name again, so two messages are expected from three edits.
TEST_F(CfgSheet, DuplicateLineTypeNamesAreRefusedOnEveryPage) {
  TvxcadRun run = Run("duplicate",
                      kNoUserLines + "TVX_LINECFG\n>> select 802 作図線\n>> press 3101\n>> press 3101\n>> edit 901 1 0 新規1\n"
                      ">> edit 901 1 0 中心線\n>> edit 901 0 0 新規1\n>> ok\n" +
                          Show("TvxLineType/Par100") + Show("TvxLineType/Par101"));
  EXPECT_EQ(Count(run.transcript, "既に同じ線種名が登録されています."), 2u) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par100"), "新規1") << "its own name again is accepted";
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par101"), "新規2");
}

// The script sets the count to 0 before the sheet opens, which hides the profile's rows but leaves
// their keys in place. A saved sheet would have written 1 and 新規1 over them.
TEST_F(CfgSheet, CancelSavesNothing) {
  TvxcadRun run = Run("cancel", kNoUserLines + "TVX_LINECFG\n>> select 802 作図線\n>> press 3101\n>> cancel\n" +
                                    Show("TvxLineType/Lot") + Show("TvxLineType/Par100"));
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par100"), "実線1") << "the profile's own, untouched";
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lot"), "0");
}

// The layer is typed in lower case on one page and in upper case on the other, and both must mean
// the same layer. A line type with a layer takes its own attributes from it: its line type becomes
// BYLAYER and its colour 256, the index for BYLAYER.
TEST_F(CfgSheet, ALayerNamedOnAnotherPageBindsItsAttributes) {
  TvxcadRun run = Run("binding",
                      "TVX_LINECFG\n>> select 802 中心線\n>> edit 901 0 5 cl\n>> select 802 ﾊｯﾁﾝｸﾞ\n"
                      ">> edit 901 0 5 CL\n>> ok\n" +
                          Show("TvxLineType/Lay000") + Show("TvxLineType/Lln000") + Show("TvxLineType/Lin000") +
                          Show("TvxLineType/Col000") + Show("TvxLineType/Lay002") + Show("TvxLineType/Lln002") +
                          Show("TvxLineType/Lin002") + Show("TvxLineType/Col002"));
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lay000"), "CL") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lin000"), "BYLAYER");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Col000"), "256");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lay002"), "CL");
  // The second page was given no more than the layer's name, so the layer's line type must have
  // come from the entry on the first page.
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lln002"), Shown(run.transcript, "TvxLineType/Lln000"));
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lin002"), "BYLAYER");
}

TEST_F(CfgSheet, CheckFailureKeepsTheSheetOpenOnThePlace) {
  // OK pressed on another tab: the sheet turns to the page of the failure.
  TvxcadRun run = Run("ratio", "TVX_CONFIG\n>> select 802 全般2\n>> set 2153 0\n>> select 802 全般1\n>> ok\n"
                               ">> inspect SysTabControl32\n>> set 2153 2\n>> ok\n" +
                                   Show("LTScaleRatio"));
  EXPECT_EQ(Count(run.transcript, "[線種尺度係数]を入力してください"), 1u) << run.transcript;
  EXPECT_NE(run.transcript.find("Edit \"0\" id 2153 visible"), std::string::npos) << "its page shown, the edit kept";
  EXPECT_EQ(Shown(run.transcript, "LTScaleRatio"), "2");
  // A line-type sheet shows fewer pages: the centre page is its second tab.
  TvxcadRun lines = Run("centre", "TVX_LINECFG\n>> select 802 中心線\n>> set 4151 0\n>> ok\n>> set 4151 0.5\n>> ok\n" +
                                      Show("TvxCenterRatio"));
  EXPECT_EQ(Count(lines.transcript, "[飛出比率]を入力してください"), 1u) << lines.transcript;
  EXPECT_EQ(Count(lines.transcript, "not answered"), 0u) << lines.transcript;
  EXPECT_EQ(Shown(lines.transcript, "TvxCenterRatio"), "0.5");
}

TEST_F(CfgSheet, AGridCellOfTheFailureIsSelected) {
  // A user line whose line type its file lacks, on the second row of the drawing-line page.
  const std::string setup = "(tvx_setcfgcmn \"TvxLineType/Lot\" \"2\")\n(tvx_setcfgcmn \"TvxLineType/Par101\" \"X1\")\n"
                            "(tvx_setcfgcmn \"TvxLineType/Lin101\" \"NOSUCH\")\n";
  // OK is pressed on the text page. Delete follows without choosing a tab or a row, so it hits the
  // right line only if the failure has selected both. The second OK then passes.
  TvxcadRun run = Run("cellplace", setup + "TVX_LINECFG\n>> select 802 文字\n>> ok\n>> inspect SysTabControl32\n"
                                           ">> press 3102\n>> ok\n" +
                                           Show("TvxLineType/Lot") + Show("TvxLineType/Par100") +
                                           Show("TvxLineType/Lin100"));
  EXPECT_EQ(Count(run.transcript, "線種ﾌｧｲﾙ TX.LIN には\\n線種 NOSUCH が含まれていません"), 1u) << run.transcript;
  EXPECT_NE(run.transcript.find("Button \"削　　除\" id 3102 visible"), std::string::npos) << "the drawing-line page";
  // Delete takes the selected row: the offending one goes, the first stays.
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lot"), "1");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par100"), "実線1");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lin100"), "CONTINUOUS");
}

// An edit in a colour column opens the colour dialog, and the following line answers it. Column 2
// is the line's own colour, column 5 its layer and column 7 the layer's colour.
TEST_F(CfgSheet, ColourCellsAnswerTheColourDialog) {
  TvxcadRun run = Run("colours",
                      kNoUserLines + "TVX_LINECFG\n>> select 802 作図線\n>> press 3101\n>> press 3101\n"
                      ">> edit 901 0 2 3\n>> color 3\n>> edit 901 1 5 lay1\n>> edit 901 1 7 5\n>> color 5\n"
                      // The layer's colour is offered without BYLAYER: choosing it cancels.
                      ">> edit 901 1 7 5\n>> color bylayer\n>> ok\n" +
                          Show("TvxLineType/Col100") + Show("TvxLineType/Col101") + Show("TvxLineType/Lay101") +
                          Show("TvxLineType/Lcl101"));
  // Row 0 keeps the chosen colour 3. Row 1 got a layer, so its own colour became 256, BYLAYER, and
  // the layer keeps 5 because the last dialog ended without a choice.
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Col100"), "3") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Col101"), "256");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lay101"), "LAY1");
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Lcl101"), "5");
}

TEST_F(CfgSheet, TheProductLineTypeBoxSwitchesEveryPage) {
  // Every page stores its box: the stored flag is the clicked state only when all pages follow.
  const struct {
    const char* name;
    const char* before;
    const char* page;
    // The state clicked is the opposite of the flag stored before, so a click without effect
    // cannot pass. The two cases also click on different pages.
    int state;
    const char* stored;
  } cases[] = {{"productoff", "1", "作図線", 0, "0"}, {"producton", "0", "下書線", 1, "1"}};
  for (const auto& c : cases) {
    TvxcadRun run = Run(c.name, std::string("(tvx_setcfgcmn \"TvxLineType/Use\" \"") + c.before + "\")\nTVX_LINECFG\n" +
                                    ">> select 802 " + c.page + "\n>> check 903 " + std::to_string(c.state) +
                                    "\n>> ok\n" + Show("TvxLineType/Use"));
    EXPECT_EQ(Shown(run.transcript, "TvxLineType/Use"), c.stored) << run.transcript;
  }
}

TEST_F(CfgSheet, GeneralPageOneValuesReachTheSettings) {
  // Two buttons are pressed and two settings checked: 1055 selects file mode 1, and 1057 the colon
  // as the scale symbol.
  TvxcadRun run = Run("general1", "TVX_CONFIG\n>> press 1057\n>> press 1055\n>> ok\n" + Show("TvxScSym") +
                                      Show("TvxFileMode"));
  EXPECT_EQ(Shown(run.transcript, "TvxScSym"), ":") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxFileMode"), "1");
}

TEST_F(CfgSheet, TheFileSettingsButtonOpensTheFileModulesDialog) {
  // Cancel closes the dialog that button 1101 opened, and OK then goes to the sheet. Had Cancel
  // reached the sheet, file mode 1 would not have been stored.
  TvxcadRun run = Run("fileconfig", "TVX_CONFIG\n>> press 1055\n>> press 1101\n>> inspect #32770\n>> cancel\n>> ok\n" +
                                        Show("TvxFileMode"));
  EXPECT_NE(run.transcript.find("[UI] inspect: #32770 \"標準管理 - 動作設定\""), std::string::npos) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxFileMode"), "1") << "the sheet stayed open behind it";
}

TEST_F(CfgSheet, GeneralPageTwoFrameLayers) {
  // Of the three layer names the first has a forbidden character and the third is already listed
  // in another case, while the bar in XREF1|WALL is allowed. For block names a pattern such as
  // FRAME* is accepted, but an asterisk alone is not.
  TvxcadRun run = Run("general2",
                      "TVX_CONFIG\n>> select 802 全般2\n>> set 2151 A<B\n>> press 2101\n>> set 2151 XREF1|WALL\n"
                      ">> press 2101\n>> set 2151 tvxpaperframe\n>> press 2101\n>> set 2152 FRAME*\n>> press 2106\n"
                      ">> set 2152 *\n>> press 2106\n>> ok\n" +
                          Show("TvxFrame/LayerLot") + Show("TvxFrame/LayerNo01") + Show("TvxFrame/BlockNameNo00"));
  EXPECT_EQ(Count(run.transcript, "指定画層名に無効な文字があります。"), 1u) << run.transcript;
  EXPECT_EQ(Count(run.transcript, "指定画層名はすでに登録されています。"), 1u);
  EXPECT_EQ(Count(run.transcript, "図枠判定ブロック名に無効な文字があります。"), 1u);
  // The profile's own layer keeps number 00, so the added one is stored as 01. The digit before
  // the comma is the check mark of the row, set for a new layer.
  EXPECT_EQ(Shown(run.transcript, "TvxFrame/LayerLot"), "2");
  EXPECT_EQ(Shown(run.transcript, "TvxFrame/LayerNo01"), "1,XREF1|WALL");
  EXPECT_EQ(Shown(run.transcript, "TvxFrame/BlockNameNo00"), "FRAME*");
}

TEST_F(CfgSheet, TheFrameListsHoldAHundredNames) {
  // Each loop tries 101 names. The block list starts empty, so B0 to B99 fill the numbers 00 to 99
  // and B100 is refused once.
  std::string script = "TVX_CONFIG\n>> select 802 全般2\n";
  for (int i = 0; i <= 100; ++i) script += ">> set 2152 B" + std::to_string(i) + "\n>> press 2106\n";
  for (int i = 0; i <= 100; ++i) script += ">> set 2151 L" + std::to_string(i) + "\n>> press 2101\n";
  TvxcadRun run = Run("hundred", script + ">> ok\n" + Show("TvxFrame/BlockNameNo99") + Show("TvxFrame/LayerLot"));
  EXPECT_EQ(Count(run.transcript, "図枠判定ブロック名の登録数は100件までです。"), 1u) << run.transcript;
  // A fresh profile holds frame layers of its own: the layer list is full before the 101st.
  EXPECT_GE(Count(run.transcript, "指定画層の登録数は100件までです。"), 1u);
  EXPECT_EQ(Shown(run.transcript, "TvxFrame/BlockNameNo99"), "B99");
  EXPECT_EQ(Shown(run.transcript, "TvxFrame/LayerLot"), "100");
}

// Tells whether the module's file exists in the program's folder. A notification leaves its trace
// in the transcript when the module is missing, so the test below adjusts its checks to this.
bool Built(const std::string& module) {
  return access((tvxtest::BinDir() + "/" + module).c_str(), F_OK) == 0;
}

TEST_F(CfgSheet, OkNotifiesTheModulesInOrder) {
  // The full sheet tells the customisation module first; the text sheet does not.
  TvxcadRun run = Run("notifyfull", "TVX_CONFIG\n>> ok\nTVX_TEXTCFG\n>> ok\n");
  const size_t full = run.transcript.find("コマンド: TVX_CONFIG");
  const size_t text = run.transcript.find("コマンド: TVX_TEXTCFG");
  ASSERT_NE(full, std::string::npos) << run.transcript;
  ASSERT_NE(text, std::string::npos);
  // Splits the transcript at the echo of the second command, so that a message can be assigned to
  // the sheet that caused it.
  const std::string first = run.transcript.substr(full, text - full), second = run.transcript.substr(text);
  const std::string cst = "cannot found TvxCst.arx.", func = "cannot found TvxFunc4.arx.";
  if (!Built("TvxCst.arx")) {
    EXPECT_NE(first.find(cst), std::string::npos) << first;
    EXPECT_EQ(second.find(cst), std::string::npos) << second;
  }
  // With the module present there is no message to count. The order of the two notifications can
  // be compared only when both modules are missing, hence the inner condition.
  if (!Built("TvxFunc4.arx")) {
    EXPECT_EQ(Count(first, func), 1u) << first;
    EXPECT_EQ(Count(second, func), 1u) << second;
    if (!Built("TvxCst.arx")) {
      EXPECT_LT(first.find(cst), first.find(func));
    }
  }
}

// Hiding both modules forces both messages, so the order is checked whatever has been built.
TEST_F(CfgSheet, WithoutTheCustomisationAndTextModulesTheNotificationsGoOnInOrder) {
  // Calls the runner directly because it needs the extra arguments, and therefore checks the exit
  // status and audits the drawing itself.
  TvxcadRun run = edittest::RunTvxcad("nocst", "TVX_CONFIG\n>> ok\nTVX_TEXTCFG\n>> ok\n",
                                      {"--hide-module", "TvxCst.arx", "--hide-module", "TvxFunc4.arx"});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  const size_t full = run.transcript.find("コマンド: TVX_CONFIG");
  const size_t text = run.transcript.find("コマンド: TVX_TEXTCFG");
  ASSERT_NE(full, std::string::npos) << run.transcript;
  ASSERT_NE(text, std::string::npos);
  const std::string first = run.transcript.substr(full, text - full), second = run.transcript.substr(text);
  // The button modes (full sheet only) ask the missing module once; the notifications still run.
  EXPECT_EQ(Count(first, "cannot found TvxCst.arx."), 1u) << first;
  EXPECT_EQ(Count(second, "cannot found TvxCst.arx."), 0u) << second;
  // The text module is told last, by both sheets.
  const std::string func = "cannot found TvxFunc4.arx.";
  EXPECT_EQ(Count(first, func), 1u) << first;
  EXPECT_EQ(Count(second, func), 1u) << second;
  // Compares the first places of the two messages within the full sheet's part: the customisation
  // module is asked before the text module is told.
  EXPECT_LT(first.find("cannot found TvxCst.arx."), first.find(func));
}

TEST_F(CfgSheet, GuiModeOneToZeroShowsTheRestartMessageAndPresetsTheToolBox) {
  // The mode is set to 1 beforehand because the message belongs to the change from 1 to 0; button
  // 1060 selects 0.
  TvxcadRun run = Run("guimode", "(tvx_setcfgcmn \"TvxGUIMode\" \"1\")\nTVX_CONFIG\n>> press 1060\n>> ok\n" +
                                     Show("TvxGUIMode"));
  EXPECT_EQ(Count(run.transcript, "vuvevirの表示設定は、次回起動後に反映されます."), 1u) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxGUIMode"), "0");
  // The GUI takes "TabChanging" when it is told of the change.
  for (const wchar_t* name : {L"NowDocking", L"Visible"}) EXPECT_EQ(StoredDword(L"\\TvxGUI", name), 1);
  EXPECT_EQ(StoredDword(L"\\TvxGUI", L"Columns"), 4);
}

// No mode button is pressed, so OK has to write 5 back as it was and not replace it with the value
// of one of the buttons.
TEST_F(CfgSheet, AnUnknownGuiModeSurvivesTheGeneralPage) {
  TvxcadRun run = Run("guimode5", "(tvx_setcfgcmn \"TvxGUIMode\" \"5\")\nTVX_CONFIG\n>> ok\n" + Show("TvxGUIMode") +
                                      Show("PaletteOff"));
  EXPECT_EQ(Shown(run.transcript, "TvxGUIMode"), "5") << run.transcript;
}

TEST_F(CfgSheet, DefaultsResetTheChosenGroupsAndReopenTheFullSheet) {
  // Starts from the line-type sheet on its text page, so that the title, the page count and the
  // tab after the reset all differ from the state before it. The answer Yes is followed by
  // inspections of the sheet that opens again.
  TvxcadRun run = Run("defaults",
                      "(tvx_setcfgcmn \"LTScaleRatio\" \"3\")\nTVX_LINECFG\n>> select 802 文字\n>> press 801\n"
                      ">> check 512 1\n"
                      ">> check 514 1\n>> ok\n>> msgbox Yes\n>> inspect #32770\n>> inspect SysTabControl32\n>> cancel\n" +
                          Show("LTScaleRatio"));
  EXPECT_NE(run.transcript.find("選択項目を初期状態に戻します.\\nよろしいですか? -> Yes"), std::string::npos)
      << run.transcript;
  EXPECT_EQ(Count(run.transcript, "[UI] inspect: #32770 \"Tolvex   - 総合設定 -\""), 1u) << "reopened as the full sheet";
  EXPECT_EQ(Count(run.transcript, "[UI] inspect:   #32770"), 11u);
  // The reload forgets the tab the line-type sheet was left on.
  EXPECT_NE(run.transcript.find("Button \"ﾀｲﾄﾙを太字で表示\" id 1001 visible"), std::string::npos) << "on its first tab";
  // The script leaves the reopened sheet with Cancel, and the ratio is reset all the same: the
  // defaults are stored when the question is answered, not when the sheet is closed with OK.
  EXPECT_NE(Shown(run.transcript, "LTScaleRatio"), "3");
}

TEST_F(CfgSheet, EnterAndEscapeOnAPageLeaveTheSheetOpen) {
  // Enter in the new-layer edit adds the layer; elsewhere both keys are swallowed.
  TvxcadRun run = Run("keys", Show("TvxFrame/LayerLot") + "TVX_CONFIG\n>> select 802 全般2\n>> vkey 2153 RETURN\n>> vkey 2153 ESCAPE\n"
                              ">> set 2151 KEYED\n>> vkey 2151 RETURN\n>> select 802 中心線\n>> vkey 4151 RETURN\n"
                              ">> vkey 4151 ESCAPE\n>> set 4151 0.7\n>> ok\n" +
                                  Show("TvxCenterRatio") + Show("TvxFrame/LayerLot"));
  // Had a key closed the sheet, the later events would have found no page.
  EXPECT_EQ(Shown(run.transcript, "TvxCenterRatio"), "0.7") << run.transcript;
  // The first match is the count shown before the sheet opened. The number begins right after the
  // equals sign, and the conversion stops at the first character that is not a digit.
  const size_t first = run.transcript.find("[TvxFrame/LayerLot=");
  ASSERT_NE(first, std::string::npos);
  const int before = std::atoi(run.transcript.c_str() + first + std::strlen("[TvxFrame/LayerLot="));
  EXPECT_EQ(std::atoi(Shown(run.transcript, "TvxFrame/LayerLot").c_str()), before + 1);
}

TEST_F(CfgSheet, TheResetConfirmationDefaultsToNo) {
  // The script gives no answer to the question, so its default is taken. After No the dialog with
  // the choices is still open, which is why two Cancels follow: one for the dialog and one for the
  // sheet.
  TvxcadRun run = Run("resetno", "(tvx_setcfgcmn \"LTScaleRatio\" \"3\")\nTVX_CONFIG\n>> press 801\n>> check 514 1\n"
                                 ">> ok\n>> cancel\n>> cancel\n" +
                                     Show("LTScaleRatio"));
  EXPECT_NE(run.transcript.find("[UI] message box \"Tolvex2019\": 選択項目を初期状態に戻します.\\nよろしいですか? -> No"),
            std::string::npos)
      << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "LTScaleRatio"), "3");
}

TEST_F(CfgSheet, DefaultsWithNothingChosenOrNoChangeNothing) {
  // The question appears even with nothing chosen, so two are expected. Yes without a choice
  // returns to the sheet, where 801 can be pressed again; No with a choice keeps the dialog open
  // until the first Cancel.
  TvxcadRun run = Run("nodefaults",
                      "(tvx_setcfgcmn \"LTScaleRatio\" \"3\")\nTVX_CONFIG\n>> press 801\n>> ok\n>> msgbox Yes\n"
                      ">> press 801\n>> check 512 1\n>> ok\n>> msgbox No\n>> cancel\n>> cancel\n" +
                          Show("LTScaleRatio"));
  EXPECT_EQ(Count(run.transcript, "選択項目を初期状態に戻します."), 2u) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "LTScaleRatio"), "3");
}

TEST_F(CfgSheet, FrameListsRenameAndLimits) {
  // Fills the layer list to its limit before the sheet opens. The check mark is the row number
  // modulo 2, so row 0 is stored as "0,L0" without a mark and row 1 as "1,L1" with one.
  std::string setup = "(tvx_setcfgcmn \"TvxFrame/LayerLot\" \"100\")\n";
  for (int i = 0; i < 100; ++i) {
    char line[120];
    std::snprintf(line, sizeof line, "(tvx_setcfgcmn \"TvxFrame/LayerNo%02d\" \"%d,L%d\")\n", i, i % 2, i);
    setup += line;
  }
  // EXTRA would be the 101st layer. Row 0 is then given the name of row 1 in lower case and a name
  // with a forbidden character, both refused, before row 1 gets a valid new name. The three
  // messages are therefore expected once each.
  TvxcadRun run = Run("framelimits", setup + "TVX_CONFIG\n>> select 802 全般2\n>> set 2151 EXTRA\n>> press 2101\n"
                                             ">> edit 2351 0 0 l1\n>> edit 2351 0 0 A<B\n>> edit 2351 1 0 RENAMED\n>> ok\n" +
                                             Show("TvxFrame/LayerLot") + Show("TvxFrame/LayerNo00") +
                                             Show("TvxFrame/LayerNo01"));
  EXPECT_EQ(Count(run.transcript, "指定画層の登録数は100件までです。"), 1u) << run.transcript;
  EXPECT_EQ(Count(run.transcript, "指定画層名はすでに登録されています。"), 1u);
  EXPECT_EQ(Count(run.transcript, "指定画層名に無効な文字があります。"), 1u);
  EXPECT_EQ(Shown(run.transcript, "TvxFrame/LayerLot"), "100");
  EXPECT_EQ(Shown(run.transcript, "TvxFrame/LayerNo00"), "0,L0") << "kept after the refusals";
  EXPECT_EQ(Shown(run.transcript, "TvxFrame/LayerNo01"), "1,RENAMED") << "renamed with its check mark";
}

}  // namespace
}  // namespace cfgtest
