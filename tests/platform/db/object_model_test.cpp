// Ids, handles, run-time classes, open and close rules, erase, reactors.
#include <memory>
#include <tuple>
#include <vector>

#include "db_fixture.h"
#include "ed/resbuf.h"

// Letters are read in either case, and text that is not hexadecimal, or is empty, gives 0. Text
// written back is in capitals without leading zeros.
TEST(DbHandle, HexTextBothWaysWithoutCase) {
  struct Case {
    const wchar_t* text;
    std::uint64_t value;
  } cases[] = {{L"1A", 0x1A}, {L"1a", 0x1A}, {L"ff00", 0xFF00}, {L"0", 0}, {L"zz", 0}, {L"", 0}};
  for (const auto& c : cases) EXPECT_EQ(AcDbHandle(c.text).value(), c.value) << c.text;
  // Sixteen hexadecimal digits for 64 bits and the closing zero.
  wchar_t buf[17];
  AcDbHandle(0x2BCu).getIntoAsciiBuffer(buf);
  EXPECT_STREQ(buf, L"2BC");
  AcDbHandle().getIntoAsciiBuffer(buf);
  EXPECT_STREQ(buf, L"0");
}

// isKindOf accepts the class itself and its ancestors, while cast gives null for an object of
// another class. The line here is in no drawing, so none of this depends on a database.
TEST_F(DbTest, ClassIdentityFollowsTheHostNames) {
  AcDbLine line;
  EXPECT_STREQ(line.isA()->name(), L"AcDbLine");
  EXPECT_STREQ(line.isA()->dxfName(), L"LINE");
  EXPECT_TRUE(line.isKindOf(AcDbCurve::desc()));
  EXPECT_TRUE(line.isKindOf(AcDbEntity::desc()));
  EXPECT_FALSE(line.isKindOf(AcDbText::desc()));
  EXPECT_EQ(AcDbCircle::cast(&line), nullptr);
  EXPECT_EQ(acrxFindAcRxClass(L"AcDbMText"), AcDbMText::desc());
  EXPECT_TRUE(AcDbAttribute::desc()->isDerivedFrom(AcDbText::desc()));
}

// Follows one line through the states of an open object: a writer excludes everyone else, readers
// share, and an erased object opens only on request. Every successful open is matched by a close,
// since one left open would change the statuses that follow.
TEST_F(DbTest, OpenRulesGiveTheHostStatuses) {
  AcDbObjectId id = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObject* w = nullptr;
  ASSERT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eOk);
  AcDbObject* again = nullptr;
  EXPECT_EQ(acdbOpenObject(again, id, AcDb::kForWrite), Acad::eWasOpenForWrite);
  EXPECT_EQ(acdbOpenObject(again, id, AcDb::kForRead), Acad::eWasOpenForWrite);
  EXPECT_EQ(w->upgradeOpen(), 83);  // the value product code tests for
  w->close();

  AcDbObject* r1 = nullptr;
  AcDbObject* r2 = nullptr;
  ASSERT_EQ(acdbOpenObject(r1, id, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(r2, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(acdbOpenObject(again, id, AcDb::kForWrite), Acad::eWasOpenForRead);
  // The second reader leaves first, so that r1 is the only one when it asks to write.
  r2->close();
  EXPECT_EQ(r1->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(r1->isWriteEnabled());
  EXPECT_EQ(r1->erase(), Acad::eOk);
  r1->close();

  EXPECT_TRUE(id.isErased());
  EXPECT_EQ(acdbOpenObject(again, id, AcDb::kForRead), Acad::eWasErased);
  // The last argument allows an erased object to be opened, which is the way to bring it back with
  // erase(false).
  ASSERT_EQ(acdbOpenObject(again, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(again->erase(false), Acad::eOk);
  again->close();
  EXPECT_FALSE(id.isErased());

  AcDbCircle* circle = nullptr;
  // The pointer's type is checked against the object: the id is valid, but it names a line.
  EXPECT_EQ(acdbOpenObject(circle, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
  EXPECT_EQ(acdbOpenObject(again, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
  // The refused open left the object closed.
  EXPECT_EQ(acdbOpenObject(again, id, AcDb::kForWrite), Acad::eOk);
  again->close();
}

// Takes a handle through its text form and back to the id, as code that stores handles as text
// would.
TEST_F(DbTest, HandleLooksUpTheObject) {
  AcDbObjectId id = add(new AcDbPoint(AcGePoint3d(1, 2, 3)));
  wchar_t buf[17];
  id.handle().getIntoAsciiBuffer(buf);
  AcDbObjectId back;
  // The false means that no id is created for an unknown handle, so the second lookup reports
  // eKeyNotFound.
  ASSERT_EQ(db->getAcDbObjectId(back, false, AcDbHandle(buf)), Acad::eOk);
  EXPECT_EQ(back, id);
  EXPECT_EQ(db->getAcDbObjectId(back, false, AcDbHandle(L"FFFFFF")), Acad::eKeyNotFound);
}

namespace {
// Writes each notice down as text in the order of arrival. Anything that is not a line is called
// "other", such as the block record that receives the entity.
struct Recorder : AcDbDatabaseReactor {
  std::vector<std::string> events;
  AcDbObjectId modifyOnAppend;
  void objectAppended(const AcDbDatabase*, const AcDbObject* o) override {
    events.push_back(std::string("appended ") + (AcDbLine::cast(o) ? "line" : "other"));
  }
  void objectModified(const AcDbDatabase*, const AcDbObject* o) override {
    events.push_back(std::string("modified ") + (AcDbLine::cast(o) ? "line" : "other"));
  }
  // The same notice serves erase and unerase; the flag tells them apart.
  void objectErased(const AcDbDatabase*, const AcDbObject*, bool erased) override {
    events.push_back(erased ? "erased" : "unerased");
  }
};
}  // namespace

TEST_F(DbTest, DatabaseReactorsFireSynchronously) {
  Recorder rec;
  db->addReactor(&rec);
  AcDbObjectId id = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForRead), Acad::eOk);
  l->close();  // a read open modifies nothing
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
  l->setEndPoint(AcGePoint3d(5, 5, 0));
  l->close();
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
  l->erase();
  l->close();
  // The reactor lives on the stack, so it has to leave the database's list before the test
  // returns.
  db->removeReactor(&rec);
  // The line is appended, closed (modified), then its block record is closed; the read open fires
  // nothing; the write open fires on close; the erase fires erased and, on close, modified.
  std::vector<std::string> expected = {"appended line", "modified line", "modified other",
                                       "modified line", "erased",        "modified line"};
  EXPECT_EQ(rec.events, expected);
}

namespace {
// The copy's 1005 item as the append notice shows it, and the order of the notices.
struct CloneWatch : AcDbDatabaseReactor {
  std::vector<std::string> events;
  void objectAppended(const AcDbDatabase*, const AcDbObject* o) override { events.push_back("appended " + Link(o)); }
  void objectModified(const AcDbDatabase*, const AcDbObject* o) override {
    // Only lines are noted, because the notice for the block record that receives the copy would
    // add an entry without a link.
    if (AcDbLine::cast(o)) events.push_back("modified " + Link(o));
  }
  // Walks the object's data for the application and returns the text of its last 1005 item, or "-"
  // when there is none. The handle is copied into a string before the list is released.
  static std::string Link(const AcDbObject* o) {
    std::string h = "-";
    resbuf* list = o->xData(L"LINK");
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 1005) h = tvx_wide_to_utf8(rb->resval.rstring);
    if (list) acutRelRb(list);
    return h;
  }
};
}  // namespace

// Copies keep their source's records when they are appended; handles naming objects copied with
// them are translated afterwards, before the modification notice.
TEST_F(DbTest, DeepCloneAppendsWithTheSourcesDataThenTranslates) {
  AcDbObjectId id = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  wchar_t own[17] = {};
  id.handle().getIntoAsciiBuffer(own);
  // The application name must be registered before extended data can be stored under it.
  acdbRegApp(L"LINK");
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForWrite), Acad::eOk);
  // The line refers to itself by handle. Since it is among the objects copied, the copy's item has
  // to change from the source's handle to the copy's own.
  resbuf* list = acutBuildList(1001, L"LINK", 1005, own, 0);
  o->setXData(list);
  // The object keeps a copy of the data, so the list built here is still the caller's to release.
  acutRelRb(list);
  o->close();
  CloneWatch watch;
  // Added only after the source is complete, so the events hold nothing but the copying.
  db->addReactor(&watch);
  AcDbObjectIdArray ids;
  ids.append(id);
  AcDbIdMapping map;
  ASSERT_EQ(db->deepCloneObjects(ids, db->modelSpaceId(), map), Acad::eOk);
  db->removeReactor(&watch);
  // Only the key is filled in; compute looks it up in the map and supplies the id of the copy.
  AcDbIdPair pair(id, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(pair));
  wchar_t copy[17] = {};
  pair.value().handle().getIntoAsciiBuffer(copy);
  // If the source were 2A and its copy 2B, this would be "appended 2A" and then "modified 2B".
  std::vector<std::string> expected = {"appended " + tvx_wide_to_utf8(own), "modified " + tvx_wide_to_utf8(copy)};
  EXPECT_EQ(watch.events, expected);
}

TEST_F(DbTest, PropertiesAndDefaults) {
  addLayer(L"Walls", 3);
  AcDbLine* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(l->setLayer(L"walls"), Acad::eOk);  // names compare without case
  ACHAR* name = l->layer();
  // The name comes back as the layer table spells it, not as it was passed in. The text is a new
  // string that the caller must release.
  EXPECT_STREQ(name, L"Walls");
  acutDelString(name);
  EXPECT_EQ(l->setLayer(L"NoSuchLayer"), Acad::eKeyNotFound);
  // 256 is ByLayer, the default, and 0 is ByBlock. Both are valid indexes, while 300 lies above
  // the range and is refused.
  EXPECT_EQ(l->colorIndex(), 256);
  l->setColorIndex(0);
  EXPECT_EQ(l->colorIndex(), 0);
  EXPECT_EQ(l->setColorIndex(300), Acad::eOutOfRange);
  AcDbObjectId id = add(l);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db->getLayerTable(lt), Acad::eOk);
  AcDbObjectId lid;
  lt->getAt(L"WALLS", lid);
  lt->close();
  EXPECT_EQ(e->layerId(), lid);
  e->close();

  AcDbLine copy;
  copy.setPropertiesFrom(l);
  EXPECT_EQ(copy.colorIndex(), 0);
  AcDbLine fresh;
  fresh.setDatabaseDefaults(db);
  ACHAR* n2 = fresh.layer();
  // The defaults come from the drawing's current settings, and its current layer is "0" even
  // though "Walls" was added.
  EXPECT_STREQ(n2, L"0");
  acutDelString(n2);
}

TEST_F(DbTest, CloneIsAnUnattachedCopyWithXData) {
  tvxRegApp(db, L"APP");
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  resbuf* x = acutBuildList(1001, L"APP", 1000, L"hello", 0);
  ASSERT_EQ(l->setXData(x), Acad::eOk);
  acutRelRb(x);
  add(l);
  // The clone is in no drawing, so it has neither an id nor an owner, and the test has to delete
  // it.
  auto* c = static_cast<AcDbLine*>(l->clone());
  EXPECT_FALSE(c->objectId().isValid());
  EXPECT_FALSE(c->ownerId().isValid());
  EXPECT_EQ(c->endPoint(), AcGePoint3d(3, 4, 0));
  resbuf* cx = c->xData(L"APP");
  ASSERT_NE(cx, nullptr);
  // The first item of the list is the application name, so the stored text is in the one after it.
  EXPECT_STREQ(cx->rbnext->resval.rstring, L"hello");
  acutRelRb(cx);
  AcDbEntity* moved = nullptr;
  // The transformed copy is another new entity for the caller to delete; the start point moves
  // from 0,0,0 to 1,0,0.
  ASSERT_EQ(c->getTransformedCopy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)), moved), Acad::eOk);
  EXPECT_EQ(static_cast<AcDbLine*>(moved)->startPoint(), AcGePoint3d(1, 0, 0));
  delete moved;
  delete c;
}

namespace {
// Moves a follower circle to the end of the watched line whenever the line changes.
struct Follower : AcDbDatabaseReactor {
  AcDbObjectId line, circle;
  int modified = 0;
  void objectModified(const AcDbDatabase*, const AcDbObject* o) override {
    // Counted before the test for the line, so the circle's own notice is included.
    ++modified;
    // This also ends the chain: the notice caused by moving the circle returns here and does not
    // open the circle again.
    if (o->objectId() != line) return;
    AcDbCircle* c = nullptr;
    if (acdbOpenObject(c, circle, AcDb::kForWrite) != Acad::eOk) return;
    c->setCenter(static_cast<const AcDbLine*>(o)->endPoint());
    c->close();  // a change made inside a notification notifies too
  }
};
// Counts the notices of the single object it is attached to, unlike the database reactors above,
// which hear of all objects.
struct Watcher : AcDbObjectReactor {
  int modifiedCount = 0, erasedCount = 0;
  void modified(const AcDbObject*) override { ++modifiedCount; }
  void erased(const AcDbObject*, bool) override { ++erasedCount; }
};
}  // namespace

TEST_F(DbTest, ReactorsSeeChangesMadeByReactors) {
  Follower f;
  f.line = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  f.circle = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  db->addReactor(&f);
  Watcher w;
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, f.line, AcDb::kForWrite), Acad::eOk);
  l->addReactor(&w);
  l->setEndPoint(AcGePoint3d(7, 7, 0));
  // The close sends the notices. Follower opens, moves and closes the circle inside the first one,
  // so the circle is in place by the time close returns.
  l->close();
  EXPECT_EQ(f.modified, 2);  // the line, then the circle moved by the reactor
  EXPECT_EQ(w.modifiedCount, 1);
  AcDbCircle* c = nullptr;
  acdbOpenObject(c, f.circle, AcDb::kForRead);
  EXPECT_TRUE(c->center().isEqualTo(AcGePoint3d(7, 7, 0)));
  c->close();
  acdbOpenObject(l, f.line, AcDb::kForWrite);
  l->erase();
  // The erase notice has already arrived during erase(), so the count below is 1 although the
  // watcher is removed before the close.
  l->removeReactor(&w);
  l->close();
  EXPECT_EQ(w.erasedCount, 1);
  db->removeReactor(&f);
}

// Undo puts an object's data back from its image: extended data it had before comes back, data it
// did not have goes, and the reactors watching the object stay with it either way.
TEST_F(DbTest, UndoRestoresExtendedDataAndKeepsReactors) {
  tvxRegApp(db, L"APP");
  AcDbObjectId plain = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  auto* tagged = new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  resbuf* x = acutBuildList(1001, L"APP", 1000, L"before", 0);
  ASSERT_EQ(tagged->setXData(x), Acad::eOk);
  acutRelRb(x);
  AcDbObjectId withData = add(tagged);
  Watcher w;
  db->tvxBeginUndoGroup();
  // One object without extended data and one with it go through the same change in a single undo
  // group.
  for (AcDbObjectId id : {plain, withData}) {
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
    l->addReactor(&w);
    x = acutBuildList(1001, L"APP", 1000, L"after", 0);
    ASSERT_EQ(l->setXData(x), Acad::eOk);
    acutRelRb(x);
    l->close();
  }
  db->tvxEndUndoGroup();
  ASSERT_TRUE(db->tvxUndoLastGroup());
  // Returns the stored text, or "(none)" for an object without data. The text is copied out before
  // the list is released.
  auto text = [](AcDbObjectId id) {
    AcDbObjectPointer<AcDbLine> l(id, AcDb::kForRead);
    resbuf* rb = l->xData(L"APP");
    std::wstring s = rb ? rb->rbnext->resval.rstring : L"(none)";
    acutRelRb(rb);
    return s;
  };
  EXPECT_EQ(text(plain), L"(none)");
  EXPECT_EQ(text(withData), L"before");
  for (AcDbObjectId id : {plain, withData}) {
    // The count is taken just before the change, so a rise of exactly 1 shows that the watcher is
    // still attached, and attached once.
    int seen = w.modifiedCount;
    AcDbObjectPointer<AcDbLine> l(id, AcDb::kForWrite);
    l->setEndPoint(AcGePoint3d(5, 5, 0));
    // Closed by hand and not by the destructor, because the notice has to arrive before the count
    // is checked.
    l.close();
    EXPECT_EQ(w.modifiedCount, seen + 1);
    // The temporary closes the object at the end of the statement. The watcher is on the stack and
    // must not stay attached after the test.
    AcDbObjectPointer<AcDbLine>(id, AcDb::kForWrite)->removeReactor(&w);
  }
  // A copy takes the data, not the watchers.
  AcDbObjectPointer<AcDbLine> l(withData, AcDb::kForWrite);
  // The watcher is attached again, since the clone could not show that it leaves watchers behind
  // if the source had none.
  l->addReactor(&w);
  std::unique_ptr<AcDbLine> copy(static_cast<AcDbLine*>(l->clone()));
  l->removeReactor(&w);
  l.close();
  EXPECT_TRUE(copy->tvxTransientReactors().empty());
  resbuf* copied = copy->xData(L"APP");
  EXPECT_NE(copied, nullptr);
  acutRelRb(copied);
}

// Entities share the text of their layer and line-type names; a name set on one entity changes
// that entity alone, and any name is taken as given when no drawing holds the entity.
TEST(DbEntityNames, SharedNamesChangeOneEntityAtATime) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // Without a working database there are no tables to check names against, so names that no
  // drawing defines are accepted.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  AcDbLine a, b;
  EXPECT_EQ(a.tvxLayerName(), L"0");
  EXPECT_EQ(a.tvxLinetypeName(), L"ByLayer");
  ASSERT_EQ(a.setLayer(L"Schweißnaht 図"), Acad::eOk);
  ASSERT_EQ(a.setLinetype(L"DASHED"), Acad::eOk);
  // From here both lines have the same names. The change of layer on b must not show on a, while
  // the line type stays common to both.
  b.setPropertiesFrom(&a);
  ASSERT_EQ(b.setLayer(L"other"), Acad::eOk);
  for (auto [e, layer, linetype] : {std::tuple{&a, L"Schweißnaht 図", L"DASHED"},
                                    std::tuple{&b, L"other", L"DASHED"}}) {
    ACHAR* n = e->layer();
    EXPECT_STREQ(n, layer);
    acutDelString(n);
    n = e->linetype();
    EXPECT_STREQ(n, linetype);
    acutDelString(n);
  }
  EXPECT_EQ(AcDbLine().tvxLayerName(), L"0");  // defaults untouched by the names set
  // The setting is shared by the whole process, so it is put back for the tests that run after
  // this one.
  acdbHostApplicationServices()->setWorkingDatabase(working);
}
