#include "tvx_selids.h"

std::vector<AcDbObjectId> Tvx_SelectionIds(const ads_name ss) {
  std::vector<AcDbObjectId> ids;
  Adesk::Int32 length = 0;
  acedSSLength(ss, &length);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) ids.push_back(id);
  }
  return ids;
}
