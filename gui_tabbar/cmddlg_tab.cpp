// The tab bar's command dialogs: one per document, each a free window over the drawing area at the
// remembered position, framed in the colour of the last tab. The dialog class is the shell's.
#include <new>

#include "cmddlg.h"
#include "gui_app.h"
#include "tabbar.h"
#include "tabbar_frame.h"
#include "toolbars.h"
#include "toolcmd.h"
#include "tvx_automation.h"
#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

HWND MainFrame() {
  CMDIFrameWnd* frame = acedGetAcadFrame();
  return frame ? frame->m_hWnd : nullptr;
}

CMyTab* TabBar() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  // Callers that need a live window use this; the routing functions below read m_pTabBar directly,
  // because the dialog list exists without one.
  return tab && tab->GetSafeHwnd() ? tab : nullptr;
}

// The drawing area: the first parent of the document window whose class is "MDIClient".
HWND MdiClient() {
  // The walk starts at the document window itself and gives null when there is no document or no
  // such ancestor.
  for (HWND h = adsw_acadDocWnd(); h; h = ::GetParent(h)) {
    TCHAR cls[64] = L"";
    ::GetClassNameW(h, cls, 64);
    if (_wcsicmp(cls, L"MDIClient") == 0) return h;
  }
  return nullptr;
}

}  // namespace

// ---- the shell's routing to the dialogs' owner ---------------------------------------------

CTvxCmdDlg* Tvx_CurCmdDlg() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  return tab ? tab->GetCurCmdDlg() : nullptr;
}

int Tvx_LoadCmdDlg(UINT templateId) {
  CMyTab* tab = Tvx_App().m_pTabBar;
  return tab ? tab->LoadCmdDlg(templateId) : 0;
}

bool Tvx_CmdDlgAlive(const CTvxCmdDlg* dlg) {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab) return false;
  // Only addresses are compared and dlg is not dereferenced, so a pointer to a dialog already
  // deleted may be passed.
  for (CTvxCmdDlg* d : tab->m_dialogs)
    if (d == dlg) return true;
  return false;
}

void Tvx_RemoveDocCmdDlg(AcApDocument* doc) {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab) return;
  for (std::size_t i = 0; i < tab->m_dialogs.size(); ++i) {
    if (tab->m_dialogs[i]->m_pDoc != doc) continue;
    CTvxCmdDlg* dlg = tab->m_dialogs[i];
    // The entry leaves the list before the dialog is deleted, so code running during the
    // destruction cannot find it there. The indices have shifted by then, and as a document has
    // one dialog at most, the loop ends.
    tab->m_dialogs.erase(tab->m_dialogs.begin() + static_cast<std::ptrdiff_t>(i));
    delete dlg;
    break;
  }
  if (tab->m_pDialogDoc == doc) tab->m_pDialogDoc = nullptr;
}

void Tvx_CmdDlgDocBecameCurrent(AcApDocument* doc) {
  CMyTab* tab = TabBar();
  if (!tab || !doc) return;
  // A document without a dialog hides those of the others, which also brings back the last tab's
  // panel if a dialog had displaced it.
  int index = tab->FindCmdDlgIndex(doc);
  if (index >= 0)
    tab->ShowCmdDlg(true, index);
  else
    tab->ShowCmdDlg(false, -1);
}

// ---- the tab bar's list ----------------------------------------------------------------------

int CMyTab::FindCmdDlgIndex(AcApDocument* doc) const {
  // Null stands for the current document; with no document open the answer is -1.
  if (!doc) doc = acDocManager->curDocument();
  if (!doc) return -1;
  for (std::size_t i = 0; i < m_dialogs.size(); ++i)
    if (m_dialogs[i]->m_pDoc == doc) return static_cast<int>(i);
  return -1;
}

CTvxCmdDlg* CMyTab::GetCurCmdDlg() const {
  int i = FindCmdDlgIndex(nullptr);
  return i < 0 ? nullptr : m_dialogs[static_cast<std::size_t>(i)];
}

COLORREF CMyTab::CmdDlgFrameColor() const {
  int last = m_nTabLot - 1;
  // A colour of 0 counts as unset only while the tab has no panel; with a panel, 0 is taken as
  // real black.
  if (last >= 0 && last < kTvxToolTabs && (m_pPanels[last] || m_tabColors[last])) return m_tabColors[last];
  // Neither panel nor colour: the outer colour stored with the nearest tab from the end.
  CString userKey = Tvx_GetUserSetKey(0);
  CTvxRegKey key;
  if (userKey.IsEmpty() || !key.Open(userKey, 0)) return kTvxPalNotSet;
  int lot = static_cast<int>(key.GetDword(L"TabLot", 0));
  if (lot > kTvxToolTabs) lot = kTvxToolTabs;
  // The search runs backwards from the last stored tab and skips missing keys and unset colours.
  // With three tabs where Tab02 has no outer colour, Tab01 is asked next, then Tab00.
  for (int n = lot - 1; n >= 0; --n) {
    CString tabKey;
    tabKey.Format(L"%s\\Tab%02d\\", userKey.GetString(), n);
    CTvxRegKey tk;
    if (!tk.Open(tabKey, 0)) continue;
    DWORD outer = tk.GetDword(L"PalOuter", kTvxPalNotSet);
    if (outer != kTvxPalNotSet) return outer;
  }
  return kTvxPalNotSet;
}

int CMyTab::LoadCmdDlg(UINT templateId) {
  int index = FindCmdDlgIndex(nullptr);
  // A non-zero template id opens a dialog for the current document, zero closes the one it has.
  // Either way 1 means done and 0 means nothing was opened or closed.
  if (templateId) {
    if (index >= 0) return 0;
    auto* dlg = new (std::nothrow) CTvxCmdDlg(MainFrame(), nullptr, 1);
    if (!dlg) {
      Tvx_MessageBox(L"[Err 502]\n コマンドタブの初期化に失敗しました.", nullptr, MB_OK);
      return 0;
    }
    // The frame colour is set ahead of the window's creation so that it is in place for the first
    // painting.
    dlg->m_crColor = CmdDlgFrameColor();
    dlg->m_bHasColor = true;
    if (!dlg->CreateFromTemplate(templateId)) {
      Tvx_MessageBox(L"[Err 501]\n コマンドタブの初期化に失敗しました.", nullptr, MB_OK);
      delete dlg;
      return 0;
    }
    // Document and list entry follow only after the window exists, so a failed creation leaves no
    // trace in the list.
    dlg->m_pDoc = acDocManager->curDocument();
    m_dialogs.push_back(dlg);
    return 1;
  }
  if (index < 0) return 0;
  CTvxCmdDlg* dlg = m_dialogs[static_cast<std::size_t>(index)];
  CRect r;
  ::GetWindowRect(dlg->m_hWnd, &r);
  // The position is taken before the moves below, which would otherwise be remembered instead. It
  // is kept both in memory for the next dialog and in the common settings.
  CPoint& kept = Tvx_CmdDlgKeptPos();
  kept = r.TopLeft();
  Tvx_SetCfgCmnInt(L"DlgPosX", kept.x);
  Tvx_SetCfgCmnInt(L"DlgPosY", kept.y);
  // The dialog leaves towards the document window's corner and shrinks before it goes, so that the
  // host repaints the area it covered.
  HWND docWnd = adsw_acadDocWnd();
  HWND child = docWnd ? ::GetParent(docWnd) : nullptr;
  if (child && ::GetParent(child)) {
    CRect corner;
    ::GetWindowRect(child, &corner);
    HWND parent = ::GetParent(dlg->m_hWnd);
    POINT at{corner.left, corner.top};
    // SetWindowPos places a child in its parent's client coordinates, while the corner was read in
    // screen coordinates.
    if (parent) ::ScreenToClient(parent, &at);
    ::SetWindowPos(dlg->m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    Tvx_WaitPumping(10);
    ::SetWindowPos(dlg->m_hWnd, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
    Tvx_WaitPumping(10);
    ::RedrawWindow(dlg->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (HWND frame = MainFrame()) {
      ::InvalidateRect(frame, nullptr, TRUE);
      ::UpdateWindow(frame);
    }
  }
  m_dialogs.erase(m_dialogs.begin() + index);
  delete dlg;
  if (CAToolBar5* scale = Tvx_App().m_pBar5) scale->EnableScaleTools(1);
  HWND frame = MainFrame();
  // The focus is moved only to a visible frame that does not have it already.
  if (frame && ::IsWindowVisible(frame) && ::GetFocus() != frame) ::SetFocus(frame);
  m_pDialogDoc = nullptr;
  // The host's application object runs its idle processing once; nothing depends on the answer.
  try {
    Tvx_HostApplication().Call(L"Idle", CTvxVariant(0));
  } catch (const _com_error&) {
  }
  return 1;
}

bool CMyTab::ShowCmdDlg(bool show, int index) {
  // Cleared first, so that hiding, or an index without a dialog, leaves no document recorded as
  // showing one.
  m_pDialogDoc = nullptr;
  CToolCmd* lastPanel = m_nTabLot > 0 && m_nTabLot <= kTvxToolTabs ? m_pPanels[m_nTabLot - 1] : nullptr;
  if (!show) {
    for (CTvxCmdDlg* d : m_dialogs) d->ShowWindow(SW_HIDE);
    // The panel returns only if this method hid it; a panel hidden for another reason stays
    // hidden.
    if (m_bLastPanelHidden && lastPanel && lastPanel->GetSafeHwnd()) lastPanel->ShowWindow(SW_SHOWNA);
    m_bLastPanelHidden = false;
    return true;
  }
  // An index of -1 asks for the current document's dialog.
  if (index == -1) index = FindCmdDlgIndex(nullptr);
  if (index < 0 || index >= static_cast<int>(m_dialogs.size())) return false;
  CTvxCmdDlg* chosen = m_dialogs[static_cast<std::size_t>(index)];
  for (CTvxCmdDlg* d : m_dialogs)
    if (d != chosen) d->ShowWindow(SW_HIDE);
  ::SetWindowPos(chosen->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // On a repeated show the panel is already invisible, so this block is skipped and the flag from
  // the first time survives for the later hide.
  if (lastPanel && lastPanel->GetSafeHwnd() && lastPanel->IsWindowVisible()) {
    lastPanel->ShowWindow(SW_HIDE);
    m_bLastPanelHidden = true;
  }
  m_pDialogDoc = chosen->m_pDoc;
  return true;
}

// ---- the dialog's tab-bar placement ----------------------------------------------------------

void CTvxCmdDlg::PlaceOverDrawing() {
  CRect content;
  GetChildrenRect(content, false);
  // The window size is the extent of the child controls plus a margin that passes through
  // Tvx_DispUnit; the template's own size is not used.
  const int width = content.Width() + Tvx_DispUnit(24);
  const int height = content.Height() + Tvx_DispUnit(30);
  CPoint& kept = Tvx_CmdDlgKeptPos();
  if (HWND mdi = MdiClient()) {
    CRect area;
    ::GetWindowRect(mdi, &area);
    // kept is a reference, so the corrected position is also the one remembered for the next
    // dialog. Without an MDI client the old position is used as it is.
    kept.x = Tvx_CmdDlgClampToArea(kept.x, width, area.left, area.right);
    kept.y = Tvx_CmdDlgClampToArea(kept.y, height, area.top, area.bottom);
  }
  POINT at{kept.x, kept.y};
  if (HWND owner = ::GetParent(m_hWnd)) ::ScreenToClient(owner, &at);
  ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The outline is the client rectangle: the shell's centring and painting measure the body by it.
  const CPoint corners[9] = {{0, 0},          {width, 0},      {width, 0}, {width, 0}, {width, 0},
                             {width, height}, {width, height}, {0, height}, {0, 0}};
  // The outline always has nine points. A rectangle needs fewer, so its corners are repeated and
  // the extra edges have no length.
  for (int i = 0; i < 9; ++i) m_outline[i] = corners[i];
}

void Tvx_CmdDlgCreatedOnTabBar(CTvxCmdDlg* dlg) {
  if (CMyTab* tab = TabBar()) ::SetFocus(tab->m_hWnd);
  OSVERSIONINFOW version{};
  // GetVersionExW fails unless the structure size is set beforehand; on failure the flag becomes 0
  // and moves cause no extra repaint.
  version.dwOSVersionInfoSize = sizeof version;
  dlg->m_bRepaintOnMove =
      ::GetVersionExW(&version) && Tvx_RepaintsOnMove(version.dwMajorVersion, version.dwMinorVersion) ? 1 : 0;
}

void CTvxCmdDlg::OnWindowPosChanged(WINDOWPOS* pos) {
  CDialogBar::OnWindowPosChanged(pos);
  // Moves, size changes and z-order changes all arrive here, so with the flag set each of them
  // repaints the bar and its controls.
  if (m_bRepaintOnMove) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
