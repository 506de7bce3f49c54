// A fresh drawing as the working database, and small helpers for the database tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db/db.h"
#include "test_support.h"

// Gives each test its own new drawing, made the working database before the body runs and deleted
// after it. The adding helpers open the container for write, append, then close both objects, so a
// test holds only an id and reopens the object through it.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = new AcDbDatabase(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  void TearDown() override {
    // Cleared before the delete, so the host services are not left with a pointer to a freed
    // database.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    delete db;
  }
  // Appends an entity to model space and closes it.
  AcDbObjectId add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  AcDbObjectId addLayer(const wchar_t* name, int color = 7) {
    AcDbLayerTable* t = nullptr;
    EXPECT_EQ(db->getLayerTable(t, AcDb::kForWrite), Acad::eOk);
    auto* r = new AcDbLayerTableRecord();
    r->setName(name);
    AcCmColor c;
    c.setColorIndex(static_cast<Adesk::UInt16>(color));
    r->setColor(c);
    AcDbObjectId id;
    EXPECT_EQ(t->add(id, r), Acad::eOk);
    r->close();
    t->close();
    return id;
  }
  std::string path(const std::string& name) { return tvxtest::SandboxDir() + "/" + name; }
  std::wstring wpath(const std::string& name) {
    std::string p = path(name);
    // Widens byte by byte, which gives the right characters for ASCII paths only.
    return std::wstring(p.begin(), p.end());
  }
  AcDbDatabase* db = nullptr;
};

// Counts the live entities of model space.
inline int modelSpaceCount(AcDbDatabase* db) {
  AcDbBlockTableRecord* ms = nullptr;
  // -1 marks a failed open, since 0 is a valid count for an empty model space.
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  int n = 0;
  for (; !it->done(); it->step()) ++n;
  delete it;
  ms->close();
  return n;
}
