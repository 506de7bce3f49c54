// TVX_INSERT: a drawing file from the figure folder inserted exploded at a picked point, with a
// preview that follows the cursor and the scale and rotation of the command dialog.
#pragma once

#include "cdrag.h"
#include "host.h"

class CFuncIns : public CDrag {
 public:
  CFuncIns();
  ~CFuncIns() override;
  // The sampling operation: a temporary reference of the block at the cursor.
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  // The dialog's text handler for items 3/4 (scale) and 5/6 (rotation).
  int OnText(int item, const TCHAR* text);
  void Run();

  TCHAR m_szScale[40];
  TCHAR m_szRotation[40];
  double m_dScale;
  double m_dRotation;  // degrees
  // 0 idle, 1 waiting for the insertion point, 2 a dialog change interrupted the wait.
  int m_nWaiting = 0;
  AcDbObjectId m_blockId;
};

// The module memory of the last run's texts and values.
struct TvxInsMemory {
  CString scaleText = L"1";
  CString rotationText = L"0";
  double scale = 1.0;
  double rotation = 0.0;
};
TvxInsMemory& Tvx_InsMemory();
