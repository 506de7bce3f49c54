// intersectWith over 10,000 random line/arc/circle pairs (fixed seed, so runs compare).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "ge/curve_math.h"

namespace {

// Intersects curves from two seeded lists pair by pair and counts the points found. The kind
// follows from the index (line, arc, circle in turn), so the mix is even and only the positions,
// radii and angles are random.
std::vector<tvxge::Curve> RandomCurves(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> coord(-100.0, 100.0), radius(1.0, 50.0),
      angle(0.0, 6.283185307179586);
  std::vector<tvxge::Curve> out;
  for (int i = 0; i < n; ++i) {
    AcGePoint3d p(coord(rng), coord(rng), 0.0);
    switch (i % 3) {
      case 0:
        out.push_back(tvxge::Curve::lineSeg(p, AcGePoint3d(coord(rng), coord(rng), 0.0)));
        break;
      case 1:
        out.push_back(tvxge::Curve::arc(p, AcGeVector3d::kZAxis, radius(rng), angle(rng), angle(rng)));
        break;
      default:
        out.push_back(tvxge::Curve::circle(p, AcGeVector3d::kZAxis, radius(rng)));
        break;
    }
  }
  return out;
}

void BM_IntersectLineArcCirclePairs(benchmark::State& state) {
  const int kPairs = 10000;
  std::vector<tvxge::Curve> a = RandomCurves(kPairs, 1), b = RandomCurves(kPairs, 2);
  const auto mode = static_cast<tvxge::Extend>(state.range(0));
  size_t points = 0;
  for (auto _ : state) {
    // 7 and 10,000 share no factor, so each curve of b is used exactly once per pass. The
    // wrap-around also varies the kinds that meet: i = 0 pairs a line with b[1], an arc, while i =
    // 1429 pairs an arc with b[4], another arc.
    for (int i = 0; i < kPairs; ++i) points += tvxge::intersect(a[i], b[(i * 7 + 1) % kPairs], mode).size();
    benchmark::DoNotOptimize(points);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_IntersectLineArcCirclePairs)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
