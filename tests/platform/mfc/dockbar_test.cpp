// Dock bars: floating a shown docked bar shows it in its floating frame (and docking it again hides
// the frame); a hidden bar stays hidden wherever it goes.
#include <gtest/gtest.h>

#include "host.h"

namespace {

struct Bar : CAdUiDockControlBar {
  int sized = 0;
  void SizeChanged(CRect*, BOOL, int) override { ++sized; }
};

TEST(DockBar, FloatingKeepsTheBarsVisibility) {
  tvx_host_windows();
  CMDIFrameWnd* frame = acedGetAcadFrame();
  ASSERT_NE(frame, nullptr);
  for (bool shown : {true, false}) {
    Bar bar;
    ASSERT_TRUE(bar.Create(frame, L"dock test", 6199));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT, nullptr);
    bar.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    ASSERT_TRUE(GetWindowLongW(::GetParent(bar.m_hWnd), GWL_STYLE) & CBRS_ALIGN_LEFT);
    int sized = bar.sized;
    frame->FloatControlBar(&bar, CPoint(300, 200), 0);
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(bar.IsWindowVisible() != FALSE, shown) << shown;
    EXPECT_GT(bar.sized, sized);
    HWND floating = ::GetParent(::GetParent(bar.m_hWnd));
    EXPECT_EQ(::IsWindowVisible(floating) != FALSE, shown) << shown;
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT, nullptr);
    EXPECT_EQ(bar.IsWindowVisible() != FALSE, shown) << shown;
    EXPECT_FALSE(::IsWindowVisible(floating));
    bar.DestroyWindow();
  }
}

}  // namespace
