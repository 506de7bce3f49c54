// The smallest circle that encloses the lines, arcs and circles of a selection, found by growing a
// set of critical edges until no edge lies outside.
#pragma once

#include <vector>

#include "host.h"

// One element in the plane (current UCS, already divided by the unit divisor).
struct TvxCircleInput {
  enum Kind { kLine, kCircle, kArc } kind = kLine;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;              // a line
  double cx = 0, cy = 0, r = 0, start = 0, end = 0;  // a circle or an arc (radians)
};

struct TvxCircleResult {
  int stage = 0;  // 0 found; 1 element tables, 2 seed (getmmxp), 3 passes ran out
  int error = 0;  // the error number printed with the stage's message
  double cx = 0, cy = 0, r = 0;
};

TvxCircleResult Tvx_EnclosingCircleOf(const std::vector<TvxCircleInput>& elements);

// args: a selection set first. Points are taken in the current UCS over the divisor. A new list
// (point: centre, real: radius) for the caller to release, or null after the printed error.
resbuf* TvxMinEnclosingCircle(const resbuf* args, double divisor);
