// Balloon groups kept linked by the module's reactors: copies made by commands, erasures, number
// edits by EATTEDIT and in the properties palette, and the commands whose changes are not tracked.
#include <algorithm>
#include <string>
#include <vector>

#include "ed/propedit.h"
#include "entity_walk.h"
#include "parts_module_fixture.h"

namespace {

using partstest::PartsModule;

// Builds one part, one balloon and one leader, changes them by script, through the palette or
// inside a callback run under a chosen command name, and then reads the links back from extended
// data. A link is a handle stored as text, so a check compares the record of one object with the
// handle of another. The helpers copy out what they need and close what they opened, because an
// object left open would block the next open for write by a test or by the module. Missing data
// shows as "-", an empty list or a null id, which the checks can tell from a stored "0".
AcDbDatabase* Db() {
  return acDocManager->curDocument()->database();
}

std::wstring H(AcDbObjectId id) {
  // A handle has at most 16 hexadecimal digits; the 17th place holds the terminator.
  ACHAR text[17] = {};
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// Gives the caller a chain of its own that stays valid after the object is closed and must be
// released with acutRelRb. Null means that the object could not be opened or carries no data for
// the application.
resbuf* XData(AcDbObjectId id, const wchar_t* app) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  resbuf* list = object->xData(app);
  object->close();
  return list;
}

bool Has(AcDbObjectId id, const wchar_t* app) {
  resbuf* list = XData(id, app);
  if (list) acutRelRb(list);
  return list != nullptr;
}

// The value after the key in a key/value record; "-" when the record or key is missing.
std::wstring Value(AcDbObjectId id, const wchar_t* app, const wchar_t* key) {
  std::wstring value = L"-";
  resbuf* list = XData(id, app);
  for (resbuf* rb = list; rb && rb->rbnext; rb = rb->rbnext)
    if (rb->restype == 1000 && std::wstring(rb->resval.rstring) == key) {
      // The text is copied here because the chain it lives in is released before the return.
      value = rb->rbnext->resval.rstring;
      break;
    }
  if (list) acutRelRb(list);
  return value;
}

// Collects the handle items (code 1005) in stored order, so comparing the result also checks the
// order of the links. A missing record and one without handles both give an empty list; Has tells
// them apart.
std::vector<std::wstring> Handles(AcDbObjectId id, const wchar_t* app) {
  std::vector<std::wstring> out;
  resbuf* list = XData(id, app);
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 1005) out.push_back(rb->resval.rstring);
  if (list) acutRelRb(list);
  return out;
}

// Takes all the ids first and closes the space record, so callers can open the entities without
// holding the space open.
std::vector<AcDbObjectId> SpaceIds(AcDbObjectId space) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, space, AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  record->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  record->close();
  return ids;
}

// A null space stands for the model space of the current drawing, looked up at the time of the
// call.
std::vector<AcDbObjectId> WithRecord(const wchar_t* app, AcDbObjectId space = AcDbObjectId::kNull) {
  std::vector<AcDbObjectId> out;
  for (AcDbObjectId id : SpaceIds(space.isNull() ? Db()->modelSpaceId() : space))
    if (Has(id, app)) out.push_back(id);
  return out;
}

// The typed open fails for anything but a block reference, so such an id gives null as well.
AcDbObjectId BlockOf(AcDbObjectId ref) {
  AcDbBlockReference* br = nullptr;
  if (acdbOpenObject(br, ref, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId block = br->blockTableRecord();
  br->close();
  return block;
}

AcDbObjectId Annotation(AcDbObjectId leader) {
  AcDbLeader* l = nullptr;
  if (acdbOpenObject(l, leader, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId id = l->annotationObjId();
  l->close();
  return id;
}

// The text of the balloon's BALLOONTEXT definition (constant while the balloon has a part).
std::wstring BalloonText(AcDbObjectId balloon) {
  std::wstring text = L"-";
  AcDbObjectId block = BlockOf(balloon);
  if (block.isNull()) return text;
  tvxtest::ForEachEntity(
      [&](AcDbEntity* e) {
        if (auto* def = AcDbAttributeDefinition::cast(e))
          if (std::wstring(def->tagConst()) == L"BALLOONTEXT") text = def->textStringConst();
      },
      block);
  return text;
}

// One arc anywhere in the balloon's block is enough; a block without arcs, or one that cannot be
// reached, counts as not oblong.
bool IsOblong(AcDbObjectId balloon) {
  bool arc = false;
  AcDbObjectId block = BlockOf(balloon);
  if (block.isNull()) return false;
  tvxtest::ForEachEntity(
      [&](AcDbEntity* e) {
        arc = arc || AcDbArc::cast(e) != nullptr;
      },
      block);
  return arc;
}

// Reads the attribute attached to this reference, whereas BalloonText reads the definition inside
// its block. "-" means that the tag was not found; an attribute that exists but is empty gives an
// empty string.
std::wstring AttributeText(AcDbObjectId ref, const wchar_t* tag) {
  std::wstring text = L"-";
  AcDbBlockReference* br = nullptr;
  if (acdbOpenObject(br, ref, AcDb::kForRead) != Acad::eOk) return text;
  AcDbObjectIterator* it = br->attributeIterator();
  for (; !it->done(); it->step()) {
    AcDbAttribute* attr = nullptr;
    if (acdbOpenObject(attr, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    if (std::wstring(attr->tagConst()) == tag) text = attr->textStringConst();
    attr->close();
  }
  delete it;
  br->close();
  return text;
}

// As the host's attribute commands do: the attribute opened alone, its owner closed.
void SetAttribute(AcDbObjectId ref, const wchar_t* tag, const wchar_t* text) {
  AcDbBlockReference* br = nullptr;
  // A failed assertion leaves this helper, not the calling test, which carries on with the
  // attribute unchanged.
  ASSERT_EQ(acdbOpenObject(br, ref, AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> ids;
  AcDbObjectIterator* it = br->attributeIterator();
  for (; !it->done(); it->step()) ids.push_back(it->objectId());
  delete it;
  br->close();
  for (AcDbObjectId id : ids) {
    AcDbAttribute* attr = nullptr;
    if (acdbOpenObject(attr, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (std::wstring(attr->tagConst()) == tag) attr->setTextString(text);
    attr->close();
  }
}

void Erase(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
}

// Copies as COPY does: deep clones into the owner (the current space), then moved; `times` copies
// of the whole set in one command.
std::vector<AcDbObjectId> CopyAs(const wchar_t* command, const std::vector<AcDbObjectId>& ids, int times = 1,
                                 AcDbObjectId owner = AcDbObjectId::kNull) {
  std::vector<AcDbObjectId> copies;
  tvx_run_as_command(command, [&] {
    // The copies are listed pass by pass, in the order of `ids` within each pass. With three ids
    // and two passes, copies[3] is the second copy of ids[0]. These positions hold only while
    // every id is cloned, which is why the tests check the size first.
    for (int t = 1; t <= times; ++t) {
      AcDbObjectIdArray arr;
      for (AcDbObjectId id : ids) arr.append(id);
      // A new map for each pass keeps the pairs of one set apart from those of the next, although
      // both start from the same sources.
      AcDbIdMapping map;
      if (Db()->deepCloneObjects(arr, owner.isNull() ? Db()->currentSpaceId() : owner, map) != Acad::eOk)
        return RTERROR;
      for (AcDbObjectId id : ids) {
        // The pair goes in with only its key; compute fills in the clone's id, or returns false if
        // the source was not cloned.
        AcDbIdPair pair(id, AcDbObjectId::kNull, false);
        if (!map.compute(pair)) continue;
        copies.push_back(pair.value());
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, pair.value(), AcDb::kForWrite) != Acad::eOk) continue;
        // The first set moves by 100 and the second by 200, all within the command, so the
        // appended clones are also modified before it ends.
        e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(100.0 * t, 0, 0)));
        e->close();
      }
    }
    return RTNORM;
  });
  return copies;
}

class BalloonLinks : public PartsModule {
 protected:
  // One part numbered 1 at the origin with its balloon at (30,20) and one leader.
  void SetUp() override {
    PartsModule::SetUp();
    // The window from -5,-5 to 5,5 picks the part just placed at 0,0, the empty line ends the
    // selection, and 30,20 places the balloon.
    ASSERT_EQ(Run(L"TVX_PARTSDEFINS\n>> edit 1000 0 1 1\n>> press 実行\n0,0\n>> cancel\n"
                  L"TVX_BALLOON\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4003\n>> focus 4105\nW -5,-5 5,5\n\n30,20\n>> esc\n"),
              RTNORM)
        << tvx_command_loop_error();
    // The commands do not hand back the ids of what they create, so the members are found by their
    // records. The size checks must come before the indexing below.
    auto parts = WithRecord(L"TVX_PARTSINFO");
    auto balloons = WithRecord(L"TVX_BALLOON");
    auto leaders = WithRecord(L"TVX_BALLOONLEADER");
    ASSERT_EQ(parts.size(), 1u) << tvx_to_utf8(tvx_transcript());
    ASSERT_EQ(balloons.size(), 1u) << tvx_to_utf8(tvx_transcript());
    ASSERT_EQ(leaders.size(), 1u);
    part = parts[0];
    balloon = balloons[0];
    leader = leaders[0];
    // Drops the output of the setup, so a test that reads the transcript sees just its own.
    tvx_transcript_clear();
  }

  // Every record of the group names its own members.
  void ExpectGroup(AcDbObjectId p, AcDbObjectId b, AcDbObjectId l) {
    EXPECT_EQ(Value(b, L"TVX_BALLOON", L"MYHANDLE"), H(b));
    // A balloon without a part stores "0" rather than losing the key.
    EXPECT_EQ(Value(b, L"TVX_BALLOON", L"PARTSINF"), p.isNull() ? L"0" : H(p));
    EXPECT_EQ(Value(l, L"TVX_BALLOONLEADER", L"MYHANDLE"), H(l));
    EXPECT_EQ(Value(l, L"TVX_BALLOONLEADER", L"BALLOON"), H(b));
    // The whole list is compared, so a leftover link to another group's leader fails as surely as
    // a missing one.
    EXPECT_EQ(Handles(b, L"TVX_BALLOONARROWLIST"), std::vector<std::wstring>{H(l)});
    EXPECT_EQ(Annotation(l), b);
    if (!p.isNull()) {
      EXPECT_EQ(Value(p, L"TVX_PARTSINFO", L"MYHANDLE"), H(p));
      EXPECT_EQ(Value(l, L"TVX_BALLOONLEADER", L"PARTSINF"), H(p));
    }
  }

  AcDbObjectId part, balloon, leader;
};

TEST_F(BalloonLinks, CopyOfTheWholeGroupLinksTheCopiesOnlyToEachOther) {
  auto copies = CopyAs(L"COPY", {part, balloon, leader});
  ASSERT_EQ(copies.size(), 3u);
  ExpectGroup(copies[0], copies[1], copies[2]);
  EXPECT_EQ(Handles(copies[0], L"TVX_PARTSBALLOONLIST"), std::vector<std::wstring>{H(copies[1])});
  // The source group is unchanged and the copy has a block of its own.
  ExpectGroup(part, balloon, leader);
  EXPECT_EQ(Handles(part, L"TVX_PARTSBALLOONLIST"), std::vector<std::wstring>{H(balloon)});
  // The number is drawn in the block definition, so with a shared block, redrawing one balloon
  // would change the other.
  EXPECT_NE(BlockOf(copies[1]), BlockOf(balloon));
}

TEST_F(BalloonLinks, SelectionOrderDoesNotMatter) {
  auto copies = CopyAs(L"COPY", {leader, balloon, part});
  ASSERT_EQ(copies.size(), 3u);
  // The copies follow the selection order, so here the part is last and the leader first.
  ExpectGroup(copies[2], copies[1], copies[0]);
}

TEST_F(BalloonLinks, BalloonCopiedAloneJoinsTheSourcePartInItsSpace) {
  auto copies = CopyAs(L"COPY", {balloon, leader});
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(Value(copies[0], L"TVX_BALLOON", L"PARTSINF"), H(part));
  // The part keeps its first balloon at the head of the list, and the copy is added after it.
  EXPECT_EQ(Handles(part, L"TVX_PARTSBALLOONLIST"), (std::vector<std::wstring>{H(balloon), H(copies[0])}));
  EXPECT_EQ(Handles(copies[0], L"TVX_BALLOONARROWLIST"), std::vector<std::wstring>{H(copies[1])});
  // The copied leader names the group's part, which was not copied.
  EXPECT_EQ(Value(copies[1], L"TVX_BALLOONLEADER", L"PARTSINF"), L"0");
  EXPECT_EQ(Value(copies[1], L"TVX_BALLOONLEADER", L"BALLOON"), H(copies[0]));
}

TEST_F(BalloonLinks, BalloonCopiedIntoALayoutHasNoPart) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId paper;
  table->getAt(ACDB_PAPER_SPACE, paper);
  table->close();
  ASSERT_FALSE(paper.isNull());
  // The owner is passed explicitly, so the clone goes to paper space while the current space stays
  // as it is.
  auto copies = CopyAs(L"COPY", {balloon}, 1, paper);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Value(copies[0], L"TVX_BALLOON", L"PARTSINF"), L"0");
  EXPECT_EQ(Value(copies[0], L"TVX_BALLOON", L"MYHANDLE"), H(copies[0]));
  EXPECT_EQ(Handles(part, L"TVX_PARTSBALLOONLIST"), std::vector<std::wstring>{H(balloon)});
  // Without a part its number is an ordinary attribute again.
  EXPECT_EQ(AttributeText(copies[0], L"BALLOONTEXT"), L"1");
}

TEST_F(BalloonLinks, TwoCopiesInOneCommandAreTwoGroups) {
  auto copies = CopyAs(L"COPY", {part, balloon, leader}, 2);
  ASSERT_EQ(copies.size(), 6u);
  ExpectGroup(copies[0], copies[1], copies[2]);
  ExpectGroup(copies[3], copies[4], copies[5]);
  // The second part must list the balloon of its own pass, not the one from the first pass or the
  // source.
  EXPECT_EQ(Handles(copies[3], L"TVX_PARTSBALLOONLIST"), std::vector<std::wstring>{H(copies[4])});
}

TEST_F(BalloonLinks, ErasingThePartOrTheBalloonUnlinksTheRest) {
  tvx_run_as_command(L"ERASE", [&] {
    Erase(part);
    return RTNORM;
  });
  EXPECT_EQ(Value(balloon, L"TVX_BALLOON", L"PARTSINF"), L"0");
  EXPECT_EQ(Value(leader, L"TVX_BALLOONLEADER", L"PARTSINF"), L"0");
  // The number outlives its part: the balloon now carries it as an attribute.
  EXPECT_EQ(AttributeText(balloon, L"BALLOONTEXT"), L"1");
  tvx_run_as_command(L"ERASE", [&] {
    Erase(balloon);
    return RTNORM;
  });
  // Losing the part only set a field to "0"; losing the balloon removes the leader's whole record
  // and its annotation link.
  EXPECT_FALSE(Has(leader, L"TVX_BALLOONLEADER"));
  EXPECT_TRUE(Annotation(leader).isNull());
}

TEST_F(BalloonLinks, ErasingALeaderTakesItOffItsBalloon) {
  tvx_run_as_command(L"ERASE", [&] {
    Erase(leader);
    return RTNORM;
  });
  // This was the only leader, so the record itself goes instead of staying behind as an empty
  // list.
  EXPECT_FALSE(Has(balloon, L"TVX_BALLOONARROWLIST"));
  EXPECT_EQ(Value(balloon, L"TVX_BALLOON", L"PARTSINF"), H(part));
}

// These commands either bring the records back themselves or must leave them as they are.
TEST_F(BalloonLinks, ErasuresDuringPasteclipRefcloseAndUChangeNothing) {
  for (const wchar_t* command : {L"PASTECLIP", L"REFCLOSE", L"U"}) {
    SCOPED_TRACE(tvx_to_utf8(command));
    tvx_run_as_command(command, [&] {
      Erase(balloon);
      return RTNORM;
    });
    // Checked while the balloon is still erased; its handle can be read from the id without
    // opening it.
    EXPECT_EQ(Value(leader, L"TVX_BALLOONLEADER", L"BALLOON"), H(balloon));
    EXPECT_EQ(Handles(part, L"TVX_PARTSBALLOONLIST"), std::vector<std::wstring>{H(balloon)});
    AcDbEntity* e = nullptr;
    // The last argument allows opening an erased object. The balloon is brought back outside any
    // command, so the next name in the loop starts from the complete group.
    ASSERT_EQ(acdbOpenObject(e, balloon, AcDb::kForWrite, true), Acad::eOk);
    e->erase(false);
    e->close();
  }
}

TEST_F(BalloonLinks, NumberChangedWithEatteditRedrawsTheBalloon) {
  tvx_run_as_command(L"EATTEDIT", [&] {
    // Only the part's attribute is edited; the balloon has to follow through its link. Six digits
    // are enough to turn the outline oblong.
    SetAttribute(part, L"BALLOONNO", L"123456");
    return RTNORM;
  });
  EXPECT_EQ(BalloonText(balloon), L"123456");
  EXPECT_TRUE(IsOblong(balloon));
  ExpectGroup(part, balloon, leader);
}

TEST_F(BalloonLinks, NumberChangedInThePaletteRedrawsAtTheEndOfThePostedCall) {
  EXPECT_EQ(tvx_properties_edit({H(part), L"attribute", L"BALLOONNO", L"7"}), L"");
  // Filed, not yet drawn: the posted "(TVX_PARTSTRIG)" has to run first.
  EXPECT_EQ(BalloonText(balloon), L"1");
  // The script is empty: this run just gives the posted call its turn.
  ASSERT_EQ(Run(L""), RTNORM);
  EXPECT_EQ(BalloonText(balloon), L"7");
  ExpectGroup(part, balloon, leader);
}

TEST_F(BalloonLinks, OtherCommandsChangingANumberLeaveItToTheirEnd) {
  // A command other than EATTEDIT that edits the attribute files nothing.
  tvx_run_as_command(L"ATTEDIT", [&] {
    SetAttribute(part, L"BALLOONNO", L"9");
    return RTNORM;
  });
  // The part's attribute now reads 9, yet the drawn number stays 1 even after the command has
  // ended.
  EXPECT_EQ(BalloonText(balloon), L"1");
}

TEST_F(BalloonLinks, MovingTheBalloonRefitsItsLeader) {
  // The balloon spans 25 to 35 by 15 to 25, so the window holds all of it. Moving it by 0,20 takes
  // its centre from (30,20) to (30,40).
  ASSERT_EQ(Run(L"MOVE\nW 20,10 40,30\n\n0,0\n0,20\n"), RTNORM);
  AcDbLeader* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, leader, AcDb::kForRead), Acad::eOk);
  AcGePoint3d end = l->lastVertex();
  l->close();
  // The leader still ends on the moved balloon's outline (radius 5 around (30,40)).
  EXPECT_NEAR(end.distanceTo(AcGePoint3d(30, 40, 0)), 5.0, 1e-6);
}

TEST_F(BalloonLinks, RestoreExportRelinksWhatIsPending) {
  HMODULE module = GetModuleHandleW(L"TvxUtil02.arx");
  ASSERT_NE(module, nullptr);
  using RestoreFn = int (*)(AcDbObjectIdArray*);
  auto restore = reinterpret_cast<RestoreFn>(GetProcAddress(module, "dll_tvx_balloonRestor"));
  ASSERT_NE(restore, nullptr);
  // A null array is answered with 0, unlike the empty array at the end, which counts as success.
  EXPECT_EQ(restore(nullptr), 0);
  // A command of another module copies and hands the copies over; the detail view's name keeps the
  // tracker out of the changes, not out of the appended copies.
  std::vector<AcDbObjectId> copies;
  tvx_run_as_command(L"TVX_DETAIL", [&] {
    AcDbObjectIdArray arr;
    arr.append(balloon);
    arr.append(leader);
    AcDbIdMapping map;
    Db()->deepCloneObjects(arr, Db()->modelSpaceId(), map);
    AcDbObjectIdArray made;
    // The fixed order makes copies[0] the balloon and copies[1] the leader.
    for (AcDbObjectId id : {balloon, leader}) {
      AcDbIdPair pair(id, AcDbObjectId::kNull, false);
      if (map.compute(pair)) made.append(pair.value());
    }
    for (int i = 0; i < made.length(); ++i) copies.push_back(made[i]);
    // Called while the command is still running, so the handle checked next must already be right
    // before the command ends.
    EXPECT_EQ(restore(&made), 1);
    EXPECT_EQ(Value(copies[0], L"TVX_BALLOON", L"MYHANDLE"), H(copies[0]));
    return RTNORM;
  });
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(Value(copies[1], L"TVX_BALLOONLEADER", L"BALLOON"), H(copies[0]));
  AcDbObjectIdArray none;
  EXPECT_EQ(restore(&none), 1);
}

}  // namespace
