// TVX_CHAMFER: a straight chamfer between two lines, xlines or rays, made by the host's CHAMFER
// with the distances corrected for the object scale, a one-sided trim when chosen, and the corner
// record on the new chamfer line.
#pragma once

#include "cdrag.h"

class CFuncCHAMFER : public CDrag {
 public:
  CFuncCHAMFER();
  ~CFuncCHAMFER() override;
  void EndSample(const AcGePoint3d& point, const AcGeMatrix3d& matrix) override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  void Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  TCHAR m_szDist[2][256] = {L"", L""};
  double m_dDist[2] = {0.0, 0.0};
  bool m_bEveryTime = false;
  int m_nOneTrim = 0;  // 0 trim, 1 no trim
  int m_nTwoOpt = 0;   // 0 both, 1 first only, 2 second only, 3 none
  TvxSelectInfo m_picked[2];
  TvxSelectInfo m_cand[2];
  double m_dAdjusted[2] = {0.0, 0.0};
  bool m_bWarning = false;
  bool m_bIgnoreDraft = true;
  int m_nPicked = 0;
  std::uint32_t m_nSavedOption = 0;
  int m_nPromptState = -1;

 private:
  void ReadDistances();
  void UpdatePrompt();
  void FindCandidates();
  void ShowPreview(AcGiViewportDraw* drawContext);
  // The distances in the first element's object scale; shows or clears the scale warning.
  void AdjustDistances(AcDbObjectId first, AcDbObjectId second, double& d1, double& d2);
  bool MakeChamfer(bool twoPoint);
  void ForgetPicks();
  bool IsDraft(AcDbObjectId id) const;

  bool m_bTwoPoint = false;
  AcGePoint3d m_ptCursorUcs;
  CString m_strDraftLtype;
  int m_nDraftColor = 134;
};

void Tvx_CmdChamfer();
int Tvx_ChamferOnText(int item, const TCHAR* text);
void Tvx_ChamferOnTile(int tile);
// The distance from a UCS point to a line, xline or ray in the UCS plane, and the nearest point
// (a line's foot even beyond its ends, where the distance is to the nearer end). False for a line
// shorter than 1e-8 or another kind.
bool Tvx_DistanceToCurve(const AcGePoint3d& point, AcDbObjectId id, double& distance, AcGePoint3d& nearest);
