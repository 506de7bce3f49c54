// TVX_BREAK: splitting objects at boundaries, erasing a part of an object between two points, or
// giving that part another line type, all through the host's BREAK.
#pragma once

#include "cdrag.h"

// Object kinds of the break by DXF type name: LINE 1, XLINE 2, RAY 3, CIRCLE 4, ARC 5, ELLIPSE 6,
// SPLINE 7, VERTEX 8, LWPOLYLINE 9; anything else 0 (left alone).
int Tvx_BreakKindOf(const ads_name entity);

// The end of a sample of the editing commands: the cursor point becomes the last drawn point also
// while an application interrupt is pending.
void Tvx_EditEndSample(CDrag* drag);

// Removes from the set the objects outside the reference being edited in place (only while one is).
void Tvx_DropOutsideRefEdit(ads_name ss);

class CFuncBREAK : public CDrag {
 public:
  CFuncBREAK();
  ~CFuncBREAK() override;
  void EndSample(const AcGePoint3d& point, const AcGeMatrix3d& matrix) override;
  void Run();
  void OnTile(int tile);

  int m_nMode = 0;  // 0 split, 1 partial erase, 2 line-type change
  TCHAR m_szLtype[80] = L"";
  bool m_bUseAcad = true;
  int m_nLtUse = 0;
  AcGePoint3d m_ptPick, m_pt1, m_pt2;
  bool m_bPointGiven[2] = {false, false};
  ads_name m_ssBound = {0, 0}, m_ssCut = {0, 0};
  bool m_bBoundTaken = false, m_bCutTaken = false;
  int m_nPrompt = 1;
  int m_nInputState = 0;
  AcDbObjectId m_idPicked;

 private:
  void InitLineTypeChoice();
  void UpdatePrompt();
  void EnableLineTypeItems();
  void RunSplitPass();
  void RunPointPass();
  void BreakAtBoundaries();
  bool PartialErase(const ads_name entity);
  void ChangeLineTypePart(const ads_name entity);
  void GiveLineType(const ads_name part);
  void FreeSets();
};

void Tvx_BreakOnTile(int tile);
int Tvx_BreakOnText(int item, const TCHAR* text);
