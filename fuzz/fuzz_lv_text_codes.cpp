// libFuzzer target: the Layer View's %% decoding of text strings of any content (codes cut at the
// end, digits, surrogates). The result is never longer than the text plus one character per code.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "layerview/lv_textcodes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CString text = tvxfuzz::Text(data, size).c_str();
  CString decoded = Tvx_DecodeTextCodes(text);
  if (decoded.GetLength() > text.GetLength()) __builtin_trap();
  return 0;
}
