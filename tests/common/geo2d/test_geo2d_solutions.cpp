// Plane geometry: solution lists and the choice of one solution.
#include <vector>

#include "geo2d_choice.h"
#include "geo2d_test_util.h"

namespace {

using Geo2dMarks = Geo2dTest;
using Geo2dNearest = Geo2dTest;
using Geo2dOptionForms = Geo2dTest;
using Geo2dSolutionList = Geo2dTest;

TEST_F(Geo2dSolutionList, RemoveDuplicateCirclesKeepsOrder) {
  struct Row {
    std::vector<Geo2d_Circle> in, out;
  } rows[] = {
      {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}}},
      {{{0, 0, 1}, {1e-8, 0, 1}, {0, 0, 1.5}}, {{0, 0, 1}, {0, 0, 1.5}}},
      {{{0, 0, 1}, {2, 0, 1}, {0, 0, 1}, {2, 0, 1}, {3, 0, 1}}, {{0, 0, 1}, {2, 0, 1}, {3, 0, 1}}},
      {{}, {}},
  };
  for (Row& r : rows) {
    Geo2d_Tolerance = 1e-7;
    int n = int(r.in.size());
    Geo2d_RemoveDuplicateCircles(&n, r.in.data());
    ASSERT_EQ(n, int(r.out.size()));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Near(r.in[i], r.out[i]));
  }
}

TEST_F(Geo2dSolutionList, RemoveEqualCircles) {
  Geo2d_Circle c[] = {{0, 0, 1}, {2, 0, 1}, {0, 0, 1 + 1e-8}, {0, 0, 2}};
  int n = 4;
  Geo2d_RemoveEqualCircles(0, 0, 1, &n, c);
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(Near(c[0], {2, 0, 1}));
  EXPECT_TRUE(Near(c[1], {0, 0, 2}));
}

TEST_F(Geo2dMarks, SideMarks) {
  Geo2d_Point pts[] = {{0, 5}, {0, -5}, {3, 0}, {-3, 0}, {1, 0}};
  struct Row {
    Geo2d_Line ref;
    wchar_t letter;
    std::vector<int> flags;
  } rows[] = {
      {Line(0, -1, 0), L'A', {1, 0, 0, 0, 0}},
      {Line(0, -1, 0), L'B', {0, 1, 0, 0, 0}},
      // A vertical reference: the upward form does not turn its normal, so "above" is the side the
      // normal (-1, 0) points to, here x < 1.
      {Line(-1, 0, 1), L'A', {1, 1, 0, 1, 0}},
      {Line(-1, 0, 1), L'B', {0, 0, 1, 0, 0}},
      {Line(-1, 0, 1), L'R', {0, 0, 1, 0, 0}},
      {Line(-1, 0, 1), L'L', {1, 1, 0, 1, 0}},
  };
  for (const Row& r : rows) {
    int flags[5] = {7, 7, 7, 7, 7};
    ASSERT_EQ(Geo2d_MarkPointsBySide(5, pts, r.letter, r.ref, flags), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(flags[i], r.flags[i]) << char(r.letter) << " " << i;
  }
  // A point on the reference line within the tolerance is marked by no letter.
  Geo2d_Point on[] = {{4, 5e-8}};
  for (wchar_t l : {L'A', L'B', L'L', L'R'}) {
    int f[1] = {7};
    ASSERT_EQ(Geo2d_MarkPointsBySide(1, on, l, Line(0, 1, 0), f), 1);
    EXPECT_EQ(f[0], 0);
  }
  int f[5];
  EXPECT_EQ(Geo2d_MarkPointsBySide(5, pts, L'I', Line(0, 1, 0), f), 0);
  EXPECT_EQ(Geo2d_MarkPointsBySide(5, pts, L'A', Line(0, 0, 1), f), 0);
  // The letter is tested first, also for an empty list.
  EXPECT_EQ(Geo2d_MarkPointsBySide(0, pts, L'Z', Line(0, 1, 0), f), 0);

  Geo2d_Circle circles[] = {{0, 5, 100}, {0, -5, 1}};
  ASSERT_EQ(Geo2d_MarkCirclesBySide(2, circles, L'A', Line(0, 1, 0), f), 1);
  EXPECT_EQ(f[0], 1);
  EXPECT_EQ(f[1], 0);
}

TEST_F(Geo2dMarks, TangencyMarks) {
  // Given circle (0, 0, 2): one solution inside it, one enclosing it, one outside, one not touching.
  Geo2d_Circle c[] = {{1, 0, 1}, {1, 0, 3}, {3, 0, 1}, {5, 0, 1}};
  struct Row {
    wchar_t letter;
    std::vector<int> flags;
  } rows[] = {{L'I', {1, 0, 0, 0}}, {L'J', {0, 1, 0, 0}}, {L'O', {0, 0, 1, 0}}};
  for (const Row& r : rows) {
    int f[4];
    ASSERT_EQ(Geo2d_MarkCirclesByTangency(4, c, r.letter, 0, 0, 2, f), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f[i], r.flags[i]) << char(r.letter) << " " << i;
  }
  int f[4];
  EXPECT_EQ(Geo2d_MarkCirclesByTangency(4, c, L'A', 0, 0, 2, f), 0);
  // The letter is only examined with an element.
  EXPECT_EQ(Geo2d_MarkCirclesByTangency(0, c, L'A', 0, 0, 2, f), 1);
}

TEST_F(Geo2dMarks, ExtremeAndRadiusPicks) {
  Geo2d_Circle c[] = {{0, 2, 1}, {5, 2, 3}, {-1, -4, 2}, {3, 0, 0.5}};
  struct Row {
    wchar_t letter;
    int picked;
    bool by_radius;
  } rows[] = {{L'A', 0, false}, {L'B', 2, false}, {L'L', 2, false},
              {L'R', 1, false}, {L'L', 1, true},  {L'S', 3, true}};
  for (const Row& r : rows) {
    int f[4] = {7, 7, 7, 7};
    int ok = r.by_radius ? Geo2d_PickCircleByRadius(4, c, r.letter, f)
                         : Geo2d_PickExtremeCircle(4, c, r.letter, f);
    ASSERT_EQ(ok, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f[i], i == r.picked) << char(r.letter) << " " << i;
  }
  int f[4];
  EXPECT_EQ(Geo2d_PickExtremeCircle(4, c, L'S', f), 0);
  EXPECT_EQ(Geo2d_PickCircleByRadius(4, c, L'A', f), 0);
  EXPECT_EQ(Geo2d_PickExtremeCircle(0, c, L'S', f), 1);
}

TEST_F(Geo2dMarks, LinesByTouchSide) {
  // Tangents of the circle (1, 1, 1): y = 2, y = 0, x = 0, x = 2.
  Geo2d_Line l[] = {Line(0, 1, -2), Line(0, 1, 0), Line(1, 0, 0), Line(1, 0, -2)};
  struct Row {
    wchar_t letter;
    int flagged;
  } rows[] = {{L'A', 0}, {L'B', 1}, {L'L', 2}, {L'R', 3}};
  for (const Row& r : rows) {
    int f[4];
    ASSERT_EQ(Geo2d_MarkLinesByTouchSide(4, l, r.letter, 1, 1, 1, f), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f[i], i == r.flagged) << char(r.letter) << " " << i;
  }
  int f[4];
  EXPECT_EQ(Geo2d_MarkLinesByTouchSide(4, l, L'O', 1, 1, 1, f), 0);
}

TEST_F(Geo2dNearest, ScoresAndTies) {
  Geo2d_Circle c[] = {{0, 0, 1}, {0, 0, 2}};
  Geo2d_Point ref[] = {{1.5, 0}};
  EXPECT_EQ(Geo2d_NearestCircle(2, c, 1, ref), 0);  // scores 1.25 and 1.75
  Geo2d_Point ref2[] = {{1.9, 0}};
  EXPECT_EQ(Geo2d_NearestCircle(2, c, 1, ref2), 1);
  EXPECT_EQ(Geo2d_NearestCircle(0, c, 1, ref), -1);
  EXPECT_EQ(Geo2d_NearestCircle(2, c, 0, ref), -1);

  Geo2d_Circle centres[] = {{0, 0, 9}, {3, 0, 1}, {3, 0, 5}};
  Geo2d_Point r3[] = {{2, 0}, {4, 0}};
  EXPECT_EQ(Geo2d_NearestCentre(3, centres, 2, r3), 1);  // tie between 1 and 2 goes to the lower index

  Geo2d_Point pts[] = {{0, 0}, {1, 1}, {1, 1}};
  EXPECT_EQ(Geo2d_NearestPoint(3, pts, 1, r3), 1);

  Geo2d_Line lines[] = {Line(0, 1, 0), Line(1, 0, -2), Line(0, 0, 1)};
  EXPECT_EQ(Geo2d_NearestLine(2, lines, 2, r3), 0);   // y = 0 passes through both points
  EXPECT_EQ(Geo2d_NearestLine(3, lines, 2, r3), -1);  // a line with no distance
}

// Filter and pick: one passing solution is the result, of two the extreme letter chooses, three
// or none give no result; a bad letter in a mark fails the form.
TEST_F(Geo2dOptionForms, FilterAndPick) {
  const Geo2d_Circle given{0, 0, 2};
  struct Row {
    std::vector<Geo2d_Circle> solutions;
    wchar_t tangency, extreme;
    int result;
    std::vector<Geo2d_Circle> want;
  } rows[] = {
      // three touch the given circle from outside
      {{{3, 0, 1}, {0, 3, 1}, {-3, 0, 1}}, L'O', L'A', 1, {}},
      {{{3, 0, 1}, {0, 3, 1}, {-3, 0, 1}, {0, 1, 3}}, L'O', L'A', 1, {}},
      {{{3, 0, 1}, {0, 3, 1}, {0, 1, 3}}, L'O', L'A', 1, {{0, 3, 1}}},
      {{{3, 0, 1}, {0, 3, 1}, {0, 1, 3}}, L'O', L'L', 1, {{0, 3, 1}}},
      {{{3, 0, 1}, {0, 3, 1}, {0, 1, 3}}, L'J', L'Z', 1, {{0, 1, 3}}},  // one passes: no pick
      {{{3, 0, 1}, {0, 3, 1}, {0, 1, 3}}, L'I', L'A', 1, {}},
      {{{3, 0, 1}, {0, 3, 1}, {0, 1, 3}}, L'O', L'Z', 0, {}},
      {{{3, 0, 1}}, L'Q', L'A', 0, {}},
  };
  for (const Row& r : rows) {
    geo2d_detail::CircleChoice choice(int(r.solutions.size()), r.solutions.data());
    int n = 9;
    Geo2d_Circle out[8];
    int result = choice.Tangency(r.tangency, given) ? choice.Pick(r.extreme, &n, out) : 0;
    EXPECT_EQ(result, r.result) << char(r.tangency) << char(r.extreme);
    if (result == 0) continue;
    ASSERT_EQ(n, int(r.want.size()));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Near(out[i], r.want[i]));
  }
}

}  // namespace
