// libFuzzer target: the library tool's value table reader on arbitrary bytes as the .PMN file of a
// definition with two prompted variables, on a fresh work database. The first byte picks the mode
// (odd: table edit, else variable input). Nothing may crash or leak; the grid and the work table
// must agree with the row count; in table edit a table whose bytes survive the code page is written
// back and must read back into the same cells (when its lines are the writer's: CR LF, no NUL).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "varnex.h"

namespace {

std::vector<std::wstring> Cells(vb::FlexGrid* g) {
  std::vector<std::wstring> out;
  for (int r = 0; r < g->Rows(); ++r)
    for (int c = 0; c < g->Cols(); ++c) out.push_back(g->TextMatrix(r, c));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::wstring folder = [] {
    const char def[] = "$VAR\r\nV00001 = PRO(\"a\",10)\r\nV00004 = PRO(\"b\",30)\r\n$GEO\r\n";
    tvxfuzz::WriteInput("a.PDF", reinterpret_cast<const std::uint8_t*>(def), sizeof def - 1);
    return tvx_to_windows(tvxfuzz::Folder()) + L"\\";
  }();
  if (size == 0) return 0;
  bool tableEdit = data[0] & 1;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  tvxfuzz::WriteInput("a.PMN", data + 1, size - 1);
  Varnex() = VarnexState();
  Varnex().PmrMode = tableEdit ? 3 : 2;
  Varnex().PmrTemp = folder;
  Varnex().CurPdfPath = folder + L"a.PDF";
  std::vector<std::wstring> first;
  {
    PmrVedt w;
    w.ReadDefinitionVariables();
    w.ReadValueTable();
    if (w.VarCount != 2 || w.TblRowCount < 0) std::abort();
    if (w.TblRowCount > 0 && w.TableGrid()->Rows() - 1 > w.TblRowCount) std::abort();
    if (!tableEdit || tvx_wide_to_ansi(tvx_ansi_to_wide(bytes)) != bytes) return 0;
    // Only what the writer could have written comes back the same: lines ending in CR LF, no NUL,
    // no CR or LF of their own inside a line.
    for (size_t i = 0; i < bytes.size(); ++i) {
      const bool cr = bytes[i] == '\r', lf = bytes[i] == '\n';
      if (bytes[i] == '\0' || (cr && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) || (lf && (i == 0 || bytes[i - 1] != '\r')))
        return 0;
    }
    // Widths are 16-bit: a few wide columns over many short lines would write gigabytes.
    long long width = 0;
    for (const NowRecord& r : w.NowRecords()) width += r.ValDis > 0 ? r.ValLen : 0;
    width += 10LL * w.TableGrid()->Cols();
    if (width * w.TableGrid()->Rows() > (1 << 22)) return 0;
    first = Cells(w.TableGrid());
    w.WriteValueTable();
  }
  PmrVedt again;
  again.ReadDefinitionVariables();
  again.ReadValueTable();
  if (Cells(again.TableGrid()) != first) std::abort();
  return 0;
}
