// TVX_DELDUP's scan of 5,000 lines of which 1,000 are copies of others (the comparison of every
// line with every later one). Each iteration scans a fresh drawing.
#include <benchmark/benchmark.h>

#include "cmd_deldup.h"
#include "db/db.h"
#include "ed/ed.h"

namespace {

void AddLines(AcApDocument* doc) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, doc->database()->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < 5000; ++i) {
    int row = i < 4000 ? i : (i - 4000) * 4;  // the last 1,000 repeat every fourth line
    auto* line = new AcDbLine(AcGePoint3d(row % 7, row, 0), AcGePoint3d(100 + row % 13, row, 0));
    ms->appendAcDbEntity(line);
    line->close();
  }
  ms->close();
}

void BM_DelDupScan5000Lines(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* doc = tvx_doc_new();
    AddLines(doc);
    CFuncDELDUP work;
    for (int i = 0; i < kDupOptionCount; ++i) work.m_options[i] = (kDupDefaultMode >> i) & 1;
    acedSSGet(L"X", nullptr, nullptr, nullptr, work.m_ss);
    work.m_bSelected = 1;
    tvx_transcript_clear();
    state.ResumeTiming();
    work.RemoveDuplicates();
    state.PauseTiming();
    if (work.m_counters[0] != 1000) state.SkipWithError("the scan did not erase the 1,000 copies");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_DelDupScan5000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
