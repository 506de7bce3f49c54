// Colour texts of the settings as host colour indexes, and the colour and line type of a
// line-type element ("TvxLineType/<field>%03d"), its line type loaded from its ".LIN" file when the
// drawing lacks it. Readers of the common scope only; nothing here writes a setting.
#pragma once

#include "host.h"

// A colour text as a host colour index: trimmed; a leading number (sign, digits) wins unchecked
// ("300" 300, "12abc" 12, "-1" -1); otherwise RED 1 ... WHITE 7, BYLAYER 256, BYBLOCK 0 in any case;
// any other text 0. Takes a CString: a bare "const TCHAR*" argument picks the CECOLOR-name helper
// of tvx_numeric.h, which knows only RED ... WHITE.
int Tvx_ColorNameToIndex(CString text);

// Colour and line type of element n. Presets colour 7 and the id of "CONTINUOUS" (null without a
// working drawing); true only when both outputs are usable. A colour of 256 takes the element's
// layer colour ("Lcl"), a line type "BYLAYER" the layer's ("Lln", file key "Lfn"). A missing line
// type is loaded from the element's file base name (".LIN" added, searched on the support path);
// a file setting holding a folder ("\") is never loaded from.
bool Tvx_GetElementColorLinetype(int index, int& color, AcDbObjectId& linetype);

// "UseNotScaleDim" is 1 (default 0).
bool Tvx_IsUseNotScaleDim();
// "NotScaleDimColorT", -1 when missing.
int Tvx_GetNotScaleDimColorT();
// "LTScaleRatio" as stored, "1.0" when missing.
CString Tvx_GetLTScaleRatio();
