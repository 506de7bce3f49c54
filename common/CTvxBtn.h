// The owner-drawn icon button of the dialogs: a normal icon and an optional hover icon, the
// dialog's background colour, a check state for toggle buttons and its own tooltip. Subclassing
// makes a check-box button a toggle (drawn pressed while checked) and every button owner-drawn,
// flat, with a hover frame while the pointer is over it.
#pragma once

#include "host.h"

class CTvxBtn : public CButton {
 public:
  ~CTvxBtn() override;
  // The icons at their own size; hover 0 (or -2, -3): no hover picture.
  void SetIconIds(int normal, int hover);
  // Sizes 0: the icon's own size.
  void LoadIcons(int normal, int cx, int cy, int hover, int hoverCx, int hoverCy);
  // Creates the tooltip on first use with the button's client rectangle as its tool; a null text
  // changes nothing.
  void SetTooltipText(LPCTSTR text, BOOL activate);
  CString GetTooltipText() const;
  void SetBackBrushColor(COLORREF colour);
  // Toggle buttons only: 1 for any non-zero state, else 0.
  void SetCheck(int state, BOOL redraw);
  int GetCheck() const { return m_nCheck; }
  // A toggle button flips its check state when clicked.
  void SetCheckBox(bool on) { m_bCheckBox = on; }
  int SetFlat(BOOL flat, BOOL repaint);
  BOOL GetFlat() const { return m_bFlat; }
  int SetAlign(int align, BOOL repaint);
  int GetAlign() const { return m_nAlign; }
  int IconId() const { return m_nIconId; }
  int HoverIconId() const { return m_nHoverIconId; }
  bool HasIcon() const { return m_hIcon != nullptr; }
  COLORREF BackColor() const { return m_clrBack; }

  // Feeds the tooltip; a dialog relays the button's messages here. A double click comes in as a
  // second button-down.
  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  bool IsToggle() const { return m_bCheckBox; }
  bool IsDefault() const { return m_bDefault; }
  bool IsMouseOver() const { return m_bMouseOver; }
  bool IsPressedLook() const { return m_bPressed; }
  // Where the icon of a button without caption goes: centred (halves toward zero), shifted by one
  // pixel right and down while a button that is no toggle is pressed.
  static CPoint IconPosition(const RECT& item, CSize icon, bool pressed, bool toggle);

 protected:
  BOOL OnClicked();
  void FreeIcons();
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* next) override;
  void OnCancelMode() override;
  void OnEnable(BOOL enable) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  UINT OnGetDlgCode() override;
  void ClearHover();
  DECLARE_MESSAGE_MAP()

  int m_nIconId = 0, m_nHoverIconId = 0;
  HICON m_hIcon = nullptr, m_hHoverIcon = nullptr;
  COLORREF m_clrBack = RGB(240, 240, 240);
  HBRUSH m_hBrush = nullptr;
  CToolTipCtrl m_tip;
  int m_nCheck = 0;
  bool m_bCheckBox = false;
  BOOL m_bFlat = FALSE;
  int m_nAlign = 0;
  bool m_bDefault = false;
  bool m_bMouseOver = false;
  bool m_bPressed = false;
  bool m_bOwnerDrawn = false;
};
