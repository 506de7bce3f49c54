// The printer catalogue: the printers of this machine as data, the default printer, and the paper
// sizes the catalogue knows. It ships one printer, "TVX Printer" (A4 and A3, 600 dots per inch),
// which is the default; tests and the plot-device catalogue add printers of their own.
#pragma once

#include <string>
#include <vector>

#include "win/wintypes.h"

#define DMPAPER_LETTER 1
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B4 12
#define DMPAPER_B5 13
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

struct TvxPaper {
  short code = DMPAPER_A4;  // DMPAPER_*
  std::wstring name;        // "A4"
  int width = 2100;         // portrait width, 0.1 mm
  int length = 2970;        // portrait length, 0.1 mm
};

struct TvxPrinter {
  std::wstring name;  // at most 31 characters (the DEVMODE's device name holds 32 with the null)
  std::wstring port = L"FILE:";
  std::wstring driver = L"TVX Spool";
  std::vector<TvxPaper> papers;
  short paper = DMPAPER_A4;  // the default paper
  short orientation = DMORIENT_PORTRAIT;
  int dpi = 600;
  int offsetX = 100, offsetY = 100;  // physical offsets of the printable area, dots (each side)
};

// The catalogue in order (the shipped printer first).
TVX_PLATFORM_API std::vector<TvxPrinter> tvx_printers();
// A printer by name (without case). False when the catalogue has no such printer.
TVX_PLATFORM_API bool tvx_printer_find(const std::wstring& name, TvxPrinter* out);
// Adds or replaces a printer. False (nothing changed) for an empty name, a name over 31 characters,
// no papers, a default paper it lacks, a resolution below 72 or offsets that leave no printable area.
TVX_PLATFORM_API bool tvx_printer_add(const TvxPrinter& printer);
TVX_PLATFORM_API bool tvx_printer_remove(const std::wstring& name);
// Back to the shipped catalogue, "TVX Printer" the default.
TVX_PLATFORM_API void tvx_printers_reset();
// A paper of the printer by code; false when it has none of that code.
TVX_PLATFORM_API bool tvx_printer_paper(const TvxPrinter& printer, short code, TvxPaper* out);
// Dots of a length in 0.1 mm at the printer's resolution.
TVX_PLATFORM_API int tvx_printer_dots(const TvxPrinter& printer, int tenthsMm);

// The default printer's name; ERROR_INSUFFICIENT_BUFFER with the size (characters, null included)
// when the buffer is short, ERROR_FILE_NOT_FOUND when the catalogue is empty.
TVX_PLATFORM_API BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size);
// FALSE (ERROR_INVALID_PRINTER_NAME) for a printer not in the catalogue.
TVX_PLATFORM_API BOOL SetDefaultPrinterW(LPCWSTR name);
#define GetDefaultPrinter GetDefaultPrinterW
#define SetDefaultPrinter SetDefaultPrinterW
#define ERROR_INVALID_PRINTER_NAME 1801L
