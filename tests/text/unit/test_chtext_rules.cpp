// CHTEXT's tables: justification entries to TEXT modes and MTEXT attachments (and back), the
// colour list, and where a text is anchored after a justification change.
#include <gtest/gtest.h>

#include "chtext_rules.h"

namespace {

// Pins the rule functions behind CHTEXT to literal tables, calling them with plain numbers and
// points. The row index of kTvxJustifications is the common key: the first test fixes the modes
// and attachment of each row, and the last one passes the same indexes to the re-anchoring
// functions, so moving a row changes what both of them mean. The colour test does the same for
// list entries, in both directions.
TEST(ChTextRules, JustificationEntriesMapToModesAndAttachments) {
  const struct {
    const wchar_t* name;
    int h, v, attachment;
  } expected[kTvxJustificationCount] = {
      {L"左上", 0, 3, 1},     {L"上中心", 1, 3, 2},   {L"右上", 2, 3, 3},     {L"左中央", 0, 2, 4},
      {L"中央中心", 1, 2, 21}, {L"右中央", 2, 2, 6},   {L"中央", 4, 0, 5},     {L"左寄せ", 0, 0, 10},
      {L"中心寄せ", 1, 0, 11}, {L"右寄せ", 2, 0, 12},  {L"左下", 0, 1, 7},     {L"下中心", 1, 1, 8},
      {L"右下", 2, 1, 9},     {L"フィット", 5, 0, 17}, {L"両揃え", 3, 0, 13},
  };
  for (int i = 0; i < kTvxJustificationCount; ++i) {
    const TvxJustification& j = kTvxJustifications[i];
    EXPECT_STREQ(j.name, expected[i].name);
    EXPECT_EQ(j.horizontal, expected[i].h) << i;
    EXPECT_EQ(j.vertical, expected[i].v) << i;
    EXPECT_EQ(j.attachment, expected[i].attachment) << i;
    // Every entry is found again from its own modes and attachment.
    EXPECT_EQ(Tvx_JustificationOfText(j.horizontal, j.vertical), i);
    // The way back works only while no two rows share a mode pair or an attachment; a duplicate
    // would make one of the rows unreachable.
    EXPECT_EQ(Tvx_JustificationOfMText(j.attachment), i);
  }
  // Attachments no entry requests: the bottom-left MTEXT of a drawing has 7, found; 14 is none.
  EXPECT_EQ(Tvx_JustificationOfMText(14), -1);
  // Horizontal mode 5 exists in row 13, but with vertical 0, so both modes have to match before a
  // row is found.
  EXPECT_EQ(Tvx_JustificationOfText(5, 3), -1);
}

TEST(ChTextRules, ColourEntries) {
  // Colour 256 stands first, so each later entry holds the colour one below its index: entry 8 is
  // colour 7 and entry 256 is colour 255.
  EXPECT_EQ(Tvx_ColourEntry(0), CString(L"256(ByLayer)"));
  EXPECT_EQ(Tvx_ColourEntry(1), CString(L"0(ByBlock)"));
  EXPECT_EQ(Tvx_ColourEntry(8), CString(L"7(白)"));
  EXPECT_EQ(Tvx_ColourEntry(9), CString(L"8"));
  EXPECT_EQ(Tvx_ColourEntry(256), CString(L"255"));
  const struct {
    int entry, colour;
  } cases[] = {{0, 256}, {1, 0}, {2, 1}, {8, 7}, {256, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(Tvx_ColourOfEntry(c.entry), c.colour);
    EXPECT_EQ(Tvx_EntryOfColour(c.colour), c.entry);
  }
}

TEST(ChTextRules, TextsAreAnchoredWhereTheyStood) {
  const AcGePoint3d origin(0, 0, 0);
  // An alignment point at the origin goes with a left text anchored at its insertion point; the
  // other text is anchored at its alignment point. The z values 5 and 7 come out as 0.
  const TvxTextAnchor left = Tvx_TextAnchorOf(AcGePoint3d(10, 20, 5), origin, 30);
  const TvxTextAnchor right = Tvx_TextAnchorOf(AcGePoint3d(10, 20, 0), AcGePoint3d(40, 20, 7), 30);
  EXPECT_EQ(left.leftJustified, 1);
  EXPECT_EQ(left.anchor, AcGePoint3d(10, 20, 0));
  EXPECT_EQ(right.leftJustified, 0);
  EXPECT_EQ(right.anchor, AcGePoint3d(40, 20, 0));
  using W = TvxReanchor::Which;
  const struct {
    const char* name;
    int j;
    const TvxTextAnchor& before;
    W which;
    AcGePoint3d point;
  } cases[] = {
      {"fit stretches one text width from the insertion point", 13, left, W::kAlignment, AcGePoint3d(40, 20, 0)},
      {"aligned the same", 14, right, W::kAlignment, AcGePoint3d(40, 20, 0)},
      {"left baseline of a left text keeps its insertion point", 7, left, W::kAlignment, AcGePoint3d(10, 20, 0)},
      {"left baseline of a right text starts at the old alignment point", 7, right, W::kInsertion,
       AcGePoint3d(40, 20, 0)},
      {"right baseline of a right text", 9, right, W::kInsertion, AcGePoint3d(40, 20, 0)},
      {"middle centre keeps the anchor", 4, left, W::kAlignment, AcGePoint3d(10, 20, 0)},
      {"top right keeps the anchor", 2, right, W::kAlignment, AcGePoint3d(40, 20, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fit row on the left text shows the width at work: x 10 plus width 30 gives 40.
    const TvxReanchor r = Tvx_ReanchorText(c.j, c.before);
    EXPECT_EQ(r.which, c.which);
    EXPECT_EQ(r.point, c.point);
  }
  // The rows left out are the three baseline ones and 14; row 13 does re-anchor an MTEXT although
  // row 14 does not.
  for (int j = 0; j < kTvxJustificationCount; ++j)
    EXPECT_EQ(Tvx_ReanchorMText(j), !(j == 7 || j == 8 || j == 9 || j == 14)) << j;
}

}  // namespace
