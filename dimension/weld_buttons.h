// The picture buttons of the welding dialogs besides the shared icon button (CTvxBtn): the button
// that shows a side's basic symbol (CWeldSymButton) and the two-state buttons of the field weld,
// all-round, tail and fillet addition (CWeldSwitchingButton). Each keeps the resource id of the
// icon it shows, so that the picture in force can be read back.
#pragma once

#include <vector>

#include "CTvxBtn.h"
#include "host.h"
#include "weld_tables.h"

// Icons of the module loaded at their own size (0) or at the given one, scaled to the monitor.
HICON Weld_LoadIcon(int id, int cx = 0, int cy = 0);
// The module's icons and contour pictures registered as resources of TvxFunc5.arx.
void Weld_RegisterResources();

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
