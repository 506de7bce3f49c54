// What the two ELLIPSE command objects share (the fiberless one in cmd_ellipse.cpp, the fiber one
// in cmd_ellipse_fiber.cpp): the parallelogram input and its point input.
#pragma once

#include "host.h"

// acedGetPoint from the base with the prompt (also shown on the panel), asked again while the
// snap lock refuses the point.
int Tvx_EllipseSnapLockedPoint(const AcGePoint3d* base, const TCHAR* prompt, AcGePoint3d& out);
// The ellipse inscribed in a parallelogram given by three vertices or by two of its sides; true
// when one was drawn. `tile` is non-zero when a tile broke off the input (then nothing is
// cancelled); `cancelled` is set when the user ended it.
bool Tvx_EllipseInputParallelogram(const int& tile, BYTE& cancelled);
