#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ed/ed.h"
#include "test_support.h"

namespace {
class HostCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
  }
  static void Run(const wchar_t* script) {
    tvx_events_clear();
    tvx_events_push(script);
    ASSERT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
  }
  static void View(double* cx, double* cy, double* size) {
    resbuf ctr{};
    acedGetVar(L"VIEWCTR", &ctr);
    *cx = ctr.resval.rpoint[0];
    *cy = ctr.resval.rpoint[1];
    *size = tvx_sysvar_real(L"VIEWSIZE");
  }
};
}  // namespace

TEST_F(HostCommands, ZoomAndPanChangeTheViewModel) {
  double cx, cy, size;
  Run(L"ZOOM W 0,0 100,50\n");
  View(&cx, &cy, &size);
  EXPECT_DOUBLE_EQ(cx, 50);
  EXPECT_DOUBLE_EQ(cy, 25);
  EXPECT_DOUBLE_EQ(size, 70);  // the window's width sets the height at a 1000x700 screen
  // The virtual screen follows: one visible width and height beyond the view on every side.
  resbuf lo{}, hi{};
  acedGetVar(L"VSMIN", &lo);
  acedGetVar(L"VSMAX", &hi);
  EXPECT_NEAR(lo.resval.rpoint[0], -50, 1e-9);
  EXPECT_NEAR(lo.resval.rpoint[1], -45, 1e-9);
  EXPECT_NEAR(hi.resval.rpoint[0], 150, 1e-9);
  EXPECT_NEAR(hi.resval.rpoint[1], 95, 1e-9);
  Run(L"ZOOM 2X\n");
  View(&cx, &cy, &size);
  EXPECT_DOUBLE_EQ(size, 35);
  Run(L"PAN 0,0 10,5\n");
  View(&cx, &cy, &size);
  EXPECT_DOUBLE_EQ(cx, 40);
  EXPECT_DOUBLE_EQ(cy, 20);
  Run(L"ZOOM P\nZOOM P\n");
  View(&cx, &cy, &size);
  EXPECT_DOUBLE_EQ(size, 70);
  Run(L"ZOOM A\n");
  View(&cx, &cy, &size);
  EXPECT_DOUBLE_EQ(cx, 210);
  EXPECT_DOUBLE_EQ(size, 297);
  // The token form with object-snap words before the corners.
  EXPECT_EQ(acedCommandS(RTSTR, L"ZOOM", RTSTR, L"W", RTSTR, L"NON", RTSTR, L"0,0", RTSTR, L"NON", RTSTR,
                         L"100,50", RTNONE),
            RTNORM);
  View(&cx, &cy, &size);
  EXPECT_DOUBLE_EQ(cx, 50);
  EXPECT_DOUBLE_EQ(size, 70);
}

TEST_F(HostCommands, TransparentCommandsInsideAnInput) {
  static double x = 0;
  static std::wstring names;
  acedRegCmds->addCommand(L"G", L"TVX_PT", L"TVX_PT", 0, [] {
    ads_point p;
    if (acedGetPoint(nullptr, L"\n点: ", p) == RTNORM) x = p[0];
  });
  acedRegCmds->addCommand(L"G", L"TVX_SEE", L"TVX_SEE", ACRX_CMD_TRANSPARENT, [] { names = tvx_cmdnames(); });
  acedRegCmds->addCommand(L"G", L"TVX_MODAL", L"TVX_MODAL", ACRX_CMD_MODAL, [] {});
  Run(L"TVX_PT 'TVX_SEE 'TVX_MODAL 'SETVAR USERI1 3 '(setq p '(4 5)) !p\n");
  EXPECT_EQ(names, L"TVX_PT'TVX_SEE");
  EXPECT_EQ(tvx_sysvar_int(L"USERI1"), 3);
  EXPECT_DOUBLE_EQ(x, 4);
  EXPECT_NE(tvx_transcript().find(L"** このコマンドは透過的に使用できません **"), std::wstring::npos);
}

TEST_F(HostCommands, ScriptCommandTypesAFileAfterItEnds) {
  std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/inner.scr", "USERI2 5\n");
  std::wstring win = tvx_to_windows(file);
  std::wstring script = L"SCRIPT " + win.substr(0, win.size() - 4) + L"\nUSERI3 6\n";
  Run(script.c_str());
  EXPECT_EQ(tvx_sysvar_int(L"USERI2"), 5);
  EXPECT_EQ(tvx_sysvar_int(L"USERI3"), 6);
  tvx_events_clear();
  tvx_events_push(L"SCRIPT /no/such/file\n");
  EXPECT_EQ(tvx_command_loop(true), RTERROR);
}

// SCRIPT typed by a script replaces it, as the host does: a script that starts itself again loops
// with no more than its own lines queued, and what followed SCRIPT never runs.
TEST_F(HostCommands, ScriptThatRestartsItselfLoopsInConstantMemory) {
  static std::string file;
  static int loops = 0, after = 0;
  static size_t mostQueued = 0;
  file = tvxtest::SandboxDir() + "/self.scr";
  loops = after = 0;
  mostQueued = 0;
  const std::string body = "TVX_LOOP\nSCRIPT " + tvx_to_utf8(tvx_to_windows(file)) + "\nTVX_AFTER\n";
  tvxtest::WriteFile(file, body);
  acedRegCmds->addCommand(L"G", L"TVX_LOOP", L"TVX_LOOP", 0, [] {
    mostQueued = std::max(mostQueued, tvx_events_pending());
    if (++loops == 3000) tvxtest::WriteFile(file, "TVX_LOOP\n");  // the loop's way out
  });
  acedRegCmds->addCommand(L"G", L"TVX_AFTER", L"TVX_AFTER", 0, [] { ++after; });
  tvx_events_clear();
  tvx_events_push(L"SCRIPT " + tvx_to_windows(file) + L"\nTVX_AFTER\n", L"main.scr");
  ASSERT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
  EXPECT_EQ(loops, 3001);
  EXPECT_EQ(after, 0);
  EXPECT_LE(mostQueued, 3u);
}

// A SCRIPT that a command types (its tokens, typed text) runs its file, and then the script that
// ran the command goes on with its next line.
TEST_F(HostCommands, AScriptACommandTypesRunsAndTheCallingScriptGoesOn) {
  static std::wstring batch;
  static std::vector<std::wstring> steps;
  batch = tvx_to_windows(tvxtest::WriteFile(tvxtest::SandboxDir() + "/batch.scr", "TVX_STEP\nTVX_STEP\n"));
  acedRegCmds->addCommand(L"G", L"TVX_STEP", L"TVX_STEP", 0, [] { steps.push_back(L"batch"); });
  acedRegCmds->addCommand(L"G", L"TVX_NEXT", L"TVX_NEXT", 0, [] { steps.push_back(L"next"); });
  acedRegCmds->addCommand(L"G", L"TVX_BYTOKENS", L"TVX_BYTOKENS", 0,
                          [] { acedCommandS(RTSTR, L"SCRIPT", RTSTR, batch.c_str(), RTNONE); });
  acedRegCmds->addCommand(L"G", L"TVX_BYTYPING", L"TVX_BYTYPING", 0,
                          [] { tvx_events_type(L"SCRIPT " + batch + L"\n"); });
  for (const wchar_t* command : {L"TVX_BYTOKENS", L"TVX_BYTYPING"}) {
    steps.clear();
    tvx_events_clear();
    tvx_events_push(std::wstring(command) + L"\nTVX_NEXT\nTVX_NEXT\n", L"main.scr");
    ASSERT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
    EXPECT_EQ(steps, (std::vector<std::wstring>{L"batch", L"batch", L"next", L"next"})) << tvx_to_utf8(command);
  }
  // Typed as the script's own line, SCRIPT still replaces the rest of it.
  steps.clear();
  tvx_events_clear();
  tvx_events_push(L"SCRIPT " + batch + L"\nTVX_NEXT\n", L"main.scr");
  ASSERT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
  EXPECT_EQ(steps, (std::vector<std::wstring>{L"batch", L"batch"}));
}

TEST_F(HostCommands, ScriptFilesAreReadInTheirEncoding) {
  // "USERS1 図面A" with a CR LF line end, in each encoding a script file comes in.
  const std::string utf8 = "USERS1 \xE5\x9B\xB3\xE9\x9D\xA2" "A\r\n";
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  for (char16_t u : std::u16string(u"USERS1 図面A\r\n")) {
    utf16le += static_cast<char>(u & 0xFF), utf16le += static_cast<char>(u >> 8);
    utf16be += static_cast<char>(u >> 8), utf16be += static_cast<char>(u & 0xFF);
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-16LE with a byte-order mark", utf16le},
      {"UTF-16BE with a byte-order mark", utf16be},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-8", utf8},
      {"the system code page", "USERS1 \x90\x7D\x96\xCA" "A\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/enc.scr", c.bytes);
    Run((L"USERS1 x\nSCRIPT " + tvx_to_windows(file) + L"\n").c_str());
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"USERS1", &rb), RTNORM);
    EXPECT_STREQ(rb.resval.rstring, L"図面A");
    acutDelString(rb.resval.rstring);
  }
}

TEST_F(HostCommands, UTakesBackAWholeCommandAndUndoGroupsNest) {
  Run(L"DIMSCALE 5\nDIMSCALE 7\nU\n");
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 5);
  Run(L"U\n");
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 1);
  // A group opened with UNDO BEgin spans several commands.
  Run(L"UNDO BE\nDIMSCALE 2\nLTSCALE 3\nUNDO E\nU\n");
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 1);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"LTSCALE"), 1);
  Run(L"UNDO M\nDIMSCALE 4\nDIMSCALE 6\nUNDO B\n");
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 1);
  tvx_transcript_clear();
  Run(L"U\nU\nU\nU\n");
  EXPECT_NE(tvx_transcript().find(L"元に戻す操作はありません。"), std::wstring::npos);
}

TEST_F(HostCommands, UTakesBackACommandThatChangedNothingAndNamesIt) {
  Run(L"DIMSCALE 5\nREDRAW\n");
  tvx_transcript_clear();
  Run(L"U\n");
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 5);
  EXPECT_NE(tvx_transcript().find(L"\nREDRAW"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  Run(L"U\n");
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 1);
}

TEST_F(HostCommands, AngleVariablesAreTypedAndShownInAngleUnits) {
  Run(L"HPANG 30\n");
  EXPECT_NEAR(tvx_sysvar_real(L"HPANG"), M_PI / 6, 1e-12);
  tvx_transcript_clear();
  Run(L"HPANG\n\n");
  EXPECT_NE(tvx_transcript().find(L"<30>"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  Run(L"AUNITS 3\nANGBASE 0.5r\n");
  EXPECT_NEAR(tvx_sysvar_real(L"ANGBASE"), 0.5, 1e-12);
  // A value that is no angle is refused and asked again.
  tvx_transcript_clear();
  Run(L"HPANG abc\n\n");
  EXPECT_NE(tvx_transcript().find(L"値が無効です。"), std::wstring::npos);
  EXPECT_NEAR(tvx_sysvar_real(L"HPANG"), M_PI / 6, 1e-12);
}

TEST_F(HostCommands, UndoControlAndAuto) {
  EXPECT_EQ(tvx_sysvar_int(L"UNDOCTL"), 21);
  Run(L"UNDO BE\n");
  EXPECT_EQ(tvx_sysvar_int(L"UNDOCTL"), 29);  // bit 8: a group is open
  Run(L"UNDO E\n");
  EXPECT_EQ(tvx_sysvar_int(L"UNDOCTL"), 21);
  Run(L"UNDO A OFF\n");
  EXPECT_EQ(tvx_sysvar_int(L"UNDOCTL") & 4, 0);
  Run(L"UNDO C N\n");
  EXPECT_EQ(tvx_sysvar_int(L"UNDOCTL"), 0);
  tvx_transcript_clear();
  Run(L"DIMSCALE 3\nUNDO 1\n");
  EXPECT_NE(tvx_transcript().find(L"元に戻す操作は無効です。"), std::wstring::npos);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 3);
}

TEST_F(HostCommands, DbmodFollowsTheDatabase) {
  EXPECT_EQ(tvx_sysvar_int(L"DBMOD"), 0);
  curDoc()->pushDbmod();
  Run(L"DIMSCALE 3\n");
  EXPECT_EQ(tvx_sysvar_int(L"DBMOD") & 1, 1);
  curDoc()->popDbmod();
  EXPECT_EQ(tvx_sysvar_int(L"DBMOD"), 0);
}

TEST_F(HostCommands, CommandsOnlyWatchedByNameRunAndChangeNothing) {
  struct Log : AcEditorReactor {
    std::wstring text;
    void commandWillStart(const ACHAR* c) override { text += L"will:" + std::wstring(c) + L" "; }
    void commandEnded(const ACHAR* c) override { text += L"ended:" + std::wstring(c) + L" "; }
  } log;
  acedEditor->addReactor(&log);
  Run(L"PROPERTIES\n.OPTCHPROP\n'_.RTPAN\n+DSETTINGS 2\nUSERI1 4\n");
  acedEditor->removeReactor(&log);
  EXPECT_EQ(log.text,
            L"will:PROPERTIES ended:PROPERTIES will:OPTCHPROP ended:OPTCHPROP will:RTPAN ended:RTPAN "
            L"will:+DSETTINGS ended:+DSETTINGS will:USERI1 ended:USERI1 ");
  // The tab index was the dialog's answer, not a command of its own.
  EXPECT_EQ(tvx_sysvar_int(L"USERI1"), 4);
  EXPECT_EQ(tvx_transcript().find(L"不明なコマンド"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
}

// TEXT takes its text as it stands while TEXTEVAL is 0 (the default), from a command's token list
// as from the stream; with TEXTEVAL 1 a leading "(" is evaluated.
TEST_F(HostCommands, TextIsLiteralUnlessTexteval) {
  struct Case {
    int texteval;
    const wchar_t* typed;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {0, L"(Gx,Gy) = (5,2.5)", L"(Gx,Gy) = (5,2.5)"},
      {0, L"!abc", L"!abc"},
      {1, L"(strcat \"a\" \"b\")", L"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.typed));
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(c.texteval);
    ASSERT_EQ(acedSetVar(L"TEXTEVAL", &rb), RTNORM);
    Run((std::wstring(L"TEXT 0,0 2.5 0\n") + c.typed + L"\n\nLINE 0,0 1,1\n\n").c_str());
    ads_name last;
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    ads_name text;
    ASSERT_EQ(acdbEntNext(nullptr, text), RTNORM);
    for (ads_name next; acdbEntNext(text, next) == RTNORM && !(next[0] == last[0] && next[1] == last[1]);)
      text[0] = next[0], text[1] = next[1];
    resbuf* list = acdbEntGet(text);
    std::wstring value;
    for (resbuf* r = list; r; r = r->rbnext)
      if (r->restype == 1) value = r->resval.rstring;
    acutRelRb(list);
    EXPECT_EQ(value, c.expected);
  }
}
