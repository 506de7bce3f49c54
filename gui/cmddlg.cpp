// The command dialog bar: creation from its template, placement and outline beside the tool box,
// destruction, and the tile logic shared by the LISP functions and the tile clicks.
#include "cmddlg.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "gui_cmdtable.h"
#include "mfc/deferpos.h"
#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

// The tool-box unit: the display unit, doubled while the host shows large toolbar buttons (never
// in this host).
int U(int n) {
  return Tvx_DispUnit(n);
}

// Screen position of a dialog shown without a visible tool box, shared by the dialogs of all
// documents. (-1, -1) means not yet known: CreateFromTemplate then reads it from the settings, and
// LoadCmdDlg stores it again when such a dialog closes.
CPoint g_keptPos(-1, -1);

HWND AcadFrame() {
  CMDIFrameWnd* frame = acedGetAcadFrame();
  return frame ? frame->m_hWnd : nullptr;
}

CRect WindowRectOf(HWND h) {
  CRect r;
  ::GetWindowRect(h, &r);
  return r;
}

// A rectangle in screen coordinates converted to the client coordinates of `to`.
CRect ScreenToClientRect(HWND to, CRect r) {
  POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ::ScreenToClient(to, &pts[0]);
  ::ScreenToClient(to, &pts[1]);
  return CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
}

bool IsClass(HWND h, const wchar_t* name) {
  wchar_t buf[64] = L"";
  ::GetClassNameW(h, buf, 64);
  return std::wcscmp(buf, name) == 0;
}

bool IsRadio(HWND h) {
  if (!IsClass(h, L"Button")) return false;
  DWORD t = static_cast<DWORD>(::GetWindowLongPtrW(h, GWL_STYLE)) & 0x0F;
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

bool IsCheckBox(HWND h) {
  if (!IsClass(h, L"Button")) return false;
  DWORD t = static_cast<DWORD>(::GetWindowLongPtrW(h, GWL_STYLE)) & 0x0F;
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX;
}

bool IsGroupBox(HWND h) {
  return IsClass(h, L"Button") &&
         (static_cast<DWORD>(::GetWindowLongPtrW(h, GWL_STYLE)) & 0x0F) == BS_GROUPBOX;
}

bool StartsGroup(HWND h) {
  return (static_cast<DWORD>(::GetWindowLongPtrW(h, GWL_STYLE)) & WS_GROUP) != 0;
}

}  // namespace

// Scales a length given for 96 dpi to the screen's dpi, rounding halves away from zero. At 120
// dpi, 10 becomes 1250 hundredths, plus 50, over 100, which is 13; -10 gives -13. Without a usable
// dpi it assumes 96 and returns n itself.
int Tvx_DispUnit(int n) {
  HDC dc = ::GetDC(nullptr);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
  if (dc) ::ReleaseDC(nullptr, dc);
  if (dpi <= 0) dpi = 96;
  return (n * dpi * 100 / 96 + (n >= 0 ? 50 : -50)) / 100;
}

// Returns a reference, so a caller can change the kept position as well as read it.
CPoint& Tvx_CmdDlgKeptPos() {
  return g_keptPos;
}

int Tvx_MessageBox(const TCHAR* text, const TCHAR* caption, UINT type) {
  // Stands in when the caller passes no caption; the warning icon is added to whatever type is
  // given.
  CString gui = thunk_getTvxProductName() + L"2019";
  return ::MessageBoxW(AcadFrame(), text, caption ? caption : gui.GetString(), type | MB_ICONWARNING);
}

#ifndef TVX_GUI_TABBAR
CTvxCmdDlg* Tvx_CurCmdDlg() {
  return CMyWindow::Exists() ? CMyWindow::Get()->GetCurCmdDlg() : nullptr;
}

int Tvx_LoadCmdDlg(UINT templateId) {
  // Closing must not create the tool box, hence the Exists test before Get.
  if (!templateId) return CMyWindow::Exists() ? CMyWindow::Get()->LoadCmdDlg(0) : 0;
  CMyWindow* box = CMyWindow::Get();
  // CMyWindow::LoadCmdDlg closes the current document's dialog when one exists, even if it is
  // given a template. This test keeps a second load from closing the first dialog; it returns 0
  // instead.
  return box->FindCmdDlgIndex(nullptr) < 0 ? box->LoadCmdDlg(templateId) : 0;
}

// Only compares the pointer with the list and does not follow it, so it can be asked about a
// dialog that has already been deleted.
bool Tvx_CmdDlgAlive(const CTvxCmdDlg* dlg) {
  if (!CMyWindow::Exists()) return false;
  const auto& list = CMyWindow::Get()->m_dialogs;
  return std::find(list.begin(), list.end(), dlg) != list.end();
}

void Tvx_RemoveDocCmdDlg(AcApDocument* doc) {
  if (CMyWindow::Exists()) CMyWindow::Get()->RemoveDocDialog(doc);
}
#endif

// ---- CTvxCmdDlg ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTvxCmdDlg, CDialogBar)
ON_MESSAGE(kTvxMsgRelayout, &CTvxCmdDlg::OnRelayout)
ON_MESSAGE(DM_GETDEFID, &CTvxCmdDlg::OnGetDefId)
END_MESSAGE_MAP()

CTvxCmdDlg::CTvxCmdDlg(HWND focusWnd, CMyWindow* toolBox, int notDockedRight)
    : m_hFocusWnd(focusWnd), m_bNotDockedRight(notDockedRight), m_pToolBox(toolBox) {
  if (toolBox) m_nDockSide = toolBox->m_nDockSide;
  for (CPoint& p : m_outline) p = CPoint(0, 0);
}

// Deletes the control objects of each list from last to first and empties the list, so a second
// call finds nothing to delete.
void CTvxCmdDlg::DeleteControls() {
  auto drop = [](auto& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) delete *it;
    list.clear();
  };
  drop(m_edits);
  drop(m_combos);
  drop(m_lists);
  drop(m_trees);
  drop(m_pickButtons);
  drop(m_tiles);
  drop(m_spins);
  drop(m_lines);
  delete m_pArrowCombo;
  m_pArrowCombo = nullptr;
}

CTvxCmdDlg::~CTvxCmdDlg() {
  // This is the dialog's own copy of the outline region. The region given to SetWindowRgn belongs
  // to the system and is not deleted here.
  if (m_hRegion) ::DeleteObject(m_hRegion);
  m_hRegion = nullptr;
  FreePreview();
  m_strPreviewFile.Empty();
  m_font12.DeleteObject();
  m_font14.DeleteObject();
  if (m_hTooltip) ::DestroyWindow(m_hTooltip);
  if (m_hPicture) ::DeleteObject(m_hPicture);
  if (m_hTitleBitmap) ::DeleteObject(m_hTitleBitmap);
  DeleteControls();
  if (m_hWnd) DestroyWindow();
}

// Creates the window hidden from layout until its parts are known, then places it, centres its
// controls and shows it without activation. Returns 0 when the window cannot be created; the
// object then still belongs to the caller, who deletes it.
int CTvxCmdDlg::CreateFromTemplate(UINT templateId) {
  Tvx_RegisterCmdDlgTemplates();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  // The last tool-box button gives the command number, unless Tvx_GetCommandNumber reports a
  // positive one, which wins.
  m_nCmdNumber = m_pToolBox ? m_pToolBox->m_nLastButton : 0;
  Tvx_SetCfgCurInt(L"TvxText/Notify", 0);
  int number = Tvx_GetCommandNumber();
  if (number > 0) m_nCmdNumber = number;
  m_nTemplateId = templateId;
  HWND parent = m_hFocusWnd;
  bool toolBoxShown = m_pToolBox && ::IsWindowVisible(m_pToolBox->m_hWnd);
  // Inside a floating tool box the dialog is a child of the box and moves with it; otherwise its
  // parent is the window passed to the constructor.
  if (toolBoxShown && m_pToolBox->IsFloating()) parent = m_pToolBox->m_hWnd;
  if (!Create(CWnd::FromHandle(parent), templateId, 0x56000004, templateId)) return 0;
  SetWindowText(thunk_getTvxProductName() + L"ｺﾏﾝﾄﾞ");
  // Place mode 0 lies over the docked tool box, 1 lies inside the floating one, and 3 stands at
  // the kept position because no tool box is visible.
  m_nPlaceMode = m_pToolBox && m_pToolBox->IsFloating() ? 1 : 0;
  if (!toolBoxShown) {
    m_nPlaceMode = 3;
    if (g_keptPos == CPoint(-1, -1)) {
      CPoint defaults = m_pToolBox ? m_pToolBox->m_floatPos : CPoint(0, 0);
      g_keptPos.x = Tvx_GetCfgCmnInt(L"DlgPosX", defaults.x);
      g_keptPos.y = Tvx_GetCfgCmnInt(L"DlgPosY", defaults.y);
    }
  }
  // The hundreds digit picks the title bitmap: command 250 gives 6132. Numbers below 100 share
  // 6131 with 100 to 199.
  m_nTitleBitmapId = m_nCmdNumber < 100 ? 6131 : 6130 + m_nCmdNumber / 100;
  m_hTitleBitmap = ::LoadBitmapW(Tvx_GuiInstance(), MAKEINTRESOURCE(m_nTitleBitmapId));
  m_font12.CreateFont(Tvx_DispUnit(12), 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                      L"ＭＳ ゴシック");
  m_font14.CreateFont(Tvx_DispUnit(14), 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                      L"ＭＳ ゴシック");
  FindCancelAndTitle();
  // UpdatePlacement and CenterControls return at once while this is set. It is cleared only after
  // the cancel button and title are found, since centring depends on both; placement comes first
  // because centring reads the outline it computes.
  m_bInitialising = 0;
  UpdatePlacement();
  CenterControls();
  CreateControls();
  ShowWindow(SW_SHOWNOACTIVATE);
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
#ifdef TVX_GUI_TABBAR
  Tvx_CmdDlgCreatedOnTabBar(this);
#else
  Tvx_HookFloatingFrame(m_pToolBox);
  // FindCancelAndTitle gave the focus to the cancel button; this hands it back to the main frame.
  if (HWND frame = AcadFrame()) ::SetFocus(frame);
#endif
  return 1;
}

// Walks the child windows until both are found. The title is the first other control whose text is
// enclosed in square brackets with something between them, so "[]" does not count.
void CTvxCmdDlg::FindCancelAndTitle() {
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c && (!m_hCancel || !m_hTitle);
       c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (!m_hCancel && ::GetDlgCtrlID(c) == kTvxCancelId) {
      // Raising the button puts it first among its siblings, so the walk goes on from the top of
      // the list again. That ends, because the button is not looked for a second time.
      m_hCancel = c;
      ::SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
      ::SetFocus(c);
      continue;
    }
    if (!m_hTitle) {
      std::wstring text = tvx_window_text(c);
      if (text.size() > 2 && text.front() == L'[' && text.back() == L']') {
        m_hTitle = c;
        ::ShowWindow(c, SW_SHOW);
      }
    }
  }
}

// Unites the rectangles of the children in client coordinates and returns the leftmost edge.
// Hidden children count, empty ones do not. With no child to count the rectangle is empty and the
// result is 9999, which CenterControls tests for.
int CTvxCmdDlg::GetChildrenRect(CRect& out, bool skipCancel) const {
  out.SetRectEmpty();
  int left = 9999;
  bool any = false;
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (skipCancel && c == m_hCancel) continue;
    CRect r = ScreenToClientRect(m_hWnd, WindowRectOf(c));
    if (r.IsRectEmpty()) continue;
    out = any ? CRect(std::min(out.left, r.left), std::min(out.top, r.top), std::max(out.right, r.right),
                      std::max(out.bottom, r.bottom))
              : r;
    any = true;
    left = std::min(left, static_cast<int>(r.left));
  }
  return left;
}

// Computes the outline as a rectangular body with a tab on one side. Points 0 and 7 are the body's
// corners away from the tab, 1 and 6 those on the tab's side; 2 to 5 trace the tab, with 3 and 4
// on its outer edge. Point 8 repeats point 0 to close the figure. UpdatePlacement and
// CenterControls rely on this numbering.
void CTvxCmdDlg::CalcRegionPolygon(CPoint pts[9]) const {
  const int T = m_pToolBox ? U(m_pToolBox->m_nTabWidth) : U(24);
  const int H = m_pToolBox ? U(m_pToolBox->m_nCmdTabHeight) : U(120);
  int offset = 0;
  CRect A(0, 0, U(160), U(600));
  if (m_pToolBox) m_pToolBox->CalcPanelArea(offset, A);
  CRect C;
  GetChildrenRect(C, true);
  bool floating = m_nDockSide == 0;
  bool dockedRight = m_nDockSide == 2;
  // Without a visible tool box the panel area may be almost empty, so a height is made up: a tab
  // height of 120 and a width of 24 give 7 * (120 - 12) = 756.
  if (m_nPlaceMode == 3 && A.Height() < U(64)) A.bottom = A.top + 7 * (H - T / 2);
  if (!floating) A.top -= U(16);
  // The shell's "CmdTabWide" window setting is not kept by this host: the dialog keeps its width.
  const int B = std::max(static_cast<int>(A.Width()) - T, static_cast<int>(C.Width()) + U(24));
  // Stays at the maximum in place mode 3, so the limits below have no effect there; in the other
  // modes it is the panel height and keeps the tab inside it.
  int K = INT_MAX;
  int Y = 0;
  bool fits = false;
  if (m_nPlaceMode == 3) {
    if (A.Height() < (H - T / 2) + C.Height()) A.bottom = A.top + (H - T / 2) + C.Height();
  } else {
    K = A.Height();
    Y = m_pToolBox ? U(m_pToolBox->m_nCmdTabButtonTop) + m_pToolBox->m_nPanelOffset : 0;
    // The tab follows its button only if it would start at least 4 units above the bottom;
    // otherwise it is drawn from the top.
    fits = Y <= K - U(4);
  }
  const int R = fits ? Y : 0;
  int y[8];
  y[0] = y[1] = 0;
  y[2] = R;
  y[3] = R + T / 2;
  // With a tab of 24 by 120 starting at 100 in a panel 600 high, the outer edge runs from 112 to
  // 207 and the tab meets the body again at 219.
  y[4] = std::min(K, R + T / 2 - T - 1 + H);
  y[5] = std::min(K, y[4] + T / 2);
  y[6] = A.Height();
  y[7] = std::min(K, static_cast<int>(A.Height()));
  if (!fits) {
    y[3] = R;
    y[4] = H - 1 + R - T;
    y[5] = y[4] + T / 2;
  }
  int x[8];
  if (dockedRight || m_nPlaceMode == 3) {
    // In place mode 3 the tab's outer edge coincides with the body's, so nothing sticks out and
    // the outline is a plain rectangle.
    int tab = m_nPlaceMode == 3 ? B : B + T;
    x[0] = x[7] = 0;
    x[1] = x[2] = x[5] = x[6] = B;
    x[3] = x[4] = tab;
  } else {
    // Here the tab is on the left: the body is shifted right by the tab's width and the tab
    // reaches back to 0.
    x[0] = x[7] = B + T;
    x[1] = x[2] = x[5] = x[6] = T;
    x[3] = x[4] = 0;
  }
  for (int i = 0; i < 8; ++i) pts[i] = CPoint(x[i], y[i]);
  pts[8] = pts[0];
}

// Brings the window into line with the tool box: takes over its dock side, recomputes the outline,
// changes parent if the box was docked or floated, then moves the window and clips it to the
// outline. It can be called again after any change.
void CTvxCmdDlg::UpdatePlacement() {
  if (m_bInitialising || !m_hWnd) return;
#ifdef TVX_GUI_TABBAR
  PlaceOverDrawing();
  return;
#endif
  HWND frame = m_hFocusWnd;
  if (m_pToolBox) {
    m_nDockSide = m_pToolBox->m_nDockSide;
    m_bNotDockedRight = m_pToolBox->m_bNotDockedRight;
  }
  CalcRegionPolygon(m_outline);
  int offset = 0;
  CRect area;
  if (m_pToolBox) m_pToolBox->CalcPanelArea(offset, area);
  ::SetWindowRgn(m_hWnd, nullptr, FALSE);
  if (m_hRegion) ::DeleteObject(m_hRegion);
  m_hRegion = nullptr;
  HWND toolBox = m_pToolBox ? m_pToolBox->m_hWnd : nullptr;
  if (toolBox && ::IsWindowVisible(toolBox)) {
    // The box was docked while the dialog was elsewhere: the dialog moves to the frame. The branch
    // below is the reverse and puts it inside the floating box. A dialog in mode 3 beside a
    // floating box keeps its mode.
    if (m_nDockSide != 0 && m_nPlaceMode != 0) {
      m_nPlaceMode = 0;
      ::SetParent(m_hWnd, frame);
    } else if (m_nDockSide == 0 && m_nPlaceMode == 0) {
      m_nPlaceMode = 1;
      ::SetParent(m_hWnd, toolBox);
    }
  }
  // Points 0 and 3 lie on opposite outer edges whichever side the tab is on, so their distance is
  // the full width, tab included.
  const int minX = std::min(m_outline[0].x, m_outline[3].x);
  const int maxX = std::max(m_outline[0].x, m_outline[3].x);
  const int outlineWidth = maxX - minX;
  CRect rect;
  int height = 0;
  if (m_nPlaceMode == 0) {
    CRect tb = toolBox ? WindowRectOf(toolBox) : CRect(0, 0, 0, 0);
    int W = std::max(outlineWidth, static_cast<int>(tb.Width()));
    CRect screen = tb;
    if (m_nDockSide == 2) {
      // Docked right, the dialog keeps the box's right edge and grows to the left: a box from 1000
      // to 1160 and a width of 198 give a left edge of 962.
      screen.left = tb.right - W;
    } else {
      screen.left = tb.left + offset;
      screen.right = tb.left + W;
    }
    rect = ScreenToClientRect(frame, screen);
    height = rect.Height();
  } else if (m_nPlaceMode == 1) {
    CRect client;
    ::GetClientRect(toolBox, &client);
    rect = CRect(minX, 0, minX + outlineWidth, client.Height());
    height = client.Height();
  } else {
    // A negative coordinate counts as no position, and the dialog starts at the top left corner of
    // the drawing area.
    if (g_keptPos.x < 0 || g_keptPos.y < 0) {
      HWND mdi = ::FindWindowExW(tvx_host_windows().appFrame, nullptr, L"MDIClient", nullptr);
      if (!mdi) mdi = tvx_host_windows().mdiClient;
      CRect r = WindowRectOf(mdi);
      g_keptPos = CPoint(r.left, r.top);
    }
    CRect all;
    GetChildrenRect(all, false);
    height = 30 + all.Height();
    rect = ScreenToClientRect(
        frame, CRect(g_keptPos.x, g_keptPos.y, g_keptPos.x + outlineWidth, g_keptPos.y + height));
  }
  // The outline was computed before the final height was known, so its bottom edge is moved to the
  // height chosen above.
  m_outline[6].y = m_outline[7].y = m_outline[0].y + height;
  HRGN region = nullptr;
  if (m_nPlaceMode != 3) {
    // Eight points suffice because the polygon is closed by the call itself.
    region = ::CreatePolygonRgn(m_outline, 8, WINDING);
    if (region) {
      // SetWindowRgn takes over the region it is given, so a copy is kept for the dialog's own
      // use.
      m_hRegion = ::CreateRectRgn(0, 0, 0, 0);
      if (m_hRegion && ::CombineRgn(m_hRegion, region, nullptr, RGN_COPY) == ERROR) {
        ::DeleteObject(m_hRegion);
        m_hRegion = nullptr;
      }
    }
  }
  if (m_nPlaceMode == 0) {
    ::SetWindowPos(m_hWnd, HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
  } else if (m_nPlaceMode == 1) {
    m_rcPlace = CRect(minX, m_outline[0].y, maxX, height);
    ::SetWindowPos(m_hWnd, HWND_TOP, m_rcPlace.left, m_rcPlace.top, m_rcPlace.Width(), m_rcPlace.Height(),
                   SWP_NOACTIVATE);
  } else {
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (region) {
    // Ownership passes to the system only on success; after a failure the region must be deleted
    // here.
    if (!::SetWindowRgn(m_hWnd, region, TRUE)) ::DeleteObject(region);
  }
}

// Shifts all controls by one common distance, so their arrangement is kept while the group is
// centred in the body and set below the top edge.
void CTvxCmdDlg::CenterControls() {
  if (m_bInitialising || !m_hWnd) return;
  CRect C;
  if (GetChildrenRect(C, true) == 9999) return;
  int body = std::abs(m_outline[1].x - m_outline[0].x);
  // A body of 136 with controls 100 wide starting at 10 gives (136 - 100) / 2 - 10 = 8. With a tab
  // of 24 on the left the next line makes it 32, since the body then starts at 24.
  int dx = (body - C.Width()) / 2 - C.left;
  if (m_nDockSide != 2 && m_nPlaceMode != 3) dx += m_outline[1].x;
  int dy;
  if (m_hTitle && ::IsWindowVisible(m_hTitle)) {
    CRect t = ScreenToClientRect(m_hWnd, WindowRectOf(m_hTitle));
    // The first pass puts the title's bottom at 32 units and hides it, so later passes take the
    // other branch, which puts the topmost control at 22. The hidden title still counts in C, so a
    // topmost title 10 units high ends in the same place either way.
    dy = Tvx_DispUnit(32) - t.bottom;
    ::ShowWindow(m_hTitle, SW_HIDE);
  } else {
    dy = Tvx_DispUnit(32) - Tvx_DispUnit(10) - C.top;
  }
  std::vector<HWND> children;
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  auto moved = [&](HWND c) {
    CRect r = ScreenToClientRect(m_hWnd, WindowRectOf(c));
    return CPoint(r.left + dx, r.top + dy);
  };
  // 35 is only a starting size; the batch grows as needed and its handle may change, so each
  // call's result replaces it. After a null result the batch is lost and must not be ended.
  if (HDWP batch = BeginDeferWindowPos(35)) {
    for (HWND c : children) {
      CPoint p = moved(c);
      batch = DeferWindowPos(batch, c, nullptr, p.x, p.y, 0, 0, flags);
      if (!batch) break;
    }
    if (batch) EndDeferWindowPos(batch);
    return;
  }
  for (HWND c : children) {
    if (c == m_hCancel) continue;
    CPoint p = moved(c);
    ::SetWindowPos(c, nullptr, p.x, p.y, 0, 0, flags);
  }
}

// Placement has to come first, because centring uses the new outline.
LRESULT CTvxCmdDlg::OnRelayout(WPARAM, LPARAM) {
  UpdatePlacement();
  CenterControls();
  return 0;
}

// Sets one tile as a click would, which for a radio button also means clearing the rest of its
// group, because BM_SETCHECK changes only the button it is sent to. Returns 1 even if the tile
// does not exist.
int CTvxCmdDlg::SetTileState(int tile, int value) {
  HWND ctl = ::GetDlgItem(m_hWnd, kTvxTileBase + tile);
  if (!ctl) return 1;
  if (IsCheckBox(ctl)) {
    ::SendMessageW(ctl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    return 1;
  }
  // The self-drawn tiles whose state was set here, collected so that their areas are repainted at
  // the end.
  std::vector<CDlgRBtn*> noted;
  auto uncheck = [&](HWND h) {
    if (IsRadio(h) && ::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      ::SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
      if (CDlgRBtn* t = FindSelfDrawnTile(h)) noted.push_back(t);
    }
  };
  if (value == 1) {
    // A button that starts a group has no earlier members, so the backward search is skipped.
    if (!StartsGroup(ctl)) {
      for (HWND h = ::GetWindow(ctl, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV)) {
        // Unchecked before the test, so the button that starts the group is included. With A, B, C
        // in one group and D starting the next, setting C clears A and B, and the forward search
        // stops at D.
        uncheck(h);
        if (StartsGroup(h)) break;
      }
    }
    for (HWND h = ::GetWindow(ctl, GW_HWNDNEXT); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
      if (StartsGroup(h) || IsGroupBox(h)) break;
      uncheck(h);
    }
  }
  ::SendMessageW(ctl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  // Becomes -1 when the control is not one of the self-drawn tiles.
  m_nCurTile = SelfDrawnTileIndex(ctl);
  if (CDlgRBtn* t = FindSelfDrawnTile(ctl)) noted.push_back(t);
  for (CDlgRBtn* t : noted)
    if (t->m_bShown) {
      CRect r = ScreenToClientRect(m_hWnd, WindowRectOf(t->m_hWnd));
      ::InvalidateRect(m_hWnd, &r, FALSE);
    }
  return 1;
}

CDlgRBtn* CTvxCmdDlg::FindSelfDrawnTile(HWND h) const {
  for (CDlgRBtn* t : m_tiles)
    if (t->m_hWnd == h) return t;
  return nullptr;
}

int CTvxCmdDlg::SelfDrawnTileIndex(HWND h) const {
  for (std::size_t i = 0; i < m_tiles.size(); ++i)
    if (m_tiles[i]->m_hWnd == h) return static_cast<int>(i);
  return -1;
}

// The spin stays owned by m_spins; null means that the control has none.
CDlgSBtn* CTvxCmdDlg::FindSpinForBuddy(HWND buddy) const {
  for (CDlgSBtn* s : m_spins)
    if (s->m_hBuddy == buddy) return s;
  return nullptr;
}

CDlgLine* CTvxCmdDlg::FindLineCombo(HWND h) const {
  for (CDlgLine* l : m_lines)
    if (l->m_hWnd == h) return l;
  return nullptr;
}

// ---- The tool box's command-dialog operations ----------------------------------------------

namespace {
// The single tool box, made by Get or Construct and deleted only by Destroy.
CMyWindow* g_toolBox = nullptr;
WNDPROC g_oldFloatProc = nullptr;

// The dialogs' window objects live in this module: they go before the module does.
struct ToolBoxOwner {
  ~ToolBoxOwner() { CMyWindow::Destroy(); }
} g_toolBoxOwner;

// Answers the keep-focus message with 1 and passes everything else to the frame's former
// procedure, or to the default one once Destroy has cleared it.
LRESULT CALLBACK Tvx_FloatFrameProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == kTvxMsgKeepFocus) return 1;
  return g_oldFloatProc ? ::CallWindowProcW(g_oldFloatProc, h, msg, w, l) : ::DefWindowProcW(h, msg, w, l);
}
}  // namespace

void Tvx_HookFloatingFrame(CMyWindow* toolBox) {
  if (!toolBox || !toolBox->IsFloating()) return;
  HWND parent = ::GetParent(toolBox->m_hWnd);
  // The frame is the parent of the box's parent, the same nesting that Place builds.
  HWND frame = parent ? ::GetParent(parent) : nullptr;
  if (!frame) return;
  auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(frame, GWLP_WNDPROC));
  // Hooking twice would store this procedure as its own predecessor, and each message would then
  // call itself without end.
  if (current == &Tvx_FloatFrameProc) return;
  g_oldFloatProc = current;
  ::SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Tvx_FloatFrameProc));
}

bool CMyWindow::Exists() {
  return g_toolBox != nullptr;
}

// Creates the box on first use, with its window and command panel, as a child of the main frame.
// Use Exists first where a box must not come into being.
CMyWindow* CMyWindow::Get() {
  if (g_toolBox) return g_toolBox;
  auto* box = new CMyWindow();
  box->m_hAcadFrame = AcadFrame();
  CRect client;
  ::GetClientRect(box->m_hAcadFrame, &client);
  box->CWnd::Create(nullptr, L"TvxToolBox", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
              CRect(0, 0, U(160), client.Height()), CWnd::FromHandle(box->m_hAcadFrame), 0xE830);
  box->m_cmdPanel.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, U(160), client.Height()), box,
                         0xE838);
  g_toolBox = box;
  return box;
}

// Makes only the object, without a window, and replaces any earlier box together with its dialogs.
// Returns null when memory runs out, leaving no box.
CMyWindow* CMyWindow::Construct(CLoadApp* app) {
  Destroy();
  auto* box = new (std::nothrow) CMyWindow();
  if (!box) return nullptr;
  box->m_bToolBox = true;
  box->m_pApp = app;
  box->m_hAcadFrame = AcadFrame();
  g_toolBox = box;
  return box;
}

void CMyWindow::Destroy() {
  if (!g_toolBox) return;
  // The dialogs go first: they hold a pointer to the box, and their windows may be children of its
  // window.
  for (auto it = g_toolBox->m_dialogs.rbegin(); it != g_toolBox->m_dialogs.rend(); ++it) delete *it;
  g_toolBox->m_dialogs.clear();
  if (g_toolBox->m_cmdPanel.GetSafeHwnd()) g_toolBox->m_cmdPanel.DestroyWindow();
  // A floating dock bar leaves its floating frame (its parent's parent) behind.
  HWND dockFrame = nullptr;
  if (g_toolBox->m_bToolBox && g_toolBox->GetSafeHwnd() && g_toolBox->CAdUiDockControlBar::IsFloating()) {
    // The frame has to be found while the box still has a window, since its parents cannot be
    // asked for afterwards.
    HWND inner = ::GetParent(g_toolBox->m_hWnd);
    dockFrame = inner ? ::GetParent(inner) : nullptr;
  }
  if (g_toolBox->GetSafeHwnd()) g_toolBox->DestroyWindow();
  // The frame may already have gone with the box, so it is checked again; the main frame is
  // excluded.
  if (dockFrame && dockFrame != g_toolBox->m_hAcadFrame && ::IsWindow(dockFrame)) ::DestroyWindow(dockFrame);
  if (g_toolBox->m_hFloatFrame) ::DestroyWindow(g_toolBox->m_hFloatFrame);
  delete g_toolBox;
  g_toolBox = nullptr;
  g_oldFloatProc = nullptr;
}

// Dock side 0 floats the box, 2 docks it right and any other value docks it left.
void CMyWindow::Place() {
  CRect client;
  ::GetClientRect(m_hAcadFrame, &client);
  const int width = U(160);
  if (m_nDockSide == 0) {
    // Created once at the stored position. Docking only hides it, so a box floated again reuses
    // the same frame.
    if (!m_hFloatFrame) {
      m_hFloatFrame =
          ::CreateWindowExW(WS_EX_TOOLWINDOW, L"#32770", L"TvxToolBox", WS_POPUP | WS_CAPTION, m_floatPos.x,
                            m_floatPos.y, width + 8, U(600), m_hAcadFrame, nullptr, nullptr, nullptr);
      ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, U(600), m_hFloatFrame, nullptr,
                        nullptr, nullptr);
    }
    ::SetParent(m_hWnd, ::GetWindow(m_hFloatFrame, GW_CHILD));
    ::ShowWindow(m_hFloatFrame, SW_SHOWNOACTIVATE);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, U(600), SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  ::SetParent(m_hWnd, m_hAcadFrame);
  if (m_hFloatFrame) ::ShowWindow(m_hFloatFrame, SW_HIDE);
  // In a frame 1280 wide with a box of 160, the right side starts at 1120.
  int x = m_nDockSide == 2 ? client.right - width : 0;
  ::SetWindowPos(m_hWnd, nullptr, x, 0, width, client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMyWindow::SetDockSide(int side) {
  m_nDockSide = side;
  m_bNotDockedRight = side != 2;
  // The box must move before the dialogs lay themselves out, because they read its window
  // rectangle. The messages are sent, not posted, so the layout is done on return.
  Place();
  for (CTvxCmdDlg* d : m_dialogs) ::SendMessageW(d->m_hWnd, kTvxMsgRelayout, 0, 0);
}

// A null document stands for the current one. Returns -1 when there is no document or it has no
// dialog.
int CMyWindow::FindCmdDlgIndex(AcApDocument* doc) const {
  if (m_dialogs.empty()) return -1;
  if (!doc) doc = acDocManager->curDocument();
  if (!doc) return -1;
  for (std::size_t i = 0; i < m_dialogs.size(); ++i)
    if (m_dialogs[i]->m_pDoc == doc) return static_cast<int>(i);
  return -1;
}

CTvxCmdDlg* CMyWindow::GetCurCmdDlg() const {
  int i = FindCmdDlgIndex(nullptr);
  return i < 0 ? nullptr : m_dialogs[static_cast<std::size_t>(i)];
}

// Opens a dialog for the current document, or closes the one it has. Opening needs a template and
// no existing dialog; in every other case an existing dialog is closed, even if a template is
// given. Returns 1 when something was opened or closed.
int CMyWindow::LoadCmdDlg(UINT templateId) {
  int index = FindCmdDlgIndex(nullptr);
  if (templateId && index < 0) {
    auto* dlg = new (std::nothrow) CTvxCmdDlg(m_hAcadFrame, this, m_bNotDockedRight);
    if (!dlg) {
      Tvx_MessageBox(L"[Err 502]\n コマンドタブの初期化に失敗しました.", nullptr, MB_OK);
      return 0;
    }
    dlg->m_nDockSide = m_nDockSide;
    dlg->m_pCmdPanel = &m_cmdPanel;
    dlg->m_crColor = m_crCmdTab;
    dlg->m_bHasColor = true;
    // Set only while the dialog is being built, and cleared on both ways out.
    m_bCreating = true;
    if (dlg->CreateFromTemplate(templateId)) {
      // The dialog is tied to its document and listed only after it was created, so searches do
      // not find a half-built one, and a failed one can simply be deleted.
      dlg->m_pDoc = acDocManager->curDocument();
      m_dialogs.push_back(dlg);
      m_bPanelReplaced = true;
      m_cmdPanel.ShowWindow(SW_HIDE);
      m_bCreating = false;
      return 1;
    }
    Tvx_MessageBox(L"[Err 501]\n コマンドタブの初期化に失敗しました.", nullptr, MB_OK);
    delete dlg;
    m_bCreating = false;
    return 0;
  }
  if (index < 0) return 0;
  CTvxCmdDlg* dlg = m_dialogs[static_cast<std::size_t>(index)];
  if (dlg->m_nPlaceMode == 3) {
    // Read before the dialog is deleted. The position serves the next dialog at once and, through
    // the settings, later sessions.
    CRect r = WindowRectOf(dlg->m_hWnd);
    g_keptPos = CPoint(r.left, r.top);
    Tvx_SetCfgCmnInt(L"DlgPosX", g_keptPos.x);
    Tvx_SetCfgCmnInt(L"DlgPosY", g_keptPos.y);
  }
  delete dlg;
  m_dialogs.erase(m_dialogs.begin() + index);
  m_nLastButton = 0;
  // The bar was brought up just for a dialog, so it is hidden again with the last one, not while
  // another document still has its own.
  if (m_bBarShownForDlg && m_dialogs.empty()) {
    m_bBarShownForDlg = false;
    ShowWindow(SW_HIDE);
  }
  if (::IsWindowVisible(m_hAcadFrame) && ::GetFocus() != m_hAcadFrame) ::SetFocus(m_hAcadFrame);
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
  m_pDialogDoc = nullptr;
  m_bPanelReplaced = false;
  m_cmdPanel.ShowWindow(SW_SHOW);
  m_cmdPanel.PostMessage(kTvxMsgCmdTabSync, 0, 0);
  return 1;
}

// Shows the current document's dialog and hides the others, or hides them all and brings the panel
// back. Returns false only when asked to show with no valid index.
bool CMyWindow::ShowCmdDlg(bool show, int index) {
  m_pDialogDoc = nullptr;
  bool result = false;
  if (show) {
    if (index == -1) index = FindCmdDlgIndex(nullptr);
    // The index only decides whether to go on; which dialog appears is settled by the document. If
    // the current one has none, all are hidden, the panel is left as it is and the result is still
    // true.
    if (index >= 0 && index < static_cast<int>(m_dialogs.size())) {
      AcApDocument* cur = acDocManager->curDocument();
      bool shown = false;
      for (CTvxCmdDlg* d : m_dialogs) {
        if (d->m_pDoc == cur) {
          ::SetWindowPos(d->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
          shown = true;
        } else {
          d->ShowWindow(SW_HIDE);
        }
      }
      if (shown) {
        m_cmdPanel.ShowWindow(SW_HIDE);
        m_pDialogDoc = cur;
      }
      result = true;
    }
  } else {
    for (CTvxCmdDlg* d : m_dialogs) d->ShowWindow(SW_HIDE);
    if (!m_cmdPanel.IsWindowVisible()) m_cmdPanel.ShowWindow(SW_SHOW);
    result = true;
  }
  m_cmdPanel.PostMessage(kTvxMsgCmdTabSync, 0, 0);
  return result;
}
