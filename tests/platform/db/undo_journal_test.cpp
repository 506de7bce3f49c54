// The undo journal records what a change touched: appending to a large drawing costs the new
// entity's record, not a copy of model space's entity list, and undo, redo and new appends keep
// the drawing's entities in order.
#include <malloc.h>

#include <string>
#include <vector>

#include "db/dbents.h"
#include "db_fixture.h"

namespace {

std::vector<AcDbObjectId> LiveEntities(AcDbDatabase* db) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  ms->close();
  return ids;
}

AcDbObjectId AddInGroup(AcDbDatabase* db, double y) {
  db->tvxBeginUndoGroup(L"LINE");
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(1, y, 0));
  AcDbObjectId id;
  ms->appendAcDbEntity(id, line);
  line->close();
  ms->close();
  db->tvxEndUndoGroup();
  return id;
}

TEST_F(DbTest, AppendCommandsCostTheirChangeNotTheDrawingsSize) {
  {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    for (int i = 0; i < 40000; ++i) {
      auto* l = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
      ms->appendAcDbEntity(l);
      l->close();
    }
    ms->close();
  }
  db->tvxClearUndo();
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 200; ++i) AddInGroup(db, i);
  const std::size_t grown = mallinfo2().uordblks - before;
  // A copy of the 40,000-entry list per command would be 64 MB; the entities and their records
  // themselves take well under 1 MB.
  EXPECT_LT(grown, 4u << 20);
  EXPECT_EQ(LiveEntities(db).size(), 40200u);
}

// What the journal adds to a command that appends one entity: its records, not an image of the
// block it went into nor the look-up sets that only an open group needs.
TEST_F(DbTest, ClosedGroupsKeepOnlyTheirRecords) {
  constexpr int kCommands = 2000;
  auto cost = [&](bool undo) {
    db->tvxSetUndoctl(undo ? 1 : 0);
    db->tvxClearUndo();
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kCommands; ++i) AddInGroup(db, i);
    return static_cast<double>(mallinfo2().uordblks - before) / kCommands;
  };
  const double off = cost(false);
  const double on = cost(true);
  // About 780 bytes here (the group itself included: with undo off none is kept); keeping each
  // closed group's look-up sets made it about 960.
  EXPECT_LT(on - off, 870.0);

}

TEST_F(DbTest, UndoRedoAndNewAppendsKeepEntitiesInOrder) {
  AcDbObjectId a = AddInGroup(db, 1);
  AcDbObjectId b = AddInGroup(db, 2);
  EXPECT_EQ(LiveEntities(db), (std::vector<AcDbObjectId>{a, b}));
  db->tvxNewUndoBatch();
  ASSERT_TRUE(db->tvxUndoLastGroup());
  EXPECT_EQ(LiveEntities(db), (std::vector<AcDbObjectId>{a}));
  EXPECT_TRUE(b.isErased());
  ASSERT_TRUE(db->tvxRedo());
  EXPECT_EQ(LiveEntities(db), (std::vector<AcDbObjectId>{a, b}));
  db->tvxNewUndoBatch();
  ASSERT_TRUE(db->tvxUndoLastGroup());
  AcDbObjectId c = AddInGroup(db, 3);
  EXPECT_EQ(LiveEntities(db), (std::vector<AcDbObjectId>{a, c}));
  AcDbObject* gone = nullptr;
  EXPECT_EQ(acdbOpenObject(gone, b, AcDb::kForRead), Acad::eWasErased);
  // Undo of everything empties model space; the block's own fields come back too.
  db->tvxNewUndoBatch();
  while (db->tvxUndoLastGroup()) {
  }
  EXPECT_TRUE(LiveEntities(db).empty());
}

// A block that took an append keeps no image of its fields; when the same group (or a transaction
// inside it) then changes them, undo still puts them back and redo sets them again.
TEST_F(DbTest, ABlocksFieldsChangedAfterAnAppendComeBackWithTheAppend) {
  struct Case {
    const char* name;
    bool inTransaction;
  };
  for (const Case& c : {Case{"same group", false}, Case{"committed transaction", true}}) {
    SCOPED_TRACE(c.name);
    db->tvxClearUndo();
    const AcGePoint3d before(0, 0, 0), after(5, 6, 0);
    db->tvxBeginUndoGroup(L"TEST");
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(ms->origin(), before);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    ms->close();
    AcDbTransactionManager* tm = db->transactionManager();
    if (c.inTransaction) tm->startTransaction();
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ms->setOrigin(after);
    ms->close();
    if (c.inTransaction) tm->endTransaction();
    db->tvxEndUndoGroup();

    db->tvxNewUndoBatch();
    ASSERT_TRUE(db->tvxUndoLastGroup());
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ms->origin(), before);
    ms->close();
    EXPECT_TRUE(LiveEntities(db).empty());

    ASSERT_TRUE(db->tvxRedo());
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ms->origin(), after);
    ms->close();
    EXPECT_EQ(LiveEntities(db), (std::vector<AcDbObjectId>{id}));

    db->tvxNewUndoBatch();
    ASSERT_TRUE(db->tvxUndoLastGroup());  // back to the start for the next case
  }
}

// A transaction appends, one inside it changes the block's fields and commits: aborting the outer
// one leaves both as before.
TEST_F(DbTest, AnAbortedTransactionTakesBackTheAppendAndTheInnerOnesBlockFields) {
  AcDbTransactionManager* tm = db->transactionManager();
  tm->startTransaction();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ASSERT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
  line->close();
  ms->close();
  tm->startTransaction();
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->setOrigin(AcGePoint3d(7, 8, 0));
  ms->close();
  tm->endTransaction();
  tm->abortTransaction();
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ms->origin(), AcGePoint3d(0, 0, 0));
  ms->close();
  EXPECT_TRUE(LiveEntities(db).empty());
}

// A block added to the table is journaled as its own append: a command that makes a block (a
// dimension, a balloon) costs that block, not a copy of the whole table.
TEST_F(DbTest, AddingBlocksCostsTheBlockNotTheTable) {
  auto addBlock = [&](const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbBlockTableRecord();
    rec->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, rec), Acad::eOk);
    rec->close();
    table->close();
    return id;
  };
  db->tvxSetUndoctl(0);
  for (int i = 0; i < 5000; ++i) addBlock((L"B" + std::to_wstring(i)).c_str());
  db->tvxSetUndoctl(5);
  db->tvxClearUndo();
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 200; ++i) {
    db->tvxBeginUndoGroup(L"DIM");
    addBlock(L"*D");
    db->tvxEndUndoGroup();
  }
  const std::size_t grown = mallinfo2().uordblks - before;
  // A copy of the 5,000-record table per command would be well over 50 MB.
  EXPECT_LT(grown, 4u << 20);
}

// Undo takes a block added to a table back (it is neither found by name nor listed) and redo puts
// it back; a rename in the same group comes back with it.
TEST_F(DbTest, UndoAndRedoOfATablesNewRecord) {
  auto find = [&](const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    table->getAt(name, id);
    table->close();
    return id;
  };
  auto listed = [&](AcDbObjectId id) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    bool found = false;
    for (; !it->done(); it->step()) {
      AcDbObjectId r;
      it->getRecordId(r);
      found = found || r == id;
    }
    delete it;
    table->close();
    return found;
  };
  for (bool rename : {false, true}) {
    SCOPED_TRACE(rename ? "added and renamed" : "added");
    db->tvxClearUndo();
    db->tvxBeginUndoGroup(L"BLOCK");
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbBlockTableRecord();
    rec->setName(L"PART");
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, rec), Acad::eOk);
    table->close();
    if (rename) ASSERT_EQ(rec->setName(L"RENAMED"), Acad::eOk);
    rec->close();
    db->tvxEndUndoGroup();
    const wchar_t* name = rename ? L"RENAMED" : L"PART";
    ASSERT_EQ(find(name), id);

    db->tvxNewUndoBatch();
    ASSERT_TRUE(db->tvxUndoLastGroup());
    EXPECT_TRUE(find(name).isNull());
    EXPECT_TRUE(find(L"PART").isNull());
    EXPECT_FALSE(listed(id));

    ASSERT_TRUE(db->tvxRedo());
    EXPECT_EQ(find(name), id);
    EXPECT_TRUE(listed(id));

    db->tvxNewUndoBatch();
    ASSERT_TRUE(db->tvxUndoLastGroup());  // back to the start for the next case
  }
}

}  // namespace
