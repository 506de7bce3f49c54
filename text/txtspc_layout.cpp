/*
 * Computes horizontal positions from plain numbers: Spread shares the free width among several
 * pieces, Edges places one text between two sides. Any mode without a branch of its own is treated
 * as centred.
 */
#include "txtspc_layout.h"

#include <cmath>

TvxSpread Tvx_TxtSpcSpread(int mode, int pieces, double x0, double width, double sum, double offset1,
                           double offset2, double h0) {
  const double free = std::fabs(width) - sum;
  const double n = pieces;
  if (mode == 2) {
    // A single piece has no neighbour, so dividing by n - 1 is avoided and it is centred between
    // the margins.
    if (pieces <= 1) return {x0 + (free - offset1 - offset2) / 2, 0};
    return {x0 + offset1, (free - offset1 - offset2) / (n - 1)};
  }
  if (mode == 3) {
    if (pieces <= 1) return {x0 + offset1 * h0, 0};
    return {x0 + offset1 * h0, (free - (offset1 + offset2) * h0) / (n - 1)};
  }
  if (pieces <= 1) return {x0 + free / 2, 0};
  // Width 100, sum 40 and 3 pieces leave 60 free: four equal gaps of 15, the first piece at x0 +
  // 15.
  return {x0 + free / (n + 1), free / (n + 1)};
}

TvxEdges Tvx_TxtSpcEdges(int mode, double x0, double x1, double m, double offset1, double offset2, double h0) {
  const bool has1 = std::fabs(offset1) >= 1e-8, has2 = std::fabs(offset2) >= 1e-8;
  TvxEdges e{x0, x1, (x0 + x1) / 2};
  switch (mode) {
    case 1:
      if (has1) {
        e.xa = x0 + offset1;
        // Only the left edge is bound here, so the centre follows from the text's own width.
        e.cx = e.xa + m / 2;
      }
      break;
    case 2:
      if (has1) e.xa = x0 + offset1;
      if (has2) e.xb = x1 - offset2;
      e.cx = (e.xa + e.xb) / 2;
      break;
    case 3:
      if (has1) e.xa = x0 + offset1 * h0;
      if (has2) e.xb = x1 - offset2 * h0;
      e.cx = (e.xa + e.xb) / 2;
      break;
    default:
      break;
  }
  return e;
}
