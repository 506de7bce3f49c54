// Selection data: how picks are recorded and merged, leader groups pulled in, stretches, moves and
// copies, dimension decimals after a stretch, and the removal step with its selection filter.
#include <algorithm>

#include "selection_fixture.h"

namespace selectiontest {
namespace {

class SelectionDataTest : public SelectionTest {
 protected:
  // The records name objects of the drawing: they go before the drawing does.
  void TearDown() override {
    data_.Clear();
    SelectionTest::TearDown();
  }
  // Selects with a window ("W") or crossing ("C") between two corners, or a pick at the first.
  void Select(const wchar_t* mode, double x1, double y1, double x2 = 0, double y2 = 0) {
    ads_point a = {x1, y1, 0}, b = {x2, y2, 0};
    ads_name ss = {0, 0};
    int rc = mode ? acedSSGet(mode, a, b, nullptr, ss) : acedSSGet(nullptr, a, nullptr, nullptr, ss);
    ASSERT_EQ(rc, RTNORM);
    EXPECT_TRUE(data_.AddSelectionSet(ss));
    acedSSFree(ss);
  }
  const CSSObject* Record(AcDbObjectId id) {
    int at = -1;
    return data_.Find(id, &at) ? &data_.GetAt(at) : nullptr;
  }
  int ModeOf(AcDbObjectId id) {
    const CSSObject* r = Record(id);
    return r ? r->m_nMode : 0;
  }
  std::vector<int> IndicesOf(AcDbObjectId id) {
    std::vector<int> out;
    if (const CSSObject* r = Record(id))
      for (int i = 0; i < r->m_indices.length(); ++i) out.push_back(r->m_indices[i]);
    return out;
  }
  static AcGePoint3d StartOf(AcDbObjectId id) {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return AcGePoint3d(-999, -999, -999);
    AcGePoint3d p = line->startPoint();
    line->close();
    return p;
  }
  static AcGePoint3d EndOf(AcDbObjectId id) {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return AcGePoint3d(-999, -999, -999);
    AcGePoint3d p = line->endPoint();
    line->close();
    return p;
  }
  // Holds objects as if picked (mode 1) without a platform selection.
  void Hold(std::initializer_list<AcDbObjectId> ids, int mode = kSsModeAll) {
    AcGePoint3dArray none;
    for (AcDbObjectId id : ids) data_.ElementAt(data_.Add(CSSObject())).Set(id, none, mode);
  }

  CSsGetData data_;
};

TEST(PointInPolygon, EvenOddRuleWithHalfOpenEdges) {
  AcGePoint3dArray square;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
    square.append(AcGePoint3d(x, y, 5));
  AcGePoint3dArray notch = square;  // a U shape: the notch (4..6, 5..10) is outside
  notch.insertAt(3, AcGePoint3d(6, 10, 0));
  notch.insertAt(4, AcGePoint3d(6, 5, 0));
  notch.insertAt(5, AcGePoint3d(4, 5, 0));
  notch.insertAt(6, AcGePoint3d(4, 10, 0));
  struct Case {
    const AcGePoint3dArray* polygon;
    double x, y;
    bool inside;
  };
  AcGePoint3dArray empty;
  // clang-format off
  const Case cases[] = {
      {&square, 5, 5, true},
      {&square, 11, 5, false},
      {&square, 5, -1, false},
      {&square, 0, 5, true},    // the left edge counts (x below the crossing)
      {&square, 10, 5, false},  // the right edge does not
      {&square, 5, 0, true},    // the lower edge counts
      {&square, 5, 10, false},  // the upper edge does not
      {&notch, 5, 7, false},
      {&notch, 2, 7, true},
      {&notch, 5, 2, true},
      {&empty, 0, 0, false},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(Tvx_PointInPolygon(*c.polygon, AcGePoint3d(c.x, c.y, 99)), c.inside) << c.x << "," << c.y;
}

TEST_F(SelectionDataTest, PicksAreRecordedByHowTheyWereMade) {
  struct Case {
    const char* name;
    const wchar_t* mode;
    double x1, y1, x2, y2;
    int expectedMode;
    std::vector<int> indices;
  };
  const Case cases[] = {
      {"crossing around the whole line", L"C", 11, 1, -1, -1, kSsModeAll, {0, 1}},
      {"crossing cutting the line", L"C", 11, 1, 5, -1, kSsModeCrossing, {1}},
      {"window", L"W", -1, -1, 11, 1, kSsModeAll, {0, 1}},
      {"pick", nullptr, 5, 0, 0, 0, kSsModeAll, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbObjectId line = AddLine(0, 0, 10, 0);
    Select(c.mode, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(ModeOf(line), c.expectedMode);
    EXPECT_EQ(IndicesOf(line), c.indices);
    EXPECT_EQ(data_.GetSize(), 1);
    data_.Clear();
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
  }
}

TEST_F(SelectionDataTest, LaterPicksMergeOnlyWhenNotBelowTheHeldMode) {
  AcDbObjectId line = AddLine(0, 0, 10, 0);
  Select(L"C", 11, 1, 5, -1);
  ASSERT_EQ(IndicesOf(line), std::vector<int>{1});
  Select(nullptr, 5, 0);  // a pick (1) below the held crossing (3): nothing changes
  Select(L"W", -1, -1, 11, 1);
  EXPECT_EQ(ModeOf(line), kSsModeCrossing);
  EXPECT_EQ(IndicesOf(line), std::vector<int>{1});
  Select(L"C", 1, 1, -1, -1);  // the other end: inserted in order, every point in
  EXPECT_EQ(IndicesOf(line), (std::vector<int>{0, 1}));
  EXPECT_EQ(ModeOf(line), kSsModeAll);
  EXPECT_EQ(data_.GetSize(), 1);
  ads_name unknown = {9999, 0};
  EXPECT_FALSE(data_.AddSelectionSet(unknown));
}

TEST_F(SelectionDataTest, StretchMovesRecordedPointsButNeverConstructionLines) {
  AcDbObjectId line = AddLine(0, 0, 10, 0);
  auto* xline = new AcDbXline;
  xline->setBasePoint(AcGePoint3d(8, -5, 0));
  xline->setUnitDir(AcGeVector3d::kYAxis);
  AcDbObjectId xlineId = Add(xline);
  auto* ray = new AcDbRay;
  ray->setBasePoint(AcGePoint3d(9, -5, 0));
  ray->setUnitDir(AcGeVector3d::kYAxis);
  AcDbObjectId rayId = Add(ray);
  Select(L"C", 11, 1, 5, -1);
  ASSERT_EQ(data_.GetSize(), 3);
  EXPECT_EQ(data_.StretchAll(AcGeVector3d(2, 0, 0)), 1);
  EXPECT_EQ(StartOf(line), AcGePoint3d(0, 0, 0));
  EXPECT_EQ(EndOf(line), AcGePoint3d(12, 0, 0));
  AcDbXline* x = nullptr;
  ASSERT_EQ(acdbOpenObject(x, xlineId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(x->basePoint(), AcGePoint3d(8, -5, 0));
  x->close();
  AcDbRay* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, rayId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(r->basePoint(), AcGePoint3d(9, -5, 0));
  r->close();
}

TEST_F(SelectionDataTest, PickedLeaderTextPullsInItsGroup) {
  Chamfer g = AddChamfer(L"C5");
  Select(L"W", 14, 10, 40, 20);  // the first text alone
  ASSERT_EQ(ModeOf(g.text), kSsModeAll);
  for (AcDbObjectId id : {g.leader, g.second, g.line, g.subLine}) EXPECT_EQ(ModeOf(id), kSsModeRelated);
  EXPECT_EQ(data_.GetSize(), 5);

  data_.Highlight(1, 1);  // as while stretching: related objects stay unhighlighted
  EXPECT_TRUE(IsHighlighted(g.text));
  for (AcDbObjectId id : {g.leader, g.second, g.line, g.subLine}) EXPECT_FALSE(IsHighlighted(id));
  data_.Highlight(1, 0);
  EXPECT_TRUE(IsHighlighted(g.line));

  EXPECT_EQ(data_.StretchAll(AcGeVector3d(1, 0, 0)), 1);
  EXPECT_EQ(EndOf(g.line), AcGePoint3d(5, 5, 0)) << "related objects are not stretched";
  data_.TransformAll(0, AcGeMatrix3d::translation(AcGeVector3d(0, 3, 0)));
  EXPECT_EQ(EndOf(g.line), AcGePoint3d(5, 8, 0)) << "but they move with the rest";
  EXPECT_EQ(EndOf(g.subLine), AcGePoint3d(15, 8, 0));

  data_.Clear();
  EXPECT_FALSE(IsHighlighted(g.text));
  EXPECT_FALSE(data_.HasItems());
}

TEST_F(SelectionDataTest, TwoChildrenOfOneLeaderMakeItsOtherMembersWhole) {
  Chamfer g = AddChamfer(L"C5");
  Select(L"W", -1, -1, 16, 6);  // the chamfer line and the sub-line
  EXPECT_EQ(ModeOf(g.line), kSsModeAll);
  EXPECT_EQ(ModeOf(g.subLine), kSsModeAll);
  for (AcDbObjectId id : {g.leader, g.text, g.second}) EXPECT_EQ(ModeOf(id), kSsModeAll);
  EXPECT_EQ(data_.GetSize(), 5);
}

TEST_F(SelectionDataTest, CopiesGoToModelSpaceAndTheSourcesMove) {
  AcDbObjectId paperLine =
      AddTo(Db()->paperSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0)));
  Hold({paperLine});
  auto modelCount = [] {
    int n = 0;
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; !it->done(); it->step()) ++n;
    delete it;
    ms->close();
    return n;
  };
  int before = modelCount();
  data_.TransformAll(1, AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)));
  EXPECT_EQ(modelCount(), before + 1);
  EXPECT_EQ(StartOf(paperLine), AcGePoint3d(11, 1, 0));
  EXPECT_EQ(data_.GetIds().length(), 1);
  EXPECT_EQ(data_.GetIds()[0], paperLine);
}

TEST_F(SelectionDataTest, ErasedObjectsLeaveAfterATransform) {
  AcDbObjectId a = AddLine(0, 0, 1, 0), b = AddLine(0, 1, 1, 1);
  Hold({a, b});
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, a, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  data_.TransformAll(0, AcGeMatrix3d::translation(AcGeVector3d(0, 1, 0)));
  EXPECT_EQ(data_.GetSize(), 1);
  EXPECT_EQ(StartOf(b), AcGePoint3d(0, 2, 0));
}

TEST_F(SelectionDataTest, DimensionDecimalsFollowTheStretch) {
  struct Case {
    double newLength;
    int decimals;
    int expected;
  };
  const Case cases[] = {
      {10.25, 0, 2},                   // the change would not show at 0 places
      {11, 0, 0},                      // the rounded change equals the true one
      {10.0004, 0, 0},                 // the first three decimals of the change are 0
      {10.001, 1, 3},  {10.25, 3, 3},  // never lowered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newLength);
    auto* dim = new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0),
                                         nullptr, Db()->dimstyle());
    dim->setDimdec(static_cast<Adesk::Int16>(c.decimals));
    AcDbObjectId id = Add(dim);
    Hold({id});
    const CSSObject* r = Record(id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_bDimension, 1);
    EXPECT_DOUBLE_EQ(r->m_dMeasurement, 10);
    AcDbRotatedDimension* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    open->setXLine2Point(AcGePoint3d(c.newLength, 0, 0));
    open->close();
    SetShortVar(L"DIMZIN", 8);
    data_.UpdateDimensions();
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(open->dimdec(), c.expected);
    open->close();
    resbuf zin{};
    acedGetVar(L"DIMZIN", &zin);
    EXPECT_EQ(zin.resval.rint, 8) << "DIMZIN is restored";
    data_.Clear();
  }
}

TEST_F(SelectionDataTest, RemovalTakesOutTheWholeGroup) {
  Chamfer g = AddChamfer(L"C5");
  AcDbObjectId other = AddLine(50, 50, 60, 50);
  Hold({g.line, g.subLine, g.leader, g.text, g.second, other});
  data_.Highlight(1, 0);
  data_.MarkRemoved(g.text);
  for (AcDbObjectId id : {g.line, g.subLine, g.leader, g.text, g.second}) EXPECT_FALSE(IsHighlighted(id));
  EXPECT_TRUE(IsHighlighted(other));
  EXPECT_EQ(data_.m_removeList.length(), 5);
  data_.MarkRemoved(g.line);  // already listed: nothing more
  EXPECT_EQ(data_.m_removeList.length(), 5);
  data_.RemoveMarked();
  ASSERT_EQ(data_.GetSize(), 1);
  EXPECT_EQ(data_.GetAt(0).m_id, other);
}

TEST_F(SelectionDataTest, SelectionFilterFeedsTheRemovalStep) {
  Chamfer g = AddChamfer(L"C5");
  AcDbObjectId other = AddLine(50, 50, 60, 50);
  Hold({g.line, g.subLine, g.leader, g.text, g.second, other});
  AcApDocument* doc = acDocManager->curDocument();
  CSubEntSelFilter filter;
  ASSERT_EQ(addSSgetFilterInputContextReactor(doc, &filter), Acad::eOk);
  EXPECT_EQ(addSSgetFilterInputContextReactor(doc, &filter), Acad::eDuplicateKey);

  AcDbObjectIdArray none, adding;
  adding.append(other);
  adding.append(g.subLine);
  // No active selection data: the picks are left alone.
  EXPECT_TRUE(tvx_ssget_run_add_filters(doc, 0, none, adding).empty());
  EXPECT_EQ(data_.m_removeList.length(), 0);
  // During the removal prompt every pick is marked and kept out of the host's selection.
  Tvx_GetDocData()->m_pActiveSsData = &data_;
  EXPECT_EQ(tvx_ssget_run_add_filters(doc, 0, none, adding), (std::vector<int>{0, 1}));
  Tvx_GetDocData()->m_pActiveSsData = nullptr;
  EXPECT_EQ(data_.m_removeList.length(), 6);
  data_.RemoveMarked();
  EXPECT_FALSE(data_.HasItems());

  // A remove pick takes every copy of the object out of the selection.
  AcDbObjectIdArray selected, removing;
  for (AcDbObjectId id : {g.line, other, g.line, g.text}) selected.append(id);
  removing.append(g.text);
  removing.append(g.line);
  removing.append(g.text);
  AcDbIntArray indexes;
  indexes.append(3);
  tvx_ssget_run_remove_filters(doc, 0, selected, removing, indexes);
  EXPECT_EQ(std::vector<int>(indexes.asArrayPtr(), indexes.asArrayPtr() + indexes.length()),
            (std::vector<int>{3, 0, 2}));
  AcDbIntArray untouched;
  untouched.append(1);
  tvx_ssget_run_remove_filters(doc, 0, selected, AcDbObjectIdArray(), untouched);
  EXPECT_EQ(untouched.length(), 1);

  EXPECT_EQ(removeSSgetFilterInputContextReactor(doc, &filter), Acad::eOk);
  EXPECT_EQ(removeSSgetFilterInputContextReactor(doc, &filter), Acad::eKeyNotFound);
  EXPECT_FALSE(isAllowDuplicateSelection(doc));
  setAllowDuplicateSelection(doc, true);
  EXPECT_TRUE(isAllowDuplicateSelection(doc));
}

TEST(SelectionDataPoints, HistoryPushesAndPops) {
  CSsGetData data;
  AcGePoint3d last;
  EXPECT_EQ(data.GetLastPoint(&last), 0);
  data.PushPoint(AcGePoint3d(1, 0, 0), 1, 0);
  data.PushPoint(AcGePoint3d(2, 0, 0), 1, 0);
  data.PushPoint(AcGePoint3d(3, 0, 0), 1, 1);  // skipped
  EXPECT_EQ(data.GetLastPoint(&last), 1);
  EXPECT_EQ(last, AcGePoint3d(2, 0, 0));
  data.PushPoint(AcGePoint3d::kOrigin, 0, 0);
  data.PushPoint(AcGePoint3d::kOrigin, 0, 0);
  data.PushPoint(AcGePoint3d::kOrigin, 0, 0);  // popping an empty history does nothing
  EXPECT_FALSE(data.HasPoints());
}

}  // namespace
}  // namespace selectiontest
