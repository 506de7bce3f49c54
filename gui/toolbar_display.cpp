// The display-mode toolbar and the draft-mode commands (see toolbar_display.h).
#include "toolbar_display.h"

#include "cmddlg.h"
#include "gui_app.h"
#include "gui_commands.h"
#include "gui_helpers.h"
#include "toolbars.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "toolbar_resources.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar.h"
#include "tb_handler.h"
#endif

namespace {

constexpr UINT kDraftMenu = 557;
// The index is the kind, which is also the button id minus 3107, so one table serves clicks, check
// marks and flag conversion. Its order must stay in step with the button ids and with the keywords
// "TDHR".
const int kKindBits[4] = {8, 4, 2, 1};

// Every text of the bar is typed behind two cancels so that it ends a running command first.
void TypeCancelled(const CString& text) {
  Tvx_SendCommandString(L"\x03\x03" + text);
}

// ObjCommand(true, L'R') gives "Tvx_ObjOn R" with a newline that enters it.
CString ObjCommand(bool on, TCHAR keyword) {
  CString s;
  s.Format(L"%s %c\n", on ? L"Tvx_ObjOn" : L"Tvx_ObjOff", keyword);
  return s;
}

CAToolBar2* Bar() {
  return Tvx_App().m_pBar2;
}

// UpdateButtons also writes both values to the current document's settings, so a hidden bar takes
// a new value here without storing it.
void Refresh(CAToolBar2* bar) {
  if (bar->GetSafeHwnd() && bar->IsWindowVisible()) bar->UpdateButtons(0);
  if (bar->GetSafeHwnd()) bar->Invalidate();
}

}  // namespace

// Flags 3 (kinds 0 and 1) give 8 + 4 = 12. Flag bits above the fourth are ignored.
int Tvx_BarBitsFromVisibility(int flags) {
  int bits = 0;
  for (int i = 0; i < 4; ++i)
    if (flags & (1 << i)) bits |= kKindBits[i];
  return bits;
}

int Tvx_BarBitOfKind(int kind) {
  return kind >= 0 && kind < 4 ? kKindBits[kind] : 0;
}

// The message is posted, not sent, so the caller goes on before the tool box handles it.
void Tvx_PostToolBoxRefresh() {
  if (!CMyWindow::Exists()) return;
  CMyWindow* box = CMyWindow::Get();
  if (box->GetSafeHwnd() && box->IsWindowVisible()) box->PostMessage(WM_USER + 7);
}

// The command buttons share the tail after the switch: type the text, store the bits, refresh the
// tool box. An unknown id returns before it, so no empty text is typed.
void CAToolBar2::OnButton(UINT id) {
  CString typed;
  switch (id) {
    case 3100:
      typed = L"TVX_ALV\n";
      break;
    case 3102:
      typed = L"TVX_RDLYR\n";
      break;
    case 3103:
      typed = L"TVX_OFFLYR\n";
      break;
    case 3104:
      typed = L"TVX_RDALL\n";
      break;
    case 3105:
      typed = L"TVX_PRLYR\n";
      break;
    case 3107:
    case 3108:
    case 3109:
    case 3110: {
      // For id 3109 the index is 2, so the bit is 2 and the keyword H: bits 15 become 13 and
      // "Tvx_ObjOff H" is typed.
      int bit = kKindBits[id - 3107];
      m_nVisible ^= bit;
      typed = ObjCommand((m_nVisible & bit) != 0, L"TDHR"[id - 3107]);
      UpdateButtons(id);
      break;
    }
    case 3111:
    case 3112:
      m_nVisible = id == 3111 ? 15 : 0;
      typed = ObjCommand(id == 3111, L'A');
      UpdateButtons(0);
      break;
    case 3114:
      // The draft mode is only a setting with no command to type, so this case saves it and
      // returns before the shared tail.
      m_nDraftMode = m_nDraftMode ? 0 : 1;
      Tvx_SetCfgCurInt(L"TvxHojoMode", m_nDraftMode);
      UpdateButtons(0);
      Tvx_PostToolBoxRefresh();
      return;
    default:
      return;
  }
  TypeCancelled(typed);
  Tvx_SetCfgCurInt(L"TvxVisibleMode", m_nVisible);
  Tvx_PostToolBoxRefresh();
}

// Id 0 refreshes every check mark, and any one kind's id refreshes all four kinds. Both values are
// stored whatever the id, even before the bar has a window.
void CAToolBar2::UpdateButtons(UINT id) {
  if (GetSafeHwnd()) {
    if (id == 0 || (id >= 3107 && id <= 3110))
      for (int i = 0; i < 4; ++i) CheckButton(3107 + i, (m_nVisible & kKindBits[i]) != 0);
    if (id == 0 || id == 3114) CheckButton(3114, m_nDraftMode != 0);
  }
  Tvx_SetCfgCurInt(L"TvxVisibleMode", m_nVisible);
  Tvx_SetCfgCurInt(L"TvxHojoMode", m_nDraftMode ? 1 : 0);
}

void CAToolBar2::SetFromVisibility(int flags) {
  m_nDraftMode = Tvx_GetCfgCurInt(L"TvxHojoMode", 1);
  // -1 is tested before the conversion because it has every bit set and would otherwise turn into
  // 15, everything visible.
  m_nVisible = flags == -1 ? 0 : Tvx_BarBitsFromVisibility(flags);
  if (GetSafeHwnd()) Invalidate();
}

int CAToolBar2::SaveButtons() {
  CAToolBar::SaveButtons();
  if (GetSafeHwnd()) {
    bool large = Tvx_IsLargeToolbarButtons();
    SetButtonSize(large ? CSize(g_tvxDpi.Scale(39), g_tvxDpi.Scale(38)) : CSize(g_tvxDpi.Scale(23), g_tvxDpi.Scale(22)));
  }
  SetFromVisibility(-1);
  return 1;
}

void CAToolBar2::UpdateForDocument(int flag, AcApDocument* doc) {
  if (flag != 0) return;
  // Both members are read before UpdateButtons(0), which writes both to the settings. A document
  // without stored values starts with everything visible and draft mode on.
  m_nVisible = Tvx_GetCfgDocInt(doc, L"TvxVisibleMode", 15);
  m_nDraftMode = Tvx_GetCfgDocInt(doc, L"TvxHojoMode", 1);
  UpdateButtons(0);
  Tvx_PostToolBoxRefresh();
}

void Tvx_Bar2SetVisible(int bits) {
  if (CAToolBar2* bar = Bar()) {
    // The member is set first because Refresh draws from it and may store it.
    bar->m_nVisible = bits;
    Refresh(bar);
  }
}

void Tvx_Bar2SetDraftMode(int mode) {
  if (CAToolBar2* bar = Bar()) {
    bar->m_nDraftMode = mode;
    Refresh(bar);
  }
}

void Tvx_Bar2SetFromVisibility(int flags) {
  if (CAToolBar2* bar = Bar()) bar->SetFromVisibility(flags);
}

int Tvx_Bar2Visible() {
  if (CAToolBar2* bar = Bar()) return bar->m_nVisible;
  return -1;
}

void Tvx_ChgDraftVCmd() {
  // The setting is read before UpdateButtons overwrites it; read later, the flip could be undone.
  // With 15 stored, 14 is written and "Tvx_ObjOff R" typed. The write below also covers the case
  // without a bar.
  int v = Tvx_GetCfgCurInt(L"TvxVisibleMode", 0);
  if (CAToolBar2* bar = Bar()) {
    bar->m_nVisible ^= 1;
    bar->UpdateButtons(0);
  }
  Tvx_SetCfgCurInt(L"TvxVisibleMode", v ^ 1);
  Tvx_PostToolBoxRefresh();
  TypeCancelled(ObjCommand((v & 1) == 0, L'R'));
}

void Tvx_ChgDraftMCmd() {
  // Any stored value other than 0 counts as 1, so the result is strictly 0 or 1.
  int mode = 1 - (Tvx_GetCfgCurInt(L"TvxHojoMode", 0) ? 1 : 0);
  if (CAToolBar2* bar = Bar()) {
    bar->m_nDraftMode = mode;
    bar->UpdateButtons(0);
  }
  Tvx_SetCfgCurInt(L"TvxHojoMode", mode);
  Tvx_PostToolBoxRefresh();
}

#ifndef TVX_GUI_TABBAR
void Tvx_TB3JobCmd() {
  resbuf low{}, high{};
  if (Tvx_GetVar(L"LIMMIN", &low) != RTNORM || Tvx_GetVar(L"LIMMAX", &high) != RTNORM) return;
  // The arguments -1, -1 format the number in the drawing's current units and precision.
  auto number = [](double v) {
    ACHAR text[64] = L"";
    acdbRToS(v, -1, -1, text);
    CString s(text);
    s.Trim();
    return s;
  };
  // The apostrophe runs ZOOM transparently, so this text goes out without the two cancels and a
  // running command continues.
  CString typed = L"'.ZOOM W " + number(low.resval.rpoint[0]) + L"," + number(low.resval.rpoint[1]) + L"\n" +
                  number(high.resval.rpoint[0]) + L"," + number(high.resval.rpoint[1]) + L"\n";
  Tvx_SendCommandString(typed);
}
#endif

void Tvx_DraftModeCmd() {
  // The tool box owns the menu; in the tab-bar GUI the tab bar takes its place.
#ifndef TVX_GUI_TABBAR
  if (!CMyWindow::Exists()) return;
  CWnd* box = CMyWindow::Get();
#else
  CWnd* box = Tvx_App().m_pTabBar;
  // A tab bar without a window cannot own the menu, so the handler stands in.
  if (!box || !box->GetSafeHwnd()) box = Tvx_App().m_pHandler;
  if (!box) return;
#endif
  if (!box->GetSafeHwnd()) return;
  Tvx_RegisterToolbarResources();
  // The override lasts until the function returns, so LoadMenu below looks in this module's
  // resources.
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CMenu menu;
  // TrackPopupMenu needs a popup, hence the first submenu. It belongs to `menu` and lives only as
  // long as that does.
  CMenu* sub = menu.LoadMenu(kDraftMenu) ? menu.GetSubMenu(0) : nullptr;
  if (!sub) return;
  sub->CheckMenuItem(32991, MF_BYCOMMAND | (Tvx_GetCfgCurInt(L"TvxHojoMode", 1) ? MF_CHECKED : MF_UNCHECKED));
  sub->CheckMenuRadioItem(32992, 32993, (Tvx_GetObjVisFlags() & 8) ? 32992 : 32993, MF_BYCOMMAND);
  POINT cursor{};
  ::GetCursorPos(&cursor);
  // The chosen item is run here: the owner window has no handling of its own for these ids.
  UINT chosen = static_cast<UINT>(
      sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, cursor.x, cursor.y, box));
  // A menu closed without a choice returns 0 and falls to the default.
  switch (chosen) {
    case 32991:
      Tvx_ChgDraftMCmd();
      break;
    case 32992:
      TypeCancelled(L"Tvx_ObjOn R\n");
      break;
    case 32993:
      TypeCancelled(L"Tvx_ObjOff R\n");
      break;
    case 32994:
      TypeCancelled(L"TVX_LINECFG\n");
      break;
    default:
      break;
  }
}
