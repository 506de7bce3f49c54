// TVX_WELDSYM and TVX_WELDMOD: place welding symbols one after another, each with its leader and
// further leaders, and change a picked symbol in place or add leaders to it.
#pragma once

#include <memory>

#include "cdrag.h"
#include "weld_draw_editions.h"

// The state is public and set up by the member defaults: a new object starts at scale 1.0 with
// every flag but m_bRight off and m_idSymbol null.
class CFuncWeldSym : public CDrag {
 public:
  CFuncWeldSym(CDrag** current, std::uint32_t options);
  ~CFuncWeldSym() override;
  void Run();
  void OnTile(int tile);
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  bool m_bRight = true;
  CWeldSymInfo m_info;
  CWeldSettings m_settings;
  WeldPointList m_points;
  bool m_bReopen = false;
  bool m_bBack = false;
  double m_dScale = 1.0;
  // Sole owner of the drawer. It starts empty, and assigning another or destroying the command
  // deletes the old one, so a raw pointer taken from it must not be kept.
  std::unique_ptr<CWeldDrawCtrl> m_pDrawer;
  bool m_bAdding = false;
  AcDbObjectId m_idSymbol;

 private:
  bool OpenDialog();
  bool GetLeaderPoints();
  bool AddLeaders();
};

class CFuncWeldMod : public CDrag {
 public:
  CFuncWeldMod(CDrag** current, std::uint32_t options);
  ~CFuncWeldMod() override;
  void Run();
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  AcDbObjectId m_idSymbol;
  // Null until set, like m_idSymbol, because AcDbObjectId constructs to null; test isNull before
  // opening it.
  AcDbObjectId m_idBlock;
  AcGePoint3d m_position;
  bool m_bAddLeader = false;
  bool m_bRight = true;
  bool m_bFlip = false;
  double m_dScale = 1.0;
  std::unique_ptr<CWeldDrawCtrl> m_pDrawer;
  CWeldSymInfo m_info;
  CWeldSettings m_settings;
  WeldPointList m_points;
  bool m_bAdding = false;

 private:
  bool PickSymbol();
  bool OpenDialog();
  bool AddLeaders();
};
