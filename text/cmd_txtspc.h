// TXTSPC: fits texts into a rectangle shown by two corners or by a point inside a closed area,
// centred or at offsets from its sides, optionally split into single characters spread evenly.
#pragma once

#include <vector>

#include "cdrag.h"
#include "host.h"

class CFuncTEXTSPC : public CDrag {
 public:
  explicit CFuncTEXTSPC(CDrag** slot);
  ~CFuncTEXTSPC() override;

  // RTNORM, or RTERROR when the filter list cannot be built.
  int Run();
  int OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  int m_bCollected = 0;
  int m_nSelMode = 1;
  int m_nInputState = 0;
  int m_nVertical = 0;
  int m_nHorizontal = 0;
  int m_bExplode = 0;
  int m_bAutoSel = 1;
  double m_offset[3] = {-1, -1, -1};  // Y, X left, X right; below 0: unset
  CString m_offsetText[3];

 private:
  struct Ordered {
    AcDbObjectId id;
    CString text;
    double height;
    double width;
  };
  struct Rect {
    double x0, y0, x1, y1;
  };
  enum class Cycle { kNext, kRestart, kEnd };

  Cycle GetRectangle(Rect& r);
  Cycle CornerFrom(const ads_point first, Rect& r);
  Cycle AreaRectangle(const ads_point pick, Rect& r);
  AcDbObjectId DrawFrame(const Rect& r);
  bool Select(const Rect& r, ads_name ss);
  std::vector<Ordered> Order(const ads_name ss, double& tallest);
  void PlaceJoined(std::vector<Ordered>& ordered, const Rect& r, double cy, double bottom);
  void PlaceSingle(const Ordered& first, const Rect& r, double cy, double bottom);
  void Explode(const std::vector<Ordered>& ordered, const Rect& r, double cy);
  void ShowModes();
  // An offset as the layout uses it: an unset one is no offset.
  double Offset(int i) const { return m_offset[i] > 0 ? m_offset[i] : 0; }
};

// The box of a TEXT or MTEXT in world coordinates; false for any other entity.
bool Tvx_TextBoxWcs(const AcDbEntity* entity, AcGePoint3d& lowerLeft, AcGePoint3d& upperRight);
