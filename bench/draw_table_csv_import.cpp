// The table's CSV import as the user runs it: a file of 50,000 rows of three fields (about 1.1 MB)
// and one of a single row of 100,000 fields, read, shown in the import dialog, taken with OK and
// written into the place-table grid. Linear in the cells, in time and memory (peak_MB: the most the
// process held at the end of the case).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host.h"
#include "table_celldata.h"
#include "table_csvdlg.h"
#include "table_dialogs.h"
#include "table_grid.h"
#include "table_types.h"
#include "win/paths.h"

namespace {

class CHost : public CWnd {};

std::string WriteCsv(int rows, int cols) {
  char folder[] = "/tmp/tvxbench-csv-XXXXXX";
  std::string dir = mkdtemp(folder) ? folder : "/tmp";
  std::string path = dir + "/import.csv";
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) text += (c ? "," : "") + std::string(c == 0 ? "A-" : "part") + std::to_string(r + c);
    text += "\r\n";
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

void BM_CsvImport(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
  tvx_app_start();
  tvx_doc_new();
  acedArxLoad(L"TvxDll.arx");
  const std::string path = WriteCsv(rows, cols);
  CTableDisplayType type;
  type.SetDefaults(true);
  type.SetName(L"T");
  for (const wchar_t* name : {L"No", L"図番", L"名称"}) {
    auto* column = new CTableColumnSetting;
    column->Prompt = name;
    column->ColWidth = L"10";
    column->CSVImportColNo = type.GetColumnCount() + 1;
    type.AddColumn(column);
  }
  CHost host;
  host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
  for (auto _ : state) {
    TableCsvRows csv;
    if (!TableCsv_ReadFile(tvx_to_windows(path).c_str(), L"rt", csv)) state.SkipWithError("the file was not read");
    CTableCellData source;
    source.FromCsvRows(&csv);
    TableCsv_FreeRows(csv);
    CImportTableDataDialog dialog(nullptr, &type, &source, true, false);
    tvx_ui_queue_event(L"ok");
    if (dialog.DoModal() != IDOK) state.SkipWithError("the dialog did not end with OK");
    CTvxTableGridCtrl grid;
    grid.Create(CRect(0, 0, 300, 200), &host, 1080);
    grid.SetColumnCount(1);
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (const wchar_t* h : {L"No", L"図番", L"名称"}) grid.InsertColumn(h);
    dialog.ApplyTo(grid, CPlaceTableDialog::kDataFormat);
    if (grid.GetRowCount() != rows + 1) state.SkipWithError("rows missing in the grid");
    grid.DestroyWindow();
  }
  host.DestroyWindow();
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  tvx_app_quit();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.SetItemsProcessed(state.iterations() * rows * cols);
}
BENCHMARK(BM_CsvImport)->Args({12500, 3})->Args({50000, 3})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CsvImport)->Args({1, 25000})->Args({1, 100000})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
