// Temporary graphics and drags. Vectors drawn with acedGrDraw/acedGrVecs go to a graphics trace
// with XOR semantics (the same vector drawn twice erases it); acedRedraw(null, 0) clears it.
#pragma once

#include <cstdint>
#include <vector>

#include "ed/resbuf.h"

// The screen colour of a colour index 0..255 as a COLORREF (red in the low byte), from the
// database's palette (index 7 white); 0 outside that range.
TVX_PLATFORM_API std::uint32_t acedGetRGB(int color);

TVX_PLATFORM_API int acedGrDraw(const ads_point from, const ads_point to, int color, int hl);
// A vector list: optional RTSHORT colour items and pairs of points, transformed by the matrix
// (null: identity). RTNORM, RTERROR for a malformed list.
TVX_PLATFORM_API int acedGrVecs(const resbuf* vlist, ads_matrix mat);
TVX_PLATFORM_API int acedGrClear();
// null entity with mode 0: clears the temporary graphics; entity with 3/4: highlight/unhighlight
// (recorded); 1: normal redraw.
TVX_PLATFORM_API int acedRedraw(const ads_name ent, int mode);
// A drag: for every cursor move in the stream the sampler is called with the point and a matrix
// (unless DRAGMODE is 0); a pick or typed point ends it with RTNORM and the point; Enter gives
// RTNONE, a keyword (after acedInitGet) RTKWORD, Esc RTCAN. The set is not transformed.
TVX_PLATFORM_API int acedDragGen(const ads_name ss, const ACHAR* prompt, int cursor,
                                 int (*sampler)(ads_point pt, ads_matrix mt), ads_point result);

// ---- platform side ----
struct TvxTraceVector {
  double from[3], to[3];
  int color;
  bool highlight;
};
// The vectors on screen now.
TVX_PLATFORM_API std::vector<TvxTraceVector> tvx_graphics_trace();
// Highlight changes in order: (entity, on).
struct TvxHighlight {
  LONG_PTR entity[2];
  bool on;
};
TVX_PLATFORM_API const std::vector<TvxHighlight>& tvx_highlight_log();
