// The scale hint window and its export.
#include "schint.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar_frame.h"
#endif

#include <cstdlib>
#include <new>

#include "gui_app.h"
#include "toolbars.h"
#include "tvx_settings.h"

namespace {

CScHint* g_pShownHint = nullptr;

constexpr int kNotShownX = -123;
constexpr int kNotShownY = -456;

// A disabled tool window without caption or controls; it only paints its text.
TvxDlgTemplate HintTemplate() {
  TvxDlgTemplate t;
  t.id = CScHint::IDD;
  t.style = WS_POPUP | WS_DISABLED | WS_BORDER | DS_SETFONT;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.cx = 35;
  t.cy = 12;
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  return t;
}

// The scale toolbar's current scale; empty while the toolbar is not there.
CString ScaleBarText() {
  CString text;
  if (CAToolBar5* bar = Tvx_App().m_pBar5; bar && bar->m_combo.GetSafeHwnd()) bar->m_combo.GetWindowText(text);
  return text;
}

POINT CursorPos() {
  POINT cursor{};
  GetCursorPos(&cursor);
  return cursor;
}

}  // namespace

CScHint* Tvx_CurrentScHint() {
  return g_pShownHint;
}

CScHint::CScHint(int mode, const TCHAR* text)
    : CDialog(IDD, nullptr),
      m_text(text ? text : L""),
      m_mode(mode),
      m_owner(adsw_acadDocWnd()),
      m_place(kNotShownX, kNotShownY),
      m_time(Tvx_GetCfgCmnInt(L"TvxScTime", -1)) {
  SetTemplate(HintTemplate());
}

bool CScHint::Start() {
  if (!Create(IDD, acedGetAcadFrame())) return false;
  m_timer = SetTimer(kTvxScHintTimer, 100);
  return true;
}

void CScHint::PostNcDestroy() {
  if (g_pShownHint == this) g_pShownHint = nullptr;
  delete this;
}

// Shows the window at the cursor, sized to its text.
void CScHint::Place() {
  KillTimer(kTvxScHintTimer);
  if (m_mode == 1) {
    m_text = ScaleBarText();
    if (m_text.IsEmpty()) m_text = L"DwgScale";
  } else if (m_place.x != kNotShownX || m_place.y != kNotShownY) {
    return;
  }
  CRect rc(0, 0, 0, 0);
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    dc.DrawText(m_text, &rc, DT_CALCRECT | DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (old) dc.SelectObject(old);
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  m_place = CPoint(cursor.x, cursor.y);
  CPoint at;
  if (m_mode == 1) {
    rc.InflateRect(2, 2);
    at = CPoint(cursor.x - 40, cursor.y - 40);
  } else {
    rc.InflateRect(1, 1);
    at = CPoint(cursor.x + 16, cursor.y + 20);
  }
  SetWindowPos(nullptr, at.x, at.y, rc.Width() + 2, rc.Height() + 2,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  m_shownAt = GetTickCount();
  m_timer = SetTimer(kTvxScHintTimer, 800);
}

// The scale hint stays while its time runs (over 98 tenths: for good) and the cursor rests near the
// place over the drawing.
bool CScHint::Stays() const {
  DWORD now = GetTickCount();
  // A tick count that has not moved cannot tell the time: take it as long past.
  DWORD passed = now == m_shownAt ? 10000 : now - m_shownAt;
  bool timeLeft = m_time > 98 || passed < static_cast<DWORD>(m_time) * 100;
  POINT cursor{};
  GetCursorPos(&cursor);
  bool near = std::abs(cursor.x - m_place.x) + std::abs(cursor.y - m_place.y) <= 32;
  HWND under = ::WindowFromPoint(cursor);
  return timeLeft && near && (!under || under == m_owner);
}

void CScHint::OnTimer(UINT_PTR id) {
  if (id != kTvxScHintTimer) {
    CDialog::OnTimer(id);
    return;
  }
  if (!IsWindowVisible()) {
    Place();
    return;
  }
#ifdef TVX_GUI_TABBAR
  // The name hint stays while the cursor is over the palette's current panel.
  if (m_mode == 0) m_keepOver = Tvx_TabBarCurrentPanel();
  if (m_mode == 0 ? (m_keepOver && ::WindowFromPoint(CursorPos()) == m_keepOver) : Stays()) return;
#else
  // The name hint stays while the cursor is over the window it names.
  if (m_mode == 0 ? (!m_keepOver || ::WindowFromPoint(CursorPos()) == m_keepOver) : Stays()) return;
#endif
  KillTimer(kTvxScHintTimer);
  DestroyWindow();
}

void CScHint::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CFont* old = dc.SelectObject(GetFont());
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkColor(RGB(255, 255, 255));
  dc.SetBkMode(OPAQUE);
  dc.DrawText(m_text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old) dc.SelectObject(old);
}

void Tvx_DeleteScHint() {
  if (CScHint* previous = g_pShownHint) {
    g_pShownHint = nullptr;
    // A hint whose window was never made is deleted here; one with a window deletes itself.
    if (previous->GetSafeHwnd() && ::IsWindow(previous->GetSafeHwnd()))
      previous->DestroyWindow();
    else
      delete previous;
  }
}

CScHint* Tvx_StartScHint(int mode, const TCHAR* text) {
  CScHint* hint = new (std::nothrow) CScHint(mode, text);
  if (!hint) return nullptr;
  g_pShownHint = hint;
  hint->Start();
  return hint;
}

// Pointer-sized: the result is the hint object itself (callers only test it).
TVX_EXPORT INT_PTR dll_tvx_ScHint() {
  Tvx_DeleteScHint();
  int time = Tvx_GetCfgCmnInt(L"TvxScTime", -1);
  if (time <= 0) return time;
  return reinterpret_cast<INT_PTR>(Tvx_StartScHint(1, L""));
}
