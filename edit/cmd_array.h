// TVX_ARRAY: rectangular, diagonal and polar copies through the host's ARRAY, with the values
// gathered from the command dialog and the command line.
#pragma once

#include "cdrag.h"

// Angle from the base point to a picked point, or a typed number, in degrees; the input status.
int Tvx_GetAngleOrNumber(const ads_point base, const TCHAR* prompt, double* degrees);

class CFuncARY : public CDrag {
 public:
  CFuncARY();
  ~CFuncARY() override;

  void Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  void RefreshDialog();
  int ModeCode() const { return m_nMode * 3 + m_nSubMode; }

  int m_nMode = 0;
  int m_nSubMode = 0;
  int m_nModeCode = 0;
  int m_bRotate = 1;
  int m_bKeep = 0;
  TCHAR m_szText[6][40] = {};
  double m_dValue[6] = {};
  ads_name m_ss = {0, 0};
  int m_bSelected = 0;
  int m_nPrompt = 0;
  int m_nPromptState = 0;
  int m_bRefRequest = 0;

 private:
  int RectangularBySpacing();
  int RectangularByPoints();
  int DiagonalRow();
  int Polar(int code);
  // The outcome of an input: -1 go on, else what the routine returns (0 end, 2 mode change) or 3
  // for a restart of the routine.
  int AfterInput(int code, int status);
  void BeforeInput(int prompt);
  void ShowPrompt(int prompt);
  int SelectionStep(int code);
  int CountStep(int code, int field, int prompt, int edit, double minimum, bool emptyAsksAgain);
  int CenterStep(int code, AcGePoint3d& center, bool& known);
  int TotalAngleStep(int code, const AcGePoint3d& center, double& total);
  int ItemAngleStep(int code);
  void SetField(int field, double value, int edit, int precision);
  int RunArray(resbuf* list);
};

void Tvx_CmdArray();
