// TVX_RVOL end to end through tvxcad: profiles picked by an inside point or an element, the axis
// picked as an object or two points, the volume alert; the drawing afterwards as it was.
#include "section_run.h"

namespace {

using edittest::ReadDrawing;
using edittest::RunTvxcad;

class RvolCommand : public edittest::TvxcadTest {
 protected:
  // A 10 x 20 rectangle whose near edge lies 50 from the Y axis, and the axis as a line.
  static constexpr const char* kSetup =
      "RECTANG 50,0 60,20\n"
      "LINE 0,-10 0,100\n\n";
  // Picks the inside of the rectangle, ends the picking and takes the axis line.
  static constexpr const char* kPickAndAxis =
      "TVX_RVOL\n"
      ">> click left 55,10\n"
      ">> move 55,10\n"
      "\n"
      ">> click left 0,50\n";

  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(RvolCommand, Volumes) {
  struct Case {
    const char* name;
    std::string script;
    const char* alert;  // null: no alert
  };
  const Case cases[] = {
      {"rectangle about a line", std::string(kSetup) + kPickAndAxis, "回転体体積=69.11503838[立方cm]"},
      {"axis by two points",
       std::string(kSetup) + "TVX_RVOL\n>> click left 55,10\n>> move 55,10\n\n0,0\n0,10\n",
       "回転体体積=69.11503838[立方cm]"},
      {"construction line as axis",
       "RECTANG 50,0 60,20\nXLINE V 0,0\n\nTVX_RVOL\n>> click left 55,10\n>> move 55,10\n\n>> click left 0,50\n",
       "回転体体積=69.11503838[立方cm]"},
      {"a circular hole picked as an element in hole mode",
       std::string(kSetup) + "CIRCLE 55,10 2\nTVX_RVOL\n>> click left 53,4\n>> move 53,4\nA\n>> click left 57,10\n\n"
                             ">> click left 0,50\n",
       "回転体体積=64.77241244[立方cm]"},
      {"the same circle picked twice counts once",
       std::string(kSetup) + "CIRCLE 55,10 2\nTVX_RVOL\n>> click left 53,4\n>> move 53,4\nA\n>> click left 57,10\n"
                             ">> click left 53,10\n\n>> click left 0,50\n",
       "回転体体積=64.77241244[立方cm]"},
      {"cancelled at the axis", std::string(kSetup) + "TVX_RVOL\n>> click left 55,10\n>> move 55,10\n\n>> esc\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> drawing = Run("rvol", c.script);
    if (c.alert) {
      EXPECT_EQ(Count(run_.transcript, "回転体体積="), 1u) << run_.transcript;
      EXPECT_NE(run_.transcript.find(std::string(c.alert) + " -> OK"), std::string::npos) << run_.transcript;
    } else {
      EXPECT_EQ(run_.transcript.find("回転体体積"), std::string::npos) << run_.transcript;
    }
    // The boundaries and joined polylines are gone, nothing was recoloured.
    EXPECT_EQ(Count(run_.transcript, "計算中!"), c.alert ? 1u : 0u) << run_.transcript;
    for (const std::string& e : drawing) EXPECT_EQ(e.find("2dPolyline"), std::string::npos) << e;
    EXPECT_EQ(drawing.size(), c.script.find("CIRCLE") != std::string::npos ? 3u : 2u) << run_.transcript;
  }
}

// A point outside every boundary: the message pair and the prompt again; a second point is taken.
TEST_F(RvolCommand, PointOutsideAnyBoundaryAsksAgain) {
  const std::vector<std::string> drawing =
      Run("rvol_outside", std::string(kSetup) + "TVX_RVOL\n>> click left 100,100\n>> move 100,100\n"
                                                ">> click left 55,10\n>> move 55,10\n\n>> click left 0,50\n");
  EXPECT_NE(run_.transcript.find(": 境界をﾎﾟﾘﾗｲﾝで作成できませんでした. -> OK"),
            std::string::npos)
      << run_.transcript;
  EXPECT_NE(run_.transcript.find("\n境界をﾎﾟﾘﾗｲﾝで作成できませんでした."), std::string::npos);
  EXPECT_NE(run_.transcript.find("回転体体積=69.11503838[立方cm]"), std::string::npos) << run_.transcript;
  EXPECT_EQ(drawing.size(), 2u);
}

// After the command UNDO still works: U takes back the run, then the axis line.
TEST_F(RvolCommand, UndoAfterTheCommand) {
  const std::vector<std::string> drawing = Run("rvol_undo", std::string(kSetup) + kPickAndAxis + "U\nU\n");
  EXPECT_EQ(drawing.size(), 1u) << run_.transcript;
  for (const std::string& e : drawing) EXPECT_EQ(e.find("LINE"), std::string::npos) << e;
}

// The object scale found on the rectangle (2:1, factor b = 2) divides the volume by b³.
TEST_F(RvolCommand, ObjectScaleOfTheProfile) {
  edittest::AddScaledRectangle(50, 0, 60, 20, L"2:1");
  AcDbDatabase* db = acDocManager->curDocument()->database();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* axis = new AcDbLine(AcGePoint3d(0, -10, 0), AcGePoint3d(0, 100, 0));
  ms->appendAcDbEntity(axis);
  axis->close();
  ms->close();
  const std::string path = tvxtest::SandboxDir() + "/rvol_scaled.dxf";
  ASSERT_EQ(db->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);

  run_ = RunTvxcad("rvol_scaled", kPickAndAxis, {path});
  EXPECT_EQ(run_.status, 0) << run_.transcript;
  EXPECT_NE(run_.transcript.find("回転体体積=8.6393798[立方cm]"), std::string::npos) << run_.transcript;
  EXPECT_EQ(ReadDrawing(run_.dxf).size(), 2u);
}

}  // namespace
