// Hatch boundary detection on a drawing of 10,000 lines: 2,500 unit squares in a 50 x 50 grid. One
// pick inside a square finds that square; with a frame around the grid, one pick between the frame
// and the grid finds the frame with all 2,500 squares as islands; with every square's last side
// stopping 1e-5 short of its first corner, the 5,000 loose ends are joined first. Each run hatches
// and U takes it back.
#include <benchmark/benchmark.h>

#include "db/db.h"
#include "ed/ed.h"

namespace {
void AddLine(AcDbBlockTableRecord* ms, double x0, double y0, double x1, double y1) {
  AcDbLine* l = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
  ms->appendAcDbEntity(l);
  l->close();
}

AcApDocument* GridDrawing(bool frame, double miss = 0) {
  AcApDocument* doc = tvx_doc_new();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, doc->database()->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j) {
      double x = 2 * i, y = 2 * j;
      AddLine(ms, x, y, x + 1, y);
      AddLine(ms, x + 1, y, x + 1, y + 1);
      AddLine(ms, x + 1, y + 1, x, y + 1);
      AddLine(ms, x, y + 1, x, y + miss);
    }
  if (frame) {
    AddLine(ms, -1, -1, 100, -1);
    AddLine(ms, 100, -1, 100, 100);
    AddLine(ms, 100, 100, -1, 100);
    AddLine(ms, -1, 100, -1, -1);
  }
  ms->close();
  return doc;
}

int Loops() {
  ads_name last;
  AcDbObjectId id;
  if (acdbEntLast(last) != RTNORM || acdbGetObjectId(id, last) != Acad::eOk) return 0;
  AcDbHatch* h = nullptr;
  if (acdbOpenObject(h, id, AcDb::kForRead) != Acad::eOk) return 0;
  int n = h->numLoops();
  h->close();
  return n;
}

void Run(benchmark::State& state, bool frame, const wchar_t* pick, int loops, double miss = 0) {
  AcApDocument* doc = GridDrawing(frame, miss);
  tvx_events_clear();
  tvx_events_push((std::wstring(L"-HATCH P SOLID ") + pick + L"\n\n").c_str());
  tvx_command_loop(false);
  if (Loops() != loops) {
    state.SkipWithError("the pick did not find the expected loops");
    tvx_doc_close(doc);
    return;
  }
  for (auto _ : state) {
    tvx_events_clear();
    tvx_events_push((std::wstring(L"U\n-HATCH P SOLID ") + pick + L"\n\n").c_str());
    benchmark::DoNotOptimize(tvx_command_loop(false));
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  tvx_doc_close(doc);
}

void BM_HatchBoundary10000Lines(benchmark::State& state) {
  Run(state, false, L"24.5,24.5", 1);
}
BENCHMARK(BM_HatchBoundary10000Lines)->Unit(benchmark::kMillisecond);

void BM_HatchWithIslands10000Lines(benchmark::State& state) {
  Run(state, true, L"-0.5,50", 2501);
}
BENCHMARK(BM_HatchWithIslands10000Lines)->Unit(benchmark::kMillisecond);

void BM_HatchBoundaryLooseEnds10000Lines(benchmark::State& state) {
  Run(state, false, L"24.5,24.5", 1, 1e-5);
}
BENCHMARK(BM_HatchBoundaryLooseEnds10000Lines)->Unit(benchmark::kMillisecond);
}  // namespace
