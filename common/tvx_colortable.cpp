// The colour table of the host's colour indices.
#include "tvx_colortable.h"

#include <cstdlib>
#include <vector>

#include "db/dbcolor.h"

namespace {

// The colour of a host colour index as a COLORREF (the host's acedGetRGB).
COLORREF AciColor(int index) {
  Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index));
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

CColorTable::CColorTable() {
  SamplePaletteFlag();
}

CColorTable::~CColorTable() {
  if (m_palette) DeleteObject(m_palette);
}

void CColorTable::SamplePaletteFlag() {
  HWND frame = adsw_acadMainWnd();
  HDC dc = GetDC(frame);
  if (!dc) return;
  m_paletteFlag = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) ? 1 : 0;
  ReleaseDC(frame, dc);
}

void CColorTable::Build() {
  for (int k = 0; k < kSize; ++k) m_entries[k] = AciColor(k + 1);
  m_built = true;
  if (m_palette) {
    DeleteObject(m_palette);
    m_palette = nullptr;
  }
  if (!m_paletteFlag) return;
  // LOGPALETTE holds one entry; the other 255 follow it in the same block.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    COLORREF c = AciColor(i);
    lp->palPalEntry[i].peRed = GetRValue(c);
    lp->palPalEntry[i].peGreen = GetGValue(c);
    lp->palPalEntry[i].peBlue = GetBValue(c);
    lp->palPalEntry[i].peFlags = 0;
  }
  m_palette = CreatePalette(lp);
}

bool CColorTable::GetEntry(int index, COLORREF* out) const {
  if (index < 0 || index >= kSize || !out) return false;
  *out = m_entries[index];
  return true;
}

bool CColorTable::GetTabColors(int index, COLORREF* outer, COLORREF* inner) const {
  COLORREF o = 0, i = 0;
  if (!GetEntry(index, &o) || !GetEntry((index + 2) & ~1, &i)) return false;
  if (outer) *outer = o;
  if (inner) *inner = i;
  return true;
}

int CColorTable::GetNearestIndex(COLORREF color) const {
  if (m_palette) return static_cast<int>(GetNearestPaletteIndex(m_palette, color));
  if (!m_built) return -1;
  int best = -1, bestSum = 0;
  for (int k = 0; k < kSize; ++k) {
    COLORREF e = m_entries[k];
    int sum = abs(GetRValue(e) - GetRValue(color)) + abs(GetGValue(e) - GetGValue(color)) +
              abs(GetBValue(e) - GetBValue(color));
    if (sum == 0) return k;
    if (best < 0 || sum < bestSum) best = k, bestSum = sum;
  }
  return best;
}

CColorTable& Tvx_ColorTable() {
  static CColorTable table;
  if (!table.IsBuilt()) table.Build();
  return table;
}
