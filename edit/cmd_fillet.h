// TVX_FILLET: a fillet arc between two lines, xlines, rays, arcs or circles, previewed under the
// cursor, made by the host's FILLET with the radius in the first element's object scale, a
// one-sided trim when chosen, and the corner record on the new arc.
#pragma once

#include "cdrag.h"
#include "cmd_fillet_geom.h"

class CFuncFILLET : public CDrag {
 public:
  CFuncFILLET();
  ~CFuncFILLET() override;
  void EndSample(const AcGePoint3d& point, const AcGeMatrix3d& matrix) override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  void Run();
  int OnDialogText(int item, const TCHAR* text);
  void OnDialogTile(int tile);
  // The fillet for the reference point (UCS) of the two records; radius -1: through the point.
  int ComputeFillet(const AcGePoint3d& ref, const TvxSelectInfo& first, const TvxSelectInfo& second,
                    TvxFilletResult& out, double radius);
  // The radius in the first element's object scale (DIMSCALE x a / b x radius).
  double ScaledRadius(AcDbObjectId first, AcDbObjectId second, double radius);

  double m_dRadius = -1.0;
  TCHAR m_szRadius[256] = L"";
  bool m_bRefPending = false;
  bool m_bThrough = false;
  bool m_bPromptEveryTime = false;
  int m_nOneTrim = 0;  // 0 trim, 1 no trim
  int m_nTwoOpt = 0;   // 0 both, 1 first only, 2 second only, 3 neither
  bool m_bIgnoreDraft = true;
  TvxSelectInfo m_picked[2];
  TvxSelectInfo m_cand[2];
  int m_nPicked = 0;
  bool m_bTwoPick = false;
  int m_nPickState = -1;  // 1 first pick, 2 next pick, 3 through point
  bool m_bScaleMessage = false;
  std::uint32_t m_nSavedOption = 0;
  TvxFilletResult m_result;

 private:
  void ReadFilletRad();
  void ShowStepPrompt(int picked);
  const TCHAR* ReferencePrompt() const;
  void FindCandidates();
  void DrawArc(AcGiViewportDraw* drawContext, const TvxFilletResult& r);
  // Returns false when the command ends.
  bool MakeFillet();
  void DropPicks();
  void ClearScaleMessage();

  bool m_bThroughRequested = false;
  AcGePoint3d m_ptCurUcs;
  CString m_strDraftLtype;
  int m_nDraftColor = 134;
};

void Tvx_CmdFillet();
// The nearest point of a line, xline, ray, arc or circle to a UCS point and the distance to it.
int Tvx_NearestOnCurve(const AcGePoint3d& point, AcDbObjectId id, double& distance, AcGePoint3d& nearest);
// Gives an element the geometry its record holds: a line its ends, an arc its angles; an xline or
// ray (which the host cut into another kind) is replaced by a new one, whose id goes into the
// record. False when the element or model space does not open.
bool Tvx_RestoreElement(TvxSelectInfo& keep);
// The first element's object scale against the second's: shows "異なる尺度です..." in the status
// bar when they differ (message set), clears a shown message otherwise. The factor DIMSCALE x a / b
// of the first element's scale, or 0 when it has none.
double Tvx_CornerScaleFactor(AcDbObjectId first, AcDbObjectId second, bool& messageShown);
