// The headless window tree: records behind HWND handles, window classes, creation and
// destruction, tree walks, geometry, state, focus and capture.
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>

#include "mfc/afxwin.h"
#include "mfc/gdiimpl.h"
#include "mfc/menubar.h"
#include "mfc/threads.h"
#include "mfc/wndimpl.h"

namespace tvx::ui {
namespace records {
// The upper bits of a slot index pick the chunk and the lower bits the slot inside it. A chunk is
// created by the first Store that needs it and stays until the Tree is destroyed, so a reader
// without the lock can go on using a chunk pointer it has loaded.
std::atomic<Chunk*> g_chunks[kChunks] = {};
// Goes up by one whenever a record leaves the table, replaced in Store or taken out in Drop. A raw
// WndRec pointer fetched earlier may be dangling once this number has changed.
std::atomic<std::uint64_t> g_dropped{0};
}  // namespace records

namespace {
// Bumped when parent links, z-order, window rectangles or measured frame insets change. A reader
// keeps the number next to the positions it worked out and works them out again when it differs.
// Relaxed order is enough because the counter publishes no other data.
std::atomic<unsigned long> g_placesChanged{0};
}  // namespace

void PlacesChanged() {
  g_placesChanged.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// An entry in the class registry. Windows copy the name and the procedure when they are created,
// so changing or removing an entry later does not affect windows that already exist.
struct ClassInfo {
  std::wstring name;
  WNDPROC proc = nullptr;
  HINSTANCE inst = nullptr;
  HBRUSH background = nullptr;
  // Marks entries made by RegisterBuiltinClass. UnregisterClassW passes over them.
  bool builtin = false;
};

using records::Chunk;
using records::g_chunks;
using records::kChunkBits;
using records::kChunks;
using records::kChunkSlots;
using records::kFirstHandle;

// The state shared by the whole window system, reached through T(). Windows are held here as
// handles, not pointers, so a destroyed window is noticed when its handle is looked up.
struct Tree {
  // Guards storing and dropping records and issuing handles; the records themselves belong to the
  // UI thread.
  std::recursive_mutex mu;
  // Each chunk is taken out of the table before it is deleted, so a later lookup finds no chunk
  // rather than a freed one. Empty slots hold null, for which delete does nothing.
  ~Tree() {
    for (auto& c : g_chunks) {
      Chunk* chunk = c.exchange(nullptr, std::memory_order_relaxed);
      if (!chunk) continue;
      for (auto& slot : chunk->slots) delete slot.load(std::memory_order_relaxed);
      delete chunk;
    }
  }
  // FindClass returns pointers into this vector, and adding or erasing a class makes them invalid.
  // Copy what is needed out of an entry before calling code that may register classes.
  std::vector<ClassInfo> classes;
  // Handles go up in steps of 4, so they map straight to slots: kFirstHandle is slot 0,
  // kFirstHandle + 4 is slot 1, kFirstHandle + 8 is slot 2.
  UINT_PTR nextHandle = kFirstHandle;
  HWND desktop = nullptr;
  // This and the three handles below may name a window that is gone. Their getters check the
  // record before returning the handle, and DestroyWindow clears the ones that name the dying
  // window.
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
};

Tree& T() {
  static Tree t;
  return t;
}

UINT_PTR Key(HWND h) {
  return reinterpret_cast<UINT_PTR>(h);
}

// The largest size_t, so the range checks in SlotOf and Store reject it without a test of their
// own.
constexpr size_t kNoSlot = static_cast<size_t>(-1);
// Turns a handle back into its slot index. kFirstHandle + 12 gives 3, while kFirstHandle + 6 or a
// value below kFirstHandle gives kNoSlot, so arbitrary numbers passed as an HWND are turned away
// before the table is read.
size_t Slot(HWND h) {
  UINT_PTR k = Key(h);
  if (k < kFirstHandle || (k - kFirstHandle) % 4 != 0) return kNoSlot;
  return static_cast<size_t>((k - kFirstHandle) / 4);
}

// Returns null for an index out of range or a chunk not created yet. The acquire load pairs with
// the release store in Store, so a reader that sees the pointer also sees a constructed chunk.
// Shift and mask split the index correctly only while kChunkSlots is two to the power kChunkBits.
std::atomic<WndRec*>* SlotOf(size_t slot) {
  if (slot >= kChunks * kChunkSlots) return nullptr;
  Chunk* chunk = g_chunks[slot >> kChunkBits].load(std::memory_order_acquire);
  return chunk ? &chunk->slots[slot & (kChunkSlots - 1)] : nullptr;
}

// Under the tree's lock.
void Store(Tree&, HWND h, std::unique_ptr<WndRec> rec) {
  size_t slot = Slot(h);
  if (slot >= kChunks * kChunkSlots) return;  // past every handle a session can issue
  std::atomic<Chunk*>& chunk = g_chunks[slot >> kChunkBits];
  // The caller's lock keeps two threads from both creating the chunk, so the check can be relaxed.
  // The release store is for readers that take no lock.
  if (!chunk.load(std::memory_order_relaxed)) chunk.store(new Chunk, std::memory_order_release);
  // The table owns the record from here on. NewHandle gives each handle out once, so the slot is
  // normally empty and nothing is replaced.
  WndRec* old = SlotOf(slot)->exchange(rec.release(), std::memory_order_acq_rel);
  if (old) records::g_dropped.fetch_add(1, std::memory_order_relaxed);
  delete old;
}

// Under the tree's lock; the record goes to the caller.
std::unique_ptr<WndRec> Drop(Tree&, HWND h) {
  // A handle outside the table has no slot. The result is then an empty pointer and the drop count
  // stays as it was.
  std::atomic<WndRec*>* slot = SlotOf(Slot(h));
  std::unique_ptr<WndRec> rec(slot ? slot->exchange(nullptr, std::memory_order_acq_rel) : nullptr);
  if (rec) records::g_dropped.fetch_add(1, std::memory_order_relaxed);
  return rec;
}

// Reserves only the number. The handle finds no record until Store has put one in its slot.
HWND NewHandle() {
  Tree& t = T();
  std::lock_guard<std::recursive_mutex> lock(t.mu);
  HWND h = reinterpret_cast<HWND>(t.nextHandle);
  t.nextHandle += 4;  // handles are never reused, so a stale handle stays invalid
  return h;
}

LRESULT CALLBACK DesktopProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcW(h, m, w, l);
}

// Compares without regard to case, and the first match in registration order wins.
ClassInfo* FindClass(const std::wstring& name) {
  for (auto& c : T().classes)
    if (tvx_compare_no_case(c.name.c_str(), name.c_str()) == 0) return &c;
  return nullptr;
}

// Takes the window out of its parent's child list but leaves r->parent as it is. The caller must
// then set a new parent, as SetParent does, or drop the record, as DestroyWindow does.
void Unlink(WndRec* r) {
  PlacesChanged();
  if (WndRec* p = Get(r->parent)) {
    auto& v = p->children;
    v.erase(std::remove(v.begin(), v.end(), r->hwnd), v.end());
  }
}

// Top-most windows stay in front of the others in the desktop's order.
void InsertChild(WndRec* parent, HWND child, HWND after) {
  PlacesChanged();
  auto& v = parent->children;
  // The front of the list is the top of the z-order. Removing the child first lets one function
  // serve both insertion and reordering, and keeps a window from being listed twice. The child's
  // own parent field is the caller's job.
  v.erase(std::remove(v.begin(), v.end(), child), v.end());
  WndRec* c = Get(child);
  bool top = c && (c->exStyle & WS_EX_TOPMOST);
  if (after == HWND_BOTTOM) {
    v.push_back(child);
    return;
  }
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || !after) {
    auto it = v.begin();
    // A window that is not top-most goes behind the leading top-most ones. With children A and B
    // top-most and C not, a plain D gives A, B, D, C, while a top-most D gives D, A, B, C.
    if (!top)
      while (it != v.end() && Get(*it) && (Get(*it)->exStyle & WS_EX_TOPMOST)) ++it;
    v.insert(it, child);
    return;
  }
  // Here `after` names a sibling, and the child goes directly behind it: D after B in A, B, C
  // gives A, B, D, C. A sibling that is not in the list puts the child at the front.
  auto it = std::find(v.begin(), v.end(), after);
  if (it == v.end())
    v.insert(v.begin(), child);
  else
    v.insert(it + 1, child);
}

}  // namespace

std::atomic<int>& InvalidFlag::Count() {
  static std::atomic<int> count{0};
  return count;
}

// Creates the root record on first use, without sending any creation messages. It has no parent,
// which is where upward walks end, and top-level windows are kept in its child list.
HWND Desktop() {
  Tree& t = T();
  if (!t.desktop) {
    auto r = std::make_unique<WndRec>();
    r->hwnd = NewHandle();
    r->cls = L"#32769";
    r->style = WS_VISIBLE;
    r->rc = {0, 0, 1920, 1080};
    r->proc = r->classProc = DesktopProc;
    t.desktop = r->hwnd;
    std::lock_guard<std::recursive_mutex> lock(t.mu);
    // Read before the call, because the order in which arguments are evaluated is unspecified and
    // r may already have been moved from when the handle is read.
    HWND h = r->hwnd;
    Store(t, h, std::move(r));
  }
  return t.desktop;
}

bool IsClass(HWND hwnd, const wchar_t* cls) {
  WndRec* r = Get(hwnd);
  return r && tvx_compare_no_case(r->cls.c_str(), cls) == 0;
}

// Computes the frame thickness on each side from the styles alone. The border styles exclude one
// another, thick frame first, and the edge styles add to them. WS_CAPTION with WS_THICKFRAME and a
// menu gives 4 left, right and bottom, and 4 + 23 + 20 = 47 on top.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool menu) {
  int b = 0;
  if (style & WS_THICKFRAME)
    b = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    b = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    b = GetSystemMetrics(SM_CXBORDER);
  if (exStyle & WS_EX_CLIENTEDGE) b += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) b += GetSystemMetrics(SM_CXBORDER);
  RECT r{b, b, b, b};
  // WS_CAPTION is made of the WS_BORDER and WS_DLGFRAME bits. Testing for any bit instead of the
  // full mask would give a caption to a window that has only a border.
  if ((style & WS_CAPTION) == WS_CAPTION)
    r.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
  if (menu) r.top += GetSystemMetrics(SM_CYMENU);
  if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return r;
}

// The scroll-bar styles of a combo box belong to its list, not to its own frame.
RECT StandardInsets(const WndRec* r) {
  DWORD style = r->style;
  // Only a window with scroll bars needs its class told (every position asked for comes here).
  if ((style & (WS_VSCROLL | WS_HSCROLL)) && tvx_compare_no_case(r->cls.c_str(), L"ComboBox") == 0)
    style &= ~(WS_VSCROLL | WS_HSCROLL);
  // Only a window that is not a child gets room for a menu bar.
  return NonClientInsets(style, r->exStyle, r->menu && !(r->style & WS_CHILD));
}

// The insets measured by the last RecalcNonClient win. Until there has been one, for example while
// WM_NCCREATE is handled, the style-based values stand in.
RECT InsetsOf(const WndRec* r) {
  return r->ncValid ? r->nc : StandardInsets(r);
}

// Lets the window procedure decide the frame through WM_NCCALCSIZE. The window rectangle goes in
// and the client rectangle comes back, and the differences are stored as insets: {10,10,210,110}
// answered with {14,37,206,106} gives 4 left, 27 top, 4 right, 4 bottom.
void RecalcNonClient(HWND hwnd) {
  WndRec* r = Get(hwnd);
  if (!r) return;
  RECT wr = r->rc;
  NCCALCSIZE_PARAMS p{};
  p.rgrc[0] = p.rgrc[1] = p.rgrc[2] = wr;
  SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
  // The handler may have destroyed the window, so the record is looked up again. The same pattern
  // follows sends throughout the code below, and a record pointer must not be used across a send
  // without it.
  if ((r = Get(hwnd)) == nullptr) return;
  RECT c = p.rgrc[0];
  RECT nc{c.left - wr.left, c.top - wr.top, wr.right - c.right, wr.bottom - c.bottom};
  // Unchanged insets do not count as a move, so positions that others have worked out stay valid.
  if (!r->ncValid || !EqualRect(&nc, &r->nc)) PlacesChanged();
  r->nc = nc;
  r->ncValid = true;
}

// Gives the screen position of the client area by adding up rectangle and inset offsets on the way
// to the desktop. A child at (10,20) without a frame, in a top-level window at (100,50) with
// insets 4 and 27, gives (114,97). An unknown handle gives (0,0).
POINT ClientOrigin(HWND hwnd) {
  POINT p{0, 0};
  WndRec* r = Get(hwnd);
  if (!r) return p;
  HWND desktop = Desktop();
  for (; r && r->hwnd != desktop; r = Get(r->parent)) {
    RECT in = InsetsOf(r);
    p.x += r->rc.left + in.left;
    p.y += r->rc.top + in.top;
  }
  return p;
}

WNDPROC ClassProc(const std::wstring& cls) {
  ClassInfo* c = FindClass(cls);
  return c ? c->proc : nullptr;
}

// Registering the same name again replaces the procedure in place, so repeated calls add no
// duplicates. Windows created before that keep the procedure they copied.
void RegisterBuiltinClass(const wchar_t* name, WNDPROC proc) {
  if (ClassInfo* c = FindClass(name)) {
    c->proc = proc;
    return;
  }
  T().classes.push_back({name, proc, nullptr, nullptr, true});
}

// WM_COMMAND carries the control's id in the low word and the code in the high word, so only the
// low 16 bits of the id reach the parent.
void NotifyParent(HWND ctl, UINT code) {
  WndRec* r = Get(ctl);
  if (!r) return;
  SendMessageW(r->parent, WM_COMMAND, MAKEWPARAM(r->id, code), reinterpret_cast<LPARAM>(ctl));
}

// Fills in the sender's handle and id; the notification code must already be set by the caller.
// The parent's answer is returned, since some notifications let the parent decide what happens
// next.
LRESULT NotifyParentNm(HWND ctl, NMHDR* hdr) {
  WndRec* r = Get(ctl);
  if (!r) return 0;
  hdr->hwndFrom = ctl;
  hdr->idFrom = r->id;
  return SendMessageW(r->parent, WM_NOTIFY, r->id, reinterpret_cast<LPARAM>(hdr));
}

void RegisterBuiltinControls();  // controls.cpp

}  // namespace tvx::ui

using namespace tvx::ui;

unsigned long tvx_window_places_changes() {
  return g_placesChanged.load(std::memory_order_relaxed);
}

// ---- Classes -----------------------------------------------------------------------------------
ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  // Built-in classes must be in the registry before the lookup below, or their names would look
  // free.
  RegisterBuiltinControls();
  if (ClassInfo* c = FindClass(wc->lpszClassName)) {
    if (!c->builtin) return 0;  // ERROR_CLASS_ALREADY_EXISTS
  }
  T().classes.push_back({wc->lpszClassName, wc->lpfnWndProc, wc->hInstance, wc->hbrBackground, false});
  return static_cast<ATOM>(0xC000 + T().classes.size());
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) return 0;
  // The fields are filled by position, so their order must follow WNDCLASSEXW. The last one, the
  // small icon, has no counterpart in WNDCLASSW and stays null.
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                 wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                 wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  if (!className) return FALSE;
  auto& v = T().classes;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (!it->builtin && tvx_compare_no_case(it->name.c_str(), className) == 0) {
      v.erase(it);
      return TRUE;
    }
  return FALSE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* out) {
  RegisterBuiltinControls();
  if (!className) return FALSE;
  ClassInfo* c = FindClass(className);
  if (!c) return FALSE;
  // A null `out` just asks whether the class exists.
  if (out) {
    *out = WNDCLASSEXW{};
    out->cbSize = sizeof(WNDCLASSEXW);
    out->lpfnWndProc = c->proc;
    out->hInstance = c->inst;
    out->hbrBackground = c->background;
    // Points into the registry entry. A caller that needs the name after classes are added or
    // removed must copy it.
    out->lpszClassName = c->name.c_str();
  }
  return TRUE;
}

// ---- Creation and destruction ------------------------------------------------------------------
namespace tvx::ui {
// CWnd::CreateEx sets it, so that the object sees WM_NCCREATE and WM_CREATE.
thread_local CWnd* g_wndInit = nullptr;
void AttachCreating(HWND hwnd);  // wnd.cpp
}  // namespace tvx::ui

// Builds the record, stores it, links it into the tree, and only then sends messages: WM_NCCREATE,
// WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE and, for a visible window, WM_SHOWWINDOW. Handlers
// can thus use the handle from the first message on. A handler may also destroy the window, in
// which case the result is null.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                     int cy, HWND parent, HMENU menuOrId, HINSTANCE inst, LPVOID param) {
  UiLock uiLock;
  RegisterBuiltinControls();
  std::wstring cls;
  // An integer class name becomes a number sign and its decimal value, so 32770 is looked up as
  // #32770, the same form as the desktop's class name.
  if (className && IS_INTRESOURCE(className))
    cls = L"#" + std::to_wstring(reinterpret_cast<UINT_PTR>(className));
  else
    cls = className ? className : L"";
  ClassInfo* ci = FindClass(cls);
  if (!ci) {
    // Every early exit clears the waiting object, so that it is not left over for the next window
    // created on this thread.
    g_wndInit = nullptr;
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  if (child && !Get(parent)) {
    g_wndInit = nullptr;
    return nullptr;
  }
  // A window that is not a child may have no parent, or HWND_MESSAGE. Any other handle must name a
  // live window.
  if (parent && parent != HWND_MESSAGE && !Get(parent)) {
    g_wndInit = nullptr;
    return nullptr;
  }
  auto rec = std::make_unique<WndRec>();
  WndRec* r = rec.get();
  r->hwnd = NewHandle();
  r->cls = ci->name;
  r->text = windowName ? windowName : L"";
  r->style = style;
  r->invalid.SetShown((style & WS_VISIBLE) != 0);
  r->exStyle = exStyle;
  r->inst = inst;
  r->proc = r->classProc = ci->proc;
  // CW_USEDEFAULT in x decides for y too, and in cx for cy: x default with y = 50 still gives
  // (0,0).
  if (x == CW_USEDEFAULT) x = y = 0;
  if (cx == CW_USEDEFAULT) cx = cy = 0;
  r->rc = {x, y, x + cx, y + cy};
  // The same argument is a control id for a child and a menu handle for other windows. A child's
  // parent is the given window, while other windows sit under the desktop and keep the given one
  // only as a source for their owner.
  if (child) {
    r->parent = parent;
    r->id = reinterpret_cast<UINT_PTR>(menuOrId);
  } else {
    r->parent = Desktop();
    WndRec* o = Get(parent);
    // The owner of a pop-up is the top-level window of the given parent.
    while (o && (o->style & WS_CHILD)) o = Get(o->parent);
    r->owner = o ? o->hwnd : nullptr;
    r->menu = menuOrId;
  }
  HWND h = r->hwnd;
  {
    // The lock covers only the store and is released before any message goes out, so handlers
    // never run while this block holds it.
    std::lock_guard<std::recursive_mutex> lock(T().mu);
    Store(T(), h, std::move(rec));
  }
  // A new child goes to the bottom of its siblings, so that creation order (a dialog's template
  // order) is the z-order and the tab order; a new top-level window goes on top.
  InsertChild(Get(Get(h)->parent), h, child ? HWND_BOTTOM : HWND_TOP);
  AttachCreating(h);

  // Filled by position, and the structure lists height before width and y before x. The values are
  // those left after CW_USEDEFAULT has been replaced.
  CREATESTRUCTW cs{param,
                   inst,
                   menuOrId,
                   parent,
                   cy,
                   cx,
                   y,
                   x,
                   static_cast<LONG>(style),
                   windowName,
                   className && !IS_INTRESOURCE(className) ? className : nullptr,
                   exStyle};
  // A zero answer refuses the window. DestroyWindow is harmless if the handler has already
  // destroyed it, since it then finds no record.
  if (!SendMessageW(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(h);
    return nullptr;
  }
  // The frame is measured before WM_CREATE, so a handler that lays out its children there already
  // reads the final client size.
  RecalcNonClient(h);
  if (SendMessageW(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (!Get(h)) return nullptr;
  RECT client;
  GetClientRect(h, &client);
  SendMessageW(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  SendMessageW(h, WM_MOVE, 0, MAKELPARAM(Get(h) ? Get(h)->rc.left : 0, Get(h) ? Get(h)->rc.top : 0));
  if (Get(h) && (Get(h)->style & WS_VISIBLE)) {
    // Creation counts as the first show. A later hide and show is then not treated as one by Show,
    // which would mark the window invalid and send WM_SIZE and WM_MOVE again.
    Get(h)->shown = true;
    SendMessageW(h, WM_SHOWWINDOW, TRUE, 0);
    if (Get(h)) Get(h)->invalid = true;
  }
  return Get(h) ? h : nullptr;
}

// Tears a window down in a fixed order: owned pop-ups, WM_DESTROY to the window, then its
// children, then shared state, WM_NCDESTROY, and at last the record. The parent thus hears
// WM_DESTROY while its children still exist, and WM_NCDESTROY when they are gone.
BOOL DestroyWindow(HWND hwnd) {
  UiLock uiLock;
  WndRec* r = Get(hwnd);
  if (!r || hwnd == Desktop()) return FALSE;
  // A handler that destroys the same window again gets TRUE at once and the outer call finishes
  // the work. Without the flag the two would recurse into each other.
  if (r->destroying) return TRUE;
  r->destroying = true;
  // Owned pop-ups go first, as the OS destroys them with their owner.
  std::vector<HWND> owned;
  // The owned windows are collected first, because each DestroyWindow edits the desktop's child
  // list that this loop walks.
  for (HWND top : Get(Desktop())->children)
    if (WndRec* t = Get(top); t && t->owner == hwnd) owned.push_back(top);
  for (HWND o : owned) DestroyWindow(o);
  if (IsWindowVisible(hwnd)) SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  if ((r = Get(hwnd)) == nullptr) return TRUE;
  // A copy, because every destroyed child removes itself from r->children.
  std::vector<HWND> kids = r->children;
  for (HWND k : kids) DestroyWindow(k);
  Tree& t = T();
  // These are cleared directly, with no focus, activation or capture messages, so the WM_NCDESTROY
  // handler already sees a window that holds none of them.
  if (t.focus == hwnd || IsChild(hwnd, t.focus)) t.focus = nullptr;
  if (t.capture == hwnd) t.capture = nullptr;
  if (t.active == hwnd) t.active = nullptr;
  if (t.foreground == hwnd) t.foreground = nullptr;
  DropTimersOf(hwnd);
  DropMessagesOf(hwnd);
  // The record is still stored here, so the handler can read the window's data one last time.
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  if ((r = Get(hwnd)) == nullptr) return TRUE;
  // Must come before the record is dropped, because it needs r->parent to find the list that still
  // names this window.
  Unlink(r);
  tvx::gdi::ForgetWindow(hwnd);
  std::unique_ptr<WndRec> gone;  // the record dies after the erase, outside the lock
  {
    std::lock_guard<std::recursive_mutex> lock(t.mu);
    gone = Drop(t, hwnd);
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return Get(hwnd) != nullptr;
}

// ---- Tree walks --------------------------------------------------------------------------------
HWND GetParent(HWND hwnd) {
  WndRec* r = Get(hwnd);
  if (!r) return nullptr;
  if (r->style & WS_CHILD) return r->parent;
  // A window that is neither child nor pop-up reports no parent, although its record hangs under
  // the desktop.
  return (r->style & WS_POPUP) ? r->owner : nullptr;
}

// Moves the window to the top of the new parent's children; null means the desktop. The stored
// rectangle is untouched, so the same numbers now count from the new parent's client area.
HWND SetParent(HWND hwnd, HWND newParent) {
  WndRec* r = Get(hwnd);
  if (!r) return nullptr;
  if (!newParent) newParent = Desktop();
  WndRec* p = Get(newParent);
  // Refusing the window itself and its descendants keeps the tree free of cycles, which the upward
  // walks rely on to end.
  if (!p || newParent == hwnd || IsChild(hwnd, newParent)) return nullptr;
  HWND old = r->parent;
  Unlink(r);
  r->parent = newParent;
  InsertChild(p, hwnd, HWND_TOP);
  return old == Desktop() ? Desktop() : old;
}

// For a button in a dialog owned by a frame, GA_PARENT and GA_ROOT both give the dialog, and
// GA_ROOTOWNER goes on along the owner links to the frame.
HWND GetAncestor(HWND hwnd, UINT flags) {
  WndRec* r = Get(hwnd);
  if (!r || hwnd == Desktop()) return nullptr;
  if (flags == GA_PARENT) return r->parent;
  while (r && (r->style & WS_CHILD) && Get(r->parent)) r = Get(r->parent);
  if (flags == GA_ROOTOWNER)
    while (r && r->owner && Get(r->owner)) r = Get(r->owner);
  return r ? r->hwnd : nullptr;
}

// Sibling order is z-order with the top at the front, so GW_HWNDNEXT steps towards the bottom.
// With children A, B, C, the next of A is B, and the previous of A is null.
HWND GetWindow(HWND hwnd, UINT cmd) {
  WndRec* r = Get(hwnd);
  if (!r) return nullptr;
  if (cmd == GW_CHILD) return r->children.empty() ? nullptr : r->children.front();
  if (cmd == GW_OWNER) return r->owner;
  WndRec* p = Get(r->parent);
  if (!p) return nullptr;
  auto& v = p->children;
  auto it = std::find(v.begin(), v.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST:
      return v.front();
    case GW_HWNDLAST:
      return v.back();
    case GW_HWNDNEXT:
      return (it == v.end() || it + 1 == v.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == v.begin() || it == v.end()) ? nullptr : *(it - 1);
  }
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
  return GetWindow(hwnd ? hwnd : Desktop(), GW_CHILD);
}
HWND GetNextWindow(HWND hwnd, UINT cmd) {
  return GetWindow(hwnd, cmd);
}
HWND GetDesktopWindow() {
  return Desktop();
}

// True at any depth, but a window is not its own child. The walk ends at the first window without
// WS_CHILD, so an owned pop-up is not a child of its owner and a top-level window is not a child
// of the desktop.
BOOL IsChild(HWND parent, HWND hwnd) {
  if (!Get(parent)) return FALSE;
  for (WndRec* r = Get(hwnd); r && (r->style & WS_CHILD); r = Get(r->parent))
    if (r->parent == parent) return TRUE;
  return FALSE;
}

HWND GetDlgItem(HWND dlg, int id) {
  Tree& t = T();
  std::lock_guard<std::recursive_mutex> lock(t.mu);
  WndRec* r = Get(dlg);
  if (!r) return nullptr;
  // Only direct children are searched, and the topmost one wins if an id occurs twice. Ids are
  // compared as int, so -1 matches however its upper bits are stored.
  for (HWND c : r->children)
    if (WndRec* k = Get(c); k && static_cast<int>(k->id) == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  WndRec* r = Get(hwnd);
  return r && (r->style & WS_CHILD) ? static_cast<int>(r->id) : 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  // The callback may create or destroy windows, so a copy is walked. Windows that have gone are
  // skipped and new ones are not visited.
  std::vector<HWND> v = Get(Desktop())->children;
  for (HWND h : v)
    if (Get(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

namespace {
// Visits each window before its own children, so A with a child A1 and a sibling B gives A, A1, B.
// False means that the callback asked to stop, and it is passed up through all levels. A window
// destroyed by its callback simply has no children to visit.
bool EnumChildrenRec(HWND parent, WNDENUMPROC proc, LPARAM l) {
  WndRec* r = Get(parent);
  if (!r) return true;
  std::vector<HWND> v = r->children;
  for (HWND h : v) {
    if (!Get(h)) continue;
    if (!proc(h, l)) return false;
    if (!EnumChildrenRec(h, proc, l)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  return EnumChildrenRec(parent ? parent : Desktop(), proc, lParam) ? TRUE : FALSE;
}

// The thread id is not used: the records belong to the one UI thread, so every top-level window
// qualifies.
BOOL EnumThreadWindows(DWORD, WNDENUMPROC proc, LPARAM lParam) {
  return EnumWindows(proc, lParam);
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
  UiLock uiLock;
  WndRec* p = Get(parent ? parent : Desktop());
  if (!p) return nullptr;
  // With childAfter given, matching starts at the sibling behind it. If it is not among the
  // children, the search never starts and the result is null.
  bool started = childAfter == nullptr;
  for (HWND h : p->children) {
    if (!started) {
      started = h == childAfter;
      continue;
    }
    WndRec* r = Get(h);
    if (!r) continue;
    if (className && !IS_INTRESOURCE(className) && tvx_compare_no_case(r->cls.c_str(), className) != 0)
      continue;
    if (windowName && r->text != windowName) continue;
    return h;
  }
  return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  return FindWindowExW(nullptr, nullptr, className, windowName);
}

int GetClassNameW(HWND hwnd, LPWSTR buf, int max) {
  WndRec* r = Get(hwnd);
  if (!r || !buf || max <= 0) return 0;
  // One place is kept for the terminator: "Button" with max 4 copies "But" and returns 3.
  std::size_t n = std::min(r->cls.size(), static_cast<std::size_t>(max - 1));
  std::wmemcpy(buf, r->cls.c_str(), n);
  buf[n] = L'\0';
  return static_cast<int>(n);
}

// ---- Window longs ------------------------------------------------------------------------------
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  WndRec* r = Get(hwnd);
  if (!r) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(r->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(r->inst);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>((r->style & WS_CHILD) ? r->parent : r->owner);
    case GWLP_ID:
      return static_cast<LONG_PTR>(r->id);
    case GWL_STYLE:
      return static_cast<LONG>(r->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(r->exStyle);
    case GWLP_USERDATA:
      return r->userData;
  }
  // Other indexes are kept per window in a map, and one that was never set reads as 0.
  auto it = r->extra.find(index);
  return it == r->extra.end() ? 0 : it->second;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  WndRec* r = Get(hwnd);
  if (!r) return 0;
  // Read before the change, as the previous value is the result. Zero can therefore mean a failed
  // call as well as a previous value of 0.
  LONG_PTR old = GetWindowLongPtrW(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      if (!value) return 0;
      r->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      r->inst = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT:
      // For a child this moves it in the tree; for other windows only the owner link changes.
      if (r->style & WS_CHILD)
        SetParent(hwnd, reinterpret_cast<HWND>(value));
      else
        r->owner = reinterpret_cast<HWND>(value);
      break;
    case GWLP_ID:
      r->id = static_cast<UINT_PTR>(value);
      break;
    case GWL_STYLE: {
      DWORD oldStyle = r->style;
      r->style = static_cast<DWORD>(value);
      r->invalid.SetShown((r->style & WS_VISIBLE) != 0);
      // The record is not touched after this send, because the handler may destroy the window.
      // RecalcNonClient looks it up for itself, and is needed because the styles determine the
      // frame.
      SendMessageW(hwnd, WM_STYLECHANGED, GWL_STYLE, static_cast<LPARAM>(oldStyle));
      RecalcNonClient(hwnd);
      break;
    }
    case GWL_EXSTYLE: {
      r->exStyle = static_cast<DWORD>(value);
      RecalcNonClient(hwnd);
      break;
    }
    case GWLP_USERDATA:
      r->userData = value;
      break;
    default:
      r->extra[index] = value;
  }
  return old;
}

// ---- Text --------------------------------------------------------------------------------------
int GetWindowTextW(HWND hwnd, LPWSTR buf, int max) {
  if (!buf || max <= 0 || !Get(hwnd)) return 0;
  // Leaves a valid empty string if the handler writes nothing.
  buf[0] = L'\0';
  return static_cast<int>(
      SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLengthW(HWND hwnd) {
  if (!Get(hwnd)) return 0;
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!Get(hwnd)) return FALSE;
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

UINT GetDlgItemTextW(HWND dlg, int id, LPWSTR buf, int max) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) {
    if (buf && max > 0) buf[0] = L'\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(c, buf, max));
}

BOOL SetDlgItemTextW(HWND dlg, int id, LPCWSTR text) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SetWindowTextW(c, text) : FALSE;
}

// Accepts leading spaces, a minus sign if isSigned, digits and trailing spaces, and nothing else.
// " -42 " read as signed gives 0xFFFFFFD6, while "12a" fails. A failure also returns 0, so only
// *translated tells it from a real zero; it starts as FALSE and becomes TRUE on the last step.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND c = GetDlgItem(dlg, id);
  if (!c) return 0;
  std::wstring s = tvx_window_text(c);
  std::size_t i = 0;
  while (i < s.size() && s[i] == L' ') ++i;
  bool neg = false;
  if (i < s.size() && s[i] == L'-' && isSigned) {
    neg = true;
    ++i;
  }
  if (i >= s.size() || s[i] < L'0' || s[i] > L'9') return 0;
  long long v = 0;
  while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
    v = v * 10 + (s[i] - L'0');
    // Checked after each digit, so v never grows far enough to overflow long long. 4294967295
    // passes and 4294967296 fails.
    if (v > 0xFFFFFFFFLL) return 0;
    ++i;
  }
  while (i < s.size() && s[i] == L' ') ++i;
  if (i != s.size()) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(neg ? -v : v);
}

// The same bits print differently by sign: 0xFFFFFFFF is "-1" when signed and "4294967295"
// otherwise.
BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  std::wstring s = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
  return SetDlgItemTextW(dlg, id, s.c_str());
}

LRESULT SendDlgItemMessageW(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessageW(c, msg, wParam, lParam) : 0;
}

std::wstring tvx_window_text(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  // One character more than the length, for the terminator. The string is then cut to the count
  // really copied, which also covers a text that got shorter between the two messages.
  std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
  int got = GetWindowTextW(hwnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(got));
  return s;
}

std::wstring tvx_class_name(HWND hwnd) {
  WndRec* r = Get(hwnd);
  return r ? r->cls : std::wstring();
}

// ---- State -------------------------------------------------------------------------------------
namespace {
// Activation moves from the active top-level window to `top` (null: to none). As the window manager
// does it, the window losing it gets WM_NCACTIVATE(FALSE) then WM_ACTIVATE(WA_INACTIVE), the window
// gaining it WM_NCACTIVATE(TRUE) then WM_ACTIVATE(WA_ACTIVE); lParam names the other window.
void MoveActivation(HWND top) {
  Tree& t = T();
  // A stored handle whose window is gone counts as no active window, so nothing is sent to it.
  HWND old = Get(t.active) ? t.active : nullptr;
  if (top && !Get(top)) top = nullptr;
  if (old == top) return;
  if (old) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    if (Get(old))
      SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                   reinterpret_cast<LPARAM>(top));
  }
  // Switched between the two halves: handlers of the deactivating messages still see the old
  // window as active, and those of the activating messages see the new one.
  t.active = top;
  if (top && Get(top)) {
    SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
    if (Get(top))
      SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(top) ? 1 : 0),
                   reinterpret_cast<LPARAM>(old));
  }
}

UINT SizeType(HWND hwnd) {
  return IsIconic(hwnd) ? SIZE_MINIMIZED : IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void SendSize(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  SendMessageW(hwnd, WM_SIZE, SizeType(hwnd), MAKELPARAM(c.right, c.bottom));
}

// The window becomes visible for the first time: the frame is painted whole, menu bar included.
void PaintFirstFrame(HWND hwnd) {
  WndRec* r = Get(hwnd);
  if (r && !(r->style & WS_CHILD) && r->menu) DrawMenuBar(hwnd);
}

// ShowWindow's work. `ownPosition`: the show is a position change of its own (ShowWindow), with
// WM_WINDOWPOSCHANGING/CHANGED and, on the first show, WM_SIZE and WM_MOVE; SetWindowPos sends
// those itself. *firstShow tells whether the window became visible for the first time.
// Under the UI lock (its callers take it), so that its sends need not.
BOOL Show(HWND hwnd, int cmd, bool ownPosition, bool* firstShow) {
  // Set before any early return, so the caller never reads an unset value.
  if (firstShow) *firstShow = false;
  WndRec* r = Get(hwnd);
  if (!r) return FALSE;
  // r stays the window's record until a handler destroys a window.
  std::uint64_t stamp = RecordsDropped();
  BOOL was = (r->style & WS_VISIBLE) ? TRUE : FALSE;
  bool show = cmd != SW_HIDE;
  // The minimized and maximized bits exclude each other, so setting one clears the other. A plain
  // SW_SHOW or SW_HIDE leaves both as they are.
  if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) {
    r->style = (r->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  } else if (cmd == SW_MAXIMIZE) {
    r->style = (r->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
    r->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  }
  bool topLevel = !(r->style & WS_CHILD);
  bool activate =
      show && topLevel && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE;
  bool changed = show != static_cast<bool>(was);
  bool first = false;
  WINDOWPOS wp{};
  wp.hwnd = hwnd;
  wp.flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) |
             (activate ? 0 : SWP_NOACTIVATE);
  // Captures r by reference and reads the rectangle at the time of the call. It runs again before
  // WM_WINDOWPOSCHANGED, since handlers in between may have moved the window.
  auto fillPos = [&] {
    wp.x = r->rc.left;
    wp.y = r->rc.top;
    wp.cx = r->rc.right - r->rc.left;
    wp.cy = r->rc.bottom - r->rc.top;
  };
  Tree& t = T();
  if (changed) {
    // WM_SHOWWINDOW and WM_WINDOWPOSCHANGING go out while WS_VISIBLE still has its old value; the
    // bit changes after both. Each send is followed by Refresh, because r may no longer be valid.
    SendHeld(r, hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if ((r = Refresh(hwnd, r, stamp)) == nullptr) return was;
    if (ownPosition) {
      fillPos();
      SendHeld(r, hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
      if ((r = Refresh(hwnd, r, stamp)) == nullptr) return was;
    }
    if (show)
      r->style |= WS_VISIBLE;
    else
      r->style &= ~WS_VISIBLE;
    r->invalid.SetShown(show);
    // Has to be worked out before r->shown is set below, or no show would ever count as the first.
    first = show && !r->shown;
    // A window hidden and shown again keeps its picture: it is painted again only when something
    // invalidated it (also while hidden), not for the show alone.
    if (first) r->invalid = true;
    if (show) r->shown = true;
    // Focus must not stay inside a hidden window, whether on the window itself or on a descendant.
    if (!show && t.focus && (t.focus == hwnd || IsChild(hwnd, t.focus))) t.focus = nullptr;
  }
  // Does not depend on `changed`: showing a top-level window that is already visible still
  // activates it.
  if (activate) {
    MoveActivation(hwnd);
    if ((r = Refresh(hwnd, r, stamp)) == nullptr) return was;
  } else if (changed && !show && topLevel && t.active == hwnd) {
    // A hidden window gives the activation to its owner, as the window manager does.
    HWND owner = r->owner;
    MoveActivation(owner && IsWindowVisible(owner) && IsWindowEnabled(owner) ? owner : nullptr);
    if ((r = Refresh(hwnd, r, stamp)) == nullptr) return was;
  }
  if (changed && ownPosition) {
    fillPos();
    SendHeld(r, hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (first && (r = Refresh(hwnd, r, stamp)) != nullptr) {
      SendSize(hwnd);
      if ((r = Refresh(hwnd, r, stamp)) != nullptr)
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(r->rc.left, r->rc.top));
    }
  }
  if (first && Get(hwnd)) PaintFirstFrame(hwnd);
  if (firstShow) *firstShow = first;
  // The result is the previous visibility, not success: showing a hidden window returns FALSE.
  return was;
}
}  // namespace

BOOL ShowWindow(HWND hwnd, int cmd) {
  UiLock uiLock;
  return Show(hwnd, cmd, true, nullptr);
}

// A window counts as visible only if it and every parent up to its top-level window have
// WS_VISIBLE. A button with the style in a hidden dialog is not visible, nor is a child whose
// chain of parents breaks off.
BOOL IsWindowVisible(HWND hwnd) {
  for (WndRec* r = Get(hwnd); r; r = Get(r->parent)) {
    if (!(r->style & WS_VISIBLE)) return FALSE;
    if (!(r->style & WS_CHILD)) return TRUE;
  }
  return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  UiLock uiLock;
  WndRec* r = Get(hwnd);
  if (!r) return FALSE;
  BOOL wasDisabled = (r->style & WS_DISABLED) ? TRUE : FALSE;
  // Equal values mean a change: enabling a disabled window, or disabling an enabled one. Otherwise
  // nothing is sent or repainted.
  if (static_cast<bool>(enable) == static_cast<bool>(wasDisabled)) {
    if (enable)
      r->style &= ~WS_DISABLED;
    else
      r->style |= WS_DISABLED;
    if (!enable && (T().focus == hwnd || IsChild(hwnd, T().focus))) T().focus = nullptr;
    r->invalid = true;
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WndRec* r = Get(hwnd);
  return r && !(r->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  WndRec* r = Get(hwnd);
  return r && (r->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  WndRec* r = Get(hwnd);
  return r && (r->style & WS_MAXIMIZE);
}

BOOL FlashWindow(HWND hwnd, BOOL) {
  return Get(hwnd) ? TRUE : FALSE;
}

// Order matters here: WM_KILLFOCUS goes out while the old window still holds the focus, then the
// focus moves, then the top-level window is activated if needed, and WM_SETFOCUS comes last. Null
// takes the focus away from all windows. A dead or disabled target changes nothing.
HWND SetFocus(HWND hwnd) {
  UiLock uiLock;
  Tree& t = T();
  HWND old = t.focus;
  if (hwnd && !Get(hwnd)) return nullptr;
  if (hwnd == old) return old;
  if (hwnd && !IsWindowEnabled(hwnd)) return nullptr;
  if (old && Get(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  t.focus = hwnd;
  if (hwnd && Get(hwnd)) {
    // The focus in another visible top-level window activates that window first.
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (top && top != t.active && IsWindowVisible(top)) MoveActivation(top);
    // Handlers run by the activation may have moved the focus or destroyed the window. Sending
    // WM_SETFOCUS then would announce a focus that this window no longer has.
    if (t.focus != hwnd || !Get(hwnd)) return old && Get(old) ? old : nullptr;
    SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old && Get(old) ? old : nullptr;
}

HWND GetFocus() {
  return Get(T().focus) ? T().focus : nullptr;
}

HWND SetCapture(HWND hwnd) {
  Tree& t = T();
  HWND old = t.capture;
  if (!Get(hwnd)) return nullptr;
  // Stored before WM_CAPTURECHANGED, so a handler that calls GetCapture sees the new holder.
  t.capture = hwnd;
  if (old && old != hwnd && Get(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return Get(old) ? old : nullptr;
}

HWND GetCapture() {
  return Get(T().capture) ? T().capture : nullptr;
}

BOOL ReleaseCapture() {
  Tree& t = T();
  HWND old = t.capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds no holder and
  // does not recurse.
  t.capture = nullptr;
  if (old && Get(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND tvx::ui::MouseReceiver(HWND under, POINT screen, POINT* client) {
  HWND capture = GetCapture();
  // A window holding the capture gets the mouse wherever the pointer is. The point is then
  // converted for that window, not for the one under the pointer, and may be negative.
  HWND h = capture ? capture : under;
  if (!h) return nullptr;
  *client = screen;
  ScreenToClient(h, client);
  return h;
}

HWND SetActiveWindow(HWND hwnd) {
  UiLock uiLock;
  HWND old = GetActiveWindow();
  if (!Get(hwnd)) return nullptr;
  MoveActivation(GetAncestor(hwnd, GA_ROOT));
  return old;
}

HWND GetActiveWindow() {
  return Get(T().active) ? T().active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  UiLock uiLock;
  if (!Get(hwnd)) return FALSE;
  T().foreground = GetAncestor(hwnd, GA_ROOT);
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() {
  // With no live foreground window recorded, the active window takes its place.
  if (Get(T().foreground)) return T().foreground;
  return GetActiveWindow();
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  return tme && Get(tme->hwndTrack) ? TRUE : FALSE;
}

// ---- Geometry ----------------------------------------------------------------------------------
BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WndRec* r = Get(hwnd);
  if (!r || !rect) return FALSE;
  POINT o{0, 0};
  // A child's rectangle counts from its parent's client area: {10,20,60,40} in a parent whose
  // client area starts at (104,77) becomes {114,97,164,117}.
  if ((r->style & WS_CHILD) && Get(r->parent)) o = ClientOrigin(r->parent);
  *rect = {r->rc.left + o.x, r->rc.top + o.y, r->rc.right + o.x, r->rc.bottom + o.y};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WndRec* r = Get(hwnd);
  if (!r || !rect) return FALSE;
  // A 200 by 100 window with insets 4, 27, 4, 4 has a 192 by 69 client area. A window smaller than
  // its frame gives 0 rather than a negative size.
  RECT in = InsetsOf(r);
  int w = (r->rc.right - r->rc.left) - in.left - in.right;
  int h = (r->rc.bottom - r->rc.top) - in.top - in.bottom;
  *rect = {0, 0, std::max(0, w), std::max(0, h)};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  if (!Get(hwnd) || !pt) return FALSE;
  POINT o = ClientOrigin(hwnd);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  if (!Get(hwnd) || !pt) return FALSE;
  POINT o = ClientOrigin(hwnd);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

// A null window stands for the screen. From a client area at (114,97) to the screen, (5,5) becomes
// (119,102). The result packs the shift with x in the low word and y in the high word, each cut to
// 16 bits.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
  POINT a = from ? ClientOrigin(from) : POINT{0, 0};
  POINT b = to ? ClientOrigin(to) : POINT{0, 0};
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; pts && i < count; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Applies a position change in steps: ask the window, set the rectangle, z-order, frame,
// visibility and activation, then report with WM_WINDOWPOSCHANGED, WM_MOVE and WM_SIZE. The record
// is looked up again between steps because handlers may destroy the window.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  UiLock uiLock;
  WndRec* r = Get(hwnd);
  if (!r) return FALSE;
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING))
    SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if ((r = Get(hwnd)) == nullptr) return FALSE;
  RECT old = r->rc;
  if (!(flags & SWP_NOMOVE)) {
    int w = r->rc.right - r->rc.left, h = r->rc.bottom - r->rc.top;
    // Position and size come from wp, so a WM_WINDOWPOSCHANGING handler can adjust them. Moving
    // keeps the size, and resizing then works from the new corner: {10,10,110,60} set to 20, 30,
    // 50, 40 becomes {20,30,120,80} and then {20,30,70,70}.
    r->rc = {wp.x, wp.y, wp.x + w, wp.y + h};
  }
  if (!(flags & SWP_NOSIZE)) {
    r->rc.right = r->rc.left + std::max(0, wp.cx);
    r->rc.bottom = r->rc.top + std::max(0, wp.cy);
  }
  if (!EqualRect(&old, &r->rc)) PlacesChanged();
  if (!(flags & SWP_NOZORDER)) {
    // The top-most bit has to be right before InsertChild runs, because that reads it to choose
    // the place.
    if (insertAfter == HWND_TOPMOST)
      r->exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
      r->exStyle &= ~WS_EX_TOPMOST;
    if (WndRec* p = Get(r->parent)) InsertChild(p, hwnd, insertAfter);
  }
  if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) RecalcNonClient(hwnd);
  if ((r = Get(hwnd)) == nullptr) return FALSE;
  bool first = false;
  // Show is told not to send the position messages, since this function sends them itself. `first`
  // makes the WM_MOVE and WM_SIZE at the end go out for a first show even if the rectangle is
  // unchanged.
  if (flags & SWP_SHOWWINDOW) Show(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW, false, &first);
  if (flags & SWP_HIDEWINDOW) Show(hwnd, SW_HIDE, false, nullptr);
  if ((r = Get(hwnd)) == nullptr) return TRUE;
  if (!(flags & SWP_NOACTIVATE) && !(r->style & WS_CHILD) && (r->style & WS_VISIBLE)) MoveActivation(hwnd);
  if ((r = Get(hwnd)) == nullptr) return TRUE;
  // SWP_NOREDRAW adds no repaint of its own but does not cancel one already pending.
  r->invalid = r->invalid || !(flags & SWP_NOREDRAW);
  SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if ((r = Get(hwnd)) == nullptr) return TRUE;
  // Compares the rectangles before and after instead of trusting the flags, so setting a window to
  // its present place sends neither WM_MOVE nor WM_SIZE.
  bool moved = old.left != r->rc.left || old.top != r->rc.top;
  bool sized =
      old.right - old.left != r->rc.right - r->rc.left || old.bottom - old.top != r->rc.bottom - r->rc.top;
  if (moved || first) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(r->rc.left, r->rc.top));
  if (Get(hwnd) && (sized || first)) SendSize(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  UiLock uiLock;
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Grows a client rectangle to the window rectangle around it: {0,0,200,100} with WS_CAPTION and
  // WS_THICKFRAME and no menu becomes {-4,-27,204,104}.
  RECT in = NonClientInsets(style, exStyle, menu != FALSE);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

namespace {
// As the OS's hit test: layered windows with WS_EX_TRANSPARENT and windows answering HTTRANSPARENT
// (a static without SS_NOTIFY) let the point through to the windows below them.
HWND HitChild(HWND parent, POINT screen) {
  WndRec* p = Get(parent);
  if (!p) return nullptr;
  // A copy, because WM_NCHITTEST handlers may change the list. It is walked from the top of the
  // z-order down, so the front window wins.
  const std::vector<HWND> children = p->children;
  for (HWND c : children) {
    WndRec* r = Get(c);
    if (!r || !(r->style & WS_VISIBLE)) continue;
    if ((r->exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT)) continue;
    RECT wr;
    GetWindowRect(c, &wr);
    if (!PtInRect(&wr, screen)) continue;
    // Descendants are tried before the window itself, and only for a point inside its rectangle,
    // so a child sticking out of its parent is not hit there.
    if (HWND deeper = HitChild(c, screen)) return deeper;
    if (SendMessageW(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) continue;
    return c;
  }
  return nullptr;
}
}  // namespace

// Falls back to `within` itself, whereas WindowFromPoint returns null where no window lies above
// the desktop.
HWND tvx::ui::HitWindow(HWND within, POINT screen) {
  if (HWND c = HitChild(within, screen)) return c;
  return within;
}

HWND WindowFromPoint(POINT pt) {
  return HitChild(Desktop(), pt);
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  WndRec* p = Get(parent);
  if (!p) return nullptr;
  POINT s = pt;
  ClientToScreen(parent, &s);
  // Looks only at direct children, and neither visibility nor WM_NCHITTEST plays a part, unlike in
  // HitChild. A point in the client area but on no child gives the parent itself.
  for (HWND c : p->children) {
    RECT wr;
    GetWindowRect(c, &wr);
    if (PtInRect(&wr, s)) return c;
  }
  RECT cr;
  GetClientRect(parent, &cr);
  return PtInRect(&cr, pt) ? parent : nullptr;
}

LONG GetDialogBaseUnits() {
  return MAKELONG(6, 12);
}

// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height. With base units 6 and 12, a right edge of 50 becomes 75 and a bottom edge of 14 becomes
// 21.
BOOL MapDialogRect(HWND dlg, LPRECT rect) {
  if (!Get(dlg) || !rect) return FALSE;
  int bx = LOWORD(GetDialogBaseUnits()), by = HIWORD(GetDialogBaseUnits());
  rect->left = MulDiv(rect->left, bx, 4);
  rect->right = MulDiv(rect->right, bx, 4);
  rect->top = MulDiv(rect->top, by, 8);
  rect->bottom = MulDiv(rect->bottom, by, 8);
  return TRUE;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  WndRec* r = Get(hwnd);
  if (!r || !(r->exStyle & WS_EX_LAYERED)) return FALSE;
  r->colorKey = key;
  r->alpha = alpha;
  r->layeredFlags = flags;
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  WndRec* r = Get(hwnd);
  if (!r || !(r->exStyle & WS_EX_LAYERED)) return FALSE;
  if (key) *key = r->colorKey;
  if (alpha) *alpha = r->alpha;
  if (flags) *flags = r->layeredFlags;
  return TRUE;
}

// ---- Rectangles --------------------------------------------------------------------------------
BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = {left, top, right, bottom};
  return TRUE;
}
BOOL SetRectEmpty(LPRECT r) {
  return SetRect(r, 0, 0, 0, 0);
}
BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}
// A null or inverted rectangle counts as empty too.
BOOL IsRectEmpty(const RECT* r) {
  return !r || r->right <= r->left || r->bottom <= r->top;
}
// The right and bottom edges lie outside, so adjoining rectangles never both contain a point.
BOOL PtInRect(const RECT* r, POINT pt) {
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}
BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Built in a local, so dst may be the same object as a or b. Rectangles that only share an edge
  // give an empty result.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty rectangle is left out rather than merged. Otherwise {0,0,0,0} joined with
  // {10,10,20,20} would stretch the result to the origin.
  if (IsRectEmpty(a)) {
    *dst = *b;
  } else if (IsRectEmpty(b)) {
    *dst = *a;
  } else {
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  }
  return !IsRectEmpty(dst);
}
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is formed in 64 bits, so it cannot overflow before the division. 5 * 1 / 2 gives 3
  // and -5 * 1 / 2 gives -3.
  long long p = static_cast<long long>(number) * numerator;
  long long q = p / denominator, rem = p % denominator;
  // Rounds half away from zero, as the OS does.
  if (2 * std::llabs(rem) >= std::llabs(static_cast<long long>(denominator)))
    q += ((p < 0) != (denominator < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

// ---- System values -----------------------------------------------------------------------------
int GetSystemMetrics(int index) {
  // Fixed values make layout the same on every machine. The screen size must agree with the
  // rectangle given to the desktop record, and the frame values feed NonClientInsets, so a change
  // here shifts client areas everywhere. An unknown index gives 0.
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
      return 1920;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return 1080;
    case SM_CXFULLSCREEN:
      return 1920;
    case SM_CYFULLSCREEN:
      return 1017;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return 17;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 17;
    case SM_CYCAPTION:
      return 23;
    case SM_CYSMCAPTION:
      return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYMENU:
      return 20;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 36;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
      return 19;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 15;
    case SM_CXMIN:
      return 136;
    case SM_CYMIN:
      return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXMAXIMIZED:
      return 1936;
    case SM_CYMAXIMIZED:
      return 1056;
    case SM_SWAPBUTTON:
      return 0;
    case SM_CMONITORS:
      return 1;
  }
  return 0;
}

// A fixed colour scheme. An unknown index returns 0, which is also the value of black, so the
// result cannot show that the index was unknown.
DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR:
      return RGB(200, 200, 200);
    case COLOR_BACKGROUND:
      return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION:
      return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION:
      return RGB(191, 205, 219);
    case COLOR_MENU:
      return RGB(240, 240, 240);
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
      return RGB(100, 100, 100);
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_BTNTEXT:
    case COLOR_INFOTEXT:
      return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER:
      return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER:
      return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE:
      return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT:
      return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
      return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
      return RGB(109, 109, 109);
    case COLOR_INACTIVECAPTIONTEXT:
      return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
      return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
      return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
      return RGB(227, 227, 227);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    case COLOR_HOTLIGHT:
      return RGB(0, 102, 204);
    case COLOR_GRADIENTACTIVECAPTION:
      return RGB(185, 209, 234);
    case COLOR_GRADIENTINACTIVECAPTION:
      return RGB(215, 228, 242);
    case COLOR_MENUHILIGHT:
      return RGB(0, 120, 215);
    case COLOR_MENUBAR:
      return RGB(240, 240, 240);
  }
  return 0;
}

// ---- Cursor ------------------------------------------------------------------------------------
namespace {
// The pointer position is only what SetCursorPos last stored, starting at the origin.
POINT g_cursor{0, 0};
HCURSOR g_cursorShape = nullptr;
int g_cursorCount = 0;
}  // namespace

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = g_cursor;
  return TRUE;
}
BOOL SetCursorPos(int x, int y) {
  g_cursor = {x, y};
  return TRUE;
}
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursorShape;
  g_cursorShape = cursor;
  return old;
}
HCURSOR GetCursor() {
  return g_cursorShape;
}
// System cursors are distinct constant handles; module cursors are not modelled.
HCURSOR LoadCursorW(HINSTANCE inst, LPCWSTR name) {
  if (inst || !name || !IS_INTRESOURCE(name)) return nullptr;
  // The resource number is added to a fixed base, so equal names give equal handles: IDC_ARROW,
  // 32512 or 0x7F00, becomes 0x7F007F00. The value is a token to compare and must not be
  // dereferenced.
  return reinterpret_cast<HCURSOR>(0x7F000000 + reinterpret_cast<UINT_PTR>(name));
}
// Returns the count after the change. It starts at 0, so a first call with FALSE gives -1 and a
// matching call with TRUE brings it back to 0.
int ShowCursor(BOOL show) {
  return show ? ++g_cursorCount : --g_cursorCount;
}
