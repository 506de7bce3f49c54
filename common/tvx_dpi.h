// Dialogs at the monitor's DPI: the module's DPI record (a percentage of 96 dots per inch that
// scales plain values) and the dialog member that re-creates a dialog template's font at a DPI and
// lays the dialog and its controls out again in dialog units of that font.
#pragma once

#include <cstdint>

#include "host.h"

// Fills the monitor DPI of the window: from "Shcore.dll"'s GetDpiForMonitor when that module is
// already loaded (never loaded here) and the call succeeds, else the screen DC's LOGPIXELSX/Y.
void Tvx_GetDpi(HWND window, int* dpiX, int* dpiY);

// One per module (g_tvxDpi); all zero before Init, so Scale passes values unchanged.
class CTvxDpi {
 public:
  // Reads the DPI of the window; the current percent (x DPI * 100 / 96, rounded). The first
  // percent is set once; the mode becomes 1.
  int Init(HWND window);
  // Mode 0: the value; mode 1: value * first percent / 100; other modes: by the current percent.
  int Scale(int value) const;
  // The reverse of Scale: value * 100 / percent (the same percent as Scale); mode 0 passes values.
  int Unscale(int value) const;
  int UnscaleRect(RECT* rect) const;
  int ScaleRect(RECT* rect) const;
  int ScaleSize(SIZE* size) const;
  int ScalePoint(POINT* point) const;
  int ScaleTwice(int value) const { return Scale(2 * value); }

  // The DPI that the bitmap resource's header states; pixels per metre of 3780 or less (0 among
  // them) count as 96. False, both outputs 0, when the resource is missing.
  static bool GetBitmapResourceDpi(HINSTANCE instance, LPCWSTR name, int* dpiX, int* dpiY);
  // An image list of the bitmap's images drawn at the monitor's DPI: a strip whose DPI the
  // monitor's is a whole multiple of is scaled in one piece, any other image by image so that no
  // image bleeds into its neighbour.
  HIMAGELIST LoadImageList(HINSTANCE instance, LPCWSTR name, int imageWidth, int grow, COLORREF mask,
                           UINT type, UINT flags) const;
  // Replaces the bitmap by a drawing of its source rectangle at the new size; a transparent colour
  // (not -1) is left out and the background shows through. A new size of 0 follows the other.
  static int ScaleBitmap(CBitmap* bitmap, int newWidth, int newHeight, int sourceWidth, int sourceHeight,
                         COLORREF transparent, COLORREF background);
  // Replaces a bitmap of columns x rows equal cells by one whose cells have the new size.
  static int ScaleImageStrip(CBitmap* bitmap, int cellWidth, int cellHeight, int columns, int rows);
  int ScaleBitmapToDpi(CBitmap* bitmap, COLORREF transparent, COLORREF background) const;
  int ScaleIconToDpi(HICON* icon) const;
  static int ResizeIcon(HICON* icon, int width, int height);

  std::int32_t m_nDpiX;
  std::int32_t m_nDpiY;
  std::int32_t m_nPercent;
  std::int32_t m_nFirstPercent;
  std::int32_t m_nMode;
};

// A new icon of the size drawn from the icon's mask and image; false when a drawing or the creation
// fails.
bool Tvx_CreateResizedIcon(HICON icon, HICON* out, int width, int height);
// The icon group at its default size from the current resource module, else from the main one.
HICON Tvx_LoadIconResource(UINT id);
// Average character width and height of the font as the dialogs measure it (62 Latin letters and
// kana of a fixed sample); the previously selected font.
HGDIOBJ Tvx_GetFontCharSize(HDC dc, HFONT font, int* width, int* height);

// What a dialog template says of its font and frame (both template forms).
struct TvxDlgFontDesc {
  bool extended = false;  // DLGTEMPLATEEX (second word 0xFFFF)
  DWORD style = 0;
  DWORD exStyle = 0;
  int cx = 0, cy = 0;  // dialog units
  bool hasMenu = false;
  int pointSize = 8;  // magnitude
  int weight = FW_NORMAL;
  bool italic = false;
  CString faceName = L"Tahoma";
};

// The template's font; without DS_SETFONT 8-point Tahoma, weight 400, not italic.
void Tvx_ReadDlgTemplateFont(const void* dialogTemplate, TvxDlgFontDesc* font);
// The first control entry: after the header, menu, class, caption and font, aligned to 4 bytes.
const BYTE* Tvx_DlgTemplateFirstItem(const void* dialogTemplate);
// The dialog base units of the font: the average width of a fixed 72-character sample (rounded)
// and tmHeight. The DC's previous font is selected again.
void Tvx_MeasureDlgBaseUnits(HDC dc, HFONT font, int* baseWidth, int* baseHeight);

// A member of a dialog class: Attach from the dialog's initialisation, Detach (or destruction)
// before the dialog goes. The scaled font lives exactly as long as the attachment.
class CTvxDlgFont {
 public:
  CTvxDlgFont() = default;
  ~CTvxDlgFont() { Detach(); }
  CTvxDlgFont(const CTvxDlgFont&) = delete;
  CTvxDlgFont& operator=(const CTvxDlgFont&) = delete;

  // Re-creates the template's font at the DPI and lays the dialog and its controls out in it. A
  // template that cannot be found raises the class library's invalid-argument exception.
  void Attach(HINSTANCE instance, HWND dialog, UINT templateId, double dpi);
  // Gives the dialog and its controls their previous font back and deletes the scaled font.
  void Detach();

  std::int32_t m_nTemplateId = 0;
  HINSTANCE m_hInstance = nullptr;
  HWND m_hDialog = nullptr;
  HFONT m_hScaledFont = nullptr;
  HFONT m_hPrevFont = nullptr;
};
