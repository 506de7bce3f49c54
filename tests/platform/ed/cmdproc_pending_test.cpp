// A host command sent by a command function in pieces (one acedCommandS call per token) waits at
// its prompt between the calls when the event stream holds nothing for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask_twice.h"
#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"
#include "mfc/host_toolbars.h"

namespace {

using asktwice::AskTwice;
using asktwice::g_answers;
using asktwice::Recorder;

// What the command function does: calls of acedCommandS (tokens as text; an empty list is RTNONE
// alone), or text pushed to the stream ("push:" prefix).
struct Step {
  std::vector<const wchar_t*> tokens;
  const wchar_t* push = nullptr;
};
struct Seen {
  int rc;
  std::wstring cmdnames;
  int cmdactive;
};
const std::vector<Step>* g_steps = nullptr;
std::vector<Seen> g_seen;

void RunSteps() {
  for (const Step& s : *g_steps) {
    if (s.push) {
      tvx_events_push(s.push);
      continue;
    }
    resbuf* list = nullptr;
    resbuf** tail = &list;
    for (const wchar_t* t : s.tokens) {
      *tail = acutBuildList(RTSTR, t, 0);
      tail = &(*tail)->rbnext;
    }
    int rc = list ? acedCmdS(list) : acedCommandS(RTNONE);
    acutRelRb(list);
    g_seen.push_back({rc, tvx_cmdnames(), tvx_sysvar_int(L"CMDACTIVE")});
  }
}

class WaitingHostCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
    g_answers.clear();
    g_seen.clear();
    tvx_register_host_command(L"TVXASK2", AskTwice);
    acedRegCmds->addCommand(L"TVX_PENDING_TEST", L"TVX_PIECES", L"TVX_PIECES", 0, RunSteps);
    acedEditor->addReactor(&recorder_);
  }
  void TearDown() override { acedEditor->removeReactor(&recorder_); }
  Recorder recorder_;
};

}  // namespace

TEST_F(WaitingHostCommand, TokensSentInPiecesContinueTheWaitingCommand) {
  struct Case {
    const char* name;
    const wchar_t* stream;  // the event stream when the command function starts
    std::vector<Step> steps;
    std::vector<std::wstring> answers;
    std::vector<std::wstring> cmdnames;  // after each acedCommandS call
    std::wstring reactors;
  };
  const std::wstring both = L"TVX_PIECES'TVXASK2";
  const Case cases[] = {
      {"one token per call",
       L"",
       {{{L"TVXASK2"}}, {{L"a"}}, {{L"b"}}},
       {L"a", L"b"},
       {both, both, L"TVX_PIECES"},
       L"will:TVX_PIECES will:TVXASK2 ended:TVXASK2 ended:TVX_PIECES "},
      {"Enter as a token",
       L"",
       {{{L"TVXASK2", L"a"}}, {{L""}}},
       {L"a", L""},
       {both, L"TVX_PIECES"},
       L"will:TVX_PIECES will:TVXASK2 ended:TVXASK2 ended:TVX_PIECES "},
      {"tokens beyond the command start the next one",
       L"",
       {{{L"TVXASK2", L"a"}}, {{L"b", L"TVXASK2", L"c"}}, {{L"d"}}},
       {L"a", L"b", L"c", L"d"},
       {both, both, L"TVX_PIECES"},
       L"will:TVX_PIECES will:TVXASK2 ended:TVXASK2 will:TVXASK2 ended:TVXASK2 ended:TVX_PIECES "},
      {"an empty list cancels the waiting command",
       L"",
       {{{L"TVXASK2"}}, {}},
       {L"<cancel>"},
       {both, L"TVX_PIECES"},
       L"will:TVX_PIECES will:TVXASK2 cancelled:TVXASK2 ended:TVX_PIECES "},
      {"answers in the stream are taken inside the call",
       L"x y\n",
       {{{L"TVXASK2"}}},
       {L"x", L"y"},
       {L"TVX_PIECES"},
       L"will:TVX_PIECES will:TVXASK2 ended:TVXASK2 ended:TVX_PIECES "},
      {"still waiting when the function returns: the stream answers",
       L"",
       {{{L"TVXASK2"}}, {{}, L"p q\n"}},
       {L"p", L"q"},
       {both},
       L"will:TVX_PIECES will:TVXASK2 ended:TVXASK2 ended:TVX_PIECES "},
      {"still waiting when the function returns and the stream is empty",
       L"",
       {{{L"TVXASK2", L"a"}}},
       {L"a", L"<cancel>"},
       {both},
       L"will:TVX_PIECES will:TVXASK2 cancelled:TVXASK2 ended:TVX_PIECES "},
      {"a variable typed as a command waits for its value",
       L"",
       {{{L"USERS1"}}, {{L"vvv"}}},
       {},
       {L"TVX_PIECES'USERS1", L"TVX_PIECES"},
       L"will:TVX_PIECES will:USERS1 ended:USERS1 ended:TVX_PIECES "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_events_clear();
    if (*c.stream) tvx_events_push(c.stream);
    g_answers.clear();
    g_seen.clear();
    recorder_.log.clear();
    g_steps = &c.steps;
    EXPECT_EQ(tvx_run_command(L"TVX_PIECES"), RTNORM);
    EXPECT_EQ(g_answers, c.answers);
    ASSERT_EQ(g_seen.size(), c.cmdnames.size());
    for (size_t i = 0; i < g_seen.size(); ++i) {
      EXPECT_EQ(g_seen[i].rc, RTNORM) << i;
      EXPECT_EQ(g_seen[i].cmdnames, c.cmdnames[i]) << i;
      // A waiting command keeps its bit: module command (64) and command (1).
      EXPECT_EQ(g_seen[i].cmdactive, 65) << i;
    }
    EXPECT_EQ(recorder_.log, c.reactors);
    EXPECT_EQ(tvx_cmdnames(), L"");
    EXPECT_EQ(tvx_sysvar_int(L"CMDACTIVE"), 0);
  }
  EXPECT_EQ(tvx_sysvar_string(L"USERS1"), L"vvv");
}

TEST_F(WaitingHostCommand, OutsideACommandFunctionAnEmptyStreamStillCancels) {
  // Nothing runs the tokens later: the call itself ends the command.
  EXPECT_EQ(acedCommandS(RTSTR, L"TVXASK2", RTSTR, L"a", RTNONE), RTCAN);
  EXPECT_EQ(g_answers, (std::vector<std::wstring>{L"a", L"<cancel>"}));
  EXPECT_EQ(recorder_.log, L"will:TVXASK2 cancelled:TVXASK2 ");
  EXPECT_EQ(tvx_cmdnames(), L"");
}

TEST_F(WaitingHostCommand, TheFunctionsOwnInputWhileACommandWaits) {
  // The command function's own point input reads the stream and leaves LASTPOINT alone (only a
  // host command's points set it); its prompt is not the waiting command's.
  static ads_point got;
  static std::wstring promptWhileWaiting;
  acedRegCmds->addCommand(L"TVX_PENDING_TEST", L"TVX_OWNINPUT", L"TVX_OWNINPUT", 0, [] {
    acedCommandS(RTSTR, L"TVXASK2", RTNONE);
    promptWhileWaiting = tvx_sysvar_string(L"LASTPROMPT");
    tvx_events_push(L"3,4\n");
    acedGetPoint(nullptr, L"\n点: ", got);
    acedCommandS(RTSTR, L"a", RTSTR, L"b", RTNONE);
  });
  EXPECT_EQ(tvx_run_command(L"TVX_OWNINPUT"), RTNORM);
  EXPECT_EQ(promptWhileWaiting, L"1 つ目: ");
  EXPECT_DOUBLE_EQ(got[0], 3);
  resbuf last{};
  acedGetVar(L"LASTPOINT", &last);
  EXPECT_DOUBLE_EQ(last.resval.rpoint[0], 0);
  EXPECT_EQ(g_answers, (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_EQ(tvx_transcript(), L"\n1 つ目: \n点: 3,4a\n2 つ目: b");
}

TEST_F(WaitingHostCommand, ToolbarNameAndAnswerInThreeCalls) {
  static std::vector<int> rcs;
  static std::vector<std::wstring> names;
  acedRegCmds->addCommand(L"TVX_PENDING_TEST", L"TVX_SHOWTB", L"TVX_SHOWTB", 0, [] {
    for (const wchar_t* token : {L"-TOOLBAR", L"Tvx2002_0", L""}) {
      rcs.push_back(acedCommandS(RTSTR, token, RTNONE));
      names.push_back(tvx_cmdnames());
    }
  });
  EXPECT_EQ(tvx_run_command(L"TVX_SHOWTB"), RTNORM);
  EXPECT_EQ(rcs, (std::vector<int>{RTNORM, RTNORM, RTNORM}));
  EXPECT_EQ(names,
            (std::vector<std::wstring>{L"TVX_SHOWTB'-TOOLBAR", L"TVX_SHOWTB'-TOOLBAR", L"TVX_SHOWTB"}));
  int id = tvx_toolbar_find(L"Tvx2002_0");
  ASSERT_NE(id, 0);
  EXPECT_TRUE(tvx_toolbar_info(id).visible);
}

TEST_F(WaitingHostCommand, AnEntityTokenAnswersTheWaitingSelection) {
  AcDbDatabase* db = curDoc()->database();
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setDatabaseDefaults(db);
  AcDbObjectId id;
  ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
  space->close();
  line->close();
  static ads_name ent;
  acdbGetAdsName(ent, id);
  static std::vector<std::wstring> names;
  acedRegCmds->addCommand(L"TVX_PENDING_TEST", L"TVX_ERASEIT", L"TVX_ERASEIT", 0, [] {
    acedCommandS(RTSTR, L"._ERASE", RTNONE);
    names.push_back(tvx_cmdnames());
    acedCommandS(RTENAME, ent, RTNONE);
    names.push_back(tvx_cmdnames());
    acedCommandS(RTSTR, L"", RTNONE);
    names.push_back(tvx_cmdnames());
  });
  EXPECT_EQ(tvx_run_command(L"TVX_ERASEIT"), RTNORM);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"TVX_ERASEIT'ERASE", L"TVX_ERASEIT'ERASE", L"TVX_ERASEIT"}));
  AcDbEntity* e = nullptr;
  EXPECT_NE(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);  // erased
  if (e) e->close();
}

// A host command that holds its next input (the host leaves it pending after an error) waits for
// the command function's next call although the stream holds answers; tokens still to come are
// taken first.
TEST_F(WaitingHostCommand, HeldInputWaitsForTheCallerWhateverTheStreamHolds) {
  tvx_register_host_command(L"TVXHOLD", [] {
    wchar_t buf[64] = L"";
    if (acedGetString(0, L"\n1 つ目: ", buf) == RTCAN) return RTCAN;
    g_answers.push_back(buf);
    tvx_command_hold_next_input();
    const int rc = acedGetString(0, L"\n2 つ目: ", buf);
    g_answers.push_back(rc == RTCAN ? L"<cancel>" : buf);
    return rc;
  });
  const std::vector<Step> held = {{{L"TVXHOLD", L"a"}}, {}};
  const std::vector<Step> tokens = {{{L"TVXHOLD", L"a", L"b"}}};
  struct Case {
    const char* name;
    const std::vector<Step>* steps;
    std::vector<std::wstring> answers;
    std::vector<std::wstring> cmdnames;
  };
  const Case cases[] = {
      {"held, then cancelled by an empty list", &held, {L"a", L"<cancel>"}, {L"TVX_PIECES'TVXHOLD", L"TVX_PIECES"}},
      {"a token answers the held input", &tokens, {L"a", L"b"}, {L"TVX_PIECES"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_events_clear();
    tvx_events_push(L"later\n");
    g_answers.clear();
    g_seen.clear();
    g_steps = c.steps;
    EXPECT_EQ(tvx_run_command(L"TVX_PIECES"), RTNORM);
    EXPECT_EQ(g_answers, c.answers);
    ASSERT_EQ(g_seen.size(), c.cmdnames.size());
    for (size_t i = 0; i < g_seen.size(); ++i) EXPECT_EQ(g_seen[i].cmdnames, c.cmdnames[i]) << i;
    EXPECT_FALSE(tvx_events_at_end());  // "later" is still there
  }
}
