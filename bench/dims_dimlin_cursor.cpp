// The linear dimension's cursor filter work per cursor move: the predicted size, rounded as the
// dimension shows it, looked up in the shipped fit table. Budget: under 20 µs per move.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "dimlin.h"
#include "fit_table.h"
#include "host.h"

namespace {

void LoadShippedFits() {
  std::ifstream in(TVX_SOURCE_DIR "/data/CFG/TOLERANCE.DAT", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  Fit_LoadText(tvx_from_utf8(text), L"TOLERANCE.DAT");
}

void BM_DimlinCursorMove(benchmark::State& state) {
  tvx_app_start();
  tvx_doc_new();
  LoadShippedFits();
  if (Fit_Rows().empty()) state.SkipWithError("the fit table did not load");
  ads_point first = {0, 0, 0}, second = {30, 5, 0};
  int direction = 1;
  int i = 0;
  for (auto _ : state) {
    ads_point cursor = {10.0 + i % 40, (i % 7) * 3.0, 0};
    ++i;
    double size = Dim_RoundAsShown(Dimlin_PredictDistance(0, 0, first, second, cursor, &direction));
    CString upper, lower;
    benchmark::DoNotOptimize(Fit_GetDeviations(L"h7", size, nullptr, nullptr, upper, lower));
  }
  Fit_Free();
  tvx_app_quit();
}
BENCHMARK(BM_DimlinCursorMove);

}  // namespace
