// TVX_MOVE, TVX_COPY, TVX_ROTATEM and TVX_ROTATEC: the host's MOVE, COPY and ROTATE run with the
// objects and the base point already given; the dialog switches between move and copy (or rotate
// and rotate-copy), repeats, and takes reference and new angles.
#pragma once

#include "cdrag.h"

// The value without trailing zeros (the point kept, with one digit, beyond +-32768).
void Tvx_FormatAngleText(double value, TCHAR* out);

class CFuncCPMVRT : public CDrag {
 public:
  CFuncCPMVRT();
  ~CFuncCPMVRT() override;

  int Run(int kind);
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  void RefreshDialog();
  int CopyInPlace(int replace);

  int m_nKind = 0;  // 0 move, 1 copy, 2 rotate, 3 rotate copy
  TCHAR m_szAngle[2][40] = {};
  double m_dAngle[2] = {-1, -1};
  int m_bRepeat = 0;
  int m_nRefStep = 0;
  int m_nEdited = 0;
  int m_bTyped = 0;
  int m_nPhase = 0;
  ads_name m_ss = {0, 0};
  int m_bHasSet = 0;
  int m_bTempCopy = 0;

 private:
  // One host command per cycle from the base point (UCS) until one ends without a normal result.
  void ActionLoop(AcGePoint3d base);
  int AskAngleByPoints();
};

void Tvx_CmdMove();
void Tvx_CmdCopy();
void Tvx_CmdRotateM();
void Tvx_CmdRotateC();
