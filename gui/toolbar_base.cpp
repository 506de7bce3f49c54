// The toolbar base: the overlay control and its images, its buttons and the status-bar help (both
// GUIs); in the tool-box GUI also the host toolbar found or made through the host's automation
// objects and fitted to the overlay, docking, the context menu and tooltips.
#include <vector>

#include "cmddlg.h"
#include "gui_app.h"
#include "gui_helpers.h"
#include "gui_resources.h"
#include "tb_handler.h"
#include "toolbar_fit.h"
#include "toolbar_resources.h"
#include "toolbars.h"
#include "tvx_bind.h"
#include "tvx_pick.h"
#include "tvx_statics.h"

namespace {

// Images and separators of each bar's strip (hosted bars have none).
const int kImages[kTvxToolbarCount] = {26, 12, 0, 0, 3, 3};
// Template positions of the check-style buttons.
bool IsCheckPosition(int index, int pos) {
  if (index == 0) return pos <= 12 || (pos >= 20 && pos <= 25);
  if (index == 1) return (pos >= 7 && pos <= 10) || pos == 14;
  return false;
}

#ifndef TVX_GUI_TABBAR
// The macros of the hosted bars' buttons.
const CString kViewMacros[11] = {L"'.SETVAR USERI3 1 '.REDRAW",
                                 L"'.SETVAR USERI3 1 '_.ZOOM _W",
                                 L"'.SETVAR USERI3 1 '_.ZOOM _P",
                                 L"'tvx_TB3Job",
                                 L"'.SETVAR USERI3 1 '_.ZOOM _D",
                                 L"'_.ZOOM _E",
                                 L"'_.ZOOM _A",
                                 L"\x03\x03_.REGEN",
                                 L"'.SETVAR USERI3 1 '_.RTPAN",
                                 L"'.SETVAR USERI3 1 '_.RTZOOM",
                                 L"'_.DSVIEWER"};
const CString kSelectMacros[11] = {L"_Window", L"_Crossing", L"_Previous", L"_Last",  L"_ALL",   L"_WPolygon",
                                   L"_CPolygon", L"_Fence", L"_Add",      L"_Remove", L"'FILTER"};

// Placeholders of a new overlay bar's host toolbar: spacer count and separator indexes.
struct Placeholders {
  int spacers;
  std::vector<int> separators;
};
Placeholders PlaceholdersOf(int index) {
  switch (index) {
    case 0:
      return {25, {1, 3, 5}};
    case 1:
      return {10, {1, 3, 5, 7, 9}};
    case 4:
      return {12, {}};
    case 5:
      return {8, {1}};
    default:
      return {0, {}};
  }
}

#endif

bool Large() {
  return Tvx_IsLargeToolbarButtons();
}

// The strip scaled to the button images with the transparent grey in the theme's colour.
CBitmap* MakeImages(UINT id, int count, int imageW, int imageH) {
  CBitmap source;
  if (!source.LoadBitmap(id)) return nullptr;
  BITMAP bm{};
  source.GetBitmap(&bm);
  if (bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = -bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  HDC dc = ::GetDC(nullptr);
  int lines = ::GetDIBits(dc, static_cast<HBITMAP>(source), 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &info,
                          DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, dc);
  if (lines <= 0) return nullptr;
  COLORREF back = Tvx_GetThemeBackColor();
  DWORD backPixel = (static_cast<DWORD>(GetRValue(back)) << 16) | (GetGValue(back) << 8) | GetBValue(back);
  const int w = imageW * count, h = imageH;
  std::vector<DWORD> out(static_cast<size_t>(w) * h);
  const int srcW = 16 * count < bm.bmWidth ? 16 * count : bm.bmWidth;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sx = x * srcW / w, sy = y * bm.bmHeight / h;
      DWORD p = pixels[static_cast<size_t>(sy) * bm.bmWidth + sx] & 0xFFFFFF;
      out[static_cast<size_t>(y) * w + x] = p == 0xC0C0C0 ? backPixel : p;
    }
  }
  auto* images = new CBitmap;
  if (!images->CreateBitmap(w, h, 1, 32, out.data())) {
    delete images;
    return nullptr;
  }
  return images;
}

#ifndef TVX_GUI_TABBAR
int HostClientWidth(HWND host) {
  RECT rc{};
  if (!host || !::IsWindow(host) || !::GetClientRect(host, &rc)) return 0;
  return rc.right - rc.left;
}

#endif

}  // namespace

CAToolBar::~CAToolBar() {
  if (m_pImages) {
    m_pImages->DeleteObject();
    delete m_pImages;
  }
}

const std::vector<UINT>& CAToolBar::TemplateIds() const {
  static std::vector<UINT> cache[kTvxToolbarCount];
  std::vector<UINT>& ids = cache[m_nIndex];
  if (ids.empty()) ids = Tvx_ToolbarTemplate(m_nIndex);
  return ids;
}

// ---------------------------------------------------------------------------------------------
// The control.

bool CAToolBar::CreateOverlay() {
  if (m_nIndex == 0) m_bCustomisable = 1;
  if (IsHostedBar()) return true;
  if (GetSafeHwnd()) return true;
  Tvx_RegisterToolbarResources();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  const bool large = Large();
  CSize button = large ? CSize(g_tvxDpi.Scale(39), g_tvxDpi.Scale(38)) : CSize(g_tvxDpi.Scale(23), g_tvxDpi.Scale(22));
  CSize image = large ? CSize(g_tvxDpi.Scale(32), g_tvxDpi.Scale(32)) : CSize(g_tvxDpi.Scale(16), g_tvxDpi.Scale(16));
  CRect initial(0, 0, g_tvxDpi.Scale(large ? 1280 : 640), g_tvxDpi.Scale(large ? 32 : 16));
  HWND frame = adsw_acadMainWnd();
  if (!Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TRANSPARENT | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, initial,
              CWnd::FromHandle(frame), 5556 + static_cast<UINT>(BarNumber())))
    return false;
  SetWindowTextW(Tvx_ToolbarHostName(m_nIndex));
  SetButtonStructSize(sizeof(TBBUTTON));
  SetButtonSize(button);
  const std::vector<UINT>& ids = TemplateIds();
  if (ids.empty()) return false;
  if (!m_pImages) m_pImages = MakeImages(kTvxToolbarBitmaps + static_cast<UINT>(m_nIndex), kImages[m_nIndex], image.cx, image.cy);
  if (!m_pImages) return false;
  SetBitmapSize(image);
  AddBitmap(kImages[m_nIndex], m_pImages);
  const bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
  std::vector<TBBUTTON> buttons;
  int nextImage = 0;
  for (size_t pos = 0; pos < ids.size(); ++pos) {
    TBBUTTON b{};
    if (ids[pos] == 0) {
      b.iBitmap = flat ? 6 : 8;
      b.fsStyle = TBSTYLE_SEP;
    } else {
      b.iBitmap = nextImage++;
      b.idCommand = static_cast<int>(ids[pos]);
      b.fsState = TBSTATE_ENABLED;
      b.fsStyle = IsCheckPosition(m_nIndex, static_cast<int>(pos)) ? TBSTYLE_CHECK : TBSTYLE_BUTTON;
    }
    buttons.push_back(b);
  }
  if (m_saved.empty()) m_saved = buttons;
  return AddButtons(static_cast<int>(buttons.size()), buttons.data()) != FALSE;
}

int CAToolBar::SaveButtons() {
  if (IsHostedBar() || !m_saved.empty() || !GetSafeHwnd()) return 1;
  int n = GetButtonCount();
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    if (GetButton(i, &b)) m_saved.push_back(b);
  }
  return 1;
}

int CAToolBar::GetButtonInfo(int index, UINT* id, UINT* stateStyle, int* image) const {
  TBBUTTON b{};
  if (!GetSafeHwnd() || !GetButton(index, &b)) return 0;
  if (id) *id = static_cast<UINT>(b.idCommand);
  if (stateStyle) *stateStyle = (static_cast<UINT>(b.fsState) << 16) | b.fsStyle;
  if (image) *image = b.iBitmap;
  return b.iBitmap;
}

void CAToolBar::SetButtonInfo(int index, UINT id, UINT stateStyle, int imageOrWidth) {
  TBBUTTON b{};
  if (!GetSafeHwnd() || !GetButton(index, &b)) return;
  BYTE style = static_cast<BYTE>(stateStyle & 0xFF), state = static_cast<BYTE>((stateStyle >> 16) & 0xFF);
  if (style & TBSTYLE_SEP) id = 0;
  if (static_cast<UINT>(b.idCommand) == id && b.fsStyle == style && b.fsState == state && b.iBitmap == imageOrWidth)
    return;
  DeleteButton(index);
  TBBUTTON n{};
  n.idCommand = static_cast<int>(id);
  n.fsStyle = style;
  n.fsState = state;
  n.iBitmap = imageOrWidth;
  InsertButton(index, &n);
  if (m_hHost) ::SendMessageW(m_hHost, TB_AUTOSIZE, 0, 0);
}

HWND CAToolBar::FindHostWindow() {
  HWND h = Tvx_FindToolbarWindow(Tvx_ToolbarHostName(m_nIndex));
  for (HWND child = h ? ::GetWindow(h, GW_CHILD) : nullptr; child && child != m_hWnd;
       child = ::GetWindow(child, GW_CHILD))
    h = child;
  m_hHost = h;
  return h;
}

#ifndef TVX_GUI_TABBAR
void CAToolBar::RecalcSize() {
  if (IsHostedBar() || !GetSafeHwnd() || !m_bResizePending) return;
  m_bResizePending = 0;
  int width = 0;
  for (int i = 0, n = GetButtonCount(); i < n; ++i) {
    RECT r{};
    if (GetItemRect(i, &r) && r.right > width) width = r.right;
  }
  CRect w;
  GetWindowRect(&w);
  m_rcExtent = CRect(0, w.top, width, w.bottom);
  SetWindowPos(nullptr, 0, -6, width, 22, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------------
// The host toolbar.

namespace {

// The menu group "TX_TB", else the first "ACAD".
CTvxDispatch ChooseMenuGroup() {
  CTvxDispatch app = Tvx_HostApplication();
  if (!app.Call(L"Visible").Bool()) return CTvxDispatch();
  CTvxDispatch groups = app.Object(L"MenuGroups");
  long count = groups.Call(L"Count").Long();
  CTvxDispatch fallback;
  for (long i = 0; i < count; ++i) {
    CTvxDispatch g = groups.Object(L"Item", CTvxVariant(static_cast<int>(i)));
    CString name = g.Call(L"Name").String();
    if (name == L"TX_TB") return g;
    if (!fallback && name == L"ACAD") fallback = g;
  }
  return fallback;
}

CTvxDispatch FindInGroup(const CTvxDispatch& group, const TCHAR* name) {
  CTvxDispatch bars = group.Object(L"Toolbars");
  long count = bars.Call(L"Count").Long();
  for (long i = 0; i < count; ++i) {
    CTvxDispatch bar = bars.Object(L"Item", CTvxVariant(static_cast<int>(i)));
    if (bar.Call(L"Name").String() == name) return bar;
  }
  return CTvxDispatch();
}

}  // namespace

CTvxDispatch CAToolBar::GetHostToolbar(int index) const {
  int which = index < 0 ? m_nIndex : index;
  const TCHAR* name = Tvx_ToolbarHostName(which);
  if (!name) return CTvxDispatch();
  try {
    CTvxDispatch group = ChooseMenuGroup();
    return group ? FindInGroup(group, name) : CTvxDispatch();
  } catch (const _com_error&) {
    return CTvxDispatch();
  }
}

bool CAToolBar::EnsureHostToolbar() {
  const TCHAR* name = Tvx_ToolbarHostName(m_nIndex);
  CTvxDispatch bar;
  try {
    CTvxDispatch group = ChooseMenuGroup();
    if (!group) return false;
    // Every toolbar of the name goes (bounded: a host that refuses to delete cannot hang it).
    for (int n = 0; n < 100; ++n) {
      CTvxDispatch old = FindInGroup(group, name);
      if (!old) break;
      try {
        old.Call(L"Delete");
      } catch (const _com_error&) {
        break;
      }
    }
    bar = group.Object(L"Toolbars").Object(L"Add", CTvxVariant(name));
    if (!bar.Call(L"Visible").Bool()) bar.Put(L"Visible", CTvxVariant(true));
  } catch (const _com_error&) {
    if (!bar) return false;
  }
  long count = 0;
  try {
    count = bar.Call(L"Count").Long();
  } catch (const _com_error&) {
  }
  if (IsHostedBar()) {
    if (count == 0) Tvx_AddHostedButtons(bar, BarNumber(), &Tvx_ToolbarString, m_nIndex == 2 ? kViewMacros : kSelectMacros);
  } else {
    Placeholders p = PlaceholdersOf(m_nIndex);
    Tvx_AddToolbarPlaceholders(bar, p.spacers, p.separators);
  }
  FindHostWindow();
  return true;
}

int CAToolBar::CreateButtons() {
  CTvxDispatch bar = GetHostToolbar();
  if (!bar) return 0;
  if (IsHostedBar()) {
    long count = 0;
    try {
      count = bar.Call(L"Count").Long();
    } catch (const _com_error&) {
    }
    if (count < 2)
      Tvx_AddHostedButtons(bar, BarNumber(), &Tvx_ToolbarString, m_nIndex == 2 ? kViewMacros : kSelectMacros);
    return 1;
  }
  if (!GetSafeHwnd()) return 0;
  HWND host = m_hHost && ::IsWindow(m_hHost) ? m_hHost : FindHostWindow();
  int width = 0;
  for (int i = 0, n = GetButtonCount(); i < n; ++i) {
    RECT r{};
    if (GetItemRect(i, &r) && r.right > width) width = r.right;
  }
  CRect w;
  GetWindowRect(&w);
  m_rcExtent = CRect(0, w.top, width, w.bottom);
  if (host && ::GetParent(m_hWnd) != host) ::SetParent(m_hWnd, host);
  // Whatever re-parents the control, its buttons keep reporting to the handler window (the host
  // toolbar's window would swallow them).
  if (CTBHandler* handler = Tvx_App().m_pHandler)
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(handler->GetSafeHwnd()), 0);
  const int step = g_tvxDpi.Scale(Large() ? 37 : 21);
  int dock = GetDockState();
  Tvx_FitHostToolbar(bar, width, step, dock == 1 || dock == 2, [&] { return HostClientWidth(m_hHost); });
  CRect now;
  GetWindowRect(&now);
  SetWindowPos(nullptr, 0, -2, now.Width(), now.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
  return 1;
}

int CAToolBar::GetDockState() {
  CTvxDispatch bar = GetHostToolbar();
  if (!bar) return m_nDockState;
  try {
    static const int kMap[] = {3, 4, 1, 2, 0};
    long status = bar.Call(L"DockStatus").Long();
    if (status >= 0 && status <= 4) m_nDockState = kMap[status];
  } catch (const _com_error&) {
  }
  return m_nDockState;
}

// ---------------------------------------------------------------------------------------------
// Context menu and its commands.

void CAToolBar::ShowContextMenu(UINT, CPoint screen) {
  Tvx_RegisterToolbarResources();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CMenu menu;
  CMenu* sub = menu.LoadMenu(kTvxToolbarMenu) ? menu.GetSubMenu(0) : nullptr;
  CTBHandler* handler = Tvx_App().m_pHandler;
  if (!sub || !handler) return;
  if (!m_bCustomisable) {
    sub->EnableMenuItem(32775, MF_BYCOMMAND | MF_GRAYED);
    sub->EnableMenuItem(32776, MF_BYCOMMAND | MF_GRAYED);
  }
  static const UINT kGreyed[] = {32770, 32773, 32774, 32771, 32772};
  int state = GetDockState();
  if (state >= 0 && state <= 4) sub->EnableMenuItem(kGreyed[state], MF_BYCOMMAND | MF_GRAYED);
  if (!IsHostedBar()) {
    sub->EnableMenuItem(32773, MF_BYCOMMAND | MF_GRAYED);
    sub->EnableMenuItem(32774, MF_BYCOMMAND | MF_GRAYED);
  }
  handler->m_nMenuToolbar = m_nIndex + 1;
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, handler);
}

void CAToolBar::OnMenuCommand(UINT id) {
  CTvxDispatch bar = GetHostToolbar();
  if (!bar) return;
  if (id < 32770 || id > 32777) {
    if (CMyWindow* box = Tvx_App().m_pToolBox; box && box->GetSafeHwnd())
      box->SendMessage(WM_COMMAND, id, 0);
    return;
  }
  try {
    long d = bar.Call(L"DockStatus").Long();
    switch (id) {
      case 32770:
        if (d != 4) {
          RECT r{};
          HWND frame = Tvx_FindToolbarWindow(Tvx_ToolbarHostName(m_nIndex));
          if (frame) ::GetWindowRect(frame, &r);
          CTvxVariant args[] = {CTvxVariant(static_cast<int>(r.top)), CTvxVariant(static_cast<int>(r.left)),
                                CTvxVariant(1)};
          bar.Call(L"Float", args, 3);
          if (CMDIFrameWnd* main = acedGetAcadFrame()) main->RecalcLayout();
        }
        break;
      case 32771:
      case 32772:
      case 32773:
      case 32774:
        if (d != static_cast<long>(id - 32771)) bar.Call(L"Dock", CTvxVariant(static_cast<int>(id - 32771)));
        break;
      case 32775:
        if (m_nIndex == 0) static_cast<CAToolBar1*>(this)->LoadLayout(2);
        break;
      case 32776:
        if (m_bCustomisable) {
          CString name;
          GetWindowTextW(name);
          CString text;
          text.Format(L"「%s」のボタン配置を初期状態に戻します。\nよろしいですか？", name.GetString());
          if (Tvx_MessageBox(text, thunk_getTvxProductName(), MB_YESNO | MB_ICONWARNING) == IDYES && m_nIndex == 0)
            static_cast<CAToolBar1*>(this)->LoadLayout(3);
        }
        break;
      case 32777:
        Tvx_SendCommandString(L"\x03\x03TVXTB\n");
        break;
      default:
        break;
    }
  } catch (const _com_error&) {
  }
  GetDockState();
}

// ---------------------------------------------------------------------------------------------
// Messages.

int CAToolBar::OnMouseActivate(CWnd*, UINT, UINT) {
  if (HWND main = adsw_acadMainWnd()) ::SetFocus(main);
  return MA_NOACTIVATE;
}

void CAToolBar::OnRButtonUp(UINT flags, CPoint pt) {
  ClientToScreen(&pt);
  ShowContextMenu(flags, pt);
}

void CAToolBar::OnNcDestroy() {
  CToolBarCtrl::OnNcDestroy();
  if (m_bDeleting) return;
  m_hWnd = nullptr;
  m_bResizePending = 1;
  m_rcExtent.SetRectEmpty();
}

// The bars report to the handler window, so their tooltip requests come here: the bar whose button
// it is answers them.
BOOL CTBHandler::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_NEEDTEXTW) {
    for (int i = 0; i < kTvxToolbarCount; ++i) {
      CAToolBar* bar = Tvx_GetToolbar(i);
      if (!bar || bar->IsHostedBar()) continue;
      const std::vector<UINT>& ids = bar->TemplateIds();
      for (UINT id : ids)
        if (id && id == hdr->idFrom) return bar->OnNotify(wParam, lParam, result);
    }
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

BOOL CAToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || hdr->code != TTN_NEEDTEXTW) return CToolBarCtrl::OnNotify(wParam, lParam, result);
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  if (CTBHandler* handler = Tvx_App().m_pHandler) {
    CRect rc;
    GetWindowRect(&rc);
    handler->m_rcHint = rc;
  }
  CString tip = Tvx_ToolbarTip(Tvx_ToolbarString(static_cast<UINT>(hdr->idFrom)));
  wcsncpy(info->szText, tip.GetString(), 79);
  info->szText[79] = 0;
  info->lpszText = info->szText;
  return TRUE;
}
#endif

void CAToolBar::OnMouseMove(UINT flags, CPoint pt) {
  CToolBarCtrl::OnMouseMove(flags, pt);
  CLoadApp& app = Tvx_App();
  if (app.m_bStarting || ::GetActiveWindow() != adsw_acadMainWnd()) return;
  CString text;
  int id = -1;
  for (int i = 0, n = GetButtonCount(); i < n; ++i) {
    TBBUTTON b{};
    RECT r{};
    if (!GetButton(i, &b) || (b.fsStyle & TBSTYLE_SEP) || !GetItemRect(i, &r) || !::PtInRect(&r, pt)) continue;
    id = b.idCommand;
    text = Tvx_ToolbarHelp(Tvx_ToolbarString(static_cast<UINT>(id)));
    break;
  }
  CTBHandler* handler = app.m_pHandler;
  if (text.IsEmpty()) {
    if (handler && handler->m_nLastId != -1) Tvx_ShowStatusHint(nullptr, -1, nullptr);
    return;
  }
  CRect rc;
  GetWindowRect(&rc);
  Tvx_ShowStatusHint(text, id, &rc);
}
