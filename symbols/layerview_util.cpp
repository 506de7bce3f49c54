#include "layerview_util.h"

AcCmColor Tvx_ExactIndexColor(const AcCmColor& colour) {
  AcCmColor copy = colour;
  if (!colour.isByColor()) return copy;
  Adesk::UInt32 rgb = (static_cast<Adesk::UInt32>(colour.red()) << 16) |
                      (static_cast<Adesk::UInt32>(colour.green()) << 8) | colour.blue();
  for (int index = 1; index <= 255; ++index)
    if (AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index)) == rgb) {
      copy.setColorIndex(static_cast<Adesk::UInt16>(index));
      break;
    }
  return copy;
}

void Tvx_IdArrayToSelSet(const AcDbObjectIdArray& ids, ads_name ss) {
  bool created = false;
  for (int i = 0; i < ids.length(); ++i) {
    ads_name entity;
    if (acdbGetAdsName(entity, ids[i]) != Acad::eOk) continue;
    if (!created) {
      if (acedSSAdd(entity, nullptr, ss) != RTNORM) continue;
      created = true;
    } else {
      acedSSAdd(entity, ss, ss);
    }
  }
}
