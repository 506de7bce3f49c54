// TVX_SPMLMOD: one held selection moved, copied, rotated or stretched step after step, each step
// one undo group; linked annotations follow through the selection data.
#pragma once

#include "CSsGetData.h"
#include "cdrag.h"

class CFuncSPMLMOD : public CDrag {
 public:
  enum Request { kNone = 0, kModeGroup, kRefAngle, kRelease, kAdd, kExclude, kBasePoint, kBack };
  enum Mode { kMove = 0, kCopy, kRotateMove, kRotateCopy, kStretch };

  CFuncSPMLMOD();
  ~CFuncSPMLMOD() override;
  void Run();
  int OnDialogText(int item, const TCHAR* text);
  void OnDialogTile(int tile);

  CSubEntSelFilter* m_pFilter = nullptr;
  int m_nMode = kMove;
  int m_bHome = 0;
  int m_bPrecision = 1;
  CSsGetData m_ssData;
  int m_nRequest = kNone;
  AcGePoint3d m_ptBase;  // UCS
  bool m_bInStep = false;
  bool m_bBaseNeeded = true;
  AcGeVector3d m_vecStep;  // UCS displacement of the step being made

 private:
  void Init();
  void UpdateModeItems();
  bool SelectObjects();
  bool AddObjects();
  bool ExcludeObjects();
  bool PickBasePoint();
  bool Transform();
  // The step's matrix (world) or, in the stretch mode, its displacement; false: no step.
  bool TranslateInput(AcGeMatrix3d& matrix, AcGeVector3d& displacement, bool& ok);
  bool RotateInput(AcGeMatrix3d& matrix, bool& ok);
  // Serves requests 7 (back one step) and 1 after an input that made no step.
  bool ServeAfterNoStep(bool inputResult);
  void ReferenceAngle();
  bool PickTwoPoints(bool skipFirst, ads_point first, ads_point second, const TCHAR* name);
  void HighlightSelection();
  double PaperFactor() const;
};

void Tvx_CmdSpMlMod();
