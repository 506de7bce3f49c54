// What the user does in the command dialog reaches the running command: through the handlers it
// handed over, or as action lines typed into the host; keys, tile clicks, tooltips, and the dialog
// of a document that goes away.
#include "cmddlg_fixture.h"
#include "gui_watch.h"
#include "ed/commands.h"
#include "tvx_dlgdriver.h"
#include "tvx_settings.h"

namespace {

// What the host was typed since the last call: answers joined by "|", "^C" for a Ctrl+C.
std::wstring Typed() {
  std::wstring all;
  for (;;) {
    TvxEvent e = tvx_events_next(TvxAnswerMode::kLine);
    if (e.kind == TvxEventKind::kEnd) break;
    if (e.kind == TvxEventKind::kCancel) all += L"^C";
    if (e.kind == TvxEventKind::kAnswer) all += e.text + L"|";
  }
  return all;
}

class CmdDlgEvents : public CmdDlgFixture {
 protected:
  // Directive lines, one after the other.
  static bool Events(const std::wstring& lines) {
    std::size_t at = 0;
    while (at < lines.size()) {
      std::size_t end = lines.find(L'\n', at);
      if (end == std::wstring::npos) end = lines.size();
      std::wstring line = lines.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && !Ui(line)) return false;
    }
    return true;
  }
  // A left click in the dialog over a self-drawn tile.
  static void ClickTile(int n) {
    CRect r;
    ::GetWindowRect(Item(4000 + n), &r);
    ::MapWindowPoints(nullptr, Dlg()->m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    CPoint c = r.CenterPoint();
    ::SendMessageW(Dlg()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  }
  static std::wstring Cur(const wchar_t* key) {
    TCHAR out[256] = L"";
    Tvx_GetCfgCurStr(key, out, L"");
    return out;
  }
};

std::wstring g_heard;
int HearText(int n, const TCHAR* text) {
  g_heard += L"text " + std::to_wstring(n) + L" " + text + L";";
  return 0;
}
void HearTile(int n) {
  g_heard += L"tile " + std::to_wstring(n) + L";";
}

// A command module: loads its dialog, hands over its handlers and waits for a point.
void WaitingCommand() {
  resbuf* args = acutBuildList(RTSTR, L"Tvxads_LoadDlg", RTSTR, L"CMDCHAMFER", RTNONE);
  resbuf* result = nullptr;
  if (acedInvoke(args, &result) == RTNORM && result) acutRelRb(result);
  acutRelRb(args);
  TvxDlgFpText(&HearText);
  TvxDlgFpTile(&HearTile);
  ads_point pt;
  if (acedGetPoint(nullptr, L"\n1点目を指示:", pt) == RTNORM) g_heard += L"point;";
  TvxDlgUnload();
}

TEST_F(CmdDlgEvents, ACommandHearsEditsAndPressesWhileItWaitsForAPoint) {
  g_heard.clear();
  ASSERT_EQ(
      acedRegCmds->addCommand(L"TVXTEST", L"TVX_WAITTEST", L"WAITTEST", ACRX_CMD_MODAL, &WaitingCommand),
      Acad::eOk);
  tvx_events_push(
      L">> focus 4103\n"
      L">> set 4103 1.5\n"
      L">> focus 4105\n"  // leaving a field reports it
      L">> press 4003\n"  // the focus goes to the host's frame: field 5 is left too
      L">> check 4001 1\n"
      L"10,10\n");
  tvx_run_command(L"TVX_WAITTEST");
  EXPECT_EQ(g_heard, L"text 3 1.5;text 5 ;tile 3;tile 1;point;");
  EXPECT_EQ(tvx_transcript().find(L"TvxAction"), std::wstring::npos) << tvx_transcript();
}

// Without handlers each report is an action line typed into the host.
TEST_F(CmdDlgEvents, WithoutHandlersActionLinesAreTyped) {
  const std::wstring longText(250, L'x');
  struct Case {
    const wchar_t* key;
    std::wstring events;
    std::wstring typed;
  } cases[] = {
      {L"CMDCHAMFER", L">> press 4003", L"'TvxActionTile5300 3|"},
      {L"CMDCHAMFER", L">> focus 4103\n>> set 4103 1.5\n>> focus 4105", L"'TvxActionText5300 3 \"1.5\"|"},
      // The cancel button types two Ctrl+C; nothing is reported after it.
      {L"CMDCHAMFER", L">> press 4000\n>> press 4003\n>> focus 4103\n>> focus 4105", L"^C^C"},
      // A value near the limit is cut so that the line keeps its closing quote.
      {L"CMDCHAMFER", L">> focus 4103\n>> set 4103 " + longText + L"\n>> focus 4105",
       L"'TvxActionText5300 3 \"" + longText.substr(0, 255 - 22 - 2) + L"\"|"},
      {L"CMDDIMLENG", L">> dblclick 4202 B", L"'TvxActionText5500 102 \"B\"|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    Load(c.key);
    if (std::wstring(c.key) == L"CMDDIMLENG") {
      ASSERT_EQ(Eval(L"(Tvxads_AddCmbList 2 \"A\")"), L"nil");
      ASSERT_EQ(Eval(L"(Tvxads_AddCmbList 2 \"B\")"), L"nil");
    }
    Typed();
    ASSERT_TRUE(Events(c.events));
    EXPECT_EQ(Typed(), c.typed);
    ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  }
}

TEST_F(CmdDlgEvents, ClosingAComboListReportsItsLine) {
  Load(L"CMDDIMLENG");
  ASSERT_EQ(Eval(L"(Tvxads_AddCmbList 2 \"A\")"), L"nil");
  ASSERT_EQ(Eval(L"(Tvxads_AddCmbList 2 \"B\")"), L"nil");
  g_heard.clear();
  TvxDlgFpText(&HearText);
  HWND combo = Item(4202);
  ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(Ui(L">> select 4202 B"));
  ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(g_heard, L"text 102 B;");
}

TEST_F(CmdDlgEvents, AMaskedFieldOrTheCancelButtonTakesTheFocusWithoutAReport) {
  Load(L"CMDCHAMFER");
  g_heard.clear();
  TvxDlgFpText(&HearText);
  EXPECT_EQ(Dlg()->MaskTile(1, 1), 1);
  EXPECT_EQ(Dlg()->MaskTile(1, 1), 0);
  EXPECT_EQ(Dlg()->MaskTile(30, 1), 0);
  ASSERT_TRUE(Events(L">> focus 4103\n>> set 4103 2\n>> focus 4001\n>> focus 4103\n>> focus 4000"));
  EXPECT_EQ(g_heard, L"");
  EXPECT_EQ(Dlg()->MaskTile(1, 0), 1);
  ASSERT_TRUE(Events(L">> focus 4103\n>> focus 4001"));
  EXPECT_EQ(g_heard, L"text 3 2;");
}

TEST_F(CmdDlgEvents, KeysInAFieldReportOrCancel) {
  struct Case {
    const wchar_t* key;
    const wchar_t* heard;
    int cancelled;
  } cases[] = {
      // Enter asks for the default button, then gives the focus to the host's frame.
      {L"enter", L"text 3 7;tile 3;", 0},
      // Tab moves to the next field, which the press then leaves.
      {L"tab", L"text 3 7;text 5 ;tile 3;", 0},
      // Esc cancels: nothing more is reported.
      {L"esc", L"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Load(L"CMDCHAMFER");
    g_heard.clear();
    TvxDlgFpText(&HearText);
    TvxDlgFpTile(&HearTile);
    ASSERT_TRUE(Events(std::wstring(L">> focus 4103\n>> set 4103 7\n>> vkey 4103 ") + c.key));
    EXPECT_EQ(Dlg()->m_bCancelled, c.cancelled);
    ASSERT_TRUE(Ui(L">> press 4003"));
    EXPECT_EQ(g_heard, c.heard);
    EXPECT_EQ(Dlg()->m_bEnterFlag, 0);
    ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  }
}

TEST_F(CmdDlgEvents, AClickOnASelfDrawnTileChecksItAndReportsIt) {
  Load(L"CMDTEXT");
  g_heard.clear();
  TvxDlgFpTile(&HearTile);
  ClickTile(5);
  EXPECT_EQ(g_heard, L"tile 5;");
  EXPECT_EQ(Check(4005), BST_CHECKED);
  ClickTile(5);  // already current
  EXPECT_EQ(g_heard, L"tile 5;");
  ClickTile(8);
  EXPECT_EQ(g_heard, L"tile 5;tile 8;");
  EXPECT_EQ(Check(4008), BST_CHECKED);
  EXPECT_EQ(Check(4005), BST_UNCHECKED);
  // A hidden tile takes no click.
  ASSERT_EQ(Eval(L"(Tvxads_ShowTile 2 0)"), L"nil");
  ClickTile(2);
  EXPECT_EQ(g_heard, L"tile 5;tile 8;");
}

TEST_F(CmdDlgEvents, TheTextTilesSendNoticesToTheTextCommand) {
  Load(L"CMDTEXT");
  Typed();
  // Delete without a selected line does nothing.
  ASSERT_TRUE(Ui(L">> press 4022"));
  EXPECT_EQ(Typed(), L"");
  ASSERT_TRUE(Ui(L">> press 4021"));
  EXPECT_EQ(Typed(), L"|");
  EXPECT_EQ(Cur(L"TvxText/cmd"), L"807");
  ASSERT_EQ(Eval(L"(Tvxads_AddCmbList 4 \"ABC\")"), L"nil");
  ASSERT_TRUE(Ui(L">> select 4204 ABC"));
  Typed();
  ASSERT_TRUE(Ui(L">> press 4022"));
  EXPECT_EQ(Typed(), L"|");
  EXPECT_EQ(Cur(L"TvxText/cmd"), L"808");
  EXPECT_EQ(Cur(L"TvxText/arg1"), L"ABC");
  EXPECT_EQ(Cur(L"TvxText/arg2"), L"0");
}

TEST_F(CmdDlgEvents, AStringChosenInTheAffixTreeGoesToTheTextHandler) {
  Load(L"CMDTEXTS2");
  ASSERT_EQ(Eval(L"(Tvxads_AddCmbList 1 \"A\")"), L"nil");
  ASSERT_EQ(Eval(L"(Tvxads_AddCmbList 1 \"φ\")"), L"nil");
  g_heard.clear();
  TvxDlgFpText(&HearText);
  // The command's own selection (after "登録") is not reported back to it.
  ASSERT_EQ(TvxDlgSelCmbItemById(1, 1), 1);
  EXPECT_EQ(g_heard, L"");
  ASSERT_TRUE(Ui(L">> select 4201 φ"));
  EXPECT_EQ(g_heard, L"text 101 φ;");
}

TEST_F(CmdDlgEvents, TooltipsAndStatusHints) {
  std::vector<TvxDlgItem> arrows;
  for (int n = 1; n <= 9; ++n)
    arrows.push_back(
        {static_cast<WORD>(4000 + n), L"Button", L"", BS_AUTORADIOBUTTON, 8 + (n - 1) * 10, 20, 9, 9});
  UseTemplate(5516, arrows);
  struct Case {
    const wchar_t* key;
    int control;
    const wchar_t* tip;
    const wchar_t* status;
  } cases[] = {
      {L"CMDARCHG", 4005, L"黒丸", L"端末記号を黒丸に変更"},
      {L"CMDARCHG", 4009, L"外矢印", L"端末記号を外矢印に変更"},
      {L"CMDTEXT", 4007, L"中央", L"文字列の高さ方向の中心,基準線の水平方向の中心を指定"},
      {L"CMDDIMLENG", 4004, L"画面指示", L"画面を指示し、値を設定する"},
      {L"CMDPARTS", 4006, L"図形選択", L"画面を指示し、部品情報から番号を取得する"},
      {L"CMDCHAMFER", 4003, L"", L""},  // no tooltip: the hint goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Load(c.key);
    ASSERT_TRUE(Ui(L">> tooltip " + std::to_wstring(c.control)));
    EXPECT_TRUE(Printed(L"[UI] tooltip " + std::to_wstring(c.control) + L": " + c.tip + L"\n"))
        << tvx_transcript();
    EXPECT_EQ(tvx_status_text(), c.status);
    Tvx_ShowStatusHint(CMyWindow::Get(), nullptr, 0);  // the pointer leaves
    ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  }
  // A hidden tile has no tooltip and removes the hint.
  Load(L"CMDARCHG");
  ASSERT_TRUE(Ui(L">> tooltip 4005"));
  ASSERT_EQ(Eval(L"(Tvxads_ShowTile 5 0)"), L"nil");
  ASSERT_TRUE(Ui(L">> tooltip 4005"));
  EXPECT_EQ(tvx_status_text(), L"");
}

TEST_F(CmdDlgEvents, AFreeDialogIsDraggedByAnyPointButItsTiles) {
  CMyWindow::Get()->ShowWindow(SW_HIDE);
  Load(L"CMDTEXT");
  ASSERT_EQ(Dlg()->m_nPlaceMode, 3);
  auto hit = [](CPoint screen) {
    return ::SendMessageW(Dlg()->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  };
  CRect tile, dlg;
  ::GetWindowRect(Item(4005), &tile);
  ::GetWindowRect(Dlg()->m_hWnd, &dlg);
  EXPECT_NE(hit(tile.CenterPoint()), HTCAPTION);
  EXPECT_EQ(hit(CPoint(dlg.left + 2, dlg.top + 2)), HTCAPTION);
  ASSERT_EQ(Eval(L"(Tvxads_ShowTile 5 0)"), L"nil");
  EXPECT_EQ(hit(tile.CenterPoint()), HTCAPTION);
}

TEST_F(CmdDlgEvents, AClosedDocumentTakesItsDialogAlong) {
  // The shell's document reactor follows the documents.
  Tvx_CreateReactors();
  Load(L"CMDCHAMFER");
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(Tvx_RegisterLispFunctions(), RTNORM);
  Load(L"CMDDIMLENG");
  CTvxCmdDlg* other = Dlg();
  CMyWindow* box = CMyWindow::Get();
  ASSERT_EQ(box->m_dialogs.size(), 2u);
  // Coming back to the first document shows its dialog and hides the other.
  // (The host's document manager reports the current document to the reactor.)
  acDocManager->setCurDocument(doc_);
  Tvx_CmdDlgDocBecameCurrent(doc_);
  EXPECT_TRUE(box->m_dialogs[0]->IsWindowVisible());
  EXPECT_FALSE(other->IsWindowVisible());
  tvx_doc_close(doc_);
  ASSERT_EQ(box->m_dialogs.size(), 1u);
  EXPECT_EQ(box->m_dialogs[0], other);
  EXPECT_EQ(box->FindCmdDlgIndex(second), 0);
  ASSERT_EQ(acDocManager->curDocument(), second);
  Tvx_CmdDlgDocBecameCurrent(second);
  EXPECT_TRUE(other->IsWindowVisible());
  Tvx_RemoveReactors();
}

}  // namespace
