#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ed/ed.h"

namespace {
std::vector<std::wstring> Answers(const std::wstring& text, TvxAnswerMode mode = TvxAnswerMode::kWord) {
  tvx_events_clear();
  tvx_events_push(text);
  std::vector<std::wstring> out;
  for (;;) {
    TvxEvent ev = tvx_events_next(mode);
    if (ev.kind == TvxEventKind::kEnd) break;
    out.push_back(ev.kind == TvxEventKind::kDirective ? L">" + ev.directive.verb : ev.text);
  }
  return out;
}
}  // namespace

TEST(EventStream, EachLineAndEachSpaceSeparatedWordIsOneAnswer) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> answers;
  };
  const Case cases[] = {
      {L"LINE 0,0 10,10\n\n", {L"LINE", L"0,0", L"10,10", L""}},
      {L"A  B", {L"A", L"", L"B"}},  // a second space is Enter
      {L"A \n", {L"A", L""}},        // a trailing space too
      {L"A\r\nB\r\n", {L"A", L"B"}},
      {L"; comment\nA\n", {L"A"}},
      {L"A\n  >> wait 10\nB", {L"A", L">wait", L"B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Answers(c.text), c.answers) << c.text;
}

TEST(EventStream, CommandModeTakesWholeLispExpressions) {
  EXPECT_EQ(Answers(L"(foo \"a b\" (bar 1)) CMD\n(x\n 2)\n", TvxAnswerMode::kCommand),
            (std::vector<std::wstring>{L"(foo \"a b\" (bar 1))", L"CMD", L"(x\n 2)"}));
  EXPECT_EQ(Answers(L"(s \")\") X", TvxAnswerMode::kCommand),
            (std::vector<std::wstring>{L"(s \")\")", L"X"}));
}

TEST(EventStream, LineModeKeepsSpaces) {
  tvx_events_clear();
  tvx_events_push(L"TEXT hello world\nnext");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"TEXT");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kLine).text, L"hello world");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"next");
}

TEST(EventStream, DirectiveGrammar) {
  TvxDirective d;
  ASSERT_TRUE(tvx_parse_directive(L"  >> CLICK left 10,20", &d));
  EXPECT_EQ(d.verb, L"click");
  EXPECT_EQ(d.args, (std::vector<std::wstring>{L"left", L"10,20"}));
  ASSERT_TRUE(tvx_parse_directive(L">>set 1001 \"a \\\"b\\\" c\"", &d));
  EXPECT_EQ(d.verb, L"set");
  EXPECT_EQ(d.args, (std::vector<std::wstring>{L"1001", L"a \"b\" c"}));
  EXPECT_FALSE(tvx_parse_directive(L">>   ", &d));
  EXPECT_FALSE(tvx_parse_directive(L"LINE >> x", &d));
}

TEST(EventStream, EditorVerbsSetPointerKeysAndClock) {
  auto run = [](const wchar_t* line) {
    TvxDirective d;
    EXPECT_TRUE(tvx_parse_directive(line, &d)) << line;
    return tvx_events_dispatch(d);
  };
  EXPECT_EQ(run(L">> move 10,20.5"), RTNORM);
  EXPECT_DOUBLE_EQ(tvx_pointer_state().y, 20.5);
  EXPECT_EQ(run(L">> key down ctrl"), RTNORM);
  EXPECT_TRUE(tvx_key_is_down(VK_CONTROL));
  EXPECT_EQ(run(L">> key up CTRL"), RTNORM);
  EXPECT_FALSE(tvx_key_is_down(VK_CONTROL));
  EXPECT_EQ(run(L">> down left 1,2"), RTNORM);
  EXPECT_TRUE(tvx_pointer_state().left);
  EXPECT_EQ(run(L">> up left"), RTNORM);
  EXPECT_FALSE(tvx_pointer_state().left);
  DWORD before = GetTickCount();
  EXPECT_EQ(run(L">> wait 1000"), RTNORM);
  EXPECT_EQ(GetTickCount() - before, 1000u);
  EXPECT_EQ(run(L">> esc"), RTCAN);
  tvx_transcript_clear();
  EXPECT_EQ(run(L">> move nowhere"), RTERROR);
  // A pointer is somewhere on the screen: nan and inf are refused, also after a pixel conversion.
  for (const wchar_t* bad :
       {L">> click left nan,0", L">> move 1,inf", L">> down left -inf,2", L">> click left pixel 1e400,5"})
    EXPECT_EQ(run(bad), RTERROR) << bad;
  EXPECT_TRUE(std::isfinite(tvx_pointer_state().x) && std::isfinite(tvx_pointer_state().y));
  // A point far off the screen is still a point; its window message holds a pixel it can carry.
  EXPECT_EQ(run(L">> click left 5e19,-5e19"), RTNORM);
  EXPECT_DOUBLE_EQ(tvx_pointer_state().x, 5e19);
  EXPECT_DOUBLE_EQ(tvx_pointer_state().y, -5e19);
  EXPECT_EQ(run(L">> wait -5"), RTERROR);
  EXPECT_EQ(run(L">> key down nosuchkey"), RTERROR);
  EXPECT_NE(tvx_transcript().find(L"move nowhere"), std::wstring::npos);
}

TEST(MessageBoxes, AnswerComesFromTheStreamElseTheDefaultButton) {
  tvx_events_clear();
  tvx_events_push(L">> msgbox no\nNEXT\n");
  EXPECT_EQ(MessageBoxW(nullptr, L"保存しますか?", L"確認", MB_YESNO), IDNO);
  // The next event is an answer, not a box answer: the default button, and the answer stays.
  EXPECT_EQ(MessageBoxW(nullptr, L"続けますか?", L"確認", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"NEXT");
  EXPECT_EQ(acedAlert(L"注意"), RTNORM);
  tvx_msgbox_queue_answer(IDCANCEL);
  EXPECT_EQ(AfxMessageBox(L"q", MB_OKCANCEL), IDCANCEL);
  const auto& log = tvx_msgbox_log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].caption, L"確認");
  EXPECT_EQ(log[0].text, L"保存しますか?");
  EXPECT_TRUE(log[0].scripted);
  EXPECT_FALSE(log[1].scripted);
  EXPECT_EQ(log[2].answer, IDOK);
  EXPECT_EQ(log[2].caption, TVX_HOST_CAPTION);
  EXPECT_EQ(log[3].answer, IDCANCEL);
}

TEST(MessageBoxes, AnAnswerTheBoxDoesNotOfferFallsBackToTheDefault) {
  tvx_events_clear();
  tvx_events_push(L">> msgbox yes\n");
  EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", MB_OKCANCEL), IDOK);
}

TEST(Transcript, PrintfUsesHostWideFormatsAndTheStatusBarKeepsItsText) {
  tvx_transcript_clear();
  acutPrintf(L"\n%s=%d %ls", L"寸法", 12, L"x");
  acedPrompt(L"\n次の点: ");
  EXPECT_EQ(tvx_transcript(), L"\n寸法=12 x\n次の点: ");
  tvx_status_set(L"状態");
  EXPECT_EQ(tvx_status_text(), L"状態");
  EXPECT_EQ(acedSetStatusBarProgressMeter(L"処理中", 0, 1000), 0);
  acedSetStatusBarProgressMeterPos(2000);
  EXPECT_EQ(tvx_progress_state().pos, 1000);
  acedRestoreStatusBar();
  EXPECT_FALSE(tvx_progress_state().shown);
}

TEST(CommandLoop, RunsCommandsAndLispAndStopsAtAnUnknownCommand) {
  tvx_doc_new();
  static int runs = 0;
  acedRegCmds->addCommand(L"G", L"TVX_COUNT", L"TVX_COUNT", 0, [] { ++runs; });
  tvx_events_clear();
  tvx_events_push(L"TVX_COUNT _.tvx_count\n(+ 1 2)\nNOSUCH\nTVX_COUNT\n", L"t.scr");
  tvx_transcript_clear();
  EXPECT_EQ(tvx_command_loop(true), RTERROR);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(tvx_transcript(),
            L"\nコマンド: TVX_COUNT\nコマンド: _.tvx_count\nコマンド: (+ 1 2)\n3\nコマンド: NOSUCH"
            L"\n不明なコマンド \"NOSUCH\"。F1 キーを押してヘルプを参照してください。");
  EXPECT_EQ(tvx_command_loop_error(), L"t.scr:3: 不明なコマンドまたは失敗: NOSUCH");
}

TEST(CommandLoop, CmdNamesAndReactorsDuringACommand) {
  tvx_doc_new();
  static std::wstring seen;
  struct R : AcEditorReactor {
    std::wstring log;
    void commandWillStart(const ACHAR* c) override {
      log += L"will:" + std::wstring(c) + L"[" + tvx_cmdnames() + L"] ";
    }
    void commandEnded(const ACHAR* c) override {
      log += L"ended:" + std::wstring(c) + L"[" + tvx_cmdnames() + L"] ";
    }
  } r;
  acedEditor->addReactor(&r);
  acedRegCmds->addCommand(L"G", L"TVX_NAMES", L"TVX_LOCAL", 0, [] { seen = tvx_sysvar_string(L"CMDNAMES"); });
  EXPECT_EQ(tvx_run_command(L"tvx_local"), RTNORM);
  acedEditor->removeReactor(&r);
  EXPECT_EQ(seen, L"TVX_NAMES");
  EXPECT_EQ(r.log, L"will:TVX_NAMES[TVX_NAMES] ended:TVX_NAMES[TVX_NAMES] ");
  EXPECT_EQ(tvx_cmdnames(), L"");
}

TEST(CommandLoop, SystemVariableTypedAsACommand) {
  tvx_doc_new();
  tvx_events_clear();
  tvx_events_push(L"DIMSCALE 2.5\nosmode\n\n");
  EXPECT_EQ(tvx_command_loop(true), RTNORM);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 2.5);
  EXPECT_EQ(tvx_sysvar_int(L"OSMODE"), 0);
  // Values the variable cannot hold are refused and leave it as it was.
  tvx_transcript_clear();
  tvx_events_push(L"DIMSCALE\nnan\ninf\n3\nLUNITS\n4294967299\n4\n");
  EXPECT_EQ(tvx_command_loop(true), RTNORM);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 3);
  EXPECT_EQ(tvx_sysvar_int(L"LUNITS"), 4);
  std::wstring said = tvx_transcript();
  size_t refused = 0;
  for (size_t at = said.find(L"値が無効です。"); at != std::wstring::npos; at = said.find(L"値が無効です。", at + 1))
    ++refused;
  EXPECT_EQ(refused, 3u) << said;
}

TEST(EventStream, TypedTextComesFirstAndCtrlCCancels) {
  tvx_events_clear();
  tvx_events_push(L"SCRIPT1 SCRIPT2\n");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"SCRIPT1");
  tvx_events_type(L"\x03\x03TVX_CONFIG\nX\n");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).kind, TvxEventKind::kCancel);
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).kind, TvxEventKind::kCancel);
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kCommand).text, L"TVX_CONFIG");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"X");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"SCRIPT2");
  tvx_events_push(
      L"ab\x03"
      L"cd\n");
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).kind, TvxEventKind::kCancel);  // "ab" is dropped
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"cd");
}

// The control characters of button macros are keys: Enter, backspace and the drawing-aid toggles
// act, the others vanish; none of them is answer text.
TEST(EventStream, ControlCharactersAreKeysNotAnswerText) {
  tvx_doc_new();
  tvx_events_clear();
  tvx_events_push(L"SCRIPT\n");
  int snap = tvx_sysvar_int(L"SNAPMODE"), grid = tvx_sysvar_int(L"GRIDMODE"),
      ortho = tvx_sysvar_int(L"ORTHOMODE");
  int plane = tvx_sysvar_int(L"SNAPISOPAIR");
  tvx_events_type(L"AB\bC X\rY\n\x02\x07\n\x10Z\x16\x0f\n\x05\x04\x09\x11\x14\x1a\n\bQ\n");
  struct Answer {
    TvxAnswerMode mode;
    const wchar_t* text;
  } answers[] = {
      {TvxAnswerMode::kWord, L"AC"}, {TvxAnswerMode::kWord, L"X"}, {TvxAnswerMode::kLine, L"Y"},
      {TvxAnswerMode::kWord, L"Z"},  {TvxAnswerMode::kWord, L"Q"}, {TvxAnswerMode::kWord, L"SCRIPT"},
  };
  for (const Answer& a : answers) {
    TvxEvent ev = tvx_events_next(a.mode);
    EXPECT_EQ(ev.kind, TvxEventKind::kAnswer) << tvx_to_utf8(a.text);
    EXPECT_EQ(ev.text, a.text);
  }
  EXPECT_EQ(tvx_sysvar_int(L"SNAPMODE"), snap ? 0 : 1);
  EXPECT_EQ(tvx_sysvar_int(L"GRIDMODE"), grid ? 0 : 1);
  EXPECT_EQ(tvx_sysvar_int(L"ORTHOMODE"), ortho ? 0 : 1);
  EXPECT_EQ(tvx_sysvar_int(L"SNAPISOPAIR"), (plane + 1) % 3);
}

TEST(CommandLoop, CtrlCTypedByAHandlerRestartsTheCommandInput) {
  tvx_doc_new();
  // A command asks for a point; a UI event (here a typed text) cancels the request, and the
  // command asks again, as the product's dialogs do when a value changes.
  static int asks = 0;
  static double got = 0;
  acedRegCmds->addCommand(L"G", L"TVX_RETRY", L"TVX_RETRY", 0, [] {
    for (;;) {
      ++asks;
      ads_point p;
      int rc = acedGetPoint(nullptr, L"\n点: ", p);
      if (rc == RTCAN && asks < 3) continue;
      if (rc == RTNORM) got = p[0];
      return;
    }
  });
  tvx_events_clear();
  tvx_events_push(L"TVX_RETRY\n>> text \x03\n5,5\n");
  EXPECT_EQ(tvx_command_loop(true), RTNORM);
  EXPECT_EQ(asks, 2);
  EXPECT_DOUBLE_EQ(got, 5);
}

TEST(CommandLoop, CmdActiveBitsForCommandsScriptsAndLisp) {
  tvx_doc_new();
  static int seen = -1;
  acedRegCmds->addCommand(L"G", L"TVX_BITS", L"TVX_BITS", 0, [] { seen = tvx_sysvar_int(L"CMDACTIVE"); });
  acedDefun(L"bits", 1);
  acedRegFunc(
      [] {
        acedRetInt(tvx_sysvar_int(L"CMDACTIVE"));
        return RSRSLT;
      },
      1);
  tvx_events_clear();
  tvx_events_push(L"TVX_BITS\n(bits)\n");
  tvx_transcript_clear();
  ASSERT_EQ(tvx_command_loop(true), RTNORM);
  EXPECT_EQ(seen, 1 | 4 | 64);                                    // command, script, module command
  EXPECT_NE(tvx_transcript().find(L"\n36"), std::wstring::npos);  // script and LISP
  EXPECT_EQ(tvx_sysvar_int(L"CMDACTIVE"), 0);
}

// A drawing a script opens sees the script bit while it loads (modules read it at their load
// message): the bit belongs to the run, not to the drawing that was current when it started.
TEST(CommandLoop, CmdActiveKeepsTheScriptBitWhileADrawingTheScriptOpensLoads) {
  tvx_doc_new();
  struct Seen : AcApDocManagerReactor {
    std::vector<int> bits;
    void documentActivated(AcApDocument* d) override {
      if (d && d == acDocManager->curDocument()) bits.push_back(tvx_sysvar_int(L"CMDACTIVE", -1));
    }
  } seen;
  acDocManager->addReactor(&seen);
  acedRegCmds->addCommand(L"G", L"TVX_NEWDOC", L"TVX_NEWDOC", 0, [] { tvx_doc_new(); });
  tvx_events_clear();
  tvx_events_push(L"TVX_NEWDOC\n", L"open.scr");
  ASSERT_EQ(tvx_command_loop(true), RTNORM);
  // Outside a script (the interactive command line) the bit is off.
  tvx_events_push(L"TVX_NEWDOC\n");
  ASSERT_EQ(tvx_command_loop(false), RTNORM);
  acDocManager->removeReactor(&seen);
  acedRegCmds->removeGroup(L"G");
  EXPECT_EQ(seen.bits, (std::vector<int>{1 | 4 | 64, 1 | 64}));
  EXPECT_EQ(tvx_sysvar_int(L"CMDACTIVE"), 0);
}

TEST(CommandLoop, AnUnterminatedExpressionAtTheEndIsAnErrorNamingItsLine) {
  tvx_doc_new();
  struct Case {
    const wchar_t* script;
    const wchar_t* error;
  } cases[] = {
      {L"USERI1 1\n(setq a \"never closed)\nUSERI1 2\n", L"u.scr:2: malformed string on input"},
      {L"USERI1 1\n\n(setq a (list 1\nUSERI1 2\n", L"u.scr:3: malformed list on input"},
  };
  for (const Case& c : cases) {
    tvx_events_clear();
    tvx_events_push(c.script, L"u.scr");
    EXPECT_EQ(tvx_command_loop(true), RTERROR) << c.script;
    EXPECT_EQ(tvx_command_loop_error().rfind(c.error, 0), 0u) << tvx_command_loop_error();
    EXPECT_EQ(tvx_sysvar_int(L"USERI1"), 1);  // nothing after it ran
  }
  // The next run starts clean; parentheses in a comment inside an expression do not count.
  tvx_events_clear();
  tvx_events_push(L"(setq a 1 ; (\n)\nUSERI1 3\n", L"u.scr");
  EXPECT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
  EXPECT_EQ(tvx_sysvar_int(L"USERI1"), 3);
}

namespace {
// The characters the drawing area's text line would get: a filter that takes every WM_CHAR.
std::wstring g_chars;
bool TakeChars(MSG* m) {
  if (m->message != 0x0102) return false;
  g_chars += static_cast<wchar_t>(m->wParam);
  return true;
}
int RunLine(const std::wstring& line) {
  TvxDirective d;
  EXPECT_TRUE(tvx_parse_directive(line, &d)) << tvx_to_utf8(line);
  return tvx_events_dispatch(d);
}
}  // namespace

TEST(EventStream, KeysTypeTheCharactersOfTheUsLayoutAndOnlyKeysThatMakeOne) {
  tvx_reset_keys();
  ASSERT_TRUE(acedRegisterFilterWinMsg(&TakeChars));
  struct Case {
    std::vector<const wchar_t*> lines;
    std::wstring chars;
  };
  const Case cases[] = {
      {{L">> key press a", L">> key press 7", L">> key press space"}, L"a7 "},
      {{L">> key press 0xBE", L">> key press 0xBD", L">> key press .", L">> key press /"}, L".-./"},
      {{L">> key down shift", L">> key press a", L">> key press 1", L">> key press 0xBE", L">> key press 0xBA",
        L">> key up shift"},
       L"A!>:"},
      {{L">> key press down", L">> key press up", L">> key press left", L">> key press right", L">> key press home",
        L">> key press end", L">> key press delete", L">> key press f2"},
       L""},
      {{L">> key press enter", L">> key press backspace"}, L"\r\b"},
      {{L">> type \"1. MATERIAL S45C\""}, L"1. MATERIAL S45C"},
      {{L">> type M10×1.25 φ"}, L"M10×1.25 φ"},
      {{L">> type 部品表"}, L"部品表"},
  };
  for (const Case& c : cases) {
    g_chars.clear();
    for (const wchar_t* line : c.lines) EXPECT_EQ(RunLine(line), RTNORM) << tvx_to_utf8(line);
    EXPECT_EQ(g_chars, c.chars) << tvx_to_utf8(c.lines.front());
  }
  // A key no name gives and text nothing takes are bad directives.
  EXPECT_EQ(RunLine(L">> key press nosuchkey"), RTERROR);
  EXPECT_EQ(RunLine(L">> key press %"), RTERROR);  // a shifted character names no key
  acedRemoveFilterWinMsg(&TakeChars);
  tvx_transcript_clear();
  EXPECT_EQ(RunLine(L">> type abc"), RTERROR);
  EXPECT_NE(tvx_transcript().find(L">> type abc"), std::wstring::npos);
  tvx_reset_keys();
}
