// Undo grouping: what is sent to the host's UNDO and U for each UNDOCTL state, CMDECHO kept, and
// the effect on the drawing's undo journal.
#include <string>
#include <vector>

#include "client_fixture.h"
#include "db/dbdatabase.h"

namespace clienttest {
namespace {

using Log = std::vector<std::wstring>;

// Drives the undo functions from known UNDOCTL states and checks both the commands they send and
// their effect on a system variable that the journal can roll back. SetState builds the starting
// state with real UNDO commands, which land in the same command log as those under test. A test
// that compares the log must therefore empty it after SetState and before the call. The later
// tests ignore the log and follow DIMSCALE through groups and undos instead.
class UndoTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Drops whatever the base set-up logged, so that a test starts with an empty log.
    tvx_command_log_clear();
  }
  // Puts UNDO Auto and the explicit group into the wanted state with the host's own UNDO.
  void SetState(bool autoOn, bool groupOpen) {
    acedCommandS(RTSTR, L"._UNDO", RTSTR, L"A", RTSTR, autoOn ? L"ON" : L"OF", RTNONE);
    if (groupOpen) acedCommandS(RTSTR, L"._UNDO", RTSTR, L"BE", RTNONE);
    // Bit 4 of UNDOCTL is Auto and bit 8 an open group, so both together give 12. A failed ASSERT
    // leaves this helper only, and the calling test goes on.
    ASSERT_EQ(UndoCtl() & 12, (autoOn ? 4 : 0) | (groupOpen ? 8 : 0));
  }
  int UndoCtl() { return ShortVar(L"UNDOCTL"); }
  void SetShort(const wchar_t* name, int v) {
    resbuf rb;
    // The buffer is a single node, so its link has to be null before it is passed on.
    rb.rbnext = nullptr;
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(v);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  void SetReal(const wchar_t* name, double v) {
    resbuf rb;
    rb.rbnext = nullptr;
    rb.restype = RTREAL;
    rb.resval.rreal = v;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  int ShortVar(const wchar_t* name) {
    resbuf rb;
    EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
    return rb.resval.rint;
  }
  double RealVar(const wchar_t* name) {
    resbuf rb;
    EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
    return rb.resval.rreal;
  }
  Log TakeLog() {
    // The log is copied before it is cleared, so two calls in a row give the commands once and
    // then an empty list.
    Log log = tvx_command_log();
    tvx_command_log_clear();
    return log;
  }
};

TEST_F(UndoTest, EachFunctionSendsWhatUndoctlAllows) {
  struct Row {
    const char* name;
    void (*call)();
    bool autoOn, groupOpen;
    Log sent;  // "" stands for the cancel of a pending command (an empty token list)
    bool openAfter;
  } rows[] = {
      {"NextGroup auto off, none open", [] { Tvx_UndoNextGroup(); }, false, false, {}, false},
      {"NextGroup auto off, open", [] { Tvx_UndoNextGroup(); }, false, true, {L"._UNDO E"}, false},
      {"NextGroup auto on, none open", [] { Tvx_UndoNextGroup(); }, true, false, {L"._UNDO BE"}, true},
      {"NextGroup auto on, open", [] { Tvx_UndoNextGroup(); }, true, true, {L"._UNDO E", L"._UNDO BE"}, true},
      {"NextGroupQuiet auto on, open",
       [] { Tvx_UndoNextGroupQuiet(); },
       true,
       true,
       {L"._UNDO E", L"._UNDO BE"},
       true},
      {"End none open", [] { Tvx_UndoEnd(); }, true, false, {}, false},
      {"End open", [] { Tvx_UndoEnd(); }, true, true, {L"", L"._UNDO E"}, false},
      {"EndQuiet none open", [] { Tvx_UndoEndQuiet(); }, true, false, {}, false},
      {"EndQuiet open", [] { Tvx_UndoEndQuiet(); }, false, true, {L"", L"._UNDO E"}, false},
      {"Back none open", [] { Tvx_UndoBack(); }, true, false, {L"U"}, false},
      {"Back open", [] { Tvx_UndoBack(); }, true, true, {L"._UNDO E", L"U"}, false},
      {"GroupEndAndBack none open", [] { Tvx_UndoGroupEndAndBack(); }, true, false, {L"U"}, false},
      {"GroupEndAndBack open",
       [] { Tvx_UndoGroupEndAndBack(); },
       true,
       true,
       {L"", L"._UNDO E", L"U"},
       false},
      {"AutoOn when off",
       [] {
         BYTE f = 9;
         Tvx_UndoAutoOn(&f);
       },
       false,
       false,
       {L"._UNDO A ON"},
       false},
      {"AutoOn when on",
       [] {
         BYTE f = 9;
         Tvx_UndoAutoOn(&f);
       },
       true,
       false,
       {},
       false},
      {"AutoRestore 0", [] { Tvx_UndoAutoRestore(0); }, true, false, {L"._UNDO A OF"}, false},
      {"AutoRestore 1", [] { Tvx_UndoAutoRestore(1); }, false, false, {}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both CMDECHO values are tried, because a function that simply left it at 0 or at 1 would
    // pass with one of them.
    for (int echo : {0, 1}) {
      SetState(r.autoOn, r.groupOpen);
      SetShort(L"CMDECHO", echo);
      // Discards the UNDO commands that SetState has just sent, which would otherwise count as the
      // row's own.
      TakeLog();
      r.call();
      Log sent = TakeLog();
      // The sizes must agree before the loop, which uses one index for both lists.
      ASSERT_EQ(sent.size(), r.sent.size()) << (sent.empty() ? "" : tvx_to_utf8(sent[0]));
      for (size_t i = 0; i < sent.size(); ++i) {
        if (r.sent[i].empty()) {
          // The cancel is checked loosely: its logged text may be anything that does not contain
          // UNDO.
          EXPECT_EQ(sent[i].find(L"UNDO"), std::wstring::npos) << tvx_to_utf8(sent[i]);
        } else {
          EXPECT_EQ(sent[i], r.sent[i]);
        }
      }
      EXPECT_EQ(ShortVar(L"CMDECHO"), echo);
      // Bit 8 is read before the clean-up below closes the group.
      EXPECT_EQ((UndoCtl() & 8) != 0, r.openAfter);
      // Close what the row left open, for the next row.
      while (UndoCtl() & 8) acedCommandS(RTSTR, L"._UNDO", RTSTR, L"E", RTNONE);
    }
  }
}

TEST_F(UndoTest, AutoOnAndRestoreLeaveAutoAsItWas) {
  for (bool autoOn : {false, true}) {
    SetState(autoOn, false);
    // 9 is neither of the two expected values, so a 0 or 1 afterwards proves that the call wrote
    // the flag.
    BYTE flag = 9;
    EXPECT_EQ(Tvx_UndoAutoOn(&flag), &flag);
    EXPECT_EQ(flag, autoOn ? 1 : 0);
    EXPECT_NE(UndoCtl() & 4, 0);
    // The flag carries the earlier state: 0 switches Auto off again, 1 leaves it on.
    Tvx_UndoAutoRestore(flag);
    EXPECT_EQ((UndoCtl() & 4) != 0, autoOn);
  }
}

// Each pass between step boundaries is one step of the drawing's undo journal.
TEST_F(UndoTest, PassesBecomeStepsThatUndoBackTakesBack) {
  SetState(true, false);
  // The starting value is set before the first group opens, so it is what remains once both passes
  // are undone.
  SetReal(L"DIMSCALE", 1.0);
  Tvx_UndoNextGroup();
  SetReal(L"DIMSCALE", 2.0);
  // Closes the pass that set 2.0 and opens the one that sets 3.0, which makes them two separate
  // steps.
  Tvx_UndoNextGroup();
  SetReal(L"DIMSCALE", 3.0);
  Tvx_UndoEnd();
  EXPECT_EQ(UndoCtl() & 8, 0);
  EXPECT_EQ(RealVar(L"DIMSCALE"), 3.0);
  // Each call takes back one pass: first 3.0 to 2.0, then 2.0 to 1.0.
  Tvx_UndoBack();
  EXPECT_EQ(RealVar(L"DIMSCALE"), 2.0);
  Tvx_UndoBack();
  EXPECT_EQ(RealVar(L"DIMSCALE"), 1.0);
}

TEST_F(UndoTest, GroupEndAndBackTakesTheOpenPassBack) {
  SetState(true, false);
  SetReal(L"DIMSCALE", 1.0);
  Tvx_UndoNextGroupQuiet();
  SetReal(L"DIMSCALE", 4.0);
  // The group is still open here; the call ends it and undoes it in one go, so no separate
  // Tvx_UndoEnd comes first.
  Tvx_UndoGroupEndAndBack();
  EXPECT_EQ(UndoCtl() & 8, 0);
  EXPECT_EQ(RealVar(L"DIMSCALE"), 1.0);
}

}  // namespace
}  // namespace clienttest
