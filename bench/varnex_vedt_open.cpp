// The variable window's opening on a value table of 2,000 rows and 10 columns: the definition's
// variables, the table into the grid and the work database's PmnTable (a user waits for it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "varnex.h"
#include "win/win.h"

namespace {

class TableFolder {
 public:
  // Both files are complete on disk when the constructor ends, as the streams close there. The
  // benchmark reads them only after that.
  TableFolder() {
    char tmpl[] = "/tmp/tvxbench-varnex-XXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::ofstream def(dir_ + "/a.PDF", std::ios::binary);
    def << "$VAR\r\n";
    for (int v = 1; v <= 10; ++v) def << "V" << v << " = PRO(\"P" << v << "\"," << v << ")\r\n";
    def << "$GEO\r\n";
    std::ofstream pmn(dir_ + "/a.PMN", std::ios::binary);
    pmn << "\r\n10\r\n";
    // Five lines describe a column. The V number is one behind the column and wraps at the start:
    // column 1 names V00010, column 2 V0001 and column 10 V0009.
    for (int c = 1; c <= 10; ++c) pmn << c << "\r\nV000" << (c - 1 == 0 ? 10 : c - 1) << "\r\n8\r\n0\r\nT" << c << "\r\n";
    pmn << "2000\r\n";
    for (int r = 0; r < 2000; ++r) {
      for (int c = 1; c <= 10; ++c) {
        std::string cell = std::to_string(c == 1 ? r : r * c);
        // Cells are padded on the left to 8 characters. The largest is 1999 * 10 = 19990; a text
        // over 8 characters would make the unsigned subtraction wrap round.
        pmn << std::string(8 - cell.size(), ' ') << cell;
      }
      pmn << "\r\n";
    }
  }
  ~TableFolder() { std::filesystem::remove_all(dir_); }
  std::wstring Windows() const { return tvx_to_windows(dir_) + L"\\"; }

 private:
  std::string dir_;
};

void BM_VarnexOpen2000Rows10Columns(benchmark::State& state) {
  TableFolder folder;
  Varnex() = VarnexState();
  Varnex().PmrMode = 2;
  Varnex().PmrTemp = folder.Windows();
  Varnex().CurPdfPath = folder.Windows() + L"a.PDF";
  for (auto _ : state) {
    PmrVedt w;
    w.ReadDefinitionVariables();
    w.ReadValueTable();
    // The grid has one row more than the table, so row 2000 is its last and holds the values of r
    // = 1999.
    if (w.TblRowCount != 2000 || w.TableGrid()->Rows() != 2001) state.SkipWithError("table not read");
    benchmark::DoNotOptimize(w.TableGrid()->TextMatrix(2000, 10));
  }
}
BENCHMARK(BM_VarnexOpen2000Rows10Columns)->Unit(benchmark::kMillisecond);

}  // namespace
