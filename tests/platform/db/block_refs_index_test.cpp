// A block's references, as getBlockReferenceIds answers them from the database's index, through
// every change that gives, takes or moves a reference: append, erase, undo, redo, block change,
// copy, insert of a file and a file read. Each state is also checked against a walk of every
// block's entities.
#include <algorithm>
#include <map>
#include <vector>

#include "db_fixture.h"

namespace {

using Ids = std::vector<AcDbObjectId>;

// Asks the index for the live references of a block, or for the erased ones. The order is left as
// the database gives it, because some tests check it. A block that cannot be opened gives an empty
// list.
Ids Refs(AcDbObjectId block, bool erased = false) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectIdArray ids;
  if (erased)
    rec->getErasedBlockReferenceIds(ids);
  else
    rec->getBlockReferenceIds(ids);
  rec->close();
  return Ids(ids.begin(), ids.end());
}

AcDbObjectId Block(AcDbDatabase* db, const wchar_t* name) {
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForRead);
  AcDbObjectId id;
  bt->getAt(name, id);
  bt->close();
  return id;
}

// Every live reference of every block, found by reading the blocks' contents.
std::map<AcDbObjectId, Ids> Walk(AcDbDatabase* db) {
  std::map<AcDbObjectId, Ids> out;
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForRead);
  AcDbBlockTableIterator* blocks = nullptr;
  bt->newIterator(blocks);
  for (; !blocks->done(); blocks->step()) {
    AcDbObjectId blockId;
    blocks->getRecordId(blockId);
    // Naming the key creates an empty entry, so a block without references is compared too and a
    // stale reference in its index shows up.
    out[blockId];
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, blockId, AcDb::kForRead) != Acad::eOk) continue;
    AcDbBlockTableRecordIterator* it = nullptr;
    rec->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      // The reference is filed under the block it refers to, not under the block that contains it.
      // One that refers to no block lands under the null id, which the comparison skips.
      if (auto* ref = AcDbBlockReference::cast(e)) out[ref->blockTableRecord()].push_back(e->objectId());
      e->close();
    }
    // Iterators are allocated for the caller, who deletes them.
    delete it;
    rec->close();
  }
  delete blocks;
  bt->close();
  return out;
}

void ExpectIndexMatchesWalk(AcDbDatabase* db) {
  for (auto& [block, walked] : Walk(db)) {
    if (block.isNull()) continue;
    Ids indexed = Refs(block);
    // The walk collects references block by block while the index has an order of its own, so both
    // are sorted by handle and only membership is compared. Order is checked by the tests that
    // expect exact lists.
    std::sort(indexed.begin(), indexed.end(), [](AcDbObjectId a, AcDbObjectId b) { return a.handle().value() < b.handle().value(); });
    std::sort(walked.begin(), walked.end(), [](AcDbObjectId a, AcDbObjectId b) { return a.handle().value() < b.handle().value(); });
    EXPECT_EQ(indexed, walked) << "block " << block.handle().value();
  }
}

class BlockRefsIndexTest : public DbTest {
 protected:
  AcDbObjectId newBlock(AcDbDatabase* d, const wchar_t* name) {
    AcDbBlockTable* bt = nullptr;
    EXPECT_EQ(d->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbBlockTableRecord();
    rec->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(bt->add(id, rec), Acad::eOk);
    rec->appendAcDbEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    rec->close();
    bt->close();
    return id;
  }
  // The reference goes into the fixture's own drawing through add; x only sets apart references to
  // the same block.
  AcDbObjectId ref(AcDbObjectId block, double x = 0) { return add(new AcDbBlockReference(AcGePoint3d(x, 0, 0), block)); }
  void erase(AcDbObjectId id, bool erasing = true) {
    AcDbEntity* e = nullptr;
    // The last argument lets an erased object be opened, without which erase(id, false) could not
    // bring one back.
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite, true), Acad::eOk);
    ASSERT_EQ(e->erase(erasing), Acad::eOk);
    e->close();
  }
  void setBlock(AcDbObjectId id, AcDbObjectId block) {
    AcDbBlockReference* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
    r->setBlockTableRecord(block);
    r->close();
  }
};

TEST_F(BlockRefsIndexTest, AppendEraseUndoAndRedoKeepTheReferencesInCreationOrder) {
  AcDbObjectId b = newBlock(db, L"B");
  // What happens between begin and end is undone and redone as one step, so both appends go and
  // return together.
  db->tvxBeginUndoGroup(L"INSERT");
  AcDbObjectId r1 = ref(b, 1), r2 = ref(b, 2);
  db->tvxEndUndoGroup();
  EXPECT_EQ(Refs(b), (Ids{r1, r2}));

  db->tvxBeginUndoGroup(L"ERASE");
  erase(r1);
  EXPECT_EQ(Refs(b), (Ids{r2}));
  EXPECT_EQ(Refs(b, true), (Ids{r1}));
  ExpectIndexMatchesWalk(db);
  erase(r1, false);  // un-erased
  // The restored reference returns to its place before r2 and is not appended at the end.
  EXPECT_EQ(Refs(b), (Ids{r1, r2}));
  EXPECT_TRUE(Refs(b, true).empty());
  db->tvxEndUndoGroup();

  // This group erased r1 and restored it, so undoing it leaves both references live; the next undo
  // reaches the INSERT group.
  ASSERT_TRUE(db->tvxUndoLastGroup());
  ExpectIndexMatchesWalk(db);
  ASSERT_TRUE(db->tvxUndoLastGroup());  // the appends taken back
  EXPECT_TRUE(Refs(b).empty());
  ExpectIndexMatchesWalk(db);
  // One redo brings back the INSERT group alone, which is enough for both references to be listed
  // again in their first order.
  ASSERT_TRUE(db->tvxRedo());
  EXPECT_EQ(Refs(b), (Ids{r1, r2}));
  ExpectIndexMatchesWalk(db);
}

TEST_F(BlockRefsIndexTest, AReferenceMovedToAnotherBlockIsListedThereAndComesBackOnUndo) {
  AcDbObjectId b = newBlock(db, L"B"), c = newBlock(db, L"C");
  AcDbObjectId r1 = ref(b), r2 = ref(b);
  db->tvxBeginUndoGroup(L"BLOCKREPLACE");
  setBlock(r1, c);
  db->tvxEndUndoGroup();
  EXPECT_EQ(Refs(b), (Ids{r2}));
  EXPECT_EQ(Refs(c), (Ids{r1}));
  ASSERT_TRUE(db->tvxUndoLastGroup());
  // After the undo r1 stands before r2 again, although it left the list and came back later.
  EXPECT_EQ(Refs(b), (Ids{r1, r2}));
  EXPECT_TRUE(Refs(c).empty());
  ASSERT_TRUE(db->tvxRedo());
  EXPECT_EQ(Refs(c), (Ids{r1}));
  ExpectIndexMatchesWalk(db);
}

TEST_F(BlockRefsIndexTest, CopiesOfReferencesAndOfBlocksHoldingThemAreListed) {
  AcDbObjectId inner = newBlock(db, L"INNER");
  AcDbObjectId r = ref(inner);
  AcDbObjectIdArray ids;
  ids.append(r);
  AcDbIdMapping map;
  ASSERT_EQ(db->deepCloneObjects(ids, db->modelSpaceId(), map), Acad::eOk);
  // The pair carries the source id as its key; compute fills in the id of the copy.
  AcDbIdPair pair(r, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(pair));
  EXPECT_EQ(Refs(inner), (Ids{r, pair.value()}));

  // A copy of the drawing into a block of another drawing, and that drawing inserted back.
  AcDbDatabase* out = nullptr;
  ASSERT_EQ(db->wblock(out), Acad::eOk);
  AcDbObjectId outInner = Block(out, L"INNER");
  EXPECT_EQ(Refs(outInner).size(), 2u);
  // The copied references must belong to the new drawing; an id still pointing into the source
  // would be counted just the same.
  for (AcDbObjectId id : Refs(outInner)) EXPECT_EQ(id.database(), out);
  AcDbObjectId partBlock;
  ASSERT_EQ(db->insert(partBlock, L"PART", out), Acad::eOk);
  // The source drawing is deleted before the counting, so the inserted references have to stand
  // without it.
  delete out;
  EXPECT_EQ(Refs(inner).size(), 4u);  // two in model space, two inside PART
  ExpectIndexMatchesWalk(db);
}

TEST_F(BlockRefsIndexTest, ADrawingReadFromItsFileListsItsLiveReferences) {
  AcDbObjectId b = newBlock(db, L"B");
  ref(b, 1);
  // Three references are made and one is erased before saving, so two should come back from the
  // file.
  erase(ref(b, 2));
  ref(b, 3);
  ASSERT_EQ(db->saveAs(wpath("refs.dxf").c_str()), Acad::eOk);

  // Built without default contents, because readDwgFile supplies them.
  AcDbDatabase other(false, true);
  ASSERT_EQ(other.readDwgFile(wpath("refs.dxf").c_str()), Acad::eOk);
  Ids refs = Refs(Block(&other, L"B"));
  ASSERT_EQ(refs.size(), 2u);
  for (AcDbObjectId id : refs) EXPECT_EQ(id.database(), &other);
  ExpectIndexMatchesWalk(&other);

  // Inserting the file's drawing brings its references along under this drawing's block.
  ASSERT_EQ(db->insert(AcGeMatrix3d::kIdentity, &other), Acad::eOk);
  // The two live references here and the two from the file add up to four under this drawing's B;
  // the erased one is not counted.
  EXPECT_EQ(Refs(b).size(), 4u);
  ExpectIndexMatchesWalk(db);
}

}  // namespace
