// Geometry of the drawing module's shape commands, free of the host's input: rectangle corners,
// oval corners and centre lines, the centre-line kinds of CENTER, and the ruled frame's pitch
// entries and lines. Points are in the current UCS; angles are in degrees where a dialog gives them.
#pragma once

#include <vector>

#include "host.h"

// ---- RECTANG ----

// The four corners (C0 top left ... going round) of a placed rectangle: type 1..9 names the point
// of the rectangle that is `place` (1 lower left ... 9 upper right), width and height are drawing
// sizes. Corners other than the placement point are turned about it by the angle.
void Tvx_RectPlacedCorners(int type, const AcGePoint3d& place, double width, double height, double angle,
                           AcGePoint3d corners[4]);
// The corners of a rectangle from a first and an opposite corner, its sides along the angle and
// across it: C0 is the first corner, C2 the opposite one.
void Tvx_RectTwoCorners(const AcGePoint3d& first, const AcGePoint3d& second, double angle, AcGePoint3d corners[4]);

// ---- OVAL ----

struct TvxOvalInput {
  int type = 0;           // 0 centres, 1 outer ends, 2 centre + centre distance, 3 centre + overall length
  double radius = -1;     // as typed (a diameter with `diameter`)
  double distance = -1;   // types 2, 3
  double angle = 0;       // degrees, types 2, 3
  bool diameter = false;
  int axisFilter = 0;     // 1: the second point keeps the first's y, 2: its x
  double scale = 1;       // the current scale factor (used when above 1e-8)
};
// P0..P3 (P0, P1 the lower edge from the first arc centre, P2, P3 the upper one) and the arc centres;
// false when the oval cannot be built. `first` is the first point (types 0, 1) or the centre.
bool Tvx_ComputeOval(const TvxOvalInput& in, const AcGePoint3d& first, const AcGePoint3d& second,
                     AcGePoint3d corners[4], double* radius, double* angleDeg);

// The overhang of a centre-line setting such as "1.2", "A3", "a3": mode 0 ratio, 1 absolute, 2
// absolute times DIMSCALE; the value read with _wtof from the text after the mode letter.
void Tvx_ParseOverhang(const TCHAR* text, int* mode, double* value);

// Oval centre lines: the axis and the cross line at each arc centre (start, end each); false when
// the radius or the centre distance is not above 1e-8.
bool Tvx_OvalCenterLines(const AcGePoint3d& f, const AcGePoint3d& g, double rho, int mode, double value,
                         double dimscale, double scale, AcGePoint3d lines[6]);

// ---- CENTER ----

struct TvxCenterGeom {
  int kind = 0;            // 3 diagonal, 4 two lines, 5 circle, 8 two points, 9 centre and corner
  AcGePoint3d p1, p2;      // the two inputs (kind 5: the centre; kind 4: the first line)
  AcGePoint3d q1, q2;      // kind 4: the second line
  AcGePoint3d pick1, pick2;  // kind 4: where the lines were picked
  double radius = 0;       // kind 5
  double angle = 0;        // degrees
  double value = 1.2;
  int mode = 0;
  int count = 0;           // lines made
  AcGePoint3d ends[4];
};
// Computes the lines of the kind; DIMSCALE as given (1 when not above 0). False when nothing can
// be drawn.
bool Tvx_ComputeCenterLines(TvxCenterGeom& g, double dimscale);

// ---- TBLFRAME ----

// A pitch entry ("25", "25_3", "25x3", "25 3", "25+5"): pitch (first number times `factor`) and
// count (floor of the second number, at least 1). `eval` turns a number text into its value (the
// calculator); false for an invalid entry, and for a text longer than an entry holds.
constexpr int kTvxPitchMaxChars = 63;
bool Tvx_ParsePitch(const TCHAR* text, double factor, bool (*eval)(const TCHAR*, double*), double* pitch,
                    int* count);

struct TvxPitch {
  double pitch;
  int count;
};
struct TvxFrameLine {
  AcGePoint3d start, end;
};
// The frame's lines for the insertion point: horizontal ones first, then vertical ones; without
// the outer frame the first and last of each direction are left out. Empty when a list is empty.
std::vector<TvxFrameLine> Tvx_FrameLines(int type, bool outer, const std::vector<TvxPitch>& columns,
                                         const std::vector<TvxPitch>& rows, const AcGePoint3d& at);
