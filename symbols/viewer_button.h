// The module's owner-drawn icon button: flat look with a border under the mouse, up to three
// icons (a second one for the resting state, or one per state of a three-state check button),
// colours per state and a tooltip. Kept apart from the common library's button of the same name.
#pragma once

#include "host.h"

namespace symbols {

class CTvxBtn : public CButton {
 public:
  struct IconRecord {
    HICON icon = nullptr;
    int cx = 0, cy = 0;
  };
  // Second icon ids and handles with a meaning of their own.
  static constexpr int kGrayOfFirst = -2;
  static constexpr int kDarkerOfFirst = -3;

  CTvxBtn();
  ~CTvxBtn() override;

  int SetIconIds(int first, int second);
  int LoadIcons(int first, int cx, int cy, int second, int cx2, int cy2);
  // second: an icon, or kGrayOfFirst / kDarkerOfFirst cast to a handle, or null. 0, or 1 when an
  // icon cannot be read (every icon freed then).
  int SetIconHandles(HICON first, HICON second);
  int SetIcons(int id0, int id1, int id2);
  void FreeIcons(BOOL destroy = TRUE);
  int SetAlign(int align, BOOL redraw = TRUE);
  int GetAlign() const { return m_align; }
  void SetFlat(BOOL flat, BOOL redraw = TRUE);
  void SetRaisedHoverEdge(BOOL raised) { m_raisedHoverEdge = raised != FALSE; }
  void SetBackBrushColor(COLORREF color);
  void SetDefaultColors(BOOL redraw = TRUE);
  void SetCheck(int state, BOOL redraw = TRUE);
  int GetCheck() const { return m_check; }
  void SetTooltipText(LPCTSTR text, BOOL activate = TRUE);
  void SetTooltipTextId(UINT id, BOOL activate = TRUE);
  bool IsHovered() const { return m_hover; }
  bool IsCheckButton() const { return m_checkButton; }
  bool IsThreeState() const { return m_threeState; }
  const IconRecord& Icon(int i) const { return m_icons[i]; }
  // The icon DrawIcon draws in the given state.
  HICON ChooseIcon(bool pressed) const;
  void EndHover();

  // Where the icon (w x h) goes in the item rectangle, and how the text rectangle shrinks.
  static void PlaceIcon(int align, const CRect& item, bool hasText, int w, int h, const CPoint& origin,
                        const CRect& client, CRect& icon, CRect& text);
  static COLORREF GrayPixel(COLORREF c);
  static COLORREF DarkerPixel(COLORREF c);
  // A copy of the icon with every pixel but black ones changed; null when it cannot be read.
  static HICON MakeGrayIcon(HICON icon);
  static HICON MakeDarkerIcon(HICON icon);

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void PreSubclassWindow() override;
  virtual void DrawBackground(CDC* dc, CRect& rc);
  virtual void DrawBorder(CDC* dc, const CRect& rc);
  virtual void DrawIcon(CDC* dc, bool hasText, const CRect& item, CRect& text, bool pressed, bool disabled);
  virtual void DrawLabel(CDC* dc, const CString& label, const CRect& item, const CRect& text, bool pressed,
                         bool disabled);
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnMouseLeave() override;
  void OnKillFocus(CWnd* next) override;
  void OnCancelMode() override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  void OnEnable(BOOL enable) override;
  UINT OnGetDlgCode() override;
  void OnSysColorChange() override;
  BOOL OnClicked();
  LRESULT OnSetStyle(WPARAM style, LPARAM redraw);
  void EnsureTooltip();
  void Repaint();
  DECLARE_MESSAGE_MAP()

  CPoint m_origin{3, 3};
  CPoint m_pressedOffset{1, 1};
  bool m_flat = true;
  bool m_hover = false;
  bool m_pressed = false, m_focused = false, m_disabled = false;
  bool m_defaultButton = false;
  bool m_checkButton = false;
  BYTE m_align = 0;
  COLORREF m_colors[3][2];  // hover, plain, focus: background, text
  CToolTipCtrl m_tooltip;
  IconRecord m_icons[3];
  int m_check = 0;
  COLORREF m_background;
  CBrush m_brush;
  bool m_raisedHoverEdge = true;
  bool m_threeState = false;
};

}  // namespace symbols
