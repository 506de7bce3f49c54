// A started host with one drawing; helpers to add entities, symbol-table records and registered
// applications, and to load the file-module double.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common.h"
#include "test_support.h"

namespace entitiestest {

// TVX_TESTBIN_DIR wins when it is set and not empty. Otherwise the path is built from the parent
// of BinDir(), so a BinDir() of /b/bin gives /b/testbin/common_entities.
inline std::string DoublesDir() {
  const char* testbin = std::getenv("TVX_TESTBIN_DIR");
  if (testbin && *testbin) return std::string(testbin) + "/common_entities";
  return std::filesystem::path(tvxtest::BinDir()).parent_path().string() + "/testbin/common_entities";
}

class EntitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }

  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }

  // Appends a new entity to model space and closes both it and the block table record, so callers
  // keep the id and must reopen the entity to touch it. Properties are therefore set before the
  // call. The checks are EXPECT because a gtest ASSERT cannot be used in a function that returns a
  // value.
  static AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  static AcDbObjectId AddLine() { return Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))); }

  // The id keeps its value after the erase, which lets tests pass the id of an erased object. A
  // failed ASSERT here leaves this helper but not the calling test.
  static void Erase(AcDbObjectId id) {
    AcDbObject* o = nullptr;
    ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForWrite), Acad::eOk);
    o->erase();
    o->close();
  }

  // Extended data can be attached only under a registered application name. The has() test lets a
  // name be registered twice without a failing add().
  static void RegApp(const wchar_t* name) {
    AcDbRegAppTable* table = nullptr;
    ASSERT_EQ(Db()->getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
    if (!table->has(name)) {
      auto* record = new AcDbRegAppTableRecord;
      record->setName(name);
      ASSERT_EQ(table->add(record), Acad::eOk);
      record->close();
    }
    table->close();
  }

  // A line type record without dashes, and a layer with that line type and a colour.
  static void AddLayer(const wchar_t* layer, const wchar_t* ltype, int color) {
    AcDbLinetypeTable* lt = nullptr;
    ASSERT_EQ(Db()->getLinetypeTable(lt, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId ltId;
    // Either getAt() or add() fills ltId, so the layer below gets a valid line type whether or not
    // the record existed.
    if (lt->getAt(ltype, ltId) != Acad::eOk) {
      auto* record = new AcDbLinetypeTableRecord;
      record->setName(ltype);
      ASSERT_EQ(lt->add(ltId, record), Acad::eOk);
      record->close();
    }
    lt->close();
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(Db()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbLayerTableRecord;
    record->setName(layer);
    record->setLinetypeObjectId(ltId);
    AcCmColor c;
    c.setColorIndex(static_cast<Adesk::UInt16>(color));
    record->setColor(c);
    ASSERT_EQ(layers->add(record), Acad::eOk);
    record->close();
    layers->close();
  }

  // The caller owns the returned list and frees it with acutRelRb. A null result means either that
  // the object did not open or that it holds no data for the application.
  static resbuf* XData(AcDbObjectId id, const wchar_t* app) {
    AcDbObject* o = nullptr;
    if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    resbuf* rb = o->xData(app);
    o->close();
    return rb;
  }

  // Reading also clears, so each check sees just the messages printed since the previous one.
  static std::wstring TakeTranscript() {
    std::wstring t = tvx_transcript();
    tvx_transcript_clear();
    return t;
  }
};

}  // namespace entitiestest
