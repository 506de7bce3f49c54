// Section properties of a closed boundary: area, centroid and second moments, read from a
// boundary work file (five lines per segment: x1, y1, x2, y2, bulge) and written to a result file.
#pragma once

#include <string>
#include <vector>

#include "host.h"

struct TvxSectionSegment {
  double x1, y1, x2, y2, bulge;
};

struct TvxSectionArea {
  double gx = 0, gy = 0, a = 0;
};

// In the order of the result file.
struct TvxSectionInertia {
  double gx = 0, a = 0, gy = 0, ix = 0, imax = 0, iy = 0, imin = 0, ip = 0, ixy = 0;
  double kx = 0, kmax = 0, ky = 0, kmin = 0, theta = 0;
};

// Either orientation of the boundary gives the same (positive) results.
TvxSectionArea Tvx_SectionArea(const std::vector<TvxSectionSegment>& segments);
TvxSectionInertia Tvx_SectionInertia(const std::vector<TvxSectionSegment>& segments);

// Result texts: 14 lines "%15.6f\n" (Gx, A, Gy, Ix, Imax, Iy, Imin, Ip, Ixy, kx, kmax, ky, kmin,
// θ), and 3 lines "%.12f\n" (Gx, Gy, A).
std::wstring Tvx_FormatSectionInertia(const TvxSectionInertia& r);
std::wstring Tvx_FormatSectionArea(const TvxSectionArea& r);

// Segments of a boundary work file's lines (each read as at most 79 characters, its number taken
// from the start); a segment cut short at the end is dropped.
std::vector<TvxSectionSegment> Tvx_SegmentsFromLines(const std::vector<std::wstring>& lines);

// The file entry points: RSRSLT after writing the result file, RSERR after writing the error
// text (no line end) into it. The argument list holds the boundary and result file paths.
int Tvxads_Inrt(const resbuf* args);
int Tvxads_Grav(const resbuf* args);
