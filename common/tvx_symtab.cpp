#include "tvx_symtab.h"

#include <cwchar>

#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "tvx_settings.h"
#include "win/colorhls.h"

namespace {

template <class Table>
Acad::ErrorStatus FindRecord(AcDbObjectId& id, const TCHAR* name, AcDbDatabase* db,
                             Acad::ErrorStatus (AcDbDatabase::*open)(Table*&, AcDb::OpenMode)) {
  id.setNull();
  if (!db) return Acad::eNullObjectPointer;
  Table* table = nullptr;
  Acad::ErrorStatus es = (db->*open)(table, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  es = table->getAt(name, id);
  table->close();
  return es;
}

template <class Table, class Iterator, class Record>
std::vector<CString> RecordNames(AcDbDatabase* db, Acad::ErrorStatus (AcDbDatabase::*open)(Table*&, AcDb::OpenMode)) {
  std::vector<CString> names;
  Table* table = nullptr;
  if (!db || (db->*open)(table, AcDb::kForRead) != Acad::eOk) return names;
  Iterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    Record* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    if (record->getName(name) == Acad::eOk && name && *name) names.emplace_back(name);
    record->close();
  }
  delete it;
  table->close();
  return names;
}

}  // namespace

std::vector<CString> Tvx_TextStyleNames(AcDbDatabase* db) {
  return RecordNames<AcDbTextStyleTable, AcDbTextStyleTableIterator, AcDbTextStyleTableRecord>(
      db, &AcDbDatabase::getTextStyleTable);
}

std::vector<CString> Tvx_DimStyleNames(AcDbDatabase* db) {
  return RecordNames<AcDbDimStyleTable, AcDbDimStyleTableIterator, AcDbDimStyleTableRecord>(
      db, &AcDbDatabase::getDimStyleTable);
}

Acad::ErrorStatus Tvx_FindLayerId(AcDbObjectId& id, const TCHAR* name, AcDbDatabase* db) {
  return FindRecord<AcDbLayerTable>(id, name, db, &AcDbDatabase::getLayerTable);
}

Acad::ErrorStatus Tvx_FindLinetypeId(AcDbObjectId& id, const TCHAR* name, AcDbDatabase* db) {
  return FindRecord<AcDbLinetypeTable>(id, name, db, &AcDbDatabase::getLinetypeTable);
}

Acad::ErrorStatus Tvx_GetRecordName(ACHAR*& name, AcDbObjectId recordId) {
  name = nullptr;
  AcDbSymbolTableRecord* record = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(record, recordId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  es = record->getName(name);
  record->close();
  return es;
}

void Tvx_GetGhostColor(AcCmColor& colour) {
  TCHAR text[64];
  int percent = -1;
  if (acedGetEnv(L"Background", text, 64) == RTNORM) {
    WORD hue = 0, lightness = 0, saturation = 0;
    ColorRGBToHLS(static_cast<COLORREF>(std::wcstoul(text, nullptr, 10)), &hue, &lightness, &saturation);
    percent = static_cast<int>(lightness * 100.0 / 240.0 + 0.5);
  }
  if (percent - 27 >= 0)
    colour.setRGB(188, 188, 188);
  else
    colour.setRGB(51, 51, 51);
}

bool Tvx_SymbolTableHas(const AcDbSymbolTable* table, const TCHAR* name) {
  return table && name && table->has(name);
}

AcDbObjectId Tvx_AddToModelSpace(AcDbEntity* entity) {
  AcDbObjectId id;
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete entity;
    return id;
  }
  if (space->appendAcDbEntity(id, entity) == Acad::eOk)
    entity->close();
  else
    delete entity;
  space->close();
  return id;
}
