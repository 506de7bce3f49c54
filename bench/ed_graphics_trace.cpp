// Temporary graphics: drawing N vectors into the trace and erasing them again by drawing them a
// second time (XOR). Each vector is found in constant time, so the cost per vector stays flat as N
// grows, as a slide's fills of tens of thousands of dot rows need.
#include <benchmark/benchmark.h>

#include "ed/ed.h"

namespace {
void BM_DrawAndEraseVectors(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < n; ++k) {
        ads_point a = {0, static_cast<double>(k), 0}, b = {10, static_cast<double>(k), 0};
        acedGrDraw(a, b, 1 + k % 7, 0);
      }
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_DrawAndEraseVectors)->Arg(1000)->Arg(10000)->Arg(100000);
}  // namespace
