// The view adjustment at a drawing's load and the help menu.
#include "gui_commands.h"
#include "gui_resources.h"
#include "shell_fixture.h"

namespace {

class ViewAdjust : public ShellFixture {
 protected:
  static double Var(const wchar_t* name, int i = -1) {
    resbuf rb{};
    EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
    return i < 0 ? rb.resval.rreal : rb.resval.rpoint[i];
  }
  static void Zoom(const wchar_t* centre, const wchar_t* height) {
    tvx_events_push(std::wstring(L"C\n") + centre + L"\n" + height + L"\n");
    ASSERT_EQ(tvx_run_command(L"ZOOM"), RTNORM);
  }
};

TEST_F(ViewAdjust, FarFromTheLimitsTheStoredWidthComesBack) {
  struct Case {
    const wchar_t* height;
    double viewSize;
    double centreX;
  };
  double aspect = Var(L"SCREENSIZE", 0) / Var(L"SCREENSIZE", 1);
  ASSERT_LT(160 / aspect, 297);
  // The limits 0,0 - 420,297; a view of height 30 is clearly not the whole drawing and gets the
  // stored width 160; a view of height 300 is near enough: the limits.
  const Case cases[] = {{L"30", 160 / aspect, 100}, {L"300", 297, 210}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.height));
    ASSERT_EQ(Tvx_SetCfgCurStr(L"ScrszWidth", L"160"), 1);
    Zoom(L"100,100", c.height);
    Tvx_AdjustView(0);
    EXPECT_NEAR(Var(L"VIEWSIZE"), c.viewSize, 1e-6);
    EXPECT_NEAR(Var(L"VIEWCTR", 0), c.centreX, 1e-6);
  }
  EXPECT_EQ(tvx_transcript().find(L"TvxCfg"), std::wstring::npos);
  Tvx_AdjustView(1);
  EXPECT_NE(tvx_transcript().find(L"\n cannot found TvxCfg.arx."), std::wstring::npos);
}

TEST_F(ViewAdjust, ScreenProportionsAreStoredAsTexts) {
  Zoom(L"210,148.5", L"297");
  Tvx_StoreScreenProportions();
  TCHAR ratio[256] = L"", width[256] = L"";
  Tvx_GetCfgCurStr(L"ScrszRatio", ratio, L"");
  Tvx_GetCfgCurStr(L"ScrszWidth", width, L"");
  double aspect = Var(L"SCREENSIZE", 0) / Var(L"SCREENSIZE", 1);
  // Eight decimals, as the drawing's units write them.
  EXPECT_NEAR(_wtof(ratio), aspect, 1e-8) << tvx_to_utf8(ratio);
  EXPECT_NEAR(_wtof(width), 297 * aspect, 1e-8) << tvx_to_utf8(width);
  EXPECT_EQ(std::wstring(ratio).size() - std::wstring(ratio).find(L'.'), 9u);
}

TEST(HelpMenu, OneOwnerDrawnItem) {
  tvx_app_start();
  CMyMenu menu;
  // No item image strip is shipped: the menu is made all the same.
  EXPECT_EQ(menu.BuildHelpMenu(), 0);
  ASSERT_NE(menu.GetSafeHmenu(), nullptr);
  ASSERT_EQ(menu.GetMenuItemCount(), 1u);
  EXPECT_EQ(menu.GetMenuItemID(0), 33000u);
  EXPECT_NE(menu.GetMenuState(33000, MF_BYCOMMAND) & MF_OWNERDRAW, 0u);
  EXPECT_EQ(std::wstring(menu.m_texts[0].GetString()), L"目次");
  MEASUREITEMSTRUCT mis{};
  menu.MeasureItem(&mis);
  EXPECT_EQ(mis.itemWidth, 154u);
  EXPECT_EQ(mis.itemHeight, 20u);
  tvx_app_quit();
}

}  // namespace
