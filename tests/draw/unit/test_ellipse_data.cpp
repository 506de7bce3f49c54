// The ellipse construction data: the three rules, the folding of the rotation, the refused axis
// end, parameters against angles, the arc trim and the append.
#include <gtest/gtest.h>

#include <cmath>

#include "ellipse_data.h"
#include "test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The tests need a running application and an open document: one sets a system variable and
// another appends to the drawing. When an assertion in SetUp fails, gtest skips the test body but
// still calls TearDown.
class EllipseData : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
  // A failed ASSERT only returns from this helper, so the calling test runs on with the old value.
  // The type code has to match the union member that is filled, here the short one.
  static void SetShort(const TCHAR* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
};

TEST_F(EllipseData, FirstAxisAndOtherAxisLength) {
  struct Row {
    const char* name;
    // The first axis is 10 long, so its half is 5. Distance 2 gives diameters 10 and 4; distance 8
    // gives 16 and 10 and turns the major axis by 90 degrees. In the middle row the diameters
    // would pass within 1e-6 either way round, so the angle 0 is what proves that the first axis
    // stayed major.
    double distance;  // half the second axis
    double major, minor, angle;
  } rows[] = {
      {"shorter second axis: the first axis is major", 2, 10, 4, 0},
      {"equal within 1e-6: the first axis stays major, ratio 1", 5 + 4e-7, 10, 10, 0},
      {"longer second axis: major across the first axis", 8, 16, 10, kPi / 2},
  };
  for (const Row& r : rows) {
    CEllipseDt d;
    d.SetAxisStart(AcGePoint3d(10, 0, 0));
    ASSERT_TRUE(d.SetAxisEnd(AcGePoint3d(0, 0, 0))) << r.name;
    EXPECT_TRUE(d.GetCenter().isEqualTo(AcGePoint3d(5, 0, 0))) << r.name;
    d.SetOtherAxisDistance(r.distance);
    EXPECT_EQ(d.Rule(), 1);
    ASSERT_TRUE(d.MakeEllipse()) << r.name;
    EXPECT_NEAR(d.GetMajorDiameter(), r.major, 1e-6) << r.name;
    EXPECT_NEAR(d.GetMinorDiameter(), r.minor, 1e-6) << r.name;
    EXPECT_NEAR(d.GetAxisAngle(), r.angle, 1e-9) << r.name;
  }
}

TEST_F(EllipseData, RotationFoldsIntoAQuarterTurn) {
  struct Row {
    // The folded value is the distance to the nearest multiple of 180 degrees: 120 gives 180 - 120
    // = 60, 200 gives 200 - 180 = 20, and the sign is dropped.
    double degrees, folded;
  } rows[] = {{0, 0}, {30, 30}, {90, 90}, {120, 60}, {200, 20}, {300, 60}, {-30, 30}, {360, 0}};
  for (const Row& r : rows)
    EXPECT_NEAR(CEllipseDt::FoldRotation(r.degrees * kPi / 180), r.folded * kPi / 180, 1e-9) << r.degrees;

  CEllipseDt d;
  d.SetCenter(AcGePoint3d(0, 0, 0));
  ASSERT_TRUE(d.SetAxisEndFromCenter(AcGePoint3d(4, 0, 0)));
  d.SetRotation(0);
  ASSERT_TRUE(d.MakeEllipse());
  EXPECT_NEAR(d.GetMinorDiameter(), d.GetMajorDiameter(), 1e-12) << "rotation 0 is a circle";
  // The minor axis is the major one times the cosine of the rotation: the half axis 4 gives 8, and
  // 8 * cos 60 = 4. The same object is rebuilt with the new rotation.
  d.SetRotation(kPi / 3);
  ASSERT_TRUE(d.MakeEllipse());
  EXPECT_NEAR(d.GetMajorDiameter(), 8, 1e-9);
  EXPECT_NEAR(d.GetMinorDiameter(), 4, 1e-9);
}

TEST_F(EllipseData, IsometricCircleRatioAndPlanes) {
  struct Row {
    int pair;
    double angle;  // degrees of the major axis
  } rows[] = {{0, 300}, {1, 180}, {2, 240}};
  for (const Row& r : rows) {
    // The variable has to be set before MakeEllipse, since the plane is not passed to the object.
    SetShort(L"SNAPISOPAIR", r.pair);
    for (double diameter : {1.0, 10.0}) {
      CEllipseDt d;
      d.SetCenter(AcGePoint3d(1, 2, 0));
      d.SetIsoDiameter(diameter);
      ASSERT_TRUE(d.MakeEllipse());
      EXPECT_NEAR(d.GetMinorDiameter() / d.GetMajorDiameter(), 1 / std::sqrt(3.0), 1e-12);
      // Diameter 10 gives axes of about 12.247 and 7.071, a ratio of 1 / sqrt 3. The second
      // diameter shows that ratio and angle do not depend on the size.
      EXPECT_NEAR(d.GetMajorDiameter(), diameter * std::sqrt(1.5), 1e-9);
      EXPECT_NEAR(d.GetAxisAngle() * 180 / kPi, r.angle, 1e-9) << r.pair;
    }
  }
}

TEST_F(EllipseData, RefusedAxisEndKeepsTheState) {
  CEllipseDt d;
  d.SetAxisStart(AcGePoint3d(3, 3, 0));
  ASSERT_TRUE(d.SetAxisEnd(AcGePoint3d(7, 3, 0)));
  // Only 5e-7 from the axis start, so the call is refused, and the centre (5,3) and length 4 of
  // the accepted end must survive.
  EXPECT_FALSE(d.SetAxisEnd(AcGePoint3d(3, 3 + 5e-7, 0)));
  EXPECT_TRUE(d.GetCenter().isEqualTo(AcGePoint3d(5, 3, 0)));
  EXPECT_NEAR(d.GetAxisLength(), 4, 1e-12);
  d.SetCenter(AcGePoint3d(0, 0, 0));
  EXPECT_FALSE(d.SetAxisEndFromCenter(AcGePoint3d(4e-7, 0, 0)));
  EXPECT_FALSE(d.MakeEllipse()) << "no rule yet";
}

TEST_F(EllipseData, ParametersAndArcAngles) {
  CEllipseDt d;
  d.SetStartParam(kPi / 4);
  EXPECT_EQ(d.GetStartAngle(), 0) << "ignored before an ellipse exists";
  d.SetCenter(AcGePoint3d(0, 0, 0));
  ASSERT_TRUE(d.SetAxisEndFromCenter(AcGePoint3d(10, 0, 0)));
  d.SetOtherAxisDistance(5);
  ASSERT_TRUE(d.MakeEllipse());
  d.SetStartParam(kPi / 4);
  // The angle follows from tan(angle) = ratio * tan(parameter): 0.5 * 1 gives atan 0.5, about
  // 0.4636. ParamAtAngle is the way back.
  EXPECT_NEAR(d.GetStartAngle(), std::atan(0.5), 1e-9) << "parameter pi/4 on ratio 0.5";
  EXPECT_NEAR(d.ParamAtAngle(std::atan(0.5)), kPi / 4, 1e-9);
  d.SetIncludedAngle(2 * kPi - 0.1);
  ASSERT_TRUE(d.ApplyArcAngles());
  EXPECT_NEAR(d.Ellipse()->startAngle(), std::atan(0.5), 1e-9);
  // The end is start plus included angle, 0.4636 + 2 pi - 0.1, which may be stored above a full
  // turn; fmod brings it to 0.3636.
  EXPECT_NEAR(std::fmod(d.Ellipse()->endAngle(), 2 * kPi), std::atan(0.5) - 0.1, 1e-9);
  AcDbObjectId id;
  ASSERT_TRUE(d.AppendEllipse(&id));
  EXPECT_EQ(d.Ellipse(), nullptr) << "the drawing owns it now";
  AcDbEllipse* e = nullptr;
  // Opening for read succeeds only if AppendEllipse left the object closed for writing.
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(e->radiusRatio(), 0.5, 1e-12);
  e->close();
  EXPECT_FALSE(d.AppendEllipse()) << "nothing pending";
}

// Where a point lies against the ellipse of the centre and the two axis ends: 1 on it.
double EllipseLevel(const AcGePoint3d& c, const AcGePoint3d& a1, const AcGePoint3d& a2, const AcGePoint3d& p) {
  AcGeVector3d u = a1 - c, v = a2 - c, d = p - c;
  // Scales each coordinate so that the axis end is at 1. The sum of squares is valid only for
  // perpendicular axes of non-zero length, so the test checks the right angle first.
  double x = d.dotProduct(u) / u.lengthSqrd(), y = d.dotProduct(v) / v.lengthSqrd();
  return x * x + y * y;
}

TEST(ParallelogramEllipse, TouchesTheFourSidesAtTheirMidpoints) {
  struct Row {
    const char* name;
    AcGePoint3d v1, v2, v3;
  } rows[] = {
      {"rectangle", {0, 0, 0}, {10, 0, 0}, {0, 6, 0}},
      {"slanted", {0, 0, 0}, {10, 0, 0}, {4, 6, 0}},
      {"turned, long diagonal the other way", {1, 1, 0}, {3, 8, 0}, {9, -2, 0}},
  };
  for (const Row& r : rows) {
    AcGePoint3d c, a1, a2;
    ASSERT_TRUE(Tvx_ParallelogramEllipseAxes(r.v1, r.v2, r.v3, c, a1, a2)) << r.name;
    AcGePoint3d v4 = r.v2 + (r.v3 - r.v1);
    EXPECT_TRUE(c.isEqualTo(r.v1 + (v4 - r.v1) / 2)) << r.name;
    EXPECT_NEAR((a1 - c).dotProduct(a2 - c), 0, 1e-9) << r.name << ": principal axes";
    // The corners go round the outline, with v4 between v2 and v3, so that neighbours in the array
    // share a side. In the slanted row v4 is (14,6) and the centre (7,3).
    const AcGePoint3d corners[4] = {r.v1, r.v2, v4, r.v3};
    for (int i = 0; i < 4; ++i) {
      AcGePoint3d a = corners[i], b = corners[(i + 1) % 4];
      AcGePoint3d mid = a + (b - a) / 2;
      EXPECT_NEAR(EllipseLevel(c, a1, a2, mid), 1, 1e-9) << r.name << " side " << i;
      // Tangent there: the rest of the side lies outside.
      EXPECT_GT(EllipseLevel(c, a1, a2, a + (b - a) * 0.3), 1) << r.name << " side " << i;
    }
  }
  AcGePoint3d c, a1, a2;
  EXPECT_TRUE(Tvx_ParallelogramEllipseAxes({0, 0, 0}, {10, 0, 0}, {0, 6, 0}, c, a1, a2));
  EXPECT_TRUE(c.isEqualTo(AcGePoint3d(5, 3, 0)));
  EXPECT_FALSE(Tvx_ParallelogramEllipseAxes({0, 0, 0}, {5, 5, 0}, {10, 10, 0}, c, a1, a2)) << "collinear";
}

}  // namespace
