// The ordinate group's geometry: the points per side, the layout for a dragged position, the form
// of the dimension by direction, and the dimension variables copied as overrides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dimord.h"
#include "weld_fixture.h"

namespace {

// Feeds literal points and angles to the ordinate group's functions and compares what comes back.
// The side, layout and variant tests need no drawing; only the last test uses the fixture's
// database, whose header values it sets before the dimension takes its defaults. Points are
// compared as text built by P, so a wrong point and a wrong order both show as a differing string.
constexpr double kPi = 3.14159265358979323846;

// An empty list gives "", which is how the cases below state that a side has no points.
std::string Points(const std::vector<AcGePoint3d>& points) {
  std::string s;
  for (const AcGePoint3d& p : points) s += (s.empty() ? "" : " ") + P(p);
  return s;
}

// The distance that counts is the one along the direction, not the straight one. With angle 0,
// (10,0) and (10,20) both lie at 10, so the later pick is dropped as a duplicate although the
// points are 20 apart; (0,10) lies at 0 and belongs to neither side.
TEST(OrdLayout, SidesNearestFirstWithoutDuplicatesOrCrossLinePoints) {
  struct Case {
    const char* name;
    double angle;
    std::vector<AcGePoint3d> picked;
    std::string positive, negative;
  } cases[] = {
      {"both sides, nearest first", 0, {{30, 5, 0}, {-20, 0, 0}, {10, 0, 0}, {-5, 3, 0}}, "10,0 30,5", "-5,3 -20,0"},
      {"the same distance: the first picked stays", 0, {{10, 0, 0}, {10, 20, 0}}, "10,0", ""},
      {"on the cross line: dropped", 0, {{0, 10, 0}, {5, 0, 0}}, "5,0", ""},
      {"vertical", kPi / 2, {{3, 10, 0}, {0, -4, 0}}, "3,10", "0,-4"},
      // 180 degrees folds to 0: the sides are those of 0.
      {"folded direction", kPi, {{10, 0, 0}, {-10, 1, 0}}, "10,0", "-10,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AcGePoint3d> pos, neg;
    Ord_SortSides(AcGePoint3d(0, 0, 0), c.angle, c.picked, pos, neg);
    EXPECT_EQ(Points(pos), c.positive);
    EXPECT_EQ(Points(neg), c.negative);
  }
}

TEST(OrdLayout, ExtensionLinesEndAtTheDraggedLineAndTheDimensionLineLiesShort) {
  std::vector<AcGePoint3d> pos = {{10, 0, 0}, {30, 5, 0}}, neg = {{-20, 0, 0}};
  COrdLayout layout;
  // With direction 0 only the Y of the dragged point (7,40) counts: the dragged line is y = 40,
  // and the dimension line lies 1.25 nearer the origin, at 38.75.
  ASSERT_TRUE(Ord_ComputeLayout(AcGePoint3d(0, 0, 0), pos, neg, 0, AcGePoint3d(7, 40, 0), 1.25, true, layout));
  EXPECT_EQ(P(layout.x), "0,40");
  EXPECT_EQ(P(layout.n), "0,38.75");
  std::vector<std::string> ext, dim;
  for (const auto& [a, b] : layout.extLines) ext.push_back(P(a) + " " + P(b));
  for (const auto& [a, b] : layout.dimLines) dim.push_back(P(a) + " " + P(b));
  EXPECT_EQ(ext, (std::vector<std::string>{"10,0 10,40", "30,5 30,40", "-20,0 -20,40", "0,0 0,40"}));
  // Each side runs from its farthest point inward, piece by piece, and its last piece ends at N:
  // 30 to 10, 10 to 0, then -20 to 0.
  EXPECT_EQ(dim, (std::vector<std::string>{"30,38.75 10,38.75", "10,38.75 0,38.75", "-20,38.75 0,38.75"}));
  // Without the origin symbol the origin has no extension line; the pieces still end at N.
  ASSERT_TRUE(Ord_ComputeLayout(AcGePoint3d(0, 0, 0), pos, {}, 0, AcGePoint3d(7, -40, 0), 1.25, false, layout));
  EXPECT_EQ(layout.extLines.size(), 2u);
  // Dragged to the other side, the gap still points toward the origin: -40 + 1.25 = -38.75.
  EXPECT_EQ(P(layout.n), "0,-38.75");
  EXPECT_EQ(P(layout.dimLines.back().second), "0,-38.75");
}

TEST(OrdLayout, VariantByDirection) {
  struct Case {
    const char* name;
    double theta;
    bool x;
    double rotation;
    bool tolInText;
  } cases[] = {
      {"along X", 0, true, 0, false},
      {"along Y", kPi / 2, false, 0, false},
      {"along -Y", -kPi / 2, false, 0, false},
      {"30 degrees: Y axis turned by 60, tolerance in the text", kPi / 6, false, kPi / 3, true},
      {"-30 degrees: X axis turned by 30", -kPi / 6, true, kPi / 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COrdVariant v = Ord_ChooseVariant(c.theta);
    EXPECT_EQ(v.useXAxis, c.x);
    // Angles such as kPi / 3 are rounded quotients, so a tiny tolerance is allowed instead of
    // exact equality.
    EXPECT_NEAR(v.horizontalRotation, c.rotation, 1e-12);
    EXPECT_EQ(v.toleranceInText, c.tolInText);
  }
}

class OrdDimVars : public WeldDrawingTest {};

TEST_F(OrdDimVars, EveryHeaderVariableBecomesAnOverrideButTheLineTypes) {
  db_->setDimasz(4.0);
  db_->setDimscale(2.0);
  AcDbOrdinateDimension dim;
  dim.setDatabaseDefaults(db_);
  Ord_CopyDimVars(&dim);
  TvxDxfItem item;
  EXPECT_TRUE(tvxGetDimOverride(&dim, TvxDimVarSet::indexOfName(L"DIMASZ"), item));
  EXPECT_DOUBLE_EQ(item.v[0], 4.0);
  EXPECT_TRUE(tvxGetDimOverride(&dim, TvxDimVarSet::indexOfName(L"DIMSCALE"), item));
  EXPECT_DOUBLE_EQ(item.v[0], 2.0);
  // DIMTXT was not set by this test, so an override is expected for an untouched variable too.
  EXPECT_TRUE(tvxGetDimOverride(&dim, TvxDimVarSet::indexOfName(L"DIMTXT"), item));
  EXPECT_FALSE(tvxGetDimOverride(&dim, TvxDimVarSet::indexOfName(L"DIMLTYPE"), item));
  // DIMJOGANG is left out as well, although it is no line type.
  EXPECT_FALSE(tvxGetDimOverride(&dim, TvxDimVarSet::indexOfName(L"DIMJOGANG"), item));
}

}  // namespace
