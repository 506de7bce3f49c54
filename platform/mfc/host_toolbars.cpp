// The host toolbar manager (see host_toolbars.h).
#include "mfc/host_toolbars.h"

#include <algorithm>
#include <cwctype>
#include <memory>

#include "mfc/afxwin.h"
#include "mfc/host_windows.h"
#include "mfc/ui_windows.h"

namespace {

// Default length of a button along the bar. Large buttons double it, while a separator keeps its 6
// in both modes.
constexpr int kButton = 22;
constexpr int kSeparator = 6;
// Size across the bar, the 22 of a button plus 4. Thickness() keeps that 4 when the buttons
// double: 2 * 26 - 4 = 48 = 44 + 4.
constexpr int kThickness = 26;
constexpr int kGap = 2;  // between toolbars in a dock bar, and around them

class BarWnd;
class ContainerWnd;
class FloatFrameWnd;

// One toolbar, kept from creation to deletion whether it is shown or not. The frame, wnd and
// container objects can outlive their windows, so a set pointer does not mean a live window: test
// m_hWnd too.
struct Bar {
  int id = 0;
  std::wstring name, group;
  bool visible = false;
  // The current place, or for a closed toolbar the place it will open at.
  TvxToolbarDock dock = TvxToolbarDock::kTop;
  // Never kFloating: MoveTo() and tvx_toolbar_restore_place() both see to that, so a double click
  // on a floating toolbar has a side to go to.
  TvxToolbarDock lastDocked = TvxToolbarDock::kTop;
  int floatLeft = 100, floatTop = 100, rows = 1;
  std::vector<TvxToolbarItem> items;
  // Position among the toolbars of its side, taken from State::nextDockOrder. Only the order of
  // the numbers counts, gaps do not matter.
  int dockOrder = 0;
  // Set around each DestroyWindow made here, so that BarWnd::PostNcDestroy can tell it from a
  // destruction that came from outside.
  bool destroying = false;  // our own DestroyWindow is running
  std::unique_ptr<FloatFrameWnd> frame;
  std::unique_ptr<BarWnd> wnd;
  std::unique_ptr<ContainerWnd> container;
};

struct State {
  std::vector<std::unique_ptr<Bar>> bars;
  // Counts up only, even over tvx_toolbars_reset(), so the id of a deleted toolbar never comes to
  // mean another one. It starts at 1 because 0 means "none".
  int nextId = 1;
  int nextDockOrder = 1;
  bool large = false;
  bool createMissing = true;
  HWND dockBars[4] = {nullptr, nullptr, nullptr, nullptr};  // top, bottom, left, right
};
// Never destroyed: the windows must not be torn down after the window tree at exit.
State& S() {
  static State* s = new State;
  return *s;
}

// Window objects keep the id and look the toolbar up here on each message, so a message that comes
// after the deletion finds null instead of a dangling pointer.
Bar* Find(int id) {
  for (auto& b : S().bars)
    if (b->id == id) return b.get();
  return nullptr;
}

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// Floating counts as horizontal: the items run from left to right in a floating frame.
bool Horizontal(TvxToolbarDock d) {
  return d != TvxToolbarDock::kLeft && d != TvxToolbarDock::kRight;
}
int Thickness() {
  return S().large ? 2 * kThickness - 4 : kThickness;
}
// An item's own width wins and is not scaled by large buttons. Two default buttons and a separator
// give 22 + 22 + 6 = 50, or 44 + 44 + 6 = 94 with large buttons.
int Length(const Bar& b) {
  int n = 0;
  for (const auto& it : b.items)
    n += it.width > 0 ? it.width : it.separator ? kSeparator : (S().large ? 2 * kButton : kButton);
  return n;
}

void Hide(Bar* b);
void Toggle(Bar* b);
void DropWindows(Bar* b);

class BarWnd : public CWnd {
 public:
  explicit BarWnd(int id) : m_bar(id) {}
  // Closing goes through Hide(), so the visible flag and the neighbours on the dock bar are
  // updated together with the window.
  void OnClose() override {
    if (Bar* b = Find(m_bar)) Hide(b);
  }
  void PostNcDestroy() override {
    // Destroyed from outside (its frame or the main frame went): the toolbar is closed.
    if (Bar* b = Find(m_bar); b && !b->destroying) DropWindows(b);
  }

 private:
  int m_bar;
};

class ContainerWnd : public CWnd {
 public:
  explicit ContainerWnd(int id) : m_bar(id) {}
  void OnLButtonDblClk(UINT, CPoint) override {
    if (Bar* b = Find(m_bar)) Toggle(b);
  }

 private:
  int m_bar;
};

class FloatFrameWnd : public CWnd {
 public:
  explicit FloatFrameWnd(int id) : m_bar(id) {}
  void OnClose() override {
    if (Bar* b = Find(m_bar)) Hide(b);
  }

 private:
  int m_bar;
};

// Used both to create the frame and to compute its outer size in PlaceFloating(). The two must
// agree, or the client area would not match the items.
constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
constexpr DWORD kFrameExStyle = WS_EX_TOOLWINDOW;

// Index into dockBars and into the tables in DockBar(), which follow the enum's order. kFloating
// would give 4, past their end, so callers must sort it out first.
int SideIndex(TvxToolbarDock d) {
  return static_cast<int>(d);  // top 0, bottom 1, left 2, right 3
}

// The dock bar of a side: a child of the main frame along that edge of the document area.
HWND DockBar(TvxToolbarDock side) {
  State& s = S();
  HWND& h = s.dockBars[SideIndex(side)];
  // Made on first use and then kept. A handle whose window has gone, for instance with its main
  // frame, fails IsWindow and the bar is made again.
  if (h && IsWindow(h)) return h;
  const TvxHostWindows& w = tvx_host_windows();
  RECT rc;
  GetClientRect(w.mainFrame, &rc);
  RECT area;
  // The document area comes in screen coordinates, while the dock bars need client coordinates of
  // the main frame. Its two corners are converted one by one.
  GetWindowRect(w.appFrame, &area);
  ScreenToClient(w.mainFrame, reinterpret_cast<POINT*>(&area.left));
  ScreenToClient(w.mainFrame, reinterpret_cast<POINT*>(&area.right));
  // Room for the toolbar and a gap on both sides: 26 + 2 * 2 = 30 with small buttons.
  int t = Thickness() + 2 * kGap;
  static const DWORD kAlign[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
  static const UINT kIds[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                              AFX_IDW_DOCKBAR_RIGHT};
  RECT r;
  switch (side) {
    case TvxToolbarDock::kTop:
      r = {0, area.top, rc.right, area.top + t};
      break;
    case TvxToolbarDock::kBottom:
      r = {0, area.bottom - t, rc.right, area.bottom};
      break;
    case TvxToolbarDock::kLeft:
      // The left and right bars start below the top bar's strip and end above the bottom one's, so
      // the four never overlap at the corners.
      r = {0, area.top + t, t, area.bottom - t};
      break;
    default:
      r = {rc.right - t, area.top + t, rc.right, area.bottom - t};
      break;
  }
  int i = SideIndex(side);
  // For a child window the menu parameter carries the control id, here the dock bar id of the
  // side.
  h = CreateWindowExW(0, L"AfxControlBar", L"", WS_CHILD | WS_VISIBLE | kAlign[i], r.left, r.top,
                      r.right - r.left, r.bottom - r.top, w.mainFrame,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kIds[i])), nullptr, nullptr);
  // Docked toolbars lie over the edge of the document area: they are hit before it.
  SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  tvx_set_message_logging(h, true);
  return h;
}

// Sizes the toolbar window and its container to the items.
void SizeBar(Bar* b, int x, int y) {
  int len = Length(*b), t = Thickness();
  int cx = Horizontal(b->dock) ? len : t, cy = Horizontal(b->dock) ? t : len;
  SetWindowPos(b->wnd->m_hWnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(b->container->m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // What a module laid into the container repaints (and lays itself out) for the new shape.
  RedrawWindow(b->container->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The docked toolbars of a side one after another, in the order they were docked.
void LayOutSide(TvxToolbarDock side) {
  std::vector<Bar*> docked;
  for (auto& b : S().bars)
    if (b->visible && b->dock == side && b->wnd && b->wnd->m_hWnd) docked.push_back(b.get());
  std::sort(docked.begin(), docked.end(), [](Bar* a, Bar* c) { return a->dockOrder < c->dockOrder; });
  int pos = kGap;
  for (Bar* b : docked) {
    if (Horizontal(side)) {
      SizeBar(b, pos, kGap);
    } else {
      SizeBar(b, kGap, pos);
    }
    pos += Length(*b) + kGap;
  }
}

void PlaceFloating(Bar* b) {
  // The client area has to hold the items exactly, so the caption and borders are added around it
  // before the frame is sized.
  RECT r{0, 0, Length(*b), Thickness()};
  AdjustWindowRectEx(&r, kFrameStyle, FALSE, kFrameExStyle);
  SetWindowPos(b->frame->m_hWnd, nullptr, b->floatLeft, b->floatTop, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SizeBar(b, 0, 0);
}

void LayOut(Bar* b) {
  if (!b->visible || !b->wnd || !b->wnd->m_hWnd) return;
  if (b->dock == TvxToolbarDock::kFloating) {
    PlaceFloating(b);
  } else {
    // The whole side is laid out, because a new length of this toolbar shifts those after it.
    LayOutSide(b->dock);
  }
}

bool MakeFrame(Bar* b) {
  if (!b->frame) b->frame = std::make_unique<FloatFrameWnd>(b->id);
  // A frame that is still there may have been hidden by DropWindows(). It is shown again without
  // taking the activation.
  if (b->frame->m_hWnd) {
    ShowWindow(b->frame->m_hWnd, SW_SHOWNA);
    return true;
  }
  HWND owner = tvx_host_windows().mainFrame;
  // The 10 x 10 size is provisional: PlaceFloating() sets the real one once the toolbar window is
  // inside.
  if (!b->frame->CreateEx(kFrameExStyle, L"AfxFrameOrView140u", b->name.c_str(), kFrameStyle, b->floatLeft,
                          b->floatTop, 10, 10, owner, nullptr))
    return false;
  tvx_set_message_logging(b->frame->m_hWnd, true);
  return true;
}

// The parent the toolbar window goes into for its current dock side.
HWND ParentFor(Bar* b) {
  if (b->dock != TvxToolbarDock::kFloating) return DockBar(b->dock);
  return MakeFrame(b) ? b->frame->m_hWnd : nullptr;
}

bool MakeWindows(Bar* b) {
  // Live windows are kept as they are. Only Show() calls this, and it lays the toolbar out
  // afterwards, which is why the windows are created with zero size.
  if (b->wnd && b->wnd->m_hWnd) return true;
  HWND parent = ParentFor(b);
  if (!parent) return false;
  b->wnd = std::make_unique<BarWnd>(b->id);
  b->container = std::make_unique<ContainerWnd>(b->id);
  if (!b->wnd->CreateEx(0, L"AfxWnd140u", b->name.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                        0, parent, nullptr) ||
      !b->container->CreateEx(0, L"AfxWnd140u", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, b->wnd->m_hWnd,
                              nullptr)) {
    // Clears away what was made so far. The flag keeps PostNcDestroy from treating this as a
    // destruction from outside.
    b->destroying = true;
    if (b->wnd->m_hWnd) b->wnd->DestroyWindow();
    if (b->frame && b->frame->m_hWnd) b->frame->DestroyWindow();
    b->destroying = false;
    return false;
  }
  tvx_set_message_logging(b->wnd->m_hWnd, true);
  tvx_set_message_logging(b->container->m_hWnd, true);
  return true;
}

// The toolbar window went without us (its parent was destroyed): the toolbar counts as closed. A floating
// frame that may be on its way out itself is only hidden.
void DropWindows(Bar* b) {
  b->visible = false;
  if (b->frame && b->frame->m_hWnd) ShowWindow(b->frame->m_hWnd, SW_HIDE);
}

void Hide(Bar* b) {
  if (!b->visible) return;
  TvxToolbarDock side = b->dock;
  // Cleared before the windows go, so that LayOutSide() below leaves this toolbar out and the
  // others close up.
  b->visible = false;
  b->destroying = true;
  if (b->frame && b->frame->m_hWnd) {
    b->frame->DestroyWindow();  // takes the toolbar window along
  } else if (b->wnd && b->wnd->m_hWnd) {
    b->wnd->DestroyWindow();
  }
  b->destroying = false;
  if (side != TvxToolbarDock::kFloating) LayOutSide(side);
}

bool Show(Bar* b) {
  if (!b->visible) {
    b->visible = true;
    // A toolbar that is opened again goes to the end of its side, not back to its former position.
    // One already visible keeps its number.
    if (b->dock != TvxToolbarDock::kFloating) b->dockOrder = S().nextDockOrder++;
  }
  if (!MakeWindows(b)) {
    b->visible = false;
    return false;
  }
  LayOut(b);
  return true;
}

// Moves a shown toolbar window to another side or into its floating frame.
bool MoveTo(Bar* b, TvxToolbarDock side) {
  // The old side is remembered because its toolbars must close up, and the frame must go, after
  // the move.
  TvxToolbarDock old = b->dock;
  b->dock = side;
  if (side != TvxToolbarDock::kFloating) {
    b->lastDocked = side;
    // Docking again at the same side keeps the position among the neighbours.
    if (old != side) b->dockOrder = S().nextDockOrder++;
  }
  // Without a live window there is nothing to move: Show() makes it directly at the new place.
  if (!b->visible || !b->wnd || !b->wnd->m_hWnd) return Show(b);
  HWND parent = ParentFor(b);
  if (!parent) return false;
  // Must come before the frame is destroyed below, since destroying a parent window destroys its
  // children too.
  if (GetParent(b->wnd->m_hWnd) != parent) SetParent(b->wnd->m_hWnd, parent);
  if (old == TvxToolbarDock::kFloating && side != old && b->frame && b->frame->m_hWnd) {
    b->destroying = true;
    b->frame->DestroyWindow();
    b->destroying = false;
  }
  if (old != TvxToolbarDock::kFloating && old != side) LayOutSide(old);
  LayOut(b);
  return true;
}

// The host's double click on a toolbar: a docked one floats where it is, a floating one docks again.
void Toggle(Bar* b) {
  if (b->dock == TvxToolbarDock::kFloating) {
    MoveTo(b, b->lastDocked);
    return;
  }
  RECT r;
  // Screen coordinates, as the top-level frame needs them. The frame's outer corner lands where
  // the toolbar's corner was.
  if (b->wnd && GetWindowRect(b->wnd->m_hWnd, &r)) {
    b->floatLeft = r.left;
    b->floatTop = r.top;
  }
  MoveTo(b, TvxToolbarDock::kFloating);
}

// A closed toolbar needs nothing here, since Show() measures the items when it opens.
void Resized(Bar* b) {
  if (b->visible) LayOut(b);
}

}  // namespace

int tvx_toolbar_find(const std::wstring& name, const std::wstring& group) {
  std::wstring n = Upper(name), g = Upper(group);
  for (auto& b : S().bars)
    if (Upper(b->name) == n && (g.empty() || Upper(b->group) == g)) return b->id;
  return 0;
}

int tvx_toolbar_create(const std::wstring& name, const std::wstring& group) {
  // The default group is put in before the search. With an empty group, tvx_toolbar_find() would
  // look in all groups, and a toolbar of that name elsewhere would block this one.
  if (name.empty() || tvx_toolbar_find(name, group.empty() ? TVX_TOOLBAR_DEFAULT_GROUP : group)) return 0;
  auto b = std::make_unique<Bar>();
  b->id = S().nextId++;
  b->name = name;
  b->group = group.empty() ? TVX_TOOLBAR_DEFAULT_GROUP : group;
  int id = b->id;
  S().bars.push_back(std::move(b));
  return id;
}

// Erasing frees the window objects, so this must not run from within one of their message
// handlers. Those use Hide(), Toggle() or DropWindows(), which keep the objects.
bool tvx_toolbar_delete(int id) {
  Bar* b = Find(id);
  if (!b) return false;
  Hide(b);
  auto& bars = S().bars;
  bars.erase(std::remove_if(bars.begin(), bars.end(), [id](const auto& p) { return p->id == id; }),
             bars.end());
  return true;
}

// The ids are a copy, so a caller may delete toolbars while going through them.
std::vector<int> tvx_toolbars(const std::wstring& group) {
  std::vector<int> out;
  std::wstring g = Upper(group);
  for (auto& b : S().bars)
    if (g.empty() || Upper(b->group) == g) out.push_back(b->id);
  return out;
}

// Groups that differ only in case count as one, spelled as in the first toolbar that has it:
// "Acad" followed by "ACAD" gives just "Acad".
std::vector<std::wstring> tvx_toolbar_groups() {
  std::vector<std::wstring> out;
  for (auto& b : S().bars)
    if (std::none_of(out.begin(), out.end(),
                     [&](const std::wstring& g) { return Upper(g) == Upper(b->group); }))
      out.push_back(b->group);
  return out;
}

// A snapshot: later changes to the toolbar do not show in it. An unknown id gives the default
// record with id 0.
TvxToolbarInfo tvx_toolbar_info(int id) {
  TvxToolbarInfo info;
  Bar* b = Find(id);
  if (!b) return info;
  info.id = b->id;
  info.name = b->name;
  info.group = b->group;
  info.visible = b->visible;
  info.dock = b->dock;
  info.lastDockedSide = b->lastDocked;
  info.floatLeft = b->floatLeft;
  info.floatTop = b->floatTop;
  info.rows = b->rows;
  info.items = b->items;
  return info;
}

bool tvx_toolbar_show(int id, bool visible) {
  Bar* b = Find(id);
  if (!b) return false;
  if (!visible) {
    Hide(b);
    return true;
  }
  return Show(b);
}

bool tvx_toolbar_dock(int id, TvxToolbarDock side) {
  Bar* b = Find(id);
  return b && MoveTo(b, side);
}

// Takes top before left, while tvx_toolbar_restore_place() takes left before top. The position is
// stored first because MoveTo() places the frame from it, also when the toolbar floats already.
bool tvx_toolbar_float(int id, int top, int left, int rows) {
  Bar* b = Find(id);
  if (!b) return false;
  b->floatLeft = left;
  b->floatTop = top;
  b->rows = rows < 1 ? 1 : rows;
  return MoveTo(b, TvxToolbarDock::kFloating);
}

int tvx_toolbar_dock_order(int id) {
  Bar* b = Find(id);
  return b ? b->dockOrder : 0;
}

bool tvx_toolbar_restore_place(int id, TvxToolbarDock dock, TvxToolbarDock lastDocked, int left, int top,
                               int rows) {
  Bar* b = Find(id);
  if (!b) return false;
  // Closed before the place changes, because Hide() reads b->dock to know which side to lay out
  // again. The toolbar stays closed until it is shown.
  if (b->visible) Hide(b);
  b->dock = dock;
  b->lastDocked = lastDocked == TvxToolbarDock::kFloating ? TvxToolbarDock::kTop : lastDocked;
  b->floatLeft = left;
  b->floatTop = top;
  b->rows = rows < 1 ? 1 : rows;
  return true;
}

bool tvx_toolbar_add_item(int id, int index, const TvxToolbarItem& item) {
  Bar* b = Find(id);
  if (!b) return false;
  // With three items, an index of -1, 3 or 7 appends at 3.
  if (index < 0 || index > static_cast<int>(b->items.size())) index = static_cast<int>(b->items.size());
  b->items.insert(b->items.begin() + index, item);
  Resized(b);
  return true;
}

bool tvx_toolbar_delete_item(int id, int index) {
  Bar* b = Find(id);
  if (!b || index < 0 || index >= static_cast<int>(b->items.size())) return false;
  b->items.erase(b->items.begin() + index);
  Resized(b);
  return true;
}

// Replaces the whole item. The layout follows because the width or the kind may have changed.
bool tvx_toolbar_set_item(int id, int index, const TvxToolbarItem& item) {
  Bar* b = Find(id);
  if (!b || index < 0 || index >= static_cast<int>(b->items.size())) return false;
  b->items[index] = item;
  Resized(b);
  return true;
}

int tvx_toolbar_length(int id) {
  Bar* b = Find(id);
  return b ? Length(*b) : 0;
}

HWND tvx_toolbar_window(int id) {
  Bar* b = Find(id);
  return b && b->visible && b->wnd ? b->wnd->m_hWnd : nullptr;
}

HWND tvx_toolbar_container(int id) {
  Bar* b = Find(id);
  return b && b->visible && b->container ? b->container->m_hWnd : nullptr;
}

HWND tvx_toolbar_frame(int id) {
  Bar* b = Find(id);
  if (!b || !b->visible || !b->wnd || !b->wnd->m_hWnd) return nullptr;
  // The toolbar window is a child window, so GetParent gives its real parent, the dock bar or the
  // floating frame, and not an owner.
  return GetParent(b->wnd->m_hWnd);
}

void tvx_toolbars_set_large_buttons(bool large) {
  if (S().large == large) return;
  S().large = large;
  for (auto& b : S().bars) Resized(b.get());
}

bool tvx_toolbars_large_buttons() {
  return S().large;
}

void tvx_toolbars_set_create_missing(bool create) {
  S().createMissing = create;
}

bool tvx_toolbars_create_missing() {
  return S().createMissing;
}

// Deletes one by one through tvx_toolbar_delete(), so windows are closed as usual. The dock bars
// and both counters stay.
void tvx_toolbars_reset() {
  while (!S().bars.empty()) tvx_toolbar_delete(S().bars.front()->id);
  S().large = false;
  S().createMissing = true;
}

// The main frame's dock bar of a side, shared with the docked control bars (app.cpp).
HWND tvx_dock_bar(TvxToolbarDock side) {
  return side == TvxToolbarDock::kFloating ? nullptr : DockBar(side);
}

// `inspect` of a host toolbar's window says what the toolbar manager keeps of it.
namespace {

// The names follow the enum's numbers 0 to 4, so a change there needs one here.
const wchar_t* DockName(TvxToolbarDock d) {
  static const wchar_t* const kNames[] = {L"top", L"bottom", L"left", L"right", L"floating"};
  return kNames[static_cast<int>(d)];
}

void ReportHostToolbar(HWND window, std::vector<std::wstring>& lines) {
  for (auto& b : S().bars) {
    // Only the toolbar window itself matches, not its container or frame.
    if (!b->wnd || b->wnd->m_hWnd != window) continue;
    lines.push_back(L"host toolbar \"" + b->name + L"\" group " + b->group + (b->visible ? L" visible" : L" hidden") +
                    L" dock " + DockName(b->dock) + L" length " + std::to_wstring(Length(*b)));
    for (size_t i = 0; i < b->items.size(); ++i) {
      const TvxToolbarItem& it = b->items[i];
      std::wstring line = L"item " + std::to_wstring(i);
      if (it.separator) {
        line += L" separator";
      } else {
        std::wstring macro;
        // Line ends and the control character 3 are written out as \n and ^C, so that each item
        // stays on one readable line.
        for (wchar_t c : it.macro) macro += c == L'\n' ? std::wstring(L"\\n") : c == 3 ? std::wstring(L"^C") : std::wstring(1, c);
        line += L" \"" + it.name + L"\" macro \"" + macro + L"\"";
      }
      lines.push_back(line);
    }
    return;
  }
}

// The initializer registers the reporter when the module's static objects are set up. The variable
// exists only to make that call happen.
const int kHostToolbarReporter = tvx_ui_add_reporter(ReportHostToolbar);

}  // namespace
