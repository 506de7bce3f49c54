#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"

namespace {

AcDbObjectId Append(AcDbObjectId ownerId, AcDbEntity* e) {
  AcDbBlockTableRecord* owner = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(acdbOpenObject(owner, ownerId, AcDb::kForWrite), Acad::eOk);
  e->setDatabaseDefaults(curDoc()->database());
  EXPECT_EQ(owner->appendAcDbEntity(id, e), Acad::eOk);
  owner->close();
  e->close();
  return id;
}

LONG_PTR Name(AcDbObjectId id) {
  ads_name n = {0, 0};
  acdbGetAdsName(n, id);
  return n[0];
}

resbuf* Points(const std::vector<AcGePoint3d>& pts) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const auto& p : pts) {
    ads_point q = {p.x, p.y, p.z};
    *tail = acutBuildList(RT3DPOINT, q, 0);
    tail = &(*tail)->rbnext;
  }
  return head;
}

class SelectionModes : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    ms_ = curDoc()->database()->currentSpaceId();
    names_[0] = Name(Append(ms_, new AcDbLine(AcGePoint3d(0, 10, 0), AcGePoint3d(10, 0, 0))));      // A
    names_[1] = Name(Append(ms_, new AcDbLine(AcGePoint3d(12, 12, 0), AcGePoint3d(13, 13, 0))));    // B
    names_[2] = Name(Append(ms_, new AcDbCircle(AcGePoint3d(30, 0, 0), AcGeVector3d::kZAxis, 5)));  // C
    names_[3] = Name(Append(ms_, new AcDbLine(AcGePoint3d(-10, -9, 0), AcGePoint3d(10, 11, 0))));   // D
  }

  // The letters of the members, in order.
  std::string Select(const wchar_t* mode, const void* p1, const void* p2 = nullptr) {
    ads_name ss;
    if (acedSSGet(mode, p1, p2, nullptr, ss) != RTNORM) return "-";
    std::string out;
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name e;
      acedSSName(ss, i, e);
      for (int k = 0; k < 4; ++k)
        if (names_[k] == e[0]) out += static_cast<char>('A' + k);
    }
    acedSSFree(ss);
    return out;
  }

  AcDbObjectId ms_;
  LONG_PTR names_[4] = {};
};

}  // namespace

TEST_F(SelectionModes, PolygonsAndFencesByGeometry) {
  struct Case {
    const wchar_t* mode;
    std::vector<AcGePoint3d> pts;
    const char* expected;  // "-": nothing selected
  };
  const Case cases[] = {
      // B lies in the triangle's bounding box but outside the triangle.
      {L"WP", {{-1, -1, 0}, {25, -1, 0}, {-1, 25, 0}}, "A"},
      {L"_WP", {{-1, -1, 0}, {40, -1, 0}, {40, 40, 0}, {-1, 40, 0}}, "AB"},
      // The crossing triangle reaches D only (A ends above it at (10,0)).
      {L"CP", {{-5, -5, 0}, {24, -5, 0}, {-5, 1, 0}}, "D"},
      {L"CP", {{26, -1, 0}, {34, -1, 0}, {30, 3, 0}}, "-"},
      {L"CP", {{24, -1, 0}, {27, -1, 0}, {27, 1, 0}}, "C"},
      // The fence crosses A, C and D; it passes B's box corner without touching B.
      {L"F", {{-5, 3, 0}, {70, 3, 0}}, "ACD"},
      {L"F", {{11, 14, 0}, {14, 11, 0}}, "B"},
      {L"F", {{11, 11.9, 0}, {12.5, 11.9, 0}, {13.5, 12.9, 0}}, "-"},
      {L"WP", {{0, 0, 0}, {1, 1, 0}}, "-"},  // too few points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    resbuf* pts = Points(c.pts);
    EXPECT_EQ(Select(c.mode, pts), c.expected);
    acutRelRb(pts);
  }
}

TEST_F(SelectionModes, CrossingWindowsAreExact) {
  struct Case {
    ads_point a, b;
    const char* expected;
  };
  const Case cases[] = {
      {{-1, -1, 0}, {1, 1, 0}, "D"},          // D runs through without an end inside
      {{31, -1, 0}, {33, 1, 0}, "-"},         // inside the circle, touching nothing
      {{34, -1, 0}, {36, 1, 0}, "C"},         // the circle passes through
      {{11.5, 12.6, 0}, {12.4, 14, 0}, "-"},  // the corner of B's box only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Select(L"C", c.a, c.b), c.expected);
  }
}

// An invisible object is out of reach of windows, polygons and picks.
TEST_F(SelectionModes, InvisibleObjectsAreNotFoundByGeometry) {
  auto* hidden = new AcDbLine(AcGePoint3d(100, 100, 0), AcGePoint3d(110, 110, 0));
  hidden->setVisibility(AcDb::kInvisible);
  Append(ms_, hidden);
  const ads_point lo = {99, 99, 0}, hi = {120, 120, 0}, on = {105, 105, 0};
  EXPECT_EQ(Select(L"W", lo, hi), "-");
  EXPECT_EQ(Select(L"C", lo, hi), "-");
  EXPECT_EQ(Select(L"", on), "-");
  EXPECT_EQ(Select(L"X", nullptr), "ABCD");
}

// Objects on a layer that is off or frozen are out of reach of every geometric pick; "X" still
// takes them and ALL takes those whose layer is only off.
TEST_F(SelectionModes, LayersOffOrFrozenHideTheirObjectsFromPicks) {
  AcDbDatabase* db = curDoc()->database();
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  for (int k = 0; k < 2; ++k) {
    auto* rec = new AcDbLayerTableRecord();
    rec->setName(k == 0 ? L"OFF" : L"FROZEN");
    if (k == 0) rec->setIsOff(true);
    else rec->setIsFrozen(true);
    ASSERT_EQ(layers->add(rec), Acad::eOk);
    rec->close();
  }
  layers->close();
  // A moved onto OFF, D onto FROZEN; B and C stay shown.
  for (int k : {0, 3}) {
    ads_name n = {names_[k], 0};
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbGetObjectId(id, n), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForWrite), Acad::eOk);
    e->setLayer(k == 0 ? L"OFF" : L"FROZEN");
    e->close();
  }
  const ads_point lo = {-20, -20, 0}, hi = {40, 40, 0}, onA = {5, 5, 0}, onD = {0, 1, 0};
  EXPECT_EQ(Select(L"W", lo, hi), "BC");
  EXPECT_EQ(Select(L"C", lo, hi), "BC");
  EXPECT_EQ(Select(L"", onA), "-");
  EXPECT_EQ(Select(L"", onD), "-");
  resbuf* fence = Points({{-5, 3, 0}, {70, 3, 0}});
  EXPECT_EQ(Select(L"F", fence), "C");
  acutRelRb(fence);
  resbuf* polygon = Points({{-20, -20, 0}, {40, -20, 0}, {40, 40, 0}, {-20, 40, 0}});
  EXPECT_EQ(Select(L"CP", polygon), "BC");
  acutRelRb(polygon);
  EXPECT_EQ(Select(L"X", nullptr), "ABCD");
  tvx_events_push(L"ALL\n\n");
  EXPECT_EQ(Select(nullptr, nullptr), "ABC");
  // A window's empty first corner and a crossing shrunk to a point on D find nothing either.
  tvx_events_push(L"-20,-20 40,40\n\n");
  EXPECT_EQ(Select(nullptr, nullptr), "BC");
  EXPECT_EQ(Select(L"C", onD, onD), "-");
}

// A region is picked on its loops, as the wireframe shows it, not anywhere inside its extents.
TEST_F(SelectionModes, RegionsArePickedOnTheirLoops) {
  auto* outline = new AcDbPolyline(4);
  const AcGePoint2d corners[] = {{200, 200}, {240, 200}, {240, 220}, {200, 220}};
  for (unsigned i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
  outline->setClosed(true);
  AcDbVoidPtrArray curves, regions;
  curves.append(outline);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  delete outline;
  ASSERT_EQ(regions.length(), 1);
  Append(ms_, static_cast<AcDbRegion*>(regions[0]));
  struct Case {
    ads_point at;
    bool picked;
  };
  const Case cases[] = {{{220, 210, 0}, false}, {{200, 210, 0}, true}, {{230, 220, 0}, true}};
  for (const Case& c : cases) {
    ads_name ss;
    const int rc = acedSSGet(nullptr, c.at, nullptr, nullptr, ss);
    EXPECT_EQ(rc == RTNORM, c.picked) << c.at[0] << "," << c.at[1];
    if (rc == RTNORM) acedSSFree(ss);
  }
}

TEST_F(SelectionModes, NameXGivesPolygonDescriptors) {
  resbuf* pts = Points({{-1, -1, 0}, {25, -1, 0}, {-1, 25, 0}});
  ads_name ss;
  ASSERT_EQ(acedSSGet(L"WP", pts, nullptr, nullptr, ss), RTNORM);
  acutRelRb(pts);
  resbuf* rec = nullptr;
  ASSERT_EQ(acedSSNameX(&rec, ss, 0), RTNORM);
  // (2 ename 0 -1) (-1 (0 p) (0 p) (0 p))
  std::vector<int> types;
  std::vector<AcGePoint3d> points;
  for (resbuf* rb = rec; rb; rb = rb->rbnext) {
    types.push_back(rb->restype);
    if (rb->restype == RT3DPOINT) points.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1], 0);
  }
  std::vector<int> expected = {RTLB, RTSHORT, RTENAME, RTSHORT, RTSHORT, RTLE, RTLB, RTSHORT};
  for (int k = 0; k < 3; ++k)
    for (int t : {RTLB, RTSHORT, RT3DPOINT, RTLE}) expected.push_back(t);
  expected.push_back(RTLE);
  EXPECT_EQ(types, expected);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(25, -1, 0)));
  EXPECT_EQ(rec->rbnext->resval.rint, 2);
  acutRelRb(rec);
  acedSSFree(ss);
}

TEST_F(SelectionModes, NestedModeRecordsWhatWasPickedInsideBlocks) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(curDoc()->database()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId inner, outer;
  for (auto [name, id] : {std::pair{L"IN", &inner}, std::pair{L"OUT", &outer}}) {
    auto* rec = new AcDbBlockTableRecord();
    rec->setName(name);
    ASSERT_EQ(table->add(*id, rec), Acad::eOk);
    rec->close();
  }
  table->close();
  AcDbObjectId circle = Append(inner, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  AcDbObjectId innerRef = Append(outer, new AcDbBlockReference(AcGePoint3d(5, 0, 0), inner));
  AcDbObjectId outerRef = Append(ms_, new AcDbBlockReference(AcGePoint3d(100, 100, 0), outer));

  // Picked at a point, then interactively with ":N:S".
  ads_point at = {106, 100, 0};
  tvx_events_push(L">> click left 106,100\n");
  for (const wchar_t* mode : {L":N", L"_:N:S"}) {
    SCOPED_TRACE(std::wstring(mode));
    ads_name ss;
    ASSERT_EQ(acedSSGet(mode, std::wstring(mode) == L":N" ? at : nullptr, nullptr, nullptr, ss), RTNORM);
    resbuf* rec = nullptr;
    ASSERT_EQ(acedSSNameX(&rec, ss, 0), RTNORM);
    std::vector<LONG_PTR> enames;
    for (resbuf* rb = rec; rb; rb = rb->rbnext)
      if (rb->restype == RTENAME) enames.push_back(rb->resval.rlname[0]);
    // The member, then the entity inside and its containers below the member.
    EXPECT_EQ(enames, std::vector<LONG_PTR>({Name(outerRef), Name(circle), Name(innerRef)}));
    acutRelRb(rec);
    acedSSFree(ss);
  }

  // Without ":N" the record holds the member alone.
  ads_name ss;
  ASSERT_EQ(acedSSGet(nullptr, at, nullptr, nullptr, ss), RTNORM);
  resbuf* rec = nullptr;
  ASSERT_EQ(acedSSNameX(&rec, ss, 0), RTNORM);
  int count = 0;
  for (resbuf* rb = rec; rb; rb = rb->rbnext) count += rb->restype == RTENAME;
  EXPECT_EQ(count, 1);
  acutRelRb(rec);
  acedSSFree(ss);
}

TEST_F(SelectionModes, ElevatedAndSlopedCurvesAreSeenFromAbove) {
  LONG_PTR raised = Name(Append(ms_, new AcDbCircle(AcGePoint3d(100, 0, 7), AcGeVector3d::kZAxis, 2)));
  LONG_PTR sloped = Name(Append(ms_, new AcDbLine(AcGePoint3d(120, 0, 0), AcGePoint3d(130, 0, 10))));
  auto only = [&](const wchar_t* mode, const void* p1, const void* p2) {
    ads_name ss;
    std::vector<LONG_PTR> out;
    if (acedSSGet(mode, p1, p2, nullptr, ss) != RTNORM) return out;
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name e;
      acedSSName(ss, i, e);
      out.push_back(e[0]);
    }
    acedSSFree(ss);
    return out;
  };
  ads_point a = {101, -1, 0}, b = {103, 1, 0};
  EXPECT_EQ(only(L"C", a, b), std::vector<LONG_PTR>({raised}));
  resbuf* fence = Points({{90, 1, 0}, {118, 1, 0}, {126, -1, 0}});
  EXPECT_EQ(only(L"F", fence, nullptr), std::vector<LONG_PTR>({raised, sloped}));
  acutRelRb(fence);
  ads_point pick = {125, 0.2, 0};
  EXPECT_EQ(only(nullptr, pick, nullptr), std::vector<LONG_PTR>({sloped}));
}

TEST_F(SelectionModes, InteractiveWindowAndCrossingUseTheSameTests) {
  // W: A and B wholly inside; C: the crossing also takes D, which runs through the box.
  tvx_events_push(L"W -1,-1 14,14\n\nC 14,14 -1,-1\n\n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 2);
  acedSSFree(ss);
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 3);
  acedSSFree(ss);
}
