// The coordinate panels: the point text sent for each mode and scale, automatic mode, the mode
// keys, the point sub-input and COORDAUTO.
#include "cmdline_fixture.h"

namespace {

void SetShort(const wchar_t* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

void SetPrompt(const wchar_t* text) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<wchar_t*>(text);
  tvx_sysvar_set_internal(L"LASTPROMPT", &rb, false);
}

class CmdLineCoord : public CmdLineFixture {
 protected:
  void OpenCoord(int coordAuto = 1) {
    Create(1, coordAuto);
    ASSERT_EQ(LoadDlg(L"COORD"), L"nil");
    ASSERT_EQ(bar_->m_nPanel, kPanelCoord);
  }
};

TEST_F(CmdLineCoord, EnterSendsThePointTextOfTheModes) {
  struct Row {
    int polar, relative, osmode;
    const wchar_t* scale;
    const wchar_t* label;  // first value label, null: as the panel shows it
    const wchar_t *v1, *v2, *sent;
  } rows[] = {
      {0, 0, 0, nullptr, nullptr, L"10", L"20", L"10,20\n"},
      {1, 1, 0, nullptr, nullptr, L"10", L"45", L"@10<45\n"},
      {0, 1, 0, nullptr, nullptr, L" 3 ", L" 4 ", L"@3,4\n"},
      {1, 0, 0, nullptr, nullptr, L"10", L"45", L"10<45\n"},
      {1, 1, 33, nullptr, nullptr, L"10", L"45", L"NON\n@10<45\n"},
      {0, 0, 33, nullptr, nullptr, L"", L"", L"\n"},  // nothing typed: Enter, no NON
      // One field: scaled by the drawing scale (1/2 with DIMSCALE 1 halves it).
      {0, 0, 0, L"1/2", nullptr, L"10", L"", L"5.000000000000000\n"},
      // Both fields, absolute: never scaled.
      {0, 0, 0, L"1/2", nullptr, L"10", L"20", L"10,20\n"},
      // Relative XY: both scaled; relative polar: only the distance.
      {0, 1, 0, L"1:2", nullptr, L"10", L"20", L"@5.000000000000000,10.000000000000000\n"},
      {1, 1, 0, L"1/2", nullptr, L"10", L"90", L"@5.000000000000000<90\n"},
      {0, 0, 0, L"DwgScale", nullptr, L"10", L"", L"10\n"},
      {0, 0, 0, L"1/0", nullptr, L"10", L"", L"10\n"},  // unreadable scale counts as 1/1
      {0, 0, 0, L"1/2", L"角度:", L"10", L"", L"10\n"},
      {0, 0, 0, L"1/2", L"個数:", L"10", L"", L"10\n"},
      {0, 0, 0, L"1/2", nullptr, L"abc", L"", L"abc\n"},  // not a distance: sent as typed
  };
  OpenCoord();
  for (const Row& r : rows) {
    SCOPED_TRACE(std::wstring(r.v1) + L"|" + r.v2 + L"|" + (r.scale ? r.scale : L"-"));
    SetShort(L"OSMODE", r.osmode);
    Tvx_SetCfgCurStr(L"TvxCurSc", r.scale ? r.scale : L"1/1");
    bar_->UpdateCoordMode(r.relative, TRUE);
    bar_->OnModeButton(r.polar ? 4002 : 4001);
    bar_->OnModeButton(r.relative ? 4004 : 4003);
    if (r.label) bar_->SetItemText(4102, r.label);
    bar_->m_edit[0].SetWindowText(r.v1);
    bar_->m_edit[1].SetWindowText(r.v2);
    bar_->OnEnter();
    EXPECT_EQ(TakeSent(), r.sent);
    EXPECT_EQ(std::wstring(bar_->m_edit[0].GetTextString()), L"");
    EXPECT_EQ(std::wstring(bar_->m_edit[1].GetTextString()), L"");
  }
}

// The scale text is read with the user's separator, and a number followed by other text counts.
TEST_F(CmdLineCoord, ScalingReadsTheUserSeparator) {
  struct Row {
    const wchar_t *sep, *scale, *sent;
  } rows[] = {
      {L"-", L"1-2", L"5.000000000000000\n"},
      {L"-", L"1:2", L"5.000000000000000\n"},
      {L"-", L"1/4", L"2.500000000000000\n"},
      {L"/", L"1/2x", L"5.000000000000000\n"},
      {L"/", L"2.5/1", L"25.000000000000000\n"},
      {L"/", L"1-2", L"10\n"},  // not a scale text with "/": 1/1
      {L"/", L"-1/2", L"10\n"},
  };
  OpenCoord();
  SetShort(L"OSMODE", 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::wstring(r.sep) + L" " + r.scale);
    ASSERT_EQ(Tvx_SetCfgCmnStr(L"TvxScSym", r.sep), 1);
    Tvx_SetCfgCurStr(L"TvxCurSc", r.scale);
    bar_->m_edit[0].SetWindowText(L"10");
    bar_->m_edit[1].SetWindowText(L"");
    bar_->OnEnter();
    EXPECT_EQ(TakeSent(), r.sent);
  }
}

TEST_F(CmdLineCoord, StepSwitchesModesOnlyInAutomaticMode) {
  OpenCoord();
  auto step = [this](int n) { Call(acutBuildList(RTSTR, L"ArxCmd_Step", RTSHORT, n, 0)); };
  step(1);
  EXPECT_EQ(bar_->m_bRelative, 1);
  EXPECT_TRUE(Checked(4004));
  EXPECT_EQ(Text(4111), L"･相対");
  EXPECT_EQ(bar_->m_bPolar, 0);  // the user's choice is XY
  bar_->OnModeButton(4002);      // the user picks polar
  step(1);
  EXPECT_EQ(bar_->m_bPolar, 1);
  EXPECT_EQ(Text(4102), L"　 距離:");
  EXPECT_EQ(Text(4104), L"角度:");
  EXPECT_EQ(Store(L"CmdLine/CoordXY"), L"0");
  step(0);  // absolute: XY again since the container's CoordAuto is on
  EXPECT_EQ(bar_->m_bRelative, 0);
  EXPECT_EQ(bar_->m_bPolar, 0);
  EXPECT_EQ(Text(4102), L"距離･Ｘ:");
  EXPECT_EQ(Store(L"CmdLine/CoordXY"), L"1");

  bar_->OnModeButton(4005);  // automatic off
  EXPECT_FALSE(Checked(4005));
  EXPECT_FALSE(Checked(4006));
  EXPECT_EQ(Store(L"CmdLine/CoordAuto", true), L"0");
  step(1);
  EXPECT_EQ(bar_->m_bRelative, 0);
}

TEST_F(CmdLineCoord, ModeKeysSplitTwoNumbersAndSwitchModes) {
  OpenCoord();
  CClnEdit& first = bar_->m_edit[0];
  CClnEdit& second = bar_->m_edit[1];
  first.SetFocus();
  bar_->OnModeButton(4002);
  Type(first, L"10");
  KeyDown(first, VK_OEM_COMMA);
  Type(first, L",");  // the comma itself is dropped
  // The second edit took the focus, then the mode button handed it to the drawing view.
  CWnd* focused = CWnd::GetFocus();
  ASSERT_NE(acedGetAcadDwgView(), nullptr);
  ASSERT_EQ(focused ? focused->m_hWnd : nullptr, acedGetAcadDwgView()->m_hWnd);
  EXPECT_EQ(bar_->m_nLastFocus, 1);
  Type(second, L"20");
  EXPECT_EQ(std::wstring(first.GetTextString()), L"10");
  EXPECT_EQ(std::wstring(second.GetTextString()), L"20");
  EXPECT_EQ(bar_->m_bPolar, 0);
  EXPECT_TRUE(Checked(4001));

  // X in an empty field: XY without the letter; P and "@" likewise.
  second.SetWindowText(L"");
  bar_->OnModeButton(4002);
  KeyDown(second, 'X');
  Type(second, L"x");
  EXPECT_EQ(std::wstring(second.GetTextString()), L"");
  EXPECT_EQ(bar_->m_bPolar, 0);
  KeyDown(second, VK_OEM_3);
  Type(second, L"@");
  EXPECT_EQ(bar_->m_bRelative, 1);
  EXPECT_EQ(std::wstring(second.GetTextString()), L"");
}

TEST_F(CmdLineCoord, BasePointModeFollowsTheHostPrompts) {
  OpenCoord();
  EXPECT_EQ(dll_bIsKitenMode(), 0);
  bar_->SetItemText(4101, L"始点 :");
  Tvx_KitenCmd();
  EXPECT_EQ(dll_bIsKitenMode(), 1);
  EXPECT_FALSE(Visible(4101));
  EXPECT_TRUE(Visible(4109));
  EXPECT_EQ(Text(4109), L"(基点設定)基点 :");

  // Typing the base point starts the prompt timer; the host now asks for the offset.
  bar_->m_edit[0].SetWindowText(L"5");
  bar_->m_edit[1].SetWindowText(L"5");
  bar_->OnEnter();
  EXPECT_EQ(TakeSent(), L"5,5\n");
  EXPECT_TRUE(bar_->m_bTimer);
  SetPrompt(L"<オフセット>:");
  tvx_wait_pumping(340);
  EXPECT_EQ(bar_->m_nSubStage, 2);
  EXPECT_EQ(bar_->m_bRelative, 1);
  EXPECT_EQ(Text(4109), L"(基点設定)<オフセット> :");
  EXPECT_FALSE(bar_->m_bTimer);

  // After the offset the host's prompt has neither word: the sub-input ends.
  bar_->m_edit[0].SetWindowText(L"1");
  bar_->m_edit[1].SetWindowText(L"1");
  bar_->OnEnter();
  EXPECT_EQ(TakeSent(), L"@1,1\n");
  bar_->StartPromptTimer();
  SetPrompt(L"次の点を指定:");
  tvx_wait_pumping(340);
  EXPECT_EQ(bar_->m_nSubMode, 0);
  EXPECT_EQ(dll_bIsKitenMode(), 0);
  EXPECT_TRUE(Visible(4101));
  EXPECT_FALSE(Visible(4109));
}

TEST_F(CmdLineCoord, SubInputIsOnlyForCoordinatePanelsAndEndsWithTheJob) {
  Create();
  Tvx_VSnapCmd();
  EXPECT_EQ(dll_bIsKitenMode(), 0);  // command panel: nothing happens
  LoadDlg(L"COORD");
  Tvx_VSnapCmd();
  EXPECT_EQ(Text(4109), L"(仮想交点)どこの :");
  EXPECT_EQ(dll_bIsKitenMode(), 1);
  Call(acutBuildList(RTSTR, L"ArxCmd_EndJob", 0));
  EXPECT_EQ(dll_bIsKitenMode(), 0);
}

TEST_F(CmdLineCoord, PromptTimerChecksTwiceWhileTheFirstPointIsAskedThenStops) {
  OpenCoord();
  Tvx_KitenCmd();
  SetPrompt(L"基点:");
  bar_->StartPromptTimer();
  tvx_wait_pumping(340);
  EXPECT_TRUE(bar_->m_bTimer);
  tvx_wait_pumping(2000);
  EXPECT_FALSE(bar_->m_bTimer);
  EXPECT_EQ(bar_->m_nSubMode, 2);  // still waiting for the base point
  EXPECT_EQ(bar_->m_nSubStage, 1);
}

TEST_F(CmdLineCoord, CoordAutoCommandTakesZeroOrOneAndRepeatsOtherwise) {
  OpenCoord(0);
  tvx_events_push(L"2\n1\n");
  Tvx_CoordAutoCmd();
  std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"\n0 または 1 のみを入力してください."), std::wstring::npos);
  EXPECT_EQ(Store(L"CmdLine/CoordAuto", true), L"1");
  EXPECT_EQ(cap_->m_nCoordAuto, 1);
  EXPECT_TRUE(Checked(4005));
  EXPECT_TRUE(Checked(4006));

  tvx_events_push(L"\n");
  Tvx_CoordAutoCmd();  // Enter alone: unchanged
  EXPECT_EQ(Store(L"CmdLine/CoordAuto", true), L"1");
  EXPECT_NE(tvx_transcript().find(L"\nCOORDAUTO の新しい値 <1> :"), std::wstring::npos);
}

}  // namespace
