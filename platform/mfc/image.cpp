// CImage over the GDI bitmap records; PNG through cairo.
#include "mfc/image.h"

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "mfc/gdiimpl.h"
#include "mfc/gui_libs.h"
#include "win/codepage.h"
#include "win/savefile.h"

using namespace tvx::gdi;

namespace {

// Backs an image object with a bitmap record from the GDI object table, found again by handle on
// each call, so a null handle or a handle of another kind reads as no bitmap. Loading picks a
// decoder from the leading bytes and registers the resulting pixels as a new GDI object; saving
// runs the other way, encoding in memory before the file is written. Drawing goes through a
// temporary memory DC, while the DC from GetDC is cached in the object. That cached DC must let go
// of the bitmap before the bitmap is deleted or handed out, which is why Destroy and Detach
// release it first.
Bitmap* BitmapOf(HBITMAP h) {
  Obj* o = GetObj(h);
  return o && o->type == OBJ_BITMAP && o->bmp ? o->bmp.get() : nullptr;
}

// Turning backslashes into slashes after the UTF-8 conversion works byte by byte, because the
// bytes of a multibyte UTF-8 character are 0x80 or above and cannot equal a backslash.
std::string NativePath(LPCWSTR path) {
  std::string p = tvx_wide_to_utf8(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// Read cursor over caller-owned bytes; the buffer must outlive the decoding call.
struct PngSource {
  const BYTE* data;
  std::size_t size, at;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* s = static_cast<PngSource*>(closure);
  // cairo expects exactly the requested length, so a truncated file ends in a read error instead
  // of a partial copy.
  if (s->at + length > s->size) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, s->data + s->at, length);
  s->at += length;
  return CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<Bitmap> DecodePng(const BYTE* data, std::size_t size) {
  PngSource src{data, size, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &src);
  // cairo returns a surface object even on failure, and that object still has to be destroyed.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  auto bm = std::make_shared<Bitmap>();
  bm->w = cairo_image_surface_get_width(s);
  bm->h = cairo_image_surface_get_height(s);
  bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  bm->px.resize(static_cast<std::size_t>(bm->w) * bm->h);
  // Rows are copied one at a time because cairo's stride may be larger than the width times 4,
  // whereas px is packed without padding.
  for (int y = 0; y < bm->h; ++y) {
    std::memcpy(&bm->px[static_cast<std::size_t>(y) * bm->w], d + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(bm->w) * 4);
    if (!alpha)  // RGB24 leaves the top byte undefined
      for (int x = 0; x < bm->w; ++x) bm->px[static_cast<std::size_t>(y) * bm->w + x] |= 0xFF000000;
  }
  cairo_surface_destroy(s);
  return bm;
}

// Low byte first, as BMP fields require: 0x1234 is stored as 34 12.
void Put16(std::vector<BYTE>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<BYTE>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A 24-bit bottom-up .bmp, the layout every reader takes.
std::vector<BYTE> EncodeBmp(const Bitmap& bm) {
  // Rows are padded to a multiple of 4 bytes. A width of 3 gives (72 + 31) / 32 = 3, times 4 = 12:
  // 9 bytes of colour and 3 of padding.
  uint32_t stride = ((static_cast<uint32_t>(bm.w) * 24 + 31) / 32) * 4;
  uint32_t pixels = stride * static_cast<uint32_t>(bm.h);
  std::vector<BYTE> b;
  // The 54 bytes are the 14-byte file header plus the 40-byte info header; a 3 x 2 image comes to
  // 54 + 24 = 78 bytes.
  b.reserve(54 + pixels);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + pixels);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(bm.w));
  Put32(b, static_cast<uint32_t>(bm.h));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, BI_RGB);
  Put32(b, pixels);
  Put32(b, static_cast<uint32_t>(bm.xPelsPerMeter));
  Put32(b, static_cast<uint32_t>(bm.yPelsPerMeter));
  Put32(b, 0);
  Put32(b, 0);
  // The positive height in the header means bottom row first, so the top-down pixels are walked
  // backwards.
  for (int y = bm.h - 1; y >= 0; --y) {
    std::size_t start = b.size();
    for (int x = 0; x < bm.w; ++x) {
      uint32_t p = bm.px[static_cast<std::size_t>(y) * bm.w + x];
      // Blue, green, red; the alpha byte is dropped.
      b.push_back(p & 0xFF);
      b.push_back((p >> 8) & 0xFF);
      b.push_back((p >> 16) & 0xFF);
    }
    while (b.size() - start < stride) b.push_back(0);
  }
  return b;
}

// Folds the case of s but not of tail, so tail must be passed in lower case.
bool EndsWithNoCase(const std::wstring& s, const std::wstring& tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (static_cast<wchar_t>(towlower(s[s.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

}  // namespace

BOOL CImage::Create(int width, int height, int bpp, DWORD) {
  // Checked before Destroy, so rejected arguments leave the current image untouched.
  if (width < 1 || height < 1 || (bpp != 24 && bpp != 32)) return FALSE;
  Destroy();
  Obj o;
  o.type = OBJ_BITMAP;
  o.bmp = std::make_shared<Bitmap>();
  o.bmp->w = width;
  o.bmp->h = height;
  // Opaque black: the top byte is alpha.
  o.bmp->px.assign(static_cast<std::size_t>(width) * height, 0xFF000000);
  m_hBitmap = static_cast<HBITMAP>(NewObj(std::move(o)));
  return TRUE;
}

void CImage::Destroy() {
  ReleaseDC();
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

HRESULT CImage::LoadFromMemory(const void* data, std::size_t size) {
  Destroy();
  const BYTE* b = static_cast<const BYTE*>(data);
  // The minimum size also covers the signature bytes read below.
  if (!b || size < 8) return E_FAIL;
  std::shared_ptr<Bitmap> bm;
  if (b[0] == 'B' && b[1] == 'M') {
    bm = DecodeBmp(std::vector<BYTE>(b, b + size));
    // The decoded pixels are 32-bit whatever depth the file had, and the record has to agree.
    if (bm) bm->bpp = 32;
  } else if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
    bm = DecodePng(b, size);
  }
  if (!bm) return E_FAIL;
  Obj o;
  o.type = OBJ_BITMAP;
  o.bmp = bm;
  m_hBitmap = static_cast<HBITMAP>(NewObj(std::move(o)));
  return S_OK;
}

// Each failure path drops the previous image too, so a failed load cannot be mistaken for the old
// picture.
HRESULT CImage::Load(LPCWSTR path) {
  if (!path) {
    Destroy();
    return E_FAIL;
  }
  std::ifstream f(NativePath(path), std::ios::binary);
  if (!f) {
    Destroy();
    return E_FAIL;
  }
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return LoadFromMemory(bytes.data(), bytes.size());
}

// Returns E_FAIL before anything is written if the encoding fails or the extension is unknown;
// tvx_save_file reports success as 0.
HRESULT CImage::Save(LPCWSTR path) const {
  const Bitmap* bm = BitmapOf(m_hBitmap);
  if (!bm || !path) return E_FAIL;
  std::wstring p(path);
  std::string native = NativePath(path);
  if (EndsWithNoCase(p, L".png")) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bm->w, bm->h);
    cairo_surface_flush(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < bm->h; ++y)
      std::memcpy(d + static_cast<std::size_t>(y) * stride, &bm->px[static_cast<std::size_t>(y) * bm->w],
                  static_cast<std::size_t>(bm->w) * 4);
    // Pixels were written behind cairo's back, so it must be told before it reads the surface.
    cairo_surface_mark_dirty(s);
    std::string png;
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
      static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
      return CAIRO_STATUS_SUCCESS;
    };
    bool ok = cairo_surface_write_to_png_stream(s, append, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok && tvx_save_file(native, png) == 0 ? S_OK : E_FAIL;
  }
  if (!EndsWithNoCase(p, L".bmp")) return E_FAIL;
  std::vector<BYTE> bytes = EncodeBmp(*bm);
  return tvx_save_file(native, std::string(bytes.begin(), bytes.end())) == 0 ? S_OK : E_FAIL;
}

void CImage::Attach(HBITMAP bmp) {
  // Without this test, attaching the bitmap already held would delete it and then keep a dead
  // handle.
  if (bmp == m_hBitmap) return;
  Destroy();
  // A handle that is not a bitmap leaves the image null, with the previous bitmap already
  // destroyed.
  m_hBitmap = BitmapOf(bmp) ? bmp : nullptr;
}

HBITMAP CImage::Detach() {
  // Deselects the bitmap, so the caller receives a handle no longer tied to this object's DC.
  ReleaseDC();
  HBITMAP h = m_hBitmap;
  m_hBitmap = nullptr;
  return h;
}

int CImage::GetWidth() const {
  const Bitmap* bm = BitmapOf(m_hBitmap);
  return bm ? bm->w : 0;
}

int CImage::GetHeight() const {
  const Bitmap* bm = BitmapOf(m_hBitmap);
  return bm ? bm->h : 0;
}

// The pointer goes straight into the record's pixel storage and is valid as long as that storage
// lives.
void* CImage::GetBits() {
  Bitmap* bm = BitmapOf(m_hBitmap);
  return bm && !bm->px.empty() ? bm->px.data() : nullptr;
}

const void* CImage::GetBits() const {
  const Bitmap* bm = BitmapOf(m_hBitmap);
  return bm && !bm->px.empty() ? bm->px.data() : nullptr;
}

void* CImage::GetPixelAddress(int x, int y) {
  Bitmap* bm = BitmapOf(m_hBitmap);
  if (!bm || x < 0 || y < 0 || x >= bm->w || y >= bm->h) return nullptr;
  return &bm->px[static_cast<std::size_t>(y) * bm->w + x];
}

COLORREF CImage::GetPixel(int x, int y) const {
  const Bitmap* bm = BitmapOf(m_hBitmap);
  return bm ? bm->Pixel(x, y) : CLR_INVALID;
}

void CImage::SetPixel(int x, int y, COLORREF c) {
  auto* p = static_cast<uint32_t*>(GetPixelAddress(x, y));
  // COLORREF keeps red in the low byte while pixels keep blue there, so the channels are swapped:
  // RGB(255, 128, 0) becomes 0xFFFF8000. Out-of-range coordinates give a null address and change
  // nothing.
  if (p) *p = 0xFF000000 | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

BOOL CImage::StretchBlt(HDC dst, int x, int y, int w, int h, DWORD rop) const {
  if (IsNull() || !dst) return FALSE;
  HDC mem = CreateCompatibleDC(dst);
  HGDIOBJ old = SelectObject(mem, m_hBitmap);
  BOOL ok = ::StretchBlt(dst, x, y, w, h, mem, 0, 0, GetWidth(), GetHeight(), rop);
  // The original object goes back in first, so deleting the temporary DC does not involve the
  // image's bitmap.
  SelectObject(mem, old);
  DeleteDC(mem);
  return ok;
}

BOOL CImage::BitBlt(HDC dst, int x, int y, DWORD rop) const {
  if (IsNull() || !dst) return FALSE;
  HDC mem = CreateCompatibleDC(dst);
  HGDIOBJ old = SelectObject(mem, m_hBitmap);
  BOOL ok = ::BitBlt(dst, x, y, GetWidth(), GetHeight(), mem, 0, 0, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
  return ok;
}

BOOL CImage::Draw(HDC dst, int x, int y) const {
  return BitBlt(dst, x, y, SRCCOPY);
}
BOOL CImage::Draw(HDC dst, int x, int y, int w, int h) const {
  return StretchBlt(dst, x, y, w, h, SRCCOPY);
}
BOOL CImage::Draw(HDC dst, const RECT& r) const {
  return StretchBlt(dst, r.left, r.top, r.right - r.left, r.bottom - r.top, SRCCOPY);
}

// Created on the first call and returned again until ReleaseDC; the members are mutable so that a
// const image can be drawn from.
HDC CImage::GetDC() const {
  if (IsNull()) return nullptr;
  if (!m_hDC) {
    m_hDC = CreateCompatibleDC(nullptr);
    m_oldBitmap = SelectObject(m_hDC, m_hBitmap);
  }
  return m_hDC;
}

// Harmless when no DC is held, which lets Destroy and Detach call it unconditionally.
void CImage::ReleaseDC() const {
  if (!m_hDC) return;
  SelectObject(m_hDC, m_oldBitmap);
  DeleteDC(m_hDC);
  m_hDC = nullptr;
  m_oldBitmap = nullptr;
}
