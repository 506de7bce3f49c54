// Isometric snap helpers, point and angle conversions between coordinate systems, and the view
// diagonal.
#include <cmath>
#include <functional>

#include "dimstyle_fixture.h"

namespace dimstyletest {
namespace {

constexpr double kPi = 3.14159265358979323846;
double Deg(double d) {
  return d * kPi / 180.0;
}
double ToDeg(double r) {
  return r * 180.0 / kPi;
}
// An angle folded into (-180, 180] degrees.
double Fold(double deg) {
  // fmod keeps the sign of its first argument, so f lies strictly between -360 and 360 and a
  // single turn is enough to fold it. 270 becomes -90, 540 leaves 180, which stays, and -180 moves
  // to 180.
  double f = std::fmod(deg, 360.0);
  if (f <= -180.0) f += 360.0;
  if (f > 180.0) f -= 360.0;
  return f;
}

class IsoViewTest : public DimStyleTest {
 protected:
  // Both variables are needed: under snap styles 0 and 2 the plane number has no effect, as the
  // first test shows.
  void Iso(int plane) {
    SetShortVar(L"SNAPSTYL", 1);
    SetShortVar(L"SNAPISOPAIR", plane);
  }
  // VSMIN and VSMAX are read-only to ordinary callers on the host, so they are set through the
  // internal call. A failed ASSERT here leaves this helper but not the calling test.
  static void SetPointVar(const wchar_t* name, double x, double y, double z) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    rb.resval.rpoint[2] = z;
    ASSERT_EQ(tvx_sysvar_set_internal(name, &rb), RTNORM);
  }
  // The matrix is an absolute rotation, not added to the current user system, so 0 degrees brings
  // the world system back.
  static void TurnUcsAboutZ(double degrees) {
    AcGeMatrix3d m = AcGeMatrix3d::rotation(Deg(degrees), AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
    ASSERT_EQ(acedSetCurrentUCS(m), RTNORM);
  }
};

TEST_F(IsoViewTest, StandardSnapLeavesEveryArgumentAlone) {
  for (int style : {0, 2}) {
    SetShortVar(L"SNAPSTYL", style);
    SetShortVar(L"SNAPISOPAIR", 1);
    double length = 7.5, to = 0.7, from = -2.1;
    EXPECT_EQ(Tvx_IsoSnapLength(length, 0.3), RTNORM);
    EXPECT_EQ(Tvx_IsoAngleToScreen(to), RTNORM);
    EXPECT_EQ(Tvx_IsoAngleFromScreen(from), RTNORM);
    // Exact comparison is meant: the values must stay untouched, not merely come back close after
    // some arithmetic.
    EXPECT_EQ(length, 7.5);
    EXPECT_EQ(to, 0.7);
    EXPECT_EQ(from, -2.1);
  }
}

// The images of a plane's two axes pin its mapping. The 45 degree row checks between them: equal
// steps along -30 and 30 cancel vertically and leave 0.
TEST_F(IsoViewTest, PlaneAnglesMapToTheirScreenAngles) {
  struct Case {
    int plane;
    double in, out;  // degrees
  } cases[] = {
      {1, 0, -30}, {1, 90, 30}, {1, 45, 0},  // top
      {0, 0, -30}, {0, 90, 90},              // left
      {2, 0, 30},  {2, 90, 90},              // right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane << " angle " << c.in);
    Iso(c.plane);
    double a = Deg(c.in);
    EXPECT_EQ(Tvx_IsoAngleToScreen(a), RTNORM);
    EXPECT_NEAR(Fold(ToDeg(a)), c.out, 1e-9);
  }
}

TEST_F(IsoViewTest, FromScreenUndoesToScreen) {
  for (int plane : {0, 1, 2}) {
    Iso(plane);
    for (double deg : {-170.0, -90.0, -12.5, 0.0, 33.0, 90.0, 135.0, 180.0}) {
      SCOPED_TRACE(testing::Message() << "plane " << plane << " angle " << deg);
      double a = Deg(deg);
      Tvx_IsoAngleToScreen(a);
      Tvx_IsoAngleFromScreen(a);
      // The difference is folded, not the angle: if 180 comes back as -180, the difference of -360
      // folds to 0.
      EXPECT_NEAR(Fold(ToDeg(a) - deg), 0.0, 1e-9);
    }
  }
}

// The factors fit sqrt(1 - cos(2t)/2), where t is the angle from the plane's closest-spaced
// direction: 0 for plane 1, -60 for plane 0, 60 for plane 2. Plane 1 at 30 gives sqrt(1 - 0.25),
// so 10 becomes about 8.66.
TEST_F(IsoViewTest, SnapLengthScalesByTheScreenAngleOfTheLines) {
  struct Case {
    int plane;
    double angle;  // degrees
    double factor;
  } cases[] = {
      {1, 0, std::sqrt(0.5)},   {1, 90, std::sqrt(1.5)}, {1, 30, std::sqrt(0.75)},
      {0, -60, std::sqrt(0.5)}, {2, 60, std::sqrt(0.5)}, {2, 150, std::sqrt(1.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane << " angle " << c.angle);
    Iso(c.plane);
    double length = 10.0;
    EXPECT_EQ(Tvx_IsoSnapLength(length, Deg(c.angle)), RTNORM);
    EXPECT_NEAR(length, 10.0 * c.factor, 1e-9);
  }
}

TEST_F(IsoViewTest, AnglesInDegreesBetweenWorldAndUserSystems) {
  struct Case {
    const char* what;
    double ucsTurn;
    std::function<double(double)> convert;
    double in, out;
  } cases[] = {
      {"same systems fold 270", 0, Tvx_AngleWcsToUcsDeg, 270, -90},
      {"same systems keep 180", 0, Tvx_AngleUcsToWcsDeg, 180, 180},
      {"same systems fold 540", 0, Tvx_AngleWcsToUcsDeg, 540, 180},
      {"turned UCS, world 90", 90, Tvx_AngleWcsToUcsDeg, 90, 0},
      {"turned UCS, user 0", 90, Tvx_AngleUcsToWcsDeg, 0, 90},
      {"turned UCS, user -135", 90, Tvx_AngleUcsToWcsDeg, -135, -45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TurnUcsAboutZ(c.ucsTurn);
    // The result is compared without Fold because its range is part of what is checked. User -135
    // plus a turn of 90 is world -45.
    EXPECT_NEAR(c.convert(c.in), c.out, 1e-9);
  }
}

TEST_F(IsoViewTest, PointsBetweenWorldAndDisplaySystems) {
  // A twisted view: the display's X axis is the world's -Y.
  resbuf twist{};
  twist.restype = RTREAL;
  twist.resval.rreal = kPi / 2;
  ASSERT_EQ(tvx_sysvar_set_internal(L"VIEWTWIST", &twist), RTNORM);
  TurnUcsAboutZ(30);  // the user system plays no part
  // The point is converted in place, so the second call starts from the first one's result, (0,
  // 1), and must lead back to (1, 0).
  ads_point p = {1, 0, 0};
  EXPECT_EQ(Tvx_WcsToDcsInPlace(p), RTNORM);
  EXPECT_NEAR(p[0], 0, 1e-12);
  EXPECT_NEAR(p[1], 1, 1e-12);
  EXPECT_EQ(Tvx_DcsToWcsInPlace(p), RTNORM);
  EXPECT_NEAR(p[0], 1, 1e-12);
  EXPECT_NEAR(p[1], 0, 1e-12);
}

TEST_F(IsoViewTest, ViewDiagonalIsTheVirtualScreensDiagonal) {
  SetPointVar(L"VSMIN", -100, -50, 0);
  SetPointVar(L"VSMAX", 200, 350, 0);
  // The screen is 300 by 400 here and 900 by 1200 after the next two settings, so the second value
  // also shows that the diagonal follows the variables.
  EXPECT_NEAR(Tvx_GetViewDiagonal(), 500.0, 1e-9);
  SetPointVar(L"VSMIN", -400, -250, 0);  // zoomed out: a larger virtual screen
  SetPointVar(L"VSMAX", 500, 950, 0);
  EXPECT_NEAR(Tvx_GetViewDiagonal(), 1500.0, 1e-9);
}

}  // namespace
}  // namespace dimstyletest
