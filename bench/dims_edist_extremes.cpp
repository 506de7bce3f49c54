// The two-element distance's curve-curve search on two open polylines of 200 vertices each (a
// coarse pass of about a million pairs, then the refinement of both extremes). Budget: under
// 200 ms per search.
#include <benchmark/benchmark.h>

#include <cmath>

#include "edist_search.h"
#include "host.h"

namespace {

AcDbObjectId AppendZigzag(AcDbDatabase* db, double y, double phase) {
  auto* pl = new AcDbPolyline();
  for (unsigned i = 0; i < 200; ++i) pl->addVertexAt(i, AcGePoint2d(i * 2.0, y + 3.0 * std::sin(i * 0.7 + phase)));
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  space->appendAcDbEntity(id, pl);
  pl->close();
  space->close();
  return id;
}

void Edist_CurveCurveExtremes(benchmark::State& state) {
  tvx_app_start();
  AcApDocument* doc = tvx_doc_new();
  AcDbDatabase* db = doc->database();
  AcDbObjectId a = AppendZigzag(db, 0, 0), b = AppendZigzag(db, 20, 1);
  const AcGeTol tol(1e-11, 1e-11);
  for (auto _ : state) {
    AcGePoint3d na, nb, fa, fb;
    benchmark::DoNotOptimize(::Edist_CurveCurveExtremes(a, b, na, nb, fa, fb, tol));
  }
  tvx_app_quit();
}
BENCHMARK(Edist_CurveCurveExtremes)->Unit(benchmark::kMillisecond);

}  // namespace
