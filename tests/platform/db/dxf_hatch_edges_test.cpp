// Edge loops whose edges do not run end to start (fixtures/unchained_hatch.dxf, as some writers
// give a triangle's three lines: one against the others, or in another order) are joined by their
// nearer ends: the hatch fills and patterns the triangle, as read and after a save, by the pattern
// lines the file stored, and the screen's and the plot's walk draws them.
#include <cmath>

#include "db/dxffile.h"
#include "db/hatch_pattern.h"
#include "db_fixture.h"
#include "ed/plotengine.h"

namespace {
std::string unchainedFixture() {
  return tvxtest::ReadFile(tvxtest::SourceDir() + "/tests/platform/db/fixtures/unchained_hatch.dxf");
}

std::vector<AcDbObjectId> unchainedHatches(AcDbDatabase* db) {
  std::vector<AcDbObjectId> out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  for (AcDbObjectId id : ms->tvxEntities())
    if (AcDbEntity* e = nullptr; acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) {
      if (AcDbHatch::cast(e)) out.push_back(id);
      e->close();
    }
  ms->close();
  return out;
}

struct CountedPieces : TvxDrawingPieces {
  int strokes = 0, fills = 0;
  void Stroke(const std::vector<AcGePoint2d>&, bool, int) override { ++strokes; }
  void Fill(const std::vector<AcGePoint2d>&, int) override { ++fills; }
};
}  // namespace

TEST_F(DbTest, UnchainedEdgeLoopsFillAndPatternTheirOutline) {
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, unchainedFixture(), err), Acad::eOk) << std::string(err.begin(), err.end());
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved" : "as read");
    if (saved) ASSERT_EQ(tvxReadDxf(db, tvxWriteDxf(db), err), Acad::eOk);
    std::vector<AcDbObjectId> ids = unchainedHatches(db);
    ASSERT_EQ(ids.size(), 2u);
    for (size_t i = 0; i < ids.size(); ++i) {
      SCOPED_TRACE(i);
      const double x0 = 20.0 * i;
      AcDbHatch* h = nullptr;
      ASSERT_EQ(acdbOpenObject(h, ids[i], AcDb::kForRead), Acad::eOk);
      double area = 0;
      h->getArea(area);
      EXPECT_NEAR(area, 50, 1e-9);
      // The file's pattern lines, 0.125 apart at 45 degrees across the triangle (its corners lie
      // 14.14 apart across them), each inside it.
      auto pieces = tvxHatchPatternPieces(h, 100000);
      EXPECT_GE(pieces.size(), 112u);
      EXPECT_LE(pieces.size(), 114u);
      for (const auto& [a, b] : pieces)
        for (const AcGePoint3d& p : {a, b}) {
          EXPECT_GE(p.x - x0, -1e-6);
          EXPECT_GE(p.y, -1e-6);
          EXPECT_LE(p.x - x0 + p.y, 10 + 1e-6);
        }
      h->close();
    }
  }
  // What the screen and a plot draw of them.
  CountedPieces drawn;
  EXPECT_EQ(tvx_draw_current_space(db, AcGeMatrix3d::kIdentity, drawn), 2);
  EXPECT_GE(drawn.strokes, 2 * 112);
}
