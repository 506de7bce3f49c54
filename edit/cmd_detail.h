// TVX_DETAIL: an enlarged detail view of a region. The objects inside a rectangular or circular
// border are copied, cut out or only removed; copied and cut pieces are clipped at the border,
// enlarged by the current scale against their own, and dragged to their place, annotations kept
// at their printed size.
#pragma once

#include <cstdint>

#include "cdrag.h"

class CFuncDETAIL : public CDrag {
 public:
  explicit CFuncDETAIL(std::uint32_t options);
  ~CFuncDETAIL() override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  int Run();
  void OnTile(int tile);
  void UpdatePanel();
  // Enlarges the pieces and the placed border about the base point, lets the user drag them into
  // place and restores the annotations: 1 when placed; 0 after erasing what was not placed.
  int ScaleAndPlace(ads_name pieces, ads_name placedBorder, const ads_point base);
  // The border's line properties on every entity of the set.
  void ApplyLineProps(const ads_name ss);

  TCHAR m_szLayer[40] = L"";
  TCHAR m_szLtype[40] = L"";
  TCHAR m_szColor[40] = L"";
  double m_dColor = 256;
  int m_nMode = 0;   // 0 copy, 1 move, 2 delete
  int m_nShape = 0;  // 0 rectangle, 1 circle
  bool m_bBorderCut = false;
  bool m_bBorderPlace = false;
  int m_nLtUse = 0;
  AcGePoint3d m_pt1, m_pt2;
  double m_dRadius = 0;
  int m_nStep = 0;       // 0 first point, 1 second point or radius, 2 operation, -1 end
  int m_nStepKind = 1;   // 1 first corner, 2 other corner, 4 centre, 5 radius
  int m_nInputState = 0;  // 1 border input, 2 a shape change asks for a new start

 private:
  int InputBorder();
  int Operate();
  int OperateCopy(ads_name work, ads_name cutBorder);
  int OperateMove(ads_name work, ads_name cutBorder);
  int OperateDelete(ads_name work, ads_name cutBorder);
  void ExplodeCrossing(ads_name ss);
  void Clip(ads_name ss, const ads_name border, int flag);
  int SelectRegion(const TCHAR* mode, double grow, ads_name out);
  void EnableBorderItems();

  bool m_bKept = false;
  double m_dLtscale = 1;
  int m_nPickstyle = 0;
  TCHAR m_szCurScale[256] = L"";
};

void Tvx_DetailOnTile(int tile);
// The rectangle's four sides as an acedGrVecs list in the colour; status 1, or -1 when the list
// cannot be built.
resbuf* Tvx_RectangleVectors(const ads_point corner1, const ads_point corner2, int colour, int* status);
int Tvx_DetailRectangleSampler(ads_point point, ads_matrix matrix);
// A copy in place of the set; the copies in `out`. 1 when there are copies.
int Tvx_CopyInPlace(const ads_name ss, const ads_point point, ads_name out);

