// The bars: creation over the host's command line, panels and visibility, the text hand-over to
// the text tools, input capture, TVX_InitCmd, and the module helpers.
#include "cmdline_fixture.h"
#include "gui_watch.h"
#include "ed/curview.h"
#include "gui_helpers.h"

namespace {

using CmdLineBar = CmdLineFixture;

MSG Msg(HWND h, UINT message, WPARAM w, LPARAM l = 0) {
  MSG m{};
  m.hwnd = h;
  m.message = message;
  m.wParam = w;
  m.lParam = l;
  return m;
}

// The drawing view (the stand-in's documents come without windows: the test makes one).
HWND View() {
  if (!acedGetAcadDwgView()) tvx_activate_document_window(tvx_create_document_window(L"Drawing1.dwg"));
  return acedGetAcadDwgView() ? acedGetAcadDwgView()->m_hWnd : nullptr;
}

TEST_F(CmdLineBar, CreationFindsTheHostCommandLineAndTitlesItsWindows) {
  Create();
  const TvxHostWindows& host = tvx_host_windows();
  EXPECT_EQ(cap_->m_hCmdBar, host.commandLine);
  EXPECT_EQ(::GetParent(cap_->m_hWnd), cap_->m_hCmdChild);
  EXPECT_EQ(cap_->m_nPlace, 4);
  CString title;
  cap_->GetWindowText(title);
  const std::wstring suffix = L" - ｺﾏﾝﾄﾞｷｬﾌﾟﾁｬ";
  ASSERT_GE(static_cast<size_t>(title.GetLength()), suffix.size());
  EXPECT_EQ(std::wstring(title).substr(title.GetLength() - suffix.size()), suffix);
  bar_->GetWindowText(title);
  EXPECT_EQ(std::wstring(title).rfind(L"TvxCmdLine:", 0), 0u);
  EXPECT_EQ(std::wstring(cap_->m_strDefPrompt), L"ｺﾏﾝﾄﾞ :");
  EXPECT_EQ(bar_->m_nEdits, 2);
  EXPECT_EQ(bar_->m_edit[0].GetDlgCtrlID(), 4103);
  EXPECT_EQ(bar_->m_edit[1].GetDlgCtrlID(), 4105);
  EXPECT_TRUE(bar_->IsWindowVisible());
  EXPECT_EQ(bar_->SendMessage(kWmAcadKeepFocus), TRUE);
  EXPECT_EQ(cap_->SendMessage(kWmAcadKeepFocus), TRUE);
}

TEST_F(CmdLineBar, PanelsShowTheirControls) {
  Create();
  struct Row {
    const wchar_t* key;
    std::vector<int> shown, hidden;
  } rows[] = {
      {L"DEFAULT", {4101, 4103}, {4102, 4104, 4105, 4109, 4110, 4001, 4005, 4006}},
      {L"TEXT", {4101, 4103}, {4102, 4105, 4001, 4006}},
      {L"COORD",
       {4101, 4102, 4103, 4104, 4105, 4106, 4107, 4108, 4001, 4002, 4003, 4004, 4005},
       {4109, 4110, 4111, 4112, 4113, 4114, 4006}},
      {L"COORDS", {4101, 4103, 4105, 4110, 4111, 4112, 4113, 4114, 4001, 4006}, {4106, 4107, 4108, 4109}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    LoadDlg(r.key);
    for (int id : r.shown) EXPECT_TRUE(Visible(id)) << id;
    for (int id : r.hidden) EXPECT_FALSE(Visible(id)) << id;
    CRect close;
    bar_->GetDlgItem(4000)->GetWindowRect(&close);
    bar_->ScreenToClient(&close);
    EXPECT_EQ(close.top, -50);
  }
  // The compact panel keeps its radio buttons out of view above the bar; the wide one brings them back.
  CRect r;
  bar_->GetDlgItem(4001)->GetWindowRect(&r);
  bar_->ScreenToClient(&r);
  EXPECT_LT(r.top, -49);
  LoadDlg(L"COORD");
  bar_->GetDlgItem(4001)->GetWindowRect(&r);
  bar_->ScreenToClient(&r);
  EXPECT_GE(r.top, 0);
}

TEST_F(CmdLineBar, StayZeroShowsTheBarOnlyWhileACommandAsksForIt) {
  Create(0, 1);
  EXPECT_FALSE(bar_->IsWindowVisible());
  LoadDlg(L"DEFAULT");
  EXPECT_TRUE(bar_->IsWindowVisible());
  Call(acutBuildList(RTSTR, L"ArxCmd_EndJob", 0));
  EXPECT_FALSE(bar_->IsWindowVisible());
}

TEST_F(CmdLineBar, TextPanelHandsEventsToTheTextTools) {
  Create();
  Tvx_SetCfgCurStr(L"TvxText/cmd", L"803");
  Tvx_SetCfgCurInt(L"TvxText/Notify", 1);
  LoadDlg(L"TEXT");
  for (const wchar_t* key : {L"TvxText/cmd", L"TvxText/arg1", L"TvxText/arg2", L"TvxText/tmp"})
    EXPECT_EQ(Store(key, false, L""), L"") << key;
  EXPECT_EQ(Store(L"TvxText/Notify"), L"0");

  // The tool starts listening; typing reports 802 with the caret and the text.
  Tvx_SetCfgCurInt(L"TvxText/Notify", 1);
  bar_->m_edit[0].SetFocus();
  Type(bar_->m_edit[0], L"ab");
  EXPECT_EQ(Store(L"TvxText/cmd"), L"802");
  EXPECT_EQ(Store(L"TvxText/arg1"), L"2");
  EXPECT_EQ(Store(L"TvxText/tmp"), L"ab");
  EXPECT_EQ(TakeSent(), L"\n\n");  // one line feed per notice

  // Enter typed in the drawing view: 803 with the text.
  MSG enter = Msg(View(), WM_CHAR, VK_RETURN);
  EXPECT_TRUE(tvx_filter_win_msg(&enter));
  EXPECT_EQ(Store(L"TvxText/cmd"), L"803");
  EXPECT_EQ(Store(L"TvxText/tmp"), L"ab");

  // A right click in the view reports its position and never reaches the host.
  MSG down = Msg(View(), WM_RBUTTONDOWN, 0, MAKELPARAM(30, 40));
  MSG up = Msg(View(), WM_RBUTTONUP, 0, MAKELPARAM(30, 40));
  EXPECT_TRUE(tvx_filter_win_msg(&down));
  EXPECT_TRUE(tvx_filter_win_msg(&up));
  EXPECT_EQ(Store(L"TvxText/cmd"), L"805");
  EXPECT_EQ(Store(L"TvxText/arg1"), L"30");
  EXPECT_EQ(Store(L"TvxText/arg2"), L"40");

  // Escape released in the edit ends the tool's loop.
  bar_->m_edit[0].SendMessage(WM_KEYUP, VK_ESCAPE, 1);
  EXPECT_EQ(Store(L"TvxText/cmd"), L"810");

  // Not listening: clicks pass.
  Tvx_SetCfgCurInt(L"TvxText/Notify", 0);
  EXPECT_FALSE(tvx_filter_win_msg(&down));
}

TEST_F(CmdLineBar, CommandPanelCapturesTypingInTheView) {
  Create();
  ASSERT_NE(View(), nullptr);
  ASSERT_TRUE(cap_->m_bFilter);
  bar_->m_edit[0].SetWindowText(L"");
  MSG tab = Msg(View(), WM_KEYDOWN, VK_TAB);
  EXPECT_TRUE(tvx_filter_win_msg(&tab));
  MSG f2 = Msg(View(), WM_KEYDOWN, VK_F2);
  EXPECT_FALSE(tvx_filter_win_msg(&f2));
  for (wchar_t c : std::wstring(L"CIRCLE")) {
    MSG ch = Msg(View(), WM_CHAR, c);
    EXPECT_TRUE(tvx_filter_win_msg(&ch));
  }
  EXPECT_EQ(std::wstring(bar_->m_edit[0].GetTextString()), L"CIRCLE");
  MSG enter = Msg(View(), WM_CHAR, VK_RETURN);
  EXPECT_TRUE(tvx_filter_win_msg(&enter));
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kLine).text, L"CIRCLE");

  // A right click in the view sends what the edit holds as typed input.
  bar_->m_edit[0].SetWindowText(L"10,10");
  ::SetFocus(View());
  MSG right = Msg(View(), WM_RBUTTONDOWN, 0);
  EXPECT_TRUE(tvx_filter_win_msg(&right));
  EXPECT_EQ(TakeSent(), L"10,10\n");
  EXPECT_EQ(std::wstring(bar_->m_edit[0].GetTextString()), L"");

  // With the bar hidden nothing is captured.
  cap_->ShowDocBar(nullptr);
  MSG ch = Msg(View(), WM_CHAR, L'A');
  EXPECT_FALSE(tvx_filter_win_msg(&ch));
}

TEST_F(CmdLineBar, CoordinatePanelEnterFromTheViewSendsThePoint) {
  Create();
  LoadDlg(L"COORD");
  bar_->m_edit[0].SetWindowText(L"1");
  bar_->m_edit[1].SetWindowText(L"2");
  MSG enter = Msg(View(), WM_CHAR, VK_RETURN);
  EXPECT_TRUE(tvx_filter_win_msg(&enter));
  EXPECT_EQ(TakeSent(), L"1,2\n");
  MSG tab = Msg(View(), WM_KEYDOWN, VK_TAB);
  bar_->m_nLastFocus = 0;
  EXPECT_TRUE(tvx_filter_win_msg(&tab));
  EXPECT_EQ(::GetFocus(), bar_->m_edit[1].m_hWnd);
}

TEST_F(CmdLineBar, IconButtonsOpenATemporaryCoordinatePanelAndHide) {
  Create();
  bar_->OnIconButton(1);
  EXPECT_TRUE(bar_->m_bTemp);
  EXPECT_EQ(bar_->m_nPanel, kPanelCoord);
  bar_->m_edit[0].SetWindowText(L"3");
  bar_->m_edit[1].SetWindowText(L"4");
  bar_->OnEnter();
  EXPECT_EQ(TakeSent(), L"3,4\n");
  EXPECT_FALSE(bar_->m_bTemp);
  EXPECT_EQ(bar_->m_nPanel, kPanelDefault);  // Stay 1: back to the remembered panel
  EXPECT_TRUE(bar_->IsWindowVisible());

  bar_->OnIconButton(2);
  EXPECT_FALSE(bar_->IsWindowVisible());
  EXPECT_EQ(cap_->GetDocInfo()->nPanel, 0);
  bar_->OnIconButton(2);
  EXPECT_TRUE(bar_->IsWindowVisible());
  EXPECT_EQ(cap_->GetDocInfo()->nPanel, kPanelDefault);
}

TEST_F(CmdLineBar, InitCmdTakesUpTheRegistryValuesAgain) {
  Create();
  LoadDlg(L"TEXT");
  cap_->ShowDocBar(nullptr);
  Tvx_InitCmd();
  EXPECT_TRUE(bar_->IsWindowVisible());
  EXPECT_EQ(bar_->m_nPanel, kPanelDefault);
  WriteRegistry(0, 0);
  Tvx_InitCmd();
  EXPECT_EQ(cap_->m_nStay, 0);
  EXPECT_EQ(cap_->m_nCoordAuto, 0);
  EXPECT_FALSE(bar_->IsWindowVisible());
}

TEST_F(CmdLineBar, EveryDocumentGetsItsOwnBar) {
  Create();
  // The shell's document reactor follows the documents.
  Tvx_CreateReactors();
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  CMyBar* secondBar = cap_->GetDocBar(second);
  ASSERT_NE(secondBar, nullptr);
  EXPECT_NE(secondBar, bar_);
  EXPECT_TRUE(secondBar->IsWindowVisible());
  EXPECT_FALSE(bar_->IsWindowVisible());
  tvx_doc_close(second);
  EXPECT_EQ(cap_->FindDocIndex(second), -1);
  EXPECT_EQ(cap_->m_bars.GetSize(), 1);
  Tvx_RemoveReactors();
}

TEST_F(CmdLineBar, ZoomLimitsShowsTheLimitsWholeAndCentred) {
  resbuf rb{};
  rb.restype = RTPOINT;
  rb.resval.rpoint[0] = 100;
  rb.resval.rpoint[1] = 50;
  acedSetVar(L"LIMMIN", &rb);
  rb.resval.rpoint[0] = 520;
  rb.resval.rpoint[1] = 347;
  acedSetVar(L"LIMMAX", &rb);
  Tvx_ZoomE();
  resbuf ctr{};
  ASSERT_EQ(acedGetVar(L"VIEWCTR", &ctr), RTNORM);
  EXPECT_DOUBLE_EQ(ctr.resval.rpoint[0], 310);
  EXPECT_DOUBLE_EQ(ctr.resval.rpoint[1], 198.5);
  resbuf size{}, screen{};
  ASSERT_EQ(acedGetVar(L"VIEWSIZE", &size), RTNORM);
  ASSERT_EQ(acedGetVar(L"SCREENSIZE", &screen), RTNORM);
  double aspect = screen.resval.rpoint[0] / screen.resval.rpoint[1];
  EXPECT_GE(size.resval.rreal + 1e-9, 297);
  EXPECT_GE(size.resval.rreal * aspect + 1e-9, 420);
  EXPECT_TRUE(size.resval.rreal == 297 || size.resval.rreal * aspect == 420);
  resbuf regen{};
  acedGetVar(L"REGENMODE", &regen);
  EXPECT_EQ(regen.resval.rint, 1);
}

TEST_F(CmdLineBar, DynSelModeAndDocumentHelpers) {
  EXPECT_EQ(Tvx_GetDynSelMode(), 1);
  Tvx_SetCfgCmnInt(L"DynSelMode", 0);
  EXPECT_EQ(Tvx_GetDynSelMode(), 0);
  EXPECT_EQ(Tvx_GetDocOrCurrent(nullptr), doc_);
}

}  // namespace

namespace {

using CmdLineHost = CmdLineFixture;

TEST_F(CmdLineHost, HooksOnTheHostCommandLineForwardImeCharactersAndLayout) {
  Create();
  const TvxHostWindows& host = tvx_host_windows();
  ::SendMessageW(cap_->m_hCmdInner, WM_IME_CHAR, L'円', 1);
  EXPECT_EQ(std::wstring(bar_->m_edit[0].GetTextString()), L"円");
  LoadDlg(L"COORD");
  bar_->m_nLastFocus = 1;
  ::SendMessageW(cap_->m_hCmdInner, WM_IME_CHAR, L'5', 1);
  EXPECT_EQ(std::wstring(bar_->m_edit[1].GetTextString()), L"5");

  // Unloading puts the host's own procedures back.
  WNDPROC hooked = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(host.commandLine, GWLP_WNDPROC));
  Tvx_DeleteCmdLine();
  EXPECT_NE(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(host.commandLine, GWLP_WNDPROC)), hooked);
  ::SendMessageW(host.commandLineInner, WM_IME_CHAR, L'x', 1);  // no bar left: nothing breaks
}

TEST_F(CmdLineHost, FunctionKeysInTheTextPanelReachTheHostCommandLineOnce) {
  Create();
  LoadDlg(L"TEXT");
  HWND inner = cap_->m_hCmdInner;
  size_t before = tvx_message_log(inner).size();
  bar_->m_edit[0].SendMessage(WM_KEYDOWN, VK_F2, 1);
  bar_->m_edit[0].SendMessage(WM_KEYUP, VK_F2, 0xC0000001);
  std::vector<MSG> log = tvx_message_log(inner);
  int downs = 0, ups = 0;
  for (size_t i = before; i < log.size(); ++i) {
    if (log[i].wParam != VK_F2) continue;
    downs += log[i].message == WM_KEYDOWN;
    ups += log[i].message == WM_KEYUP;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

TEST_F(CmdLineHost, ContainerMenuSendsItsCommandsAndOffersEndingACommand) {
  Create();
  tvx_events_push(L">> menu 31004\n");
  cap_->ShowMenu(CPoint(10, 10));
  EXPECT_EQ(TakeSent(), L"\x03\x03TVX_CONFIG\n");
  tvx_events_push(L">> menu ｺﾏﾝﾄﾞの終了\n");  // not offered without a running command
  cap_->ShowMenu(CPoint(10, 10));
  EXPECT_EQ(TakeSent(), L"");
  tvx_events_push(L">> menu 表示(V)\n");
  cap_->ShowMenu(CPoint(10, 10));
  EXPECT_FALSE(bar_->IsWindowVisible());
}

TEST_F(CmdLineHost, FloatingTheHostCommandLineMovesTheBarsIntoThePopUpHost) {
  Create();
  const TvxHostWindows& host = tvx_host_windows();
  LoadDlg(L"COORD");
  CWnd floating;
  ASSERT_TRUE(floating.CreateEx(0, AfxRegisterWndClass(0), L"float", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 800, 120), nullptr, 0));
  HWND frame = ::GetParent(host.commandLine);
  ::SetParent(host.commandLine, floating.m_hWnd);
  cap_->SendMessage(WM_PAINT);
  EXPECT_EQ(cap_->m_nPlace, 0);
  ASSERT_NE(cap_->m_pPop, nullptr);
  CMyBar* bar = cap_->GetDocBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(::GetParent(bar->m_hWnd), cap_->m_pPop->m_hWnd);
  EXPECT_EQ(bar->m_nPanel, kPanelCoord);
  EXPECT_EQ(TakeSent(), L"\x03\x03");
  // The container's parent of that moment keeps the focus for the host and lays the pop-up out.
  HWND popParent = ::GetParent(cap_->m_hWnd);
  EXPECT_EQ(::SendMessageW(popParent, kWmAcadKeepFocus, 0, 0), TRUE);

  ::SetParent(host.commandLine, frame);
  cap_->SendMessage(WM_PAINT);
  EXPECT_EQ(cap_->m_nPlace, 4);
  bar = cap_->GetDocBar();
  EXPECT_EQ(::GetParent(bar->m_hWnd), frame);
  EXPECT_EQ(bar->m_nPanel, kPanelCoord);
  EXPECT_TRUE(bar->IsWindowVisible());
  floating.DestroyWindow();
}

// Every command's end lays the shown bar out over the host's command line, with little to do while
// no window has moved: a move of the command line or of the drawing area since is still followed.
TEST_F(CmdLineHost, TheBarFollowsEveryMoveOfTheHostCommandLineAndTheDrawingArea) {
  Create();
  ASSERT_EQ(cap_->m_nPlace, 4);
  ASSERT_TRUE(cap_->m_hMdiClient);
  AcApDocument* doc = acDocManager->curDocument();
  auto place = [](HWND h) {
    CRect r;
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  // The bar stands over the command line, 3 pixels lower and 2 shorter when the drawing area is
  // above it, 5 pixels higher and 8 shorter when the drawing area is below.
  auto expectOver = [&](bool areaAbove) {
    cap_->ShowDocBar(doc);
    CRect bar, cmd;
    bar_->GetWindowRect(&bar);
    ::GetWindowRect(cap_->m_hCmdBar, &cmd);
    EXPECT_EQ(bar.left, cmd.left);
    EXPECT_EQ(bar.right, cmd.right);
    EXPECT_EQ(bar.top, areaAbove ? cmd.top + 3 : cmd.top - 5);
    EXPECT_EQ(bar.bottom, areaAbove ? cmd.bottom - 2 : cmd.bottom - 8);
  };
  CRect cmd = place(cap_->m_hCmdBar), area = place(cap_->m_hMdiClient);
  const bool above = area.CenterPoint().y < cmd.CenterPoint().y;
  expectOver(above);
  expectOver(above);  // in place: nothing to do
  const struct {
    const char* what;
    int dx, dy, dw;
  } moves[] = {{"right", 30, 0, 0}, {"down", 0, 12, 0}, {"narrower", 0, 0, -40}, {"back", -30, -12, 40}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    CRect r = place(cap_->m_hCmdBar);
    ::SetWindowPos(cap_->m_hCmdBar, nullptr, r.left + m.dx, r.top + m.dy, r.Width() + m.dw, r.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    expectOver(above);
    expectOver(above);
  }
  // The drawing area moved to the other side of the command line.
  CRect r = place(cap_->m_hCmdBar);
  const int y = above ? r.bottom + 10 : r.top - 10 - area.Height();
  ::SetWindowPos(cap_->m_hMdiClient, nullptr, area.left, y, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  expectOver(!above);
  expectOver(!above);
}

TEST_F(CmdLineHost, StayTwoPutsTheCompactPanelInTheRightHalf) {
  Create(2, 1);
  LoadDlg(L"COORD");
  ASSERT_EQ(bar_->m_nPanel, kPanelCoordS);
  bar_->Relayout();
  CRect barRect, cmdRect;
  bar_->GetWindowRect(&barRect);
  ::GetWindowRect(cap_->m_hCmdBar, &cmdRect);
  EXPECT_GE(barRect.left, cmdRect.left + cmdRect.Width() / 2);
  EXPECT_LE(barRect.right, cmdRect.right);
}

}  // namespace

namespace {

TEST(CmdLineView, SetCurrentViewRefusesEmptyViewsAndFitsTheWholeRectangle) {
  tvx_app_start();
  ASSERT_NE(tvx_doc_new(), nullptr);
  AcDbViewTableRecord view;
  view.setHeight(0);
  view.setWidth(10);
  EXPECT_EQ(acedSetCurrentView(nullptr, nullptr), Acad::eInvalidInput);
  EXPECT_EQ(acedSetCurrentView(&view, nullptr), Acad::eInvalidInput);
  // A wide rectangle: its width decides the size.
  view.setHeight(10);
  view.setWidth(1000);
  view.setCenterPoint(AcGePoint2d(5, 6));
  EXPECT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
  resbuf size{}, screen{}, ctr{};
  acedGetVar(L"VIEWSIZE", &size);
  acedGetVar(L"SCREENSIZE", &screen);
  acedGetVar(L"VIEWCTR", &ctr);
  EXPECT_NEAR(size.resval.rreal * screen.resval.rpoint[0] / screen.resval.rpoint[1], 1000, 1e-9);
  EXPECT_DOUBLE_EQ(ctr.resval.rpoint[0], 5);
  EXPECT_DOUBLE_EQ(ctr.resval.rpoint[1], 6);
  tvx_app_quit();
}

}  // namespace

namespace {

// The text tools move the caret of the text line, or replace its selection, through the handle
// that the command panel gives for 4103.
TEST_F(CmdLineBar, TheTextLineEditAnswersThroughItsHandle) {
  Create();
  LoadDlg(L"TEXT");
  TCHAR handle[256] = L"";
  ASSERT_EQ(ArxCmdGetHWnd(4103, handle), 1);
  HWND edit = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(handle, nullptr, 10)));
  ASSERT_EQ(edit, bar_->m_edit[0].m_hWnd);
  bar_->m_edit[0].SetWindowText(L"abcd");
  ::SendMessageW(edit, EM_SETSEL, 2, 2);
  ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"XY"));
  CString text;
  bar_->m_edit[0].GetWindowText(text);
  EXPECT_EQ(std::wstring(text), L"abXYcd");
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(end, 4u);
  // A control the panel does not have gives no handle.
  TCHAR none[256] = L"";
  EXPECT_EQ(ArxCmdGetHWnd(4999, none), 1);
  EXPECT_STREQ(none, L"");
}

}  // namespace
