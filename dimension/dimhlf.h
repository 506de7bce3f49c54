// Half dimensions: a point on the centre line and a point on the contour give a linear dimension
// that starts beyond the centre line without arrow or extension line there and shows twice the
// distance; and the command that sets how far the dimension line runs past the centre line.
#pragma once

#include "dim_cmdbase.h"

// The dimension direction in radians: 0 horizontal, 1 vertical, 2 along the points, 3 the angle.
double DimHlf_Direction(int type, double angleDegrees, const ads_point first, const ads_point second);
// Twice the distance of the points along the direction.
double DimHlf_HalfValue(const ads_point first, const ads_point second, double theta);
// The first point moved away from the second by `extension` along the direction (not moved when
// both lie at the same place along it).
void DimHlf_ExtendPoint(const ads_point first, const ads_point second, double theta, double extension,
                        ads_point out);
// The dimension text: the text itself when its value part is typed and differs from `value`,
// otherwise prefix + number + suffix.
CString DimHlf_ValueText(const CString& text, double value, const TCHAR* number);
// The size under the cursor: twice the distance along the direction, or, for a given angle with the
// cursor beyond the second point and beside the span across, the distance across; `doubleSize`
// keeps the choice in the regions that do not decide.
double DimHlf_FitDistance(int type, double theta, const ads_point first, const ads_point second,
                          const ads_point cursor, int* doubleSize);
// An answer of the extension command: half-width, read whole as a number, not negative.
bool DimHlf_IsValidExtension(const TCHAR* text);

class CFuncDIMHLF : public CDimCmdBase {
 public:
  CFuncDIMHLF(CDrag** current, std::uint32_t options);
  ~CFuncDIMHLF() override;

  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  void OnCursorMove(const ads_point cursor) override;
  void OnInputRestart() override;

  int m_nType = 0;
  CString m_strAngle = L"0";
  double m_dAngle = 0.0;
  int m_bAngleRequest = 0;
  double m_dExtension = 5.0;
  ads_point m_ptTrack1 = {0, 0, 0}, m_ptTrack2 = {0, 0, 0};
  int m_bDoubleSize = 1;
  CString m_strSavedScale = L"DwgScale";
  CString m_prompts[7];

 private:
  int RunPass();
  int StepPoints();
  int GetPoint(const double* base, int step, ads_point out);
  int Create(const ads_point first, const ads_point second);
  CString MakeHalfText(const ads_point first, const ads_point second, double theta) const;
  void FixFirstExtension();
  void SetStep(int step);
  void AngleByReference();
};

void Cmd_DimHlf();
void Cmd_DimHlfEx();
