// The entities of a space of the current drawing, for the tests that run inside the host.
#pragma once

#include "host.h"

namespace tvxtest {

// Calls `use` with every entity of the space (model space by default), open for read.
template <class F>
void ForEachEntity(F&& use, AcDbObjectId spaceId = AcDbObjectId()) {
  AcDbDatabase* db = acDocManager->curDocument()->database();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, spaceId.isNull() ? db->modelSpaceId() : spaceId, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    use(e);
    e->close();
  }
  delete it;
  space->close();
}

}  // namespace tvxtest
