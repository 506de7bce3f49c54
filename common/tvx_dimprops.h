// Properties of not-to-scale (異尺) and fake (偽尺) dimensions and of chamfer annotations, and the
// chamfer part of a chamfer text.
//
// With the common "UseNotScaleDim" 1 a dimension, or the leader, sub-line and text of a chamfer
// annotation, take the layer, line type and colour of the line-type element of their kind
// (0 ordinary: element 4, 1 not-to-scale: element 6, 2 fake: element 7), and their texts the colour
// "NotScaleDimColorT" / "GisyakuDimColorT" (0 to 256) or the dimension style's. A dimension whose
// text override is not empty and holds no "<>" is a fake dimension, whatever the caller says.
// With the option off every routine here except Tvx_SplitChamferText leaves the objects alone.
#pragma once

#include "host.h"

class AcDbDimension;

// Dimension kinds.
#define TVX_DIMKIND_NORMAL 0
#define TVX_DIMKIND_NOTSCALE 1
#define TVX_DIMKIND_FAKE 2

// The line-type element of a dimension kind: 7 fake, 6 not-to-scale, 4 otherwise.
int Tvx_DimKindElement(int kind);

// Gives an open dimension (read or write; returned in the same mode) the properties of its kind
// and recomputes its block.
void Tvx_ApplyDimElementStyle(AcDbDimension* dimension, bool notScale);
// Gives the leader, sub-line and text of a chamfer annotation the properties of the kind (the
// chamfer line itself is not changed). Runs only when the chamfer line and the leader are set and
// not erased; a member that cannot be opened for write stops it with "\n異偽尺のプロパティ変更ができない.".
void Tvx_ApplyDimElementStyleIds(AcDbObjectId chamferLine, AcDbObjectId leader, AcDbObjectId subLine,
                                 AcDbObjectId text, int kind);
// The colour of a chamfer annotation's text: true and the colour when one was determined.
bool Tvx_GetLeaderTextColor(AcDbObjectId leader, int kind, AcCmColor* color);
// The line type of a chamfer annotation's sub-line: the leader style's DIMLTEX1 unless it is
// ByBlock, else the element's line type; true when one was determined.
bool Tvx_GetLeaderExtLinetype(AcDbObjectId leader, int kind, CString* name);
// The colour of a chamfer annotation's sub-line: the leader style's DIMCLRE unless it is ByBlock,
// else the element's colour (0 to 256); true when one was determined.
bool Tvx_GetLeaderExtColor(AcDbObjectId leader, int kind, AcCmColor* color);
// Finds "C" directly followed by a number of half-width digits with at most one ".": true with the
// text before it, "C" and the number, and the text after the number; false and three empty texts
// when there is none. Only the upper-case half-width "C" marks a chamfer.
bool Tvx_SplitChamferText(const TCHAR* text, CString* prefix, CString* chamfer, CString* suffix);
// The name of a symbol-table record as a new string (free it with Tvx_DelBuffer); null and the
// open status when the record does not open.
Acad::ErrorStatus Tvx_GetSymbolName(ACHAR*& name, AcDbObjectId id);
