// The six toolbars as the tab-bar GUI has them in their host toolbars: docking read from the host's
// dock bar, docking and floating through the host's own commands, the host's items fitted to the
// bar, the context menu 107, the tooltips of the handler window, and the zoom to the limits.
#include <new>

#include "cmddlg.h"
#include "gui_app.h"
#include "gui_commands.h"
#include "tabbar.h"
#include "tabbar_frame.h"
#include "toolbar_resources.h"
#include "toolbars.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

int CAToolBar::GetDockState() {
  HWND frame = adsw_acadMainWnd();
  if (frame && ::IsIconic(frame)) return m_nDockState;
  m_nDockState = Tvx_HostDockSide(HostWindow());
  return m_nDockState;
}

void CAToolBar::FitHostToolbar() {
  if (!GetSafeHwnd()) return;
  int count = GetButtonCount();
  // A bar without buttons has nothing to fit its host to (the host keeps its placeholders).
  if (count <= 0) return;
  RECT last{};
  GetItemRect(count - 1, &last);
  m_nExtent = last.right;
  int host = tvx_toolbar_find(Tvx_ToolbarHostName(m_nIndex));
  if (!host) return;
  Tvx_FitHostItems(host, m_nExtent, Tvx_TabD(Tvx_IsLargeToolbarButtons() ? 38 : 22));
  Relayout();
}

bool CAToolBar::OwnsWindow(HWND h) const {
  if (!h) return false;
  if (GetSafeHwnd() && (h == m_hWnd || ::IsChild(m_hWnd, h))) return true;
  HWND host = HostWindow();
  return host && (h == host || ::IsChild(host, h));
}

void CAToolBar::ShowContextMenu(CPoint screen) {
  CTBHandler* handler = Tvx_App().m_pHandler;
  if (!handler || !handler->GetSafeHwnd()) return;
  Tvx_RegisterToolbarResources();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CMenu menu;
  if (!menu.LoadMenu(kTvxToolbarMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  if (m_nIndex != 0 || !m_bCustomisable) popup->EnableMenuItem(32775, MF_BYCOMMAND | MF_GRAYED);
  handler->m_nMenuToolbar = m_nIndex + 1;
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, handler);
}

void CAToolBar::OnMenuCommand(UINT id) {
  switch (id) {
    case 32770:
    case 32771:
    case 32772:
    case 32773:
    case 32774:
      RunContextCommand(id);
      break;
    case 32775:
      if (m_nIndex == 0 && m_bCustomisable) static_cast<CAToolBar1*>(this)->LoadLayout(2);
      break;
    case 32776: {
      CString name;
      if (GetSafeHwnd()) GetWindowTextW(name);
      // The view and selection bars have no window: their host's name.
      if (name.IsEmpty()) name = Tvx_ToolbarHostName(m_nIndex);
      CString text;
      text.Format(L"「%s」のボタン配置を初期状態に戻します。\nよろしいですか？", name.GetString());
      if (Tvx_MessageBox(text, nullptr, MB_YESNO | MB_ICONWARNING) == IDYES && m_nIndex == 0)
        static_cast<CAToolBar1*>(this)->LoadLayout(3);
      break;
    }
    case 32777:
      Tvx_SendCommandString(L"\x03\x03TVXTB\n");
      break;
    default:
      if (CMyTab* tab = Tvx_App().m_pTabBar) tab->RunMenuCommand(id);
      break;
  }
  GetDockState();
}

// A right-button release over one of the toolbars opens its context menu, with or without a
// document.
bool Tvx_TabBarToolbarMenuFilter(const MSG* msg) {
  if (!msg || msg->message != WM_RBUTTONUP) return false;
  for (int i = 0; i < kTvxToolbarCount; ++i) {
    CAToolBar* bar = Tvx_GetToolbar(i);
    if (!bar || !bar->OwnsWindow(msg->hwnd)) continue;
    POINT at{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    ::ClientToScreen(msg->hwnd, &at);
    bar->ShowContextMenu(CPoint(at.x, at.y));
    return true;
  }
  return false;
}

// ---- the handler window's toolbar notices ----------------------------------------------------

BOOL CTBHandler::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || (hdr->code != TTN_NEEDTEXTW && hdr->code != TTN_NEEDTEXTA)) return CWnd::OnNotify(wParam, lParam, result);
  UINT id = static_cast<UINT>(hdr->idFrom);
  TCHAR resource[512] = L"";
  HINSTANCE module = ::GetModuleHandleW(L"tvxgui.arx");
  if (!module || ::LoadStringW(module, id, resource, 512) <= 0) return TRUE;
  CString tip = Tvx_ToolbarTipText(resource);
  if (hdr->code == TTN_NEEDTEXTW) {
    auto* di = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    wcsncpy(di->szText, tip.GetString(), 79);
    di->szText[79] = 0;
    di->lpszText = di->szText;
  } else {
    auto* di = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    char narrow[256] = "";
    if (::WideCharToMultiByte(CP_ACP, 0, tip.GetString(), -1, narrow, 256, nullptr, nullptr) <= 0) narrow[0] = 0;
    strncpy(di->szText, narrow, 79);
    di->szText[79] = 0;
    di->lpszText = di->szText;
  }
  // The status text stays while the cursor is over the bar that asked.
  RECT bar{};
  if (hdr->hwndFrom) ::GetWindowRect(::GetParent(hdr->hwndFrom) ? ::GetParent(hdr->hwndFrom) : hdr->hwndFrom, &bar);
  CString status = resource;
  int newline = status.Find(L'\n');
  if (newline > 1) Tvx_ShowStatusHint(status.Left(newline), static_cast<int>(id), &bar);
  if (result) *result = 0;
  return TRUE;
}

// ---- the drawing-aid toolbar's apparent intersection -----------------------------------------

// 3916 in this GUI only marks the apparent intersection and starts it; the running object snap
// stays as it is.
void Tvx_ApparentIntersectionButton() {
  Tvx_SetCfgCurInt(L"IsAppint", 1);
  Tvx_SendCommandString(L"'Tvx_VSnapCmd\n_APPINT\n");
}

// ---- TB3Job ----------------------------------------------------------------------------------

// The zoom to the limits: the limits are world points, the typed window is read in the current UCS.
void Tvx_TB3JobCmd() {
  ads_point limMin{}, limMax{};
  resbuf rb{};
  if (acedGetVar(L"LIMMIN", &rb) != RTNORM) return;
  limMin[0] = rb.resval.rpoint[0];
  limMin[1] = rb.resval.rpoint[1];
  if (acedGetVar(L"LIMMAX", &rb) != RTNORM) return;
  limMax[0] = rb.resval.rpoint[0];
  limMax[1] = rb.resval.rpoint[1];
  resbuf world{}, user{};
  world.restype = user.restype = RTSHORT;
  world.resval.rint = 0;
  user.resval.rint = 1;
  ads_point a{}, b{};
  if (acedTrans(limMin, &world, &user, 0, a) != RTNORM || acedTrans(limMax, &world, &user, 0, b) != RTNORM) return;
  CString text;
  text.Format(L"'.ZOOM W %2.2f,%2.2f\n%2.2f,%2.2f\n", a[0], a[1], b[0], b[1]);
  Tvx_SendCommandString(text);
}
