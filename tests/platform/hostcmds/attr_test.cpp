#include "hostcmds_fixture.h"

using hctest::Drawing;
using hctest::HostCmdTest;

namespace {
void Type(const std::wstring& script) {
  tvx_events_clear();
  tvx_events_push(script.c_str());
  tvx_command_loop(false);
}

// A block "TAGS" with a line and two attribute definitions (NO "1", NAME "bolt"), placed twice.
void TwoTaggedReferences() {
  if (AcApDocument* d = acDocManager->curDocument()) tvx_doc_close(d);
  tvx_doc_new();
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(hctest::Db()->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* r = new AcDbBlockTableRecord;
  r->setName(L"TAGS");
  AcDbObjectId rid;
  bt->add(rid, r);
  bt->close();
  for (AcDbEntity* e : std::vector<AcDbEntity*>{
           new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
           new AcDbAttributeDefinition(AcGePoint3d(0, 1, 0), L"1", L"NO", L"番号"),
           new AcDbAttributeDefinition(AcGePoint3d(0, 3, 0), L"bolt", L"NAME", L"名称")}) {
    r->appendAcDbEntity(e);
    e->close();
  }
  r->close();
  Type(L"-INSERT TAGS 0,0 1\n\n0\nA1\n\n-INSERT TAGS 20,0 1\n\n0\n\nbolt M6\n");
  tvx_transcript_clear();
}

// Each reference's attributes as "TAG=value" in drawing order.
std::vector<std::string> Values() {
  std::vector<std::string> out;
  AcDbBlockTableRecord* ms = nullptr;
  AcDbBlockTable* bt = nullptr;
  if (hctest::Db()->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return out;
  bt->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForRead);
  bt->close();
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* ref = AcDbBlockReference::cast(e)) {
      std::string s;
      AcDbObjectIterator* ai = ref->attributeIterator();
      for (; ai && !ai->done(); ai->step()) {
        AcDbAttribute* a = nullptr;
        if (acdbOpenObject(a, ai->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        s += (s.empty() ? "" : " ") + hctest::Narrow(a->tagConst()) + "=" +
             hctest::Narrow(a->textStringConst());
        a->close();
      }
      delete ai;
      out.push_back(s);
    }
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

struct AttCase {
  const char* name;
  std::wstring script;
  std::vector<std::string> after;  // the attribute values after the command
  const char* message = nullptr;   // expected in the transcript
};
}  // namespace

TEST_F(HostCmdTest, AttEditChangesValuesAndUndoRestoresThem) {
  const std::vector<std::string> before = {"NO=A1 NAME=bolt", "NO=1 NAME=bolt M6"};
  const std::vector<AttCase> cases = {
      {"one by one, last reference", L"ATTEDIT L\n\nX9\n\n", {"NO=A1 NAME=bolt", "NO=X9 NAME=bolt M6"}},
      {"Enter keeps every value", L"ATTEDIT L\n\n\n\n", before},
      {"-ATTEDIT Yes, both references",
       L"-ATTEDIT\nY\nALL\n\nB2\n\n\nnut\n",
       {"NO=B2 NAME=bolt", "NO=1 NAME=nut"}},
      {"-ATTEDIT Enter means one by one",
       L"-ATTEDIT\n\nL\n\n\nwasher\n",
       {"NO=A1 NAME=bolt", "NO=1 NAME=washer"}},
      {"global replacement",
       L"-ATTEDIT\nN\nbolt\nscrew\nALL\n\n",
       {"NO=A1 NAME=screw", "NO=1 NAME=screw M6"},
       "2 個の属性を変更しました。"},
      {"bad answer asks again",
       L"-ATTEDIT\nQ\nN\nM6\nM8\nALL\n\n",
       {"NO=A1 NAME=bolt", "NO=1 NAME=bolt M8"},
       "オプション キーワードが無効です。"},
      {"empty search text asks again",
       L"-ATTEDIT\nN\n\nA\nZ\nALL\n\n",
       {"NO=Z1 NAME=bolt", "NO=1 NAME=bolt M6"},
       "空の文字列は置き換えできません。"},
      {"Esc after some answers changes nothing", L"ATTEDIT ALL\n\nQ1\n>> esc\n", before, "*キャンセル*"},
      {"Esc in the global form changes nothing", L"-ATTEDIT\nN\nbolt\n>> esc\n", before, "*キャンセル*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTaggedReferences();
    ASSERT_EQ(Values(), before);
    std::vector<std::string> drawing = Drawing();
    Type(c.script);
    std::string log = hctest::Narrow(tvx_transcript());
    EXPECT_EQ(Values(), c.after) << log;
    EXPECT_EQ(Drawing(), drawing);
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    if (c.after != before) {
      Type(L"U\n");
      EXPECT_EQ(Values(), before);
    }
  }
}

TEST_F(HostCmdTest, GuiOnlyCommandsRunAndChangeNothing) {
  Type(L"LINE 0,0 10,0\n\n");
  std::vector<std::string> before = Drawing();
  for (const wchar_t* script : {L"-TOOLBAR\nTvx2002_0\n\n", L"-TOOLBAR\nTVX2002_0\nT\n\n", L"'DDSTYLE\n",
                                L".DDIM\n", L"'_.DDSELECT\n", L".PREVIEW\n", L"GRAPHSCR\n"}) {
    SCOPED_TRACE(hctest::Narrow(script));
    tvx_events_clear();
    tvx_events_push(script);
    EXPECT_EQ(tvx_command_loop(true), RTNORM) << hctest::Narrow(tvx_transcript());
    EXPECT_EQ(Drawing(), before);
  }
  ASSERT_EQ(acedCommandS(RTSTR, L"-TOOLBAR", RTSTR, L"Tvx2002_0", RTSTR, L"", RTNONE), RTNORM);
  EXPECT_EQ(Drawing(), before);
}

namespace {
// The block loses its NAME definition and gains MAT "steel".
void RedefineTags() {
  AcDbBlockTable* bt = nullptr;
  AcDbBlockTableRecord* r = nullptr;
  ASSERT_EQ(hctest::Db()->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(bt->getAt(L"TAGS", r, AcDb::kForWrite), Acad::eOk);
  bt->close();
  AcDbBlockTableRecordIterator* it = nullptr;
  r->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForWrite) != Acad::eOk) continue;
    auto* d = AcDbAttributeDefinition::cast(e);
    if (d && std::wstring(d->tagConst()) == L"NAME") e->erase();
    e->close();
  }
  delete it;
  AcDbEntity* mat = new AcDbAttributeDefinition(AcGePoint3d(0, 5, 0), L"steel", L"MAT", L"材質");
  r->appendAcDbEntity(mat);
  mat->close();
  r->close();
}
}  // namespace

TEST_F(HostCmdTest, AttSyncFollowsTheDefinitions) {
  const std::vector<std::string> before = {"NO=A1 NAME=bolt", "NO=1 NAME=bolt M6"};
  const std::vector<std::string> synced = {"NO=A1 MAT=steel", "NO=1 MAT=steel"};
  const std::vector<AttCase> cases = {
      {"by name", L"ATTSYNC\nN\nTAGS\nY\n", synced},
      {"by selection, Enter confirms", L".ATTSYNC\nS\n25,0\n\n", synced},
      {"unknown name asks again", L"ATTSYNC\nN\nNOPE\nN\ntags\nY\n", synced,
       "ブロック NOPE は見つかりません。"},
      {"a miss asks again", L"ATTSYNC\nS\n100,100\nS\n5,0\nY\n", synced,
       "ブロック参照が選択されていません。"},
      {"No changes nothing", L"ATTSYNC\nN\nTAGS\nN\n", before},
      {"Esc changes nothing", L"ATTSYNC\nN\nTAGS\n>> esc\n", before, "*キャンセル*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTaggedReferences();
    RedefineTags();
    ASSERT_EQ(Values(), before);
    std::vector<std::string> drawing = Drawing();
    Type(c.script);
    std::string log = hctest::Narrow(tvx_transcript());
    EXPECT_EQ(Values(), c.after) << log;
    EXPECT_EQ(Drawing(), drawing);
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    if (c.after != before) {
      Type(L"U\n");
      EXPECT_EQ(Values(), before);
    }
  }
}

namespace {
// The multiline texts of model space: contents, location, width, height.
std::vector<std::string> MTexts() {
  std::vector<std::string> out;
  AcDbBlockTableRecord* ms = nullptr;
  AcDbBlockTable* bt = nullptr;
  if (hctest::Db()->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return out;
  bt->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForRead);
  bt->close();
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* m = AcDbMText::cast(e))
      out.push_back(hctest::Narrow(m->contentsConst()) + " @" + hctest::P(m->location()) +
                    " w=" + hctest::N(m->width()) + " h=" + hctest::N(m->textHeight()));
    e->close();
  }
  delete it;
  ms->close();
  return out;
}
}  // namespace

TEST_F(HostCmdTest, TypedMTextTakesCornersAndLines) {
  struct MCase {
    const char* name;
    std::wstring script;
    std::vector<std::string> after;
    const char* message = nullptr;
  };
  const std::vector<MCase> cases = {
      {"two lines", L"MTEXT\n10,20\n40,5\n第一行\nline 2\n\n", {"第一行\\Pline 2 @10,20,0 w=30 h=2.5"}},
      {"corners in any order", L"MTEXT\n40,5\n10,20\nA B\n\n", {"A B @10,20,0 w=30 h=2.5"}},
      {"zero width asks again", L"MTEXT\n0,0\n0,9\n5,-5\nx\n\n", {"x @0,0,0 w=5 h=2.5"}, "幅が 0 です。"},
      {"no text, no object", L"MTEXT\n0,0\n5,-5\n\n", {}},
      {"Esc in the text changes nothing", L"MTEXT\n0,0\n5,-5\nabc\n>> esc\n", {}, "*キャンセル*"},
      {"Esc at a corner changes nothing", L"MTEXT\n0,0\n>> esc\n", {}, "*キャンセル*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (AcApDocument* d = acDocManager->curDocument()) tvx_doc_close(d);
    tvx_doc_new();
    tvx_transcript_clear();
    Type(c.script);
    std::string log = hctest::Narrow(tvx_transcript());
    EXPECT_EQ(MTexts(), c.after) << log;
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    if (!c.after.empty()) {
      Type(L"U\n");
      EXPECT_TRUE(MTexts().empty());
    }
  }
}
