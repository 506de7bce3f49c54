// The button panels and their macros.
#include "toolcmd.h"

#include <cwctype>

#include "gui_app.h"
#include "gui_watch.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar.h"
#include "tabbar_frame.h"
#endif

namespace {

constexpr wchar_t kCancel = L'\x03';
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr DWORD kPanelStyle = 0x5000F022;  // child, visible, the toolbar control's panel bits

CString ReplaceAll(CString text, const TCHAR* from, const TCHAR* to) {
  text.Replace(from, to);
  return text;
}

// A command runs: the document's record holds an outer LISP expression, or CMDNAMES is not empty.
bool CommandRunning() {
  if (CDocReactor* docs = Tvx_GetDocReactor()) {
    int i = docs->FindDoc(acDocManager->curDocument());
    if (i >= 0 && !docs->Record(i)->m_strLisp.IsEmpty()) return true;
  }
  resbuf rb{};
  if (Tvx_GetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR) return false;
  bool running = rb.resval.rstring && *rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  return running;
}

bool NoClosingSpace(wchar_t c) {
  static const wchar_t kControls[] = {2, 4, 5, 7, 8, 9, 13, 15, 16, 17, 20, 22, 26};
  if (c == L' ' || c == L'\n' || c == kCancel || c == L'\\' || c == L'+') return true;
  for (wchar_t k : kControls)
    if (c == k) return true;
  return false;
}

}  // namespace

CString Tvx_ButtonCommandText(const TCHAR* macroText, int mode, bool commandRunning) {
  CString macro = macroText ? macroText : L"";
  macro.TrimLeft();
  CString plain = ReplaceAll(ReplaceAll(macro, L"\x03", L""), L"^C", L"");
  CString s;
  const CString cc = CString(kCancel) + kCancel;
  if (mode == -2) {
    s = commandRunning ? cc + plain : plain;
  } else if (mode == 0) {
    s = ReplaceAll(ReplaceAll(macro, L"^C", L"\x03"), L"^c", L"\x03");
  } else {
    s = cc + plain;
  }
  // DIESEL parts would be evaluated by the host's menu macros, which the host here lacks: they go
  // on as "M=" + expression, as when the evaluation fails.
  for (int at = s.Find(L"$M=$("); at >= 0; at = s.Find(L"$M=$(", at)) {
    int depth = 0, end = s.GetLength();
    for (int i = at + 4; i < s.GetLength(); ++i) {
      if (s[i] == L'(') ++depth;
      if (s[i] == L')' && --depth == 0) {
        end = i + 1;
        break;
      }
    }
    CString expr = s.Mid(at + 3, end - at - 3);
    CString value = L"M=" + expr;
    s = s.Left(at) + value + s.Mid(end);
    at += value.GetLength();
  }
  s.Replace(L";", L"\n");
  s.Replace(L"^C", L"\x03");
  for (const TCHAR* p = L"BDEGHIMOPQTVZ"; *p; ++p) {
    TCHAR from[3] = {L'^', *p, 0};
    TCHAR to[2] = {static_cast<TCHAR>(*p - 64), 0};
    s.Replace(from, to);
  }
  if (!s.IsEmpty() && !NoClosingSpace(s[s.GetLength() - 1])) s += L' ';
  return s;
}

CToolCmd::CToolCmd(int tab) : m_record(tab) {}

CToolCmd::~CToolCmd() {
  if (GetSafeHwnd()) DestroyWindow();
}

bool CToolCmd::CreatePanel(CWnd* parent) {
  if (GetSafeHwnd()) return true;
  CRect rc(0, 0, kButtonWidth, kButtonHeight);
  if (!Create(kPanelStyle, rc, parent, 32001 + static_cast<UINT>(m_record.m_nTab))) return false;
  SetStyle(GetStyle() | TBSTYLE_FLAT);
  SetButtonSize(CSize(kButtonWidth, kButtonHeight));
  return true;
}

int CToolCmd::LoadButtons() {
  return m_record.LoadButtons();
}

void CToolCmd::CreateButtons() {
  if (!GetSafeHwnd()) return;
  while (GetButtonCount() > 0) DeleteButton(0);
  for (int i = 0; i < m_record.GetCount(); ++i) {
    CString def = m_record.GetDefinition(i);
    TBBUTTON b{};
    b.iBitmap = -1;
    if (Tvx_IsSeparatorDef(def)) {
      b.fsStyle = TBSTYLE_SEP;
    } else {
      b.idCommand = m_record.CommandId(i);
      b.fsState = TBSTATE_ENABLED;
      CString image = Tvx_ButtonField(def, 1);
      bool toggle = image.CompareNoCase(TVX_BMP_HOJOMODE) == 0 || image.CompareNoCase(TVX_BMP_VISIBLE) == 0;
      b.fsStyle = toggle ? TBSTYLE_CHECK : TBSTYLE_BUTTON;
      if (image.CompareNoCase(TVX_BMP_HOJOMODE) == 0 && Tvx_GetCfgCurInt(L"TvxHojoMode", 0))
        b.fsState |= TBSTATE_CHECKED;
      if (image.CompareNoCase(TVX_BMP_VISIBLE) == 0 && (Tvx_GetCfgCurInt(L"TvxVisibleMode", 15) & 2))
        b.fsState |= TBSTATE_CHECKED;
    }
    AddButtons(1, &b);
  }
  SetColumns(m_nColumns);
  CString title;
  title.Format(L"TvxToolBox%d", m_record.m_nTab + 1);
  SetWindowTextW(title);
}

void CToolCmd::SetColumns(int count) {
  if (count < 2) count = 1;
  m_nColumns = count;
  int n = GetButtonCount(), inRow = 0;
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    GetButton(i, &b);
    TBBUTTON next{};
    bool sepNext = i + 1 < n && GetButton(i + 1, &next) && (next.fsStyle & TBSTYLE_SEP);
    bool wrap = false;
    if (b.fsStyle & TBSTYLE_SEP) {
      wrap = inRow > 0;
      inRow = 0;
    } else if (++inRow == count) {
      wrap = !sepNext;
      if (wrap) inRow = 0;
    }
    BYTE state = static_cast<BYTE>(GetState(b.idCommand));
    if (b.fsStyle & TBSTYLE_SEP) {
      // Separators have no command id: their state goes through the button itself.
      state = b.fsState;
    }
    state = wrap ? (state | TBSTATE_WRAP) : (state & ~TBSTATE_WRAP);
    if (b.fsStyle & TBSTYLE_SEP) {
      DeleteButton(i);
      b.fsState = state;
      InsertButton(i, &b);
    } else {
      SetState(b.idCommand, state);
    }
  }
  AutoSize();
  Invalidate();
}

CSize CToolCmd::GetButtonExtent() const {
  CSize extent(0, 0);
  for (int i = 0; i < GetButtonCount(); ++i) {
    RECT r{};
    GetItemRect(i, &r);
    if (r.right > extent.cx) extent.cx = r.right;
    if (r.bottom > extent.cy) extent.cy = r.bottom;
  }
  return extent;
}

int CToolCmd::ButtonAt(CPoint pt) const {
  for (int i = 0; i < GetButtonCount(); ++i) {
    TBBUTTON b{};
    RECT r{};
    GetButton(i, &b);
    GetItemRect(i, &r);
    if (!(b.fsStyle & TBSTYLE_SEP) && ::PtInRect(&r, pt)) return b.idCommand - 2101 - 100 * m_record.m_nTab;
  }
  return -1;
}

void CToolCmd::ExecuteButton(int id) {
  int position = id % 100 - 1;
  CString def = m_record.GetDefinition(position);
  if (def.IsEmpty() || def.Find(L"--") >= 0) return;
  Tvx_SetIsXYFilter(0);
  CString text = Tvx_ButtonCommandText(Tvx_ButtonField(def, 4), m_record.GetMode(position), CommandRunning());
  if (!text.IsEmpty()) acDocManager->sendStringToExecute(acDocManager->curDocument(), text, true, false, true);
  if (CWnd* frame = acedGetAcadFrame()) frame->SetFocus();
}

#ifdef TVX_GUI_TABBAR
void CToolCmd::OnMouseMove(UINT flags, CPoint pt) {
  CLoadApp& app = Tvx_App();
  CMyTab* tab = app.m_pTabBar;
  HWND frame = adsw_acadMainWnd();
  if (app.m_bStarting || !tab || ::GetActiveWindow() != frame || !tab->IsWindowVisible()) {
    CToolBarCtrl::OnMouseMove(flags, pt);
    return;
  }
  int position = IsWindowVisible() ? ButtonAt(pt) : -1;
  CTBHandler* handler = app.m_pHandler;
  if (position >= 0) {
    int id = m_record.CommandId(position);
    if (!handler || id != handler->m_nLastId) {
      CString def = m_record.GetDefinition(position);
      CRect rc;
      GetWindowRect(&rc);
      Tvx_ShowStatusHint(Tvx_ButtonField(def, 3), id, &rc);
      Tvx_ShowHint(Tvx_ButtonField(def, 2), 0);
    }
  } else if (handler && handler->m_nLastId != -1) {
    Tvx_ShowStatusHint(nullptr, -1, nullptr);
    Tvx_ShowHint(nullptr, 0);
  }
  CToolBarCtrl::OnMouseMove(flags, pt);
}

int CToolCmd::OnMouseActivate(CWnd* top, UINT hit, UINT msg) {
  if (!Tvx_App().m_bStarting)
    if (HWND frame = adsw_acadMainWnd()) ::SetFocus(frame);
  return MA_NOACTIVATE;
}

void CToolCmd::OnRButtonUp(UINT flags, CPoint pt) {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab || !tab->m_pPalette || !tab->m_pPalette->GetSafeHwnd()) return;
  // The point is the palette's, as if the click had been on it.
  MapWindowPoints(tab->m_pPalette, &pt, 1);
  tab->m_pPalette->PostMessage(WM_RBUTTONUP, flags, MAKELPARAM(pt.x, pt.y));
}
#else
void CToolCmd::OnMouseMove(UINT flags, CPoint pt) {
  CToolBarCtrl::OnMouseMove(flags, pt);
}
int CToolCmd::OnMouseActivate(CWnd* top, UINT hit, UINT msg) {
  return CToolBarCtrl::OnMouseActivate(top, hit, msg);
}
void CToolCmd::OnRButtonUp(UINT flags, CPoint pt) {
  CToolBarCtrl::OnRButtonUp(flags, pt);
}
#endif
