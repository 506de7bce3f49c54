// The arrow-head combo box as the host's settings dialogs show it: the twenty arrow heads, then
// the recently used arrowheads (block names shared by every such box, newest first, at most
// four), then the entry "ユーザ矢印" that lets the user pick a block.
#pragma once

#include <vector>

#include "mfc/acui_arrowhead.h"
#include "mfc/cstring.h"

class TVX_PLATFORM_API CAcUiUserArrowHeadComboBox : public CAcUiArrowHeadComboBox {
 public:
  static constexpr int kMaxRecent = 4;
  static constexpr const wchar_t* kUserArrow = L"ユーザ矢印";

  void PreSubclassWindow() override;
  // The name made a recent arrowhead (shared) and listed before "ユーザ矢印" when missing; its
  // entry.
  int AddRecentArrowHead(const wchar_t* name);
  // The entry whose text equals the name ignoring case; -1 when none.
  int FindArrowHead(const wchar_t* name) const;

  static void AddRecentName(const wchar_t* name);
  static std::vector<CString> RecentNames();
  static void ClearRecentNames();
};
