// Circle-by-tangency constructions of the plane-geometry kit, on a fixed set of random givens
// (the same for every run), one construction per benchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "geo2d.h"

namespace {

// Runs each tangent-circle construction over the same 1,024 sets of random points, lines and
// circles. Samples builds the sets once and shares them, Run cycles through them and averages the
// number of solutions, and each benchmark passes a small lambda that picks the givens its
// construction needs.
struct Givens {
  Geo2d_Point p, p2;
  Geo2d_Line l1, l2;
  Geo2d_Circle c1, c2, c3;
};

const std::vector<Givens>& Samples() {
  static const std::vector<Givens> samples = [] {
    std::mt19937 rng(7);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto line = [&] {
      double t = u(-3.14, 3.14), x = u(-10, 10), y = u(-10, 10);
      // The first three values are a, b and c of ax + by + c = 0, with (a, b) a unit normal and
      // the line passing through (x, y) in direction t. For t = 0 and the point (3, 2) this gives
      // 0, 1, -2, the line y = 2.
      return Geo2d_Line{-std::sin(t), std::cos(t), x * std::sin(t) - y * std::cos(t), 0};
    };
    auto circle = [&] { return Geo2d_Circle{u(-10, 10), u(-10, 10), u(0.5, 4)}; };
    std::vector<Givens> v(1024);
    for (Givens& g : v)
      g = {{u(-10, 10), u(-10, 10)}, {u(-10, 10), u(-10, 10)}, line(), line(), circle(), circle(), circle()};
    return v;
  }();
  return samples;
}

template <typename Construct>
void Run(benchmark::State& state, Construct construct) {
  const std::vector<Givens>& s = Samples();
  size_t i = 0;
  int solutions = 0;
  // Three circles have at most eight tangent circles in general position, which sets the size of
  // this buffer.
  Geo2d_Circle out[8];
  for (auto _ : state) {
    // Reset for every call, so that a construction which finds nothing and leaves the count alone
    // adds 0.
    int n = 0;
    construct(s[i], &n, out);
    solutions += n;
    benchmark::DoNotOptimize(out);
    i = (i + 1) % s.size();
  }
  // The average depends on the givens and not on speed, so a shift between long runs points to
  // changed results.
  state.counters["solutions/call"] = benchmark::Counter(double(solutions) / double(state.iterations()));
}

void BM_CirclesPoint2Lines(benchmark::State& st) {
  Run(st, [](const Givens& g, int* n, Geo2d_Circle* c) { Geo2d_CirclesPoint2Lines(g.p, g.l1, g.l2, n, c); });
}
void BM_CirclesPointLineCircle(benchmark::State& st) {
  Run(st,
      [](const Givens& g, int* n, Geo2d_Circle* c) { Geo2d_CirclesPointLineCircle(g.p, g.l1, g.c1, n, c); });
}
void BM_Circles2PointsLine(benchmark::State& st) {
  Run(st, [](const Givens& g, int* n, Geo2d_Circle* c) { Geo2d_Circles2PointsLine(g.p, g.p2, g.l1, n, c); });
}
void BM_Circles2PointsCircle(benchmark::State& st) {
  Run(st,
      [](const Givens& g, int* n, Geo2d_Circle* c) { Geo2d_Circles2PointsCircle(g.p, g.p2, g.c1, n, c); });
}
void BM_CirclesPoint2Circles(benchmark::State& st) {
  Run(st,
      [](const Givens& g, int* n, Geo2d_Circle* c) { Geo2d_CirclesPoint2Circles(g.p, g.c1, g.c2, n, c); });
}
void BM_Circles2LinesCircle(benchmark::State& st) {
  Run(st,
      [](const Givens& g, int* n, Geo2d_Circle* c) { Geo2d_Circles2LinesCircle(g.l1, g.l2, g.c1, n, c); });
}
void BM_CirclesLine2Circles(benchmark::State& st) {
  Run(st,
      [](const Givens& g, int* n, Geo2d_Circle* c) { Geo2d_CirclesLine2Circles(g.l1, g.c1, g.c2, n, c); });
}
void BM_Circles3Circles(benchmark::State& st) {
  Run(st, [](const Givens& g, int* n, Geo2d_Circle* c) { Geo2d_Circles3Circles(g.c1, g.c2, g.c3, n, c); });
}
// The nearest form as the construction commands call it: the full set, then the choice.
void BM_Circle3CirclesNearest(benchmark::State& st) {
  Run(st, [](const Givens& g, int* n, Geo2d_Circle* c) {
    // The three pick points lie on the circles themselves: the rightmost point of c1, the top of
    // c2 and the leftmost of c3. A c1 with centre (2, 0) and radius 3 is picked at (5, 0).
    Geo2d_Circle3CirclesNearest(g.c1, g.c2, g.c3, {g.c1.x + g.c1.r, g.c1.y}, {g.c2.x, g.c2.y + g.c2.r},
                                {g.c3.x - g.c3.r, g.c3.y}, n, c);
  });
}

BENCHMARK(BM_CirclesPoint2Lines);
BENCHMARK(BM_CirclesPointLineCircle);
BENCHMARK(BM_Circles2PointsLine);
BENCHMARK(BM_Circles2PointsCircle);
BENCHMARK(BM_CirclesPoint2Circles);
BENCHMARK(BM_Circles2LinesCircle);
BENCHMARK(BM_CirclesLine2Circles);
BENCHMARK(BM_Circles3Circles);
BENCHMARK(BM_Circle3CirclesNearest);

}  // namespace
