// Nearest point of a curve and the kind test of the nearest-one selection.
#include <gtest/gtest.h>

#include <cmath>

#include "db/db.h"
#include "ed/docs.h"
#include "tvx_curvepick.h"

namespace {

class CurvePick : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
  }
  AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, doc_->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  AcApDocument* doc_ = nullptr;
};

constexpr double kPi = 3.14159265358979323846;

TEST_F(CurvePick, NearestPointOfEachCurveKind) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5));
  AcDbObjectId arc = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 5, 0, kPi / 2));  // first quadrant
  auto* xl = new AcDbXline();
  xl->setBasePoint(AcGePoint3d(0, 0, 0));
  xl->setUnitDir(AcGeVector3d(0, 1, 0));
  AcDbObjectId xline = Add(xl);
  struct Case {
    AcDbObjectId id;
    AcGePoint3d from;
    double distance;
    AcGePoint3d nearest;
  } cases[] = {
      {line, {4, 3, 0}, 3, {4, 0, 0}},
      {line, {13, 4, 0}, 5, {10, 0, 0}},  // beyond the end: the end point
      {line, {-3, -4, 0}, 5, {0, 0, 0}},
      {circle, {0, 8, 0}, 3, {0, 5, 0}},
      {circle, {0, 1, 0}, 4, {0, 5, 0}},
      {arc, {3, 4, 0}, 0, {3, 4, 0}},
      {arc, {1, -6, 0}, std::hypot(4, 6), {5, 0, 0}},  // outside the angles: the nearer end
      {arc, {-1, 6, 0}, std::hypot(1, 1), {0, 5, 0}},
      {xline, {7, -40, 0}, 7, {0, -40, 0}},
  };
  for (const Case& c : cases) {
    double d = -1;
    AcGePoint3d p;
    ASSERT_EQ(Tvx_NearestPointOnCurve(c.from, c.id, &d, &p), 1);
    EXPECT_NEAR(d, c.distance, 1e-9) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(p.distanceTo(c.nearest), 0, 1e-9) << c.from.x << "," << c.from.y;
  }
  double d;
  AcGePoint3d p;
  AcDbObjectId zero = Add(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0)));
  EXPECT_EQ(Tvx_NearestPointOnCurve(AcGePoint3d(0, 0, 0), zero, &d, &p), 0);
  AcDbObjectId text = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"A", AcDbObjectId::kNull, 2.5, 0));
  EXPECT_EQ(Tvx_NearestPointOnCurve(AcGePoint3d(0, 0, 0), text, &d, &p), 0);
  EXPECT_EQ(Tvx_NearestPointOnCurve(AcGePoint3d(0, 0, 0), AcDbObjectId::kNull, &d, &p), 0);
}

TEST_F(CurvePick, KindMatchesTheAcceptedMask) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5));
  AcDbObjectId arc = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 5, 0, 1));
  AcDbObjectId text = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"A", AcDbObjectId::kNull, 2.5, 0));
  AcDbObjectId mtext = Add(new AcDbMText());
  AcDbObjectId full =
      Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5));
  AcDbObjectId part =
      Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5, 0, kPi));
  struct Case {
    AcDbObjectId id;
    int kinds;
    int expected;
  } cases[] = {
      {line, 0x1, 0x1},
      {line, 0x3E, 0},
      {circle, 0x2, 0x2},
      {arc, 0x4, 0x4},
      {arc, 0x2, 0},
      {text, 0x40, 0x40},
      {mtext, 0x800, 0x800},
      {mtext, 0x40, 0},
      {full, 0x200, 0x200},
      {full, 0x4000, 0},
      {part, 0x4000, 0x4000},
      {part, 0x4200, 0x200},
      {AcDbObjectId::kNull, 0xFFFF, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Tvx_MatchKindById(c.id, c.kinds), c.expected) << std::hex << c.kinds;
}

}  // namespace
