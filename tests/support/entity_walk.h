// The entities of a block of a drawing (the current one, another database or a saved file), for
// the tests that look at what a command drew.
#pragma once

#include <string>

#include "host.h"

namespace tvxtest {

// Calls `use` with every entity of the block record, open for read, in drawing order.
template <class F>
void ForEachEntityOfBlock(AcDbObjectId blockId, F&& use) {
  AcDbBlockTableRecord* block = nullptr;
  if (blockId.isNull() || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  block->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    use(e);
    e->close();
  }
  delete it;
  block->close();
}

// The same for a space of the current drawing (model space by default).
template <class F>
void ForEachEntity(F&& use, AcDbObjectId spaceId = AcDbObjectId()) {
  AcDbDatabase* db = acDocManager->curDocument()->database();
  ForEachEntityOfBlock(spaceId.isNull() ? db->modelSpaceId() : spaceId, use);
}

// The same for a block of a database by its name (model space by default).
template <class F>
void ForEachEntity(AcDbDatabase* db, F&& use, const wchar_t* block = ACDB_MODEL_SPACE) {
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId id;
  Acad::ErrorStatus es = table->getAt(block, id);
  table->close();
  if (es == Acad::eOk) ForEachEntityOfBlock(id, use);
}

// The same for the model space of a saved drawing (its path as UTF-8); nothing when it cannot be read.
template <class F>
void ForEachEntity(const std::string& path, F&& use) {
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return;
  ForEachEntity(&db, use);
}

}  // namespace tvxtest
