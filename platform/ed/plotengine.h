// The plot engine behind PLOT, -PLOT and PREVIEW: the current layout's plot settings (db/plotvalidator.h)
// drawn onto a page of their medium. The plot window at the custom scale, turned by the rotation
// and moved by the origin, clipped to the window and the printable area; layers off, frozen or not
// plottable and invisible entities are left out; colours by the style table (monochrome.ctb all
// black, otherwise the index colours with 7 black).
//
// A file device writes the named file (PDF at 72 points an inch, PNG at 100 dots an inch), first to
// a part file that is renamed when complete, so a failed plot leaves no output; a printer device
// prints one job through the printer DC. Every plot appends a line to "plot.log" in the spool
// folder (mfc/print.h): device, medium, rotation, window, scale, origin, style table, objects drawn
// and output file.
#pragma once

#include <string>
#include <vector>

#include "db/db.h"
#include "db/dxffile.h"

struct TvxPlotResult {
  bool ok = false;
  std::string error;   // why it failed
  std::string output;  // the file written (for a printer, the spooled job's PDF)
  int objects = 0;     // entities drawn
};

// Plots the layout's settings of the database. `file` names the output (POSIX path) of a file
// device, or of a printer's plot written to a file (a PDF); `preview` writes a PNG to it whatever
// the device.
TVX_PLATFORM_API TvxPlotResult tvx_plot_layout(AcDbDatabase* db, const AcDbPlotSettings* settings,
                                               const std::string& file, bool preview = false);

// Where the walk of a drawing as the screen shows it puts its pieces: points in the output's units,
// `color` the colour index (1-255; 7 the host's foreground).
class TvxDrawingPieces {
 public:
  virtual ~TvxDrawingPieces() = default;
  virtual void Stroke(const std::vector<AcGePoint2d>& pts, bool closed, int color) = 0;
  virtual void Fill(const std::vector<AcGePoint2d>& pts, int color) = 0;
};

// The current space as the screen shows it, mapped by `toOutput`: what a plot draws (block
// references, dimensions and tables by their contents, linetypes), layers off or frozen left out,
// texts as the strokes of the stroke font (ge/stroke_font.h). The entities drawn.
TVX_PLATFORM_API int tvx_draw_current_space(AcDbDatabase* db, const AcGeMatrix3d& toOutput, TvxDrawingPieces& out);
