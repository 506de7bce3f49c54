// FRAME on scripts: the paper, its outline and limits, the dialog's preselection, templates
// assigned in the dialog and inserted at the drawing's scale, the old frame's attribute values
// carried over, its blocks purged, and the list files written.
#include "frame_run.h"
#include "section_run.h"

namespace frametest {
namespace {

class FrameCommand : public FrameCommandTest {};

TEST_F(FrameCommand, A3LandscapeAtDimscaleTwoGetsLimitsAndALockedOutline) {
  TvxcadRun run = Run("a3", "DIMSCALE 2\nLIMMAX 840,594\nLIMCHECK 1\nFRAME\n>> check 1031 1\n>> ok\n");
  EXPECT_NE(tvxtest::ReadFile(run.dxf).find("$LIMCHECK\r\n 70\r\n0\r\n"), std::string::npos);
  Read(run, [](AcDbDatabase* db) {
    EXPECT_DOUBLE_EQ(db->limmax().x, 840);
    EXPECT_DOUBLE_EQ(db->limmax().y, 594);
    auto outlines = OpenAll(db, AcDbPolyline::desc());
    ASSERT_EQ(outlines.size(), 1u);
    auto* pl = AcDbPolyline::cast(outlines[0]);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_EQ(pl->numVerts(), 4u);
    AcGePoint3d p;
    pl->getPointAt(2, p);
    EXPECT_DOUBLE_EQ(p.x, 840);
    EXPECT_DOUBLE_EQ(p.y, 594);
    EXPECT_EQ(pl->colorIndex(), 4);
    ACHAR* layer = pl->layer();
    ACHAR* linetype = pl->linetype();
    EXPECT_EQ(CString(layer).CompareNoCase(L"TVXPAPERSIZE"), 0);
    EXPECT_EQ(CString(linetype).CompareNoCase(L"CONTINUOUS"), 0);
    acutDelString(layer);
    acutDelString(linetype);
    CloseAll(outlines);
    EXPECT_TRUE(LayerLocked(db, L"TVXPAPERSIZE"));
    EXPECT_EQ(FrameTypeName(db), "");
  });
  // OK writes both lists even when they were missing.
  EXPECT_TRUE(std::filesystem::exists(support_ + "/cfg/TX_PTYPE.DAT"));
  EXPECT_TRUE(std::filesystem::exists(support_ + "/cfg/TX_PSIZE.DAT"));
}

TEST_F(FrameCommand, PlinetypeZeroDrawsASimplePolylineAndNoOutlineWithoutTheCheck) {
  TvxcadRun run = Run("pl0", "PLINETYPE 0\nFRAME\n>> check 1031 1\n>> ok\nLINE 1,1 2,2 \n");
  Read(run, [](AcDbDatabase* db) {
    auto old = OpenAll(db, AcDb2dPolyline::desc());
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(AcDb2dPolyline::cast(old[0])->polyType(), AcDb::k2dSimplePoly);
    EXPECT_TRUE(AcDb2dPolyline::cast(old[0])->isClosed());
    CloseAll(old);
  });
  // The outline shown before opens the dialog checked; unchecked, the old one goes and none comes.
  run = Run("kept", "FRAME\n>> check 1031 1\n>> ok\nFRAME\n>> ok\n");
  Read(run, [](AcDbDatabase* db) {
    auto outlines = OpenAll(db, AcDbPolyline::desc());
    EXPECT_EQ(outlines.size(), 1u);
    CloseAll(outlines);
  });
  run = Run("outlineoff", "FRAME\n>> check 1031 1\n>> ok\nFRAME\n>> check 1031 0\n>> ok\n");
  Read(run, [](AcDbDatabase* db) {
    auto outlines = OpenAll(db, AcDbPolyline::desc());
    EXPECT_EQ(outlines.size(), 0u);
    CloseAll(outlines);
  });
}

// The dialog opens on the paper of the limits: OK keeps it.
TEST_F(FrameCommand, DialogPreselectsThePaperOfTheLimits) {
  const struct {
    const char* name;
    const char* setup;
    double x, y;
  } cases[] = {
      {"land", "LIMMAX 420,297\n", 420, 297},
      {"port", "LIMMAX 297,420\n", 297, 420},
      {"scaled", "DIMSCALE 2\nLIMMAX 840,594\n", 840, 594},
      {"near", "LIMMAX 422,299\n", 420, 297},
      {"off", "LIMMAX 425,297\n", 1189, 841},  // 5 mm off: nothing matches, A0 is taken
  };
  for (const auto& c : cases) {
    TvxcadRun run = Run(c.name, std::string(c.setup) + "FRAME\n>> ok\n");
    Read(run, [&](AcDbDatabase* db) {
      EXPECT_DOUBLE_EQ(db->limmax().x, c.x) << c.name;
      EXPECT_DOUBLE_EQ(db->limmax().y, c.y) << c.name;
    });
  }
}

TEST_F(FrameCommand, CancelChangesNothingAndUTakesTheFrameBack) {
  TvxcadRun run = Run("cancel", "LINE 1,1 2,2 \nFRAME\n>> check 1031 1\n>> cancel\n");
  Read(run, [](AcDbDatabase* db) {
    auto outlines = OpenAll(db, AcDbPolyline::desc());
    EXPECT_EQ(outlines.size(), 0u);
    CloseAll(outlines);
    bool exists = true;
    LayerLocked(db, L"TVXPAPERSIZE", &exists);
    EXPECT_FALSE(exists);
    EXPECT_EQ(FrameTypeName(db), "<no dictionary>");
  });
  run = Run("undo", "LINE 1,1 2,2 \nFRAME\n>> check 1031 1\n>> ok\nU\n");
  Read(run, [](AcDbDatabase* db) {
    auto outlines = OpenAll(db, AcDbPolyline::desc());
    EXPECT_EQ(outlines.size(), 0u);
    CloseAll(outlines);
    auto lines = OpenAll(db, AcDbLine::desc());
    EXPECT_EQ(lines.size(), 1u);
    CloseAll(lines);
    EXPECT_EQ(FrameTypeName(db), "<no dictionary>");
  });
}

// A template drawn at DIMSCALE 1 with its frame block on a locked frame layer.
std::string BuildTemplate(const std::string& path) {
  AcDbDatabase db(true, false);
  AddLayer(&db, L"TVXPAPERFRAME", true);
  AcDbObjectId block = AddBlock(&db, L"TITLE_A3", {{L"Title", L"名称", false}, {L"DRAWN", L"設計者", false},
                                                   {L"NOTE", L"", false}, {L"CNST", L"定数", true}});
  Insert(&db, block, L"TVXPAPERFRAME", 1.0);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 0, 0));
  line->setDatabaseDefaults(&db);
  line->setLayer(LayerId(&db, L"TVXPAPERFRAME"));
  Append(&db, line);
  return Save(&db, path);
}

// The drawing with its old frame: a frame block nesting one block of its own and one used
// elsewhere too, on a locked frame layer.
std::string BuildOldFrame(const std::string& path) {
  AcDbDatabase db(true, false);
  db.setDimscale(2.0);
  AddLayer(&db, L"TVXPAPERFRAME", true);
  AcDbObjectId only = AddBlock(&db, L"NEST_ONLY", {});
  AcDbObjectId shared = AddBlock(&db, L"NEST_SHARED", {});
  AcDbObjectId old = AddBlock(&db, L"TITLE_OLD", {{L"TITLE", L"", false}, {L"DRAWN", L"", false}, {L"NOTE", L"", false}},
                              {only, shared});
  Insert(&db, old, L"TVXPAPERFRAME", 2.0, {{L"TITLE", L"部品A"}, {L"DRAWN", L""}, {L"NOTE", L"注記"}});
  Insert(&db, shared, L"0", 1.0);
  return Save(&db, path);
}

std::string AttributeTexts(AcDbDatabase* db, std::string* block, double* scale) {
  std::string texts;
  auto refs = OpenAll(db, AcDbBlockReference::desc());
  for (AcDbEntity* e : refs) {
    auto* ref = AcDbBlockReference::cast(e);
    AcDbBlockTableRecord* record = nullptr;
    acdbOpenObject(record, ref->blockTableRecord(), AcDb::kForRead);
    const ACHAR* name = nullptr;
    record->getName(name);
    std::string n = tvx_to_utf8(name);
    record->close();
    if (n.rfind("TITLE", 0) != 0) continue;
    *block = n;
    *scale = ref->scaleFactors().sx;
    AcDbObjectIterator* it = ref->attributeIterator();
    for (; !it->done(); it->step()) {
      AcDbAttribute* a = nullptr;
      acdbOpenObject(a, it->objectId(), AcDb::kForRead);
      texts += tvx_to_utf8(a->tagConst()) + "=" + tvx_to_utf8(a->textStringConst()) + ";";
      a->close();
    }
    delete it;
  }
  CloseAll(refs);
  return texts;
}

TEST_F(FrameCommand, TemplateAssignedInTheDialogReplacesTheOldFrame) {
  const std::string templ = BuildTemplate(support_ + "/Template/A3.dxf");
  const std::string drawing = BuildOldFrame(tvxtest::SandboxDir() + "/old.dxf");
  const std::string script = FramePatterns("TITLE*") +
                             "FRAME\n>> set 1051 社内標準\n>> press 1043\n>> select 1061 A3\n>> press 1045\n>> file " +
                             Win(templ) + "\n>> check 1031 1\n>> ok\n";
  TvxcadRun run = Run("template", script, {drawing});
  Read(run, [](AcDbDatabase* db) {
    EXPECT_DOUBLE_EQ(db->limmax().x, 840);
    EXPECT_DOUBLE_EQ(db->dimscale(), 2.0);
    std::string block;
    double scale = 0;
    // Tags compare in upper case; an empty old text keeps the template's default.
    EXPECT_EQ(AttributeTexts(db, &block, &scale), "Title=部品A;DRAWN=設計者;NOTE=注記;");
    EXPECT_EQ(block, "TITLE_A3");
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_FALSE(HasBlock(db, L"TITLE_OLD"));
    EXPECT_FALSE(HasBlock(db, L"NEST_ONLY"));
    EXPECT_TRUE(HasBlock(db, L"NEST_SHARED"));
    EXPECT_TRUE(LayerLocked(db, L"TVXPAPERFRAME"));
    EXPECT_EQ(FrameTypeName(db), "社内標準");
    auto lines = OpenAll(db, AcDbLine::desc());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(AcDbLine::cast(lines[0])->endPoint().x, 800);
    CloseAll(lines);
  });
  // The template inside the install folder is kept relative, in the ANSI code page.
  std::string types = edittest::ReadCp932(support_ + "/cfg/TX_PTYPE.DAT");
  EXPECT_EQ(types, "####\n社内標準\n横 A3 420.0 297.0 \"..\\Template\\A3.dxf\"\n");
  EXPECT_NE(tvxtest::ReadFile(support_ + "/cfg/TX_PTYPE.DAT").find("\r\n"), std::string::npos);

  // Reopened, the dialog offers the stored type with its template, made absolute again.
  run = Run("again", "FRAME\n>> ok\n", {run.dxf});
  Read(run, [](AcDbDatabase* db) {
    std::string block;
    double scale = 0;
    EXPECT_EQ(AttributeTexts(db, &block, &scale), "Title=部品A;DRAWN=設計者;NOTE=注記;");
    EXPECT_EQ(FrameTypeName(db), "社内標準");
  });
}

TEST_F(FrameCommand, DialogRefusalsKeepTheDialogOpen) {
  TvxcadRun run = Run("refuse",
                      "FRAME\n>> set 1051 標準\n>> press 1043\n>> set 1051 標準\n>> press 1043\n>> set 1051 (なし)\n"
                      ">> press 1043\n>> press 1023\n>> ok\n>> set 1001 297\n>> set 1002 420\n>> press 1041\n"
                      ">> set 1001 420\n>> set 1002 297\n>> press 1041\n>> ok\n");
  EXPECT_NE(run.transcript.find("図面枠ﾀｲﾌﾟ [標準] は、既に登録されています。 -> OK"), std::string::npos);
  EXPECT_NE(run.transcript.find("図面枠ﾀｲﾌﾟ [(なし)] は、既に登録されています。 -> OK"), std::string::npos);
  EXPECT_NE(run.transcript.find("用紙ｻｲｽﾞを指定してください. -> OK"), std::string::npos);
  // 297 x 420 is kept landscape, and entered again it is not added twice.
  EXPECT_EQ(edittest::ReadCp932(support_ + "/cfg/TX_PSIZE.DAT"), "420.0 297.0\n");
  EXPECT_EQ(edittest::ReadCp932(support_ + "/cfg/TX_PTYPE.DAT"), "####\n標準\n");
  Read(run, [](AcDbDatabase* db) { EXPECT_DOUBLE_EQ(db->limmax().x, 420); });
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// Only SETTMPL's own save is confirmed.
TEST_F(FrameCommand, AnOrdinarySaveShowsNoTemplateMessage) {
  const std::string path = tvxtest::SandboxDir() + "/plain.dwg";
  TvxcadRun run = Run("plainsave", "LINE 0,0 1,1 \n_.SAVEAS 2018 " + Win(path) + "\n");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(run.transcript.find("現在の図面をﾃﾝﾌﾟﾚｰﾄ図面に登録しました。"), std::string::npos);
}

}  // namespace
}  // namespace frametest
