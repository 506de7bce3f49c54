// Bytes as a toolbar definition file: the parser, then the loader on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "mfc/toolbar_defs.h"
#include "win/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<TvxToolbarDef> defs;
  std::wstring error;
  tvx_toolbar_defs_parse(tvx_utf8_to_wide(bytes), &defs, &error);
  std::wstring file = tvxfuzz::WriteInput("fuzz.tbdef", data, size);
  tvx_toolbars_load_definitions(tvx_to_posix(file), &error);
  tvx_toolbars_reset();
  return 0;
}
