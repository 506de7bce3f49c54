// Internal to platform/mfc: GDI objects and device contexts behind the handles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mfc/gdi.h"

namespace tvx::gdi {

struct Bitmap {
  int w = 0, h = 0;
  int bpp = 32;               // as reported by GetObject
  std::vector<uint32_t> px;   // 0xAARRGGBB rows, top first (cairo ARGB32, opaque)
  LONG xPelsPerMeter = 3780;  // 96 dpi
  LONG yPelsPerMeter = 3780;
  COLORREF Pixel(int x, int y) const;
};

struct Region {
  std::vector<RECT> rects;                // union of rectangles
  std::vector<std::vector<POINT>> polys;  // polygons (winding or alternate)
  int fillMode = ALTERNATE;
  bool ellipse = false;
  RECT ellipseRect{};
  RECT Box() const;
  bool Contains(int x, int y) const;
};

struct Icon {
  std::shared_ptr<Bitmap> image;
  std::shared_ptr<Bitmap> mask;
  POINT hotspot{0, 0};
  bool isIcon = true;
};

struct Obj {
  int type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_PAL; 100 icon
  bool stock = false;
  int penStyle = PS_SOLID, penWidth = 1;
  COLORREF color = 0;
  int brushStyle = BS_SOLID, hatch = 0;
  LOGFONTW font{};
  std::shared_ptr<Bitmap> bmp;
  Region rgn;
  std::vector<PALETTEENTRY> pal;
  Icon icon;
};

Obj* GetObj(HGDIOBJ h);
HGDIOBJ NewObj(Obj o);
COLORREF BrushColor(HBRUSH b, bool* isNull = nullptr);
int FontHeight(const LOGFONTW& lf);
// Loads a .bmp file's bytes into a bitmap (1/4/8/24/32 bits per pixel). Null when malformed.
std::shared_ptr<Bitmap> DecodeBmp(const std::vector<BYTE>& bytes, std::string* error = nullptr);
std::shared_ptr<Bitmap> LoadBmpFile(const std::string& path);
bool LoadIconFile(const std::string& path, int cx, int cy, Icon& out);
// Renders one recorded call (device coordinates) onto a cairo context.
void RenderOp(void* cairo, const TvxGdiOp& op);
// Draws one recorded call into a bitmap's pixels.
void RasterOp(Bitmap& bmp, const TvxGdiOp& op);
// Lays out DrawText: the lines drawn and the rectangle they need.
struct TextLine {
  std::wstring text;
  int width;
};
std::vector<TextLine> LayoutText(const LOGFONTW& font, std::wstring text, const RECT& rc, UINT format);
int TextWidth(const LOGFONTW& font, const std::wstring& s);
void ClearNcPicture(HWND hwnd);
// Lets go of what a destroyed window painted (its handle may come back for another window).
void ForgetWindow(HWND hwnd);

// Printer DCs (print.cpp): a DC of the catalogue's printer, its device capabilities, its end.
// PrinterDc answers false when the request is no printer's (the display's DC is made instead).
bool PrinterDc(LPCWSTR driver, LPCWSTR device, const void* devmode, HDC* out);
bool PrinterDeviceCaps(HDC hdc, int index, int* value);
void PrinterDcDeleted(HDC hdc);
// A DC's recorded calls, taken (a printer's page): the record starts empty again.
std::vector<TvxGdiOp> TakeDcOps(HDC hdc);
HDC NewPlainDc();

}  // namespace tvx::gdi
