// The leader half of the per-document data: copied annotation parts collected into the drawing's
// record in any order, stale links dropped, the pending work finished at the end of a command, and
// the window-message filter of a waiting host command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cdrag.h"
#include "dim_docdata.h"
#include "dim_helpers.h"
#include "dim_reactors.h"
#include "host.h"
#include "leader_data.h"
#include "test_support.h"
#include "tvx_xdata.h"

namespace {

class DimDocData : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
    Dim_DocRecords() = new std::vector<CData*>();
    record_ = Dim_GetOrAddDocRecord();
    data_ = Dim_GetDocData(doc_);
    ASSERT_NE(data_, nullptr);
    data_->SetDocument(doc_);
    acdbRegApp(L"TVXLEADER");
    acdbRegApp(L"TVXLEADERCHILD");
  }
  void TearDown() override {
    data_->m_pCurCmd = nullptr;
    Dim_DeleteDocRecords();
    tvx_app_quit();
  }

  AcDbObjectId Line(double x) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, doc_->database()->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x, 10, 0));
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    space->close();
    return id;
  }
  static void SetXdata(AcDbObjectId id, resbuf* xdata) {
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite), Acad::eOk);
    obj->setXData(xdata);
    obj->close();
    acutRelRb(xdata);
  }
  static bool HasXdata(AcDbObjectId id, const wchar_t* app) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return false;
    resbuf* xdata = obj->xData(app);
    obj->close();
    acutRelRb(xdata);
    return xdata != nullptr;
  }
  static resbuf* Parent(const CString& self, const CString& first, const CString& second) {
    return acutBuildList(1001, L"TVXLEADER", 1000, L"MYHANDLE", 1005, self.GetString(), 1000, L"FIRSTTEXT", 1005,
                         first.GetString(), 1000, L"SECONDTEXT", 1005, second.GetString(), 1000, L"CHMFERLINE", 1005,
                         L"0", 1000, L"CHMFERSUBLINE", 1005, L"0", 1000, L"LEADERTYPE", 1000, L"LEADER_PARA",
                         RTNONE);
  }
  static resbuf* Child(const CString& leader, const CString& self) {
    return acutBuildList(1001, L"TVXLEADERCHILD", 1000, L"LEADER", 1005, leader.GetString(), 1000, L"MYHANDLE",
                         1005, self.GetString(), RTNONE);
  }

  // The notification passes the appended object itself.
  void Appended(CfuncReactor* reactor, AcDbObjectId id) {
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
    data_->OnObjectAppended(reactor, obj);
    obj->close();
  }

  AcApDocument* doc_ = nullptr;
  CData* record_ = nullptr;
  CDocData* data_ = nullptr;
};

// An annotation (leader and two texts) copied: the copies arrive in any order and end in one
// record keyed by the handle of the leader they were copied from.
TEST_F(DimDocData, CopiedAnnotationPartsMeetInOneRecord) {
  AcDbObjectId leader = Line(0), first = Line(1), second = Line(2);
  CString hLeader = Tvx_IdToHandleText(leader), hFirst = Tvx_IdToHandleText(first),
          hSecond = Tvx_IdToHandleText(second);
  SetXdata(leader, Parent(hLeader, hFirst, hSecond));
  struct Case {
    const char* name;
    std::vector<int> order;  // 0 the leader's copy, 1 the first text's, 2 the second text's
  } cases[] = {
      {"leader first", {0, 1, 2}},
      {"texts first", {2, 1, 0}},
      {"leader between", {1, 0, 2}},
      {"one text only", {1}},
  };
  CfuncReactor reactor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record_->DestroyLeaders();
    AcDbObjectId copies[3] = {Line(10), Line(11), Line(12)};
    SetXdata(copies[0], Parent(hLeader, hFirst, hSecond));
    SetXdata(copies[1], Child(hLeader, hFirst));
    SetXdata(copies[2], Child(hLeader, hSecond));
    for (int i : c.order) Appended(&reactor, copies[i]);
    EXPECT_TRUE(reactor.m_curId.isNull());
    ASSERT_EQ(record_->m_appendedLeaders.size(), 1u);
    const CLeaderData* r = record_->m_appendedLeaders[0];
    EXPECT_STREQ(r->myHandle, hLeader);
    auto met = [&](int i) { return std::find(c.order.begin(), c.order.end(), i) != c.order.end(); };
    EXPECT_EQ(r->leaderId, met(0) ? copies[0] : AcDbObjectId());
    EXPECT_EQ(r->firstTextId, met(1) ? copies[1] : AcDbObjectId());
    EXPECT_EQ(r->secondTextId, met(2) ? copies[2] : AcDbObjectId());
    EXPECT_STREQ(r->firstText, hFirst);
    EXPECT_STREQ(r->secondText, hSecond);
    EXPECT_STREQ(r->leaderType, L"LEADER_PARA");
  }
}

// A part whose leader is gone, or whom the leader's record does not name, loses its child record.
TEST_F(DimDocData, StaleLinksOfAppendedPartsAreDropped) {
  AcDbObjectId leader = Line(0), first = Line(1);
  CString hLeader = Tvx_IdToHandleText(leader), hFirst = Tvx_IdToHandleText(first);
  SetXdata(leader, Parent(hLeader, hFirst, L"0"));
  AcDbObjectId erased = Line(5);
  CString hErased = Tvx_IdToHandleText(erased);
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, erased, AcDb::kForWrite), Acad::eOk);
  obj->erase();
  obj->close();
  struct Case {
    const char* name;
    CString owner, self;
  } cases[] = {
      {"leader erased", hErased, hFirst},
      {"leader unknown", L"FFFFF", hFirst},
      {"not named by the leader", hLeader, L"ABCDE"},
  };
  CfuncReactor reactor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbObjectId part = Line(20);
    SetXdata(part, Child(c.owner, c.self));
    Appended(&reactor, part);
    // The part was open while it was appended: its link goes when the command ends.
    CfuncEdReactor ended;
    data_->FinishPendingLeaders(&ended, 0);
    EXPECT_TRUE(record_->m_appendedLeaders.empty());
    EXPECT_FALSE(HasXdata(part, L"TVXLEADERCHILD"));
  }
}

std::string Narrow(const CString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

// The editor reactor's work, recorded with the busy flag it met.
class RecordingReactor : public CfuncEdReactor {
 public:
  explicit RecordingReactor(CData* record) : record_(record) {}
  void RelinkLeader() override {
    calls.push_back("relink " + Narrow(m_pCurLeader->myHandle) + " busy " +
                    std::to_string(record_->m_bBusy));
    // A relink may hand back a new record in place of the one it got.
    auto* replaced = new CLeaderData(*m_pCurLeader);
    delete m_pCurLeader;
    m_pCurLeader = replaced;
  }
  void RefitLeader() override {
    calls.push_back("refit " + Narrow(m_pCurLeader->myHandle) + " busy " +
                    std::to_string(record_->m_bBusy));
  }
  std::vector<std::string> calls;

 private:
  CData* record_;
};

TEST_F(DimDocData, PendingLeadersAtCommandEndAndCancel) {
  struct Case {
    int mode;
    std::vector<std::string> calls;
    size_t modifiedLeft;
  } cases[] = {
      {0, {"relink A1 busy 1", "relink A2 busy 1", "refit M1 busy 0"}, 0},
      // A cancel relinks the copies; the edited annotations wait for the next command that ends.
      {1, {"relink A1 busy 1", "relink A2 busy 1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    record_->DestroyLeaders();
    for (const wchar_t* handle : {L"A1", L"A2"}) {
      record_->m_appendedLeaders.push_back(new CLeaderData());
      record_->m_appendedLeaders.back()->myHandle = handle;
    }
    record_->m_modifiedLeaders.push_back(new CLeaderData());
    record_->m_modifiedLeaders.back()->myHandle = L"M1";
    RecordingReactor reactor(record_);
    data_->FinishPendingLeaders(&reactor, c.mode);
    EXPECT_EQ(reactor.calls, c.calls);
    EXPECT_TRUE(record_->m_appendedLeaders.empty());
    EXPECT_EQ(record_->m_modifiedLeaders.size(), c.modifiedLeft);
    EXPECT_EQ(record_->m_bBusy, 0);
    EXPECT_EQ(reactor.m_pCurLeader, nullptr);
  }
}

// REFCLOSE marks the drawing while it runs and drops the collected work when it ends; a cancelled
// command keeps the modified records for the next end of a command.
TEST_F(DimDocData, RefcloseDropsPendingWorkAndCancelKeepsEdits) {
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM);
  record_->m_modifiedLeaders.push_back(new CLeaderData());
  record_->m_modifiedLeaders.back()->myHandle = L"M1";
  CfuncEdReactor reactor;
  reactor.commandCancelled(L"MOVE");
  EXPECT_EQ(record_->m_modifiedLeaders.size(), 1u);
  reactor.commandWillStart(L"refclose");
  EXPECT_TRUE(Dim_IsRefCloseCheck());
  reactor.commandEnded(L"REFCLOSE");
  EXPECT_FALSE(Dim_IsRefCloseCheck());
  EXPECT_TRUE(record_->m_modifiedLeaders.empty());
}

// Relinking during a copy keeps the records for the end of the command.
TEST_F(DimDocData, RelinkDuringACopyKeepsTheRecords) {
  record_->m_appendedLeaders.push_back(new CLeaderData());
  data_->RelinkAppendedNow();
  EXPECT_EQ(record_->m_appendedLeaders.size(), 1u);
  EXPECT_TRUE(data_->HasPendingAppended());
}

struct HostCommand : CDrag, CDimHostInput {};

TEST_F(DimDocData, HostCommandFilterFollowsButtonsAndEnter) {
  if (!acedGetAcadDwgView()) tvx_activate_document_window(tvx_create_document_window(L"Drawing1.dwg"));
  ASSERT_NE(acedGetAcadDwgView(), nullptr);
  HWND view = acedGetAcadDwgView()->m_hWnd;
  HostCommand cmd;
  data_->m_pCurCmd = &cmd;
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool inView;
    const wchar_t* running;  // a command running meanwhile
    int middleBefore;
    int ended, middle;
  } cases[] = {
      {"right button in the drawing", WM_RBUTTONDOWN, 0, true, nullptr, 0, 1, 0},
      {"right button elsewhere", WM_RBUTTONDOWN, 0, false, nullptr, 0, 0, 0},
      {"right button while zooming", WM_RBUTTONDOWN, 0, true, L"ZOOM", 0, 0, 0},
      {"Enter", WM_KEYDOWN, VK_RETURN, false, nullptr, 0, 1, 0},
      {"Enter while panning", WM_KEYDOWN, VK_RETURN, true, L"PAN", 0, 0, 0},
      {"another key", WM_KEYDOWN, 'A', true, nullptr, 0, 0, 0},
      {"middle button down", WM_MBUTTONDOWN, 0, true, nullptr, 0, 0, 1},
      {"right button during a middle drag", WM_RBUTTONDOWN, 0, true, nullptr, 1, 0, 1},
      {"middle button up", WM_MBUTTONUP, 0, true, nullptr, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cmd.m_bEndedByButton = 0;
    cmd.m_bMButtonDown = c.middleBefore;
    MSG msg{};
    msg.hwnd = c.inView ? view : nullptr;
    msg.message = c.message;
    msg.wParam = c.wParam;
    bool swallowed = true;
    auto filter = [&] {
      swallowed = Dim_FilterWinMsg(&msg);
      return RTNORM;
    };
    if (c.running)
      tvx_run_as_command(c.running, filter);
    else
      filter();
    EXPECT_FALSE(swallowed);
    EXPECT_EQ(cmd.m_bEndedByButton, c.ended);
    EXPECT_EQ(cmd.m_bMButtonDown, c.middle);
  }
  // A running command that does not follow host input is left alone.
  CDrag other;
  data_->m_pCurCmd = &other;
  MSG enter{};
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  EXPECT_FALSE(Dim_FilterWinMsg(&enter));
}

}  // namespace
