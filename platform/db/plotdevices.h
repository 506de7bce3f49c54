// The plot-device catalogue: the plot devices of this machine as data (the file "plotdevices.txt"
// beside libtvxplatform.so, or one a test names), each with its kind, its media and the plot style
// tables every device offers. The printers among them print through the printer catalogue
// (win/printers.h) and its spool folder.
//
// The file is UTF-8 text, one record a line, fields separated by tabs; "#" starts a comment line:
//   style   <table name>
//   device  <name>  none|pdf|png|printer
//   media   <canonical name>  <locale name>  <width mm>  <height mm>  <left> <bottom> <right> <top> (mm)
// A media line belongs to the device above it.
#pragma once

#include <string>
#include <vector>

#include "win/wintypes.h"

enum class TvxPlotDeviceKind { kNone, kPdf, kPng, kPrinter };

struct TvxPlotMedium {
  std::wstring canonical;  // "A3_420x297"
  std::wstring locale;     // "A3 (420.00 x 297.00 mm)"
  double width = 0, height = 0;                       // mm
  double left = 0, bottom = 0, right = 0, top = 0;  // printable-area margins, mm
};

struct TvxPlotDevice {
  std::wstring name;
  TvxPlotDeviceKind kind = TvxPlotDeviceKind::kNone;
  std::vector<TvxPlotMedium> media;
};

struct TvxPlotCatalogue {
  std::vector<TvxPlotDevice> devices;
  std::vector<std::wstring> styles;
};

// Parses catalogue text. False, with the line number and reason in error, for a line of an
// unknown record, a wrong number of fields, a number that does not read, a size not above 0,
// margins that leave no printable area, a medium before any device, or a repeated device or
// medium name; out is then untouched.
TVX_PLATFORM_API bool tvx_plot_parse_catalogue(const std::string& text, TvxPlotCatalogue* out,
                                               std::string* error);
// The catalogue in use: read once from the file (a missing or damaged file gives the catalogue
// with the no-device entry "なし" alone and the error in tvx_plot_catalogue_error()).
TVX_PLATFORM_API const TvxPlotCatalogue& tvx_plot_catalogue();
TVX_PLATFORM_API std::string tvx_plot_catalogue_error();
// Reads another catalogue file from now on (empty: the shipped file again).
TVX_PLATFORM_API void tvx_plot_set_catalogue_file(const std::string& path);
// A device by name (exact case first, then without case); null when the catalogue lacks it.
TVX_PLATFORM_API const TvxPlotDevice* tvx_plot_find_device(const std::wstring& name);
TVX_PLATFORM_API const TvxPlotMedium* tvx_plot_find_medium(const TvxPlotDevice& device, const std::wstring& canonical);
