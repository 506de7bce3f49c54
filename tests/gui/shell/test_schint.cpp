// The scale hint on the injectable clock.
#include "schint.h"

#include "shell_fixture.h"

// Starts the hint through the module's entry point, which takes its display time from the
// TvxScTime setting, and follows the hint window while time passes. The setting and the cursor are
// put in place before the call. After it, tvx_wait_pumping moves time on and lets messages run,
// and the tests look at whether the hint exists, shows and ends.
extern "C" INT_PTR dll_tvx_ScHint();

namespace {

class ScHint : public ShellFixture {
 protected:
  // The cursor in the middle of the drawing view.
  static POINT ViewCentre() {
    // Window rectangles are in screen coordinates, as SetCursorPos expects, so the centre needs no
    // conversion.
    RECT rc{};
    ::GetWindowRect(adsw_acadDocWnd(), &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  static bool HintVisible() {
    // False means either that there is no hint or that it exists but is still hidden; tests that
    // must tell these apart also check the pointer.
    CScHint* hint = Tvx_CurrentScHint();
    return hint && ::IsWindowVisible(hint->GetSafeHwnd());
  }
};

TEST_F(ScHint, ZeroOrLessIsReturnedAndNothingIsShown) {
  for (int time : {0, -5}) {
    ASSERT_EQ(Tvx_SetCfgCmnInt(L"TvxScTime", time), 1);
    EXPECT_EQ(dll_tvx_ScHint(), time);
    EXPECT_EQ(Tvx_CurrentScHint(), nullptr);
  }
}

TEST_F(ScHint, ShowsTheScaleAtTheCursorForItsTime) {
  // The time is in tenths of a second: 20 is two seconds.
  ASSERT_EQ(Tvx_SetCfgCmnInt(L"TvxScTime", 20), 1);
  POINT c = ViewCentre();
  SetCursorPos(c.x, c.y);
  EXPECT_NE(dll_tvx_ScHint(), 0);
  ASSERT_NE(Tvx_CurrentScHint(), nullptr);
  // The window is made at once but appears only after messages have run for a moment.
  EXPECT_FALSE(HintVisible());
  tvx_wait_pumping(100);
  ASSERT_TRUE(HintVisible());
  CScHint* hint = Tvx_CurrentScHint();
  EXPECT_EQ(std::wstring(hint->m_text.GetString()), L"DwgScale");
  RECT rc{};
  ::GetWindowRect(hint->GetSafeHwnd(), &rc);
  EXPECT_EQ(rc.left, c.x - 40);
  EXPECT_EQ(rc.top, c.y - 40);
  // A small move keeps it until the two seconds have passed.
  SetCursorPos(c.x + 20, c.y + 12);
  // 100 + 1600 = 1700 ms is still inside the two seconds; the next 800 ms bring it to 2500.
  tvx_wait_pumping(1600);
  EXPECT_TRUE(HintVisible());
  tvx_wait_pumping(800);
  EXPECT_EQ(Tvx_CurrentScHint(), nullptr);
}

TEST_F(ScHint, MovingTheCursorAwayEndsIt) {
  ASSERT_EQ(Tvx_SetCfgCmnInt(L"TvxScTime", 20), 1);
  POINT c = ViewCentre();
  SetCursorPos(c.x, c.y);
  dll_tvx_ScHint();
  tvx_wait_pumping(100);
  ASSERT_TRUE(HintVisible());
  // The distance is the sum of both axes: 20 + 13 = 33 ends the hint, while the 20 + 12 = 32 of
  // the test above keeps it.
  SetCursorPos(c.x + 20, c.y + 13);  // 33 pixels
  tvx_wait_pumping(800);
  EXPECT_EQ(Tvx_CurrentScHint(), nullptr);
}

TEST_F(ScHint, AboveNinetyEightTenthsItStaysWhileTheCursorRests) {
  ASSERT_EQ(Tvx_SetCfgCmnInt(L"TvxScTime", 99), 1);
  POINT c = ViewCentre();
  SetCursorPos(c.x, c.y);
  dll_tvx_ScHint();
  // 24100 ms is far beyond the 9.9 seconds that 99 would mean as a plain duration.
  tvx_wait_pumping(100 + 800 * 30);
  EXPECT_TRUE(HintVisible());
  // A second call replaces the hint by a new one.
  dll_tvx_ScHint();
  EXPECT_FALSE(HintVisible());
  tvx_wait_pumping(100);
  EXPECT_TRUE(HintVisible());
}

}  // namespace
