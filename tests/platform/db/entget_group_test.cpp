// A group told without the whole list is the list's own first group of that code, for every kind
// of entity the platform reads (the library drawings of librecad-data: inserts with attributes,
// dimensions, hatches, polylines and their vertices, texts, entities of kinds kept as their
// groups), and a group it cannot tell that way is left to the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/db.h"
#include "db/entget_group.h"
#include "../dxf_corpus/corpus_helpers.h"

namespace {

// The first group `code` of a list as text ("" when absent).
std::wstring FirstOf(const resbuf* list, int code) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code && rb->resval.rstring) return rb->resval.rstring;
  return L"";
}

// Every entity of every block, attributes and vertices included.
std::vector<AcDbObjectId> Entities(AcDbDatabase* db) {
  std::vector<AcDbObjectId> out;
  AcDbBlockTable* bt = nullptr;
  if (db->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableIterator* it = nullptr;
  bt->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbBlockTableRecord* rec = nullptr;
    if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
    for (AcDbObjectId id : rec->tvxEntities()) {
      out.push_back(id);
      AcDbEntity* e = nullptr;
      if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* ref = AcDbBlockReference::cast(e))
        if (AcDbObjectIterator* ai = ref->attributeIterator()) {
          for (; !ai->done(); ai->step()) out.push_back(ai->objectId());
          delete ai;
        }
      if (auto* pl = AcDb2dPolyline::cast(e))
        if (AcDbObjectIterator* vi = pl->vertexIterator()) {
          for (; !vi->done(); vi->step()) out.push_back(vi->objectId());
          delete vi;
        }
      e->close();
    }
    rec->close();
  }
  delete it;
  bt->close();
  return out;
}

TEST(EntGetGroup, TheTypeAndTheLayerAreTheListsOwn) {
  std::vector<std::string> files = corpus::librecadFiles();
  if (files.empty()) GTEST_SKIP() << "librecad-data is not installed";
  int told = 0;
  for (size_t k = 0; k < files.size(); k += 7) {  // a seventh of the library: every kind it has
    SCOPED_TRACE(files[k]);
    AcDbDatabase db(false, true);
    if (db.readDwgFile(corpus::widen(files[k]).c_str()) != Acad::eOk) continue;
    for (AcDbObjectId id : Entities(&db)) {
      ads_name n;
      ASSERT_EQ(acdbGetAdsName(n, id), Acad::eOk);
      resbuf* list = acdbEntGet(n);
      ASSERT_EQ(tvxEntHasList(n), list != nullptr);
      for (int code : {0, 8}) {
        bool known = false;
        resbuf* one = tvxEntGetGroup(n, code, &known);
        if (!known) {
          EXPECT_EQ(one, nullptr);
          continue;
        }
        ++told;
        EXPECT_EQ(one ? std::wstring(one->resval.rstring) : L"", FirstOf(list, code)) << code;
        if (one) EXPECT_EQ(one->rbnext, nullptr);
        acutRelRb(one);
      }
      acutRelRb(list);
    }
  }
  EXPECT_GT(told, 1000);
  // Any other group needs the list.
  AcDbDatabase db(true, true);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ASSERT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  ads_name n;
  acdbGetAdsName(n, id);
  for (int code : {10, 62, 6, 5}) {
    bool known = true;
    EXPECT_EQ(tvxEntGetGroup(n, code, &known), nullptr);
    EXPECT_FALSE(known) << code;
  }
}

}  // namespace
