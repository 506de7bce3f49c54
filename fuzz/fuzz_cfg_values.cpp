// Bytes as the configuration values file: values read by name and one written back, which must then
// read as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "ed/cfg.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TVX_SANDBOX", tvxfuzz::Folder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvxfuzz::WriteInput("acad.cfg", data, size);
  wchar_t value[64];
  for (const wchar_t* name : {L"AppData/Tolvex/Mode", L"AppData/x", L"AppData/"}) acedGetCfg(name, value, 64);
  if (acedSetCfg(L"AppData/Fuzz", L"kept") == RTNORM) {
    if (acedGetCfg(L"AppData/Fuzz", value, 64) != RTNORM || std::wcscmp(value, L"kept") != 0) __builtin_trap();
  }
  return 0;
}
