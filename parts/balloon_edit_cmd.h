// TVX_BALLOONEDIT: balloons lined up next to a base balloon (align), attached to it outline to
// outline (join), or given further leaders (add leader); one undo group per base balloon.
#pragma once

#include <memory>

#include "cdrag.h"

class CFuncBLNEDIT : public CDrag {
 public:
  // What align and join know of a balloon: its centres (smaller x first), insertion point and
  // geometric extents, all in world coordinates.
  struct Geometry {
    AcDbObjectId id;
    bool oblong = false;
    AcGePoint3d left, right, insert, min, max;
  };
  enum Side { kLeft = 0, kRight = 1, kBelow = 2, kAbove = 3 };

  CFuncBLNEDIT();
  ~CFuncBLNEDIT() override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  void Init();
  int Run();
  void UpdateEditModes();
  bool PickBalloon(const wchar_t* prompt, AcDbObjectId& balloon, AcGePoint3d& pick);
  void Align(bool& end);
  void Join();
  void AddLeader(bool& end);
  bool FirstLeaderPoint();
  void PlaceNextTo(const Geometry& reference, Geometry& moved, int side, bool leftCentres, double gap);
  static bool MakeGeometry(AcDbObjectId balloon, Geometry& out);
  // Shell sort of the records by insertion point: column by y (equal y: larger x first), row by x
  // (equal x: larger y first).
  static void SortBalloons(std::vector<Geometry>& records, int direction);
  int OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  int m_nEditType = 0;   // 0 align, 1 join, 2 add leader
  int m_nDirection = 0;  // 0 column, 1 row
  CString m_strGap;
  double m_dGap = 10;
  int m_nJoinSide = 0;  // 0 above, 1 below, 2 left, 3 right
  int m_nAlign = 0;     // 0 left centres, 1 right centres
  AcGePoint3d m_leftCentre, m_rightCentre, m_pick;
  double m_dRadius = 0;
  AcDbObjectId m_base, m_basePart;
  int m_nMode = 0;        // 0 choosing the base, 1 align or join, 2 add leader
  int m_nInputState = 0;  // 1 waiting, 2 restart asked by the dialog
  int m_nAttachSide = -1;
  bool m_bSwitchSide = false;
  AcGePoint3dArray m_leaderPoints;

 private:
  std::unique_ptr<BYTE> m_pUndoFlag;
};

void Tvx_CmdBalloonEdit();
