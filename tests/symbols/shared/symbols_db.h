// Drawings built in the test process for the symbols module's tests: entities appended to a space,
// registered applications, extended data and handles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace symtest {

inline AcDbDatabase* Db() {
  return acdbHostApplicationServices()->workingDatabase();
}

inline void RegApp(const wchar_t* name, AcDbDatabase* db = Db()) {
  AcDbRegAppTable* table = nullptr;
  db->getRegAppTable(table, AcDb::kForWrite);
  if (!table->has(name)) {
    auto* record = new AcDbRegAppTableRecord();
    record->setName(name);
    AcDbObjectId id;
    table->add(id, record);
    record->close();
  }
  table->close();
}

// Appends with the database's defaults to the space (model space when null).
inline AcDbObjectId Append(AcDbEntity* e, AcDbObjectId space = AcDbObjectId::kNull, AcDbDatabase* db = Db()) {
  AcDbBlockTableRecord* owner = nullptr;
  EXPECT_EQ(acdbOpenObject(owner, space.isNull() ? db->modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  e->setDatabaseDefaults(db);
  owner->appendAcDbEntity(id, e);
  e->close();
  owner->close();
  return id;
}

// A block holding one circle.
inline AcDbObjectId AddBlock(const wchar_t* name, AcDbDatabase* db = Db()) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, block), Acad::eOk) << tvx_to_utf8(name);
  table->close();
  block->close();
  Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), id, db);
  return id;
}

// Registers the application named by the list's head, sets the list on the object, frees it.
inline void SetXData(AcDbObjectId id, resbuf* data) {
  RegApp(data->resval.rstring, id.database());
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(object->setXData(data), Acad::eOk);
  object->close();
  acutRelRb(data);
}

inline std::wstring HandleOf(AcDbObjectId id) {
  ACHAR text[32] = L"";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

}  // namespace symtest
