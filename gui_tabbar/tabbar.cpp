// The tab bar: attachment to the host toolbar "Tvx2002_0", its tabs, painting, mouse, timers, context
// menu and menu commands.
#include "tabbar.h"

#include <cmath>

#include "cmddlg.h"
#include "gui_app.h"
#include "gui_resources.h"
#include "schint.h"
#include "tabbar_frame.h"
#include "toolbar_aids.h"
#include "toolbars.h"
#include "toolcmd.h"
#include "tvx_bind.h"
#include "tvx_cstexports.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

// The side of the previous layout (module-wide, -1 until the first).
int g_lastLayoutSide = -1;

const TCHAR* const kDefaultCaptions[8] = {L"下書･上書", L"作成",      L"編集",     L"文字･情報",
                                          L"寸法",      L"便利･実用", L"ファイル", L"設定"};

CString CmdNames() {
  resbuf rb{};
  // Callers take an empty string to mean that no command is running. A failed read answers "*" and
  // so counts as a running command, which keeps the palette from opening by hover.
  if (acedGetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR) return L"*";
  CString names = rb.resval.rstring ? rb.resval.rstring : L"";
  // The host allocated this string for the caller, so it is freed here, after the copy.
  acutDelString(rb.resval.rstring);
  return names;
}

bool FrameMinimised() {
  HWND frame = adsw_acadMainWnd();
  return frame && ::IsIconic(frame);
}

void FocusFrame() {
  if (HWND frame = adsw_acadMainWnd()) ::SetFocus(frame);
}

// Two cancels, then the text, typed to the host.
void SendAfterCancel(const TCHAR* text) {
  CString line = CString(L"\x03\x03") + text;
  Tvx_SendCommandString(line);
}

void OpenHelp(int index) {
  CLoadApp& app = Tvx_App();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpVerb = L"open";
  // An index out of range leaves an empty name, which leads to the message below without a call to
  // the shell.
  info.lpFile = index >= 0 && index < kTvxHelpFileCount ? static_cast<const TCHAR*>(app.m_strHelpFiles[index]) : L"";
  info.nShow = SW_SHOW;
  if (!*info.lpFile || !ShellExecuteExW(&info)) {
    acutPrintf(L"\nｵﾝﾗｲﾝﾍﾙﾌﾟの表示には,ｲﾝﾀｰﾈｯﾄ ﾌﾞﾗｳｻﾞが必要です.");
    return;
  }
  if (info.hProcess) CloseHandle(info.hProcess);
}

// A user tab goes back to the registry with the tab bar's caption; one with fewer than two buttons
// is stored as disabled.
void WriteBackPanel(CToolCmd* panel, const CString& caption) {
  CToolCmdRecord& rec = panel->m_record;
  // ReloadTabs clears m_bEnabled for tabs beyond the tab count, so those are passed over here and
  // their keys stay as they are.
  if (rec.m_keyPath.IsEmpty() || !rec.m_bEnabled) return;
  rec.m_caption = caption;
  if (rec.GetCount() >= 2 && rec.WriteBack()) return;
  CTvxRegKey key;
  // Also reached when WriteBack fails. The count is tested again so that a failed write of a
  // well-filled tab does not disable it here.
  if (rec.GetCount() < 2 && key.Open(rec.m_keyPath, 1)) key.SetDword(L"Enabled", 0);
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// CMyTab.

BEGIN_MESSAGE_MAP(CMyTab, CDialog)
ON_MESSAGE(kTvxMsgLayout, &CMyTab::OnLayout)
ON_MESSAGE(kTvxMsgPalette, &CMyTab::OpenPalette)
ON_MESSAGE(kTvxMsgTabsChanged, &CMyTab::OnTabsChanged)
ON_MESSAGE(kTvxMsgToolbarChanged, &CMyTab::OnToolbarChanged)
END_MESSAGE_MAP()

CMyTab::CMyTab(CLoadApp* owner) : m_pOwner(owner) {
  m_hFrame = adsw_acadMainWnd();
  for (int i = 0; i < 8; ++i) m_captions[i] = kDefaultCaptions[i];
  int delay = Tvx_GetCfgCmnInt(L"TvxMenuDelay", -1);
  // A stored 1 turns on the closing delay used by OnTimer and a stored 0 is left alone. A missing
  // or other value is replaced by 0 in the settings.
  if (delay == 1) {
    m_bMenuDelay = 1;
  } else if (delay != 0) {
    Tvx_SetCfgCmnInt(L"TvxMenuDelay", 0);
  }
}

CMyTab::~CMyTab() {
  // The stored copy of the handle is used because m_hWnd is already null if the window was
  // destroyed before the object.
  Tvx_ForgetGuiWindow(m_hStored);
  for (int i = 0; i < kTvxToolTabs; ++i) {
    CToolCmd*& panel = m_pPanels[i];
    if (!panel) continue;
    // The registry is written while the panel's record still exists. The list is deleted
    // separately, and before the panel that it points to.
    WriteBackPanel(panel, m_captions[i]);
    delete panel->m_pList;
    delete panel;
    panel = nullptr;
  }
  if (m_pPalette) {
    if (m_pPalette->GetSafeHwnd()) m_pPalette->DestroyWindow();
    delete m_pPalette;
    m_pPalette = nullptr;
  }
  m_fontH.DeleteObject();
  m_fontV.DeleteObject();
}

bool CMyTab::CreateTabWindow() {
  // A second call returns at once, so the window, the colour table and the fonts are built once
  // for as long as the window lives.
  if (GetSafeHwnd()) return true;
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  if (!Create(IDD, CWnd::FromHandle(m_hFrame))) return false;
  m_hStored = m_hWnd;
  Tvx_StoreGuiWindow(m_hStored);
  // A name scripts address the tab bar by (the panels and the palette have theirs).
  SetWindowTextW(L"TvxTabBar");
  Tvx_ColorTable().Build();
  LOGFONTW lf{};
  lf.lfHeight = -Tvx_TabS(12);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEVICE_PRECIS;
  wcscpy(lf.lfFaceName, L"ＭＳ ゴシック");
  m_fontH.CreateFontIndirect(&lf);
  // Tenths of a degree: 270 degrees makes the text run downwards for a bar docked at the side. The
  // "@" face below supplies glyphs turned for vertical writing, so the characters stand upright.
  lf.lfEscapement = lf.lfOrientation = 2700;
  wcscpy(lf.lfFaceName, L"@ＭＳ ゴシック");
  m_fontV.CreateFontIndirect(&lf);
  return true;
}

// Returns 1 once the bar sits inside the host toolbar's first child window and the palette exists,
// otherwise 0. Can be called again after the toolbar was rebuilt: the window is moved to the new
// container and existing panels are kept.
int CMyTab::AttachToToolbar(int createToolbar) {
  if (!CreateTabWindow()) return 0;
  m_nTabStyle = Tvx_TabStyleFromMode();
  HWND bar = Tvx_FindToolbarWindow(TVX_TABBAR_TOOLBAR);
  m_hContainer = bar ? ::GetWindow(bar, GW_CHILD) : nullptr;
  if (!m_hContainer) {
    // Without permission to create the toolbar a missing one is simply reported as 0. With it, the
    // host command runs and the lookup is repeated, because the command itself gives no window.
    if (!createToolbar) return 0;
    acedCommandS(RTSTR, L"-TOOLBAR", RTSTR, TVX_TABBAR_TOOLBAR, RTSTR, L"", RTNONE);
    bar = Tvx_FindToolbarWindow(TVX_TABBAR_TOOLBAR);
    m_hContainer = bar ? ::GetWindow(bar, GW_CHILD) : nullptr;
    if (!m_hContainer) return 0;
  }
  ::SetParent(m_hWnd, m_hContainer);
  // Posted, not sent, so the layout runs from the message loop after this attachment has finished.
  PostMessage(kTvxMsgLayout, 0, 0);
  if (m_pPalette && m_pPalette->GetSafeHwnd()) {
    ApplyDispatchModes();
    ShowWindow(SW_SHOW);
    return 1;
  }
  if (!CreatePaletteAndPanels()) return 0;
  ShowWindow(SW_SHOW);
  return 1;
}

bool CMyTab::CreatePaletteAndPanels() {
  TvxLargeButtonsPass largeButtons;  // every panel's layout asks
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  if (!m_pPalette) m_pPalette = new CToolBase(this);
  if (!m_pPalette->GetSafeHwnd()) m_pPalette->Create();
  CTBHandler* handler = m_pOwner ? m_pOwner->m_pHandler : nullptr;
  for (int i = 0; i < kTvxToolTabs; ++i) {
    if (m_pPanels[i] && m_pPanels[i]->GetSafeHwnd()) continue;
    // Gives table entries 10, 40, 70 and so on for the outer colours, and the next even entry (12,
    // 42, 72) for the inner ones. The modulus keeps outer at 252 or less, so inner does not pass
    // 254.
    int outer = (10 + 30 * i) % 254;
    COLORREF outerColor = 0, innerColor = 0;
    Tvx_ColorTable().GetEntry(outer, &outerColor);
    Tvx_ColorTable().GetEntry((outer + 2) & ~1, &innerColor);
    if (!m_pPanels[i]) {
      m_pPanels[i] = new CToolCmd(i);
      m_pPanels[i]->m_pList = new CPaletteList(m_pPanels[i]);
    }
    CToolCmd* panel = m_pPanels[i];
    panel->m_record.m_outer = outerColor;
    panel->m_record.m_inner = innerColor;
    panel->m_nColumns = m_nColumns;
    if (!panel->CreatePanel(this)) {
      CString text = L"[Err 203]\n " + thunk_getTvxProductName() + L"の初期化に失敗しました.";
      Tvx_MessageBox(text, nullptr, MB_OK);
      return false;
    }
    m_tabColors[i] = outerColor;
    if (handler) {
      ::SetParent(panel->m_hWnd, handler->m_hWnd);
      // Changing the parent window does not change where a toolbar control sends its
      // notifications, so the handler is named to it separately.
      panel->SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(handler->m_hWnd));
    }
    panel->ShowWindow(SW_HIDE);
  }
  // The order matters: ReloadTabs fills the records from the registry, and ApplyDispatchModes then
  // passes those filled records on.
  Tvx_InitToolBoxTabs(0);
  ReloadTabs();
  ApplyDispatchModes();
  return true;
}

void CMyTab::ApplyDispatchModes() {
  CToolCmdRecord* records[kTvxToolTabs] = {};
  // The array is indexed by tab number, so an absent panel leaves a null entry and the others keep
  // their places.
  for (int i = 0; i < kTvxToolTabs; ++i) records[i] = m_pPanels[i] ? &m_pPanels[i]->m_record : nullptr;
  Tvx_InitToolBoxTabs(1, records);
}

int CMyTab::ReloadTabs() {
  CString userKey = Tvx_GetUserSetKey(0);
  CTvxRegKey key;
  // Without a user key there are 7 tabs; with a key that has no TabLot there are 8. The clamps
  // below keep the count within m_pPanels and keep the divisor count + 1 in the geometry above
  // zero.
  m_nTabLot = (!userKey.IsEmpty() && key.Open(userKey, 0)) ? static_cast<int>(key.GetDword(L"TabLot", 8)) : 7;
  if (m_nTabLot > kTvxToolTabs) m_nTabLot = kTvxToolTabs;
  if (m_nTabLot < 0) m_nTabLot = 0;
  for (int i = 0; i < kTvxToolTabs; ++i) {
    CToolCmd* panel = m_pPanels[i];
    if (!panel) continue;
    if (i < m_nTabLot) {
      panel->LoadButtons(&userKey);  // nothing below changes the user set in use
      // The stored caption names the tab; the tab's colour is the panel's outer colour.
      if (!panel->m_record.m_caption.IsEmpty()) m_captions[i] = panel->m_record.m_caption;
      if (panel->m_record.m_bEnabled) m_tabColors[i] = panel->m_record.m_outer;
      // The buttons are made from the record just loaded, and the list is measured from the same
      // record, so both follow LoadButtons.
      panel->CreateButtons();
      if (panel->m_pList) {
        CClientDC dc(this);
        panel->m_pList->Compute(&dc, &m_fontH);
      }
      // Measured once, from the first panel with at least two buttons, and kept in hundredths of a
      // pixel: buttons 24 pixels apart give 2400.
      if (m_nPitchX == 0 && panel->GetButtonCount() > 1) {
        RECT a{}, b{};
        panel->GetItemRect(0, &a);
        panel->GetItemRect(1, &b);
        m_nPitchX = (b.left - a.left) * 100;
        m_nPitchY = (a.bottom - a.top) * 100;
      }
    } else {
      // Keeps the destructor from writing a tab that is no longer in use back to the registry.
      panel->m_record.m_bEnabled = 0;
    }
    if (panel->GetSafeHwnd()) panel->ShowWindow(SW_HIDE);
  }
  if (GetSafeHwnd()) Invalidate();
  return m_nTabLot;
}

int CMyTab::GetDockSide() {
  // A minimised host says nothing useful about docking, so the last known side stays.
  if (FrameMinimised()) return m_nDockSide;
  return Tvx_HostDockSide(m_hContainer ? ::GetParent(m_hContainer) : nullptr);
}

// Runs from the layout message and at the start of every OnPaint, so it acts just on differences.
// A missing or hidden container hides the bar too.
LRESULT CMyTab::OnLayout(WPARAM, LPARAM) {
  m_nDockSide = GetDockSide();
  if (m_hContainer && ::IsWindow(m_hContainer) && ::IsWindowVisible(m_hContainer)) {
    ShowWindow(SW_SHOWNA);
    HWND parent = ::GetParent(m_hContainer);
    CRect mine, theirs;
    GetWindowRect(&mine);
    ::GetWindowRect(parent ? parent : m_hContainer, &theirs);
    // The bar follows the size of the toolbar window. An open palette is told by a posted message,
    // so it moves after the bar has its new place.
    if (mine != theirs) {
      ::SetWindowPos(m_hWnd, nullptr, 0, -4, theirs.Width(), theirs.Height(),
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
      if (m_pPalette && m_pPalette->GetSafeHwnd() && m_pPalette->IsWindowVisible())
        m_pPalette->PostMessage(kTvxMsgLayout, 0, 0);
    }
    // OnPaint calls this method, so an invalidation without this test would make the bar repaint
    // without end.
    if (m_nDockSide != g_lastLayoutSide) {
      g_lastLayoutSide = m_nDockSide;
      ::InvalidateRect(m_hContainer, nullptr, TRUE);
      Invalidate();
    }
  } else {
    ShowWindow(SW_HIDE);
  }
  return 1;
}

int CMyTab::BarLength() const {
  CRect rc;
  GetClientRect(&rc);
  return Vertical() ? rc.Height() : rc.Width();
}

int CMyTab::TabAtPoint(CPoint pt) const {
  return Tvx_TabHitTest(Vertical() ? pt.y : pt.x, BarLength(), m_nTabLot, m_nCurTab);
}

CString CMyTab::PaintedCaption(int tab) const {
  CString caption = tab >= 0 && tab < kTvxToolTabs ? m_captions[tab] : CString();
  if (tab != m_nCurTab) return caption;
  // A short caption on the current tab is filled out with a full-width space. The length is taken
  // before the pin mark "*" goes in front, so pinning does not change the filling.
  if (caption.GetLength() <= 4) caption += L"\u3000";
  if (m_pPalette && m_pPalette->m_bPinned) caption = L"*" + caption;
  return caption;
}

void CMyTab::OnPaint() {
  TvxLargeButtonsPass largeButtons;  // the tabs' geometry asks for every line
  // Done before the paint DC and the client rectangle are taken, so a new size or side already
  // holds for this painting.
  OnLayout(0, 0);
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
  bool large = Tvx_IsLargeToolbarButtons();
  int unit = Tvx_TabUnit(BarLength(), m_nTabLot);
  int side = m_nDockSide;
  bool vertical = Vertical();
  int pos = vertical ? 4 : 0;
  CPen white(PS_SOLID, 1, RGB(255, 255, 255)), shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)),
      black(PS_SOLID, 1, RGB(0, 0, 0));
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(RGB(0, 0, 0));
  CFont* oldFont = mem.SelectObject(vertical ? &m_fontV : &m_fontH);
  // With less than 2 pixels per unit just the background is painted, which matches the hit test
  // finding no tab.
  for (int i = 0; unit >= 2 && i < m_nTabLot; ++i) {
    bool current = i == m_nCurTab;
    int len = Tvx_TabPaintLength(unit, current, large);
    // The smaller inset makes the current tab stand out 2 pixels further than the others.
    int inset = current ? 6 : 8;
    CRect r;
    switch (side) {
      case 1:
        r = CRect(current ? 1 : 3, pos, client.right, pos + len);
        break;
      case 2:
        r = CRect(client.left, pos, client.right - inset, pos + len);
        break;
      case 4:
        r = CRect(pos, client.top, pos + len, client.bottom - inset);
        break;
      default:
        r = CRect(pos, inset, pos + len, client.bottom);
        break;
    }
    // The colour starts one unit inside the leading edges so that the white lines drawn next stay
    // visible beside it.
    CRect fill = r;
    if (vertical) {
      fill.top += Tvx_TabS(1);
      if (side == 1) fill.left += Tvx_TabS(1);
    } else {
      fill.left += Tvx_TabS(1);
      if (side != 4) fill.top += Tvx_TabS(1);
    }
    mem.FillSolidRect(fill, m_tabColors[i]);
    // Leading edge and open end white, the trailing corner in shadow and black.
    CPen* oldPen = mem.SelectObject(&white);
    if (vertical) {
      mem.MoveTo(r.left, r.top);
      mem.LineTo(r.right, r.top);
      mem.MoveTo(side == 1 ? r.left : r.right - 1, r.top);
      mem.LineTo(side == 1 ? r.left : r.right - 1, r.bottom);
      mem.SelectObject(&shadow);
      mem.MoveTo(r.left, r.bottom - Tvx_TabS(2));
      mem.LineTo(r.right, r.bottom - Tvx_TabS(2));
      mem.SelectObject(&black);
      mem.MoveTo(r.left, r.bottom - Tvx_TabS(1));
      mem.LineTo(r.right, r.bottom - Tvx_TabS(1));
    } else {
      mem.MoveTo(r.left, side == 4 ? r.bottom - 1 : r.top);
      mem.LineTo(r.right, side == 4 ? r.bottom - 1 : r.top);
      mem.MoveTo(r.left, r.top);
      mem.LineTo(r.left, r.bottom);
      mem.SelectObject(&shadow);
      mem.MoveTo(r.right - Tvx_TabS(2), r.top + Tvx_TabS(1));
      mem.LineTo(r.right - Tvx_TabS(2), r.bottom);
      mem.SelectObject(&black);
      mem.MoveTo(r.right - Tvx_TabS(1), r.top + Tvx_TabS(1));
      mem.LineTo(r.right - Tvx_TabS(1), r.bottom);
      if (side == 4) {
        mem.SelectObject(&shadow);
        mem.MoveTo(r.left, client.bottom - (current ? Tvx_TabS(6) : Tvx_TabS(8)));
        mem.LineTo(r.right, client.bottom - (current ? Tvx_TabS(6) : Tvx_TabS(8)));
      }
    }
    mem.SelectObject(oldPen);
    CString caption = PaintedCaption(i);
    // Bold is imitated by drawing the caption twice, the second time one unit to the right.
    for (int pass = 0; pass < (m_pOwner && m_pOwner->m_nBold ? 2 : 1); ++pass) {
      int shift = pass * Tvx_TabS(1);
      if (vertical) {
        // Text turned by 270 degrees extends to the left of its starting point, so that point lies
        // 16 or 18 units into the tab. The glyphs leave the rectangle that way, hence DT_NOCLIP.
        CRect text(r.left + (side == 2 ? Tvx_TabS(16) : Tvx_TabS(18)) + shift, r.top + 8, r.right + shift,
                   r.bottom);
        mem.DrawText(caption, text, DT_LEFT | DT_NOCLIP | DT_SINGLELINE);
      } else {
        CRect text(r.left + Tvx_TabS(4) + shift, r.top + (side == 4 ? Tvx_TabS(6) : Tvx_TabS(4)), r.right + shift,
                   r.bottom);
        mem.DrawText(caption, text, (current ? DT_CENTER : DT_LEFT) | DT_SINGLELINE);
      }
    }
    pos += len + (side == 1 ? 1 : Tvx_TabS(1));
  }
  mem.SelectObject(oldFont);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBitmap);
}

void CMyTab::OnMouseMove(UINT flags, CPoint pt) {
  // A pinned palette stays on its tab whatever the mouse passes over. Hovering is also ignored
  // while this thread has no active window, that is, while another program is in front.
  bool pinned = m_pPalette && m_pPalette->m_bPinned;
  if (!pinned && ::GetActiveWindow()) {
    bool paletteHidden = !m_pPalette || !m_pPalette->GetSafeHwnd() || !m_pPalette->IsWindowVisible();
    // Hovering opens nothing while a command runs and the palette is closed.
    if (paletteHidden && !CmdNames().IsEmpty()) return;
    int tab = TabAtPoint(pt);
    // Opens on a new tab or a closed palette. Further movement over the open tab is ignored, as
    // each call to OpenPalette lays out and repaints the palette.
    if (tab >= 0 && (tab != m_nCurTab || !m_bPaletteOpen)) {
      m_nCurTab = tab;
      OpenPalette(1, 0);
    }
  }
  CDialog::OnMouseMove(flags, pt);
}

void CMyTab::OnLButtonDown(UINT flags, CPoint pt) {
  FocusFrame();
  if (!::GetActiveWindow()) return;
  int tab = TabAtPoint(pt);
  if (tab < 0) return;
  bool visible = m_pPalette && m_pPalette->GetSafeHwnd() && m_pPalette->IsWindowVisible();
  // A click on the current tab toggles the pin if its palette is showing, and otherwise opens it.
  // A click on another tab switches to it and leaves the pin as it is.
  if (tab == m_nCurTab) {
    if (visible) {
      m_pPalette->m_bPinned = !m_pPalette->m_bPinned;
      // The caption carries the pin mark, so the bar has to be repainted.
      Invalidate();
    }
    if (Vertical() && visible) return;
  }
  m_nCurTab = tab;
  OpenPalette(1, 0);
}

void CMyTab::OnLButtonUp(UINT flags, CPoint pt) {
  FocusFrame();
}

BOOL CMyTab::PreTranslateMessage(MSG* msg) {
  // Escape is swallowed because a dialog would take it as Cancel and close the bar. Other keys go
  // on to normal dispatch.
  return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
}

// The customisation commands changed the set: what the panels write back at exit is reread.
LRESULT CMyTab::OnTabsChanged(WPARAM, LPARAM) {
  // The records are loaded anew before their dispatch modes are set, as at creation.
  ReloadTabs();
  ApplyDispatchModes();
  return 1;
}

LRESULT CMyTab::OnToolbarChanged(WPARAM, LPARAM) {
  CAToolBar1* aids = m_pOwner ? m_pOwner->m_pBar1 : nullptr;
  if (aids && aids->GetSafeHwnd()) aids->LoadLayout(1);
  return 1;
}

void CMyTab::PostNcDestroy() {
  // The palette is not a child of the bar, so it does not vanish with it and is hidden by hand. It
  // is destroyed later, in the destructor.
  if (m_pPalette && m_pPalette->GetSafeHwnd()) m_pPalette->ShowPanel(false);
  m_bPaletteOpen = 0;
}

LRESULT CMyTab::OpenPalette(WPARAM open, LPARAM) {
  // Any opening or closing starts the count for the delayed closing afresh.
  m_nDelayTicks = 0;
  if (LOWORD(open)) {
    // The timer is started once and runs while the palette is open. OnTimer uses it to notice that
    // the cursor has left.
    if (!m_nHoverTimer) m_nHoverTimer = SetTimer(kTvxHoverTimer, 200, nullptr);
    // m_nCurTab may lie beyond the count after ReloadTabs has lowered it, in which case nothing is
    // opened.
    if (m_nCurTab < m_nTabLot && m_pPalette) {
      m_pPalette->ShowPanel(true, m_nCurTab);
      m_bPaletteOpen = 1;
      Invalidate();
      m_pPalette->Invalidate();
    }
  } else {
    if (m_nHoverTimer) KillTimer(kTvxHoverTimer);
    m_nHoverTimer = 0;
    m_bPaletteOpen = 0;
    if (m_pPalette) m_pPalette->ShowPanel(false);
  }
  return 1;
}

void CMyTab::OnTimer(UINT_PTR id) {
  if (id == kTvxHoverTimer) {
    // The timer keeps running while the palette is held open, so closing works again as soon as
    // the option is switched off.
    if (m_bAlwaysOpen) return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    HWND under = ::WindowFromPoint(cursor);
    CToolCmd* panel = m_pPalette ? m_pPalette->m_pPanel : nullptr;
    // The cursor may be over the bar, the palette or the button panel inside it. The panel is a
    // window of its own, so it has to be tested separately.
    bool near = under == m_hWnd || (panel && m_bPaletteOpen && panel->IsWindowVisible() && under == panel->m_hWnd) ||
                (m_pPalette && m_pPalette->IsWindowVisible() && under == m_pPalette->m_hWnd);
    if (near) {
      m_nDelayTicks = 0;
    } else if (m_bMenuDelay && m_nDelayTicks < 3) {
      ++m_nDelayTicks;
    } else if (!(m_pPalette && m_pPalette->m_bPinned)) {
      OpenPalette(0, 0);
    }
    return;
  }
  if (id == kTvxReopenTimer) {
    // Keeps polling until a document is open, the host is in front and no command runs. Then it
    // reopens a palette that is pinned or held open, and stops itself.
    bool idle = acDocManager->curDocument() && ::GetForegroundWindow() == m_hFrame && CmdNames().IsEmpty();
    if (idle) {
      if (m_bAlwaysOpen || (m_pPalette && m_pPalette->m_bPinned)) OpenPalette(1, 0);
      KillTimer(kTvxReopenTimer);
    }
    return;
  }
  CDialog::OnTimer(id);
}

void CMyTab::OnRButtonUp(UINT flags, CPoint pt) {
  ClientToScreen(&pt);
  ShowContextMenu(pt, false);
}

void CMyTab::ShowContextMenu(CPoint screen, bool palette) {
  FocusFrame();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CMenu menu;
  if (!menu.LoadMenu(kTvxTabMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // Done first, while the positions are still those of the menu resource; the deletions and
  // insertions below shift them.
  popup->DeleteMenu(11, MF_BYPOSITION);
  popup->InsertMenu(11, MF_BYPOSITION | MF_STRING, 33000, palette ? L"ｵﾝﾗｲﾝﾍﾙﾌﾟ(&H)" : L"ｵﾝﾗｲﾝﾍﾙﾌﾟ");
  popup->CheckMenuItem(32778, MF_BYCOMMAND | (m_bAlwaysOpen ? MF_CHECKED : MF_UNCHECKED));
  popup->CheckMenuItem(32779, MF_BYCOMMAND | (m_pPalette && m_pPalette->m_bPinned ? MF_CHECKED : MF_UNCHECKED));
  if (palette) {
    for (UINT id : {32781u, 32782u, 32784u}) popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    // Runs from the highest position down, since each deletion moves the later entries up by one.
    for (int pos = 5; pos >= 0; --pos) popup->DeleteMenu(pos, MF_BYPOSITION);
    // Stored as tab number + 1 so that 0 can mean no tab; RunMenuCommand takes the 1 off again.
    m_nMenuTab = m_pPalette && m_pPalette->m_pPanel ? m_pPalette->m_pPanel->m_record.m_nTab + 1 : 0;
  } else {
    m_nDockSide = GetDockSide();
    // Indexed by dock side, so the entry for the side the bar is already on is greyed. The side
    // has to be 0 to 4.
    static const UINT kDockItems[] = {32770, 32773, 32774, 32771, 32772};
    popup->EnableMenuItem(kDockItems[m_nDockSide], MF_BYCOMMAND | MF_GRAYED);
    if (m_pOwner && !m_pOwner->m_nCanFloating) popup->EnableMenuItem(32770, MF_BYCOMMAND | MF_GRAYED);
    // These two commands act on one panel, and a menu opened on the bar names none.
    popup->EnableMenuItem(32775, MF_BYCOMMAND | MF_GRAYED);
    popup->EnableMenuItem(32776, MF_BYCOMMAND | MF_GRAYED);
    // "総合設定" goes before "表示状態の設定" (position 7).
    popup->InsertMenu(7, MF_BYPOSITION | MF_STRING, 32785, L"総合設定(&E)...");
    popup->InsertMenu(8, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    // While dialogs are listed as open, the entry at position 6 and the settings entry cannot be
    // chosen. Position 6 lies before the insertions at 7 and 8, so it has not moved.
    if (!m_dialogs.empty()) {
      popup->EnableMenuItem(6, MF_BYPOSITION | MF_GRAYED);
      popup->EnableMenuItem(32785, MF_BYCOMMAND | MF_GRAYED);
    }
  }
  // The bar is the receiver for the palette's menu too, so OnCommand below serves both menus.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

BOOL CMyTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == 0 && ((id >= 32770 && id <= 32785) || (id >= 33000 && id <= 33016))) {
    RunMenuCommand(id);
    // Cleared after each command so that a later one cannot act on this menu's panel.
    m_nMenuTab = 0;
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CMyTab::RunMenuCommand(UINT id) {
  CToolCmd* menuPanel = m_nMenuTab > 0 ? m_pPanels[m_nMenuTab - 1] : nullptr;
  switch (id) {
    case 32770:
      Tvx_DoubleClickHostToolbar(m_hContainer);
      return;
    case 32771:
    case 32772:
    case 32773:
    case 32774:
      Tvx_DockHostToolbar(L"TVX2002_0", id);
      return;
    case 32775: {
      if (!menuPanel) return;
      // The customisation function is looked up when needed. If it cannot be found, the command
      // does nothing; a zero result likewise leaves the buttons alone.
      auto custom = Tvx_Bind<PFN_dll_tvx_customBtn>(L"TvxCst.arx", "dll_tvx_customBtn", nullptr);
      if (custom && custom(m_hWnd, menuPanel->m_record.m_nTab)) {
        menuPanel->LoadButtons();
        menuPanel->CreateButtons();
        Invalidate();
      }
      return;
    }
    case 32776: {
      if (!menuPanel) return;
      CString text;
      text.Format(L"「%s」のﾎﾞﾀﾝ配置を初期状態に戻します。\nよろしいですか？",
                  static_cast<const TCHAR*>(m_captions[menuPanel->m_record.m_nTab]));
      if (Tvx_MessageBox(text, nullptr, MB_YESNO) != IDYES) return;
      int number = Tvx_DefaultTabNumber(m_captions[menuPanel->m_record.m_nTab]);
      // The call needs the old caption index beside the default number, so the record is updated
      // after it. Only then are the buttons read again.
      thunk_tvx_initRegBtn(0, menuPanel->m_record.m_captionIndex, number, 1);
      menuPanel->m_record.m_captionIndex = number;
      Tvx_ApplyFileAndStretchModes();
      menuPanel->LoadButtons();
      menuPanel->CreateButtons();
      Invalidate();
      return;
    }
    case 32777:
      SendAfterCancel(L"TVXTB\n");
      return;
    case 32778:
      m_bAlwaysOpen = !m_bAlwaysOpen;
      // Switching the option off does not close the palette here; the hover timer does that once
      // the cursor is elsewhere, unless it is pinned.
      if (m_bAlwaysOpen) OpenPalette(1, 0);
      return;
    case 32779:
      if (!m_pPalette) return;
      if (!m_pPalette->m_bPinned) {
        m_pPalette->m_bPinned = 1;
        OpenPalette(1, 0);
      } else {
        m_pPalette->m_bPinned = 0;
        // Unpinning closes the palette at once, even under the cursor, unless it is held open. The
        // bar is repainted to remove the pin mark, which closing does not do.
        if (!m_bAlwaysOpen) OpenPalette(0, 0);
        Invalidate();
      }
      return;
    case 32780:
      SendAfterCancel(L"Tvx_About\n");
      return;
    case 32781: {
      auto custom = Tvx_Bind<PFN_dll_tvx_customBtn>(L"TvxCst.arx", "dll_tvx_customBtn", nullptr);
      // The argument -1 stands in place of a tab number, so every tab is reloaded here and not
      // just one panel.
      if (custom && custom(m_hWnd, -1)) ReloadTabs();
      return;
    }
    case 32782: {
      if (Tvx_MessageBox(L"すべてのﾀﾌﾞ,ﾎﾞﾀﾝ配置を初期状態に戻します。\nよろしいですか？", nullptr, MB_YESNO) != IDYES)
        return;
      CString userKey = Tvx_GetUserSetKey(1);
      CTvxRegKey key;
      if (!key.Open(userKey, 1)) return;
      // The Tab00, Tab01 and following keys and the two values are removed before
      // Tvx_InitToolBoxTabs runs. The tabs are counted after it, so TabLot matches what the
      // registry then holds.
      for (int i = 0; i < kTvxToolTabs; ++i) {
        CString sub;
        sub.Format(L"Tab%02d", i);
        CTvxRegKey::DeleteSubKey(sub, key.GetHandle());
      }
      key.DeleteValue(L"TabLot");
      key.DeleteValue(L"InitAllTab");
      Tvx_InitToolBoxTabs(0);
      ApplyDispatchModes();
      Tvx_ApplyFileAndStretchModes();
      int count = 0;
      for (int i = 0; i < kTvxToolTabs; ++i) {
        CString sub;
        sub.Format(L"%s\\Tab%02d", static_cast<const TCHAR*>(userKey), i);
        CTvxRegKey tab;
        // Counts the tabs that have buttons. ReloadTabs shows that many tabs from Tab00 on, so the
        // filled ones have to follow each other without a gap.
        if (tab.Open(sub, 0) && tab.GetDword(L"BtnLot", 0) > 0) ++count;
      }
      key.SetDword(L"TabLot", static_cast<DWORD>(count));
      ReloadTabs();
      return;
    }
    case 32784: {
      auto custom = Tvx_Bind<PFN_dll_tvx_customProf>(L"TvxCst.arx", "dll_tvx_customProf", nullptr);
      if (custom && custom(m_hWnd)) ReloadTabs();
      return;
    }
    case 32785:
      SendAfterCancel(L"TVX_CONFIG\n");
      return;
    default:
      // Ids 33000 to 33016 become help indexes 0 to 16; OpenHelp checks the index against its own
      // limit.
      if (id >= 33000 && id <= 33016) OpenHelp(static_cast<int>(id - 33000));
      return;
  }
}
