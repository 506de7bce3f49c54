// The fillet preview's geometry, run on every cursor move over a corner: two lines by radius, a line
// and a circle, and two lines through the cursor point.
#include <benchmark/benchmark.h>

#include "cmd_fillet_geom.h"
#include "tvx_pick.h"

namespace {

TvxFilletElement Line(double x1, double y1, double x2, double y2, double px, double py) {
  TvxFilletElement e;
  e.kind = kTvxKindLine;
  e.p1 = {x1, y1};
  e.p2 = {x2, y2};
  e.pick = {px, py};
  return e;
}

TvxFilletElement Circle(double cx, double cy, double r, double px, double py) {
  TvxFilletElement e;
  e.kind = kTvxKindCircle;
  e.centre = {cx, cy};
  e.radius = r;
  e.pick = {px, py};
  return e;
}

void BM_FilletTwoLines(benchmark::State& state) {
  TvxFilletElement a = Line(0, 0, 10, 0, 5, 0), b = Line(10, 0, 10, 10, 10, 5);
  TvxFilletResult out;
  for (auto _ : state) benchmark::DoNotOptimize(Tvx_ComputeFillet({7.5, 2.5}, a, b, 2, out));
}
BENCHMARK(BM_FilletTwoLines);

void BM_FilletLineAndCircle(benchmark::State& state) {
  TvxFilletElement a = Line(0, 0, 20, 0, 18, 0), b = Circle(10, 3, 5, 10, 8);
  TvxFilletResult out;
  for (auto _ : state) benchmark::DoNotOptimize(Tvx_ComputeFillet({16, 1}, a, b, 1, out));
}
BENCHMARK(BM_FilletLineAndCircle);

void BM_FilletThroughPoint(benchmark::State& state) {
  TvxFilletElement a = Line(0, 0, 10, 0, 5, 0), b = Line(10, 0, 10, 10, 10, 5);
  TvxFilletResult out;
  for (auto _ : state) benchmark::DoNotOptimize(Tvx_ComputeFillet({9, 1}, a, b, -1, out));
}
BENCHMARK(BM_FilletThroughPoint);

}  // namespace
