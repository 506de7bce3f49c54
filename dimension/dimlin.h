// Linear dimensions: horizontal or vertical, aligned or at a given angle, single or as continued
// and baseline chains, typed as the host's own dimension commands with the dialog's text, fit and
// tolerance; the fit follows the cursor while the host command waits for the dimension line.
#pragma once

#include "dim_cmdbase.h"

// The distance the dimension would measure with the cursor at `cursor` (UCS), before DIMLFAC.
// `direction` (1 along the frame's x axis, 0 along y) is kept in the regions where neither span
// decides.
double Dimlin_PredictDistance(int type, double angleDegrees, const ads_point first, const ads_point second,
                              const ads_point cursor, int* direction);

class CFuncDIMLIN : public CDimCmdBase {
 public:
  CFuncDIMLIN(CDrag** current, std::uint32_t options);
  ~CFuncDIMLIN() override;

  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  void OnCursorMove(const ads_point cursor) override;
  double PredictSize(const ads_point cursor);

  int m_nType = 0, m_nMode = 0;
  CString m_strAngle;
  double m_dAngle = 0.0;
  int m_bAngleRequest = 0;
  int m_bContBase = 0, m_bBaseBase = 0;
  AcDbObjectId m_idLastDim;
  ads_point m_pt1 = {0, 0, 0}, m_pt2 = {0, 0, 0};
  ads_name m_picked = {0, 0};
  ads_point m_ptPicked = {0, 0, 0};
  ads_name m_reported = {0, 0};
  int m_nHandOver = 1;
  CString m_prompts[7];
  CString m_strScale = L"DwgScale";
  int m_nPredictDir = 1;

 private:
  int RunPass();
  int RunSingle();
  int RunChainFirst(bool baseline);
  int RunChainNext(bool baseline);
  int PickPointOrObject(int promptA, int promptB, int mode);
  int PickNextPoint(const double* base, int prompt, ads_point out);
  int PlaceLinear(const ads_point first, const ads_point second);
  int PlaceChain(bool baseline, const ads_name base, const ads_point basePick, const ads_point next);
  int EditLastChain();
  void RefitAfterChain();
  void ApplySettings();
  void SetPrompt(int index);
  void OnInputRestart() override;
  void TakeAngleByReference(const TCHAR* suffix);
  bool LastDimensionGone();
};

void Cmd_DimLin();
