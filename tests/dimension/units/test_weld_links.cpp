// Welding-symbol links: the arrows list on the symbol, the child record on each leader, a copied
// symbol's own block and the leaders that follow a moved symbol.
#include <gtest/gtest.h>

#include "weld_data.h"
#include "tvx_numeric.h"
#include "weld_fixture.h"

namespace {

// Builds symbols with linked leaders and checks both directions of the link: the arrows list kept
// on the symbol and the child record kept on each leader. The tests follow the link through
// appending, copying and moving, and read the results back from the drawing. Symbol() sets up the
// common starting state, so a test that calls it starts with both records in place.
class WeldLinks : public WeldDrawingTest {
 protected:
  // A complete symbol at (10, 5) with the given leaders listed and linked.
  AcDbObjectId Symbol(const std::vector<AcDbObjectId>& leaders, AcDbObjectId block = AcDbObjectId()) {
    // A null id asks for a block of its own. Passing an existing block lets a test make two
    // references share it.
    if (block.isNull()) block = NewBlock();
    AcDbObjectId ref = Reference(block, AcGePoint3d(10, 5, 0));
    CWeldSymInfo info;
    info.m_upper.symbol = 520;
    CWeldData data;
    // The symbol record has to be stored before the loop, because AddToArrowsList refuses a
    // reference without one.
    EXPECT_TRUE(data.StoreSymInfo(info, true, ref));
    for (AcDbObjectId leader : leaders) {
      // The two calls take their arguments in opposite order: leader then symbol here, symbol then
      // leader for the child record.
      EXPECT_TRUE(CWeldData::AddToArrowsList(leader, ref));
      EXPECT_TRUE(CWeldData::WriteChildXdata(ref, leader));
    }
    return ref;
  }
};

TEST(WeldArrowsList, ParseCases) {
  struct Case {
    resbuf* xdata;
    bool ok;
    size_t count;
  };
  // Handles are compared without regard to case, so 1A, 1a and 2B give two entries. The
  // application name must match exactly. A list that breaks off after 1A, or opens a second brace
  // there, fails but leaves the one entry already read, so callers must check the result and not
  // just the size.
  Case cases[] = {
      {acutBuildList(1001, L"TVX_WELDARROWSLIST", 1002, L"{", 1002, L"}", RTNONE), true, 0},
      {acutBuildList(1001, L"TVX_WELDARROWSLIST", 1002, L"{", 1005, L"1A", 1005, L"1a", 1005, L"2B", 1002, L"}",
                     RTNONE),
       true, 2},
      {acutBuildList(1001, L"TVX_WELDARROWSLIST", 1002, L"{", 1005, L"1A", RTNONE), false, 1},
      {acutBuildList(1001, L"TVX_WELDARROWSLIST", 1002, L"{", 1005, L"1A", 1002, L"{", RTNONE), false, 1},
      {acutBuildList(1001, L"TVX_WELDCHILD", 1002, L"{", 1002, L"}", RTNONE), false, 0},
      {acutBuildList(1001, L"tvx_weldarrowslist", 1002, L"{", 1002, L"}", RTNONE), false, 0},
      {acutBuildList(1001, L"TVX_WELDARROWSLIST", 1000, L"{", 1002, L"}", RTNONE), false, 0},
      {acutBuildList(1001, L"TVX_WELDARROWSLIST", 1002, L"{", 1000, L"1A", 1002, L"}", RTNONE), false, 0},
  };
  for (Case& c : cases) {
    CWeldPartList list;
    EXPECT_EQ(CWeldData::ParseArrowsList(c.xdata, &list), c.ok);
    EXPECT_EQ(list.size(), c.count);
    acutRelRb(c.xdata);
  }
  // No extended data counts as an empty list and succeeds, while a missing output list is a
  // failure.
  CWeldPartList list;
  EXPECT_TRUE(CWeldData::ParseArrowsList(nullptr, &list));
  EXPECT_FALSE(CWeldData::ParseArrowsList(nullptr, nullptr));
}

TEST_F(WeldLinks, AppendingKeepsLiveHandlesOnce) {
  AcDbObjectId a = Leader({{0, 0, 0}, {10, 5, 0}}), b = Leader({{0, 9, 0}, {10, 5, 0}});
  AcDbObjectId ref = Symbol({a});
  EXPECT_EQ(ArrowsList(ref), (std::vector<std::wstring>{L"1001:TVX_WELDARROWSLIST", L"1002:{", L"1005:" + Handle(a),
                                                         L"1002:}"}));
  // Already listed: nothing written, success.
  EXPECT_TRUE(CWeldData::AddToArrowsList(a, ref));
  // Four items are the application name, the two braces and one handle, so a duplicate entry would
  // show as a fifth.
  EXPECT_EQ(ArrowsList(ref).size(), 4u);
  // A dead handle is dropped when the next leader is appended.
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(acdbOpenObject(ent, a, AcDb::kForWrite), Acad::eOk);
  // Erasing leaves the handle text of this leader in the symbol's list, which is the state the
  // next append has to tidy up.
  ent->erase();
  ent->close();
  EXPECT_TRUE(CWeldData::AddToArrowsList(b, ref));
  EXPECT_EQ(ArrowsList(ref), (std::vector<std::wstring>{L"1001:TVX_WELDARROWSLIST", L"1002:{", L"1005:" + Handle(b),
                                                         L"1002:}"}));
  // A null part is never listed; a symbol without TVX_WELDSYM takes none.
  EXPECT_TRUE(CWeldData::AddToArrowsList(AcDbObjectId(), ref));
  // The null part reports success although nothing is added, so a true result does not prove that
  // the list grew.
  EXPECT_EQ(ArrowsList(ref).size(), 4u);
  AcDbObjectId plain = Reference(NewBlock());
  EXPECT_FALSE(CWeldData::AddToArrowsList(b, plain));
  EXPECT_FALSE(HasXdata(plain, Weld_GetArrowsListAppName()));
  // A malformed list stops the append.
  SetXdata(ref, acutBuildList(1001, L"TVX_WELDARROWSLIST", 1002, L"{", RTNONE));
  // The record set above has no closing brace. The append parses the old list first and gives up
  // when that fails.
  EXPECT_FALSE(CWeldData::AddToArrowsList(b, ref));
}

TEST_F(WeldLinks, ChildRecordOnLeadersOnly) {
  AcDbObjectId leader = Leader({{0, 0, 0}, {10, 5, 0}});
  AcDbObjectId ref = Symbol({leader});
  resbuf* child = Xdata(leader, Weld_GetChildAppName());
  // MYHANDLE carries the leader's own handle and WELDPARTS the symbol's. Swapping them would make
  // the leader point to itself.
  EXPECT_EQ(Items(child), (std::vector<std::wstring>{L"1001:TVX_WELDCHILD", L"1000:MYHANDLE", L"1005:" + Handle(leader),
                                                     L"1000:WELDPARTS", L"1005:" + Handle(ref)}));
  TCHAR owner[256];
  EXPECT_TRUE(Weld_GetParentSymbol(child, owner));
  EXPECT_EQ(std::wstring(owner), Handle(ref));
  acutRelRb(child);
  AcDbObjectId line = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  // The target's type is checked before writing, so a plain line is refused and keeps no child
  // record.
  EXPECT_FALSE(CWeldData::WriteChildXdata(ref, line));
  EXPECT_FALSE(HasXdata(line, Weld_GetChildAppName()));
}

TEST_F(WeldLinks, MakeBlockUniqueCopiesASharedBlock) {
  AcDbObjectId block = NewBlock();
  AcDbObjectId first = Reference(block);
  EXPECT_TRUE(Weld_MakeBlockUnique(first));
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, first, AcDb::kForRead), Acad::eOk);
  // With a single reference there is nothing to separate, so the call succeeds and the block stays
  // the same.
  EXPECT_EQ(ref->blockTableRecord(), block);
  ref->close();

  AcDbObjectId second = Reference(block);
  // The block now has two references, so the one passed in moves to a copy while the first keeps
  // the original.
  EXPECT_TRUE(Weld_MakeBlockUnique(second));
  ASSERT_EQ(acdbOpenObject(ref, second, AcDb::kForRead), Acad::eOk);
  AcDbObjectId own = ref->blockTableRecord();
  ref->close();
  EXPECT_NE(own, block);
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, own, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::wstring(rec->getName()).substr(0, 2), L"*D");
  AcDbBlockTableRecordIterator* it = nullptr;
  rec->newIterator(it);
  AcDbEntity* ent = nullptr;
  // The first entity of the new block must be the line from NewBlock(), which shows that the
  // contents were copied and not just the record.
  ASSERT_EQ(it->getEntity(ent, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(AcDbLine::cast(ent) != nullptr);
  ent->close();
  delete it;
  rec->close();
  EXPECT_FALSE(Weld_MakeBlockUnique(AcDbObjectId()));
}

TEST_F(WeldLinks, RewriteOfACopiedSymbol) {
  AcDbObjectId block = NewBlock();
  AcDbObjectId a = Leader({{0, 0, 0}, {10, 5, 0}});
  AcDbObjectId source = Symbol({a}, block);
  // This reference stands in for a copied symbol: it shares the source's block and has no welding
  // records yet.
  AcDbObjectId copyRef = Reference(block, AcGePoint3d(30, 5, 0));
  AcDbObjectId copyLeader = Leader({{20, 0, 0}, {30, 5, 0}});
  resbuf* sym = Xdata(source, Weld_GetSymAppName());
  CWeldData data;
  data.SetSymbol(copyRef, nullptr);  // the copy carries no list yet: nothing parsed
  // The record read here still names the source in MYHANDLE. The store below must replace that
  // with the copy's handle, as the target comes from SetSymbol.
  data.ReadXdata(sym);
  acutRelRb(sym);
  data.AddPart(copyLeader, Handle(copyLeader).c_str());
  data.StoreOrStripXdata();
  sym = Xdata(copyRef, Weld_GetSymAppName());
  TCHAR handle[256];
  ASSERT_TRUE(Tvx_GetXdataText(sym, L"MYHANDLE", handle));
  EXPECT_EQ(std::wstring(handle), Handle(copyRef));
  acutRelRb(sym);
  EXPECT_EQ(ArrowsList(copyRef), (std::vector<std::wstring>{L"1001:TVX_WELDARROWSLIST", L"1002:{",
                                                             L"1005:" + Handle(copyLeader), L"1002:}"}));
  // Still four items: the copy's leader went into the copy's list only.
  EXPECT_EQ(ArrowsList(source).size(), 4u);
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, copyRef, AcDb::kForRead), Acad::eOk);
  // Storing also gave the copy its own block, so redrawing one symbol cannot change the other.
  EXPECT_NE(ref->blockTableRecord(), block);
  ref->close();

  // A record without a symbol strips the links of its parts.
  CWeldData orphan;
  orphan.AddPart(copyLeader, Handle(copyLeader).c_str());
  orphan.StoreOrStripXdata();
  EXPECT_FALSE(HasXdata(copyLeader, Weld_GetChildAppName()));
}

TEST_F(WeldLinks, LeadersFollowAMovedSymbolAndTheSymbolAMovedLeader) {
  AcDbObjectId a = Leader({{0, 0, 0}, {10, 5, 0}}), b = Leader({{0, 9, 0}, {5, 9, 0}, {10, 5, 0}});
  AcDbObjectId ref = Symbol({a, b});
  AcDbBlockReference* sym = nullptr;
  ASSERT_EQ(acdbOpenObject(sym, ref, AcDb::kForWrite), Acad::eOk);
  sym->setPosition(AcGePoint3d(12, 7, 0));
  sym->setScaleFactors(AcGeScale3d(2, 2, 2));
  sym->close();
  CWeldData moved;
  // No parts are added by hand here; ReloadParts finds both leaders through the symbol's stored
  // list.
  moved.SetSymbol(ref, nullptr);
  moved.ReloadParts();
  for (AcDbObjectId id : {a, b}) {
    AcDbLeader* leader = nullptr;
    ASSERT_EQ(acdbOpenObject(leader, id, AcDb::kForRead), Acad::eOk);
    // The last vertex follows whatever the number of points, index 1 on the first leader and index
    // 2 on the second.
    EXPECT_EQ(leader->lastVertex(), AcGePoint3d(12, 7, 0));
    EXPECT_DOUBLE_EQ(leader->dimscale(), 2);
    leader->close();
  }
  AcDbLeader* leader = nullptr;
  ASSERT_EQ(acdbOpenObject(leader, a, AcDb::kForWrite), Acad::eOk);
  // Index 1 is the end of this two-point leader, the end that meets the symbol.
  leader->setVertexAt(1, AcGePoint3d(20, 1, 0));
  leader->close();
  CWeldData byLeader;
  // Here the symbol is known only by its handle and the moved leader is given as a part, so the
  // position flows from leader to symbol.
  byLeader.SetHandle(Handle(ref).c_str());
  byLeader.AddPart(a, Handle(a).c_str());
  byLeader.ReloadParts();
  ASSERT_EQ(acdbOpenObject(sym, ref, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(sym->position(), AcGePoint3d(20, 1, 0));
  sym->close();
  ASSERT_EQ(acdbOpenObject(leader, b, AcDb::kForRead), Acad::eOk);
  // The other leader was never added as a part, yet its end follows too. Its bend at (5, 9) must
  // stay where it was.
  EXPECT_EQ(leader->lastVertex(), AcGePoint3d(20, 1, 0));
  EXPECT_EQ(leader->vertexAt(1), AcGePoint3d(5, 9, 0));
  leader->close();
}

}  // namespace
