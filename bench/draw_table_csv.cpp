// The table's CSV import and its grid at a heavy user's sizes: a 1 MB file whose quote in the first
// line is never closed (the rest of the file is one field), and 10,000 rows appended to the grid
// one by one as the import dialog does. Budget: under 100 ms for the file, 0.5 s for the rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "host.h"
#include "table_grid.h"
#include "table_types.h"
#include "win/paths.h"

namespace {

void BM_ReadOneMegabyteWithAnOpenQuote(benchmark::State& state) {
  char folder[] = "/tmp/tvxbench.XXXXXX";
  if (!mkdtemp(folder)) return;
  std::string path = std::string(folder) + "/open.csv";
  std::string text = "a,\"open\r\n";
  while (text.size() < 1000000) text += "field one,field two,field three\r\n";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  std::wstring file = tvx_to_windows(path);
  for (auto _ : state) {
    TableCsvRows rows;
    benchmark::DoNotOptimize(TableCsv_ReadFile(file.c_str(), L"rt", rows));
    TableCsv_FreeRows(rows);
  }
  unlink(path.c_str());
  rmdir(folder);
}
BENCHMARK(BM_ReadOneMegabyteWithAnOpenQuote)->Unit(benchmark::kMillisecond);

void BM_AppendTenThousandGridRows(benchmark::State& state) {
  for (auto _ : state) {
    CTvxTableGridCtrl grid;
    grid.SetColumnCount(3);
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int i = 0; i < 10000; ++i) grid.AppendRow(DT_EDITCONTROL);
    benchmark::DoNotOptimize(grid.GetRowCount());
  }
}
BENCHMARK(BM_AppendTenThousandGridRows)->Unit(benchmark::kMillisecond);

}  // namespace
