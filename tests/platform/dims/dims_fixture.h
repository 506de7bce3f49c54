// A new drawing in the editor, a scripted event stream and helpers to read the dimensions made.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/ed.h"
#include "test_support.h"

class DimTest : public ::testing::Test {
 public:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
  }
  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }
  // Runs a script at the command prompt; the stream may end inside a command (it is then cancelled).
  static void Run(const wchar_t* script) {
    tvx_events_clear();
    tvx_events_push(script);
    tvx_command_loop(false);
  }
  static AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  // The model-space dimensions in creation order.
  static std::vector<AcDbObjectId> Dims(AcDbDatabase* db = nullptr) {
    if (!db) db = Db();
    std::vector<AcDbObjectId> out;
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    for (AcDbObjectId id : ms->tvxEntities()) {
      AcDbDimension* d = nullptr;
      if (acdbOpenObject(d, id, AcDb::kForRead) == Acad::eOk) {
        out.push_back(id);
        d->close();
      }
    }
    ms->close();
    return out;
  }
  static std::wstring Transcript() { return tvx_transcript(); }
  static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
};

inline void ExpectPoint(const AcGePoint3d& p, double x, double y, const char* what = "") {
  EXPECT_NEAR(p.x, x, 1e-6) << what;
  EXPECT_NEAR(p.y, y, 1e-6) << what;
}
