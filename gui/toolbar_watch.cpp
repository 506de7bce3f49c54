// What the reactors and window-message filter do for the toolbars: in both GUIs the drawing-aids bar
// follows the host's variables and the settings commands, and a status-bar double click brings
// OSMODE back into it; in the tool-box GUI also the splash goes with COMMANDLINE, right clicks open
// a bar's menu and a click on the selection bar during a command reports it.
#include "toolbar_watch.h"

#include <iterator>
#include <limits>

#include "cmddlg.h"
#include "gui_app.h"
#include "toolbars.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "toolbar_display.h"
#ifndef TVX_GUI_TABBAR
#include "gui_commands.h"
#include "toolbox.h"
#endif

namespace {

bool g_statusDoubleClick = false;

// The host's status bar: the main window's child that reaches lowest with its lower right corner
// (less 2 pixels) inside the main window. Found once.
HWND StatusBar() {
  static HWND found = nullptr;
  if (found && ::IsWindow(found)) return found;
  HWND main = adsw_acadMainWnd();
  RECT m{};
  if (!main || !::GetWindowRect(main, &m)) return nullptr;
  LONG lowest = std::numeric_limits<LONG>::min();
  for (HWND c = ::GetWindow(main, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    RECT r{};
    ::GetWindowRect(c, &r);
    POINT corner{r.right - 2, r.bottom - 2};
    if (::PtInRect(&m, corner) && r.bottom > lowest) {
      lowest = r.bottom;
      found = c;
    }
  }
  return found;
}

}  // namespace

bool Tvx_AidsStatusBarClick(const MSG* msg, bool (*shown)()) {
  if (!msg) return false;
  if (msg->message == WM_LBUTTONDBLCLK) {
    if (!Tvx_GetFreezeOsMode() && msg->hwnd && msg->hwnd == StatusBar()) g_statusDoubleClick = true;
    return false;
  }
  if (msg->message != WM_LBUTTONUP || !g_statusDoubleClick) return false;
  g_statusDoubleClick = false;
  CAToolBar1* bar = Tvx_App().m_pBar1;
  resbuf rb{};
  if (!bar || acedGetVar(L"OSMODE", &rb) != RTNORM) return true;
  int osmode = rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
  bool ignored = osmode > 0x3FFF && bar->m_nOsmode == 0;
  if (osmode != bar->m_nOsmode && !ignored) {
    bar->m_nOsmode = osmode;
    if (shown && shown()) bar->UpdateButtons(0);
  }
  return true;
}

bool Tvx_DisplayScaleBarsCommandEnded(const CString& upperName) {
  if (upperName == L"TVX_HOJOMODE") {
    Tvx_Bar2SetDraftMode(Tvx_GetCfgCurInt(L"TvxHojoMode", 0));
    Tvx_PostToolBoxRefresh();
    return true;
  }
  if (upperName == L"TVX_DWGSCALE" || upperName == L"TVX_FRAME") {
    if (CAToolBar5* scale = Tvx_App().m_pBar5) {
      scale->UpdateScaleDisplay();
      if (scale->GetSafeHwnd()) scale->Invalidate();
    }
    return true;
  }
  return false;
}

namespace {

// A variable's value as on (not 0) or off; false when it cannot be read or has another type.
bool ReadFlag(const TCHAR* name, bool* on) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return false;
  switch (rb.restype) {
    case RTREAL:
      *on = rb.resval.rreal != 0;
      return true;
    case RTSHORT:
      *on = rb.resval.rint != 0;
      return true;
    case RTLONG:
      *on = rb.resval.rlong != 0;
      return true;
    case RTSTR:
      *on = rb.resval.rstring && _wtoi(rb.resval.rstring) != 0;
      acutDelString(rb.resval.rstring);
      return true;
    default:
      return false;
  }
}

}  // namespace

void Tvx_ToolbarsSysVarChanged(const TCHAR* varName) {
  CAToolBar1* bar = Tvx_App().m_pBar1;
  if (!bar || !varName) return;
  CString name(varName);
  name.MakeUpper();
  static const TCHAR* const kNames[] = {L"SNAPMODE",  L"GRIDMODE", L"ORTHOMODE", L"OSMODE",
                                        L"HIGHLIGHT", L"DRAGMODE", L"PICKSTYLE"};
  for (const TCHAR* n : kNames) {
    if (name.Find(n) < 0) continue;
    bool on = false;
    resbuf probe{};
    if (acedGetVar(n, &probe) != RTNORM) return;
    if (probe.restype == RTSTR) acutDelString(probe.resval.rstring);
    if (!ReadFlag(n, &on)) continue;
    CString hit(n);
    if (hit == L"SNAPMODE" || hit == L"GRIDMODE") {
      bool other = false;
      ReadFlag(hit == L"SNAPMODE" ? L"GRIDMODE" : L"SNAPMODE", &other);
      if (hit == L"SNAPMODE") bar->m_bSnapGridUsed = 0;
      HWND w = bar->GetSafeHwnd();
      if (!on && !other) {
        bar->m_nSnapGrid = 0;
        if (w) {
          bar->Indeterminate(3922, FALSE);
          bar->CheckButton(3922, FALSE);
        }
      } else if (on && other) {
        bar->m_nSnapGrid = 1;
        if (w) {
          bar->Indeterminate(3922, FALSE);
          bar->CheckButton(3922, TRUE);
        }
      } else {
        bar->m_nSnapGrid = 2;
        if (w && !bar->m_bSnapGridUsed && !bar->SendMessage(TB_ISBUTTONINDETERMINATE, 3922, 0))
          bar->Indeterminate(3922, TRUE);
      }
    } else if (hit == L"ORTHOMODE") {
      bar->m_nOrtho = on ? 1 : 0;
    } else if (hit == L"OSMODE" || hit == L"PICKSTYLE") {
      if (!Tvx_GetFreezeOsMode()) bar->ReadModes();
    } else if (hit == L"HIGHLIGHT") {
      if (!Tvx_GetCfgCurInt(L"FreezeHighlight", 0)) bar->m_nHighlight = on ? 1 : 0;
    } else if (hit == L"DRAGMODE") {
      if (bar->m_bPressed)
        bar->m_bPressed = 0;
      else if (!Tvx_GetFreezeDragMode())
        bar->m_nDrag = on ? 1 : 0;
    }
    bar->UpdateButtons(0);
    return;
  }
}

void Tvx_ToolbarsSettingsCommandEnded(const CString& normalized) {
  CAToolBar1* bar = Tvx_App().m_pBar1;
  CString n = normalized;
  n.MakeUpper();
  if (n == L"OSNAP" || n == L"+DSETTINGS") {
    if (bar) bar->ReadModes();
  } else if (n == L"SNAPLOCKMODE") {
    if (bar) {
      bar->m_nSnapLock = Tvx_GetCfgCmnInt(L"SnapLockMode", 0);
      bar->UpdateButtons(0);
    }
  } else if (n == L"DYNSELMODE") {
    if (bar) {
      bar->m_nDynSel = Tvx_GetCfgCmnInt(L"DynSelMode", 0);
      bar->UpdateButtons(0);
    }
  } else if (Tvx_DisplayScaleBarsCommandEnded(n)) {
#ifndef TVX_GUI_TABBAR
  } else if (n == L"TBCONFIG") {
    Tvx_App().ShowBars(0, nullptr, 0);
#endif
  }
}

#ifndef TVX_GUI_TABBAR
namespace {

// The tool box is on screen (the drawing-aids bar is redrawn only then).
bool ToolBoxShown() {
  CMyWindow* box = Tvx_App().m_pToolBox;
  return box && box->GetSafeHwnd() && box->IsWindowVisible() && !Tvx_ToolBoxHiddenMark();
}

CString CmdNames() {
  resbuf rb{};
  CString names;
  if (acedGetVar(L"CMDNAMES", &rb) == RTNORM && rb.restype == RTSTR) {
    names = rb.resval.rstring ? rb.resval.rstring : L"";
    acutDelString(rb.resval.rstring);
  }
  return names;
}

// The host's toolbar customisation dialog is open: a top-level "ﾂｰﾙﾊﾞｰ" with a list box, more
// than five buttons and a short child text holding "ﾂｰﾙﾁｯﾌﾟ".
bool CustomisationOpen() {
  for (HWND top = ::GetTopWindow(nullptr); top; top = ::GetWindow(top, GW_HWNDNEXT)) {
    TCHAR title[64] = L"";
    ::GetWindowTextW(top, title, 64);
    if (wcscmp(title, L"ﾂｰﾙﾊﾞｰ") != 0) continue;
    int lists = 0, buttons = 0;
    bool tip = false;
    for (HWND c = ::GetWindow(top, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      TCHAR cls[32] = L"", text[64] = L"";
      ::GetClassNameW(c, cls, 32);
      if (_wcsicmp(cls, L"ListBox") == 0) ++lists;
      if (_wcsicmp(cls, L"Button") == 0) ++buttons;
      if (::GetWindowTextLengthW(c) < 32) {
        ::GetWindowTextW(c, text, 64);
        if (wcsstr(text, L"ﾂｰﾙﾁｯﾌﾟ")) tip = true;
      }
    }
    if (lists >= 1 && buttons > 5 && tip) return true;
  }
  return false;
}


// Whether a window is a host toolbar's window (or the container that fills it, which takes the
// clicks here).
bool IsHostToolbarWindow(HWND h, HWND w) {
  HWND child = w ? ::GetWindow(w, GW_CHILD) : nullptr;
  return h && (h == w || h == child);
}

// The bar a window belongs to: its host toolbar window, that window's parent or first child (the
// last two only for a floating bar).
CAToolBar* BarOfWindow(HWND h) {
  for (int i = 0; i < kTvxToolbarCount; ++i) {
    CAToolBar* bar = Tvx_GetToolbar(i);
    if (!bar) continue;
    HWND w = Tvx_FindToolbarWindow(Tvx_ToolbarHostName(i));
    if (!w) continue;
    if (IsHostToolbarWindow(h, w)) return bar;
    HWND child = ::GetWindow(w, GW_CHILD);
    if (bar->GetDockState() == 0 && (h == ::GetParent(w) || IsHostToolbarWindow(h, child))) return bar;
  }
  return nullptr;
}

}  // namespace

void Tvx_ToolbarsCommandLineEnded() {
  if (!Tvx_SplashAlive()) return;
  Tvx_EndSplash();
  CTvxDispatch app = Tvx_HostApplication();
  try {
    long state = app.Call(L"WindowState").Long();
    app.Put(L"WindowState", CTvxVariant(2));
    ::Sleep(1000);
    app.Put(L"WindowState", CTvxVariant(static_cast<int>(state)));
  } catch (const _com_error&) {
  }
  if (CAToolBar* bar = Tvx_GetToolbar(1); bar && bar->GetSafeHwnd()) bar->Invalidate();
}

bool Tvx_ToolbarsFilter(MSG* msg) {
  CLoadApp& app = Tvx_App();
  switch (msg->message) {
    case WM_RBUTTONUP: {
      if (acDocManager->documentCount() < 1) return false;
      CAToolBar* bar = BarOfWindow(msg->hwnd);
      if (!bar) return false;
      if (bar->IsHostedBar() && CustomisationOpen()) return false;
      POINT pt{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
      ::ClientToScreen(msg->hwnd, &pt);
      bar->ShowContextMenu(static_cast<UINT>(msg->wParam), CPoint(pt.x, pt.y));
      return true;
    }
    case WM_LBUTTONDBLCLK:
      Tvx_AidsStatusBarClick(msg, &ToolBoxShown);
      return false;
    case WM_LBUTTONUP: {
      if (Tvx_AidsStatusBarClick(msg, &ToolBoxShown)) return false;
      // The front tab learns of every release; the one posted here passes this filter again and
      // must not be posted once more, or the loop never rests.
      CMyWindow* box = app.m_pToolBox;
      int front = box ? box->m_nFrontTab : 0;
      if (front > 0 && front <= static_cast<int>(std::size(box->m_tabs)) && box->m_tabs[front - 1]) {
        HWND tab = box->m_tabs[front - 1]->GetSafeHwnd();
        bool forwarded = msg->hwnd == tab && msg->wParam == 1234 && msg->lParam == 0;
        if (tab && !forwarded) ::PostMessageW(tab, WM_LBUTTONUP, 1234, 0);
      }
      CAToolBar* selection = Tvx_GetToolbar(3);
      HWND host = Tvx_FindToolbarWindow(Tvx_ToolbarHostName(3));
      if (selection && host && ::IsWindowVisible(host) && IsHostToolbarWindow(msg->hwnd, host) &&
          !CmdNames().IsEmpty())
        Tvx_SendCommandString(L"'TVX_REACTCMD\n");
      return false;
    }
    default:
      return false;
  }
}
#endif
