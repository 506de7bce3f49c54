#include "db/entget_group.h"

#include "db/dbopaque.h"
#include "db/internal.h"

namespace {
AcDbObject* objectOf(const ads_name n) {
  AcDbObjectId id;
  if (!n || acdbGetObjectId(id, n) != Acad::eOk) return nullptr;
  AcDbObject* o = tvxPeek(id);
  return o && !id.stub()->unappended ? o : nullptr;
}
}  // namespace

bool tvxEntHasList(const ads_name ent) {
  return objectOf(ent) != nullptr;
}

resbuf* tvxEntGetGroup(const ads_name ent, int code, bool* known) {
  *known = true;
  AcDbObject* o = objectOf(ent);
  if (!o) return nullptr;
  TvxDxfItems items;
  if (code == 0) {
    items.push_back(TvxDxfItem::S(0, tvxDxfNameOf(o)));
    return tvxItemsToRb(items);
  }
  // The layer comes first in an entity's own groups: nothing before it in the list names one,
  // unless the entity keeps groups of its file.
  if (code == 8 && AcDbEntity::cast(o) && o->tvxKeptGroups().empty()) {
    if (const TvxDxfSubclass* common = AcDbEntity::tvxDxfFields())
      for (const auto& f : common->fields)
        if (f.code == 8) {
          TvxAdsAngles radians;
          f.out(o, items);
          if (!items.empty() && items.front().code == 8) return tvxItemsToRb(items);
        }
  }
  *known = false;
  return nullptr;
}
