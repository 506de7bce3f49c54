// Window directives of the event stream (tbpress, mouse, snapshot, inspect) and the window report.
#include "mfc/ui_windows.h"

#include <cmath>
#include <cwctype>
#include <map>

#include "ed/transcript.h"
#include "ed/winmsg.h"
#include "mfc/commctrl.h"
#include "mfc/cstring.h"
#include "mfc/gdi.h"
#include "mfc/ui_events.h"
#include "mfc/wndimpl.h"
#include "win/keyboard.h"
#include "win/paths.h"

using namespace tvx::ui;

namespace {

void ReportToolbar(HWND h, std::vector<std::wstring>& lines);
void ReportStatusBar(HWND h, std::vector<std::wstring>& lines);

// Keys below 0 are the built-in reporters, which come first.
std::map<int, TvxUiReporter>& Reporters() {
  static std::map<int, TvxUiReporter> r{{-2, ReportToolbar}, {-1, ReportStatusBar}};
  return r;
}

bool SameClassName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (tvx_fold_case(a[i]) != tvx_fold_case(b[i])) return false;
  return true;
}

bool ParseLong(const std::wstring& s, long* out) {
  if (s.empty()) return false;
  wchar_t* end = nullptr;
  *out = std::wcstol(s.c_str(), &end, 0);
  return end && *end == 0;
}

bool ParseClientPoint(const std::wstring& s, POINT* out) {
  size_t comma = s.find(L',');
  if (comma == std::wstring::npos) return false;
  wchar_t* end = nullptr;
  double x = std::wcstod(s.c_str(), &end);
  if (end != s.c_str() + comma) return false;
  double y = std::wcstod(s.c_str() + comma + 1, &end);
  if (*end != 0 || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
    return false;
  *out = POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
  return true;
}

// Breadth-first over the whole window tree (the desktop's children are the top-level windows).
std::vector<HWND> AllWindows() {
  std::vector<HWND> order;
  if (WndRec* d = Get(Desktop())) order = d->children;
  for (size_t i = 0; i < order.size(); ++i)
    if (WndRec* r = Get(order[i])) order.insert(order.end(), r->children.begin(), r->children.end());
  return order;
}

// The deepest visible window under a client point of `h` that takes the point (transparent
// layered windows and HTTRANSPARENT answers let it through, `h` itself included); the point comes
// back in its coordinates.
HWND DeepestAt(HWND h, POINT* client) {
  POINT screen = *client;
  ClientToScreen(h, &screen);
  HWND at = HitWindow(h, screen);
  // A window that lets the point through (a label without SS_NOTIFY) hands it to what lies below
  // it in its parent, as the OS's hit test does.
  while (at == h && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD) && GetParent(h) &&
         SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) {
    h = GetParent(h);
    at = HitWindow(h, screen);
  }
  ScreenToClient(at, &screen);
  *client = screen;
  return at;
}

// One mouse message as the host's loop handles it: the message filters, PreTranslateMessage, then
// the window.
void DeliverMouse(HWND h, UINT message, WPARAM keys, POINT client) {
  POINT screen = client;
  ClientToScreen(h, &screen);
  SetCursorPos(screen.x, screen.y);
  MSG m{h, message, keys, MAKELPARAM(client.x, client.y), GetTickCount(), screen};
  if (!tvx_ui_filter_message(&m) && !tvx_filter_win_msg(&m) && !PreTranslate(&m)) DispatchMessageW(&m);
  tvx_pump_messages();
}

// The window a mouse event at the client point of h goes to (the capturing one first).
HWND MouseTarget(HWND h, POINT* client) {
  POINT screen = *client;
  ClientToScreen(h, &screen);
  return MouseReceiver(GetCapture() ? nullptr : DeepestAt(h, client), screen, client);
}

// The held keys a script sets for GetKeyState (Ctrl-clicks, Shift-clicks).
int HeldKey(const std::wstring& name) {
  static const std::pair<const wchar_t*, int> keys[] = {
      {L"ctrl", VK_CONTROL}, {L"control", VK_CONTROL}, {L"shift", VK_SHIFT}, {L"alt", VK_MENU}};
  std::wstring lower;
  for (wchar_t c : name) lower += static_cast<wchar_t>(std::towlower(c));
  for (const auto& k : keys)
    if (lower == k.first) return k.second;
  if (name.size() == 1 && std::iswalnum(name[0])) return static_cast<int>(std::towupper(name[0]));
  return -1;
}

// Modifier bits of the mouse messages from the held keys.
WPARAM HeldModifiers() {
  return (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0) | (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0);
}

bool Click(HWND h, POINT client, bool right) {
  h = DeepestAt(h, &client);
  DeliverMouse(h, WM_MOUSEMOVE, 0, client);
  if (!IsWindow(h)) return true;
  DeliverMouse(h, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, client);
  if (!IsWindow(h)) return true;
  DeliverMouse(h, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, client);
  return true;
}

bool HasButton(HWND tb, long id) {
  return IsClass(tb, L"ToolbarWindow32") && SendMessageW(tb, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0) >= 0;
}

// The toolbar holding a button of that command id: the window itself or one below it, a visible
// one first.
HWND ToolbarWithButton(HWND top, long id) {
  std::vector<HWND> order{top};
  for (size_t i = 0; i < order.size(); ++i)
    if (WndRec* r = Get(order[i])) order.insert(order.end(), r->children.begin(), r->children.end());
  HWND hidden = nullptr;
  for (HWND h : order) {
    if (!HasButton(h, id)) continue;
    if (IsWindowVisible(h)) return h;
    if (!hidden) hidden = h;
  }
  return hidden;
}

bool PressToolbarButton(HWND window, long id) {
  HWND tb = ToolbarWithButton(window, id);
  if (!tb) return false;
  LRESULT index = SendMessageW(tb, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0);
  if (!SendMessageW(tb, TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0) ||
      SendMessageW(tb, TB_ISBUTTONHIDDEN, static_cast<WPARAM>(id), 0))
    return false;
  RECT br{};
  SendMessageW(tb, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&br));
  return Click(tb, POINT{(br.left + br.right) / 2, (br.top + br.bottom) / 2}, false);
}

void ReportToolbar(HWND h, std::vector<std::wstring>& lines) {
  if (!IsClass(h, L"ToolbarWindow32")) return;
  int n = static_cast<int>(SendMessageW(h, TB_BUTTONCOUNT, 0, 0));
  std::vector<int> rows{0};
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    SendMessageW(h, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    std::wstring line;
    if (b.fsStyle & TBSTYLE_SEP) {
      line = L"separator";
    } else {
      line = L"button " + std::to_wstring(b.idCommand);
      if (b.fsState & TBSTATE_CHECKED) line += L" checked";
      if (b.fsState & TBSTATE_INDETERMINATE) line += L" indeterminate";
      if (!(b.fsState & TBSTATE_ENABLED)) line += L" disabled";
      if (b.fsState & TBSTATE_HIDDEN) line += L" hidden";
      if (!(b.fsState & TBSTATE_HIDDEN)) ++rows.back();
    }
    if (b.fsState & TBSTATE_WRAP) {
      line += L" wrap";
      if (i + 1 < n) rows.push_back(0);
    }
    lines.push_back(line);
  }
  if (n == 0) return;
  std::wstring summary = L"rows";
  for (int count : rows)
    if (count > 0) summary += L" " + std::to_wstring(count);
  lines.push_back(summary);
}

void ReportStatusBar(HWND h, std::vector<std::wstring>& lines) {
  if (!IsClass(h, L"msctls_statusbar32")) return;
  int parts = static_cast<int>(SendMessageW(h, SB_GETPARTS, 0, 0));
  for (int i = 0; i < parts; ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(h, SB_GETTEXTLENGTHW, static_cast<WPARAM>(i), 0)), L'\0');
    std::vector<wchar_t> buf(text.size() + 1);
    SendMessageW(h, SB_GETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
    lines.push_back(L"pane " + std::to_wstring(i) + L" \"" + tvx_transcript_one_line(buf.data()) + L"\"");
  }
}

void InspectTree(HWND h, const std::wstring& indent, std::vector<std::wstring>& out) {
  WndRec* r = Get(h);
  if (!r) return;
  RECT wr{};
  GetWindowRect(h, &wr);
  out.push_back(indent + r->cls + L" \"" + tvx_transcript_one_line(r->text) + L"\" id " +
                std::to_wstring(static_cast<long long>(r->id)) + (IsWindowVisible(h) ? L" visible " : L" hidden ") +
                std::to_wstring(wr.left) + L"," + std::to_wstring(wr.top) + L"," + std::to_wstring(wr.right) +
                L"," + std::to_wstring(wr.bottom));
  std::vector<std::wstring> facts;
  // A copy: a reporter may add or remove reporters.
  std::map<int, TvxUiReporter> reporters = Reporters();
  for (auto& [key, report] : reporters) report(h, facts);
  for (const std::wstring& f : facts) out.push_back(indent + L"  " + f);
  std::vector<HWND> kids = r->children;
  for (HWND c : kids) InspectTree(c, indent + L"  ", out);
}

}  // namespace

int tvx_ui_add_reporter(TvxUiReporter reporter) {
  static int next = 0;
  if (!reporter) return 0;
  Reporters()[++next] = std::move(reporter);
  return next;
}

void tvx_ui_remove_reporter(int key) {
  if (key > 0) Reporters().erase(key);
}

HWND tvx_ui_find_window(const std::wstring& ref) {
  if (ref.empty()) return nullptr;
  HWND byTitle = nullptr, byTitleHidden = nullptr, byClass = nullptr, byClassHidden = nullptr;
  for (HWND h : AllWindows()) {
    WndRec* r = Get(h);
    if (!r) continue;
    bool visible = IsWindowVisible(h);
    if (r->text == ref) {
      if (visible && !byTitle) byTitle = h;
      if (!visible && !byTitleHidden) byTitleHidden = h;
    } else if (SameClassName(r->cls, ref)) {
      if (visible && !byClass) byClass = h;
      if (!visible && !byClassHidden) byClassHidden = h;
    }
  }
  if (byTitle) return byTitle;
  if (byTitleHidden) return byTitleHidden;
  return byClass ? byClass : byClassHidden;
}

std::vector<std::wstring> tvx_ui_inspect(HWND window) {
  std::vector<std::wstring> out;
  InspectTree(window, L"", out);
  return out;
}

bool tvx_ui_window_directive(const std::wstring& verb, const std::vector<std::wstring>& a, bool* ok) {
  bool done = false;
  if (verb == L"tbpress") {
    long id = 0;
    HWND h = a.size() == 2 && ParseLong(a[1], &id) ? tvx_ui_find_window(a[0]) : nullptr;
    done = h && PressToolbarButton(h, id);
  } else if (verb == L"mouse" && !(a.size() == 4 && a[0] == L"wheel")) {
    POINT pt{};
    HWND h = a.size() == 3 && ParseClientPoint(a[2], &pt) ? tvx_ui_find_window(a[1]) : nullptr;
    if (h && a[0] == L"move") {
      HWND at = DeepestAt(h, &pt);
      DeliverMouse(at, WM_MOUSEMOVE, 0, pt);
      done = true;
    } else if (h && (a[0] == L"left" || a[0] == L"right")) {
      done = Click(h, pt, a[0] == L"right");
    } else if (h && (a[0] == L"down" || a[0] == L"up" || a[0] == L"drag")) {
      // A press and a release apart, with moves between them, make a drag.
      HWND at = MouseTarget(h, &pt);
      WPARAM keys = HeldModifiers();
      if (a[0] == L"drag") {
        DeliverMouse(at, WM_MOUSEMOVE, keys | MK_LBUTTON, pt);
      } else {
        DeliverMouse(at, WM_MOUSEMOVE, keys | (a[0] == L"up" ? MK_LBUTTON : 0), pt);
        if (IsWindow(at))
          DeliverMouse(at, a[0] == L"down" ? WM_LBUTTONDOWN : WM_LBUTTONUP, keys | (a[0] == L"down" ? MK_LBUTTON : 0),
                       pt);
      }
      done = true;
    } else if (h && (a[0] == L"mdown" || a[0] == L"mup")) {
      // The middle button: a press or a release, to the window that has the capture.
      HWND at = MouseTarget(h, &pt);
      WPARAM keys = HeldModifiers();
      bool down = a[0] == L"mdown";
      DeliverMouse(at, WM_MOUSEMOVE, keys | (down ? 0 : MK_MBUTTON), pt);
      if (IsWindow(at)) DeliverMouse(at, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, keys | (down ? MK_MBUTTON : 0), pt);
      done = true;
    } else if (h && a[0] == L"mdrag") {
      HWND at = MouseTarget(h, &pt);
      DeliverMouse(at, WM_MOUSEMOVE, HeldModifiers() | MK_MBUTTON, pt);
      done = true;
    } else if (h && a[0] == L"mdblclick") {
      HWND at = DeepestAt(h, &pt);
      WPARAM keys = HeldModifiers();
      const UINT seq[] = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP};
      for (UINT m : seq) {
        if (!IsWindow(at)) break;
        DeliverMouse(at, m, keys | (m == WM_MBUTTONUP ? 0 : MK_MBUTTON), pt);
      }
      done = true;
    } else if (h && a[0] == L"dblclick") {
      // The OS's order: press, release, double click, release.
      HWND at = DeepestAt(h, &pt);
      WPARAM keys = HeldModifiers();
      const UINT seq[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
      for (UINT m : seq) {
        if (!IsWindow(at)) break;
        DeliverMouse(at, m, keys | (m == WM_LBUTTONUP ? 0 : MK_LBUTTON), pt);
      }
      done = true;
    }
  } else if (verb == L"mouse" && a.size() == 4 && a[0] == L"wheel") {
    // ">> mouse wheel WINDOW X,Y DELTA": the wheel over a point of the window (client coordinates);
    // as on the host the message carries the cursor in screen coordinates and the delta in the high
    // word, and goes to the window under the cursor.
    POINT pt{};
    long delta = 0;
    HWND h = ParseClientPoint(a[2], &pt) && ParseLong(a[3], &delta) ? tvx_ui_find_window(a[1]) : nullptr;
    if (h) {
      HWND at = DeepestAt(h, &pt);
      POINT screen = pt;
      ClientToScreen(at, &screen);
      SetCursorPos(screen.x, screen.y);
      WPARAM w = MAKEWPARAM(static_cast<WORD>(HeldModifiers()), static_cast<WORD>(static_cast<short>(delta)));
      MSG m{at, WM_MOUSEWHEEL, w, MAKELPARAM(screen.x, screen.y), GetTickCount(), screen};
      if (!tvx_ui_filter_message(&m) && !tvx_filter_win_msg(&m) && !PreTranslate(&m)) DispatchMessageW(&m);
      tvx_pump_messages();
    }
    done = h != nullptr;
  } else if (verb == L"key" && a.size() == 2 && (a[0] == L"down" || a[0] == L"up")) {
    // Held keys inside a dialog too: the dialog's key verb takes one key and sends it.
    int vk = HeldKey(a[1]);
    if (vk >= 0) tvx_set_key_state(vk, a[0] == L"down");
    done = vk >= 0;
  } else if (verb == L"snapshot") {
    HWND h = a.size() == 2 ? tvx_ui_find_window(a[0]) : nullptr;
    if (h) {
      tvx_pump_messages();
      done = tvx_render_window_png(h, tvx_to_posix(a[1]));
    }
  } else if (verb == L"inspect") {
    HWND h = a.size() == 1 ? tvx_ui_find_window(a[0]) : nullptr;
    if (h) {
      for (const std::wstring& line : tvx_ui_inspect(h)) tvx_transcript_line(L"[UI] inspect: " + line);
      done = true;
    }
  } else {
    return false;
  }
  if (ok) *ok = done;
  return true;
}
