// The geometry of DIVLINE: the division of the gap between two parallel straight objects, of the
// angle between two that meet, or of the segment between two points, into N equal parts.
#pragma once

#include <vector>

#include "construct_lines.h"

// A straight object in the UCS: a line from start to end, or a construction line or ray from its
// base point in its direction (end = base + direction); the pick point on it.
struct ConStraight {
  bool isLine = true;
  Geo2d_Point start{0, 0}, end{0, 0};
  Geo2d_Point pick{0, 0};
};

struct ConDivision {
  int kind = -1;  // 0 parallel, 1 angular, 2 two points
  Geo2d_Point p0{0, 0}, p1{0, 0};
  double a = 0, b = 0;  // degrees
  double step = 0;      // angular step (degrees) or distance step
};

// False for objects on one line, a zero angle between the picked directions, or neither parallel
// nor meeting.
bool Tvx_DivisionOfObjects(const ConStraight& first, const ConStraight& second, double n, ConDivision* out);
void Tvx_DivisionOfPoints(Geo2d_Point p0, Geo2d_Point p1, double n, ConDivision* out);
// The lines i = 1 .. int(n) - 1 of a division computed for n parts.
std::vector<ConXline> Tvx_DivisionLines(const ConDivision& division, double n);
// The preview's division: at most 100 parts (the spacing then a hundredth of the gap).
double Tvx_DivisionPreviewCount(double n);
