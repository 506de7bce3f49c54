// ODRW's segment search for one cursor sample, as it runs during the drag: a view holding 10,000
// lines (5,000 vertical lines 1 apart crossing 5,000 horizontal ones), the element a horizontal
// line, the cursor just before the next crossing. It must stay well below 5 ms per sample.
#include <benchmark/benchmark.h>

#include "db/db.h"
#include "ed/ed.h"
#include "odrw_search.h"

namespace {

AcApDocument* Grid() {
  static AcApDocument* doc = [] {
    tvx_app_start();
    AcApDocument* d = tvx_doc_new();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, d->database()->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < 5000; ++i) {
      auto* h = new AcDbLine(AcGePoint3d(-1, i * 0.02, 0), AcGePoint3d(100, i * 0.02, 0));
      ms->appendAcDbEntity(h);
      h->close();
      auto* v = new AcDbLine(AcGePoint3d(i * 0.02 + 0.01, -1, 0), AcGePoint3d(i * 0.02 + 0.01, 100, 0));
      ms->appendAcDbEntity(v);
      v->close();
    }
    ms->close();
    return d;
  }();
  return doc;
}

AcDbObjectId HorizontalAt(int index) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, Grid()->database()->modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  AcDbObjectId id;
  for (int i = 0; it && !it->done(); it->step(), ++i) {
    if (i == 2 * index) {
      it->getEntityId(id);
      break;
    }
  }
  delete it;
  ms->close();
  return id;
}

void BM_OdrwSegmentSearch(benchmark::State& state) {
  OdrwElement element;
  if (!Tvx_OdrwReadElement(HorizontalAt(2500), &element)) {
    state.SkipWithError("no element");
    return;
  }
  const double y = 2500 * 0.02;
  // The chain ends on a crossing; the cursor lies a little before the next one.
  AcGePoint3d current(50.01, y, 0), cursor(50.025, y, 0);
  AcGePoint3d windowMin(0, 0, 0), windowMax(100, 100, 0);
  const double step = 0.004;  // the pick box side at this zoom
  for (auto _ : state) {
    OdrwSegment segment;
    bool found = Tvx_OdrwSearch(element, cursor, current, step, windowMin, windowMax, &segment);
    if (!found) {
      state.SkipWithError("no intersection found");
      return;
    }
    benchmark::DoNotOptimize(segment);
  }
}
BENCHMARK(BM_OdrwSegmentSearch)->Unit(benchmark::kMillisecond);

}  // namespace
