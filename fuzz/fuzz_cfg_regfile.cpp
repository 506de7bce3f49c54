// A settings file of any bytes read into a scratch registry for another profile, then the loaded
// profile written out and read back twice: nothing may crash, and once the one-way forms are gone
// (a named default value is written with "@", which is not read) a file must come back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "cfg_regfile.h"
#include "fuzz_input.h"
#include "win/registry.h"

namespace {

void FreshRegistry() {
  const std::string path = tvxfuzz::Folder() + "/registry.db";
  tvx_registry_open(nullptr);
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
  if (tvx_registry_open(path.c_str()) != ERROR_SUCCESS) __builtin_trap();
}

const wchar_t kProfile[] = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\B";

std::string Export(const char* name) {
  const std::string path = tvxfuzz::Folder() + "/" + name;
  Tvx_ExportRegTree(kProfile, tvx_to_windows(path).c_str());
  FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  if (!f) return bytes;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FreshRegistry();
  const std::wstring file = tvxfuzz::WriteInput("input.regx", data, size);
  Tvx_GetRegFileVersion(file.c_str());
  Tvx_LoadRegFile(file.c_str(), 2019, 2018, L"B", L"A");
  Export("first.regx");
  std::string previous;
  for (const char* name : {"second.regx", "third.regx"}) {
    const std::wstring last = tvx_to_windows(tvxfuzz::Folder() + (previous.empty() ? "/first.regx" : "/second.regx"));
    FreshRegistry();
    if (!Tvx_LoadRegFile(last.c_str(), 2019, 2019, L"B", L"B")) __builtin_trap();
    const std::string bytes = Export(name);
    if (!previous.empty() && bytes != previous) __builtin_trap();
    previous = bytes;
  }
  return 0;
}
