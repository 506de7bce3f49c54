// The tool box's context menu and its commands, the tab colour sets, the creation of the tool-box
// GUI's windows and the exports that reload the tool box.
#include <set>

#include "gui_app.h"
#include "gui_commands.h"
#include "tb_handler.h"
#include "toolbars.h"
#include "toolbox.h"
#include "tvx_dbdlg.h"
#include "toolcmd.h"
#include "tvx_bind.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"

namespace {

std::vector<TvxMenuItem> ToolBoxMenu() {
  return {{L"", 0, 0,
           {
               {L"フローティング(&F)", 32770},
               {L"左にドッキング(&L)", 32773},
               {L"右にドッキング(&R)", 32774},
               {L"", 0},
               {L"カスタマイズ(&C)",
                0,
                0,
                {{L"タブの編集(&1)...", 32781},
                 {L"タブの初期化(&2)", 32782},
                 {L"", 0},
                 {L"ボタンの編集(&3)...", 32775},
                 {L"ボタンの初期化(&4)", 32776},
                 {L"", 0},
                 {L"設定の選択(&S)...", 32784}}},
               {L"表示状態の設定(&V)...", 32777},
               {L"他より優先表示(&T)", 32778},
               {L"", 0},
               {L"ｵﾝﾗｲﾝﾍﾙﾌﾟ", 0, 0, {{L"目次", 33000}}},
               {L"バージョン情報(&A)...", 32780},
           }}};
}

void RegisterToolBoxResources() {
  static std::set<std::wstring> done;
  HINSTANCE inst = Tvx_GuiInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!done.insert(module).second) return;
  tvx_register_menu(module, kTvxToolBoxMenu, ToolBoxMenu());
}

void RecalcFrame() {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->RecalcLayout();
}

int Confirm(const CString& text) {
  return Tvx_MessageBox(text, Tvx_GetProductTitle(), MB_YESNO | MB_ICONWARNING);
}

// Tab00 to Tab15, TabLot and InitAllTab of the set in use go; nothing when no set is in use.
void DeleteTabRecords() {
  CString setKey = Tvx_GetUserSetKey(0);
  if (setKey.IsEmpty()) return;
  CTvxRegKey key;
  if (!key.Open(setKey, 1)) return;
  for (int t = 0; t < kTvxToolTabs; ++t) {
    CString name;
    name.Format(L"Tab%02d", t);
    CTvxRegKey::DeleteSubKey(name, key.GetHandle());
  }
  key.DeleteValue(L"TabLot");
  key.DeleteValue(L"InitAllTab");
}

// TabLot = the number of tab keys with BtnLot > 0.
void CountTabLot() {
  CString setKey = Tvx_GetUserSetKey(0);
  if (setKey.IsEmpty()) return;
  int count = 0;
  for (int t = 0; t < kTvxToolTabs; ++t) {
    CString path;
    path.Format(L"%s\\Tab%02d", setKey.GetString(), t);
    CTvxRegKey tab;
    if (tab.Open(path, 0) && tab.GetDword(L"BtnLot", 0) > 0) ++count;
  }
  CTvxRegKey key;
  if (key.Open(setKey, 1)) key.SetDword(L"TabLot", static_cast<DWORD>(count));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation of the tool-box GUI's windows.

int Tvx_CreateToolBoxGui(CLoadApp* app) {
  RegisterToolBoxResources();
  RecalcFrame();
  CTBHandler* handler = Tvx_CreateHandlerWindow();
  if (!handler) {
    Tvx_MessageBox(L"\n[Err 100]" + thunk_getTvxProductName() + L"の初期化に失敗しました.", nullptr, MB_OK);
    return 0;
  }
  app->m_pHandler = handler;
#ifndef TVX_GUI_TABBAR
  if (!Tvx_CreateToolbars(app)) return 0;
#endif
  app->m_bGuiIncomplete = 0;
  CMyWindow* box = CMyWindow::Construct(app);
  if (!box || !box->CreateToolBox()) {
    CMyWindow::Destroy();
    app->m_pToolBox = nullptr;
    Tvx_MessageBox(L"\n[Err 104]" + thunk_getTvxShortProductName() + L"の初期化に失敗しました.", nullptr, MB_OK);
    return 0;
  }
  app->m_pToolBox = box;
  box->m_bSuspended = 0;
  return 1;
}

#ifndef TVX_GUI_TABBAR
// The tool box with its command dialogs, then the handler window.
void CLoadApp::DestroyGui() {
  Tvx_DestroyToolbars(this);
  CMyWindow::Destroy();
  m_pToolBox = nullptr;
  if (m_pHandler) {
    if (m_pHandler->GetSafeHwnd()) m_pHandler->DestroyWindow();
    delete m_pHandler;
    m_pHandler = nullptr;
  }
  if (acdbHostApplicationServices()->workingDatabase() && adsw_acadMainWnd()) RecalcFrame();
}
#endif

// ---------------------------------------------------------------------------------------------
// Colours.

#ifndef TVX_GUI_TABBAR
// dbset: the behaviour settings; they reach the registry with the next save.
void Tvx_DbSetCmd() {
  CLoadApp& app = Tvx_App();
  CMyWindow* box = Tvx_ToolBoxWindow();
  HINSTANCE inst = Tvx_GuiInstance();
  Tvx_RegisterDbDialog(inst ? tvx_module_file_name(inst) : std::wstring());
  CAcModuleResourceOverride resources(inst);
  CTvxDbDlg dlg(box);
  dlg.LoadFrom(app);
  if (dlg.DoModal() == IDOK) {
    dlg.StoreTo(app);
    Tvx_ApplyTabColorSet(app.m_nColor);
    if (!app.m_nCanFloating && box && box->IsWindowVisible() && box->GetDockState() == 0)
      box->RunMenuCommand(32773);
  }
  if (box && box->IsWindowVisible()) box->Invalidate();
}
#endif

void Tvx_ApplyTabColorSet(int set) {
  CMyWindow* box = Tvx_ToolBoxWindow();
  if (!box) return;
  int rows[kTvxToolTabs];
  Tvx_GetTabColorSet(set, rows);
  for (int i = 0; i < kTvxToolTabs; ++i) {
    CTvxToolBox* tab = box->m_tabs[i];
    if (!tab) continue;
    COLORREF outer = 0, inner = 0;
    if (!Tvx_ColorTable().GetTabColors(rows[i], &outer, &inner)) continue;
    tab->m_outer = outer;
    tab->m_inner = inner;
    if (tab->GetSafeHwnd()) tab->Invalidate();
  }
}

// ---------------------------------------------------------------------------------------------
// Context menu.

void CMyWindow::ShowContextMenu(CPoint client) {
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CLoadApp& app = Tvx_App();
  CMenu menu;
  CMenu* sub = menu.LoadMenu(kTvxToolBoxMenu) ? menu.GetSubMenu(0) : nullptr;
  if (!sub) return;
  sub->RemoveMenu(8, MF_BYPOSITION);
  sub->InsertMenu(8, MF_BYPOSITION | MF_STRING, 33000, L"ｵﾝﾗｲﾝﾍﾙﾌﾟ");
  const int state = GetDockState();
  const UINT current = state == 0 ? 32770 : state == 2 ? 32774 : 32773;
  sub->EnableMenuItem(current, MF_BYCOMMAND | MF_GRAYED);
  if (!app.m_nCanFloating) sub->EnableMenuItem(32770, MF_BYCOMMAND | MF_GRAYED);
  if (Tvx_RightClickedTab() == 0) {
    sub->EnableMenuItem(32775, MF_BYCOMMAND | MF_GRAYED);
    sub->EnableMenuItem(32776, MF_BYCOMMAND | MF_GRAYED);
  }
  if (!m_dialogs.empty()) sub->EnableMenuItem(4, MF_BYPOSITION | MF_GRAYED);
  if (m_nTopmost) sub->CheckMenuItem(32778, MF_BYCOMMAND | MF_CHECKED);
  sub->InsertMenu(32777, MF_BYCOMMAND | MF_STRING, 32785, L"総合設定(&E)...");
  sub->InsertMenu(32777, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
  if (!m_dialogs.empty()) sub->EnableMenuItem(32785, MF_BYCOMMAND | MF_GRAYED);
  CPoint screen = client;
  ClientToScreen(&screen);
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void CMyWindow::RunMenuCommand(UINT id) {
  CMDIFrameWnd* frame = acedGetAcadFrame();
  const int tab = Tvx_RightClickedTab() - 1;
  switch (id) {
    case 32770: {
      CRect r;
      GetWindowRect(&r);
      InitFloatingPosition(&r);
      if (frame) frame->FloatControlBar(this, r.TopLeft(), CBRS_ALIGN_TOP);
      PostMessage(kTvxMsgRelayout, 0, 0);
      break;
    }
    case 32773:
    case 32774: {
      UINT side = id == 32773 ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_RIGHT;
      if (frame) {
        frame->DockControlBar(this, side, nullptr);
        CRect r;
        GetWindowRect(&r);
        frame->DockControlBar(this, side, &r);
      }
      PostMessage(kTvxMsgRelayout, 0, 0);
      break;
    }
    case 32775:
      if (tab >= 0 && thunk_tvx_customBtn(m_hWnd, tab)) ReloadTab(tab);
      break;
    case 32776:
      if (tab >= 0 && tab < kTvxToolTabs && m_tabs[tab]) {
        CString text;
        text.Format(L"「%s」のﾎﾞﾀﾝ配置を初期状態に戻します。\nよろしいですか？", m_tabs[tab]->m_caption.GetString());
        if (Confirm(text) == IDYES) {
          CToolCmdRecord& rec = m_panels[tab]->m_record;
          rec.m_caption = m_tabs[tab]->m_caption;
          thunk_tvx_initRegBtn(0, tab, rec.UpdateCaptionIndex(), 1);
          Tvx_ApplyFileAndStretchModes();
          ReloadTab(tab);
        }
      }
      break;
    case 32777:
      Tvx_SendCommandString(L"\x03\x03TVXTB\n");
      break;
    case 32778:
      m_nTopmost = !m_nTopmost;
      ApplyZOrder();
      RecalcFrame();
      break;
    case 32780:
      Tvx_SendCommandString(L"\x03\x03Tvx_About\n");
      break;
    case 32781:
      if (thunk_tvx_customBtn(m_hWnd, -1)) ReloadTabs();
      break;
    case 32782:
      if (Confirm(L"すべてのﾀﾌﾞ,ﾎﾞﾀﾝ配置を初期状態に戻します。\nよろしいですか？") == IDYES) {
        DeleteTabRecords();
        Tvx_InitToolBoxTabs(0);
        // The reloaded panels first, so that the dispatch modes follow the new definitions.
        for (int i = 0; i < kTvxToolTabs; ++i)
          if (m_panels[i]) m_panels[i]->LoadButtons();
        CToolCmdRecord* records[kTvxToolTabs] = {};
        for (int i = 0; i < kTvxToolTabs; ++i) records[i] = m_panels[i] ? &m_panels[i]->m_record : nullptr;
        Tvx_InitToolBoxTabs(1, records);
        Tvx_ApplyFileAndStretchModes();
        CountTabLot();
        ReloadTabs();
      }
      break;
    case 32784:
      if (thunk_tvx_customProf(m_hWnd)) {
        ReloadTabs();
#ifndef TVX_GUI_TABBAR
        Tvx_AidsFollowUserSet();
#endif
      }
      break;
    case 32785:
      Tvx_SendCommandString(L"\x03\x03TVX_CONFIG\n");
      break;
    default:
      if (id >= 33000 && id <= 33016) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = frame ? frame->GetSafeHwnd() : nullptr;
        info.lpVerb = L"open";
        info.lpFile = Tvx_App().m_strHelpFiles[id - 33000];
        info.nShow = SW_SHOWNORMAL;
        if (!ShellExecuteExW(&info)) acutPrintf(L"\nｵﾝﾗｲﾝﾍﾙﾌﾟの表示には,ｲﾝﾀｰﾈｯﾄ ﾌﾞﾗｳｻﾞが必要です.");
      }
      break;
  }
  Tvx_RightClickedTab() = 0;
}

// ---------------------------------------------------------------------------------------------
// Exports (the tab-bar GUI has its own).
#ifndef TVX_GUI_TABBAR

TVX_EXPORT void dll_tvx_setbtn() {
  if (CMyWindow* box = Tvx_ToolBoxWindow()) box->ReloadTabs();
}

TVX_EXPORT int dll_tvx_reloadicons() {
  CMyWindow* box = Tvx_ToolBoxWindow();
  if (!box) return 0;
  for (int i = 0; i < box->m_nTabsInUse && i < kTvxToolTabs; ++i) {
    if (!box->m_panels[i]) continue;
    box->m_panels[i]->LoadButtons();
    box->m_panels[i]->CreateButtons();
  }
  box->RecalcLayout();
  ::InvalidateRect(box->m_hWnd, nullptr, TRUE);
  return 1;
}

TVX_EXPORT void dll_tvx_InitTvx() {
  Tvx_ReloadGuiSettings();
}
#endif
