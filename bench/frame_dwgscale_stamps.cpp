// DWGSCALE's object-scale stamp pass over 10,000 entities, every other one stamped (the user waits
// on it with the progress meter up). Each iteration rebases a fresh drawing from 1/2 to 1/5.
#include <benchmark/benchmark.h>

#include "cmd_dwgscale.h"
#include "db/db.h"
#include "ed/ed.h"

namespace {

// Times Tvx_RebaseObjectScales over a selection of the whole drawing. Building the drawing,
// selecting and closing are kept off the clock, and a new drawing is made each time because the
// pass rewrites the stamps it finds.
constexpr int kEntities = 10000;

void AddStampedLines(AcApDocument* doc) {
  AcDbDatabase* db = doc->database();
  AcDbRegAppTable* apps = nullptr;
  db->getRegAppTable(apps, AcDb::kForWrite);
  // Both names must be in the RegApp table before a line can carry xdata under them.
  for (const wchar_t* name : {L"TVXOBJSC", L"TVXDWGSC"}) {
    auto* app = new AcDbRegAppTableRecord();
    app->setName(name);
    apps->add(app);
    app->close();
  }
  apps->close();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < kEntities; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(0, i, 0), AcGePoint3d(100, i, 0));
    if (i % 2 == 0) {
      // One chain carries two groups: each 1001 starts the data of another application, here a
      // string (1000) for TVXOBJSC and a real (1040) for TVXDWGSC.
      resbuf* xdata = acutBuildList(1001, L"TVXOBJSC", 1000, L"1/1", 1001, L"TVXDWGSC", 1040, 2.0, RTNONE);
      line->setXData(xdata);
      acutRelRb(xdata);
    }
    ms->appendAcDbEntity(line);
    line->close();
  }
  ms->close();
}

void BM_DwgScaleStampPass10000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* doc = tvx_doc_new();
    AddStampedLines(doc);
    ads_name all;
    acedSSGet(L"X", nullptr, nullptr, nullptr, all);
    tvx_transcript_clear();
    state.ResumeTiming();
    // The meter is inside the timed part because the user's wait includes it.
    acedSetStatusBarProgressMeter(L"寸法図形処理中", 0, 1000);
    Tvx_RebaseObjectScales(all, 0.5, 0.2);
    acedRestoreStatusBar();
    state.PauseTiming();
    acedSSFree(all);
    tvx_doc_close(doc);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_DwgScaleStampPass10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
