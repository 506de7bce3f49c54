// The command-line container: finding the host's command-line windows, the bar list, visibility,
// settings and history, the hooks on the host's windows and the message filter.
#include <algorithm>

#include "cmdline.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar_frame.h"
#endif
#include "gui_helpers.h"
#include "tvx_bind.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

CCapWnd* g_pCap = nullptr;


CString ProductFullName() {
  return thunk_getTvxProductName();
}

HWND FirstChild(HWND h) {
  return h ? ::GetWindow(h, GW_CHILD) : nullptr;
}

bool IsPopup(HWND h) {
  return h && (::GetWindowLongPtrW(h, GWL_STYLE) & WS_POPUP) != 0;
}

// The replaced procedures of the host's command-line bar and of its inner window.
LRESULT CALLBACK CmdBarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  CCapWnd* cap = g_pCap;
  WNDPROC old = cap ? cap->m_oldBarProc : nullptr;
  if (cap && (msg == WM_SIZE || msg == WM_MOVE || msg == WM_WINDOWPOSCHANGED)) {
    cap->PostMessage(kWmRelayout);
    if (CMyBar* bar = cap->GetDocBar(); bar && bar->IsWindowVisible()) bar->PostMessage(kWmRelayout);
  }
  return old ? ::CallWindowProcW(old, h, msg, w, l) : ::DefWindowProcW(h, msg, w, l);
}

LRESULT CALLBACK CmdInnerProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  CCapWnd* cap = g_pCap;
  WNDPROC old = cap ? cap->m_oldInnerProc : nullptr;
  if (cap && msg == WM_IME_CHAR) {
    CMyBar* bar = cap->GetDocBar();
    if (bar && bar->IsWindowVisible()) {
      CClnEdit* edit = bar->IsCoordPanel() ? bar->FocusEdit() : &bar->m_edit[0];
      if (edit->m_hWnd) edit->SendMessage(WM_IME_CHAR, w, l);
      return 0;
    }
  }
  return old ? ::CallWindowProcW(old, h, msg, w, l) : ::DefWindowProcW(h, msg, w, l);
}

}  // namespace

CCapWnd* Tvx_GetCmdLine() {
  return g_pCap;
}

int Tvx_CreateCmdLine() {
  if (g_pCap) return 1;
  auto* cap = new CCapWnd();
  g_pCap = cap;
  if (!cap->Init()) {
    g_pCap = nullptr;
    delete cap;
    return 0;
  }
  return 1;
}

void Tvx_DeleteCmdLine() {
  CCapWnd* cap = g_pCap;
  g_pCap = nullptr;
  delete cap;
}

CCapWnd::CCapWnd() {
  m_strRegPath = Tvx_GetProfileRegKey() + L"\\TvxGUI\\CmdLine";
}

CCapWnd::~CCapWnd() {
  if (m_bFilter) acedRemoveFilterWinMsg(&CCapWnd::FilterMessage);
  m_bFilter = false;
  if (m_oldBarProc && ::IsWindow(m_hCmdBar))
    ::SetWindowLongPtrW(m_hCmdBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldBarProc));
  if (m_oldInnerProc && ::IsWindow(m_hCmdInner))
    ::SetWindowLongPtrW(m_hCmdInner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldInnerProc));
  for (INT_PTR i = m_bars.GetSize() - 1; i >= 0; --i) {
    CDlgInfo* info = m_bars.GetAt(i);
    if (info->pBar) {
      if (info->pBar->m_hWnd) info->pBar->DestroyWindow();
      delete info->pBar;
    }
    delete info;
  }
  m_bars.RemoveAll();
  if (m_pPop) {
    if (m_pPop->m_hWnd) m_pPop->DestroyWindow();
    delete m_pPop;
    m_pPop = nullptr;
  }
  if (m_hWnd) DestroyWindow();
}

int CCapWnd::ReadRegistry() {
  CTvxRegKey key;
  if (!key.Open(m_strRegPath, 0)) return 0;
  m_nStay = static_cast<int>(key.GetDword(L"Stay", 1));
  m_nCoordAuto = static_cast<int>(key.GetDword(L"CoordAuto", 1));
  return 1;
}

int CCapWnd::Init() {
  CWnd* cmdBar = acedGetAcadDockCmdLine();
  m_hCmdBar = cmdBar ? cmdBar->m_hWnd : nullptr;
  m_hCmdChild = FirstChild(m_hCmdBar);
  m_hCmdInner = FirstChild(m_hCmdChild);
  if (!m_hCmdBar || !m_hCmdChild || !m_hCmdInner) return 0;
  ::GetWindowRect(m_hCmdInner, &m_rcInner);
  // The MDI client: up from the drawing window until its class.
  for (HWND h = adsw_acadDocWnd(); h; h = ::GetParent(h)) {
    wchar_t cls[64] = L"";
    ::GetClassNameW(h, cls, 64);
    if (wcscmp(cls, L"MDIClient") == 0) {
      m_hMdiClient = h;
      break;
    }
  }
  m_nPlace = IsPopup(::GetParent(m_hCmdBar)) ? 0 : 4;
  if (!ReadRegistry()) {
    m_nStay = 1;
    m_nCoordAuto = 1;
  }
  LoadHistory();

  CMDIFrameWnd* frame = acedGetAcadFrame();
  if (!frame) return 0;
  CString title = ProductFullName() + L" - ｺﾏﾝﾄﾞｷｬﾌﾟﾁｬ";
  if (!CreateEx(0, AfxRegisterWndClass(0), title, WS_CHILD | WS_VISIBLE, CRect(0, 0, 70, 18), frame,
                kContainerId))
    return 0;
  if (m_nPlace == 0) {
    m_pPop = new CVPDialog();
    if (!m_pPop->CreateHost(this)) return 0;
  }
  ::SetParent(m_hWnd, m_hCmdChild);

  AcApDocument* cur = acDocManager->curDocument();
  for (AcApDocument* doc : tvx_documents()) {
    AddDocBar(doc, kPanelDefault, (m_nStay == 1 && doc == cur) ? 1 : 0);
    if (m_strDefPrompt.IsEmpty() && !m_bars.IsEmpty())
      m_strDefPrompt = m_bars.GetAt(0)->pBar->ItemText(4101).Left(255);
  }
  if (m_strDefPrompt.IsEmpty()) m_strDefPrompt = L"ｺﾏﾝﾄﾞ :";
  Relayout();
  PostMessage(kWmRelayout);
  if (m_pPop) m_pPop->PostMessage(kWmRelayout);
  m_bFilter = acedRegisterFilterWinMsg(&CCapWnd::FilterMessage);
  m_oldBarProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(m_hCmdBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CmdBarProc)));
  m_oldInnerProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(m_hCmdInner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CmdInnerProc)));
  return 1;
}

int CCapWnd::AddDocBar(AcApDocument* doc, int panel, int flags) {
  doc = Tvx_GetDocOrCurrent(doc);
  if (!doc) return 0;
  auto* info = new CDlgInfo();
  info->pDoc = doc;
  info->nPanel = panel;
  info->pBar = new CMyBar();
  INT_PTR index = m_bars.Add(info);
  if (!info->pBar->CreateBar(this, panel, flags)) {
    m_bars.RemoveAt(index);
    delete info->pBar;
    delete info;
    return 0;
  }
  info->pBar->PostMessage(kWmRelayout);
  return 1;
}

int CCapWnd::FindDocIndex(AcApDocument* doc) const {
  doc = Tvx_GetDocOrCurrent(doc);
  for (INT_PTR i = 0; i < m_bars.GetSize(); ++i)
    if (m_bars.GetAt(i)->pDoc == doc) return static_cast<int>(i);
  return -1;
}

CDlgInfo* CCapWnd::GetDocInfo(AcApDocument* doc) const {
  int i = FindDocIndex(doc);
  return i < 0 ? nullptr : m_bars.GetAt(i);
}

CMyBar* CCapWnd::GetDocBar(AcApDocument* doc) const {
  CDlgInfo* info = GetDocInfo(doc);
  return info ? info->pBar : nullptr;
}

void CCapWnd::RemoveDocBar(AcApDocument* doc) {
  int i = FindDocIndex(doc);
  if (i < 0) return;
  CDlgInfo* info = m_bars.GetAt(i);
  m_bars.RemoveAt(i);
  if (info->pBar->m_hWnd) info->pBar->DestroyWindow();
  delete info->pBar;
  delete info;
}

int CCapWnd::ShowDocBar(AcApDocument* doc) {
  if (m_nPlace == 0 && m_pPop && m_pPop->m_hWnd) {
    if (doc) {
      m_pPop->ShowWindow(SW_SHOWNOACTIVATE);
      m_pPop->Relayout();
    } else {
      m_pPop->ShowWindow(SW_HIDE);
    }
  }
  int shown = -1;
  for (INT_PTR i = 0; i < m_bars.GetSize(); ++i) {
    CDlgInfo* info = m_bars.GetAt(i);
    CMyBar* bar = info->pBar;
    if (!bar->m_hWnd) continue;
    if (doc && info->pDoc == doc) {
      bar->m_bShown = TRUE;
      bar->ShowWindow(SW_SHOWNOACTIVATE);
      bar->InvalidateIfChanged();
      // The layout pass the bar's kWmRelayout runs, called straight: every command's end comes here.
      bar->Relayout();
      shown = static_cast<int>(i);
    } else {
      bar->ShowWindow(SW_HIDE);
      if (!doc && info->pDoc == acDocManager->curDocument()) bar->m_bShown = FALSE;
    }
  }
  if (shown < 0) {
    HWND main = adsw_acadMainWnd();
    if (::GetFocus() != main) ::SetFocus(main);
    if (m_pPop && m_pPop->m_hWnd) m_pPop->ShowWindow(SW_HIDE);
  }
  return shown;
}

void CCapWnd::SaveSettings() {
  CTvxRegKey key;
  if (key.Open(m_strRegPath, 1)) {
    key.SetDword(L"Stay", static_cast<DWORD>(m_nStay));
    key.SetDword(L"CoordAuto", static_cast<DWORD>(m_nCoordAuto));
  }
  int count = HistoryCount();
  Tvx_SetCfgCmnInt(L"CmdLine/HistLot", count);
  for (int i = 1; i <= count; ++i) {
    CString key2;
    key2.Format(L"CmdLine/HistStr%02d", i);
    Tvx_SetCfgCmnStr(key2, m_history.GetAt(i - 1));
  }
}

int CCapWnd::AddHistory(const TCHAR* text) {
  CString t(text ? text : L"");
  t.Trim();
  if (t.IsEmpty()) return HistoryCount();
  for (INT_PTR i = 0; i < m_history.GetSize(); ++i) {
    if (m_history.GetAt(i) == t) {
      m_history.RemoveAt(i);
      break;
    }
  }
  m_history.InsertAt(0, t);
  while (m_history.GetSize() > kHistoryMax) m_history.RemoveAt(m_history.GetSize() - 1);
  return HistoryCount();
}

void CCapWnd::LoadHistory() {
  m_history.RemoveAll();
  int count = Tvx_GetCfgCmnCount(L"CmdLine/HistLot", kHistoryMax);
  for (int i = 1; i <= count; ++i) {
    CString key;
    key.Format(L"CmdLine/HistStr%02d", i);
    TCHAR text[256] = L"";
    Tvx_GetCfgCmnStr(key, text, L"");
    if (text[0]) m_history.Add(text);
  }
}

void CCapWnd::ClearHistory() {
  m_history.RemoveAll();
}

void CCapWnd::Relayout() {
  if (!m_hWnd || !::IsWindow(m_hCmdChild)) return;
  CRect child;
  ::GetClientRect(m_hCmdChild, &child);
  CRect strip(child.right - 86, child.top, child.right - 16, child.bottom - 18);
  if (strip.Height() < 4) {
    CRect inner;
    ::GetWindowRect(m_hCmdInner, &inner);
    ::ScreenToClient(m_hCmdChild, reinterpret_cast<POINT*>(&inner.left));
    ::ScreenToClient(m_hCmdChild, reinterpret_cast<POINT*>(&inner.right));
    strip = CRect(inner.right, inner.top, std::max(inner.right + 32, child.right), inner.bottom);
  }
  MoveWindow(strip, FALSE);
  int y = (strip.Height() - 15) / 2;
  m_rcButton[0] = CRect(4, y, 4 + 18, y + 15);
  m_rcButton[1] = CRect(24, y, 24 + 18, y + 15);
  Invalidate();
}

LRESULT CCapWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kWmRelayout:
      Relayout();
      if (CMyBar* bar = GetDocBar(); bar && bar->IsWindowVisible()) bar->Relayout();
      return 0;
    case kWmAcadKeepFocus:
      return TRUE;
    case WM_RBUTTONUP: {
      CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      ClientToScreen(&pt);
      ShowMenu(pt);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      int hit = m_rcButton[0].PtInRect(pt) ? 1 : m_rcButton[1].PtInRect(pt) ? 2 : 0;
      if (msg == WM_LBUTTONDOWN) {
        m_nPressed = hit;
        Invalidate();
      } else {
        int pressed = m_nPressed;
        m_nPressed = 0;
        Invalidate();
        if (pressed && pressed == hit) {
          if (CMyBar* bar = GetDocBar()) bar->OnIconButton(hit);
        }
      }
      return 0;
    }
    default:
      break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

// Painting also notices when the host's command line was floated or docked.
void CCapWnd::OnPaint() {
  CPaintDC dc(this);
  int now = IsPopup(::GetParent(m_hCmdBar)) ? 0 : 4;
  if (now != m_nPlace) {
    m_nPlace = now;
    if (now == 0) {
      if (!m_pPop) {
        m_pPop = new CVPDialog();
        if (!m_pPop->CreateHost(this)) {
          delete m_pPop;
          m_pPop = nullptr;
        }
      }
      if (m_pPop) m_pPop->Relayout();
    }
    // Every bar is made again under its new parent, keeping its panel and visibility.
    for (INT_PTR i = 0; i < m_bars.GetSize(); ++i) {
      CDlgInfo* info = m_bars.GetAt(i);
      int panel = info->pBar->m_nPanel;
      int flags = info->pBar->IsWindowVisible() ? 1 : 0;
      info->pBar->DestroyWindow();
      delete info->pBar;
      info->pBar = new CMyBar();
      info->pBar->CreateBar(this, panel, flags);
    }
    PostMessage(kWmRelayout);
    Tvx_SendCommandString(L"\x03\x03");
    if (m_nStay == 1) ShowDocBar(acDocManager->curDocument());
  }
  for (int i = 0; i < 2; ++i) {
    CRect r = m_rcButton[i];
    dc.DrawEdge(&r, m_nPressed == i + 1 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
}

void CCapWnd::ShowMenu(CPoint screenPt) {
  CMyBar* bar = GetDocBar();
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING | (bar && bar->IsWindowVisible() ? MF_CHECKED : 0), 31001, L"表示(&V)");
  menu.AppendMenu(MF_STRING, 31004, L"総合設定(&E)...");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 33000, L"ｵﾝﾗｲﾝﾍﾙﾌﾟ");
  menu.AppendMenu(MF_STRING, 31003, L"バージョン情報(&A)...");
  resbuf rb{};
  if (acedGetVar(L"CMDNAMES", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    CString names(rb.resval.rstring);
    acutDelString(rb.resval.rstring);
    names.Trim();
    if (!names.IsEmpty()) menu.InsertMenu(2, MF_BYPOSITION | MF_STRING, 31011, L"ｺﾏﾝﾄﾞの終了");
  }
#ifdef TVX_GUI_TABBAR
  Tvx_TabBarCmdLineMenu(menu.m_hMenu);
#endif
  UINT id = static_cast<UINT>(::TrackPopupMenu(menu.m_hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPt.x,
                                               screenPt.y, 0, m_hWnd, nullptr));
  if (id) OnMenuCommand(id);
}

void CCapWnd::OnMenuCommand(UINT id) {
  CMyBar* bar = GetDocBar();
  switch (id) {
    case 31001:
      if (bar && bar->IsWindowVisible())
        ShowDocBar(nullptr);
      else if (bar)
        ShowDocBar(acDocManager->curDocument());
      break;
    case 31003:
      Tvx_SendCommandString(L"\x03\x03Tvx_About\n");
      break;
    case 31004:
      Tvx_SendCommandString(L"\x03\x03TVX_CONFIG\n");
      break;
    case 31011:
      Tvx_SendCommandString(L"\x03\x03");
      break;
#ifdef TVX_GUI_TABBAR
    case 31010:
      Tvx_TabBarShowAgain();
      break;
#endif
    default:
      break;
  }
}

// ---- commands ----

void Tvx_InitCmd() {
  CCapWnd* cap = Tvx_GetCmdLine();
  CMyBar* bar = cap ? cap->GetDocBar() : nullptr;
  if (!bar) return;
  cap->ReadRegistry();
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetFocus();
  if (cap->m_nStay == 1) {
    if (!bar->IsWindowVisible()) {
      if (bar->m_nPanel != kPanelDefault) bar->SwitchPanel(kPanelDefault);
      cap->ShowDocBar(acDocManager->curDocument());
    }
  } else if (bar->IsWindowVisible()) {
    cap->ShowDocBar(nullptr);
  }
}

void Tvx_SendCancel(CClnEdit* edit, int n) {
  CString text;
  for (int i = 0; i < n; ++i) text += L'\x03';
  Tvx_SendCommandString(text);
  if (edit && edit->m_hWnd) edit->SetWindowText(L"");
  if (edit) edit->m_nHistCursor = 0;
}

// ---- the message filter ----

namespace {

bool IsFunctionKey(WPARAM vk) {
  return vk >= VK_F1 && vk <= VK_F12;
}

bool KeyDownOf(WPARAM vk) {
  return (::GetKeyState(static_cast<int>(vk)) & 0x8000) != 0;
}

bool IsEditClass(HWND h) {
  wchar_t cls[32] = L"";
  ::GetClassNameW(h, cls, 32);
  return h && wcscmp(cls, L"Edit") == 0;
}

bool IsDrawingView(HWND h) {
  if (!h) return false;
  CView* view = acedGetAcadDwgView();
  if (view && (h == view->m_hWnd || ::IsChild(view->m_hWnd, h))) return true;
  // Mouse and key messages of the drawing area come with the document's window.
  AcApDocument* doc = acDocManager->curDocument();
  HWND docWnd = doc ? doc->window() : nullptr;
  return h == adsw_acadDocWnd() || (docWnd && (h == docWnd || ::IsChild(docWnd, h)));
}

bool IsBarOrChild(CMyBar* bar, HWND h) {
  return h && (h == bar->m_hWnd || ::IsChild(bar->m_hWnd, h));
}

// Sends a key or character message on to another window (the edit or the taken-over window).
void Forward(HWND to, const MSG* msg) {
  if (to) ::SendMessageW(to, msg->message, msg->wParam, msg->lParam);
}

bool IsKeyMessage(UINT m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

bool PlainUpDown(const MSG* msg) {
  return msg->message == WM_KEYDOWN && (msg->wParam == VK_UP || msg->wParam == VK_DOWN) &&
         !KeyDownOf(VK_SHIFT) && !KeyDownOf(VK_CONTROL);
}

void SendEditTextOnRightClick(CClnEdit* edit) {
  CString text = edit->GetTextString();
  if (text.IsEmpty()) return;
  if (text.Right(1) != L"\n") text += L"\n";
  Tvx_SendCommandString(text);
  edit->SetWindowText(L"");
}

// The pointer's last position and whether a Delete key came since (focus follows the pointer).
LPARAM g_lastMove = -1;
bool g_afterDelete = false;

void FollowPointer(CMyBar* bar, const MSG* msg, bool viewTakesBack) {
  if (g_afterDelete && bar->m_nPanel == kPanelDefault) {
    g_afterDelete = false;
    if (CView* view = acedGetAcadDwgView()) view->SetFocus();
  }
  if (msg->lParam == g_lastMove) return;
  g_lastMove = msg->lParam;
  if (msg->hwnd == bar->m_edit[1].m_hWnd && bar->IsCoordPanel()) {
    bar->m_edit[1].SetFocus();
  } else if (IsBarOrChild(bar, msg->hwnd)) {
    (bar->IsCoordPanel() && msg->hwnd != bar->m_edit[0].m_hWnd ? bar->FocusEdit() : &bar->m_edit[0])
        ->SetFocus();
  } else if (viewTakesBack && IsDrawingView(msg->hwnd)) {
    ::SetFocus(msg->hwnd);
  }
}

bool FilterCommandPanel(CMyBar* bar, MSG* msg) {
  CClnEdit* edit = &bar->m_edit[0];
  switch (msg->message) {
    case WM_MOUSEMOVE:
      FollowPointer(bar, msg, true);
      return false;
    case WM_KEYDOWN:
      if (msg->wParam == VK_DELETE) g_afterDelete = true;
      if (msg->wParam == VK_TAB) return true;
      if (IsFunctionKey(msg->wParam)) return false;
      if (msg->hwnd == edit->m_hWnd) return false;
      if (PlainUpDown(msg)) {
        edit->SetFocus();
        Forward(edit->m_hWnd, msg);
        return true;
      }
      if (bar->m_hTakeOver) Forward(edit->m_hWnd, msg);
      return false;
    case WM_CHAR:
      if (msg->wParam == VK_RETURN) {
        bar->OnEnter();
        return true;
      }
      if (msg->wParam == VK_ESCAPE) return true;
      if (msg->hwnd == edit->m_hWnd) return false;
      edit->SetFocus();
      Forward(edit->m_hWnd, msg);
      return true;
    case WM_KEYUP:
      if (msg->hwnd == edit->m_hWnd) return false;
      edit->SetFocus();
      Forward(edit->m_hWnd, msg);
      return true;
    case WM_RBUTTONDOWN:
      if (IsDrawingView(msg->hwnd) && !edit->GetTextString().IsEmpty()) {
        SendEditTextOnRightClick(edit);
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool FilterCoordPanel(CMyBar* bar, MSG* msg) {
  CClnEdit* edit = bar->FocusEdit();
  bool aimedAtEdit = msg->hwnd == bar->m_edit[0].m_hWnd || msg->hwnd == bar->m_edit[1].m_hWnd ||
                     (bar->m_hTakeOver && msg->hwnd == bar->m_hTakeOver);
  if (IsKeyMessage(msg->message) && !bar->m_hTakeOver && !IsEditClass(::GetFocus())) edit->SetFocus();
  switch (msg->message) {
    case WM_MOUSEMOVE:
      FollowPointer(bar, msg, true);
      return false;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
      if (!bar->m_hTakeOver && !IsEditClass(::GetFocus())) edit->SetFocus();
      return false;
    case WM_KEYUP:
      if (IsFunctionKey(msg->wParam)) return true;
      break;
    case WM_KEYDOWN:
      if (msg->wParam == VK_TAB) {
        if (bar->m_nEdits > 1) bar->m_edit[bar->m_nLastFocus == 0 ? 1 : 0].SetFocus();
        return true;
      }
      if (IsFunctionKey(msg->wParam)) return false;
      break;
    case WM_CHAR:
      if (msg->wParam == VK_RETURN) {
        bar->OnEnter();
        return true;
      }
      if (msg->wParam == VK_ESCAPE) return true;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if ((bar->m_nSubMode || bar->m_nSubStage) && !bar->m_bTimer) {
        if (bar->m_nSubStage == 2) acutPrintf(L"\n　");
        bar->StartPromptTimer();
      }
      return false;
    case WM_RBUTTONDOWN:
      if (IsDrawingView(msg->hwnd) && !edit->GetTextString().IsEmpty()) {
        SendEditTextOnRightClick(edit);
        return true;
      }
      return false;
    default:
      return false;
  }
  if (!IsKeyMessage(msg->message) || aimedAtEdit) return false;
  Forward(bar->m_hTakeOver ? bar->m_hTakeOver : edit->m_hWnd, msg);
  return !(msg->message == WM_KEYDOWN && !PlainUpDown(msg));
}

bool FilterTextPanel(CMyBar* bar, MSG* msg) {
  CClnEdit* edit = &bar->m_edit[0];
  int notify = Tvx_GetCfgCurInt(L"TvxText/Notify", 0);
  switch (msg->message) {
    case WM_MOUSEMOVE:
      FollowPointer(bar, msg, false);
      return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      return IsDrawingView(msg->hwnd) && notify != 0;
    case WM_RBUTTONUP:
      if (IsDrawingView(msg->hwnd) && notify != 0) {
        Tvx_PostCmdNotify(805, static_cast<short>(LOWORD(msg->lParam)),
                          static_cast<short>(HIWORD(msg->lParam)));
        return true;
      }
      return false;
    default:
      break;
  }
  if (!IsKeyMessage(msg->message)) return false;
  if (!bar->m_hTakeOver) edit->SetFocus();
  if (msg->hwnd == edit->m_hWnd || (bar->m_hTakeOver && msg->hwnd == bar->m_hTakeOver)) return false;
  if (msg->message == WM_CHAR && msg->wParam == VK_RETURN) {
    bar->OnTextEnter();
    return true;
  }
  if (msg->message == WM_CHAR && msg->wParam == VK_ESCAPE) return true;
  if (msg->message == WM_KEYDOWN && IsFunctionKey(msg->wParam)) return false;
  Forward(bar->m_hTakeOver ? bar->m_hTakeOver : edit->m_hWnd, msg);
  return !(msg->message == WM_KEYDOWN && !PlainUpDown(msg));
}

}  // namespace

bool CCapWnd::FilterMessage(MSG* msg) {
  CCapWnd* cap = g_pCap;
  if (!cap || !msg) return false;
  CMyBar* bar = cap->GetDocBar();
  if (!bar || !bar->m_hWnd || !bar->IsWindowVisible()) return false;
  HWND h = msg->hwnd;
  bool ours = h == cap->m_hCmdInner || IsDrawingView(h) || IsBarOrChild(bar, h);
  if (!ours) return false;
  switch (bar->m_nPanel) {
    case kPanelDefault:
      return FilterCommandPanel(bar, msg);
    case kPanelCoord:
    case kPanelCoordS:
      return FilterCoordPanel(bar, msg);
    case kPanelText:
      return FilterTextPanel(bar, msg);
    default:
      return false;
  }
}

TVX_EXPORT BYTE dll_bIsKitenMode() {
  CCapWnd* cap = Tvx_GetCmdLine();
  CMyBar* bar = cap ? cap->GetDocBar() : nullptr;
  return (bar && (bar->m_nSubMode || bar->m_nSubStage)) ? 1 : 0;
}

// ---- the pop-up host ----

namespace {
constexpr UINT kWmExitSizeMove = 0x0232;  // the end of moving or sizing by the user
// The window that was the container's parent when the pop-up host was made, and its procedure.
HWND g_hPopParent = nullptr;
WNDPROC g_oldPopParentProc = nullptr;

LRESULT CALLBACK PopParentProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  WNDPROC old = g_oldPopParentProc;
  CCapWnd* cap = Tvx_GetCmdLine();
  switch (msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_MOVE:
    case kWmExitSizeMove:
    case kWmRelayout:
      if (cap && cap->m_pPop && cap->m_pPop->m_hWnd) cap->m_pPop->PostMessage(kWmRelayout);
      break;
    case kWmAcadKeepFocus:
      return TRUE;
    case WM_DESTROY:
      ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      g_hPopParent = nullptr;
      g_oldPopParentProc = nullptr;
      if (cap && cap->m_pPop) {
        CVPDialog* pop = cap->m_pPop;
        cap->m_pPop = nullptr;
        if (pop->m_hWnd) pop->DestroyWindow();
        delete pop;
      }
      break;
    default:
      break;
  }
  return old ? ::CallWindowProcW(old, h, msg, w, l) : ::DefWindowProcW(h, msg, w, l);
}

void HookPopParent(HWND parent) {
  if (!parent || g_hPopParent) return;
  g_hPopParent = parent;
  g_oldPopParentProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PopParentProc)));
}
}  // namespace

CVPDialog::~CVPDialog() {
  // The hooked parent outlives the host: its own procedure comes back.
  if (g_hPopParent && ::IsWindow(g_hPopParent) && g_oldPopParentProc)
    ::SetWindowLongPtrW(g_hPopParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldPopParentProc));
  g_hPopParent = nullptr;
  g_oldPopParentProc = nullptr;
}

BOOL CVPDialog::CreateHost(CCapWnd* cap) {
  m_pCap = cap;
  HookPopParent(::GetParent(cap->m_hWnd));
  TvxDlgTemplate tpl;
  tpl.id = kPopTemplate;
  tpl.caption = L"TvxPopDlg";
  tpl.style = WS_POPUP | DS_SETFONT;
  tpl.cx = 400;
  tpl.cy = 30;
  SetTemplate(tpl);
  if (!Create(kPopTemplate, cap)) return FALSE;
  SetWindowText(L"TvxPopDlg");
  return TRUE;
}

void CVPDialog::Relayout() {
  if (!m_hWnd || !m_pCap) return;
  CRect r;
  ::GetWindowRect(m_pCap->m_hCmdInner, &r);
  r.InflateRect(2, 2);
  MoveWindow(r, FALSE);
  CMyBar* bar = m_pCap->GetDocBar();
  ShowWindow(bar && bar->m_bShown ? SW_SHOWNOACTIVATE : SW_HIDE);
}

LRESULT CVPDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kWmRelayout) {
    Relayout();
    return 0;
  }
  if (msg == kWmAcadKeepFocus) return TRUE;
  return CDialog::WindowProc(msg, wParam, lParam);
}
