// The fillet's plane geometry: the arc of a given radius, or through a point, that joins two
// elements at the corner nearest a reference point. Pure arithmetic on UCS plane coordinates, so
// the preview and the through-point fillet share it and tests can call it directly.
#pragma once

#include "geo2d.h"

struct TvxFilletElement {
  int kind = 0;               // kTvxKindLine, kTvxKindXline, kTvxKindRay, kTvxKindArc, kTvxKindCircle
  Geo2d_Point p1{0, 0};       // a line's start, an xline's or ray's base point
  Geo2d_Point p2{0, 0};       // a line's end
  Geo2d_Point dir{0, 0};      // an xline's or ray's direction
  Geo2d_Point centre{0, 0};   // an arc's or circle's centre
  double radius = 0.0;
  Geo2d_Point pick{0, 0};     // where the element was picked
};

struct TvxFilletResult {
  Geo2d_Point centre{0, 0};
  Geo2d_Point tangent1{0, 0};
  Geo2d_Point tangent2{0, 0};
  double radius = 0.0;
  double startAngle = 0.0;  // degrees, start below end, end - start at most 180
  double endAngle = 0.0;
};

// 1 found, 0 none, 2 found for two straight elements whose tangent points lie at different
// distances from the corner (after printing the message). radius -1: the circle through ref.
int Tvx_ComputeFillet(const Geo2d_Point& ref, const TvxFilletElement& first, const TvxFilletElement& second,
                      double radius, TvxFilletResult& out);
