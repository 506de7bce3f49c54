// TVX_OFFSET: one object offset by every distance of a list at once, or through a picked point,
// by the host's OFFSET; optionally joined into a polyline first.
#pragma once

#include "cdrag.h"

class CFuncOFFSET : public CDrag {
 public:
  static constexpr int kMaxDistances = 128;

  CFuncOFFSET();
  ~CFuncOFFSET() override;

  void Run();
  void OnDialogText(int item, const TCHAR* text);
  void OnDialogTile(int tile);
  // 1 LWPOLYLINE, 2 POLYLINE, 3 SPLINE, 4 ELLIPSE, 5 INSERT, 0 any other object.
  static int GetObjectKind(const ads_name entity);

  int m_bPolyline = 0;
  int m_bKeepList = 0;
  int m_bThrough = 0;
  int m_nCount = 0;
  TCHAR m_szText[kMaxDistances][40] = {};
  double m_dDistance[kMaxDistances] = {};
  int m_nStep = 0;
  // 0 idle, 1 waiting in a pick, 2 pick interrupted by the dialog, 3 waiting for the through
  // point, 4 polyline toggle pressed during it, 5 through mode switched during it
  int m_nWait = 0;
  int m_bRefRequest = 0;

 private:
  enum class Next { kSide, kPass, kEnd };
  void ShowStep(int step);
  void EnableDistanceItems();
  bool AddDistance(const TCHAR* text, double value);
  void ReferenceDistance();
  void Interrupt(int state);
  Next PolylineStep();
  Next SideStep();
  void OffsetByDistances(const ads_point point);
  void OffsetThrough(const ads_point point);
  void Release();
  ads_name m_base = {0, 0};
  bool m_bHeld = false;
};

void Tvx_CmdOffset();
