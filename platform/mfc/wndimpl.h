// Internal to platform/mfc: the window records behind HWND handles. Not for product code.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mfc/winuser.h"

class CWnd;

namespace tvx::ui {

// Per-class state of a built-in control (list items, check state, ranges...).
struct CtlState {
  virtual ~CtlState() = default;
};

// Whether a window needs WM_PAINT. Every one that does while it is not hidden itself is counted, so
// that the message pump looks for one to paint only while there may be one (the search walks the
// whole window tree; hidden toolbars and palettes stay invalid until they are shown).
class InvalidFlag {
 public:
  InvalidFlag() = default;
  InvalidFlag(const InvalidFlag&) = delete;
  InvalidFlag& operator=(const InvalidFlag&) = delete;
  ~InvalidFlag() { Update(false, shown_); }
  InvalidFlag& operator=(bool on) {
    Update(on, shown_);
    return *this;
  }
  operator bool() const { return set_; }
  // Follows the window's own WS_VISIBLE (taken as set until told otherwise).
  void SetShown(bool shown) { Update(set_, shown); }
  // How many windows not hidden themselves need painting.
  static int Pending() { return Count().load(std::memory_order_relaxed); }

 private:
  static std::atomic<int>& Count();  // one for the process (wnd_tree.cpp)
  void Update(bool on, bool shown) {
    bool was = set_ && shown_, now = on && shown;
    if (was != now) Count().fetch_add(now ? 1 : -1, std::memory_order_relaxed);
    set_ = on;
    shown_ = shown;
  }
  bool set_ = false;
  bool shown_ = true;
};

struct WndRec {
  HWND hwnd = nullptr;
  std::wstring cls;  // as registered (the host's spelling)
  std::wstring text;
  std::wstring name;  // the event stream's name of a control (a dialog description tile's key)
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;
  HWND parent = nullptr;       // the desktop for top-level windows
  HWND owner = nullptr;        // pop-ups: the owner window
  std::vector<HWND> children;  // z-order, top first
  RECT rc{};                   // window rectangle: parent client coordinates (child) or screen (top-level)
  WNDPROC proc = nullptr;
  WNDPROC classProc = nullptr;
  HINSTANCE inst = nullptr;
  LONG_PTR userData = 0;
  std::map<int, LONG_PTR> extra;  // DWLP_MSGRESULT, DWLP_USER and other extra bytes
  HFONT font = nullptr;
  HMENU menu = nullptr;
  HICON icon = nullptr;
  BYTE alpha = 255;
  COLORREF colorKey = 0;
  DWORD layeredFlags = 0;
  HRGN region = nullptr;
  bool ncValid = false;  // nc holds the insets WM_NCCALCSIZE gave
  RECT nc{};
  bool destroying = false;
  InvalidFlag invalid;  // needs WM_PAINT
  bool redraw = true;    // WM_SETREDRAW
  bool shown = false;    // has been visible once (the first show sends the size again)
  bool logMessages = false;
  std::vector<MSG> log;
  CWnd* cwnd = nullptr;           // attached framework object
  std::unique_ptr<CWnd> tempWnd;  // FromHandle wrapper for a window without one
  std::unique_ptr<CtlState> ctl;
  // Modal dialog bookkeeping
  bool modalEnded = false;
  INT_PTR modalResult = 0;
};

// The framework object to attach to the next window created on this thread.
extern thread_local CWnd* g_wndInit;

// Records by handle slot: handles are issued in steps of 4 from kFirstHandle and never reused, so
// a look-up is an index. The slots sit in chunks that never move, so that a look-up (controls are
// looked up many times for every command, a worker thread may look windows up while the UI thread
// creates others) takes no lock: only storing and dropping a record do (wnd_tree.cpp).
namespace records {
constexpr UINT_PTR kFirstHandle = 0x10010;
constexpr std::size_t kChunkBits = 12;
constexpr std::size_t kChunkSlots = std::size_t{1} << kChunkBits;
constexpr std::size_t kChunks = 4096;  // 16M handles
struct Chunk {
  std::atomic<WndRec*> slots[kChunkSlots] = {};
};
extern std::atomic<Chunk*> g_chunks[kChunks];
// Records dropped so far (destroyed windows): a record looked up before a call that dropped none
// is still the live record of its window.
extern std::atomic<std::uint64_t> g_dropped;
}  // namespace records

// Null when the handle is not a live window. Inline: every window function starts with it.
inline WndRec* Get(HWND hwnd) {
  using namespace records;
  // A null or foreign handle below the first one wraps past every slot.
  UINT_PTR k = reinterpret_cast<UINT_PTR>(hwnd) - kFirstHandle;
  if (k % 4 != 0 || k / 4 >= kChunks * kChunkSlots) return nullptr;
  std::size_t slot = static_cast<std::size_t>(k / 4);
  Chunk* chunk = g_chunks[slot >> kChunkBits].load(std::memory_order_acquire);
  return chunk ? chunk->slots[slot & (kChunkSlots - 1)].load(std::memory_order_acquire) : nullptr;
}

inline std::uint64_t RecordsDropped() {
  return records::g_dropped.load(std::memory_order_relaxed);
}
// The window's record after calls that may have destroyed it: `r` itself while no record was
// dropped since `stamp` (then taken again).
inline WndRec* Refresh(HWND hwnd, WndRec* r, std::uint64_t& stamp) {
  std::uint64_t now = RecordsDropped();
  if (now == stamp) return r;
  stamp = now;
  return Get(hwnd);
}
// SendMessageW to a window (not HWND_BROADCAST) from a caller that holds the UI lock and has just
// looked up the window's live record.
LRESULT SendHeld(WndRec* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// DefWindowProcW for a window whose record the caller has already looked up.
LRESULT DefWindowProcOf(WndRec* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// TvxAfxWndProc for a window whose record the caller has already looked up.
LRESULT AfxWndProcOf(WndRec* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
HWND Desktop();
// The deepest window under a screen point inside `within` (itself when no child takes the point),
// passing through transparent layered windows and HTTRANSPARENT answers as the OS does.
HWND HitWindow(HWND within, POINT screen);
// The window a mouse message at the screen point goes to: while a window has the capture that one,
// as the OS sends them, else `under`; with the point in its client coordinates.
HWND MouseReceiver(HWND under, POINT screen, POINT* client);
RECT NonClientInsets(DWORD style, DWORD exStyle, bool menu);
RECT InsetsOf(const WndRec* r);
// The standard frame of the window's styles (what DefWindowProc's WM_NCCALCSIZE takes away).
RECT StandardInsets(const WndRec* r);
// Asks the window for its client area (WM_NCCALCSIZE) after a change of size, style or menu.
void RecalcNonClient(HWND hwnd);
// Counts a change of a window's place (tvx_window_places_changes).
void PlacesChanged();
// Screen coordinates of the window's client origin.
POINT ClientOrigin(HWND hwnd);
// Registered procedure of a class (case-insensitive name); null when unknown.
WNDPROC ClassProc(const std::wstring& cls);
void RegisterBuiltinClass(const wchar_t* name, WNDPROC proc);
// Notifies the parent with WM_COMMAND(id, code).
void NotifyParent(HWND ctl, UINT code);
LRESULT NotifyParentNm(HWND ctl, NMHDR* hdr);
void DropTimersOf(HWND hwnd);
void DropMessagesOf(HWND hwnd);
bool IsClass(HWND hwnd, const wchar_t* cls);
// The framework's PreTranslateMessage chain (and dialog keys); true when the message was used.
bool PreTranslate(MSG* msg);
// Called by the pump on the command thread: when the innermost modal dialog runs its loop on a
// worker thread, hands it the next event of the stream (none left: Cancel, as a modal loop does).
void DeliverWorkerModalEvent();

template <class T>
T* State(HWND hwnd) {
  WndRec* r = Get(hwnd);
  if (!r) return nullptr;
  if (!r->ctl) r->ctl = std::make_unique<T>();
  return dynamic_cast<T*>(r->ctl.get());
}

}  // namespace tvx::ui
