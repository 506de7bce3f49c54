/*
 * Exercises selection sets, single-entity picks, object snaps and point input on a small drawing
 * that is made anew before each test. Prompts take their answers from a queue of scripted events,
 * so pushes and the calls that use them must stay in step. Entities are kept as name pairs and
 * compared by the first half, and a set is compared as an ordered list. A set that a call returns
 * belongs to the test, which has to free it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"

namespace {
class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    // A line on layer 0, a circle on layer "DIM", a red line on "DIM" far away.
    line1_ = Make(L"LINE", L"0", {0, 0, 0}, {10, 0, 0}, 0);
    // With centre 20 and radius 2 it spans x 18 to 22, clear of the first line's end at 10; the
    // windows below rely on that gap.
    circle_ = Make(L"CIRCLE", L"DIM", {20, 0, 0}, {0, 0, 0}, 0, 2.0);
    // Made last, so mode "L" finds it, and the only entity with colour 1, so the colour filter
    // finds it alone.
    line2_ = Make(L"LINE", L"DIM", {100, 100, 0}, {110, 100, 0}, 1);
  }

  // Entities through the database API, in the current space.
  static std::vector<LONG_PTR> Make(const wchar_t* type, const wchar_t* layer, std::vector<double> a,
                                    std::vector<double> b, int color, double radius = 0) {
    AcDbDatabase* db = curDoc()->database();
    AcDbLayerTable* layers = nullptr;
    if (db->getLayerTable(layers, AcDb::kForWrite) == Acad::eOk) {
      // The circle's call creates "DIM", and the second line's call finds it there.
      if (!layers->has(layer)) {
        auto* rec = new AcDbLayerTableRecord();
        rec->setName(layer);
        // After a successful add the table owns the record, so it is only closed; after a failed
        // one it still belongs to this function and is deleted.
        if (layers->add(rec) == Acad::eOk) {
          rec->close();
        } else {
          delete rec;
        }
      }
      layers->close();
    }
    // Any type other than "CIRCLE" gives a line. The second point is ignored for a circle, and the
    // radius for a line.
    AcDbEntity* e = std::wstring(type) == L"CIRCLE"
                        ? static_cast<AcDbEntity*>(
                              new AcDbCircle(AcGePoint3d(a[0], a[1], a[2]), AcGeVector3d(0, 0, 1), radius))
                        : new AcDbLine(AcGePoint3d(a[0], a[1], a[2]), AcGePoint3d(b[0], b[1], b[2]));
    e->setDatabaseDefaults(db);
    EXPECT_EQ(e->setLayer(layer), Acad::eOk);
    // Colour 0 means that the colour from the database defaults stays.
    if (color) e->setColorIndex(static_cast<Adesk::UInt16>(color));
    AcDbBlockTableRecord* space = nullptr;
    AcDbObjectId id;
    EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(space->appendAcDbEntity(id, e), Acad::eOk);
    space->close();
    e->close();
    ads_name n = {0, 0};
    acdbGetAdsName(n, id);
    return {n[0], n[1]};
  }

  static std::vector<LONG_PTR> Members(const ads_name ss) {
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

  std::vector<LONG_PTR> line1_, circle_, line2_;
};
}  // namespace

TEST_F(Selection, ModesAndFilters) {
  struct Case {
    const wchar_t* mode;
    std::vector<double> a, b;
    std::vector<int>
        filterLayerOrType;      // 0 none, 1 layer "DIM", 2 type "LINE", 3 (<or LINE CIRCLE or>) and color 1
    std::vector<int> expected;  // 1 line1, 2 circle, 3 line2
  };
  // The window up to x 30 holds the line and the circle whole, while the one up to 15 stops short
  // of the circle. The crossing from 5 to 19 cuts the line, which ends at 10, and the circle,
  // which begins at 18.
  const Case cases[] = {
      {L"X", {}, {}, {0}, {1, 2, 3}},
      {L"X", {}, {}, {1}, {2, 3}},
      {L"X", {}, {}, {2}, {1, 3}},
      {L"X", {}, {}, {3}, {3}},
      {L"W", {-1, -5}, {30, 5}, {0}, {1, 2}},
      {L"W", {-1, -5}, {15, 5}, {0}, {1}},
      {L"C", {5, -1}, {19, 1}, {0}, {1, 2}},  // crosses the line and the circle
      {L"C", {30, 30}, {40, 40}, {0}, {}},
      {L"L", {}, {}, {0}, {3}},
  };
  for (const Case& c : cases) {
    resbuf* filter = nullptr;
    int f = c.filterLayerOrType[0];
    // The layer is "DIM" in the drawing, so this also checks that case is ignored.
    if (f == 1) filter = acutBuildList(8, L"dim", 0);
    if (f == 2) filter = acutBuildList(RTDXF0, L"LINE", 0);
    // All three entities pass the inner "or" of types; the colour item beside it then leaves only
    // the second line.
    if (f == 3)
      filter = acutBuildList(-4, L"<AND", -4, L"<or", RTDXF0, L"LINE", RTDXF0, L"CIRCLE", -4, L"or>", 62, 1,
                             -4, L"AND>", 0);
    ads_point a = {c.a.empty() ? 0 : c.a[0], c.a.empty() ? 0 : c.a[1], 0};
    ads_point b = {c.b.empty() ? 0 : c.b[0], c.b.empty() ? 0 : c.b[1], 0};
    ads_name ss;
    int rc = acedSSGet(c.mode, c.a.empty() ? nullptr : a, c.b.empty() ? nullptr : b, filter, ss);
    // Released before the assertions, since a failed ASSERT leaves the test at once.
    acutRelRb(filter);
    std::vector<LONG_PTR> expected;
    for (int k : c.expected) expected.push_back(k == 1 ? line1_[0] : k == 2 ? circle_[0] : line2_[0]);
    // Finding nothing is reported as RTERROR, not as an empty set, so there is nothing to free.
    if (expected.empty()) {
      EXPECT_EQ(rc, RTERROR) << c.mode;
      continue;
    }
    ASSERT_EQ(rc, RTNORM) << c.mode;
    EXPECT_EQ(Members(ss), expected) << c.mode << " filter " << f;
    acedSSFree(ss);
  }
  // Every set made in the loop has been freed, and the calls that found nothing must not have left
  // one behind.
  EXPECT_EQ(tvx_ss_count(), 0);
}

TEST_F(Selection, InteractivePicksWindowsRemoveAndTokens) {
  // The click takes the first line, the window adds the circle, and R switches to removing, so 5,0
  // takes the line out again. Only the circle is left when the empty line ends the prompt.
  tvx_events_push(L">> click left 5,0.1\nW -1,-5 30,5\nR 5,0\n\n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), (std::vector<LONG_PTR>{circle_[0]}));
  resbuf* rb = nullptr;
  ASSERT_EQ(acedSSNameX(&rb, ss, 0), RTNORM);
  ASSERT_NE(rb, nullptr);
  // The method stands in the second node, after the one that opens the list. The circle came in
  // through the window alone, as the click was on the line.
  EXPECT_EQ(rb->rbnext->resval.rint, 2);  // selected by window
  acutRelRb(rb);
  // "P" gives the previous set; an Esc cancels.
  tvx_events_push(L"P\n\n");
  ads_name prev;
  ASSERT_EQ(acedSSGet(L"_", nullptr, nullptr, nullptr, prev), RTNORM);
  EXPECT_EQ(Members(prev), (std::vector<LONG_PTR>{circle_[0]}));
  tvx_events_push(L">> esc\n");
  ads_name none;
  // Esc and a bare Enter both leave nothing selected, but a caller can tell them apart: RTCAN
  // here, RTERROR below.
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, none), RTCAN);
  tvx_events_push(L"\n");
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, none), RTERROR);  // nothing selected
  acedSSFree(ss);
  acedSSFree(prev);
}

TEST_F(Selection, SetFunctions) {
  ads_name e1 = {line1_[0], line1_[1]}, e2 = {circle_[0], circle_[1]};
  ads_name ss;
  ASSERT_EQ(acedSSAdd(e1, nullptr, ss), RTNORM);
  ASSERT_EQ(acedSSAdd(e2, ss, ss), RTNORM);
  // Adding a member again still succeeds; the count of 2 below shows that it was not stored twice.
  ASSERT_EQ(acedSSAdd(e2, ss, ss), RTNORM);  // no duplicates
  EXPECT_EQ(Members(ss).size(), 2u);
  EXPECT_EQ(acedSSMemb(e2, ss), RTNORM);
  EXPECT_EQ(acedSSDel(e2, ss), RTNORM);
  EXPECT_EQ(acedSSDel(e2, ss), RTERROR);
  EXPECT_EQ(acedSSMemb(e2, ss), RTERROR);
  ads_name out;
  // Only the first line is left in the set, so index 5 is past its end.
  EXPECT_EQ(acedSSName(ss, 5, out), RTERROR);
  ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  ads_name first;
  ASSERT_EQ(acedSSGet(L"I", nullptr, nullptr, nullptr, first), RTNORM);
  EXPECT_EQ(Members(first), (std::vector<LONG_PTR>{line1_[0]}));
  acedSSSetFirst(nullptr, nullptr);
  EXPECT_EQ(acedSSGet(L"I", nullptr, nullptr, nullptr, out), RTERROR);
  EXPECT_EQ(acedSSFree(ss), RTNORM);
  // The first free ends the set, so its name is refused here and by the length call below.
  EXPECT_EQ(acedSSFree(ss), RTERROR);
  acedSSFree(first);
  Adesk::Int32 n;
  EXPECT_EQ(acedSSLength(ss, &n), RTERROR);
}

TEST_F(Selection, EntityTokensOfCommandSAnswerSelectObjects) {
  // Static because the command's lambda has no captures and could not reach a local variable.
  static std::vector<LONG_PTR> got;
  tvx_register_host_command(L"TVXSEL", [] {
    ads_name ss;
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (rc == RTNORM) {
      Adesk::Int32 n = 0;
      acedSSLength(ss, &n);
      for (int i = 0; i < n; ++i) {
        ads_name e;
        acedSSName(ss, i, e);
        got.push_back(e[0]);
      }
      acedSSFree(ss);
    }
    // An empty selection does not make the command fail; it would show as an empty list in the
    // check at the end.
    return rc == RTERROR ? RTNORM : rc;
  });
  ads_name e = {line2_[0], line2_[1]};
  ads_point p = {105, 100, 0};
  // The list between RTLB and RTLE is one answer, an entity with the point where it was picked.
  // The empty string is the Enter that ends the selection.
  EXPECT_EQ(acedCommandS(RTSTR, L"TVXSEL", RTLB, RTENAME, e, RT3DPOINT, p, RTLE, RTSTR, L"", RTNONE), RTNORM);
  EXPECT_EQ(got, (std::vector<LONG_PTR>{line2_[0]}));
}

TEST_F(Selection, EntSelPicksMissesAndEnter) {
  // One event for each of the four calls below: a hit, a miss, Enter and Esc.
  tvx_events_push(L">> click left 5,0.05\n50,50\n\n>> esc\n");
  ads_name e;
  ads_point p;
  ASSERT_EQ(acedEntSel(L"\n選択: ", e, p), RTNORM);
  EXPECT_EQ(e[0], line1_[0]);
  EXPECT_DOUBLE_EQ(p[0], 5);
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTERROR);
  // A miss and an Enter both return RTERROR, so ERRNO is what separates them: 7 for the miss, 52
  // for the Enter.
  EXPECT_EQ(tvx_sysvar_int(L"ERRNO"), 7);
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTERROR);
  EXPECT_EQ(tvx_sysvar_int(L"ERRNO"), 52);
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTCAN);
  ads_point at = {22, 0, 0};  // on the circle
  ads_matrix m;
  // Starts as a non-null value, so the null checked below must come from the call: the circle is
  // not nested in a block.
  resbuf* containers = reinterpret_cast<resbuf*>(1);
  // The flag 1 makes the call use the given point instead of prompting; the script has no events
  // left by now.
  ASSERT_EQ(acedNEntSelP(nullptr, e, at, 1, m, &containers), RTNORM);
  EXPECT_EQ(e[0], circle_[0]);
  EXPECT_EQ(containers, nullptr);
  EXPECT_DOUBLE_EQ(m[3][3], 1.0);
}

TEST_F(Selection, ObjectSnapsOnLinesAndCircles) {
  // Crosses the first line at 5,0 to give INT a target. Its midpoint is also 5,0, so MID has one
  // answer whichever line it takes.
  Make(L"LINE", L"0", {5, -5, 0}, {5, 5, 0}, 0);
  struct Case {
    const wchar_t* mode;
    double x, y;
    double ex, ey;  // NAN: no snap
  };
  // With "END,CEN" no end point is near 19.5,0.2, so the circle's centre answers. NEA drops 3,1
  // straight onto the first line, which is nearer than the upright one.
  const Case cases[] = {
      {L"END", 9.5, 0.3, 10, 0},      {L"_mid", 4.8, 1, 5, 0},      {L"CEN", 19, 1, 20, 0},
      {L"QUA", 21.8, 0.3, 22, 0},     {L"NEA", 3, 1, 3, 0},         {L"INT", 5.5, 0.5, 5, 0},
      {L"END,CEN", 19.5, 0.2, 20, 0}, {L"NON", 9.5, 0.3, NAN, NAN}, {L"END", 60, 60, NAN, NAN},
  };
  for (const Case& c : cases) {
    ads_point pt = {c.x, c.y, 0}, out;
    int rc = acedOsnap(pt, c.mode, out);
    // NAN never equals itself, so the "no snap" rows need isnan.
    if (std::isnan(c.ex)) {
      EXPECT_EQ(rc, RTERROR) << c.mode;
      continue;
    }
    ASSERT_EQ(rc, RTNORM) << c.mode;
    EXPECT_NEAR(out[0], c.ex, 1e-9) << c.mode;
    EXPECT_NEAR(out[1], c.ey, 1e-9) << c.mode;
  }
  ads_point pt = {0, 0, 0}, out;
  // The point is exactly on a line's end, so it is the unknown word that fails, not a lack of
  // geometry.
  EXPECT_EQ(acedOsnap(pt, L"XYZ", out), RTERROR);
  // END is 1, MID 2 and CEN 4, which add up to 7 whatever the case or the leading underscore.
  EXPECT_EQ(tvx_osnap_mask(L"end,MID,_cen"), 7);
}

TEST_F(Selection, PointInputAppliesSnapOverridesAndRunningSnapsToPicks) {
  ads_point p;
  // All four events give the same position near the end at 10,0, so the results differ only by the
  // override, the running mode, and typing against clicking.
  tvx_events_push(L"END 9.5,0.3\nNON 9.5,0.3\n9.5,0.3\n>> click left 9.5,0.3\n");
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 10);  // the override snaps the typed point
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 9.5);
  // Value 1 turns on the running end point snap for the two calls that follow.
  resbuf* end = acutBuildList(RTSHORT, 1, 0);
  acedSetVar(L"OSMODE", end);
  acutRelRb(end);
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 9.5);  // typed points are never snapped by the running modes
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 10);  // a pick is
}
