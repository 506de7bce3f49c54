// The command-step LISP functions: arguments, messages and their effect on the bar.
#include "cmdline_fixture.h"
#include "tvx_dlgdriver.h"

namespace {

using CmdLineLisp = CmdLineFixture;

TEST_F(CmdLineLisp, ArgumentErrorsPrintTheirMessagesAndAnswerNil) {
  Create();
  // RT3DPOINT takes a pointer to three doubles in acutBuildList. The point is used below as a type
  // that ArxCmd_DispDlg refuses.
  const double kPoint[3] = {1, 2, 3};
  // Each row holds a complete call, function name first and a closing 0 last, and the whole
  // transcript it must leave. The leading line feed counts: two of the ArxCmd_GetText messages
  // have none, while its message for a bad control number does.
  struct Row {
    resbuf* args;
    const wchar_t* message;
  } rows[] = {
      {acutBuildList(RTSTR, L"ArxCmd_LoadDlg", RTSTR, L"coord", 0),
       L"\nError[ArxCmd_LoadDlg]: 引き数が間違っています."},
      {acutBuildList(RTSTR, L"ArxCmd_LoadDlg", 0), L"\nError[ArxCmd_LoadDlg]: 引き数が足りません."},
      {acutBuildList(RTSTR, L"ArxCmd_DispDlg", RT3DPOINT, kPoint, 0),
       L"\nError[ArxCmd_DispDlg]: 引き数が間違っています."},
      {acutBuildList(RTSTR, L"ArxCmd_GetText", 0), L"Error[ArxCmd_GetText]: 引き数が足りません."},
      {acutBuildList(RTSTR, L"ArxCmd_GetText", RTT, 0), L"Error[ArxCmd_GetText]: 引き数が間違っています."},
      {acutBuildList(RTSTR, L"ArxCmd_GetText", RTSHORT, 0, 0),
       L"\nError[ArxCmd_GetText]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です."},
      {acutBuildList(RTSTR, L"ArxCmd_ShowText", RTSHORT, 3, 0),
       L"\nError[ArxCmd_ShowText]: 引き数が足りません."},
      {acutBuildList(RTSTR, L"ArxCmd_ShowText", RTSHORT, 99, RTSHORT, 1, 0),
       L"\nError[ArxCmd_ShowText]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です."},
      {acutBuildList(RTSTR, L"ArxCmd_SetText", RTSHORT, 0, RTSTR, L"x", 0),
       L"\nError[ArxCmd_SetText]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です."},
      {acutBuildList(RTSTR, L"ArxCmd_SetText", RTSHORT, 1, RTSHORT, 2, 0),
       L"\nError[ArxCmd_SetText]: 引き数が間違っています."},
      {acutBuildList(RTSTR, L"ArxCmd_SetText", RTSHORT, 1, 0),
       L"\nError[ArxCmd_SetText]: 引き数が足りません."},
      {acutBuildList(RTSTR, L"ArxCmd_GetHWnd", RTSHORT, 3999, 0),
       L"\nError[ArxCmd_GetHWnd]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です."},
      {acutBuildList(RTSTR, L"ArxCmd_GetHWnd", RTLONG, 4211L, 0),
       L"\nError[ArxCmd_GetHWnd]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です."},
      {acutBuildList(RTSTR, L"ArxCmd_SetTile", RTSHORT, 50, 0),
       L"\nError[ArxCmd_SetTile]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です."},
      {acutBuildList(RTSTR, L"ArxCmd_CoordAuto", RTT, 0), L"\nｴﾗｰ: 引数のﾀｲﾌﾟが間違っています"},
      {acutBuildList(RTSTR, L"ArxCmd_Step", 0), L"\nError[ArxCmd_Step]: 引き数が足りません."},
      {acutBuildList(RTSTR, L"ArxCmd_NULL", RTT, 0), L"\nError[ArxCmd_NULL]: 引き数が間違っています."},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.message);
    // The comparison is with the entire transcript, so text left by the previous row would make
    // this one fail.
    tvx_transcript_clear();
    EXPECT_EQ(Call(r.args), L"nil");
    EXPECT_EQ(tvx_transcript(), r.message);
  }
}

// Create() is left out on purpose: the functions must cope with having neither a container nor a
// bar.
TEST_F(CmdLineLisp, WithoutACommandLineEveryFunctionAnswersNilSilently) {
  tvx_transcript_clear();
  for (const wchar_t* name : {L"ArxCmd_EndJob", L"ArxCmd_SetLastPt", L"ArxCmd_SendAcadCmd"})
    EXPECT_EQ(Call(acutBuildList(RTSTR, name, 0)), L"nil");
  EXPECT_EQ(Call(acutBuildList(RTSTR, L"ArxCmd_GetTile", 0)), L"nil");  // no bar comes first
  EXPECT_EQ(LoadDlg(L"COORD"), L"nil");
  // Covers all five calls above, since the transcript was last cleared before the first of them.
  EXPECT_EQ(tvx_transcript(), L"");
}

// Create takes Stay first and CoordAuto second. With Stay 2 the bar stays hidden until a panel is
// loaded, and the same "COORD" that gives kPanelCoord under Stay 1 gives kPanelCoordS.
TEST_F(CmdLineLisp, LoadDlgChoosesThePanelAndStayTwoGivesTheCompactOne) {
  Create(2, 1);
  EXPECT_FALSE(bar_->IsWindowVisible());
  LoadDlg(L"COORD");
  EXPECT_EQ(bar_->m_nPanel, kPanelCoordS);
  EXPECT_TRUE(bar_->IsWindowVisible());
  EXPECT_TRUE(Checked(4005));
  EXPECT_TRUE(Checked(4006));
  // The compact panel shows the mode as a label (4110) and hides 4106, so visibility tells the two
  // coordinate panels apart.
  EXPECT_TRUE(Visible(4110));
  EXPECT_FALSE(Visible(4106));
  LoadDlg(L"TEXT");
  EXPECT_EQ(bar_->m_nPanel, kPanelText);
  EXPECT_EQ(Text(4101), L"文字列を入力 :");
  EXPECT_FALSE(Visible(4105));
  Call(acutBuildList(RTSTR, L"ArxCmd_EndJob", 0));
  EXPECT_EQ(bar_->m_nPanel, kPanelDefault);
  EXPECT_FALSE(bar_->IsWindowVisible());  // Stay is not 1
}

TEST_F(CmdLineLisp, LoadDlgCreatesTheBarOfADocumentWithoutOne) {
  Create();
  // Only the document's bar goes; the container stays. That is why LoadDlg can build a new bar
  // here, while without a container it just answers nil.
  cap_->RemoveDocBar(doc_);
  ASSERT_EQ(cap_->GetDocBar(), nullptr);
  LoadDlg(L"COORD");
  // The new bar is read through GetDocBar() because bar_ was set before the removal.
  ASSERT_NE(cap_->GetDocBar(), nullptr);
  EXPECT_EQ(cap_->GetDocBar()->m_nPanel, kPanelCoord);
  EXPECT_TRUE(cap_->GetDocBar()->IsWindowVisible());
}

TEST_F(CmdLineLisp, SetTextAndGetText) {
  Create();
  LoadDlg(L"COORD");
  // Small numbers count from 4100: 1 reaches 4101 and 7 reaches 4107.
  auto set = [this](int n, const wchar_t* text) {
    Call(acutBuildList(RTSTR, L"ArxCmd_SetText", RTSHORT, n, RTSTR, text, 0));
  };
  set(1, L"\n始点を指定 :");
  // The line feed that starts a host-style prompt is dropped before the text is shown.
  EXPECT_EQ(Text(4101), L"始点を指定 :");
  set(1, L"CMD_P_DEF");
  EXPECT_EQ(Text(4101), L"ｺﾏﾝﾄﾞ :");
  set(7, L"X:12");
  EXPECT_EQ(Text(4107), L"X:12");
  // One call with 7 fills both 4107 and 4113, so the two labels cannot drift apart.
  EXPECT_EQ(Text(4113), L"X:12");
  Call(acutBuildList(RTSTR, L"ArxCmd_SetText", RTSTR, L"2", RTSTR, L"長さ:", 0));  // text as number
  EXPECT_EQ(Text(4102), L"長さ:");
  set(60, L"none");  // no such control: nil, no message
  // A real number is cut, not rounded: 1.9 reads control 1. Rounding would give 2 and answer the
  // "長さ:" set above.
  EXPECT_EQ(Call(acutBuildList(RTSTR, L"ArxCmd_GetText", RTREAL, 1.9, 0)), L"ｺﾏﾝﾄﾞ :");
  EXPECT_EQ(Call(acutBuildList(RTSTR, L"ArxCmd_GetText", RTSHORT, 60, 0)), L"nil");
  std::wstring longText(600, L'a');
  set(1, longText.c_str());
  // An overlong text is shortened without an error: 600 characters go in and 503 are shown.
  EXPECT_EQ(Text(4101).size(), 503u);
}

TEST_F(CmdLineLisp, SetTileChangesButtonsAndLabelsButNotTheBarsModes) {
  Create();
  LoadDlg(L"COORD");
  auto tile = [this](int n, int v) {
    Call(acutBuildList(RTSTR, L"ArxCmd_SetTile", RTSHORT, n, RTSHORT, v, 0));
  };
  // Puts the bar in relative mode first, so that the tile call below makes the buttons and
  // m_bRelative disagree.
  bar_->OnModeButton(4004);
  tile(3, 1);
  EXPECT_TRUE(Checked(4003));
  EXPECT_FALSE(Checked(4004));
  EXPECT_EQ(Text(4111), L"･絶対");
  EXPECT_EQ(bar_->m_bRelative, 1);
  tile(2, 1);
  EXPECT_TRUE(Checked(4002));
  EXPECT_EQ(Text(4110), L"･極座標");
  tile(5, 0);
  EXPECT_FALSE(Checked(4005));
  // Tile 5 stands for both automatic boxes, 4005 and 4006, and has to change them together.
  EXPECT_FALSE(Checked(4006));
  // GetTile reports the button, not the mode: it answers T for absolute although m_bRelative is
  // still 1.
  EXPECT_EQ(Call(acutBuildList(RTSTR, L"ArxCmd_GetTile", RTSHORT, 3, 0)), L"T");
  EXPECT_EQ(Call(acutBuildList(RTSTR, L"ArxCmd_GetTile", RTSHORT, 4, 0)), L"nil");
  EXPECT_EQ(Call(acutBuildList(RTSTR, L"ArxCmd_GetTile", RTSHORT, -1, 0)), L"nil");
}

TEST_F(CmdLineLisp, GetHWndTakeOverShowModeAndFocus) {
  Create();
  LoadDlg(L"COORD");
  std::wstring handle = Call(acutBuildList(RTSTR, L"ArxCmd_GetHWnd", RTSHORT, 4103, 0));
  // The handle comes back as decimal text. Narrowing it to long loses nothing, because window
  // handles have only 32 significant bits even in 64-bit Windows.
  EXPECT_EQ(handle, std::to_wstring(static_cast<long>(reinterpret_cast<uintptr_t>(bar_->m_edit[0].m_hWnd))));

  // Sets a real window first; otherwise the null expected after the next call would prove nothing.
  Call(acutBuildList(RTSTR, L"ArxCmd_TakeOverHWND", RTSTR, handle.c_str(), 0));
  EXPECT_EQ(bar_->m_hTakeOver, bar_->m_edit[0].m_hWnd);
  Call(acutBuildList(RTSTR, L"ArxCmd_TakeOverHWND", RTLONG, 999999L, 0));  // no window: cleared
  EXPECT_EQ(bar_->m_hTakeOver, nullptr);

  Call(acutBuildList(RTSTR, L"ArxCmd_ShowText", RTSHORT, 6, RTSHORT, 0, 0));
  EXPECT_FALSE(Visible(4106));
  Call(acutBuildList(RTSTR, L"ArxCmd_ModeText", RTSHORT, 5, RTSHORT, 0, 0));
  EXPECT_FALSE(bar_->GetDlgItem(4105)->IsWindowEnabled());
  Call(acutBuildList(RTSTR, L"ArxCmd_ModeText", RTSHORT, 5, 0));  // enable defaults to 1
  EXPECT_TRUE(bar_->GetDlgItem(4105)->IsWindowEnabled());

  bar_->m_edit[1].SetWindowText(L"12.5");
  Call(acutBuildList(RTSTR, L"ArxCmd_SetFocusText", RTSHORT, 5, 0));
  // Control 5 is the second edit, 4105. Taking the focus also selects its text, 0 to 4 for the
  // four characters of "12.5".
  EXPECT_EQ(::GetFocus(), bar_->m_edit[1].m_hWnd);
  int start = -1, end = -1;
  bar_->m_edit[1].GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 4);

  Call(acutBuildList(RTSTR, L"ArxCmd_NULL", RTSHORT, 7, 0));
  EXPECT_EQ(bar_->m_nNullNotice, 7);
}

TEST_F(CmdLineLisp, SetLastPtShowsLastPointInCoordinatePanelsOnly) {
  Create();
  resbuf rb{};
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = 12.5;
  rb.resval.rpoint[1] = -3;
  // The function takes no point argument; it reads LASTPOINT, so the variable must be set before
  // the call.
  acedSetVar(L"LASTPOINT", &rb);
  Call(acutBuildList(RTSTR, L"ArxCmd_SetLastPt", 0));
  EXPECT_EQ(Text(4107), L"X:");  // command panel: unchanged
  LoadDlg(L"COORD");
  Call(acutBuildList(RTSTR, L"ArxCmd_SetLastPt", 0));
  EXPECT_EQ(Text(4107), L"X:12.5000");
  EXPECT_EQ(Text(4113), L"X:12.5000");
  EXPECT_EQ(Text(4108), L"Y:-3.0000");
  EXPECT_EQ(Text(4114), L"Y:-3.0000");
}

TEST_F(CmdLineLisp, CoordAutoStoresTheSettingAndTouchesBoxesOnlyInCoordinatePanels) {
  Create(1, 0);
  Call(acutBuildList(RTSTR, L"ArxCmd_CoordAuto", RTSTR, L"1", 0));
  EXPECT_EQ(Store(L"CmdLine/CoordAuto", true), L"1");
  // From the command panel only the store changes: it now says 1 while the container still holds
  // 0.
  EXPECT_EQ(cap_->m_nCoordAuto, 0);
  EXPECT_FALSE(Checked(4005));
  LoadDlg(L"COORD");
  // The store is already 1, so this call shows that a coordinate panel also updates the container
  // and both boxes.
  Call(acutBuildList(RTSTR, L"ArxCmd_CoordAuto", RTREAL, 1.0, 0));
  EXPECT_EQ(cap_->m_nCoordAuto, 1);
  EXPECT_TRUE(Checked(4005));
  EXPECT_TRUE(Checked(4006));
}

TEST_F(CmdLineLisp, DispDlgShowsAndHidesTheBar) {
  // Stay 0 starts with a hidden bar, so the first DispDlg has something to change.
  Create(0, 1);
  EXPECT_FALSE(bar_->IsWindowVisible());
  Call(acutBuildList(RTSTR, L"ArxCmd_DispDlg", RTSHORT, 1, 0));
  EXPECT_TRUE(bar_->IsWindowVisible());
  Call(acutBuildList(RTSTR, L"ArxCmd_DispDlg", RTSTR, L"0", 0));
  EXPECT_FALSE(bar_->IsWindowVisible());
}

}  // namespace

namespace {

// A command drives the panels through the common library's client calls, as every command does.
TEST_F(CmdLineLisp, ACommandDrivesThePanelsStepByStepThroughTheClientCalls) {
  // CoordAuto must be 1 here, because ArxCmdStep switches modes only in automatic mode.
  Create(0, 1);
  EXPECT_FALSE(bar_->IsWindowVisible());
  ArxCmdLoadDlg(2);
  EXPECT_TRUE(bar_->IsWindowVisible());
  EXPECT_EQ(bar_->m_nPanel, kPanelCoord);
  ArxCmdSetText(L"\n始点を指定 :");
  EXPECT_EQ(Text(4101), L"始点を指定 :");
  ArxCmdStep(0);
  bar_->m_edit[0].SetWindowText(L"0");
  bar_->m_edit[1].SetWindowText(L"0");
  bar_->OnEnter();
  EXPECT_EQ(TakeSent(), L"0,0\n");

  ArxCmdSetText(L"\n次の点 :");
  ArxCmdStep(1);
  EXPECT_EQ(bar_->m_bRelative, 1);
  bar_->m_edit[0].SetWindowText(L"50");
  TCHAR out[512] = L"";
  // Must come before OnEnter, which empties both edits. Control 3 is the first edit, 4103.
  ArxCmdGetText(3, out);
  EXPECT_EQ(std::wstring(out), L"50");
  bar_->m_edit[1].SetWindowText(L"30");
  bar_->OnEnter();
  // The "@" comes from ArxCmdStep(1); after step 0 the same kind of input was sent without it.
  EXPECT_EQ(TakeSent(), L"@50,30\n");

  ArxCmdEndJob();
  EXPECT_EQ(bar_->m_nPanel, kPanelDefault);
  EXPECT_FALSE(bar_->IsWindowVisible());
  // The transcript gathers the messages of the whole run, so a single search catches a client call
  // that failed at any step.
  EXPECT_EQ(tvx_transcript().find(L"Error["), std::wstring::npos);
}

}  // namespace
