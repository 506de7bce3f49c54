// Feeds arbitrary bytes to the DXF reader and the native-container reader: they must refuse bad
// input with an error, never crash, and leave the drawing whole. The bytes are also read behind
// headers that steer the reader into older files: comments, R12 (no handles, no block records)
// and text in the code pages of R2000 and R2004 files.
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
  static const char* const kHeads[] = {
      "999\r\ncomment\r\n  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n  0\r\nENDSEC\r\n",
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  9\r\n$DWGCODEPAGE\r\n"
      "  3\r\nANSI_932\r\n  0\r\nENDSEC\r\n",
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1018\r\n  9\r\n$DWGCODEPAGE\r\n"
      "  3\r\nANSI_1252\r\n  0\r\nENDSEC\r\n  9\r\n$LTSCALE\r\n 40\r\n2\r\n  0\r\nENDSEC\r\n",
  };
  for (const char* head : kHeads) {
    if (tvxReadDxf(db, head + bytes, error) == Acad::eOk) {
      std::string again = tvxWriteDxf(db, AcDb::kDHL_AC1015);
      tvxReadDxf(db, again, error);
    }
  }
  std::string dxf;
  if (tvxContainerDxf(bytes, dxf, error)) tvxReadDxf(db, dxf, error);
  return 0;
}
