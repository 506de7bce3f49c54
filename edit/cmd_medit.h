// TVX_MEDITR and TVX_MEDITA: a selection placed again and again, copied or moved, scaled and
// rotated, by inserting it from a work drawing, letting the host's MOVE take it to its place and
// exploding it; step by step (incremental) or always from the first base point (base).
#pragma once

#include "cdrag.h"

class CFuncMULTI : public CDrag {
 public:
  CFuncMULTI();
  ~CFuncMULTI() override;
  void Run();
  int OnDialogText(int item, const TCHAR* text);
  void OnDialogTile(int tile);

  int m_nMode = 0;  // 0 copy, 1 move
  TCHAR m_szScale[40] = L"1";
  TCHAR m_szAngle[40] = L"0";
  int m_bRefRequest = 0;
  double m_dScale = 1.0;
  double m_dAngle = 0.0;  // degrees
  ads_name m_source = {0, 0};
  ads_name m_placed = {0, 0};
  int m_bSourceHeld = 0;
  int m_bPlacedHeld = 0;
  int m_nPhase = 1;
  int m_nWait = 0;  // 1 waiting in the host's MOVE, 2 that MOVE interrupted by the dialog
  int m_nLoopState = 0;
  AcGePoint3d m_ptBase;  // UCS
  int m_nKind = 16;      // 15 incremental, 16 base
  CString m_strWorkName;

 private:
  void ShowStepPrompt();
  void ReferenceAngle();
  void Place(int variant, const CString& path);
  void ExplodeLast();
  void ReleaseSource(bool unhighlight);
  void ReleasePlaced();
  void PurgeWorkBlock();
  CString WorkDrawingPath() const;
};

void Tvx_CmdMeditR();
void Tvx_CmdMeditA();
