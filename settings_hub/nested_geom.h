// World-coordinate copies of objects picked inside block references and dimensions, for the
// selection services: the picked object is defined in its block, the record wants drawing
// coordinates.
#pragma once

#include "cdrag.h"
#include "host.h"

// Matrix form: `containers` holds the nesting path, outermost first, down to the picked object
// (info->m_idPicked). *opened is left null (the picked object is closed again); *copy belongs to
// no database (delete it). 1 done, 0 the picked object does not open.
int TvxCpd(AcDbEntity*& opened, AcDbEntity*& copy, const AcDbObjectIdArray& containers,
           const AcGeMatrix3d& xform, double factor, TvxSelectInfo* info);
// The dimension-line test of a nested line or arc: kind 0x2000 and the copy replaced by a clone
// of the outermost container when it is that dimension's own line or arc.
void Tvx_PickDimensionPart(const AcDbEntity* picked, AcDbEntity*& copy, const AcDbObjectIdArray& containers,
                           TvxSelectInfo* info);
