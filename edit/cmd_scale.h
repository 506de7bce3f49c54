// TVX_SCALE: selections scaled about a base point by the host's SCALE, by a factor or by a
// reference length and a new length held in the command dialog.
#pragma once

#include "cdrag.h"

class CFuncSCALE : public CDrag {
 public:
  CFuncSCALE();
  ~CFuncSCALE() override;

  void Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  int m_nMode = 0;  // 0 scale factor, 1 reference
  TCHAR m_szText[3][80] = {};  // reference length, new length, scale factor
  double m_dValue[3] = {};
  int m_nPrompt = 0;
  int m_nValueWait = 0;  // 1 waiting for a valid value, 2 interrupted by a text
  int m_nWait = 0;       // 1 waiting in an input, 2 interrupted by the dialog
  int m_nMeasure = 0;    // 1 the reference length, 2 the new length

 private:
  void ShowMode();
  void ShowPrompt(int prompt);
  void Interrupt();
  // Serves a pending measure request; true when there was one.
  bool ServeMeasure();
  void ReferenceLength(int index, int item);
  // The prompt of the first value that is missing, 0 when all are valid.
  int MissingValue() const;
  ads_name m_ss = {0, 0};
  int m_bHasSet = 0;
  bool m_bStatusSet = false;
};

void Tvx_CmdScale();
