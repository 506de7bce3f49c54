// The smallest enclosing circle of 2,000 lines and arcs scattered over a drawing sheet, read from a
// selection set as the section-property command reads it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "db/db.h"
#include "ed/ed.h"
#include "section_circle.h"

namespace {

// A fixed seed gives the same scatter of alternating lines and arcs on every run of a build, so
// timings stay comparable. The benchmark puts these elements into one selection set and wraps it
// in an argument list, both made once outside the timed loop. Each pass computes the circle from
// that list and releases its own result.
void AddElements(AcApDocument* doc) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> x(0, 420), y(0, 297), r(1, 30), a(0, 6.28);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, doc->database()->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < 2000; ++i) {
    AcDbEntity* e = nullptr;
    if (i % 2 == 0)
      e = new AcDbLine(AcGePoint3d(x(rng), y(rng), 0), AcGePoint3d(x(rng), y(rng), 0));
    else
      e = new AcDbArc(AcGePoint3d(x(rng), y(rng), 0), r(rng), a(rng), a(rng));
    ms->appendAcDbEntity(e);
    e->close();
  }
  ms->close();
}

void BM_MinEnclosingCircle2000(benchmark::State& state) {
  AcApDocument* doc = tvx_doc_new();
  AddElements(doc);
  ads_name ss;
  acedSSGet(L"X", nullptr, nullptr, nullptr, ss);
  // The list carries the name of the set, so the set stays allocated until the last pass has read
  // it.
  resbuf* args = acutBuildList(RTPICKS, ss, 0);
  for (auto _ : state) {
    resbuf* result = TvxMinEnclosingCircle(args, 1.0);
    if (result == nullptr) state.SkipWithError("no circle");
    acutRelRb(result);
  }
  acutRelRb(args);
  acedSSFree(ss);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_MinEnclosingCircle2000)->Unit(benchmark::kMillisecond);

}  // namespace
