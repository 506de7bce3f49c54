// The welding symbol's preview per cursor move of the placement: the whole symbol built in preview
// mode with its ghost (both sides with texts, a tail of two lines) and thrown away. Budget: under
// 1 ms per move.
#include <benchmark/benchmark.h>

#include "host.h"
#include "weld_draw.h"

namespace {

void BM_WeldPreviewCursorMove(benchmark::State& state) {
  tvx_app_start();
  tvx_doc_new();
  acedArxLoad(L"TvxDll.arx");
  CWeldSettings settings;
  settings.Load();
  CWeldSymInfo info;
  info.m_standard = L"JIS Z3021:1981";
  info.SITEWORK = info.AROUND = info.TAIL = 1;
  info.INSTRUCT1 = L"GTAW";
  info.INSTRUCT2 = L"TYP";
  info.LINEFEED = 1;
  CWeldSideInfo& u = info.m_upper;
  u.symbol = 520;
  u.SIZE = L"6";
  u.GAP = L"2";
  u.ANG = L"60";
  u.LENGTH = L"50";
  u.SURFACED = L"凸";
  u.FINISHED = L"G";
  CWeldSideInfo& l = info.m_lower;
  l.symbol = 502;
  l.DEEPORLEGLEN = L"6";
  l.SIZE = L"9";
  l.LENGTH = L"50";
  l.LOT = L"3";
  l.PITCH = L"150";
  l.SURFACED = L"平ら";
  CWeldDrawCtrl ctrl;
  WeldPointList points = {{0, 0, 0}, {20, 10, 0}, {40, 10, 0}};
  int i = 0;
  for (auto _ : state) {
    points.back() = AcGePoint3d(40.0 + i % 50, 10.0 + (i % 9), 0);
    ++i;
    WeldEntityList list;
    if (!ctrl.BuildSymbol(info, points, 1, true, list, settings, true)) state.SkipWithError("no preview");
    benchmark::DoNotOptimize(list.data());
    Weld_DeleteEntities(list);
  }
  tvx_app_quit();
}
BENCHMARK(BM_WeldPreviewCursorMove)->Unit(benchmark::kMicrosecond);

}  // namespace
