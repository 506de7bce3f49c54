// The draggable bar between two panes of a dialog: a thin static control made over a placeholder
// of the template. While dragged it draws an inverted track line on the screen, held to a range
// its owner sets; on release it moves there and tells its owner by how many pixels it moved
// (WM_NOTIFY, code 1025, the int distance after the header). Shared by the file dialogs and the
// Layer View, which name its operations differently: both names are kept.
#pragma once

#include "host.h"

class CSplitterFrameBar : public CStatic {
 public:
  static constexpr UINT kNotifyCode = WM_USER + 1;
  // What the owner receives after the header.
  struct Notification {
    NMHDR header;
    int distance;
  };

  CSplitterFrameBar() = default;
  // Vertical (1) when the rectangle is narrower than it is high, else horizontal (2); 5 pixels
  // thick. Both ends of the range at the bar's centre, which is returned.
  int Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int CreateBar(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return Create(style, rect, parent, id); }
  // position < 0: the bar's current centre. Returns the upper end.
  int SetRange(int below, int above, int position = -1);
  // Centre on the point's x (vertical) or y (horizontal), size kept.
  void MoveTo(CPoint point);
  void CenterOn(CPoint point) { MoveTo(point); }
  // kind 1 widens the bar to the right, 2 extends it to the left, 3 shifts it left.
  void MoveBy(int distance, int kind);
  // The left (top) edge less half the thickness less the lower end; never negative.
  int GetPosition() const;
  int GetOffset() const { return GetPosition(); }
  virtual void DrawTrackLine(CDC* dc, int x, int y);
  void DrawTrack(CDC* dc, int x, int y) { DrawTrackLine(dc, x, y); }

  int GetOrientation() const { return m_orientation; }
  int GetLowerLimit() const { return m_lower; }
  int GetUpperLimit() const { return m_upper; }
  bool IsTracking() const { return m_tracking; }

 protected:
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnPaint() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT msg) override;

 private:
  // The centre line in the parent's client coordinates.
  int Centre() const;
  void DrawMark();

  bool m_tracking = false;
  int m_orientation = 1;
  int m_trackX = 0, m_trackY = 0;
  int m_lower = -1, m_upper = -1;
  int m_start = 0;
};
