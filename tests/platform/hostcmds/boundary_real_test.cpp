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
