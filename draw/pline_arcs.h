// The arc constructions of PLINE as bulges of the segment from the last vertex S to the new vertex
// E: bulge = tan(included angle / 4), positive counter-clockwise. Points are in the polyline's
// plane (x, y); every function answers false when the construction gives no arc. "reverse" is the
// Ctrl key: the other arc of the same circle, clockwise (-tan((2 pi - a) / 4)), or for the tangent
// arcs the opposite start direction.
#pragma once

#include "host.h"

// The included angle of a bulge (signed, counter-clockwise positive).
double Tvx_BulgeAngle(double bulge);
// The direction in which an arc segment of that bulge arrives at its end.
double Tvx_SegmentEndDirection(const AcGePoint2d& s, const AcGePoint2d& e, double bulge);

// The arc that leaves S in the direction and ends at E; none when E lies on the direction's line.
bool Tvx_TangentArcBulge(const AcGePoint2d& s, double direction, const AcGePoint2d& e, double* bulge);
// The arc through S, P and E; none for collinear points.
bool Tvx_ThreePointArcBulge(const AcGePoint2d& s, const AcGePoint2d& p, const AcGePoint2d& e, double* bulge);
// The bulge of an arc about a centre from S over a positive included angle, or the other arc.
double Tvx_AngleBulge(double angle, bool reverse);
// Centre C, point Q: E is on the circle through S towards Q; counter-clockwise from S to E.
bool Tvx_CentreEndArc(const AcGePoint2d& s, const AcGePoint2d& c, const AcGePoint2d& q, bool reverse,
                      AcGePoint2d* e, double* bulge);
// Centre C and included angle a: E is S turned about C by a (also for an angle given first).
bool Tvx_CentreAngleArc(const AcGePoint2d& s, const AcGePoint2d& c, double angle, bool reverse, AcGePoint2d* e,
                        double* bulge);
// Centre C and chord length k: E is the point of the circle at distance k from S.
bool Tvx_CentreChordArc(const AcGePoint2d& s, const AcGePoint2d& c, double chord, bool reverse, AcGePoint2d* e,
                        double* bulge);
// Included angle a with radius R along the chord direction d.
bool Tvx_AngleRadiusArc(const AcGePoint2d& s, double angle, double radius, double direction, bool reverse,
                        AcGePoint2d* e, double* bulge);
// Radius R through S and E: the smaller arc, counter-clockwise (reverse: the larger one).
bool Tvx_RadiusEndArcBulge(const AcGePoint2d& s, const AcGePoint2d& e, double radius, bool reverse,
                           double* bulge);
// A valid included angle: not zero and not a full turn (normalised at precision 6).
bool Tvx_ArcAngleUsable(double angle);
