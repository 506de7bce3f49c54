// CDwgPreview: the preview image a drawing file carries in its own header area, drawn fitted into
// a window or a rectangle. Only the preview entry is read, never the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host.h"

// One image entry of the preview directory.
struct TvxPreviewEntry {
  int type = 0;  // 2 bitmap (DIB), 6 PNG
  std::uint32_t start = 0, size = 0;
};
// Reads `size` bytes at `offset` of the file; false on a short read.
using TvxReadAt = std::function<bool(std::uint32_t offset, void* out, std::uint32_t size)>;
// Finds the first bitmap or PNG entry: the version digits (at least 1012), the directory address
// at byte 13, at least two entries; a metafile entry ends the search. False when there is none.
bool Tvx_FindPreviewEntry(const TvxReadAt& readAt, TvxPreviewEntry& entry);
// Checks a bitmap preview (header, colour table and pixels within `size`) and fills in its colour
// count; the offset of its pixels, 0 when the data is no usable bitmap.
std::uint32_t Tvx_CheckPreviewDib(std::uint8_t* data, std::uint32_t size);

// A zero-filled bitmap header with its colour table for the bitmap; the caller frees it with
// free(). 1 on success, 0 when the bitmap cannot be read.
int Tvx_MakeBitmapInfo(HBITMAP bitmap, BITMAPINFO** out);
// The rectangle of a (w, h) image fitted and centred into `dest`.
RECT Tvx_FitPreview(int w, int h, const RECT& dest);

class CDwgPreview {
 public:
  explicit CDwgPreview(CWnd* owner);
  ~CDwgPreview();
  CDwgPreview(const CDwgPreview&) = delete;
  CDwgPreview& operator=(const CDwgPreview&) = delete;

  void Clear();
  void SetInvert(int invert, CWnd* window);
  int LoadFromDwg(const TCHAR* path);
  int DrawTo(CDC* dc, const RECT& rect);
  int DrawInWindow();
  int IsLoaded() const { return m_bLoaded; }
  bool HasPalette() const { return m_hPalette != nullptr; }
  bool IsPng() const { return m_hImageBitmap != nullptr; }

 private:
  int Draw(HDC dc, const RECT& rect);
  void FreeImage();

  [[maybe_unused]] CWnd* m_pOwner;  // the window that made it; nothing asks for it yet
  CString m_strPath;
  CWnd* m_pTarget = nullptr;
  int m_nInvert = 1;
  BITMAPINFO* m_pInfo = nullptr;
  const std::uint8_t* m_pBits = nullptr;
  int m_bLoaded = 0;
  std::vector<std::uint8_t> m_buffer;
  HPALETTE m_hPalette = nullptr;
  HBITMAP m_hImageBitmap = nullptr;
  CImage m_image;
};
