// Get and set of one setting in a common map holding the full defaults (every access brings the key
// into its stored form first).
#include <benchmark/benchmark.h>

#include "cfg_defaults.h"
#include "tvx_cfg.h"

namespace {

void FillDefaults(CTvxCfg& map) {
  Tvx_CfgReset(map, kTvxResetAll, &map);
}

void BM_GetSetting(benchmark::State& state) {
  CTvxCfg map(nullptr);
  FillDefaults(map);
  wchar_t out[kTvxCfgBufLen];
  for (auto _ : state) {
    benchmark::DoNotOptimize(Tvx_CfgGet(map, L"TvxLineType/Lin001", out, L"*"));
  }
  state.counters["keys"] = map.GetCount();
}
BENCHMARK(BM_GetSetting);

void BM_GetMissingSetting(benchmark::State& state) {
  CTvxCfg map(nullptr);
  FillDefaults(map);
  wchar_t out[kTvxCfgBufLen];
  for (auto _ : state) {
    benchmark::DoNotOptimize(Tvx_CfgGet(map, L"PartsTable/PlaceBomWrapRowVal", out, L"0"));
  }
}
BENCHMARK(BM_GetMissingSetting);

void BM_SetSetting(benchmark::State& state) {
  CTvxCfg map(nullptr);
  FillDefaults(map);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Tvx_CfgSetInt(map, L"PartsTable/TextColorIndex", ++i & 7));
  }
}
BENCHMARK(BM_SetSetting);

void BM_ResetAllGroups(benchmark::State& state) {
  for (auto _ : state) {
    CTvxCfg map(nullptr);
    FillDefaults(map);
    benchmark::DoNotOptimize(map.GetCount());
  }
}
BENCHMARK(BM_ResetAllGroups);

}  // namespace
