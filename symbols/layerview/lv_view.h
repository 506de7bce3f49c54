// A pane's view: the fit of the extents into the drawing band at 80 %, zoom about the cursor and
// middle-button panning, kept in the pane record between paints.
#pragma once

#include "host.h"

class CLayerPane;

struct TvxPaneBand {
  double width = 0, height = 0;      // W and H of the drawing band, pixels
  double centreX = 0, centreY = 0;  // client centre x, band centre y
};

// The fit scale of extents (width x height) into the band: the smaller of the two ratios, compared
// at the first power of ten that shows both; a side without size fits by the other.
double Tvx_PaneFitScale(double bandWidth, double bandHeight, double width, double height);
// The matrix from drawing coordinates to client pixels for the extents (lower-left corner and
// size); updates the record (anchors at a new band size, fitted flag, offsets, last size, the
// stored matrix). The identity when the extents have no size.
AcGeMatrix3d Tvx_BuildPaneView(CLayerPane& pane, const AcGePoint3d& lowerLeft, double width, double height,
                               const TvxPaneBand& band);
// A wheel step at the anchor ratios: forward multiplies the zoom by the ratio, backward divides it,
// not below 0.15. Nothing for a zero delta.
void Tvx_PaneWheelZoom(CLayerPane& pane, double ratioX, double ratioY, int delta, double zoomRatio);
constexpr double kTvxPaneMinZoom = 0.15;
