// The end of a dimension that a pick means for the arrow-head change, per dimension kind: the
// nearer end, the sense of an angular dimension, the radial and diametric rules, and the kinds
// without a rule.
#include <gtest/gtest.h>

#include <memory>

#include "dimcar.h"
#include "weld_fixture.h"

namespace {

class DimCarEnds : public WeldDrawingTest {};

TEST_F(DimCarEnds, EachKindChoosesItsEnd) {
  using P = AcGePoint3d;
  struct Case {
    const char* name;
    std::shared_ptr<AcDbDimension> dim;
    P pick;
    bool arcLength;
    DimArrowEnd end;
  } cases[] = {
      {"rotated, near extension line 1",
       std::make_shared<AcDbRotatedDimension>(0.0, P(0, 0, 0), P(30, 0, 0), P(15, 10, 0)), P(2, 10, 0), false,
       DimArrowEnd::kFirst},
      {"rotated, near extension line 2",
       std::make_shared<AcDbRotatedDimension>(0.0, P(0, 0, 0), P(30, 0, 0), P(15, 10, 0)), P(28, 10, 0), false,
       DimArrowEnd::kSecond},
      {"aligned, near extension line 1",
       std::make_shared<AcDbAlignedDimension>(P(0, 0, 0), P(30, 30, 0), P(25, 35, 0)), P(-4, 6, 0), false,
       DimArrowEnd::kFirst},
      {"aligned, near extension line 2",
       std::make_shared<AcDbAlignedDimension>(P(0, 0, 0), P(30, 30, 0), P(25, 35, 0)), P(24, 34, 0), false,
       DimArrowEnd::kSecond},
      // Counter-clockwise from line 1 to line 2: the end on line 1 is the first.
      {"angular counter-clockwise, near line 1",
       std::make_shared<AcDb3PointAngularDimension>(P(0, 0, 0), P(10, 0, 0), P(0, 10, 0), P(7, 7, 0)), P(9, 1, 0),
       false, DimArrowEnd::kFirst},
      // Clockwise the meaning swaps: the end on line 1 is the second.
      {"angular clockwise, near line 1",
       std::make_shared<AcDb3PointAngularDimension>(P(0, 0, 0), P(0, 10, 0), P(10, 0, 0), P(7, 7, 0)), P(1, 9, 0),
       false, DimArrowEnd::kSecond},
      {"radial", std::make_shared<AcDbRadialDimension>(P(0, 0, 0), P(10, 0, 0), 5.0), P(1, 0, 0), false,
       DimArrowEnd::kSecond},
      {"diametric, near the chord point",
       std::make_shared<AcDbDiametricDimension>(P(10, 0, 0), P(-10, 0, 0), 5.0), P(9, 0, 0), false,
       DimArrowEnd::kSecond},
      {"diametric, near the far chord point",
       std::make_shared<AcDbDiametricDimension>(P(10, 0, 0), P(-10, 0, 0), 5.0), P(-9, 0, 0), false,
       DimArrowEnd::kFirst},
      {"arc length, product arrows",
       std::make_shared<AcDbArcDimension>(P(0, 0, 0), P(10, 0, 0), P(0, 10, 0), P(8, 8, 0)), P(10, 1, 0), false,
       DimArrowEnd::kNone},
      {"arc length, host arrows",
       std::make_shared<AcDbArcDimension>(P(0, 0, 0), P(10, 0, 0), P(0, 10, 0), P(8, 8, 0)), P(1, 10, 0), true,
       DimArrowEnd::kSecond},
      {"ordinate", std::make_shared<AcDbOrdinateDimension>(true, P(5, 5, 0), P(5, 20, 0)), P(5, 20, 0), true,
       DimArrowEnd::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dim_ChooseArrowEnd(c.dim.get(), c.pick, c.arcLength), c.end);
  }
}

}  // namespace
