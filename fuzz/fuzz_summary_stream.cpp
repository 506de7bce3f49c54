// libFuzzer target: any bytes as a drawing's summary stream: the reader of title and comments, and
// the writer that keeps the other properties of what it read; what it writes must read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "file_propset.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  CString title, comments;
  Tvx_ParseSummaryProperties(bytes, title, comments);
  std::string written = Tvx_BuildSummaryProperties(bytes, L"題名", L"備考");
  if (Tvx_ParseSummaryProperties(written, title, comments) != 2 || title != L"題名" || comments != L"備考")
    __builtin_trap();
  return 0;
}
