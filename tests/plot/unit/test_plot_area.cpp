// The plot-area pick's geometry: which margin narrows which side at each rotation, the corners of
// a pick in both modes, and the rubber outline drawn into the cursor's draw context.
#include <gtest/gtest.h>

#include "plot_area.h"
#include "test_support.h"

namespace {

// Margins L, U, R, D chosen apart so that every side shows which one it took.
const int kMargins[4] = {100, 200, 300, 400};

// Each step of rotation moves every margin on by one side. L narrows min x at rotation 0, min y at
// 1, max x at 2 and max y at 3, and the other three follow in the same circle.
TEST(PlotAreaMargins, EachRotationNarrowsTheSidesByItsOwnMargins) {
  struct Row {
    int rotation;
    int sides[4];  // min x, min y, max x, max y
  } rows[] = {
      {0, {100, 400, 300, 200}},  // L D R U
      {1, {200, 100, 400, 300}},  // U L D R
      {2, {300, 200, 100, 400}},  // R U L D
      {3, {400, 300, 200, 100}},  // D R U L
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rotation);
    int sides[4];
    Tvx_AreaMarginSides(row.rotation, kMargins, sides);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sides[i], row.sides[i]) << i;
  }
}

// Margins are hundredths of a millimetre and grow with the scale. At scale 2 a lying A3 round
// (1000, 1000) reaches 420 * 2 / 2 = 420 to either side, so x runs from 580 to 1420; the margins
// of 500 take off 5 * 2 = 10 and leave 590 to 1410. In lower-left mode the given point is the
// paper's corner itself.
TEST(PlotAreaCorners, CentreAndLowerLeftModesOnLyingAndUprightPaper) {
  struct Row {
    int portrait, lowerLeft, rotation;
    double scale, width, height;
    AcGePoint3d paperMin, paperMax, printMin, printMax;
  } rows[] = {
      // A3 lying at scale 2 round (1000, 1000), margins 5 mm.
      {0, 0, 0, 2, 420, 297, {580, 703, 0}, {1420, 1297, 0}, {590, 713, 0}, {1410, 1287, 0}},
      // The caller's sides in either order: the long side lies unless portrait.
      {0, 0, 0, 2, 297, 420, {580, 703, 0}, {1420, 1297, 0}, {590, 713, 0}, {1410, 1287, 0}},
      {1, 0, 0, 2, 420, 297, {703, 580, 0}, {1297, 1420, 0}, {713, 590, 0}, {1287, 1410, 0}},
      {0, 1, 0, 1, 420, 297, {1000, 1000, 0}, {1420, 1297, 0}, {1005, 1005, 0}, {1415, 1292, 0}},
      {1, 1, 0, 1, 420, 297, {1000, 1000, 0}, {1297, 1420, 0}, {1005, 1005, 0}, {1292, 1415, 0}},
  };
  const int fives[4] = {500, 500, 500, 500};
  for (const Row& row : rows) {
    // The width is part of the trace because the first two rows differ only in the order of their
    // sides.
    SCOPED_TRACE(testing::Message() << row.portrait << row.lowerLeft << " " << row.width);
    TvxAreaRects r = Tvx_AreaRects(row.portrait, row.lowerLeft, row.rotation, row.scale, row.width, row.height, fives,
                                   AcGePoint3d(1000, 1000, 0));
    EXPECT_TRUE(r.paperMin.isEqualTo(row.paperMin)) << r.paperMin.x << "," << r.paperMin.y;
    EXPECT_TRUE(r.paperMax.isEqualTo(row.paperMax)) << r.paperMax.x << "," << r.paperMax.y;
    EXPECT_TRUE(r.printMin.isEqualTo(row.printMin)) << r.printMin.x << "," << r.printMin.y;
    EXPECT_TRUE(r.printMax.isEqualTo(row.printMax)) << r.printMax.x << "," << r.printMax.y;
  }
}

// With scale 1 and the corner at the origin, the minimum corner is the margins themselves. The
// maximum is the paper less its margins: 100 - 4 = 96 and 50 - 3 = 47.
TEST(PlotAreaCorners, RotationOneNarrowsTheLeftByTheTopMarginAndTheBottomByTheLeft) {
  TvxAreaRects r = Tvx_AreaRects(0, 1, 1, 1, 100, 50, kMargins, AcGePoint3d(0, 0, 0));
  EXPECT_DOUBLE_EQ(r.printMin.x, 2);    // U
  EXPECT_DOUBLE_EQ(r.printMin.y, 1);    // L
  EXPECT_DOUBLE_EQ(r.printMax.x, 96);   // D
  EXPECT_DOUBLE_EQ(r.printMax.y, 47);   // R
}

class PlotAreaPreview : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs. The trace is cleared last,
  // so that the record counts in the tests start from nothing.
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_draw_trace_clear();
  }
  void TearDown() override { tvx_app_quit(); }

  // The lower-left corner at the origin and scale 1 make the drawn coordinates equal to
  // millimetres on an A3 sheet.
  std::vector<TvxDrawRecord> Draw(const int margins[4]) {
    // Declared before the area that takes its address, so it is destroyed after it.
    CDrag* slot = nullptr;
    CFuncArea area(&slot, 0);
    area.m_bLowerLeft = 1;
    area.m_dScale = 1;
    area.m_dWidth = 420, area.m_dHeight = 297;
    for (int i = 0; i < 4; ++i) area.m_margins[i] = margins[i];
    AcGiViewportDraw draw;
    area.DrawPreview(&draw, AcGePoint3d(0, 0, 0));
    return tvx_draw_trace();
  }
};

// Seven records are the closed outline, four printable edges and two diagonals. Margins of 1000
// are 10 mm, so the printable area runs from (10, 10) to (410, 287).
TEST_F(PlotAreaPreview, DrawsThePaperThePrintableEdgesAndTheDiagonalsByLayer) {
  const int tens[4] = {1000, 1000, 1000, 1000};
  std::vector<TvxDrawRecord> drawn = Draw(tens);
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_EQ(drawn[0].points.size(), 5u);
  EXPECT_TRUE(drawn[0].points.front().isEqualTo(drawn[0].points.back()));
  EXPECT_TRUE(drawn[0].points[2].isEqualTo(AcGePoint3d(420, 297, 0)));
  // Colour 256 is ByLayer in AutoCAD's colour index.
  for (const TvxDrawRecord& d : drawn) EXPECT_EQ(d.color, 256);
  // The last two: the printable area's diagonals.
  EXPECT_TRUE(drawn[5].points[0].isEqualTo(AcGePoint3d(10, 10, 0)));
  EXPECT_TRUE(drawn[5].points[1].isEqualTo(AcGePoint3d(410, 287, 0)));
  EXPECT_TRUE(drawn[6].points[0].isEqualTo(AcGePoint3d(10, 287, 0)));
  EXPECT_TRUE(drawn[6].points[1].isEqualTo(AcGePoint3d(410, 10, 0)));
}

TEST_F(PlotAreaPreview, ZeroMarginsDrawOnlyTheOutlineAndTheDiagonals) {
  const int none[4] = {0, 0, 0, 0};
  std::vector<TvxDrawRecord> drawn = Draw(none);
  // Without margins the four edge records drop out, and 7 - 4 = 3 remain.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].points.size(), 5u);
}

}  // namespace

namespace {

// Stays -1 until a click has been seen, a value that no row expects.
int g_osmodeAtClick = -1;
void RecordOsmode(const TvxDirective& d) {
  if (d.verb != L"click") return;
  resbuf rb{};
  if (acedGetVar(L"OSMODE", &rb) == RTNORM) g_osmodeAtClick = rb.resval.rint;
}

int Osmode() {
  resbuf rb{};
  acedGetVar(L"OSMODE", &rb);
  return rb.resval.rint;
}

class PlotAreaPick : public PlotAreaPreview {
 protected:
  // The ASSERT leaves only this helper, not the test that calls it.
  void SetOsmode(int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(L"OSMODE", &rb), RTNORM);
  }
  // The events are queued before the pick starts, since the pick takes its input from them.
  // Returns 1 for a picked point and 0 for a cancel.
  int Pick(int lowerLeft, const std::wstring& events, AcGePoint3d& printable) {
    tvx_events_push(events);
    const int margins[4] = {500, 500, 500, 500};  // left, bottom, right, top
    AcGePoint3d paper;
    g_osmodeAtClick = -1;
    tvx_events_add_pointer_hook(&RecordOsmode);
    int picked = Tvx_PickPlotArea(0, lowerLeft, 0, 2, 420, 297, margins, paper, printable);
    tvx_events_remove_pointer_hook(&RecordOsmode);
    return picked;
  }
};

// 16417 is 33 plus 16384, the bit that marks object snap as switched off. Only centre mode with
// snap on sets the variable to 0 during the pick; after it, each row must find its own value
// again.
TEST_F(PlotAreaPick, CentreModeTurnsObjectSnapOffForThePickUnlessItIsSwitchedOff) {
  struct Row {
    int lowerLeft, osmode, during;
  } rows[] = {{0, 33, 0}, {0, 16417, 16417}, {1, 33, 33}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lowerLeft << " " << row.osmode);
    SetOsmode(row.osmode);
    AcGePoint3d printable;
    ASSERT_EQ(Pick(row.lowerLeft, L">> move 1000,1000\n>> click left 1000,1000\n", printable), 1);
    EXPECT_EQ(g_osmodeAtClick, row.during);
    EXPECT_EQ(Osmode(), row.osmode);
  }
}

TEST_F(PlotAreaPick, ACancelPicksNothingAndLeavesTheCornersAlone) {
  SetOsmode(33);
  // A start value that no pick would give here, so any write to the corner on a cancel shows up.
  AcGePoint3d printable(7, 7, 0);
  EXPECT_EQ(Pick(0, L">> esc\n", printable), 0);
  EXPECT_TRUE(printable.isEqualTo(AcGePoint3d(7, 7, 0)));
  EXPECT_EQ(Osmode(), 33);
}

}  // namespace
