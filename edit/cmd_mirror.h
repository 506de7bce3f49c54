// TVX_MIRRORM and TVX_MIRRORC: the host's MIRROR about an axis given by two points or by a picked
// line, infinite line or ray, erasing the source (move) or keeping it (copy), selection after
// selection; text mirroring switched in the dialog.
#pragma once

#include "cdrag.h"

class CFuncMIRROR : public CDrag {
 public:
  CFuncMIRROR();
  int Run(int mode);
  void OnDialogTile(int tile);
  // The hub's point-or-element pick of the axis: its result bits.
  int PickAxis(const TCHAR* withElement, const TCHAR* withoutElement, int kinds);

  int m_nMode = 0;  // 0 erase the source, 1 keep it
  int m_bMirrorText = 1;
  ads_name m_ss = {0, 0};
  TvxSelectInfo m_axis;

 private:
  void MirrorOnePass();
};
