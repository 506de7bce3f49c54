// TVX_EDIST typed in a script: the distances of each kind of pair as the command line prints them,
// the refused second picks, and the coloured preview erased or kept.
#include "dimlin_support.h"

namespace {

// The model space's entities of one colour, as "LINE" or "ARC".
std::vector<std::string> Coloured(const std::string& path, int colour) {
  std::vector<std::string> out;
  tvxtest::ForEachEntity(path, [&](AcDbEntity* e) {
    if (e->colorIndex() == colour) out.push_back(tvx_to_utf8(e->isA()->name()));
  });
  return out;
}

// Circles of radius 5 at x = 0, 20 and 40 with the object scales 1/2, 1/5 and 1/2.
std::vector<std::string> Scales() {
  return {tvxtest::SourceDir() + "/tests/dimension/console/fixtures/edist_scales.dxf"};
}

edittest::TvxcadRun RunEdist(const std::string& name, const std::string& drawing, const std::string& picks,
                             const std::vector<std::string>& extra = {}) {
  return edittest::RunTvxcad(name, drawing + "TVX_EDIST\n" + picks + ">> esc\n", extra);
}

TEST(EdistConsole, DistancesOfEachPair) {
  const std::string twoBlocks = "LINE 0,0 1,0\n\n-BLOCK\nB\n0,0\nL\n\n-INSERT\nB\n5,5\n1\n1\n0\n-INSERT\nB\n20,5\n1\n1\n0\n";
  struct Case {
    const char* name;
    std::string drawing;
    const char* picks;
    const char* printed;  // the result lines of the first measurement
  } cases[] = {
      {"two points", "", "0,0\n30,40\n", "\n最短距離 = 50.000000\n"},
      // A segment counts as its unbounded line.
      {"a point and a line beyond its end", "LINE 0,0 10,0\n\n", "20,5\n>> click left 5,0\n",
       "\n最短距離 = 5.000000\n"},
      // An arc counts as its full circle: the longest distance reaches where it has no material.
      {"a point and an arc", "ARC 10,0 7.0710678,7.0710678 0,10\n", "20,0\n>> click left 0,10\n",
       "\n最短距離 = 10.000000\n最長距離 = 30.000000\n"},
      {"parallel lines", "LINE 0,0 100,0\n\nLINE 0,10 100,10\n\n", ">> click left 50,0\n>> click left 50,10\n",
       "\n最短距離 = 10.000000\n"},
      // The angle between the halves of the lines on which they were picked.
      {"intersecting lines", "LINE 0,0 100,0\n\nLINE 0,10 100,20\n\n", ">> click left 50,0\n>> click left 50,15\n",
       "\n角度 = 5.710593\n"},
      {"a line and a circle", "LINE 0,0 100,0\n\nCIRCLE 50,20 5\n", ">> click left 20,0\n>> click left 50,25\n",
       "\n最短距離 = 15.000000\n最長距離 = 25.000000\n中心間距離 = 20.000000\n"},
      {"two circles", "CIRCLE 0,0 5\nCIRCLE 20,0 5\n", ">> click left 0,5\n>> click left 20,5\n",
       "\n最短距離 = 10.000000\n最長距離 = 30.000000\n中心間距離 = 20.000000\n"},
      {"a circle and an ellipse", "CIRCLE 0,0 5\nELLIPSE C 20,0 30,0 5\n", ">> click left 0,5\n>> click left 20,5\n",
       "\n最短距離 = 5.000000\n最長距離 = 35.000000\n中心間距離 = 20.000000\n"},
      {"two polylines", "PLINE 0,0 10,0\n\nPLINE 0,10 10,20\n\n", ">> click left 5,0\n>> click left 5,15\n",
       "\n最短距離 = 10.000000\n最長距離 = 22.360680\n"},
      {"two block references", twoBlocks, ">> click left 5.5,5\n>> click left 20.5,5\n", "\n最短距離 = 15.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run =
        RunEdist("edist" + std::to_string(&c - cases), c.drawing, std::string(c.picks) + ">> cancel\n");
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_NE(run.transcript.find(std::string(c.printed) + "測定基準となるｵﾌﾞｼﾞｪｸﾄ"), std::string::npos)
        << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    // The dialog was cancelled: no coloured line or arc stays.
    for (int colour : {1, 2, 4}) EXPECT_TRUE(Coloured(run.dxf, colour).empty());
  }
}

// Both at 1/2: the real size is twice the drawn distance.
TEST(EdistConsole, ObjectsAtOneScaleReadInRealSize) {
  edittest::TvxcadRun run = RunEdist("edisthalf", "", ">> click left 0,5\n>> click left 40,5\n>> ok\n", Scales());
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("\n最短距離 = 60.000000\n最長距離 = 100.000000\n中心間距離 = 80.000000\n"),
            std::string::npos)
      << run.transcript;
}

TEST(EdistConsole, PairsWithoutAResultEndTheCommand) {
  struct Case {
    const char* name;
    const char* drawing;
    const char* picks;
    const char* printed;
  } cases[] = {
      {"collinear lines", "LINE 0,0 10,0\n\nLINE 20,0 30,0\n\n", ">> click left 5,0\n>> click left 25,0\n", ""},
      {"skew lines", "LINE 0,0,0 10,0,0\n\nLINE 0,5,5 0,15,5\n\n", ">> click left 5,0\n>> click left 0,10\n",
       "選択された２線分は交点を持ちません(ねじれの位置)"},
      // A text has no rule.
      {"a line and a text", "LINE 0,0 10,0\n\nTEXT\n20,0\n2.5\n0\nABC\n", ">> click left 5,0\n>> click left 21,1\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = RunEdist("edistnone", c.drawing, c.picks);
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(run.transcript.find("距離 ="), std::string::npos) << run.transcript;
    // No first pick is asked for again.
    EXPECT_EQ(run.transcript.find("測定基準となるｵﾌﾞｼﾞｪｸﾄ", run.transcript.rfind("もう一方の")), std::string::npos);
    EXPECT_NE(run.transcript.find(c.printed), std::string::npos);
  }
}

TEST(EdistConsole, RefusedSecondPicksAskAgain) {
  struct Case {
    const char* name;
    const char* picks;  // the refused pick, then an accepted one
    const char* alert;
  } cases[] = {
      {"the same object", ">> click left 0,5\n>> click left 0,5\n>> click left 40,5\n>> ok\n",
       "測定基準ｵﾌﾞｼﾞｪｸﾄと同じｵﾌﾞｼﾞｪｸﾄは選択できません."},
      {"another scale", ">> click left 0,5\n>> click left 20,5\n>> click left 40,5\n>> ok\n",
       "異なる尺度のｵﾌﾞｼﾞｪｸﾄは選択できません."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = RunEdist("edistrefused", "", c.picks, Scales());
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_NE(run.transcript.find(c.alert), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("\n中心間距離 = 80.000000"), std::string::npos);
  }
}

TEST(EdistConsole, ThePreviewStaysWhenTheBoxIsTicked) {
  edittest::TvxcadRun run = RunEdist("edistkeep", "LINE 0,0 100,0\n\nCIRCLE 50,20 5\nLINE 0,40 100,50\n\n",
                                     ">> click left 20,0\n>> click left 50,25\n>> check 20075\n>> ok\n"
                                     ">> click left 80,0\n>> click left 50,45\n>> check 20075\n>> ok\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_EQ(Coloured(run.dxf, 1), (std::vector<std::string>{"AcDbLine", "AcDbLine", "AcDbArc"}));
  EXPECT_EQ(Coloured(run.dxf, 4), (std::vector<std::string>{"AcDbLine"}));
  EXPECT_EQ(Coloured(run.dxf, 2), (std::vector<std::string>{"AcDbLine"}));
}

}  // namespace
