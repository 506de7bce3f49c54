// The owner-drawn icon button of the dialogs: a normal icon and an optional inactive icon (shown at
// rest), colours per state, a check state for toggle buttons and its own tooltip. Subclassing makes
// a check-box button a toggle (drawn pressed while checked) and every button owner-drawn, flat, with
// a hover frame while the pointer is over it.
#pragma once

#include "host.h"

// A button's single tooltip (tool 1 over its client area), the tooltip control made on first use;
// the getter answers empty before that.
void Tvx_SetButtonTooltip(CWnd* button, CToolTipCtrl& tip, LPCTSTR text, BOOL activate);
CString Tvx_GetButtonTooltip(const CWnd* button, const CToolTipCtrl& tip);

// The size of an icon: twice its hotspot.
bool Tvx_IconSize(HICON icon, int& cx, int& cy);
// A copy of the icon with its mask, each colour pixel but black ones mapped; null when the icon or a
// DC cannot be had.
HICON Tvx_MapIconPixels(HICON icon, COLORREF (*map)(COLORREF));

class CTvxBtn : public CButton {
 public:
  // As the inactive icon: a grey or a darker copy of the normal icon.
  static constexpr int kGrayOfNormal = -2;
  static constexpr int kDarkerOfNormal = -3;

  CTvxBtn();
  ~CTvxBtn() override;
  // The icons at their own size; inactive 0: none, kGrayOfNormal / kDarkerOfNormal: a copy of the
  // normal icon.
  void SetIconIds(int normal, int inactive);
  // Sizes 0: the icon's own size.
  void LoadIcons(int normal, int cx, int cy, int inactive, int inactiveCx, int inactiveCy);
  // Takes both icons over (scaled to the monitor); the inactive handle may be kGrayOfNormal or
  // kDarkerOfNormal cast to a handle. 1 when an icon cannot be read: the button then has none.
  int SetIconHandles(HICON normal, HICON inactive);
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
  bool HasIcon() const { return m_icons[0].icon != nullptr; }
  HICON NormalIcon() const { return m_icons[0].icon; }
  HICON InactiveIcon() const { return m_icons[1].icon; }
  COLORREF BackColor() const { return m_clrBack; }

  // Copies of an icon with its mask: every pixel but black becomes its luminance grey, or three
  // quarters of each channel. Null when the icon or a DC cannot be had.
  static HICON MakeGrayIcon(HICON icon);
  static HICON MakeDarkerIcon(HICON icon);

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
  virtual void PaintBackground(CDC* dc, const CRect& rect);
  virtual void PaintBorder(CDC* dc, const CRect& rect);
  virtual void PaintIcon(CDC* dc, bool hasCaption, const RECT& item, CRect& caption, bool pressed, bool disabled);
  virtual void PaintCaption(CDC* dc, const CString& text, const RECT& item, CRect& caption, bool pressed,
                            bool disabled);

  BOOL OnClicked();
  void FreeIcons();
  void TakeSystemColours();
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* next) override;
  void OnCancelMode() override;
  void OnEnable(BOOL enable) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  void OnSysColorChange() override;
  UINT OnGetDlgCode() override;
  // The reflected control-colour message: the brush colour into the DC, the background brush back.
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void ClearHover();
  DECLARE_MESSAGE_MAP()

  struct IconRecord {
    HICON icon = nullptr;
    int cx = 0, cy = 0;
  };
  enum { kActive, kInactive, kFocused };

  int m_nIconId = 0, m_nHoverIconId = 0;
  IconRecord m_icons[2];
  COLORREF m_clrBack;
  HBRUSH m_hBrush = nullptr;
  COLORREF m_clrBackState[3], m_clrTextState[3];
  CToolTipCtrl m_tip;
  int m_nCheck = 0;
  bool m_bCheckBox = false;
  BOOL m_bFlat = FALSE;
  int m_nAlign = 0;
  bool m_bDefault = false;
  bool m_bMouseOver = false;
  bool m_bPressed = false, m_bFocused = false, m_bDisabled = false;
  bool m_bOwnerDrawn = false;
};
