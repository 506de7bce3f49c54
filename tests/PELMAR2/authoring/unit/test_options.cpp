// Option letters and the element relations they and the steps rely on.
#include <cmath>

#include "crendal_fixture.h"
#include "def_options.h"
#include "def_relations.h"

namespace crendaltest {
namespace {

TEST(Letters, TangencyOfAnOperandCircle) {
  struct Case {
    Geo2d_Circle d, k;
    wchar_t letter;
  };
  const Case cases[] = {
      {{0, 0, 5}, {5, 0, 10}, L'I'},   // the defined circle inside the operand
      {{0, 0, 10}, {5, 0, 5}, L'J'},   // the operand inside the defined circle
      {{0, 0, 5}, {15, 0, 10}, L'O'},  // side by side
      {{0, 0, 5}, {15 + 1e-7, 0, 10}, L'O'},
      {{0, 0, 5}, {15.01, 0, 10}, 0},  // touches in no way
      {{0, 0, 5}, {3, 0, 1}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Def_TangencyLetter(c.d, c.k), c.letter) << c.k.x << " " << c.k.r;
}

TEST(Letters, SideOfAPointFromAStraight) {
  struct Case {
    Geo2d_Point q, t1, t2;
    wchar_t letter;
  };
  const Case cases[] = {
      // A horizontal straight below the origin and one above: the same letters.
      {{0, 0}, {-10, -5}, {10, -5}, L'A'},
      {{0, -9}, {-10, -5}, {10, -5}, L'B'},
      {{0, 0}, {10, 5}, {-10, 5}, L'B'},
      {{0, 9}, {10, 5}, {-10, 5}, L'A'},
      // Vertical straights: left and right.
      {{9, 0}, {5, -1}, {5, 1}, L'R'},
      {{0, 0}, {5, -1}, {5, 1}, L'L'},
      {{-9, 0}, {-5, 1}, {-5, -1}, L'L'},
      // A point on the straight takes the normal's letter; an exactly diagonal normal is vertical.
      {{5, 0}, {5, -1}, {5, 1}, L'R'},
      {{10, 10}, {10, 0}, {0, 10}, L'A'},
      {{0, 0}, {10, 0}, {0, 10}, L'B'},
      {{0, 0}, {1, 1}, {1, 1}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Def_SideLetter(c.q, c.t1, c.t2), c.letter) << c.q.x << "," << c.q.y << " from " << c.t1.x << ","
                                                          << c.t1.y;
}

TEST(Letters, PositionAmongTheRemainingSolutions) {
  const double h = 12, k = 5 / std::sqrt(2.0), t = 12 / std::sqrt(2.0), s19 = std::sqrt(0.19);
  struct Case {
    const wchar_t* function;
    DefShape defined;
    std::vector<DefShape> operands;
    const wchar_t* letters;
  };
  const Case cases[] = {
      // Two circles of radius 13 through (-5, 0) and (5, 0): stacked vertically.
      {L"CPPR", Def_CircleShape(0, h, 13), {Def_PointShape(-5, 0), Def_PointShape(5, 0)}, L"A"},
      {L"CPPR", Def_CircleShape(0, -h, 13), {Def_PointShape(-5, 0), Def_PointShape(5, 0)}, L"B"},
      // Side by side.
      {L"CPPR", Def_CircleShape(h, 0, 13), {Def_PointShape(0, -5), Def_PointShape(0, 5)}, L"R"},
      {L"CPPR", Def_CircleShape(-h, 0, 13), {Def_PointShape(0, -5), Def_PointShape(0, 5)}, L"L"},
      // At exactly 45 degrees the vertical letter is written.
      {L"CPPR", Def_CircleShape(t, t, 13), {Def_PointShape(-k, k), Def_PointShape(k, -k)}, L"A"},
      {L"CPPR", Def_CircleShape(-t, -t, 13), {Def_PointShape(-k, k), Def_PointShape(k, -k)}, L"B"},
      // A single solution still writes A.
      {L"CPPR", Def_CircleShape(0, 0, 5), {Def_PointShape(-5, 0), Def_PointShape(5, 0)}, L"A"},
      // The two intersections of two circles, and of a straight and a circle.
      {L"PCC", Def_PointShape(0, 3), {Def_CircleShape(-4, 0, 5), Def_CircleShape(4, 0, 5)}, L"A"},
      {L"PCC", Def_PointShape(0, -3), {Def_CircleShape(-4, 0, 5), Def_CircleShape(4, 0, 5)}, L"B"},
      {L"PSC", Def_PointShape(-5, 0), {Def_StraightShape(-9, 0, 9, 0), Def_CircleShape(0, 0, 5)}, L"L"},
      {L"PSC", Def_PointShape(0, 5), {Def_StraightShape(0, -1, 0, 1), Def_CircleShape(0, 0, 5)}, L"A"},
      // Size: the smaller or the larger of the circles centred on P touching C.
      {L"CPC", Def_CircleShape(0, 0, 3), {Def_PointShape(0, 0), Def_CircleShape(5, 0, 2)}, L"S"},
      {L"CPC", Def_CircleShape(0, 0, 7), {Def_PointShape(0, 0), Def_CircleShape(5, 0, 2)}, L"L"},
      // Tangency then position; sides; the direction from a circle's centre to a straight.
      {L"CPCR", Def_CircleShape(0, 4, 5), {Def_PointShape(-3, 0), Def_CircleShape(0, 14, 5)}, L"OR"},
      {L"CSSR", Def_CircleShape(3, 3, 3), {Def_StraightShape(-9, 0, 9, 0), Def_StraightShape(0, -9, 0, 9)}, L"AR"},
      {L"CSSS",
       Def_CircleShape(3, 3, 3),
       {Def_StraightShape(-9, 0, 9, 0), Def_StraightShape(0, -9, 0, 9), Def_StraightShape(6, -9, 6, 9)},
       L"ARL"},
      {L"SCA", Def_StraightShape(-9, 5, 9, 5), {Def_CircleShape(0, 0, 5)}, L"A"},
      {L"SPC", Def_StraightShape(5, -9, 5, 9), {Def_PointShape(5, 9), Def_CircleShape(0, 0, 5)}, L"R"},
      // Straight above a large circle both touching points lie above its centre: the letters still
      // tell the two tangents apart, by the side of the line from the point to the centre.
      {L"SPC", Def_StraightShape(0, 10, s19 * 9, 8.1), {Def_PointShape(0, 10), Def_CircleShape(0, 0, 9)}, L"R"},
      {L"SPC", Def_StraightShape(0, 10, -s19 * 9, 8.1), {Def_PointShape(0, 10), Def_CircleShape(0, 0, 9)}, L"L"},
      {L"SCC",
       Def_StraightShape(-9, 5, 9, 5),
       {Def_CircleShape(0, 0, 5), Def_CircleShape(20, 10, 5)},
       L"AB"},
      {L"SSD", Def_StraightShape(-9, 5, 9, 5), {Def_StraightShape(-9, 0, 9, 0)}, L"A"},
      {L"CPR", Def_CircleShape(0, 0, 5), {Def_PointShape(0, 0)}, L""},
  };
  for (const Case& c : cases) {
    std::wstring letters;
    ASSERT_EQ(Def_LettersFor(c.function, c.defined, c.operands, &letters), kDefOk) << tvx_to_utf8(c.function);
    EXPECT_EQ(letters, c.letters) << tvx_to_utf8(c.function) << " " << c.defined.c.x << "," << c.defined.c.y;
  }
  // A circle that does not touch its operand cannot be recorded.
  std::wstring letters;
  EXPECT_EQ(Def_LettersFor(L"CPCR", Def_CircleShape(0, 4, 5), {Def_PointShape(-3, 0), Def_CircleShape(0, 20, 5)},
                           &letters),
            kDefError);
}

// Two circles touching three circles from outside, stacked: the upper one gets O, O, O and A.
TEST_F(ModelTest, CircleTouchingThreeCirclesFromOutside) {
  const double r = 5;
  const double r3 = std::sqrt(30.0 * 30 + 25) - r;
  CircleItem* c1 = Circle(-12, 0, 8);
  CircleItem* c2 = Circle(12, 0, 8);
  CircleItem* c3 = Circle(30, 0, r3);
  for (int i = 0; i < 2; ++i) {
    CircleItem* c = Circle(0, i == 0 ? 5 : -5, r);
    ASSERT_EQ(Def_WriteRecord(L"CCCC", Group(L'C', c), {{L'C', c1}, {L'C', c2}, {L'C', c3}}), kDefOk);
    EXPECT_EQ(Def_FindRecordOfItem({L'C', c})->letters, i == 0 ? L"OOOA" : L"OOOB");
  }
}

TEST(Relations, IncidenceAndTangencyWithTheirTolerances) {
  Geo2d_Line line = {0, 1, 0, 0};  // y = 0
  EXPECT_TRUE(Def_PointOnLine(5, 1e-8, line));
  EXPECT_FALSE(Def_PointOnLine(5, 1e-6, line));

  PointItem centre, on, off;
  centre.x = 0, centre.y = 0;
  on.x = 10, on.y = 0;
  off.x = 10.001, off.y = 0;
  CircleItem c;
  c.centre = &centre;
  c.r = 10;
  EXPECT_TRUE(Def_PointOnCircle(&on, &c));
  EXPECT_FALSE(Def_PointOnCircle(&off, &c));

  struct Case {
    double distance;
    bool tangent;
  };
  for (const Case& k : {Case{5, true}, Case{15, true}, Case{12, false}, Case{5 + 1e-7, true}, Case{5.01, false}}) {
    PointItem other;
    other.x = k.distance, other.y = 0;
    CircleItem small;
    small.centre = &other;
    small.r = 5;
    EXPECT_EQ(Def_ElementTangentToCircle({L'C', &small}, &c), k.tangent) << k.distance;
  }
  PointItem a, b;
  a.x = -20, a.y = 10, b.x = 20, b.y = 10;
  StraightItem s;
  s.p1 = &a, s.p2 = &b;
  EXPECT_TRUE(Def_StraightTangentToCircle(&s, &c));
  b.y = 10.1;
  EXPECT_FALSE(Def_StraightTangentToCircle(&s, &c));
}

TEST(Relations, SegmentAndArcIntersections) {
  const double pi = 3.141592653589793;
  // An arc from 350 to 10 degrees holds 0 degrees, not 180.
  EXPECT_TRUE(Def_WithinArc(5, 0, 0, 0, 350 * pi / 180, 10 * pi / 180));
  EXPECT_FALSE(Def_WithinArc(-5, 0, 0, 0, 350 * pi / 180, 10 * pi / 180));
  EXPECT_TRUE(Def_WithinArc(-5, 0, 0, 0, 10 * pi / 180, 350 * pi / 180));

  struct Case {
    double a1[2], a2[2], b1[2], b2[2];
    int count;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 1},
      {{0, 0}, {10, 0}, {12, -5}, {12, 5}, 0},  // beyond the end of one segment
      {{0, 0}, {10, 0}, {10, 0}, {10, 5}, 1},   // meeting at an end point
      {{0, 0}, {10, 0}, {20, 0}, {30, 0}, 0},   // the same infinite line
      {{0, 0}, {0, 0}, {20, 0}, {30, 0}, -1},   // no line
  };
  for (const Case& c : cases) {
    int n = -7;
    Geo2d_Point p[1];
    int rc = Def_IntersectSegments(c.a1, c.a2, c.b1, c.b2, &n, p);
    if (c.count < 0) {
      EXPECT_EQ(rc, 0);
      continue;
    }
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(n, c.count) << c.b1[0];
  }
  // A segment crossing a circle twice, the arc of its upper half once at most.
  double a1[2] = {-10, 3}, a2[2] = {10, 3};
  Geo2d_Point p[2];
  int n = 0;
  ASSERT_EQ(Def_IntersectSegmentCircle(a1, a2, 0, 0, 5, &n, p), 1);
  EXPECT_EQ(n, 2);
  ASSERT_EQ(Def_IntersectSegmentArc(a1, a2, 0, 0, 5, 0, pi / 2, &n, p), 1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(p[0].x, 4, 1e-9);
  ASSERT_EQ(Def_IntersectSegmentArc(a1, a2, 0, 0, 5, pi, 3 * pi / 2, &n, p), 1);
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace crendaltest
