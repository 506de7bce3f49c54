// The default tabs written from the catalogue, the one-time upgrade, the drawing-management removal
// and the mode switches, on the registry model below the profile key.
#include "cst_fixture.h"
#include "tvx_colortable.h"
#include "tvx_lines.h"

#include <algorithm>

namespace csttest {
namespace {

// Runs the operations that write or rewrite stored tabs and reads the registry back through the
// fixture's helpers. A set holds tabs, a tab holds numbered button strings and their count, and
// the profile's Settings key holds the current set, the version and the tab mode. Initialisation
// works on the current set, whereas the upgrade and the mode switches also reach sets that Current
// does not name. A button string has five lines, counted from zero: a leading 3, bitmap, caption,
// help text and macro; a separator keeps that shape with _SEP_ in the last four.
const CString kSep = L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_";

TEST_F(CstTest, FullInitialisationWritesTheEightStandardTabs) {
  SetDword(Profile() + L"\\Settings", L"Current", 0);
  WriteTab(9, {kSep});
  // Gives the leftover tab a subkey, so the pass has to delete whole trees: slots 9 and 12 must
  // both be gone afterwards.
  SetDword(TabKey(9) + L"\\Deeper", L"x", 1);
  WriteTab(12, {kSep});
  CMyResource* res = Resource();
  ASSERT_TRUE(res && res->IsReady());
  // Slot and source -1 mean all tabs, and the last argument forces the write. The answer is the
  // number of tabs written.
  EXPECT_EQ(res->InitRegBtn(0, -1, -1, 1), 8);

  const int counts[8] = {18, 26, 30, 19, 26, 6, 19, 9};
  // The colours do not rise with the slot: slot 5 has 210, slots 6 and 7 have 160 and 190.
  const int colors[8] = {10, 40, 70, 100, 130, 210, 160, 190};
  const wchar_t* captions[8] = {L"下書･上書", L"作成", L"編集", L"文字･情報", L"寸法", L"便利･実用", L"ファイル", L"設定"};
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(Dword(TabKey(t), L"BtnLot"), counts[t]) << t;
    EXPECT_EQ(Dword(TabKey(t), L"Color"), colors[t]) << t;
    EXPECT_EQ(Dword(TabKey(t), L"Enabled"), 1) << t;
    EXPECT_EQ(U(Text(TabKey(t), L"TabText")), U(captions[t]));
    COLORREF outer = 0, inner = 0;
    Tvx_ColorTable().GetEntry(colors[t], &outer);
    // The inner colour is the table entry two further on, held to an even index: 10 gives 12, 210
    // gives 212.
    Tvx_ColorTable().GetEntry((colors[t] + 2) & 0xFE, &inner);
    EXPECT_EQ(Dword(TabKey(t), L"PalOuter"), static_cast<long>(outer));
    EXPECT_EQ(Dword(TabKey(t), L"PalInner"), static_cast<long>(inner));
  }
  for (int t = 8; t < 16; ++t) EXPECT_FALSE(Exists(TabKey(t))) << t;
  EXPECT_EQ(Dword(SetKey(), L"TabLot"), 8);
  EXPECT_EQ(Dword(SetKey(), L"InitAllTab"), 1);
  EXPECT_EQ(Dword(Profile() + L"\\Settings", L"TabMode"), 0);
  EXPECT_EQ(Dword(Profile() + L"\\Settings", L"Version"), 3501);
  EXPECT_EQ(U(Text(SetKey(), L"Name")), "初期設定01");

  std::vector<CString> first = Buttons(0);
  EXPECT_EQ(U(first[0]), "3\nTB_101.BMP\n相対角度線\n相対角度線を実行します\n^C^CTVX_LINELA");
  std::vector<CString> create = Buttons(1);
  EXPECT_EQ(std::count(create.begin(), create.end(), kSep), 2);
  std::vector<CString> file = Buttons(6);
  // The file tab has 19 entries, so 17 and 18 are its last two: a separator and the block list.
  EXPECT_EQ(file[17], kSep);
  EXPECT_EQ(U(Tvx_GetNthLine(file[18], 2)), "ブロック一覧");
  EXPECT_EQ(U(Tvx_GetNthLine(file[18], 4)), "^C^CTVX_DSGCEN0");
  std::vector<CString> gear = Buttons(5);
  EXPECT_EQ(U(Tvx_GetNthLine(gear[0], 1)), "TB_GEAR.BMP");
  std::vector<CString> settings = Buttons(7);
  EXPECT_EQ(U(Tvx_GetNthLine(settings[8], 4)), "^C^C^C");
  // The empty slot 330 of the editing tab produces nothing.
  for (const CString& def : Buttons(2)) EXPECT_EQ(def.Find(L"TB_330"), -1);
}

TEST_F(CstTest, OneSlotKeepsItsColoursAndNewTabsGetTwoCancelButtons) {
  SetDword(Profile() + L"\\Settings", L"Current", 2);
  WriteTab(3, {kSep}, L"古い", 2);
  // 77 is not the standard 100 of this tab, so an overwritten colour would show.
  SetDword(TabKey(3, 2), L"Color", 77);
  SetDword(TabKey(3, 2), L"PalOuter", 0x123456);
  SetDword(TabKey(3, 2), L"PalInner", 0x654321);
  CMyResource* res = Resource();
  ASSERT_TRUE(res);
  // Slot 3 from source 3: the buttons and the caption are replaced, but the three colour values of
  // the slot stay.
  EXPECT_EQ(res->InitRegBtn(0, 3, 3, 1), 1);
  EXPECT_EQ(Dword(TabKey(3, 2), L"Color"), 77);
  EXPECT_EQ(Dword(TabKey(3, 2), L"PalOuter"), 0x123456);
  EXPECT_EQ(Dword(TabKey(3, 2), L"PalInner"), 0x654321);
  EXPECT_EQ(Dword(TabKey(3, 2), L"BtnLot"), 19);
  EXPECT_EQ(U(Text(TabKey(3, 2), L"TabText")), "文字･情報");

  // A source of 8 or more: two cancel buttons under the slot's own caption, or "新規登録".
  const CString cancel = L"3\nTB_709.BMP\nｷｬﾝｾﾙ\nAutoCADにｷｬﾝｾﾙｺﾏﾝﾄﾞを送る\n^C^C^C";
  WriteTab(9, {kSep, kSep, kSep}, L"わたしの", 2);
  // Slot 9 from source 12: the three separators give way to two buttons, and the third must not
  // remain in the list.
  EXPECT_EQ(res->InitRegBtn(0, 9, 12, 1), 1);
  EXPECT_EQ(Buttons(9, 2), (std::vector<CString>{cancel, cancel}));
  EXPECT_EQ(U(Text(TabKey(9, 2), L"TabText")), "わたしの");
  EXPECT_EQ(Dword(TabKey(9, 2), L"Color"), 24);
  EXPECT_EQ(res->InitRegBtn(0, 10, 12, 1), 1);
  EXPECT_EQ(U(Text(TabKey(10, 2), L"TabText")), "新規登録");
  // Without force a new tab is not written, and the slot keeps what it had.
  WriteTab(11, {kSep}, L"残る", 2);
  // Clears the mark of an initialised set, so that the missing force alone is what stops the call
  // below.
  SetDword(SetKey(2), L"InitAllTab", 0);
  EXPECT_EQ(res->InitRegBtn(0, 11, 12, 0), 0);
  EXPECT_EQ(U(Text(TabKey(11, 2), L"TabText")), "残る");
  // An initialised set is left alone unless forced; so is every slot of an unforced full pass.
  SetDword(SetKey(2), L"InitAllTab", 1);
  EXPECT_EQ(res->InitRegBtn(0, 3, 3, 0), 0);
  SetDword(SetKey(2), L"InitAllTab", 0);
  EXPECT_EQ(res->InitRegBtn(0, -1, -1, 0), 0);
  EXPECT_EQ(U(Text(TabKey(11, 2), L"TabText")), "残る");
}

TEST_F(CstTest, WithoutTheGuiModuleNothingIsWritten) {
  acedSetEnv(L"ACAD", L"");
  tvx_hide_module(L"TvxGUI.arx");
  CMyResource* res = Resource();
  ASSERT_TRUE(res);
  tvx_transcript_clear();
  // -1 reports the failure; 0 is the answer when there was simply nothing to write. Not even the
  // Settings key may be created on this path.
  EXPECT_EQ(res->InitRegBtn(0, -1, -1, 1), -1);
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()), "\nDLL が初期化されていません.");
  EXPECT_FALSE(Exists(Profile() + L"\\Settings"));
  tvx_unhide_all();
}

TEST_F(CstTest, CurrentUserKeyWithCreateRenamesSetZero) {
  // With 0 the call only looks: without a stored Current the answer is empty. With 1 it stores
  // Current 0 and writes the default name over the one set 0 had.
  EXPECT_EQ(U(Tvx_GetCurrentUserKey(0)), "");
  SetText(SetKey(0), L"Name", L"別名");
  EXPECT_EQ(Tvx_GetCurrentUserKey(1), SetKey(0));
  EXPECT_EQ(Dword(Profile() + L"\\Settings", L"Current"), 0);
  EXPECT_EQ(U(Text(SetKey(0), L"Name")), "初期設定01");
  // A number out of range counts as no current set, even though the value exists.
  SetDword(Profile() + L"\\Settings", L"Current", 100);
  EXPECT_EQ(U(Tvx_GetCurrentUserKey(0)), "");
  SetDword(Profile() + L"\\Settings", L"Current", 7);
  EXPECT_EQ(Tvx_GetCurrentUserKey(1), SetKey(7));
}

TEST_F(CstTest, UpgradeRenumbersRewritesAndAppendsOncePerSet) {
  Resource();
  // One below the version the upgrade stores when done, so the upgrade is due.
  SetDword(Profile() + L"\\Settings", L"Version", 3500);
  SetDword(SetKey(0), L"TabLot", 3);
  const CString open = L"3\nTB_017.BMP\n開く\nopen\n^C^C_.OPEN";
  const CString qsave = L"3\nTB_613.BMP\n上書\nqs\n^C^CQSAVE";
  WriteTab(0, {open, qsave}, L"ファイル");
  WriteTab(1, {L"3\nTB_201.BMP\nポリライン\np\n^C^CTVX_PLINE", L"3\nTB_216.BMP\n平行線分1\np\n^C^C_TVX_PARA1"}, L"作成");
  WriteTab(2, {kSep}, L"作成");
  SetDword(SetKey(1), L"TabLot", 1);
  WriteTab(0, {kSep}, L"寸法", 1);
  // The answer counts sets: three tabs change here, but they lie in two sets.
  EXPECT_EQ(Tvx_UpgradeQuickTabButtons(), 2);
  EXPECT_EQ(Dword(Profile() + L"\\Settings", L"Version"), 3501);

  std::vector<CString> file = Buttons(0);
  // Only the bitmap number changes here, 017 to 602; the macro keeps its _. prefix. The next
  // button is the reverse: its number stays and QSAVE becomes TVX_QSAVE.
  EXPECT_EQ(U(file[0]), "3\nTB_602.BMP\n開く\nopen\n^C^C_.OPEN");
  EXPECT_EQ(U(file[1]), "3\nTB_613.BMP\n上書\nqs\n^C^CTVX_QSAVE");
  // ファイル: TVX_FCONV and the block list: the row looks for TVX_DSGCEN, the button made from its
  // number takes the catalogue's command TVX_DSGCEN0.
  ASSERT_EQ(file.size(), 4u);
  EXPECT_EQ(U(Tvx_GetNthLine(file[2], 4)), "^C^CTVX_FCONV");
  EXPECT_EQ(U(file[3]), "3\nTB_623.BMP\nブロック一覧\nブロック一覧を実行します\n^C^CTVX_DSGCEN0");
  // 作成: every row but the one already there, in the rows' order; the second 作成 tab of the set
  // gets none, the 寸法 tab of the other set gets its own.
  std::vector<CString> create = Buttons(1);
  ASSERT_EQ(create.size(), 2u + 7u);
  EXPECT_EQ(U(Tvx_GetNthLine(create[2], 4)), "^C^CTVX_BHAT");
  // 217 follows straight after the hatching button because 216 is already in the tab; its macro is
  // stored as _TVX_PARA1, so the underscore must not hide it from the search.
  EXPECT_EQ(U(create[3]), "3\nTB_217.BMP\n平行線分2\n平行線分2を実行します\n^C^CTVX_PARA2");
  EXPECT_EQ(Buttons(2).size(), 1u);
  std::vector<CString> dims = Buttons(0, 1);
  // The stored separator stays first and seven buttons follow it.
  ASSERT_EQ(dims.size(), 1u + 7u);
  EXPECT_EQ(U(Tvx_GetNthLine(dims.back(), 4)), "^C^CTVX_BALLOONEDIT");
  EXPECT_EQ(U(Tvx_GetNthLine(dims.back(), 1)), "TB_524.BMP");

  // Once per profile.
  EXPECT_EQ(Tvx_UpgradeQuickTabButtons(), 0);
  EXPECT_EQ(Buttons(1).size(), 9u);
}

TEST_F(CstTest, UpgradeTakesTheFileModeAndLeavesAFreshProfileAlone) {
  Resource();
  // With neither a version nor tabs there is nothing to upgrade, and the call must not leave a
  // Settings key behind.
  EXPECT_EQ(Tvx_UpgradeQuickTabButtons(), 0);
  EXPECT_FALSE(Exists(Profile() + L"\\Settings"));
  Tvx_SetCfgCmnStr(L"TvxFileMode", L"1");
  SetDword(SetKey(0), L"TabLot", 1);
  WriteTab(0, {L"3\nTB_613.BMP\n上書\nqs\n^C^C_.QSAVE"});
  // Still no version is stored, but now there is a tab, so the set is upgraded. File mode 1 picks
  // bitmap 694 for the save button, where the test above, which sets no mode, keeps 613.
  EXPECT_EQ(Tvx_UpgradeQuickTabButtons(), 1);
  EXPECT_EQ(U(Buttons(0)[0]), "3\nTB_694.BMP\n上書\nqs\n^C^CTVX_QSAVE");
}

TEST_F(CstTest, RemovalKeepsTheCountAndDropsTheTail) {
  const CString a = L"3\nTB_601.BMP\nA\na\n^C^C.NEW", b = L"3\nTB_602.BMP\nB\nb\n^C^CTVX_OPEN";
  const CString d = L"3\nTB_618.BMP\nDornelで開く\nd\n^C^CDRNOPEN";
  SetDword(SetKey(0), L"TabLot", 2);
  WriteTab(0, {a, kSep, d, b});
  WriteTab(1, {kSep, d, a});
  Tvx_RemoveDornelButtons();
  // The count stays at 4 although two buttons are left: b moves up to Btn01, and Btn02 and Btn03
  // are deleted. A reader of the tab therefore has to cope with missing values below BtnLot.
  EXPECT_EQ(Dword(TabKey(0), L"BtnLot"), 4);
  EXPECT_EQ(U(Text(TabKey(0), L"Btn00")), U(a));
  EXPECT_EQ(U(Text(TabKey(0), L"Btn01")), U(b));
  EXPECT_EQ(U(Text(TabKey(0), L"Btn02")), "(missing)");
  EXPECT_EQ(U(Text(TabKey(0), L"Btn03")), "(missing)");
  // Here the separator is the tab's first entry and stays, whereas in tab 0 the one between a and
  // the removed button went with it.
  EXPECT_EQ(U(Text(TabKey(1), L"Btn00")), U(kSep));
  EXPECT_EQ(U(Text(TabKey(1), L"Btn01")), U(a));
  EXPECT_EQ(U(Text(TabKey(1), L"Btn02")), "(missing)");
}

TEST_F(CstTest, CorruptCountsAreKeptInsideTheModel) {
  Resource();
  SetDword(Profile() + L"\\Settings", L"Version", 1);
  const CString open = L"3\nTB_602.BMP\n開く\nopen\n^C^CTVX_OPEN";
  struct Case {
    // As signed numbers 0xFFFFFFFF is -1 and 0x80000000 the lowest int; 1000 and 100000 are
    // positive but beyond what the model holds.
    DWORD tabLot, btnLot;
  } cases[] = {{0xFFFFFFFF, 1}, {1000, 1}, {1, 0xFFFFFFFF}, {1, 100000}, {0x80000000, 0x80000000}};
  for (const Case& c : cases) {
    SetDword(SetKey(0), L"TabLot", c.tabLot);
    WriteTab(0, {open});
    // Comes after WriteTab, which stores the true count of the buttons it is given.
    SetDword(TabKey(0), L"BtnLot", c.btnLot);
    // The round before left 3501 here, which would make the upgrade return at once.
    SetDword(Profile() + L"\\Settings", L"Version", 1);
    Tvx_UpgradeQuickTabButtons();
    Tvx_RemoveDornelButtons();
    Tvx_ChangeFileMode(0);
    Tvx_ChangeStretchMode(1);
    EXPECT_EQ(Dword(Profile() + L"\\Settings", L"Version"), 3501);
    // A negative count reads as no buttons, a huge one as the model's 99: the one button switched.
    bool counted = static_cast<int>(c.btnLot) > 0 && static_cast<int>(c.tabLot) > 0;
    // TB_692 is what file mode 0 makes of TB_602, so it shows whether the loops reached the
    // button: they do for {1, 100000}, not for {0xFFFFFFFF, 1}.
    EXPECT_EQ(U(Text(TabKey(0), L"Btn00")).find("TB_692") != std::string::npos, counted) << c.tabLot << " " << c.btnLot;
  }
  // A count of 1000 tabs must not create keys past the sixteen slots.
  for (int t = 16; t < 20; ++t) EXPECT_FALSE(Exists(TabKey(t)));
}

TEST_F(CstTest, ModeSwitchesReportAChangeOnce) {
  // Uses set 3 without storing Current, so the switches have to find the set themselves.
  SetDword(SetKey(3), L"TabLot", 1);
  WriteTab(0, {L"3\nTB_602.BMP\n開く\nopen\n^C^CTVX_OPEN", L"3\nTB_330.BMP\nｽﾄﾚｯﾁ\ns\n^C^CTVX_STRCH"}, nullptr, 3);
  EXPECT_EQ(Tvx_ChangeFileMode(0), 1);
  // The button already has the form of mode 0, so the second call changes nothing and answers 0.
  EXPECT_EQ(Tvx_ChangeFileMode(0), 0);
  EXPECT_EQ(U(Buttons(0, 3)[0]), "3\nTB_692.BMP\n開く\nOPEN\n^C^CTVX_OPEN");
  EXPECT_EQ(Tvx_ChangeStretchMode(1), 1);
  // Bitmap and command change while caption and help text stay; the file mode above also rewrote
  // the help text, from open to OPEN.
  EXPECT_EQ(U(Buttons(0, 3)[1]), "3\nTB_315.BMP\nｽﾄﾚｯﾁ\ns\n^C^CSTRETCH");
  EXPECT_EQ(Tvx_ChangeStretchMode(1), 0);
}

}  // namespace
}  // namespace csttest
