// TvxUtil01's tangent constructions on free-form curves.
#pragma once

#include "host.h"

// TCIRC: a circle of a typed diameter tangent to two picked curves, repeated until ended.
void Tvx_CmdTanCirc();
// VXLIN: a vertical construction line tangent to a picked curve, repeated until ended.
void Tvx_CmdVerXlin();
