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
