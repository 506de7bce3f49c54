// The pop-up palette beside the tab bar and the list layout of a panel.
#include <functional>

#include "cmddlg.h"
#include "gui_app.h"
#include "gui_helpers.h"
#include "schint.h"
#include "tabbar.h"
#include "tabbar_frame.h"
#include "toolbox_images.h"
#include "toolcmd.h"
#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

// The tab bar draws its button images at their own size.
int Unscaled(int n) {
  return n;
}

bool FrameMinimised() {
  HWND frame = adsw_acadMainWnd();
  return frame && ::IsIconic(frame);
}

// Compute measures this text and Draw paints it, so both must take the same field or the columns
// stop fitting.
CString Tooltip(const CString& def) {
  return Tvx_ButtonField(def, 2);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CPaletteList.

void CPaletteList::Reset() {
  // The list is invalid from here until Compute ends, and HitTest finds nothing meanwhile. The
  // column count is clamped to 1..kMaxColumns because it bounds the indexes into m_widths and m_x.
  m_bValid = false;
  m_nColumns = m_pPanel && m_pPanel->m_nColumns > 1 ? m_pPanel->m_nColumns : 1;
  if (m_nColumns > kMaxColumns) m_nColumns = kMaxColumns;
  m_nRows = 0;
  for (int& w : m_widths) w = 0;
  for (int& x : m_x) x = 0;
  for (int& y : m_y) y = 0;
  m_nWidth = m_nHeight = 0;
}

// Lays the buttons out in the palette's client coordinates. The row and column counting has to
// stay in step with WalkCells, which repeats it for drawing and hit tests.
void CPaletteList::Compute(CDC* dc, CFont* font) {
  Reset();
  // The large-button setting is asked once for the whole layout (it is a call through the host's
  // automation objects), not once per cell.
  const int large = Tvx_IsLargeToolbarButtons() ? 2 : 1;
  auto s = [large](int n) { return Tvx_TabD(n) * large; };
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  // Rows: a separator ends a row that has items (the next row s(26) lower); a separator at the start
  // of a row moves that row down s(2) and the next one starts s(4) below it; after the column
  // count's button the next row starts s(20) lower.
  int lastRow = -1;
  bool overflow = false;
  const CToolCmdRecord& rec = m_pPanel->m_record;
  int row = 0, column = 0, y = s(8);
  m_y[0] = y;
  for (int i = 0; i < rec.GetCount(); ++i) {
    CString def = rec.GetDefinition(i);
    if (Tvx_IsSeparatorDef(def)) {
      // At scale 1 with two columns, the definitions A, B, C, separator, D put A and B at y 8, C
      // at 28 and D at 54. A separator after a full row finds column 0 and adds 6 to the 20
      // already added, so that gap is 26 as well.
      if (column > 0) {
        y += s(26);
        ++row;
        column = 0;
      } else {
        y += s(2);
        y += s(4);
      }
      // row can equal kMaxRows once the last permitted row is full, and Draw reads that entry for
      // a separator there, so m_y needs kMaxRows + 1 entries.
      if (row <= kMaxRows) m_y[row] = y;
      continue;
    }
    // Buttons past the last permitted row are left out, and WalkCells stops at the same place. The
    // layout of the others is still finished and marked valid.
    if (row >= kMaxRows) {
      overflow = true;
      break;
    }
    if (column == 0) m_y[row] = y;
    // Remembers the last row that holds a button, so a trailing separator or a full last row adds
    // no empty row to the height.
    lastRow = row;
    CSize text = dc->GetTextExtent(Tooltip(def));
    // Draw starts the text 20 units into the cell, after the image; the other 8 units are space
    // behind it.
    int width = text.cx + s(28);
    if (width > m_widths[column]) m_widths[column] = width;
    if (++column >= m_nColumns) {
      column = 0;
      ++row;
      y += s(20);
      if (row <= kMaxRows) m_y[row] = y;
    }
  }
  if (old) dc->SelectObject(old);
  if (overflow) {
    int tab = m_pPanel->m_record.m_nTab;
    CMyTab* bar = Tvx_App().m_pTabBar;
    CString caption = bar ? bar->m_captions[tab] : CString();
    acutPrintf(L"\n<%s> ｶｽﾀﾏｲｽﾞによりﾎﾞﾀﾝが%d行を超えました.", static_cast<const TCHAR*>(caption), kMaxRows);
  }
  m_nRows = lastRow + 1;
  int x = s(8);
  int used = 0;
  for (int c = 0; c < m_nColumns; ++c) {
    m_x[c] = x;
    // Empty columns on the right do not widen the palette. At scale 1, widths 60, 50 and 0 give x
    // positions 8, 72 and 126; the last used column is 1, so the palette is 72 + 50 + 8 = 130
    // wide.
    if (m_widths[c] > 0) used = c;
    x += m_widths[c] + Tvx_TabD(4);
  }
  m_nWidth = m_x[used] + m_widths[used] + s(8);
  m_nHeight = (m_nRows > 0 ? m_y[m_nRows - 1] : s(8)) + s(24);
  m_bValid = true;
}

// Calls fn with definition index, row, column and a separator flag until fn returns false. A
// separator is reported before the position moves on, so a column above 0 tells the callback that
// it closes a started row, and column 0 that it stands before a new one.
void CPaletteList::WalkCells(const std::function<bool(int, int, int, bool)>& fn) const {
  const CToolCmdRecord& rec = m_pPanel->m_record;
  int row = 0, column = 0;
  for (int i = 0; i < rec.GetCount(); ++i) {
    // Separators are told by their second field here (the list's own rule).
    if (Tvx_ButtonField(rec.GetDefinition(i), 1) == L"_SEP_") {
      if (!fn(i, row, column, true)) return;
      if (column > 0) {
        ++row;
        column = 0;
      }
      continue;
    }
    if (row >= kMaxRows || !fn(i, row, column, false)) return;
    if (++column >= m_nColumns) {
      column = 0;
      ++row;
    }
  }
}

CRect CPaletteList::Cell(int row, int column) const {
  return CRect(m_x[column], m_y[row], m_x[column] + m_widths[column], m_y[row] + Tvx_TabS(16));
}

// Returns the definition index, in which separators count too, or -1. The gaps between rows and
// columns belong to no cell, so they give -1 as well.
int CPaletteList::HitTest(CPoint pt) const {
  if (!m_pPanel || !m_bValid) return -1;
  TvxLargeButtonsPass largeButtons;  // every cell asks
  int found = -1;
  WalkCells([&](int i, int row, int column, bool separator) {
    if (!separator && Cell(row, column).PtInRect(pt)) found = i;
    return found < 0;
  });
  return found;
}

void CPaletteList::Draw(CDC* dc, CFont* font, const CRect& client, int side, int hover, int tabUnit) {
  if (!m_pPanel) return;
  TvxLargeButtonsPass largeButtons;  // every cell and line asks
  CResBit* images = m_pPanel->m_pImages;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap bitmap;
  // Made from dc and not from mem: a new memory DC holds a monochrome bitmap, and so would its
  // compatible one.
  bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  const CToolCmdRecord& rec = m_pPanel->m_record;
  mem.FillSolidRect(client, rec.m_outer);
  CPen white(PS_SOLID, 1, RGB(255, 255, 255)), black(PS_SOLID, 1, RGB(0, 0, 0)),
      shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)), outer(PS_SOLID, 1, rec.m_outer);
  // A 3D border, open on the edge that faces the tab bar.
  CPen* oldPen = mem.SelectObject(&white);
  // The side numbers are those of Tvx_PalettePlace. With 0 and 3 the palette hangs below the bar
  // and its top edge stays open; 1 opens the left edge, 2 the right, 4 the bottom.
  if (side != 0 && side != 3) {
    mem.MoveTo(0, 0);
    mem.LineTo(client.right, 0);
  }
  if (side != 1) {
    mem.MoveTo(0, 0);
    mem.LineTo(0, client.bottom);
  }
  mem.SelectObject(&black);
  if (side != 2) {
    mem.MoveTo(client.right - 1, 0);
    mem.LineTo(client.right - 1, client.bottom);
  }
  if (side == 4) {
    // The palette starts at the current tab's left end, and that tab is about two units long.
    // Starting the line at two units leaves the opening exactly where the tab joins.
    if (tabUnit > Tvx_TabS(8)) {
      mem.SelectObject(&shadow);
      mem.MoveTo(2 * tabUnit, client.bottom - 1);
      mem.LineTo(client.right, client.bottom - 1);
    }
  } else {
    mem.MoveTo(0, client.bottom - 1);
    mem.LineTo(client.right, client.bottom - 1);
  }
  // Without a font just the outer colour and the border are painted. OnPaint asks for that when
  // the panel's own buttons fill the palette.
  if (font) {
    CRect inner = client;
    inner.DeflateRect(Tvx_TabS(4), Tvx_TabS(4));
    // "PaletteOff": on a palette display the inner area is plain light grey.
    bool grey = Tvx_App().m_nPaletteOff && Tvx_ColorTable().GetPaletteFlag();
    mem.FillSolidRect(inner, grey ? RGB(192, 192, 192) : rec.m_inner);
    CFont* oldFont = mem.SelectObject(font);
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(RGB(0, 0, 0));
    WalkCells([&](int i, int row, int column, bool separator) {
      if (separator) {
        // A separator that closes a started row is drawn under that row, 3 units below its 16-unit
        // cells. Otherwise row is the one that follows, already moved down by Compute, and the
        // line goes above it.
        int y = column > 0 ? m_y[row] + Tvx_TabS(19) : m_y[row] - Tvx_TabS(5);
        mem.SelectObject(&black);
        mem.MoveTo(Tvx_TabS(4), y);
        mem.LineTo(client.right - Tvx_TabS(4), y);
        mem.SelectObject(&outer);
        mem.MoveTo(Tvx_TabS(4), y + 1);
        mem.LineTo(client.right - Tvx_TabS(4), y + 1);
        return true;
      }
      CRect cell = Cell(row, column);
      // The button's image, unscaled; a framed square where it has none.
      if (images && images->HasImage(i))
        images->Draw(mem.m_hDC, i, cell.left, cell.top, Unscaled, false);
      else
        mem.Draw3dRect(CRect(cell.left, cell.top, cell.left + 16, cell.top + 16), RGB(255, 255, 255), RGB(0, 0, 0));
      CString name = Tooltip(rec.GetDefinition(i));
      CRect text(cell.left + Tvx_TabS(20), cell.top, cell.right, cell.bottom);
      mem.DrawText(name, text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
      // The hovered item is underlined and its text drawn a second time one pixel to the right,
      // which makes it look bold.
      if (i == hover) {
        mem.SelectObject(&black);
        mem.MoveTo(text.left, cell.top + Tvx_TabS(17));
        mem.LineTo(text.left + mem.GetTextExtent(name).cx, cell.top + Tvx_TabS(17));
        text.OffsetRect(1, 0);
        mem.DrawText(name, text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
      }
      return true;
    });
    mem.SelectObject(oldFont);
  }
  mem.SelectObject(oldPen);
  dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap is destroyed before mem, so it has to be out of the DC by then, but not before the
  // copy above.
  mem.SelectObject(oldBitmap);
}

// ---------------------------------------------------------------------------------------------
// CToolBase.

BEGIN_MESSAGE_MAP(CToolBase, CDialog)
ON_MESSAGE(kTvxMsgLayout, &CToolBase::OnLayout)
END_MESSAGE_MAP()

BOOL CToolBase::Create() {
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  HWND frame = adsw_acadMainWnd();
  TvxLargeButtonsPass largeButtons;
  CRect rc(Tvx_TabS(100), Tvx_TabS(100), Tvx_TabS(100) + Tvx_TabS(80), Tvx_TabS(100) + Tvx_TabS(80));
  // SS_NOTIFY is needed for the mouse handlers: without it a STATIC window lets mouse messages
  // pass to what lies beneath.
  if (!CreateEx(0, L"STATIC", L"TvxPopupText", WS_POPUP | WS_VISIBLE | SS_NOTIFY, rc.left, rc.top, rc.Width(),
                rc.Height(), frame, nullptr))
    return FALSE;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, Tvx_TabS(400), Tvx_TabS(400),
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  ::SetParent(m_hWnd, ::GetDesktopWindow());
  SetWindowTextW(L"TvxToolBase");
  return TRUE;
}

bool CToolBase::ListStyle() const {
  return m_pOwner && m_pOwner->m_nTabStyle == 1;
}

// Hiding clears m_pPanel, which turns the layout, paint and mouse handlers into no-ops. Showing
// sends the layout message synchronously, so the palette is in place on return; a tab whose panel
// has no window leaves m_pPanel unchanged.
void CToolBase::ShowPanel(bool show, int tab) {
  Tvx_ShowHint(nullptr, 0);
  if (!show) {
    ShowWindow(SW_HIDE);
    m_pPanel = nullptr;
    return;
  }
  CTBHandler* handler = Tvx_App().m_pHandler;
  for (int i = 0; i < kTvxToolTabs; ++i) {
    CToolCmd* panel = m_pOwner->m_pPanels[i];
    if (!panel || !panel->GetSafeHwnd()) continue;
    if (i == tab) {
      m_pPanel = panel;
      panel->SetColumns(m_pOwner->m_nColumns);
      SendMessage(kTvxMsgLayout, 0, 0);
    } else {
      panel->ShowWindow(SW_HIDE);
      if (handler && ::GetParent(panel->m_hWnd) != handler->m_hWnd) ::SetParent(panel->m_hWnd, handler->m_hWnd);
    }
  }
}

// Reads the side from the style of the window two levels above the tab bar. While the host is
// minimised, or when no tested bit is set, the side passed in is kept.
int CToolBase::GetSide(int current) const {
  if (FrameMinimised()) return current;
  HWND container = m_pOwner ? ::GetParent(m_pOwner->m_hWnd) : nullptr;
  HWND parent = container ? ::GetParent(container) : nullptr;
  if (!parent) return current;
  LONG_PTR style = ::GetWindowLongPtrW(parent, GWL_STYLE);
  if (style & WS_POPUP) return 0;
  if (style & 0x1000) return 1;
  if (style & 0x4000) return 2;
  if (style & 0x2000) return 3;
  if (style & 0x8000) return 4;
  return current;
}

LRESULT CToolBase::OnLayout(WPARAM, LPARAM) {
  if (!m_pPanel) return 0;
  m_nSide = GetSide(m_nSide);
  CRect t, c;
  m_pOwner->GetWindowRect(&t);
  m_pOwner->GetClientRect(&c);
  CSize extent = m_pPanel->GetButtonExtent();
  bool list = ListStyle();
  CSize listSize;
  if (list && m_pPanel->m_pList) {
    if (!m_pPanel->m_pList->m_bValid) {
      CClientDC dc(this);
      m_pPanel->m_pList->Compute(&dc, &m_pOwner->m_fontH);
    }
    listSize = CSize(m_pPanel->m_pList->m_nWidth, m_pPanel->m_pList->m_nHeight);
  }
  CRect place = Tvx_PalettePlace(m_pOwner->m_nDockSide, t, c, extent, m_pOwner->m_nTabLot, m_pOwner->m_nCurTab,
                                 list, listSize);
  ::SetWindowPos(m_hWnd, HWND_TOP, place.left, place.top, place.Width(), place.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // The old index belongs to the previous panel or layout.
  m_nHover = -1;
  ::SetParent(m_pPanel->m_hWnd, m_hWnd);
  ::SetWindowPos(m_pPanel->m_hWnd, nullptr, Tvx_TabD(4), Tvx_TabD(4), extent.cx, extent.cy,
                 SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
  // In list style the palette draws the items itself. The panel window is hidden and handed back
  // to the handler window, and OnLButtonUp relies on it being invisible.
  if (list) {
    CTBHandler* handler = Tvx_App().m_pHandler;
    m_pPanel->ShowWindow(SW_HIDE);
    if (handler) ::SetParent(m_pPanel->m_hWnd, handler->m_hWnd);
  }
  Invalidate();
  return 1;
}

void CToolBase::OnPaint() {
  // Constructed ahead of the early return because it validates the window; otherwise WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  int unit = m_pOwner ? Tvx_TabUnit(m_pOwner->BarLength(), m_pOwner->m_nTabLot) : 0;
  if (!m_pPanel || !m_pPanel->m_pList) return;
  if (ListStyle()) {
    if (!m_pPanel->m_pList->m_bValid) m_pPanel->m_pList->Compute(&dc, &m_pOwner->m_fontH);
    m_pPanel->m_pList->Draw(&dc, &m_pOwner->m_fontH, client, m_nSide, m_nHover, unit);
  } else {
    m_pPanel->m_pList->Draw(&dc, nullptr, client, m_nSide, -1, unit);
    m_pPanel->Invalidate();
  }
}

void CToolBase::OnMouseMove(UINT flags, CPoint pt) {
  if (!m_pPanel || (m_pPanel->IsWindowVisible() && !ListStyle())) return;
  int item = m_pPanel->m_pList ? m_pPanel->m_pList->HitTest(pt) : -1;
  // Without this check every mouse movement inside one item would repaint the list and show the
  // hint again.
  if (item == m_nHover) return;
  m_nHover = item;
  if (ListStyle()) Invalidate();
  CString help = item >= 0 ? Tvx_ButtonField(m_pPanel->m_record.GetDefinition(item), 3) : CString();
  if (help.IsEmpty()) {
    Tvx_ShowStatusHint(nullptr, -1, nullptr);
  } else {
    CRect rc;
    GetWindowRect(&rc);
    Tvx_ShowStatusHint(help, m_pPanel->m_record.CommandId(item), &rc);
  }
}

void CToolBase::OnLButtonUp(UINT flags, CPoint pt) {
  if (!m_pPanel || !ListStyle() || m_pPanel->IsWindowVisible()) return;
  int item = m_pPanel->m_pList ? m_pPanel->m_pList->HitTest(pt) : -1;
  if (item < 0) return;
  // Button ids are tab * 100 + item + 101: item 4 of tab 2 is 305. The item index counts
  // separators, so it must come straight from the definition order.
  m_pPanel->ExecuteButton(m_pPanel->m_record.m_nTab * 100 + item + 101);
}

void CToolBase::OnRButtonUp(UINT flags, CPoint pt) {
  ClientToScreen(&pt);
  if (m_pOwner) m_pOwner->ShowContextMenu(pt, true);
}

void CToolBase::OnCancelMode() {
  Invalidate();
}

BOOL CToolBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  // The panel's buttons send the same ids raised by 2000, so 2305 is item 4 of tab 2. The range
  // covers tabs 0 to 6 with up to 30 items in the last.
  if (HIWORD(wParam) <= 1 && id >= 2101 && id <= 2730 && m_pPanel) {
    m_pOwner->m_nLastId = static_cast<int>(id) - 2000;
    m_pPanel->ExecuteButton(static_cast<int>(id) - 2000);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- the panels' pressed toggle buttons ------------------------------------------------------

namespace {
void DrawPressedToggle(CDC* dc, const CRect& b) {
  CPen black(PS_SOLID, 1, RGB(0, 0, 0)), white(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = dc->SelectObject(&black);
  dc->MoveTo(b.left - 1, b.top + 19);
  dc->LineTo(b.left - 1, b.top + 2);
  dc->LineTo(b.left + 16, b.top + 2);
  dc->SelectObject(&white);
  dc->MoveTo(b.left - 1, b.top + 20);
  dc->LineTo(b.left + 16, b.top + 20);
  dc->LineTo(b.left + 16, b.top + 1);
  dc->SelectObject(old);
}
}  // namespace

void CToolCmd::OnPaint() {
  // The control paints itself first; the pressed toggles are drawn over it.
  Default();
  // A client DC, not a paint DC: Default has already validated the window, so a paint DC would be
  // clipped to nothing.
  CClientDC dc(this);
  int count = GetButtonCount();
  for (int i = 0; i < count; ++i) {
    TBBUTTON b{};
    if (!GetButton(i, &b) || (b.fsStyle & TBSTYLE_SEP)) continue;
    CRect r;
    GetItemRect(i, &r);
    if (!(b.fsStyle & TBSTYLE_CHECK) || !(b.fsState & TBSTATE_CHECKED)) {
      if (m_pImages) m_pImages->Draw(dc.m_hDC, i, r.left + 3, r.top + 3, Tvx_TabS, false);
      continue;
    }
    // Wipes the control's own checked look before the image and the sunken border are drawn.
    dc.FillSolidRect(r, m_record.m_inner);
    // Button positions equal definition positions (separators are buttons too).
    if (m_pImages) m_pImages->Draw(dc.m_hDC, i, r.left + 1, r.top + 4, Unscaled, true);
    DrawPressedToggle(&dc, r);
  }
}
