// Edits the host makes without a typed command: a grip stretch (GRIP_STRETCH), the properties
// palette (outside any command), REFCLOSE, temporary tracking at point prompts and the text box.
#include "hostcmds_fixture.h"
#include "ed/textbox.h"

using namespace hctest;

namespace {

AcDbObjectId Append(AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

std::string Leader(AcDbObjectId id) {
  AcDbLeader* l = nullptr;
  if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) return "";
  std::string s;
  for (int i = 0; i < l->numVertices(); ++i) s += P(l->vertexAt(i)) + " ";
  l->close();
  return s;
}

std::string Text(AcDbObjectId id) {
  AcDbMText* t = nullptr;
  if (acdbOpenObject(t, id, AcDb::kForRead) != Acad::eOk) return "";
  std::string s = P(t->location());
  t->close();
  return s;
}

// What a database reactor sees of the running command when an object changes.
struct Watch : AcDbDatabaseReactor {
  std::vector<std::string> seen;
  void objectModified(const AcDbDatabase*, const AcDbObject*) override {
    seen.push_back(Narrow(tvx_cmdnames()) + "/" + std::to_string(tvx_sysvar_int(L"CMDACTIVE")));
  }
};

}  // namespace

TEST_F(HostCmdTest, GripStretchMovesTheGripUnderThePoint) {
  AcDbObjectId line = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(50, 0, 0));
  leader->appendVertex(AcGePoint3d(60, 10, 0));
  leader->appendVertex(AcGePoint3d(70, 10, 0));
  AcDbObjectId ldr = Append(leader);
  auto* mtext = new AcDbMText();
  mtext->setContents(L"A");
  mtext->setLocation(AcGePoint3d(100, 0, 0));
  AcDbObjectId text = Append(mtext);

  Watch watch;
  Db()->addReactor(&watch);
  Run(L"GRIP_STRETCH\n10,0\n12,3\n");
  Run(L"GRIP_STRETCH\n60,10\n61,12\n");
  Run(L"GRIP_STRETCH\n100,0\n105,5\n");
  Run(L"GRIP_STRETCH\n6,1.5\n6,11.5\n");  // the line's middle moves it whole
  Db()->removeReactor(&watch);
  EXPECT_EQ(Leader(ldr), "50,0,0 61,12,0 70,10,0 ");
  EXPECT_EQ(Text(text), "105,5,0");
  EXPECT_EQ(Drawing()[0], E("LINE 0,10,0 12,13,0"));
  ASSERT_FALSE(watch.seen.empty());
  EXPECT_EQ(watch.seen[0], "GRIP_STRETCH/1");
  (void)line;

  // Nothing under the point: asked again; Enter ends without change.
  tvx_transcript_clear();
  Run(L"GRIP_STRETCH\n300,300\n\n");
  EXPECT_NE(Transcript().find("グリップが見つかりません。"), std::string::npos);
}

TEST_F(HostCmdTest, PaletteEditsOutsideAnyCommand) {
  auto* mtext = new AcDbMText();
  mtext->setContents(L"A");
  mtext->setLocation(AcGePoint3d(0, 0, 0));
  AcDbObjectId text = Append(mtext);
  wchar_t handle[32];
  text.handle().getIntoAsciiBuffer(handle);
  Watch watch;
  Db()->addReactor(&watch);
  EXPECT_EQ(Run(L">> palette move " + std::wstring(handle) + L" 3,4\n"), RTNORM);
  Db()->removeReactor(&watch);
  EXPECT_EQ(Text(text), "3,4,0");
  EXPECT_EQ(watch.seen, std::vector<std::string>{"/0"});
  // A bad handle is refused as a bad directive.
  tvx_transcript_clear();
  Run(L">> palette move FFFFF 3,4\n");
  EXPECT_NE(Transcript().find("palette move HANDLE dx,dy"), std::string::npos) << Transcript();
}

TEST_F(HostCmdTest, RefcloseRunsAndChangesNothing) {
  Run(L"CIRCLE 0,0 5\n");
  std::vector<std::string> before = Drawing();
  EXPECT_EQ(Run(L"REFCLOSE\n"), RTNORM);
  EXPECT_EQ(Drawing(), before);
}

TEST_F(HostCmdTest, TemporaryTrackingPointDoesNotAnswerThePrompt) {
  tvx_events_clear();
  tvx_events_push(L"_TT _NON @\nTT 5,5\n@1,1\n");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"\n点: ", p), RTNORM);
  // The tracking points are taken, the answer is relative to the last of them.
  EXPECT_DOUBLE_EQ(p[0], 6);
  EXPECT_DOUBLE_EQ(p[1], 6);
}

TEST_F(HostCmdTest, TextBoxOnTheTextModel) {
  resbuf* args = acutBuildList(1, L"AB漢", 40, 2.0, RTNONE);
  ads_point lo, hi;
  ASSERT_EQ(acedTextBox(args, lo, hi), RTNORM);
  acutRelRb(args);
  EXPECT_DOUBLE_EQ(lo[0], 0);
  EXPECT_DOUBLE_EQ(hi[0], 0.5 * 2 * 2 + 2);  // two half-width characters and one full-width
  EXPECT_DOUBLE_EQ(hi[1], 2);
  args = acutBuildList(40, 2.0, RTNONE);
  EXPECT_EQ(acedTextBox(args, lo, hi), RTERROR);
  acutRelRb(args);
}
