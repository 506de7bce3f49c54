// The constructions of the circle commands: every combination of points, straight objects and
// circles that a construction mode takes, each mapped onto one solver of the plane-geometry kit.
#pragma once

#include "geo2d.h"

enum ConElementKind { kConPoint = 0, kConLine = 1, kConCircle = 2 };

// One element of a construction, in the XY plane of the current UCS: a point, or an object with
// its line or circle and the point where it was picked.
struct ConElement {
  int kind = kConPoint;
  Geo2d_Point point{0, 0};  // the point; the pick point of an object
  Geo2d_Line line{0, 0, 0, 0};
  Geo2d_Circle circle{0, 0, 0};
};

// Construction modes: 1 three elements; 2 a centre and one element (in either order: a point given
// first is the centre, else the point given second is); 3 two elements and the radius; 4 the
// centre alone (the circle's radius is left 0).
// Of several solutions the one whose tangent points lie nearest to the pick points is kept.
// False when the combination has no circle.
bool Tvx_SolveCircle(int mode, const ConElement* elements, int count, double radius, Geo2d_Circle* out);

// The name of the solver a combination of elements uses (for messages and tests): "PPL", "CLine"...
const char* Tvx_CircleSolverName(int mode, const ConElement* elements, int count);

// Half the length of a centre line: from the extension text ("1.2" times the radius, "A3" radius
// + 3, "a3" radius + 3 × DIMSCALE) and its value; 0 gives the radius.
double Tvx_CenterMarkHalfLength(const wchar_t* extension, double value, double radius, double dimscale);
