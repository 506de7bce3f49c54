// The balloon-group records: their layouts, the handle lists, the constancy rule and the erase
// handlers.
#include "balloon_xdata.h"
#include "records_fixture.h"

namespace {

using partstest::RecordsUnit;
using Strings = std::vector<std::wstring>;

// Checks how a part, its balloon and the balloon's leaders are tied together by handles in their
// extended data. Links run both ways: a balloon names its part and a leader names both, while the
// part lists its balloons and the balloon lists its leaders. Group builds such a set through
// ctrl_, writing the main record of an owner before adding to its list, because adding is refused
// without one. The tests then compare the stored records as code:value strings, and the erase
// tests call the handlers by hand with a record taken beforehand.
class BalloonRecords : public RecordsUnit {
 protected:
  void SetUp() override {
    RecordsUnit::SetUp();
    partsBlock_ = MakeBlock(L"PARTS", {L"BALLOONNO", L"BOM1"});
    // The order counts: DefinitionsConstant gives its flags in this order, so the two number texts
    // are the first and the third.
    balloonBlock_ = MakeBlock(L"BALLOON", {L"BALLOONTEXT", L"PRE_BALLOONTEXT", L"BALLOONTEXT2", L"BALLOON_TYPE"});
    part_ = Insert(partsBlock_);
    balloon_ = Insert(balloonBlock_, 20);
  }
  // A complete group: part, balloon and the given number of leaders.
  std::vector<AcDbObjectId> Group(int leaders) {
    std::vector<AcDbObjectId> ids;
    EXPECT_TRUE(ctrl_.SetPartsInfoXData(part_));
    EXPECT_TRUE(ctrl_.SetBalloonXData(balloon_, part_));
    EXPECT_TRUE(ctrl_.AddBalloonToPart(part_, balloon_));
    for (int i = 0; i < leaders; ++i) {
      AcDbObjectId leader = Leader();
      // The leader's own record comes first and its entry in the balloon's list second, so the
      // list does not name a leader that has no record yet.
      EXPECT_TRUE(ctrl_.SetLeaderXData(leader, balloon_, part_));
      EXPECT_TRUE(ctrl_.AddLeaderToBalloon(balloon_, leader));
      ids.push_back(leader);
    }
    return ids;
  }

  CBalloonXDataCtrl ctrl_;
  AcDbObjectId partsBlock_, balloonBlock_, part_, balloon_;
};

TEST_F(BalloonRecords, LayoutsOfTheThreeMainRecords) {
  AcDbObjectId leader = Leader();
  ASSERT_TRUE(ctrl_.SetPartsInfoXData(part_));
  ASSERT_TRUE(ctrl_.SetBalloonXData(balloon_, part_));
  // Without a part the record keeps its PARTSINF field and stores handle 0, so the layout stays
  // the same for linked and unlinked leaders.
  ASSERT_TRUE(ctrl_.SetLeaderXData(leader, balloon_, AcDbObjectId::kNull));
  // In these strings 1001 is the application name, 1000 a text and 1005 a handle. MYHANDLE holds
  // the entity's own handle, by which a copied record can later be told from an original one.
  EXPECT_EQ(Xdata(part_, L"TVX_PARTSINFO"),
            (Strings{L"1001:TVX_PARTSINFO", L"1000:VERNUM", L"1000:1.1.0", L"1000:MYHANDLE", L"1005:" + H(part_)}));
  EXPECT_EQ(Xdata(balloon_, L"TVX_BALLOON"),
            (Strings{L"1001:TVX_BALLOON", L"1000:VERNUM", L"1000:1.1.0", L"1000:MYHANDLE", L"1005:" + H(balloon_),
                     L"1000:PARTSINF", L"1005:" + H(part_)}));
  EXPECT_EQ(Xdata(leader, L"TVX_BALLOONLEADER"),
            (Strings{L"1001:TVX_BALLOONLEADER", L"1000:VERNUM", L"1000:1.1.0", L"1000:MYHANDLE", L"1005:" + H(leader),
                     L"1000:BALLOON", L"1005:" + H(balloon_), L"1000:PARTSINF", L"1005:0"}));
  AcDbLeader* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, leader, AcDb::kForRead), Acad::eOk);
  // Writing the leader record also attaches the leader to the balloon as its annotation.
  EXPECT_EQ(opened->annotationObjId(), balloon_);
  opened->close();

  // Kinds as the readers see them; a leader record on a block reference is no balloon record.
  EXPECT_EQ(Tvx_GetBalloonXDataKind(part_, nullptr), 1);
  EXPECT_EQ(Tvx_GetBalloonXDataKind(balloon_, nullptr), 2);
  EXPECT_EQ(Tvx_GetBalloonXDataKind(leader, nullptr), 3);
  EXPECT_EQ(Tvx_GetBalloonXDataKind(Line(), nullptr), 0);
  AcDbObjectId found;
  EXPECT_TRUE(Tvx_GetBalloonPart(balloon_, found));
  EXPECT_EQ(found, part_);
  // Only a balloon record names a part, so asking the part itself fails.
  EXPECT_FALSE(Tvx_GetBalloonPart(part_, found));
}

// Wrong classes are never written.
TEST_F(BalloonRecords, WritersRefuseEntitiesOfTheWrongClass) {
  AcDbObjectId leader = Leader();
  EXPECT_FALSE(ctrl_.SetPartsInfoXData(leader));
  EXPECT_FALSE(ctrl_.SetLeaderXData(part_, balloon_, AcDbObjectId::kNull));
  // A refused call must not leave part of a record behind.
  EXPECT_TRUE(Xdata(leader, L"TVX_PARTSINFO").empty());
  EXPECT_TRUE(Xdata(part_, L"TVX_BALLOONLEADER").empty());
  // A balloon whose block has no attribute definitions gets no record.
  AcDbObjectId bare = Insert(MakeBlock(L"BARE", {}), 40);
  EXPECT_FALSE(ctrl_.SetBalloonXData(bare, part_));
  EXPECT_TRUE(Xdata(bare, L"TVX_BALLOON").empty());
}

TEST_F(BalloonRecords, ReadingHandleLists) {
  // The reader wants the list's own application name, an opening brace, handles only, and a
  // closing brace. No list at all counts as an empty one and succeeds.
  struct Case {
    const char* name;
    resbuf* list;
    bool ok;
    // Counted even when reading fails: with the closing brace missing, the handle 2A has already
    // been stored, so a caller must look at the result before using the entries. Handles compare
    // without case, so 2A, 2a and 2B make two entries.
    size_t entries;
  } const kCases[] = {
      {"no list", nullptr, true, 0},
      {"two, one repeated in other case",
       acutBuildList(1001, L"TVX_BALLOONARROWLIST", 1002, L"{", 1005, L"2A", 1005, L"2a", 1005, L"2B", 1002, L"}",
                     0),
       true, 2},
      {"other application", acutBuildList(1001, L"TVX_PARTSBALLOONLIST", 1002, L"{", 1002, L"}", 0), false, 0},
      {"no opening brace", acutBuildList(1001, L"TVX_BALLOONARROWLIST", 1005, L"2A", 1002, L"}", 0), false, 0},
      {"no closing brace", acutBuildList(1001, L"TVX_BALLOONARROWLIST", 1002, L"{", 1005, L"2A", 0), false, 1},
      {"other code inside",
       acutBuildList(1001, L"TVX_BALLOONARROWLIST", 1002, L"{", 1000, L"2A", 1002, L"}", 0), false, 0},
      {"wrong closing text", acutBuildList(1001, L"TVX_BALLOONARROWLIST", 1002, L"{", 1002, L"]", 0), false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CBalloonHandleArray entries;
    EXPECT_EQ(Tvx_ReadBalloonArrowList(c.list, &entries), c.ok);
    EXPECT_EQ(entries.size(), c.entries);
    // The chains are built for this table and belong to it, so each is released after its case.
    if (c.list) acutRelRb(c.list);
  }
  // A missing list is fine, but a missing place for the entries is not.
  EXPECT_FALSE(Tvx_ReadBalloonArrowList(nullptr, nullptr));
}

TEST_F(BalloonRecords, AddingAnExistingHandleWritesNothingAndAddingDropsDeadEntries) {
  std::vector<AcDbObjectId> leaders = Group(2);
  EXPECT_EQ(Xdata(balloon_, L"TVX_BALLOONARROWLIST"),
            List(L"TVX_BALLOONARROWLIST", {H(leaders[0]), H(leaders[1])}));
  EXPECT_EQ(Xdata(part_, L"TVX_PARTSBALLOONLIST"), List(L"TVX_PARTSBALLOONLIST", {H(balloon_)}));

  EXPECT_TRUE(ctrl_.AddLeaderToBalloon(balloon_, leaders[0]));
  EXPECT_EQ(Xdata(balloon_, L"TVX_BALLOONARROWLIST"),
            List(L"TVX_BALLOONARROWLIST", {H(leaders[0]), H(leaders[1])}));

  // No erase handler is called here, so the two handles are still listed when the third leader is
  // added. That add rewrites the list with living leaders only.
  Erase(leaders[0]);
  Erase(leaders[1]);
  AcDbObjectId third = Leader();
  EXPECT_TRUE(ctrl_.AddLeaderToBalloon(balloon_, third));
  EXPECT_EQ(Xdata(balloon_, L"TVX_BALLOONARROWLIST"), List(L"TVX_BALLOONARROWLIST", {H(third)}));

  // No main record on the owner: nothing is added.
  AcDbObjectId plain = Insert(balloonBlock_, 60);
  EXPECT_FALSE(ctrl_.AddLeaderToBalloon(plain, third));
  // The refused add must not create a list either.
  EXPECT_TRUE(Xdata(plain, L"TVX_BALLOONARROWLIST").empty());
}

TEST_F(BalloonRecords, RemovingTheLastMemberRemovesTheList) {
  std::vector<AcDbObjectId> leaders = Group(2);
  EXPECT_TRUE(ctrl_.RemoveFromHandleList(balloon_, leaders[0], L"TVX_BALLOON", L"TVX_BALLOONARROWLIST"));
  EXPECT_EQ(Xdata(balloon_, L"TVX_BALLOONARROWLIST"), List(L"TVX_BALLOONARROWLIST", {H(leaders[1])}));
  EXPECT_TRUE(ctrl_.RemoveFromHandleList(balloon_, leaders[1], L"TVX_BALLOON", L"TVX_BALLOONARROWLIST"));
  // The record goes away entirely instead of staying as an empty pair of braces, while the main
  // record of the balloon is kept.
  EXPECT_TRUE(Xdata(balloon_, L"TVX_BALLOONARROWLIST").empty());
  EXPECT_FALSE(Xdata(balloon_, L"TVX_BALLOON").empty());

  // A malformed list is neither read nor rewritten.
  SetXdata(part_, acutBuildList(1001, L"TVX_PARTSBALLOONLIST", 1002, L"{", 1005, H(balloon_).c_str(), 0));
  // The handle is there, but the closing brace is missing, so the call fails and leaves the data
  // as it was. Writing back a list that was only partly understood could lose entries.
  EXPECT_FALSE(Tvx_RemoveBalloonFromPart(part_, balloon_));
  EXPECT_EQ(Xdata(part_, L"TVX_PARTSBALLOONLIST"),
            (Strings{L"1001:TVX_PARTSBALLOONLIST", L"1002:{", L"1005:" + H(balloon_)}));
}

TEST_F(BalloonRecords, LinkedBalloonsHaveConstantNumberTexts) {
  ASSERT_TRUE(ctrl_.SetBalloonXData(balloon_, AcDbObjectId::kNull));
  EXPECT_EQ(DefinitionsConstant(balloonBlock_), (std::vector<bool>{false, false, false, false}));

  // Linking: the two number-text definitions turn constant and their attributes go.
  ASSERT_TRUE(ctrl_.SetBalloonXData(balloon_, part_));
  EXPECT_EQ(DefinitionsConstant(balloonBlock_), (std::vector<bool>{true, false, true, false}));
  // A constant definition has one text for the whole block, so a reference carries no attribute
  // for it.
  EXPECT_EQ(AttributeTags(balloon_), Strings{});

  // Unlinking: the attributes come back, BALLOONTEXT first.
  ASSERT_TRUE(ctrl_.SetBalloonXData(balloon_, AcDbObjectId::kNull));
  EXPECT_EQ(DefinitionsConstant(balloonBlock_), (std::vector<bool>{false, false, false, false}));
  // Only the two definitions that turned back from constant get attributes; PRE_BALLOONTEXT and
  // BALLOON_TYPE never changed and get none.
  EXPECT_EQ(AttributeTags(balloon_), (Strings{L"BALLOONTEXT", L"BALLOONTEXT2"}));
  // Nothing changes when the flags already match.
  ASSERT_TRUE(ctrl_.SetBalloonXData(balloon_, AcDbObjectId::kNull));
  // Repeating the call must not append the same attributes again.
  EXPECT_EQ(AttributeTags(balloon_), (Strings{L"BALLOONTEXT", L"BALLOONTEXT2"}));
}

TEST_F(BalloonRecords, ErasingAPartUnlinksItsBalloonsAndLeaders) {
  std::vector<AcDbObjectId> leaders = Group(2);
  // Taken before the erase, because the handler works from the record handed to it.
  resbuf* record = Record(part_, L"TVX_PARTSINFO");
  Erase(part_);
  EXPECT_TRUE(Tvx_OnPartsInfoErased(part_, record));
  acutRelRb(record);
  CString handle;
  ASSERT_TRUE(Tvx_GetBalloonPartHandle(balloon_, handle));
  EXPECT_EQ(handle, L"0");
  // The last string of a leader record is its PARTSINF handle, so 0 there means the leader no
  // longer names a part.
  for (AcDbObjectId leader : leaders) EXPECT_EQ(Xdata(leader, L"TVX_BALLOONLEADER").back(), L"1005:0");
  // With the part gone the balloon is unlinked, so its number texts must be ordinary attributes
  // again.
  EXPECT_EQ(AttributeTags(balloon_), (Strings{L"BALLOONTEXT", L"BALLOONTEXT2"}));
}

TEST_F(BalloonRecords, ErasingABalloonLeavesPlainLeadersAndShrinksThePartsList) {
  std::vector<AcDbObjectId> leaders = Group(2);
  resbuf* record = Record(balloon_, L"TVX_BALLOON");
  Erase(balloon_);
  EXPECT_TRUE(Tvx_OnBalloonErased(balloon_, record));
  acutRelRb(record);
  for (AcDbObjectId id : leaders) {
    EXPECT_EQ(Tvx_GetBalloonXDataKind(id, nullptr), 0);
    AcDbLeader* leader = nullptr;
    ASSERT_EQ(acdbOpenObject(leader, id, AcDb::kForRead), Acad::eOk);
    // A leader that still had the balloon as its annotation would point at an erased entity.
    EXPECT_TRUE(leader->annotationObjId().isNull());
    EXPECT_TRUE(leader->annotationOffset().isZeroLength());
    leader->close();
  }
  // The part had this one balloon, so its list shrinks to nothing and the record is removed.
  EXPECT_TRUE(Xdata(part_, L"TVX_PARTSBALLOONLIST").empty());
}

TEST_F(BalloonRecords, ErasingALeaderShrinksItsBalloonsListUnlessItIsAnOldCopy) {
  std::vector<AcDbObjectId> leaders = Group(2);
  resbuf* record = Record(leaders[0], L"TVX_BALLOONLEADER");
  Erase(leaders[0]);
  EXPECT_TRUE(Tvx_OnBalloonLeaderErased(leaders[0], record));
  acutRelRb(record);
  EXPECT_EQ(Xdata(balloon_, L"TVX_BALLOONARROWLIST"), List(L"TVX_BALLOONARROWLIST", {H(leaders[1])}));

  // A copy carrying its source's older record (MYHANDLE not its own) is not removed.
  AcDbObjectId copy = Leader();
  // The copy is a real member of the list at this point. Only the record it is given next claims
  // to belong to leaders[1].
  ASSERT_TRUE(ctrl_.AddLeaderToBalloon(balloon_, copy));
  SetXdata(copy, acutBuildList(1001, L"TVX_BALLOONLEADER", 1000, L"VERNUM", 1000, L"1.0.0", 1000, L"MYHANDLE", 1005,
                               H(leaders[1]).c_str(), 1000, L"BALLOON", 1005, H(balloon_).c_str(), 1000,
                               L"PARTSINF", 1005, H(part_).c_str(), 0));
  record = Record(copy, L"TVX_BALLOONLEADER");
  Erase(copy);
  // The handler compares MYHANDLE with the erased leader: the record names leaders[1], not the
  // copy, so the call fails and the list stays whole. Acting on such a record could take out the
  // entry of another leader.
  EXPECT_FALSE(Tvx_OnBalloonLeaderErased(copy, record));
  acutRelRb(record);
  EXPECT_EQ(Xdata(balloon_, L"TVX_BALLOONARROWLIST"), List(L"TVX_BALLOONARROWLIST", {H(leaders[1]), H(copy)}));
}

TEST_F(BalloonRecords, EraseBalloonLeadersAndRemoveAllRecords) {
  std::vector<AcDbObjectId> leaders = Group(2);
  EXPECT_TRUE(Tvx_EraseBalloonLeaders(balloon_));
  for (AcDbObjectId id : leaders) EXPECT_TRUE(id.isErased());
  // A leader is no balloon and has no list to go through, so the call fails.
  EXPECT_FALSE(Tvx_EraseBalloonLeaders(Leader()));
  EXPECT_TRUE(Tvx_RemoveBalloonXData(balloon_));
  EXPECT_EQ(Tvx_GetBalloonXDataKind(balloon_, nullptr), 0);
  EXPECT_TRUE(Xdata(balloon_, L"TVX_BALLOONARROWLIST").empty());
  // The answer depends on where the two references sit and not on their records, since the balloon
  // has just lost its own.
  EXPECT_TRUE(Tvx_IsSameOwnerBlock(balloon_, part_));
}

}  // namespace
