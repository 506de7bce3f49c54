// Drawing scale, scale texts and the annotation-scale sync every module runs when a drawing is
// loaded.
//
// A scale text is numerator, separator, denominator ("1/2", "1:2", "1/2.5"); its factor is
// numerator / denominator. The separator is the common "TvxScSym" (empty or unset: "/"), taken as
// the whole text of the setting; ":" and "/" are read as well. Numbers are read as wcstod reads
// them: leading blanks skipped, text after the number ignored, no number at all reads as 0.
// "DwgScale" stands for the drawing scale (factor 1 / DIMSCALE).
#pragma once

#include "host.h"

class AcDbBlockTableRecord;

// DIMSCALE of the current drawing; 1 when it cannot be read or is not above 1e-8.
double Tvx_GetDimScale();
// Scale texts are under 80 characters; out buffers hold 80.
constexpr int kTvxScaleTextLen = 80;

// Reads a scale text; a null or empty text means the current document's "TvxCurSc", and an empty
// one of those "1" + separator + "1". 2 for "DwgScale" (any case; numerator 1, denominator
// DIMSCALE), 1 when both numbers are above 0, 0 otherwise. Both outputs are written when a
// separator was found (also for 0), and left alone for a text without one or shorter than 3.
int Tvx_ParseScale(const TCHAR* text, double* numerator, double* denominator);
// numerator / denominator of the text; "DwgScale" and "DWGSCALE" (only these spellings) give
// 1 / DIMSCALE. A text without a separator or with a zero denominator gives 1.
double Tvx_GetScaleFactor(const TCHAR* text);
// The current document's scale against the drawing: numerator / denominator x DIMSCALE, 1/1 when
// the current scale is not a valid scale text. "DwgScale" gives 1.
double Tvx_GetCurScaleFactor();
// The same factor by the name the drafting commands use: typed paper sizes times this are drawing
// sizes.
double Tvx_GetCurScale();
// The scale text of a factor with the user's separator: 0.5 "1/2", 2 "2/1", 0.4 "1/2.5" (12
// decimals, trailing zeros removed). false and an empty text for a factor that is not a finite
// number above 0.
bool Tvx_FormatScale(TCHAR* out, double factor);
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
