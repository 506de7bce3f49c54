// The picture buttons of the welding dialogs: the module's own build of the owner-drawn button
// (CTvxBtn), the button that shows a side's basic symbol (CWeldSymButton) and the two-state
// buttons of the field weld, all-round, tail and fillet addition (CWeldSwitchingButton). Each
// keeps the resource id of the icon it shows, so that the picture in force can be read back.
#pragma once

#include <vector>

#include "host.h"
#include "weld_tables.h"

// Icons of the module loaded at their own size (0) or at the given one, scaled to the monitor.
HICON Weld_LoadIcon(int id, int cx = 0, int cy = 0);
// The module's icons and contour pictures registered as resources of TvxFunc5.arx.
void Weld_RegisterResources();

class CTvxBtn : public CButton {
 public:
  ~CTvxBtn() override;
  void SetIconIds(int normal, int hover);
  // Sizes 0: the icon's own size. Hover -2, -3 or 0: no hover picture.
  void LoadIcons(int normal, int cx, int cy, int hover, int hoverCx, int hoverCy);
  void SetBackBrushColor(COLORREF colour);
  void SetCheck(int state, BOOL redraw);
  int GetCheck() const { return m_nCheck; }
  // A check button toggles its state when clicked.
  void SetCheckBox(bool on) { m_bCheckBox = on; }
  int SetFlat(BOOL flat, BOOL repaint);
  BOOL GetFlat() const { return m_bFlat; }
  int SetAlign(int align, BOOL repaint);
  int GetAlign() const { return m_nAlign; }
  int IconId() const { return m_nIconId; }
  COLORREF BackColor() const { return m_clrBack; }

  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  BOOL OnClicked();
  void FreeIcons();
  DECLARE_MESSAGE_MAP()

  int m_nIconId = 0, m_nHoverIconId = 0;
  HICON m_hIcon = nullptr, m_hHoverIcon = nullptr;
  COLORREF m_clrBack = RGB(240, 240, 240);
  HBRUSH m_hBrush = nullptr;
  int m_nCheck = 0;
  bool m_bCheckBox = false;
  BOOL m_bFlat = FALSE;
  int m_nAlign = 0;
};

class CWeldSymButton : public CMFCButton {
 public:
  ~CWeldSymButton() override;
  void LoadTable(const WeldSymbolEntry* table, int count, bool upper, int initial);
  void SelectSymbol(int number);
  int GetSymbol() const { return m_nSymbol; }
  WeldSymbolEntry GetEntry() const { return m_entry; }
  // The icon id the button shows (the entry's upper or lower icon), 0 before a table.
  int IconId() const { return m_nIconId; }

 private:
  void FreeIcons();

  std::vector<HICON> m_icons;
  const WeldSymbolEntry* m_pTable = nullptr;
  int m_nCount = 0;
  bool m_bUpper = true;
  int m_nSymbol = kWeldNone;
  WeldSymbolEntry m_entry = {};
  int m_nIconId = 0;
};

class CWeldSwitchingButton : public CMFCButton {
 public:
  ~CWeldSwitchingButton() override;
  void SetIcons(int off, int on);
  int GetState() const { return m_nState; }
  void SetState(int state);
  int IconId() const { return m_nState == 1 ? m_nOnId : m_nOffId; }

 protected:
  BOOL OnClicked();
  void Refresh();
  DECLARE_MESSAGE_MAP()

  HICON m_hOff = nullptr, m_hOn = nullptr;
  int m_nOffId = 0, m_nOnId = 0;
  int m_nState = 0;
};

// The entry of "no symbol".
WeldSymbolEntry Weld_NoSymbolEntry();
