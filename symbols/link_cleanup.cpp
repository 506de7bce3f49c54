#include "link_cleanup.h"

#include <algorithm>
#include <utility>

#include "tvx_numeric.h"

namespace {

constexpr TCHAR kBlockRep[] = L"AcDbBlockRepETag";

// The applications whose links each kind carries, every entity's block-representation tag first;
// only the first kind that matches applies.
std::vector<const TCHAR*> AppsOf(const AcDbEntity* e) {
  std::vector<const TCHAR*> apps{kBlockRep};
  if (AcDbText::cast(e) || AcDbMText::cast(e)) {
    apps.push_back(L"TVXLEADERCHILD");
    apps.push_back(L"TvxGaiji");
  } else if (AcDbLeader::cast(e)) {
    apps.push_back(L"TVXLEADER");
  } else if (AcDbLine::cast(e)) {
    apps.push_back(L"TVXLEADERCHILD");
    apps.push_back(L"TVX_MEN_XD");
  } else if (AcDbArc::cast(e)) {
    apps.push_back(L"TVX_MEN_XD");
  } else if (AcDbDimension::cast(e)) {
    apps.push_back(L"TVX_PAR_XD");
  } else if (AcDbBlockReference::cast(e)) {
    apps.push_back(L"TvxGaiji");
  }
  return apps;
}

bool InWorkSet(AcDbObjectId id) {
  return acapLongTransactionManagerPtr()->workSetHas(acDocManager->curDocument(), id);
}

bool LongTransactionActive() {
  return !acapLongTransactionManagerPtr()->currentLongTransactionFor(acDocManager->curDocument()).isNull();
}

// One handle of a link: broken when it names nothing, an erased object, an object of another block
// or, during a reference edit, one outside the work set. An object that does not open for another
// reason counts as linked.
bool IsBroken(const AcDbEntity* entity, const TCHAR* handle) {
  AcDbObjectId target;
  if (!Tvx_HandleToId(handle, target) || target.isNull()) return true;
  if (target == entity->objectId()) return false;
  AcDbObject* object = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(object, target, AcDb::kForRead);
  if (es == Acad::eWasErased) return true;
  if (es != Acad::eOk) return false;
  bool otherBlock = object->ownerId() != entity->ownerId();
  object->close();
  if (otherBlock) return true;
  return LongTransactionActive() && !InWorkSet(target);
}

}  // namespace

void Tvx_CollectBrokenLinks(const AcDbEntity* entity, const TCHAR* appName, std::vector<AcDbObjectId>& collection) {
  resbuf* data = entity->xData(appName);
  if (!data) return;
  bool broken = _wcsicmp(appName, kBlockRep) == 0;
  for (resbuf* rb = data; rb && !broken; rb = rb->rbnext)
    if (rb->restype == 1005 && rb->resval.rstring && wcscmp(rb->resval.rstring, L"0") != 0)
      broken = IsBroken(entity, rb->resval.rstring);
  acutRelRb(data);
  AcDbObjectId id = entity->objectId();
  if (broken && std::find(collection.begin(), collection.end(), id) == collection.end()) collection.push_back(id);
}

void Tvx_CleanLinks(const TCHAR* blockName, bool workSetOnly) {
  AcApDocument* doc = acDocManager->curDocument();
  if (!doc || acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* record = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
    acDocManager->unlockDocument(doc);
    return;
  }
  Acad::ErrorStatus es = table->getAt(blockName, record, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) {
    acDocManager->unlockDocument(doc);
    return;
  }
  // Per application, in the order met, the entities whose data of it goes.
  std::vector<std::pair<CString, std::vector<AcDbObjectId>>> broken;
  std::vector<AcDbObjectId> points;
  auto collectionOf = [&](const TCHAR* app) -> std::vector<AcDbObjectId>& {
    for (auto& entry : broken)
      if (entry.first == app) return entry.second;
    broken.emplace_back(app, std::vector<AcDbObjectId>());
    return broken.back().second;
  };
  AcDbBlockTableRecordIterator* it = nullptr;
  record->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    if (!workSetOnly || InWorkSet(entity->objectId())) {
      for (const TCHAR* app : AppsOf(entity)) Tvx_CollectBrokenLinks(entity, app, collectionOf(app));
      if (AcDbPoint::cast(entity) && entity->visibility() == AcDb::kInvisible) points.push_back(entity->objectId());
    }
    entity->close();
  }
  delete it;
  record->close();

  for (auto& entry : broken)
    for (AcDbObjectId id : entry.second) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
      resbuf* bare = acutBuildList(1001, static_cast<const TCHAR*>(entry.first), RTNONE);
      entity->setXData(bare);
      acutRelRb(bare);
      entity->close();
    }
  // Invisible points are construction aids of the edit: they go for good, U does not bring them back.
  for (AcDbObjectId id : points) {
    AcDbEntity* point = nullptr;
    if (acdbOpenObject(point, id, AcDb::kForWrite) != Acad::eOk) continue;
    point->disableUndoRecording(true);
    point->erase();
    point->close();
  }
  acDocManager->unlockDocument(doc);
}
