// libFuzzer target: any bytes as a drawing file for the file module's inspection: the release of a
// native drawing and of a DXF file from the first 128 bytes, the file list's save format, and the
// exports on the same bytes as a file of each extension.
#include <cstddef>
#include <cstdint>

#include "file_inspect.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int dwg = Tvx_DwgHeaderVersion(data, size);
  int dxf = Tvx_DxfHeaderVersion(data, size);
  int list = Tvx_ListVersionCodeOfHeader(data, size, 1);
  if (dwg < -1 || dxf < -1 || list < 0 || list > 66) __builtin_trap();
  for (const char* name : {"fuzz.dwg", "fuzz.dxf", "fuzz.DWT"}) {
    std::wstring path = tvxfuzz::WriteInput(name, data, size);
    int code = dll_tvx_GetAcadFileVer(path.c_str());
    if (size < kTvxHeaderBlockSize && code != -1) __builtin_trap();
    Tvx_GetListVersionCode(path.c_str());
  }
  return 0;
}
