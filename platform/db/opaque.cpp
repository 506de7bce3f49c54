// Records of kinds the platform does not model.
#include "db/dbopaque.h"

#include "db/dbents.h"
#include "db/internal.h"

// Registered without a DXF name: readers never make them by name, only for a kind they do not know.
TVX_DB_DEFINE_MEMBERS(TvxOpaqueEntity, AcDbEntity, L"", TVX_NEW(TvxOpaqueEntity))
const TvxDxfSubclass* TvxOpaqueEntity::tvxDxfFields() {
  return nullptr;
}
TVX_DB_DEFINE_MEMBERS(TvxOpaqueObject, AcDbObject, L"", TVX_NEW(TvxOpaqueObject))
const TvxDxfSubclass* TvxOpaqueObject::tvxDxfFields() {
  return nullptr;
}

bool tvxIsOpaqueRecord(const AcDbObject* o) {
  // Kept kinds have no subclasses (see tvxDxfNameOf): their class alone tells them.
  if (!o) return false;
  AcRxClass* cls = o->isA();
  return cls == TvxOpaqueEntity::desc() || cls == TvxOpaqueObject::desc();
}

const wchar_t* tvxDxfNameOf(const AcDbObject* o) {
  if (!o) return L"";
  // Kept kinds have no subclasses: their class alone tells them (asked for every object of a save).
  AcRxClass* cls = o->isA();
  if (cls == TvxOpaqueEntity::desc()) return static_cast<const TvxOpaqueEntity*>(o)->tvxTypeName().c_str();
  if (cls == TvxOpaqueObject::desc()) return static_cast<const TvxOpaqueObject*>(o)->tvxTypeName().c_str();
  if (AcDb3dPolyline::cast(o)) return L"POLYLINE";
  const wchar_t* n = o->isA()->dxfName();
  return n ? n : L"";
}
