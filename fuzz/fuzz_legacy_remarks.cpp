// libFuzzer target: any bytes as an older per-folder remarks file, read as dbl_data.tx6 and as
// dbl_data.tvx: the record count follows from the size alone, every field stays inside its record,
// and the name check takes whatever the code page made of the bytes.
#include <cstddef>
#include <cstdint>

#include "file_legacy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const wchar_t* path : {L"C:\\w\\dbl_data.tx6", L"C:\\w\\dbl_data.tvx"}) {
    const int recordSize = Tvx_LegacyRecordSize(path);
    std::vector<TvxLegacyRecord> records = Tvx_ParseLegacyRecords(data, size, recordSize);
    const std::size_t whole = size / static_cast<std::size_t>(recordSize);
    if (records.size() != (whole > 1 ? whole - 1 : 0)) __builtin_trap();
    for (const TvxLegacyRecord& r : records) {
      // A field of n bytes gives at most n characters.
      if (r.name.GetLength() > recordSize - 41 || r.remarks.GetLength() > 41) __builtin_trap();
      Tvx_IsLegacyFileName(r.name);
    }
  }
  return 0;
}
