#include "tvx_layerlock.h"

void Tvx_UnlockAllLayers(AcDbDatabase* db, AcDbObjectIdArray& unlocked) {
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectIdArray locked;
  AcDbLayerTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbLayerTableRecord* layer = nullptr;
      if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) continue;
      if (!layer->isErased() && layer->isLocked()) locked.append(layer->objectId());
      layer->close();
    }
    delete it;
  }
  table->close();
  for (AcDbObjectId id : locked) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) continue;
    layer->setIsLocked(false);
    layer->close();
    unlocked.append(id);
  }
}

void Tvx_RelockLayers(const AcDbObjectIdArray& layers) {
  for (AcDbObjectId id : layers) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) continue;
    layer->setIsLocked(true);
    layer->close();
  }
}
