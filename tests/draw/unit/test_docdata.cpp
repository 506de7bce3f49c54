// The drawing module's per-document record: the append watch fed by the database reactor and the
// host-command cancel watch.
#include <gtest/gtest.h>

#include "draw_docdata.h"
#include "test_support.h"

namespace {

class DocDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    Tvx_CreateDocDataManager();
    data_ = Tvx_DocData();
    ASSERT_NE(data_, nullptr);
    data_->AttachDatabaseReactor(acDocManager->curDocument());
  }
  void TearDown() override {
    Tvx_DeleteDocDataManager();
    tvx_app_quit();
  }
  static AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, acDocManager->curDocument()->database()->modelSpaceId(), AcDb::kForWrite),
              Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }

  CDocData* data_ = nullptr;
};

TEST_F(DocDataTest, AppendWatchCollectsTheListedClassesWhateverTheirCase) {
  struct Row {
    const char* name;
    std::vector<const wchar_t*> classes;
    bool line, circle;  // collected
  } rows[] = {
      {"empty list: everything", {}, true, true},
      {"one class, other case", {L"acdbcircle"}, false, true},
      {"a class nothing has", {L"AcDbTable"}, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CStringArray names;
    for (const wchar_t* n : r.classes) names.Add(n);
    Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));  // before the watch
    data_->StartAppendWatch(names);
    AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2));
    AcDbObjectIdArray ids;
    ids.append(AcDbObjectId());  // the caller's ids stay in front
    data_->EndAppendWatch(ids);
    AcDbObjectIdArray expected;
    expected.append(AcDbObjectId());
    if (r.line) expected.append(line);
    if (r.circle) expected.append(circle);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(data_->m_pIds, nullptr);
    // Off again: later appends are not collected.
    Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbObjectIdArray after;
    data_->EndAppendWatch(after);
    EXPECT_TRUE(after.isEmpty());
  }
}

TEST_F(DocDataTest, CancelCountsOnlyWhileAHostCommandIsWatched) {
  data_->OnCommandCancelled();
  EXPECT_FALSE(data_->IsHostCommandCancelled());
  data_->BeginHostCommand();
  data_->OnCommandCancelled();
  EXPECT_TRUE(data_->IsHostCommandCancelled());
  data_->EndHostCommand();
  EXPECT_TRUE(data_->IsHostCommandCancelled());  // readable until the next begin
  data_->BeginHostCommand();
  EXPECT_FALSE(data_->IsHostCommandCancelled());
  data_->EndHostCommand();
}

TEST_F(DocDataTest, DatabaseReactorIsMadeOnceAndOnlyItsDocumentDetachesIt) {
  CTvxDatabaseReactor* first = data_->m_pDbReactor;
  ASSERT_NE(first, nullptr);
  data_->AttachDatabaseReactor(acDocManager->curDocument());
  EXPECT_EQ(data_->m_pDbReactor, first);
  data_->DetachDatabaseReactor(reinterpret_cast<AcApDocument*>(0x1));
  EXPECT_EQ(data_->m_pDbReactor, first);
  data_->DetachDatabaseReactor(acDocManager->curDocument());
  EXPECT_EQ(data_->m_pDbReactor, nullptr);
  EXPECT_EQ(data_->m_pDoc, nullptr);
}

}  // namespace
