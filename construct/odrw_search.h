// ODRW's segment search: from the point the user pointed at on an element (line, circle, arc,
// construction line or ray), along the element in steps, to the nearest intersection with another
// object of the drawing; and the three points of an arc segment.
#pragma once

#include "host.h"

struct OdrwElement {
  int kind = 0;  // 1 line, 2 circle, 4 arc, 8 construction line, 16 ray; 0 none
  AcDbObjectId id;
  AcGePoint3d start, end, center;  // line ends; base point of a construction line or ray
  AcGeVector3d dir;                // unit direction of a construction line or ray
  double radius = 0, startAngle = 0, endAngle = 0;
};

struct OdrwSegment {
  bool arc = false;
  AcGePoint3d start, end;
  AcGePoint3d center;
  double radius = 0;
};

// The element of an entity; false for other kinds.
bool Tvx_OdrwReadElement(AcDbObjectId id, OdrwElement* out);

// The search (world coordinates, XY plane): cursor on the element, current the chain's end, step
// the pick box side, the view window. True with the segment from current to the intersection.
bool Tvx_OdrwSearch(const OdrwElement& element, const AcGePoint3d& cursor, const AcGePoint3d& current, double step,
                    const AcGePoint3d& windowMin, const AcGePoint3d& windowMax, OdrwSegment* out);

// Start, middle and end of the arc of the segment's circle from its start to its end that holds the
// cursor's angle.
void Tvx_OdrwArcPoints(const OdrwSegment& segment, const AcGePoint3d& cursor, AcGePoint3d points[3]);
