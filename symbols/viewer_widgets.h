// Small controls of the module's dialogs (Block Viewer, unification, Layer View): labels and
// buttons with their own colours, a right-pointing arrow and a slider whose thumb snaps to its
// ticks. The colours answer the control-colour message: the owner dialog hands it on from its
// OnCtlColor to the control's CtlColor.
#pragma once

#include <vector>

#include "host.h"

// Answers the control-colour message with the control's own brush.
class CTvxColorControl {
 public:
  virtual ~CTvxColorControl() = default;
  virtual HBRUSH CtlColor(CDC* dc, UINT ctlColor) = 0;
  // The owner dialog's OnCtlColor: the control's answer when it is one of ours, else null.
  static HBRUSH Reflect(CWnd* control, CDC* dc, UINT ctlColor);
};

class CArrow : public CStatic {
 public:
  void SetGreen(bool green);
  bool IsGreen() const { return m_green; }
  // The polygon's 8 points in the rectangle.
  static void ArrowPoints(const RECT& rc, POINT out[8]);

 protected:
  void OnPaint() override;
  void OnEnable(BOOL enable) override;

 private:
  bool m_green = false;
};

class CTvxByStatic : public CStatic, public CTvxColorControl {
 public:
  CTvxByStatic();
  void SetHighlight(BOOL highlight);
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

 private:
  CBrush m_brush;
  COLORREF m_background;
  COLORREF m_textColors[2] = {RGB(0, 0, 0), RGB(255, 0, 0)};
  BYTE m_highlight = 0;
};

class CTvxSliderCtr : public CSliderCtrl, public CTvxColorControl {
 public:
  CTvxSliderCtr();
  void SetTickCount(int count);
  void SetTickIndex(int index);
  int GetTickIndex() const { return m_tickIndex; }
  void SetBkColor(COLORREF color) {
    m_background = color;
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(color);
  }
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

 protected:
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;

 private:
  struct Stop {
    int value, pixel;
  };
  std::vector<Stop> Stops() const;
  // The nearer of the two stops around x (the later one when both are equally near).
  static int Nearest(const std::vector<Stop>& stops, int x);
  void MoveTo(const std::vector<Stop>& stops, int index);

  int m_tickIndex = 0;
  bool m_thumbDrag = false;
  CBrush m_brush;
  COLORREF m_background;
};

class CTvxStatic : public CStatic, public CTvxColorControl {
 public:
  CTvxStatic();
  void SetHighlight(BOOL highlight);
  COLORREF GetBackground() const { return m_current; }
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

 private:
  CBrush m_brush;
  COLORREF m_current = RGB(255, 255, 255);
  COLORREF m_text = RGB(0, 0, 0);
  COLORREF m_normal = RGB(255, 255, 255);
  COLORREF m_highlight = RGB(100, 78, 152);
};

// Labels and buttons that let the dialog's background show through their text.
template <class Base>
class CTransparentControl : public Base, public CTvxColorControl {
 public:
  CTransparentControl() : m_background(GetSysColor(COLOR_BTNFACE)), m_text(GetSysColor(COLOR_BTNTEXT)) {
    m_brush.CreateSolidBrush(m_background);
  }
  void SetBkColor(COLORREF color) {
    m_background = color;
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(color);
  }
  void SetTextColor(COLORREF color) { m_text = color; }
  HBRUSH CtlColor(CDC* dc, UINT) override {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_text);
    dc->SetBkColor(m_background);
    return m_brush;
  }

 protected:
  CBrush m_brush;
  COLORREF m_background;
  COLORREF m_text;
};

class CTransparenceStatic : public CTransparentControl<CStatic> {};
class CTransparenceButton : public CTransparentControl<CButton> {};
