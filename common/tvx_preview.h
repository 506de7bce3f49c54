// Preview vector lists: what a command would build, as the vector list that acedGrVecs draws while
// the cursor is dragged. A list is an RTSHORT colour item followed by RT3DPOINT items in pairs (one
// vector each). The caller owns the list (acutRelRb, or hands it to CDrag's preview).
//
// Every builder sets `status`: 1 the list is returned; 0 the construction has no solution; -1 an
// input is not usable (a picked entity that is neither arc nor circle, coinciding points, a mode out
// of range) or the list could not be allocated ("\nads_buildlist() エラー: メモリーが足りません").
// Only status 1 comes with a list.
//
// Lines (Geo2d_Line) and points are in the current UCS; a picked circle is an AcDbArc or AcDbCircle
// whose centre is taken from WCS to the UCS. Construction lines span the virtual screen (VSMIN to
// VSMAX) both ways from a point of the line. Under isometric snap, angles are those of the current
// isometric plane (tvx_isoview.h).
#pragma once

#include "geo2d.h"
#include "host.h"

using TvxPickedCircle = const AcDbEntity*;

// ---- construction lines -------------------------------------------------------------------------
resbuf* TvxGetVectorSpp(int colour, const ads_point p1, const ads_point p2, double* angle, int* status);
resbuf* TvxGetVectorSpc(TvxPickedCircle circle, int colour, const ads_point p, const ads_point q,
                        ads_point touch, double* angle, int* status);
resbuf* TvxGetVectorScc(TvxPickedCircle circle1, TvxPickedCircle circle2, int colour, const ads_point q1,
                        const ads_point q2, ads_point touch1, ads_point touch2, double* angle, int* status);
resbuf* TvxGetVectorSca(TvxPickedCircle circle, int colour, const ads_point q, double alpha, ads_point touch,
                        double* angle, int* status);
resbuf* TvxGetVectorSpa(int colour, const ads_point p, double alpha, double* angle, int* status);
resbuf* TvxGetVectorSpsa(int colour, const ads_point p, Geo2d_Line reference, double alpha, double* angle,
                         int* status);
resbuf* TvxGetVectorSsd(int colour, Geo2d_Line reference, double d, const ads_point side, ads_point foot,
                        double* angle, int* status);

// ---- circles (30 chords of the found circle; touch points and centre with z = 0) ----------------
resbuf* TvxGetCircleCsss(int colour, Geo2d_Line l1, Geo2d_Line l2, Geo2d_Line l3, Geo2d_Point q1,
                         Geo2d_Point q2, Geo2d_Point q3, ads_point t1, ads_point t2, ads_point t3,
                         ads_point centre, double* radius, int* status);
resbuf* TvxGetCircleCssr(int colour, Geo2d_Line l1, Geo2d_Line l2, double r, Geo2d_Point q1, Geo2d_Point q2,
                         ads_point t1, ads_point t2, ads_point centre, double* radius, int* status);
resbuf* TvxGetCircleCssc(int colour, Geo2d_Line l1, Geo2d_Line l2, TvxPickedCircle c, Geo2d_Point q1,
                         Geo2d_Point q2, Geo2d_Point q3, ads_point t1, ads_point t2, ads_point t3,
                         ads_point centre, double* radius, int* status);
resbuf* TvxGetCircleCscc(int colour, Geo2d_Line l, TvxPickedCircle c1, TvxPickedCircle c2, Geo2d_Point q1,
                         Geo2d_Point q2, Geo2d_Point q3, ads_point t1, ads_point t2, ads_point t3,
                         ads_point centre, double* radius, int* status);
resbuf* TvxGetCircleCpss(int colour, Geo2d_Point p, Geo2d_Line l1, Geo2d_Line l2, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status);
resbuf* TvxGetCircleCpsr(int colour, Geo2d_Point p, Geo2d_Line l, double r, Geo2d_Point q, ads_point t1,
                         ads_point centre, double* radius, int* status);
resbuf* TvxGetCircleCpsc(int colour, Geo2d_Point p, Geo2d_Line l, TvxPickedCircle c, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status);
resbuf* TvxGetCircleCps(int colour, Geo2d_Point p, Geo2d_Line l, ads_point t1, ads_point centre,
                        double* radius, int* status);
resbuf* TvxGetCircleCpps(int colour, Geo2d_Point p1, Geo2d_Point p2, Geo2d_Line l, Geo2d_Point q,
                         ads_point t1, ads_point centre, double* radius, int* status);
resbuf* TvxGetCircleCppp(int colour, Geo2d_Point p1, Geo2d_Point p2, Geo2d_Point p3, ads_point centre,
                         double* radius, int* status);
resbuf* TvxGetCircleCppc(int colour, Geo2d_Point p1, Geo2d_Point p2, TvxPickedCircle c, Geo2d_Point q,
                         ads_point t1, ads_point centre, double* radius, int* status);
// The centre on the left of P1→P2 is chosen.
resbuf* TvxGetCircleCppr(int colour, Geo2d_Point p1, Geo2d_Point p2, double r, ads_point centre,
                         double* radius, int* status);
resbuf* TvxGetCircleCpp(int colour, Geo2d_Point p1, Geo2d_Point p2, ads_point centre, double* radius,
                        int* status);
resbuf* TvxGetCircleCpcr(int colour, Geo2d_Point p, TvxPickedCircle c, double r, Geo2d_Point q, ads_point t1,
                         ads_point centre, double* radius, int* status);
resbuf* TvxGetCircleCpcc(int colour, Geo2d_Point p, TvxPickedCircle c1, TvxPickedCircle c2, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status);
resbuf* TvxGetCircleCpc(int colour, Geo2d_Point p, TvxPickedCircle c, Geo2d_Point q, ads_point t1,
                        ads_point centre, double* radius, int* status);
resbuf* TvxGetCircleCscr(int colour, Geo2d_Line l, TvxPickedCircle c, double r, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status);
resbuf* TvxGetCircleCccr(int colour, TvxPickedCircle c1, TvxPickedCircle c2, double r, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status);
resbuf* TvxGetCircleCccc(int colour, TvxPickedCircle c1, TvxPickedCircle c2, TvxPickedCircle c3,
                         Geo2d_Point q1, Geo2d_Point q2, Geo2d_Point q3, ads_point t1, ads_point t2,
                         ads_point t3, ads_point centre, double* radius, int* status);

// ---- annotations --------------------------------------------------------------------------------
// The circle as 30 chords, starting at angle 0.
resbuf* TvxGetCircleVectors(int colour, double x, double y, double r, int* status);
// Progressive dimension from origin O: the feature points of both lists (RTLB ... RTLE, or RTNIL for
// none) extended at angle + π/2 to the end line through E at `angle`, arrows and dimension line per
// the flags (1 on), the origin's extension line and circle when `originFlag` is 1. Sizes from
// DIMSCALE, DIMEXE, DIMEXO and DIMASZ.
resbuf* TvxGetProgDimVectors(const ads_point origin, const resbuf* points1, const resbuf* points2,
                             const ads_point end, double angle, int arrows, int dimLine, int originFlag,
                             int colour, int* status);
// Leader from A (gap d) to B; modes 2 and 3 add a 15-unit shoulder at B, mode 2 continuing the
// leader's horizontal sense, mode 3 opposite.
resbuf* TvxGetLeaderVectors(int mode, int colour, const ads_point a, double gap, const ads_point b,
                            int* status);
// Leader from the middle M of A B, perpendicular to A B, to the level of C (shoulder as above).
resbuf* TvxGetPerpLeaderVectors(int mode, int colour, const ads_point a, const ads_point b, const ads_point c,
                                int* status);
// Leader from A to the balloon circle around B (20 chords; kind 2 adds the horizontal diameter);
// with `leaderOnly` and a kind other than 2, the leader alone.
resbuf* TvxGetBalloonVectors(int leaderOnly, int kind, const ads_point a, const ads_point b, int colour,
                             double diameter, int* status);
