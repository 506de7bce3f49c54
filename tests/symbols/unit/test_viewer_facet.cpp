// Spline faceting: seeded knots, subdivision until the chords pass, the step limit and its messages.
#include "symbols_fixture.h"
#include "viewer_facet.h"

namespace {

// Builds an open spline that is neither rational nor periodic, so the weights stay empty. The
// knots must number control points + degree + 1: six points of degree 3 need ten.
AcDbSpline MakeSpline(int degree, std::vector<AcGePoint3d> ctrl, std::vector<double> knots) {
  AcGePoint3dArray c;
  for (const auto& p : ctrl) c.append(p);
  AcGeDoubleArray k, w;
  for (double v : knots) k.append(v);
  return AcDbSpline(degree, false, false, false, c, k, w);
}

std::vector<double> XsOf(const AcGePoint3dArray& pts) {
  std::vector<double> xs;
  for (int i = 0; i < pts.length(); ++i) xs.push_back(pts[i].x);
  return xs;
}

class Faceting : public symtest::SymbolsDrawing {};

TEST_F(Faceting, StraightSplineKeepsItsSeededKnotPoints) {
  AcDbSpline s = MakeSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {6, 6, 0}},
                            {0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
  FacetSplineChordal f;
  ASSERT_TRUE(f.Create(&s, 1e-3, 100));
  // The knots 0 0 0 0 1 2 3 3 3 3 hold four distinct values; repeated ones add no node.
  EXPECT_EQ(f.NodeCount(), 4);  // a node at every distinct knot
  AcGePoint3dArray pts;
  ASSERT_TRUE(f.GetPoints(pts));
  // The control points lie on one line, so the chords between the nodes already fit and no point
  // is added.
  ASSERT_EQ(pts.length(), 4);
  EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(pts[3].isEqualTo(AcGePoint3d(6, 6, 0)));
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(pts[i].x, pts[i].y, 1e-9);
}

TEST_F(Faceting, SingleSpanCubicIsSubdividedUntilEveryChordPasses) {
  AcDbSpline s = MakeSpline(3, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {20, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
  FacetSplineChordal probe;
  ASSERT_TRUE(probe.Create(&s, 0.05, 1000));
  // One span seeds just its two ends, so the further points checked below come from the
  // subdivision in GetPoints.
  EXPECT_EQ(probe.NodeCount(), 2);
  AcGePoint3dArray pts;
  ASSERT_TRUE(probe.GetPoints(pts));
  ASSERT_GT(pts.length(), 8);
  EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(pts[pts.length() - 1].isEqualTo(AcGePoint3d(20, 0, 0)));
  std::vector<double> xs = XsOf(pts);
  // The control points' x never decreases, so neither does the curve's; a point inserted at the
  // wrong place would break the order.
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
  // Every chord's midpoint lies within the tolerance of the curve.
  for (int i = 0; i + 1 < pts.length(); ++i) {
    AcGePoint3d mid = pts[i] + (pts[i + 1] - pts[i]) * 0.5, onCurve;
    // Measured to the nearest point of the curve, because a chord's midpoint need not face the
    // curve at the middle parameter.
    s.getClosestPointTo(mid, onCurve);
    EXPECT_LE(mid.distanceTo(onCurve), 0.05) << i;
  }
  // A second call copies the same points without more work.
  AcGePoint3dArray again;
  ASSERT_TRUE(probe.GetPoints(again));
  EXPECT_EQ(again.length(), pts.length());
}

TEST_F(Faceting, StepLimitBelowTheSeededNodesFailsAtTheFirstSplit) {
  AcDbSpline s = MakeSpline(3, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {20, 5, 0}},
                            {0, 0, 0, 0, 1, 2, 2, 2, 2});
  FacetSplineChordal f;
  // Knots 0, 1 and 2 seed three nodes, already more than the two steps allowed, so the first split
  // needed ends the run.
  ASSERT_TRUE(f.Create(&s, 0.01, 2));
  EXPECT_EQ(f.NodeCount(), 3);
  AcGePoint3dArray pts;
  // A marker point, which shows whether a failed call touches the caller's array.
  pts.append(AcGePoint3d(7, 7, 7));
  tvx_transcript_clear();
  EXPECT_FALSE(f.GetPoints(pts));
  ASSERT_EQ(pts.length(), 1);  // left as it was
  EXPECT_EQ(tvx_transcript(),
            L"Requires too many steps\n2 steps used so far to cover less than  0% of the curve\n");
}

TEST_F(Faceting, UnreadableDataIsReported) {
  AcDbSpline empty;
  FacetSplineChordal f;
  tvx_transcript_clear();
  EXPECT_FALSE(f.Create(&empty, 0.1, 10));
  EXPECT_EQ(tvx_transcript(), L"Problems extracting Nurbs Data\n");
  AcGePoint3dArray pts;
  tvx_transcript_clear();
  // The free function passes the failure on and adds no points.
  EXPECT_FALSE(Tvx_FacetSplinePoints(&empty, 30, pts));
  EXPECT_EQ(pts.length(), 0);
}

// The preview's call: tolerance L / 30n and limit 30n end with the curve's end points.
TEST_F(Faceting, PreviewCallCoversTheWholeCurve) {
  AcDbSpline s = MakeSpline(2, {{0, 0, 0}, {5, 8, 0}, {10, 0, 0}}, {0, 0, 0, 1, 1, 1});
  AcGePoint3dArray pts;
  ASSERT_TRUE(Tvx_FacetSplinePoints(&s, 30, pts));
  ASSERT_GE(pts.length(), 3);
  // With 30 and three control points the limit is 30 x 3 = 90.
  EXPECT_LE(pts.length(), 90);
  EXPECT_TRUE(pts[pts.length() - 1].isEqualTo(AcGePoint3d(10, 0, 0)));
}

}  // namespace
