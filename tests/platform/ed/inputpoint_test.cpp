#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
