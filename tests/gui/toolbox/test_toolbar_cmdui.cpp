// The host's idle pass gives the display-mode bar's toggles the bar's kinds and draft mode and
// leaves the scale bar's buttons enabled.
#include "toolbar_fixture.h"

TEST_F(ToolbarTest, TheIdlePassSetsTheDisplayTogglesAndEnablesTheScaleButtons) {
  HWND display = ControlOf(tvx_ui_find_window(L"表示モード"));
  HWND scale = ControlOf(tvx_ui_find_window(L"尺度"));
  ASSERT_NE(display, nullptr);
  ASSERT_NE(scale, nullptr);
  ASSERT_NO_FATAL_FAILURE(Press(3108));  // dimensions off: 11
  ASSERT_EQ(Tvx_GetCfgCurInt(L"TvxVisibleMode", -1), 11);
  // States the bar did not set: every toggle flipped, the scale buttons greyed.
  for (int id : {3107, 3108, 3109, 3110, 3114})
    SendMessageW(display, TB_CHECKBUTTON, id, !SendMessageW(display, TB_ISBUTTONCHECKED, id, 0));
  for (int id = 3204; id <= 3206; ++id) SendMessageW(scale, TB_ENABLEBUTTON, id, FALSE);
  acedGetAcadWinApp()->OnIdle(0);
  const struct {
    int id;
    bool checked;
  } kCases[] = {{3107, true}, {3108, false}, {3109, true}, {3110, true}, {3114, true}};
  for (const auto& c : kCases) EXPECT_EQ(SendMessageW(display, TB_ISBUTTONCHECKED, c.id, 0) != 0, c.checked) << c.id;
  for (int id = 3204; id <= 3206; ++id) EXPECT_TRUE(SendMessageW(scale, TB_ISBUTTONENABLED, id, 0)) << id;
}
