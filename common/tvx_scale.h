// Drawing scale and the annotation-scale sync every module runs when a drawing is loaded.
// (Only what the sync needs lives here so far.)
#pragma once

#include "host.h"

class AcDbBlockTableRecord;

// DIMSCALE of the current drawing; 1 when it cannot be read or is not above 1e-8.
double Tvx_GetDimScale();
// The scale text as annotation scales are named: ":" as separator, the number in the drawing's
// linear units and precision (LUNITS, LUPREC), trailing zeros removed: 0.5 gives "1:2". out holds
// 80 characters.
void Tvx_FormatAnnoScaleName(TCHAR* out, double factor);
// A block whose upper-cased name holds "TITLE" and that defines an attribute whose tag begins with
// "GEN-TITLE-SCA": true and the X scale of its first direct reference.
bool Tvx_GetTitleBlockScale(AcDbBlockTableRecord* block, double* scale);
// The load-time sync: with the common "CannoScaleSync" 1 makes DIMSCALE follow the saved file or
// the title block and CANNOSCALE follow DIMSCALE, once per document ("SetScale"); with
// "ResetCannoSclae" 1 resets CANNOSCALE to 1:1 once per document ("ResetSetScale").
void Tvx_SyncScaleOnLoad();
