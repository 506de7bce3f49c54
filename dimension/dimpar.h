// Parallel-lines dimensions: the distance between two parallel lines, construction lines or rays,
// single or in continued and baseline chains; each dimension records the two objects it measures
// in TVX_PAR_XD so that a later chain step finds them again.
#pragma once

#include "dim_cmdbase.h"

// Directions of p1→p2 and q1→q2 folded into half a turn agree within the tolerance (degrees).
bool DimPar_IsParallel(const ads_point p1, const ads_point p2, const ads_point q1, const ads_point q2,
                       double toleranceDegrees);
// 1 when the pick lies nearer point 14 than point 13 across the lines (frame of the line angle).
int DimPar_OriginSide(double lineAngle, const ads_point p13, const ads_point p14, const ads_point pick);
// The origin (point 13 or 14) a chain step starts from and its dimension-line point; the side.
// `referencePick` null: the side of the mode (continuous 1, baseline 0).
int DimPar_ChainGeometry(double lineAngle, bool baseline, double spacing, const ads_point referencePick,
                         const ads_point newPick, const ads_point p10, const ads_point p13, const ads_point p14,
                         ads_point origin, ads_point dimLine);
// A line's origin moves to the end nearer the point; the extension line is suppressed while the
// point lies beside the line itself, always for a construction line or ray (kind 1, 2).
bool DimPar_Suppression(double lineAngle, const ads_point nearPoint, const ads_point farPoint, const ads_point point,
                        int kind, ads_point origin);
// Writes TVX_PAR_XD (the two objects' handles, appended to a record the dimension has) when all
// three objects open.
bool Dim_StoreParXdata(AcDbObjectId dimension, AcDbObjectId first, AcDbObjectId second);

class CFuncDIMPAR : public CDimCmdBase {
 public:
  CFuncDIMPAR(CDrag** current, std::uint32_t options);
  ~CFuncDIMPAR() override;

  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  void OnCursorMove(const ads_point cursor) override;

  int m_nMode = 0;
  int m_bContReady = 0, m_bBaseReady = 0;
  ads_name m_refDim = {0, 0};
  ads_name m_refLines[2] = {{0, 0}, {0, 0}};
  ads_point m_near1 = {0, 0, 0}, m_far1 = {0, 0, 0}, m_near2 = {0, 0, 0}, m_far2 = {0, 0, 0};
  ads_point m_ext1 = {0, 0, 0}, m_ext2 = {0, 0, 0};
  double m_dLineAngle = 0.0;
  ads_point m_ptPicked = {0, 0, 0};
  int m_nKind1 = 0, m_nKind2 = 0;
  int m_bRefHasRecord = 0;
  int m_nOriginSide = 0;
  AcDbObjectId m_idLastDim;
  CString m_strSavedScale = L"DwgScale";
  CString m_prompts[7];

 private:
  int RunPass();
  int RunSingle();
  int RunChainNext(bool baseline);
  int PickLine(ads_name entity, ads_point point, int step, int mask, const ads_name keep);
  int GetLineGeometry(const ads_name entity, const ads_point reference, ads_point nearPoint, ads_point farPoint,
                      int* kind);
  bool IsParallel(const ads_point p1, const ads_point p2, const ads_point q1, const ads_point q2);
  int HostSingle();
  int NextFromReference(const ads_name newObject, const ads_point referencePick, const ads_point newPick,
                        ads_point first, ads_point second, ads_point dimLine, bool fromPick);
  void CopyRefExtSuppression(int side);
  bool SetExtLineSuppression(const ads_point nearPoint, const ads_point farPoint, const ads_point point,
                             ads_point origin, int kind, const TCHAR* variable);
  bool FitForDistance(const ads_point p1, const ads_point p2, double measurement, CString& upper, CString& lower);
  int HostChain(const ads_point first, const ads_point second, const ads_point dimLine);
  int FinishChainDim();
  bool ReadParXdata(const ads_name dimension);
  void WriteParXdata(const ads_name first, const ads_name second);
  bool NoLastDimension();
  void Highlight(const ads_name entity, int on);
  void SetStep(int step);
};

void Cmd_DimPar();
