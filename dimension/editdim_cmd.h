// TVX_EDITDIM: insert, split, join and dimension-line move of chained dimensions, one dimension
// after another, the mode chosen in the command dialog "CMDEDITDIM" and kept in TvxEditDimMode.
#pragma once

#include "cdrag.h"
#include "host.h"

class CFuncEditDim : public CDrag {
 public:
  enum { kInsert = 0, kSplit = 1, kJoin = 2, kMoveLine = 3 };
  CFuncEditDim(CDrag** current, std::uint32_t options);

  void Run();
  // The GUI's tile callback: reaches the running command of the current drawing.
  static void OnTile(int tile);
  void OnModeTile(int tile);

  int m_nMode = 0;
  // 1: restart the mode handler; 2: the picked entity was refused, pick again.
  int m_nRetry = 0;

 private:
  void Begin();
  void End();
  int PickDimension(const TCHAR* prompt, AcDbObjectId& id, ads_point point);
  int CheckEditable(AcDbObjectId id, const TCHAR* word);
  int CheckMovable(AcDbObjectId id);
  int GetPoint(const TCHAR* prompt, ads_point out);
  int GetTargetPoint(const TCHAR* prompt, const ads_point base, ads_point out);
  int DoInsert();
  int DoSplit();
  int DoJoin();
  int DoMoveLine();
};
