// CHKOBJSC on 10,000 stamped lines picked first: half at 1/2, the rest at 1/5 or unstamped, so the
// majority 1/2 is written on the other 5,000 (the user waits with the progress meter up).
#include <benchmark/benchmark.h>

#include "db/db.h"
#include "ed/ed.h"
#include "sc_module.h"

namespace {

constexpr int kEntities = 10000;

void AddStampedLines(AcApDocument* doc) {
  AcDbDatabase* db = doc->database();
  acdbRegApp(L"TVXOBJSC");
  acdbRegApp(L"TVXDWGSC");
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < kEntities; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(0, i, 0), AcGePoint3d(100, i, 0));
    if (i % 10 != 9) {
      resbuf* xdata = acutBuildList(1001, L"TVXOBJSC", 1000, i % 2 == 0 ? L"1/2" : L"1/5", 1001, L"TVXDWGSC",
                                    1040, 1.0, RTNONE);
      line->setXData(xdata);
      acutRelRb(xdata);
    }
    ms->appendAcDbEntity(line);
    line->close();
  }
  ms->close();
}

void BM_ChkObjScCorrect10000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* doc = tvx_doc_new();
    AddStampedLines(doc);
    ads_name all;
    acedSSGet(L"X", nullptr, nullptr, nullptr, all);
    acedSSSetFirst(all, nullptr);
    acedSSFree(all);
    // The stored mode asks for a confirmation: answered yes.
    tvx_events_clear();
    tvx_events_push(L">> msgbox yes\n");
    tvx_transcript_clear();
    state.ResumeTiming();
    Sc_CmdChkObjSc();
    state.PauseTiming();
    if (tvx_transcript().find(L"5000 個") == std::wstring::npos) state.SkipWithError("no correction asked");
    tvx_doc_close(doc);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_ChkObjScCorrect10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
