// Joining a folder and a file name, and a world angle seen in the current user coordinate system.
#pragma once

#include "host.h"

// The platform's path joining of folder and file name (at most 260 characters) into `out`.
CString& Tvx_PathCombine(CString& out, const TCHAR* folder, const TCHAR* fileName);
// The angle (radians) of the world direction `angle` in the current UCS.
double Tvx_WcsAngleToUcs(double angle);
