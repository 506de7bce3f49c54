// The table of the host's colours 1..255 that the GUI and the customisation module draw tab colours
// from (one per module), with a logical palette of the colours 0..255 on palette displays.
#pragma once

#include "host.h"

// The module's table of the 255 colours of the host's colour indices 1..255 (entry k = index k + 1),
// with a logical palette of the indices 0..255 on palette displays.
class CColorTable {
 public:
  static constexpr int kSize = 255;
  CColorTable();
  ~CColorTable();
  CColorTable(const CColorTable&) = delete;
  CColorTable& operator=(const CColorTable&) = delete;

  // Fills the entries and, with the palette flag set, (re)creates the palette.
  void Build();
  bool IsBuilt() const { return m_built; }
  // Samples whether the host's frame window draws on a palette device (RASTERCAPS & RC_PALETTE).
  void SamplePaletteFlag();
  void SetPaletteFlag(int flag) { m_paletteFlag = flag ? 1 : 0; }
  int GetPaletteFlag() const { return m_paletteFlag; }
  HPALETTE GetPalette() const { return m_palette; }

  // Entry k (0..254); false and *out untouched for an index outside the table (an invalid argument).
  bool GetEntry(int index, COLORREF* out) const;
  // Tab colour of index n: entry n; panel colour: entry (n + 2) with the lowest bit cleared. False
  // when either entry lies outside the table.
  bool GetTabColors(int index, COLORREF* outer, COLORREF* inner) const;
  // With the palette: its nearest index (a host colour index). Without: the entry with the smallest
  // sum of the red, green and blue differences (an exact match at once, the first of equal sums);
  // -1 while the table is not built.
  int GetNearestIndex(COLORREF color) const;

 private:
  COLORREF m_entries[kSize] = {};
  bool m_built = false;
  int m_paletteFlag = 0;
  HPALETTE m_palette = nullptr;
};
// The module's one colour table (sampled for the palette flag when first used; built on first use).
CColorTable& Tvx_ColorTable();
