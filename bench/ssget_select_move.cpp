// Selection, MOVE and U on a drawing of 100,000 lines: SELECT ALL, MOVE of everything (the previous
// selection), and U taking the move back.
#include <benchmark/benchmark.h>

#include "db/db.h"
#include "ed/ed.h"

namespace {
constexpr int kLines = 100000;

void Lines() {
  static AcApDocument* doc = [] {
    AcApDocument* d = tvx_doc_new();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, d->database()->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < kLines; ++i) {
      auto* l = new AcDbLine(AcGePoint3d(i % 1000, i / 1000, 0), AcGePoint3d(i % 1000 + 0.5, i / 1000, 0));
      ms->appendAcDbEntity(l);
      l->close();
    }
    ms->close();
    return d;
  }();
  benchmark::DoNotOptimize(doc);
}

void Type(const wchar_t* script) {
  tvx_transcript_clear();
  tvx_events_clear();
  tvx_events_push(script);
  tvx_command_loop(false);
}

void BM_SelectAll100kLines(benchmark::State& state) {
  Lines();
  for (auto _ : state) Type(L"SELECT ALL\n\n");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SelectAll100kLines)->Unit(benchmark::kMillisecond);

// Each iteration moves everything and takes the move back; the move alone is timed.
void BM_MoveAll100kLines(benchmark::State& state) {
  Lines();
  Type(L"SELECT ALL\n\n");
  for (auto _ : state) {
    Type(L"MOVE P\n\n0,0 10,0\n");
    state.PauseTiming();
    Type(L"U\n");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_MoveAll100kLines)->Unit(benchmark::kMillisecond);

void BM_UndoMoveAll100kLines(benchmark::State& state) {
  Lines();
  Type(L"SELECT ALL\n\n");
  for (auto _ : state) {
    state.PauseTiming();
    Type(L"MOVE P\n\n0,0 10,0\n");
    state.ResumeTiming();
    Type(L"U\n");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_UndoMoveAll100kLines)->Unit(benchmark::kMillisecond);
}  // namespace
