// The common library's reactors: the input-context reactor that answers the host's prompts for the
// user, the editor reactor and the watch of nested host commands, the key-point monitor, and the
// coordinate-system conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common.h"
#include "test_support.h"
#include "tvx_edreactor.h"
#include "tvx_reactors.h"

namespace {

// Drives the reactors against a simulated host: a test either queues input as text and runs a host
// command, or calls a reactor callback directly. It then reads what changed in the document's
// input-point manager, the per-document record or the main window's message log. The reactors are
// locals, so closing a block runs their destructors, and several tests check right after it that
// nothing stays registered. Each test has its own host session, started in SetUp and ended in
// TearDown.
class ReactorTest : public ::testing::Test {
 protected:
  // Each case starts with one drawing and no input an earlier case left unread.
  void SetUp() override {
    tvx_events_clear();
    tvx_app_start();
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
    // Cleared last, so that messages logged while the host started and the drawing was made are
    // not counted by the first TakeSends.
    tvx_clear_message_log(adsw_acadMainWnd());
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }
  // Texts sent to the host's main window since the last call.
  int TakeSends() {
    // Each comparison adds 0 or 1, so messages other than WM_COPYDATA are skipped. Clearing the
    // log afterwards makes each result a difference, not a running total.
    int n = 0;
    for (const MSG& m : tvx_message_log(adsw_acadMainWnd())) n += m.message == WM_COPYDATA;
    tvx_clear_message_log(adsw_acadMainWnd());
    return n;
  }
  static int EntityCount() {
    ads_name ss;
    // The "X" mode searches the whole drawing without asking the user. When nothing is found there
    // is no set to free, so the early return gives 0.
    if (acedSSGet(L"X", nullptr, nullptr, nullptr, ss) != RTNORM) return 0;
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    // The set has to be released here, because the host allows only a limited number of open
    // selection sets.
    acedSSFree(ss);
    return n;
  }
  // Compares addresses only and never dereferences r.
  static bool Registered(AcApDocument* doc, AcEdInputContextReactor* r) {
    const auto& list = doc->inputPointManager()->tvxReactors();
    return std::find(list.begin(), list.end(), r) != list.end();
  }
  static bool Monitoring(AcApDocument* doc, AcEdInputPointMonitor* m) {
    const auto& list = doc->inputPointManager()->tvxMonitors();
    return std::find(list.begin(), list.end(), m) != list.end();
  }
  AcApDocument* doc_ = nullptr;
};

// ---- CTvxInputContextReactor ------------------------------------------------------------------

TEST_F(ReactorTest, ArmedForPointsSendsOnceAtTheTargetCountingNormalInputsOnly) {
  using S = Acad::PromptStatus;
  struct Row {
    const char* name;
    std::vector<S> inputs;
    // Runs parallel to inputs and is indexed with the same i, so both lists of a row must have the
    // same length.
    std::vector<int> sendsAfterEach;
  } rows[] = {
      {"two normal points", {S::eNormal, S::eNormal}, {0, 1}},
      {"never again after the target", {S::eNormal, S::eNormal, S::eNormal, S::eNormal}, {0, 1, 0, 0}},
      {"a cancelled input does not count", {S::eNormal, S::eCancel, S::eNone, S::eNormal}, {0, 0, 0, 1}},
      {"a keyword does not count", {S::eKeyword, S::eNormal}, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The count and the armed state live in the reactor, so each row needs a new one. It is not
    // attached to a document; the callback is called by hand.
    CTvxInputContextReactor reactor;
    reactor.ArmCommandAfter(2, L"\n");
    for (size_t i = 0; i < row.inputs.size(); ++i) {
      const ACHAR* keyword = nullptr;
      // With a target of 2, the inputs normal, cancel, none, normal send 0, 0, 0, 1: only the
      // first and the last count, and the last reaches the target.
      reactor.endGetPoint(row.inputs[i], AcGePoint3d(1, 2, 0), keyword);
      EXPECT_EQ(TakeSends(), row.sendsAfterEach[i]) << "input " << i;
    }
  }
}

TEST_F(ReactorTest, ArmedForDragsSendsAtEveryNormalDragEnd) {
  CTvxInputContextReactor reactor;
  AcGePoint3d pick(3, 4, 0);
  AcGeVector3d vec;
  reactor.endDragSequence(Acad::eNormal, pick, vec);  // idle: nothing
  EXPECT_EQ(TakeSends(), 0);
  // An idle reactor does not take the point either, so the last point is still the origin.
  EXPECT_EQ(reactor.GetLastPoint(), AcGePoint3d::kOrigin);

  // Unlike ArmCommandAfter this has no target: the reactor stays armed after a send, which the
  // second normal drag end below confirms.
  reactor.ArmCommand(L"\n");
  reactor.endDragSequence(Acad::eNormal, pick, vec);
  EXPECT_EQ(TakeSends(), 1);
  EXPECT_EQ(reactor.GetLastPoint(), pick);
  // Differs from pick, so a cancelled drag that overwrote the last point would show.
  AcGePoint3d cancelledAt(9, 9, 0);
  reactor.endDragSequence(Acad::eCancel, cancelledAt, vec);
  EXPECT_EQ(TakeSends(), 0);
  EXPECT_EQ(reactor.GetLastPoint(), pick);
  reactor.endDragSequence(Acad::eNormal, pick, vec);
  EXPECT_EQ(TakeSends(), 1);
  // Point inputs do not count while armed for drags.
  const ACHAR* keyword = nullptr;
  reactor.endGetPoint(Acad::eNormal, pick, keyword);
  EXPECT_EQ(TakeSends(), 0);

  // Without a text the point is still taken, nothing is sent.
  reactor.ArmCommand(L"");
  AcGePoint3d other(5, 6, 0);
  reactor.endDragSequence(Acad::eNormal, other, vec);
  EXPECT_EQ(TakeSends(), 0);
  EXPECT_EQ(reactor.GetLastPoint(), other);
}

TEST_F(ReactorTest, AttachedReactorEndsAHostCommandAfterTwoPoints) {
  CTvxInputContextReactor reactor(doc_);
  EXPECT_TRUE(Registered(doc_, &reactor));
  reactor.ArmCommandAfter(2, L"\n");
  // Without the reactor LINE would also take the third point.
  tvx_events_push(L"0,0\n10,0\n20,0\n\n");
  // The second point makes the reactor send the line end that finishes LINE. Two points give one
  // line entity; a third would have given two.
  EXPECT_EQ(acedCommandS(RTSTR, L"_LINE", RTNONE), RTNORM);
  EXPECT_EQ(EntityCount(), 1);
  EXPECT_EQ(reactor.m_nCount, 2);
}

TEST_F(ReactorTest, AttachAndDetachFollowTheDocument) {
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  {
    CTvxInputContextReactor reactor(doc_);
    EXPECT_EQ(reactor.IsAttached(), 1);
    EXPECT_EQ(reactor.GetDocument(), doc_);
    // Attaching to a second document without detaching first must move the registration, or the
    // first document would keep a pointer to this reactor.
    reactor.Attach(second);
    EXPECT_FALSE(Registered(doc_, &reactor));
    EXPECT_TRUE(Registered(second, &reactor));
    reactor.Detach();
    EXPECT_FALSE(Registered(second, &reactor));
    EXPECT_EQ(reactor.IsAttached(), 0);
    // Attached once more so that the end of the block tests the destructor; the manager must be
    // empty after it.
    reactor.Attach(second);
  }
  EXPECT_TRUE(second->inputPointManager()->tvxReactors().empty());
  CTvxInputContextReactor idle;
  EXPECT_EQ(idle.IsAttached(), 0);
  EXPECT_EQ(idle.m_nMode, -1);
}

// ---- Editor reactor and the nested-command watch ----------------------------------------------

TEST_F(ReactorTest, WatchedCommandTellsWhetherTheUserCancelledIt) {
  CfuncEdReactor editorReactor(1);
  ASSERT_EQ(editorReactor.IsAttached(), 1);
  ASSERT_NE(editorReactor.GetEditor(), nullptr);
  // The same list serves three watched runs, so it stays owned by this test and is released once
  // at the end.
  resbuf* line = acutBuildList(RTSTR, L"_LINE", RTNONE);

  // Starts as true so that the false expected below must have been written by the call.
  bool cancelled = true;
  tvx_events_push(L"0,0\n10,0\n\n");
  EXPECT_EQ(Tvx_RunWatchedCommand(line, &cancelled), RTNORM);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(Tvx_GetReactorDocData()->m_bWatchCancel, 0);

  tvx_events_push(L"0,0\n>> esc\n");
  EXPECT_NE(Tvx_RunWatchedCommand(line, &cancelled), RTNORM);
  EXPECT_TRUE(cancelled);
  TvxReactorDocData* data = Tvx_GetReactorDocData(doc_);
  EXPECT_EQ(data->m_bWatchCancel, 0);
  EXPECT_EQ(data->m_bCancelled, 1);  // kept until the next watch starts

  // A cancel outside a watch changes nothing, either way.
  for (std::uint8_t before : {0, 1}) {
    // Both starting values are needed: 0 would reveal a cancel recorded by mistake, 1 a flag
    // cleared by mistake.
    data->m_bCancelled = before;
    tvx_events_push(L">> esc\n");
    acedCommandS(RTSTR, L"_LINE", RTNONE);
    EXPECT_EQ(data->m_bCancelled, before);
  }

  // Without the editor reactor nobody notices.
  editorReactor.Detach();
  tvx_events_push(L">> esc\n");
  // Both cancelled and the record's flag are still 1 from the steps above, so the false expected
  // next cannot be a leftover.
  Tvx_RunWatchedCommand(line, &cancelled);
  EXPECT_FALSE(cancelled);
  // The watched runs must leave no input-context reactor behind in the document.
  EXPECT_TRUE(doc_->inputPointManager()->tvxReactors().empty());
  acutRelRb(line);
}

TEST_F(ReactorTest, EditorReactorAttachState) {
  CfuncEdReactor detached(0);
  EXPECT_EQ(detached.IsAttached(), 0);
  detached.Attach();
  EXPECT_EQ(detached.IsAttached(), 1);
  detached.Attach();  // detaches first: still added once
  EXPECT_EQ(detached.IsAttached(), 1);
  detached.Detach();
  EXPECT_EQ(detached.IsAttached(), 0);
  detached.Detach();
  EXPECT_EQ(detached.IsAttached(), 0);
}

// ---- Key-point monitor ------------------------------------------------------------------------

Acad::ErrorStatus Monitor(asdkInputPointMonitor& m, int history, const AcDbObjectIdArray& keyPoints) {
  // Everything except history and keyPoints is a fixed, neutral value, so a difference between two
  // calls can only come from those two.
  bool append = true;
  ACHAR* extra = nullptr;
  TvxCustomOsnaps custom;
  AcDbObjectIdArray none;
  TvxNestedIds nested;
  TvxGsMarkers markers;
  TvxCurves curves;
  AcGePoint3d p;
  return m.monitorInputPoint(append, extra, nullptr, curDoc(), true, history, p, p, p, p, p, AcDb::kOsMaskEnd,
                             custom, AcDb::kOsMaskEnd, custom, none, nested, markers, keyPoints, nested,
                             markers, curves, p, nullptr);
}

TEST_F(ReactorTest, MonitorNoticesPicksOnKeyPoints) {
  AcDbObjectIdArray keyPoints;
  // A null id is enough here: the array only has to be non-empty.
  keyPoints.append(AcDbObjectId());
  AcDbObjectIdArray noKeyPoints;
  struct Row {
    const char* name;
    int history;
    bool hasKeyPoints;
    // The flag needs bit 0x2, one of 0x2000, 0x4000 or 0x8000, and a key-point object, all
    // together. 0x2002 with a key point gives 1, while 0x2000 or 0x2 alone gives 0.
    int flag;
  } rows[] = {
      {"picked with the pick box on a key point", 0x2 | 0x2000, true, 1},
      {"osnap box", 0x2 | 0x4000, true, 1},
      {"aborted pick", 0x2 | 0x8000, true, 1},
      {"cursor move only", 0x2, true, 0},
      {"pick without bit 0x2", 0x2000, true, 0},
      {"no key-point objects", 0x2 | 0x2000, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Constructing a monitor clears the flag in the record, so a 1 set by the previous row cannot
    // leak into this one.
    asdkInputPointMonitor monitor(1, doc_);
    EXPECT_EQ(Tvx_GetReactorDocData()->m_bKeyPointPick, 0);
    EXPECT_EQ(Monitor(monitor, row.history, row.hasKeyPoints ? keyPoints : noKeyPoints), Acad::eOk);
    EXPECT_EQ(Tvx_GetReactorDocData()->m_bKeyPointPick, row.flag);
  }
}

TEST_F(ReactorTest, MonitorLifetimeKeepsManagerAndRecordInStep) {
  TvxReactorDocData* data = Tvx_GetReactorDocData(doc_);
  // Set by hand so that the clearing done by the constructor can be seen.
  data->m_bKeyPointPick = 1;
  {
    asdkInputPointMonitor monitor(1, doc_);
    EXPECT_TRUE(Monitoring(doc_, &monitor));
    EXPECT_EQ(data->m_pMonitor, &monitor);
    EXPECT_EQ(data->m_bKeyPointPick, 0);
    // Cursor moves of a point input reach it through the host.
    tvx_events_push(L">> move 5,5\n5,5\n");
    ads_point p;
    EXPECT_EQ(acedGetPoint(nullptr, L"\n点: ", p), RTNORM);
  }
  EXPECT_TRUE(doc_->inputPointManager()->tvxMonitors().empty());
  EXPECT_EQ(data->m_pMonitor, nullptr);

  // Without the attach flag no manager is touched, but the key-point flag is still cleared.
  asdkInputPointMonitor attached(1, doc_);
  data->m_bKeyPointPick = 1;
  {
    asdkInputPointMonitor bare(0, doc_);
    EXPECT_EQ(bare.m_pDoc, nullptr);
    EXPECT_EQ(data->m_bKeyPointPick, 0);
    EXPECT_EQ(doc_->inputPointManager()->tvxMonitors().size(), 1u);
  }
  // The destructor of bare must not remove the other monitor from the manager or wipe the pointer
  // recorded for it.
  EXPECT_TRUE(Monitoring(doc_, &attached));
  EXPECT_EQ(data->m_pMonitor, &attached);
}

TEST_F(ReactorTest, MonitorOfAnotherDocumentLeavesThatDocumentsManager) {
  AcApDocument* other = doc_;
  ASSERT_NE(tvx_doc_new(), nullptr);  // now the current document
  ASSERT_NE(curDoc(), other);
  {
    asdkInputPointMonitor monitor(1, other);
    EXPECT_TRUE(Monitoring(other, &monitor));
    // Registration follows the document passed in, the record follows the current one. The
    // destructor has to undo both, although they belong to different documents.
    EXPECT_EQ(Tvx_GetReactorDocData()->m_pMonitor, &monitor);  // recorded for the current document
  }
  EXPECT_TRUE(other->inputPointManager()->tvxMonitors().empty());
  EXPECT_EQ(Tvx_GetReactorDocData()->m_pMonitor, nullptr);
}

TEST_F(ReactorTest, RecordsArePerDocument) {
  TvxReactorDocData* first = Tvx_GetReactorDocData(doc_);
  first->m_bCancelled = 1;
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  // Without an argument the current document is meant, and a new drawing becomes the current one.
  EXPECT_EQ(Tvx_GetReactorDocData(), Tvx_GetReactorDocData(second));
  EXPECT_NE(Tvx_GetReactorDocData(second), first);
  EXPECT_EQ(Tvx_GetReactorDocData(second)->m_bCancelled, 0);
  EXPECT_EQ(Tvx_GetReactorDocData(doc_)->m_bCancelled, 1);
}

// ---- Coordinate conversions -------------------------------------------------------------------

TEST_F(ReactorTest, ConversionsFollowTheCurrentUcs) {
  // UCS at (10, 20) turned by a quarter: its x axis is the world's y axis.
  AcGeMatrix3d ucs;
  // Traced for the first row: (1,0,0) becomes the origin (10,20,0) plus once the x axis (0,1,0),
  // so (10,21,0). A vector ignores the origin, so (0,1,0) becomes (1,0,0).
  ucs.setCoordSystem(AcGePoint3d(10, 20, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0),
                     AcGeVector3d(0, 0, 1));
  ASSERT_EQ(acedSetCurrentUCS(ucs), RTNORM);
  struct Row {
    const char* name;
    int (*convert)(ads_point);
    ads_point in, out;
  } rows[] = {
      {"UCS to WCS", Tvx_UcsToWcsInPlace, {1, 0, 0}, {10, 21, 0}},
      {"WCS to UCS", Tvx_WcsToUcsInPlace, {10, 21, 0}, {1, 0, 0}},
      {"WCS vector to UCS", Tvx_WcsToUcsVectorInPlace, {0, 1, 0}, {1, 0, 0}},
  };
  // Taken by non-const reference because the conversions overwrite row.in with their result.
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.convert(row.in), RTNORM);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(row.in[i], row.out[i], 1e-12) << i;
  }
  // The UCS x axis points at pi/2 in the world, so that much is subtracted: 0 gives -pi/2, and 3
  // pi gives 5 pi/2 instead of pi/2.
  EXPECT_NEAR(Tvx_AngleToUcs(0), -M_PI / 2, 1e-12);
  EXPECT_NEAR(Tvx_AngleToUcs(3 * M_PI), 3 * M_PI - M_PI / 2, 1e-12);  // not normalised
}

}  // namespace
