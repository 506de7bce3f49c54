// The plot-area pick: a paper rectangle at the plot scale, with its printable area and that area's
// diagonals, follows the cursor until a click fixes it.
#pragma once

#include "cdrag.h"
#include "host.h"

// The margins (1/100 mm, in the order left, top, right, bottom) that narrow the minimum x,
// minimum y, maximum x and maximum y side at a plot rotation of 0..3 quarter turns.
void Tvx_AreaMarginSides(int rotation, const int margins[4], int sides[4]);

// The paper and printable rectangles of a pick at a point (lowerLeft: the point is the paper's
// lower-left corner, else its centre). portrait: the shorter side is horizontal.
struct TvxAreaRects {
  AcGePoint3d paperMin, paperMax, printMin, printMax;
};
TvxAreaRects Tvx_AreaRects(int portrait, int lowerLeft, int rotation, double scale, double width, double height,
                           const int margins[4], const AcGePoint3d& point);

class CFuncArea : public CDrag {
 public:
  CFuncArea(CDrag** slot, std::uint32_t options);
  ~CFuncArea() override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  // 1 when the pick ended with a click.
  int Run();
  void DrawPreview(AcGiViewportDraw* drawContext, const AcGePoint3d& ucs);

  int m_bPortrait = 0;
  int m_bLowerLeft = 0;
  int m_nRotation = 0;
  double m_dWidth = 0, m_dHeight = 0;
  int m_margins[4] = {0, 0, 0, 0};  // L, U, R, D
  double m_dScale = 1;
  int m_bPicked = 0;
  AcGePoint3d m_ptPaper;
  AcGePoint3d m_ptPrintable;
  AcGePoint3d m_ptUcs;  // the last cursor point
  int m_bHaveCursor = 0;
};

// margins: left, bottom, right, top in 1/100 mm. 1 with the corners filled when a point was
// picked, else 0.
int Tvx_PickPlotArea(int portrait, int lowerLeft, int rotation, double scale, double width, double height,
                     const int margins[4], AcGePoint3d& paperCorner, AcGePoint3d& printableCorner);
