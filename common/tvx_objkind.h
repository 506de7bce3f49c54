// Object-kind filters (the accepted-kind mask of tvx_pick.h tested against one entity) and small
// numeric helpers of the same callers.
#pragma once

#include "host.h"

// The entity's kind bit when the mask holds it, else 0 (also when the object does not open or is
// erased). Ellipses: 512 when the mask holds it, else 0x4000 for an open ellipse (elliptical arc)
// when the mask holds that. Dimensions of every class give 4096.
int Tvx_MatchObjectKind(int mask, AcDbObjectId id);
// As Tvx_MatchObjectKind, but a dimension gives 0; and with a line type name, an entity whose
// effective line type (no case) and colour index (the layer's for BYLAYER) already equal the given
// ones gives 0. A negative colour index never excludes.
int Tvx_MatchObjectKindExcept(int mask, const TCHAR* ltypeName, AcDbObjectId id, int color);

// Adds the image of (x, y, z) under the matrix to the point (translation included) or to the
// vector (translation left out). The output is not cleared first: start from zero for the image.
void Tvx_TransformPointAdd(const AcGeMatrix3d& matrix, double point[3], double x, double y, double z);
void Tvx_TransformVectorAdd(const AcGeMatrix3d& matrix, double vector[3], double x, double y, double z);

// True when every character is a decimal digit, "." or "-" (the empty text included). Only the
// characters are tested, not the number form: "1.2.3" and "--" pass, "+1", "1e5", " 12" do not.
bool Tvx_IsNumericText(CString text);
