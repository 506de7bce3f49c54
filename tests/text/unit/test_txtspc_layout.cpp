// The arithmetic of the text spacing command's horizontal modes.
#include <gtest/gtest.h>

#include "txtspc_layout.h"

namespace {

TEST(TxtSpcLayout, SpreadOfExplodedCharacters) {
  // A rectangle from x 10, 100 wide; pieces 10 wide each; first piece 20 high.
  const struct {
    int mode, pieces;
    // Modes 0 and 1 leave the offsets out: three pieces give (100 - 30) / 4 = 17.5. Mode 2 takes
    // them as lengths, (100 - 5 - 5 - 30) / 2 = 30, mode 3 as multiples of the first height, (100
    // - 20 - 20 - 30) / 2 = 15.
    double offset1, offset2, first, gap;
  } cases[] = {
      {0, 3, -1, -1, 10 + 17.5, 17.5},        {1, 3, 5, 5, 10 + 17.5, 17.5},
      {2, 3, 5, 5, 10 + 5, 30},               {3, 3, 1, 1, 10 + 20, 15},
      {0, 1, 0, 0, 10 + 45, 0},               {2, 1, 5, 15, 10 + 35, 0},
      {3, 1, 0.5, 2, 10 + 10, 0},             {3, 2, 0.5, 0.5, 10 + 10, 80 - 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.pieces << " pieces");
    TvxSpread s = Tvx_TxtSpcSpread(c.mode, c.pieces, 10, 100, 10.0 * c.pieces, c.offset1, c.offset2, 20);
    EXPECT_DOUBLE_EQ(s.first, c.first);
    EXPECT_DOUBLE_EQ(s.gap, c.gap);
  }
}

TEST(TxtSpcLayout, EdgesOfASingleText) {
  // Between 0 and 100, a text 30 wide and 5 high.
  const struct {
    int mode;
    // Mode 1 centres the text half its width past offset1, 10 + 30 / 2 = 25, but with offset1 at 0
    // it takes the middle, 50. In mode 2 an offset of 1e-9 counts as zero; mode 3 multiplies by
    // the height, so xb = 100 - 4 * 5 = 80.
    double offset1, offset2, xa, xb, cx;
  } cases[] = {
      {0, 7, 9, 0, 100, 50},   {1, 10, 0, 10, 100, 25}, {1, 0, 0, 0, 100, 50},
      {2, 10, 30, 10, 70, 40}, {2, 1e-9, 20, 0, 80, 40}, {3, 2, 4, 10, 80, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", offsets " << c.offset1 << " " << c.offset2);
    TvxEdges e = Tvx_TxtSpcEdges(c.mode, 0, 100, 30, c.offset1, c.offset2, 5);
    EXPECT_DOUBLE_EQ(e.xa, c.xa);
    EXPECT_DOUBLE_EQ(e.xb, c.xb);
    EXPECT_DOUBLE_EQ(e.cx, c.cx);
  }
}

}  // namespace
