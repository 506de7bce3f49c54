// The fiber model: a host command started by a command function waits as soon as the call's tokens
// are used up, a pause takes exactly one answer from the stream, and clicks sent to the drawing view
// are picks at the pending point input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask_twice.h"
#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"
#include "ed/winmsg.h"
#include "mfc/host_windows.h"

namespace {

using asktwice::AskTwice;
using asktwice::g_answers;
using asktwice::Recorder;

// What the command function saw after each acedCommandS call (an empty token list is RTNONE).
struct Seen {
  int rc;
  std::wstring cmdnames;
  std::wstring lastprompt;
  size_t answers;
};
const std::vector<std::vector<const wchar_t*>>* g_calls = nullptr;
std::vector<Seen> g_seen;

void RunCalls() {
  for (const auto& tokens : *g_calls) {
    resbuf* list = nullptr;
    resbuf** tail = &list;
    for (const wchar_t* t : tokens) {
      *tail = acutBuildList(RTSTR, t, 0);
      tail = &(*tail)->rbnext;
    }
    int rc = list ? acedCmdS(list) : acedCommandS(RTNONE);
    acutRelRb(list);
    // A line break completes the prompt shown after a typed answer (see AnsweredLine...).
    acutPrintf(L"\n");
    g_seen.push_back({rc, tvx_cmdnames(), tvx_sysvar_string(L"LASTPROMPT"), g_answers.size()});
  }
}

class FiberModel : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_set_fiber_world(true);
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
    g_answers.clear();
    g_seen.clear();
    tvx_register_host_command(L"TVXASK2", AskTwice);
    acedRegCmds->addCommand(L"TVX_FIBER_TEST", L"TVX_CALLS", L"TVX_CALLS", 0, RunCalls);
    acedEditor->addReactor(&recorder_);
  }
  void TearDown() override {
    acedEditor->removeReactor(&recorder_);
    tvx_set_fiber_world(false);
  }
  Recorder recorder_;
};

}  // namespace

TEST_F(FiberModel, EachCallReturnsWhenItsTokensAreUsedUp) {
  struct Case {
    const char* name;
    const wchar_t* stream;  // the event stream when the command function starts
    std::vector<std::vector<const wchar_t*>> calls;
    std::vector<Seen> seen;  // after each call
    std::vector<std::wstring> answers;
    std::wstring reactors;
    bool streamLeft;  // the stream still holds something when the command has ended
  };
  const std::wstring both = L"TVX_CALLS'TVXASK2";
  const Case cases[] = {
      {"a pause takes one answer, the command waits at its next prompt",
       L"x y\n",
       {{L"TVXASK2"}, {L"\\"}, {L"\\"}},
       {{RTNORM, both, L"1 つ目: ", 0},
        {RTNORM, both, L"2 つ目: ", 1},
        {RTNORM, L"TVX_CALLS", L"コマンド: ", 2}},
       {L"x", L"y"},
       L"will:TVX_CALLS will:TVXASK2 ended:TVXASK2 ended:TVX_CALLS ",
       false},
      {"tokens are answered, the stream is left for later pauses",
       L"x\n",
       {{L"TVXASK2", L"a"}, {}},
       {{RTNORM, both, L"2 つ目: ", 1}, {RTNORM, L"TVX_CALLS", L"コマンド: ", 2}},
       {L"a", L"<cancel>"},
       L"will:TVX_CALLS will:TVXASK2 cancelled:TVXASK2 ended:TVX_CALLS ",
       true},
      {"events before the answer are read on the way",
       L">> move 3,4\n>> move 5,6\nx\n",
       {{L"TVXASK2", L"\\"}, {L"b"}},
       {{RTNORM, both, L"2 つ目: ", 1}, {RTNORM, L"TVX_CALLS", L"コマンド: ", 2}},
       {L"x", L"b"},
       L"will:TVX_CALLS will:TVXASK2 ended:TVXASK2 ended:TVX_CALLS ",
       false},
      {"Esc read by a pause cancels the command",
       L">> esc\nx\n",
       {{L"TVXASK2"}, {L"\\"}},
       {{RTNORM, both, L"1 つ目: ", 0}, {RTCAN, L"TVX_CALLS", L"コマンド: ", 1}},
       {L"<cancel>"},
       L"will:TVX_CALLS will:TVXASK2 cancelled:TVXASK2 ended:TVX_CALLS ",
       true},
      {"a typed Ctrl+C read by a pause cancels the command",
       L"a\n\x03\n",
       {{L"TVXASK2", L"\\", L"\\"}},
       {{RTCAN, L"TVX_CALLS", L"コマンド: ", 2}},
       {L"a", L"<cancel>"},
       L"will:TVX_CALLS will:TVXASK2 cancelled:TVXASK2 ended:TVX_CALLS ",
       false},
      {"still waiting when the function returns: the stream answers",
       L"p q\n",
       {{L"TVXASK2"}},
       {{RTNORM, both, L"1 つ目: ", 0}},
       {L"p", L"q"},
       L"will:TVX_CALLS will:TVXASK2 ended:TVXASK2 ended:TVX_CALLS ",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_events_clear();
    tvx_events_push(c.stream);
    g_answers.clear();
    g_seen.clear();
    recorder_.log.clear();
    g_calls = &c.calls;
    EXPECT_EQ(tvx_run_command(L"TVX_CALLS"), RTNORM);
    ASSERT_EQ(g_seen.size(), c.seen.size());
    for (size_t i = 0; i < g_seen.size(); ++i) {
      EXPECT_EQ(g_seen[i].rc, c.seen[i].rc) << i;
      EXPECT_EQ(g_seen[i].cmdnames, c.seen[i].cmdnames) << i;
      EXPECT_EQ(g_seen[i].lastprompt, c.seen[i].lastprompt) << i;
      EXPECT_EQ(g_seen[i].answers, c.seen[i].answers) << i;
    }
    EXPECT_EQ(g_answers, c.answers);
    EXPECT_EQ(recorder_.log, c.reactors);
    EXPECT_EQ(tvx_cmdnames(), L"");
    EXPECT_EQ(tvx_sysvar_int(L"CMDACTIVE"), 0);
    EXPECT_EQ(!tvx_events_at_end(), c.streamLeft);
  }
}

TEST_F(FiberModel, LineDrawnOnePauseAtATime) {
  // The host's LINE driven as the fiber variants drive it: started alone, a pause per point, the
  // prompt read from LASTPROMPT in between, ended by an empty call; then LASTPROMPT is the command
  // prompt again.
  static std::vector<std::wstring> prompts;
  prompts.clear();
  acedRegCmds->addCommand(L"TVX_FIBER_TEST", L"TVX_PAUSES", L"TVX_PAUSES", 0, [] {
    acedCommandS(RTSTR, L".LINE", RTNONE);
    for (int i = 0; i < 3 && tvx_cmdnames() != L"TVX_PAUSES"; ++i) {
      acutPrintf(L"\n");
      prompts.push_back(tvx_sysvar_string(L"LASTPROMPT"));
      acedCommandS(RTSTR, L"\\", RTNONE);
    }
    acedCommandS(RTNONE);
    acutPrintf(L"\n");
    prompts.push_back(tvx_sysvar_string(L"LASTPROMPT"));
  });
  tvx_events_push(L"0,0\n5,0\n5,5\nTVX_PAUSES\n");
  EXPECT_EQ(tvx_run_command(L"TVX_PAUSES"), RTNORM);
  EXPECT_EQ(prompts, (std::vector<std::wstring>{L"1 点目を指定: ", L"次の点を指定 または [元に戻す(U)]: ",
                                                L"次の点を指定 または [元に戻す(U)]: ", L"コマンド: "}));
  // The script's next line is still there: the pauses took exactly three answers.
  EXPECT_FALSE(tvx_events_at_end());
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  int lines = 0;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbLine::cast(e)) ++lines;
    e->close();
  }
  delete it;
  ms->close();
  EXPECT_EQ(lines, 2);
}

TEST_F(FiberModel, AnsweredLineUntilALineBreak) {
  // LASTPROMPT is the last line completed on the command line: the typed answer with its prompt,
  // until a module's line break completes the prompt shown since.
  static std::vector<std::wstring> seen;
  seen.clear();
  acedRegCmds->addCommand(L"TVX_FIBER_TEST", L"TVX_LINES", L"TVX_LINES", 0, [] {
    acedCommandS(RTSTR, L"TVXASK2", RTNONE);
    seen.push_back(tvx_sysvar_string(L"LASTPROMPT"));
    acedCommandS(RTSTR, L"\\", RTNONE);
    seen.push_back(tvx_sysvar_string(L"LASTPROMPT"));
    acutPrintf(L"\n");
    seen.push_back(tvx_sysvar_string(L"LASTPROMPT"));
    acedCommandS(RTSTR, L"\\", RTNONE);
    seen.push_back(tvx_sysvar_string(L"LASTPROMPT"));
    acutPrintf(L"\n");
    seen.push_back(tvx_sysvar_string(L"LASTPROMPT"));
  });
  tvx_events_push(L"abc\n\n");
  EXPECT_EQ(tvx_run_command(L"TVX_LINES"), RTNORM);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"1 つ目: ", L"1 つ目: abc", L"2 つ目: ", L"2 つ目: ",
                                             L"コマンド: "}));
}

TEST_F(FiberModel, APickIsThePausesOneAnswer) {
  // A click read by a pause picks the point and ends the pause: the next line of the stream waits.
  static std::wstring cmdnames;
  acedRegCmds->addCommand(L"TVX_FIBER_TEST", L"TVX_PICK", L"TVX_PICK", 0, [] {
    acedCommandS(RTSTR, L".LINE", RTNONE);
    acedCommandS(RTSTR, L"\\", RTNONE);
    cmdnames = tvx_cmdnames();
    acedCommandS(RTNONE);
  });
  tvx_events_push(L">> click left 3,4\n5,5\n");
  EXPECT_EQ(tvx_run_command(L"TVX_PICK"), RTNORM);
  EXPECT_EQ(cmdnames, L"TVX_PICK'LINE");
  resbuf last{};
  ASSERT_EQ(acedGetVar(L"LASTPOINT", &last), RTNORM);
  EXPECT_DOUBLE_EQ(last.resval.rpoint[0], 3);
  EXPECT_DOUBLE_EQ(last.resval.rpoint[1], 4);
  EXPECT_FALSE(tvx_events_at_end());
}

TEST_F(FiberModel, AMessageOfTheHostIsALineToo) {
  // The host's refusal is the line LASTPROMPT holds until a line break shows the prompt again.
  static std::vector<std::wstring> seen;
  seen.clear();
  acedRegCmds->addCommand(L"TVX_FIBER_TEST", L"TVX_MESSAGE", L"TVX_MESSAGE", 0, [] {
    acedCommandS(RTSTR, L".LINE", RTSTR, L"0,0", RTNONE);
    acedCommandS(RTSTR, L"\\", RTNONE);
    seen.push_back(tvx_sysvar_string(L"LASTPROMPT"));
    acutPrintf(L"\n");
    seen.push_back(tvx_sysvar_string(L"LASTPROMPT"));
    acedCommandS(RTNONE);
  });
  tvx_events_push(L"u\n");
  EXPECT_EQ(tvx_run_command(L"TVX_MESSAGE"), RTNORM);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"取り消す線はもうありません.", L"1 点目を指定: "}));
}

namespace {
LPARAM g_clickParam = -1;
bool KeepClick(MSG* m) {
  if (m->message == WM_LBUTTONDOWN) g_clickParam = m->lParam;
  return false;
}
}  // namespace

TEST_F(FiberModel, ClicksSentToTheDrawingViewArePicks) {
  // A module keeps the position of the user's click from its message filter and sends it to the
  // drawing view again: the next point input picks that click's point, exactly. Any other position
  // is its pixel's point.
  ASSERT_TRUE(acedRegisterFilterWinMsg(KeepClick));
  CView* view = acedGetAcadDwgView();
  ASSERT_NE(view, nullptr);
  tvx_events_push(L">> click left 10.3,7.7\n");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"\n点: ", p), RTNORM);
  ASSERT_NE(g_clickParam, -1);
  struct Case {
    const char* name;
    LPARAM lParam;
    double x, y;
  };
  double px, py, wx, wy;
  tvx_world_to_pixel(1, 1, &px, &py);
  LPARAM other = MAKELPARAM(static_cast<int>(px), static_cast<int>(py));
  tvx_pixel_to_world(static_cast<int>(px), static_cast<int>(py), &wx, &wy);
  const Case cases[] = {
      {"the kept click", g_clickParam, 10.3, 7.7},
      {"another position", other, wx, wy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(::SendMessageW(view->m_hWnd, WM_MOUSEACTIVATE, 0, 0), MA_ACTIVATE);
    ::SendMessageW(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, c.lParam);
    ads_point q;
    ASSERT_EQ(acedGetPoint(nullptr, L"\n点: ", q), RTNORM);
    EXPECT_DOUBLE_EQ(q[0], c.x);
    EXPECT_DOUBLE_EQ(q[1], c.y);
  }
  acedRemoveFilterWinMsg(KeepClick);
}
