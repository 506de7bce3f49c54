// Services of the symbol placement the parts placement shares: path trimming, the symbol scale,
// the user block definitions of a drawing and the GUI's command dialog.
#pragma once

#include "host.h"

// Removes every trailing backslash in place; the remaining length (0 for a text left empty).
int Tvx_StripTrailingBackslash(TCHAR* path);
// DIMSCALE (1 when not above 1e-8) times the factor of the current drawing-scale text (the
// document's "TvxCurSc"); the factor is 1 for an empty text or "DWGSCALE" (any case). The scale
// text (80 characters) and DIMSCALE come back when asked for.
double Tvx_GetSymbolScale(TCHAR* scaleText, double* dimScale);
// Ids of the block definitions whose names do not begin with "*" (null database: the working
// one); false when the block table cannot be read.
bool Tvx_GetUserBlockIds(AcDbDatabase* db, AcDbObjectIdArray& ids);
// The GUI's command dialog window, null when the GUI module or its export is missing.
CWnd* thunk_getTvxDialog();
