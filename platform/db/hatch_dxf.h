// HATCH groups of boundary loops, pattern lines and seed points (platform internal), for the
// hatch's field table.
#pragma once

#include <functional>
#include <vector>

#include "db/dbents.h"
#include "db/hatch_pattern.h"

// Reads the group at pos when it is the hatch's loop count (91), a loop (92 on), definition lines
// (78 on), the pixel size (47) or seed points (98 on); false (pos unchanged) otherwise.
bool tvxHatchGroupsIn(const TvxDxfItems& in, size_t& pos, std::vector<AcDbHatch::Loop>& loops);
// Writes the hatch's groups from its loop count on.
void tvxHatchGroupsOut(const AcDbHatch* hatch, const std::vector<AcDbHatch::Loop>& loops, TvxDxfItems& out);
// A turn, move or uniform scale of the hatch in its plane, applied to what a file stored: edge
// loops as read (kept as edges, their vertices made again from the moved edges and flagged in
// `moved`), seed points and definition lines while every loop is as read. `point` maps a point of
// the hatch's plane; `turn` (radians) and `scale` are the similarity's.
void tvxHatchMoveKept(AcDbHatch* hatch, std::vector<AcDbHatch::Loop>& loops,
                      const std::function<AcGePoint2d(const AcGePoint2d&)>& point, double turn, double scale,
                      std::vector<bool>& moved);
// The definition lines a file stored with the hatch (turned and scaled as the hatch draws them),
// while its pattern, angle and scale are as read; false when there are none to go by.
bool tvxHatchFileLines(const AcDbHatch* hatch, std::vector<TvxPatternLine>& lines);
