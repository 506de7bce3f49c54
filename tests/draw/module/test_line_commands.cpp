// The drawing module's line commands run by the console host on scripts; the saved drawings read
// back and audited by ezdxf.
#include <string>
#include <vector>

#include "tvxcad_run.h"

namespace {

using edittest::EzdxfAudit;
using edittest::ReadDrawing;
using edittest::RunTvxcad;

// The drawing is compared as a whole list, so an extra, missing or repeated object fails the row,
// as does a list that is not in sorted order.
struct Scenario {
  const char* name;
  std::string script;
  std::vector<std::string> drawing;  // sorted, as ReadDrawing writes it
  const char* message;               // in the transcript, or null
};

// Besides running the scripts, the tests need a host and an open document in their own process:
// ReferenceDrawing builds in the current document.
class DrawCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host has to be started before a document can be made. If the assertion fails, gtest
    // skips the test body but still calls TearDown, so the host is quit either way.
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }

  // Runs each row as a script of its own; expectations do not stop the loop, so one bad row leaves
  // the others checked. The options go unchanged to every run, which lets a table be repeated in
  // the other command model.
  void RunRows(const std::vector<Scenario>& rows, const std::vector<std::string>& options = {}) {
    for (const Scenario& r : rows) {
      SCOPED_TRACE(r.name);
      // The counter is a member, so a second RunRows in the same test goes on numbering: five rows
      // run twice are draw1 to draw10. Each test has a new fixture and starts again at 1.
      edittest::TvxcadRun run = RunTvxcad("draw" + std::to_string(++m_n), r.script, options);
      EXPECT_EQ(run.status, 0) << run.transcript;
      EXPECT_EQ(EzdxfAudit(run.dxf), "");
      EXPECT_EQ(ReadDrawing(run.dxf), r.drawing) << run.transcript;
      // A null message means that nothing is looked for; it must not reach find, which needs a
      // real string.
      if (r.message) {
        EXPECT_NE(run.transcript.find(r.message), std::string::npos) << run.transcript;
      }
    }
  }
  int m_n = 0;
};

// Names its target window first, so that it also works after a script has turned to another one,
// and ends with a newline so that answers can follow directly.
const char kPressContinue[] = ">> target TVXCAD\n>> press 前の線分・円弧から連続\n";
const char kPressUndo[] = ">> target TVXCAD\n>> press 元に戻す\n";

// Without the continuation each segment needs both points, which is why 10,0 is typed twice; with
// it 20,5 alone gives the second segment. After the undo tile the next segment starts at 10,0
// again, the end of the one that remains. The arc row changes to centre mode within the same run:
// three points give the half circle, then centre, start and end the quarter.
TEST_F(DrawCommands, LineAndArcCycles) {
  const std::vector<Scenario> rows = {
      {"one segment per cycle; a cancel at a first point keeps them all",
       "TVX_LINE\n0,0\n10,0\n10,0\n10,10\n>> esc\n",
       {"LINE 0,0 10,0", "LINE 10,0 10,10"},
       nullptr},
      {"with the continuation on the next segment starts at the last end",
       std::string("TVX_LINE\n") + kPressContinue + "0,0\n10,0\n20,5\n>> esc\n>> esc\n",
       {"LINE 0,0 10,0", "LINE 10,0 20,5"},
       nullptr},
      {"the undo tile takes back exactly the last segment",
       std::string("TVX_LINE\n") + kPressContinue + "0,0\n10,0\n20,5\n" + kPressUndo + "30,5\n>> esc\n>> esc\n",
       {"LINE 0,0 10,0", "LINE 10,0 30,5"},
       nullptr},
      {"one U after the command takes back one segment",
       "TVX_LINE\n0,0\n10,0\n10,0\n10,10\n>> esc\nU\n",
       {"LINE 0,0 10,0"},
       nullptr},
      {"arcs by three points and by centre, start and the host's end prompt",
       "TVX_ARC\n10,0\n0,10\n-10,0\nC\n0,0\n10,0\n0,10\n>> esc\n",
       {"ARC 0,0 r10 0..180", "ARC 0,0 r10 0..90"},
       "円弧の終点を指定 または [角度(A)/弦の長さ(L)]"},
  };
  // The same rows run in both models, so the expected drawings and prompts must hold for either.
  RunRows(rows);
  // With fibers the host's LINE and ARC take the same answers by pauses.
  RunRows(rows, {"--fiber-world"});
}

// In the first row only 20,10 is typed for the arc. It leaves 10,0 in the direction of the
// segment, so its centre lies straight above at 10,10, its radius is 10 and it runs from 270 to 0
// degrees.
TEST_F(DrawCommands, LineAndArcTilesWithFibers) {
  // Tiles type the host's keywords or cancel its input and start it again.
  RunRows(
      {
          {"the mode tile with the continuation on: the arc starts tangent from the segment's end",
           std::string("TVX_LINE\n") + kPressContinue + "0,0\n10,0\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4001\n20,10\n>> esc\n",
           {"ARC 10,10 r10 270..0", "LINE 0,0 10,0"},
           nullptr},
          {"C at the arc's start point: the centre, then the start and the end",
           "TVX_ARC\nC\n0,0\n5,0\n0,5\n>> esc\n",
           {"ARC 0,0 r5 0..90"},
           "円弧の中心点を指定"},
      },
      {"--fiber-world"});
}

// The y axis of a UCS turned by 30 degrees points along (-0.5, 0.866), so 10 units end at
// -5,8.6603. On the 45 degree line H keeps the height of the cursor, so 20,10 gives 10,10; V would
// give 20,20. In the PARA1 row 55,50 lies on the circle's rim and is refused, then the side point
// 50,-10 puts the parallel at y -10. In the PERP1 row the second 50,0 starts another pass, which
// the cancel ends without a line.
TEST_F(DrawCommands, ProjectedLines) {
  RunRows({
      {"HLINE projects both points onto the through point's horizontal",
       "TVX_HLINE\n5,5\n0,0\n20,30\n>> esc\n",
       {"LINE 0,5 20,5"},
       "\n通る点を指示: "},
      {"VLINE in a rotated UCS runs along its y axis",
       "UCS Z 30\nTVX_VLINE\n0,0\n3,0\n3,10\n>> esc\nUCS W\n",
       {"LINE 0,0 -5,8.6603"},
       nullptr},
      {"ALINE at 45 degrees with H pressed during the end drag",
       "TVX_ALINE\n45\n0,0\n0,0\n>> key press h\n20,10\n>> esc\n",
       {"LINE 0,0 10,10"},
       "\n終点を指示 (拘束{H=水平/V=垂直/P=直交})<現在=H>: "},
      {"PARA1 by a typed distance on the picked side; a circle is refused first",
       "CIRCLE 50,50 5\nLINE 0,0 100,0\n\nTVX_PARA1\n55,50\n50,0\n10\n50,-10\n0,0\n40,0\n>> esc\n",
       {"CIRCLE 50,50 r5", "LINE 0,-10 40,-10", "LINE 0,0 100,0"},
       "\n直線以外は選択できません"},
      {"PERP1 through a point; a cancel keeps what was drawn",
       "LINE 0,0 100,0\n\nTVX_PERP1\n50,0\n60,0\n60,5\n60,25\n50,0\n>> esc\n",
       {"LINE 0,0 100,0", "LINE 60,5 60,25"},
       nullptr},
  });
}

// Checks which commands each model registers by calling them by name and looking for the host's
// report of an unknown command.
TEST_F(DrawCommands, RegistrationFollowsTheCommandModel) {
  struct Row {
    const char* name;
    std::vector<std::string> options;
    const char* script;
    const char* unknown;  // a command name the host reports unknown, or null
  } rows[] = {
      {"fiberless: the sub-control command runs and draws nothing",
       {}, "TVX_#$&LINESUBCTRL&$#\nTBLC\n", nullptr},
      {"fiber model: no table commands", {"--fiber-world"}, "TBLC\n", "TBLC"},
      {"fiber model: no sub-control command", {"--fiber-world"}, "TVX_#$&LINESUBCTRL&$#\n", "TVX_#$&LINESUBCTRL&$#"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    edittest::TvxcadRun run = RunTvxcad("reg", r.script, r.options);
    // An empty drawing is demanded only of a run that ended with status 0.
    EXPECT_TRUE(ReadDrawing(run.dxf).empty() || run.status != 0);
    bool unknown = run.transcript.find("不明なコマンド") != std::string::npos;
    // Works both ways: a missing command must be reported, and a registered one must not cause the
    // report.
    EXPECT_EQ(unknown, r.unknown != nullptr) << run.transcript;
    if (r.unknown) {
      // The name is searched for with its quotes, so the report has to be about this very command.
      EXPECT_NE(run.transcript.find(std::string("\"") + r.unknown + "\""), std::string::npos) << run.transcript;
    }
  }
  // The transparent initialiser is accepted inside LINE and changes nothing there.
  edittest::TvxcadRun run = RunTvxcad("initf2", "TVX_LINE\n0,0\n'TvxInitF2\n10,0\n>> esc\n");
  // The 10,0 after the transparent call must still be taken as the end point of the pending line.
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(ReadDrawing(run.dxf), std::vector<std::string>{"LINE 0,0 10,0"}) << run.transcript;
}

}  // namespace

namespace {

// A drawing with one line at 30 degrees... kept simple: a horizontal reference in colour 3 with the
// object scale 1/2 (drawn at DIMSCALE 1).
std::string ReferenceDrawing() {
  // This is the document that SetUp made, so the function can only be called from a running
  // DrawCommands test.
  AcDbDatabase* db = acDocManager->curDocument()->database();
  // Extended data is accepted only under registered application names, so both are registered
  // before the line gets its records.
  for (const wchar_t* app : {L"TVXOBJSC", L"TVXDWGSC"}) {
    AcDbRegAppTable* table = nullptr;
    // EXPECT rather than ASSERT throughout, because gtest's ASSERT macros can't be used in a
    // function that returns a value.
    EXPECT_EQ(db->getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbRegAppTableRecord();
    record->setName(app);
    AcDbObjectId id;
    // Once added, the record belongs to the database; from then on it is closed, not deleted.
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
  }
  auto* line = new AcDbLine(AcGePoint3d(0, 20, 0), AcGePoint3d(100, 20, 0));
  line->setColorIndex(3);
  // One list with two sections, each opened by its 1001 name: the scale text for the object and
  // the number 1.0 for the drawing. RTNONE ends the list.
  resbuf* xdata = acutBuildList(1001, L"TVXOBJSC", 1000, L"1/2", 1001, L"TVXDWGSC", 1040, 1.0, RTNONE);
  line->setXData(xdata);
  // The list is still the caller's after setXData and has to be released here.
  acutRelRb(xdata);
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  // The line and then model space are closed before the drawing is saved.
  line->close();
  ms->close();
  std::string path = tvxtest::SandboxDir() + "/reference.dxf";
  EXPECT_EQ(db->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  return path;
}

// Colour and object-scale records of each line, sorted.
std::vector<std::string> LineProperties(const std::string& path) {
  std::vector<std::string> out;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return {"<unreadable>"};
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return {"<no model space>"};
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* l = AcDbLine::cast(e)) {
      std::string s = "LINE " + edittest::Pt(l->startPoint()) + " " + edittest::Pt(l->endPoint()) + " c" +
                      std::to_string(e->colorIndex());
      // Asking for the two names in a fixed order keeps the scale text before the number, however
      // the records are stored. A line without records simply ends after its colour.
      for (const wchar_t* app : {L"TVXOBJSC", L"TVXDWGSC"}) {
        resbuf* x = e->xData(app);
        for (resbuf* rb = x; rb; rb = rb->rbnext) {
          if (rb->restype == 1000) s += " " + tvx_to_utf8(rb->resval.rstring);
          if (rb->restype == 1040) s += " " + edittest::Num(rb->resval.rreal);
        }
        acutRelRb(x);
      }
      out.push_back(s);
    }
    // Every entity opened by the iterator is closed here, whether it is a line or not.
    e->close();
  }
  delete it;
  ms->close();
  std::sort(out.begin(), out.end());
  return out;
}

// The reference was made with drawing scale 1 and the script works at DIMSCALE 2, so the two
// sources can be told apart. PARA2 and PERP2 take colour 3 and the scale text 1/2 from the
// reference, but their number is the current 2, not its 1. PARA1 on the same reference is the
// counter-check: colour 256, which is ByLayer, and no records.
TEST_F(DrawCommands, CopyFormsTakeTheReferencesColourAndObjectScale) {
  std::string reference = ReferenceDrawing();
  edittest::TvxcadRun run = RunTvxcad("copies",
                                      "DIMSCALE 2\n"
                                      "TVX_PARA2\n50,20\n0,40\n0,0\n30,0\n>> esc\n"
                                      "TVX_PERP2\n50,20\n60,0\n60,5\n60,15\n>> esc\n"
                                      "TVX_PARA1\n50,20\n0,50\n0,0\n30,0\n>> esc\n",
                                      {reference});
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(EzdxfAudit(run.dxf), "");
  EXPECT_EQ(LineProperties(run.dxf), (std::vector<std::string>{
                                         "LINE 0,20 100,20 c3 1/2 1",
                                         "LINE 0,40 30,40 c3 1/2 2",
                                         "LINE 0,50 30,50 c256",
                                         "LINE 60,5 60,15 c3 1/2 2",
                                     }))
      << run.transcript;
}

}  // namespace
