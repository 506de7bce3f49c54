// The new shape of a line, arc or elliptical arc lengthened or shortened at its nearer end.
#pragma once

#include "host.h"

enum : int { kHenLine = 1, kHenArc = 4, kHenEllipticalArc = 0x4000 };
enum : int { kHenIncrement = 0, kHenRatio = 1, kHenTotal = 2, kHenDynamic = 3 };
enum : int { kHenLength = 0, kHenAngle = 1 };

struct HenShape {
  int kind = 0;
  AcGePoint3d start, end;  // line
  AcGePoint3d center;
  double radius = 0, startAngle = 0, endAngle = 0;  // arcs; ellipse angles from the major axis
  AcGeVector3d normal = AcGeVector3d::kZAxis, majorAxis;
  double ratio = 1;
};

struct HenResult {
  int movingEnd = -1;  // 0 start, 1 end
  AcGePoint3d start, end;
  double startAngle = 0, endAngle = 0;
  const TCHAR* message = nullptr;  // why a change was refused, shown beside the cursor
};

// 1 with the new shape; 0 when nothing changes (a zero value, 100 per cent, an end that cannot be
// told, a full turn or more: then with the message). The decision point picks the moving end; the
// cursor point gives the new end in the dynamic mode. Points in world coordinates.
int Hen_ComputeShape(const HenShape& shape, int mode, int given, double value, const AcGePoint3d& decision,
                     const AcGePoint3d& cursor, HenResult* out);

// The end that the visible part of the curve leads to, seen from the decision point: the view
// rectangle (centre, width, height, world coordinates, axis-parallel) cuts the curve into intervals;
// in the interval that holds the decision point's nearest curve point, the nearer bound chooses
// the start (lower) or the end. False when the rectangle does not cut the curve.
bool Hen_EndOnScreen(const HenShape& shape, const AcGePoint3d& viewCentre, double width, double height,
                     const AcGePoint3d& decision, AcGePoint3d* end);
