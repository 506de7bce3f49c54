// 100,000 LINE commands typed from a script into one drawing with undo on: time, and the process's
// peak memory (the undo journal keeps one group per command). Counters: "peak_MB" is the resident
// peak of the whole process, "lines" the entities in model space at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "db/db.h"
#include "ed/ed.h"

namespace {

double PeakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// range(0): commands; range(1): 1 with undo on, 0 with undo off (the baseline the journal adds to).
void BM_UndoJournal100000LineCommands(benchmark::State& state) {
  const int kCommands = static_cast<int>(state.range(0));
  const bool undo = state.range(1) != 0;
  std::wstring script;
  for (int i = 0; i < kCommands; ++i)
    script += L"LINE\n" + std::to_wstring(i % 1000) + L"," + std::to_wstring(i / 1000) + L"\n@10,5\n\n";
  for (auto _ : state) {
    AcApDocument* doc = tvx_doc_new();
    if (!undo) doc->database()->tvxSetUndoctl(0);
    tvx_events_clear();
    tvx_events_push(script);
    benchmark::DoNotOptimize(tvx_command_loop(false));
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, doc->database()->modelSpaceId(), AcDb::kForRead);
    int lines = 0;
    for (AcDbObjectId id : ms->tvxEntities()) lines += id.isErased() ? 0 : 1;
    ms->close();
    state.counters["lines"] = lines;
    if (lines != kCommands) state.SkipWithError("not every command drew its line");
  }
  state.counters["peak_MB"] = PeakMb();
  state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_UndoJournal100000LineCommands)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
