// Messages: synchronous sends, the posted-message queue, timers on the injectable clock, the
// default window procedure and the pump.
#include <algorithm>
#include <deque>
#include <mutex>

#include "ed/winmsg.h"
#include "mfc/afxwin.h"
#include "mfc/menubar.h"
#include "mfc/threads.h"
#include "mfc/ui_events.h"
#include "mfc/wndimpl.h"
#include "win/clock.h"
#include "win/outside.h"
#include "win/process.h"
#include "mfc/msgwait.h"
#include "win/outside.h"

using namespace tvx::ui;

namespace {

// A timer is identified by window and id together; a null hwnd marks a thread timer. due is an
// absolute time on the 64-bit clock, elapse the interval in milliseconds.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  ULONGLONG due;
  bool pending;  // a WM_TIMER is queued (the OS keeps at most one per timer)
};

// One queue and one timer list serve all threads of the process, and mu must be held around any
// use of msgs or timers.
struct Queue {
  std::recursive_mutex mu;
  std::deque<MSG> msgs;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimer = 0x7FFF0000;
  ULONGLONG now = 0;  // 64-bit view of the clock, wrap-safe
  DWORD lastTick = 0;
  std::function<bool(MSG*)> filter;
};

Queue& Q() {
  static Queue q;
  return q;
}

// The 64-bit tick count keeps comparisons of due times right when the 32-bit count wraps after
// about 49.7 days.
ULONGLONG Now() {
  return GetTickCount64();
}

// Turns expired timers into WM_TIMER messages. Called from the clock listener, from PeekMessageW
// and from the wait predicate. A timer marked pending is skipped until DispatchMessageW clears the
// mark, so a slow reader finds one tick and not a pile of them.
void PostDueTimers() {
  Queue& q = Q();
  std::lock_guard<std::recursive_mutex> lock(q.mu);
  ULONGLONG now = Now();
  // Due timers enter the queue in order of their due time.
  std::vector<Timer*> due;
  // The pointers into q.timers hold because the lock is kept and the vector is not resized until
  // they have been used.
  for (Timer& t : q.timers)
    if (!t.pending && t.due <= now) due.push_back(&t);
  // The sort is stable, so timers due at the same moment keep the order in which they were set.
  std::stable_sort(due.begin(), due.end(), [](Timer* a, Timer* b) { return a->due < b->due; });
  for (Timer* t : due) {
    t->pending = true;
    // lParam carries the callback for the reader's information; DispatchMessageW takes it from the
    // timer entry instead.
    MSG m{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), static_cast<DWORD>(now), {0, 0}};
    q.msgs.push_back(m);
  }
}

// A worker's first timer may come while the pump starts the listener: registered once, under the
// guard of a local static.
void EnsureListener() {
  static const int listener = tvx_clock_add_listener([](DWORD) { PostDueTimers(); });
  (void)listener;
}

// A window still on the framework's procedure is served directly with the record already found; a
// subclassed one goes through its function pointer.
LRESULT Deliver(WndRec* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (r->proc == TvxAfxWndProc) return tvx::ui::AfxWndProcOf(r, hwnd, msg, wParam, lParam);
  return r->proc(hwnd, msg, wParam, lParam);
}

// Out of line, so that a send to a window that does not log its messages is a tail call of the
// window's procedure.
[[gnu::noinline]] LRESULT LogAndDeliver(WndRec* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Logged before delivery: an outer message then precedes those its handler sends, and the record
  // is not touched after a handler that may destroy the window.
  r->log.push_back(MSG{r->hwnd, msg, wParam, lParam, GetTickCount(), {0, 0}});
  return Deliver(r, hwnd, msg, wParam, lParam);
}

// A null hwnd accepts messages of any window, otherwise the window itself and its descendants
// pass. A range of 0 to 0 means no filter; other bounds are inclusive.
bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

// The window that needs painting first (depth-first, parents before children).
HWND FindInvalid(HWND parent) {
  WndRec* p = Get(parent);
  if (!p) return nullptr;
  for (HWND c : p->children) {
    WndRec* r = Get(c);
    // A hidden window hides its whole subtree from painting, so the search does not descend into
    // it.
    if (!r || !(r->style & WS_VISIBLE)) continue;
    // A window with redraw switched off is not reported itself, but its children are still
    // searched.
    if (r->invalid && r->redraw) return c;
    if (HWND d = FindInvalid(c)) return d;
  }
  return nullptr;
}

}  // namespace

namespace tvx::ui {

// Removes the timers but not ticks they have already queued; those go with DropMessagesOf.
void DropTimersOf(HWND hwnd) {
  Queue& q = Q();
  std::lock_guard<std::recursive_mutex> lock(q.mu);
  q.timers.erase(
      std::remove_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
      q.timers.end());
}

void DropMessagesOf(HWND hwnd) {
  Queue& q = Q();
  std::lock_guard<std::recursive_mutex> lock(q.mu);
  q.msgs.erase(std::remove_if(q.msgs.begin(), q.msgs.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
               q.msgs.end());
}

}  // namespace tvx::ui

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UiLock uiLock;  // a worker's send runs between two messages of the pump
  if (hwnd == HWND_BROADCAST) {
    // Works on a copy of the list, since a handler may create or destroy top-level windows during
    // the loop.
    std::vector<HWND> tops = Get(Desktop())->children;
    for (HWND h : tops) SendMessageW(h, msg, wParam, lParam);
    return 0;
  }
  WndRec* r = Get(hwnd);
  if (!r) return 0;
  return tvx::ui::SendHeld(r, hwnd, msg, wParam, lParam);
}

// The caller has already looked up r, which must belong to hwnd. A window without a procedure
// answers 0.
LRESULT tvx::ui::SendHeld(WndRec* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!r->proc) return 0;
  if (r->logMessages) return LogAndDeliver(r, hwnd, msg, wParam, lParam);
  return Deliver(r, hwnd, msg, wParam, lParam);
}

// Delivers at once, like SendMessageW; the handler has finished when this returns.
BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Get(hwnd) && hwnd != HWND_BROADCAST) return FALSE;
  SendMessageW(hwnd, msg, wParam, lParam);
  return TRUE;
}

// The send is synchronous and the flags and timeout are ignored. The return value 1 says that the
// window existed; the handler's own answer goes to result, which may be null.
LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT, UINT,
                            DWORD_PTR* result) {
  if (!Get(hwnd)) return 0;
  LRESULT r = SendMessageW(hwnd, msg, wParam, lParam);
  if (result) *result = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // No copy of the list is needed here, because posting runs no handler.
    for (HWND h : Get(Desktop())->children) PostMessageW(h, msg, wParam, lParam);
    return TRUE;
  }
  // A null hwnd is accepted and queues a message for no window, as PostQuitMessage does with
  // WM_QUIT.
  if (hwnd && !Get(hwnd)) return FALSE;
  Queue& q = Q();
  std::lock_guard<std::recursive_mutex> lock(q.mu);
  q.msgs.push_back(MSG{hwnd, msg, wParam, lParam, GetTickCount(), {0, 0}});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  PostMessageW(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

// Looks for a message in two stages: the first match in the queue, then a WM_PAINT made up on the
// spot. Painting therefore waits until no matching posted message or tick is left.
BOOL PeekMessageW(LPMSG out, HWND hwnd, UINT lo, UINT hi, UINT remove) {
  EnsureListener();
  PostDueTimers();
  Queue& q = Q();
  {
    std::lock_guard<std::recursive_mutex> lock(q.mu);
    for (auto it = q.msgs.begin(); it != q.msgs.end(); ++it) {
      if (!Matches(*it, hwnd, lo, hi)) continue;
      if (out) *out = *it;
      // The copy to out comes first, since erasing invalidates the iterator. Without PM_REMOVE the
      // same message is found again by the next call.
      if (remove & PM_REMOVE) q.msgs.erase(it);
      return TRUE;
    }
  }
  // The tree is walked only if the filter admits WM_PAINT and some window is counted as invalid.
  // The queue lock has been released by then.
  if (((lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi)) && tvx::ui::InvalidFlag::Pending() > 0) {
    HWND inv = FindInvalid(hwnd && Get(hwnd) ? hwnd : Desktop());
    // FindInvalid looks below its argument and not at it, so the filter window itself is tested
    // here, after its descendants.
    if (!inv && hwnd && Get(hwnd) && Get(hwnd)->invalid && IsWindowVisible(hwnd)) inv = hwnd;
    if (inv) {
      // A paint message is not stored, so PM_REMOVE has no effect on it. It comes back until the
      // window's invalid flag is cleared.
      if (out) *out = MSG{inv, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
      return TRUE;
    }
  }
  return FALSE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD ms, DWORD wakeMask, DWORD flags) {
  // Tells the wait whether the queue holds something. Due timers are queued first so that they
  // count. The kind of message is not compared with the mask: with one of these bits set, any
  // queued message ends the wait, while a mask of QS_PAINT alone ignores the queue.
  auto posted = [wakeMask] {
    if (!(wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE | QS_INPUT | QS_TIMER | QS_SENDMESSAGE))) return false;
    PostDueTimers();
    Queue& q = Q();
    std::lock_guard<std::recursive_mutex> lock(q.mu);
    return !q.msgs.empty();
  };
  return tvx_wait_for_handles(count, handles, (flags & MWMO_WAITALL) ? TRUE : FALSE, ms, posted);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, ms, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

// Does not block: with nothing to read the answer is -1, which is nonzero, so a loop must compare
// with 0 and -1 separately. msg must not be null, as it is read after the peek.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
  if (!PeekMessageW(msg, hwnd, lo, hi, PM_REMOVE)) return -1;
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

// Runs a tick's callback, or sends the message to its window and then does the follow-up work for
// F1 and painting.
LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER) {
    Queue& q = Q();
    TIMERPROC proc = nullptr;
    {
      std::lock_guard<std::recursive_mutex> lock(q.mu);
      for (Timer& t : q.timers)
        if (t.hwnd == msg->hwnd && t.id == msg->wParam) {
          // Clearing pending allows the next tick, and the interval restarts from the dispatch. A
          // 100 ms timer due at 1000 but dispatched at 1250 is next due at 1350, so missed ticks
          // are not made up.
          t.pending = false;
          t.due = Now() + t.elapse;
          proc = t.proc;
        }
    }
    // The callback runs after the lock is released, so it can set or kill timers without
    // disturbing the loop above, and other threads can post meanwhile. It replaces the WM_TIMER
    // send to the window.
    if (proc) {
      if (msg->hwnd && !Get(msg->hwnd)) return 0;
      proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
      return 0;
    }
  }
  if (!msg->hwnd) return 0;
  WndRec* r = Get(msg->hwnd);
  if (!r) return 0;
  LRESULT res = SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  // The window is looked up again, because the key handler may have destroyed it.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && Get(msg->hwnd)) {
    // F1 asks for help on the window with the focus; unanswered, the request climbs to its parents.
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(msg->hwnd), msg->hwnd, 0, {0, 0}};
    GetCursorPos(&info.MousePos);
    SendMessageW(msg->hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  }
  // The record is fetched afresh too, since r may be stale once the handler has run.
  if (msg->message == WM_PAINT)
    if (WndRec* p = Get(msg->hwnd)) p->invalid = false;  // never loop on a window that does not validate
  return res;
}

// No character message is produced; the result just tells whether this was a WM_KEYDOWN.
BOOL TranslateMessage(const MSG* msg) {
  return msg && msg->message == WM_KEYDOWN;
}

// Answers the clock at the time of the call, not the time stored in a message.
DWORD GetMessageTime() {
  return GetTickCount();
}
DWORD GetMessagePos() {
  POINT p;
  GetCursorPos(&p);
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}
BOOL InSendMessage() {
  return FALSE;
}

// Adds a timer, or restarts the one with the same window and id. Returns 0 if the window does not
// exist.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !Get(hwnd)) return 0;
  EnsureListener();
  Queue& q = Q();
  std::lock_guard<std::recursive_mutex> lock(q.mu);
  if (elapse < 10) elapse = 10;  // USER_TIMER_MINIMUM
  // A thread timer gets a new id whatever the caller passed, the first being 0x7FFF0001. It must
  // be killed with the returned value.
  if (!hwnd) id = ++q.nextThreadTimer;
  for (Timer& t : q.timers)
    if (t.hwnd == hwnd && t.id == id) {  // resetting an existing timer restarts it
      // pending is left alone: a tick already queued is still delivered, and its dispatch sets due
      // once more.
      t.elapse = elapse;
      t.proc = proc;
      t.due = Now() + elapse;
      return hwnd ? (id ? id : 1) : id;
    }
  q.timers.push_back(Timer{hwnd, id, elapse, proc, Now() + elapse, false});
  // Zero would mean failure, so a window timer with id 0 is reported as 1 although it is stored
  // under 0.
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  Queue& q = Q();
  std::lock_guard<std::recursive_mutex> lock(q.mu);
  auto it = std::find_if(q.timers.begin(), q.timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q.timers.end()) return FALSE;
  q.timers.erase(it);
  // A tick already queued for this timer is dropped as well.
  q.msgs.erase(
      std::remove_if(q.msgs.begin(), q.msgs.end(),
                     [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; }),
      q.msgs.end());
  return TRUE;
}

// Calls the procedure directly, so the call does not appear in the window's message log.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WndRec* r = Get(hwnd);
  if (!r) return 0;
  return tvx::ui::DefWindowProcOf(r, hwnd, msg, wParam, lParam);
}

namespace {
// The default procedure's answers that call out, each out of line: the messages it ignores (most of
// those a window's handlers pass on) then cost it no more than its switch.
[[gnu::noinline]] LRESULT DefNcCalcSize(WndRec* r, WPARAM wParam, LPARAM lParam) {
  // Shrinks the proposed window rectangle to the client area in place. With a nonzero wParam,
  // lParam points to NCCALCSIZE_PARAMS and its first rectangle is used; otherwise it points to the
  // rectangle itself.
  RECT in = StandardInsets(r);
  RECT* rc = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  if (rc) {
    rc->left += in.left;
    rc->top += in.top;
    rc->right -= in.right;
    rc->bottom -= in.bottom;
    // A window smaller than its frame gets an empty client area, not an inverted one. From 0 to 5
    // with insets of 8, left becomes 8 and right -3, and right is then raised to 8.
    if (rc->right < rc->left) rc->right = rc->left;
    if (rc->bottom < rc->top) rc->bottom = rc->top;
  }
  return 0;
}

[[gnu::noinline]] LRESULT DefSetText(WndRec* r, LPARAM lParam) {
  // A null pointer clears the text.
  r->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
  r->invalid = true;
  return TRUE;
}

[[gnu::noinline]] LRESULT DefGetText(WndRec* r, WPARAM wParam, LPARAM lParam) {
  auto* buf = reinterpret_cast<LPWSTR>(lParam);
  if (!buf || wParam == 0) return 0;
  // wParam counts the terminator. A buffer of 5 receives "Laye" from "Layers" plus the null, and 4
  // is returned.
  std::size_t n = std::min(r->text.size(), static_cast<std::size_t>(wParam - 1));
  std::wmemcpy(buf, r->text.c_str(), n);
  buf[n] = L'\0';
  return static_cast<LRESULT>(n);
}

[[gnu::noinline]] LRESULT DefSetFont(WndRec* r, WPARAM wParam, LPARAM lParam) {
  r->font = reinterpret_cast<HFONT>(wParam);
  // The low word of lParam is the sender's request to redraw.
  if (LOWORD(lParam)) r->invalid = true;
  return 0;
}

[[gnu::noinline]] LRESULT DefSetRedraw(WndRec* r, WPARAM wParam) {
  r->redraw = wParam != 0;
  // Painting was held back while redraw was off, so switching it on marks the window for a full
  // repaint.
  if (wParam) r->invalid = true;
  return 0;
}

[[gnu::noinline]] LRESULT DefClose(HWND hwnd) {
  DestroyWindow(hwnd);
  return 0;
}

[[gnu::noinline]] LRESULT DefSysCommand(HWND hwnd, WPARAM wParam) {
  // The low four bits are masked off because the system uses them internally: 0xF063 still counts
  // as SC_CLOSE. Closing goes through WM_CLOSE, so the window can refuse; commands not listed are
  // ignored.
  if ((wParam & 0xFFF0) == SC_CLOSE)
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
  else if ((wParam & 0xFFF0) == SC_MINIMIZE)
    ShowWindow(hwnd, SW_MINIMIZE);
  else if ((wParam & 0xFFF0) == SC_MAXIMIZE)
    ShowWindow(hwnd, SW_MAXIMIZE);
  else if ((wParam & 0xFFF0) == SC_RESTORE)
    ShowWindow(hwnd, SW_RESTORE);
  return 0;
}

[[gnu::noinline]] LRESULT DefPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  return 0;
}

[[gnu::noinline]] LRESULT DefNcActivate(WndRec* r, HWND hwnd) {
  // The frame is repainted in its new state, menu bar included; TRUE lets the change proceed.
  if (!(r->style & WS_CHILD) && r->menu) DrawMenuBar(hwnd);
  return TRUE;
}

[[gnu::noinline]] LRESULT DefSetIcon(WndRec* r, LPARAM lParam) {
  // The previous icon is returned so that the caller can restore or free it.
  HICON old = r->icon;
  r->icon = reinterpret_cast<HICON>(lParam);
  return reinterpret_cast<LRESULT>(old);
}
}  // namespace

// r must be the record of hwnd. Messages without a case answer 0.
LRESULT tvx::ui::DefWindowProcOf(WndRec* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_NCCALCSIZE:
      return DefNcCalcSize(r, wParam, lParam);
    case WM_SETTEXT:
      return DefSetText(r, lParam);
    case WM_GETTEXT:
      return DefGetText(r, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(r->text.size());
    case WM_SETFONT:
      return DefSetFont(r, wParam, lParam);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(r->font);
    case WM_SETREDRAW:
      return DefSetRedraw(r, wParam);
    case WM_CLOSE:
      return DefClose(hwnd);
    case WM_SYSCOMMAND:
      return DefSysCommand(hwnd, wParam);
    case WM_PAINT:
      return DefPaint(hwnd);
    case WM_ERASEBKGND:
      // Nonzero reports the background as erased, though nothing is drawn here.
      return 1;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_NCACTIVATE:
      return DefNcActivate(r, hwnd);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CONTEXTMENU:
    case WM_HELP:
    case WM_MOUSEWHEEL:
      // An unhandled request climbs one level per call, since the parent's procedure sees it first
      // and comes back here if it passes it on. The first window without WS_CHILD ends the climb
      // with 0.
      if (r->style & WS_CHILD) return SendMessageW(r->parent, msg, wParam, lParam);
      return 0;
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(r->icon);
    case WM_SETICON:
      return DefSetIcon(r, lParam);
    case WM_ACAD_KEEPFOCUS:
      return 0;
  }
  return 0;
}

// Empties the queue on behalf of the host and returns how many messages were pre-translated or
// dispatched. WM_QUIT and messages swallowed by a filter are not counted.
int tvx_pump_messages() {
  // The yield comes before this function takes its own hold on the lock.
  UiLockYield();
  UiLock uiLock;
  int n = 0;
  MSG m;
  // A bounded loop: a window that keeps posting to itself cannot hang the host.
  for (int guard = 0; guard < 100000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
    // WM_QUIT is discarded and does not end the loop, so messages queued behind it are still
    // handled.
    if (m.message == WM_QUIT) continue;
    if (tvx_ui_filter_message(&m)) continue;
    // The host's loop shows every message it takes from the queue to the modules' window-message
    // filters before the window's own pre-translation; one a filter swallows goes no further.
    if (tvx_filter_win_msg(&m)) continue;
    // Pre-translation comes after both filters; a message it consumes counts as handled but is not
    // dispatched.
    if (tvx::ui::PreTranslate(&m)) {
      ++n;
      continue;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
    ++n;
  }
  tvx::ui::DeliverWorkerModalEvent();
  return n;
}

// Advances the injectable clock by ms in steps, stopping at each timer's due time so that
// callbacks see the right time and can re-arm. With ms 100 and one 30 ms timer the stops are 30,
// 60, 90 and 100.
void tvx_wait_pumping(DWORD ms) {
  EnsureListener();
  tvx_pump_messages();
  ULONGLONG end = Now() + ms;
  while (Now() < end) {
    ULONGLONG next = end;
    {
      Queue& q = Q();
      std::lock_guard<std::recursive_mutex> lock(q.mu);
      // Timers with a queued tick are skipped, and so are those not later than now; each step thus
      // moves the clock forward.
      for (const Timer& t : q.timers)
        if (!t.pending && t.due > Now() && t.due < next) next = t.due;
    }
    // Advancing the clock lets the listener queue the ticks that have come due; the pump then
    // dispatches them.
    tvx_clock_advance(static_cast<DWORD>(next - Now()));
    tvx_pump_messages();
  }
}

int tvx_queued_message_count() {
  Queue& q = Q();
  std::lock_guard<std::recursive_mutex> lock(q.mu);
  return static_cast<int>(q.msgs.size());
}

void tvx_set_message_logging(HWND hwnd, bool on) {
  if (WndRec* r = Get(hwnd)) r->logMessages = on;
}

// Returns a copy, which later messages or the window's destruction do not change. An unknown
// window gives an empty log.
std::vector<MSG> tvx_message_log(HWND hwnd) {
  WndRec* r = Get(hwnd);
  return r ? r->log : std::vector<MSG>();
}

void tvx_clear_message_log(HWND hwnd) {
  if (WndRec* r = Get(hwnd)) r->log.clear();
}

void tvx_destroy_all_windows() {
  // The copy is needed because destroying a window changes the desktop's child list.
  std::vector<HWND> tops = Get(Desktop())->children;
  for (HWND h : tops) DestroyWindow(h);
  Queue& q = Q();
  std::lock_guard<std::recursive_mutex> lock(q.mu);
  // Cleared last, so that whatever the windows posted or set while being destroyed goes too.
  // Thread timers are dropped along with the rest.
  q.msgs.clear();
  q.timers.clear();
}
