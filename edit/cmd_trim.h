// TVX_TRIM and TVX_EXTEND: the host's TRIM and EXTEND driven element by element with the
// boundaries chosen once, a two-point fence as the alternative to a pick, and (TRIM) a direct mode
// where every object is a boundary.
#pragma once

#include "cdrag.h"

// What both commands share: the boundary set, the element pick through the settings hub.
class CFuncTrimBase : public CDrag {
 public:
  ~CFuncTrimBase() override;
  // 5100 after a pick (an entity or a point), -5002 when cancelled.
  int PickElement(const TCHAR* prompt, int kinds);
  // acedSSGet with the boundary filter into the held set: RTNORM, RTCAN...
  int SelectBoundaries(const TCHAR* prompt);
  void FreeBoundaries();

  TvxSelectInfo m_pick;
  ads_name m_boundary = {0, 0};
  Adesk::Int32 m_nBoundaryCount = -1;
  int m_nPromptIndex = 0;
  int m_nLoopState = -1;
  AcDbObjectId m_idPicked;
  AcGePoint3d m_ptCurUcs;
};

class CFuncTRIM : public CFuncTrimBase {
 public:
  CFuncTRIM();
  ~CFuncTRIM() override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  void Run();
  void OnDialogTile(int tile);

  int m_nTrimType = 0;  // 0 boundaries first, 1 direct
  int m_nPickState = 0;  // 1 an element pick waits, 2 the type changed during it

 private:
  // One direct pick: false when the loop ends.
  bool DirectPass();
  void BoundaryPass();
};

class CFuncEXTEND : public CFuncTrimBase {
 public:
  CFuncEXTEND();
  ~CFuncEXTEND() override;
  void Run();
};

// acedEntSel with the prompt: 1 an entity, 2 a miss (out point the cursor), 0 cancelled or failed.
int Tvx_PickOrPoint(const TCHAR* prompt, ads_name entity, ads_point point);

void Tvx_CmdTrim();
void Tvx_CmdExtend();
