// The dimension page with the welding-symbol settings, and the text page, on scripts.
#include "cfg_run.h"

namespace cfgtest {
namespace {

class CfgDimPage : public CfgCommandTest {};

// The button leaves the sheet to run the host's dimension style command and then opens it again.
// At that moment 0.55 has only been typed, so it must be carried across to the new sheet; the
// final ok is what stores it.
TEST_F(CfgDimPage, DimensionStyleButtonReopensWithTheEditsKept) {
  TvxcadRun run = Run("dimstyle", "TVX_DIMCFG\n>> set 8152 0.55\n>> press 8101\n>> inspect #32770\n>> ok\n" +
                                      Show("TvxDIMTFACPLMI"));
  EXPECT_NE(run.transcript.find("   - 寸法設定 -"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("コマンド: .DDIM"), std::string::npos);
  EXPECT_NE(run.transcript.find("Edit \"0.55\" id 8152"), std::string::npos) << "the reopened sheet shows it";
  EXPECT_EQ(Shown(run.transcript, "TvxDIMTFACPLMI"), "0.55");
}

TEST_F(CfgDimPage, NotToScaleUnlocksItsRowsAndIsStored) {
  // The setting starts at 0, which keeps the rows locked. The tick on 8004 therefore has to come
  // before the edit of row 1.
  TvxcadRun run = Run("notscale", "(tvx_setcfgcmn \"UseNotScaleDim\" \"0\")\nTVX_DIMCFG\n>> check 8004 1\n"
                                  ">> edit 901 1 0 異尺X\n>> press 8052\n>> ok\n" +
                                      Show("UseNotScaleDim") + Show("TvxLineType/Par006") +
                                      Show("DimChangeArrow/ChangeType"));
  EXPECT_EQ(Shown(run.transcript, "UseNotScaleDim"), "1") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxLineType/Par006"), "異尺X") << "row 1 is entry 6";
  EXPECT_EQ(Shown(run.transcript, "DimChangeArrow/ChangeType"), "1");
}

// A refused ok leaves the welding dialog open, so the next line of the script still reaches it.
// Both 0 and the malformed 1.5.2 get the same message, while .5 passes and is stored as typed,
// without a leading zero. Of the two closing oks, the first ends the welding dialog and the second
// the page, after which the keys are read.
TEST_F(CfgDimPage, WeldSettingsDefaultsRefusalAndStore) {
  const std::string weldKeys = Show("TvxWeld/ArrowSize") + Show("TvxWeld/WeldSymLineWeight") +
                               Show("TvxWeld/TextColorName") + Show("TvxWeld/WeldType");
  TvxcadRun run = Run("weld", "TVX_DIMCFG\n>> press 8102\n>> inspect 溶接記号の設定\n>> set 524 0\n>> ok\n"
                              ">> set 524 1.5.2\n>> ok\n>> set 524 .5\n>> select 529 \"JIS Z3021:2000\"\n>> ok\n>> ok\n" +
                                  weldKeys);
  EXPECT_EQ(Count(run.transcript, "0よりも大きい値を入れてください."), 2u) << run.transcript;
  EXPECT_NE(run.transcript.find("ComboBox \"既定\" id 531"), std::string::npos) << "the default line weight";
  EXPECT_NE(run.transcript.find("Tolvexの線種名:"), std::string::npos);
  EXPECT_EQ(Shown(run.transcript, "TvxWeld/ArrowSize"), ".5");
  EXPECT_EQ(Shown(run.transcript, "TvxWeld/WeldSymLineWeight"), "-3");
  EXPECT_EQ(Shown(run.transcript, "TvxWeld/TextColorName"), "2");
  EXPECT_EQ(Shown(run.transcript, "TvxWeld/WeldType"), "JIS Z3021:2000");
}

// Leaving 524 with 0 brings the one message. With 1 in it the focus moves on quietly. The -1 in
// 527 brings none, because the focus goes to the reset button 541 and later to the cancel button
// 2, which must stay usable while a field holds a bad value.
TEST_F(CfgDimPage, LeavingAWeldEditChecksItUnlessForCancelOrReset) {
  TvxcadRun run = Run("weldfocus", "TVX_DIMCFG\n>> press 8102\n>> focus 524\n>> set 524 0\n>> focus 527\n"
                                   ">> set 524 1\n>> focus 527\n>> set 527 -1\n>> focus 541\n>> focus 527\n>> focus 2\n>> cancel\n"
                                   ">> cancel\n");
  EXPECT_EQ(Count(run.transcript, "0よりも大きい値を入れてください."), 1u) << run.transcript;
  EXPECT_NE(run.transcript.find("message box \"溶接記号の設定\""), std::string::npos);
}

// The reset changes only the fields of the open dialog, so cancelling drops it and the stored 5
// survives. The dialog is then opened again and confirmed unchanged, which writes its values back:
// a true colour must come out as the same three numbers and not as a colour index.
TEST_F(CfgDimPage, WeldResetThenCancelLeavesTheRecordAndTrueColoursComeBack) {
  TvxcadRun run = Run("weldcancel",
                      "(tvx_setcfgcmn \"TvxWeld/ArrowSize\" \"5\")\n(tvx_setcfgcmn \"TvxWeld/TextColorName\" \"255,0,0\")\n"
                      "TVX_DIMCFG\n>> press 8102\n>> press 541\n>> cancel\n>> press 8102\n>> ok\n>> ok\n" +
                          Show("TvxWeld/ArrowSize") + Show("TvxWeld/TextColorName"));
  EXPECT_EQ(Shown(run.transcript, "TvxWeld/ArrowSize"), "5") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxWeld/TextColorName"), "255,0,0");
}

// Choosing the user arrow in 523 opens a second dialog listing the drawing's blocks. The three oks
// close that list, the welding dialog and the page in turn. The block is typed as MyArrow but
// listed and stored in capitals.
TEST_F(CfgDimPage, ADrawingBlockIsOfferedThroughTheUserArrow) {
  TvxcadRun run = Run("userarrow",
                      "LINE 0,0 1,0\n\n-BLOCK\nMyArrow\n0,0\nL\n\nTVX_DIMCFG\n>> press 8102\n>> select 523 ユーザ矢印\n"
                      ">> inspect カスタム矢印ブロックを選択\n>> select 500 MYARROW\n>> ok\n>> ok\n>> ok\n" +
                          Show("TvxWeld/ArrowName") + "TVX_DIMCFG\n>> press 8102\n>> inspect 溶接記号の設定\n>> cancel\n>> cancel\n");
  EXPECT_EQ(Shown(run.transcript, "TvxWeld/ArrowName"), "MYARROW") << run.transcript;
  EXPECT_NE(run.transcript.find("ComboBox \"MYARROW\" id 523"), std::string::npos) << "shown again from the drawing";
}

class CfgTextPageRun : public CfgCommandTest {};

// Each press of 9101 adds a row, here rows 5 and 6. Heights are compared as numbers, so 3.50 is
// refused beside 3.5 and row 6 keeps the 1 it was created with. Giving row 0 a layer sets its
// colour to 256 and puts the former 4 aside in Lcl00; clearing the layer brings the 4 back.
TEST_F(CfgTextPageRun, NewHeightsDuplicatesAndLayers) {
  TvxcadRun run = Run("textpage",
                      "TVX_TEXTCFG\n>> press 9101\n>> edit 901 5 0 3.5\n>> press 9101\n>> edit 901 6 0 3.50\n"
                      ">> edit 901 0 3 lay\n>> ok\n" +
                          Show("TvxTextHeight/TvxTextHeightLot") + Show("TvxTextHeight/Par05") +
                          Show("TvxTextHeight/Par06") + Show("TvxTextHeight/Lay00") + Show("TvxTextHeight/Col00") +
                          Show("TvxTextHeight/Lcl00") + Show("TvxTextHeight/Wat00") +
                          "TVX_TEXTCFG\n>> edit 901 0 3 \"\"\n>> ok\n" + Show("TvxTextHeight/Col00") +
                          Show("TvxTextHeight/Lay00"));
  EXPECT_EQ(Count(run.transcript, "既に同じ高さが登録されています."), 1u) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/TvxTextHeightLot"), "7");
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/Par05"), "3.5");
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/Par06"), "1") << "3.50 refused, the new 1 kept";
  // These keys are printed twice and Shown returns the last print, so the values from before the
  // layer was cleared are searched for with their whole marker.
  EXPECT_NE(run.transcript.find("[TvxTextHeight/Lay00=LAY]"), std::string::npos);
  EXPECT_NE(run.transcript.find("[TvxTextHeight/Col00=256]"), std::string::npos);
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/Lcl00"), "4");
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/Col00"), "4") << "back when cleared";
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/Lay00"), "");
}

// The standard is matched as text, unlike the duplicate check: 3.150 does not match the row that
// holds 3.15. The first ok is therefore refused and the page stays open; selecting row 1 and
// pressing 9103 makes that row the standard, and the second ok stores its spelling.
TEST_F(CfgTextPageRun, AStandardMatchingNoRowFailsTheCheck) {
  TvxcadRun run = Run("textstd", "(tvx_setcfgcmn \"TvxTextHeight/DEFAULT\" \"3.150\")\nTVX_TEXTCFG\n>> ok\n"
                                 ">> select 901 1\n>> press 9103\n>> ok\n" +
                                     Show("TvxTextHeight/DEFAULT"));
  EXPECT_EQ(Count(run.transcript, "文字高さのﾃﾞﾌｫﾙﾄを指定してください"), 1u) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/DEFAULT"), "3.15");
}

// The sheet closes for DDSTYLE, and TVX_RETRYCFG, sent after it, opens the sheet again. The 8
// typed before the button was pressed is stored by the ok of the reopened sheet, so it has
// survived the detour.
TEST_F(CfgTextPageRun, StyleButtonRunsTheTextStyleCommandAndReopens) {
  TvxcadRun run = Run("ddstyle", "TVX_TEXTCFG\n>> set 9151 8\n>> press 9104\n>> ok\n" + Show("TvxTextHeight/TvxTextLineSpc"));
  EXPECT_NE(run.transcript.find("コマンド: DDSTYLE"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("コマンド: TVX_RETRYCFG"), std::string::npos);
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/TvxTextLineSpc"), "8");
}

}  // namespace
}  // namespace cfgtest
