// The geometry of the construction-line commands, in the XY plane of the current UCS: each line
// is a base point and a direction angle (radians).
#pragma once

#include <vector>

#include "circle_solve.h"

struct ConXline {
  Geo2d_Point base;
  double angle;
};

// LINE2P: through two points, tangent from a point to a circle (either order) or common tangent
// of two circles; the pick points on the circles choose among the tangents. The base point is
// the first point, or the tangent point (on the first circle for two circles).
bool Tvx_Line2PSolve(const ConElement& first, const ConElement& second, ConXline* out);

// LINEH, LINEV, LINEA: one line per direction (degrees) through a point, or tangent to a circle on
// the side of its pick point in that direction. isoProject maps a direction through a point into
// the isometric plane (nothing outside isometric snap). With pairSpacing above 0 (modes 0 and 1)
// each line becomes two lines of its direction, pairSpacing / 2 to either side.
std::vector<ConXline> Tvx_AngleLinesSolve(const ConElement& element, const std::vector<double>& directions,
                                          double pairSpacing, void (*isoProject)(double& angle));

// PARSPC (spacings: each line one value beyond the previous) and PARDST (distances from the
// reference): one line per value parallel to the reference line, on the cursor's side (the far
// side for a distance not above 0), based where the perpendicular through the cursor crosses it.
// scale multiplies the values (the drawing scale); isoLength, when given, turns each distance
// into its image under isometric snap for lines of the reference's angle.
std::vector<ConXline> Tvx_ParallelLinesSolve(bool spacings, const Geo2d_Line& reference, const std::vector<double>& values,
                                             double scale, Geo2d_Point cursor,
                                             void (*isoLength)(double& length, double angle) = nullptr);

// LINELA: lines through a point at offsets (degrees) to a reference line. The reference's angle is
// taken back from the isometric plane, the offset added and the sum mapped into it again (the
// mappings do nothing outside isometric snap). With pairSpacing above 0 only the first offset is
// drawn, as two lines pairSpacing / 2 to either side of the point.
std::vector<ConXline> Tvx_RelativeLinesSolve(const Geo2d_Line& reference, Geo2d_Point point,
                                             const std::vector<double>& offsets, double pairSpacing,
                                             void (*isoUnproject)(double& angle), void (*isoProject)(double& angle));
