// libFuzzer target: any bytes as a drawing file for the preview reader: the image directory, the
// bitmap checks and the load of the file module's preview object.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "file_preview.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TvxReadAt readAt = [&](std::uint32_t offset, void* out, std::uint32_t n) {
    if (offset > size || size - offset < n) return false;
    std::memcpy(out, data + offset, n);
    return true;
  };
  TvxPreviewEntry entry;
  if (Tvx_FindPreviewEntry(readAt, entry) && entry.type == 2 && entry.start <= size && entry.size <= size - entry.start) {
    std::vector<std::uint8_t> dib(data + entry.start, data + entry.start + entry.size);
    Tvx_CheckPreviewDib(dib.data(), static_cast<std::uint32_t>(dib.size()));
  }
  std::wstring path = tvxfuzz::WriteInput("fuzz.dwg", data, size);
  CDwgPreview preview(nullptr);
  preview.LoadFromDwg(path.c_str());
  return 0;
}
