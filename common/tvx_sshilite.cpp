#include "tvx_sshilite.h"

int Tvx_HighlightSelectionSet(const ads_name ss, int on) {
  if (on) {
    resbuf rb{};
    if (acedGetVar(L"HIGHLIGHT", &rb) == RTNORM && rb.resval.rint == 0) return 0;
  }
  Adesk::Int32 n = 0;
  if (acedSSLength(ss, &n) != RTNORM) return 0;
  int changed = 0;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
      continue;
    if ((on ? e->highlight() : e->unhighlight()) == Acad::eOk) ++changed;
    e->close();
  }
  return changed;
}

int Tvx_HighlightObject(AcDbObjectId id, int flag) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk || !entity) return 0;
  if (flag)
    entity->highlight();
  else
    entity->unhighlight();
  entity->close();
  return 1;
}
