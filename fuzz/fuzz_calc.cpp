// Expression text through the host's calculator (CAL) and the settings hub's evaluator: a bad
// expression gives no value, never a crash or a trap.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ed/ed.h"
#include "fuzz_input.h"

extern "C" int dll_tvxlt_calc(const wchar_t* text, double* value);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tvxfuzz::OpenDrawing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text = tvxfuzz::Text(data, size);
  resbuf* args = acutBuildList(RTSTR, L"CAL", RTSTR, text.c_str(), 0);
  resbuf* result = nullptr;
  acedInvoke(args, &result);
  acutRelRb(result);
  acutRelRb(args);
  double value = 0;
  dll_tvxlt_calc(text.c_str(), &value);
  return 0;
}
