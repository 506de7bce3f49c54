// The host's idle processing refreshes toolbar buttons through the command-UI handlers of the
// window the toolbar reports to; buttons without a handler, separators and toolbars reporting to
// other windows keep their states.
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "mfc/cmdui.h"
#include "mfc/ui_windows.h"

namespace {

class CBase : public CWnd {
 public:
  void OnUpdateBase(CCmdUI* ui) { ui->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBase, CWnd)
ON_UPDATE_COMMAND_UI(105, &CBase::OnUpdateBase)
END_MESSAGE_MAP()

// 101-103 enabled, 102 checked, 103 indeterminate; 105 is left to the base.
class CHandler : public CBase {
 public:
  void OnUpdateRange(CCmdUI* ui) {
    ui->Enable(TRUE);
    ui->SetCheck(ui->m_nID == 102 ? 1 : ui->m_nID == 103 ? 2 : 0);
  }
  void OnUpdatePass(CCmdUI* ui) { ui->ContinueRouting(); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHandler, CBase)
ON_UPDATE_COMMAND_UI_RANGE(101, 103, &CHandler::OnUpdateRange)
ON_UPDATE_COMMAND_UI(105, &CHandler::OnUpdatePass)
END_MESSAGE_MAP()

class CmdUi : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.CreateEx(0, L"AfxWnd140u", L"cmdui frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 100),
                               nullptr, 0));
    ASSERT_TRUE(handler.CreateEx(0, L"AfxWnd140u", L"cmdui handler", WS_CHILD, CRect(0, 0, 1, 1), &frame, 5));
    MakeBar(mine, 1);
    MakeBar(other, 2);
    // Only the first toolbar reports to the handler; the other reports to its parent, the frame.
    mine.SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(handler.m_hWnd), 0);
  }
  void TearDown() override { frame.DestroyWindow(); }
  // Buttons 101-105 and a separator, all disabled and checked to start with.
  void MakeBar(CToolBarCtrl& bar, UINT id) {
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 0, 200, 30), &frame, id));
    for (int i = 0; i < 6; ++i) {
      TBBUTTON b{};
      b.idCommand = i == 3 ? 0 : 101 + (i < 3 ? i : i - 1);
      b.fsStyle = static_cast<BYTE>(i == 3 ? TBSTYLE_SEP : TBSTYLE_CHECK);
      b.fsState = static_cast<BYTE>(i == 3 ? 0 : TBSTATE_CHECKED);
      ASSERT_TRUE(bar.AddButtons(1, &b));
    }
  }
  static std::wstring States(CToolBarCtrl& bar) {
    std::wstring out;
    for (int id : {101, 102, 103, 104, 105}) {
      LRESULT s = bar.SendMessage(TB_GETSTATE, id, 0);
      out += std::to_wstring(id) + L":" + ((s & TBSTATE_ENABLED) ? L"e" : L"-") +
             ((s & TBSTATE_CHECKED) ? L"c" : L"-") + ((s & TBSTATE_INDETERMINATE) ? L"i" : L"-") + L" ";
    }
    return out;
  }
  CWnd frame;
  CHandler handler;
  CToolBarCtrl mine, other;
};

TEST_F(CmdUi, TheHostsIdlePassAsksTheCommandTargetOfEachToolbar) {
  ASSERT_NE(acedGetAcadWinApp(), nullptr);
  acedGetAcadWinApp()->OnIdle(0);
  // 104 has no handler; 105's handler routes on to the base's, which greys it.
  EXPECT_EQ(States(mine), L"101:e-- 102:ec- 103:e-i 104:-c- 105:-c- ");
  EXPECT_EQ(States(other), L"101:-c- 102:-c- 103:-c- 104:-c- 105:-c- ");
  // The toolbar's command target is unchanged by the pass.
  HWND target = reinterpret_cast<HWND>(mine.SendMessage(TB_SETPARENT, 0, 0));
  EXPECT_EQ(target, handler.m_hWnd);
  mine.SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(target), 0);
}

TEST_F(CmdUi, OneToolbarAtATimeAndTheReportShowsTheNewStates) {
  EXPECT_EQ(tvx_update_toolbar_cmdui(other.m_hWnd), 0);
  EXPECT_EQ(tvx_update_toolbar_cmdui(handler.m_hWnd), 0);  // not a toolbar
  EXPECT_EQ(tvx_update_toolbar_cmdui(mine.m_hWnd), 4);
  std::wstring report;
  for (const std::wstring& line : tvx_ui_inspect(mine.m_hWnd)) report += line + L"\n";
  EXPECT_NE(report.find(L"button 103 indeterminate\n"), std::wstring::npos) << report;
  EXPECT_NE(report.find(L"button 102 checked\n"), std::wstring::npos) << report;
  EXPECT_NE(report.find(L"button 104 checked disabled\n"), std::wstring::npos) << report;
}

}  // namespace

namespace {

// Buttons whose images came as one bitmap strip are painted from their part of the strip.
TEST(ToolbarStrip, ButtonsPaintTheirImageOfTheStrip) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, L"AfxWnd140u", L"strip frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 50), nullptr, 0));
  CToolBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 0, 200, 30), &frame, 1));
  bar.SetBitmapSize(CSize(16, 16));
  // Two images: the first red, the second blue.
  std::vector<DWORD> pixels(32 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) pixels[static_cast<size_t>(y) * 32 + x] = x < 16 ? 0xFF0000 : 0x0000FF;
  CBitmap strip;
  ASSERT_TRUE(strip.CreateBitmap(32, 16, 1, 32, pixels.data()));
  ASSERT_EQ(bar.AddBitmap(2, &strip), 0);
  TBBUTTON b[2]{};
  for (int i = 0; i < 2; ++i) {
    b[i].iBitmap = 1 - i;
    b[i].idCommand = 10 + i;
    b[i].fsState = TBSTATE_ENABLED;
  }
  ASSERT_TRUE(bar.AddButtons(2, b));
  bar.Invalidate();
  UpdateWindow(bar.m_hWnd);
  std::vector<RECT> sources;
  for (const TvxGdiOp& op : tvx_window_paint_ops(bar.m_hWnd))
    if (op.kind == "BitBlt") sources.push_back(op.src);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].left, 16);  // the first button shows the second image
  EXPECT_EQ(sources[1].left, 0);
  frame.DestroyWindow();
}

}  // namespace
