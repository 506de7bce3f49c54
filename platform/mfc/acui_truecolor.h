// The host UI library's colour combo box: once it holds a combo window it lists ByLayer, ByBlock,
// the seven standard colours and the recent colours (a list shared by every such box, newest
// first, at most four). A colour set that is not listed gets an entry of its own at the end.
// Entry texts are the colours' display names (AcCmColor::colorNameForDisplay).
#pragma once

#include <vector>

#include "db/dbcolor.h"
#include "mfc/controls.h"

class TVX_PLATFORM_API CAcUiTrueColorComboBox : public CComboBox {
 public:
  static constexpr int kMaxRecent = 4;

  void PreSubclassWindow() override;
  // Selects the colour, adding its entry when it is not listed.
  void SetColor(const AcCmColor& color);
  // The selected entry's colour; ByLayer without a selection.
  AcCmColor GetColor() const;
  // 0 ByBlock, 1..255, 256 ByLayer; other values are ignored.
  void SetColorIndex(int index);
  int GetColorIndex() const { return GetColor().colorIndex(); }
  // The entry of the colour, -1 when it is not listed.
  int FindColor(const AcCmColor& color) const;

  static void AddRecentColor(const AcCmColor& color);
  static std::vector<AcCmColor> RecentColors();
  static void ClearRecentColors();

 private:
  int AddColorEntry(const AcCmColor& color);
  std::vector<AcCmColor> m_colors;  // per entry
};
