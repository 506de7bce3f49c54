// The configuration commands on scripts: the first start's line-type update, the migration of the
// two-digit layout, the value commands with their refusals and the ON/OFF switches.
#include "cfg_run.h"
#include "tvx_regkey.h"

namespace cfgtest {
namespace {

// The tail of the message printed when a start updates the line types; counting it tells how many
// updates a run made.
constexpr const char kUpdateLine[] = "の線種を更新...";

class CfgStart : public CfgCommandTest {};

// The stored version is what keeps the second start quiet: the first run leaves 4 in the registry
// that both runs share, and the second finds it there.
TEST_F(CfgStart, FirstStartUpdatesTheLineTypesOnceAndStoresFour) {
  TvxcadRun first = Run("first", Show("TvxLineVer") + Show("TvxLineType/Par009") + Show("TvxWeld/WeldType") +
                                     Show("TvxWeld/WeldSymLineWeight"));
  EXPECT_EQ(Count(first.transcript, kUpdateLine), 1u) << first.transcript;
  EXPECT_EQ(Shown(first.transcript, "TvxLineVer"), "4");
  EXPECT_EQ(Shown(first.transcript, "TvxLineType/Par009"), "部品情報図形");
  // The GUI's first start asks for the settings sheet through the module's export.
  EXPECT_EQ(first.transcript.find("TvxCfg.arx"), std::string::npos) << first.transcript;
  // The welding keys exist after start-up.
  EXPECT_EQ(Shown(first.transcript, "TvxWeld/WeldType"), "JIS Z3021:2010");
  // The value behind the entry "既定" that the welding dialog shows for its line weight.
  EXPECT_EQ(Shown(first.transcript, "TvxWeld/WeldSymLineWeight"), "-3");
  TvxcadRun second = Run("second", Show("TvxLineVer"));
  EXPECT_EQ(Count(second.transcript, kUpdateLine), 0u) << second.transcript;
  EXPECT_EQ(Shown(second.transcript, "TvxLineVer"), "4");
}

// The old layout numbers its entries with two digits. Entries 0 to 4 keep their number and only
// gain a digit, while 5 and 6 move to 100 and 101, because 005 to 009 are taken by built-in
// entries.
TEST_F(CfgStart, VersionOneWithSevenEntriesMigratesAtTheNextStart) {
  std::string setup = "(tvx_setcfgcmn \"TvxLineVer\" \"1\")\n(tvx_setcfgcmn \"TvxLineType/Lot\" \"7\")\n";
  for (int i = 0; i < 7; ++i) {
    char line[200];
    // The colour is the index plus one, so each entry can be recognised after the move: entry 4
    // has colour 5 and entry 6 has colour 7.
    std::snprintf(line, sizeof line,
                  "(tvx_setcfgcmn \"TvxLineType/Par%02d\" \"old%d\")\n(tvx_setcfgcmn \"TvxLineType/Lin%02d\" "
                  "\"HIDL\")\n(tvx_setcfgcmn \"TvxLineType/Col%02d\" \"%d\")\n",
                  i, i, i, i, i + 1);
    setup += line;
  }
  // The start of this run has already stored version 4 by the time the script executes. The script
  // then puts 1 back, so the migration can only happen at the start of the next run.
  Run("old", setup);
  std::string look;
  for (const char* key : {"TvxLineVer", "TvxLineType/Par000", "TvxLineType/Col004", "TvxLineType/Fnm004",
                          "TvxLineType/Wat000", "TvxLineType/Par005", "TvxLineType/Col005", "TvxLineType/Par100",
                          "TvxLineType/Par101", "TvxLineType/Col101", "TvxLineType/Par06",
                          "TvxLineType/Par006", "TvxLineType/Par007", "TvxLineType/Par008", "TvxLineType/Par009"})
    look += Show(key);
  TvxcadRun run = Run("migrated", look);
  EXPECT_EQ(Count(run.transcript, kUpdateLine), 1u);
  // Par005 and Col005 hold a built-in name and colour 3, not "old5" and 6, which shows that the
  // old entry was moved and not left in place. Col101 is 7, so an entry's colour travels with its
  // name. Par06 reads as empty because the two-digit key is removed. Fnm and Wat were not among
  // the keys the script wrote, and come out filled in.
  const struct {
    const char* key;
    const char* value;
  } expected[] = {{"TvxLineVer", "4"},
                  {"TvxLineType/Par000", "old0"},
                  {"TvxLineType/Col004", "5"},
                  {"TvxLineType/Fnm004", "TX"},
                  {"TvxLineType/Wat000", "DEFAULT"},
                  {"TvxLineType/Par005", "溶接線"},
                  {"TvxLineType/Col005", "3"},
                  {"TvxLineType/Par100", "old5"},
                  {"TvxLineType/Par101", "old6"},
                  {"TvxLineType/Col101", "7"},
                  {"TvxLineType/Par06", ""},
                  {"TvxLineType/Par006", "異尺寸法線"},
                  {"TvxLineType/Par007", "偽尺寸法線"},
                  {"TvxLineType/Par008", "部品表"},
                  {"TvxLineType/Par009", "部品情報図形"}};
  for (const auto& e : expected) EXPECT_EQ(Shown(run.transcript, e.key), e.value) << e.key;
}

class CfgValueCommands : public CfgCommandTest {};

// A refused answer leads to the same prompt again, so the answers of a row are taken in turn until
// one fits: 2 and 101 are refused and 50 is stored. The other rows sit on the limits themselves,
// which belong to the range. Rows of one command store different values one after another, so a
// command that stored nothing would be noticed.
TEST_F(CfgValueCommands, RangesRefuseAndAskAgain) {
  const struct {
    const char* command;
    const char* key;
    const char* answers;
    const char* refusal;
    int refusals;
    const char* stored;
  } cases[] = {
      {"TVXTEXTNUM", "TvxText/TvxTextNum", "2\n101\n50\n", "文字記入の登録数は 3～100 で入力してください.", 2, "50"},
      {"TVXTEXTNUM", "TvxText/TvxTextNum", "3\n", "文字記入の登録数は", 0, "3"},
      {"TVXTEXTNUM", "TvxText/TvxTextNum", "100\n", "文字記入の登録数は", 0, "100"},
      {"TVXDRAFTCOL", "TvxDraftCL", "-1\n257\n0\n", "下書き線の色は 0～256 で入力してください.", 2, "0"},
      {"TVXDRAFTCOL", "TvxDraftCL", "256\n", "下書き線の色は", 0, "256"},
  };
  int n = 0;
  for (const auto& c : cases) {
    TvxcadRun run = Run("range" + std::to_string(n++), std::string(c.command) + "\n" + c.answers + Show(c.key));
    // The rows without refusals look for the opening words of the message only, so a refusal would
    // be counted whatever limits it names.
    EXPECT_EQ(Count(run.transcript, c.refusal), static_cast<size_t>(c.refusals)) << run.transcript;
    EXPECT_EQ(Shown(run.transcript, c.key), c.stored) << c.command << " " << c.answers;
  }
}

TEST_F(CfgValueCommands, EnterKeepsTheStoredValues) {
  // An empty script line is the Enter given to the prompt before it. The first TVXDRAFTLINE runs
  // before the script has stored a draft line type, and its prompt offers DRAFT; the second runs
  // with HIDL stored.
  TvxcadRun run = Run("enter", "(tvx_setcfgcmn \"TvxText/TvxTextNum\" \"42\")\nTVXTEXTNUM\n\n" + Show("TvxText/TvxTextNum") + "TVXDRAFTLINE\n\n" +
                                   "(tvx_setcfgcmn \"TvxDraftLT\" \"HIDL\")\nTVXDRAFTLINE\n\n" + Show("TvxDraftLT") +
                                   "TVXTEXTLINESPC\n\n" + Show("TvxTextHeight/TvxTextLineSpc"));
  EXPECT_NE(run.transcript.find("TVXTEXTNUM の新しい値 <42> :"), std::string::npos) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxText/TvxTextNum"), "42");
  EXPECT_NE(run.transcript.find("TVXDRAFTLT の新しい値 <DRAFT> :"), std::string::npos);
  EXPECT_NE(run.transcript.find("TVXDRAFTLT の新しい値 <HIDL> :"), std::string::npos);
  // Enter counts as no line type given, even when the prompt offers one. The message therefore
  // comes both times, and the stored HIDL is left alone.
  EXPECT_EQ(Count(run.transcript, "\n下書き線の種類が指定されていません."), 2u);
  EXPECT_EQ(Shown(run.transcript, "TvxDraftLT"), "HIDL");
  EXPECT_EQ(Shown(run.transcript, "TvxTextHeight/TvxTextLineSpc"), "6");
}

TEST_F(CfgValueCommands, TextPromptsStoreWhatIsTyped) {
  // TVXHOJOMODE is read back with tvx_getcfgloc, not with the common settings that Show prints, so
  // its marker is written out here under the name "doc". Shown takes the last match in the
  // transcript, which is the printed value and not an echo of the script line.
  TvxcadRun run = Run("texts", "TVXDRAFTLINE\nHIDS\n" + Show("TvxDraftLT") + "DYNSELMODE\n0\n" + Show("DynSelMode") +
                                   "TEXTFLIP2\n\n" + Show("TvxTextFlip2") + "TEXTFLIP1\n1\n" + Show("TvxTextFlip1") +
                                   "TVXHOJOMODE\n0\n(princ (strcat \"\\n[doc=\" (tvx_getcfgloc \"TvxHojoMode\") \"]\"))\n");
  EXPECT_EQ(Shown(run.transcript, "TvxDraftLT"), "HIDS");
  EXPECT_EQ(Shown(run.transcript, "DynSelMode"), "0");
  // A missing flip setting is stored as "0" before the prompt.
  EXPECT_NE(run.transcript.find("TEXTFLIP2 の新しい値 <0>: "), std::string::npos) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "TvxTextFlip2"), "0");
  EXPECT_EQ(Shown(run.transcript, "TvxTextFlip1"), "1");
  EXPECT_EQ(Shown(run.transcript, "doc"), "0");
}

// The answers are tried in a single run, each followed by a print of the same key. Shown would
// return only the last of them, so the loop walks the transcript forward and pairs each print with
// its answer.
TEST_F(CfgValueCommands, OnOffSwitches) {
  const struct {
    const char* answer;
    const char* stored;
  } cases[] = {{"OF", "0"}, {"OFF", "0"}, {"ON", "1"}, {"1", "1"}, {"0", "0"}, {"on", "1"}};
  std::string script;
  for (const auto& c : cases) script += std::string("HjmdDflt\n") + c.answer + "\n" + Show("TvxHojoMode");
  TvxcadRun run = Run("onoff", script);
  size_t at = 0;
  for (const auto& c : cases) {
    at = run.transcript.find("\n[TvxHojoMode=", at);
    ASSERT_NE(at, std::string::npos) << c.answer;
    // The length of the marker just found: a line break, a bracket, eleven letters and the equals
    // sign. It leaves the position on the value and makes the next search start behind this print.
    at += 14;
    EXPECT_EQ(run.transcript.substr(at, 1), c.stored) << c.answer;
  }
  EXPECT_NE(run.transcript.find("HjmdDfltの現在の値 <\"OFF\"> "), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("HjmdDfltの現在の値 <\"ON\"> "), std::string::npos);
}

TEST_F(CfgValueCommands, ToolbarDelayShowsItsBoxAfterStoring) {
  // The box has to be answered by the script right after OFF. The second call gets a bare Enter
  // and no answer for a box, since nothing is stored and none may appear; the count of 1 below
  // checks that.
  TvxcadRun run = Run("delay", "TVXTBDELAY\nOFF\n>> msgbox ok\n" + Show("TvxMenuDelay") + "TVXTBDELAY\n\n");
  EXPECT_NE(run.transcript.find("virodiの表示設定は、次回起動後に反映されます。"), std::string::npos) << run.transcript;
  EXPECT_EQ(Count(run.transcript, "virodiの表示設定は"), 1u);
  EXPECT_EQ(Shown(run.transcript, "TvxMenuDelay"), "0");
}

// Only the single letter resets, in either case; "yes" counts as a no. A reset removes the user's
// text and brings the number of entries back to 99. Each run first stores both values again, so a
// reset made by an earlier case has no effect on the next.
TEST_F(CfgValueCommands, TextInitOnlyOnYes) {
  const char* const setup = "(tvx_setcfgcmn \"TvxText/Param30\" \"mine\")\n(tvx_setcfgcmn \"TvxText/TvxTextNum\" \"40\")\n";
  const struct {
    const char* answer;
    bool reset;
  } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"yes", false}, {"", false}};
  int n = 0;
  for (const auto& c : cases) {
    TvxcadRun run = Run("init" + std::to_string(n++), std::string(setup) + "TVXTEXTINIT\n" + c.answer + "\n" +
                                                          Show("TvxText/Param30") + Show("TvxText/TvxTextNum") +
                                                          Show("TvxTxtH/Param07"));
    EXPECT_EQ(Shown(run.transcript, "TvxText/Param30"), c.reset ? "" : "mine") << c.answer;
    EXPECT_EQ(Shown(run.transcript, "TvxText/TvxTextNum"), c.reset ? "99" : "40") << c.answer;
  }
}

}  // namespace
}  // namespace cfgtest

namespace cfgtest {
namespace {

// The switch is stored below the profile key and not among the common settings, so it is read from
// the registry file once the run has ended.
class CfgRbMode : public CfgCommandTest {
 protected:
  // TvxRbMode below the profile's TvxGUI key of the runs' registry; -1 when missing.
  static long StoredRbMode() { return StoredProfileDword(L"\\TvxGUI", L"TvxRbMode"); }
};

// Out-of-range answers are not refused but moved to the nearest limit: 5 becomes 1 and -3 becomes
// 0. The last case leaves 1 behind, which is the value the Enter run below expects in its prompt.
// TvxInitTvx in the transcript shows that the GUI was told to start afresh.
TEST_F(CfgRbMode, ClampedIntoTheGuiKeyAndTheGuiReinitialised) {
  const struct {
    const char* answer;
    long stored;
  } cases[] = {{"5", 1}, {"-3", 0}, {"1", 1}};
  int n = 0;
  for (const auto& c : cases) {
    TvxcadRun run = Run("rb" + std::to_string(n++), std::string("TVXRBMODE\n") + c.answer + "\n");
    EXPECT_EQ(StoredRbMode(), c.stored) << c.answer;
    EXPECT_NE(run.transcript.find("TvxInitTvx"), std::string::npos) << run.transcript;
  }
  // Enter keeps the value and sends nothing; the prompt shows the stored one.
  TvxcadRun keep = Run("rbkeep", "TVXRBMODE\n\n");
  EXPECT_NE(keep.transcript.find("TVXRBMODE の新しい値 <1>: "), std::string::npos) << keep.transcript;
  EXPECT_EQ(keep.transcript.find("TvxInitTvx"), std::string::npos);
  EXPECT_EQ(StoredRbMode(), 1);
}

}  // namespace
}  // namespace cfgtest

namespace cfgtest {
namespace {

class CfgDimtolOptions : public CfgCommandTest {};

TEST_F(CfgDimtolOptions, TheToleranceDialogsSettingsButtonStoresTheSwitchesOnOkOnly) {
  // Dialog 142 over the tolerance command's dialog; the command itself is then cancelled.
  const std::string cancelled = "TVX_DIMTOL\n>> press 20233\n>> check 432 1\n>> check 433 1\n>> cancel\n>> cancel\n";
  const std::string confirmed = "TVX_DIMTOL\n>> press 20233\n>> check 432 1\n>> check 434 1\n>> ok\n>> cancel\n";
  TvxcadRun run = Run("dimtolopt", cancelled + Show("DimtolGisyakuOn") + Show("DimtolMTextOn") + confirmed +
                                       "(princ (strcat \"\\n[\" \"after=\" (tvx_getcfgcmn \"DimtolGisyakuOn\")"
                                       " (tvx_getcfgcmn \"DimtolMTextOn\") (tvx_getcfgcmn \"DimtolTextOn\") \"]\"))\n");
  // The factory values of a fresh profile stay after the cancelled dialog.
  EXPECT_EQ(Shown(run.transcript, "DimtolGisyakuOn"), "0") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "DimtolMTextOn"), "0");
  // Three switches printed one after another: the first and the third, ticked before the ok, are
  // 1. The middle one stays 0, so the tick made in the cancelled dialog was not carried over.
  EXPECT_EQ(Shown(run.transcript, "after"), "101");
}

}  // namespace
}  // namespace cfgtest
