// Circle, leader, balloon and progressive-dimension vector lists.
#include "preview_fixture.h"

namespace previewtest {
namespace {

// Checks the preview builders for circles, leaders, balloons and progressive dimensions by
// comparing the coordinates and number of their vectors. Each builder returns a list that the
// caller releases and reports through a status: 1 with a list, -1 for an unknown mode or failed
// allocation, 0 where the points allow no figure. The tests copy the list into segments, release
// it, and then compare. Vector order matters, since segments are picked by index.
constexpr double kPi = 3.14159265358979323846;
const std::wstring kNoMemory = L"\nads_buildlist() エラー: メモリーが足りません";

TEST_F(PreviewTest, CircleIsThirtyJoinedChordsFromAngleZero) {
  int status = 9, colour = 0;
  resbuf* list = TvxGetCircleVectors(3, 10, 20, 5, &status);
  ASSERT_EQ(status, 1);
  auto v = Vectors(list, &colour);
  acutRelRb(list);
  EXPECT_EQ(colour, 3);
  // Must be an ASSERT: the lines below index into the vector and take a remainder by its size.
  ASSERT_EQ(v.size(), 30u);
  EXPECT_NEAR(v[0].x1, 15, 1e-9);
  EXPECT_NEAR(v[0].y1, 20, 1e-9);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(std::hypot(v[i].x2 - 10, v[i].y2 - 20), 5, 1e-9);
    // The index wraps round, so the end of chord 29 is compared with the start of chord 0 and the
    // circle is shown to be closed.
    const Vec& next = v[(i + 1) % v.size()];
    EXPECT_NEAR(v[i].x2, next.x1, 1e-9) << i;
    EXPECT_NEAR(v[i].y2, next.y1, 1e-9) << i;
  }
}

// Mode 1 draws no shoulder, mode 2 continues in the leader's x direction and mode 3 turns back.
// The shoulder is 15 long: from B.x = 10 it ends at 25 or -5, from B.x = -10 at -25 or 5.
TEST_F(PreviewTest, LeaderShoulderFollowsModeAndDirection) {
  struct Case {
    int mode;
    double bx, by;
    size_t count;
    double sx;  // shoulder end x (B.y kept)
  } cases[] = {
      {1, 10, 10, 1, 0},  {2, 10, 10, 2, 25},   {3, 10, 10, 2, -5}, {2, -10, 10, 2, -25},
      {3, -10, 10, 2, 5}, {2, -10, -1, 2, -25}, {3, 10, -1, 2, -5},
  };
  for (const Case& c : cases) {
    ads_point a = {0, 0, 0}, b = {c.bx, c.by, 0};
    int status = 0;
    resbuf* list = TvxGetLeaderVectors(c.mode, 256, a, 2.0, b, &status);
    ASSERT_EQ(status, 1) << c.mode;
    auto v = Vectors(list);
    acutRelRb(list);
    ASSERT_EQ(v.size(), c.count) << c.mode << " " << c.bx;
    EXPECT_NEAR(std::hypot(v[0].x1, v[0].y1), 2.0, 1e-9);  // the gap at A
    EXPECT_NEAR(v[0].x2, c.bx, 1e-9);
    // Mode 1 has no second vector, so its sx of 0 is only a filler and is not compared.
    if (c.count == 2) {
      EXPECT_NEAR(v[1].x2, c.sx, 1e-9) << c.mode << " " << c.bx;
      EXPECT_NEAR(v[1].y2, c.by, 1e-9);
    }
  }
}

TEST_F(PreviewTest, LeadersRejectUnknownModes) {
  ads_point a = {0, 0, 0}, b = {10, 0, 0}, c = {3, 5, 0};
  for (int mode : {0, 4, -1}) {
    int status = 1;
    EXPECT_EQ(TvxGetLeaderVectors(mode, 1, a, 0, b, &status), nullptr);
    EXPECT_EQ(status, -1);
    // Set back to 1 so that the -1 below must come from the second builder.
    status = 1;
    EXPECT_EQ(TvxGetPerpLeaderVectors(mode, 1, a, b, c, &status), nullptr);
    EXPECT_EQ(status, -1);
  }
}

// The middle of A and B is (5,5) and the perpendicular runs along (-1,1). It reaches C's height of
// 10 after five steps, at (0,10), and a shoulder of 15 then ends at x = -15. C's own x is not what
// fixes the end point.
TEST_F(PreviewTest, PerpendicularLeaderRisesFromTheMiddleToTheLevelOfC) {
  ads_point a = {0, 0, 0}, b = {10, 10, 0}, c = {0, 10, 0};
  int status = 0;
  resbuf* list = TvxGetPerpLeaderVectors(2, 1, a, b, c, &status);
  ASSERT_EQ(status, 1);
  auto v = Vectors(list);
  acutRelRb(list);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0].x1, 5, 1e-9);
  EXPECT_NEAR(v[0].y1, 5, 1e-9);
  EXPECT_NEAR(v[0].x2, 0, 1e-9);
  EXPECT_NEAR(v[0].y2, 10, 1e-9);
  EXPECT_NEAR(v[1].x2, -15, 1e-9);  // the leader runs up-left: the shoulder goes on left
  EXPECT_NEAR(v[1].y2, 10, 1e-9);

  // A and B coincide, so there is no direction to be perpendicular to. This gives status 0, unlike
  // the -1 for an unknown mode.
  ads_point same = {0, 0, 0};
  status = 1;
  EXPECT_EQ(TvxGetPerpLeaderVectors(1, 1, a, same, c, &status), nullptr);
  EXPECT_EQ(status, 0);
}

// The size 8 is a diameter: the radius is 4, so a leader from (0,0) towards the centre (20,0)
// stops at x = 16. Kind 1 has 1 leader vector, plus 20 circle strokes unless only the leader is
// wanted. Kind 2 gives 22 vectors either way, the last being a line across the circle from x = 24
// to 16.
TEST_F(PreviewTest, BalloonLeaderEndsOnTheCircle) {
  ads_point a = {0, 0, 0}, b = {20, 0, 0};
  struct Case {
    int leaderOnly, kind;
    size_t count;
  } cases[] = {{1, 1, 1}, {0, 1, 21}, {1, 2, 22}, {0, 2, 22}};
  for (const Case& c : cases) {
    int status = 0;
    resbuf* list = TvxGetBalloonVectors(c.leaderOnly, c.kind, a, b, 5, 8.0, &status);
    ASSERT_EQ(status, 1);
    auto v = Vectors(list);
    acutRelRb(list);
    ASSERT_EQ(v.size(), c.count) << c.leaderOnly << " " << c.kind;
    EXPECT_NEAR(v[0].x2, 16, 1e-9);
    // The limit of 20 keeps the line across the circle out of the radius check.
    for (size_t i = 1; i < v.size() && i <= 20; ++i) EXPECT_NEAR(std::hypot(v[i].x1 - 20, v[i].y1), 4, 1e-9);
    if (c.kind == 2) {
      EXPECT_NEAR(v.back().x1, 24, 1e-9);
      EXPECT_NEAR(v.back().x2, 16, 1e-9);
    }
  }
}

TEST_F(PreviewTest, AllocationFailureReleasesAndReports) {
  ads_point a = {0, 0, 0}, b = {20, 0, 0};
  // 0 fails on the very first node; 5 fails when part of the list already exists and has to be
  // released.
  for (int after : {0, 5}) {
    tvx_rb_fail_allocation_after(after);
    tvx_transcript_clear();
    int status = 1;
    EXPECT_EQ(TvxGetCircleVectors(1, 0, 0, 1, &status), nullptr);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(tvx_transcript(), kNoMemory);
    // Set again so that the balloon builder starts with the full count, not with what the circle
    // builder left of it.
    tvx_rb_fail_allocation_after(after);
    status = 1;
    EXPECT_EQ(TvxGetBalloonVectors(0, 2, a, b, 1, 4, &status), nullptr);
    EXPECT_EQ(status, -1);
  }
}

// Origin (0,0), dimension angle 0, end line y = 20; DIMEXE 1.25, DIMEXO 0.625, DIMASZ 2.5, scale 2.
class ProgDimTest : public PreviewTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the variables need a running application and an open
    // drawing. With the scale of 2 the effective sizes are 2.5 for DIMEXE, 1.25 for DIMEXO and 5
    // for DIMASZ.
    PreviewTest::SetUp();
    SetReal(L"DIMSCALE", 2.0);
    SetReal(L"DIMEXE", 1.25);
    SetReal(L"DIMEXO", 0.625);
    SetReal(L"DIMASZ", 2.5);
  }
  // Builds points on the x axis between RTLB and RTLE markers. An empty list is a single RTNIL
  // node, not a null pointer or a bare pair of markers. The caller releases the result.
  static resbuf* Points(std::initializer_list<double> xs) {
    if (xs.size() == 0) return acutBuildList(RTNIL, 0);
    resbuf* head = acutBuildList(RTLB, 0);
    resbuf* tail = head;
    for (double x : xs) {
      ads_point p = {x, 0, 0};
      // Links the new node behind the current tail and then makes it the tail, so the order of the
      // points is kept.
      tail = tail->rbnext = acutBuildList(RT3DPOINT, p, 0);
    }
    tail->rbnext = acutBuildList(RTLE, 0);
    return head;
  }
};

TEST_F(ProgDimTest, ExtensionLinesArrowsDimensionLineAndOriginCircle) {
  resbuf* first = Points({10, 25});
  resbuf* second = Points({40});
  ads_point o = {0, 0, 0}, e = {0, 20, 0};
  int status = 0;
  resbuf* list = TvxGetProgDimVectors(o, first, second, e, 0.0, 1, 1, 1, 256, &status);
  // The input lists remain the caller's and are released before the result is read, so the result
  // must not share nodes with them.
  acutRelRb(first);
  acutRelRb(second);
  ASSERT_EQ(status, 1);
  auto v = Vectors(list);
  acutRelRb(list);
  // first: 2 extension lines, origin line, 4 arrow strokes, 2 dimension lines, 8 circle strokes;
  // second: 1 extension line, 2 arrow strokes, 1 dimension line.
  ASSERT_EQ(v.size(), 17u + 4u);
  EXPECT_NEAR(v[0].x1, 10, 1e-9);  // G1 = P1 + exo (2 * 0.625) towards the end line
  EXPECT_NEAR(v[0].y1, 1.25, 1e-9);
  EXPECT_NEAR(v[0].y2, 20, 1e-9);
  EXPECT_NEAR(v[2].x1, 0, 1e-9);  // origin's extension line
  EXPECT_NEAR(v[2].y1, 1.25, 1e-9);
  // Arrows of point 2 first, then point 1; on the dimension line 2.5 below the end line, pointing
  // back to the origin side at ±15°.
  EXPECT_NEAR(v[3].x1, 25, 1e-9);
  // The dimension line lies at 20 - 2 * 1.25 = 17.5, so the extension lines run 2.5 past it up to
  // y = 20.
  EXPECT_NEAR(v[3].y1, 17.5, 1e-9);
  // One arrow stroke is DIMASZ times the scale, 2.5 * 2 = 5.
  EXPECT_NEAR(Len(v[3]), 5.0, 1e-9);
  EXPECT_LT(v[3].x2, 25);
  EXPECT_NEAR(v[5].x1, 10, 1e-9);
  // Dimension line H1→H2, then D0→H1.
  EXPECT_NEAR(v[7].x1, 10, 1e-9);
  EXPECT_NEAR(v[7].x2, 25, 1e-9);
  EXPECT_NEAR(v[8].x1, 0, 1e-9);
  EXPECT_NEAR(v[8].y1, 17.5, 1e-9);
  EXPECT_NEAR(v[8].x2, 10, 1e-9);
  for (int i = 9; i < 17; ++i) EXPECT_NEAR(std::hypot(v[i].x1, v[i].y1 - 17.5), 1.5, 1e-9);  // 0.3 * 5
  // The second list's vectors start at index 17. It adds no origin line or circle of its own,
  // which is why one point brings only four vectors.
  EXPECT_NEAR(v[17].x1, 40, 1e-9);
  EXPECT_NEAR(v[20].x1, 0, 1e-9);  // the second list's own D0→H1
  EXPECT_NEAR(v[20].x2, 40, 1e-9);
}

TEST_F(ProgDimTest, FlagsOffAndEmptyLists) {
  resbuf* none = Points({});
  resbuf* one = Points({10});
  ads_point o = {0, 0, 0}, e = {0, 20, 0};
  int status = 0;
  resbuf* list = TvxGetProgDimVectors(o, one, none, e, 0.0, 0, 0, 0, 1, &status);
  ASSERT_EQ(status, 1);
  // With all three flags off, a single point leaves one vector; the origin line, arrows, dimension
  // line and circle are gone.
  EXPECT_EQ(Vectors(list).size(), 1u);
  acutRelRb(list);
  list = TvxGetProgDimVectors(o, none, none, e, 0.0, 1, 1, 1, 1, &status);
  ASSERT_EQ(status, 1);
  // Two empty lists still give the origin's part: 1 extension line and 8 circle strokes.
  EXPECT_EQ(Vectors(list).size(), 9u);  // origin line and circle
  acutRelRb(list);
  // An end point on the origin's own extension direction still gives an end line; a failed
  // allocation after a few items loses the list.
  tvx_rb_fail_allocation_after(3);
  tvx_transcript_clear();
  status = 1;
  EXPECT_EQ(TvxGetProgDimVectors(o, one, none, e, 0.0, 1, 1, 1, 1, &status), nullptr);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(tvx_transcript(), kNoMemory);
  // Simulated failures are switched off before the two input lists, which the failed call left to
  // the caller, are released.
  tvx_rb_fail_allocation_after(-1);
  acutRelRb(none);
  acutRelRb(one);
}

}  // namespace
}  // namespace previewtest
