// HATCH groups of boundary loops, pattern lines and seed points (platform internal), for the
// hatch's field table.
#pragma once

#include <vector>

#include "db/dbents.h"

// Reads the group at pos when it is the hatch's loop count (91), a loop (92 on), definition lines
// (78 on), the pixel size (47) or seed points (98 on); false (pos unchanged) otherwise.
bool tvxHatchGroupsIn(const TvxDxfItems& in, size_t& pos, std::vector<AcDbHatch::Loop>& loops);
// Writes the hatch's groups from its loop count on.
void tvxHatchGroupsOut(const AcDbHatch* hatch, const std::vector<AcDbHatch::Loop>& loops, TvxDxfItems& out);
