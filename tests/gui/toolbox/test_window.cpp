// The tool-box GUI (TvxGUI1) loaded into the host: its dock window, the tabs of the user set in use,
// the panels' rows, the handler window's routing of a button press and the window values saved.
#include <string>
#include <vector>

#include "mfc/ui_events.h"
#include "toolbox_fixture.h"

namespace {

struct Found {
  const wchar_t* title;
  const wchar_t* cls;
  HWND hwnd;
};

BOOL CALLBACK MatchTitle(HWND h, LPARAM p) {
  auto* f = reinterpret_cast<Found*>(p);
  wchar_t buf[128] = L"", cls[64] = L"";
  GetWindowTextW(h, buf, 128);
  GetClassNameW(h, cls, 64);
  if (wcscmp(buf, f->title) == 0 && (!f->cls || wcscmp(cls, f->cls) == 0)) {
    f->hwnd = h;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK SearchTop(HWND h, LPARAM p) {
  if (MatchTitle(h, p) == FALSE) return FALSE;
  EnumChildWindows(h, MatchTitle, p);
  return reinterpret_cast<Found*>(p)->hwnd ? FALSE : TRUE;
}

HWND FindTitled(const wchar_t* title, const wchar_t* cls = nullptr) {
  Found f{title, cls, nullptr};
  EnumWindows(SearchTop, reinterpret_cast<LPARAM>(&f));
  return f.hwnd;
}

// The rows of a panel: buttons per row, a separator ending a row.
std::vector<int> Rows(HWND panel) {
  std::vector<int> rows;
  int n = static_cast<int>(SendMessageW(panel, TB_BUTTONCOUNT, 0, 0)), inRow = 0;
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    SendMessageW(panel, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    if (b.fsStyle & TBSTYLE_SEP) {
      if (inRow) rows.push_back(inRow);
      inRow = 0;
      continue;
    }
    ++inRow;
    if (b.fsState & TBSTATE_WRAP) {
      rows.push_back(inRow);
      inRow = 0;
    }
  }
  if (inRow) rows.push_back(inRow);
  return rows;
}

class ToolBoxWindowTest : public ToolBoxRegTest {
 protected:
  void LoadGui() {
    CTvxRegKey cfg;
    ASSERT_TRUE(cfg.Open(Tvx_GetProfileCfgRegKey(), 1));
    cfg.SetString(L"TvxGUIMode", L"0");
    cfg.Close();
    LoadDouble("TvxCst.arx");
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    for (const wchar_t* name : {L"TvxDll.arx", L"TvxGUI.arx"})
      if (!GetModuleHandleW(name)) ASSERT_EQ(acedArxLoad(name), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    tvx_pump_messages();
  }
  static CString GuiKey() { return Tvx_GetProfileRegKey() + L"\\TvxGUI"; }
};

TEST_F(ToolBoxWindowTest, AFirstStartWritesSetZeroAndShowsItsTabsDocked) {
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  EXPECT_EQ(GetDword(SettingsPath(), L"Current"), 0);
  EXPECT_EQ(GetString(SetPath(0), L"Name"), L"初期設定01");
  EXPECT_EQ(GetDword(SetPath(0), L"TabLot"), 8);
  EXPECT_EQ(GetDword(SetPath(0), L"InitAllTab"), 1);
  HWND box = FindTitled(L"Tolvex2019", L"AfxControlBar");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(IsWindowVisible(box));
  // Docked left: the parent is the frame's left dock bar.
  HWND bar = GetParent(box);
  wchar_t cls[64] = L"";
  GetClassNameW(bar, cls, 64);
  EXPECT_STREQ(cls, L"AfxControlBar");
  EXPECT_TRUE(GetWindowLongW(bar, GWL_STYLE) & CBRS_ALIGN_LEFT);
  for (int t = 1; t <= 8; ++t) {
    wchar_t title[32];
    swprintf(title, 32, L"TvxToolBox%d", t);
    EXPECT_NE(FindTitled(title), nullptr) << t;
  }
}

TEST_F(ToolBoxWindowTest, APanelWrapsItsButtonsByColumnsAndSeparators) {
  std::vector<std::wstring> defs;
  for (int i = 0; i < 5; ++i) defs.push_back(L"3\nTB_101.BMP\nB\nhelp\n^C^CLINE");
  defs.push_back(L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_");
  for (int i = 0; i < 3; ++i) defs.push_back(L"3\nTB_101.BMP\nB\nhelp\n^C^CLINE");
  PutTab(0, 0, defs);
  PutDword(SetPath(0), L"InitAllTab", 1);
  PutDword(SetPath(0), L"TabLot", 1);
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  HWND panel = FindTitled(L"TvxToolBox1");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Rows(panel), (std::vector<int>{4, 1, 3}));
  // Positions equal definitions: the button after the separator carries 2101 + 6.
  TBBUTTON b{};
  SendMessageW(panel, TB_GETBUTTON, 6, reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(b.idCommand, 2107);
}

TEST_F(ToolBoxWindowTest, APanelPaintsItsImagesOnThePanelColour) {
  PutTab(0, 0, {L"3\nTB_709.BMP\nA\nhelp\n^C^C", L"3\nNONE.BMP\nB\nhelp\n^C^C", L"3\nTB_101.BMP\nC\nhelp\nX"});
  PutDword(SetPath(0), L"InitAllTab", 1);
  PutDword(SetPath(0), L"TabLot", 1);
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  HWND panel = FindTitled(L"TvxToolBox1");
  ASSERT_NE(panel, nullptr);
  InvalidateRect(panel, nullptr, TRUE);
  tvx_pump_messages();
  COLORREF outer = 0, inner = 0;
  ASSERT_TRUE(Tvx_ColorTable().GetTabColors(10, &outer, &inner));
  std::vector<RECT> drawn;
  bool background = false;
  for (const TvxGdiOp& op : tvx_window_paint_ops(panel)) {
    if (op.kind == "FillRect" && op.color == inner) background = true;
    if (op.kind != "StretchDIBits") continue;
    drawn.push_back(op.rc);
    // The image's light-grey corner shows the panel colour.
    ASSERT_TRUE(op.image && op.imageW == 16 && op.imageH == 15);
    const BYTE* px = op.image->data();
    EXPECT_EQ(RGB(px[2], px[1], px[0]), inner);
  }
  EXPECT_TRUE(background);
  // Buttons 1 and 3 have images, at their rectangles' top-left + 3; the missing file draws nothing.
  ASSERT_EQ(drawn.size(), 2u);
  for (int k : {0, 1}) {
    RECT r{};
    SendMessageW(panel, TB_GETITEMRECT, static_cast<WPARAM>(k * 2), reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(drawn[static_cast<size_t>(k)].left, r.left + 3) << k;
    EXPECT_EQ(drawn[static_cast<size_t>(k)].top, r.top + 3) << k;
    EXPECT_EQ(drawn[static_cast<size_t>(k)].right - drawn[static_cast<size_t>(k)].left, 16) << k;
  }
}

TEST_F(ToolBoxWindowTest, TheHandlerRunsAPressedButtonsMacro) {
  PutTab(0, 0, {L"3\nTB_101.BMP\nA\nhelp\nUSERI1 3", L"3\nTB_101.BMP\nB\nhelp--\n^C^CUSERI1;9;"});
  PutDword(SetPath(0), L"InitAllTab", 1);
  PutDword(SetPath(0), L"TabLot", 1);
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  HWND handler = FindTitled(L"TvxHandler");
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(GetDlgCtrlID(handler), 5556);
  SendMessageW(handler, WM_COMMAND, 2101, 0);
  SendMessageW(handler, WM_COMMAND, 2102, 0);  // "--" in the help: nothing
  SendMessageW(handler, WM_COMMAND, 2150, 0);  // beyond the definitions: nothing
  EXPECT_EQ(tvx_command_loop(false), RTNORM) << tvx_to_utf8(tvx_command_loop_error());
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"USERI1", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 3);
}

// Counts the releases forwarded to a tab window, then lets the window have them.
static WNDPROC g_tabProc = nullptr;
static int g_forwarded = 0;
static LRESULT CALLBACK CountForwarded(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_LBUTTONUP && w == 1234 && l == 0) ++g_forwarded;
  return CallWindowProcW(g_tabProc, h, msg, w, l);
}

TEST_F(ToolBoxWindowTest, AReleaseAnywhereIsForwardedOnceToTheFrontTab) {
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  HWND tab = FindTitled(L"Frame_ToolBox2");
  ASSERT_NE(tab, nullptr);
  SetForegroundWindow(adsw_acadMainWnd());
  SendMessageW(tab, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));  // the pointer over it makes it the front tab
  tvx_pump_messages();
  ASSERT_EQ(GetWindow(tab, GW_HWNDFIRST), tab);
  g_forwarded = 0;
  g_tabProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(tab, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountForwarded)));
  ASSERT_NE(g_tabProc, nullptr);
  // A release over the status bar reaches the front tab once, marked as forwarded.
  RECT status{};
  GetWindowRect(tvx_host_windows().statusBar, &status);
  ASSERT_TRUE(tvx_ui_mouse(WM_LBUTTONUP, 0, POINT{status.left + 10, status.top + 5}));
  EXPECT_EQ(g_forwarded, 1);
  SetWindowLongPtrW(tab, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_tabProc));
}

TEST_F(ToolBoxWindowTest, ClosingTheFrameSavesTheWindowValues) {
  PutDword(GuiKey(), L"Columns", 25);
  PutDword(GuiKey(), L"RbtnMode", 7);
  PutTab(0, 0, {L"3\nTB_101.BMP\nA\nhelp\nLINE"});
  PutDword(SetPath(0), L"InitAllTab", 1);
  PutDword(SetPath(0), L"TabLot", 1);
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  SendMessageW(adsw_acadMainWnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(GetDword(GuiKey(), L"Columns"), 10);
  EXPECT_EQ(GetDword(GuiKey(), L"NowDocking"), 1);
  EXPECT_EQ(GetDword(GuiKey(), L"Visible"), 1);
  EXPECT_EQ(GetDword(GuiKey(), L"Topmost"), 0);
  EXPECT_EQ(GetDword(GuiKey(), L"RbtnMode"), 7);
  // The tab with one definition goes back with the cancel button added, when the tool box goes.
  tvx_app_quit();
  tvx_app_start();
  EXPECT_EQ(GetDword(TabPath(0, 0), L"BtnLot"), 2);
}

TEST_F(ToolBoxWindowTest, ANonZeroRegMaskIsResetInsteadOfOneSave) {
  const CString drn = L"Software\\VB and VBA Program Settings\\Dornel2019\\Settings";
  PutString(drn, L"RegMask", L"1");
  PutDword(GuiKey(), L"Columns", 3);
  {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(GuiKey(), 1));
    key.DeleteValue(L"NowDocking");
  }
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  // The settings the next save would write differ from what is stored.
  HWND box = FindTitled(L"Tolvex2019", L"AfxControlBar");
  ASSERT_NE(box, nullptr);
  SendMessageW(adsw_acadMainWnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(GetString(drn, L"RegMask"), L"0");
  EXPECT_EQ(GetDword(GuiKey(), L"NowDocking"), -2);
  SendMessageW(adsw_acadMainWnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(GetDword(GuiKey(), L"NowDocking"), 1);
  EXPECT_EQ(GetDword(GuiKey(), L"Columns"), 3);
}

// dbset (tvxdbset): OK keeps the six options in the module until the next save writes them; a tool box that
// may no longer float docks left; Cancel changes nothing; 1017 gives the defaults.
TEST_F(ToolBoxWindowTest, DbsetStoresTheOptionsForTheNextSave) {
  PutDword(GuiKey(), L"Bold", 0);
  PutDword(GuiKey(), L"CmdTabFixed", 1);
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  HWND box = FindTitled(L"Tolvex2019", L"AfxControlBar");
  ASSERT_NE(box, nullptr);
  auto runDbset = [](const std::vector<std::wstring>& events) {
    for (const std::wstring& e : events) tvx_ui_queue_event(e);
    tvx_events_push(L"tvxdbset\n");
    EXPECT_EQ(tvx_command_loop(false), RTNORM) << tvx_to_utf8(tvx_command_loop_error());
  };
  runDbset({L"check 1006 1", L"cancel"});
  SendMessageW(adsw_acadMainWnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(GetDword(GuiKey(), L"Bold"), 0);

  runDbset({L"check 1006 1", L"ok"});
  EXPECT_EQ(GetDword(GuiKey(), L"Bold"), 0);  // not before the save
  SendMessageW(adsw_acadMainWnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(GetDword(GuiKey(), L"Bold"), 1);
  EXPECT_EQ(GetDword(GuiKey(), L"CmdTabFixed"), 1);

  // The defaults: Bold 0, CmdTabFixed 0; floating forbidden while floating docks the box left.
  tvx_ui_queue_event(L"menu 32770");
  SendMessageW(box, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  tvx_pump_messages();
  box = FindTitled(L"Tolvex2019", L"AfxControlBar");
  ASSERT_NE(box, nullptr);
  ASSERT_FALSE(GetWindowLongW(GetParent(box), GWL_STYLE) & CBRS_ALIGN_LEFT);
  runDbset({L"press 1017", L"check 1007 0", L"ok"});
  tvx_pump_messages();
  box = FindTitled(L"Tolvex2019", L"AfxControlBar");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(GetWindowLongW(GetParent(box), GWL_STYLE) & CBRS_ALIGN_LEFT);
  SendMessageW(adsw_acadMainWnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(GetDword(GuiKey(), L"Bold"), 0);
  EXPECT_EQ(GetDword(GuiKey(), L"CmdTabFixed"), 0);
  EXPECT_EQ(GetDword(GuiKey(), L"CanFloating"), 0);
  EXPECT_EQ(GetDword(GuiKey(), L"NowDocking"), 1);
}

TEST_F(ToolBoxWindowTest, TheBackgroundMenuGreysTheButtonCommands) {
  ASSERT_NO_FATAL_FAILURE(LoadGui());
  HWND box = FindTitled(L"Tolvex2019", L"AfxControlBar");
  ASSERT_NE(box, nullptr);
  tvx_ui_queue_event(L"menu 32775");
  SendMessageW(box, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  tvx_ui_queue_event(L"menu 32776");
  SendMessageW(box, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  tvx_ui_queue_event(L"menu 32773");  // docked left already
  SendMessageW(box, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  std::wstring out = tvx_transcript();
  EXPECT_NE(out.find(L"[UI] menu item greyed: 32775"), std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_NE(out.find(L"[UI] menu item greyed: 32776"), std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_NE(out.find(L"[UI] menu item greyed: 32773"), std::wstring::npos) << tvx_to_utf8(out);
}

}  // namespace
