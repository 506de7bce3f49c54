// Relations between the figure's elements and the plane operations the definition steps check
// picks with. Every relation sets its own tolerance first: 1e-7 for points and lines, r x 1e-7 for
// a circle of radius r, (r1 + r2) x 1e-7 for two circles.
#pragma once

#include "def_model.h"
#include "geo2d.h"

bool Def_SameElement(DefElement a, DefElement b);
bool Def_PointOnCircle(const PointItem* point, const CircleItem* circle);
bool Def_PointOnElement(const PointItem* point, DefElement element);
bool Def_PointOnLine(double x, double y, const Geo2d_Line& line);
bool Def_StraightTangentToCircle(const StraightItem* straight, const CircleItem* circle);
bool Def_ElementTangentToCircle(DefElement element, const CircleItem* circle);

// The infinite line through a straight's end points; false for a degenerate straight.
bool Def_StraightLine(const StraightItem* straight, Geo2d_Line* line);
// The start and end angle of an arc item (radians, from its centre to its end points).
void Def_ArcAngles(const CircleItem* arc, double* start, double* end);
bool Def_WithinBox(double x, double y, double x1, double y1, double x2, double y2);
bool Def_WithinArc(double x, double y, double cx, double cy, double start, double end);

// Segment and arc intersections: 0 when a line cannot be formed, else 1 with the points found.
int Def_IntersectSegments(const double a1[2], const double a2[2], const double b1[2], const double b2[2],
                          int* count, Geo2d_Point points[1]);
int Def_IntersectSegmentCircle(const double a1[2], const double a2[2], double cx, double cy, double r,
                               int* count, Geo2d_Point points[2]);
int Def_IntersectSegmentArc(const double a1[2], const double a2[2], double cx, double cy, double r,
                            double start, double end, int* count, Geo2d_Point points[2]);
int Def_IntersectArcs(double cx1, double cy1, double r1, double s1, double e1, double cx2, double cy2, double r2,
                      double s2, double e2, int* count, Geo2d_Point points[2]);
int Def_IntersectArcCircle(double cx1, double cy1, double r1, double s1, double e1, double cx2, double cy2,
                           double r2, int* count, Geo2d_Point points[2]);
// A straight item with a circle item (full or arc), two circle items: the crossings that lie on
// both drawn pieces.
int Def_IntersectStraightCircleItems(const StraightItem* s, const CircleItem* c, int* count, Geo2d_Point points[2]);
int Def_IntersectCircleItems(const CircleItem* a, const CircleItem* b, int* count, Geo2d_Point points[2]);

// Angles.
double Def_Direction(double x1, double y1, double x2, double y2);
// Folds a direction into (-pi/2, pi/2] (-pi/2 becomes pi/2).
double Def_FoldDirection(double angle);
double Def_Degrees(double radians);
double Def_Radians(double degrees);
void Def_ToLocal(double ox, double oy, double angle, double x, double y, double* lx, double* ly);
void Def_FromLocal(double ox, double oy, double angle, double lx, double ly, double* x, double* y);
