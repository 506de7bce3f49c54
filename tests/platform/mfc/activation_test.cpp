// The messages the window manager sends when windows are shown, moved, sized and activated, and the
// menu bar it draws for framed windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host.h"

namespace {

// The messages of interest a window received since the last call for it.
std::vector<MSG> Log(HWND h) {
  // Number of log entries already looked at, kept per window across calls. If 5 of 12 entries were
  // read before, this call looks at entries 5 to 11 and the next one starts at 12. Calling Log and
  // dropping the result is therefore how the tests discard earlier messages.
  static std::map<HWND, size_t> read;
  static const UINT kWatched[] = {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                                  WM_NCACTIVATE, WM_ACTIVATE,          WM_SIZE,
                                  WM_MOVE,       WM_MEASUREITEM,       WM_DRAWITEM};
  std::vector<MSG> all = tvx_message_log(h), out;
  for (size_t i = read[h]; i < all.size(); ++i)
    for (UINT w : kWatched)
      if (all[i].message == w) out.push_back(all[i]);
  // Moves past the unwatched messages too, so nothing is looked at twice.
  read[h] = all.size();
  return out;
}

// Reduces a log to its message numbers, in order, for comparing whole sequences. The owner-draw
// messages are left out so that drawing a menu bar does not disturb the comparison.
std::vector<UINT> Kinds(const std::vector<MSG>& log) {
  std::vector<UINT> out;
  for (const MSG& m : log)
    if (m.message != WM_MEASUREITEM && m.message != WM_DRAWITEM) out.push_back(m.message);
  return out;
}

int Count(const std::vector<MSG>& log, UINT message) {
  int n = 0;
  for (const MSG& m : log) n += m.message == message;
  return n;
}

// The activation messages only (a move to the top also sends the position messages around them).
std::vector<MSG> Activations(const std::vector<MSG>& log) {
  std::vector<MSG> out;
  for (const MSG& m : log)
    if (m.message == WM_NCACTIVATE || m.message == WM_ACTIVATE) out.push_back(m);
  return out;
}

// Returns the first match, or null. The pointer goes into the caller's vector, so the log must be
// kept in a variable for as long as the result is used; passing Log(w) directly would leave it
// dangling after the statement.
const MSG* Find(const std::vector<MSG>& log, UINT message) {
  for (const MSG& m : log)
    if (m.message == message) return &m;
  return nullptr;
}

class Windows : public ::testing::Test {
 protected:
  // Logging is switched on only after creation. A window made with WS_VISIBLE has thus had its
  // first show before its log begins, while one made without it can have that show examined. On
  // failure the null handle is returned for the test to check.
  HWND Top(const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW, HWND owner = nullptr) {
    HWND h =
        CreateWindowExW(0, L"AfxWnd140u", title, style, 100, 50, 400, 300, owner, nullptr, nullptr, nullptr);
    if (h) {
      tvx_set_message_logging(h, true);
      made_.push_back(h);
    }
    return h;
  }
  void TearDown() override {
    // Newest first, so an owned popup goes before its owner. The list can also hold windows that a
    // test has already destroyed.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) DestroyWindow(*it);
  }
  // Windows to destroy after the test, in creation order. Windows created without Top must be
  // added by hand, be children of one listed here, or be destroyed by the test itself.
  std::vector<HWND> made_;
};

TEST_F(Windows, TheFirstShowSendsTheClientSizeAndActivatesLaterShowsDoNot) {
  HWND w = Top(L"first");
  ASSERT_NE(w, nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  std::vector<MSG> log = Log(w);
  // The activation pair falls between the two position messages, and size and move come last.
  EXPECT_EQ(Kinds(log), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCACTIVATE, WM_ACTIVATE,
                                           WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  RECT client;
  GetClientRect(w, &client);
  const MSG* size = Find(log, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_RESTORED));
  // WM_SIZE packs the client width in the low word of lParam and the height in the high word; the
  // client area is smaller than the 400 x 300 given at creation, which includes the frame.
  EXPECT_EQ(LOWORD(size->lParam), client.right);
  EXPECT_EQ(HIWORD(size->lParam), client.bottom);
  EXPECT_EQ(GetActiveWindow(), w);

  ShowWindow(w, SW_HIDE);
  // This call also consumes the messages of the hide, so the next log holds the second show alone.
  EXPECT_EQ(Count(Log(w), WM_SIZE), 0);
  ShowWindow(w, SW_SHOW);
  log = Log(w);
  EXPECT_EQ(Count(log, WM_SIZE), 0);
  EXPECT_EQ(Count(log, WM_WINDOWPOSCHANGED), 1);
  ShowWindow(w, SW_SHOW);  // already visible: nothing changes
  EXPECT_TRUE(Log(w).empty());
}

TEST_F(Windows, AShowWithoutActivationOrOfAChildActivatesNothing) {
  HWND active = Top(L"active", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetActiveWindow(active);
  // Drops the messages of its own activation; without this the later check that the window heard
  // nothing would fail.
  Log(active);
  HWND quiet = Top(L"quiet");
  ShowWindow(quiet, SW_SHOWNA);
  std::vector<MSG> log = Log(quiet);
  EXPECT_EQ(Count(log, WM_NCACTIVATE), 0);
  EXPECT_EQ(Count(log, WM_SIZE), 1);
  EXPECT_TRUE(Log(active).empty());
  // Not added to the list of windows to destroy: it goes with its parent.
  HWND child =
      CreateWindowExW(0, L"AfxWnd140u", L"", WS_CHILD, 0, 0, 50, 40, active, nullptr, nullptr, nullptr);
  tvx_set_message_logging(child, true);
  // The plain SW_SHOW, which activated a top-level window in the test before, must leave the
  // activation alone for a child. The expected sequence is that of a first show without
  // WM_NCACTIVATE and WM_ACTIVATE.
  ShowWindow(child, SW_SHOW);
  EXPECT_EQ(Kinds(Log(child)),
            (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(GetActiveWindow(), active);
}

TEST_F(Windows, ActivationTellsTheWindowLosingItAndTheWindowGainingIt) {
  HWND a = Top(L"a", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND b = Top(L"b", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetActiveWindow(a);
  Log(a);
  Log(b);
  // Four calls that must all activate in the same way. The captureless lambdas convert to plain
  // function pointers, which lets them sit in a table.
  struct Case {
    const char* how;
    void (*activate)(HWND);
  } cases[] = {
      {"SetActiveWindow", [](HWND h) { SetActiveWindow(h); }},
      {"SetForegroundWindow", [](HWND h) { SetForegroundWindow(h); }},
      {"BringWindowToTop", [](HWND h) { BringWindowToTop(h); }},
      {"SetFocus", [](HWND h) { SetFocus(h); }},
  };
  // The two windows swap roles after each case: a to b, b to a, and so on. Every call therefore
  // starts with its target inactive and causes a real change.
  HWND from = a, to = b;
  for (const Case& c : cases) {
    c.activate(to);
    // Only the activation messages are compared, since BringWindowToTop may add position messages
    // around them.
    std::vector<MSG> lost = Activations(Log(from)), gained = Activations(Log(to));
    ASSERT_EQ(Kinds(lost), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE})) << c.how;
    EXPECT_EQ(lost[0].wParam, static_cast<WPARAM>(FALSE)) << c.how;
    EXPECT_EQ(LOWORD(lost[1].wParam), WA_INACTIVE) << c.how;
    // The lParam of WM_ACTIVATE names the other window: the loser is told who gains the
    // activation, and the winner who lost it.
    EXPECT_EQ(reinterpret_cast<HWND>(lost[1].lParam), to) << c.how;
    ASSERT_EQ(Kinds(gained), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE})) << c.how;
    EXPECT_EQ(gained[0].wParam, static_cast<WPARAM>(TRUE)) << c.how;
    EXPECT_EQ(LOWORD(gained[1].wParam), WA_ACTIVE) << c.how;
    EXPECT_EQ(reinterpret_cast<HWND>(gained[1].lParam), from) << c.how;
    EXPECT_EQ(GetActiveWindow(), to) << c.how;
    // Activating the active window again says nothing.
    c.activate(to);
    EXPECT_TRUE(Log(from).empty()) << c.how;
    // Only WM_NCACTIVATE is counted, not the whole log, because a repeated move to the top may
    // still send position messages.
    EXPECT_EQ(Count(Log(to), WM_NCACTIVATE), 0) << c.how;
    std::swap(from, to);
  }
}

TEST_F(Windows, HidingTheActiveWindowHandsTheActivationToItsOwner) {
  HWND owner = Top(L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND popup = Top(L"popup", WS_POPUP | WS_CAPTION, owner);
  ShowWindow(popup, SW_SHOW);
  // The rest means nothing unless the popup really holds the activation before it is hidden.
  ASSERT_EQ(GetActiveWindow(), popup);
  Log(owner);
  Log(popup);
  ShowWindow(popup, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), owner);
  std::vector<MSG> lost = Log(popup);
  EXPECT_EQ(Count(lost, WM_NCACTIVATE), 1);
  // Kept in a variable because the pointer from Find goes into it.
  std::vector<MSG> ownerLog = Log(owner);
  const MSG* gained = Find(ownerLog, WM_ACTIVATE);
  ASSERT_NE(gained, nullptr);
  EXPECT_EQ(LOWORD(gained->wParam), WA_ACTIVE);
  EXPECT_EQ(reinterpret_cast<HWND>(gained->lParam), popup);
}

TEST_F(Windows, MovingAndSizingSendSizeOnlyWhenTheSizeChanges) {
  HWND w = Top(L"moved", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The rows build on each other, so their order matters. The window starts at 100,50 with 400 x
  // 300; "move only" takes it to 10,20 and "same place" repeats that position, so no WM_MOVE is
  // due. In the same way "same size" repeats the 500 x 320 of the row before, and "both" changes
  // position and size together.
  struct Case {
    const char* what;
    int x, y, cx, cy;
    UINT flags;
    int moves, sizes;
  } cases[] = {
      {"move only", 10, 20, 0, 0, SWP_NOSIZE, 1, 0},
      {"same place", 10, 20, 0, 0, SWP_NOSIZE, 0, 0},
      {"size only", 0, 0, 500, 320, SWP_NOMOVE, 0, 1},
      {"same size", 0, 0, 500, 320, SWP_NOMOVE, 0, 0},
      {"both", 30, 40, 450, 300, 0, 1, 1},
  };
  Log(w);
  for (const Case& c : cases) {
    SetWindowPos(w, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOZORDER | SWP_NOACTIVATE);
    std::vector<MSG> log = Log(w);
    // Expected once for each call, even when neither position nor size changed; only WM_MOVE and
    // WM_SIZE depend on a real change.
    EXPECT_EQ(Count(log, WM_WINDOWPOSCHANGED), 1) << c.what;
    EXPECT_EQ(Count(log, WM_MOVE), c.moves) << c.what;
    // An ASSERT, because the lookup of WM_SIZE below is used without a null check.
    ASSERT_EQ(Count(log, WM_SIZE), c.sizes) << c.what;
    if (c.sizes) {
      RECT client;
      GetClientRect(w, &client);
      EXPECT_EQ(Find(log, WM_SIZE)->lParam, MAKELPARAM(client.right, client.bottom)) << c.what;
    }
  }
  // The position 30,40 and the height 300 stay as the last row left them; the width going from 450
  // to 600 is enough for one WM_SIZE.
  MoveWindow(w, 30, 40, 600, 300, TRUE);
  EXPECT_EQ(Count(Log(w), WM_SIZE), 1);
  // A first show through SetWindowPos sends the size too, though the size did not change.
  HWND hidden = Top(L"hidden");
  // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; SWP_SHOWWINDOW
  // alone makes this the first show.
  SetWindowPos(hidden, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  std::vector<MSG> log = Log(hidden);
  EXPECT_EQ(Count(log, WM_SIZE), 1);
  EXPECT_EQ(Count(log, WM_WINDOWPOSCHANGED), 1);
}

// A dialog that keeps what its first show told it.
class CShownDlg : public CDialog {
 public:
  explicit CShownDlg(DWORD style) {
    TvxDlgTemplate t;
    t.caption = L"表示";
    t.style = style;
    t.items = {{IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 50, 14}};
    SetTemplate(t);
  }
  // Recorded before the base class handles the message, so the list keeps the order of arrival.
  void OnSize(UINT type, int cx, int cy) override {
    sizes.push_back({cx, cy});
    CDialog::OnSize(type, cx, cy);
  }
  BOOL OnNcActivate(BOOL active) override {
    activations.push_back(active);
    return CDialog::OnNcActivate(active);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Remembers how many sizes had arrived by the time the dialog was initialized. Entries beyond
    // this count came afterwards, which is how the test tells the size sent by the first show from
    // earlier ones.
    sizesAtInit = sizes.size();
    return TRUE;
  }
  std::vector<CSize> sizes;
  std::vector<BOOL> activations;
  size_t sizesAtInit = 0;
};

TEST_F(Windows, ADialogsFirstShowSendsItsClientSizeAndActivatesIt) {
  for (bool modal : {false, true}) {
    CShownDlg dlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE);
    CRect client;
    if (modal) {
      // The window is gone when DoModal returns, so there is no client area left to compare with;
      // the modal pass checks only that a size arrived and that its width is positive.
      EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // no answer: the dialog was shown, then cancelled
    } else {
      ASSERT_TRUE(dlg.Create(0u, nullptr));
      dlg.GetClientRect(&client);
      EXPECT_EQ(GetActiveWindow(), dlg.m_hWnd);
    }
    // Also guarantees that the list is not empty before back() is used on it.
    ASSERT_GT(dlg.sizes.size(), dlg.sizesAtInit) << modal;
    if (!modal) {
      EXPECT_EQ(dlg.sizes.back(), client.Size());
    }
    EXPECT_GT(dlg.sizes.back().cx, 0) << modal;
    ASSERT_FALSE(dlg.activations.empty()) << modal;
    EXPECT_TRUE(dlg.activations.front()) << modal;
    // The modeless dialog is not in the fixture's list and must be destroyed before its object
    // leaves scope.
    if (!modal) dlg.DestroyWindow();
  }
}

// Gives each owner-drawn item a size of 40 x 18 when asked. WM_DRAWITEM goes to the default
// procedure, as the test only counts it in the message log.
LRESULT CALLBACK OwnerDrawnBarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    mis->itemWidth = 40;
    mis->itemHeight = 18;
    return TRUE;
  }
  return DefWindowProcW(h, msg, w, l);
}

TEST_F(Windows, TheMenuBarIsDrawnOnTheFirstShowAndOnEachActivationChange) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = OwnerDrawnBarProc;
  wc.lpszClassName = L"TvxOwnerDrawnBar";
  RegisterClassW(&wc);
  HMENU bar = CreateMenu();
  // With two items, one drawing of the bar shows up as two WM_DRAWITEM messages, which is where
  // the counts of 2 below come from.
  AppendMenuW(bar, MF_OWNERDRAW, 701, nullptr);
  AppendMenuW(bar, MF_OWNERDRAW, 702, nullptr);
  HWND framed = CreateWindowExW(0, L"TvxOwnerDrawnBar", L"bar", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                bar, nullptr, nullptr);
  ASSERT_NE(framed, nullptr);
  // Created without Top, since it needs its own class and menu, so it is registered for TearDown
  // and logged by hand.
  made_.push_back(framed);
  tvx_set_message_logging(framed, true);
  HWND other = Top(L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Gives the activation to another window, so that framed starts out inactive and both later
  // changes are real ones.
  SetActiveWindow(other);

  // Shown without activation: drawn once, for the first painting of the frame.
  ShowWindow(framed, SW_SHOWNA);
  std::vector<MSG> log = Log(framed);
  EXPECT_EQ(Count(log, WM_DRAWITEM), 2);
  EXPECT_EQ(Count(log, WM_MEASUREITEM), 2);
  // Activated and deactivated: drawn each time in the new state.
  SetActiveWindow(framed);
  EXPECT_EQ(Count(Log(framed), WM_DRAWITEM), 2);
  SetActiveWindow(other);
  EXPECT_EQ(Count(Log(framed), WM_DRAWITEM), 2);
  // A later show draws nothing by itself.
  ShowWindow(framed, SW_HIDE);
  ShowWindow(framed, SW_SHOWNA);
  EXPECT_EQ(Count(Log(framed), WM_DRAWITEM), 0);
  // A window without a menu bar has nothing drawn.
  HWND plain = Top(L"plain");
  ShowWindow(plain, SW_SHOW);
  EXPECT_EQ(Count(Log(plain), WM_DRAWITEM), 0);
}

TEST(MenuState, TheHighlightIsSetAndClearedThroughTheItemState) {
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, 801, L"File");
  AppendMenuW(bar, MF_STRING | MF_CHECKED, 802, L"Edit");
  // The TRUE makes pos a position, not a command id, so 0 and 1 are meant here and not 801 and
  // 802. With MIIM_STATE as the only mask bit the text and id of the item stay as they are.
  auto setState = [&](UINT pos, UINT state) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    info.fState = state;
    return SetMenuItemInfoW(bar, pos, TRUE, &info);
  };
  auto getState = [&](UINT pos) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(bar, pos, TRUE, &info);
    return info.fState;
  };
  ASSERT_TRUE(setState(0, MFS_HILITE));
  EXPECT_EQ(getState(0), static_cast<UINT>(MFS_HILITE));
  EXPECT_TRUE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE);
  // MFS_UNHILITE is zero, so this writes an empty state and does not just take away one bit.
  ASSERT_TRUE(setState(0, MFS_UNHILITE));
  EXPECT_EQ(getState(0), 0u);
  EXPECT_FALSE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE);
  // The whole state is replaced: highlighting the checked item clears its check mark.
  ASSERT_TRUE(setState(1, MFS_HILITE));
  EXPECT_EQ(getState(1), static_cast<UINT>(MFS_HILITE));
  // Bits that are not state bits are not taken in.
  ASSERT_TRUE(setState(1, MFS_CHECKED | MF_OWNERDRAW | MF_POPUP));
  // Of the three bits passed in, only the check mark is left; the owner-draw and popup bits
  // describe the type of an item, not its state.
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED));
  // This menu was never attached to a window, so no window destroys it.
  DestroyMenu(bar);
}

}  // namespace

namespace {

// A window procedure that destroys a window (itself or another) when it gets one message.
struct Destroyer {
  // The message that sets off the destruction.
  UINT on = 0;
  // Destroyed once, then cleared; null means that the procedure only records.
  HWND victim = nullptr;
  // The watched messages in order of arrival, including those sent while a window is being
  // destroyed.
  std::vector<UINT> got;
} g_destroyer;

// Shared by every window of the test class and driven by g_destroyer, which the test must set
// before each show or hide.
LRESULT CALLBACK DestroyingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  static const UINT kWatched[] = {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE};
  if (std::find(std::begin(kWatched), std::end(kWatched), msg) != std::end(kWatched)) {
    g_destroyer.got.push_back(msg);
    if (msg == g_destroyer.on && g_destroyer.victim) {
      HWND v = g_destroyer.victim;
      // Cleared before the call because destroying a visible window sends it WM_SHOWWINDOW and so
      // enters this procedure again. When that is also the awaited message, a victim still set
      // would be destroyed a second time from within its own destruction.
      g_destroyer.victim = nullptr;
      DestroyWindow(v);
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

// A handler that destroys a window in the middle of a show or hide: the show stops at once when the
// window itself is gone (a window destroyed while still visible gets its own WM_SHOWWINDOW(FALSE)
// first), and goes on as usual when another one is.
TEST_F(Windows, AShowOrHideSurvivesAHandlerDestroyingAWindow) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DestroyingProc;
  wc.lpszClassName = L"TvxDestroyingShow";
  RegisterClassW(&wc);
  const std::vector<UINT> kFirstShow{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE};
  const std::vector<UINT> kHide{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};
  // A trailing WM_SHOWWINDOW marks a window that was visible when destroyed. In a show that begins
  // with WM_WINDOWPOSCHANGED: destroyed on WM_WINDOWPOSCHANGING the window is still hidden and
  // gets none. A hide is the reverse: the window is still visible on WM_SHOWWINDOW and
  // WM_WINDOWPOSCHANGING, so both rows end with the extra message.
  struct Case {
    const char* what;
    bool hide;  // hides a shown window, else shows a new one
    UINT on;
    bool self;  // destroys the window shown or hidden, else another one
    std::vector<UINT> got;
  } cases[] = {
      {"show, itself on WM_SHOWWINDOW", false, WM_SHOWWINDOW, true, {WM_SHOWWINDOW}},
      {"show, itself on WM_WINDOWPOSCHANGING", false, WM_WINDOWPOSCHANGING, true,
       {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING}},
      {"show, itself on WM_WINDOWPOSCHANGED", false, WM_WINDOWPOSCHANGED, true,
       {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SHOWWINDOW}},
      {"show, itself on WM_SIZE", false, WM_SIZE, true,
       {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_SHOWWINDOW}},
      {"show, another on WM_SHOWWINDOW", false, WM_SHOWWINDOW, false, kFirstShow},
      {"show, another on WM_WINDOWPOSCHANGING", false, WM_WINDOWPOSCHANGING, false, kFirstShow},
      {"hide, itself on WM_SHOWWINDOW", true, WM_SHOWWINDOW, true, {WM_SHOWWINDOW, WM_SHOWWINDOW}},
      {"hide, itself on WM_WINDOWPOSCHANGING", true, WM_WINDOWPOSCHANGING, true,
       {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_SHOWWINDOW}},
      {"hide, another on WM_SHOWWINDOW", true, WM_SHOWWINDOW, false, kHide},
      {"hide, another on WM_WINDOWPOSCHANGING", true, WM_WINDOWPOSCHANGING, false, kHide},
  };
  for (const Case& c : cases) {
    HWND h = CreateWindowExW(0, L"TvxDestroyingShow", L"w", WS_OVERLAPPEDWINDOW | (c.hide ? WS_VISIBLE : 0), 10,
                             20, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // Made with a different class, so its own messages never reach the recorded list.
    HWND other = Top(L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(h, nullptr) << c.what;
    // Set only after both windows exist: the messages of a window created visible would otherwise
    // be recorded, or set off the destruction too early. It also empties the list of the case
    // before.
    g_destroyer = Destroyer{c.on, c.self ? h : other, {}};
    BOOL was = ShowWindow(h, c.hide ? SW_HIDE : SW_SHOWNOACTIVATE);
    // The result tells whether the window was visible before the call, and must be right even when
    // the window no longer exists on return.
    EXPECT_EQ(was, c.hide ? TRUE : FALSE) << c.what;
    EXPECT_EQ(g_destroyer.got, c.got) << c.what;
    // Exactly one of the two windows may be gone afterwards: h in the rows that destroy
    // themselves, the other one in the rest.
    EXPECT_EQ(IsWindow(h) != FALSE, !c.self) << c.what;
    EXPECT_EQ(IsWindow(other) != FALSE, c.self) << c.what;
    if (!c.self) {
      EXPECT_EQ(IsWindowVisible(h) != FALSE, !c.hide) << c.what;
      // A surviving h is not in the fixture's list, so it is destroyed here.
      DestroyWindow(h);
    }
  }
}
