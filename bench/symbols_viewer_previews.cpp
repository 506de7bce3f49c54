// The Block Viewer's start: previews of a drawing with 1,000 blocks of 50 mixed entities each
// (lines, circles, arcs, polylines with arcs, texts, splines, solids, ellipses), then one page of
// 30 cells painted with their fit transforms. Target: under 1 s for both.
#include <benchmark/benchmark.h>

#include <string>

#include "host.h"
#include "viewer_fit.h"
#include "viewer_preview.h"

namespace {

constexpr int kBlocks = 1000;
constexpr int kEntitiesPerBlock = 50;

// The kind repeats every 8 indices and x every 7, so a kind meets each x before the pair comes
// round again after 56. For i = 10 the place is x = 3, y = 1 and the kind is case 2, the arc. Each
// call gives a new object that the caller must hand to a database.
AcDbEntity* MixedEntity(int i) {
  double x = i % 7, y = i / 7;
  switch (i % 8) {
    case 0:
      return new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 3, y + 1, 0));
    case 1:
      return new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 0.5 + i % 3);
    case 2:
      return new AcDbArc(AcGePoint3d(x, y, 0), 2.0, 0.0, 2.5);
    case 3: {
      auto* pl = new AcDbPolyline();
      pl->addVertexAt(0, AcGePoint2d(x, y));
      // The bulge belongs to the segment that starts at its vertex, so the side from vertex 1 to
      // vertex 2 is the curved one.
      pl->addVertexAt(1, AcGePoint2d(x + 4, y), 0.4);
      pl->addVertexAt(2, AcGePoint2d(x + 4, y + 3));
      pl->setClosed(true);
      return pl;
    }
    case 4:
      return new AcDbText(AcGePoint3d(x, y, 0), L"PART-12", AcDbObjectId::kNull, 1.5);
    case 5: {
      AcGePoint3dArray fit;
      for (int k = 0; k < 5; ++k) fit.append(AcGePoint3d(x + k, y + (k % 2) * 2, 0));
      return new AcDbSpline(fit);
    }
    case 6:
      // A solid takes its last two corners crosswise: the third lies above the first and the
      // fourth above the second. Going round the square instead would draw a bow tie.
      return new AcDbSolid(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y, 0), AcGePoint3d(x, y + 1, 0),
                           AcGePoint3d(x + 1, y + 1, 0));
    default:
      return new AcDbEllipse(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5);
  }
}

void AddBlocks(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  for (int b = 0; b < kBlocks; ++b) {
    auto* rec = new AcDbBlockTableRecord();
    rec->setName((L"BLK" + std::to_wstring(b)).c_str());
    AcDbObjectId id;
    table->add(id, rec);
    for (int i = 0; i < kEntitiesPerBlock; ++i) {
      // Starting at b shifts the mix and the place from block to block: the last entity of block
      // 999 has i = 1048 and lies at x = 5, y = 149.
      AcDbEntity* e = MixedEntity(b + i);
      e->setDatabaseDefaults(db);
      e->setColorIndex(static_cast<Adesk::UInt16>(1 + i % 7));
      rec->appendAcDbEntity(e);
      e->close();
    }
    rec->close();
  }
  table->close();
}

void BM_ViewerLoadAndPaintPage(benchmark::State& state) {
  tvx_app_start();
  AcApDocument* doc = tvx_doc_new();
  AddBlocks(doc->database());
  CBlockPreviewArray previews;
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      CBlockPreview* p = CBlockPreview::Load((L"BLK" + std::to_wstring(b)).c_str(), b);
      if (p) previews.Add(p);
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    AcCmColor background;
    background.setRGB(0, 0, 0);
    for (int cell = 0; cell < 30 && cell < previews.GetSize(); ++cell) {
      RECT client = {0, 0, 160, 160};
      AcGeMatrix3d view = Tvx_PreviewFitTransform(previews[cell], client, 140);
      previews[cell]->Draw(&dc, view, background, 140.0);
    }
    // The count covers the whole array, so a null from Load shows here, and previews left from the
    // pass before would fail the check too. That is why the array is cleared below, with the timer
    // stopped.
    if (previews.GetSize() != kBlocks) state.SkipWithError("a block gave no preview");
    state.PauseTiming();
    Tvx_ClearBlockPreviews(previews);
    state.ResumeTiming();
  }
  Tvx_DeleteBlockPreviews(previews);
  tvx_doc_close(doc);
  tvx_app_quit();
  state.SetItemsProcessed(state.iterations() * kBlocks * kEntitiesPerBlock);
}
BENCHMARK(BM_ViewerLoadAndPaintPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
