// Angles, frames and comparisons of the dimension and annotation commands.
#pragma once

#include "host.h"

// Tvx_NormalizeAngle, then folded so that a text along the angle reads from left to right:
// the result lies in (-pi/2, pi/2].
double Tvx_FoldAngle(double angle, int precision);
// Tvx_NormalizeAngle, then pi taken off above pi: the direction of an undirected line in [0, pi].
double Tvx_LineDirAngle(double angle, int precision);
// The point in the frame at the base point whose x axis has the angle (as Tvx_RotateVector).
void Tvx_ToLeaderFrame(const ads_point base, double angle, const ads_point point, ads_point out);
// True when |difference| < 10^-decimals (decimals clamped to 0..8, as DIMDEC).
bool Tvx_CompareAtPrecision(double difference, int decimals);
// True when ORTHOMODE is 1.
bool Tvx_IsOrthoMode();
// The intersection of the infinite lines through s1-e1 and s2-e2 (z 0); the origin when they are
// parallel or one of them has no length.
void Tvx_IntersectLines(ads_point out, const ads_point s1, const ads_point e1, const ads_point s2,
                        const ads_point e2);
// True when the point lies ahead of the start along start->end (coordinate along the line > 1e-6).
bool Tvx_IsAheadOnLine(const ads_point start, const ads_point end, const ads_point point);
// True when, in the frame of start->end, the direction angle of q (in [0, 2pi)) is not greater
// than that of p (tolerance 1e-6).
bool Tvx_CompareDirAngles(const ads_point start, const ads_point end, const ads_point p, const ads_point q);
