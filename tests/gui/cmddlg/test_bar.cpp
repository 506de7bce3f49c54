// The command dialog bar: which template a key loads, one dialog per document, placement beside,
// inside or away from the tool box, the kept position of a free dialog and creation failures.
#include "cmddlg_fixture.h"
#include "tvx_settings.h"

namespace {

using CmdDlgBar = CmdDlgFixture;

CRect ScreenRect(HWND h) {
  CRect r;
  ::GetWindowRect(h, &r);
  return r;
}

TEST_F(CmdDlgBar, KeysAndIndexesChooseTheTemplate) {
  struct Case {
    const wchar_t* arg;
    UINT templateId;  // 0: no dialog and the wrong-argument text
  } cases[] = {
      {L"\"CMDCHAMFER\"", 5300},
      {L"\"CMDCOORD\"", 531},
      {L"10", 531},
      {L"2.9", 5500},
      {L"\"64\"", 0},
      {L"\"cmdchamfer\"", 0},
      {L"65", 0},
      {L"-1", 0},
      {L"\"CMDCHAMFER \"", 0},
      {L"'(1)", 0},
      {L"64", 5634},
  };
  for (const Case& c : cases) {
    tvx_transcript_clear();
    EXPECT_EQ(Eval(std::wstring(L"(Tvxads_LoadDlg ") + c.arg + L")"), L"nil") << c.arg;
    if (c.templateId) {
      ASSERT_NE(Dlg(), nullptr) << c.arg << " " << Boxes();
      EXPECT_EQ(Dlg()->m_nTemplateId, c.templateId) << c.arg;
    } else {
      EXPECT_EQ(Dlg(), nullptr) << c.arg;
      EXPECT_TRUE(Printed(L"TVXｴﾗｰ  Tvxads_LoadDlg() : 引き数が間違っています.")) << c.arg;
    }
    EXPECT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
    EXPECT_EQ(Dlg(), nullptr);
  }
  tvx_transcript_clear();
  EXPECT_EQ(Eval(L"(Tvxads_LoadDlg)"), L"nil");
  EXPECT_TRUE(Printed(L"TVXｴﾗｰ  Tvxads_LoadDlg() : 引き数が足りません."));
}

TEST_F(CmdDlgBar, ASecondLoadKeepsTheFirstDialogAndUnloadEndsIt) {
  Load(L"CMDCHAMFER");
  CTvxCmdDlg* first = Dlg();
  HWND window = first->m_hWnd;
  EXPECT_EQ(Eval(L"(Tvxads_LoadDlg \"CMDDIMLENG\")"), L"nil");
  EXPECT_EQ(Dlg(), first);
  EXPECT_EQ(first->m_nTemplateId, 5300u);
  EXPECT_EQ(CMyWindow::Get()->m_dialogs.size(), 1u);
  // The window carries the product's name and the caption control is found.
  EXPECT_EQ(tvx_window_text(window), std::wstring((thunk_getTvxProductName() + L"ｺﾏﾝﾄﾞ").GetString()));
  EXPECT_EQ(tvx_window_text(first->m_hTitle), L"[C面取]");
  EXPECT_EQ(first->m_hCancel, Item(4000));
  EXPECT_TRUE(CMyWindow::Get()->m_bPanelReplaced);
  EXPECT_FALSE(CMyWindow::Get()->m_cmdPanel.IsWindowVisible());

  EXPECT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  EXPECT_EQ(Dlg(), nullptr);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_TRUE(CMyWindow::Get()->m_cmdPanel.IsWindowVisible());
  EXPECT_FALSE(CMyWindow::Get()->m_bPanelReplaced);
  // Without a dialog the functions that need one fail and change nothing; unloading again is quiet.
  EXPECT_EQ(Eval(L"(Tvxads_GetText 3)"), L"<error>");
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 2)"), L"<error>");
  EXPECT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  EXPECT_TRUE(tvx_msgbox_log().empty()) << Boxes();
}

TEST_F(CmdDlgBar, AMissingTemplateShowsTheCreationErrorOnce) {
  for (const wchar_t* key : {L"CMDDETAILS", L"CMDWELDMOD"}) {
    tvx_msgbox_clear_log();
    EXPECT_EQ(Eval(std::wstring(L"(Tvxads_LoadDlg \"") + key + L"\")"), L"nil");
    EXPECT_EQ(Dlg(), nullptr);
    ASSERT_EQ(tvx_msgbox_log().size(), 1u) << key;
    const TvxMsgBoxRecord& box = tvx_msgbox_log().front();
    EXPECT_EQ(box.text, L"[Err 501]\n コマンドタブの初期化に失敗しました.");
    EXPECT_EQ(box.caption, std::wstring((thunk_getTvxProductName() + L"2019").GetString()));
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONWARNING);
    // The later calls of the command find no dialog.
    EXPECT_EQ(Eval(L"(Tvxads_SetText 3 \"x\")"), L"<error>");
  }
  EXPECT_TRUE(CMyWindow::Get()->m_dialogs.empty());
  EXPECT_FALSE(CMyWindow::Get()->m_bCreating);
}

TEST_F(CmdDlgBar, BesideTheDockedToolBoxTheTabPointsToIt) {
  Load(L"CMDCHAMFER");
  CTvxCmdDlg* dlg = Dlg();
  CMyWindow* box = CMyWindow::Get();
  EXPECT_EQ(dlg->m_nPlaceMode, 0);
  EXPECT_EQ(::GetParent(dlg->m_hWnd), acedGetAcadFrame()->m_hWnd);
  // Docked left: the body is on the right, the tab (x 0) reaches back to the tool box.
  const CPoint* p = dlg->m_outline;
  EXPECT_EQ(p[3].x, 0);
  EXPECT_EQ(p[4].x, 0);
  EXPECT_EQ(p[1].x, box->m_nTabWidth);
  EXPECT_GT(p[0].x, p[1].x);
  EXPECT_EQ(p[8], p[0]);
  EXPECT_LT(p[2].y, p[3].y);
  EXPECT_NE(dlg->m_hRegion, nullptr);
  CRect tb = ScreenRect(box->m_hWnd), bar = ScreenRect(dlg->m_hWnd);
  EXPECT_EQ(bar.left, tb.left);
  EXPECT_GE(bar.Width(), tb.Width());
  // The controls sit in the body, right of the tab, below the drawn title (hidden now).
  EXPECT_FALSE(::IsWindowVisible(dlg->m_hTitle));
  CRect children, title;
  dlg->GetChildrenRect(children, true);
  EXPECT_GE(children.left, box->m_nTabWidth);
  ::GetWindowRect(dlg->m_hTitle, &title);
  ::MapWindowPoints(nullptr, dlg->m_hWnd, reinterpret_cast<LPPOINT>(&title), 2);
  EXPECT_EQ(title.bottom, 32);

  // Docking right mirrors the outline: the body lies left of the tab, right edges meet.
  box->SetDockSide(2);
  EXPECT_EQ(dlg->m_nDockSide, 2);
  EXPECT_EQ(p[0].x, 0);
  EXPECT_EQ(p[3].x, p[1].x + box->m_nTabWidth);
  EXPECT_GT(p[1].x, 0);
  tb = ScreenRect(box->m_hWnd);
  bar = ScreenRect(dlg->m_hWnd);
  EXPECT_EQ(bar.right, tb.right);

  // Floating: the dialog moves inside the tool box.
  box->SetDockSide(0);
  EXPECT_EQ(dlg->m_nPlaceMode, 1);
  EXPECT_EQ(::GetParent(dlg->m_hWnd), box->m_hWnd);
  box->SetDockSide(1);
  EXPECT_EQ(dlg->m_nPlaceMode, 0);
  EXPECT_EQ(::GetParent(dlg->m_hWnd), acedGetAcadFrame()->m_hWnd);
}

TEST_F(CmdDlgBar, TheFloatingToolBoxFrameKeepsTheFocus) {
  CMyWindow* box = CMyWindow::Get();
  box->SetDockSide(0);
  Load(L"CMDCHAMFER");
  HWND frame = ::GetParent(::GetParent(box->m_hWnd));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(::SendMessageW(frame, kTvxMsgKeepFocus, 0, 0), 1);
  // Hooking again keeps one hook.
  Tvx_HookFloatingFrame(box);
  EXPECT_EQ(::SendMessageW(frame, kTvxMsgKeepFocus, 0, 0), 1);
}

TEST_F(CmdDlgBar, AFreeDialogOpensAtTheKeptPositionAndStoresItsLastPlace) {
  CMyWindow* box = CMyWindow::Get();
  box->ShowWindow(SW_HIDE);
  box->m_floatPos = CPoint(120, 130);
  // No settings yet: the tool box's floating position.
  Load(L"CMDCHAMFER");
  EXPECT_EQ(Dlg()->m_nPlaceMode, 3);
  EXPECT_EQ(ScreenRect(Dlg()->m_hWnd).TopLeft(), CPoint(120, 130));
  EXPECT_EQ(Dlg()->m_hRegion, nullptr);
  // The user moves it; unloading keeps the place, in the settings too.
  CRect moved = ScreenRect(Dlg()->m_hWnd);
  POINT at{400, 300};
  ::ScreenToClient(::GetParent(Dlg()->m_hWnd), &at);
  ::SetWindowPos(Dlg()->m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"DlgPosX", -9), 400);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"DlgPosY", -9), 300);
  Load(L"CMDFILLET");
  EXPECT_EQ(ScreenRect(Dlg()->m_hWnd).TopLeft(), CPoint(400, 300));
  (void)moved;
}

TEST_F(CmdDlgBar, AFreeDialogReadsItsPlaceFromTheSettingsOrTheDrawingArea) {
  struct Case {
    int x, y;
    bool atDrawingArea;
  } cases[] = {{250, 260, false}, {-1, 40, true}};
  for (const Case& c : cases) {
    Tvx_CmdDlgKeptPos() = CPoint(-1, -1);
    Tvx_SetCfgCmnInt(L"DlgPosX", c.x);
    Tvx_SetCfgCmnInt(L"DlgPosY", c.y);
    CMyWindow::Get()->ShowWindow(SW_HIDE);
    Load(L"CMDCHAMFER");
    CPoint expected(c.x, c.y);
    if (c.atDrawingArea) expected = ScreenRect(tvx_host_windows().mdiClient).TopLeft();
    EXPECT_EQ(ScreenRect(Dlg()->m_hWnd).TopLeft(), expected) << c.x;
    ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  }
}

TEST_F(CmdDlgBar, EachDocumentHasItsOwnDialog) {
  Load(L"CMDCHAMFER");
  CTvxCmdDlg* first = Dlg();
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(acDocManager->curDocument(), second);
  ASSERT_EQ(Tvx_RegisterLispFunctions(), RTNORM);
  EXPECT_EQ(Dlg(), nullptr);
  Load(L"CMDDIMLENG");
  CTvxCmdDlg* other = Dlg();
  ASSERT_NE(other, first);
  CMyWindow* box = CMyWindow::Get();
  EXPECT_EQ(box->FindCmdDlgIndex(doc_), 0);
  EXPECT_EQ(box->FindCmdDlgIndex(second), 1);
  EXPECT_TRUE(box->ShowCmdDlg(true));
  EXPECT_TRUE(other->IsWindowVisible());
  EXPECT_FALSE(first->IsWindowVisible());
  EXPECT_EQ(box->m_pDialogDoc, second);

  acDocManager->setCurDocument(doc_);
  EXPECT_EQ(Dlg(), first);
  EXPECT_TRUE(box->ShowCmdDlg(true));
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_FALSE(other->IsWindowVisible());
  // Hiding shows the command tab again.
  EXPECT_TRUE(box->ShowCmdDlg(false));
  EXPECT_FALSE(first->IsWindowVisible());
  EXPECT_TRUE(box->m_cmdPanel.IsWindowVisible());
  EXPECT_FALSE(box->ShowCmdDlg(true, 5));
  // Unloading in this document leaves the other document's dialog.
  ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  EXPECT_EQ(box->FindCmdDlgIndex(doc_), -1);
  EXPECT_EQ(box->FindCmdDlgIndex(second), 0);
  EXPECT_FALSE(box->ShowCmdDlg(true));
}

TEST_F(CmdDlgBar, TheTitleBitmapFollowsTheCommandGroup) {
  struct Case {
    int button;
    UINT bitmap;
  } cases[] = {{0, 6131}, {99, 6131}, {312, 6133}, {604, 6136}};
  for (const Case& c : cases) {
    CMyWindow::Get()->m_nLastButton = c.button;
    Load(L"CMDCHAMFER");
    EXPECT_EQ(Dlg()->m_nCmdNumber, c.button);
    EXPECT_EQ(Dlg()->m_nTitleBitmapId, c.bitmap) << c.button;
    ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
    // Unloading forgets the last pressed button.
    EXPECT_EQ(CMyWindow::Get()->m_nLastButton, 0);
  }
}

TEST_F(CmdDlgBar, RelayoutFollowsTheToolBox) {
  Load(L"CMDCHAMFER");
  CTvxCmdDlg* dlg = Dlg();
  CMyWindow* box = CMyWindow::Get();
  box->m_nDockSide = 2;
  box->m_bNotDockedRight = 0;
  ::SendMessageW(dlg->m_hWnd, kTvxMsgRelayout, 0, 0);
  EXPECT_EQ(dlg->m_nDockSide, 2);
  EXPECT_EQ(dlg->m_bNotDockedRight, 0);
  EXPECT_EQ(dlg->m_outline[0].x, 0);
}

}  // namespace
