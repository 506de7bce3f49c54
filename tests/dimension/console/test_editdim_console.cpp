// TVX_EDITDIM typed in a script: joins, splits, inserts and dimension-line moves of chained
// dimensions, the refusals with their messages and a new pick, the mode tiles and the stored mode,
// and U taking a run back.
#include <algorithm>
#include <cmath>

#include "dimlin_support.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

struct EdSeen {
  std::string kind;
  double measurement = 0;
  bool home = false;
  AcGePoint3d x1, x2, dimLine, centre, arc, text;
  AcGePoint3d l1s, l1e, l2s, l2e;  // 2-line angular
  std::string layer;
};

std::vector<EdSeen> ReadAll(const std::string& path) {
  std::vector<EdSeen> out;
  dimtest::ForEachDimension(path, [&](AcDbDimension* d) {
    EdSeen s;
    s.kind = tvx_to_utf8(d->isA()->name());
    s.measurement = d->measurement();
    s.home = d->isUsingDefaultTextPosition();
    s.text = d->textPosition();
    ACHAR* layer = d->layer();
    s.layer = tvx_to_utf8(layer);
    acutDelString(layer);
    if (auto* a = AcDbAlignedDimension::cast(d)) {
      s.x1 = a->xLine1Point();
      s.x2 = a->xLine2Point();
      s.dimLine = a->dimLinePoint();
    } else if (auto* t = AcDb3PointAngularDimension::cast(d)) {
      s.x1 = t->xLine1Point();
      s.x2 = t->xLine2Point();
      s.centre = t->centerPoint();
      s.arc = t->arcPoint();
    } else if (auto* w = AcDb2LineAngularDimension::cast(d)) {
      s.l1s = w->xLine1Start();
      s.l1e = w->xLine1End();
      s.l2s = w->xLine2Start();
      s.l2e = w->xLine2End();
      s.arc = w->arcPoint();
    }
    out.push_back(s);
  });
  // By measurement, so that the checks do not depend on the drawing's order.
  std::sort(out.begin(), out.end(), [](const EdSeen& a, const EdSeen& b) { return a.measurement < b.measurement; });
  return out;
}

struct EdRun {
  edittest::TvxcadRun run;
  std::vector<EdSeen> dims;
};

EdRun RunEditDim(const std::string& name, const std::string& script) {
  EdRun r;
  r.run = edittest::RunTvxcad(name, script);
  EXPECT_EQ(r.run.status, 0) << r.run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(r.run.dxf), "") << name;
  r.dims = ReadAll(r.run.dxf);
  return r;
}

std::string Pt(double x, double y) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.9f,%.9f", x, y);
  return buf;
}
std::string Polar(double r, double deg) {
  return Pt(r * std::cos(deg * kDeg), r * std::sin(deg * kDeg));
}
std::string Click(double x, double y) {
  return ">> click left " + Pt(x, y) + "\n";
}
std::string ClickPolar(double r, double deg) {
  return ">> click left " + Polar(r, deg) + "\n";
}
// A 3-point angular dimension about the origin from one angle to another, its arc at radius r.
std::string Angular(double from, double to, double r) {
  return "DIMANGULAR\n\n0,0\n" + Polar(10, from) + "\n" + Polar(10, to) + "\n" + Polar(r, (from + to) / 2) + "\n";
}
// The command with the mode tile pressed (a tile of the current mode does nothing). The command
// starts from the stored mode, which the tests of this program share: each run first stores the
// one a fresh installation has.
std::string EditDim(int tile) {
  return "(tvx_setcfgcmn \"TvxEditDimMode\" \"0\")\nTVX_EDITDIM\n" + std::string(dimtest::kPanel) + ">> press " +
         std::to_string(4000 + tile) + "\n";
}

// A (0..30), B (30..70) and C (70..100), wide enough for their texts: a short dimension's text and
// dimension line outside it would lie over its neighbour's.
const char* const kChain = "DIMLINEAR 0,0 30,0 15,10\nDIMLINEAR 30,0 70,0 50,10\nDIMLINEAR 70,0 100,0 85,10\n";

void ExpectPoint(const AcGePoint3d& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

void ExpectAngle(const AcGePoint3d& p, double r, double deg) {
  EXPECT_NEAR(p.x, r * std::cos(deg * kDeg), 1e-9);
  EXPECT_NEAR(p.y, r * std::sin(deg * kDeg), 1e-9);
}

TEST(EditDimConsole, JoinWithTheNeighbourBeyondThePickedEnd) {
  struct Case {
    const char* name;
    double pickX;
    double kept;  // measurement of the joined dimension
    double x1, x2;
    double other;  // measurement of the dimension left alone
  } cases[] = {
      {"toward A", 35, 70, 70, 0, 30},
      {"toward C", 65, 70, 30, 100, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EdRun r = RunEditDim("join", std::string(kChain) + EditDim(3) + Click(c.pickX, 10) + ">> esc\n");
    ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
    const EdSeen& joined = r.dims[1];
    EXPECT_NEAR(joined.measurement, c.kept, 1e-9);
    ExpectPoint(joined.x1, c.x1, 0);
    ExpectPoint(joined.x2, c.x2, 0);
    EXPECT_TRUE(joined.home);
    EXPECT_NEAR(r.dims[0].measurement, c.other, 1e-9);
  }
}

TEST(EditDimConsole, JoinAgainAndTheModeIsKept) {
  // The second run starts in the stored join mode; the joined dimension joins once more.
  EdRun r = RunEditDim("joinkept", std::string(kChain) + EditDim(3) + Click(35, 10) + ">> esc\nTVX_EDITDIM\n" +
                                       dimtest::kPanel + Click(65, 10) + ">> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_NEAR(r.dims[0].measurement, 100, 1e-9);
  ExpectPoint(r.dims[0].x1, 0, 0);
  ExpectPoint(r.dims[0].x2, 100, 0);
  size_t second = r.run.transcript.rfind("TVX_EDITDIM");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(r.run.transcript.compare(second, 30, "TVX_EDITDIM\n(結合) 対象となる寸法線を指示: ", 0, 30), 0)
      << r.run.transcript;
}

TEST(EditDimConsole, JoinAtTheOuterEndChangesNothingAndEnds) {
  EdRun r = RunEditDim("joinend", std::string(kChain) + EditDim(3) + Click(1, 10) + "LINE 0,50 10,50\n\n");
  EXPECT_EQ(r.dims.size(), 3u) << r.run.transcript;
  // The command ended: the next line of the script is a new command.
  EXPECT_NE(r.run.transcript.find("コマンド: LINE"), std::string::npos) << r.run.transcript;
}

TEST(EditDimConsole, AnAlignedDimensionBecomesRotatedWithItsProperties) {
  EdRun r = RunEditDim("joinaligned", "LAYER MAKE DIMS\n\nDIMALIGNED 0,0 10,0 5,10\nLAYER SET 0\n\n"
                                      "DIMLINEAR 10,0 25,0 17,10\n" +
                                          EditDim(3) + Click(9, 10) + ">> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].kind, "AcDbRotatedDimension");
  EXPECT_NEAR(r.dims[0].measurement, 25, 1e-9);
  EXPECT_EQ(r.dims[0].layer, "DIMS");
}

TEST(EditDimConsole, RefusalsPickAgain) {
  EdRun r = RunEditDim("refuse", "DIMLINEAR -30,0 -20,0 -25,5\nDIM\nN\n99\nL\n\nEXIT\n"
                                 "DIMLINEAR -60,0 -50,0 -55,5\nDIM\nN\n<> mm\nL\n\nEXIT\n"
                                 "LINE 50,0 50,10\n\nCIRCLE 100,0 10\nDIMRADIUS 110,0 115,5\n" +
                                     EditDim(3) + Click(-22, 5) + Click(50, 5) + Click(-52, 5) + Click(112.2, 4.07) +
                                     ">> esc\n");
  const std::string& t = r.run.transcript;
  EXPECT_NE(t.find("\n この寸法は結合出来ません。(理由：固定値寸法,etc)"), std::string::npos) << t;
  EXPECT_NE(t.find("\n 寸法図形を渡してください"), std::string::npos) << t;
  // A text with "<>" shows the measured value: accepted, but it has no neighbour.
  EXPECT_NE(t.find("\n 接続できる寸法線は見つかりませんでした"), std::string::npos) << t;
  EXPECT_NE(t.find("\n 半径及び直径寸法は結合出来ません"), std::string::npos) << t;
  EXPECT_GE(dimtest::Count(t, "(結合) 対象となる寸法線を指示: "), 5u) << t;
  EXPECT_EQ(r.dims.size(), 3u);
}

TEST(EditDimConsole, SplitAndInsertALinearDimension) {
  struct Case {
    const char* name;
    int tile;
    const char* points;
    std::vector<double> pieces;  // measurements in order
  } cases[] = {
      {"split at 40", 2, "40,0\n", {40, 60}},
      {"insert 30 and 70", 1, "30,0\n70,0\n", {30, 30, 40}},
      {"insert 70 and 30", 1, "70,0\n30,0\n", {30, 30, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EdRun r = RunEditDim("split", "DIMLINEAR 0,0 100,0 50,10\n" + EditDim(c.tile) + Click(50, 10) + c.points + ">> esc\n");
    ASSERT_EQ(r.dims.size(), c.pieces.size()) << r.run.transcript;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_NEAR(r.dims[i].measurement, c.pieces[i], 1e-9);
      EXPECT_TRUE(r.dims[i].home);
      EXPECT_EQ(r.dims[i].kind, "AcDbRotatedDimension");
    }
  }
}

TEST(EditDimConsole, InsertBackwardsKeepsThePickedDimensionAtTheStart) {
  EdRun r = RunEditDim("insertback", "DIMLINEAR 0,0 100,0 50,10\n" + EditDim(1) + Click(50, 10) + "70,0\n30,0\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 3u) << r.run.transcript;
  // Measurements 30 (0..30 and 70..100) and 40 (70..30).
  std::vector<std::pair<double, double>> spans;
  for (const EdSeen& d : r.dims) spans.push_back({d.x1.x, d.x2.x});
  std::sort(spans.begin(), spans.end());
  EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{0, 30}, {70, 30}, {70, 100}}));
}

TEST(EditDimConsole, SplitAnAlignedDimensionLeavesRotatedOnes) {
  EdRun r = RunEditDim("splitaligned", "DIMALIGNED 0,0 30,40 -8,6\n" + EditDim(2) + Click(-4, 3) + "12,16\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
  for (const EdSeen& d : r.dims) EXPECT_EQ(d.kind, "AcDbRotatedDimension");
  EXPECT_NEAR(r.dims[0].measurement, 20, 1e-9);
  EXPECT_NEAR(r.dims[1].measurement, 30, 1e-9);
}

TEST(EditDimConsole, AngularSplitAndJoin) {
  // 0..90 split at the 30 degree ray: arcs at 15 and 60 degrees on the picked radius.
  EdRun split = RunEditDim("angsplit", Angular(0, 90, 20) + EditDim(2) + ClickPolar(20, 45) + Polar(10, 30) + "\n>> esc\n");
  ASSERT_EQ(split.dims.size(), 2u) << split.run.transcript;
  EXPECT_NEAR(split.dims[0].measurement, 30 * kDeg, 1e-9);
  ExpectAngle(split.dims[0].arc, 20, 15);
  EXPECT_NEAR(split.dims[1].measurement, 60 * kDeg, 1e-9);
  ExpectAngle(split.dims[1].arc, 20, 60);

  // 0..30 and 30..70 on one radius, picked near the shared ray: one 0..70 with the first arc point.
  EdRun join = RunEditDim("angjoin", Angular(0, 30, 20) + Angular(30, 70, 20) + Angular(0, 20, 30) + EditDim(3) +
                                         ClickPolar(20, 28) + ">> esc\n");
  ASSERT_EQ(join.dims.size(), 2u) << join.run.transcript;
  EXPECT_NEAR(join.dims[1].measurement, 70 * kDeg, 1e-9);
  ExpectAngle(join.dims[1].arc, 20, 15);
}

TEST(EditDimConsole, TwoLineAngularSplitAndJoin) {
  const std::string lines = "LINE 0,0 10,0\n\nLINE 0,0 0,10\n\nDIMANGULAR 5,0 0,5 " + Polar(20, 45) + "\n";
  EdRun split = RunEditDim("twosplit", lines + EditDim(2) + ClickPolar(20, 45) + Polar(10, 30) + "\n>> esc\n");
  ASSERT_EQ(split.dims.size(), 2u) << split.run.transcript;
  for (const EdSeen& d : split.dims) EXPECT_EQ(d.kind, "AcDb2LineAngularDimension");
  // The new ray is 1 unit long and ends at the picked point.
  const EdSeen& first = split.dims[0];
  EXPECT_NEAR(first.measurement, 30 * kDeg, 1e-9);
  ExpectAngle(first.l2e, 10, 30);
  EXPECT_NEAR(first.l2s.distanceTo(first.l2e), 1.0, 1e-9);
  ExpectAngle(first.arc, 20, 15);
  EXPECT_NEAR(split.dims[1].measurement, 60 * kDeg, 1e-9);

  // The 2-line pieces joined again: one 3-point angular dimension of 90 degrees.
  EdRun join = RunEditDim("twojoin", lines + EditDim(2) + ClickPolar(20, 45) + Polar(10, 30) + "\n" +
                                         ">> press 4003\n" + ClickPolar(20, 25) + ">> esc\n");
  ASSERT_EQ(join.dims.size(), 1u) << join.run.transcript;
  EXPECT_EQ(join.dims[0].kind, "AcDb3PointAngularDimension");
  EXPECT_NEAR(join.dims[0].measurement, 90 * kDeg, 1e-9);
}

TEST(EditDimConsole, MoveTheDimensionLinesOfAChain) {
  EdRun r = RunEditDim("move", std::string(kChain) + "DIMLINEAR 150,0 160,0 155,10\n" + EditDim(4) + Click(15, 10) +
                                   "60,25\n\n" + Click(15, 25) + "15,30\n70,40\n\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 4u) << r.run.transcript;
  int moved = 0;
  for (const EdSeen& d : r.dims) {
    if (d.x1.x >= 150) {
      EXPECT_NEAR(d.dimLine.y, 10, 1e-9);  // not connected
      continue;
    }
    ++moved;
    EXPECT_NEAR(d.dimLine.y, 40, 1e-9);
    EXPECT_NEAR(d.x1.y, 0, 1e-9);
    EXPECT_TRUE(d.home);
  }
  EXPECT_EQ(moved, 3);
  EXPECT_GE(dimtest::Count(r.run.transcript, "(寸法線移動) 対象となる寸法線を指示: "), 3u) << r.run.transcript;
}

TEST(EditDimConsole, AMovedTextKeepsItsOffset) {
  EdRun r = RunEditDim("movetext", "DIMTMOVE\n2\nDIMLINEAR 0,0 10,0 5,10\nDIMLINEAR 10,0 25,0 17,10\nDIMTEDIT\n17,10\n20,14\n" +
                                       EditDim(4) + Click(3, 10) + "3,30\n\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
  EXPECT_NEAR(r.dims[0].dimLine.y, 30, 1e-9);
  EXPECT_TRUE(r.dims[0].home);
  EXPECT_NEAR(r.dims[1].dimLine.y, 30, 1e-9);
  EXPECT_FALSE(r.dims[1].home);
  ExpectPoint(r.dims[1].text, 20, 34);
}

TEST(EditDimConsole, AngularMoveChangesTheRadius) {
  EdRun r = RunEditDim("angmove", Angular(0, 30, 20) + Angular(30, 70, 20) + EditDim(4) + ClickPolar(20, 15) +
                                      Polar(35, 15) + "\n\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
  ExpectAngle(r.dims[0].arc, 35, 15);
  ExpectAngle(r.dims[1].arc, 35, 50);
}

TEST(EditDimConsole, AnOrdinateDimensionIsRefusedInMoveModeAndPickedAgain) {
  EdRun r = RunEditDim("moveord", "DIMORDINATE\n50,0\n50,20\n" + EditDim(4) + Click(50, 10) + ">> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_NE(r.run.transcript.find("\n 座標寸法は寸法移動出来ません"), std::string::npos) << r.run.transcript;
  EXPECT_GE(dimtest::Count(r.run.transcript, "(寸法線移動) 対象となる寸法線を指示: "), 2u) << r.run.transcript;
}

// A stored mode outside the four tiles ends the command before any prompt and is stored again.
TEST(EditDimConsole, AStoredModeOutsideTheTilesEndsAtOnce) {
  EdRun r = RunEditDim("mode5", std::string(kChain) + "(tvx_setcfgcmn \"TvxEditDimMode\" \"5\")\nTVX_EDITDIM\n"
                                    "LINE 0,50 10,50\n\n(tvx_getcfgcmn \"TvxEditDimMode\")\n");
  const std::string& t = r.run.transcript;
  EXPECT_EQ(t.find("対象となる寸法線を指示"), std::string::npos) << t;
  EXPECT_NE(t.find("コマンド: LINE"), std::string::npos) << t;
  EXPECT_NE(t.find("\"5\""), std::string::npos) << t;
  EXPECT_EQ(r.dims.size(), 3u);
}

TEST(EditDimConsole, UTakesTheRunBack) {
  EdRun r = RunEditDim("undo", std::string(kChain) + EditDim(3) + Click(35, 10) + ">> esc\nU\n");
  ASSERT_EQ(r.dims.size(), 3u) << r.run.transcript;
  EXPECT_NEAR(r.dims[0].measurement, 30, 1e-9);
  EXPECT_NEAR(r.dims[2].measurement, 40, 1e-9);
}

TEST(EditDimConsole, EscAtTheSecondInsertPointChangesNothing) {
  EdRun r = RunEditDim("insertesc", "DIMLINEAR 0,0 100,0 50,10\n" + EditDim(1) + Click(50, 10) + "30,0\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_NEAR(r.dims[0].measurement, 100, 1e-9);
}

}  // namespace
