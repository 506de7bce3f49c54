#include "tvx_objkind.h"

#include "tvx_pick.h"

int Tvx_MatchObjectKind(int mask, AcDbObjectId id) {
  if (!(mask & kTvxKindDimWhole)) return Tvx_CheckObjectKind(id, mask, nullptr, -1);
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return 0;
  bool dimension = AcDbDimension::cast(entity) != nullptr;
  entity->close();
  return dimension ? kTvxKindDimWhole : Tvx_CheckObjectKind(id, mask, nullptr, -1);
}

int Tvx_MatchObjectKindExcept(int mask, const TCHAR* ltypeName, AcDbObjectId id, int color) {
  return Tvx_CheckObjectKind(id, mask, ltypeName, color);
}

void Tvx_TransformPointAdd(const AcGeMatrix3d& m, double point[3], double x, double y, double z) {
  for (int r = 0; r < 3; ++r) {
    point[r] += m(r, 0) * x;
    point[r] += m(r, 1) * y;
    point[r] += m(r, 2) * z;
    point[r] += m(r, 3);
  }
}

void Tvx_TransformVectorAdd(const AcGeMatrix3d& m, double vector[3], double x, double y, double z) {
  for (int r = 0; r < 3; ++r) {
    vector[r] += m(r, 0) * x;
    vector[r] += m(r, 1) * y;
    vector[r] += m(r, 2) * z;
  }
}

bool Tvx_IsNumericText(CString text) {
  for (const TCHAR* p = text.GetString(); *p; ++p) {
    if (!iswdigit(*p) && *p != L'.' && *p != L'-') return false;
  }
  return true;
}
