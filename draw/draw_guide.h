// What HLINE, VLINE, ALINE, PARA and PERP share: a construction line through a point, onto which
// the picked start and end points are projected (perpendicular foot, or with an oblique line the
// meeting with the horizontal or vertical through the point, switched by the keys P, H and V while
// a point is dragged), the drag of a point and the line drawn between the projections.
#pragma once

#include "cdrag.h"
#include "tvx_bind.h"

// Constraint modes, in the order of their letters "P", "H", "V".
enum TvxGuideMode { kTvxGuidePerp = 0, kTvxGuideHorz = 1, kTvxGuideVert = 2 };

// A construction line in the current UCS.
struct TvxGuideLine {
  AcGePoint3d through;
  AcGeVector3d dir{1, 0, 0};
  bool constrained = false;  // oblique: the H and V modes apply
  int mode = kTvxGuidePerp;

  // The point of the line for the cursor (UCS); false when the line and the cursor's horizontal or
  // vertical do not meet (the result is left alone then).
  bool Project(const AcGePoint3d& cursor, AcGePoint3d& out) const;
};

// Oblique: the angle is not within 1e-6 of a multiple of pi/2.
bool Tvx_IsObliqueAngle(double angle);

// Base of the guide-line commands: the point drags with the key filter and the preview, and the
// appending of the line.
class CTvxGuideDrag : public CDrag {
 public:
  // Holds the latest sampled point as the last drawn one.
  void EndSample(const AcGePoint3d& point, const AcGeMatrix3d& matrix) override;
  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  // Start (step 0) or end (step 1) point: with a constrained guide the prompt carries the mode
  // letter and the keys switch the mode. The picked point projected; RTNORM, else the input's
  // status. `preview` draws the line from `base` while dragging.
  int GetGuidePoint(int step, const TCHAR* plainPrompt, const AcGePoint3d* base, bool preview,
                    AcGePoint3d& projected);
  // A new line from start to end (UCS) in model space with the current properties, or those of
  // `source` when given; its id. False when it could not be made.
  bool AppendLine(const AcGePoint3d& start, const AcGePoint3d& end, AcDbEntity* source, AcDbObjectId* id);

  // The key filter's work: a mode key of a running constrained drag.
  bool OnModeKey(int key);

  TvxGuideLine m_guide;
  int m_nStep = 0;
  int m_nPreview = -1;
  AcGePoint3d m_ptPreviewBase;
  // Colour and line type of the preview (-1 / null: the current ones).
  int m_nPreviewColor = -1;
  AcDbObjectId m_previewLinetype;
  AcDbObjectId m_previewLayer;
};

// The running guide command (null when none); the drag sampler and the key filter reach it here.
extern CDrag* g_pTvxGuide;

// Runs a command object through its loop with the settings module's drag filter attached, then
// deletes it and clears its slot.
template <class Work, class... Args>
void Tvx_RunDragCommand(CDrag** slot, Args&&... args) {
  auto* work = new Work(slot, static_cast<Args&&>(args)...);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  *slot = nullptr;
}
