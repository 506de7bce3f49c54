// The window directives: a toolbar button pressed by command id, the pointer at client coordinates
// of a named window, the report of a window tree and its extension, the PNG of a window. Their
// mouse messages pass the modules' window-message filters.
#include <gtest/gtest.h>

#include <fstream>

#include "host.h"
#include "mfc/ui_windows.h"
#include "test_support.h"

namespace {

// Mouse messages: WM_MOUSEMOVE (0x200) to WM_MOUSEWHEEL (0x20A).
std::vector<MSG> g_seen;
bool SeeMouse(MSG* msg) {
  if (msg->message >= 0x0200 && msg->message <= 0x020A) g_seen.push_back(*msg);
  return false;
}

// A frame holding a panel window with a toolbar (five buttons, a separator, three buttons in rows
// of four), a status bar and a plain child that logs its mouse messages.
class Logger : public CWnd {
 public:
  std::vector<std::pair<UINT, CPoint>> mouse;
  std::vector<UINT> commands;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg >= 0x0200 && msg <= 0x020A) mouse.emplace_back(msg, CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
    if (msg == WM_COMMAND) commands.push_back(LOWORD(w));
    return CWnd::WindowProc(msg, w, l);
  }
};

class UiWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_transcript_clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"TvxTestPanel";
    RegisterClassW(&wc);
    ASSERT_TRUE(frame.CreateEx(0, L"AfxWnd140u", L"test frame", WS_POPUP | WS_VISIBLE, CRect(100, 50, 500, 350),
                               nullptr, 0));
    ASSERT_TRUE(panel.CreateEx(0, L"TvxTestPanel", L"panel", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110),
                               &frame, 7));
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 0, 200, 80), &panel, 32001));
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < 9; ++i) {
      TBBUTTON b{};
      b.idCommand = i == 5 ? 0 : 2101 + (i < 5 ? i : i - 1);
      b.fsStyle = static_cast<BYTE>(i == 5 ? TBSTYLE_SEP : (i == 0 ? TBSTYLE_CHECK : TBSTYLE_BUTTON));
      b.fsState = static_cast<BYTE>(TBSTATE_ENABLED | (i == 3 || i == 5 ? TBSTATE_WRAP : 0));
      buttons.push_back(b);
    }
    ASSERT_TRUE(bar.AddButtons(static_cast<int>(buttons.size()), buttons.data()));
    bar.EnableButton(2108, FALSE);
    ASSERT_TRUE(status.CreateEx(0, L"msctls_statusbar32", L"", WS_CHILD | WS_VISIBLE, CRect(0, 280, 400, 300),
                                &frame, 59393));
    status.SendMessage(SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"ready"));
    ASSERT_TRUE(acedRegisterFilterWinMsg(&SeeMouse));
    g_seen.clear();
  }
  void TearDown() override {
    acedRemoveFilterWinMsg(&SeeMouse);
    frame.DestroyWindow();
  }
  std::vector<std::wstring> InspectLines() {
    std::vector<std::wstring> lines;
    std::wstring t = tvx_transcript();
    for (size_t at = t.find(L"[UI] inspect: "); at != std::wstring::npos; at = t.find(L"[UI] inspect: ", at + 1))
      lines.push_back(t.substr(at + 14, t.find(L'\n', at) - at - 14));
    return lines;
  }
  CWnd frame, status;
  Logger panel;
  CToolBarCtrl bar;
};

TEST_F(UiWindows, TbpressClicksTheButtonOfThatIdThroughTheFilters) {
  EXPECT_TRUE(tvx_ui_dispatch(L"tbpress", {L"test frame", L"2101"}));
  EXPECT_TRUE(tvx_ui_dispatch(L"tbpress", {L"panel", L"2107"}));
  EXPECT_EQ(panel.commands, (std::vector<UINT>{2101, 2107}));
  EXPECT_TRUE(bar.IsButtonChecked(2101));
  // The button's own rectangle got the click, after the filters saw it.
  RECT r{};
  bar.GetItemRect(bar.CommandToIndex(2107), &r);
  ASSERT_GE(g_seen.size(), 3u);
  EXPECT_EQ(g_seen.back().hwnd, bar.m_hWnd);
  EXPECT_EQ(g_seen.back().message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(GET_X_LPARAM(g_seen.back().lParam), (r.left + r.right) / 2);
  EXPECT_EQ(GET_Y_LPARAM(g_seen.back().lParam), (r.top + r.bottom) / 2);

  struct Refused {
    std::vector<std::wstring> args;
  } refused[] = {{{L"test frame", L"2108"}},  // disabled
                 {{L"test frame", L"2199"}},  // no such button
                 {{L"no window", L"2101"}},
                 {{L"test frame", L"x"}},
                 {{L"test frame"}}};
  for (const Refused& c : refused) EXPECT_FALSE(tvx_ui_dispatch(L"tbpress", c.args)) << c.args[0];
  EXPECT_EQ(panel.commands.size(), 2u);
}

TEST_F(UiWindows, MouseGoesToTheWindowUnderTheClientPoint) {
  struct Case {
    std::wstring how, window, at;
    std::vector<UINT> messages;
    CPoint client;  // in the panel
  } cases[] = {
      {L"move", L"test frame", L"60,90", {WM_MOUSEMOVE}, CPoint(50, 80)},
      {L"left", L"panel", L"150,95", {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}, CPoint(150, 95)},
      {L"right", L"TvxTestPanel", L"5,85", {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}, CPoint(5, 85)},
  };
  for (const Case& c : cases) {
    panel.mouse.clear();
    g_seen.clear();
    ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {c.how, c.window, c.at})) << c.how;
    ASSERT_EQ(panel.mouse.size(), c.messages.size()) << c.how;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(panel.mouse[i].first, c.messages[i]) << c.how;
      EXPECT_EQ(panel.mouse[i].second, c.client) << c.how;
    }
    EXPECT_EQ(g_seen.size(), c.messages.size()) << c.how;
  }
  // Over the toolbar the toolbar gets it (a click on its first button).
  ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {L"left", L"panel", L"10,10"}));
  EXPECT_EQ(panel.commands, (std::vector<UINT>{2101}));
  for (auto bad : {std::vector<std::wstring>{L"middle", L"panel", L"1,1"}, {L"left", L"panel", L"1"},
                   {L"left", L"nowhere", L"1,1"}, {L"left", L"panel"}})
    EXPECT_FALSE(tvx_ui_dispatch(L"mouse", bad)) << bad[0];
}

// A label without SS_NOTIFY answers HTTRANSPARENT and a layered window with WS_EX_TRANSPARENT
// lets the point through: the panel below gets the messages, as WindowFromPoint says.
TEST_F(UiWindows, MousePassesThroughTransparentWindows) {
  CStatic label, notifying;
  ASSERT_TRUE(label.Create(L"name", WS_CHILD | WS_VISIBLE, CRect(100, 80, 190, 100), &panel, 40));
  ASSERT_TRUE(notifying.Create(L"n", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(100, 40, 190, 60), &panel, 41));
  CWnd veil;
  ASSERT_TRUE(veil.CreateEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST, L"TvxTestPanel", L"veil",
                            WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
  // Every pointer verb, addressed to the panel or to the label itself, reaches the panel.
  struct Case {
    std::wstring how, window, at;
    size_t messages;
  } cases[] = {
      {L"left", L"panel", L"110,90", 3}, {L"dblclick", L"panel", L"110,90", 4},
      {L"dblclick", L"name", L"10,10", 4}, {L"mdblclick", L"name", L"10,10", 4},
      {L"down", L"name", L"10,10", 2}, {L"move", L"name", L"10,10", 1},
  };
  for (const Case& c : cases) {
    panel.mouse.clear();
    ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {c.how, c.window, c.at})) << c.how << " " << c.window;
    ASSERT_EQ(panel.mouse.size(), c.messages) << c.how << " " << c.window;
    EXPECT_EQ(panel.mouse.back().second, CPoint(110, 90)) << c.how << " " << c.window;
  }
  ReleaseCapture();
  // Other top-level windows of the process may lie above the frame: only the veil and the label
  // are known never to be the answer.
  for (POINT at : {POINT{220, 150}, POINT{220, 110}}) {
    EXPECT_NE(::WindowFromPoint(at), veil.m_hWnd);
    EXPECT_NE(::WindowFromPoint(at), label.m_hWnd);
  }
  panel.mouse.clear();
  ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {L"left", L"panel", L"110,50"}));
  EXPECT_TRUE(panel.mouse.empty());  // the notifying label took it
  veil.DestroyWindow();
}

TEST_F(UiWindows, PressReleaseDoubleClickAndHeldKeys) {
  struct Case {
    std::wstring how;
    std::vector<UINT> messages;
  } cases[] = {
      {L"down", {WM_MOUSEMOVE, WM_LBUTTONDOWN}},
      {L"drag", {WM_MOUSEMOVE}},
      {L"up", {WM_MOUSEMOVE, WM_LBUTTONUP}},
      {L"dblclick", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    panel.mouse.clear();
    ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {c.how, L"panel", L"150,95"})) << c.how;
    ASSERT_EQ(panel.mouse.size(), c.messages.size()) << c.how;
    for (size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(panel.mouse[i].first, c.messages[i]) << c.how;
  }
  // With the capture, the release goes to the capturing window wherever the point is.
  panel.SetCapture();
  panel.mouse.clear();
  ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {L"up", L"test frame", L"5,5"}));
  ASSERT_EQ(panel.mouse.size(), 2u);
  EXPECT_EQ(panel.mouse[1].second, CPoint(-5, -5));
  ReleaseCapture();

  ASSERT_TRUE(tvx_ui_dispatch(L"key", {L"down", L"ctrl"}));
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  ASSERT_TRUE(tvx_ui_dispatch(L"key", {L"up", L"CTRL"}));
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  EXPECT_FALSE(tvx_ui_dispatch(L"key", {L"down", L"nosuchkey"}));
}

TEST_F(UiWindows, InspectReportsTheTreeButtonsRowsAndStatusText) {
  bar.CheckButton(2103, TRUE);
  bar.SendMessage(TB_INDETERMINATE, 2104, TRUE);
  ASSERT_TRUE(tvx_ui_dispatch(L"inspect", {L"test frame"}));
  std::vector<std::wstring> lines = InspectLines();
  std::vector<std::wstring> want = {
      L"AfxWnd140u \"test frame\" id 0 visible 100,50,500,350",
      L"  TvxTestPanel \"panel\" id 7 visible 110,60,310,160",
      L"    ToolbarWindow32 \"\" id 32001 visible 110,60,310,140",
      L"      button 2101",
      L"      button 2102",
      L"      button 2103 checked",
      L"      button 2104 indeterminate wrap",
      L"      button 2105",
      L"      separator wrap",
      L"      button 2106",
      L"      button 2107",
      L"      button 2108 disabled",
      L"      rows 4 1 3",
      L"  msctls_statusbar32 \"ready\" id 59393 visible 100,330,500,350",
      L"    pane 0 \"ready\"",
  };
  EXPECT_EQ(lines, want);

  // Another layer adds its facts per window, until it leaves.
  int key = tvx_ui_add_reporter([](HWND h, std::vector<std::wstring>& out) {
    if (GetDlgCtrlID(h) == 7) out.push_back(L"extra fact");
  });
  std::vector<std::wstring> report = tvx_ui_inspect(tvx_ui_find_window(L"panel"));
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report[1], L"  extra fact");
  tvx_ui_remove_reporter(key);
  EXPECT_EQ(tvx_ui_inspect(panel.m_hWnd).size(), 12u);
  EXPECT_FALSE(tvx_ui_dispatch(L"inspect", {L"no such window"}));
}

TEST_F(UiWindows, SnapshotWritesAPngOfTheWindow) {
  std::string path = tvxtest::SandboxDir() + "/panel.png";
  ASSERT_TRUE(tvx_ui_dispatch(L"snapshot", {L"panel", tvx_from_utf8(path)}));
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_FALSE(tvx_ui_dispatch(L"snapshot", {L"nowhere", tvx_from_utf8(path)}));
  EXPECT_FALSE(tvx_ui_dispatch(L"snapshot", {L"panel"}));
}

// The wheel with its delta (screen coordinates in the message, as the host sends it) and the
// middle button's press, release and double click, at client points of the named window.
TEST_F(UiWindows, WheelAndMiddleButtonAtAClientPoint) {
  ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {L"wheel", L"panel", L"150,95", L"-120"}));
  ASSERT_EQ(panel.mouse.size(), 1u);
  EXPECT_EQ(panel.mouse[0].first, static_cast<UINT>(WM_MOUSEWHEEL));
  POINT screen{150, 95};
  ClientToScreen(panel.m_hWnd, &screen);
  EXPECT_EQ(panel.mouse[0].second, CPoint(screen));
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(static_cast<short>(HIWORD(g_seen[0].wParam)), -120);
  const struct {
    const wchar_t* how;
    std::vector<UINT> messages;
  } cases[] = {{L"mdown", {WM_MOUSEMOVE, WM_MBUTTONDOWN}},
               {L"mup", {WM_MOUSEMOVE, WM_MBUTTONUP}},
               {L"mdblclick", {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP}}};
  for (const auto& c : cases) {
    panel.mouse.clear();
    ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {c.how, L"panel", L"150,95"})) << tvx_to_utf8(c.how);
    std::vector<UINT> got;
    for (const auto& m : panel.mouse) got.push_back(m.first);
    EXPECT_EQ(got, c.messages) << tvx_to_utf8(c.how);
    EXPECT_EQ(panel.mouse.back().second, CPoint(150, 95));
  }
  EXPECT_FALSE(tvx_ui_dispatch(L"mouse", {L"wheel", L"panel", L"1,1", L"x"}));
  EXPECT_FALSE(tvx_ui_dispatch(L"mouse", {L"wheel", L"no window", L"1,1", L"120"}));
}

// A label without SS_NOTIFY lets the pointer through to the window it lies on, also at points
// beyond its own rectangle; with SS_NOTIFY the label takes the click itself.
TEST_F(UiWindows, ALabelPassesThePointerToTheWindowBelow) {
  CWnd plain, notify;
  // Below the panel's toolbar.
  ASSERT_TRUE(plain.CreateEx(0, L"Static", L" A", WS_CHILD | WS_VISIBLE, CRect(1, 82, 101, 90), &panel, 41));
  ASSERT_TRUE(notify.CreateEx(0, L"Static", L" N", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(120, 82, 190, 90), &panel,
                              42));
  const struct {
    const wchar_t* at;
    CPoint panelPoint;
  } cases[] = {{L"5,5", CPoint(6, 87)}, {L"100,10", CPoint(101, 92)}};
  for (const auto& c : cases) {
    panel.mouse.clear();
    ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {L"left", L" A", c.at})) << tvx_to_utf8(c.at);
    ASSERT_EQ(panel.mouse.size(), 3u) << tvx_to_utf8(c.at);
    EXPECT_EQ(panel.mouse[1].first, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(panel.mouse[1].second, c.panelPoint) << tvx_to_utf8(c.at);
  }
  panel.mouse.clear();
  g_seen.clear();
  ASSERT_TRUE(tvx_ui_dispatch(L"mouse", {L"left", L" N", L"5,5"}));
  EXPECT_TRUE(panel.mouse.empty());
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back().hwnd, notify.m_hWnd);
}

// Choosing a menu bar item opens its pop-up first, as a user does: the window sets the items'
// states there, and an item it greys cannot be chosen.
class MenuOwner : public CWnd {
 public:
  bool allow = false;
  std::vector<UINT> commands;
  std::vector<UINT> opened;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_INITMENUPOPUP) {
      opened.push_back(LOWORD(l));
      EnableMenuItem(reinterpret_cast<HMENU>(w), 502, MF_BYCOMMAND | (allow ? MF_ENABLED : MF_GRAYED));
    }
    if (msg == WM_COMMAND) commands.push_back(LOWORD(w));
    return CWnd::WindowProc(msg, w, l);
  }
};

TEST(UiMenuChoice, ThePopUpIsOpenedBeforeTheItemsStateCounts) {
  MenuOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, L"AfxWnd140u", L"menu owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  HMENU bar = CreateMenu(), file = CreatePopupMenu(), edit = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 501, L"Open");
  AppendMenuW(edit, MF_STRING, 502, L"Paste");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"Edit");
  ::SetMenu(owner.m_hWnd, bar);
  ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"menu owner"}));
  EXPECT_FALSE(tvx_ui_dispatch(L"menu", {L"502"}));
  owner.allow = true;
  EXPECT_TRUE(tvx_ui_dispatch(L"menu", {L"Paste"}));
  EXPECT_TRUE(tvx_ui_dispatch(L"menu", {L"501"}));
  EXPECT_EQ(owner.opened, (std::vector<UINT>{1, 1, 0}));
  EXPECT_EQ(owner.commands, (std::vector<UINT>{502, 501}));
  owner.DestroyWindow();
}

}  // namespace
