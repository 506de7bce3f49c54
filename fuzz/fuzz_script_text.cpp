// SCRIPT's decoding of a script file's bytes: any bytes give a text, never a crash, and no more
// characters than the bytes allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ed/script_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::wstring text = tvx_script_text(bytes);
  const bool utf16 = bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
  if (text.size() > (utf16 ? (size - 2) / 2 : size)) std::abort();
  return 0;
}
