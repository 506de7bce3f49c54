// libFuzzer target: the library import on arbitrary bytes as its two CSV files (FolderTable.csv up
// to the first NUL byte, PDFFileTable.csv after it) into a fresh target. Nothing may crash or leak;
// an import either makes the whole library or leaves no file behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fuzz_input.h"
#include "varnex.h"
#include "varnex_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::wstring folder = tvx_to_windows(tvxfuzz::Folder());
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t first = nul ? static_cast<size_t>(nul - data) : size;
  tvxfuzz::WriteInput("FolderTable.csv", data, first);
  tvxfuzz::WriteInput("PDFFileTable.csv", nul ? nul + 1 : data + size, nul ? size - first - 1 : 0);
  std::string target = tvxfuzz::Folder() + "/lib.mdb";
  std::filesystem::remove(target);
  bool made = ImportLibrary(folder, folder + L"\\lib.mdb");
  if (made != std::filesystem::exists(target)) std::abort();
  if (std::filesystem::exists(target + ".import")) std::abort();
  return 0;
}
