// Construction lines and circles drawn from points, lines and picked arcs or circles.
#include "preview_fixture.h"

namespace previewtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One construction line: returns its single vector, checks it spans the screen both ways from
// `through`.
Vec LineThrough(resbuf* list, double x, double y, double angle) {
  auto v = Vectors(list);
  acutRelRb(list);
  EXPECT_EQ(v.size(), 1u);
  if (v.empty()) return {};
  double span = Tvx_GetViewDiagonal();
  EXPECT_GT(span, 0);
  EXPECT_NEAR(v[0].x1, x + span * std::cos(angle), 1e-6);
  EXPECT_NEAR(v[0].y1, y + span * std::sin(angle), 1e-6);
  EXPECT_NEAR(v[0].x2, x - span * std::cos(angle), 1e-6);
  EXPECT_NEAR(v[0].y2, y - span * std::sin(angle), 1e-6);
  return v[0];
}

TEST_F(PreviewTest, LineThroughTwoPoints) {
  ads_point p1 = {1, 1, 0}, p2 = {4, 4, 0};
  double angle = 0;
  int status = 0;
  resbuf* list = TvxGetVectorSpp(2, p1, p2, &angle, &status);
  ASSERT_EQ(status, 1);
  EXPECT_NEAR(angle, kPi / 4, 1e-12);
  LineThrough(list, 1, 1, kPi / 4);

  ads_point near = {1 + 5e-7, 1, 0};
  status = 1;
  EXPECT_EQ(TvxGetVectorSpp(2, p1, near, &angle, &status), nullptr);
  EXPECT_EQ(status, -1);
}

TEST_F(PreviewTest, AngleLinesFollowTheIsometricPlane) {
  ads_point p = {2, 3, 0};
  double angle = 1;
  int status = 0;
  LineThrough(TvxGetVectorSpa(1, p, 0.0, &angle, &status), 2, 3, 0.0);
  EXPECT_NEAR(angle, 0.0, 1e-12);

  SetShort(L"SNAPSTYL", 1);
  SetShort(L"SNAPISOPAIR", 0);
  resbuf* list = TvxGetVectorSpa(1, p, 0.0, &angle, &status);
  ASSERT_EQ(status, 1);
  EXPECT_NEAR(angle, -kPi / 6, 1e-9);  // the left plane's axis at 0 is drawn at -30°
  LineThrough(list, 2, 3, -kPi / 6);

  // Relative to a reference line drawn at -30°: 0 more keeps the reference's screen angle.
  Geo2d_Line ref;
  int found = 0;
  ASSERT_TRUE(Geo2d_LineFromPointAngle(0, 0, -kPi / 6, &found, &ref));
  list = TvxGetVectorSpsa(1, p, ref, 0.0, &angle, &status);
  ASSERT_EQ(status, 1);
  EXPECT_NEAR(std::remainder(angle + kPi / 6, kPi), 0.0, 1e-9);
  acutRelRb(list);
}

TEST_F(PreviewTest, ParallelAtDistanceThroughTheFootOfTheSidePoint) {
  Geo2d_Line ref;
  int found = 0;
  ASSERT_TRUE(Geo2d_LineFromPoints(0, 0, 10, 0, &found, &ref));
  ads_point side = {3, 10, 0}, foot = {0, 0, 0};
  double angle = 1;
  int status = 0;
  resbuf* list = TvxGetVectorSsd(1, ref, 5.0, side, foot, &angle, &status);
  ASSERT_EQ(status, 1);
  EXPECT_NEAR(foot[0], 3, 1e-9);
  EXPECT_NEAR(foot[1], 5, 1e-9);
  LineThrough(list, 3, 5, angle);
}

TEST_F(PreviewTest, TangentLinesTouchThePickedCircles) {
  AcDbEntity* c1 = Circle(0, 0, 5);
  AcDbEntity* c2 = Circle(20, 0, 5);
  ads_point p = {-10, 10, 0}, q = {0, 6, 0}, touch = {0, 0, 0}, touch2 = {0, 0, 0};
  double angle = 0;
  int status = 0;
  resbuf* list = TvxGetVectorSpc(c1, 1, p, q, touch, &angle, &status);
  ASSERT_EQ(status, 1);
  EXPECT_NEAR(std::hypot(touch[0], touch[1]), 5, 1e-9);
  // The radius to the touch point is perpendicular to the tangent.
  EXPECT_NEAR(touch[0] * std::cos(angle) + touch[1] * std::sin(angle), 0, 1e-9);
  LineThrough(list, -10, 10, angle);

  ads_point q1 = {0, 5, 0}, q2 = {20, 5, 0};
  list = TvxGetVectorScc(c1, c2, 1, q1, q2, touch, touch2, &angle, &status);
  ASSERT_EQ(status, 1);
  EXPECT_NEAR(touch[0], 0, 1e-9);
  EXPECT_NEAR(touch[1], 5, 1e-9);
  EXPECT_NEAR(touch2[0], 20, 1e-9);
  EXPECT_NEAR(touch2[1], 5, 1e-9);
  LineThrough(list, 20, 5, angle);

  list = TvxGetVectorSca(c1, 1, q1, 0.0, touch, &angle, &status);
  ASSERT_EQ(status, 1);
  EXPECT_NEAR(touch[1], 5, 1e-9);
  LineThrough(list, touch[0], 5, 0.0);

  // Out of memory: the tangent builders name themselves in the message.
  tvx_rb_fail_allocation_after(0);
  tvx_transcript_clear();
  status = 1;
  EXPECT_EQ(TvxGetVectorSpc(c1, 1, p, q, touch, &angle, &status), nullptr);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(tvx_transcript(), L"\nTvxGetVectorSpc() エラー: メモリーが足りません");
  tvx_rb_fail_allocation_after(1);
  tvx_transcript_clear();
  status = 1;
  EXPECT_EQ(TvxGetVectorScc(c1, c2, 1, q1, q2, touch, touch2, &angle, &status), nullptr);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(tvx_transcript(), L"\nTvxGetVectorScc() エラー: メモリーが足りません");
  tvx_rb_fail_allocation_after(-1);

  // A point inside the circle has no tangent.
  ads_point inside = {1, 0, 0};
  status = 1;
  EXPECT_EQ(TvxGetVectorSpc(c1, 1, inside, q, touch, &angle, &status), nullptr);
  EXPECT_EQ(status, 0);
  delete c1;
  delete c2;
}

TEST_F(PreviewTest, PickedEntitiesMustBeArcsOrCircles) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0));
  AcDbArc arc(AcGePoint3d(0, 0, 0), 5, 0, kPi);
  ads_point p = {-10, 10, 0}, q = {0, 6, 0}, touch;
  double angle = 0;
  tvx_transcript_clear();
  for (TvxPickedCircle picked :
       {static_cast<TvxPickedCircle>(&line), static_cast<TvxPickedCircle>(nullptr)}) {
    int status = 1;
    EXPECT_EQ(TvxGetVectorSpc(picked, 1, p, q, touch, &angle, &status), nullptr);
    EXPECT_EQ(status, -1);
    ads_point centre;
    double r = 0;
    status = 1;
    EXPECT_EQ(TvxGetCircleCpc(1, {20, 0}, picked, {20, 0}, touch, centre, &r, &status), nullptr);
    EXPECT_EQ(status, -1);
  }
  EXPECT_EQ(tvx_transcript(), L"");
  int status = 0;
  resbuf* list = TvxGetVectorSpc(&arc, 1, p, q, touch, &angle, &status);
  EXPECT_EQ(status, 1);
  acutRelRb(list);
}

TEST_F(PreviewTest, PickedCircleCentreIsTakenIntoTheUcs) {
  // A UCS moved to (100, 0): the picked circle's centre is seen at (-100, 0).
  AcGeMatrix3d ucs;
  ucs.setToTranslation(AcGeVector3d(100, 0, 0));
  acedSetCurrentUCS(ucs);
  AcDbEntity* c = Circle(0, 0, 5);
  ads_point centre = {0, 0, 0}, touch = {0, 0, 0};
  double r = 0;
  int status = 0;
  resbuf* list = TvxGetCircleCpc(1, {-80, 0}, c, {-80, 0}, touch, centre, &r, &status);
  ASSERT_EQ(status, 1);
  acutRelRb(list);
  EXPECT_NEAR(touch[0], -95, 1e-9);  // touching from outside: radius 15
  EXPECT_NEAR(r, 15, 1e-9);
  delete c;
}

TEST_F(PreviewTest, CircleBuildersReturnCentreRadiusAndTouchPoints) {
  ads_point centre = {9, 9, 9}, t1 = {9, 9, 9}, t2 = {9, 9, 9}, t3 = {9, 9, 9};
  double r = 0;
  int status = 0;
  int colour = 0;
  // Through three points.
  resbuf* list = TvxGetCircleCppp(4, {0, 0}, {10, 0}, {0, 10}, centre, &r, &status);
  ASSERT_EQ(status, 1);
  auto v = Vectors(list, &colour);
  acutRelRb(list);
  EXPECT_EQ(colour, 4);
  EXPECT_EQ(v.size(), 30u);
  EXPECT_NEAR(centre[0], 5, 1e-9);
  EXPECT_NEAR(centre[1], 5, 1e-9);
  EXPECT_EQ(centre[2], 0);
  EXPECT_NEAR(r, std::sqrt(50.0), 1e-9);
  // Collinear points: no circle, nothing returned.
  status = 1;
  EXPECT_EQ(TvxGetCircleCppp(4, {0, 0}, {10, 0}, {20, 0}, centre, &r, &status), nullptr);
  EXPECT_EQ(status, 0);

  // Centre touching a line: the touch point is the foot of the centre.
  Geo2d_Line x_axis, y_axis, slant;
  int found = 0;
  ASSERT_TRUE(Geo2d_LineFromPoints(0, 0, 10, 0, &found, &x_axis));
  ASSERT_TRUE(Geo2d_LineFromPoints(0, 0, 0, 10, &found, &y_axis));
  ASSERT_TRUE(Geo2d_LineFromPoints(10, 0, 0, 10, &found, &slant));
  list = TvxGetCircleCps(1, {3, 4}, x_axis, t1, centre, &r, &status);
  ASSERT_EQ(status, 1);
  acutRelRb(list);
  EXPECT_NEAR(t1[0], 3, 1e-9);
  EXPECT_NEAR(t1[1], 0, 1e-9);
  EXPECT_NEAR(r, 4, 1e-9);

  // Inscribed in the triangle of three lines: each foot lies on its line at the radius.
  list = TvxGetCircleCsss(1, x_axis, y_axis, slant, {3, 0}, {0, 3}, {5, 5}, t1, t2, t3, centre, &r, &status);
  ASSERT_EQ(status, 1);
  acutRelRb(list);
  EXPECT_NEAR(t1[1], 0, 1e-9);
  EXPECT_NEAR(t2[0], 0, 1e-9);
  EXPECT_NEAR(t3[0] + t3[1], 10, 1e-9);
  for (ads_point* t : {&t1, &t2, &t3})
    EXPECT_NEAR(std::hypot((*t)[0] - centre[0], (*t)[1] - centre[1]), r, 1e-9);

  // Two points and a radius: the centre on the left of P1→P2.
  list = TvxGetCircleCppr(1, {0, 0}, {10, 0}, 13, centre, &r, &status);
  ASSERT_EQ(status, 1);
  acutRelRb(list);
  EXPECT_NEAR(centre[0], 5, 1e-9);
  EXPECT_NEAR(centre[1], 12, 1e-9);
  list = TvxGetCircleCppr(1, {10, 0}, {0, 0}, 13, centre, &r, &status);
  ASSERT_EQ(status, 1);
  acutRelRb(list);
  EXPECT_NEAR(centre[1], -12, 1e-9);

  // Touching two picked circles: the touch points lie on both circles.
  AcDbEntity* c1 = Circle(0, 0, 2);
  AcDbEntity* c2 = Circle(10, 0, 2);
  list = TvxGetCircleCccr(1, c1, c2, 3, {0, 2}, {10, 2}, t1, t2, centre, &r, &status);
  ASSERT_EQ(status, 1);
  acutRelRb(list);
  EXPECT_NEAR(std::hypot(t1[0], t1[1]), 2, 1e-9);
  EXPECT_NEAR(std::hypot(t2[0] - 10, t2[1]), 2, 1e-9);
  EXPECT_NEAR(std::hypot(t1[0] - centre[0], t1[1] - centre[1]), 3, 1e-9);
  delete c1;
  delete c2;
}

}  // namespace
}  // namespace previewtest
