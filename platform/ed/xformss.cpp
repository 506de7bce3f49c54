#include "ed/xformss.h"

#include "db/db.h"
#include "ed/ssget.h"

int acedXformSS(const ads_name ss, ads_matrix matrix) {
  Adesk::Int32 length = 0;
  if (!matrix || acedSSLength(ss, &length) != RTNORM) return RTERROR;
  AcGeMatrix3d xform;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) xform.entry[r][c] = matrix[r][c];
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk)
      return RTERROR;
    Acad::ErrorStatus es = entity->transformBy(xform);
    entity->close();
    if (es != Acad::eOk) return RTERROR;
  }
  return RTNORM;
}
