// The object-scale commands on drawings built here: stamping a selection with the current object
// scale, the majority check, taking the current entry from an entity, and the highlight's end.
#include "sc_session.h"
#include "tvx_settings.h"

namespace {

using sctest::ScSession;
using sctest::StampOf;

// An entity that can't be opened also counts as not highlighted.
bool Highlighted(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool on = e->tvxIsHighlighted();
  e->close();
  return on;
}

TEST_F(ScSession, SetObjScValStampsDimensionsWithTheirLengthFactorAndUndoes) {
  // The expected length factor is 1 / (DIMSCALE * scale): at DIMSCALE 2, 1/2 gives 1 / (2 * 0.5) =
  // 1.0 and 1/1 gives 1 / (2 * 1) = 0.5. With the drawing scale it is 1.0.
  const struct {
    const wchar_t* current;
    const char* stamp;
    double dimlfac;
  } rows[] = {
      {L"1/2", "1/2@2.00", 1.0},
      {L"1/1", "1/1@2.00", 0.5},
      {L"DwgScale", "-", 1.0},
      {L"", "-", 1.0},  // no current scale is the drawing scale
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.current));
    ASSERT_NE(tvx_doc_new(), nullptr);
    Run(L"DIMSCALE 2\n");
    AcDbObjectId dim = sctest::AddDimension(0);
    // An old stamp that matches no row shows that the command replaces it, or removes it when the
    // drawing scale is current.
    sctest::Stamp(dim, L"1/5");
    AcDbObjectId angular = sctest::Append(new AcDb3PointAngularDimension(
        AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0), AcGePoint3d(7, 7, 0)));
    Tvx_SetCfgCurStr(L"TvxCurSc", r.current);
    // The empty line after ALL ends the selection prompt.
    Run(L"TVX_SETOBJSCVAL\nALL\n\n");
    EXPECT_EQ(StampOf(dim), r.stamp) << Transcript();
    EXPECT_EQ(StampOf(angular), r.stamp);
    EXPECT_DOUBLE_EQ(sctest::DimLfac(dim), r.dimlfac);
    // The undo below brings this back to 1.0, so the 2.0 was set by the command and not when the
    // dimension was created.
    EXPECT_DOUBLE_EQ(sctest::DimScaleOf(dim), 2.0);
    // The angular dimension takes the drawing scale but keeps its length factor.
    EXPECT_DOUBLE_EQ(sctest::DimScaleOf(angular), 2.0);
    EXPECT_DOUBLE_EQ(sctest::DimLfac(angular), 1.0);
    EXPECT_FALSE(tvx_progress_state().shown);

    // A single U has to take back the stamp, the dimension scale and the length factor together.
    Run(L"U\n");
    EXPECT_EQ(StampOf(dim), "1/5@1.00");
    EXPECT_DOUBLE_EQ(sctest::DimScaleOf(dim), 1.0);
    EXPECT_DOUBLE_EQ(sctest::DimLfac(dim), 1.0);
  }
}

struct CheckCase {
  const char* name;
  // 0 corrects at once, 1 highlights instead, and 4 asks before correcting. The values add up, so
  // 5 is highlight with the confirmation still switched on.
  int storedMode;                      // ScChkMode
  std::vector<const wchar_t*> stamps;  // one line each; null: none
  const wchar_t* answers;              // after the command
  std::vector<std::string> after;
  std::vector<bool> highlighted;  // empty: none
  const char* status;             // the frame's message, "" for none
  std::string entry;              // TVXCURSC after
};

TEST_F(ScSession, ChkObjScCorrectsOrHighlightsByTheMajority) {
  const std::string none = "<none>";
  // Entities without a stamp vote for the drawing scale. With 1/2 against none the count is 1 to
  // 1, the drawing scale wins and the stamp is removed. With 1/3, 1/4, none, 1/4, 1/3 the two
  // scales have two votes each, and 1/3 wins because it is met first. 1/2 and 1:2 are counted
  // apart, so 1:2 wins 2 to 1. Where nothing differs, or the confirmation is declined, no entry is
  // written.
  const CheckCase cases[] = {
      {"a tie goes to the drawing scale", 0, {L"1/2", nullptr}, L"", {"-", "-"}, {}, "", "1:DwgScale"},
      {"stamps compare exactly",
       0,
       {L"1/2", L"1:2", L"1:2"},
       L"",
       {"1:2@1.00", "1:2@1.00", "1:2@1.00"},
       {},
       "",
       "1:1:2"},
      {"a tie between scales goes to the first met",
       0,
       {L"1/3", L"1/4", nullptr, L"1/4", L"1/3"},
       L"",
       {"1/3@1.00", "1/3@1.00", "1/3@1.00", "1/3@1.00", "1/3@1.00"},
       {},
       "",
       "1:1/3"},
      {"one scale everywhere",
       0,
       {L"1/2", L"1/2"},
       L"",
       {"1/2@1.00", "1/2@1.00"},
       {},
       "異なる尺度のｵﾌﾞｼﾞｪｸﾄはありません.",
       none},
      {"no stamp anywhere",
       0,
       {nullptr, nullptr},
       L"",
       {"-", "-"},
       {},
       "異なる尺度のｵﾌﾞｼﾞｪｸﾄはありません.",
       none},
      {"a single entity", 0, {L"1/2"}, L"", {"1/2@1.00"}, {}, "複数のｵﾌﾞｼﾞｪｸﾄを選択してください.", none},
      {"highlight changes nothing",
       1,
       {L"1/2", L"1/2", nullptr},
       L"",
       {"1/2@1.00", "1/2@1.00", "-"},
       {false, false, true},
       "",
       "1:1/2"},
      {"confirmation declined",
       4,
       {L"1/2", L"1/2", nullptr},
       L">> msgbox no\n",
       {"1/2@1.00", "1/2@1.00", "-"},
       {},
       "",
       none},
      {"confirmation accepted",
       4,
       {L"1/2", L"1/2", nullptr},
       L">> msgbox yes\n",
       {"1/2@1.00", "1/2@1.00", "1/2@1.00"},
       {},
       "",
       "1:1/2"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new drawing for each case, so neither lines nor a TVXCURSC entry carry over from the one
    // before.
    ASSERT_NE(tvx_doc_new(), nullptr);
    std::vector<AcDbObjectId> ids;
    for (const wchar_t* stamp : c.stamps) {
      // The count before the push is the height, which puts the lines at y = 0, 1, 2 and so on, in
      // the order of the stamps.
      ids.push_back(sctest::AddLine(static_cast<double>(ids.size())));
      if (stamp) sctest::Stamp(ids.back(), stamp);
    }
    Tvx_SetCfgCmnInt(L"ScChkMode", c.storedMode);
    // Cleared so that a message left by the previous case can't pass for this one's.
    tvx_status_set(L"");
    // The set must be in place before the command starts, otherwise it would open its options
    // dialog and wait for answers the script doesn't hold.
    sctest::PickFirst(ids);
    tvx_transcript_clear();
    Run(std::wstring(L"TVX_CHKOBJSC\n") + c.answers);
    std::vector<std::string> after;
    std::vector<bool> lit;
    for (AcDbObjectId id : ids) {
      after.push_back(StampOf(id));
      lit.push_back(Highlighted(id));
    }
    EXPECT_EQ(after, c.after) << Transcript();
    // An empty list in the case stands for one false per line.
    EXPECT_EQ(lit, c.highlighted.empty() ? std::vector<bool>(ids.size(), false) : c.highlighted);
    EXPECT_EQ(tvx_to_utf8(tvx_status_text()), c.status);
    EXPECT_EQ(sctest::CurrentEntry(), c.entry);
    // No dialog with a pick-first set: the stored mode stays.
    EXPECT_EQ(Tvx_GetCfgCmnInt(L"ScChkMode", -1), c.storedMode);
  }
}

TEST_F(ScSession, ChkObjScAsksItsOptionsWithoutPickFirstAndStoresThem) {
  // Two of the three lines carry 1/2, so the plain one is the minority in every run below.
  AcDbObjectId stamped = sctest::AddLine(0);
  sctest::Stamp(stamped, L"1/2");
  AcDbObjectId plain = sctest::AddLine(1);
  AcDbObjectId other = sctest::AddLine(2);
  sctest::Stamp(other, L"1/2");
  Tvx_SetCfgCmnInt(L"ScChkMode", 4);
  // Cancelled: nothing stored, nothing changed.
  Run(L"TVX_CHKOBJSC\n>> cancel\n");
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"ScChkMode", -1), 4);
  EXPECT_EQ(sctest::CurrentEntry(), "<none>");
  // Highlight chosen (the confirmation kept as it was), then the selection.
  Run(L"TVX_CHKOBJSC\n>> press 1002\n>> press 1\nALL\n\n");
  // The 4 stored before plus 1 for highlight.
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"ScChkMode", -1), 5);
  EXPECT_TRUE(Highlighted(plain));
  EXPECT_FALSE(Highlighted(stamped));
  // Correct without confirmation.
  Run(L"TVX_CHKOBJSC\n>> press 1001\n>> check 1011 0\n>> press 1\nALL\n\n");
  // Choosing correction drops the 1 and clearing the check box drops the 4, so 5 becomes 0.
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"ScChkMode", -1), 0);
  EXPECT_EQ(StampOf(plain), "1/2@1.00");
  // UH takes every highlight away.
  Run(L"TVX_UnHighlight\n");
  EXPECT_FALSE(Highlighted(plain));
}

TEST_F(ScSession, RefObjScTakesTheEntryFromAPickedEntity) {
  AcDbObjectId stamped = sctest::AddLine(0);
  sctest::Stamp(stamped, L"1/3");
  // An unstamped line at y = 10, far enough from the first for each pick at x = 5 to meet just one
  // of them.
  sctest::AddLine(10);
  Run(L"TVX_REFOBJSC\n>> click left 5,0\n");
  EXPECT_EQ(sctest::CurrentEntry(), "1:1/3") << Transcript();
  Run(L"TVX_REFOBJSC\n>> click left 5,10\n");
  // An entity without a stamp replaces the earlier 1/3 with DwgScale; it doesn't leave the entry
  // as it was.
  EXPECT_EQ(sctest::CurrentEntry(), "1:DwgScale");
  // A pick of nothing asks again; Esc ends with the cancel message.
  Run(L"TVX_REFOBJSC\n>> click left 50,50\n>> esc\n");
  // The missed pick and the cancel leave the entry from the second pick untouched.
  EXPECT_EQ(sctest::CurrentEntry(), "1:DwgScale");
  EXPECT_NE(Transcript().find("ｺﾏﾝﾄﾞをｷｬﾝｾﾙしました."), std::string::npos) << Transcript();
}

}  // namespace
