// CDwgPreview: reads the image directory of a drawing file (the first bitmap or PNG entry) and
// draws the image fitted into a rectangle. The directory and the image come from outside: every
// offset and count is checked against what was read.
#include "file_preview.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kHeaderBytes = 32;
constexpr std::uint32_t kDirectoryAddressAt = 13;
constexpr std::uint32_t kEntryCountAt = 20;
constexpr std::uint32_t kEntrySize = 9;
constexpr std::uint32_t kDibHeaderSize = 40;
// Room added whenever the buffer grows, so that a slightly larger preview can reuse it.
constexpr std::uint32_t kBufferSpare = 2048;

// Builds the value byte by byte, so the address may be unaligned, as the one at byte 13 of the
// header is.
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Reads through the callback, so it needs no file handle of its own. The entry is written just
// before true is returned and keeps its old values on failure.
bool Tvx_FindPreviewEntry(const TvxReadAt& readAt, TvxPreviewEntry& entry) {
  std::uint8_t head[kHeaderBytes];
  if (!readAt(0, head, kHeaderBytes)) return false;
  int version = 0;
  // Bytes 2 to 5 hold the version digits: a file that starts with AC1015 gives 1015. A byte that
  // is no digit refuses the file.
  for (int i = 2; i < 6; ++i) {
    if (!IsDigit(head[i])) return false;
    version = version * 10 + (head[i] - '0');
  }
  if (version < 1012) return false;
  std::uint32_t address = Le32(head + kDirectoryAddressAt);
  std::uint8_t count = 0;
  // The limit on the address keeps address + 20 and the entry table's start at address + 21 from
  // wrapping around in 32 bits.
  if (address > UINT32_MAX - kEntryCountAt - 1 || !readAt(address + kEntryCountAt, &count, 1) || count < 2)
    return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t e[kEntrySize];
    // Computed in 64 bits so that a table running past the 32-bit range is noticed instead of
    // wrapping to a low offset.
    std::uint64_t at = std::uint64_t(address) + kEntryCountAt + 1 + std::uint64_t(i) * kEntrySize;
    if (at > UINT32_MAX || !readAt(static_cast<std::uint32_t>(at), e, kEntrySize)) return false;
    if (e[0] == 3) return false;
    if (e[0] == 2 || e[0] == 6) {
      entry.type = e[0];
      entry.start = Le32(e + 1);
      entry.size = Le32(e + 5);
      return true;
    }
  }
  return false;
}

std::uint32_t Tvx_CheckPreviewDib(std::uint8_t* data, std::uint32_t size) {
  if (!data || size < kDibHeaderSize) return 0;
  BITMAPINFOHEADER h;
  std::memcpy(&h, data, sizeof h);
  // INT32_MIN has no positive counterpart in an int, and the height is negated here and passed to
  // std::abs in Draw. A negative height means that the rows are stored top down.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biCompression != BI_RGB) return 0;
  std::uint32_t bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  std::uint32_t colours = h.biClrUsed;
  // A count of 0 stands for the full table at 1, 4 and 8 bits. It is made explicit here because
  // the pixel offset below depends on it.
  if (colours == 0 && bits == 4) colours = 16;
  if (colours == 0 && bits == 8) colours = 256;
  if (colours == 0 && bits == 1) colours = 2;
  if (bits <= 8 && colours > (1u << bits)) return 0;
  if (colours > 256) return 0;
  h.biClrUsed = colours;
  // The count goes back into the caller's data: LoadFromDwg takes it from there for the inversion
  // and the palette, and GDI for drawing.
  std::memcpy(data, &h, sizeof h);
  std::uint64_t pixels = kDibHeaderSize + std::uint64_t(colours) * 4;
  std::uint64_t rows = static_cast<std::uint64_t>(h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight);
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8, so 32
  // bytes. With the limits above, stride times rows still fits 64 bits.
  std::uint64_t stride = (std::uint64_t(bits) * std::uint64_t(h.biWidth) + 31) / 32 * 4;
  if (pixels + stride * rows > size) return 0;
  return static_cast<std::uint32_t>(pixels);
}

int Tvx_MakeBitmapInfo(HBITMAP bitmap, BITMAPINFO** out) {
  *out = nullptr;
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return 0;
  int bits = bm.bmPlanes * bm.bmBitsPixel;
  // Up to 16 bits the table has one slot for every value, rounded up to 2, 16, 256 or 65536. At 24
  // and 32 bits the header reports no colours.
  int colours = bits == 1 ? 2 : bits <= 4 ? 16 : bits <= 8 ? 256 : bits <= 16 ? 65536 : 0;
  std::size_t table = colours ? std::size_t(colours) * sizeof(RGBQUAD) : (bits == 32 ? sizeof(DWORD) : 0);
  auto* info = static_cast<BITMAPINFO*>(std::calloc(1, sizeof(BITMAPINFOHEADER) + table + sizeof(RGBQUAD)));
  if (!info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = bm.bmPlanes;
  h.biBitCount = static_cast<WORD>(bm.bmBitsPixel);
  h.biClrUsed = static_cast<DWORD>(colours);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>((bits * bm.bmWidth + 31) / 32 * 4 * bm.bmHeight);
  *out = info;
  return 1;
}

// A 200 x 100 image in a 100 x 100 target takes the full width, gets height 50 and starts 25 below
// the top. A 100 x 200 image would get height 200, so the height is cut to 100 and the width
// becomes 50. Both w and h must be above zero, as they are divisors; Draw checks that first.
RECT Tvx_FitPreview(int w, int h, const RECT& dest) {
  int W = dest.right - dest.left, H = dest.bottom - dest.top;
  int width = W, height = static_cast<int>(static_cast<long long>(h) * W / w);
  if (height > H) {
    height = H;
    width = static_cast<int>(static_cast<long long>(w) * H / h);
  }
  RECT r;
  r.left = dest.left + (W - width) / 2;
  r.top = dest.top + (H - height) / 2;
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

CDwgPreview::CDwgPreview(CWnd* owner) : m_pOwner(owner) {}

CDwgPreview::~CDwgPreview() {
  FreeImage();
}

// Drops the GDI objects and the pointers into m_buffer, but keeps the buffer itself for the next
// load. m_bLoaded is left to the caller.
void CDwgPreview::FreeImage() {
  if (m_hPalette) DeleteObject(m_hPalette);
  m_hPalette = nullptr;
  if (m_hImageBitmap) DeleteObject(m_hImageBitmap);
  m_hImageBitmap = nullptr;
  m_image.Destroy();
  m_pInfo = nullptr;
  m_pBits = nullptr;
}

// Unlike FreeImage this gives the buffer's memory back too. The path stays, so a later change of
// the invert flag loads the file again.
void CDwgPreview::Clear() {
  FreeImage();
  m_buffer.clear();
  m_buffer.shrink_to_fit();
  m_bLoaded = 0;
}

// The inversion is written into the loaded colour table itself, so a new setting is applied by
// reading the file again rather than by changing the data in memory.
void CDwgPreview::SetInvert(int invert, CWnd* window) {
  if (window && ::IsWindow(window->GetSafeHwnd())) m_pTarget = window;
  if (invert == m_nInvert) return;
  m_nInvert = invert;
  if (!m_strPath.IsEmpty() && LoadFromDwg(nullptr) && m_pTarget) m_pTarget->Invalidate(FALSE);
}

int CDwgPreview::LoadFromDwg(const TCHAR* path) {
  m_bLoaded = 0;
  // Must come before the buffer is touched, because m_pInfo and m_pBits point into it. A failed
  // load therefore leaves no image behind.
  FreeImage();
  // A null or empty path means the last one again, which is how SetInvert reloads.
  if (path && *path) m_strPath = path;
  HANDLE file = CreateFileW(m_strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  TvxReadAt readAt = [file](std::uint32_t offset, void* out, std::uint32_t size) {
    if (SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        offset != INVALID_SET_FILE_POINTER)
      return false;
    DWORD read = 0;
    return ReadFile(file, out, size, &read, nullptr) && read == size;
  };
  LARGE_INTEGER fileSize{};
  TvxPreviewEntry entry;
  // An entry that claims more than the file holds is refused before anything is allocated for it.
  bool ok = GetFileSizeEx(file, &fileSize) && Tvx_FindPreviewEntry(readAt, entry) && entry.size > 0 &&
            std::uint64_t(entry.start) + entry.size <= static_cast<std::uint64_t>(fileSize.QuadPart);
  // Clearing first spares a copy of the old bytes when the vector grows.
  if (ok && m_buffer.size() < entry.size) {
    m_buffer.clear();
    m_buffer.resize(std::size_t(entry.size) + kBufferSpare);
  }
  ok = ok && readAt(entry.start, m_buffer.data(), entry.size);
  CloseHandle(file);
  if (!ok) return 0;
  if (entry.type == 6) {
    if (FAILED(m_image.LoadFromMemory(m_buffer.data(), entry.size))) return 0;
    // Detach hands the bitmap over from m_image, so from here on FreeImage has to delete it.
    m_hImageBitmap = m_image.Detach();
    m_bLoaded = 1;
    return 1;
  }
  std::uint32_t pixels = Tvx_CheckPreviewDib(m_buffer.data(), entry.size);
  if (!pixels) return 0;
  m_pInfo = reinterpret_cast<BITMAPINFO*>(m_buffer.data());
  m_pBits = m_buffer.data() + pixels;
  DWORD colours = m_pInfo->bmiHeader.biClrUsed;
  auto* table = reinterpret_cast<RGBQUAD*>(m_buffer.data() + kDibHeaderSize);
  if (m_nInvert) {
    for (DWORD i = 0; i < colours; ++i) {
      RGBQUAD& c = table[i];
      // Both tests are made before either change; otherwise a black entry just turned white would
      // be turned back.
      bool black = c.rgbRed == 0 && c.rgbGreen == 0 && c.rgbBlue == 0;
      bool white = c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255;
      if (black) c.rgbRed = c.rgbGreen = c.rgbBlue = 255;
      if (white) c.rgbRed = c.rgbGreen = c.rgbBlue = 0;
    }
  }
  // Smaller tables, such as those of 2 or 16 colours, are drawn without a palette of their own.
  if (colours >= 21 && colours <= 256) {
    std::vector<std::uint8_t> bytes(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(bytes.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(colours);
    for (DWORD i = 0; i < colours; ++i)
      lp->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, PC_NOCOLLAPSE};
    m_hPalette = CreatePalette(lp);
  }
  m_bLoaded = 1;
  return 1;
}

int CDwgPreview::Draw(HDC dc, const RECT& rect) {
  if (!m_bLoaded || !dc) return 0;
  BITMAPINFO* info = m_pInfo;
  const void* bits = m_pBits;
  BITMAPINFO* made = nullptr;
  std::vector<std::uint8_t> pixels;
  if (m_hImageBitmap) {
    if (!Tvx_MakeBitmapInfo(m_hImageBitmap, &made)) return 0;
    // At 32 bits a row is exactly width * 4 bytes with no padding and no colour table, which is
    // what the pixel buffer is sized for.
    made->bmiHeader.biBitCount = 32;
    made->bmiHeader.biClrUsed = 0;
    pixels.resize(std::size_t(made->bmiHeader.biWidth) * std::abs(made->bmiHeader.biHeight) * 4);
    GetDIBits(dc, m_hImageBitmap, 0, static_cast<UINT>(std::abs(made->bmiHeader.biHeight)), pixels.data(), made,
              DIB_RGB_COLORS);
    info = made;
    bits = pixels.data();
  }
  int w = info ? info->bmiHeader.biWidth : 0;
  int h = info ? std::abs(info->bmiHeader.biHeight) : 0;
  int drawn = 0;
  if (w > 0 && h > 0 && rect.right > rect.left && rect.bottom > rect.top) {
    // The palette belongs to the DIB form. SelectPalette returns the previous palette, which goes
    // back into the DC after drawing so that ours can be deleted later.
    HPALETTE old = m_hPalette && !made ? SelectPalette(dc, m_hPalette, FALSE) : nullptr;
    if (old) RealizePalette(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    RECT fit = Tvx_FitPreview(w, h, rect);
    StretchDIBits(dc, fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top, 0, 0, w, h, bits, info,
                  DIB_RGB_COLORS, SRCCOPY);
    if (old) SelectPalette(dc, old, FALSE);
    drawn = 1;
  }
  std::free(made);
  return drawn;
}

int CDwgPreview::DrawTo(CDC* dc, const RECT& rect) {
  return dc ? Draw(dc->GetSafeHdc(), rect) : 0;
}

int CDwgPreview::DrawInWindow() {
  // The target is a window this class does not own, so its handle is checked again before each use
  // here.
  if (!m_pTarget || !::IsWindow(m_pTarget->GetSafeHwnd())) return 0;
  RECT client;
  m_pTarget->GetClientRect(&client);
  HDC dc = ::GetDC(m_pTarget->GetSafeHwnd());
  int drawn = Draw(dc, client);
  ::ReleaseDC(m_pTarget->GetSafeHwnd(), dc);
  return drawn;
}
