// The menu bar object of the system's dialogs: it draws nothing itself; it measures the items for
// the host and records where the host placed each one, so that the dialog's own frame painting can
// draw the bar at those places in its colours.
#pragma once

#include "host.h"
#include "mfc/menubar.h"

class COwnerDrawMenu : public CMenu {
 public:
  COwnerDrawMenu();
  ~COwnerDrawMenu() override;

  // Records the item's rectangle, moved down by the vertical offset, under its id; draws nothing.
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // The item text's extent in DEFAULT_GUI_FONT on the owner window's DC (SM_CXMENUSIZE by
  // SM_CYMENUSIZE without a valid owner window).
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

  void SetItemOffset(int offset) { m_nItemOffset = offset; }
  void SetOwnerWindow(HWND owner) { m_hOwnerWnd = owner; }
  // The recorded rectangle of the item at the position; unchanged when nothing is recorded.
  void GetItemRect(int pos, LPRECT rect) const;
  BOOL IsItemEnabled(int pos) const;
  // The id the host reports an item under: its command id, for a pop-up item its sub-menu handle.
  UINT GetItemIdAt(int pos) const;

  int m_nItemOffset = 0;
  HWND m_hOwnerWnd = nullptr;
  CMap<UINT, UINT, CRect, const CRect&> m_mapItemRects;

 private:
  CString ItemText(UINT id) const;
};
