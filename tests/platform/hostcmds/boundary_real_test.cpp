// BOUNDARY on drawings other programs wrote (librecad-data): picks at real points of their closed
// regions find the nearest loop around the point, also where fillets and bosses meet their sides
// tangentially and construction lines cross the part.
#include <sys/stat.h>

#include <cmath>

#include "hostcmds_fixture.h"

namespace hctest {
namespace {

constexpr char kLibrary[] = "/usr/share/librecad/library/";

// The area and box of the last polyline BOUNDARY made; false when it made none.
bool LastLoop(double& area, AcGePoint2d& lo, AcGePoint2d& hi) {
  ads_name last;
  AcDbObjectId id;
  if (acdbEntLast(last) != RTNORM || acdbGetObjectId(id, last) != Acad::eOk) return false;
  AcDbPolyline* pl = nullptr;
  if (acdbOpenObject(pl, id, AcDb::kForRead) != Acad::eOk) return false;
  pl->getArea(area);
  AcDbExtents ext;
  pl->getGeomExtents(ext);
  lo.set(ext.minPoint().x, ext.minPoint().y);
  hi.set(ext.maxPoint().x, ext.maxPoint().y);
  pl->close();
  return true;
}

// Ends left apart by a hair of the drawing's size (here 1e-5 of a 10-unit square) are joined, end
// to end or onto the edge they stop short of; a real gap stays open, and the allowance grows with
// the drawing. A circle touched at one point only stays a circle.
TEST_F(HostCmdTest, BoundaryJoinsEndsThatMissByAHairOfTheDrawingsSize) {
  struct Row {
    const char* what;
    double scale;  // the drawing, scaled
    const wchar_t* lines;
    double x, y;
    double area;  // of the loop found; 0: none found
  };
  const Row rows[] = {
      {"a corner apart", 1, L"LINE 0,0 10,0\n\nLINE 10.00003,0.00002 10,10 0,10 0,0\n\n", 5, 5, 100},
      {"a divider stopping short of a side", 1,
       L"LINE 0,0 10,0 10,10 0,10 C\nLINE 5,0 5,9.99996\n\n", 2, 5, 50},
      {"a divider a little beyond the side", 1,
       L"LINE 0,0 10,0 10,10 0,10 C\nLINE 5,0 5,10.00004\n\n", 7, 5, 50},
      {"a circle a wire ends on", 1, L"CIRCLE 5,5 5\nLINE 10,5 20,5\n\n", 6, 6, 25 * M_PI},
      {"a circle a wire ends a hair outside of", 1, L"CIRCLE 5,5 5\nLINE 10.0000000003,5 20,5\n\n", 6, 6,
       25 * M_PI},
      {"a gap", 1, L"LINE 0,0 10,0\n\nLINE 10.001,0 10,10 0,10 0,0\n\n", 5, 5, 0},
      {"a corner apart on a large drawing", 1000,
       L"LINE 0,0 10000,0\n\nLINE 10000.03,0.02 10000,10000 0,10000 0,0\n\n", 5000, 5000, 1e8},
  };
  for (const Row& r : rows) {
    FreshDrawing();
    Run(r.lines);
    tvx_transcript_clear();
    wchar_t pick[64];
    std::swprintf(pick, 64, L"%g,%g", r.x, r.y);
    Run(std::wstring(L"BOUNDARY\n") + pick + L"\n\n");
    const std::wstring t = tvx_transcript();
    if (r.area == 0) {
      EXPECT_NE(t.find(L"有効な境界が見つかりません。"), std::wstring::npos) << r.what << "\n" << Narrow(t);
      continue;
    }
    double area = 0;
    AcGePoint2d lo, hi;
    ASSERT_NE(t.find(L"1 個のポリラインを作成しました"), std::wstring::npos) << r.what << "\n" << Narrow(t);
    ASSERT_TRUE(LastLoop(area, lo, hi)) << r.what;
    EXPECT_NEAR(area, r.area, 1e-3 * r.scale * r.scale) << r.what;
  }
}

TEST_F(HostCmdTest, BoundaryFindsTheLoopAroundRealPickPoints) {
  struct Row {
    const char* drawing;
    double x, y;
    double area;            // of the loop found
    double x0, y0, x1, y1;  // its box
    double tol = 1e-6;  // ellipses and splines are traced as fine polylines
  };
  const Row rows[] = {
      // The flange's sides, cut by the construction line at y = -25; a boss touches each side.
      {"misc/t-part.dxf", 95, -20, 450, 90, -25, 100, 20},
      {"misc/t-part.dxf", -95, -20, 450, -100, -25, -90, 20},
      {"misc/t-part.dxf", 95, -60, 450, 90, -70, 100, -25},
      // On the construction line: the area on one side of it (above).
      {"misc/t-part.dxf", 95, -25, 450, 90, -25, 100, 20},
      // Between the side and its boss: a strip with a filleted corner.
      {"misc/t-part.dxf", 101, -10, 54 - M_PI, 100, -25, 102, 2},
      // The web's head, halved by the vertical construction line; fillets touch its long sides.
      {"misc/t-part.dxf", 10, 45, 400, 0, 40, 40, 50},
      {"misc/t-part.dxf", -10, 45, 400, -40, 40, 0, 50},
      // A screw's head above its axis, the slot cut into it from the side.
      {"misc/screw.dxf", -0.3, 0.5, 0.6410653, -0.7, 0, 0, 1},
      // A diode halved by its wire, and the half disc around it with the bar hanging into it.
      {"elektro/opto/ve14.dxf", -0.5, 8.5, 4, -2, 5.5, 0, 9.5},
      {"elektro/opto/ve14.dxf", -3, 7.5, 12.5 * M_PI - 4, -5, 2.5, 0, 12.5},
      // Cells of inserted fields whose sides lie on the sheet's frame lines, and a cell of the
      // title block.
      {"sheets/A4H.dxf", 10, 20, 125, 8, 5, 13, 30},
      {"sheets/A4H.dxf", 16, 40, 245, 13, 30, 20, 65},
      {"sheets/A4H.dxf", 100, 200, 378, 90, 191, 117, 205},
      {"sheets/A4H.dxf", 110, 7.5, 85, 107, 5, 124, 10},
      // An ellipse inside an elliptical arc (the bowl and its seat).
      {"plan/architect/Bathroom-toilet-E.dxf", 0, -470, M_PI * 175 * 115, -115, -645, 115, -295, 20},
      {"plan/architect/Table-coffee-E.dxf", 0, 0, M_PI * 400 * 300, -400, -300, 400, 300, 40},
      {"plan/architect/Table-round-V.dxf", 100, 100, M_PI * 775 * 775, -775, -775, 775, 775},
      // Arcs whose ends meet only within 2e-4 of each other (or of the arc they end on): the beak
      // (the mouth line hangs into it), an eye's white beside its pupil, the pupil, the other eye
      // (its pupil left open) and a foot.
      {"misc/tux.dxf", 10.5, 21.5, 17.41216, 9.395166, 19.695985, 15.500026, 23.904159, 1e-3},
      {"misc/tux.dxf", 9.5, 24.5, 3.641389, 9.343128, 22.541719, 11.429663, 25.834956, 1e-3},
      {"misc/tux.dxf", 10.5, 24, 1.308291, 9.895841, 23.047713, 10.932672, 24.750403, 1e-3},
      {"misc/tux.dxf", 13.5, 24.5, 7.105682, 12.697594, 22.868405, 15.609366, 26.10008, 1e-3},
      {"misc/tux.dxf", 20, 3, 47.530385, 16.793174, 0.603951, 25.425794, 9.50192, 1e-3},
      // Circles that wires end on (one wire only, or one ending 2.5e-10 outside).
      {"elektro/fuse/fv6.dxf", 2.87, 0.29, M_PI, 1.5, -1, 3.5, 1},
      {"power_station/ed71.dxf", 12.87, 0.29, M_PI, 11.5, -1, 13.5, 1},
      {"kinetics/kin15.dxf", 4.37, 8.29, M_PI, 3, 7, 5, 9},
      {"elektro/relay/n11.dxf", -3.92249574, 6.27505262, M_PI * 2.25, -5.97749574, 4.34005262, -2.97749574,
       7.34005262, 1e-5},
      {"power_station/ed46.dxf", -14.8515833, 18.2962565, M_PI * 25, -21.701583315, 11.846256474, -11.701583315,
       21.846256474, 1e-5},
      // A line ending on another where a line over the rest of that one goes on: the two funnels
      // and the crown they hold up; a strip between chords of a lamp's circle, one chord drawn
      // twice and in halves.
      {"power_station/ed54.dxf", 2, 10, 96.98813144, -4, 8, 8.878679656, 21.535533905, 1e-6},
      {"power_station/ed54.dxf", 11, 30, 450, -4, 18, 26, 43, 1e-6},
      {"elektro/lamp/hl_8.dxf", 0.2775, 9.9675, 0.2461751856, -0.725128427, 9.941543113, 0.725128427, 10.119043041},
      // A hob's ring, and the library sheet's frame with its cells around the symbols.
      {"plan/architect/Kitchen-cooker-V.dxf", -105.025, -130.425, M_PI * 67.5 * 67.5, -197.5, -217.5, -62.5,
       -82.5},
      {"plan/architect/Complete-Lib-V.dxf", 2025, 1395, 10084500, 0, 300, 4050, 2790},
      // Between two waves (splines, one a step below the other) across a box.
      {"kinetics/kin39.dxf", 6, 3, 12, 0, 0.5, 12, 5.5, 0.1},
  };
  for (const Row& r : rows) {
    std::string path = std::string(kLibrary) + r.drawing;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) GTEST_SKIP() << "librecad-data is not installed";
    if (AcApDocument* d = acDocManager->curDocument()) tvx_doc_close(d);
    std::wstring error;
    ASSERT_NE(tvx_doc_open(tvx_from_utf8(path), &error), nullptr) << Narrow(error);
    tvx_transcript_clear();
    wchar_t pick[64];
    std::swprintf(pick, 64, L"%g,%g", r.x, r.y);
    ASSERT_EQ(Run(std::wstring(L"BOUNDARY\n") + pick + L"\n\n"), RTNORM);
    std::string where = std::string(r.drawing) + " at " + Narrow(pick) + "\n" + Narrow(tvx_transcript());
    double area = 0;
    AcGePoint2d lo, hi;
    ASSERT_NE(tvx_transcript().find(L"1 個のポリラインを作成しました"), std::wstring::npos) << where;
    ASSERT_TRUE(LastLoop(area, lo, hi)) << where;
    EXPECT_NEAR(area, r.area, r.tol) << where;
    EXPECT_NEAR(lo.x, r.x0, r.tol) << where;
    EXPECT_NEAR(lo.y, r.y0, r.tol) << where;
    EXPECT_NEAR(hi.x, r.x1, r.tol) << where;
    EXPECT_NEAR(hi.y, r.y1, r.tol) << where;
  }
}

}  // namespace
}  // namespace hctest
