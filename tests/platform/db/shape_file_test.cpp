// Compiled shape files: their index read into definitions, and the pen's strokes for each code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "db/shape_file.h"

namespace {

using Strokes = std::vector<std::vector<AcGePoint2d>>;

// A compiled file of the definitions (number, name, codes with their closing zero).
std::string ShapeFile(const std::vector<std::pair<int, std::pair<std::string, std::string>>>& shapes,
                      const std::string& signature = "test shapes 1.0\r\n") {
  // Low byte first: 130 becomes 82 00 in hex.
  auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string index, data;
  for (const auto& [number, def] : shapes) {
    // The size in the index covers the name, its closing zero and the codes: "DOT" with two codes
    // takes 3 + 1 + 2 = 6 bytes.
    std::string bytes = def.first + '\0' + def.second;
    // An index entry holds a number and a size but no offset, so the definitions must follow in
    // the same order as their entries.
    index += u16(number) + u16(static_cast<int>(bytes.size()));
    data += bytes;
  }
  int n = static_cast<int>(shapes.size());
  // The header's lowest and highest numbers come from the first and last entries, so shapes are to
  // be listed in rising order. The test on n keeps front() and back() off an empty list.
  return signature + '\x1A' + u16(n ? shapes.front().first : 0) + u16(n ? shapes.back().first : 0) + u16(n) +
         index + data;
}

// Built from numbers because codes contain zeros, at which a plain string literal would be cut
// short.
std::string Codes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(ShapeFile, TheIndexGivesEachShapesCodesByNumber) {
  std::string file = ShapeFile({{1, {"DOT", Codes({0x10, 0})}}, {130, {"TRACK1", Codes({2, 0x14, 1, 0x10, 0})}}});
  auto shapes = tvxParseShapeFile(file);
  ASSERT_EQ(shapes.size(), 2u);
  // The name is dropped, while the closing zero stays part of the codes.
  EXPECT_EQ(shapes[1], Codes({0x10, 0}));
  EXPECT_EQ(shapes[130], Codes({2, 0x14, 1, 0x10, 0}));
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"index past the end", file.substr(0, file.size() - 3)},
      {"no signature end", file.substr(0, 10)},
      {"a font's layout", ShapeFile({{1, {"A", Codes({0x10, 0})}}}, "test unifont 1.0\r\n")},
      {"empty", ""},
  };
  // One bad entry refuses the whole file: with three bytes cut off only TRACK1 is incomplete, but
  // DOT isn't returned either.
  for (const auto& r : refused) EXPECT_TRUE(tvxParseShapeFile(r.bytes).empty()) << r.name;
}

TEST(ShapeFile, ThePenDrawsEachCode) {
  const struct {
    const char* name;
    // In a vector byte the high digit is the length and the low digit one of 16 directions,
    // counter-clockwise from the right. The length is measured along the longer axis: 0x1B from
    // (2,1) moves by (-0.5,-1) to (1.5,0). Scale factors build on each other: times 3, then
    // divided by 2, turns a unit into 1.5.
    std::string codes;
    // Each stroke is one unbroken run of the pen. A move with the pen up, or a return to a pushed
    // point, starts another.
    Strokes strokes;
  } cases[] = {
      {"vectors in four directions", Codes({0x20, 0x24, 0x28, 0x2C, 0}), {{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}}},
      {"oblique ones on the square", Codes({0x21, 0x1B, 0}), {{{0, 0}, {2, 1}, {1.5, 0}}}},
      {"pen up and down", Codes({0x10, 2, 0x10, 1, 0x10, 0}), {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
      {"scaled up, then down", Codes({4, 3, 0x10, 3, 2, 0x10, 0}), {{{0, 0}, {3, 0}, {4.5, 0}}}},
      {"back to a pushed point", Codes({5, 0x10, 6, 0x14, 0}), {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}}},
      {"a displacement", Codes({8, 3, 0xFC, 0}), {{{0, 0}, {3, -4}}}},
      {"displacements to (0,0)", Codes({9, 1, 1, 2, 0, 0, 0, 0x10, 0}), {{{0, 0}, {1, 1}, {3, 1}, {4, 1}}}},
      {"the rest after the end", Codes({0x10, 0, 0x14}), {{{0, 0}, {1, 0}}}},
      {"a vertical text's command skipped", Codes({14, 0x10, 0x14, 0}), {{{0, 0}, {0, 1}}}},
      {"a subshape", Codes({7, 1, 0x14, 0}), {{{0, 0}, {1, 0}, {1, 1}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Shape 1, a unit step to the right, is there for the case that calls a subshape; the case
    // itself is always shape 2.
    Strokes got = tvxShapeStrokes({{1, Codes({0x10, 0})}, {2, c.codes}}, 2);
    ASSERT_EQ(got.size(), c.strokes.size());
    for (std::size_t s = 0; s < got.size(); ++s) {
      ASSERT_EQ(got[s].size(), c.strokes[s].size()) << s;
      for (std::size_t k = 0; k < got[s].size(); ++k) {
        EXPECT_NEAR(got[s][k].x, c.strokes[s][k].x, 1e-12) << s << "," << k;
        EXPECT_NEAR(got[s][k].y, c.strokes[s][k].y, 1e-12) << s << "," << k;
      }
    }
  }
}

// Arcs end where their codes say, turning the way their sign says, on their radius all along.
TEST(ShapeFile, ArcsRunOnTheirCircles) {
  const struct {
    const char* name;
    // In an octant arc's last byte the high digit is the starting octant, the low digit the number
    // of octants, with 0 for a full circle, and the top bit means clockwise. So 0x22 starts at the
    // top and turns a quarter to the left. A bulge of 127 is a half circle.
    std::string codes;
    AcGePoint2d centre, end;
    double r;
    double side;  // where the arc passes: +1 above the start's y, -1 below
  } cases[] = {
      {"half a circle, counter-clockwise", Codes({10, 2, 0x04, 0}), {-2, 0}, {-4, 0}, 2, 1},
      {"half a circle, clockwise", Codes({10, 2, 0x84, 0}), {-2, 0}, {-4, 0}, 2, -1},
      {"a full circle", Codes({10, 1, 0x20, 0}), {0, -1}, {0, 0}, 1, -1},
      {"a quarter from two octants on", Codes({11, 0, 0, 0, 3, 0x22, 0}), {0, -3}, {-3, -3}, 3, -1},
      {"a bulge of a half circle", Codes({12, 4, 0, 127, 0}), {2, 0}, {4, 0}, 2, -1},
      {"bulges back to the start", Codes({13, 4, 0, 127, 0xFC, 0, 127, 0, 0, 0}), {2, 0}, {0, 0}, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strokes got = tvxShapeStrokes({{5, c.codes}}, 5);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_GT(got[0].size(), 4u);
    EXPECT_NEAR(got[0].back().x, c.end.x, 1e-9);
    EXPECT_NEAR(got[0].back().y, c.end.y, 1e-9);
    // Zero is the y at which the pen starts in every case.
    double lowest = 0, highest = 0;
    for (const AcGePoint2d& p : got[0]) {
      EXPECT_NEAR(std::hypot(p.x - c.centre.x, p.y - c.centre.y), c.r, 1e-9);
      lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
    }
    // End point and radius can't tell the two half circles apart, as both end at (-4,0); the side
    // they pass on can. The 0.99 allows for points that straddle the very top or bottom.
    EXPECT_GT(c.side > 0 ? highest : -lowest, c.r * 0.99);
  }
}

TEST(ShapeFile, UnknownAndSelfHoldingShapes) {
  EXPECT_TRUE(tvxShapeStrokes({{1, Codes({0x10, 0})}}, 2).empty());
  Strokes loop = tvxShapeStrokes({{3, Codes({0x10, 7, 3, 0})}}, 3);  // holds itself: drawn a few times
  ASSERT_EQ(loop.size(), 1u);
  EXPECT_GT(loop[0].size(), 2u);
  EXPECT_LT(loop[0].size(), 20u);
  // One that calls itself many times over ends all the same, after a bounded amount of drawing.
  std::string bushy = Codes({0x10});
  // Fifty calls per level grow too fast for a depth limit alone: four levels would already make
  // 50^4 = 6,250,000 calls.
  for (int i = 0; i < 50; ++i) bushy += Codes({7, 4});
  Strokes drawn = tvxShapeStrokes({{4, bushy + Codes({0})}}, 4);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_GT(drawn[0].size(), 1000u);
  // A stroke of n vectors has n + 1 points, so this allows 100,000 vectors.
  EXPECT_LE(drawn[0].size(), 100001u);
}

}  // namespace
