// The thumbnail dialog's tiles: where their parts go at 96 dpi and scaled, and the fields of a
// tile's cached text.
#include <gtest/gtest.h>

#include "file_thumbs.h"

namespace {

// RECT has no comparison operator of its own; all four edges must agree to the pixel.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ThumbTiles, PartsOfBothViewsFollowTheTileAndTheDpi) {
  CTvxDpi plain{}, scaled{};
  // Mode 1 with a first percentage of 150 scales by 1.5, while the zeroed settings leave sizes as
  // at 96 dpi.
  scaled.m_nMode = 1;
  scaled.m_nFirstPercent = 150;
  struct Case {
    const char* name;
    int view;
    const CTvxDpi* dpi;
    SIZE size;
    RECT tile;
    POINT icon;
    // Inner offsets scale with the dpi and start at the tile's corner. The compact margin of 2
    // becomes 3 and the image width of 128 becomes 192, so in the scaled tile at x 0 the image
    // runs from 3 to 195.
    RECT folderText, image, text, labels, values;
  } cases[] = {
      {"compact", 0, &plain, {266, 94}, {10, 20, 276, 114}, {12, 22}, {146, 20, 276, 114}, {12, 22, 140, 112},
       {144, 22, 274, 112}, {}, {}},
      {"compact 150%", 0, &scaled, {399, 141}, {0, 141, 399, 282}, {3, 144}, {204, 141, 399, 282}, {3, 144, 195, 279},
       {201, 144, 396, 279}, {}, {}},
      {"detailed", 1, &plain, {522, 184}, {522, 0, 1044, 184}, {524, 2}, {786, 0, 1044, 184}, {524, 2, 780, 182},
       {}, {784, 2, 910, 182}, {914, 2, 1042, 182}},
      {"detailed 150%", 1, &scaled, {783, 276}, {0, 0, 783, 276}, {3, 3}, {396, 0, 783, 276}, {3, 3, 387, 273},
       {}, {393, 3, 582, 273}, {588, 3, 780, 273}},
  };
  for (const Case& c : cases) {
    SIZE size = Tvx_ThumbTileSize(c.view, *c.dpi);
    EXPECT_EQ(size.cx, c.size.cx) << c.name;
    EXPECT_EQ(size.cy, c.size.cy) << c.name;
    TvxTileLayout l = Tvx_ThumbTileLayout(c.view, c.tile, *c.dpi);
    EXPECT_EQ(l.folderIcon.x, c.icon.x) << c.name;
    EXPECT_EQ(l.folderIcon.y, c.icon.y) << c.name;
    EXPECT_TRUE(Same(l.folderText, c.folderText)) << c.name;
    EXPECT_TRUE(Same(l.image, c.image)) << c.name;
    // The compact view has a single text area and the detailed view has separate labels and
    // values, so only the rectangles of the view in use are compared.
    if (c.view == 0) {
      EXPECT_TRUE(Same(l.text, c.text)) << c.name;
    } else {
      EXPECT_TRUE(Same(l.labels, c.labels)) << c.name;
      EXPECT_TRUE(Same(l.values, c.values)) << c.name;
    }
  }
}

TEST(ThumbTiles, TextFields) {
  const CString text = L"plan.dwg\n12 KB\n2026/12/30\nA3横 1/1\n一行目\n二行目";
  struct Case {
    // Fields count from 0. With toEnd the rest of the text comes back with its separators, so
    // field 4 also brings field 5; an index outside 0 to 5 gives an empty text.
    int index;
    bool toEnd;
    const wchar_t* field;
  } cases[] = {
      {0, false, L"plan.dwg"}, {3, false, L"A3横 1/1"},        {4, false, L"一行目"},
      {4, true, L"一行目\n二行目"}, {5, false, L"二行目"}, {6, false, L""}, {-1, false, L""},
  };
  for (const Case& c : cases) EXPECT_STREQ(Tvx_GetTextField(text, c.index, c.toEnd, L'\n'), c.field) << c.index;
  // Empty fields count, and a field keeps at most 255 characters.
  EXPECT_STREQ(Tvx_GetTextField(L"a\n\nc", 1, false, L'\n'), L"");
  EXPECT_STREQ(Tvx_GetTextField(L"a\n\nc", 2, false, L'\n'), L"c");
  EXPECT_EQ(Tvx_GetTextField(CString(L'x', 300) + L"\ny", 0, false, L'\n').GetLength(), 255);
  // The limit also holds when the rest of the text is taken.
  EXPECT_EQ(Tvx_GetTextField(L"y\n" + CString(L'x', 300), 1, true, L'\n').GetLength(), 255);
}

}  // namespace
