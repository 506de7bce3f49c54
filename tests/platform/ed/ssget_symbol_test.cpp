// "!name" at a selection prompt, and input asked for by a modeless window's button outside any
// command, as a floating palette of a module asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/dbads.h"
#include "db/dbents.h"
#include "ed/ed.h"
#include "mfc/mfc.h"

namespace {

// The line and the space record are both closed before the id is returned, so a command can later
// open either one without finding it still held for write.
AcDbObjectId AddLine(double y) {
  AcDbDatabase* db = curDoc()->database();
  auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0));
  line->setDatabaseDefaults(db);
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
  space->close();
  line->close();
  return id;
}

// Only the first half of the name pair is kept, which is also the half that Members collects, so
// the two can be compared directly.
LONG_PTR NameOf(AcDbObjectId id) {
  ads_name n = {0, 0};
  acdbGetAdsName(n, id);
  return n[0];
}

// Members come out in the set's own order, so comparing the result also checks that order. The
// count starts at 0, so a set whose length cannot be read gives an empty list.
std::vector<LONG_PTR> Members(const ads_name ss) {
  std::vector<LONG_PTR> out;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    acedSSName(ss, i, e);
    out.push_back(e[0]);
  }
  return out;
}

// A set name and an entity name share the same union member, so the type code alone tells RTPICKS
// from RTENAME. A failed ASSERT here leaves only this helper, not the SetUp that called it.
void PutNameSymbol(const wchar_t* symbol, int type, const ads_name name) {
  resbuf value;
  value.restype = static_cast<short>(type);
  ads_name_set(name, value.resval.rlname);
  value.rbnext = nullptr;
  ASSERT_EQ(acedPutSym(symbol, &value), RTNORM);
}

// The lines lie at y 0, 20 and 40. HELD has the first two and ONE the third, so the symbols do not
// overlap and together cover the whole drawing.
class SymbolSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    ids_[0] = AddLine(0);
    ids_[1] = AddLine(20);
    ids_[2] = AddLine(40);
    a_ = NameOf(ids_[0]);
    b_ = NameOf(ids_[1]);
    c_ = NameOf(ids_[2]);
    ads_name e = {0, 0}, set = {0, 0};
    acdbGetAdsName(e, ids_[0]);
    // A null source set makes a new set; the second call names that set as both source and result
    // and so adds to it in place.
    ASSERT_EQ(acedSSAdd(e, nullptr, set), RTNORM);
    acdbGetAdsName(e, ids_[1]);
    ASSERT_EQ(acedSSAdd(e, set, set), RTNORM);
    PutNameSymbol(L"HELD", RTPICKS, set);
    acdbGetAdsName(e, ids_[2]);
    PutNameSymbol(L"ONE", RTENAME, e);
    // The symbol HELD still names this set, so it is kept until TearDown and not freed here.
    ads_name_set(set, set_);
  }
  void TearDown() override { acedSSFree(set_); }
  AcDbObjectId ids_[3];
  LONG_PTR a_ = 0, b_ = 0, c_ = 0;
  ads_name set_ = {0, 0};
};

TEST_F(SymbolSelection, ASetOrAnEntityNameAnswersASelectionPromptWithItsMembers) {
  struct Case {
    const wchar_t* answers;
    int status;
    std::vector<int> members;  // 0 a, 1 b, 2 c
  };
  // The first line break ends the symbol's answer and the empty line after it ends the selection.
  // The last case has no empty line, because there the symbol itself counts as Enter.
  const Case cases[] = {
      {L"!HELD\n\n", RTNORM, {0, 1}},
      {L"!ONE\n\n", RTNORM, {2}},
      {L"!HELD\n!ONE\n\n", RTNORM, {0, 1, 2}},
      // No value, or a value with no members to give: Enter, as before.
      {L"!NOTHING\n", RTERROR, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.answers));
    tvx_events_clear();
    tvx_events_push(c.answers);
    ads_name ss = {0, 0};
    ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), c.status);
    if (c.status != RTNORM) continue;
    std::vector<LONG_PTR> want;
    for (int m : c.members) want.push_back(m == 0 ? a_ : m == 1 ? b_ : c_);
    EXPECT_EQ(Members(ss), want);
    acedSSFree(ss);
  }
}

TEST_F(SymbolSelection, TheHostsEraseTakesTheSetAndOtherPromptsStillSeeNoText) {
  tvx_events_push(L"ERASE\n!HELD\n\n");
  ASSERT_EQ(tvx_command_loop(false), RTNORM);
  for (int i = 0; i < 3; ++i) {
    AcDbEntity* e = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(e, ids_[i], AcDb::kForRead);
    EXPECT_EQ(es == Acad::eOk, i == 2) << i;  // the set's two lines are erased
    if (e) e->close();
  }
  // A text prompt gets no text from a set: Enter.
  tvx_events_clear();
  tvx_events_push(L"!HELD\n");
  // The buffer starts non-empty, so the empty string checked below must have been written by the
  // call.
  TCHAR text[64] = L"x";
  EXPECT_EQ(acedGetString(0, L"\n文字: ", text, 64), RTNORM);
  EXPECT_STREQ(text, L"");
}

constexpr UINT kPaletteDialog = 4711;
// The script presses the button by this number written as text, so both must change together.
constexpr UINT kCollect = 1001;

// A floating palette whose button asks for objects and then a point, while no command runs.
class Palette : public CDialog {
 public:
  Palette() : CDialog(kPaletteDialog) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != kCollect || HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    ads_name ss;
    selected = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (selected == RTNORM) {
      members = Members(ss);
      acedSSFree(ss);
    }
    // The point is asked for whatever the selection returned, so the script has to answer both
    // requests.
    pointStatus = acedGetPoint(nullptr, L"\n座標を指示:", point);
    return TRUE;
  }
  // Zero is not RTNORM, so a press that never reaches the handler fails the checks.
  int selected = 0, pointStatus = 0;
  std::vector<LONG_PTR> members;
  ads_point point = {0, 0, 0};
};

TEST_F(SymbolSelection, AButtonPressedOutsideACommandTakesItsAnswersFromTheLinesAfterIt) {
  TvxDlgTemplate t;
  t.id = kPaletteDialog;
  t.caption = L"Palette";
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 100;
  t.cy = 30;
  t.items = {{kCollect, L"Button", L"集める", BS_PUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14}};
  tvx_register_dialog(L"", t);
  // A lambda without captures can reach only static data; the count is reset because a static
  // outlives one run of the test.
  static int after = 0;
  after = 0;
  acedRegCmds->addCommand(L"G", L"TVX_AFTER", L"TVX_AFTER", 0, [] { ++after; });
  Palette palette;
  ASSERT_TRUE(palette.Create(kPaletteDialog, nullptr));
  palette.ShowWindow(SW_SHOW);
  tvx_transcript_clear();
  // The press starts the handler, 5,20 picks the line at y 20, the empty line ends the selection,
  // 3,4 answers the point, and TVX_AFTER is left for the command prompt.
  tvx_events_push(L">> target Palette\n>> press 1001\n5,20\n\n3,4\nTVX_AFTER\n");
  ASSERT_EQ(tvx_command_loop(true), RTNORM) << tvx_to_utf8(tvx_command_loop_error());
  EXPECT_EQ(palette.selected, RTNORM);
  EXPECT_EQ(palette.members, std::vector<LONG_PTR>{b_});
  EXPECT_EQ(palette.pointStatus, RTNORM);
  EXPECT_DOUBLE_EQ(palette.point[0], 3);
  EXPECT_DOUBLE_EQ(palette.point[1], 4);
  // The answers went to the palette's requests, not to the command prompt.
  EXPECT_EQ(after, 1);
  EXPECT_NE(tvx_transcript().find(L"座標を指示:3,4"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  palette.DestroyWindow();
}

}  // namespace
