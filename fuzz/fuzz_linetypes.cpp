// Bytes as a .LIN file: every line type in it loaded, then one by name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/db.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring file = tvxfuzz::WriteInput("fuzz.lin", data, size);
  auto* db = new AcDbDatabase(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(db);
  acdbLoadLineTypeFile(L"*", file.c_str(), db);
  acdbLoadLineTypeFile(L"A", file.c_str(), db);
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  delete db;
  return 0;
}
