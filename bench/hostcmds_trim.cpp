// TRIM with every object as a cutting edge on a drawing of 10,000 lines (5,000 horizontal lines crossed
// by 5,000 vertical ones): one pick cuts the picked line between the two edges around the pick; a
// crossing window trims the eleven lines it crosses. U takes each run back.
#include <benchmark/benchmark.h>

#include <string>

#include "db/db.h"
#include "ed/ed.h"

namespace {
AcApDocument* Grid() {
  static AcApDocument* doc = [] {
    AcApDocument* d = tvx_doc_new();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, d->database()->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < 5000; ++i) {
      AcDbLine* h = new AcDbLine(AcGePoint3d(-1, i, 0), AcGePoint3d(5000, i, 0));
      ms->appendAcDbEntity(h);
      h->close();
      AcDbLine* v = new AcDbLine(AcGePoint3d(i + 0.5, -1, 0), AcGePoint3d(i + 0.5, 5000, 0));
      ms->appendAcDbEntity(v);
      v->close();
    }
    ms->close();
    return d;
  }();
  return doc;
}

void RunTrim(benchmark::State& state, const wchar_t* script) {
  Grid();
  tvx_transcript_clear();
  tvx_events_clear();
  tvx_events_push(script);
  tvx_command_loop(false);
  if (tvx_transcript().find(L"交差していません") != std::wstring::npos ||
      tvx_transcript().find(L"選択されていません") != std::wstring::npos) {
    state.SkipWithError("the run trimmed nothing");
    return;
  }
  for (auto _ : state) {
    tvx_events_clear();
    tvx_events_push(script);
    benchmark::DoNotOptimize(tvx_command_loop(false));
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_TrimAllEdges10000Lines(benchmark::State& state) {
  RunTrim(state, L"TRIM\n\n2500.25,0\n\nU\n");
}
BENCHMARK(BM_TrimAllEdges10000Lines)->Unit(benchmark::kMillisecond);

void BM_TrimCrossingWindow10000Lines(benchmark::State& state) {
  RunTrim(state, L"TRIM\n\nC 2500.1,-0.5 2500.4,10.5\n\nU\n");
}
BENCHMARK(BM_TrimCrossingWindow10000Lines)->Unit(benchmark::kMillisecond);
}  // namespace
