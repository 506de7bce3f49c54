/*
 * Drives the tangent and apparent intersection snaps over one small drawing, first by calling
 * acedOsnap with a mode string, then through the OSMODE variable as it acts on clicks that answer
 * acedGetPoint. A tangent needs a point to start from, which comes from LASTPOINT, so the tests
 * set that variable before they snap. The fixture builds a fresh document and clears the queued
 * events for each test, so neither entities nor unread input carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"

namespace {

void Append(AcDbEntity* e) {
  AcDbDatabase* db = curDoc()->database();
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId id;
  ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  e->setDatabaseDefaults(db);
  ASSERT_EQ(space->appendAcDbEntity(id, e), Acad::eOk);
  space->close();
  // The database owns the entity once it is appended, so it is closed here and not deleted.
  e->close();
}

void SetPoint(const wchar_t* var, double x, double y) {
  ads_point p = {x, y, 0};
  resbuf* rb = acutBuildList(RT3DPOINT, p, 0);
  ASSERT_EQ(acedSetVar(var, rb), RTNORM);
  acutRelRb(rb);
}

class MoreSnaps : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5));
    // The upper right quarter of a circle round (20,0).
    Append(new AcDbArc(AcGePoint3d(20, 0, 0), 5, 0, M_PI / 2));
    // Two lines that cross only as seen from above: the second lies 5 units higher.
    Append(new AcDbLine(AcGePoint3d(40, 0, 0), AcGePoint3d(50, 10, 0)));
    Append(new AcDbLine(AcGePoint3d(40, 10, 5), AcGePoint3d(50, 0, 5)));
  }
};

}  // namespace

TEST_F(MoreSnaps, TangentFromTheLastPointAndApparentIntersection) {
  // The cosine of the angle is radius over distance, 5/10, which puts x at 5 * 0.5 = 2.5 and y at
  // plus or minus h.
  const double h = 5 * std::sin(M_PI / 3);  // tangent points from (10,0): 60 degrees round
  struct Case {
    const wchar_t* mode;
    double lastX, lastY;
    double x, y;
    double ex, ey, ez;  // NAN: no snap
  };
  // From (20,10) the full circle has tangent points at 30 and 150 degrees; the arc covers 0 to 90,
  // so only the first can be snapped to.
  const Case cases[] = {
      {L"TAN", 10, 0, 2.6, 4.2, 2.5, h, 0},
      {L"_tan", 10, 0, 2.4, -4.0, 2.5, -h, 0},
      {L"TAN", 1, 0, 2.6, 4.2, NAN, NAN, NAN},          // from inside the circle
      {L"TANGENT", 20, 10, 24.0, 2.8, 20 + h, 2.5, 0},  // on the arc
      {L"TAN", 20, 10, 15.9, 2.8, NAN, NAN, NAN},       // off the arc
      {L"INT", 0, 0, 45.2, 5.1, NAN, NAN, NAN},         // no real intersection
      {L"APP", 0, 0, 45.2, 5.1, 45, 5, 5},              // on the higher line
      {L"_appint", 0, 0, 44.8, 4.9, 45, 5, 5},
      {L"END,APP", 0, 0, 45.2, 5.1, 45, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.mode) + L" " + std::to_wstring(c.x));
    SetPoint(L"LASTPOINT", c.lastX, c.lastY);
    ads_point pt = {c.x, c.y, 0}, out;
    int rc = acedOsnap(pt, c.mode, out);
    if (std::isnan(c.ex)) {
      EXPECT_EQ(rc, RTERROR);
      continue;
    }
    ASSERT_EQ(rc, RTNORM);
    EXPECT_NEAR(out[0], c.ex, 1e-9);
    EXPECT_NEAR(out[1], c.ey, 1e-9);
    EXPECT_NEAR(out[2], c.ez, 1e-9);
  }
  EXPECT_EQ(tvx_osnap_mask(L"TAN,APP"), 256 | 2048);
}

TEST_F(MoreSnaps, RunningTangentAndApparentSnapsApplyToPicks) {
  resbuf* mode = acutBuildList(RTSHORT, 256 | 2048, 0);
  ASSERT_EQ(acedSetVar(L"OSMODE", mode), RTNORM);
  acutRelRb(mode);
  SetPoint(L"LASTPOINT", 10, 0);
  // Three answers are queued at once and each acedGetPoint takes one: a click near the tangent
  // point, a click near the crossing, then typed coordinates.
  tvx_events_push(L">> click left 2.6,4.2\n>> click left 45.2,5.1\n2.6,4.2\n");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_NEAR(p[0], 2.5, 1e-9);
  EXPECT_NEAR(p[1], 5 * std::sin(M_PI / 3), 1e-9);
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_NEAR(p[0], 45, 1e-9);
  EXPECT_NEAR(p[2], 5, 1e-9);
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 2.6);  // typed: not snapped
}
