// The picture of an empty table of a display type in the selection dialog: the header row and the
// initial rows ruled in the type's line colour, the column names in its text colour, on black; zoomed
// about a point and panned by the dialog.
#pragma once

#include <vector>

#include "host.h"

class CTableDisplayType;

class CTablePreviewCtrl : public CStatic {
 public:
  CTablePreviewCtrl();
  ~CTablePreviewCtrl() override;

  void SetDisplayType(CTableDisplayType* type);
  void Clear();
  void ResetView();
  // Kept within 0.15 .. 5.
  void SetZoom(double zoom);
  double GetZoom() const { return m_zoom; }
  void SetAnchorX(double v) { m_anchorX = v; }
  void SetAnchorY(double v) { m_anchorY = v; }
  void SetPanX(double v) { m_panX = v; }
  void SetPanY(double v) { m_panY = v; }
  double GetPanX() const { return m_panX; }
  double GetPanY() const { return m_panY; }

  // The model-to-pixel transform of a client area of that size (kept for the next one; the
  // pending pan is used up).
  AcGeMatrix3d ComputeViewMatrix(int clientWidth, int clientHeight);
  // The picture in a DC of the client size, with the view of the last ComputeViewMatrix.
  void Draw(HDC dc, int clientWidth, int clientHeight) const;
  void OnPaint() override;

  struct Column {
    CString name;
    double width = 0;
    double nameWidth = 0;
    int align = 5;
    int fit = 0;
  };
  const std::vector<Column>& Columns() const { return m_columns; }
  double TotalWidth() const { return m_totalWidth; }
  double TotalHeight() const { return m_totalHeight; }

 private:
  CTableDisplayType* m_pType = nullptr;  // borrowed
  std::vector<Column> m_columns;
  int m_rows = 0;
  double m_rowHeight = 0, m_horzMargin = 0, m_vertMargin = 0, m_textHeight = 0;
  double m_totalHeight = 0, m_totalWidth = 0;
  COLORREF m_lineColor = RGB(255, 255, 255), m_textColor = RGB(255, 255, 255);
  double m_zoom = 1.0;
  double m_anchorX = 0, m_anchorY = 0, m_panX = 0, m_panY = 0;
  AcGeMatrix3d m_view;
  bool m_fitted = false;
  HBRUSH m_brush = nullptr;
};
