// The host UI library's index colour combo box: once it holds a combo window it lists ByLayer,
// ByBlock, the seven standard colours and the recent colour indexes (shared by every such box,
// newest first, at most four). A colour index set that is not listed gets an entry at the end.
// Entry texts are the colours' display names; entry data the index.
#pragma once

#include <vector>

#include "mfc/controls.h"

class TVX_PLATFORM_API CAcUiColorComboBox : public CComboBox {
 public:
  static constexpr int kMaxRecent = 4;

  void PreSubclassWindow() override;
  // 0 ByBlock, 1..255, 256 ByLayer; other values are ignored. Adds the entry when missing.
  void SetColorIndex(int index);
  // The selected entry's index; 256 (ByLayer) without a selection.
  int GetColorIndex() const;
  // The entry of the index, -1 when it is not listed.
  int FindColorIndex(int index) const;
  // The index added to the shared recent colours and, when missing, to this box.
  void AddRecentColorIndex(int index);

  static void AddRecentColor(int index);
  static std::vector<int> RecentColors();
  static void ClearRecentColors();

 private:
  int AddColorEntry(int index);
};
