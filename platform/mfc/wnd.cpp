// CWnd: framework objects attached to windows, message routing through the virtual handlers and
// the message map, reflection of notifications to controls, PreTranslateMessage.
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "ed/msgbox.h"
#include "mfc/afxwin.h"
#include "mfc/cmdui.h"
#include "mfc/commctrl.h"
#include "mfc/controls.h"
#include "mfc/controls_extra.h"
#include "mfc/menu.h"
#include "mfc/wndimpl.h"

using namespace tvx::ui;

// The null in fourth place is the creation function, so no plain CWnd can be made through its
// runtime class. By the framework's convention, schema 0xFFFF marks a class without serialization.
const CRuntimeClass CWnd::classCWnd = {"CWnd", sizeof(CWnd), 0xFFFF, nullptr, &CObject::classCObject};

// Static helpers through which CCmdUI and the free functions here reach the members of CWnd. They
// hold no state of their own.
struct TvxWndAccess {
  // Puts the framework's procedure in front of the window's own. The old one must be saved first:
  // saved after the swap, m_pfnSuper would be TvxAfxWndProc, and DefWindowProc would call itself
  // without end.
  static void Hook(CWnd* w, WndRec* r) {
    w->m_pfnSuper = r->proc;
    r->proc = TvxAfxWndProc;
  }
  // Temporary wrappers are of the control's own class, so that the CWnd* that GetDlgItem and
  // FromHandle hand out may be used as the control class the window is.
  static CWnd* Temporary(HWND h) {
    struct Kind {
      const wchar_t* windowClass;
      CWnd* (*make)();
    };
    // Built once and searched from the top. The lambdas capture nothing, so they convert to plain
    // function pointers, and an object is made only for the row that matches.
    static const Kind kKinds[] = {
        {L"Button", [] { return static_cast<CWnd*>(new CButton); }},
        {L"Static", [] { return static_cast<CWnd*>(new CStatic); }},
        {L"Edit", [] { return static_cast<CWnd*>(new CEdit); }},
        {L"ComboBox", [] { return static_cast<CWnd*>(new CComboBox); }},
        {L"ComboBoxEx32", [] { return static_cast<CWnd*>(new CComboBoxEx); }},
        {L"ListBox", [] { return static_cast<CWnd*>(new CListBox); }},
        {L"ScrollBar", [] { return static_cast<CWnd*>(new CScrollBar); }},
        {L"SysHeader32", [] { return static_cast<CWnd*>(new CHeaderCtrl); }},
        {L"SysListView32", [] { return static_cast<CWnd*>(new CListCtrl); }},
        {L"SysTreeView32", [] { return static_cast<CWnd*>(new CTreeCtrl); }},
        {L"SysTabControl32", [] { return static_cast<CWnd*>(new CTabCtrl); }},
        {L"msctls_trackbar32", [] { return static_cast<CWnd*>(new CSliderCtrl); }},
        {L"msctls_updown32", [] { return static_cast<CWnd*>(new CSpinButtonCtrl); }},
        {L"msctls_progress32", [] { return static_cast<CWnd*>(new CProgressCtrl); }},
        {L"ToolbarWindow32", [] { return static_cast<CWnd*>(new CToolBarCtrl); }},
        {L"tooltips_class32", [] { return static_cast<CWnd*>(new CToolTipCtrl); }},
        {L"msctls_statusbar32", [] { return static_cast<CWnd*>(new CStatusBarCtrl); }},
        {L"SysAnimate32", [] { return static_cast<CWnd*>(new CAnimateCtrl); }},
    };
    for (const Kind& k : kKinds) {
      if (!tvx::ui::IsClass(h, k.windowClass)) continue;
      CWnd* w = k.make();
      w->m_hWnd = h;
      // Marks the object as a temporary wrapper. Without this its destructor would go on to look
      // at the window and its record.
      w->m_autoDelete = true;
      return w;
    }
    // A window of another class gets a plain CWnd; this constructor sets m_autoDelete itself.
    return new CWnd(h);
  }
  // The update handlers of a window's map, derived entries first; one that asks for further
  // routing lets the next matching entry answer.
  static BOOL UpdateUi(CWnd* w, CCmdUI* ui) {
    // The map is filled on first use, when the object is complete, so that RegisterMessageMap can
    // reach the derived class. The flag is set before the call, so a message that arrives during
    // registration does not add the entries twice.
    if (!w->m_mapBuilt) {
      w->m_mapBuilt = true;
      w->RegisterMessageMap();
    }
    LRESULT r = 0;
    for (auto it = w->m_entries.rbegin(); it != w->m_entries.rend(); ++it) {
      // An entry covers the ids from id to last, both included.
      if (it->kind != TvxMsgEntry::kUpdateUi || ui->m_nID < it->id || ui->m_nID > it->last) continue;
      // Cleared before each handler, so a TRUE afterwards can only come from the handler just
      // called. The CCmdUI itself travels in lParam.
      ui->m_bContinueRouting = FALSE;
      it->fn(0, reinterpret_cast<LPARAM>(ui), &r);
      if (!ui->m_bContinueRouting) return TRUE;
    }
    // Reached when no entry matches or when each matching handler asked for further routing.
    return FALSE;
  }
};

BOOL CCmdUI::DoUpdate(CWnd* target) {
  return target ? TvxWndAccess::UpdateUi(target, this) : FALSE;
}

namespace tvx::ui {

// Joins the window being created to the object that CWnd::CreateEx left in g_wndInit. The slot is
// emptied before anything else, so a window that a handler creates meanwhile can't take the same
// object.
void AttachCreating(HWND hwnd) {
  CWnd* w = g_wndInit;
  g_wndInit = nullptr;
  WndRec* r = Get(hwnd);
  // With no object waiting, as for a window made by a direct CreateWindowExW call, the window
  // keeps its own procedure and has no CWnd.
  if (!w || !r) return;
  w->m_hWnd = hwnd;
  r->cwnd = w;
  TvxWndAccess::Hook(w, r);
}

// Offers a message to the objects from its target window up to the first window that is not a
// child. TRUE means it has been used up and must not be dispatched. A message without a window
// skips the loop and returns false.
bool PreTranslate(MSG* msg) {
  for (HWND h = msg->hwnd; h;) {
    WndRec* r = Get(h);
    if (!r) return false;
    if (r->cwnd && r->cwnd->PreTranslateMessage(msg)) return true;
    // The walk ends at the top-level window, so an owner never sees the messages of its popups
    // here.
    if (!(r->style & WS_CHILD)) {
      // A dialog without a CWnd has no PreTranslateMessage to handle Tab, Enter and Escape, so the
      // standard dialog function does it. #32770 is the system's dialog class.
      if (!r->cwnd && IsClass(h, L"#32770")) return IsDialogMessageW(h, msg) != FALSE;
      return false;
    }
    h = r->parent;
  }
  return false;
}
}  // namespace tvx::ui

// The procedure that hooked windows run. It looks up the record for each message, so a window
// whose record is gone gets 0 and no object is touched.
LRESULT CALLBACK TvxAfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WndRec* r = Get(hwnd);
  if (!r) return 0;
  return tvx::ui::AfxWndProcOf(r, hwnd, msg, wParam, lParam);
}

LRESULT tvx::ui::AfxWndProcOf(WndRec* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* w = r->cwnd;
  // The procedure can still be installed after the object was detached; the default handling takes
  // over then.
  if (!w) return DefWindowProcOf(r, hwnd, msg, wParam, lParam);
  return w->WindowProc(msg, wParam, lParam);
}

CWnd::CWnd() = default;
// Makes a temporary wrapper: it refers to the window but is not entered in the window's record.
CWnd::CWnd(HWND h) : m_hWnd(h), m_autoDelete(true) {}

namespace {
// Window objects deleted so far: a message whose handlers deleted none finds its object as it was.
std::atomic<std::uint64_t> g_cwndsDeleted{0};
}  // namespace

// Deleting a permanent object destroys its window too. The window is unhooked first, so the
// destroy messages go to the original procedure and not to an object whose derived parts no longer
// exist.
CWnd::~CWnd() {
  // Counted for temporary wrappers as well. OnWndMsg compares this count to find out whether its
  // object may have been deleted during a handler.
  g_cwndsDeleted.fetch_add(1, std::memory_order_relaxed);
  if (m_autoDelete) return;  // a temporary wrapper never owns its window
  WndRec* r = Get(m_hWnd);
  // Tests the link both ways: the window may already belong to another object or be gone.
  if (r && r->cwnd == this) {
    r->cwnd = nullptr;
    // Put back only while the framework's procedure is still on top, so a procedure that someone
    // installed later is not thrown away.
    if (r->proc == TvxAfxWndProc && m_pfnSuper) r->proc = m_pfnSuper;
    HWND h = m_hWnd;
    m_hWnd = nullptr;
    ::DestroyWindow(h);
  }
}

// Returns the permanent object if there is one, otherwise a wrapper kept in the window's record.
// Repeated calls give the same wrapper while the record keeps it. The record owns it: callers must
// not delete it or keep it beyond the window's life.
CWnd* CWnd::FromHandle(HWND h) {
  WndRec* r = Get(h);
  if (!r) return nullptr;
  if (r->cwnd) return r->cwnd;
  if (!r->tempWnd) r->tempWnd.reset(TvxWndAccess::Temporary(h));
  return r->tempWnd.get();
}

// Never makes a wrapper. Reflection uses this, because a temporary object has no handlers of the
// program to offer.
CWnd* CWnd::FromHandlePermanent(HWND h) {
  WndRec* r = Get(h);
  return r ? r->cwnd : nullptr;
}

// Links object and window but leaves the procedure alone, so the window's messages do not start to
// pass through this object. SubclassWindow does that. Fails if the window already has an object.
BOOL CWnd::Attach(HWND h) {
  WndRec* r = Get(h);
  if (!r || r->cwnd) return FALSE;
  r->cwnd = this;
  m_hWnd = h;
  return TRUE;
}

// Cuts the link and returns the handle; the window lives on. The procedure is not changed here,
// which is why UnsubclassWindow restores it before calling this.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (WndRec* r = Get(h); r && r->cwnd == this) r->cwnd = nullptr;
  m_hWnd = nullptr;
  return h;
}

// Takes over an existing window, such as a control made from a dialog template. From here on its
// messages go to this object first, and DefWindowProc passes the rest to the control's old
// procedure.
BOOL CWnd::SubclassWindow(HWND h) {
  WndRec* r = Get(h);
  if (!r || r->cwnd) return FALSE;
  r->cwnd = this;
  m_hWnd = h;
  m_pfnSuper = r->proc;
  r->proc = TvxAfxWndProc;
  // Called last, so an override can already use the handle and receive messages.
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND h = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return h ? SubclassWindow(h) : FALSE;
}

// The procedure must be restored before Detach, which clears the handle needed to find the record.
HWND CWnd::UnsubclassWindow() {
  WndRec* r = Get(m_hWnd);
  if (r && r->cwnd == this && m_pfnSuper) r->proc = m_pfnSuper;
  m_pfnSuper = nullptr;
  return Detach();
}

// Adds WS_CHILD, so id is used as the control id. The last parameter is not used.
BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

// Turns the rectangle into position and size: {10, 20, 110, 70} becomes x 10, y 20, cx 100, cy 50.
BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  HWND p = parent ? parent->m_hWnd : nullptr;
  // The id goes into the menu argument for a child only. For other windows it is dropped, since it
  // would be taken for a menu handle.
  HMENU m = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, p, m, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (Get(m_hWnd)) return FALSE;  // already has a window
  CREATESTRUCT cs{param,
                  nullptr,
                  idOrMenu,
                  parent,
                  cy,
                  cx,
                  y,
                  x,
                  static_cast<LONG>(style),
                  windowName,
                  className ? className : L"AfxWnd140u",
                  exStyle};
  // An override may edit cs, and the creation below reads everything from cs and not from the
  // arguments. FALSE cancels before any window exists.
  if (!PreCreateWindow(cs)) return FALSE;
  // AttachCreating picks the object up from here during the call, so that even the creation
  // messages reach its handlers.
  g_wndInit = this;
  HWND h = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                             cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // Cleared again in case creation failed before AttachCreating ran; otherwise the next window
  // created would be joined to this object.
  g_wndInit = nullptr;
  if (!h) {
    // The window may have been attached and then destroyed during a failed creation, so no old
    // handle is left behind.
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!Get(m_hWnd)) return FALSE;
  // The object may delete itself in PostNcDestroy during this call, so no member is used
  // afterwards.
  return ::DestroyWindow(m_hWnd);
}

// Handlers come first. DefWindowProc runs only when OnWndMsg reports the message as not handled,
// and its answer then replaces the result.
LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(msg, wParam, lParam, &result)) result = DefWindowProc(msg, wParam, lParam);
  return result;
}

// A hooked window goes on to the procedure it had before, so a subclassed control keeps its own
// behaviour. Without one the general default is used.
LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, msg, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

// Passes on the message as it arrived. Values that a handler changed in its own parameters have no
// effect here; call DefWindowProc to send different ones.
LRESULT CWnd::Default() {
  return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

// Runs the first entry found for this message and reports it as handled whatever the handler
// answers. A handler that wants the default behaviour has to call Default itself.
BOOL CWnd::DispatchMapped(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Entries of the derived class were added last and take precedence, as in the framework.
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
    if (auto& e = *it; e.kind == TvxMsgEntry::kMessage && e.msg == msg) {
      e.fn(wParam, lParam, result);
      return TRUE;
    }
  return FALSE;
}

BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!m_mapBuilt) {
    m_mapBuilt = true;
    RegisterMessageMap();
  }
  // Handlers can send messages to the same window, and each one overwrites m_currentMsg. This puts
  // the outer message back on every way out, so a Default call after a nested message still passes
  // on the right one.
  struct Restore {
    CWnd* w;
    HWND h;
    MSG m;
    // The count of deleted objects on entry. If it is unchanged, this object must still exist and
    // needs no lookup; otherwise the window's record is asked whether it still holds this object,
    // without touching the object itself.
    std::uint64_t deleted;
    ~Restore() {
      // The object may be gone after WM_NCDESTROY (PostNcDestroy deleting itself).
      if (g_cwndsDeleted.load(std::memory_order_relaxed) == deleted) {
        w->m_currentMsg = m;
      } else if (WndRec* r = Get(h); r && r->cwnd == w) {
        w->m_currentMsg = m;
      }
    }
  } restore{this, m_hWnd, m_currentMsg, g_cwndsDeleted.load(std::memory_order_relaxed)};
  m_currentMsg = MSG{m_hWnd, msg, wParam, lParam, GetTickCount(), {0, 0}};
  LRESULT& r = *result;
  // Void handlers leave this at 0, which is then the answer to the message.
  r = 0;
  // Map entries come before the virtual handlers, so an entry for WM_SIZE, for example, means that
  // OnSize is not called from the switch below.
  if (DispatchMapped(msg, wParam, lParam, result)) return TRUE;
  CPoint pt(lParam);
  switch (msg) {
    case WM_INITDIALOG:
      // Only dialogs have OnInitDialog; for other windows the message goes to the default
      // handling.
      if (auto* d = dynamic_cast<CDialog*>(this)) {
        r = d->OnInitDialog();
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND:
      // The return value says whether someone handled the command. The message result stays 0
      // either way.
      return OnCommand(wParam, lParam);
    case WM_NOTIFY:
      return OnNotify(wParam, lParam, result);
    case WM_NCCREATE:
      r = OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
      return TRUE;
    case WM_CREATE:
      r = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return TRUE;
    case WM_NCDESTROY:
      OnNcDestroy();
      return TRUE;
    case WM_CLOSE:
      OnClose();
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return TRUE;
    case WM_NCPAINT:
      OnNcPaint();
      return TRUE;
    case WM_ERASEBKGND:
      r = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      return TRUE;
    case WM_SIZE:
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_SIZING:
      OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
      return TRUE;
    case WM_MOVE:
      // Positions can be negative, on a screen to the left for instance, so the words are read as
      // signed: 0xFFF6 is -10. The sizes in WM_SIZE have no sign.
      OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
      return TRUE;
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
      return TRUE;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return TRUE;
    case WM_SHOWWINDOW:
      OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      return TRUE;
    case WM_ENABLE:
      OnEnable(static_cast<BOOL>(wParam));
      return TRUE;
    case WM_TIMER:
      OnTimer(wParam);
      return TRUE;
    case WM_SETFOCUS:
      OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return TRUE;
    case WM_KILLFOCUS:
      OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return TRUE;
    case WM_ACTIVATE:
      // The high word of wParam is the minimized flag and lParam the other window, which may be
      // null.
      OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
      return TRUE;
    case WM_NCACTIVATE:
      r = OnNcActivate(static_cast<BOOL>(wParam));
      return TRUE;
    case WM_MOUSEACTIVATE:
      r = OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_NCCALCSIZE:
      OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      return TRUE;
    case WM_NCHITTEST:
      r = OnNcHitTest(pt);
      return TRUE;
    case WM_NCLBUTTONDOWN:
      OnNcLButtonDown(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_NCLBUTTONUP:
      OnNcLButtonUp(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_NCLBUTTONDBLCLK:
      OnNcLButtonDblClk(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_NCRBUTTONDOWN:
      OnNcRButtonDown(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_NCRBUTTONUP:
      OnNcRButtonUp(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_NCMOUSEMOVE:
      OnNcMouseMove(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_RBUTTONUP:
      OnRButtonUp(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_RBUTTONDBLCLK:
      OnRButtonDblClk(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_MBUTTONDOWN:
      OnMButtonDown(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_MBUTTONUP:
      OnMButtonUp(static_cast<UINT>(wParam), pt);
      return TRUE;
    case WM_MOUSEWHEEL:
      // The cast keeps the direction: 0xFF88 becomes -120, a turn towards the user, and not 65416.
      r = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt);
      return TRUE;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return TRUE;
    case WM_CAPTURECHANGED:
      OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
      return TRUE;
    case WM_SETCURSOR:
      r = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_CONTEXTMENU:
      OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), pt);
      return TRUE;
    case WM_KEYDOWN:
      // The low word of lParam is the repeat count, the high word the scan code and key flags.
      OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_SYSKEYDOWN:
      OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_SYSKEYUP:
      OnSysKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_SYSCHAR:
      OnSysChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_IME_CHAR:
      OnImeChar(static_cast<UINT>(wParam), static_cast<UINT>(lParam));
      // Reported as not handled, so the default procedure always gets the message after OnImeChar.
      return FALSE;
    case WM_SYSCOMMAND:
      OnSysCommand(static_cast<UINT>(wParam), lParam);
      return TRUE;
    case WM_GETDLGCODE:
      r = OnGetDlgCode();
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // lParam is 0 when the window's own scroll bar moves, and then there is no control to pass
      // on.
      auto* bar = reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam)));
      // A scroll bar or slider control can answer for itself before the parent's handler is
      // called.
      if (lParam && ReflectToChild(msg, wParam, lParam, result)) return TRUE;
      if (msg == WM_HSCROLL)
        OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
      else
        OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
      return TRUE;
    }
    case WM_DRAWITEM:
      OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      // Owner-draw messages report that they were processed, whichever handler did the work.
      r = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      r = TRUE;
      return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The difference is the control type, from 0 for a message box to 6 for a static control.
      // The brush that comes back is the answer to the message.
      r = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                               FromHandle(reinterpret_cast<HWND>(lParam)),
                                               msg - WM_CTLCOLORMSGBOX));
      return TRUE;
    case WM_COPYDATA:
      r = OnCopyData(FromHandle(reinterpret_cast<HWND>(wParam)), reinterpret_cast<COPYDATASTRUCT*>(lParam));
      return TRUE;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_MENUSELECT:
      OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      return TRUE;
    case WM_EXITMENULOOP:
      OnExitMenuLoop(static_cast<BOOL>(wParam));
      return TRUE;
    case WM_SYSCOLORCHANGE:
      OnSysColorChange();
      return TRUE;
    case WM_CANCELMODE:
      OnCancelMode();
      return TRUE;
    case WM_STYLECHANGED: {
      // The old style comes in lParam and the new one is read from the window, so this message
      // must arrive after the style has been changed.
      STYLESTRUCT ss{static_cast<DWORD>(lParam), GetStyle()};
      OnStyleChanged(static_cast<int>(wParam), &ss);
      return TRUE;
    }
  }
  return FALSE;
}

// Offers a control's message back to the control itself. Only a permanent object is asked, and a
// window never reflects to itself. TRUE means that the parent must not handle it any more.
BOOL CWnd::ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  CWnd* c = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
  return c && c != this && c->OnChildNotify(msg, wParam, lParam, result);
}

// Handles a command in two steps: the control that sent it may answer, then the map is searched
// from the newest entry. With wParam 0x00010065 the id is 101 and the code 1, an accelerator.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  UINT code = HIWORD(wParam);
  LRESULT r = 0;
  // Menus and accelerators have no sender window, so they skip the reflection.
  if (lParam && ReflectToChild(WM_COMMAND, wParam, lParam, &r)) return TRUE;
  if (!m_mapBuilt) {
    m_mapBuilt = true;
    RegisterMessageMap();
  }
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    auto& e = *it;
    bool hit = false;
    switch (e.kind) {
      case TvxMsgEntry::kCommand:
        // A button click also has code 0, so a plain command entry catches buttons as well as menu
        // items.
        hit = e.id == id && (code == 0 || code == 1);  // menu/button (0) or accelerator (1)
        if (hit && e.msg == 1) {                       // ON_COMMAND_EX: FALSE lets the next entry see it
          if (e.fn(wParam, lParam, &r)) return TRUE;
          continue;
        }
        break;
      case TvxMsgEntry::kCommandRange:
        hit = id >= e.id && id <= e.last && (code == 0 || code == 1);
        break;
      case TvxMsgEntry::kControl:
        // For control entries e.msg holds the notification code and not a window message, so one
        // control can have a separate entry for each code.
        hit = e.id == id && e.msg == code;
        break;
      case TvxMsgEntry::kControlRange:
        hit = id >= e.id && id <= e.last && e.msg == code;
        break;
      default:
        break;
    }
    if (hit) {
      // The handler's result is dropped; just the fact that an entry matched is reported.
      e.fn(wParam, lParam, &r);
      return TRUE;
    }
  }
  return FALSE;
}

// Like OnCommand, it asks the sending control first and the map second. Here the handler's answer
// matters, since result goes back to the control.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr) return FALSE;
  // A notification that names this window as its sender is not reflected, as it would come
  // straight back to the same object.
  if (hdr->hwndFrom && hdr->hwndFrom != m_hWnd) {
    CWnd* c = FromHandlePermanent(hdr->hwndFrom);
    if (c && c->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  }
  if (!m_mapBuilt) {
    m_mapBuilt = true;
    RegisterMessageMap();
  }
  // The framework takes the id from the sending window itself (a tooltip window: 0), not from idFrom.
  UINT id = hdr->hwndFrom && IsWindow(hdr->hwndFrom) ? static_cast<UINT>(::GetDlgCtrlID(hdr->hwndFrom))
                                                     : static_cast<UINT>(hdr->idFrom);
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    auto& e = *it;
    // Notification entries store their code in msg, so other entries are sorted out here before
    // the kind is checked.
    if (e.msg != hdr->code) continue;
    if (e.kind == TvxMsgEntry::kNotify && e.id == id) {
      e.fn(wParam, lParam, result);
      return TRUE;
    }
    if (e.kind == TvxMsgEntry::kNotifyRange && id >= e.id && id <= e.last) {
      e.fn(wParam, lParam, result);
      return TRUE;
    }
    if (e.kind == TvxMsgEntry::kNotifyEx && id >= e.id && id <= e.last) {
      // An extended handler that returns FALSE passes the notification on, and the search goes to
      // the next entry.
      if (e.fn(wParam, lParam, result)) return TRUE;
    }
  }
  return FALSE;
}

// The control's side of the reflection: a parent calls this on the child that sent the message.
// TRUE keeps the parent from handling it, FALSE hands it back.
BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!m_mapBuilt) {
    m_mapBuilt = true;
    RegisterMessageMap();
  }
  LRESULT dummy = 0;
  // Callers may pass no result. A local one takes its place, so the handlers can write to it
  // without checking.
  if (!result) result = &dummy;
  switch (msg) {
    case WM_COMMAND:
      for (auto& e : m_entries)
        if (e.kind == TvxMsgEntry::kReflectCommand && e.msg == HIWORD(wParam)) {
          // An id of 1 marks the extended form, whose return value decides whether the parent also
          // sees the notification.
          LRESULT handled = e.fn(wParam, lParam, result);
          // ON_CONTROL_REFLECT_EX lets the parent see the notification when it returns FALSE.
          return e.id == 1 ? (handled ? TRUE : FALSE) : TRUE;
        }
      return FALSE;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      for (auto& e : m_entries) {
        if (e.msg != hdr->code) continue;
        if (e.kind == TvxMsgEntry::kReflectNotify) {
          e.fn(wParam, lParam, result);
          return TRUE;
        }
        // The first extended entry with this code decides: FALSE gives the notification to the
        // parent and no later entry is tried.
        if (e.kind == TvxMsgEntry::kReflectNotifyEx) return e.fn(wParam, lParam, result) ? TRUE : FALSE;
      }
      return FALSE;
    }
    case WM_DRAWITEM:
      // The control draws itself through its own DrawItem; the parent just passed the request
      // along.
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      *result = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      *result = TRUE;
      return TRUE;
    case WM_DELETEITEM:
      DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      *result = TRUE;
      return TRUE;
  }
  // Other messages, such as the reflected scroll and colour ones, are not taken here, so the
  // parent goes on with its own handling.
  return FALSE;
}

// Packs id and code as WM_COMMAND does, with a control handle of 0, so the command goes straight
// to the map. The last two parameters are not used.
BOOL CWnd::OnCmdMsg(UINT id, int code, void*, void*) {
  return OnCommand(MAKEWPARAM(id, code), 0);
}

// Sends to each child and, if deep is set, to that child's own children before the next sibling.
// The answers are ignored.
void CWnd::SendMessageToDescendants(UINT msg, WPARAM w, LPARAM l, BOOL deep, BOOL) {
  WndRec* r = Get(m_hWnd);
  if (!r) return;
  // Works on a copy, because a handler may create or destroy children and change the list during
  // the loop.
  std::vector<HWND> kids = r->children;
  for (HWND k : kids) {
    ::SendMessageW(k, msg, w, l);
    if (deep)
      if (CWnd* c = FromHandle(k)) c->SendMessageToDescendants(msg, w, l, deep, FALSE);
  }
}

// ---- Default handlers ----------------------------------------------------------------------------
int CWnd::OnCreate(LPCREATESTRUCT) {
  // A WM_CREATE answer of -1 stops the creation of the window, so an override should pass on a
  // failure from here.
  return static_cast<int>(Default());
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) {
  // FALSE ends the creation before WM_CREATE is sent.
  return static_cast<BOOL>(Default());
}
void CWnd::OnDestroy() {
  Default();
}
// Ends the link between object and window. The default handling runs first, while the handle and
// the old procedure are still set; then the record is unhooked and the handle cleared.
void CWnd::OnNcDestroy() {
  Default();
  HWND h = m_hWnd;
  WndRec* r = Get(h);
  if (r && r->cwnd == this) {
    r->cwnd = nullptr;
    // The old procedure is put back so that anything still sent to the window no longer comes
    // here.
    if (r->proc == TvxAfxWndProc && m_pfnSuper) r->proc = m_pfnSuper;
  }
  m_hWnd = nullptr;
  // Has to be the last statement, since no member may be used once the object is deleted.
  PostNcDestroy();  // may delete this (modeless dialogs)
}
void CWnd::OnClose() {
  // The system's default for WM_CLOSE destroys the window. An override that does not call it keeps
  // the window open.
  Default();
}
void CWnd::OnPaint() {
  // The default marks the area as painted. An override must do the same, usually with a CPaintDC,
  // or WM_PAINT keeps coming back.
  Default();
}
void CWnd::OnNcPaint() {
  Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
  // Nonzero means that the background has been erased; with 0 the painting code has to do it.
  return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
  Default();
}
void CWnd::OnSizing(UINT, LPRECT) {
  Default();
}
void CWnd::OnMove(int, int) {
  Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
  Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
  Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
  Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
  Default();
}
void CWnd::OnEnable(BOOL) {
  Default();
}
void CWnd::OnTimer(UINT_PTR) {
  Default();
}
void CWnd::OnSetFocus(CWnd*) {
  Default();
}
void CWnd::OnKillFocus(CWnd*) {
  Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
  Default();
}
BOOL CWnd::OnNcActivate(BOOL) {
  return static_cast<BOOL>(Default());
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
  return static_cast<int>(Default());
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
  Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
  return Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnNcRButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnNcRButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
  Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
  Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
  // The default hands the wheel on to the parent window, so a control that does not scroll lets
  // its container do so.
  return static_cast<BOOL>(Default());
}
void CWnd::OnMouseLeave() {
  Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
  Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
  // TRUE stops further processing; an override that has set a cursor returns it so that the
  // default does not replace the cursor.
  return static_cast<BOOL>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
  Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
  Default();
}
UINT CWnd::OnGetDlgCode() {
  // For a subclassed control this is the control's own answer, so an edit box goes on asking for
  // its characters and arrows.
  return static_cast<UINT>(Default());
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
  Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
  Default();
}
// Finds who draws the item: the permanent menu object for a menu, the control itself for a
// control, and the default when neither takes it.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
  LRESULT r = 0;
  if (dis && dis->CtlType == ODT_MENU) {
    // For menu items hwndItem really holds the menu handle, so the cast gives back the original
    // value.
    if (CMenu* m = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem))) {
      m->DrawItem(dis);
      return;
    }
  }
  if (dis) {
    // Only permanent objects can have a DrawItem of the program's own; a temporary wrapper is not
    // looked up.
    CWnd* c = FromHandlePermanent(dis->hwndItem);
    if (c && c != this &&
        c->OnChildNotify(WM_DRAWITEM, m_currentMsg.wParam, reinterpret_cast<LPARAM>(dis), &r))
      return;
  }
  Default();
}
void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) {
  LRESULT r = 0;
  if (mis && mis->CtlType == ODT_MENU) {
    // Menus measure through the permanent CMenu that owns the item, when there is one.
    if (CMenu* m = CMenu::FindOwnerOfItem(mis->itemID)) {
      m->MeasureItem(mis);
      return;
    }
    // Menu items end here, because their id must not be looked up as a control id below.
    Default();
    return;
  }
  // The structure carries no handle, so the control is found through the id from wParam.
  HWND ctl = ::GetDlgItem(m_hWnd, id);
  if (ctl) {
    CWnd* c = FromHandlePermanent(ctl);
    if (c && c->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(mis), &r))
      return;
  }
  Default();
}
HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // The control may answer first: the reflected message, with the parent's message's parameters.
  LRESULT own = 0;
  // Adds the type back to the first colour message to get the original one: 6 gives
  // WM_CTLCOLORSTATIC. A control that handles it but returns a null brush is treated as if it had
  // not answered, and the default brush is used.
  if (wnd && dc &&
      ReflectToChild(WM_CTLCOLORMSGBOX + ctlColor, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                     reinterpret_cast<LPARAM>(wnd->m_hWnd), &own) &&
      own)
    return reinterpret_cast<HBRUSH>(own);
  return reinterpret_cast<HBRUSH>(Default());
}
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) {
  return static_cast<BOOL>(Default());
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
  Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU) {
  Default();
}
void CWnd::OnExitMenuLoop(BOOL) {
  Default();
}
void CWnd::OnSysColorChange() {
  Default();
}
void CWnd::OnCancelMode() {
  Default();
}
void CWnd::OnSetFont(CFont*, BOOL) {
  // OnWndMsg has no case for WM_SETFONT, so the switch there never calls this handler.
  Default();
}
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) {
  Default();
}

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFOW*) const {
  // -1 means that there is no tool at this point; overrides return the tool's id instead.
  return -1;
}

// ---- Helpers -------------------------------------------------------------------------------------
BOOL CWnd::ModifyStyle(HWND h, DWORD remove, DWORD add, UINT swpFlags) {
  // FALSE covers two cases: the window does not exist, or the style already had the wanted bits.
  if (!Get(h)) return FALSE;
  DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(h, GWL_STYLE));
  // Bits are removed before others are added, so a bit in both masks ends up set. For example
  // 0x50000000 without WS_VISIBLE and with WS_DISABLED becomes 0x48000000.
  DWORD ns = (style & ~remove) | add;
  if (ns == style) return FALSE;
  ::SetWindowLongPtrW(h, GWL_STYLE, static_cast<LONG_PTR>(ns));
  // Without flags just the stored style changes. Pass SWP_FRAMECHANGED when the border or caption
  // is affected, so that the frame is computed again; the zeros are ignored because moving, sizing
  // and reordering are off.
  if (swpFlags)
    ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyStyle(m_hWnd, remove, add, swpFlags);
}

// Does the same for the extended style, with the same meaning of FALSE.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  if (!Get(m_hWnd)) return FALSE;
  DWORD style = GetExStyle();
  DWORD ns = (style & ~remove) | add;
  if (ns == style) return FALSE;
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(ns));
  if (swpFlags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  HWND a = nullptr;
  // The markers are not objects, so after is compared with all four before m_hWnd is read from it.
  // HWND_TOP is null, so a null pointer also ends in that branch and is never dereferenced.
  if (after == reinterpret_cast<const CWnd*>(HWND_TOPMOST))
    a = HWND_TOPMOST;
  else if (after == reinterpret_cast<const CWnd*>(HWND_NOTOPMOST))
    a = HWND_NOTOPMOST;
  else if (after == reinterpret_cast<const CWnd*>(HWND_BOTTOM))
    a = HWND_BOTTOM;
  else if (after == reinterpret_cast<const CWnd*>(HWND_TOP))
    a = HWND_TOP;
  else
    a = after->m_hWnd;
  return ::SetWindowPos(m_hWnd, a, x, y, cx, cy, flags);
}

// Centres on the given window, else on the parent or owner, else on the screen. The size and the
// order stay as they are.
void CWnd::CenterWindow(CWnd* alternate) {
  CRect r, pr;
  GetWindowRect(&r);
  HWND p = alternate ? alternate->m_hWnd : ::GetParent(m_hWnd);
  if (p)
    ::GetWindowRect(p, &pr);
  else
    pr = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // Half of the spare width goes to the left: in a parent from 100 to 900, a window 200 wide gets
  // x = 100 + (800 - 200) / 2 = 400. A window wider than its parent sticks out on both sides.
  int x = pr.left + (pr.Width() - r.Width()) / 2;
  int y = pr.top + (pr.Height() - r.Height()) / 2;
  CPoint tl(x, y);
  // Both rectangles are in screen coordinates, but a child is placed relative to its parent's
  // client area.
  if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &tl);
  ::SetWindowPos(m_hWnd, nullptr, tl.x, tl.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Starts with the parent, so a frame never returns itself. The result is null if no window above
// is a frame.
CWnd* CWnd::GetParentFrame() const {
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (p->IsKindOf(RUNTIME_CLASS(CWnd)) && dynamic_cast<CFrameWnd*>(p)) return p;
  return nullptr;
}

// Searches depth first: a child's own id, then everything below that child, then the next sibling.
// If an id occurs twice, the first in this order wins. The result may be a temporary wrapper.
CWnd* CWnd::GetDescendantWindow(int id, BOOL) const {
  WndRec* r = Get(m_hWnd);
  if (!r) return nullptr;
  for (HWND c : r->children) {
    if (::GetDlgCtrlID(c) == id) return FromHandle(c);
    if (CWnd* w = FromHandle(c)->GetDescendantWindow(id)) return w;
  }
  return nullptr;
}

// A missing control empties s and returns 0, which looks the same as a control without text.
int CWnd::GetDlgItemText(int id, CString& s) const {
  HWND c = ::GetDlgItem(m_hWnd, id);
  s = c ? CString(tvx_window_text(c)) : CString();
  return s.GetLength();
}

// Returns the lowest checked id from first to last, both included, or 0 if none is checked.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

// Each successful call needs a matching ReleaseDC on the same window. The CDC is the one
// FromHandle gives for the handle, so the caller does not delete it.
CDC* CWnd::GetDC() {
  HDC h = ::GetDC(m_hWnd);
  if (!h) return nullptr;
  return CDC::FromHandle(h);
}

CDC* CWnd::GetWindowDC() {
  HDC h = ::GetWindowDC(m_hWnd);
  if (!h) return nullptr;
  return CDC::FromHandle(h);
}

int CWnd::ReleaseDC(CDC* dc) {
  return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

CMenu* CWnd::GetMenu() const {
  WndRec* r = Get(m_hWnd);
  return r && r->menu ? CMenu::FromHandle(r->menu) : nullptr;
}

BOOL CWnd::SetMenu(CMenu* menu) {
  WndRec* r = Get(m_hWnd);
  // A child window can't have a menu, since its menu value is used as the control id.
  if (!r || (r->style & WS_CHILD)) return FALSE;
  r->menu = menu ? menu->m_hMenu : nullptr;
  // Adding or removing the menu bar changes the space left for the client area, so the frame is
  // worked out again. The previous menu is not destroyed here.
  RecalcNonClient(m_hWnd);
  return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  return ::MessageBoxW(m_hWnd, text, caption, type);
}
