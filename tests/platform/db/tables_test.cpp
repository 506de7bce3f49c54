// Symbol tables, dictionaries, groups, utilities.
#include <algorithm>

#include "db_fixture.h"

// The spellings mix letter case (CONTINUOUS beside ByLayer and BYBLOCK), because has() is expected
// to match names without regard to case.
TEST_F(DbTest, NewDrawingHasTheStandardRecords) {
  struct Case {
    AcDbObjectId table;
    const wchar_t* name;
  } cases[] = {{db->layerTableId(), L"0"},
               {db->linetypeTableId(), L"CONTINUOUS"},
               {db->linetypeTableId(), L"ByLayer"},
               {db->linetypeTableId(), L"BYBLOCK"},
               {db->textStyleTableId(), L"standard"},
               {db->dimStyleTableId(), L"Standard"},
               {db->regAppTableId(), L"ACAD"},
               {db->blockTableId(), L"*MODEL_SPACE"},
               {db->blockTableId(), L"*Paper_Space"}};
  for (const auto& c : cases) {
    AcDbSymbolTable* t = nullptr;
    // The ASSERT leaves the test before a null t could be used, while the EXPECT below lets the
    // remaining names still be checked.
    ASSERT_EQ(acdbOpenObject(t, c.table, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(t->has(c.name)) << c.name;
    t->close();
  }
  EXPECT_EQ(db->currentSpaceId(), db->modelSpaceId());
  // A new drawing starts in model space; turning tilemode off must by itself move the current
  // space to paper space.
  db->setTilemode(false);
  EXPECT_EQ(db->currentSpaceId(), db->paperSpaceId());
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod), Acad::eOk);
  EXPECT_TRUE(nod->has(L"ACAD_GROUP"));
  EXPECT_TRUE(nod->has(L"ACAD_LAYOUT"));
  nod->close();
}

TEST_F(DbTest, AddingRecordsChecksNames) {
  addLayer(L"Dims");
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(db->getLayerTable(t, AcDb::kForWrite), Acad::eOk);
  auto* dup = new AcDbLayerTableRecord();
  // Differs from the existing "Dims" only in case, which is enough to count as a duplicate.
  dup->setName(L"DIMS");
  EXPECT_EQ(t->add(dup), Acad::eDuplicateRecordName);
  // A refused add() leaves the record with the caller, so both failed records are deleted here
  // rather than closed.
  delete dup;
  auto* unnamed = new AcDbLayerTableRecord();
  EXPECT_EQ(t->add(unnamed), Acad::eInvalidInput);
  delete unnamed;
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(t->getAt(L"dims", rec, AcDb::kForWrite), Acad::eOk);
  rec->setIsFrozen(true);
  rec->setIsLocked(true);
  rec->setIsOff(true);
  EXPECT_TRUE(rec->isFrozen() && rec->isLocked() && rec->isOff());
  // Renaming goes through the same duplicate check as adding: every new drawing already has a
  // layer "0".
  EXPECT_EQ(rec->setName(L"0"), Acad::eDuplicateRecordName);
  EXPECT_EQ(rec->setName(L"Dimensions"), Acad::eOk);
  rec->close();
  // The rename shows up in name lookups at once, with the table still open: the new name is found
  // in any case and the old one is gone.
  EXPECT_TRUE(t->has(L"DIMENSIONS"));
  EXPECT_FALSE(t->has(L"Dims"));
  t->close();
}

TEST_F(DbTest, AnonymousBlocksAreNumberedAndIterationSkipsErased) {
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  std::vector<std::wstring> names;
  // A star and a letter is only a prefix; add() completes it with a number. Each prefix counts for
  // itself, so the second *U becomes *U2 while *D and *T start at 1.
  for (const wchar_t* n : {L"*U", L"*U", L"*D", L"*T"}) {
    auto* r = new AcDbBlockTableRecord();
    r->setName(n);
    AcDbObjectId id;
    ASSERT_EQ(bt->add(id, r), Acad::eOk);
    // The name has to be read back after add(), since what was set above was only the prefix.
    names.push_back(r->getName());
    EXPECT_TRUE(r->isAnonymous());
    r->close();
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"*U1", L"*U2", L"*D1", L"*T1"}));
  AcDbBlockTableRecord* u1 = nullptr;
  ASSERT_EQ(bt->getAt(L"*u1", u1, AcDb::kForWrite), Acad::eOk);
  // The iterator must pass over an erased record: of the two spaces and the four blocks added,
  // five are left to visit.
  u1->erase();
  u1->close();
  AcDbBlockTableIterator* it = nullptr;
  // newIterator() hands over a heap object that the caller deletes when the loop is done.
  bt->newIterator(it);
  int count = 0;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getRecordId(id);
    EXPECT_FALSE(id.isErased());
    ++count;
  }
  delete it;
  EXPECT_EQ(count, 5);  // two spaces, *U2, *D1, *T1
  bt->close();
}

// Bit 4 decides whether there is a status at all, and bit 32 counts only beside it: 32 alone is
// still no xref, while 4 | 32 is a resolved one. Adding 8 to 4 changes nothing here.
TEST(DbBlockRecord, OnlyAnExternalReferenceHasAnXrefStatus) {
  const struct {
    Adesk::Int16 flags;
    AcDb::XrefStatus status;
  } cases[] = {
      {0, AcDb::kXrfNotAnXref},   {1, AcDb::kXrfNotAnXref},  {32, AcDb::kXrfNotAnXref},
      {4, AcDb::kXrfUnresolved},  {4 | 8, AcDb::kXrfUnresolved}, {4 | 32, AcDb::kXrfResolved},
  };
  for (const auto& c : cases) {
    AcDbBlockTableRecord record;
    record.tvxSetFlags(c.flags);
    EXPECT_EQ(record.xrefStatus(), c.status) << c.flags;
  }
}

TEST_F(DbTest, BlockReferencesAreFound) {
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* inner = new AcDbBlockTableRecord();
  inner->setName(L"INNER");
  AcDbObjectId innerId, outerId;
  // The block goes into the table before anything refers to it, because add() fills in the id that
  // the references below are built with.
  bt->add(innerId, inner);
  inner->appendAcDbEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  auto* outer = new AcDbBlockTableRecord();
  outer->setName(L"OUTER");
  bt->add(outerId, outer);
  auto* nested = new AcDbBlockReference(AcGePoint3d(0, 0, 0), innerId);
  outer->appendAcDbEntity(nested);
  nested->close();
  inner->close();
  outer->close();
  bt->close();
  AcDbObjectId direct = add(new AcDbBlockReference(AcGePoint3d(5, 5, 0), innerId));
  AcDbObjectId viaOuter = add(new AcDbBlockReference(AcGePoint3d(9, 9, 0), outerId));
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, innerId, AcDb::kForRead), Acad::eOk);
  AcDbObjectIdArray ids;
  // With true only references that name INNER itself are returned, so the one to OUTER is not
  // among the two.
  rec->getBlockReferenceIds(ids, true);
  EXPECT_EQ(ids.length(), 2);  // model space and inside OUTER
  EXPECT_TRUE(ids.contains(direct));
  // With false the search also climbs through nesting: viaOuter names OUTER, and counts because
  // OUTER holds a reference to INNER. Only membership is checked, so the test does not depend on
  // whether the call empties ids first.
  rec->getBlockReferenceIds(ids, false);
  EXPECT_TRUE(ids.contains(viaOuter));
  rec->close();
}

TEST_F(DbTest, DimensionStyleVariablesAreTyped) {
  AcDbDimStyleTable* t = nullptr;
  ASSERT_EQ(db->getDimStyleTable(t, AcDb::kForWrite), Acad::eOk);
  auto* s = new AcDbDimStyleTableRecord();
  s->setName(L"TVX");
  // These are the values a new record starts with, before any setter has run.
  EXPECT_DOUBLE_EQ(s->dimasz(), 2.5);
  EXPECT_EQ(s->dimzin(), 0);
  s->setDimscale(20.0);
  s->setDimtad(0);
  s->setDimdsep(L',');
  AcCmColor red;
  red.setColorIndex(1);
  s->setDimclrd(red);
  // Arrows are set by block name but read back as an object id. A known arrow name is accepted
  // although its block has not been made by this test, whereas an unknown one is refused.
  EXPECT_EQ(s->setDimldrblk(L"_Dot"), Acad::eOk);
  EXPECT_EQ(s->setDimblk(L"NoSuchArrow"), Acad::eInvalidInput);
  AcDbObjectId id;
  ASSERT_EQ(t->add(id, s), Acad::eOk);
  EXPECT_FALSE(s->dimldrblk().isNull());
  s->close();
  t->close();
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt);
  EXPECT_TRUE(bt->has(L"_Dot"));  // the arrow block was made
  bt->close();
  // Copies the style's variables into the drawing's own, which is why the drawing then reports the
  // scale of 20 set on the record.
  ASSERT_EQ(db->setDimstyleData(id), Acad::eOk);
  EXPECT_DOUBLE_EQ(db->dimscale(), 20.0);
  TvxDxfItem v;
  ASSERT_TRUE(db->tvxGetHeaderVar(L"DIMDSEP", v));
  // The separator is a character in the setter but an integer in the header item, so it is
  // compared through v.i.
  EXPECT_EQ(v.i, L',');
}

TEST_F(DbTest, GroupsAndDictionaries) {
  AcDbObjectId a = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbObjectId b = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2));
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* g1 = new AcDbGroup(L"first");
  AcDbObjectId g1Id, g2Id;
  // The key "*" asks the group dictionary to make up a name, giving *A1 and then *A2. The groups
  // stay open after setAt(), so their names can be read directly.
  ASSERT_EQ(groups->setAt(L"*", g1, g1Id), Acad::eOk);
  auto* g2 = new AcDbGroup(L"second");
  ASSERT_EQ(groups->setAt(L"*", g2, g2Id), Acad::eOk);
  EXPECT_STREQ(g1->name(), L"*A1");
  EXPECT_STREQ(g2->name(), L"*A2");
  EXPECT_TRUE(g1->isAnonymous());
  g1->append(a);
  g1->append(b);
  // A group holds an entity once. The refused second append of a leaves two members, and removing
  // b brings the count to 1.
  EXPECT_EQ(g1->append(a), Acad::eDuplicateKey);
  EXPECT_TRUE(g1->has(b));
  g1->remove(b);
  EXPECT_EQ(g1->numEntities(), 1u);
  g1->close();
  g2->close();
  groups->close();

  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* sys = new AcDbDictionary();
  AcDbObjectId sysId;
  nod->setAt(L"TVXSYSVAR", sys, sysId);
  auto* xr = new AcDbXrecord();
  // The list is made of type and value pairs and ends with a 0 in place of a type. Type 70 is a
  // 16-bit integer, so the value 1 comes back in resval.rint.
  resbuf* data = acutBuildList(70, 1, 0);
  ASSERT_EQ(xr->setFromRbChain(*data), Acad::eOk);
  // The chain is freed here and the data is still read back from the record below, so
  // setFromRbChain() has to keep a copy.
  acutRelRb(data);
  AcDbObjectId xrId;
  sys->setAt(L"TVXOBJVIS", xr, xrId);
  xr->close();
  sys->close();
  nod->close();
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, sysId, AcDb::kForRead), Acad::eOk);
  AcDbXrecord* back = nullptr;
  // Dictionary keys ignore case too: the entry was stored as TVXOBJVIS.
  ASSERT_EQ(d->getAt(L"tvxobjvis", back, AcDb::kForRead), Acad::eOk);
  resbuf* chain = nullptr;
  // rbChain() builds a chain for the caller, who releases it with acutRelRb().
  back->rbChain(&chain);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->restype, 70);
  EXPECT_EQ(chain->resval.rint, 1);
  acutRelRb(chain);
  back->close();
  d->close();
}

// Matching is case-sensitive, unlike the table lookups. # stands for one digit, @ for one letter,
// . for one character that is neither, and ? for any one character. A leading ~ negates the
// pattern, or the set when inside brackets; a comma separates alternatives and a backquote takes
// the next character literally.
TEST(DbUtil, WildcardsFollowTheHostRules) {
  struct Case {
    const wchar_t* s;
    const wchar_t* p;
    bool match;
  } cases[] = {
      {L"TVXLEADER", L"TVX*", true}, {L"tvxleader", L"TVX*", false}, {L"A1", L"A#", true},
      {L"AB", L"A#", false},         {L"AB", L"A@", true},           {L"A-", L"A.", true},
      {L"ABC", L"A?C", true},        {L"ABC", L"[AB]BC", true},      {L"CBC", L"[~AB]BC", true},
      {L"ABC", L"~ABC", false},      {L"XYZ", L"~ABC", true},        {L"B", L"A,B", true},
      {L"*", L"`*", true},           {L"A", L"`*", false},           {L"M5", L"[A-Z]#", true},
  };
  for (const auto& c : cases) EXPECT_EQ(acutWcMatch(c.s, c.p) == RTNORM, c.match) << c.s << " " << c.p;
}

// The second argument says whether a vertical bar may occur in the name. It loosens nothing else:
// "A<B" and the empty name fail even with 1.
TEST(DbUtil, SymbolNameValidity) {
  EXPECT_EQ(acdbSNValid(L"LAYER-1", 0), RTNORM);
  EXPECT_EQ(acdbSNValid(L"A|B", 0), RTERROR);
  EXPECT_EQ(acdbSNValid(L"A|B", 1), RTNORM);
  EXPECT_EQ(acdbSNValid(L"A<B", 1), RTERROR);
  EXPECT_EQ(acdbSNValid(L"", 1), RTERROR);
}

TEST_F(DbTest, LineTypeFileIsRead) {
  // An entry is a line with a star, name and description, followed by a line starting with A that
  // lists the dashes; a line starting with a semicolon is skipped.
  tvxtest::WriteFile(path("test.lin"),
                     ";; comment\n*DASHED,Dashed __ __ __\nA,12.7,-6.35\n*CENTER,Center ____ _ "
                     "____\nA,31.75,-6.35,6.35,-6.35\n");
  // The name is looked up without regard to case. The next two calls tell a name the file lacks
  // from a file that cannot be found.
  EXPECT_EQ(acdbLoadLineTypeFile(L"center", wpath("test.lin").c_str(), db), Acad::eOk);
  EXPECT_EQ(acdbLoadLineTypeFile(L"NOPE", wpath("test.lin").c_str(), db), Acad::eUndefinedLineType);
  EXPECT_EQ(acdbLoadLineTypeFile(L"DASHED", L"/no/such.lin", db), Acad::eFileNotFound);
  AcDbLinetypeTable* t = nullptr;
  db->getLinetypeTable(t);
  AcDbLinetypeTableRecord* r = nullptr;
  ASSERT_EQ(t->getAt(L"CENTER", r, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(r->numDashes(), 4);
  EXPECT_DOUBLE_EQ(r->dashLengthAt(0), 31.75);
  // Negative entries are gaps and count by their absolute value: 31.75 + 6.35 + 6.35 + 6.35 =
  // 50.8. A signed sum would give 25.4.
  EXPECT_DOUBLE_EQ(r->patternLength(), 50.8);
  EXPECT_STREQ(r->comments(), L"Center ____ _ ____");
  r->close();
  t->close();
}

TEST_F(DbTest, LineTypeFileRefusesPatternsThatAreNoNumbers) {
  // Both numbers of HUGE are finite, but its pattern length, 1e308 + 1e308, exceeds the largest
  // double and becomes infinite. Checking each number alone would let it through.
  tvxtest::WriteFile(path("bad.lin"),
                     "*NANDASH,x\nA,nan,-1\n*INFDASH,x\nA,1,-inf\n*HUGE,x\nA,1e308,-1e308\n"
                     "*GOOD,x\nA,1,-1\n");
  for (const wchar_t* name : {L"NANDASH", L"INFDASH", L"HUGE"})
    EXPECT_EQ(acdbLoadLineTypeFile(name, wpath("bad.lin").c_str(), db), Acad::eInvalidInput) << name;
  // Loading all of them takes the good ones and says that some were refused.
  EXPECT_EQ(acdbLoadLineTypeFile(L"*", wpath("bad.lin").c_str(), db), Acad::eInvalidInput);
  AcDbLinetypeTable* t = nullptr;
  db->getLinetypeTable(t);
  // GOOD comes last in the file, so it is only found if loading goes on past the three refused
  // entries.
  EXPECT_TRUE(t->has(L"GOOD"));
  for (const wchar_t* name : {L"NANDASH", L"INFDASH", L"HUGE"}) EXPECT_FALSE(t->has(name)) << name;
  t->close();
}

TEST_F(DbTest, TableCellsRowsAndSizes) {
  AcDbTable t;
  t.setNumColumns(3);
  t.setNumRows(2);
  t.setColumnWidth(10);
  // Overrides the common width for column 2 alone, so the table is 10 + 10 + 5 = 25 wide.
  t.setColumnWidth(2, 5);
  t.setRowHeight(4);
  t.setTextString(1, 2, L"X");
  EXPECT_DOUBLE_EQ(t.width(), 25);
  EXPECT_DOUBLE_EQ(t.height(), 8);
  // Puts two rows of height 6 before row 1: the height grows from 8 to 20 and the old row 1
  // becomes row 3.
  ASSERT_EQ(t.insertRows(1, 6, 2), Acad::eOk);
  EXPECT_EQ(t.numRows(), 4u);
  EXPECT_STREQ(t.tvxTextString(3, 2), L"X");  // the cell moved down with its row
  EXPECT_DOUBLE_EQ(t.height(), 20);
  // Removes rows 0 to 2, so the row with the text, last at index 3, is now row 0.
  ASSERT_EQ(t.deleteRows(0, 3), Acad::eOk);
  EXPECT_EQ(t.numRows(), 1u);
  EXPECT_STREQ(t.tvxTextString(0, 2), L"X");
  // The alignments run from 1 to 9. A bad value and a bad cell index are reported by different
  // codes.
  EXPECT_EQ(t.setAlignment(0, 0, static_cast<AcDb::CellAlignment>(10)), Acad::eInvalidInput);
  EXPECT_EQ(t.setTextString(5, 0, L"?"), Acad::eInvalidIndex);
  AcArray<AcDbEntity*> pieces;
  ASSERT_EQ(t.explode(pieces), Acad::eOk);
  int texts = 0;
  // explode() hands over new entities that the caller must delete. Only one cell has text, hence
  // one MText among the pieces.
  for (auto* p : pieces) {
    texts += AcDbMText::cast(p) ? 1 : 0;
    delete p;
  }
  EXPECT_EQ(texts, 1);
}

TEST_F(DbTest, TableFlowingUpwardsGrowsFromItsLowerLeftCorner) {
  // Two rows (4 and 6 high), one column 10 wide, at (100,50); the text sits in row 0.
  struct Row {
    AcDb::FlowDirection flow;
    // Both rows together are 10 high. Flowing down from y = 50 they cover 40 to 50, with row 0 at
    // 46 to 50 and its middle at 48; flowing up they cover 50 to 60, with row 0 at 50 to 54 and
    // its middle at 52.
    double minY, maxY;
    double textY;  // middle of row 0
  } rows[] = {{AcDb::kTtoB, 40, 50, 48}, {AcDb::kBtoT, 50, 60, 52}};
  for (const Row& r : rows) {
    AcDbTable t;
    t.setFlowDirection(r.flow);
    t.setNumColumns(1);
    t.setNumRows(2);
    t.setColumnWidth(10);
    t.setRowHeight(0, 4);
    t.setRowHeight(1, 6);
    t.setTextString(0, 0, L"X");
    // With a middle alignment the text's location lies at half the row's height, so it can be
    // compared with textY directly.
    t.setAlignment(0, 0, AcDb::kMiddleLeft);
    t.setPosition(AcGePoint3d(100, 50, 0));
    AcDbExtents e;
    ASSERT_EQ(t.getGeomExtents(e), Acad::eOk);
    EXPECT_DOUBLE_EQ(e.minPoint().y, r.minY) << r.flow;
    EXPECT_DOUBLE_EQ(e.maxPoint().y, r.maxY) << r.flow;
    AcArray<AcDbEntity*> pieces;
    ASSERT_EQ(t.explode(pieces), Acad::eOk);
    // The start values lie outside every coordinate used here, so the first line replaces them.
    // The span of the exploded lines has to agree with the extents computed above.
    double lowest = 1e9, highest = -1e9, textY = 0;
    for (auto* p : pieces) {
      if (auto* l = AcDbLine::cast(p)) {
        lowest = std::min({lowest, l->startPoint().y, l->endPoint().y});
        highest = std::max({highest, l->startPoint().y, l->endPoint().y});
      } else if (auto* m = AcDbMText::cast(p)) {
        textY = m->location().y;
      }
      delete p;
    }
    EXPECT_DOUBLE_EQ(lowest, r.minY) << r.flow;
    EXPECT_DOUBLE_EQ(highest, r.maxY) << r.flow;
    EXPECT_DOUBLE_EQ(textY, r.textY) << r.flow;
  }
}

// A reference of a block of tables exploded into its space: one table per table of the block,
// scaled by the reference, each announced to the database's reactors.
TEST_F(DbTest, ExplodingAReferenceOfTablesGivesScaledTablesEachAppended) {
  // Counts the tables among the appended objects and ignores everything else that is announced.
  struct Watch : AcDbDatabaseReactor {
    int tables = 0;
    void objectAppended(const AcDbDatabase*, const AcDbObject* object) override {
      if (AcDbTable::cast(object)) ++tables;
    }
  } watch;
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName(L"TABLES");
  AcDbObjectId blockId;
  ASSERT_EQ(bt->add(blockId, block), Acad::eOk);
  bt->close();
  for (double x : {0.0, 30.0}) {
    auto* t = new AcDbTable();
    t->setNumColumns(2);
    t->setNumRows(2);
    t->setColumnWidth(10);
    t->setRowHeight(6);
    t->setTextString(0, 0, L"No");
    t->setPosition(AcGePoint3d(x, 0, 0));
    block->appendAcDbEntity(t);
    t->close();
  }
  block->close();
  auto* ref = new AcDbBlockReference(AcGePoint3d(100, 100, 0), blockId);
  ref->setScaleFactors(AcGeScale3d(2, 2, 2));
  AcDbObjectId refId = add(ref);
  // Registered only now, so that the two tables put into the block above are not counted.
  db->addReactor(&watch);
  ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(ref->explodeToOwnerSpace(), Acad::eOk);
  ref->close();
  // The database was given the address of a local object, so the reactor has to be taken off
  // before watch goes out of scope.
  db->removeReactor(&watch);
  EXPECT_EQ(watch.tables, 2);
  std::vector<std::pair<double, double>> sizes, positions;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  for (AcDbObjectId id : ms->tvxEntities()) {
    AcDbTable* t = nullptr;
    // Opening with the wrong type fails, which filters out whatever in model space is not a table.
    if (acdbOpenObject(t, id, AcDb::kForRead) != Acad::eOk) continue;
    sizes.emplace_back(t->width(), t->height());
    positions.emplace_back(t->position().x, t->position().y);
    t->close();
  }
  ms->close();
  // Two columns of 10 and two rows of 6, doubled by the reference, give 40 by 24.
  EXPECT_EQ(sizes, (std::vector<std::pair<double, double>>{{40, 24}, {40, 24}}));
  // The position is scaled as well as the size: x = 100 + 2 * 30 = 160 for the second table. The
  // order is that of the tables in the block.
  EXPECT_EQ(positions, (std::vector<std::pair<double, double>>{{100, 100}, {160, 100}}));
}

TEST_F(DbTest, PurgeKeepsOnlyUnreferencedRecords) {
  AcDbObjectId unused = addLayer(L"UNUSED");
  AcDbObjectId used = addLayer(L"USED");
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  l->setLayer(L"USED");
  add(l);
  AcDbObjectIdArray ids;
  ids.append(unused);
  ids.append(used);
  ids.append(db->layerZero());
  ids.append(db->continuousLinetype());
  // purge() cuts the array down to the ids that nothing needs. USED drops out because of the line
  // on it, and layer 0 and the continuous linetype drop out although this test refers to neither.
  ASSERT_EQ(db->purge(ids), Acad::eOk);
  ASSERT_EQ(ids.length(), 1);
  EXPECT_EQ(ids[0], unused);
}
