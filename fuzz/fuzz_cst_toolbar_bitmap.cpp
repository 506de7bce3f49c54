// The customisation module's toolbar-bitmap preview: any bytes as a bitmap file of the image folder
// (the checks, then the stretch into a memory device context) and as a bitmap resource of a host
// image module. What passes must be drawable from the bytes read.
#include <cstddef>
#include <cstdint>

#include "cst_images.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring path = tvxfuzz::WriteInput("toolbar.bmp", data, size);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(mem, target);
  CMyResource::DrawToolbarBitmap(CDC::FromHandle(mem), path.c_str(), 0, 0, 24, 24);
  size_t pixels = Tvx_CheckButtonDib(data, size);
  if (pixels > 0) {
    if (pixels >= size) __builtin_trap();
    const BITMAPINFOHEADER* info = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    StretchDIBits(mem, 0, 0, 16, 16, 0, 0, 16, info->biHeight, data + pixels, reinterpret_cast<const BITMAPINFO*>(data),
                  DIB_RGB_COLORS, SRCCOPY);
  }
  SelectObject(mem, old);
  DeleteObject(target);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return 0;
}
