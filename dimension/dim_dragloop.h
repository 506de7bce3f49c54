// The drag loop of the dimension commands that draw their own preview (chamfer notes, ordinate
// dimensions): acedDragGen run again while the sample cadence was used up, and the sample end that
// keeps the cursor as the last drawn point.
#pragma once

#include <functional>

#include "cdrag.h"
#include "host.h"

// The drag prompt: 40 blanks and a carriage return overwrite what the command line showed, then the
// prompt and one blank (at most 255 characters).
CString Dim_DragPrompt(const TCHAR* prompt);

// Runs acedDragGen on `ss` with `sampler` until it ends with a point or ends while the cadence
// counter of CDrag::BeginSample had not reached its limit. Before each run `nextPrompt` shows the
// prompt where the command wants it and hands back its text. After a run that gave no point the
// current sample point is snapped into m_ptSnap and an interrupted input holds the cadence at 0.
// Returns the status of the last run; `result` holds the point on RTNORM.
int Dim_RunDragLoop(CDrag& drag, const ads_name ss, const std::function<CString()>& nextPrompt,
                    int (*sampler)(ads_point, ads_matrix), ads_point result);

// After the loop: `cursor` becomes the host's last point and a pending preview is drawn once and
// released; `redraw` then redraws the whole view.
void Dim_EndDragLoop(CDrag& drag, const ads_point cursor, bool redraw);

// The sample end of these commands: the cursor is kept as the last drawn point even while an input
// was interrupted (CDrag::EndSample keeps it only without one).
inline void Dim_DragEndSample(CDrag& drag) {
  drag.m_ptLast = drag.m_ptCur;
}

// A command base with that sample end and the loop: Base is CDrag or a class derived from it.
template <class Base>
class CDimDragLoop : public Base {
 public:
  using Base::Base;
  void EndSample(const AcGePoint3d&, const AcGeMatrix3d&) override { Dim_DragEndSample(*this); }
  int RunDragLoop(const ads_name ss, const std::function<CString()>& nextPrompt,
                  int (*sampler)(ads_point, ads_matrix), ads_point result) {
    return Dim_RunDragLoop(*this, ss, nextPrompt, sampler, result);
  }
};
