// The application object, the host's windows, frames and dock bars, the clipboard.
#include <algorithm>
#include <cstring>
#include <map>

#include "ed/transcript.h"
#include "ed/view_click.h"
#include "mfc/cmdui.h"
#include "mfc/host_toolbars.h"
#include "mfc/host_windows.h"
#include "mfc/resources.h"
#include "mfc/ui_events.h"
#include "mfc/wndimpl.h"
#include "win/codepage.h"

using namespace tvx::ui;

namespace {
CWinApp* g_app = nullptr;
// The host's application object: its idle processing refreshes the toolbar buttons.
class CHostApp : public CWinApp {
 public:
  CHostApp() : CWinApp(L"TVXCAD") {}
  BOOL OnIdle(LONG) override {
    tvx_update_toolbar_cmdui();
    return FALSE;
  }
};
CWinApp& DefaultApp() {
  static CHostApp app;
  return app;
}

struct Host {
  TvxHostWindows w{};
  CMDIFrameWnd* frame = nullptr;
  CView* view = nullptr;
  std::vector<HWND> docs;
  HWND activeDoc = nullptr;
  std::map<HWND, CView*> views;
  ~Host() {
    // Views of drawings still open when the program ends. The window tree may be gone by now:
    // the wrappers are let go of their windows first.
    for (auto& [doc, view] : views) {
      view->m_hWnd = nullptr;
      delete view;
    }
  }
};
Host& H() {
  static Host h;
  return h;
}

HWND MakeChild(const wchar_t* cls, const wchar_t* title, HWND parent, int x, int y, int cx, int cy,
               UINT id = 0, DWORD style = WS_CHILD | WS_VISIBLE) {
  HWND h = CreateWindowExW(0, cls, title, style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  tvx_set_message_logging(h, true);
  return h;
}
}  // namespace

CWinApp::CWinApp(LPCWSTR name) {
  m_pszAppName = name ? name : L"";
  if (!g_app) g_app = this;
}
CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}
HICON CWinApp::LoadIcon(UINT id) const {
  return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
}
HICON CWinApp::LoadIcon(LPCWSTR name) const {
  return ::LoadIconW(AfxGetResourceHandle(), name);
}

CWinApp* AfxGetApp() {
  CWinApp* app = g_app ? g_app : &DefaultApp();
  if (!app->m_pMainWnd) app->m_pMainWnd = acedGetAcadFrame();
  return app;
}
CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app->m_pMainWnd;
}
HINSTANCE AfxGetInstanceHandle() {
  return AfxGetResourceHandle();
}
BOOL AfxRegisterClass(WNDCLASSW* wc) {
  WNDCLASSEXW ex{};
  if (wc && GetClassInfoExW(wc->hInstance, wc->lpszClassName, &ex)) return TRUE;
  return RegisterClassW(wc) != 0;
}
LPCWSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::map<std::wstring, std::wstring> names;
  wchar_t buf[96];
  swprintf(buf, 96, L"Afx:%p:%x:%p:%p:%p", static_cast<void*>(nullptr), style, static_cast<void*>(cursor),
           static_cast<void*>(background), static_cast<void*>(icon));
  std::wstring& n = names[buf];
  if (n.empty()) {
    n = buf;
    WNDCLASSW wc{style, DefWindowProcW, 0, 0, nullptr, icon, cursor, background, nullptr, n.c_str()};
    RegisterClassW(&wc);
  }
  return n.c_str();
}

void AfxThrowInvalidArgException() {
  throw new CInvalidArgException;
}
void AfxThrowMemoryException() {
  throw new CMemoryException;
}
void AfxThrowResourceException() {
  throw new CResourceException;
}
BOOL AfxInitRichEdit2() {
  return TRUE;
}
BOOL CException::GetErrorMessage(LPWSTR buf, UINT max, UINT* help) const {
  if (help) *help = 0;
  const wchar_t* text = dynamic_cast<const CInvalidArgException*>(this) ? L"パラメーターが間違っています。"
                        : dynamic_cast<const CMemoryException*>(this) ? L"メモリが不足しています。"
                                                                      : L"不明なエラーです。";
  if (!buf || max == 0) return FALSE;
  wcsncpy(buf, text, max - 1);
  buf[max - 1] = 0;
  return TRUE;
}

HWND tvx_dock_bar_floating_frame(HWND bar);  // below, with the dock bars

// ---- Frames ------------------------------------------------------------------------------------
void CFrameWnd::SetMessageText(LPCWSTR text) {
  if (HWND sb = ::FindWindowExW(m_hWnd, nullptr, L"msctls_statusbar32", nullptr))
    ::SendMessageW(sb, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text ? text : L""));
}
void CFrameWnd::SetMessageText(UINT id) {
  CString s;
  s.LoadString(id);
  SetMessageText(s);
}
void CFrameWnd::ShowControlBar(CWnd* bar, BOOL show, BOOL) {
  if (!bar || !bar->m_hWnd) return;
  ::ShowWindow(bar->m_hWnd, show ? SW_SHOWNA : SW_HIDE);
  auto* d = dynamic_cast<CAdUiDockControlBar*>(bar);
  HWND frame = d && d->IsFloating() ? tvx_dock_bar_floating_frame(bar->m_hWnd) : nullptr;
  if (frame) ::ShowWindow(frame, show ? SW_SHOWNA : SW_HIDE);
}
void CFrameWnd::DockControlBar(CWnd* bar, UINT dockBarId, LPCRECT rect) {
  if (auto* d = dynamic_cast<CAdUiDockControlBar*>(bar))
    d->SetDockSide(dockBarId == AFX_IDW_DOCKBAR_RIGHT    ? kTvxDockRight
                   : dockBarId == AFX_IDW_DOCKBAR_TOP    ? kTvxDockTop
                   : dockBarId == AFX_IDW_DOCKBAR_BOTTOM ? kTvxDockBottom
                                                         : kTvxDockLeft,
                   rect);
}
void CFrameWnd::FloatControlBar(CWnd* bar, CPoint pt, DWORD) {
  if (auto* d = dynamic_cast<CAdUiDockControlBar*>(bar)) {
    CRect r(pt, CSize(d->m_floatRect.Width() ? d->m_floatRect.Width() : 250,
                      d->m_floatRect.Height() ? d->m_floatRect.Height() : 400));
    d->SetDockSide(kTvxFloating, &r);
  }
}

CWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  if (maximized) *maximized = FALSE;
  return CWnd::FromHandle(tvx_active_document_window());
}
void CMDIFrameWnd::SetMessageText(LPCWSTR text) {
  tvx_status_set(text ? text : L"");
  CFrameWnd::SetMessageText(text);
}
BOOL CMDIFrameWnd::OnCopyData(CWnd* wnd, COPYDATASTRUCT* data) {
  return tvx_deliver_copydata(wnd ? wnd->m_hWnd : nullptr, data) ? TRUE : FALSE;
}
void CMDIFrameWnd::OnClose() {
  // The host frame is closed by the console when it ends, never by a UI event.
}

// ---- Host windows ------------------------------------------------------------------------------
const TvxHostWindows& tvx_host_windows() {
  Host& h = H();
  if (h.w.mainFrame && IsWindow(h.w.mainFrame)) return h.w;
  h.frame = new CMDIFrameWnd;
  h.frame->CreateEx(0, L"AfxMDIFrame140u", L"TVXCAD", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1920, 1040,
                    nullptr, nullptr);
  HWND f = h.frame->m_hWnd;
  tvx_set_message_logging(f, true);
  RECT rc;
  GetClientRect(f, &rc);
  h.w.mainFrame = f;
  h.w.statusBar = MakeChild(L"msctls_statusbar32", L"", f, 0, rc.bottom - 24, rc.right, 24, 0xE801);
  h.w.ribbon =
      MakeChild(L"AfxControlBar", L"リボン", f, 0, 0, rc.right, 120, 0xE81B, WS_CHILD | WS_VISIBLE | 0x2000);
  h.w.commandLine = MakeChild(L"AfxControlBar", L"コマンド ライン", f, 0, rc.bottom - 124, rc.right, 100,
                              0xE81E, WS_CHILD | WS_VISIBLE | 0x8000);
  h.w.commandLineInner = MakeChild(L"AfxWnd140u", L"コマンド ライン", h.w.commandLine, 0, 0, rc.right, 100);
  h.w.commandLineEdit = MakeChild(L"Edit", L"", h.w.commandLineInner, 0, 76, rc.right, 24, 1);
  // Behind the inner window, so that whoever looks for the command line's first child still finds
  // that: the pane holding the history window "Vurar" and, in it, the window that takes keys.
  HWND pane = MakeChild(L"AfxWnd140u", L"", h.w.commandLine, 0, 0, rc.right, 76);
  HWND history = MakeChild(L"AfxWnd140u", L"Vurar", pane, 0, 0, rc.right, 76);
  MakeChild(L"Afx:400000:8:10013:0:0", L"", history, 0, 0, rc.right, 76);
  h.w.appFrame = MakeChild(L"AcAfApplicationFrame", L"", f, 0, 120, rc.right, rc.bottom - 244);
  h.w.mdiClient = MakeChild(L"MDIClient", L"", h.w.appFrame, 0, 0, rc.right, rc.bottom - 244, 0xE900);
  if (CWinApp* app = g_app ? g_app : &DefaultApp()) app->m_pMainWnd = h.frame;
  return h.w;
}

namespace {
// The drawing view: a left button pressed on it (the pointer's own clicks come as events, so these
// are clicks a module sends) is a pick at the pending point input.
class CDrawingView : public CView {
 public:
  int OnMouseActivate(CWnd*, UINT, UINT) override { return MA_ACTIVATE; }
  void OnLButtonDown(UINT, CPoint pt) override { tvx_view_click(pt.x, pt.y); }
};
}  // namespace

HWND tvx_create_document_window(const std::wstring& title) {
  const TvxHostWindows& w = tvx_host_windows();
  Host& h = H();
  HWND doc = MakeChild(L"AfxFrameOrView140u", title.c_str(), w.mdiClient, 0, 0, 1604, 927, 0,
                       WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZE);
  auto* view = new CDrawingView;
  view->CreateEx(0, L"AfxFrameOrView140u", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1600, 900, doc,
                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xE900)));
  tvx_set_message_logging(view->m_hWnd, true);
  h.views[doc] = view;
  h.docs.push_back(doc);
  h.activeDoc = doc;
  return doc;
}

void tvx_destroy_document_window(HWND doc) {
  Host& h = H();
  auto it = h.views.find(doc);
  if (it != h.views.end()) {
    delete it->second;
    h.views.erase(it);
  }
  DestroyWindow(doc);
  h.docs.erase(std::remove(h.docs.begin(), h.docs.end(), doc), h.docs.end());
  if (h.activeDoc == doc) h.activeDoc = h.docs.empty() ? nullptr : h.docs.back();
}

void tvx_activate_document_window(HWND doc) {
  if (IsWindow(doc)) {
    H().activeDoc = doc;
    SetWindowPos(doc, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

HWND tvx_active_document_window() {
  return IsWindow(H().activeDoc) ? H().activeDoc : nullptr;
}

HWND tvx_drawing_view(HWND doc) {
  auto it = H().views.find(doc);
  return it == H().views.end() ? nullptr : it->second->m_hWnd;
}

CMDIFrameWnd* acedGetAcadFrame() {
  tvx_host_windows();
  return H().frame;
}
HWND adsw_acadMainWnd() {
  return tvx_host_windows().mainFrame;
}
// The window that gets the drawing area's pointer and key input: the active document's view.
HWND adsw_acadDocWnd() {
  return tvx_drawing_view(tvx_active_document_window());
}
CView* acedGetAcadDwgView() {
  auto it = H().views.find(tvx_active_document_window());
  return it == H().views.end() ? nullptr : it->second;
}
CWnd* acedGetAcadDockCmdLine() {
  return CWnd::FromHandle(tvx_host_windows().commandLine);
}
CWinApp* acedGetAcadWinApp() {
  return AfxGetApp();
}

// ---- Dock bars -----------------------------------------------------------------------------------
// A docked control bar is a child of the main frame's dock bar of its side (the "AfxControlBar" with
// that side's CBRS_ALIGN_* bit, shared with the host's toolbars) across the document area's height
// (left, right) or width (top, bottom); a floating one lives in a floating frame (a tool window owned
// by the main frame) > an "AfxControlBar" without alignment bits > the bar. Docking, floating and
// resizing the floating frame call SizeChanged; WM_CLOSE to the floating frame asks OnClosing and
// hides the bar when it agrees.
HWND tvx_dock_bar(TvxToolbarDock side);  // host_toolbars.cpp

namespace {
struct DockFrame {
  HWND frame = nullptr;
  HWND inner = nullptr;
  // The frame's object deletes itself when its window goes; until then it is held here, as every
  // live window's object is held by its owner (windows alive at exit are never destroyed).
  CWnd* object = nullptr;
};
std::map<HWND, DockFrame>& DockFrames() {
  static auto* frames = new std::map<HWND, DockFrame>;
  return *frames;
}

CAdUiDockControlBar* BarOf(HWND bar) {
  return IsWindow(bar) ? dynamic_cast<CAdUiDockControlBar*>(CWnd::FromHandlePermanent(bar)) : nullptr;
}

// The floating frame of a control bar: WM_CLOSE asks the bar, a new size goes to it.
class DockFloatFrame : public CWnd {
 public:
  HWND m_bar = nullptr;
  void OnClose() override {
    CAdUiDockControlBar* bar = BarOf(m_bar);
    if (bar && !bar->OnClosing()) return;
    if (bar) bar->ShowWindow(SW_HIDE);
    ::ShowWindow(m_hWnd, SW_HIDE);
  }
  void OnSize(UINT, int cx, int cy) override {
    HWND inner = ::GetWindow(m_hWnd, GW_CHILD);
    if (inner) ::SetWindowPos(inner, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    CAdUiDockControlBar* bar = BarOf(m_bar);
    if (!bar || !inner || ::GetParent(m_bar) != inner) return;
    ::SetWindowPos(m_bar, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect now;
    bar->GetWindowRect(&now);
    bar->SizeChanged(&now, TRUE, 0);
  }
  void PostNcDestroy() override { delete this; }
};

TvxToolbarDock ToolbarSide(TvxDockSide side) {
  switch (side) {
    case kTvxDockLeft:
      return TvxToolbarDock::kLeft;
    case kTvxDockRight:
      return TvxToolbarDock::kRight;
    case kTvxDockTop:
      return TvxToolbarDock::kTop;
    case kTvxDockBottom:
      return TvxToolbarDock::kBottom;
    default:
      return TvxToolbarDock::kFloating;
  }
}

// A floating frame whose bar is gone goes too.
void DropStaleFrames() {
  auto& frames = DockFrames();
  for (auto it = frames.begin(); it != frames.end();) {
    if (IsWindow(it->first)) {
      ++it;
      continue;
    }
    if (IsWindow(it->second.frame)) DestroyWindow(it->second.frame);
    it = frames.erase(it);
  }
}
}  // namespace

HWND tvx_dock_bar_floating_frame(HWND bar) {
  auto it = DockFrames().find(bar);
  return it == DockFrames().end() || !IsWindow(it->second.frame) ? nullptr : it->second.frame;
}

BOOL CAdUiDockControlBar::Create(CWnd* parent, LPCWSTR title, UINT id, DWORD style, const RECT& rect) {
  DropStaleFrames();
  if (!parent) parent = acedGetAcadFrame();
  m_floatRect = rect;
  HWND owner = parent ? parent->m_hWnd : nullptr;
  auto* frame = new DockFloatFrame;
  if (!frame->CreateEx(WS_EX_TOOLWINDOW, L"AfxFrameOrView140u", title, WS_POPUP | WS_CAPTION | WS_THICKFRAME,
                       rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr)) {
    delete frame;
    return FALSE;
  }
  HWND f = frame->m_hWnd;
  RECT client;
  ::GetClientRect(f, &client);
  HWND inner = ::CreateWindowExW(0, L"AfxControlBar", L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                 client.bottom, f, nullptr, nullptr, nullptr);
  DWORD keep = style & (WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  if (!CreateEx(0, L"AfxControlBar", title, WS_CHILD | keep, 0, 0, client.right, client.bottom, inner,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    ::DestroyWindow(f);
    return FALSE;
  }
  frame->m_bar = m_hWnd;
  DockFrames()[m_hWnd] = DockFrame{f, inner, frame};
  m_side = kTvxFloating;
  if (style & WS_VISIBLE) ::ShowWindow(f, SW_SHOWNA);
  return TRUE;
}

void CAdUiDockControlBar::SetDockSide(TvxDockSide side, const RECT* rect) {
  m_side = side;
  if (!m_hWnd) return;
  DockFrame df;
  auto it = DockFrames().find(m_hWnd);
  if (it != DockFrames().end()) df = it->second;
  const bool hasFrame = df.frame && ::IsWindow(df.frame);
  if (side == kTvxFloating) {
    CRect r = rect ? CRect(*rect) : m_floatRect;
    if (r.Width() <= 0) r.right = r.left + 250;
    if (r.Height() <= 0) r.bottom = r.top + 400;
    if (hasFrame) {
      // The bar's own visibility: inside the hidden frame IsWindowVisible would say no.
      const bool shown = (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
      if (::GetParent(m_hWnd) != df.inner) ::SetParent(m_hWnd, df.inner);
      // The frame's new size reaches the bar (and SizeChanged) through the frame.
      ::SetWindowPos(df.frame, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      if (shown) ::ShowWindow(df.frame, SW_SHOWNA);
      RECT client;
      ::GetClientRect(df.frame, &client);
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect now;
    GetWindowRect(&now);
    SizeChanged(&now, TRUE, 0);
    return;
  }
  HWND bar = tvx_dock_bar(ToolbarSide(side));
  if (bar && ::GetParent(m_hWnd) != bar) ::SetParent(m_hWnd, bar);
  if (hasFrame) ::ShowWindow(df.frame, SW_HIDE);
  const TvxHostWindows& w = tvx_host_windows();
  RECT area;
  ::GetWindowRect(w.appFrame, &area);
  CRect cur;
  GetWindowRect(&cur);
  const bool vertical = side == kTvxDockLeft || side == kTvxDockRight;
  int width = rect && rect->right > rect->left ? rect->right - rect->left : cur.Width() > 0 ? cur.Width() : 250;
  int height = cur.Height() > 0 ? cur.Height() : 30;
  if (!bar) {
    CRect r = side == kTvxDockLeft    ? CRect(area.left, area.top, area.left + width, area.bottom)
              : side == kTvxDockRight ? CRect(area.right - width, area.top, area.right, area.bottom)
              : side == kTvxDockTop   ? CRect(area.left, area.top, area.right, area.top + height)
                                      : CRect(area.left, area.bottom - height, area.right, area.bottom);
    ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // The dock bar of a side is as thick as what it holds and spans the document area.
    RECT b;
    ::GetWindowRect(bar, &b);
    if (vertical) {
      b.top = area.top;
      b.bottom = area.bottom;
      if (b.right - b.left < width) {
        if (side == kTvxDockLeft)
          b.right = b.left + width;
        else
          b.left = b.right - width;
      }
    } else {
      b.left = area.left;
      b.right = area.right;
      if (b.bottom - b.top < height) {
        if (side == kTvxDockTop)
          b.bottom = b.top + height;
        else
          b.top = b.bottom - height;
      }
    }
    POINT tl{b.left, b.top};
    ::ScreenToClient(w.mainFrame, &tl);
    ::SetWindowPos(bar, nullptr, tl.x, tl.y, b.right - b.left, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (vertical)
      ::SetWindowPos(m_hWnd, nullptr, side == kTvxDockLeft ? 0 : (b.right - b.left) - width, 0, width,
                     b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
    else
      ::SetWindowPos(m_hWnd, nullptr, 0, side == kTvxDockTop ? 0 : (b.bottom - b.top) - height, b.right - b.left,
                     height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CRect now;
  GetWindowRect(&now);
  SizeChanged(&now, FALSE, 0);
}

// ---- Clipboard -----------------------------------------------------------------------------------
namespace {
struct Clip {
  bool open = false;
  HWND owner = nullptr;
  std::map<UINT, std::vector<BYTE>> data;
  HGLOBAL lastGet = nullptr;
};
Clip& C() {
  static Clip c;
  return c;
}
}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clip& c = C();
  if (c.open) return FALSE;
  c.open = true;
  c.owner = owner;
  return TRUE;
}
BOOL CloseClipboard() {
  Clip& c = C();
  if (!c.open) return FALSE;
  c.open = false;
  return TRUE;
}
BOOL EmptyClipboard() {
  Clip& c = C();
  if (!c.open) return FALSE;
  c.data.clear();
  return TRUE;
}
BOOL IsClipboardFormatAvailable(UINT format) {
  Clip& c = C();
  // Text is available in both forms, as the OS converts between them.
  if (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT)
    return c.data.count(CF_TEXT) || c.data.count(CF_UNICODETEXT);
  return c.data.count(format) ? TRUE : FALSE;
}
HANDLE SetClipboardData(UINT format, HANDLE mem) {
  Clip& c = C();
  if (!c.open || !mem) return nullptr;
  SIZE_T n = GlobalSize(mem);
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(mem));
  if (!p) return nullptr;
  std::vector<BYTE> bytes(p, p + n);
  GlobalUnlock(mem);
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    c.data.erase(CF_UNICODETEXT);
  } else if (format == CF_UNICODETEXT) {
    c.data.erase(CF_TEXT);
  }
  c.data[format] = std::move(bytes);
  GlobalFree(mem);  // the clipboard owns the data now
  return mem;
}
HANDLE GetClipboardData(UINT format) {
  Clip& c = C();
  if (!c.open) return nullptr;
  std::vector<BYTE> bytes;
  auto it = c.data.find(format);
  if (it != c.data.end()) {
    bytes = it->second;
  } else if (format == CF_UNICODETEXT && c.data.count(CF_TEXT)) {
    std::string a(reinterpret_cast<const char*>(c.data[CF_TEXT].data()));
    std::wstring w = tvx_ansi_to_wide(a);
    bytes.resize((w.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), w.c_str(), bytes.size());
  } else if ((format == CF_TEXT || format == CF_OEMTEXT) && c.data.count(CF_UNICODETEXT)) {
    std::wstring w(reinterpret_cast<const wchar_t*>(c.data[CF_UNICODETEXT].data()));
    std::string a = tvx_wide_to_ansi(w);
    bytes.assign(a.begin(), a.end());
    bytes.push_back(0);
  } else {
    return nullptr;
  }
  if (c.lastGet) GlobalFree(c.lastGet);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  c.lastGet = h;  // owned by the clipboard, valid until the next call
  return h;
}
HWND GetClipboardOwner() {
  return C().owner;
}

void tvx_clipboard_set_text(const std::wstring& text) {
  Clip& c = C();
  c.data.clear();
  std::vector<BYTE> bytes((text.size() + 1) * sizeof(wchar_t));
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  c.data[CF_UNICODETEXT] = std::move(bytes);
}
bool tvx_clipboard_get_text(std::wstring& text) {
  Clip& c = C();
  bool wasOpen = c.open;
  c.open = true;
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  c.open = wasOpen;
  if (!h) return false;
  text = static_cast<const wchar_t*>(GlobalLock(h));
  GlobalUnlock(h);
  return true;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
  return TRUE;
}
void InitCommonControls() {}
