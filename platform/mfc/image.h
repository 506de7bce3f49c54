// CImage: a 32-bit image over an HBITMAP, loaded from and saved to .bmp and .png files.
#pragma once

#include <cstddef>

#include "mfc/afxwin.h"

// Pixels are 32-bit BGRA, rows top first (a top-down DIB section): GetBPP is 32 and GetPitch is
// positive whatever the file held, so code that walks GetBits row by row with GetPitch works.
class TVX_PLATFORM_API CImage {
 public:
  CImage() = default;
  ~CImage() { Destroy(); }
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // A black image; bpp 24 or 32 (both stored as 32). FALSE for other depths or a size below 1.
  BOOL Create(int width, int height, int bpp, DWORD flags = 0);
  void Destroy();
  bool IsNull() const { return m_hBitmap == nullptr; }
  // .bmp (1/4/8/24/32 bits) or .png, recognised by content. E_FAIL leaves the image null.
  HRESULT Load(LPCWSTR path);
  // Stand-in for Load(IStream*) over a memory stream: the bytes of a .bmp or .png file.
  HRESULT LoadFromMemory(const void* data, std::size_t size);
  // The format follows the extension: ".png", else ".bmp" (24 bits). E_FAIL when the image is null,
  // the extension is neither or the file cannot be written.
  HRESULT Save(LPCWSTR path) const;

  // Takes over a bitmap (destroyed with the image); the previous one is destroyed.
  void Attach(HBITMAP bmp);
  // Gives the bitmap back without destroying it; the image becomes null.
  HBITMAP Detach();
  operator HBITMAP() const { return m_hBitmap; }

  int GetWidth() const;
  int GetHeight() const;
  int GetBPP() const { return IsNull() ? 0 : 32; }
  int GetPitch() const { return GetWidth() * 4; }
  void* GetBits();
  const void* GetBits() const;
  void* GetPixelAddress(int x, int y);
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF color);
  bool IsDIBSection() const { return !IsNull(); }

  // Draw at natural size / into a rectangle (stretched); the copy is recorded on the target DC.
  BOOL Draw(HDC dst, int x, int y) const;
  BOOL Draw(HDC dst, const RECT& dstRect) const;
  BOOL Draw(HDC dst, int x, int y, int w, int h) const;
  BOOL BitBlt(HDC dst, int x, int y, DWORD rop = SRCCOPY) const;
  BOOL StretchBlt(HDC dst, int x, int y, int w, int h, DWORD rop = SRCCOPY) const;

  // A memory DC with the image selected; drawing on it changes the pixels. One at a time.
  HDC GetDC() const;
  void ReleaseDC() const;

 private:
  HBITMAP m_hBitmap = nullptr;
  mutable HDC m_hDC = nullptr;
  mutable HGDIOBJ m_oldBitmap = nullptr;
};
