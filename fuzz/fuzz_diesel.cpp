// A menu item's DIESEL expression through the evaluator: an answer or a refusal, never a crash, a
// hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ed/menucmd.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tvxfuzz::OpenDrawing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring result;
  tvx_diesel_eval(tvxfuzz::Text(data, size), &result);
  return 0;
}
