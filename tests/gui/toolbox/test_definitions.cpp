// Button definitions, dispatch modes, default captions, colour sets and the colour table.
#include "toolbox_fixture.h"

namespace {

// A definition has five fields, numbered from 0 to 4, the macro being the last. An index below 0
// or past the last field reads as empty instead of failing.
TEST(ToolBoxDefinition, FieldsRunBetweenLineFeeds) {
  struct Case {
    const wchar_t* def;
    int index;
    const wchar_t* field;
  } cases[] = {
      {L"3\nTB_709.BMP\nName\nHelp\n^C^CTVX_LINE", 0, L"3"},
      {L"3\nTB_709.BMP\nName\nHelp\n^C^CTVX_LINE", 1, L"TB_709.BMP"},
      {L"3\nTB_709.BMP\nName\nHelp\n^C^CTVX_LINE", 4, L"^C^CTVX_LINE"},
      {L"3\nB\nN\nH\nmacro\ntrailing", 4, L"macro"},  // the macro ends at a further line feed
      {L"3\nB\nN", 3, L""},                           // missing fields read as empty
      {L"3\nB\nN", 4, L""},
      {L"3\n\nN", 1, L""},
      {L"", 0, L""},
      {L"3\nB", -1, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(std::wstring(Tvx_ButtonField(c.def, c.index)), c.field) << c.def;
  EXPECT_EQ(std::wstring(Tvx_ButtonField(nullptr, 0)), L"");
  // A field never exceeds 255 characters.
  std::wstring longName(400, L'x');
  EXPECT_EQ(Tvx_ButtonField((L"3\n" + longName + L"\nN").c_str(), 1).GetLength(), 255);
}

// The seven characters are "3", the line feed and "_SEP_". What follows is ignored, but a leading
// "0" or a text cut short at "_SE" doesn't match.
TEST(ToolBoxDefinition, SeparatorsAreKnownByTheirFirstSevenCharacters) {
  EXPECT_TRUE(Tvx_IsSeparatorDef(kTvxSeparatorDef));
  EXPECT_TRUE(Tvx_IsSeparatorDef(L"3\n_SEP_"));
  EXPECT_TRUE(Tvx_IsSeparatorDef(L"3\n_SEP_whatever"));
  EXPECT_FALSE(Tvx_IsSeparatorDef(L"0\n_SEP_\n_SEP_\n_SEP_\n_SEP_"));
  EXPECT_FALSE(Tvx_IsSeparatorDef(L"3\n_SE"));
  EXPECT_FALSE(Tvx_IsSeparatorDef(kTvxCancelDef));
  EXPECT_FALSE(Tvx_IsSeparatorDef(nullptr));
}

// The result is -2 when the macro's first word is a pre-selection command, with or without
// cancels; otherwise 0 when the macro begins with a cancel and 2 when it doesn't. The whole word
// must match: TVX_MOVE gives -2, TVX_MOVEX gives 0. For "  ^c^ctvx_copy  arg ;" the word left
// after trimming, upper-casing and dropping the cancels is TVX_COPY, hence -2.
TEST(ToolBoxDefinition, DispatchModeFollowsTheMacro) {
  // Puts the macro behind four line feeds, which makes it field 4.
  auto def = [](const std::wstring& macro) { return L"3\nTB_1.BMP\nName\nHelp\n" + macro; };
  struct Case {
    std::wstring def;
    int mode;
  } cases[] = {
      {def(L"^C^CTVX_MOVE"), -2},
      {def(L"^C^CTVX_LINE"), 0},
      {def(L"TVX_LINE"), 2},
      {def(L"^C^C.erase"), -2},
      {def(L"  ^c^ctvx_copy  arg ;"), -2},  // trimmed, upper-cased, cut at the first space
      {def(L"^3^3^C^CTVX_LINE"), 0},
      {def(L"^3TVX_LINE"), 0},
      {def(L"^C^3TVX_ROTATEM"), 0},  // "^3" after a "^C" is not a cancel: the word is ^3TVX_ROTATEM
      {def(L".U"), -2},              // no cancel, still a pre-selection command
      {def(L"^C^C.REDO"), -2},
      {def(L"^C^CPROPERTIES"), -2},
      {def(L"^C^CTVX_MOVEX"), 0},
      {def(L"^C^C"), 0},
      {def(L"^C"), 0},
      {def(L"^"), 2},
      {def(L"TVX_TRIM\nsecond line"), -2},
      {L"3\nTB_1.BMP\nName\nHelp", 2},  // no macro field
      {kTvxSeparatorDef, 2},
      {kTvxCancelDef, 0},
      {L"", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Tvx_DispatchMode(c.def.c_str()), c.mode) << c.def;
  EXPECT_EQ(Tvx_DispatchMode(nullptr), 2);
}

TEST(ToolBoxDefinition, CaptionIndexIsTheExactDefaultCaption) {
  const wchar_t* captions[] = {L"下書･上書", L"作成",      L"編集",     L"文字･情報",
                               L"寸法",      L"便利･実用", L"ファイル", L"設定"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Tvx_TabCaptionIndex(captions[i]), i);
    EXPECT_STREQ(Tvx_DefaultTabCaption(i), captions[i]);
  }
  // A blank at either end already prevents a match, and so does the full-width middle dot in place
  // of the half-width one used by the default caption.
  for (const wchar_t* other : {L"寸法 ", L" 作成", L"下書・上書", L"", L"My tab"})
    EXPECT_EQ(Tvx_TabCaptionIndex(other), kTvxNoCaptionIndex) << other;
  EXPECT_EQ(Tvx_TabCaptionIndex(nullptr), kTvxNoCaptionIndex);
  EXPECT_EQ(Tvx_DefaultTabCaption(8), nullptr);
  EXPECT_EQ(Tvx_DefaultTabCaption(-1), nullptr);
}

// Numbers below 0 read row 0 and numbers above 3 read row 3. Tabs beyond the colours a row defines
// get 0.
TEST(ToolBoxColorSet, SetNumberIsClampedToTheFourRows) {
  int row[kTvxToolTabs];
  const int set0[kTvxToolTabs] = {10, 40, 70, 100, 130, 160, 190, 220, 250, 26, 0, 0, 0, 0, 0, 0};
  const int set3[kTvxToolTabs] = {240, 50, 90, 109, 129, 145, 206, 206, 206, 206, 0, 0, 0, 0, 0, 0};
  for (int set : {-5, 0}) {
    Tvx_GetTabColorSet(set, row);
    for (int i = 0; i < kTvxToolTabs; ++i) EXPECT_EQ(row[i], set0[i]) << set << "/" << i;
  }
  for (int set : {3, 4, 99}) {
    Tvx_GetTabColorSet(set, row);
    for (int i = 0; i < kTvxToolTabs; ++i) EXPECT_EQ(row[i], set3[i]) << set << "/" << i;
  }
  Tvx_GetTabColorSet(1, row);
  EXPECT_EQ(row[0], 36);
  EXPECT_EQ(row[6], 135);
  Tvx_GetTabColorSet(2, row);
  EXPECT_EQ(row[2], 96);
}

using ColorTableTest = ToolBoxRegTest;

// Entries 0 to 254 stand for colour indices 1 to 255, so colour index 0 has no entry and 255 is
// already out of range.
TEST_F(ColorTableTest, EntryKHoldsColourIndexKPlusOne) {
  CColorTable table;
  COLORREF c = 0;
  EXPECT_EQ(table.GetNearestIndex(RGB(255, 0, 0)), -1);  // not built yet
  table.Build();
  for (int k : {0, 6, 9, 128, 254}) {
    ASSERT_TRUE(table.GetEntry(k, &c));
    EXPECT_EQ(c, Aci(k + 1)) << k;
  }
  // The marker value shows that a failed lookup leaves the caller's colour untouched.
  c = 0x123456;
  EXPECT_FALSE(table.GetEntry(255, &c));
  EXPECT_FALSE(table.GetEntry(-1, &c));
  EXPECT_EQ(c, 0x123456u);
}

TEST_F(ColorTableTest, TabAndPanelColoursOfAnIndex) {
  CColorTable table;
  table.Build();
  COLORREF outer = 0, inner = 0;
  // The tab colour is entry n itself, the panel colour entry (n + 2) & ~1. For 10 these are
  // entries 10 and 12, which hold colour indices 11 and 13.
  ASSERT_TRUE(table.GetTabColors(10, &outer, &inner));
  EXPECT_EQ(outer, Aci(11));
  EXPECT_EQ(inner, Aci(13));
  ASSERT_TRUE(table.GetTabColors(11, &outer, &inner));  // (11 + 2) & ~1 = 12
  EXPECT_EQ(outer, Aci(12));
  EXPECT_EQ(inner, Aci(13));
  // (253 + 2) & ~1 = 254, the last entry; 254 would need entry 256.
  ASSERT_TRUE(table.GetTabColors(253, &outer, &inner));
  EXPECT_EQ(inner, Aci(255));
  EXPECT_FALSE(table.GetTabColors(254, &outer, &inner));  // the panel colour would lie beyond
  // The panel entry would be 0 and valid, but the tab entry -2 is not, so the whole call fails.
  EXPECT_FALSE(table.GetTabColors(-2, &outer, &inner));

  COLORREF o[kTvxToolTabs], in[kTvxToolTabs];
  // Set 0 gives tab 1 the value 40: entries 40 and 42, colour indices 41 and 43. Tab 15 has the
  // value 0 and so gets colour indices 1 and 3.
  Tvx_GetTabColorsOfSet(0, o, in);
  EXPECT_EQ(o[1], Aci(41));
  EXPECT_EQ(in[1], Aci(43));
  EXPECT_EQ(o[15], Aci(1));
  EXPECT_EQ(in[15], Aci(3));
}

TEST_F(ColorTableTest, NearestIndexWithoutPalette) {
  CColorTable table;
  // The flag has to be set before Build, which makes the palette only when it is on.
  table.SetPaletteFlag(0);
  table.Build();
  EXPECT_EQ(table.GetPalette(), nullptr);
  EXPECT_EQ(table.GetNearestIndex(Aci(1)), 0);
  // Without a palette the answer is an entry number, one less than the colour index: 150 is found
  // at 149.
  EXPECT_EQ(table.GetNearestIndex(Aci(150)), 149);
  COLORREF red = Aci(1);
  // A colour slightly off still finds its neighbour, so the search goes by distance and not by
  // equality.
  EXPECT_EQ(table.GetNearestIndex(RGB(GetRValue(red) - 3, GetGValue(red) + 2, GetBValue(red))), 0);
  // White is colour index 7 and again index 255: the first entry wins.
  EXPECT_EQ(table.GetNearestIndex(RGB(255, 255, 255)), 6);
}

TEST_F(ColorTableTest, PaletteDisplayGetsALogicalPaletteOfTheColourIndices) {
  CColorTable table;
  table.SamplePaletteFlag();
  EXPECT_EQ(table.GetPaletteFlag(), 0);  // the host's display is true colour
  // The sampled flag is overridden to reach the palette branch on a true-colour display.
  table.SetPaletteFlag(1);
  table.Build();
  ASSERT_NE(table.GetPalette(), nullptr);
  PALETTEENTRY entries[256] = {};
  ASSERT_EQ(GetPaletteEntries(table.GetPalette(), 0, 256, entries), 256u);
  // Palette positions equal colour indices, without the shift by one of the table's entries:
  // position 11 holds colour index 11, while table entry 11 holds 12.
  EXPECT_EQ(RGB(entries[11].peRed, entries[11].peGreen, entries[11].peBlue), Aci(11));
  EXPECT_EQ(entries[11].peFlags, 0);
  // With the palette the nearest index is a palette index (the colour index itself).
  EXPECT_EQ(table.GetNearestIndex(Aci(30)), 30);
  table.Build();  // rebuilding replaces the palette
  EXPECT_NE(table.GetPalette(), nullptr);
}

}  // namespace
