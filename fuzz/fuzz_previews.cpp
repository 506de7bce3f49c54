// Bytes as a native drawing file: the preview check and the reader that keeps the stored preview.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/db.h"
#include "db/dxffile.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring file = tvxfuzz::WriteInput("fuzz.dwg", data, size);
  acdbGetPreviewBitmapFromDwg(file.c_str());
  auto* db = new AcDbDatabase(false, true);
  db->readDwgFile(file.c_str());
  delete db;
  return 0;
}
