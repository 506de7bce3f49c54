// Block equality and the unification engine on drawings of the test process: the pairing rules,
// the tolerances, geometry a merge must not lose, and the worked cases of the numbered groups.
#include "block_equality.h"
#include "block_unify.h"
#include "symbols_fixture.h"

namespace {

using namespace symtest;

// Tests build blocks with these helpers, keep the ids of the references, run Unify, then ask
// BlockOf and HasBlock for the outcome. References are followed by id because block names are what
// a merge changes.
class BlockUnify : public SymbolsDrawing {
 protected:
  static AcDbObjectId Line(AcDbObjectId block, AcGePoint3d a, AcGePoint3d b) { return Append(new AcDbLine(a, b), block); }
  static AcDbObjectId Circle(AcDbObjectId block, AcGePoint3d c, double r = 1) {
    return Append(new AcDbCircle(c, AcGeVector3d::kZAxis, r), block);
  }
  // Leaving the space out puts the reference in model space, which makes its block one in use;
  // giving a block nests the reference there.
  static AcDbObjectId Ref(AcDbObjectId block, AcDbObjectId space = AcDbObjectId::kNull) { return Insert(block, space); }
  // The block a reference points to, by name.
  static CString BlockOf(AcDbObjectId ref) {
    AcDbBlockReference* r = nullptr;
    // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function
    // returning CString does not allow.
    EXPECT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id = r->blockTableRecord();
    r->close();
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, id, AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    record->getName(name);
    // The name points to text held by the record, so it is copied before the record is closed.
    CString out = name;
    record->close();
    return out;
  }
  static bool HasBlock(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead);
    const bool has = table->has(name);
    table->close();
    return has;
  }
  // Takes a whole drawing through the unifier in the order it is used here: the separator first,
  // then the blocks, Finish to end the collecting, UnifyAll to merge, Clear to drop what was
  // collected.
  static void Unify(const wchar_t* separator) {
    CBlockUnifier unifier;
    unifier.SetSeparator(separator);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      unifier.AddBlock(record);
      record->close();
    }
    // The iterator and the table go before UnifyAll: renaming and erasing blocks needs write
    // access, and an object still open for reading refuses that.
    delete it;
    table->close();
    unifier.Finish();
    unifier.UnifyAll();
    unifier.Clear();
  }
};

// Each case fills a pair of blocks of its own, all in one drawing, and compares them by name.
TEST_F(BlockUnify, BlocksAreEqualWhenTheirEntitiesPairOneToOne) {
  const struct {
    const char* name;
    void (*fill)(AcDbObjectId a, AcDbObjectId b);
    bool equal;
  } cases[] = {
      {"empty blocks", [](AcDbObjectId, AcDbObjectId) {}, true},
      {"another order",
       [](AcDbObjectId a, AcDbObjectId b) {
         // A holds line then circle, B circle then line: partners are looked for among all the
         // entities, not position by position.
         Line(a, {0, 0, 0}, {5, 0, 0});
         Circle(a, {1, 1, 0});
         Circle(b, {1, 1, 0});
         Line(b, {0, 0, 0}, {5, 0, 0});
       },
       true},
      {"a reversed line",
       [](AcDbObjectId a, AcDbObjectId b) {
         // The same segment on screen, but start is compared with start and end with end, so
         // swapped ends make the lines differ.
         Line(a, {0, 0, 0}, {5, 0, 0});
         Line(b, {5, 0, 0}, {0, 0, 0});
       },
       false},
      {"centres 0.00005 apart",
       [](AcDbObjectId a, AcDbObjectId b) {
         Circle(a, {1, 1, 0});
         // This case and the next hold the point tolerance between two bounds: 0.00005 still
         // counts as equal, 0.0002 does not.
         Circle(b, {1.00005, 1, 0});
       },
       true},
      {"centres 0.0002 apart",
       [](AcDbObjectId a, AcDbObjectId b) {
         Circle(a, {1, 1, 0});
         Circle(b, {1.0002, 1, 0});
       },
       false},
      {"each entity of B used once",
       [](AcDbObjectId a, AcDbObjectId b) {
         // Both blocks have two entities, so the count cannot tell them apart. Both lines of A
         // match the first line of B; once that one is taken, the second line of A is left with
         // the line to x = 6.
         Line(a, {0, 0, 0}, {5, 0, 0});
         Line(a, {0, 0, 0}, {5, 0, 0});
         Line(b, {0, 0, 0}, {5, 0, 0});
         Line(b, {0, 0, 0}, {6, 0, 0});
       },
       false},
      {"different counts",
       [](AcDbObjectId a, AcDbObjectId b) {
         // The only line of A finds its partner; the circle left over in B is what makes the
         // blocks differ.
         Line(a, {0, 0, 0}, {5, 0, 0});
         Line(b, {0, 0, 0}, {5, 0, 0});
         Circle(b, {0, 0, 0});
       },
       false},
      {"ellipse normals 0.005 apart",
       [](AcDbObjectId a, AcDbObjectId b) {
         Append(new AcDbEllipse({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0.5), a);
         // Normalised, the Y component is still about 0.005, far more than the 0.0002 that
         // separates two centres, so directions have a wider tolerance than points.
         Append(new AcDbEllipse({0, 0, 0}, AcGeVector3d(0, 0.005, 1).normal(), {2, 0, 0}, 0.5), b);
       },
       true},
      {"another colour",
       [](AcDbObjectId a, AcDbObjectId b) {
         Line(a, {0, 0, 0}, {5, 0, 0});
         AcDbObjectId id = Line(b, {0, 0, 0}, {5, 0, 0});
         AcDbEntity* e = nullptr;
         // Append hands back only an id, so the line is opened again for writing. Its geometry
         // stays the same as in A, and the colour alone must decide.
         acdbOpenObject(e, id, AcDb::kForWrite);
         e->setColorIndex(1);
         e->close();
       },
       false},
      // Geometry a merge would lose: compared too.
      {"polylines with another bulge",
       [](AcDbObjectId a, AcDbObjectId b) {
         // The vertices lie at the same points in both blocks. Bulge 0 is a straight segment,
         // while 0.5 is an arc of about 106 degrees (4 * atan 0.5), so comparing positions alone
         // would merge two different shapes.
         for (auto [block, bulge] : {std::pair{a, 0.0}, std::pair{b, 0.5}}) {
           AcDbObjectId id = Append(new AcDb2dPolyline(), block);
           AcDb2dPolyline* pl = nullptr;
           acdbOpenObject(pl, id, AcDb::kForWrite);
           pl->appendVertex(new AcDb2dVertex({0, 0, 0}, bulge));
           pl->appendVertex(new AcDb2dVertex({5, 0, 0}));
           pl->close();
         }
       },
       false},
      {"solids with another corner",
       [](AcDbObjectId a, AcDbObjectId b) {
         // Three corners agree and only the fourth differs, so all four have to be compared.
         Append(new AcDbSolid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}), a);
         Append(new AcDbSolid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0}), b);
       },
       false},
      {"splines through other points",
       [](AcDbObjectId a, AcDbObjectId b) {
         AcGePoint3dArray pa, pb;
         // Both arrays get the same three points, then the middle one of B moves from (1,1) to
         // (1,2). The ends still agree, so comparing only them would miss it.
         for (auto p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0)}) pa.append(p), pb.append(p);
         pb[1] = AcGePoint3d(1, 2, 0);
         Append(new AcDbSpline(pa), a);
         Append(new AcDbSpline(pb), b);
       },
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    CString a, b;
    a.Format(L"A%d", n);
    // The number goes up only after the second name is made, so both names of a case share it: A0
    // with B0, A1 with B1.
    b.Format(L"B%d", n++);
    AcDbObjectId ia = AddBlock(a), ib = AddBlock(b);
    c.fill(ia, ib);
    EXPECT_EQ(Tvx_BlocksEqual(a, b), c.equal) << c.name;
  }
  // A name without a block compares as unequal, even against the empty block A0.
  EXPECT_FALSE(Tvx_BlocksEqual(L"A0", L"MISSING"));
}

TEST_F(BlockUnify, BaseNamesTakeOnlyADecimalSuffixAfterOneSeparatorCharacter) {
  CBlockUnifier unifier;
  unifier.SetSeparator(L"_");
  // The suffix is split off at the last separator, so "A_B_3" gives "A_B". A leading zero, no
  // digits, letters, or nothing before the separator leave the name whole.
  const struct {
    const wchar_t* name;
    const wchar_t* base;
  } rows[] = {{L"BOLT_12", L"BOLT"}, {L"BOLT_012", L"BOLT_012"}, {L"BOLT_", L"BOLT_"}, {L"_12", L"_12"},
              {L"BOLT_A", L"BOLT_A"}, {L"A_B_3", L"A_B"},      {L"BOLT", L"BOLT"}};
  for (const auto& r : rows) EXPECT_STREQ(unifier.BaseName(r.name), r.base) << tvx_to_utf8(r.name);
  // With two characters as separator no name is split, not even one that contains exactly those
  // characters before its number.
  unifier.SetSeparator(L"__");
  EXPECT_STREQ(unifier.BaseName(L"BOLT__1"), L"BOLT__1");
  // A leading star is not the only mark of a system block: names without one count as well.
  for (const wchar_t* name : {L"*MODEL_SPACE", L"*U12", L"_OPEN30", L"ARRI2", L"PELMARV2_LOAD_PDF_INITIAL_BLOCK"})
    EXPECT_TRUE(Tvx_IsSystemBlockName(name)) << tvx_to_utf8(name);
  EXPECT_FALSE(Tvx_IsSystemBlockName(L"BOLT"));
}

TEST_F(BlockUnify, EqualNumberedBlocksBecomeOneBlockUnderTheGroupsName) {
  AcDbObjectId refs[3];
  int i = 0;
  // No block is called BOLT at the start, so that name can only come from the merge. BOLT_10
  // covers a number of more than one digit.
  for (const wchar_t* name : {L"BOLT_1", L"BOLT_2", L"BOLT_10"}) {
    AcDbObjectId block = AddBlock(name);
    Circle(block, {0, 0, 0}, 2);
    refs[i++] = Ref(block);
  }
  Unify(L"_");
  for (AcDbObjectId ref : refs) EXPECT_STREQ(BlockOf(ref), L"BOLT");
  EXPECT_TRUE(HasBlock(L"BOLT"));
  for (const wchar_t* gone : {L"BOLT_1", L"BOLT_2", L"BOLT_10"}) EXPECT_FALSE(HasBlock(gone)) << tvx_to_utf8(gone);
}

TEST_F(BlockUnify, TheUnnumberedBlockSurvivesAndUnequalMembersKeepTheirNames) {
  AcDbObjectId bolt = AddBlock(L"BOLT"), bolt1 = AddBlock(L"BOLT_1");
  Circle(bolt, {0, 0, 0});
  Circle(bolt1, {0, 0, 0});
  // Only BOLT_1 is inserted. BOLT survives although nothing referenced it, because the reference
  // is moved over to it.
  AcDbObjectId ref = Ref(bolt1);
  AcDbObjectId nut1 = AddBlock(L"NUT_1"), nut2 = AddBlock(L"NUT_2");
  Circle(nut1, {0, 0, 0});
  // Radius 3 against the default of 1 keeps the two apart. Both are inserted below, so neither is
  // left unreferenced.
  Circle(nut2, {0, 0, 0}, 3);
  Ref(nut1);
  Ref(nut2);
  Unify(L"_");
  EXPECT_STREQ(BlockOf(ref), L"BOLT");
  EXPECT_FALSE(HasBlock(L"BOLT_1"));
  EXPECT_TRUE(HasBlock(L"NUT_1"));
  EXPECT_TRUE(HasBlock(L"NUT_2"));
}

TEST_F(BlockUnify, NestedBlocksMergeFirstSoTheirHoldersBecomeEqual) {
  AcDbObjectId nut1 = AddBlock(L"NUT_1"), nut2 = AddBlock(L"NUT_2");
  Circle(nut1, {0, 0, 0});
  Circle(nut2, {0, 0, 0});
  AcDbObjectId frame1 = AddBlock(L"FRAME_1"), frame2 = AddBlock(L"FRAME_2");
  // The frames differ only in the nut they refer to. Compared before the nuts are merged they
  // would point to two different blocks; afterwards both hold NUT and can merge in the same run.
  Ref(nut1, frame1);
  Ref(nut2, frame2);
  AcDbObjectId r1 = Ref(frame1), r2 = Ref(frame2);
  Unify(L"_");
  EXPECT_STREQ(BlockOf(r1), L"FRAME");
  EXPECT_STREQ(BlockOf(r2), L"FRAME");
  EXPECT_TRUE(HasBlock(L"NUT"));
  EXPECT_FALSE(HasBlock(L"FRAME_2"));
  EXPECT_FALSE(HasBlock(L"NUT_2"));
}

TEST_F(BlockUnify, NestedNamesReachEveryDepthAndWildCardNamesArePurgedQuoted) {
  AcDbObjectId bolt = AddBlock(L"BOLT_1"), nut = AddBlock(L"NUT_1"), frame = AddBlock(L"FRAME_1");
  Circle(bolt, {0, 0, 0});
  Ref(bolt, nut);
  Ref(nut, frame);
  Ref(frame);
  CBlockUnifier unifier;
  unifier.SetSeparator(L"_");
  for (AcDbObjectId id : {bolt, nut, frame}) {
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, id, AcDb::kForRead), Acad::eOk);
    unifier.AddBlock(record);
    record->close();
  }
  unifier.Finish();
  CStringArray nested;
  unifier.GetNestedNames(L"FRAME_1", nested);
  // The walk goes from the holder inwards, FRAME_1 to NUT_1 to BOLT_1, and the block it starts
  // from is not listed.
  ASSERT_EQ(nested.GetSize(), 2);
  EXPECT_STREQ(nested[0], L"NUT_1");
  EXPECT_STREQ(nested[1], L"BOLT_1");

  // A block reached twice (FRAME_1 holds BOLT_1 itself too) is listed once; one that holds itself
  // ends the walk.
  Ref(bolt, frame);
  AcDbObjectId loop = AddBlock(L"LOOP_1");
  Ref(loop, loop);
  // What was collected earlier knows nothing of the two references just added, so it is dropped
  // and the blocks are read again.
  unifier.Clear();
  for (AcDbObjectId id : {bolt, nut, frame, loop}) {
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, id, AcDb::kForRead), Acad::eOk);
    unifier.AddBlock(record);
    record->close();
  }
  unifier.Finish();
  // The array is emptied before each walk, so the count is that of this walk alone.
  nested.RemoveAll();
  unifier.GetNestedNames(L"FRAME_1", nested);
  ASSERT_EQ(nested.GetSize(), 2);
  nested.RemoveAll();
  unifier.GetNestedNames(L"LOOP_1", nested);
  // The starting block is listed here because it is reached again through its own reference, and
  // then not followed a second time.
  ASSERT_EQ(nested.GetSize(), 1);
  EXPECT_STREQ(nested[0], L"LOOP_1");

  // "@" and "#" are wild cards to the purge command: the merged block goes under its quoted name.
  AcDbObjectId a = AddBlock(L"P@#_1"), b = AddBlock(L"P@#_2");
  Circle(a, {0, 0, 0});
  Circle(b, {0, 0, 0});
  Ref(a);
  Ref(b);
  Unify(L"_");
  // Unquoted, "@" stands for a letter and "#" for a digit, so the pattern P@#_2 would not match
  // the block of that very name and it would stay.
  EXPECT_FALSE(HasBlock(L"P@#_2"));
  EXPECT_TRUE(HasBlock(L"P@#"));
}

TEST_F(BlockUnify, ATwoCharacterSeparatorMergesNothing) {
  AcDbObjectId a = AddBlock(L"BOLT__1"), b = AddBlock(L"BOLT__2");
  // The circles are equal and both blocks are in use, so the separator alone keeps them from
  // merging.
  Circle(a, {0, 0, 0});
  Circle(b, {0, 0, 0});
  Ref(a);
  Ref(b);
  Unify(L"__");
  EXPECT_TRUE(HasBlock(L"BOLT__1"));
  EXPECT_TRUE(HasBlock(L"BOLT__2"));
}

}  // namespace

namespace {

using namespace symtest;

class PurgeBlocks : public SymbolsDrawing {};

// Passes over the blocks given: one that nothing references goes with its entities; one that only
// a purged block used goes in a later pass; one still inserted, or not given, stays.
TEST_F(PurgeBlocks, UnreferencedBlocksGoPassAfterPassWithTheirEntities) {
  AcDbObjectId inner = AddBlock(L"INNER"), outer = AddBlock(L"OUTER"), used = AddBlock(L"USED"),
               other = AddBlock(L"OTHER");
  AcDbObjectId line = Append(new AcDbLine({0, 0, 0}, {1, 1, 0}), outer);
  Insert(inner, outer);
  Insert(used);
  Insert(other, inner);
  AcDbObjectIdArray ids;
  // INNER comes before OUTER on purpose: in the first pass OUTER still refers to it, so only OUTER
  // goes, and INNER follows in the second. OTHER then has no user left either, but is not in the
  // list.
  for (AcDbObjectId id : {inner, used, outer}) ids.append(id);
  Tvx_PurgeUnreferencedBlocks(ids);
  struct Case {
    const char* name;
    AcDbObjectId id;
    bool erased;
  } const cases[] = {{"outer", outer, true}, {"its line", line, true}, {"inner", inner, true},
                     {"used", used, false}, {"not given", other, false}};
  for (const Case& c : cases) EXPECT_EQ(c.id.isErased(), c.erased) << c.name;
  // The array is changed by the call: purged ids are taken out and the blocks that stayed remain.
  ASSERT_EQ(ids.length(), 1);
  EXPECT_EQ(ids[0], used);
}

}  // namespace
