// Resizing a table dialog by the frame: each control moves or grows by its share of the change,
// a second resize back restores every control, and the dialog keeps its opening size as minimum.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host.h"

namespace tabletest {

// Controls first..last take moveX/moveY times the width/height change in position and growX/growY
// times it in size; zero everywhere means the control stays.
struct ResizeRule {
  UINT first, last;
  int moveX, moveY, growX, growY;
};

inline CRect ClientRectOf(CWnd& dialog, UINT id) {
  CRect r;
  CWnd* child = dialog.GetDlgItem(static_cast<int>(id));
  if (!child) return r;
  child->GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  return r;
}

inline void ExpectResizeFollowsRules(CWnd& dialog, const std::vector<ResizeRule>& rules, int dx, int dy) {
  CRect window;
  dialog.GetWindowRect(&window);
  struct Before {
    UINT id;
    CRect at;
    const ResizeRule* rule;
  };
  std::vector<Before> before;
  for (const ResizeRule& rule : rules)
    for (UINT id = rule.first; id <= rule.last; ++id) {
      ASSERT_NE(dialog.GetDlgItem(static_cast<int>(id)), nullptr) << id;
      before.push_back({id, ClientRectOf(dialog, id), &rule});
    }

  dialog.MoveWindow(window.left, window.top, window.Width() + dx, window.Height() + dy);
  for (const Before& b : before) {
    SCOPED_TRACE(b.id);
    const CRect now = ClientRectOf(dialog, b.id);
    EXPECT_EQ(now.left, b.at.left + b.rule->moveX * dx);
    EXPECT_EQ(now.top, b.at.top + b.rule->moveY * dy);
    EXPECT_EQ(now.Width(), b.at.Width() + b.rule->growX * dx);
    EXPECT_EQ(now.Height(), b.at.Height() + b.rule->growY * dy);
  }

  dialog.MoveWindow(window.left, window.top, window.Width(), window.Height());
  for (const Before& b : before) EXPECT_EQ(ClientRectOf(dialog, b.id), b.at) << b.id << " after sizing back";

  MINMAXINFO mmi{};
  dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, window.Width());
  EXPECT_EQ(mmi.ptMinTrackSize.y, window.Height());
}

}  // namespace tabletest
