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

  std::int32_t m_nDpiX;
  std::int32_t m_nDpiY;
  std::int32_t m_nPercent;
  std::int32_t m_nFirstPercent;
  std::int32_t m_nMode;
};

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
