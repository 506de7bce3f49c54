// The chains of dimensions that continue one another (linear and angular), the predicates of the
// chain editing and the arc points of split pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "editdim_chain.h"
#include "host.h"
#include "test_support.h"

namespace {

// Builds dimensions in a fresh document and checks which of them the chain searches link, then
// checks the geometric helpers on bare points without a document. For a linear chain the reference
// is opened, its points and angles are read, and it is closed before the search gets the ids of
// the others. Angles are written in degrees and converted with kDeg, since the functions work in
// radians.
constexpr double kDeg = M_PI / 180.0;

// Each test gets its own application state and document, so dimensions of one test cannot join a
// chain in another. The document has to exist before Add, which appends to its model space.
class EditDimChain : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }

  AcDbObjectId Add(AcDbEntity* e) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(Tvx_AppendToModelSpace(e), 1);
    return e->objectId();
  }
  // A rotated dimension x1..x2 on y = 0 with its dimension line at y = line.
  AcDbObjectId Horizontal(double x1, double x2, double line, double rotation = 0.0, double oblique = 0.0) {
    auto* d = new AcDbRotatedDimension(rotation, AcGePoint3d(x1, 0, 0), AcGePoint3d(x2, 0, 0),
                                       AcGePoint3d((x1 + x2) / 2, line, 0));
    d->setOblique(oblique);
    return Add(d);
  }
  // The arc point sits at the middle angle, which selects the sweep between the two rays:
  // Angular(20, 0, 30) puts it at 15 degrees on radius 20, while the ray points stay on radius 10.
  AcDbObjectId Angular(double r, double from, double to) {
    AcGePoint3d c(0, 0, 0);
    auto at = [&](double deg, double radius) {
      return AcGePoint3d(radius * std::cos(deg * kDeg), radius * std::sin(deg * kDeg), 0);
    };
    return Add(new AcDb3PointAngularDimension(c, at(from, 10), at(to, 10), at((from + to) / 2, r)));
  }

  // Returns the chain as a set, so the order in which members are found is not tested. The
  // reference is kept out of the candidates and therefore out of the expected sets.
  std::set<AcDbObjectId> LinearChainOf(const AcDbObjectId& ref, const AcDbObjectIdArray& all) {
    AcDbRotatedDimension* d = nullptr;
    EXPECT_EQ(acdbOpenObject(d, ref, AcDb::kForRead), Acad::eOk);
    ads_point x1, x2, line;
    Dim_ToPoint(d->xLine1Point(), x1);
    Dim_ToPoint(d->xLine2Point(), x2);
    Dim_ToPoint(d->dimLinePoint(), line);
    // Direction and oblique angle must be read here, as d may not be used once it is closed.
    double dir = Dim_LinearDirection(d), ob = d->oblique();
    d->close();
    AcDbObjectIdArray others;
    for (int i = 0; i < all.length(); ++i)
      if (all[i] != ref) others.append(all[i]);
    std::set<AcDbObjectId> out;
    for (const DimChainItem& m : Tvx_FindLinearDimChain(others, dir, ob, Dim_ExtensionDirection(ob, dir), x1, x2, line))
      out.insert(m.id);
    return out;
  }
};

TEST_F(EditDimChain, LinearChainsFollowSharedExtensionLines) {
  AcDbObjectIdArray ids;
  AcDbObjectId a = Horizontal(0, 10, 10), b = Horizontal(10, 25, 10), c = Horizontal(25, 40, 10);
  AcDbObjectId d = Horizontal(40, 50, 10);
  AcDbObjectId nearBand = Horizontal(50.05, 60, 10);   // 0.05 off the shared extension line: in
  AcDbObjectId farBand = Horizontal(60.2, 70, 10);     // 0.2 off: out
  AcDbObjectId offset = Horizontal(25, 33, 20);        // another dimension line
  AcDbObjectId oblique = Horizontal(40, 45, 10, 0.0, 0.3);
  AcDbObjectId reversed = Horizontal(-5, 0, 10, M_PI);  // drawn right to left, same line
  for (AcDbObjectId id : {a, b, c, d, nearBand, farBand, offset, oblique, reversed}) ids.append(id);
  // The search starts in the middle and has to grow both ways through found members: from b
  // (10..25) to a at 10 and on to reversed at 0, and to c at 25, d at 40 and nearBand at 50. Only
  // a and c touch b itself.
  std::set<AcDbObjectId> chain = LinearChainOf(b, ids);
  EXPECT_EQ(chain, (std::set<AcDbObjectId>{a, c, d, nearBand, reversed}));
}

TEST_F(EditDimChain, AngularChainsShareARayOnOneRadius) {
  AcDbObjectId first = Angular(20, 0, 30), second = Angular(20, 30, 70), other = Angular(25, 70, 90);
  AcDbObjectIdArray ids;
  ids.append(second);
  ids.append(other);
  AcDb3PointAngularDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, first, AcDb::kForRead), Acad::eOk);
  AngDimChainItem item;
  ASSERT_TRUE(Tvx_FillAngDimChainItem(d, item));
  d->close();
  EXPECT_NEAR(item.measurement, 30 * kDeg, 1e-9);
  // The second dimension shares the 30 degree ray and radius 20 with the first. The other one
  // shares the 70 degree ray with the second, but its radius of 25 keeps it out.
  AngDimChainList chain = Tvx_FindAngularDimChain(ids, item.centre, item.first, item.second, item.arc);
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0].id, second);
}

TEST_F(EditDimChain, TwoLineAngularPointsLieOnTheArcSide) {
  // Lines through the vertex (0,0): the first drawn away from the arc, the second toward it.
  auto* d = new AcDb2LineAngularDimension(AcGePoint3d(10, 0, 0), AcGePoint3d(-10, 0, 0), AcGePoint3d(0, 0, 0),
                                          AcGePoint3d(0, 10, 0), AcGePoint3d(7, 7, 0));
  ads_point v, p1, p2;
  Dim_TwoLinePoints(d, v, p1, p2);
  EXPECT_NEAR(v[0], 0, 1e-12);
  EXPECT_NEAR(v[1], 0, 1e-12);
  // The first line offers (10,0) and (-10,0); the arc point (7,7) lies on the side of (10,0), so
  // that end is taken although it is the line's start.
  EXPECT_NEAR(p1[0], 10, 1e-12);
  EXPECT_NEAR(p2[1], 10, 1e-12);
  // The dimension was never added to a database, so the test still owns it.
  delete d;
}

TEST(EditDimPredicates, LinesBandsAndSweeps) {
  ads_point o = {0, 0, 0}, x = {10, 0, 0}, p = {3, 5, 0}, q = {7, -1, 0};
  // Only the position along o-x counts: p is at 3 and q at 7, whatever their offsets of 5 and -1
  // across it.
  EXPECT_TRUE(Tvx_IsFartherAlongLine(o, x, p, q));
  EXPECT_FALSE(Tvx_IsFartherAlongLine(o, x, q, p));
  EXPECT_TRUE(Tvx_IsWithinBand(0.1, 0.1));
  EXPECT_TRUE(Tvx_IsWithinBand(-0.05, -0.1));
  EXPECT_FALSE(Tvx_IsWithinBand(0.2, 0.1));
  // Sweep 0..90 with the arc inside: 30 comes before 60.
  ads_point s = {10, 0, 0}, e = {0, 10, 0}, arc = {7, 7, 0}, at30 = {std::cos(30 * kDeg), std::sin(30 * kDeg), 0},
            at60 = {std::cos(60 * kDeg), std::sin(60 * kDeg), 0};
  EXPECT_TRUE(Tvx_IsInSweepOrder(o, s, e, arc, at30, at60));
  EXPECT_FALSE(Tvx_IsInSweepOrder(o, s, e, arc, at60, at30));
  // Near and far across the extension direction (vertical) from the pick point.
  ads_point a = {0, 0, 0}, b = {10, 0, 0}, pick = {9, 3, 0}, n, f;
  // Measured across the vertical direction, the pick at x = 9 is 1 from b and 9 from a, so b is
  // the near point.
  Tvx_NearFarByPick(a, b, pick, M_PI / 2, n, f);
  EXPECT_EQ(n[0], 10.0);
  EXPECT_EQ(f[0], 0.0);
}

// The result lies at the middle angle on the arc point's radius, 20, not on the 10 of the other
// points. For 330 and 30 the middle is 0, where a plain average would give 180. In the last case
// the arc at 45 is not on the counterclockwise sweep from 90 to 0, so the piece is measured from
// 0: half of 0..30 is 15.
TEST(EditDimPredicates, ArcPointsOfSplitPieces) {
  struct Case {
    const char* name;
    double s, e, arc, p, q;  // degrees; q < 0: from the start
    double expected;
  } cases[] = {
      {"from the start", 0, 90, 45, 30, -1, 15},
      {"between", 0, 90, 45, 30, 90, 60},
      {"points given backwards", 0, 90, 45, 90, 30, 60},
      {"across zero", 300, 60, 0, 330, 30, 0},
      {"the arc outside s..e turns the reference", 90, 0, 45, 30, -1, 15},
  };
  ads_point c = {0, 0, 0};
  // An ads_point parameter is an array and decays to a pointer, so the lambda writes straight into
  // the caller's point.
  auto at = [](double deg, double r, ads_point out) {
    out[0] = r * std::cos(deg * kDeg);
    out[1] = r * std::sin(deg * kDeg);
    out[2] = 0;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ads_point s, e, a, p, q, out;
    at(k.s, 10, s);
    at(k.e, 10, e);
    at(k.arc, 20, a);
    at(k.p, 10, p);
    at(k.q, 10, q);
    if (k.q < 0)
      Tvx_ArcMidPointFromStart(c, s, e, p, a, out);
    else
      Tvx_ArcMidPoint(c, s, e, p, q, a, out);
    EXPECT_NEAR(out[0], 20 * std::cos(k.expected * kDeg), 1e-9);
    EXPECT_NEAR(out[1], 20 * std::sin(k.expected * kDeg), 1e-9);
  }
}

}  // namespace
