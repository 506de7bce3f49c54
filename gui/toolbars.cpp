// The six toolbars' windows and their place in the host toolbars.
#include "toolbars.h"

#include <vector>

#include "gui_app.h"
#include "tvx_pick.h"

namespace {

const TCHAR* const kHostNames[kTvxToolbarCount] = {L"作図補助", L"表示モード", L"画面操作",
                                                    L"図形選択", L"尺度",       L"線種"};

CString ClassOf(HWND h) {
  TCHAR name[64] = L"";
  ::GetClassNameW(h, name, 64);
  return name;
}

// The title, or false when it is longer than 255 characters.
bool TitleOf(HWND h, CString& out) {
  if (::GetWindowTextLengthW(h) > 255) return false;
  TCHAR text[256] = L"";
  ::GetWindowTextW(h, text, 256);
  out = text;
  return true;
}

}  // namespace

const TCHAR* Tvx_ToolbarHostName(int index) {
  return index >= 0 && index < kTvxToolbarCount ? kHostNames[index] : nullptr;
}

CAToolBar* Tvx_GetToolbar(int index) {
  CLoadApp& app = Tvx_App();
  switch (index) {
    case 0:
      return app.m_pBar1;
    case 1:
      return app.m_pBar2;
    case 2:
      return app.m_pBar3;
    case 3:
      return app.m_pBar4;
    case 4:
      return app.m_pBar5;
    case 5:
      return app.m_pBar6;
    default:
      return nullptr;
  }
}

void CLoadApp::UpdateToolbars(AcApDocument* doc) {
  if (!doc) doc = acDocManager->curDocument();
  for (int i : {0, 1, 4, 5}) {
    CAToolBar* bar = Tvx_GetToolbar(i);
    if (bar && bar->GetSafeHwnd() && bar->IsWindowVisible()) bar->UpdateForDocument(0, doc);
  }
}

HWND Tvx_FindToolbarWindow(const TCHAR* title) {
  if (!title) return nullptr;
  CString t;
  for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    HWND child = ::GetWindow(h, GW_CHILD);
    if (child && TitleOf(h, t) && t == title && ClassOf(child) == L"AfxWnd140u") return h;
  }
  HWND frame = adsw_acadMainWnd();
  std::vector<HWND> stack{frame ? ::GetWindow(frame, GW_CHILD) : nullptr};
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    if (!h || !::IsWindow(h)) continue;
    if (TitleOf(h, t) && t == title && ClassOf(h) == L"AfxWnd140u") return h;
    stack.push_back(::GetWindow(h, GW_HWNDNEXT));
    stack.push_back(::GetWindow(h, GW_CHILD));
  }
  return nullptr;
}

bool CAToolBar::CreateBar(HWND) {
#ifndef TVX_GUI_TABBAR
  return CreateOverlay();
#else
  // The view and selection bars have no window: only their host toolbars are shown and docked.
  if (!m_bHosted) return true;
  // A bar with buttons of its own waits hidden until its host toolbar takes it.
  if (GetSafeHwnd()) return true;
  if (!CreateOverlay()) return false;
  ShowWindow(SW_HIDE);
  return true;
#endif
}

HWND CAToolBar::HostWindow() const {
  return Tvx_FindToolbarWindow(Tvx_ToolbarHostName(m_nIndex));
}

void CAToolBar::AttachTo(HWND container, HWND handler) {
  if (!GetSafeHwnd() || !container) return;
  m_hContainer = container;
  if (::GetParent(m_hWnd) != container) ::SetParent(m_hWnd, container);
  SendMessage(kTvxMsgSetNotifyParent, reinterpret_cast<WPARAM>(handler));
  Relayout();
}

void CAToolBar::Relayout() {
  if (!GetSafeHwnd() || !m_hContainer || !::IsWindow(m_hContainer)) return;
  RECT rc{};
  ::GetClientRect(m_hContainer, &rc);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Tvx_DoubleClickHostToolbar(HWND container) {
  if (!container) return;
  LPARAM at = MAKELPARAM(2, 8);
  ::SendMessageW(container, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(container, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  ::PostMessageW(container, WM_LBUTTONUP, 0, at);
}

void Tvx_DockHostToolbar(const TCHAR* name, UINT id) {
  static const TCHAR* const kSides[] = {L"T", L"B", L"L", L"R"};
  if (!name || id < 32771 || id > 32774) return;
  CString text;
  text.Format(L"-TOOLBAR\n%s\n%s\n\n", name, kSides[id - 32771]);
  Tvx_SendCommandString(text);
}

void CAToolBar::RunContextCommand(UINT id) {
  if (id == 32770) {
    HWND host = HostWindow();
    Tvx_DoubleClickHostToolbar(host ? ::GetWindow(host, GW_CHILD) : nullptr);
    return;
  }
  Tvx_DockHostToolbar(Tvx_ToolbarHostName(m_nIndex), id);
}
