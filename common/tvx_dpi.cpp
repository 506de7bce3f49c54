/*
 * Converts measurements, bitmaps, image lists, icons and dialog fonts from their design size to
 * the DPI of a window. CTvxDpi::Init reads the DPI through Tvx_GetDpi and stores percentages;
 * Scale applies them and the rectangle, bitmap and icon methods build on it, while LoadImageList
 * works from the stored DPI values directly. The bitmap methods draw into a new bitmap and swap it
 * into the caller's holder as their last step. CTvxDlgFont works from the dialog template in the
 * resources: Attach lays out the window and its controls for a newly created font, and Detach puts
 * the previous font back before freeing that one.
 */
#include "tvx_dpi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mfc/resources.h"

namespace {

// Templates are byte streams with 16- and 32-bit fields at any even offset.
WORD Word(const BYTE* p) {
  // Copying the bytes avoids reading through a misaligned or wrongly typed pointer.
  WORD w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
DWORD Dword(const BYTE* p) {
  DWORD d;
  std::memcpy(&d, p, sizeof d);
  return d;
}
// Rounds the offset from the template's start up to a multiple of four: 26 becomes 28, and 28
// stays 28. Control entries begin at such offsets.
const BYTE* Align4(const BYTE* base, const BYTE* p) {
  std::size_t off = static_cast<std::size_t>(p - base);
  return base + ((off + 3) & ~static_cast<std::size_t>(3));
}
// An ordinal (0xFFFF and a word) or a zero-terminated UTF-16 string; empty when the first word is 0.
const BYTE* SkipSzOrOrd(const BYTE* p, bool* empty = nullptr) {
  WORD first = Word(p);
  if (empty) *empty = first == 0;
  // The ordinal must be tested before the loop, which would take the 0xFFFF marker for a character
  // and run on past the number.
  if (first == 0xFFFF) return p + 4;
  while (Word(p) != 0) p += 2;
  return p + 2;
}
// Knows no ordinal form, unlike SkipSzOrOrd, so it suits only the typeface name. A null out just
// skips the text; the result points past the terminating zero.
const BYTE* ReadString(const BYTE* p, CString* out) {
  CString text;
  while (WORD w = Word(p)) {
    text += static_cast<wchar_t>(w);
    p += 2;
  }
  if (out) *out = text;
  return p + 2;
}
// The extended form has 0xFFFF as its second word; in the plain form those two bytes are the high
// half of the style.
bool IsExtended(const BYTE* t) {
  return Word(t + 2) == 0xFFFF;
}

// Header fields and the address after the caption.
struct Header {
  bool extended;
  DWORD style, exStyle;
  int items, cx, cy;
  bool hasMenu;
  const BYTE* afterCaption;
};
// Both forms hold the same facts at different offsets, and the extended one stores the extended
// style before the style. Menu, class and caption vary in length, so they must be skipped in this
// order: the start of each is known only from the end of the one before.
Header ReadHeader(const BYTE* t) {
  Header h{};
  h.extended = IsExtended(t);
  const BYTE* p;
  if (h.extended) {
    h.exStyle = Dword(t + 8);
    h.style = Dword(t + 12);
    h.items = Word(t + 16);
    h.cx = static_cast<short>(Word(t + 22));
    h.cy = static_cast<short>(Word(t + 24));
    p = t + 26;
  } else {
    h.style = Dword(t);
    h.exStyle = Dword(t + 4);
    h.items = Word(t + 8);
    h.cx = static_cast<short>(Word(t + 14));
    h.cy = static_cast<short>(Word(t + 16));
    p = t + 18;
  }
  bool noMenu = true;
  p = SkipSzOrOrd(p, &noMenu);  // menu
  h.hasMenu = !noMenu;
  p = SkipSzOrOrd(p);  // window class
  p = SkipSzOrOrd(p);  // caption
  h.afterCaption = p;
  return h;
}

// One control entry of either form.
struct Item {
  int id, x, y, cx, cy;
  const BYTE* next;  // the following entry (aligned)
};
// An entry stores no total length, so its end is found by walking over class, title and creation
// data. The base is the template's start, from which the alignment is counted.
Item ReadItem(const BYTE* base, const BYTE* p, bool extended) {
  Item it{};
  const BYTE* q;
  if (extended) {
    it.x = static_cast<short>(Word(p + 12));
    it.y = static_cast<short>(Word(p + 14));
    it.cx = static_cast<short>(Word(p + 16));
    it.cy = static_cast<short>(Word(p + 18));
    it.id = static_cast<int>(Dword(p + 20));
    q = p + 24;
  } else {
    it.x = static_cast<short>(Word(p + 8));
    it.y = static_cast<short>(Word(p + 10));
    it.cx = static_cast<short>(Word(p + 12));
    it.cy = static_cast<short>(Word(p + 14));
    it.id = Word(p + 16);
    q = p + 18;
  }
  q = SkipSzOrOrd(q);  // class
  q = SkipSzOrOrd(q);  // title
  // With a size word of 4 the extended form advances 2 + 4 = 6 bytes and the plain form 4; with 0
  // both advance 2, past the word itself.
  WORD extra = Word(q);
  if (extended)
    q += 2 + extra;
  else
    q += extra ? extra : 2;  // the plain form's size counts its own word
  it.next = Align4(base, q);
  return it;
}

// The child with the control id, searched in window order from `from` (null: the first child).
HWND FindChild(HWND dialog, HWND from, int id) {
  // Starting after the last match keeps controls with the same id apart: for three labels with id
  // -1, successive calls give the first, second and third. This relies on the children standing in
  // template order.
  HWND child = from ? GetWindow(from, GW_HWNDNEXT) : GetWindow(dialog, GW_CHILD);
  for (; child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

using PFN_GetDpiForMonitor = HRESULT (*)(HMONITOR monitor, int dpiType, UINT* dpiX, UINT* dpiY);

}  // namespace

void Tvx_GetDpi(HWND window, int* dpiX, int* dpiY) {
  // GetModuleHandleW finds the library only if the process has already loaded it and adds no
  // reference, so nothing is freed here. Without the library or the function, or when the call
  // fails, the screen's device context supplies the values.
  if (HMODULE shcore = GetModuleHandleW(L"Shcore.dll")) {
    auto fn = reinterpret_cast<PFN_GetDpiForMonitor>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    if (fn && fn(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), 0, &x, &y) == S_OK) {
      *dpiX = static_cast<int>(x);
      *dpiY = static_cast<int>(y);
      return;
    }
  }
  HDC screen = GetDC(nullptr);
  *dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  *dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
}

// The percentage comes from the horizontal DPI alone: 144 gives 150. The first nonzero percentage
// is kept, so a later call at 192 DPI returns 200 while Scale, in mode 1, goes on using 150.
int CTvxDpi::Init(HWND window) {
  int x = 0, y = 0;
  Tvx_GetDpi(window, &x, &y);
  m_nDpiX = x;
  m_nDpiY = y;
  m_nPercent = MulDiv(x, 100, 96);
  if (m_nFirstPercent == 0) m_nFirstPercent = m_nPercent;
  m_nMode = 1;
  return m_nPercent;
}

// Mode 0 leaves values alone, mode 1 uses the first percentage and any other mode the latest one.
// MulDiv rounds to the nearest integer, so 15 at 150 percent (22.5) becomes 23.
int CTvxDpi::Scale(int value) const {
  if (m_nMode == 0) return value;
  return MulDiv(value, m_nMode == 1 ? m_nFirstPercent : m_nPercent, 100);
}

int CTvxDpi::Unscale(int value) const {
  if (m_nMode == 0) return value;
  const int percent = m_nMode == 1 ? m_nFirstPercent : m_nPercent;
  // MulDiv answers -1 for a zero divisor, so a percentage of 0 returns the value unchanged.
  return percent ? MulDiv(value, 100, percent) : value;
}

int CTvxDpi::UnscaleRect(RECT* rect) const {
  if (!rect) return 0;
  rect->left = Unscale(rect->left);
  rect->right = Unscale(rect->right);
  rect->top = Unscale(rect->top);
  rect->bottom = Unscale(rect->bottom);
  return 1;
}

// Each edge is rounded by itself, so a width can differ from Scale of that width: at 150 percent
// the edges 1 and 2 become 2 and 3, one apart, while Scale(1) is 2.
int CTvxDpi::ScaleRect(RECT* rect) const {
  if (!rect) return 0;
  rect->left = Scale(rect->left);
  rect->right = Scale(rect->right);
  rect->top = Scale(rect->top);
  rect->bottom = Scale(rect->bottom);
  return 1;
}

// The height takes the same percentage as the width, although Init derived it from the horizontal
// DPI.
int CTvxDpi::ScaleSize(SIZE* size) const {
  if (!size) return 0;
  size->cx = Scale(size->cx);
  size->cy = Scale(size->cy);
  return 1;
}

int CTvxDpi::ScalePoint(POINT* point) const {
  if (!point) return 0;
  point->x = Scale(point->x);
  point->y = Scale(point->y);
  return 1;
}

bool CTvxDpi::GetBitmapResourceDpi(HINSTANCE instance, LPCWSTR name, int* dpiX, int* dpiY) {
  *dpiX = *dpiY = 0;
  // A bitmap resource begins directly with its info header, so the resolution can be read without
  // creating a bitmap. Both outputs stay 0 when false is returned.
  HRSRC res = FindResourceW(instance, name, RT_BITMAP);
  HGLOBAL loaded = res ? LoadResource(instance, res) : nullptr;
  const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!data || SizeofResource(instance, res) < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, data, sizeof header);
  // Converts pixels per metre to DPI with rounding: 5669 gives 568868 / 3937 = 144. The lower
  // bound of 3780 gives 96, so a bitmap that states no resolution (0) counts as 96 DPI.
  auto toDpi = [](LONG perMetre) { return static_cast<int>((std::max<LONG>(perMetre, 3780) * 100 + 1968) / 3937); };
  *dpiX = toDpi(header.biXPelsPerMeter);
  *dpiY = toDpi(header.biYPelsPerMeter);
  return true;
}

HIMAGELIST CTvxDpi::LoadImageList(HINSTANCE instance, LPCWSTR name, int imageWidth, int grow, COLORREF mask,
                                  UINT type, UINT flags) const {
  // Other image types, or a cell width of 0, leave nothing to scale by, so they go straight to the
  // system loader.
  if (type != IMAGE_BITMAP || imageWidth == 0)
    return ImageList_LoadImage(instance, name, imageWidth, grow, mask, type, flags);
  int bitmapDpiX = 0, bitmapDpiY = 0;
  if (!GetBitmapResourceDpi(instance, name, &bitmapDpiX, &bitmapDpiY)) return nullptr;
  CBitmap bitmap;  // deleted on every way out
  if (!bitmap.Attach(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, flags))) return nullptr;
  BITMAP bm{};
  if (!bitmap.GetBitmap(&bm) || m_nDpiX <= 0 || m_nDpiY <= 0) return nullptr;
  // At equal horizontal DPI no stretching is needed and the system loader does the whole job.
  if (m_nDpiX == bitmapDpiX) return ImageList_LoadImage(instance, name, imageWidth, grow, mask, type, flags);

  const int width = std::abs(imageWidth);
  // imageWidth is the wanted cell width at the device's DPI, so the width in the file is worked
  // out backwards: 32 at 192 DPI from a 96 DPI bitmap gives 16, and a strip 160 wide then holds 10
  // images.
  const int sourceWidth = MulDiv(width, bitmapDpiX, m_nDpiX);
  if (sourceWidth <= 0) return nullptr;
  const int count = bm.bmWidth / sourceWidth;
  int height = MulDiv(std::abs(bm.bmHeight), m_nDpiY, bitmapDpiY);
  if (bm.bmHeight < 0) height = -height;
  if (count <= 0 || height == 0) return nullptr;
  // At a whole multiple such as 192 to 96 the strip is stretched in one go as a single cell. At
  // 144 to 96 each image is stretched by itself, so that blending does not carry colours over from
  // its neighbour.
  const int scaled = m_nDpiX % bitmapDpiX == 0 ? ScaleImageStrip(&bitmap, width * count, std::abs(height), 1, 1)
                                               : ScaleImageStrip(&bitmap, width, std::abs(height), count, 1);
  if (!scaled) return nullptr;

  UINT listFlags = mask != CLR_NONE ? ILC_MASK : 0;
  // The ILC_COLOR flags for 4, 8, 16, 24 and 32 bits equal the bit counts, so the depth serves as
  // the flag. bm still describes the bitmap as it was loaded, before scaling.
  if (flags & LR_CREATEDIBSECTION) listFlags |= bm.bmBitsPixel;
  HIMAGELIST list = ImageList_Create(width, std::abs(height), listFlags, count, grow);
  if (!list) return nullptr;
  const HBITMAP image = static_cast<HBITMAP>(bitmap.m_hObject);
  // The list copies the pixels, so the CBitmap may delete its bitmap on return. After a failure
  // the list has no other holder and must be destroyed here.
  const int added = mask != CLR_NONE ? ImageList_AddMasked(list, image, mask) : ImageList_Add(list, image, nullptr);
  if (added < 0) {
    ImageList_Destroy(list);
    return nullptr;
  }
  return list;
}

namespace {

// A bitmap for drawing at the screen's depth, else a 32-bit device-independent one.
HBITMAP NewScreenBitmap(int width, int height) {
  // The screen's context is needed here: a fresh memory context holds a monochrome bitmap, and one
  // made compatible with it would be monochrome too.
  HDC screen = GetDC(nullptr);
  HBITMAP made = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  if (made) return made;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Hands the new bitmap to the holder, which owns it from then on. The old one must already be
// deselected from its device context, or GDI cannot delete it.
void ReplaceBitmap(CBitmap* holder, HBITMAP made) {
  holder->DeleteObject();
  holder->Attach(made);
}

}  // namespace

// On each return of 0 the caller's bitmap is unchanged, because the replacement comes after all
// checks and drawing.
int CTvxDpi::ScaleBitmap(CBitmap* bitmap, int newWidth, int newHeight, int sourceWidth, int sourceHeight,
                         COLORREF transparent, COLORREF background) {
  if (!bitmap || !bitmap->m_hObject || (newWidth == 0 && newHeight == 0) || sourceWidth == 0 || sourceHeight == 0)
    return 0;
  BITMAP bm{};
  if (!bitmap->GetBitmap(&bm) || bm.bmWidth % sourceWidth != 0 || bm.bmHeight % sourceHeight != 0) return 0;
  const int quotientX = bm.bmWidth / sourceWidth, quotientY = bm.bmHeight / sourceHeight;
  if (quotientX == newWidth && quotientY == newHeight && transparent == CLR_NONE) return 1;
  if (newWidth == 0) newWidth = MulDiv(newHeight, quotientX, quotientY);
  if (newHeight == 0) newHeight = MulDiv(newWidth, quotientY, quotientX);
  if (newWidth <= 0 || newHeight <= 0) return 0;
  HBITMAP made = NewScreenBitmap(newWidth, newHeight);
  if (!made) return 0;
  HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, bitmap->m_hObject), oldTarget = SelectObject(target, made);
  if (transparent == CLR_NONE) {
    SetStretchBltMode(target, HALFTONE);
    StretchBlt(target, 0, 0, newWidth, newHeight, source, 0, 0, sourceWidth, sourceHeight, SRCCOPY);
  } else {
    // TransparentBlt skips pixels of the transparent colour, so the target is filled first and the
    // background shows through there.
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, newWidth, newHeight};
    FillRect(target, &all, brush);
    DeleteObject(brush);
    TransparentBlt(target, 0, 0, newWidth, newHeight, source, 0, 0, sourceWidth, sourceHeight, transparent);
  }
  // Both bitmaps must leave their contexts before ReplaceBitmap deletes the old one and passes on
  // the new one.
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ReplaceBitmap(bitmap, made);
  return 1;
}

// Resizes a grid of equal cells: a strip of 160 x 16 with 10 columns and cells of 24 x 24 becomes
// 240 x 24. On a return of 0 the bitmap is unchanged.
int CTvxDpi::ScaleImageStrip(CBitmap* bitmap, int cellWidth, int cellHeight, int columns, int rows) {
  if (!bitmap || !bitmap->m_hObject || (cellWidth == 0 && cellHeight == 0) || columns <= 0 || rows <= 0) return 0;
  BITMAP bm{};
  if (!bitmap->GetBitmap(&bm)) return 0;
  // Integer division drops a remainder: a width of 165 in 10 columns gives cells of 16, and the
  // last 5 pixel columns are not copied.
  const int oldWidth = bm.bmWidth / columns, oldHeight = std::abs(bm.bmHeight) / rows;
  if (oldWidth == cellWidth && oldHeight == cellHeight) return 1;
  if (oldWidth <= 0 || oldHeight <= 0) return 0;
  // A dimension given as 0 follows from the other by the old cell's proportions: for 16 x 32
  // cells, a height of 48 gives a width of 24. Both being 0 was refused above.
  if (cellWidth == 0) cellWidth = MulDiv(cellHeight, oldWidth, oldHeight);
  if (cellHeight == 0) cellHeight = MulDiv(cellWidth, oldHeight, oldWidth);
  if (cellWidth <= 0 || cellHeight <= 0) return 0;
  HBITMAP made = NewScreenBitmap(columns * cellWidth, rows * cellHeight);
  if (!made) return 0;
  HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, bitmap->m_hObject), oldTarget = SelectObject(target, made);
  // HALFTONE averages source pixels, where the default mode would drop whole lines when shrinking.
  SetStretchBltMode(target, HALFTONE);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      StretchBlt(target, column * cellWidth, row * cellHeight, cellWidth, cellHeight, source, column * oldWidth,
                 row * oldHeight, oldWidth, oldHeight, SRCCOPY);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ReplaceBitmap(bitmap, made);
  return 1;
}

// The bitmap's full size goes in as the source size, so the picture is scaled as a single cell.
int CTvxDpi::ScaleBitmapToDpi(CBitmap* bitmap, COLORREF transparent, COLORREF background) const {
  BITMAP bm{};
  if (!bitmap || !bitmap->m_hObject || !bitmap->GetBitmap(&bm)) return 0;
  return ScaleBitmap(bitmap, Scale(bm.bmWidth), Scale(bm.bmHeight), bm.bmWidth, bm.bmHeight, transparent,
                     background);
}

int CTvxDpi::ScaleIconToDpi(HICON* icon) const {
  if (!icon || !*icon) return 0;
  ICONINFO info{};
  // GetIconInfo creates copies of the icon's bitmaps that the caller must delete. They serve only
  // to read the size and are freed before any return below.
  if (!GetIconInfo(*icon, &info)) return 0;
  BITMAP bm{};
  bool read = false;
  int width = 0, height = 0;
  // The colour bitmap has the icon's true height, so it is preferred. With a mask alone, 32 x 64
  // means an icon of 32 x 32.
  if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
    width = bm.bmWidth;
    height = bm.bmHeight;
    read = true;
  } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) {
    width = bm.bmWidth;
    height = bm.bmHeight / 2;  // a monochrome icon's mask holds the AND and the XOR halves
    read = true;
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (!read) return 0;
  return ResizeIcon(icon, Scale(width), Scale(height));
}

// Destroys the old icon once the new one exists, so the caller must own the handle and keep no
// other copy of it. On failure the old icon stays valid.
int CTvxDpi::ResizeIcon(HICON* icon, int width, int height) {
  HICON made = nullptr;
  if (!icon || !Tvx_CreateResizedIcon(*icon, &made, width, height)) return 0;
  DestroyIcon(*icon);
  *icon = made;
  return 1;
}

bool Tvx_CreateResizedIcon(HICON icon, HICON* out, int width, int height) {
  if (!icon || !out || width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  bool drawn = false;
  if (mask && colour) {
    // One context draws both halves in turn: the mask first, then the image after the colour
    // bitmap has displaced the mask. Restoring the old object frees both bitmaps for
    // CreateIconIndirect.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    drawn = DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_MASK) != FALSE;
    SelectObject(dc, colour);
    drawn = drawn && DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_IMAGE) != FALSE;
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  HICON made = nullptr;
  if (drawn) {
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    made = CreateIconIndirect(&info);
  }
  // CreateIconIndirect copies the bitmaps, so these are deleted whether or not an icon was made.
  if (mask) DeleteObject(mask);
  if (colour) DeleteObject(colour);
  if (!made) return false;
  *out = made;
  return true;
}

// Looks in the module that MFC's resource search names, then in the application's own instance.
// The icon is loaded without LR_SHARED, so the caller must destroy it; null means neither had it.
HICON Tvx_LoadIconResource(UINT id) {
  HINSTANCE holder = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_ICON);
  if (HANDLE icon = LoadImageW(holder, MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))
    return static_cast<HICON>(icon);
  return static_cast<HICON>(LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

HGDIOBJ Tvx_GetFontCharSize(HDC dc, HFONT font, int* width, int* height) {
  static const wchar_t kSample[] =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZあいうえおかきくけこ美しい文字列を追加済";
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE extent{};
  // Measures the first 62 characters, the 52 letters and ten hiragana. Dividing by 31, adding 1
  // and halving gives the rounded average: 434 / 31 = 14, and 15 / 2 = 7.
  GetTextExtentPoint32W(dc, kSample, 62, &extent);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  *width = (extent.cx / 31 + 1) / 2;
  *height = tm.tmHeight;
  // The context gets its former font back before the return, so the result only tells the caller
  // which one was selected.
  SelectObject(dc, previous);
  return previous;
}

// Without DS_SETFONT the template holds no font fields, so only the header values are filled in
// and the rest keeps its defaults.
void Tvx_ReadDlgTemplateFont(const void* dialogTemplate, TvxDlgFontDesc* font) {
  const BYTE* t = static_cast<const BYTE*>(dialogTemplate);
  Header h = ReadHeader(t);
  *font = TvxDlgFontDesc{};
  font->extended = h.extended;
  font->style = h.style;
  font->exStyle = h.exStyle;
  font->cx = h.cx;
  font->cy = h.cy;
  font->hasMenu = h.hasMenu;
  if (!(h.style & DS_SETFONT)) return;
  const BYTE* p = h.afterCaption;
  font->pointSize = std::abs(static_cast<short>(Word(p)));
  p += 2;
  if (h.extended) {
    font->weight = Word(p);
    // p now stands on the weight word, so the italic byte is two further on and the character set
    // byte follows it.
    font->italic = p[2] != 0;
    p += 4;  // weight, italic, character set
  } else {
    font->weight = 0;
    font->italic = false;
  }
  ReadString(p, &font->faceName);
}

// Must skip the same font fields that Tvx_ReadDlgTemplateFont reads: 6 bytes in the extended form
// (size, weight, italic, character set) or 2 in the plain one, then the typeface name.
const BYTE* Tvx_DlgTemplateFirstItem(const void* dialogTemplate) {
  const BYTE* t = static_cast<const BYTE*>(dialogTemplate);
  Header h = ReadHeader(t);
  const BYTE* p = h.afterCaption;
  if (h.style & DS_SETFONT) {
    p += h.extended ? 6 : 2;
    p = ReadString(p, nullptr);
  }
  return Align4(t, p);
}

void Tvx_MeasureDlgBaseUnits(HDC dc, HFONT font, int* baseWidth, int* baseHeight) {
  static const wchar_t kSample[] =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZあいうえおかきくけこ美しい文字列を追加済";
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SIZE extent{};
  // The full sample has 72 characters, hence the 36 below: a width of 540 gives 15, and (15 + 1) /
  // 2 = 8 is the average of 7.5 rounded.
  GetTextExtentPoint32W(dc, kSample, static_cast<int>(wcslen(kSample)), &extent);
  *baseWidth = (extent.cx / 36 + 1) / 2;
  *baseHeight = tm.tmHeight;
  SelectObject(dc, old);
}

// An object serves one dialog at a time, so an earlier attachment is undone first. The dialog and
// its controls must already exist, because they are resized here.
void CTvxDlgFont::Attach(HINSTANCE instance, HWND dialog, UINT templateId, double dpi) {
  if (m_hDialog) Detach();
  m_hInstance = instance;
  m_nTemplateId = static_cast<std::int32_t>(templateId);
  m_hDialog = dialog;

  HRSRC res = FindResourceW(instance, MAKEINTRESOURCE(templateId), RT_DIALOG);
  HGLOBAL loaded = res ? LoadResource(instance, res) : nullptr;
  const BYTE* tpl = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!tpl) {
    m_hDialog = nullptr;  // nothing was attached
    AfxThrowInvalidArgException();
    return;
  }

  TvxDlgFontDesc desc;
  Tvx_ReadDlgTemplateFont(tpl, &desc);
  // The negative height asks for a character height without internal leading: 9 points at 144 DPI
  // give -18.
  m_hScaledFont =
      CreateFontW(-static_cast<int>(desc.pointSize * dpi / 72.0 + 0.5), 0, 0, 0, desc.weight, desc.italic,
                  FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_DONTCARE, desc.faceName);
  // The old font must be read before the new one is set, since Detach needs it to restore the
  // dialog.
  m_hPrevFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_hScaledFont), TRUE);

  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(dialog, &ps);
  int baseW = 0, baseH = 0;
  Tvx_MeasureDlgBaseUnits(dc, m_hScaledFont, &baseW, &baseH);
  EndPaint(dialog, &ps);

  RECT rc{};
  GetClientRect(dialog, &rc);
  // Template sizes are in dialog units, a quarter of the base width and an eighth of the base
  // height: 200 units at a base width of 8 make 400 pixels.
  rc.right = rc.left + static_cast<int>(desc.cx * baseW * 0.25 + 0.5);
  rc.bottom = rc.top + static_cast<int>(desc.cy * baseH * 0.125 + 0.5);
  POINT topLeft{rc.left, rc.top}, bottomRight{rc.right, rc.bottom};
  ClientToScreen(dialog, &topLeft);
  ClientToScreen(dialog, &bottomRight);
  rc = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  // The rectangle so far covers the client area in screen coordinates. This adds frame, caption
  // and menu around it, and MoveWindow needs that outer size.
  AdjustWindowRectEx(&rc, desc.style, desc.hasMenu, desc.exStyle);
  MoveWindow(dialog, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);

  int count = static_cast<int>(desc.extended ? Word(tpl + 16) : Word(tpl + 8));
  const BYTE* entry = Tvx_DlgTemplateFirstItem(tpl);
  HWND previous = nullptr;
  for (int i = 0; i < count; ++i) {
    Item it = ReadItem(tpl, entry, desc.extended);
    HWND child = FindChild(dialog, previous, it.id);
    // A template entry without a matching window ends the walk, so the later controls keep their
    // size and font.
    if (!child) break;
    MoveWindow(child, static_cast<int>(it.x * baseW * 0.25 + 0.5),
               static_cast<int>(it.y * baseH * 0.125 + 0.5), static_cast<int>(it.cx * baseW * 0.25 + 0.5),
               static_cast<int>(it.cy * baseH * 0.125 + 0.5), TRUE);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_hScaledFont), TRUE);
    previous = child;
    entry = it.next;
  }
}

// Restores fonts only; the sizes set by Attach stay. A second call does nothing, because the
// dialog handle is cleared at the end.
void CTvxDlgFont::Detach() {
  if (!m_hDialog) return;
  SendMessageW(m_hDialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_hPrevFont), TRUE);
  // The template is walked again so that the same children are found in the same way as in Attach.
  HRSRC res = FindResourceW(m_hInstance, MAKEINTRESOURCE(m_nTemplateId), RT_DIALOG);
  HGLOBAL loaded = res ? LoadResource(m_hInstance, res) : nullptr;
  if (const BYTE* tpl = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr) {
    bool extended = IsExtended(tpl);
    int count = static_cast<int>(extended ? Word(tpl + 16) : Word(tpl + 8));
    const BYTE* entry = Tvx_DlgTemplateFirstItem(tpl);
    HWND previous = nullptr;
    for (int i = 0; i < count; ++i) {
      Item it = ReadItem(tpl, entry, extended);
      HWND child = FindChild(m_hDialog, previous, it.id);
      if (!child) break;
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_hPrevFont), TRUE);
      previous = child;
      entry = it.next;
    }
  }
  // Windows do not own a font set by WM_SETFONT, so it is deleted here, after the previous font
  // has been sent out.
  if (m_hScaledFont) DeleteObject(m_hScaledFont);
  m_hDialog = nullptr;
  m_hScaledFont = nullptr;
  m_hPrevFont = nullptr;
}
