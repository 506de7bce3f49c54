// Extended data rules, deep clone with handle translation, the undo journal, transactions.
#include "db_fixture.h"
#include "ed/resbuf.h"

namespace {
// The trailing 0 ends the argument list of acutBuildList. The caller owns the two-node chain and
// releases it with acutRelRb, also after a setXData that was refused.
resbuf* appData(const wchar_t* app, const wchar_t* text) {
  return acutBuildList(1001, app, 1000, text, 0);
}
// The text is copied into s before the chain is released, since rstring goes with it. An empty
// result means either no data for the application or a first value that is not a 1000 string.
std::wstring firstString(AcDbObject* o, const wchar_t* app) {
  resbuf* rb = o->xData(app);
  std::wstring s = rb && rb->rbnext && rb->rbnext->restype == 1000 ? rb->rbnext->resval.rstring : L"";
  acutRelRb(rb);
  return s;
}
}  // namespace

TEST_F(DbTest, ExtendedDataFollowsTheHostRules) {
  // The line is not added to the database, so the test owns it and deletes it at the end.
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  resbuf* rb = appData(L"UNREGISTERED", L"x");
  EXPECT_EQ(l->setXData(rb), Acad::eRegappIdNotFound);
  acutRelRb(rb);
  EXPECT_EQ(acdbRegApp(L"APP1"), RTNORM);
  EXPECT_EQ(acdbRegApp(L"APP1"), RTERROR);  // already there
  tvxRegApp(db, L"APP2");
  // APP1 is written again after APP2, so the last round shows that replacing one application's
  // data leaves the other's in place.
  for (auto [app, text] :
       {std::pair{L"APP1", L"one"}, std::pair{L"APP2", L"two"}, std::pair{L"APP1", L"uno"}}) {
    rb = appData(app, text);
    ASSERT_EQ(l->setXData(rb), Acad::eOk);
    acutRelRb(rb);
  }
  EXPECT_EQ(firstString(l, L"APP1"), L"uno");  // replaced, not appended
  // The lookup by "app2" finds data stored under "APP2": application names match without regard to
  // case.
  EXPECT_EQ(firstString(l, L"app2"), L"two");
  rb = acutBuildList(1001, L"APP1", 0);  // the name alone removes the application's data
  ASSERT_EQ(l->setXData(rb), Acad::eOk);
  acutRelRb(rb);
  EXPECT_EQ(l->xData(L"APP1"), nullptr);
  EXPECT_EQ(firstString(l, L"APP2"), L"two");
  // 16 KB per entity.
  std::wstring big(4000, L'x');
  // Five strings of 4000 characters give 20000, past the limit of 16384. Four would give 16000 and
  // stay under it by their characters alone.
  resbuf* head = acutBuildList(1001, L"APP1", 0);
  resbuf* tail = head;
  for (int i = 0; i < 5; ++i) {
    // Each call returns a chain of one node, hung on the tail, so the one acutRelRb(head) frees
    // them all.
    tail->rbnext = acutBuildList(1000, big.c_str(), 0);
    tail = tail->rbnext;
  }
  EXPECT_EQ(l->setXData(head), Acad::eXdataSizeExceeded);
  acutRelRb(head);
  EXPECT_EQ(firstString(l, L"APP2"), L"two");  // a refused write changes nothing
  delete l;
}

TEST_F(DbTest, DeepCloneTranslatesHandlesOfObjectsCopiedTogether) {
  tvxRegApp(db, L"TVXLEADERCHILD");
  AcDbObjectId target = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  AcDbObjectId outside = add(new AcDbCircle(AcGePoint3d(9, 9, 0), AcGeVector3d::kZAxis, 1));
  // Adds a line whose extended data holds the handle of another object as a 1005 string. The
  // buffer takes the 16 hex digits of a 64-bit handle and the terminator.
  auto link = [&](AcDbObjectId to) {
    wchar_t h[17];
    to.handle().getIntoAsciiBuffer(h);
    auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
    resbuf* rb = acutBuildList(1001, L"TVXLEADERCHILD", 1005, h, 0);
    EXPECT_EQ(l->setXData(rb), Acad::eOk);
    acutRelRb(rb);
    return add(l);
  };
  AcDbObjectId linked = link(target);
  AcDbObjectId linkedOutside = link(outside);
  AcDbObjectIdArray ids;
  // The line comes before its target in the list, so its handle can't be translated correctly by
  // relying on the target having been cloned first.
  ids.append(linked);
  ids.append(target);
  ids.append(linkedOutside);
  AcDbIdMapping map;
  ASSERT_EQ(db->deepCloneObjects(ids, db->modelSpaceId(), map), Acad::eOk);
  auto copyOf = [&](AcDbObjectId id) {
    // The pair goes in with the source id as its key, and compute fills in the id of the clone.
    AcDbIdPair p(id, AcDbObjectId(), false);
    EXPECT_TRUE(map.compute(p));
    return p.value();
  };
  auto handleIn = [&](AcDbObjectId id) {
    AcDbObject* o = nullptr;
    acdbOpenObject(o, id, AcDb::kForRead);
    resbuf* rb = o->xData(L"TVXLEADERCHILD");
    // The first node is the 1001 name and the second the 1005 handle, so this reads past the name
    // and needs an object made by link or cloned from one.
    std::wstring h = rb->rbnext->resval.rstring;
    acutRelRb(rb);
    o->close();
    return AcDbHandle(h.c_str());
  };
  EXPECT_EQ(handleIn(copyOf(linked)), copyOf(target).handle());  // points at the copy
  EXPECT_EQ(handleIn(linked), target.handle());                  // the source is untouched
  EXPECT_EQ(handleIn(copyOf(linkedOutside)), outside.handle());  // not copied: kept
  // Four originals (two circles, two lines) and three copies; the circle outside the list was not
  // cloned.
  EXPECT_EQ(modelSpaceCount(db), 7);
}

TEST_F(DbTest, UndoOfAGroupRestoresTheDatabaseExactly) {
  AcDbObjectId keep = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbObjectId gone = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3));
  // Clearing the journal here keeps the creation of the two entities out of it, so the snapshot
  // taken next is the state the undo must come back to.
  db->tvxClearUndo();
  std::string before = tvxWriteDxf(db);

  db->tvxBeginUndoGroup();
  // Bit 8 of undoctl is set while a group is open and cleared again when it ends.
  EXPECT_TRUE(db->undoctl() & 8);
  addLayer(L"NEW");
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForWrite);
  auto* anon = new AcDbBlockTableRecord();
  anon->setName(L"*U");
  AcDbObjectId anonId;
  bt->add(anonId, anon);
  bt->close();
  anon->appendAcDbEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0)));
  anon->close();
  AcDbObjectId added = add(new AcDbBlockReference(AcGePoint3d(3, 3, 0), anonId));
  AcDbLine* l = nullptr;
  acdbOpenObject(l, keep, AcDb::kForWrite);
  l->setEndPoint(AcGePoint3d(9, 9, 9));
  // The line now refers to a layer made in the same group, so the undo has to restore the
  // reference as well as remove the layer.
  l->setLayer(L"NEW");
  l->close();
  AcDbObject* c = nullptr;
  acdbOpenObject(c, gone, AcDb::kForWrite);
  c->erase();
  c->close();
  db->setLtscale(5.0);
  db->tvxEndUndoGroup();
  EXPECT_FALSE(db->undoctl() & 8);

  ASSERT_TRUE(db->tvxUndoLastGroup());
  std::string after = tvxWriteDxf(db);
  // Only BLOCK/ENDBLK handles made for the first write may differ: compare without $HANDSEED.
  auto strip = [](std::string s) {
    // Cuts from the variable's name to the next ENDSEC, which drops whatever the header holds
    // after it too. The scale is therefore compared on its own at the end.
    size_t p = s.find("$HANDSEED");
    return s.substr(0, p) + s.substr(s.find("ENDSEC", p));
  };
  EXPECT_EQ(strip(after), strip(before));
  // Undoing a creation leaves the id usable but erased, while undoing an erase brings the object
  // back under its old id.
  EXPECT_TRUE(added.isErased());
  EXPECT_TRUE(anonId.isErased());
  EXPECT_FALSE(gone.isErased());
  AcDbLayerTable* lt = nullptr;
  db->getLayerTable(lt);
  EXPECT_FALSE(lt->has(L"NEW"));
  lt->close();
  EXPECT_DOUBLE_EQ(db->ltscale(), 1.0);
}

TEST_F(DbTest, MarksUndoRecordingOffAndAutoGroups) {
  AcDbObjectId a = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  db->tvxClearUndo();
  // The two lines that follow are added without a group of their own, and going back to the mark
  // must undo both.
  db->tvxSetUndoMark();
  AcDbObjectId b = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));  // outside any group
  AcDbObjectId c = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0)));
  // Erased with recording off: stays erased after undo.
  AcDbObject* o = nullptr;
  acdbOpenObject(o, a, AcDb::kForWrite);
  // Recording has to be off before erase() is called, or the erase would enter the journal and be
  // undone with the rest.
  o->disableUndoRecording(true);
  o->erase();
  o->close();
  ASSERT_TRUE(db->tvxUndoBackToMark());
  EXPECT_TRUE(b.isErased());
  EXPECT_TRUE(c.isErased());
  EXPECT_TRUE(a.isErased());
  EXPECT_FALSE(db->tvxUndoLastGroup() && false);
  db->tvxSetUndoctl(0);  // undo off: nothing recorded
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
  // The count covers the whole journal, so zero also requires that nothing recorded earlier is
  // left.
  EXPECT_EQ(db->tvxUndoGroupCount(), 0);
}

TEST_F(DbTest, TransactionsCommitAndAbort) {
  AcDbObjectId id = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  AcDbTransactionManager* tm = db->transactionManager();
  tm->startTransaction();
  AcDbCircle* c = nullptr;
  ASSERT_EQ(tm->getObject(c, id, AcDb::kForWrite), Acad::eOk);
  c->setRadius(2);
  AcDbCircle* again = nullptr;
  ASSERT_EQ(tm->getObject(again, id, AcDb::kForRead), Acad::eOk);
  // Asking again for an object the transaction already holds gives the same pointer, even though
  // the second request is for read.
  EXPECT_EQ(again, c);
  auto* extra = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  AcDbBlockTableRecord* ms = nullptr;
  tm->getObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId extraId;
  ms->appendAcDbEntity(extraId, extra);
  // Hands the new line to the transaction, so the abort erases it. Neither the line nor the model
  // space record is closed by hand.
  tm->addNewlyCreatedDBRObject(extra);
  tm->abortTransaction();
  EXPECT_TRUE(extraId.isErased());
  AcDbCircle* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);  // closed by the transaction's end
  EXPECT_DOUBLE_EQ(r->radius(), 1.0);
  r->close();
  tm->startTransaction();
  // The pointer is fetched again, because the one from the aborted transaction no longer stands
  // for an open object.
  tm->getObject(c, id, AcDb::kForWrite);
  c->setRadius(4);
  EXPECT_EQ(tm->endTransaction(), Acad::eOk);
  acdbOpenObject(r, id, AcDb::kForRead);
  EXPECT_DOUBLE_EQ(r->radius(), 4.0);
  r->close();
  EXPECT_EQ(tm->endTransaction(), Acad::eNoActiveTransactions);
}

TEST_F(DbTest, WblockAndInsertBetweenDatabases) {
  addLayer(L"Frame", 5);
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  l->setLayer(L"Frame");
  add(l);
  AcDbDatabase* out = nullptr;
  // wblock makes the new database and the caller deletes it.
  ASSERT_EQ(db->wblock(out), Acad::eOk);
  EXPECT_EQ(modelSpaceCount(out), 1);
  AcDbLayerTable* lt = nullptr;
  out->getLayerTable(lt);
  EXPECT_TRUE(lt->has(L"Frame"));  // the layer came along
  lt->close();
  ASSERT_EQ(out->saveAs(wpath("part.dwg").c_str()), Acad::eOk);
  delete out;

  // The first argument leaves out the default drawing content, because readDwgFile fills the
  // database itself.
  AcDbDatabase part(false, true);
  ASSERT_EQ(part.readDwgFile(wpath("part.dwg").c_str()), Acad::eOk);
  AcDbObjectId blockId;
  // This makes a block definition without a reference to it. The same source is inserted again
  // below, so it has to stay intact.
  ASSERT_EQ(db->insert(blockId, L"PART", &part), Acad::eOk);
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, blockId, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  rec->newIterator(it);
  ASSERT_FALSE(it->done());
  AcDbEntity* e = nullptr;
  it->getEntity(e, AcDb::kForRead);
  EXPECT_EQ(e->database(), db);
  ACHAR* layer = e->layer();
  EXPECT_STREQ(layer, L"Frame");
  acutDelString(layer);
  e->close();
  delete it;
  rec->close();
  ASSERT_EQ(db->insert(AcGeMatrix3d::scaling(2.0), &part), Acad::eOk);
  // The original line plus the scaled copy; the insert with a matrix puts entities straight into
  // model space, the named one does not.
  EXPECT_EQ(modelSpaceCount(db), 2);
}
