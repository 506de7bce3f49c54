#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/ed.h"

namespace {
// Snaps every cursor point to the integer grid, like the hub's filter replacing the point.
struct GridFilter : AcEdInputPointFilter {
  int calls = 0;
  bool sawDrawContext = false;
  Acad::ErrorStatus processInputPoint(bool& changedPoint, AcGePoint3d& newPoint, bool&, bool&, ACHAR*&, bool&,
                                      AcGiViewportDraw* draw, AcApDocument*, bool, int, const AcGePoint3d&,
                                      const AcGePoint3d& raw, const AcGePoint3d&, const AcGePoint3d&,
                                      const AcGePoint3d&, AcDb::OsnapMask, const TvxCustomOsnaps&,
                                      AcDb::OsnapMask, const TvxCustomOsnaps&, const AcDbObjectIdArray&,
                                      const TvxNestedIds&, const TvxGsMarkers&, const AcDbObjectIdArray&,
                                      const TvxNestedIds&, const TvxGsMarkers&, const TvxCurves&,
                                      const AcGePoint3d&, const ACHAR*) override {
    ++calls;
    sawDrawContext = draw != nullptr;
    if (draw) {
      AcGePoint3d box[2] = {raw, AcGePoint3d(raw.x + 1, raw.y, 0)};
      draw->subEntityTraits().setColor(7);
      draw->geometry().polyline(2, box);
    }
    changedPoint = true;
    newPoint = AcGePoint3d(std::round(raw.x), std::round(raw.y), 0);
    return Acad::eOk;
  }
};

struct Monitor : AcEdInputPointMonitor {
  std::vector<double> computedX;
  Acad::ErrorStatus monitorInputPoint(bool&, ACHAR*&, AcGiViewportDraw*, AcApDocument*, bool, int history,
                                      const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&,
                                      const AcGePoint3d&, const AcGePoint3d&, AcDb::OsnapMask,
                                      const TvxCustomOsnaps&, AcDb::OsnapMask, const TvxCustomOsnaps&,
                                      const AcDbObjectIdArray&, const TvxNestedIds&, const TvxGsMarkers&,
                                      const AcDbObjectIdArray&, const TvxNestedIds&, const TvxGsMarkers&,
                                      const TvxCurves&, const AcGePoint3d& computed, const ACHAR*) override {
    computedX.push_back(computed.x);
    return Acad::eOk;
  }
};

struct ContextLog : AcEdInputContextReactor {
  std::wstring log;
  void beginGetPoint(const AcGePoint3d*, const ACHAR* prompt, int, const ACHAR*) override {
    log += L"begin[" + std::wstring(prompt) + L"] ";
  }
  void endGetPoint(Acad::PromptStatus status, const AcGePoint3d& p, const ACHAR*&) override {
    log += L"end " + std::to_wstring(static_cast<int>(status)) + L" " +
           std::to_wstring(static_cast<int>(p.x)) + L" ";
  }
  void beginDragSequence(const ACHAR* prompt) override { log += L"drag[" + std::wstring(prompt) + L"] "; }
  void endDragSequence(Acad::PromptStatus status, AcGePoint3d& p, AcGeVector3d&) override {
    log += L"dragged " + std::to_wstring(static_cast<int>(status)) + L" " +
           std::to_wstring(static_cast<int>(p.x)) + L" ";
  }
};

// What a monitor is told of the running object snap.
struct SnapMonitor : AcEdInputPointMonitor {
  int history = 0;
  AcGePoint3d osnapped;
  AcDbObjectIdArray aperture, keyPoints;
  Acad::ErrorStatus monitorInputPoint(bool&, ACHAR*&, AcGiViewportDraw*, AcApDocument*, bool, int h,
                                      const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&,
                                      const AcGePoint3d&, const AcGePoint3d& snapped, AcDb::OsnapMask,
                                      const TvxCustomOsnaps&, AcDb::OsnapMask, const TvxCustomOsnaps&,
                                      const AcDbObjectIdArray& ap, const TvxNestedIds&, const TvxGsMarkers&,
                                      const AcDbObjectIdArray& keys, const TvxNestedIds&, const TvxGsMarkers&,
                                      const TvxCurves&, const AcGePoint3d&, const ACHAR*) override {
    history = h;
    osnapped = snapped;
    aperture = ap;
    keyPoints = keys;
    return Acad::eOk;
  }
};
}  // namespace

TEST(InputPoints, FilterAndMonitorsRunOnCursorMovesWhileAPointIsAsked) {
  AcApDocument* doc = tvx_doc_new();
  GridFilter filter;
  Monitor monitor;
  AcEdInputPointManager* m = doc->inputPointManager();
  ASSERT_EQ(m->registerPointFilter(&filter), Acad::eOk);
  GridFilter other;
  EXPECT_EQ(m->registerPointFilter(&other), Acad::eIllegalReplacement);  // one filter per document
  ASSERT_EQ(m->addPointMonitor(&monitor), Acad::eOk);
  tvx_events_clear();
  tvx_events_push(L">> move 9,9\n");
  TvxDirective d;
  tvx_parse_directive(L">> move 9,9", &d);
  tvx_events_dispatch(d);  // no input waits: nothing runs
  EXPECT_EQ(filter.calls, 0);
  tvx_events_clear();
  tvx_draw_trace_clear();
  tvx_events_push(L">> move 1.4,2.6\n>> click left 3.7,4.2\n");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"\n点: ", p), RTNORM);
  EXPECT_EQ(filter.calls, 2);
  EXPECT_TRUE(filter.sawDrawContext);
  EXPECT_DOUBLE_EQ(p[0], 4);  // the pick takes the filtered point
  EXPECT_DOUBLE_EQ(p[1], 4);
  EXPECT_EQ(monitor.computedX, (std::vector<double>{1, 4}));
  ASSERT_EQ(tvx_draw_trace().size(), 2u);
  EXPECT_EQ(tvx_draw_trace()[0].kind, L"polyline");
  EXPECT_EQ(tvx_draw_trace()[0].color, 7);
  EXPECT_EQ(m->revokePointFilter(), Acad::eOk);
  EXPECT_EQ(m->removePointMonitor(&monitor), Acad::eOk);
  EXPECT_EQ(m->removePointMonitor(&monitor), Acad::eKeyNotFound);
}

TEST(InputPoints, OnlyTheActiveDocumentsManagerRuns) {
  AcApDocument* first = tvx_doc_new();
  GridFilter filter;
  first->inputPointManager()->registerPointFilter(&filter);
  tvx_doc_new();  // now active
  tvx_events_clear();
  tvx_events_push(L">> click left 1.4,1.4\n");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_EQ(filter.calls, 0);
  EXPECT_DOUBLE_EQ(p[0], 1.4);
}

TEST(InputPoints, InputContextReactorsSeeBeginAndEnd) {
  AcApDocument* doc = tvx_doc_new();
  ContextLog log;
  doc->inputPointManager()->addInputContextReactor(&log);
  tvx_events_clear();
  tvx_events_push(L"5,0\n>> esc\n");
  ads_point p;
  acedGetPoint(nullptr, L"A", p);
  acedGetPoint(nullptr, L"B", p);
  doc->inputPointManager()->removeInputContextReactor(&log);
  EXPECT_EQ(log.log, L"begin[A] end 5100 5 begin[B] end -5002 0 ");
}

TEST(InputPoints, DragSamplerRunsAfterTheFilterWithItsPoint) {
  AcApDocument* doc = tvx_doc_new();
  GridFilter filter;
  doc->inputPointManager()->registerPointFilter(&filter);
  static std::vector<double> sampled;
  static const GridFilter* seen = nullptr;
  seen = &filter;
  auto sampler = [](ads_point pt, ads_matrix) {
    EXPECT_GT(seen->calls, 0);  // the filter ran first
    sampled.push_back(pt[0]);
    return RTNORM;
  };
  tvx_events_clear();
  tvx_events_push(L">> move 1.2,0\n>> move 2.7,0\n5,5\n");
  ads_name ss = {1, 1};
  ads_point p;
  ASSERT_EQ(acedDragGen(ss, L"p", 0, sampler, p), RTNORM);
  EXPECT_EQ(sampled, (std::vector<double>{1, 3}));
}

TEST(InputPoints, DragGenIsADragSequenceForInputContextReactors) {
  AcApDocument* doc = tvx_doc_new();
  ContextLog log;
  doc->inputPointManager()->addInputContextReactor(&log);
  auto sampler = [](ads_point, ads_matrix) { return RTNORM; };
  tvx_events_clear();
  tvx_events_push(L"7,0\n>> esc\n");
  ads_name ss = {1, 1};
  ads_point p;
  EXPECT_EQ(acedDragGen(ss, L"D", 0, sampler, p), RTNORM);
  EXPECT_EQ(acedDragGen(ss, L"E", 0, sampler, p), RTCAN);
  doc->inputPointManager()->removeInputContextReactor(&log);
  EXPECT_EQ(log.log, L"drag[D] begin[D] end 5100 7 dragged 5100 7 drag[E] begin[E] end -5002 0 dragged -5002 0 ");
}

// MIRROR drags the mirrored image at its second point: a drag sequence around that input only.
TEST(InputPoints, MirrorsSecondPointIsADragSequence) {
  AcApDocument* doc = tvx_doc_new();
  tvx_events_clear();
  tvx_events_push(L"LINE 0,0 10,0\n\n");
  tvx_command_loop(false);
  ContextLog log;
  doc->inputPointManager()->addInputContextReactor(&log);
  tvx_events_push(L"MIRROR L\n\n20,0\n20,10\nN\n");
  tvx_command_loop(false);
  doc->inputPointManager()->removeInputContextReactor(&log);
  EXPECT_NE(log.log.find(L"drag[\n対称軸の 2 点目を指定: ] begin[\n対称軸の 2 点目を指定: ] end 5100 20 dragged 5100 20 "),
            std::wstring::npos)
      << tvx_to_utf8(log.log);
  EXPECT_EQ(log.log.find(L"drag[\n対称軸の 1"), std::wstring::npos) << tvx_to_utf8(log.log);
}

TEST(InputPoints, MonitorsAreToldTheRunningSnapAndItsEntities) {
  AcApDocument* doc = tvx_doc_new();
  tvx_events_clear();
  tvx_events_push(L"LINE 0,0 10,0\n\nLINE 0,5 10,5\n\n");
  tvx_command_loop(false);
  ads_name last;
  acdbEntLast(last);
  AcDbObjectId second;
  acdbGetObjectId(second, last);
  SnapMonitor monitor;
  doc->inputPointManager()->addPointMonitor(&monitor);
  struct Case {
    int osmode;
    const wchar_t* cursor;
    bool snapped;
    double x, y;
  } cases[] = {
      {1, L"9.9,5.1", true, 10, 5},     // END of the second line
      {1, L"5,5.1", false, 5, 5.1},     // no end point within the aperture
      {0, L"9.9,5.1", false, 9.9, 5.1}, // no running snap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.cursor));
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(c.osmode);
    acedSetVar(L"OSMODE", &rb);
    monitor = SnapMonitor();
    tvx_events_clear();
    tvx_events_push((std::wstring(L">> move ") + c.cursor + L"\n>> esc\n").c_str());
    ads_point p;
    acedGetPoint(nullptr, L"P", p);
    EXPECT_EQ((monitor.history & Acad::eOsnapped) != 0, c.snapped);
    EXPECT_NEAR(monitor.osnapped.x, c.x, 1e-9);
    EXPECT_NEAR(monitor.osnapped.y, c.y, 1e-9);
    if (c.snapped) {
      ASSERT_EQ(monitor.keyPoints.length(), 1);
      EXPECT_EQ(monitor.keyPoints[0], second);
      EXPECT_TRUE(monitor.aperture.contains(second));
    } else {
      EXPECT_EQ(monitor.keyPoints.length(), 0);
    }
  }
  doc->inputPointManager()->removePointMonitor(&monitor);
}
