/*
 * Checks how groups widen or narrow an interactive selection, by picking a member, by the group
 * keyword with a name, and through the -GROUP command. The fixture draws four entities, lettered A
 * to D, and puts A and B in a selectable group and C and D in an unselectable one. Select sets
 * PICKSTYLE, queues the answers, runs acedSSGet and turns the result into letters, so a case is
 * just a short string to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/db.h"
#include "ed/ed.h"

namespace {

AcDbObjectId Append(AcDbEntity* e) {
  AcDbBlockTableRecord* owner = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(acdbOpenObject(owner, curDoc()->database()->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  e->setDatabaseDefaults(curDoc()->database());
  EXPECT_EQ(owner->appendAcDbEntity(id, e), Acad::eOk);
  owner->close();
  e->close();
  return id;
}

void MakeGroup(const wchar_t* name, bool selectable, const std::vector<AcDbObjectId>& ids) {
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(curDoc()->database()->getGroupDictionary(d, AcDb::kForWrite), Acad::eOk);
  auto* g = new AcDbGroup(L"", selectable);
  AcDbObjectId gid;
  // setAt puts the group in the database and gives it an id; from then on it is closed, not
  // deleted.
  ASSERT_EQ(d->setAt(name, g, gid), Acad::eOk);
  for (const auto& id : ids) g->append(id);
  g->close();
  d->close();
}

class GroupSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
    ids_[0] = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));       // A
    ids_[1] = Append(new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0)));       // B
    ids_[2] = Append(new AcDbCircle(AcGePoint3d(30, 0, 0), AcGeVector3d::kZAxis, 2));  // C
    ids_[3] = Append(new AcDbLine(AcGePoint3d(0, 20, 0), AcGePoint3d(10, 20, 0)));     // D
    MakeGroup(L"PAIR", true, {ids_[0], ids_[1]});
    MakeGroup(L"FIXED", false, {ids_[2], ids_[3]});
  }

  // The letters of the selected entities, "-" when nothing was selected.
  std::string Select(int pickstyle, const wchar_t* answers) {
    resbuf v;
    v.restype = RTSHORT;
    v.resval.rint = static_cast<short>(pickstyle);
    EXPECT_EQ(acedSetVar(L"PICKSTYLE", &v), RTNORM);
    // Leftover answers from an earlier call would be read as this call's input, so the queue is
    // emptied first.
    tvx_events_clear();
    tvx_events_push(answers);
    ads_name ss;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return "-";
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    std::string out;
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name e;
      AcDbObjectId id;
      acedSSName(ss, i, e);
      acdbGetObjectId(id, e);
      // Letters are added in selection order, so "BA" and "AB" are different results: in the AU
      // case the pick at 5,5 hits B, and the group brings A after it.
      for (int k = 0; k < 4; ++k)
        if (ids_[k] == id) out += static_cast<char>('A' + k);
    }
    acedSSFree(ss);
    return out;
  }

  AcDbObjectId ids_[4];
};

}  // namespace

TEST_F(GroupSelection, PicksGroupKeywordAndAuto) {
  struct Case {
    const char* name;
    int pickstyle;
    const wchar_t* answers;
    const char* selected;
  } cases[] = {
      {"pick brings the selectable group", 1, L"5,0\n\n", "AB"},
      {"pick alone without group picking", 0, L"5,0\n\n", "A"},
      {"unselectable group is not followed", 1, L"5,20\n\n", "D"},
      {"group by name", 0, L"G\nPAIR\n\n", "AB"},
      {"group name in any case", 1, L"GROUP\npair\n\n", "AB"},
      {"unknown group then a pick", 1, L"G\nNOPE\n5,20\n\n", "D"},
      {"remove a group from all", 0, L"ALL\nR\nG\nPAIR\n\n", "CD"},
      {"remove by picking a member", 1, L"ALL\nR\n5,5\n\n", "CD"},
      {"AU keeps picking", 1, L"AU\n5,5\n\n", "BA"},
      {"group name left empty", 1, L"G\n\n\n", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Select(c.pickstyle, c.answers), c.selected);
  }
  // The transcript is cleared in SetUp and not between cases, so the message from the NOPE case
  // can still be found after the loop.
  EXPECT_NE(tvx_transcript().find(L"グループ \"NOPE\" は存在しません。"), std::wstring::npos);
}

TEST_F(GroupSelection, EscapeAtGroupNameCancels) {
  // A was already picked at 5,0 when the escape came, yet the result is "-": the cancel drops the
  // whole selection, not only the group prompt.
  EXPECT_EQ(Select(1, L"5,0\nG\n>> esc\n"), "-");
}

TEST_F(GroupSelection, GroupRemoveWithAutoPicksOneMember) {
  resbuf v;
  v.restype = RTSHORT;
  // Group picking is switched on deliberately: a pick at 5,0 would normally bring in B as well,
  // and the checks below show that here only A leaves the group.
  v.resval.rint = 1;
  ASSERT_EQ(acedSetVar(L"PICKSTYLE", &v), RTNORM);
  tvx_events_clear();
  tvx_events_push(L"-GROUP\nR\nPAIR\nAU\n5,0\n\n");
  tvx_command_loop(false);
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(curDoc()->database()->getGroupDictionary(d, AcDb::kForRead), Acad::eOk);
  AcDbGroup* g = nullptr;
  ASSERT_EQ(d->getAt(L"PAIR", g, AcDb::kForRead), Acad::eOk);
  // The group was opened on its own, so it stays usable after the dictionary is closed and needs
  // its own close.
  d->close();
  EXPECT_FALSE(g->has(ids_[0]));
  EXPECT_TRUE(g->has(ids_[1]));
  g->close();
}
