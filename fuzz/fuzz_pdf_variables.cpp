// libFuzzer target: the library tool's reader of a definition's prompted variables on arbitrary
// bytes, on a fresh work database. The first byte picks the mode (odd: table edit). Nothing may
// crash or leak; every grid row has its work-table record, in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "varnex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::wstring folder = tvx_to_windows(tvxfuzz::Folder()) + L"\\";
  if (size == 0) return 0;
  tvxfuzz::WriteInput("v.PDF", data + 1, size - 1);
  Varnex() = VarnexState();
  Varnex().PmrMode = (data[0] & 1) ? 3 : 2;
  Varnex().PmrTemp = folder;
  Varnex().CurPdfPath = folder + L"v.PDF";
  PmrVedt w;
  w.ReadDefinitionVariables();
  std::vector<NowRecord> records = w.NowRecords();
  if (records.size() != static_cast<size_t>(w.VarCount) + 1) std::abort();
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].ValNum != static_cast<int>(i)) std::abort();
  if (w.VarCount > 0 && w.NowGrid()->Rows() != w.VarCount + 1) std::abort();
  return 0;
}
