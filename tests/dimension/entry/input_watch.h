// What the dimension commands' previews leave on screen, watched from the input-point manager of
// the current drawing: a monitor runs after the hub's filter at each cursor move and keeps the
// points and what the move drew.
#pragma once

#include <vector>

#include "host.h"

namespace dimentry {

struct InputWatch : AcEdInputPointMonitor {
  struct Move {
    AcGePoint3d raw, computed;
    std::vector<TvxDrawRecord> drawn;    // what the filter drew for this move
    std::vector<TvxTraceVector> screen;  // the temporary vectors on screen before the move's samplers
  };
  std::vector<Move> moves;
  size_t seen = 0;

  InputWatch() {
    tvx_draw_trace_clear();
    acDocManager->curDocument()->inputPointManager()->addPointMonitor(this);
  }
  ~InputWatch() override {
    if (AcApDocument* doc = acDocManager->curDocument()) doc->inputPointManager()->removePointMonitor(this);
  }
  Acad::ErrorStatus monitorInputPoint(bool& append, ACHAR*&, AcGiViewportDraw*, AcApDocument*, bool, int,
                                      const AcGePoint3d&, const AcGePoint3d& raw, const AcGePoint3d&,
                                      const AcGePoint3d&, const AcGePoint3d&, AcDb::OsnapMask,
                                      const TvxCustomOsnaps&, AcDb::OsnapMask, const TvxCustomOsnaps&,
                                      const AcDbObjectIdArray&, const TvxNestedIds&, const TvxGsMarkers&,
                                      const AcDbObjectIdArray&, const TvxNestedIds&, const TvxGsMarkers&,
                                      const TvxCurves&, const AcGePoint3d& computed, const ACHAR*) override {
    append = false;
    const std::vector<TvxDrawRecord>& trace = tvx_draw_trace();
    Move m{raw, computed, {trace.begin() + static_cast<std::ptrdiff_t>(std::min(seen, trace.size())), trace.end()},
           tvx_graphics_trace()};
    seen = trace.size();
    moves.push_back(m);
    return Acad::eOk;
  }
};

}  // namespace dimentry
