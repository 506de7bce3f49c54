// The catalogue's shape and the rewrites of single button definitions.
#include <gtest/gtest.h>

#include "cst_module.h"
#include "host.h"

namespace {

// Compares as UTF-8, so that a failure prints readable text.
std::string U(const CString& s) {
  return tvx_to_utf8(static_cast<const wchar_t*>(s));
}

// Blanks and ^C are stripped, then apostrophes, underscores and dots, each kind once in that
// order, and the rest is put in upper case. That order explains '._.ZOOM: after the apostrophe
// there is no underscore to take, the dot goes, and _.ZOOM remains.
TEST(CstCatalogTest, BareCommandOfAMacro) {
  struct Case {
    const wchar_t *macro, *command;
  } cases[] = {
      {L"^C^C_.LINE", L"LINE"},      {L"^C^C'_PAN", L"PAN"},         {L"  ^c^cTvx_Open  ", L"TVX_OPEN"},
      {L"^C^CLINE^C^C", L"LINE"},    {L"^C^C^C", L""},               {L"", L""},
      {L"'._.ZOOM", L"_.ZOOM"},     {L"__..QSAVE", L"QSAVE"},       {L"^C^C'''_PAN", L"PAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(Tvx_NormalizeMacroCommand(c.macro)), U(c.command)) << U(c.macro);
}

// The flag adds the drawing-management records, which changes tab 6 alone, from 19 to 25. Tab
// numbers outside 0 to 7 give an empty list, and an unknown command number or caption gives a null
// pointer.
TEST(CstCatalogTest, RecordCountsAndDrawingManagementForm) {
  const int counts[8] = {18, 26, 31, 19, 26, 6, 19, 9};
  for (int tab = 0; tab < 8; ++tab) {
    EXPECT_EQ(Tvx_CatalogRecords(tab, false).size(), static_cast<size_t>(counts[tab])) << tab;
    EXPECT_EQ(Tvx_CatalogRecords(tab, true).size(), static_cast<size_t>(tab == 6 ? 25 : counts[tab])) << tab;
  }
  EXPECT_TRUE(Tvx_CatalogRecords(8, true).empty());
  EXPECT_TRUE(Tvx_CatalogRecords(-1, false).empty());
  std::vector<CstCatalogRecord> file = Tvx_CatalogRecords(6, false);
  // In the short form index 18 is the last record, and the one before it carries no catalogue
  // number.
  EXPECT_EQ(file[17].number, -1);
  EXPECT_EQ(U(file[18].command), "TVX_DSGCEN0");
  EXPECT_EQ(U(Tvx_CatalogCommand(709)), "^C");
  EXPECT_EQ(U(Tvx_CatalogCommand(618)), "DRNOPEN");
  EXPECT_EQ(Tvx_CatalogCommand(999), nullptr);
  EXPECT_EQ(U(Tvx_StandardTabCaption(6)), "ファイル");
  EXPECT_EQ(Tvx_StandardTabCaption(8), nullptr);
}

// The first eight are the colours a fresh profile stores for its tabs; the other eight are for
// tabs added beyond them.
TEST(CstCatalogTest, DefaultTabColours) {
  const int expected[16] = {10, 40, 70, 100, 130, 210, 160, 190, 250, 24, 54, 84, 114, 144, 174, 204};
  for (int slot = 0; slot < 16; ++slot) EXPECT_EQ(Tvx_DefaultTabColor(slot), expected[slot]) << slot;
}

// Flag 0 turns the bitmaps 602 to 604 into 692 to 694, and flag 1 turns them back. A rewritten
// definition also gets its description and macro in upper case, while one that does not qualify
// returns false.
TEST(CstCatalogTest, FileModeSwitch) {
  struct Case {
    const wchar_t* def;
    int flag;
    const wchar_t* out;  // null: left alone
  } cases[] = {
      {L"3\nTB_602.BMP\n開く\nOpen it\n^C^CTVX_OPEN", 0, L"3\nTB_692.BMP\n開く\nOPEN IT\n^C^CTVX_OPEN"},
      {L"3\nTB_692.BMP\n開く\nopen\n^C^CTVX_OPEN", 1, L"3\nTB_602.BMP\n開く\nOPEN\n^C^CTVX_OPEN"},
      {L"3\nTB_603.BMP\n保存\nsave\n^C^CTVX_SAVE", 0, L"3\nTB_693.BMP\n保存\nSAVE\n^C^CTVX_SAVE"},
      {L"3\nTB_604.BMP\n上書\nqs\n^C^Ctvx_qsave", 0, L"3\nTB_694.BMP\n上書\nQS\n^C^CTVX_QSAVE"},
      {L"3\nTB_604.BMP\n上書\nqs\n^CTVX_QSAVE", 0, nullptr},      // the macro does not cancel twice
      {L"0\nTB_604.BMP\n上書\nqs\n^C^CTVX_QSAVE", 0, nullptr},    // not the system's own image
      {L"3\nXX_604.BMP\n上書\nqs\n^C^CTVX_QSAVE", 0, nullptr},    // no numbered bitmap
      {L"3\nTB_101.BMP\n線\nline\n^C^CTVX_LINE", 0, nullptr},     // no open or save command
      {L"3\nTB_602.BMP\n^C^CTVX_OPEN", 0, nullptr},                // fewer than five lines
      {L"3\nTB_6", 0, nullptr},
  };
  for (const Case& c : cases) {
    CString out;
    bool done = Tvx_FileModeDefinition(c.def, c.flag, out);
    EXPECT_EQ(done, c.out != nullptr) << U(c.def);
    if (c.out && done) EXPECT_EQ(U(out), U(c.out));
  }
}

// Flag 1 selects AutoCAD's command with bitmap 315, flag 0 the system's own with 330. Up to two
// semicolons after the command are tolerated and dropped. The description keeps its case here,
// unlike in the file mode switch.
TEST(CstCatalogTest, StretchModeSwitch) {
  struct Case {
    const wchar_t* def;
    int flag;
    const wchar_t* out;
  } cases[] = {
      {L"3\nTB_330.BMP\nｽﾄﾚｯﾁ\nStretch it\n^C^CTVX_STRCH", 1, L"3\nTB_315.BMP\nｽﾄﾚｯﾁ\nStretch it\n^C^CSTRETCH"},
      {L"3\nTB_315.BMP\nｽﾄﾚｯﾁ\nStretch\n^C^CSTRETCH", 0, nullptr},  // the first STRETCH is the description's
      {L"3\nTB_315.BMP\nｽﾄﾚｯﾁ\nｽﾄﾚｯﾁする\n^C^CSTRETCH", 0, L"3\nTB_330.BMP\nｽﾄﾚｯﾁ\nｽﾄﾚｯﾁする\n^C^CTVX_STRCH"},
      {L"3\nTB_330.BMP\nｽﾄﾚｯﾁ\nx\n^C^CTVX_STRCH;;", 1, L"3\nTB_315.BMP\nｽﾄﾚｯﾁ\nx\n^C^CSTRETCH"},
      {L"3\nTB_330.BMP\nｽﾄﾚｯﾁ\nx\n^C^CTVX_STRCH;;;", 1, nullptr},  // more than two after the command
      {L"3\nTB_315.BMP\nｽﾄﾚｯﾁ\nx\n^C^CSTRETCH;;;", 0, nullptr},
      {L"3\nTB_315.BMP\nｽﾄﾚｯﾁ\nx\n^C^CSTRETCH", 1, nullptr},        // already AutoCAD's
  };
  for (const Case& c : cases) {
    CString out;
    bool done = Tvx_StretchModeDefinition(c.def, c.flag, out);
    EXPECT_EQ(done, c.out != nullptr) << U(c.def);
    if (c.out && done) EXPECT_EQ(U(out), U(c.out));
  }
}

// Old bitmap numbers are replaced, and save commands are replaced by the system's own. File mode 1
// leads to the 69x bitmaps here, whereas Tvx_FileModeDefinition produces them for flag 0.
TEST(CstCatalogTest, UpgradeOfOneDefinition) {
  struct Case {
    const wchar_t* def;
    int fileMode;
    const wchar_t* out;
  } cases[] = {
      // Renumbered; 17 is below 600, so the open button keeps AutoCAD's command.
      {L"3\nTB_017.BMP\n開く\nopen\n^C^C_.OPEN", 0, L"3\nTB_602.BMP\n開く\nopen\n^C^C_.OPEN"},
      // 613 and QSAVE: rewritten from the stored fields with the system's command.
      {L"3\nTB_613.BMP\n上書\nqs\n^C^C_QSAVE", 0, L"3\nTB_613.BMP\n上書\nqs\n^C^CTVX_QSAVE"},
      {L"3\nTB_613.BMP\n上書\nqs\n^C^C_QSAVE", 1, L"3\nTB_694.BMP\n上書\nqs\n^C^CTVX_QSAVE"},
      {L"3\nTB_640.BMP\n保存\nsa\n^C^CSAVEAS", 0, L"3\nTB_640.BMP\n保存\nsa\n^C^CTVX_SAVE"},
      {L"3\nTB_100.BMP\n情報\nl\n^C^C.list", 0, L"3\nTB_415.BMP\n情報\nl\n^C^C.list"},
      {L"3\nTB_101.BMP\n線\nline\n^C^CTVX_LINELA", 0, nullptr},
      {L"3\nTB_017.BMP\n^C^C_.OPEN", 0, nullptr},  // fewer than five lines: left as it is
  };
  for (const Case& c : cases) {
    CString out;
    bool done = Tvx_UpgradeDefinition(c.def, c.fileMode, out);
    EXPECT_EQ(done, c.out != nullptr) << U(c.def);
    if (c.out && done) EXPECT_EQ(U(out), U(c.out));
  }
  // A definition over 255 characters is never cut.
  CString longDef = L"3\nTB_017.BMP\n開く\n" + CString(L'x', 250) + L"\n^C^C_.OPEN";
  CString out;
  // Both definitions would qualify but for their length: 16 characters, the 250 of the description
  // and the macro line make 277 and 279.
  EXPECT_FALSE(Tvx_UpgradeDefinition(longDef, 0, out));
  EXPECT_FALSE(Tvx_FileModeDefinition(L"3\nTB_602.BMP\n開く\n" + CString(L'x', 250) + L"\n^C^CTVX_OPEN", 0, out));
}

// An entry goes when it is of kind 3 and runs a drawing-management command. The separator directly
// before the first one goes too, provided another entry was kept ahead of it. In the third case
// that takes the first separator with d, while the second one stays between a and b.
TEST(CstCatalogTest, DrawingManagementRemoval) {
  const CString a = L"3\nTB_601.BMP\nA\na\n^C^C.NEW", b = L"3\nTB_602.BMP\nB\nb\n^C^CTVX_OPEN";
  const CString d = L"3\nTB_618.BMP\nDornelで開く\nd\n^C^CDRNOPEN";
  const CString d2 = L"3\nTB_619.BMP\nDornelで新規登録\nd\n^C^CDRNSAVE";
  const CString sep = L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_";
  const CString acad = L"0\nICON_D\nDornelで\nx\n^C^CDRNOPEN";
  struct Case {
    std::vector<CString> in, out;
    bool removed;
  } cases[] = {
      {{a, sep, d, b}, {a, b}, true},
      {{sep, d, a}, {sep, a}, true},           // the separator is the only kept entry
      {{a, sep, d, sep, d2, b}, {a, sep, b}, true},  // a second one removes no further separator
      {{acad, a}, {acad, a}, false},           // other kinds stay
      {{a, b}, {a, b}, false},
  };
  for (Case& c : cases) {
    // The function edits the list in place, so it works on a copy.
    std::vector<CString> list = c.in;
    EXPECT_EQ(Tvx_RemoveDornelFromList(list), c.removed);
    // Stops the test before the loop could index past the end of the shorter list.
    ASSERT_EQ(list.size(), c.out.size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(U(list[i]), U(c.out[i]));
  }
}

}  // namespace
