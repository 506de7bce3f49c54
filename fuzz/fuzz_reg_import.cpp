// Bytes as a REGEDIT4 file through the registry import, into a registry of the target's own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "win/reg_import.h"
#include "win/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A file of this process's own: a name shared with another run left the two waiting on each
  // other's locks, and a file left from an earlier run grew from run to run.
  static bool opened = [] {
    return tvx_registry_open((tvxfuzz::Folder() + "/reg_import.db").c_str()) == ERROR_SUCCESS;
  }();
  if (!opened) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  tvx_registry_import_text(text, &error);
  // Whatever was imported goes again, so that the hive stays small between inputs.
  tvx_registry_import_text("REGEDIT4\n[-HKEY_CURRENT_USER\\Software]\n", &error);
  return 0;
}
