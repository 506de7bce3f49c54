// The host UI library's line-weight combo box: once it holds a combo window it lists ByLayer,
// ByBlock, the default entry "既定" (position 2, carrying LWDEFAULT's weight) and the standard
// weights in hundredths of a millimetre. Entry data is the weight: -1 ByLayer, -2 ByBlock. The
// three leading entries come by option (all on unless switched off; a change remakes the list).
#pragma once

#include <vector>

#include "mfc/controls.h"

class TVX_PLATFORM_API CAcUiLineWeightComboBox : public CComboBox {
 public:
  static constexpr int kByLayer = -1, kByBlock = -2, kDefaultEntry = 2;
  // The standard weights in list order.
  static const std::vector<int>& StandardWeights();
  // "ByLayer", "ByBlock" or "0.25 mm".
  static CString WeightName(int weight);

  void PreSubclassWindow() override;
  void SetUseByLayer(bool on);
  void SetUseByBlock(bool on);
  void SetUseDefault(bool on);
  // The weight of an entry (the default entry: LWDEFAULT's); -3 outside the list.
  int GetLineWeight(int entry) const;
  int GetCurrentLineWeight() const { return GetLineWeight(GetCurSel()); }
  // The first entry after `after` (-1: from the start) with that weight; -1 when none.
  int FindLineWeight(int weight, int after = -1) const;

 private:
  void Fill();
  bool m_byLayer = true, m_byBlock = true, m_default = true;
};
