// Oblique dimensions: aligned dimensions of a line or two points whose extension lines are then
// obliqued by a typed angle, single or as continued and baseline chains that reuse the angle.
#pragma once

#include "dim_cmdbase.h"

class CFuncDIMOBL : public CDimCmdBase {
 public:
  CFuncDIMOBL(CDrag** current, std::uint32_t options);
  ~CFuncDIMOBL() override;

  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  int m_nMode = 0;
  AcDbObjectId m_idLastDim;
  double m_dOblique = 0.0;  // degrees; the last obliquing angle of the run
  int m_nDetour = 0;        // 0 none, 2 diameter, 3 radius
  ads_name m_picked = {0, 0};
  ads_point m_ptPicked = {0, 0, 0};
  CString m_strSavedScale = L"DwgScale";
  CString m_prompts[8];

 private:
  int RunPass();
  int SingleStep();
  int ChainStep(bool baseline);
  int PickEntityOrPoint(int promptA, int promptB, int kinds);
  int GetPointStep(const double* base, int prompt, ads_point out);
  int RunAligned(const ads_point first, const ads_point second);
  int RunChain(bool baseline, const ads_name base, const ads_point basePick, const ads_point next);
  int ChainCorrections(const CString& work);
  void ApplyFitDeviations(double size, CString& work);
  void ObliqueLast();
  double UcsXAngle() const;
  void ShowStepPrompt(int index);
  bool CheckChainBase();
};

void Cmd_DimObl();
