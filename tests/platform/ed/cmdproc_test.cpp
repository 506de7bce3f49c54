#include <gtest/gtest.h>

#include <string>

#include "ed/ed.h"

namespace {
struct Recorder : AcEditorReactor {
  std::wstring log;
  void commandWillStart(const ACHAR* c) override {
    log += L"will:" + std::wstring(c) + L"[" + tvx_cmdnames() + L"] ";
  }
  void commandEnded(const ACHAR* c) override {
    log += L"ended:" + std::wstring(c) + L"[" + tvx_cmdnames() + L"] ";
  }
  void commandCancelled(const ACHAR* c) override { log += L"cancelled:" + std::wstring(c) + L" "; }
};

class CommandS : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
    tvx_command_log_clear();
  }
};
}  // namespace

TEST_F(CommandS, CompleteTokenListRunsTheHostCommand) {
  EXPECT_EQ(acedCommandS(RTSTR, L"._SETVAR", RTSTR, L"LUNITS", RTSHORT, 4, RTNONE), RTNORM);
  EXPECT_EQ(tvx_sysvar_int(L"LUNITS"), 4);
  ASSERT_EQ(tvx_command_log().size(), 1u);
  EXPECT_EQ(tvx_command_log()[0], L"._SETVAR LUNITS 4");
}

TEST_F(CommandS, AnUnfinishedListTakesTheRestFromTheStreamInsideTheCall) {
  tvx_events_push(L"2.5\nAFTER\n");
  EXPECT_EQ(acedCommandS(RTSTR, L"SETVAR", RTSTR, L"DIMSCALE", RTNONE), RTNORM);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 2.5);
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"AFTER");  // only what the command needed
}

TEST_F(CommandS, APauseTakesExactlyOneAnswerFromTheStream) {
  tvx_events_push(L"USERI1\n");
  EXPECT_EQ(acedCommandS(RTSTR, L"SETVAR", RTSTR, L"\\", RTSHORT, 7, RTNONE), RTNORM);
  EXPECT_EQ(tvx_sysvar_int(L"USERI1"), 7);
}

TEST_F(CommandS, EmptyListUnknownCommandAndBadTokens) {
  EXPECT_EQ(acedCommandS(RTNONE), RTNORM);
  EXPECT_EQ(acedCmdS(nullptr), RTNORM);
  EXPECT_EQ(acedCommandS(RTSTR, L"NOSUCHCMD", RTNONE), RTERROR);
  resbuf* bad = acutBuildList(RTSTR, L"SETVAR", RTLB, RTSTR, L"x", RTLE, 0);
  EXPECT_EQ(acedCmdS(bad), RTERROR);
  acutRelRb(bad);
  EXPECT_EQ(tvx_command_log().size(), 4u);
}

TEST_F(CommandS, EscCancelsThePendingHostCommand) {
  Recorder r;
  acedEditor->addReactor(&r);
  tvx_events_push(L">> esc\n");
  EXPECT_EQ(acedCommandS(RTSTR, L"SETVAR", RTSTR, L"USERI2", RTNONE), RTCAN);
  acedEditor->removeReactor(&r);
  EXPECT_EQ(r.log, L"will:SETVAR[SETVAR] cancelled:SETVAR ");
}

TEST_F(CommandS, NestedCommandsShowInCmdNamesAndReactorsInOrder) {
  Recorder r;
  acedEditor->addReactor(&r);
  static std::wstring inner;
  acedRegCmds->addCommand(L"G", L"TVX_OUTER", L"TVX_OUTER", 0, [] {
    acedCommandS(RTSTR, L"_.SETVAR", RTSTR, L"USERR1", RTREAL, 1.25, RTNONE);
    inner = tvx_cmdnames();
  });
  EXPECT_EQ(tvx_run_command(L"TVX_OUTER"), RTNORM);
  acedEditor->removeReactor(&r);
  EXPECT_EQ(r.log,
            L"will:TVX_OUTER[TVX_OUTER] will:SETVAR[TVX_OUTER'SETVAR] ended:SETVAR[TVX_OUTER'SETVAR] "
            L"ended:TVX_OUTER[TVX_OUTER] ");
  EXPECT_EQ(inner, L"TVX_OUTER");
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"USERR1"), 1.25);
}

// What a module works out from CMDNAMES is kept while the change count stays: a nested command
// that a handler starts within one event moves it on, and its end moves it on again.
TEST_F(CommandS, CommandNamesAreMadeAgainWheneverACommandStartsOrEnds) {
  struct Kept : AcEditorReactor {
    uint64_t at = 0;
    std::wstring names;
    std::wstring log;
    void Note(const wchar_t* event) {
      if (at != tvx_command_names_changes()) {
        at = tvx_command_names_changes();
        names = tvx_command_names();
      }
      EXPECT_EQ(names, tvx_cmdnames()) << event;
      log += std::wstring(event) + L"[" + names + L"] ";
    }
    void commandWillStart(const ACHAR* c) override { Note((L"will:" + std::wstring(c)).c_str()); }
    void commandEnded(const ACHAR* c) override { Note((L"ended:" + std::wstring(c)).c_str()); }
  };
  static Kept* kept = nullptr;
  Kept k;
  kept = &k;
  acedEditor->addReactor(&k);
  acedRegCmds->addCommand(L"G", L"TVX_KEPT", L"TVX_KEPT", 0, [] {
    kept->Note(L"before");
    acedCommandS(RTSTR, L"_.SETVAR", RTSTR, L"USERI3", RTSHORT, 2, RTNONE);
    kept->Note(L"after");
  });
  EXPECT_EQ(tvx_run_command(L"TVX_KEPT"), RTNORM);
  acedEditor->removeReactor(&k);
  acedRegCmds->removeGroup(L"G");
  EXPECT_EQ(k.log, L"will:TVX_KEPT[TVX_KEPT] before[TVX_KEPT] will:SETVAR[TVX_KEPT'SETVAR] "
                   L"ended:SETVAR[TVX_KEPT'SETVAR] after[TVX_KEPT] ended:TVX_KEPT[TVX_KEPT] ");
  EXPECT_EQ(tvx_command_names(), L"");
}

TEST_F(CommandS, CmdEchoZeroHidesPromptsAndAnswers) {
  resbuf* off = acutBuildList(RTSHORT, 0, 0);
  acedSetVar(L"CMDECHO", off);
  acutRelRb(off);
  tvx_transcript_clear();
  EXPECT_EQ(acedCommandS(RTSTR, L"SETVAR", RTSTR, L"USERI3", RTSHORT, 1, RTNONE), RTNORM);
  EXPECT_EQ(tvx_transcript(), L"");
}

TEST_F(CommandS, CommandCRunsAfterTheFunctionAndCallsBackAtEachPause) {
  static std::vector<double> xs;
  static std::vector<double> seenLast;
  xs.clear();
  seenLast.clear();
  tvx_register_host_command(L"TVXPTS", [] {
    for (;;) {
      ads_point p;
      int rc = acedGetPoint(nullptr, L"\n次の点: ", p);
      if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
      xs.push_back(p[0]);
    }
  });
  static int calls = 0;
  calls = 0;
  static AcEdCommandCallbackFn callback = [](void* data) {
    ++calls;
    resbuf last{};
    acedGetVar(L"LASTPOINT", &last);
    seenLast.push_back(last.resval.rpoint[0]);
    resbuf* more = calls < 2 ? acutBuildList(RTSTR, L"\\", 0) : acutBuildList(RTSTR, L"", 0);
    acedCommandC(calls < 2 ? callback : nullptr, data, more);
    acutRelRb(more);
    return 0;
  };
  acedRegCmds->addCommand(L"G", L"TVX_CC", L"TVX_CC", 0, [] {
    resbuf* tokens = acutBuildList(RTSTR, L"TVXPTS", RTSTR, L"0,0", RTSTR, L"\\", 0);
    acedCommandC(callback, nullptr, tokens);
    acutRelRb(tokens);
    EXPECT_TRUE(xs.empty());  // nothing runs before the function returns
  });
  tvx_events_push(L"TVX_CC\n5,5\n7,7\nAFTER\n");
  EXPECT_EQ(tvx_run_command(tvx_events_next(TvxAnswerMode::kCommand).text), RTNORM);
  EXPECT_EQ(xs, (std::vector<double>{0, 5, 7}));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seenLast, (std::vector<double>{5, 7}));  // each callback sees the answer taken
  EXPECT_EQ(tvx_events_next(TvxAnswerMode::kWord).text, L"AFTER");
}
