// TCIRC and VXLIN in whole sessions: the saved circle touches both fitted splines, the
// construction line is vertical where the curve turns, and both carry the first curve's scale.
#include <gtest/gtest.h>

#include <cmath>

#include "host.h"
#include "test_support.h"
#include "tvxcad_run.h"

namespace {

using edittest::RunTvxcad;
using edittest::TvxcadRun;

// Two fitted splines 10 apart at x = 10, the lower one stamped "1/1".
const char kCurves[] =
    "SPLINE 0,0 10,5 20,0 30,5\n\n\n\n"
    "SPLINE 0,20 10,15 20,20 30,15\n\n\n\n";

struct Saved {
  std::vector<AcDbCircle*> circles;
  std::vector<AcDbXline*> xlines;
  std::vector<AcDbSpline*> splines;
  std::vector<std::wstring> scales;  // per circle and construction line, in drawing order
};

// The saved drawing as the platform reads it back; the objects stay open while `db` lives.
Saved Read(AcDbDatabase& db, const std::string& path) {
  Saved s;
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return s;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return s;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* c = AcDbCircle::cast(e)) s.circles.push_back(c);
    else if (auto* x = AcDbXline::cast(e)) s.xlines.push_back(x);
    else if (auto* sp = AcDbSpline::cast(e)) s.splines.push_back(sp);
    else {
      e->close();
      continue;
    }
    if (AcDbCircle::cast(e) || AcDbXline::cast(e)) {
      std::wstring scale = L"-";
      if (resbuf* xd = e->xData(L"TVXOBJSC")) {
        for (resbuf* r = xd; r; r = r->rbnext)
          if (r->restype == 1000) scale = r->resval.rstring;
        acutRelRb(xd);
      }
      s.scales.push_back(scale);
    }
  }
  delete it;
  ms->close();
  return s;
}

void CloseAll(Saved& s) {
  for (auto* e : s.circles) e->close();
  for (auto* e : s.xlines) e->close();
  for (auto* e : s.splines) e->close();
}

double Gap(const AcDbCurve* curve, const AcGePoint3d& centre) {
  AcGePoint3d on;
  curve->getClosestPointTo(centre, on, false);
  return on.distanceTo(centre);
}

// A circle of diameter 12 touches both splines; Enter at the second pick goes back to the first,
// Enter at the first asks for the diameter again, and Enter there ends the command. With the first
// curve stamped "1/1" at DIMSCALE 2 the circle is twice as large and stamped "1/1"; a line is no
// curve to pick and the prompt comes again.
TEST(TangentsConsole, CircleTouchesBothCurvesAtTheFirstCurvesScale) {
  const std::string script = std::string(kCurves) +
                             "LINE 0,30 30,30 \n"
                             "TCIRC\n12\n>> click left 10,5\n>> click left 10,15\n"
                             ">> click left 10,5\n\n\n\n"
                             "DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1/1\")\nSPLINE 0,-40 10,-35 20,-40 30,-35\n\n\n\n"
                             "SPLINE 0,-10 10,-15 20,-10 30,-15\n\n\n\n"
                             "(tvx_setcfgloc \"TvxCurSc\" \"DwgScale\")\n"
                             "TCIRC\n12\n>> click left 10,-35\n>> click left 15,30\n>> click left 10,-15\n\n\n";
  TvxcadRun run = RunTvxcad("tcirc", script, {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_NE(run.transcript.find("１つ目の接するスプラインを指示: \n接円の直径を入力: "), std::string::npos)
      << run.transcript;
  AcDbDatabase db(false, true);
  Saved s = Read(db, run.dxf);
  ASSERT_EQ(s.circles.size(), 2u) << run.transcript;
  ASSERT_EQ(s.splines.size(), 4u);
  EXPECT_NEAR(s.circles[0]->radius(), 6.0, 1e-9);
  EXPECT_NEAR(Gap(s.splines[0], s.circles[0]->center()), 6.0, 1e-6);
  EXPECT_NEAR(Gap(s.splines[1], s.circles[0]->center()), 6.0, 1e-6);
  EXPECT_NEAR(s.circles[1]->radius(), 12.0, 1e-9);  // 1/1 at DIMSCALE 2
  EXPECT_NEAR(Gap(s.splines[2], s.circles[1]->center()), 12.0, 1e-6);
  EXPECT_NEAR(Gap(s.splines[3], s.circles[1]->center()), 12.0, 1e-6);
  EXPECT_EQ(s.scales, (std::vector<std::wstring>{L"-", L"1/1"}));
  EXPECT_NE(run.transcript.find("1000 : 1/1"), std::string::npos) << run.transcript;
  CloseAll(s);
}

// VXLIN finds the vertical tangent towards the curve's end first; a curve that is nowhere vertical
// gets the message and the next pick.
TEST(TangentsConsole, VerticalLineWhereTheCurveTurns) {
  const std::string script = std::string(kCurves) +
                             "SPLINE 0,40 10,50 0,60 10,70\n\n\n\n"
                             "VXLIN\n>> click left 10,5\n>> click left 10,50\n\n";
  TvxcadRun run = RunTvxcad("vxlin", script, {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_NE(run.transcript.find("垂直接線を描けません."), std::string::npos) << run.transcript;
  AcDbDatabase db(false, true);
  Saved s = Read(db, run.dxf);
  ASSERT_EQ(s.xlines.size(), 1u) << run.transcript;
  ASSERT_EQ(s.splines.size(), 3u);
  const AcGeVector3d dir = s.xlines[0]->unitDir();
  EXPECT_NEAR(std::fabs(dir.y), 1.0, 1e-12);
  // The tangent point lies on the curve, where its slope's x is 0, after the pick towards the end.
  AcGePoint3d at = s.xlines[0]->basePoint(), on;
  s.splines[2]->getClosestPointTo(at, on, false);
  EXPECT_LT(at.distanceTo(on), 1e-6);
  double p = 0;
  ASSERT_EQ(s.splines[2]->getParamAtPoint(on, p), Acad::eOk);
  AcGeVector3d d;
  s.splines[2]->getFirstDeriv(p, d);
  EXPECT_LT(std::fabs(d.x), 1e-3 * d.length());
  EXPECT_GT(at.y, 50.0);
  CloseAll(s);
}

}  // namespace
