// Interactive selection through the document's selection filters and duplicate switch, and points of
// acedSSGet taken in the current UCS.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/dbads.h"
#include "db/dbents.h"
#include "ed/ed.h"

namespace {

AcDbObjectId AddCircle(double x, double y, double r) {
  AcDbDatabase* db = curDoc()->database();
  auto* c = new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, r);
  c->setDatabaseDefaults(db);
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId id;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns an id.
  EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(space->appendAcDbEntity(id, c), Acad::eOk);
  space->close();
  c->close();
  return id;
}

AcDbObjectId AddLine(double x1, double y1, double x2, double y2) {
  AcDbDatabase* db = curDoc()->database();
  auto* l = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
  l->setDatabaseDefaults(db);
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(space->appendAcDbEntity(id, l), Acad::eOk);
  space->close();
  l->close();
  return id;
}

// Lists the selection in its own order and keeps repeated entries, so the tests can compare both
// order and number of copies. If the length cannot be read, n stays 0 and the result is empty.
std::vector<AcDbObjectId> Members(const ads_name ss) {
  std::vector<AcDbObjectId> out;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    acedSSName(ss, i, e);
    AcDbObjectId id;
    acdbGetObjectId(id, e);
    out.push_back(id);
  }
  return out;
}

std::vector<AcDbObjectId> ToVector(const AcDbObjectIdArray& a) {
  std::vector<AcDbObjectId> v;
  for (int i = 0; i < a.length(); ++i) v.push_back(a[i]);
  return v;
}

// Keeps one object out of adds, may veto removes, records what it was shown.
class RecordingFilter : public AcEdSSGetFilter {
 public:
  void ssgetAddFilter(int, AcEdSelectionSetService& service, const AcDbObjectIdArray& selectionSet,
                      const AcDbObjectIdArray& subSelectionSet) override {
    // Recorded before anything is taken out, so adds shows the pick as it arrived. The index given
    // to service.remove counts within subSelectionSet, the objects being added, not within the
    // selection already held.
    adds.push_back({ToVector(selectionSet), ToVector(subSelectionSet)});
    for (int i = 0; i < subSelectionSet.length(); ++i)
      if (subSelectionSet[i] == keepOut) service.remove(i);
  }
  void ssgetRemoveFilter(int, AcEdSelectionSetService&, const AcDbObjectIdArray& selectionSet,
                         const AcDbObjectIdArray& subSelectionSet, AcDbIntArray& removeIndexes,
                         AcArray<AcDbFullSubentPathArray>&) override {
    // The indexes are copied before a veto clears them, so the record still shows what was about
    // to go. Clearing removeIndexes is the whole veto: with no positions left, nothing is removed.
    std::vector<int> idx;
    for (int i = 0; i < removeIndexes.length(); ++i) idx.push_back(removeIndexes[i]);
    removes.push_back({ToVector(selectionSet), ToVector(subSelectionSet), idx});
    if (vetoRemove) removeIndexes.removeAll();
  }
  struct Add {
    std::vector<AcDbObjectId> selected, adding;
  };
  struct Remove {
    std::vector<AcDbObjectId> selected, removing;
    std::vector<int> indexes;
  };
  // Left at its default this is the null id, which equals no picked entity, so nothing is kept
  // out.
  AcDbObjectId keepOut;
  bool vetoRemove = false;
  std::vector<Add> adds;
  std::vector<Remove> removes;
};

class SelectionFilters : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    // The tests' coordinates rely on this layout: 5,0 lies on the line alone, 20,2 on the top of
    // the circle alone, and the window from -1,-5 to 30,5 holds both.
    line_ = AddLine(0, 0, 10, 0);
    circle_ = AddCircle(20, 0, 2);
  }
  AcDbObjectId line_, circle_;
};

// Each case registers a new filter, feeds the typed answers to an interactive acedSSGet, then
// compares the members and how often the filter was asked. An empty line in the input ends the
// selection.
TEST_F(SelectionFilters, AddAndRemovePicksGoThroughTheDocumentsFilters) {
  enum Keep { kNone, kLine, kCircle };
  struct Case {
    const char* name;
    const wchar_t* input;
    Keep keepOut;
    bool vetoRemove;
    bool duplicates;
    std::vector<Keep> expect;
    size_t addCalls, removeCalls;
  };
  // The call counts show where duplicates are dropped. Picking 5,0 twice gives one add call when
  // duplicates are off, so the second pick never reaches the filter; with them on it gives two
  // calls and two entries. In the last case three picks make three add calls, and one remove call
  // clears both copies of the line.
  const std::vector<Case> cases = {
      {"add filter keeps an object out", L"W -1,-5 30,5\n\n", kCircle, false, false, {kLine}, 1, 0},
      {"remove passes", L"W -1,-5 30,5\nR 5,0\n\n", kNone, false, false, {kCircle}, 1, 1},
      {"remove vetoed", L"W -1,-5 30,5\nR 5,0\n\n", kNone, true, false, {kLine, kCircle}, 1, 1},
      {"a held object is added once", L"5,0\n5,0\n\n", kNone, false, false, {kLine}, 1, 0},
      {"duplicates held when allowed", L"5,0\n5,0\n\n", kNone, false, true, {kLine, kLine}, 2, 0},
      {"a remove takes every copy", L"5,0\n5,0\n20,2\nR 5,0\n\n", kNone, false, true, {kCircle}, 3, 1},
  };
  auto idOf = [&](Keep k) { return k == kLine ? line_ : k == kCircle ? circle_ : AcDbObjectId(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingFilter filter;
    filter.keepOut = idOf(c.keepOut);
    filter.vetoRemove = c.vetoRemove;
    ASSERT_EQ(addSSgetFilterInputContextReactor(curDoc(), &filter), Acad::eOk);
    ASSERT_EQ(setAllowDuplicateSelection(curDoc(), c.duplicates), Acad::eOk);
    tvx_events_clear();
    tvx_events_push(c.input);
    ads_name ss;
    ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    std::vector<AcDbObjectId> expect;
    for (Keep k : c.expect) expect.push_back(idOf(k));
    EXPECT_EQ(Members(ss), expect);
    EXPECT_EQ(filter.adds.size(), c.addCalls);
    EXPECT_EQ(filter.removes.size(), c.removeCalls);
    acedSSFree(ss);
    // The filter was registered by address and lives only for this iteration, so it has to leave
    // the document before it is destroyed.
    EXPECT_EQ(removeSSgetFilterInputContextReactor(curDoc(), &filter), Acad::eOk);
  }
}

TEST_F(SelectionFilters, FiltersSeeTheSelectionAndThePick) {
  RecordingFilter filter;
  ASSERT_EQ(addSSgetFilterInputContextReactor(curDoc(), &filter), Acad::eOk);
  ASSERT_EQ(setAllowDuplicateSelection(curDoc(), true), Acad::eOk);
  // The pick takes the line, the window then offers the line again together with the circle, and
  // the remove pick hits the line. The selection grows from {line} to {line, line, circle} and
  // ends as {circle}.
  tvx_events_push(L"5,0\nW -1,-5 30,5\nR 5,0\n\n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  ASSERT_EQ(filter.adds.size(), 2u);
  EXPECT_TRUE(filter.adds[0].selected.empty());
  EXPECT_EQ(filter.adds[0].adding, std::vector<AcDbObjectId>{line_});
  EXPECT_EQ(filter.adds[1].selected, std::vector<AcDbObjectId>{line_});
  EXPECT_EQ(filter.adds[1].adding, (std::vector<AcDbObjectId>{line_, circle_}));
  ASSERT_EQ(filter.removes.size(), 1u);
  EXPECT_EQ(filter.removes[0].selected, (std::vector<AcDbObjectId>{line_, line_, circle_}));
  // The object is named once under removing, while indexes lists each position it holds in the
  // selection, here 0 and 1.
  EXPECT_EQ(filter.removes[0].removing, std::vector<AcDbObjectId>{line_});
  EXPECT_EQ(filter.removes[0].indexes, (std::vector<int>{0, 1}));
  EXPECT_EQ(Members(ss), std::vector<AcDbObjectId>{circle_});
  acedSSFree(ss);
  removeSSgetFilterInputContextReactor(curDoc(), &filter);
  // Gone from the document, the filter is no longer asked.
  tvx_events_push(L"5,0\n\n");
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(filter.adds.size(), 2u);
  acedSSFree(ss);
}

// Keeps one object out of the finished selection.
class EndFilter : public AcEdSSGetFilter {
 public:
  void endSSGet(Acad::PromptStatus, int, AcEdSelectionSetService& service,
                const AcDbObjectIdArray& selectionSet) override {
    ++calls;
    // Counting down keeps the positions still to be visited valid even if a removal shifts the
    // later entries.
    for (int i = selectionSet.length() - 1; i >= 0; --i)
      if (selectionSet[i] == keepOut) service.remove(i);
  }
  AcDbObjectId keepOut;
  int calls = 0;
};

// The end notification sees every finished selection, typed or by mode, and what it keeps out
// leaves it; a selection left empty fails as an empty one does.
TEST_F(SelectionFilters, EndOfSelectionFiltersTheFinishedSet) {
  EndFilter filter;
  filter.keepOut = circle_;
  ASSERT_EQ(addSSgetFilterInputContextReactor(curDoc(), &filter), Acad::eOk);
  ads_name ss;
  tvx_events_push(L"W -1,-5 30,5\n\n");
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), std::vector<AcDbObjectId>{line_});
  acedSSFree(ss);
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), std::vector<AcDbObjectId>{line_});
  acedSSFree(ss);
  // The pick finds only the line, which is now the object kept out, so nothing remains and
  // acedSSGet returns RTERROR.
  filter.keepOut = line_;
  tvx_events_push(L"5,0\n\n");
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTERROR);
  // The typed window, the "X" selection and the emptied pick each called the filter once, so the
  // failed selection counts too.
  EXPECT_EQ(filter.calls, 3);
  removeSSgetFilterInputContextReactor(curDoc(), &filter);
}

// With a UCS turned 45 degrees, points typed or passed are UCS points; a picked point is a world
// point. Circle A is where the UCS points lead, circle B where they would lead read as world points.
TEST_F(SelectionFilters, PointsAreTakenInTheCurrentUcs) {
  // In the turned UCS the centre of A is about (71.98, -9.05), because x is (57.3 + 44.5) /
  // sqrt(2) and y is (44.5 - 57.3) / sqrt(2). That lies inside the corners (70,-10) and (74,-8).
  AcDbObjectId a = AddCircle(57.3, 44.5, 0.2);
  AcDbObjectId b = AddCircle(72, -9, 0.2);
  AcGeMatrix3d ucs = AcGeMatrix3d::rotation(M_PI / 4, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  ASSERT_EQ(acedSetCurrentUCS(ucs), RTNORM);
  // The corners lead to world (56.57, 42.43) and (57.98, 46.67) around A; read as world points they
  // would hold B.
  const double c1[3] = {70, -10, 0}, c2[3] = {74, -8, 0};
  AcGePoint3d e = ucs.inverse() * AcGePoint3d(57.5, 44.5, 0);  // A's edge, near B as a world point
  const double edge[3] = {e.x, e.y, 0};
  struct Case {
    const char* name;
    const wchar_t* mode;
    const double *p1, *p2;
    const wchar_t* input;
  };
  // Every case must find A alone. In the fifth, 70,-10 hits no object and so becomes the first
  // corner of a window that 74,-8 closes. The click is given in world coordinates and lands on A's
  // right edge, 57.3 + 0.2 = 57.5.
  const std::vector<Case> cases = {
      {"window passed", L"W", c1, c2, nullptr},
      {"crossing passed", L"_C", c2, c1, nullptr},
      {"pick passed", nullptr, edge, nullptr, nullptr},
      {"window typed", nullptr, nullptr, nullptr, L"W\n70,-10\n74,-8\n\n"},
      {"empty pick then corner typed", nullptr, nullptr, nullptr, L"70,-10\n74,-8\n\n"},
      {"world click", nullptr, nullptr, nullptr, L">> click left 57.5,44.5\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_events_clear();
    // Cases without input pass their points as arguments, so no answers need to be queued for
    // them.
    if (c.input) tvx_events_push(c.input);
    ads_name ss;
    ASSERT_EQ(acedSSGet(c.mode, c.p1, c.p2, nullptr, ss), RTNORM);
    EXPECT_EQ(Members(ss), std::vector<AcDbObjectId>{a});
    acedSSFree(ss);
  }
  // In the world UCS the same corners hold B.
  ASSERT_EQ(acedSetCurrentUCS(AcGeMatrix3d::kIdentity), RTNORM);
  ads_name ss;
  // The arguments are unchanged from the first case; only the UCS differs, which shows that the
  // UCS is what decided between A and B.
  ASSERT_EQ(acedSSGet(L"W", c1, c2, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), std::vector<AcDbObjectId>{b});
  acedSSFree(ss);
}

}  // namespace
