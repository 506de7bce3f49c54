// The `target` event verb: a top-level window by its title, else a child window so titled, so that
// a panel inside the frame can be addressed when another panel holds controls of the same ids.
#include <gtest/gtest.h>

#include "host.h"

namespace {

TEST(UiTarget, AChildWindowByItsTitleWhenNoTopLevelWindowHasIt) {
  tvx_ui_clear_events();
  CWnd frame, first, second;
  ASSERT_TRUE(frame.CreateEx(0, L"AfxWnd140u", L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  ASSERT_TRUE(first.CreateEx(0, L"AfxWnd140u", L"coordinates", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                             &frame, 1));
  ASSERT_TRUE(second.CreateEx(0, L"AfxWnd140u", L"command panel", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200),
                              &frame, 2));
  CEdit inFirst, inSecond;
  ASSERT_TRUE(inFirst.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 12), &first, 4103));
  ASSERT_TRUE(inSecond.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 12), &second, 4103));

  ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"command panel"}));
  ASSERT_TRUE(tvx_ui_dispatch(L"set", {L"4103", L"20"}));
  CString a, b;
  inFirst.GetWindowText(a);
  inSecond.GetWindowText(b);
  EXPECT_EQ(a, L"");
  EXPECT_EQ(b, L"20");
  EXPECT_FALSE(tvx_ui_dispatch(L"target", {L"no such window"}));
  frame.DestroyWindow();
}

}  // namespace

namespace {

// Without a modal dialog, a control number shown by two windows at once (two dialog bars in the
// frame) is refused, naming both; shown by one, it needs no target; `target` chooses.
TEST(UiTarget, AControlNumberShownInTwoWindowsIsRefusedUntilATargetChoosesOne) {
  tvx_ui_clear_events();
  CWnd frame, first, second;
  ASSERT_TRUE(frame.CreateEx(0, L"AfxWnd140u", L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  ASSERT_TRUE(first.CreateEx(0, L"#32770", L"Tolvexｺﾏﾝﾄﾞ", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 1));
  ASSERT_TRUE(second.CreateEx(0, L"#32770", L"TvxCmdLine", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &frame, 2));
  CEdit inFirst, inSecond;
  ASSERT_TRUE(inFirst.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 12), &first, 4103));
  ASSERT_TRUE(inSecond.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 12), &second, 4103));
  auto text = [](CEdit& e) {
    CString s;
    e.GetWindowText(s);
    return std::wstring(s.GetString());
  };

  tvx_transcript_clear();
  EXPECT_FALSE(tvx_ui_dispatch(L"set", {L"4103", L"10"}));
  std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"\"Tolvexｺﾏﾝﾄﾞ\""), std::wstring::npos) << tvx_to_utf8(t);
  EXPECT_NE(t.find(L"\"TvxCmdLine\""), std::wstring::npos) << tvx_to_utf8(t);
  EXPECT_NE(t.find(L">> target \"<caption>\""), std::wstring::npos) << tvx_to_utf8(t);
  EXPECT_EQ(text(inFirst), L"");
  EXPECT_EQ(text(inSecond), L"");

  // A control found in one shown window needs no target.
  second.ShowWindow(SW_HIDE);
  EXPECT_TRUE(tvx_ui_dispatch(L"set", {L"4103", L"20"}));
  EXPECT_EQ(text(inFirst), L"20");
  second.ShowWindow(SW_SHOW);

  ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"TvxCmdLine"}));
  EXPECT_TRUE(tvx_ui_dispatch(L"set", {L"4103", L"30"}));
  EXPECT_EQ(text(inSecond), L"30");
  EXPECT_EQ(text(inFirst), L"20");
  frame.DestroyWindow();
}

}  // namespace

namespace {

// A window of a modal dialog's own, chosen as target while that dialog runs, wins over the dialog
// until it is hidden; one chosen before the dialog opened, or one the dialog does not own, does not.
TEST(UiTarget, ATargetTheModalDialogOwnsTakesItsEventsWhenChosenDuringIt) {
  tvx_ui_clear_events();
  CWnd tool, panel;
  CEdit inTool, inPanel;
  ASSERT_TRUE(panel.CreateEx(0, L"#32770", L"panel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  ASSERT_TRUE(inPanel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 12), &panel, 4103));
  ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"panel"}));
  TvxDlgTemplate t;
  t.caption = L"modal";
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.items = {{4103, L"Edit", L"", ES_AUTOHSCROLL, 7, 7, 50, 12}};
  for (const wchar_t* line : {L">> set 4103 modal1", L">> maketool", L">> target panel", L">> set 4103 modal2",
                              L">> target tool", L">> set 4103 tool1", L">> hidetool", L">> set 4103 modal3",
                              L">> ok"})
    tvx_ui_queue_event(line);
  // Stand-ins for the dialog opening its tool window and the tool hiding itself between two events.
  CString toolText;
  tvx_set_ui_refused_hook([&](const std::wstring& line) {
    if (line.find(L"maketool") != std::wstring::npos) {
      ASSERT_TRUE(tool.CreateEx(0, L"#32770", L"tool", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100),
                                CWnd::FromHandle(tvx_current_modal_dialog()), 0));
      ASSERT_TRUE(inTool.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 12), &tool, 4103));
    }
    if (line.find(L"hidetool") != std::wstring::npos) {
      inTool.GetWindowText(toolText);  // the tool goes with its dialog
      tool.ShowWindow(SW_HIDE);
    }
  });
  // The texts the modal dialog's edit took, in order.
  struct Keep : CDialog {
    std::vector<std::wstring> texts;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
      if (LOWORD(wParam) == 4103 && HIWORD(wParam) == EN_CHANGE) {
        CString s;
        GetDlgItemText(4103, s);
        texts.push_back(s.GetString());
      }
      return CDialog::OnCommand(wParam, lParam);
    }
  } keep;
  keep.SetTemplate(t);
  EXPECT_EQ(keep.DoModal(), IDOK);
  tvx_set_ui_refused_hook(nullptr);
  CString panelText;
  inPanel.GetWindowText(panelText);
  EXPECT_EQ(toolText, L"tool1");
  EXPECT_EQ(panelText, L"");
  EXPECT_EQ(keep.texts, (std::vector<std::wstring>{L"modal1", L"modal2", L"modal3"}));
  panel.DestroyWindow();
}

}  // namespace
