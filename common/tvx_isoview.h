// Isometric snap, coordinate-system and view helpers of the preview and construction code.
//
// The isometric helpers read SNAPSTYL (1 isometric) and SNAPISOPAIR (0 left, 1 top, 2 right) on every
// call and change their argument only in isometric snap; they always answer RTNORM. Angles are in
// radians unless the name says degrees.
#pragma once

#include "host.h"

// The screen distance between the images of two parallel lines of the current isometric plane that
// lie `length` apart in the plane; `screenAngle` is the screen angle of the lines.
int Tvx_IsoSnapLength(double& length, double screenAngle);
// An angle measured in the isometric plane's own axes becomes the screen angle of its image.
int Tvx_IsoAngleToScreen(double& angle);
// The inverse of Tvx_IsoAngleToScreen (up to a multiple of 2π).
int Tvx_IsoAngleFromScreen(double& angle);

// Points between world and display coordinates in place; the status of acedTrans.
int Tvx_WcsToDcsInPlace(ads_point point);
int Tvx_DcsToWcsInPlace(ads_point point);

// The same direction in the other system, in degrees folded into (-180, 180].
double Tvx_AngleWcsToUcsDeg(double angle);
double Tvx_AngleUcsToWcsDeg(double angle);

// The length of the diagonal of the current viewport's virtual screen (VSMIN to VSMAX).
double Tvx_GetViewDiagonal();
