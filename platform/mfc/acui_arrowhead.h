// The host UI library's arrow-head combo box: once it holds a combo window it lists the host's
// twenty arrow heads in the host's order ("なし", none, last).
#pragma once

#include <vector>

#include "mfc/controls.h"

class TVX_PLATFORM_API CAcUiArrowHeadComboBox : public CComboBox {
 public:
  // The names in list order.
  static const std::vector<const wchar_t*>& ArrowHeadNames();
  void PreSubclassWindow() override;
};
