// The display-type dialog's choice of the ruled lines' line kind: the system's line kinds by name,
// each behind a swatch of its colour ("B" ByBlock, "L" ByLayer). The dialog reads and sets the
// choice by the entry's text.
#pragma once

#include <vector>

#include "host.h"

class CTvxLineCmb : public CComboBox {
 public:
  static constexpr int kMaxEntries = 110;

  void PreSubclassWindow() override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // Reads the line kinds again (the control's font first); the first entry is selected.
  void Fill();

  int m_nItemHeight = 0;  // the font's pixel height
  std::vector<int> m_colors;  // colour index of each entry: 0 ByBlock, 256 ByLayer
  int m_nCount = 0;
  BOOL m_bHasEntries = TRUE;
  BOOL m_bPlain = TRUE;  // draws and measures as an ordinary combo box until filled
  CFont m_font;
  std::vector<CString> m_names;
};
