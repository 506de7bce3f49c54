// Region bodies in the modeler's text and binary forms: what is written comes back exactly (points,
// bulges bit for bit, the loops' own order and winding), and a body written the way other programs
// write one (coedges mixed, a hole as one closed circular edge) reads as loops.
#include <gtest/gtest.h>

#include <cmath>

#include "db/region_body.h"

namespace {
AcDbRegion::Loop MakeLoop(std::vector<AcGePoint3d> pts, std::vector<double> bulges) {
  AcDbRegion::Loop l;
  l.vertices = std::move(pts);
  l.bulges = std::move(bulges);
  return l;
}

struct ShapeCase {
  const char* name;
  TvxRegionShape shape;
};

std::vector<ShapeCase> Shapes() {
  AcGeVector3d tilted = AcGeVector3d(1, 2, 3).normal();
  AcGeVector3d u = tilted.perpVector().normal(), v = tilted.crossProduct(u);
  AcGePoint3d o(5, -7, 2);
  return {
      {"square", {AcGeVector3d::kZAxis, {MakeLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 0, 0, 0})}}},
      // Wound clockwise: walked backwards in the body, back as stored.
      {"clockwise outline with arcs",
       {AcGeVector3d::kZAxis,
        {MakeLoop({{0, 0, 0}, {0, 25, 0}, {40, 25, 0}, {40, 0, 0}}, {0, -0.41421356237309503, 2.5, 1e-7})}}},
      {"circle as two halves", {AcGeVector3d::kZAxis, {MakeLoop({{17, 12, 0}, {7, 12, 0}}, {1, 1})}}},
      // A hole wound the same way as its outline.
      {"plate with a hole",
       {AcGeVector3d::kZAxis,
        {MakeLoop({{0, 0, 0}, {40, 0, 0}, {40, 25, 0}, {0, 25, 0}}, {0, 0.5, 0, 0}),
         MakeLoop({{10, 5, 0}, {20, 5, 0}, {20, 15, 0}}, {0.2, -0.7, 0})}}},
      {"tilted plane",
       {tilted,
        {MakeLoop({o, o + u * 3.3, o + u * 3.3 + v * 1.7, o + v * 1.7}, {0.123456789, 0, -0.987654321, 0})}}},
  };
}

void ExpectSame(const TvxRegionShape& a, const TvxRegionShape& b) {
  EXPECT_TRUE(a.normal.isEqualTo(b.normal, AcGeTol()));
  ASSERT_EQ(a.loops.size(), b.loops.size());
  for (size_t k = 0; k < a.loops.size(); ++k) {
    ASSERT_EQ(a.loops[k].vertices.size(), b.loops[k].vertices.size()) << "loop " << k;
    for (size_t i = 0; i < a.loops[k].vertices.size(); ++i) {
      EXPECT_EQ(a.loops[k].vertices[i].x, b.loops[k].vertices[i].x) << "loop " << k << " vertex " << i;
      EXPECT_EQ(a.loops[k].vertices[i].y, b.loops[k].vertices[i].y) << "loop " << k << " vertex " << i;
      EXPECT_EQ(a.loops[k].vertices[i].z, b.loops[k].vertices[i].z) << "loop " << k << " vertex " << i;
      EXPECT_EQ(a.loops[k].bulges[i], b.loops[k].bulges[i]) << "loop " << k << " vertex " << i;
    }
  }
}
}  // namespace

TEST(RegionBody, BothFormsGiveTheLoopsBackExactly) {
  for (const ShapeCase& c : Shapes()) {
    SCOPED_TRACE(c.name);
    TvxRegionShape text, binary;
    ASSERT_TRUE(tvxRegionFromSatLines(tvxRegionSatLines(c.shape), text));
    ExpectSame(c.shape, text);
    ASSERT_TRUE(tvxRegionFromSab(tvxRegionSab(c.shape), binary));
    ExpectSame(c.shape, binary);
  }
}

// Bulges of every size come back bit for bit from the arc's edge parameters.
TEST(RegionBody, ArcBulgesSurviveTheirEdgeParameters) {
  std::vector<double> bulges;
  for (double b = 1e-9; b < 50; b *= 1.37) bulges.push_back(b);
  for (double b : {0.1, 1.0 / 3, 0.5, 0.9999999999999999, 1.0000000000000002, 7.0})
    bulges.push_back(b);
  for (double b : bulges) {
    TvxRegionShape s{AcGeVector3d::kZAxis, {MakeLoop({{0, 0, 0}, {3, 1, 0}}, {b, -b})}};
    TvxRegionShape back;
    ASSERT_TRUE(tvxRegionFromSab(tvxRegionSab(s), back)) << b;
    ASSERT_EQ(back.loops.size(), 1u);
    EXPECT_EQ(back.loops[0].bulges[0], b);
    EXPECT_EQ(back.loops[0].bulges[1], -b);
  }
}

// Another writer's body: a 10 x 10 square face whose last coedge runs against its edge, and a round
// hole of radius 2 at (5,5) made of one closed circular edge walked clockwise (halved into two arcs).
TEST(RegionBody, BodiesOfOtherWritersReadAsLoops) {
  std::vector<std::string> lines = {
      "700 0 1 0 ",
      "@5 other @12 ACIS 7.00 NT @24 Thu Jan 01 00:00:00 2026 ",
      "1 9.9999999999999995e-007 1e-010 ",
      "body $-1 -1 $-1 $1 $-1 $-1 #",
      "lump $-1 -1 $-1 $-1 $2 $0 #",
      "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #",
      "face $-1 -1 $-1 $-1 $5 $2 $-1 $4 forward double out #",
      "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #",
      "loop $-1 -1 $-1 $6 $7 $3 #",
      "loop $-1 -1 $-1 $-1 $11 $3 #",
      "coedge $-1 -1 $-1 $8 $10 $-1 $12 forward $5 $-1 #",
      "coedge $-1 -1 $-1 $9 $7 $-1 $13 forward $5 $-1 #",
      "coedge $-1 -1 $-1 $10 $8 $-1 $14 forward $5 $-1 #",
      "coedge $-1 -1 $-1 $7 $9 $-1 $15 reversed $5 $-1 #",
      "coedge $-1 -1 $-1 $11 $11 $-1 $16 reversed $6 $-1 #",
      "edge $-1 -1 $-1 $17 0 $18 10 $7 $22 forward @7 unknown #",
      "edge $-1 -1 $-1 $18 0 $19 10 $8 $23 forward @7 unknown #",
      "edge $-1 -1 $-1 $19 0 $20 10 $9 $24 forward @7 unknown #",
      "edge $-1 -1 $-1 $17 0 $20 10 $10 $25 forward @7 unknown #",
      "edge $-1 -1 $-1 $21 0 $21 6.2831853071795862 $11 $26 forward @7 unknown #",
      "vertex $-1 -1 $-1 $12 $27 #",
      "vertex $-1 -1 $-1 $13 $28 #",
      "vertex $-1 -1 $-1 $14 $29 #",
      "vertex $-1 -1 $-1 $15 $30 #",
      "vertex $-1 -1 $-1 $16 $31 #",
      "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #",
      "straight-curve $-1 -1 $-1 10 0 0 0 1 0 I I #",
      "straight-curve $-1 -1 $-1 10 10 0 -1 0 0 I I #",
      "straight-curve $-1 -1 $-1 0 0 0 0 1 0 I I #",
      "ellipse-curve $-1 -1 $-1 5 5 0 0 0 1 2 0 0 1 I I #",
      "point $-1 -1 $-1 0 0 0 #",
      "point $-1 -1 $-1 10 0 0 #",
      "point $-1 -1 $-1 10 10 0 #",
      "point $-1 -1 $-1 0 10 0 #",
      "point $-1 -1 $-1 7 5 0 #",
      "End-of-ACIS-data ",
  };
  TvxRegionShape s;
  ASSERT_TRUE(tvxRegionFromSatLines(lines, s));
  TvxRegionShape expected{AcGeVector3d::kZAxis,
                          {MakeLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 0, 0, 0}),
                           // Every coedge of the hole runs against its edge: it comes back the edge's way.
                           MakeLoop({{7, 5, 0}, {3, 5, 0}}, {1, 1})}};
  ExpectSame(expected, s);
}

TEST(RegionBody, DamagedBodiesAreRefused) {
  TvxRegionShape square = Shapes()[0].shape, out;
  std::vector<std::string> text = tvxRegionSatLines(square);
  std::string binary = tvxRegionSab(square);
  struct Case {
    const char* name;
    std::vector<std::string> text;
    std::string binary;
  };
  std::vector<std::string> dangling = text;
  dangling[4] = "lump $-1 -1 $-1 $-1 $99 $0 #";  // a shell that is not there
  std::vector<std::string> noBody(text.begin(), text.begin() + 3);
  noBody.push_back("End-of-ACIS-data ");
  const Case cases[] = {
      {"pointer past the records", dangling, binary.substr(0, binary.size() / 2)},
      {"no body", noBody, binary.substr(0, 20)},
      {"not a body at all", {"hello"}, "ACIS BinaryFile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(tvxRegionFromSatLines(c.text, out));
    EXPECT_FALSE(tvxRegionFromSab(c.binary, out));
  }
  // The file's character transform turns "A" into the caret the format escapes, and back.
  EXPECT_EQ(tvxSatTransform("ACIS 7.00"), "^\\VL hqoo");
  EXPECT_EQ(tvxSatTransform(tvxSatTransform("body $-1 @7 unknown #")), "body $-1 @7 unknown #");
}
