// The host toolbar manager and -TOOLBAR: toolbar windows as GUI modules search them (by title and
// class), their dock side read from the enclosing dock bar's alignment bits, widths that follow the
// items, and the command's token forms.
#include "hostcmds_fixture.h"
#include "mfc/mfc.h"

using hctest::HostCmdTest;

namespace {

std::wstring ClassOf(HWND h) {
  wchar_t buf[256] = L"";
  GetClassNameW(h, buf, 256);
  return buf;
}
std::wstring TitleOf(HWND h) {
  wchar_t buf[256] = L"";
  GetWindowTextW(h, buf, 256);
  return buf;
}

// A GUI module's search: a floating toolbar is a top-level window with the title whose first child is
// of class "AfxWnd140u"; a docked one is found depth-first below the main frame by title and class.
HWND FindToolbarWindow(const std::wstring& title) {
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
    HWND child = GetWindow(h, GW_CHILD);
    if (TitleOf(h) == title && child && ClassOf(child) == L"AfxWnd140u") return h;
  }
  std::vector<HWND> stack{GetWindow(adsw_acadMainWnd(), GW_CHILD)};
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    if (!h) continue;
    if (TitleOf(h) == title && ClassOf(h) == L"AfxWnd140u") return h;
    stack.push_back(GetWindow(h, GW_HWNDNEXT));
    stack.push_back(GetWindow(h, GW_CHILD));
  }
  return nullptr;
}

// The dock side a GUI module reads: the first "AfxControlBar" among the container's parent and the
// two windows above it, by its alignment bits; "F" when there is none.
std::string DockSideOf(HWND container) {
  HWND h = GetParent(container);
  for (int i = 0; i < 3 && h; ++i, h = GetParent(h)) {
    if (ClassOf(h) != L"AfxControlBar") continue;
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    if (style & CBRS_ALIGN_LEFT) return "L";
    if (style & CBRS_ALIGN_RIGHT) return "R";
    if (style & CBRS_ALIGN_TOP) return "T";
    if (style & CBRS_ALIGN_BOTTOM) return "B";
  }
  return "F";
}

SIZE ClientSize(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return {r.right - r.left, r.bottom - r.top};
}

TvxToolbarItem Button(const wchar_t* name) {
  TvxToolbarItem it;
  it.name = name;
  it.macro = L" ";
  it.smallBitmap = it.largeBitmap = L"tb_spc.bmp";
  return it;
}
TvxToolbarItem Separator() {
  TvxToolbarItem it;
  it.separator = true;
  return it;
}

class ToolbarTest : public HostCmdTest {
 protected:
  void SetUp() override {
    HostCmdTest::SetUp();
    tvx_toolbars_reset();
  }
  void TearDown() override { tvx_toolbars_reset(); }
};

}  // namespace

TEST_F(ToolbarTest, ToolbarsAreNamedPerMenuGroup) {
  int a = tvx_toolbar_create(L"作図補助", L"TX_TB");
  ASSERT_NE(a, 0);
  EXPECT_EQ(tvx_toolbar_create(L"作図補助", L"tx_tb"), 0);  // one name per group, without case
  int b = tvx_toolbar_create(L"作図補助");
  ASSERT_NE(b, 0);
  EXPECT_EQ(tvx_toolbar_info(b).group, L"ACAD");
  EXPECT_EQ(tvx_toolbar_find(L"作図補助"), a);  // any group: the first made
  EXPECT_EQ(tvx_toolbar_find(L"作図補助", L"ACAD"), b);
  EXPECT_EQ(tvx_toolbar_create(L""), 0);
  int c = tvx_toolbar_create(L"Tvx2002_0");
  EXPECT_EQ(tvx_toolbar_find(L"TVX2002_0"), c);
  EXPECT_EQ(tvx_toolbars(L"acad"), (std::vector<int>{b, c}));
  EXPECT_EQ(tvx_toolbar_groups(), (std::vector<std::wstring>{L"TX_TB", L"ACAD"}));
  EXPECT_TRUE(tvx_toolbar_delete(a));
  EXPECT_FALSE(tvx_toolbar_delete(a));
  EXPECT_EQ(tvx_toolbar_find(L"作図補助"), b);
  EXPECT_FALSE(tvx_toolbar_info(a).id);
}

TEST_F(ToolbarTest, WindowsExistWhileShownWithTheHostClasses) {
  int id = tvx_toolbar_create(L"尺度");
  EXPECT_FALSE(tvx_toolbar_info(id).visible);
  EXPECT_EQ(FindToolbarWindow(L"尺度"), nullptr);
  ASSERT_TRUE(tvx_toolbar_show(id, true));
  HWND w = FindToolbarWindow(L"尺度");
  ASSERT_EQ(w, tvx_toolbar_window(id));
  EXPECT_EQ(ClassOf(GetParent(w)), L"AfxControlBar");
  HWND container = GetWindow(w, GW_CHILD);
  EXPECT_EQ(container, tvx_toolbar_container(id));
  EXPECT_EQ(DockSideOf(container), "T");
  EXPECT_TRUE(IsWindowVisible(w));

  // Hiding destroys the windows (and what a module put into the container); showing makes new ones.
  HWND overlay = CreateWindowExW(0, L"ToolbarWindow32", L"尺度", WS_CHILD | WS_VISIBLE, 0, 0, 50, 22,
                                 container, nullptr, nullptr, nullptr);
  ASSERT_TRUE(tvx_toolbar_show(id, false));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(IsWindow(overlay));
  EXPECT_EQ(FindToolbarWindow(L"尺度"), nullptr);
  ASSERT_TRUE(tvx_toolbar_show(id, true));
  EXPECT_NE(FindToolbarWindow(L"尺度"), nullptr);
  EXPECT_EQ(DockSideOf(tvx_toolbar_container(id)), "T");

  // WM_CLOSE, as a GUI module sends it to hide a toolbar, closes it.
  SendMessageW(FindToolbarWindow(L"尺度"), WM_CLOSE, 0, 0);
  EXPECT_FALSE(tvx_toolbar_info(id).visible);
  EXPECT_EQ(FindToolbarWindow(L"尺度"), nullptr);
}

TEST_F(ToolbarTest, ContainerWidthFollowsTheItems) {
  int id = tvx_toolbar_create(L"線種");
  ASSERT_TRUE(tvx_toolbar_show(id, true));
  HWND container = tvx_toolbar_container(id);
  EXPECT_EQ(ClientSize(container).cx, 0);
  // Spacers are added until the container is at least as wide as an overlay of 100 pixels.
  int spacers = 0;
  while (ClientSize(container).cx < 100 && spacers < 100)
    tvx_toolbar_add_item(id, -1, Button((L"dmy" + std::to_wstring(++spacers)).c_str()));
  EXPECT_EQ(spacers, 5);
  EXPECT_EQ(ClientSize(container).cx, 110);
  ASSERT_TRUE(tvx_toolbar_add_item(id, 1, Separator()));
  EXPECT_EQ(ClientSize(container).cx, 116);
  EXPECT_EQ(tvx_toolbar_info(id).items[1].separator, true);
  EXPECT_EQ(tvx_toolbar_info(id).items[2].name, L"dmy2");
  ASSERT_TRUE(tvx_toolbar_delete_item(id, 5));
  EXPECT_FALSE(tvx_toolbar_delete_item(id, 5));
  EXPECT_EQ(ClientSize(container).cx, 94);
  EXPECT_EQ(tvx_toolbar_length(id), 94);
  tvx_toolbars_set_large_buttons(true);
  EXPECT_EQ(ClientSize(container).cx, 4 * 44 + 6);
  tvx_toolbars_set_large_buttons(false);
  TvxToolbarItem wide = Button(L"combo");
  wide.width = 120;
  ASSERT_TRUE(tvx_toolbar_set_item(id, 0, wide));
  EXPECT_EQ(ClientSize(container).cx, 94 - 22 + 120);
  ASSERT_TRUE(tvx_toolbar_delete_item(id, 0));
  // Docked at a side the items run down the bar.
  ASSERT_TRUE(tvx_toolbar_dock(id, TvxToolbarDock::kLeft));
  EXPECT_EQ(ClientSize(container).cy, 72);
  EXPECT_EQ(DockSideOf(container), "L");
}

TEST_F(ToolbarTest, DockingKeepsTheContainerAndItsContents) {
  int id = tvx_toolbar_create(L"Tvx2002_0");
  tvx_toolbar_add_item(id, 0, Button(L"a"));
  ASSERT_TRUE(tvx_toolbar_show(id, true));
  HWND container = tvx_toolbar_container(id);
  HWND tabBar = CreateWindowExW(0, L"#32770", L"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, container, nullptr,
                                nullptr, nullptr);
  const std::vector<std::pair<TvxToolbarDock, std::string>> sides = {{TvxToolbarDock::kBottom, "B"},
                                                                     {TvxToolbarDock::kRight, "R"},
                                                                     {TvxToolbarDock::kLeft, "L"},
                                                                     {TvxToolbarDock::kTop, "T"},
                                                                     {TvxToolbarDock::kFloating, "F"}};
  for (const auto& [side, letter] : sides) {
    SCOPED_TRACE(letter);
    ASSERT_TRUE(tvx_toolbar_dock(id, side));
    EXPECT_EQ(tvx_toolbar_container(id), container);
    EXPECT_EQ(GetParent(tabBar), container);
    EXPECT_EQ(DockSideOf(container), letter);
    EXPECT_EQ(FindToolbarWindow(L"Tvx2002_0"),
              side == TvxToolbarDock::kFloating ? tvx_toolbar_frame(id) : tvx_toolbar_window(id));
    EXPECT_EQ(tvx_toolbar_info(id).dock, side);
  }
  // Floating at a position: the frame's client area holds the toolbar.
  ASSERT_TRUE(tvx_toolbar_float(id, 200, 300, 2));
  RECT r{};
  GetWindowRect(tvx_toolbar_frame(id), &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(tvx_toolbar_info(id).rows, 2);
  // The host's double click on the bar docks a floating toolbar at its last side and floats a docked one.
  SendMessageW(container, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 8));
  EXPECT_EQ(DockSideOf(container), "T");
  SendMessageW(container, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 8));
  EXPECT_EQ(DockSideOf(container), "F");
  EXPECT_TRUE(IsWindow(tabBar));
  // Closing the floating frame closes the toolbar.
  SendMessageW(tvx_toolbar_frame(id), WM_CLOSE, 0, 0);
  EXPECT_FALSE(tvx_toolbar_info(id).visible);
  EXPECT_FALSE(IsWindow(tabBar));
  EXPECT_EQ(FindToolbarWindow(L"Tvx2002_0"), nullptr);
}

// The token forms modules send and type: show (creating the toolbar when missing), dock, float, hide.
TEST_F(ToolbarTest, ToolbarCommandShowsDocksFloatsAndHides) {
  struct Step {
    const char* name;
    std::wstring script;  // typed
    bool visible;
    std::string side;               // of the container; "" when closed
    const char* message = nullptr;  // expected in the transcript
  };
  // The toolbar window is missing: a module sends the name and an empty answer (show).
  ASSERT_EQ(acedCommandS(RTSTR, L"-TOOLBAR", RTSTR, L"Tvx2002_0", RTSTR, L"", RTNONE), RTNORM);
  int id = tvx_toolbar_find(L"Tvx2002_0");
  ASSERT_NE(id, 0);
  EXPECT_EQ(tvx_toolbar_info(id).name, L"Tvx2002_0");
  EXPECT_NE(FindToolbarWindow(L"Tvx2002_0"), nullptr);
  const std::vector<Step> steps = {
      {"left", L"-TOOLBAR\nTVX2002_0\nL\n\n", true, "L"},
      {"bottom", L"-TOOLBAR\nTVX2002_0\nB\n\n", true, "B"},
      {"right", L"-TOOLBAR\nTVX2002_0\nR\n\n", true, "R"},
      {"top", L"-TOOLBAR\nTVX2002_0\nT\n\n", true, "T"},
      {"hide", L"-TOOLBAR\nTvx2002_0\nH\n", false, ""},
      {"Enter shows", L"-TOOLBAR\nTvx2002_0\n\n", true, "T"},
      {"float at a position with rows", L"-TOOLBAR\nTvx2002_0\nF\n300,200\n2\n", true, "F"},
      {"a bad position is asked again", L"-TOOLBAR\nTvx2002_0\nB\nxyz\n\n", true, "B",
       "点またはオプション キーワードが必要です。"},
      {"Esc changes nothing", L"-TOOLBAR\nTvx2002_0\n>> esc\n", true, "B"},
      {"all hidden", L"-TOOLBAR\nALL\nH\n", false, ""},
      {"all shown", L"-TOOLBAR\nall\n\n", true, "B"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    tvx_transcript_clear();
    Run(s.script);
    if (s.message) {
      EXPECT_NE(Transcript().find(s.message), std::string::npos) << Transcript();
    }
    EXPECT_EQ(tvx_toolbar_find(L"Tvx2002_0"), id);
    EXPECT_EQ(tvx_toolbar_info(id).visible, s.visible) << Transcript();
    HWND container = tvx_toolbar_container(id);
    EXPECT_EQ(container ? DockSideOf(container) : "", s.side) << Transcript();
  }
  RECT r{};
  Run(L"-TOOLBAR\nTvx2002_0\nF\n300,200\n2\n");
  GetWindowRect(tvx_toolbar_frame(id), &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(tvx_toolbar_info(id).rows, 2);
  // The command name alone, the rest from the stream; a host toolbar name.
  tvx_events_clear();
  tvx_events_push(L"作図補助\n\n");
  ASSERT_EQ(acedCommandS(RTSTR, L"._-TOOLBAR", RTNONE), RTNORM);
  EXPECT_TRUE(tvx_toolbar_info(tvx_toolbar_find(L"作図補助")).visible);
  EXPECT_EQ(DockSideOf(tvx_toolbar_container(tvx_toolbar_find(L"作図補助"))), "T");
}

TEST_F(ToolbarTest, UnknownToolbarWhenTheManagerCreatesNone) {
  tvx_toolbars_set_create_missing(false);
  ASSERT_EQ(acedCommandS(RTSTR, L"-TOOLBAR", RTSTR, L"Tvx2002_0", RTSTR, L"", RTNONE), RTNORM);
  EXPECT_EQ(tvx_toolbar_find(L"Tvx2002_0"), 0);
  EXPECT_EQ(FindToolbarWindow(L"Tvx2002_0"), nullptr);
  EXPECT_NE(Transcript().find("ツールバー \"Tvx2002_0\" が見つかりません。"), std::string::npos)
      << Transcript();
}
