// Feeds arbitrary bytes to the DXF reader and the native-container reader: they must refuse bad
// input with an error, never crash, and leave the drawing whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/db.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AcDbDatabase* db = [] {
    auto* d = new AcDbDatabase(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(d);
    return d;
  }();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::wstring error;
  if (tvxReadDxf(db, bytes, error) == Acad::eOk) {
    // What was read must write again.
    std::string again = tvxWriteDxf(db);
    (void)again;
  }
  std::string dxf;
  if (tvxContainerDxf(bytes, dxf, error)) tvxReadDxf(db, dxf, error);
  return 0;
}
