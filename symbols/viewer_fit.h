// The transform that fits a block preview into a cell: the smaller of the two scales, 80 % of the
// limiting dimension, y pointing down, the extents' centre on the drawing area's centre.
#pragma once

#include "host.h"

class CBlockPreview;

// client: the cell's client rectangle; labelTop: the top of the name label in client coordinates
// (the drawing area ends there). The identity without a preview.
AcGeMatrix3d Tvx_PreviewFitTransform(const CBlockPreview* preview, const RECT& client, int labelTop);
