// Cost of one cursor move while a drag waits: the input-point filter, a monitor and the drag
// sampler all run for each move of the event stream.
#include <benchmark/benchmark.h>

#include <string>

#include "ed/ed.h"

namespace {
// Times a whole acedDragGen call fed with 1,000 scripted cursor moves and a closing point. The
// filter replaces each point by the raw cursor position and reports a change, the monitor keeps
// its base class behaviour and the sampler computes nothing, so the figure is mainly the cost of
// dispatching a move through the three.
struct Filter : AcEdInputPointFilter {
  Acad::ErrorStatus processInputPoint(bool& changed, AcGePoint3d& p, bool&, bool&, ACHAR*&, bool&,
                                      AcGiViewportDraw* d, AcApDocument*, bool, int, const AcGePoint3d&,
                                      const AcGePoint3d& raw, const AcGePoint3d&, const AcGePoint3d&,
                                      const AcGePoint3d&, AcDb::OsnapMask, const TvxCustomOsnaps&,
                                      AcDb::OsnapMask, const TvxCustomOsnaps&, const AcDbObjectIdArray&,
                                      const TvxNestedIds&, const TvxGsMarkers&, const AcDbObjectIdArray&,
                                      const TvxNestedIds&, const TvxGsMarkers&, const TvxCurves&,
                                      const AcGePoint3d&, const ACHAR*) override {
    changed = true;
    p = raw;
    return Acad::eOk;
  }
};
struct Monitor : AcEdInputPointMonitor {};

// RTNORM asks the drag to redraw with the matrix, even though it is left as it came; RTNONE would
// tell it that nothing changed and leave that work out of the timing.
int Sampler(ads_point, ads_matrix) {
  return RTNORM;
}

void BM_CursorMoveThroughFilterMonitorAndSampler(benchmark::State& state) {
  static AcApDocument* doc = tvx_doc_new();
  static Filter filter;
  static Monitor monitor;
  doc->inputPointManager()->registerPointFilter(&filter);
  doc->inputPointManager()->addPointMonitor(&monitor);
  const int moves = 1000;
  std::wstring script;
  for (int i = 0; i < moves; ++i) script += L">> move " + std::to_wstring(i % 400) + L",100\n";
  // A plain point after the moves ends the drag.
  script += L"1,1\n";
  ads_name ss = {1, 1};
  for (auto _ : state) {
    // The drag consumes its events, so every iteration needs the script queued again, and the
    // trace emptied, with the clock stopped.
    state.PauseTiming();
    tvx_events_clear();
    tvx_events_push(script);
    tvx_draw_trace_clear();
    state.ResumeTiming();
    ads_point p;
    benchmark::DoNotOptimize(acedDragGen(ss, L"", 0, Sampler, p));
  }
  state.SetItemsProcessed(state.iterations() * moves);
}
BENCHMARK(BM_CursorMoveThroughFilterMonitorAndSampler)->Unit(benchmark::kMillisecond);
}  // namespace
