// TRIM with every object as a cutting edge on a drawing of 10,000 lines: one pick finds the edges
// crossing the picked line (5,000 of them), cuts it and removes the picked piece; U takes it back.
#include <benchmark/benchmark.h>

#include "db/db.h"
#include "ed/ed.h"

namespace {
void BM_TrimAllEdges10000Lines(benchmark::State& state) {
  static AcApDocument* doc = tvx_doc_new();
  AcDbDatabase* db = doc->database();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  // 5,000 horizontal lines crossed by 5,000 vertical ones.
  for (int i = 0; i < 5000; ++i) {
    AcDbLine* h = new AcDbLine(AcGePoint3d(-1, i, 0), AcGePoint3d(5000, i, 0));
    ms->appendAcDbEntity(h);
    h->close();
    AcDbLine* v = new AcDbLine(AcGePoint3d(i + 0.5, -1, 0), AcGePoint3d(i + 0.5, 5000, 0));
    ms->appendAcDbEntity(v);
    v->close();
  }
  ms->close();
  tvx_transcript_clear();
  tvx_events_clear();
  tvx_events_push(L"TRIM\n\n2500.25,0\n\nU\n");
  tvx_command_loop(false);
  if (tvx_transcript().find(L"交差していません") != std::wstring::npos ||
      tvx_transcript().find(L"選択されていません") != std::wstring::npos) {
    state.SkipWithError("the pick trimmed nothing");
    return;
  }
  for (auto _ : state) {
    tvx_events_clear();
    tvx_events_push(L"TRIM\n\n2500.25,0\n\nU\n");
    benchmark::DoNotOptimize(tvx_command_loop(false));
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TrimAllEdges10000Lines)->Unit(benchmark::kMillisecond);
}  // namespace
