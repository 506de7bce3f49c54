// The hub's LISP functions (TVX_GETPOINT ... TVX_LISTCFG2), defined per drawing, and the printing of
// selection results that they share with the test commands.
#pragma once

#include "ed/resbuf.h"

// Defines the ten functions with codes 0 to 9 in the current drawing and binds their handlers;
// stops at the first failure. True when all ten are defined.
bool Tvx_DefineLispFunctions();
// Undefines the ten functions (current drawing).
void Tvx_UndefineLispFunctions();

// Prints "Dll Error!", "Error" or "Cancel" for a failed selection (true), else nothing (false).
bool Tvx_PrintSelectionFailure(int bits);
// Prints "ID=%x, %x, " (bit 1, "ID=????, " without entity name) and "pos=(%f, %f, %f), " (bit 2).
void Tvx_PrintSelectionResult(int bits, const ads_name name, bool hasName, const double point[3]);
