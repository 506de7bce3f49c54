// Extents of a selection along turned axes.
#include <cmath>

#include "edit_unit_fixture.h"
#include "section_extents.h"

namespace {

using edittest::EditUnit;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

class RotatedExtents : public EditUnit {
 protected:
  // (centre x, centre y, width, height), or empty when no list came back.
  static std::vector<double> Measure(const std::vector<AcDbObjectId>& ids, double angle, double divisor) {
    ads_name ss;
    if (!MakeSet(ids, ss)) return {};
    resbuf* args = acutBuildList(RTPICKS, ss, RTREAL, angle, 0);
    resbuf* result = TvxRotatedExtents(args, divisor);
    acutRelRb(args);
    acedSSFree(ss);
    std::vector<double> out;
    if (result != nullptr && result->rbnext && result->rbnext->rbnext) {
      out = {result->resval.rpoint[0], result->resval.rpoint[1], result->rbnext->resval.rreal,
             result->rbnext->rbnext->resval.rreal};
      EXPECT_EQ(result->resval.rpoint[2], 0);
    }
    acutRelRb(result);
    return out;
  }
};

TEST_F(RotatedExtents, ShapesAtAngles) {
  const double c45 = std::sqrt(0.5) * 2;
  struct Case {
    const char* name;
    int kind;  // 0 line (0,0)-(10,0); 1 circle r 5 at (3,4); 2 arc r 2 at origin 0..90; 3 arc 45..315; 4 arc 300..60
    double angle, divisor;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"circle at any angle", 1, 37 * kDeg, 1, {3, 4, 10, 10}},
      {"circle divided", 1, 0, 2, {1.5, 2, 5, 5}},
      {"line along its axis", 0, 0, 1, {5, 0, 10, 0}},
      {"line turned 30", 0, 30 * kDeg, 1, {5, 0, 10 * std::cos(30 * kDeg), 5}},
      {"quarter arc", 2, 0, 1, {1, 1, 2, 2}},
      {"quarter arc turned 90", 2, 90 * kDeg, 1, {1, 1, 2, 2}},
      {"wide arc takes its quadrant points", 3, 0, 1, {(c45 - 2) / 2, 0, 2 + c45, 4}},
      {"arc through zero", 4, 0, 1, {1.5, 0, 1, 4 * std::sin(60 * kDeg)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    AcDbObjectId id;
    switch (c.kind) {
      case 0: id = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))); break;
      case 1: id = Add(new AcDbCircle(AcGePoint3d(3, 4, 0), AcGeVector3d::kZAxis, 5)); break;
      case 2: id = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, kPi / 2)); break;
      case 3: id = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 2, 45 * kDeg, 315 * kDeg)); break;
      default: id = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 2, 300 * kDeg, 60 * kDeg)); break;
    }
    const std::vector<double> got = Measure({id}, c.angle, c.divisor);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << i;
  }
}

TEST_F(RotatedExtents, MixedSetAndRefusedArguments) {
  const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(-10, 0, 0), AcGePoint3d(0, 0, 0)));
  const AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 1));
  const AcDbObjectId text = Add(new AcDbText(AcGePoint3d(100, 100, 0), L"x", AcDbObjectId::kNull, 2.5, 0));
  const std::vector<double> got = Measure({line, circle, text}, 0, 1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_NEAR(got[0], -2, 1e-9);
  EXPECT_NEAR(got[1], 3, 1e-9);
  EXPECT_NEAR(got[2], 16, 1e-9);
  EXPECT_NEAR(got[3], 6, 1e-9);
  // Only a text: nothing measured.
  EXPECT_EQ(Measure({text}, 0.3, 1), (std::vector<double>{0, 0, 0, 0}));

  ads_name ss;
  ASSERT_TRUE(MakeSet({line}, ss));
  resbuf* noSet = acutBuildList(RTREAL, 1.0, RTREAL, 0.0, 0);
  resbuf* noAngle = acutBuildList(RTPICKS, ss, 0);
  resbuf* shortAngle = acutBuildList(RTPICKS, ss, RTSHORT, 1, 0);
  for (resbuf* args : {noSet, noAngle, shortAngle}) {
    EXPECT_EQ(TvxRotatedExtents(args, 1), nullptr);
    acutRelRb(args);
  }
  acedSSFree(ss);
}

}  // namespace
