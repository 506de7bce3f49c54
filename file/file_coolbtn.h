// CCoolBtn: the folder-jump button of the open and save dialog. A flat owner-drawn push button
// with a bitmap and a 16-pixel drop-down arrow at its right edge: the main part clicks, the arrow
// part opens the button's own menu, which the dialog prepares just before it shows.
#pragma once

#include "host.h"

class CNewFileDialog;

class CCoolBtn : public CButton {
 public:
  static constexpr int kArrowWidth = 16;
  CCoolBtn();
  ~CCoolBtn() override;

  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetOwnerDialog(CNewFileDialog* owner) { m_pOwner = owner; }
  BOOL AddMenuItem(UINT id, LPCTSTR text, UINT flags);
  BOOL SetBitmap(UINT id, COLORREF mask);
  void SetTooltipText(LPCTSTR text, BOOL activate);
  CString GetTooltipText() const;
  CMenu& Menu() { return m_menu; }

  bool IsPushed() const { return m_bPushed; }
  bool IsMenuOpen() const { return m_bMenuOpen; }
  bool IsHot() const { return !m_bNotHot; }
  bool IsBitmapLoaded() const { return m_bBitmapLoaded; }
  SIZE BitmapSize() const { return SIZE{m_bitmapSize.bmWidth, m_bitmapSize.bmHeight}; }
  // True when the screen point lies on the arrow part of a button whose window rectangle is given.
  static bool OnArrowPart(const RECT& window, POINT screen) {
    return screen.x >= window.right - kArrowWidth && screen.x < window.right && screen.y >= window.top &&
           screen.y < window.bottom;
  }

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnButtonDown(UINT flags, LPARAM lParam);
  void OnButtonUp();
  void OnPointerMove(POINT client);
  void Repaint();
  void DrawArrow(CDC* dc, const RECT& item, int shift, bool enabled);

  CToolTipCtrl m_tip;
  CMenu m_menu;
  CBitmap m_bitmap;
  // The face for the disabled look: the mask colour made white, so that only the picture embosses.
  CBitmap m_disabled;
  bool m_bPushed = false;
  bool m_bMenuOpen = false;
  bool m_bMenuLoaded = false;
  bool m_bBitmapLoaded = false;
  BITMAP m_bitmapSize{};
  CNewFileDialog* m_pOwner = nullptr;
  COLORREF m_clrMask = RGB(192, 192, 192);
  bool m_bNotHot = true;
};
