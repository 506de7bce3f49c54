// One sample of the chamfer note's drag: the construction, the preview list and the text's
// matrix, alternating a centre and a slide position (with its extension line). Budget: under
// 0.1 ms per sample.
#include <benchmark/benchmark.h>

#include "dimchm_place.h"
#include "host.h"

namespace {

void BM_DimChmDragSample(benchmark::State& state) {
  tvx_app_start();
  tvx_doc_new();
  ChmInputs in;
  in.start.set(0, 10, 0);
  in.end.set(10, 0, 0);
  in.type = 1;
  in.mode = kChmAuto;
  in.arrow = 2.5;
  in.shoulder = 6.2;
  in.extBeyond = 1.25;
  in.extOffset = 0.625;
  const AcGePoint3d cursors[2] = {{15, 15, 0}, {25, -5, 0}};
  int n = 0;
  for (auto _ : state) {
    ads_point anchor = {0, 0, 0};
    int side = 0, flag = 0;
    double angle = 0.0;
    resbuf* list = Chm_BuildPreviewList(in, cursors[n++ & 1], in.type + 1, 3, anchor, side, angle, flag);
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Chm_TextTransform(anchor, 0.7, 0.625, angle, 4.8, in.type, side, m);
    benchmark::DoNotOptimize(m);
    acutRelRb(list);
  }
  tvx_app_quit();
}
BENCHMARK(BM_DimChmDragSample)->Unit(benchmark::kMicrosecond);

}  // namespace
