/*
 * Exercises the window tree, message queue, timers, input filters, host windows and clipboard
 * through Win32 and MFC calls. Several tests make a top-level window with MakeTop, act on it and
 * read the outcome from return values, window text or the log switched on by
 * tvx_set_message_logging. Posted messages and timer ticks arrive when a test pumps, so their
 * order is checked after the pump or wait. Filters, hooks and the subclass recorder are state
 * shared by the whole process: a test that installs one takes it out again before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host.h"

namespace {

// The fixed place, (100, 50) with 400 x 300, is the base for the coordinates expected in the tests
// below. The default style leaves the window hidden, and the caller has to destroy it.
HWND MakeTop(const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW) {
  return CreateWindowExW(0, L"AfxWnd140u", title, style, 100, 50, 400, 300, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(WindowTree, ParentsChildrenAndSiblingOrder) {
  HWND top = MakeTop(L"トップ");
  ASSERT_NE(top, nullptr);
  // For a child window the menu argument carries the control id, which GetDlgItem and GetDlgCtrlID
  // use below.
  HWND a = CreateWindowExW(0, L"Button", L"A", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, (HMENU)101, nullptr,
                           nullptr);
  HWND b = CreateWindowExW(0, L"Edit", L"B", WS_CHILD, 0, 30, 50, 20, top, (HMENU)102, nullptr, nullptr);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetDlgItem(top, 102), b);
  EXPECT_EQ(GetDlgCtrlID(a), 101);
  // Children keep their creation order (the dialog tab order): a, then b.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  // With SWP_NOMOVE and SWP_NOSIZE the zeros are ignored and just the order changes. HWND_TOP
  // makes b the first child, so the order turns from a, b into b, a.
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  wchar_t cls[64];
  // The return value is the length without the terminating null: 4 for "Edit".
  EXPECT_EQ(GetClassNameW(b, cls, 64), 4);
  EXPECT_STREQ(cls, L"Edit");
  EXPECT_EQ(FindWindowW(nullptr, L"トップ"), top);
  EXPECT_EQ(FindWindowExW(top, nullptr, L"button", nullptr), a);  // class names without case
  EXPECT_EQ(tvx_window_text(a), L"A");
  EXPECT_TRUE(IsChild(top, b));
  HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW, L"AfxWnd140u", L"P", WS_POPUP, 0, 0, 10, 10, a, nullptr,
                               nullptr, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);  // owned by the top-level window of the given parent
  // Destroying the top window takes its children and the popups it owns with it, so both handles
  // are dead afterwards.
  EXPECT_TRUE(DestroyWindow(top));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(popup));
}

TEST(WindowTree, GeometryAndState) {
  HWND top = MakeTop(L"G", WS_POPUP | WS_CAPTION);
  HWND c = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, top, (HMENU)1, nullptr,
                           nullptr);
  RECT wr, cr;
  GetWindowRect(top, &wr);
  GetClientRect(top, &cr);
  // Caption 23 and a 3-pixel dialog frame around a 400 x 300 window.
  EXPECT_EQ(cr.right, 400 - 6);
  EXPECT_EQ(cr.bottom, 300 - 6 - 23);
  RECT child;
  GetWindowRect(c, &child);
  // A child's screen position adds up from window, frame and client offset: 100 + 3 + 10 = 113
  // across and 50 + 3 + 23 + 20 = 96 down. ScreenToClient has to undo exactly this and give 10 and
  // 20.
  EXPECT_EQ(child.left, 100 + 3 + 10);
  EXPECT_EQ(child.top, 50 + 3 + 23 + 20);
  POINT p{child.left, child.top};
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  // The reverse way: a client area of 394 x 271 grows by the same frame and caption to 400 x 300.
  // Both directions must use the same sizes, or windows sized from their content come out wrong.
  RECT adj{0, 0, 394, 271};
  AdjustWindowRectEx(&adj, WS_POPUP | WS_CAPTION, FALSE, 0);
  EXPECT_EQ(adj.right - adj.left, 400);
  EXPECT_EQ(adj.bottom - adj.top, 300);
  MoveWindow(c, 1, 2, 3, 4, TRUE);
  GetClientRect(c, &cr);
  // A Static without a border has no frame, so its client width equals the 3 passed to MoveWindow.
  EXPECT_EQ(cr.right, 3);
  EXPECT_FALSE(IsWindowVisible(c));  // the parent is hidden
  ShowWindow(top, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(c));
  EnableWindow(c, FALSE);
  EXPECT_FALSE(IsWindowEnabled(c));
  EXPECT_EQ(SetFocus(c), nullptr);  // a disabled window cannot take the focus
  EnableWindow(c, TRUE);
  SetFocus(c);
  EXPECT_EQ(GetFocus(), c);
  SetCapture(c);
  EXPECT_EQ(GetCapture(), c);
  DestroyWindow(top);
  // The child had both focus and capture. Its destruction through the parent has to clear them, or
  // they would point to a dead window.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A window procedure gets no pointer of the caller's, so the recorder and the previous procedure
// are reached through these globals. While g_seen is null nothing is recorded.
std::vector<UINT>* g_seen = nullptr;
WNDPROC g_old = nullptr;
LRESULT CALLBACK Spy(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Just messages from WM_USER upwards are kept, so system messages do not disturb the exact
  // comparison in the test.
  if (g_seen && m >= WM_USER) g_seen->push_back(m);
  if (m == WM_USER + 9) return 99;  // swallowed by the subclass
  return CallWindowProcW(g_old, h, m, w, l);
}

TEST(WindowTree, SubclassingReplacesTheProcedure) {
  HWND top = MakeTop(L"S");
  std::vector<UINT> seen;
  g_seen = &seen;
  // The previous procedure is what SetWindowLongPtrW returns. Spy needs it to pass on what it does
  // not answer itself.
  g_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy)));
  EXPECT_NE(g_old, nullptr);
  EXPECT_EQ(SendMessageW(top, WM_USER + 9, 0, 0), 99);
  SendMessageW(top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"new"));  // reaches the old procedure
  EXPECT_EQ(tvx_window_text(top), L"new");
  SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old));
  // Sent again after the old procedure is back: Spy must not see it, so the list still holds one
  // entry.
  SendMessageW(top, WM_USER + 9, 0, 0);
  EXPECT_EQ(seen, std::vector<UINT>{WM_USER + 9});
  // seen is a local vector, so the global pointer to it has to be cleared before the test returns.
  g_seen = nullptr;
  DestroyWindow(top);
}

TEST(WindowTree, BadHandlesFailWithoutCrashing) {
  HWND top = MakeTop(L"X");
  DestroyWindow(top);
  // The calls run in the order written while the table is being filled; the loop at the end just
  // reports, with the name of the call that failed.
  struct Case {
    const char* what;
    bool ok;
  } cases[] = {
      {"IsWindow", IsWindow(top) == FALSE},
      {"SendMessage", SendMessageW(top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x")) == 0},
      {"PostMessage", PostMessageW(top, WM_USER, 0, 0) == FALSE},
      {"SetWindowText", SetWindowTextW(top, L"x") == FALSE},
      {"GetDlgItem", GetDlgItem(top, 1) == nullptr},
      {"ShowWindow", ShowWindow(top, SW_SHOW) == FALSE},
      {"SetTimer", SetTimer(top, 1, 100, nullptr) == 0},
      {"DestroyWindow", DestroyWindow(top) == FALSE},
      {"GetWindowRect",
       [&] {
         RECT r;
         return GetWindowRect(top, &r) == FALSE;
       }()},
      {"CreateWindow child of dead",
       CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 1, 1, top, nullptr, nullptr, nullptr) == nullptr},
      {"unknown class",
       CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr) == nullptr},
      {"SetDlgItemText unknown id",
       [] {
         // Here the window is alive and just the control id is unknown: setting the text fails and
         // reading the number gives 0.
         HWND t = MakeTop(L"Y");
         bool r = SetDlgItemTextW(t, 4711, L"x") == FALSE && GetDlgItemInt(t, 4711, nullptr, TRUE) == 0;
         DestroyWindow(t);
         return r;
       }()},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what;
}

// A modeless tool window: posted messages and timer ticks arrive in order without real waiting.
class CToolWnd : public CWnd {
 public:
  std::vector<std::wstring> log;
  void OnTimer(UINT_PTR id) override {
    // Time is logged relative to start, so the entries do not depend on the tick count at which
    // the test began.
    log.push_back(L"timer " + std::to_wstring(id) + L" @" + std::to_wstring(GetTickCount() - start));
  }
  LRESULT OnRelayout(WPARAM w, LPARAM) {
    log.push_back(L"relayout " + std::to_wstring(w));
    return 0;
  }
  void OnDestroy() override {
    log.push_back(L"destroy");
    // The base handler runs after the entry is written and completes the normal teardown.
    CWnd::OnDestroy();
  }
  DWORD start = 0;
  DECLARE_MESSAGE_MAP()
};
// The map connects the messages with the handlers; without an entry for WM_USER + 3, OnRelayout
// would never be called.
BEGIN_MESSAGE_MAP(CToolWnd, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_USER + 3, &CToolWnd::OnRelayout)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(Messages, PostedMessagesAndTimersInOrder) {
  CToolWnd w;
  ASSERT_TRUE(
      w.CreateEx(WS_EX_TOOLWINDOW, L"AfxWnd140u", L"tool", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  // Taken after the creation and before the timers are set, so the first tick of a 60 ms timer is
  // logged as @60.
  w.start = GetTickCount();
  w.PostMessage(WM_USER + 3, 1);
  w.PostMessage(WM_USER + 3, 2);
  EXPECT_EQ(w.SetTimer(6502, 500), 6502u);
  EXPECT_EQ(w.SetTimer(8888, 60), 8888u);
  // Both waits move the tick count by exactly their length, 1100 + 500 = 1600, which the check on
  // GetTickCount below relies on. Messages posted earlier are delivered before the first tick.
  tvx_wait_pumping(1100);
  w.KillTimer(8888);
  tvx_wait_pumping(500);
  std::vector<std::wstring> ticks8888;
  int n6502 = 0;
  for (auto& s : w.log) {
    // rfind with position 0 looks just at the start of the string, so this is a prefix test.
    if (s.rfind(L"timer 8888", 0) == 0) ticks8888.push_back(s);
    if (s.rfind(L"timer 6502", 0) == 0) ++n6502;
  }
  ASSERT_GE(w.log.size(), 3u);
  EXPECT_EQ(w.log[0], L"relayout 1");
  EXPECT_EQ(w.log[1], L"relayout 2");
  EXPECT_EQ(w.log[2], L"timer 8888 @60");
  // 1100 / 60 is 18.3, so 18 ticks fit into the first wait. The other timer goes on through the
  // second wait and reaches 1500.
  EXPECT_EQ(ticks8888.size(), 18u);  // 60, 120 ... 1080; none after KillTimer
  EXPECT_EQ(n6502, 3);               // 500, 1000, 1500
  EXPECT_EQ(GetTickCount() - w.start, 1600u);
  // DestroyWindow resets m_hWnd, so the handle is saved for the calls on the dead window.
  HWND h = w.m_hWnd;
  w.DestroyWindow();
  EXPECT_EQ(w.log.back(), L"destroy");
  EXPECT_EQ(w.m_hWnd, nullptr);
  // Posting to the destroyed window fails; its timers are gone.
  EXPECT_FALSE(PostMessageW(h, WM_USER + 3, 0, 0));
  EXPECT_FALSE(KillTimer(h, 6502));
}

namespace {
// The filter is a plain function without a context argument, so it collects into a global, which
// the tests clear after registering it.
std::vector<UINT> g_filtered;
bool SwallowRightUp(MSG* msg) {
  // The pumps' paints pass the filters too; the tests follow the messages they send.
  if (msg->message != WM_PAINT) g_filtered.push_back(msg->message);
  // True means the message is taken and goes no further. It has been recorded before that, so
  // swallowed messages are in the list too.
  return msg->message == WM_RBUTTONUP;
}
}  // namespace

// The user's mouse over a window of the UI (a toolbar) passes the modules' window-message filters
// first, as every message of the host's loop does; a filter may swallow it.
TEST(Messages, UiMouseMessagesPassTheHostFilters) {
  HWND top = MakeTop(L"UiMouse", WS_POPUP | WS_VISIBLE);
  ASSERT_NE(top, nullptr);
  tvx_set_message_logging(top, true);
  ASSERT_TRUE(acedRegisterFilterWinMsg(&SwallowRightUp));
  g_filtered.clear();
  // (150, 80) lies within the window, which spans 100 to 500 and 50 to 350. The call returns true
  // for the swallowed message as well as for the one passed on.
  EXPECT_TRUE(tvx_ui_mouse(WM_RBUTTONUP, 0, POINT{150, 80}));
  EXPECT_TRUE(tvx_ui_mouse(WM_LBUTTONUP, 0, POINT{150, 80}));
  EXPECT_TRUE(acedRemoveFilterWinMsg(&SwallowRightUp));
  // The filter saw both releases in the order sent, while the window's log must lack the first
  // one.
  EXPECT_EQ(g_filtered, (std::vector<UINT>{WM_RBUTTONUP, WM_LBUTTONUP}));
  // The swallowed release never reached the window.
  for (auto& x : tvx_message_log(top)) EXPECT_NE(x.message, static_cast<UINT>(WM_RBUTTONUP));
  DestroyWindow(top);
}

// While a window has the capture the user's mouse messages go to it, wherever the pointer is,
// in its client coordinates; after the release they go to the window under the pointer again.
TEST(Messages, UiMouseMessagesGoToTheCapturingWindow) {
  tvx_host_windows();  // made first: the test's windows lie above the host's
  HWND under = MakeTop(L"Under", WS_POPUP | WS_VISIBLE);
  HWND holder = CreateWindowExW(0, L"AfxWnd140u", L"Holder", WS_POPUP | WS_VISIBLE, 600, 50, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(holder, nullptr);
  tvx_set_message_logging(under, true);
  tvx_set_message_logging(holder, true);
  // Takes the client positions of the mouse moves out of a window's log. The GET_X_LPARAM form
  // keeps the sign, which matters for positions left of or above the window.
  auto moves = [](HWND h) {
    std::vector<POINT> at;
    for (const MSG& m : tvx_message_log(h))
      if (m.message == WM_MOUSEMOVE) at.push_back({GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
    return at;
  };
  SetCapture(holder);
  // The point lies over the other window, but the holder has the capture. In its client
  // coordinates this is 150 - 600 = -450 and 80 - 50 = 30.
  EXPECT_TRUE(tvx_ui_mouse(WM_MOUSEMOVE, 0, POINT{150, 80}));
  ReleaseCapture();
  // Without the capture the window under the pointer gets the move. It has no caption or border,
  // so its client area starts at (100, 50) and the point becomes (60, 40).
  EXPECT_TRUE(tvx_ui_mouse(WM_MOUSEMOVE, 0, POINT{160, 90}));
  std::vector<POINT> held = moves(holder), free = moves(under);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].x, 150 - 600);
  EXPECT_EQ(held[0].y, 80 - 50);
  ASSERT_EQ(free.size(), 1u);
  EXPECT_EQ(free[0].x, 60);
  EXPECT_EQ(free[0].y, 40);
  DestroyWindow(holder);
  DestroyWindow(under);
}

// Posted messages taken by the pump pass the modules' window-message filters too, as the host's loop;
// a swallowed one never reaches its window.
TEST(Messages, PumpedMessagesPassTheHostFilters) {
  HWND top = MakeTop(L"PumpFilter");
  ASSERT_NE(top, nullptr);
  tvx_set_message_logging(top, true);
  ASSERT_TRUE(acedRegisterFilterWinMsg(&SwallowRightUp));
  g_filtered.clear();
  PostMessageW(top, WM_RBUTTONUP, 0, 0);
  PostMessageW(top, WM_USER + 4, 0, 0);
  // Posting alone runs no filter; it is the pump that takes the messages from the queue and offers
  // them to the filter before dispatch.
  tvx_pump_messages();
  EXPECT_TRUE(acedRemoveFilterWinMsg(&SwallowRightUp));
  EXPECT_EQ(g_filtered, (std::vector<UINT>{WM_RBUTTONUP, WM_USER + 4}));
  bool sawUser = false;
  for (auto& x : tvx_message_log(top)) {
    EXPECT_NE(x.message, static_cast<UINT>(WM_RBUTTONUP));
    sawUser = sawUser || x.message == WM_USER + 4;
  }
  // Shows that the pump delivered messages at all; otherwise the missing WM_RBUTTONUP would prove
  // nothing.
  EXPECT_TRUE(sawUser);
  DestroyWindow(top);
}

TEST(Messages, PeekDispatchAndFilters) {
  HWND top = MakeTop(L"Q");
  PostMessageW(top, WM_USER + 1, 7, 0);
  PostMessageW(top, WM_USER + 2, 8, 0);
  MSG m;
  // The range lets PeekMessageW skip the older message and find the second one. PM_NOREMOVE leaves
  // it in the queue, so the count is still 2.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 8u);
  EXPECT_EQ(tvx_queued_message_count(), 2);
  int filtered = 0;
  // This filter is a callable that captures filtered by reference, so it is taken out again below,
  // while the variable still exists.
  tvx_set_ui_message_filter([&](MSG* msg) {
    if (msg->message == WM_USER + 1) {
      ++filtered;
      return true;
    }
    return false;
  });
  // The messages were posted before logging began, but the log shows them when they are delivered,
  // so switching it on before the pump is early enough.
  tvx_set_message_logging(top, true);
  tvx_pump_messages();
  tvx_set_ui_message_filter(nullptr);
  EXPECT_EQ(filtered, 1);
  auto log = tvx_message_log(top);
  bool saw2 = false, saw1 = false;
  for (auto& x : log) {
    saw2 = saw2 || x.message == WM_USER + 2;
    saw1 = saw1 || x.message == WM_USER + 1;
  }
  EXPECT_TRUE(saw2);
  EXPECT_FALSE(saw1);
  DestroyWindow(top);
}

TEST(HostWindows, NamedWindowsAndCopyData) {
  const TvxHostWindows& w = tvx_host_windows();
  EXPECT_EQ(tvx_class_name(w.mdiClient), L"MDIClient");
  EXPECT_EQ(FindWindowExW(w.mainFrame, nullptr, L"msctls_statusbar32", nullptr), w.statusBar);
  EXPECT_EQ(tvx_window_text(w.commandLine), L"コマンド ライン");
  EXPECT_EQ(tvx_window_text(GetWindow(w.commandLine, GW_CHILD)), L"コマンド ライン");
  EXPECT_EQ(AfxGetMainWnd()->m_hWnd, w.mainFrame);
  HWND doc = tvx_create_document_window(L"Drawing1.dwg");
  // The new document becomes the current one: the document window call returns its drawing view, a
  // child of the frame doc and not doc itself.
  EXPECT_EQ(adsw_acadDocWnd(), tvx_drawing_view(doc));
  EXPECT_EQ(GetParent(adsw_acadDocWnd()), doc);
  ASSERT_NE(acedGetAcadDwgView(), nullptr);
  RECT vr;
  acedGetAcadDwgView()->GetClientRect(&vr);
  EXPECT_EQ(vr.right, 1600);
  std::wstring got;
  // The hook stands in for the receiver of WM_COPYDATA, and its result becomes the result of
  // SendMessageW: dwData is 1, so the comparison gives 1.
  tvx_set_copydata_hook([&](HWND, const COPYDATASTRUCT* cd) -> LRESULT {
    got = static_cast<const wchar_t*>(cd->lpData);
    return cd->dwData == 1;
  });
  std::wstring text = L"_LINE\n";
  // The size is in bytes and includes the terminating null, 7 characters for this text. The hook
  // needs that null, as it reads the data as a plain string.
  COPYDATASTRUCT cd{1, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), text.data()};
  EXPECT_EQ(SendMessageW(w.mainFrame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cd)), 1);
  EXPECT_EQ(got, L"_LINE\n");
  acedGetAcadFrame()->SetMessageText(L"状態");
  EXPECT_EQ(tvx_status_text(), L"状態");
  tvx_set_copydata_hook(nullptr);
}

TEST(Clipboard, TextInBothForms) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The clipboard can be open just once at a time, so a second OpenClipboard fails until
  // CloseClipboard is called.
  EXPECT_FALSE(OpenClipboard(nullptr));
  EmptyClipboard();
  std::wstring t = L"図面ABC";
  // Clipboard data is passed as a movable global block, which is locked for writing and unlocked
  // again before it is handed over.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (t.size() + 1) * sizeof(wchar_t));
  std::wmemcpy(static_cast<wchar_t*>(GlobalLock(h)), t.c_str(), t.size() + 1);
  GlobalUnlock(h);
  // From here on the block belongs to the clipboard and must not be freed by the test.
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, h), nullptr);
  CloseClipboard();
  // Just the Unicode form was stored. The ANSI form is derived from it, and its text must match
  // tvx_wide_to_ansi.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE a = GetClipboardData(CF_TEXT);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(a))), tvx_wide_to_ansi(t));
  GlobalUnlock(a);
  CloseClipboard();
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // closed
}

}  // namespace
