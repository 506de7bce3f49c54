// Edge loops of hatches (platform internal).
#pragma once

#include <vector>

#include "db/dbents.h"

// An affine map of the hatch's plane: x' = xx*x + xy*y + dx, y' = yx*x + yy*y + dy.
struct TvxPlaneTransform {
  double xx = 1, xy = 0, yx = 0, yy = 1, dx = 0, dy = 0;
};

// The polyline (vertices with bulges) of an edge loop: lines and circular arcs exactly, elliptic
// arcs and splines by points along them.
void tvxHatchEdgesToPolyline(const std::vector<AcDbHatch::Edge>& edges, std::vector<AcGePoint2d>& vertices,
                             std::vector<double>& bulges);
// Moves the edges with t; false (edges unchanged) when t is not a turn, uniform scale and move,
// which would make circles ellipses.
bool tvxHatchEdgesTransform(std::vector<AcDbHatch::Edge>& edges, const TvxPlaneTransform& t);
