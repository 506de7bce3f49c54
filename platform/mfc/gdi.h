// GDI: device contexts that record every call, pens, brushes, fonts with deterministic metrics,
// bitmaps, icons, regions and palettes; rendering of a recording to PNG through cairo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mfc/winuser.h"

// ---- Constants -------------------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Stock object indexes for GetStockObject share one number space across brushes, pens, fonts and
// the palette. Index 9 is not defined here, so a loop over 0 to 19 has to expect a gap.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

#define TRANSPARENT 1
#define OPAQUE 2
// In Win32 a mix code minus one is a four-bit truth table, with bit 2*P+D holding the result for
// pen bit P and destination bit D. R2_COPYPEN is 13, so 12 or binary 1100, which gives 1 exactly
// when P is 1. R2_XORPEN is 7, so 6 or binary 0110, which gives 1 when P and D differ.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_COPYPEN 13
#define R2_WHITE 16

// The zero-valued alignments cannot be tested with a bitwise and; they mean that the other bits of
// their group are clear.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// TA_CENTER contains the TA_RIGHT bit (6 = 4 + 2), so centring must be tested as (align &
// TA_CENTER) == TA_CENTER before right alignment is tested. TA_BASELINE (24) contains TA_BOTTOM
// (8) in the same way.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Win32 honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// In Win32, DT_TABSTOP turns bits 8 to 15 of the format into the tab width in characters. Those
// bits are also DT_NOCLIP through DT_END_ELLIPSIS, so these flags cannot be combined with it.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// DT_CALCRECT asks for measuring instead of drawing: the result goes back into the caller's
// rectangle, which is why DrawTextW takes it as non-const.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Bits 16 to 23 of a raster operation are its truth table, found by applying the operation to
// pattern 0xF0, source 0xCC and destination 0xAA. SRCAND is 0xCC & 0xAA = 0x88, SRCINVERT is 0xCC
// ^ 0xAA = 0x66, and PATINVERT is 0xF0 ^ 0xAA = 0x5A.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define NOTSRCCOPY 0x00330008u
#define MERGECOPY 0x00C000CAu
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_DELETESCANS COLORONCOLOR

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// An edge pairs one outer and one inner border: raised is 1|4 = 5, sunken 2|8 = 10, etched 2|4 = 6
// and bump 1|8 = 9. Raised and sunken use the same direction twice; etched and bump mix the two,
// which gives a groove or a ridge.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
// With BF_ADJUST, Win32 shrinks the caller's rectangle to the area inside the edge, so DrawEdge
// needs a writable rectangle and the caller must not assume it is unchanged.
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
// DFCS_BUTTONCHECK is zero, so a check box is recognised by the absence of the radio and push
// bits.
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_FLAT 0x4000
// The DST values are a number in the low bits, not separate flags, so they must be compared after
// masking. The DSS state is added on top: a disabled bitmap is 0x0004 | 0x0020 = 0x0024.
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_DISABLED 0x0020
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OUT_DEFAULT_PRECIS 0
#define OUT_CHARACTER_PRECIS 2
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define DEFAULT_QUALITY 0
#define PROOF_QUALITY 2
#define CLEARTYPE_QUALITY 5
// Pitch sits in the low two bits and the family in the high four bits of lfPitchAndFamily, so the
// two are or-ed together: FIXED_PITCH | FF_MODERN is 1 | 48 = 49.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0
#define FF_ROMAN 16
#define FF_SWISS 32
#define FF_MODERN 48
// The size includes the terminating zero, so a face name has at most 31 characters.
#define LF_FACESIZE 32

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define RASTERCAPS 38
#define RC_PALETTE 0x0100
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define TECHNOLOGY 2
// DT_RASDISPLAY is a result of GetDeviceCaps for TECHNOLOGY, not a DrawText flag, although it
// shares the prefix and has the same value as DT_CENTER.
#define DT_RASDISPLAY 1

#define ALTERNATE 1
#define WINDING 2
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
// Region calls return these codes instead of a BOOL. An empty result is NULLREGION, which is
// nonzero, so a truth test detects failure (ERROR) but not emptiness.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define ERROR 0

#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// With DIB_PAL_COLORS the colour table holds 16-bit indexes into the DC's palette instead of
// RGBQUAD entries, so the table has a different size and layout.
#define DIB_PAL_COLORS 1
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_LOADTRANSPARENT 0x0020
#define LR_DEFAULTSIZE 0x0040
#define LR_LOADMAP3DCOLORS 0x1000
#define LR_CREATEDIBSECTION 0x2000
#define LR_SHARED 0x8000
// CLR_INVALID and CLR_NONE have the same value, so the context has to tell a failed colour query
// from a request for no colour.
#define CLR_INVALID 0xFFFFFFFFu
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u
// The high byte 0x01 separates a palette index from an RGB colour, whose high byte is 0. The WORD
// cast keeps the index from spilling into that byte: index 3 gives 0x01000003, and 0x10002 is cut
// to 2 and gives 0x01000002.
#define PALETTEINDEX(i) (static_cast<COLORREF>(0x01000000 | static_cast<DWORD>(static_cast<WORD>(i))))
#define PC_RESERVED 0x01
#define PC_NOCOLLAPSE 0x04
#define MONITOR_DEFAULTTONULL 0
#define MONITOR_DEFAULTTOPRIMARY 1
#define MONITOR_DEFAULTTONEAREST 2
// These are integers carried in a string pointer. Code that receives a resource name must
// recognise this form before reading the name as text.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// ---- Structures ------------------------------------------------------------------------------
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  // The area to repaint, in client coordinates. Like other GDI rectangles it excludes its right
  // and bottom edges.
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct LOGPEN {
  UINT lopnStyle;
  // Win32 takes the pen width from x and ignores y.
  POINT lopnWidth;
  COLORREF lopnColor;
};
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // The meaning depends on lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN,
  // ignored for BS_SOLID and BS_NULL. It is pointer-sized so that a handle fits.
  ULONG_PTR lbHatch;
};
struct LOGFONTW {
  // In Win32 a negative height means character height and a positive one cell height. The width
  // rule of tvx_font_char_width uses the absolute value, so -12 and 12 give the same advances: 6
  // for a half-width character and 12 for another.
  LONG lfHeight;
  LONG lfWidth;
  // Escapement and orientation are in tenths of a degree, so 900 is a quarter turn
  // counter-clockwise.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTW;
using LPLOGFONT = LOGFONTW*;
struct TEXTMETRICW {
  // tmHeight is tmAscent plus tmDescent. tmExternalLeading is not part of it, so the usual line
  // step is tmHeight + tmExternalLeading.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  // The lowest bit has the reverse sense of FIXED_PITCH: in Win32 it is set for a variable-pitch
  // font and clear for a fixed one.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICW;
using LPTEXTMETRIC = TEXTMETRICW*;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // The byte distance between rows, including padding, so pixel addressing must use it rather than
  // width times pixel size. A 24-bit DIB row of 3 pixels has 9 bytes of data and a stride of 12.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
// The byte order is blue, green, red, the reverse of a COLORREF in memory. Red is 00 00 FF 00 here
// but FF 00 00 00 as a little-endian COLORREF, so the two must be converted by channel and not
// copied.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
#pragma pack(push, 2)
// Packing to 2 bytes keeps bfSize directly behind bfType and the struct at the 14 bytes it has in
// a .bmp file. Natural alignment would insert 2 bytes there, and the fields read from a file would
// be shifted.
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // A positive height means the rows are stored bottom-up, a negative one top-down. Code that
  // needs the row count must take the absolute value.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for BI_RGB, in which case the size follows from the geometry: ((width * bits + 31) /
  // 32) * 4 bytes per row, times the number of rows.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // Zero means the full table for the depth, such as 256 entries at 8 bits, and not an empty one.
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The first entry of a table whose real length depends on the header, so sizeof(BITMAPINFO) is
  // too small for a palette image. With 256 colours the block is 40 + 256 * 4 = 1064 bytes.
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;
struct ICONINFO {
  // TRUE for an icon and FALSE for a cursor; the hotspot fields matter for a cursor.
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  // When hbmColor is null, Win32 expects this mask at double height, with the AND mask in the
  // upper half and the XOR mask in the lower.
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
// The order is red, green, blue, unlike RGBQUAD, so a DIB colour table cannot be copied into a
// palette as it stands.
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // The first of palNumEntries entries; the caller allocates the rest behind it. A 256-colour
  // palette takes 4 + 256 * 4 = 1028 bytes.
  PALETTEENTRY palPalEntry[1];
};

// ---- Functions -------------------------------------------------------------------------------
TVX_PLATFORM_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
TVX_PLATFORM_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
TVX_PLATFORM_API HDC GetDC(HWND hwnd);
// Drawing through this DC uses window coordinates and is read back with tvx_window_ncpaint_ops,
// apart from the client drawing that tvx_window_paint_ops returns.
TVX_PLATFORM_API HDC GetWindowDC(HWND hwnd);
TVX_PLATFORM_API HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
// Pairs with GetDC, GetWindowDC and GetDCEx. A DC from CreateCompatibleDC or CreateDCW is ended
// with DeleteDC, and one from BeginPaint with EndPaint.
TVX_PLATFORM_API int ReleaseDC(HWND hwnd, HDC hdc);
TVX_PLATFORM_API HDC CreateCompatibleDC(HDC hdc);
TVX_PLATFORM_API HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* init);
#define CreateDC CreateDCW
TVX_PLATFORM_API BOOL DeleteDC(HDC hdc);
TVX_PLATFORM_API HWND WindowFromDC(HDC hdc);
TVX_PLATFORM_API int SaveDC(HDC hdc);
// Takes the number returned by SaveDC, or a negative count relative to the current state: -1
// restores the latest save. Win32 also drops the saves made after the restored one.
TVX_PLATFORM_API BOOL RestoreDC(HDC hdc, int saved);
TVX_PLATFORM_API int GetDeviceCaps(HDC hdc, int index);

TVX_PLATFORM_API HPEN CreatePen(int style, int width, COLORREF color);
TVX_PLATFORM_API HPEN CreatePenIndirect(const LOGPEN* lp);
TVX_PLATFORM_API HBRUSH CreateSolidBrush(COLORREF color);
TVX_PLATFORM_API HBRUSH CreateHatchBrush(int hatch, COLORREF color);
TVX_PLATFORM_API HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
TVX_PLATFORM_API HBRUSH CreatePatternBrush(HBITMAP bmp);
TVX_PLATFORM_API HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight,
                                   DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                                   DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                                   DWORD pitchAndFamily, LPCWSTR face);
#define CreateFont CreateFontW
TVX_PLATFORM_API HFONT CreateFontIndirectW(const LOGFONTW* lf);
#define CreateFontIndirect CreateFontIndirectW
TVX_PLATFORM_API HGDIOBJ GetStockObject(int index);
// Returns the object that was selected before. The caller keeps it and selects it back before
// deleting its own object, since an object must not be deleted while a DC still uses it. For a
// region Win32 returns a complexity code instead of a handle.
TVX_PLATFORM_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
TVX_PLATFORM_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
TVX_PLATFORM_API BOOL DeleteObject(HGDIOBJ obj);
TVX_PLATFORM_API int GetObjectW(HGDIOBJ obj, int size, LPVOID out);
#define GetObject GetObjectW
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10
TVX_PLATFORM_API DWORD GetObjectType(HGDIOBJ obj);

TVX_PLATFORM_API COLORREF SetTextColor(HDC hdc, COLORREF color);
TVX_PLATFORM_API COLORREF GetTextColor(HDC hdc);
TVX_PLATFORM_API COLORREF SetBkColor(HDC hdc, COLORREF color);
TVX_PLATFORM_API COLORREF GetBkColor(HDC hdc);
TVX_PLATFORM_API int SetBkMode(HDC hdc, int mode);
TVX_PLATFORM_API int GetBkMode(HDC hdc);
TVX_PLATFORM_API UINT SetTextAlign(HDC hdc, UINT align);
TVX_PLATFORM_API UINT GetTextAlign(HDC hdc);
TVX_PLATFORM_API int SetROP2(HDC hdc, int rop);
TVX_PLATFORM_API int GetROP2(HDC hdc);
TVX_PLATFORM_API int SetStretchBltMode(HDC hdc, int mode);
// Affects drawing with the stock DC_BRUSH, and SetDCPenColor that with DC_PEN; other selected
// brushes and pens keep their own colours.
TVX_PLATFORM_API COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
TVX_PLATFORM_API COLORREF SetDCPenColor(HDC hdc, COLORREF color);
// A device coordinate is the logical one minus the window origin plus the viewport origin. With a
// viewport origin of (10, 20) and a window origin of (0, 0), a point at (5, 5) is recorded as (15,
// 25).
TVX_PLATFORM_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
TVX_PLATFORM_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt);
TVX_PLATFORM_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
TVX_PLATFORM_API BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
TVX_PLATFORM_API BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
TVX_PLATFORM_API BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);

TVX_PLATFORM_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// Draws from the current position and moves it to (x, y). Win32 leaves the end pixel itself
// undrawn, so connected segments do not paint their joints twice, which matters for XOR pens.
TVX_PLATFORM_API BOOL LineTo(HDC hdc, int x, int y);
TVX_PLATFORM_API BOOL Polyline(HDC hdc, const POINT* pts, int count);
TVX_PLATFORM_API BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
TVX_PLATFORM_API BOOL Polygon(HDC hdc, const POINT* pts, int count);
TVX_PLATFORM_API BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys);
TVX_PLATFORM_API BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys);
TVX_PLATFORM_API BOOL Rectangle(HDC hdc, int l, int t, int r, int b);
TVX_PLATFORM_API BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h);
TVX_PLATFORM_API BOOL Ellipse(HDC hdc, int l, int t, int r, int b);
TVX_PLATFORM_API BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
TVX_PLATFORM_API BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
TVX_PLATFORM_API BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
TVX_PLATFORM_API int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
TVX_PLATFORM_API int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush);
TVX_PLATFORM_API BOOL InvertRect(HDC hdc, const RECT* rc);
// Win32 draws the focus rectangle with XOR, so a second call with the same rectangle removes it.
// InvertRect undoes itself in the same way.
TVX_PLATFORM_API BOOL DrawFocusRect(HDC hdc, const RECT* rc);
TVX_PLATFORM_API BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags);
TVX_PLATFORM_API BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state);
TVX_PLATFORM_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
TVX_PLATFORM_API COLORREF GetPixel(HDC hdc, int x, int y);
TVX_PLATFORM_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);

TVX_PLATFORM_API BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int len);
#define TextOut TextOutW
// When dx is given, it holds the advance from one character cell to the next and replaces the
// font's own widths. It then needs len entries.
TVX_PLATFORM_API BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT len,
                                  const INT* dx);
#define ExtTextOut ExtTextOutW
TVX_PLATFORM_API int DrawTextW(HDC hdc, LPCWSTR text, int len, LPRECT rc, UINT format);
#define DrawText DrawTextW
TVX_PLATFORM_API BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int len, LPSIZE size);
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentPoint GetTextExtentPoint32W
TVX_PLATFORM_API BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRIC tm);
#define GetTextMetrics GetTextMetricsW
TVX_PLATFORM_API int GetTextFaceW(HDC hdc, int count, LPWSTR face);
#define GetTextFace GetTextFaceW
using FONTENUMPROCW = int (*)(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM);
// The enumeration goes on while proc returns nonzero and stops at the first zero.
TVX_PLATFORM_API int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM l);
#define EnumFontFamilies EnumFontFamiliesW
TVX_PLATFORM_API BOOL DrawStateW(HDC hdc, HBRUSH br, void* cb, LPARAM data, WPARAM w, int x, int y, int cx,
                                 int cy, UINT flags);
#define DrawState DrawStateW

TVX_PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
TVX_PLATFORM_API HBITMAP CreateBitmap(int cx, int cy, UINT planes, UINT bpp, const void* bits);
// Gives the caller a pointer to the pixel memory through bits. That memory belongs to the bitmap
// when section is null and is gone after DeleteObject.
TVX_PLATFORM_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits,
                                          HANDLE section, DWORD offset);
TVX_PLATFORM_API int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, void* bits, BITMAPINFO* bmi,
                               UINT usage);
TVX_PLATFORM_API int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                   const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);
TVX_PLATFORM_API int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start,
                                       UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);
TVX_PLATFORM_API BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
TVX_PLATFORM_API BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                                 DWORD rop);
TVX_PLATFORM_API BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                                     int sh, UINT transparent);
// Loads a .bmp (1, 4, 8, 24 or 32 bits per pixel) or an icon. With LR_LOADFROMFILE `name` is a path;
// otherwise the bitmap or icon resource `name` of module `inst` (see mfc/resources.h).
TVX_PLATFORM_API HANDLE LoadImageW(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadImage LoadImageW
TVX_PLATFORM_API HBITMAP LoadBitmapW(HINSTANCE inst, LPCWSTR name);
#define LoadBitmap LoadBitmapW
TVX_PLATFORM_API HICON LoadIconW(HINSTANCE inst, LPCWSTR name);
#define LoadIcon LoadIconW
TVX_PLATFORM_API HICON CreateIconIndirect(const ICONINFO* info);
TVX_PLATFORM_API BOOL GetIconInfo(HICON icon, ICONINFO* info);
TVX_PLATFORM_API BOOL DestroyIcon(HICON icon);
TVX_PLATFORM_API HICON CopyIcon(HICON icon);
TVX_PLATFORM_API BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
TVX_PLATFORM_API BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                                 UINT flags);

TVX_PLATFORM_API HRGN CreateRectRgn(int l, int t, int r, int b);
TVX_PLATFORM_API HRGN CreateRectRgnIndirect(const RECT* rc);
TVX_PLATFORM_API HRGN CreateEllipticRgn(int l, int t, int r, int b);
TVX_PLATFORM_API HRGN CreatePolygonRgn(const POINT* pts, int count, int mode);
// The handle dst must already be a valid region, because its contents are replaced and no new
// handle is made. It may be the same as a or b.
TVX_PLATFORM_API int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
TVX_PLATFORM_API BOOL PtInRegion(HRGN rgn, int x, int y);
TVX_PLATFORM_API int GetRgnBox(HRGN rgn, LPRECT rc);
TVX_PLATFORM_API BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
TVX_PLATFORM_API BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
// In Win32 a successful call hands the region over to the system, so the caller must neither use
// nor delete the handle afterwards.
TVX_PLATFORM_API int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
TVX_PLATFORM_API int GetWindowRgn(HWND hwnd, HRGN rgn);
// A null region removes the clipping. Otherwise Win32 works with a copy, so the caller still owns
// rgn and may delete it.
TVX_PLATFORM_API int SelectClipRgn(HDC hdc, HRGN rgn);
TVX_PLATFORM_API int IntersectClipRect(HDC hdc, int l, int t, int r, int b);
TVX_PLATFORM_API int ExcludeClipRect(HDC hdc, int l, int t, int r, int b);
TVX_PLATFORM_API int GetClipBox(HDC hdc, LPRECT rc);

TVX_PLATFORM_API HPALETTE CreatePalette(const LOGPALETTE* lp);
TVX_PLATFORM_API HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL background);
TVX_PLATFORM_API UINT RealizePalette(HDC hdc);
TVX_PLATFORM_API UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
TVX_PLATFORM_API UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out);

TVX_PLATFORM_API HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
TVX_PLATFORM_API HMONITOR MonitorFromPoint(POINT pt, DWORD flags);

// ---- The recording ---------------------------------------------------------------------------
// One recorded call with the state it drew with. Coordinates are device coordinates of the DC
// (client coordinates for a window DC; the DC's origins already applied).
struct TvxGdiOp {
  // The kind tells a reader which of the other fields carry data for this call; the rest keep
  // their defaults.
  std::string kind;  // "MoveTo", "LineTo", "Polyline", "Polygon", "Rectangle", "Ellipse", "FillRect",
                     // "TextOut", "DrawText", "BitBlt", "StretchBlt", "DrawIcon", "DrawEdge", ...
  std::vector<POINT> pts;
  RECT rc{};
  RECT src{};
  std::wstring text;
  UINT flags = 0;
  DWORD rop = 0;
  COLORREF color = 0;  // the fill of FillRect/FrameRect, the pixel of SetPixel
  // Drawing state at the call
  int penStyle = PS_SOLID;
  int penWidth = 1;
  COLORREF penColor = 0;
  int brushStyle = BS_SOLID;
  COLORREF brushColor = RGB(255, 255, 255);
  COLORREF textColor = 0;
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  // Zero stands for TA_LEFT, TA_TOP and TA_NOUPDATECP together, the alignment of a new DC.
  UINT textAlign = 0;
  LOGFONTW font{};
  // Splits pts into consecutive polygons: counts of 3 and 4 mean points 0 to 2 form the first and
  // points 3 to 6 the second.
  std::vector<int> counts;                   // PolyPolygon
  // Copying an op copies the pointer and not the pixels, so the vectors returned by value stay
  // cheap. Copies share the buffer, and a write through one shows in the others.
  std::shared_ptr<std::vector<BYTE>> image;  // BitBlt etc.: 32-bit BGRA copy of the source
  int imageW = 0, imageH = 0;
  // Separates a call without clipping from one clipped to an empty rectangle, since clip is all
  // zero by default and cannot tell the two apart.
  bool clipped = false;
  RECT clip{};
};

// The calls recorded on one DC since its creation (for a window DC: those of its window).
TVX_PLATFORM_API std::vector<TvxGdiOp> tvx_dc_ops(HDC hdc);
// The picture of a window: the calls of its last WM_PAINT (and of GetDC drawings since).
TVX_PLATFORM_API std::vector<TvxGdiOp> tvx_window_paint_ops(HWND hwnd);
// What the window drew through GetWindowDC (its frame, caption...), in window coordinates.
TVX_PLATFORM_API std::vector<TvxGdiOp> tvx_window_ncpaint_ops(HWND hwnd);
// Paints the window and its visible descendants now (WM_ERASEBKGND, WM_PAINT, WM_NCPAINT) and
// writes the picture, frame included, to a PNG file. False when the window does not exist or the
// file cannot be written.
TVX_PLATFORM_API bool tvx_render_window_png(HWND hwnd, const std::string& path);
// Writes the recorded calls of a DC (width x height pixels) to a PNG file.
TVX_PLATFORM_API bool tvx_render_ops_png(const std::vector<TvxGdiOp>& ops, int width, int height,
                                         const std::string& path);
// Bitmap pixels (32-bit BGRA rows, top first) of a bitmap handle.
TVX_PLATFORM_API bool tvx_bitmap_pixels(HBITMAP bmp, int& width, int& height, std::vector<BYTE>& bgra);

// Device-font metrics: height H of a font is |lfHeight| (12 for DEFAULT_GUI_FONT); a half-width
// character (U+0020..U+007E, U+FF61..U+FF9F) advances round(H/2), any other H.
TVX_PLATFORM_API int tvx_font_char_width(const LOGFONTW& font, wchar_t ch);
// The screen's DPI (96 unless a test sets another value).
TVX_PLATFORM_API void tvx_set_screen_dpi(int dpi);
// Code that turns point sizes into lfHeight scales by dpi / 72: 9 points are 12 pixels at 96 and
// 18 pixels at 144, so a height computed before a DPI change is stale after it.
TVX_PLATFORM_API int tvx_screen_dpi();
