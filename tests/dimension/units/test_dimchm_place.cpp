// The geometry of a chamfer note: the leader's base and bend by position mode, the shapes of the
// three types, the extension of the chamfer line and the note text's transformation.
#include <gtest/gtest.h>

#include <cmath>

#include "dimchm_place.h"
#include "host.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class ChmPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
  // A 45° chamfer line from (0,0) to (2,2); arrow 2.5, shoulder 6, DIMEXE 1.25, DIMEXO 0.625.
  static ChmInputs Line45(int type, int mode) {
    ChmInputs in;
    in.start.set(0, 0, 0);
    in.end.set(2, 2, 0);
    in.type = type;
    in.mode = mode;
    in.arrow = 2.5;
    in.shoulder = 6;
    in.extBeyond = 1.25;
    in.extOffset = 0.625;
    return in;
  }
};

void ExpectPoint(const AcGePoint3d& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(ChmPlace, PositionModesAndTheSubLine) {
  const double r = std::sqrt(0.5);
  struct Case {
    const char* name;
    int mode;
    double cx, cy;
    bool slide, sub;
    double bx, by;  // base
  } cases[] = {
      {"auto, foot inside: the middle", kChmAuto, -10, 12, false, false, 1, 1},
      {"auto, foot beyond the end by more than DIMEXE", kChmAuto, 0, 20, true, true, 10, 10},
      {"auto, foot beyond the end by less than DIMEXE", kChmAuto, -2.5, 7, true, false, 2.25, 2.25},
      {"centre with the cursor beyond the end", kChmCentre, 0, 20, false, false, 1, 1},
      {"slide with the foot inside", kChmSlide, -9, 11, true, false, 1, 1},
      {"auto, foot beyond the start", kChmAuto, -20, 0, true, true, -10, -10},
  };
  for (const Case& c : cases) {
    ChmPlacement p;
    ASSERT_TRUE(Chm_Construct(Line45(1, c.mode), AcGePoint3d(c.cx, c.cy, 0), true, p)) << c.name;
    EXPECT_EQ(p.slide, c.slide) << c.name;
    EXPECT_EQ(p.subLine, c.sub) << c.name;
    ExpectPoint(p.base, c.bx, c.by, c.name);
    if (!c.slide) {
      // From the middle at right angles to the line, through the cursor's parallel.
      EXPECT_NEAR((p.bend.x - 1) + (p.bend.y - 1), 0.0, 1e-9) << c.name;
    } else if (p.base.distanceTo(AcGePoint3d(c.cx, c.cy, 0)) >= 5) {
      ExpectPoint(p.bend, c.cx, c.cy, c.name);
    }
  }
  // The sub-line beyond the end: from DIMEXE beyond (2,2) to DIMEXO beyond the foot (10,10).
  ChmPlacement p;
  ASSERT_TRUE(Chm_Construct(Line45(1, kChmAuto), AcGePoint3d(0, 20, 0), true, p));
  ExpectPoint(p.subStart, 2 + 1.25 * r, 2 + 1.25 * r, "sub-line start");
  ExpectPoint(p.subEnd, 10 + 0.625 * r, 10 + 0.625 * r, "sub-line end");
  // Beyond the start: from DIMEXE before (0,0) to DIMEXO before the foot.
  ASSERT_TRUE(Chm_Construct(Line45(1, kChmAuto), AcGePoint3d(-20, 0, 0), true, p));
  ExpectPoint(p.subStart, -1.25 * r, -1.25 * r, "sub-line start at S");
  ExpectPoint(p.subEnd, -10 - 0.625 * r, -10 - 0.625 * r, "sub-line end at S");
}

TEST_F(ChmPlace, AVerticalLineComparesHeights) {
  ChmInputs in = Line45(1, kChmAuto);
  in.start.set(5, 0, 0);
  in.end.set(5, 4, 0);
  ChmPlacement p;
  ASSERT_TRUE(Chm_Construct(in, AcGePoint3d(15, 3, 0), true, p));
  EXPECT_FALSE(p.slide);
  ExpectPoint(p.base, 5, 2, "middle");
  ASSERT_TRUE(Chm_Construct(in, AcGePoint3d(15, 9, 0), true, p));
  EXPECT_TRUE(p.slide);
  ExpectPoint(p.base, 5, 9, "foot");
  EXPECT_TRUE(p.subLine);
}

TEST_F(ChmPlace, TypesShapeTheLeaderAndTheTextSide) {
  const double r = std::sqrt(0.5);
  struct Case {
    const char* name;
    int type;
    double cx, cy;
    double vx, vy, px, py;
    int side;
    double angle;
  } cases[] = {
      // Left of the 45° line (upper left): type 1's shoulder goes left, the text ends before the bend.
      {"type 1 left", 1, -4, 6, -4, 6, -10, 6, 1, 0},
      // Type 2 turns the shoulder back to the right; the text starts after the bend.
      {"type 2 left", 2, -4, 6, -4, 6, 2, 6, 0, 0},
      // Right of the line: type 1 to the right.
      {"type 1 right", 1, 6, -4, 6, -4, 12, -4, 0, 0},
      // Too near (closer than twice the arrow): the bend moves to 2.5 arrows from the base.
      {"type 1 near", 1, 0.5, 1.5, 1 - 6.25 * r, 1 + 6.25 * r, 1 - 6.25 * r - 6, 1 + 6.25 * r, 1, 0},
      // Type 0 keeps at least arrow + shoulder; its text runs along the leader back towards the base.
      {"type 0 near", 0, 0.5, 1.5, 1 - 8.5 * r, 1 + 8.5 * r, 1 - 8.5 * r, 1 + 8.5 * r, 0, -kPi / 4},
      {"type 0 right", 0, 11, -9, 11, -9, 11, -9, 1, -kPi / 4},
  };
  for (const Case& c : cases) {
    ChmPlacement p;
    ASSERT_TRUE(Chm_Construct(Line45(c.type, kChmCentre), AcGePoint3d(c.cx, c.cy, 0), true, p)) << c.name;
    ExpectPoint(p.bend, c.vx, c.vy, c.name);
    ExpectPoint(p.shoulderEnd, c.px, c.py, c.name);
    EXPECT_EQ(p.side, c.side) << c.name;
    EXPECT_NEAR(std::remainder(p.angle - c.angle, 2 * kPi), 0.0, 1e-9) << c.name;
  }
}

TEST_F(ChmPlace, ALineWithoutLengthHasNoPlacementAndNoPreview) {
  ChmInputs in = Line45(1, kChmAuto);
  in.end = in.start;
  ChmPlacement p;
  EXPECT_FALSE(Chm_Construct(in, AcGePoint3d(5, 5, 0), true, p));
  ads_point anchor;
  int side = 0, flag = 9;
  double angle = 0;
  EXPECT_EQ(Chm_BuildPreviewList(in, AcGePoint3d(5, 5, 0), 2, 1, anchor, side, angle, flag), nullptr);
  EXPECT_EQ(flag, 0);
}

TEST_F(ChmPlace, PreviewListHoldsTheColourThenVectorPairs) {
  struct Case {
    int typePlusOne;
    double cx, cy;
    int points;
  } cases[] = {{1, -10, 12, 2}, {2, -10, 12, 4}, {3, -10, 12, 4}, {2, 0, 20, 6}};
  for (const Case& c : cases) {
    ads_point anchor;
    int side = 0, flag = 0;
    double angle = 0;
    resbuf* list = Chm_BuildPreviewList(Line45(0, kChmAuto), AcGePoint3d(c.cx, c.cy, 0), c.typePlusOne, 3, anchor,
                                        side, angle, flag);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(list->restype, RTSHORT);
    EXPECT_EQ(list->resval.rint, 3);
    int n = 0;
    for (resbuf* rb = list->rbnext; rb; rb = rb->rbnext) {
      EXPECT_EQ(rb->restype, RT3DPOINT);
      ++n;
    }
    EXPECT_EQ(n, c.points) << c.typePlusOne << " " << c.cx;
    acutRelRb(list);
  }
}

TEST_F(ChmPlace, TextTransformPutsTheTextOnTheShoulder) {
  auto apply = [](const double m[16], double x, double y, double out[2]) {
    out[0] = m[0] * x + m[1] * y + m[3];
    out[1] = m[4] * x + m[5] * y + m[7];
  };
  ads_point anchor = {10, 5, 0};
  double m[16], p[2];
  // Side 0: the text's origin h along the angle and k above it.
  Chm_TextTransform(anchor, 0.7, 0.625, kPi / 2, 4, 1, 0, m);
  apply(m, 0, 0, p);
  EXPECT_NEAR(p[0], 10 - 0.625, 1e-12);
  EXPECT_NEAR(p[1], 5 + 0.7, 1e-12);
  // Side 1: the text ends h before the anchor.
  Chm_TextTransform(anchor, 0.7, 0.625, 0, 4, 2, 1, m);
  apply(m, 4, 0, p);
  EXPECT_NEAR(p[0], 10 - 0.7, 1e-12);
  EXPECT_NEAR(p[1], 5.625, 1e-12);
  // Another type leaves the matrix alone.
  double keep[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  Chm_TextTransform(anchor, 0.7, 0.625, 0, 4, 5, 0, keep);
  EXPECT_EQ(keep[0], 2);
  EXPECT_EQ(keep[3], 0);
}

}  // namespace
