// What the purge needs to know of records beyond their references for cloning.
#pragma once

#include <vector>

#include "db/dbsymtb.h"

// The text style records (shape files) the dashes of a complex line type draw with.
void tvxLinetypeShapeStyles(const AcDbLinetypeTableRecord* linetype, std::vector<AcDbObjectId>& out);
