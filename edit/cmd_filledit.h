// TVX_FILLEDIT and TVX_CHAMEDIT: an existing fillet arc or chamfer line given a new radius or size.
// The old corner goes, the host's FILLET or CHAMFER makes the new one on the two elements its corner
// record names, the new corner carries the same record and elements that were not trimmed get their
// shape back.
#pragma once

#include "cdrag.h"

class CFuncCHGCR : public CDrag {
 public:
  CFuncCHGCR();
  ~CFuncCHGCR() override;
  void EndSample(const AcGePoint3d& point, const AcGeMatrix3d& matrix) override;
  void Run(int mode);
  int OnDialogText(int item, const TCHAR* text);
  static int DragSampler(ads_point point, ads_matrix matrix);

  int m_nMode = 0;  // 0 fillet edit, 1 chamfer edit
  TCHAR m_szValue[2][40] = {L"", L""};
  double m_dValue[2] = {0.0, 0.0};
  TvxSelectInfo m_corner;
  int m_nPromptIndex = -1;
  int m_nDragState = 0;  // 1 corner drag running, 2 to be restarted

 private:
  bool ChangeCorner(bool& undoBegun);
  bool IsValidCorner();
  int Kind() const;
};

void Tvx_CmdFillEdit();
void Tvx_CmdChamEdit();
