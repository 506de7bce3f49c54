// A welding symbol's arrows list of 60,000 leaders, as a foreign drawing may carry, read into the
// symbol's part list (every MOVE of the symbol reads it). Budget: under 100 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "host.h"
#include "weld_data.h"

namespace {

void BM_ReadSixtyThousandArrows(benchmark::State& state) {
  resbuf* head = acutBuildList(1001, L"TVX_WELDARROWSLIST", 1002, L"{", RTNONE);
  resbuf* tail = head->rbnext;
  for (int i = 0; i < 60000; ++i) {
    wchar_t handle[16];
    std::swprintf(handle, 16, L"%X", 0x100 + i);
    tail = tail->rbnext = acutBuildList(1005, handle, RTNONE);
  }
  tail->rbnext = acutBuildList(1002, L"}", RTNONE);
  for (auto _ : state) {
    CWeldPartList list;
    benchmark::DoNotOptimize(CWeldData::ParseArrowsList(head, &list));
  }
  acutRelRb(head);
}
BENCHMARK(BM_ReadSixtyThousandArrows)->Unit(benchmark::kMillisecond);

}  // namespace
