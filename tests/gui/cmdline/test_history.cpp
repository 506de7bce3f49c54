// The command history shared by all bars, its store keys, browsing it with Up and Down, and the
// Enter of the command panel.
#include "cmdline_fixture.h"

namespace {

using CmdLineHistory = CmdLineFixture;

TEST_F(CmdLineHistory, AddKeepsOneEntryPerTextNewestFirstAndAtMostThirty) {
  Create();
  cap_->ClearHistory();
  EXPECT_EQ(cap_->AddHistory(L"LINE"), 1);
  EXPECT_EQ(cap_->AddHistory(L"  CIRCLE "), 2);
  EXPECT_EQ(cap_->AddHistory(L"LINE"), 2);  // moved to the front, not doubled
  EXPECT_EQ(std::wstring(cap_->HistoryAt(0)), L"LINE");
  EXPECT_EQ(std::wstring(cap_->HistoryAt(1)), L"CIRCLE");
  EXPECT_EQ(cap_->AddHistory(L"line"), 3);  // case matters
  EXPECT_EQ(cap_->AddHistory(L"   "), 3);   // blank texts change nothing

  cap_->ClearHistory();
  for (int i = 1; i <= 31; ++i) cap_->AddHistory(CString(L"CMD") + std::to_wstring(i).c_str());
  EXPECT_EQ(cap_->HistoryCount(), 30);
  EXPECT_EQ(std::wstring(cap_->HistoryAt(0)), L"CMD31");
  EXPECT_EQ(std::wstring(cap_->HistoryAt(29)), L"CMD2");  // the oldest was pushed out
}

TEST_F(CmdLineHistory, SaveWritesTheStoreAndRegistryAndInitReadsThemBack) {
  Create(2, 0);
  cap_->ClearHistory();
  cap_->AddHistory(L"ZOOM");
  cap_->AddHistory(L"ERASE");
  cap_->SaveSettings();
  EXPECT_EQ(Store(L"CmdLine/HistLot", true), L"2");
  EXPECT_EQ(Store(L"CmdLine/HistStr01", true), L"ERASE");
  EXPECT_EQ(Store(L"CmdLine/HistStr02", true), L"ZOOM");
  CTvxRegKey key;
  ASSERT_TRUE(key.Open(RegPath(), 0));
  EXPECT_EQ(key.GetDword(L"Stay", 9), 2u);
  EXPECT_EQ(key.GetDword(L"CoordAuto", 9), 0u);

  // Empty stored texts are skipped at load; the count is what was appended.
  Tvx_SetCfgCmnInt(L"CmdLine/HistLot", 3);
  Tvx_SetCfgCmnStr(L"CmdLine/HistStr03", L"");
  Tvx_DeleteCmdLine();
  ASSERT_EQ(Tvx_CreateCmdLine(), 1);
  cap_ = Tvx_GetCmdLine();
  EXPECT_EQ(cap_->m_nStay, 2);
  EXPECT_EQ(cap_->m_nCoordAuto, 0);
  ASSERT_EQ(cap_->HistoryCount(), 2);
  EXPECT_EQ(std::wstring(cap_->HistoryAt(0)), L"ERASE");

  // A huge stored count reads no more than the history can hold.
  Tvx_SetCfgCmnStr(L"CmdLine/HistLot", L"2147483647");
  Tvx_DeleteCmdLine();
  ASSERT_EQ(Tvx_CreateCmdLine(), 1);
  cap_ = Tvx_GetCmdLine();
  EXPECT_EQ(cap_->HistoryCount(), 2);
}

TEST_F(CmdLineHistory, MissingRegistryValuesGiveStayAndCoordAutoOne) {
  ASSERT_EQ(Tvx_CreateCmdLine(), 1);
  EXPECT_EQ(Tvx_GetCmdLine()->m_nStay, 1);
  EXPECT_EQ(Tvx_GetCmdLine()->m_nCoordAuto, 1);
  EXPECT_TRUE(Tvx_GetCmdLine()->GetDocBar()->IsWindowVisible());
}

TEST_F(CmdLineHistory, UpAndDownBrowseWithTheHistoryMarkInThePrompt) {
  Create();
  cap_->ClearHistory();
  cap_->AddHistory(L"FIRST");
  cap_->AddHistory(L"SECOND");
  cap_->AddHistory(L"THIRD");
  CClnEdit& edit = bar_->m_edit[0];
  KeyDown(edit, VK_UP);
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"THIRD");
  EXPECT_EQ(Text(4101), L"ｺﾏﾝﾄﾞ : *ﾋｽﾄﾘ( 3/ 3)");
  KeyDown(edit, VK_UP);
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"SECOND");
  EXPECT_EQ(Text(4101), L"ｺﾏﾝﾄﾞ : *ﾋｽﾄﾘ( 2/ 3)");
  KeyDown(edit, VK_DOWN);
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"THIRD");
  KeyDown(edit, VK_UP);
  KeyDown(edit, VK_UP);
  KeyDown(edit, VK_UP);  // past the oldest: empty, prompt restored
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"");
  EXPECT_EQ(Text(4101), L"ｺﾏﾝﾄﾞ :");
}

TEST_F(CmdLineHistory, EnterQueuesTheTextForTheDocumentAndRemembersIt) {
  Create();
  cap_->ClearHistory();
  CClnEdit& edit = bar_->m_edit[0];
  edit.SetWindowText(L"  LINE  ");
  bar_->OnEnter();
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"");
  ASSERT_EQ(cap_->HistoryCount(), 1);
  EXPECT_EQ(std::wstring(cap_->HistoryAt(0)), L"LINE");
  TvxEvent ev = tvx_events_next(TvxAnswerMode::kLine);
  EXPECT_EQ(ev.kind, TvxEventKind::kAnswer);
  EXPECT_EQ(ev.text, L"LINE");

  // Empty input: a lone line feed (Enter), nothing remembered.
  bar_->OnEnter();
  EXPECT_EQ(cap_->HistoryCount(), 1);
  ev = tvx_events_next(TvxAnswerMode::kLine);
  EXPECT_EQ(ev.kind, TvxEventKind::kAnswer);
  EXPECT_EQ(ev.text, L"");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kLine).kind, TvxEventKind::kEnd);
}

TEST_F(CmdLineHistory, EscapeInTheCommandPanelCancelsWithOneCtrlC) {
  Create();
  CClnEdit& edit = bar_->m_edit[0];
  edit.SetWindowText(L"LIN");
  edit.SendMessage(WM_KEYUP, VK_ESCAPE, 1);
  EXPECT_EQ(TakeSent(), L"\x03");
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"");
}

TEST_F(CmdLineHistory, HistoryMenuItemsFillTheEditAndDeleteAsksFirst) {
  Create();
  cap_->ClearHistory();
  cap_->AddHistory(L"OLD");
  cap_->AddHistory(L"NEW");
  CClnEdit& edit = bar_->m_edit[0];
  edit.OnMenuCommand(31102);
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"OLD");
  tvx_events_push(L">> msgbox no\n");
  edit.OnMenuCommand(31007);
  EXPECT_EQ(cap_->HistoryCount(), 2);
  tvx_events_push(L">> msgbox yes\n");
  edit.OnMenuCommand(31007);
  EXPECT_EQ(cap_->HistoryCount(), 0);
}

}  // namespace

namespace {

using CmdLineEditMenu = CmdLineFixture;

TEST_F(CmdLineEditMenu, RightButtonMenuGreysWhatCannotApplyAndListsTheHistory) {
  Create();
  cap_->ClearHistory();
  CClnEdit& edit = bar_->m_edit[0];
  // Empty edit: delete and select-all are greyed, so choosing them does nothing.
  tvx_events_push(L">> menu 31006\n");
  edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(5, 5));
  int start = -1, end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(end, 0);

  edit.SetWindowText(L"ERASE");
  edit.SetSel(5, 5);
  tvx_events_push(L">> menu 31006\n");
  edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(5, 5));
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
  // Delete: a selection that starts before the end of the text is cleared.
  edit.OnMenuCommand(31005);
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"");

  cap_->AddHistory(L"MOVE");
  tvx_events_push(L">> menu MOVE\n");
  edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(5, 5));
  EXPECT_EQ(std::wstring(edit.GetTextString()), L"MOVE");

  // Outside the command panel a right click in an edit does nothing.
  LoadDlg(L"COORD");
  tvx_events_push(L">> menu 31006\n");
  bar_->m_edit[0].SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(5, 5));
  TvxDirective left;
  EXPECT_TRUE(tvx_events_peek_directive(&left));  // the answer was never asked for
}

}  // namespace
