// The parts module's per-document record and its database reactor.
#include "parts_dbreactor.h"
#include "parts_docdata.h"
#include "parts_unit_fixture.h"

namespace {

using partstest::PartsUnit;

class PartsDocData : public PartsUnit {
 protected:
  void SetUp() override {
    PartsUnit::SetUp();
    Tvx_InitDatabaseReactorClass();
  }
  void TearDown() override {
    Tvx_DeleteDocDataManager();
    Tvx_DeleteDatabaseReactorClass();
    PartsUnit::TearDown();
  }
};

TEST_F(PartsDocData, FreshRecordIsEmpty) {
  CDocData* data = Tvx_CurDocData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->RunningCommand, nullptr);
  EXPECT_EQ(data->CommandDocument, nullptr);
  EXPECT_EQ(data->DatabaseReactor, nullptr);
  EXPECT_FALSE(data->Busy);
  EXPECT_FALSE(data->CopyPending);
  EXPECT_FALSE(data->CopyGroups);
  EXPECT_EQ(data->AppendWatchOn, 0);
  EXPECT_EQ(data->CommandName, L"");
  EXPECT_EQ(data->RepairedAtLoad, 0);
  EXPECT_EQ(Tvx_CurDocData(), data);
}

// One reactor per drawing however often the drawing is attached; releasing for another document
// leaves the record's reactor in place.
TEST_F(PartsDocData, ReactorAttachedOnceAndReleasedOnlyForItsDocument) {
  AcApDocument* first = acDocManager->curDocument();
  CDocData* data = Tvx_DocData(first);
  data->AttachDatabaseReactor(first);
  CTvxDatabaseReactor* reactor = data->DatabaseReactor;
  ASSERT_NE(reactor, nullptr);
  EXPECT_EQ(reactor->Database(), first->database());
  EXPECT_STREQ(reactor->isA()->name(), L"CTvxDatabaseReactor");
  EXPECT_STREQ(reactor->isA()->myParent()->name(), L"AcDbDatabaseReactor");
  data->AttachDatabaseReactor(first);
  EXPECT_EQ(data->DatabaseReactor, reactor);

  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(Tvx_DocData(second), data);
  data->ReleaseDatabaseReactor(second);
  EXPECT_EQ(data->DatabaseReactor, reactor);
  EXPECT_EQ(data->CommandDocument, first);

  data->ReleaseDatabaseReactor(first);
  EXPECT_EQ(data->DatabaseReactor, nullptr);
  EXPECT_EQ(data->CommandDocument, nullptr);
}

// A drawing closed while the record still holds its reactor: the record goes with the drawing
// and takes the reactor off first.
TEST_F(PartsDocData, ClosingTheDrawingFreesTheRecord) {
  AcApDocument* second = tvx_doc_new();
  Tvx_DocData(second)->AttachDatabaseReactor(second);
  tvx_doc_close(second);
  EXPECT_NE(Tvx_CurDocData(), nullptr);
}

}  // namespace
