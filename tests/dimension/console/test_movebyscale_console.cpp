// TVX_MOVEBYSCALE typed in a script: objects moved between the scale areas of a drawing (lightweight
// polylines with the scale area record) and scaled by the ratio of the target's scale to the base's.
#include "dimlin_support.h"

namespace {

// Areas: (0,0)-(50,50) at 1/2 (record 2, 1), (100,0)-(150,50) at 1/4 (record 1, 4) and
// (40,0)-(60,50) at 1/5, overlapping the first; the last entity is the line (10,10)-(20,10).
std::vector<std::string> Areas() {
  // Handed to the run as an extra argument, so the script works on this drawing.
  return {tvxtest::SourceDir() + "/tests/dimension/console/fixtures/scale_areas.dxf"};
}

// Each line found overwrites the one before, so the last in the walk wins; without any line the
// points stay as they were.
bool LastLine(const std::string& path, AcGePoint3d& start, AcGePoint3d& end) {
  bool found = false;
  tvxtest::ForEachEntity(path, [&](AcDbEntity* e) {
    if (auto* l = AcDbLine::cast(e)) {
      start = l->startPoint();
      end = l->endPoint();
      found = true;
    }
  });
  return found;
}

TEST(MoveByScaleConsole, ScaledByTheRatioOfTheAreas) {
  // A point p ends at target + (p - base) * ratio, and a place outside the areas counts as scale
  // 1. From 1/2 to no area the ratio is 2, so the length 10 becomes 20; from 1/2 to 1/4 it is 0.5,
  // and the end lands at 110 + 10 * 0.5 = 115. With the base at 45,10 the start goes to 200 - 35 *
  // 2 = 130.
  struct Case {
    const char* name;
    const char* base;
    const char* target;
    const char* baseScale;
    double sx, ex, y;  // the line afterwards
  } cases[] = {
      {"into no area", "10,10", "200,200", "sclRet=0.500000", 200, 220, 200},
      {"into the area of record (1, 4)", "10,10", "110,10", "sclRet=0.500000", 110, 115, 10},
      {"overlapping areas: the first read", "45,10", "200,200", "sclRet=0.500000", 130, 150, 200},
      {"a base on the border", "0,10", "200,200", "sclRet=0.500000", 220, 240, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // L picks the last entity, which is why the fixture must end with the line.
    edittest::TvxcadRun run = edittest::RunTvxcad(
        "mvbscl", std::string("TVX_MOVEBYSCALE\nL\n\n") + c.base + "\n" + c.target + "\n", Areas());
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    EXPECT_NE(run.transcript.find(c.baseScale), std::string::npos) << run.transcript;
    AcGePoint3d s, e;
    ASSERT_TRUE(LastLine(run.dxf, s, e));
    EXPECT_NEAR(s.x, c.sx, 1e-9) << run.transcript;
    EXPECT_NEAR(e.x, c.ex, 1e-9);
    EXPECT_NEAR(s.y, c.y, 1e-9);
    EXPECT_NEAR(e.y, c.y, 1e-9);
  }
}

TEST(MoveByScaleConsole, WithoutAreasAPlainMoveAndOneUTakesItBack) {
  // The triangle has no scale record but must be there, since a drawing without polylines is
  // refused. The ratio stays 1 and the line shifts by 20,20.
  const std::string draw = "PLINE\n0,-50\n10,-50\n10,-40\nC\nLINE 10,10 20,10\n\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("mvbplain", draw + "TVX_MOVEBYSCALE\nL\n\n10,10\n30,30\n");
  AcGePoint3d s, e;
  ASSERT_TRUE(LastLine(run.dxf, s, e)) << run.transcript;
  EXPECT_NEAR(s.x, 30, 1e-9) << run.transcript;
  EXPECT_NEAR(e.x, 40, 1e-9);
  EXPECT_NEAR(s.y, 30, 1e-9);
  // A single U must restore the start to 10.
  edittest::TvxcadRun undone = edittest::RunTvxcad("mvbundo", draw + "TVX_MOVEBYSCALE\nL\n\n10,10\n30,30\nU\n");
  ASSERT_TRUE(LastLine(undone.dxf, s, e)) << undone.transcript;
  EXPECT_NEAR(s.x, 10, 1e-9) << undone.transcript;
}

TEST(MoveByScaleConsole, NoPolylineNoMove) {
  // No selection is typed, as the command is expected to stop before asking for one.
  edittest::TvxcadRun run = edittest::RunTvxcad("mvbnone", "LINE 10,10 20,10\n\nTVX_MOVEBYSCALE\nLINE 0,0 5,5\n\n");
  EXPECT_NE(run.transcript.find("\nTvxACM_Scale Error: ACM異尺ﾃﾞｰﾀの読込みに失敗しました."), std::string::npos)
      << run.transcript;
}

}  // namespace
