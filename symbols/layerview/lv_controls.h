// The Layer View's own controls: the three-state layer button of a pane (all, none or some of its
// layers off, locked or frozen), the icon radio button of the settings pages, the division slider,
// and the prompt area of the main dialog.
#pragma once

#include "host.h"
#include "viewer_widgets.h"

class CTvxLayer3Button : public CButton, public CTvxColorControl {
 public:
  struct IconRecord {
    HICON icon = nullptr;
    int cx = 0, cy = 0;
  };
  CTvxLayer3Button();
  ~CTvxLayer3Button() override;

  // Icons for the mixed state, state 0 and state 1: 0, or 1 when an icon cannot be read (every
  // icon freed then).
  int SetIcons(int mixed, int none, int all);
  // Installs loaded icons (the caller's handles become the button's).
  int SetIconHandles(HICON mixed, HICON none, HICON all);
  void SetState(int state);
  int GetState() const { return m_state; }
  void SetBkColor(COLORREF color);
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  const IconRecord& Icon(int i) const { return m_icons[i]; }
  bool IsHovered() const { return m_hover; }

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void PreSubclassWindow() override;
  virtual void DrawBorder(CDC* dc, const CRect& rc);
  virtual void DrawBackground(CDC* dc, const CRect& rc);
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* next) override;
  void OnCancelMode() override;
  void OnEnable(BOOL enable) override;
  BOOL OnClicked();
  void EndHover();
  void FreeIcons();
  DECLARE_MESSAGE_MAP()

 private:
  int m_state = -1;
  IconRecord m_icons[3];
  COLORREF m_background;
  CBrush m_brush;
  bool m_hover = false, m_disabled = false, m_pressed = false;
};

// The division slider: the block viewer's snapping slider, with its own thumb and tick marks.
class CTvxLayerSliderCtr : public CTvxSliderCtr {
 protected:
  void OnCustomDraw(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

// A push-like radio button of two icons; checking one unchecks the others of its dialog group.
class TvxRadioButton : public CButton, public CTvxColorControl {
 public:
  TvxRadioButton();
  ~TvxRadioButton() override;

  // Checked and unchecked icons (0: none): 0, or 1 when an icon cannot be read (both freed then).
  int SetIcons(int checked, int unchecked);
  int SetIconHandles(HICON checked, HICON unchecked);
  void SetCheck(int check);
  int GetCheck() const { return m_checked; }
  void SetBkColor(COLORREF color);
  // While checked the background is each channel lowered by 20, so that the button takes the
  // colour of the page it shows.
  COLORREF ShownBkColor() const;
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  bool IsHovered() const { return m_hover; }

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void PreSubclassWindow() override;
  virtual void DrawBorder(CDC* dc, const CRect& rc);
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* next) override;
  void OnCancelMode() override;
  void OnEnable(BOOL enable) override;
  BOOL OnClicked();
  void EndHover();
  void FreeIcons();
  DECLARE_MESSAGE_MAP()

 private:
  int m_checked = 0;
  CTvxLayer3Button::IconRecord m_icons[2];  // checked, unchecked
  COLORREF m_background;
  CBrush m_brush;
  bool m_hover = false, m_disabled = false;
};

class CTvxPrompt : public CStatic, public CTvxColorControl {
 public:
  CTvxPrompt();
  // Repaints at once: the message shows before the work that follows blocks the thread.
  void SetPrompt(const CString& message, int kind);
  const CString& GetMessage() const { return m_message; }
  int GetKind() const { return m_kind; }
  void SetBkColor(COLORREF color);
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  void PreSubclassWindow() override;

 private:
  CString m_message;
  int m_kind = 0;
  COLORREF m_background;
  CBrush m_brush;
  CFont m_messageFont;
};
