// The command-UI update of toolbar buttons (see cmdui.h).
#include "mfc/cmdui.h"

#include <vector>

#include "mfc/commctrl.h"
#include "mfc/wndimpl.h"

using namespace tvx::ui;

namespace {

// The window a toolbar sends its commands to: the one TB_SETPARENT gave, else its parent. The
// control has no query of its own, so the old value comes back from setting it and is put back.
HWND CommandTarget(HWND toolbar) {
  HWND owner = reinterpret_cast<HWND>(SendMessageW(toolbar, TB_SETPARENT, 0, 0));
  SendMessageW(toolbar, TB_SETPARENT, reinterpret_cast<WPARAM>(owner), 0);
  return owner ? owner : GetParent(toolbar);
}

void SetStateBit(CWnd* toolbar, UINT id, UINT message, BYTE bit, bool on) {
  if (!toolbar) return;
  LRESULT state = toolbar->SendMessage(TB_GETSTATE, id, 0);
  if (state < 0 || ((state & bit) != 0) == on) return;  // unchanged buttons are not repainted
  toolbar->SendMessage(message, id, MAKELONG(on ? TRUE : FALSE, 0));
}

}  // namespace

void CCmdUI::Enable(BOOL on) {
  SetStateBit(m_pOther, m_nID, TB_ENABLEBUTTON, TBSTATE_ENABLED, on != FALSE);
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
  SetStateBit(m_pOther, m_nID, TB_INDETERMINATE, TBSTATE_INDETERMINATE, check == 2);
  SetStateBit(m_pOther, m_nID, TB_CHECKBUTTON, TBSTATE_CHECKED, check == 1);
}

int tvx_update_toolbar_cmdui(HWND toolbar) {
  if (!IsClass(toolbar, L"ToolbarWindow32")) return 0;
  CWnd* target = CWnd::FromHandlePermanent(CommandTarget(toolbar));
  if (!target) return 0;
  CWnd* bar = CWnd::FromHandle(toolbar);
  int answered = 0;
  int n = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < n && IsWindow(toolbar); ++i) {
    TBBUTTON b{};
    if (!SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) continue;
    if ((b.fsStyle & TBSTYLE_SEP) || b.idCommand == 0) continue;
    CCmdUI ui;
    ui.m_nID = static_cast<UINT>(b.idCommand);
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_pOther = bar;
    if (ui.DoUpdate(target)) ++answered;
  }
  return answered;
}

int tvx_update_toolbar_cmdui() {
  std::vector<HWND> order;
  if (WndRec* d = Get(Desktop())) order = d->children;
  for (size_t i = 0; i < order.size(); ++i)
    if (WndRec* r = Get(order[i])) order.insert(order.end(), r->children.begin(), r->children.end());
  int answered = 0;
  for (HWND h : order)
    if (IsClass(h, L"ToolbarWindow32")) answered += tvx_update_toolbar_cmdui(h);
  return answered;
}
