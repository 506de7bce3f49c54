// TVX_MASPROP end to end through tvxcad: the measurement of a 100 x 50 rectangle (report and result
// file line by line), a hole, a moved measuring point, millimetres, the material table, the placed
// report and the detection of gaps; the drawing afterwards without the temporary geometry.
#include <sys/stat.h>

#include "section_run.h"

namespace {

using edittest::PlacedLineCount;
using edittest::ReadCp932;
using edittest::ReadDrawing;
using edittest::RunTvxcad;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class MasPropCommand : public edittest::SectionCommandTest {
 protected:
  void SetUp() override {
    edittest::SectionCommandTest::SetUp();
    ClearWork();
  }
  std::string Report() { return ReadCp932(WorkFile("inrt.txt")); }
  std::string Materials() { return ReadCp932(support_ + "/cfg/TX_STMAT.DAT"); }

  // The point objects of a saved drawing with their colours.
  static std::vector<std::pair<AcGePoint3d, int>> Points(const std::string& path) {
    std::vector<std::pair<AcGePoint3d, int>> points;
    AcDbDatabase db(false, true);
    if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return points;
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return points;
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (AcDbPoint* p = AcDbPoint::cast(e)) points.push_back({p->position(), p->colorIndex()});
      e->close();
    }
    delete it;
    ms->close();
    return points;
  }
};

// The rectangle, the origin at its lower left corner, the inside picked, picking ended.
constexpr const char* kMeasure =
    "RECTANG 0,0 100,50\n"
    "TVX_MASPROP\n"
    "0,0\n"
    ">> click left 50,25\n>> move 50,25\n"
    "\n";

TEST_F(MasPropCommand, RectangleReportAndResultFile) {
  const std::vector<std::string> drawing = Run("masprop_rect", std::string(kMeasure) + ">> ok\n");
  const std::string report = Report();
  const char* const lines[] = {
      "\n    図心の座標[cm]                       断面積[cmの2乗]\n",
      "\n    (Gx,Gy) = (5.000000,2.500000)        S = 50.000000\n",
      "\n    W = 39.300000( 硬鋼 , 7.86 )\n",
      "\n    周長[cm]\n    実体1 = 30.000000\n",
      "\n    面積[cmの2乗]\n    実体1 = 50.000000\n",
      "\n    単位長さ[1M]あたりの表面積[cmの2乗]\n    実体1 = 3000.000000\n",
      "\n    (Cx,Cy) = (5.000000,2.500000)        Dia = 11.180340\n",
      "\n    (Px,Py) = (5.000000,2.500000)\n",
      "\n    Ix = 104.166667                      I1 = 416.666667\n",
      "\n    Iy = 416.666667                      I2 = 104.166667\n",
      "\n    Jxy= 0.000000\n",
      "\n    ＋ex_1 = ＋2.500000                  ＋e1_1 = ＋5.000000\n",
      "\n    ＋ey_1 = ＋5.000000                  ＋e2_1 = ＋2.500000\n",
      "\n    Zx_1[= Ix／ex_1] = 41.666667         Z1_1[I1／e1_1] = 83.333333\n",
      "\n    Zy_1[= Iy／ey_1] = 83.333333         Z2_1[I2／e2_1] = 41.666667\n",
      "\n    Kx = 1.443376                        K1 = 2.886751\n",
      "\n    Ky = 2.886751                        K2 = 1.443376\n",
      "\n    θn = 90.000000\n  ******************************************************************\n",
  };
  for (const char* line : lines) EXPECT_NE(report.find(line), std::string::npos) << line << "\n---\n" << report;
  EXPECT_EQ(report.rfind("\n  ***************************断面性能一覧***************************", 0), 0u) << report;

  const std::string result = ReadCp932(WorkFile("result.dat"));
  EXPECT_EQ(result.rfind("面積 S\n50.000000\n図心のX座標\n5.000000\n図心のY座標\n2.500000\n", 0), 0u) << result;
  EXPECT_NE(result.find("慣性主軸の向き\n90.000000\n"), std::string::npos) << result;

  // The first run wrote the material table; the boundary, the origin marker and the moved UCS are
  // gone again.
  EXPECT_EQ(Materials().rfind("0\n硬鋼 7.86\n軟鋼 7.86\n", 0), 0u) << Materials();
  EXPECT_EQ(Count(Materials(), "\n"), 12u);
  EXPECT_EQ(drawing, std::vector<std::string>{"AcDbPolyline"}) << run_.transcript;
  EXPECT_NE(run_.transcript.find("計算中!"), std::string::npos);
}

// The work files keep their names in the temporary folder itself, which other users can write to:
// a name is used only while it is the user's own private file; a link, another user's file or one
// that others may write is left as it is, said, and neither followed nor read. No folder is left.
TEST_F(MasPropCommand, WorkFilesInTheTemporaryFolderAreCreatedSafely) {
  std::filesystem::create_directories(temp_);
  const std::string victim = tvxtest::SandboxDir() + "/victim.txt";
  const char* const names[] = {"inrt.txt", "inrt.dat", "inrt.ret", "result.dat"};
  enum Planted { kLink, kWritableByOthers, kOtherUsers, kOwnPrivate };
  const struct {
    const char* name;
    Planted planted;
  } cases[] = {
      {"links", kLink},
      {"writable by others", kWritableByOthers},
      {"another user's", kOtherUsers},
      {"own from an earlier run", kOwnPrivate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWork();
    tvxtest::WriteFile(victim, "keep me");
    bool planted = true;
    for (const char* name : names) {
      const std::string path = WorkFile(name);
      if (c.planted == kLink) {
        std::filesystem::create_symlink(victim, path);
        continue;
      }
      tvxtest::WriteFile(path, "old");
      chmod(path.c_str(), c.planted == kWritableByOthers ? 0666 : 0600);
      if (c.planted == kOtherUsers) planted = planted && chown(path.c_str(), 65534, 65534) == 0;
    }
    if (!planted) continue;  // not run with the rights to give a file away
    Run(std::string("masprop_planted_") + std::to_string(c.planted), std::string(kMeasure) + ">> ok\n");
    EXPECT_EQ(tvxtest::ReadFile(victim), "keep me");
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
    for (const char* name : names) {
      SCOPED_TRACE(name);
      struct stat st {};
      ASSERT_EQ(lstat(WorkFile(name).c_str(), &st), 0);
      if (c.planted == kOwnPrivate) {
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NE(tvxtest::ReadFile(WorkFile(name)), "old");
      } else {
        EXPECT_EQ(S_ISLNK(st.st_mode), c.planted == kLink);
        if (c.planted != kLink) EXPECT_EQ(tvxtest::ReadFile(WorkFile(name)), "old");
      }
    }
    if (c.planted == kOwnPrivate) {
      EXPECT_NE(Report().find("S = 50.000000"), std::string::npos) << Report();
    } else {
      EXPECT_NE(run_.transcript.find("\\inrt.dat]は使えません."), std::string::npos) << run_.transcript;
    }
  }
  ClearWork();
}

// Fresh work files are private to the user, and a run leaves no folder of its own behind.
TEST_F(MasPropCommand, FreshWorkFilesArePrivate) {
  Run("masprop_fresh", std::string(kMeasure) + ">> ok\n");
  EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
  for (const char* name : {"inrt.txt", "inrt.dat", "inrt.ret", "result.dat"}) {
    struct stat st {};
    ASSERT_EQ(lstat(WorkFile(name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

TEST_F(MasPropCommand, VariantsOfTheMeasurement) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> expected;  // report lines
  };
  const Case cases[] = {
      {"a circular hole is subtracted and listed apart",
       "CIRCLE 50,25 10\nRECTANG 0,0 100,50\nTVX_MASPROP\n0,0\n>> click left 20,25\n>> move 20,25\nA\n"
       ">> click left 60,25\n>> move 60,25\n\n>> ok\n",
       {"S = 46.858407\n", "\n    周長[cm]\n    実体1 = 30.000000\n    中抜1 = 6.283185\n",
        "\n    面積[cmの2乗]\n    実体1 = 50.000000\n    中抜1 = 3.141593\n"}},
      {"a measuring point at the corner moves the moments, not the area",
       std::string(kMeasure) + ">> press 1060\n0,0\n>> ok\n",
       {"S = 50.000000\n", "\n    (Px,Py) = (0.000000,0.000000)\n", "\n    Ix = 416.666667 ",
        "\n    Iy = 1666.666667 ", "\n    Jxy= 625.000000"}},
      {"millimetres: areas in mm², moments in mm⁴, the weight unchanged",
       std::string(kMeasure) + ">> press 1063\n>> ok\n",
       {"\n    図心の座標[mm]                       断面積[mmの2乗]\n", "S = 5000.000000\n",
        "\n    Ix = 1041666.670000", "W = 39.300000( 硬鋼 , 7.86 )"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("masprop_variant", c.script);
    const std::string report = Report();
    for (const std::string& line : c.expected) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }
}

// A material table whose index is out of range starts with its first entry; registering an existing
// name replaces its density in place and OK writes the table with the selection.
TEST_F(MasPropCommand, MaterialTable) {
  tvxtest::WriteFile(support_ + "/cfg/TX_STMAT.DAT", "99\nA 1.0\nB 2.0\nC 3.0\n");
  Run("masprop_material", std::string(kMeasure) + ">> ok\n");
  EXPECT_NE(Report().find("W = 5.000000( A , 1.0 )"), std::string::npos) << Report();

  Run("masprop_register", "TVX_MASPROP\nR\n>> select 1040 1\n>> set 1021 2.5\n>> press 1060\n"
                          ">> set 1020 D\n>> set 1021 4.0\n>> press 1060\n>> select 1040 1\n>> ok\n>> esc\n");
  EXPECT_EQ(Materials(), "1\nA 1.0\nB 2.5\nC 3.0\nD 4.0\n");

  // Deleting the last line selects the line before it; an empty list cannot be confirmed.
  Run("masprop_delete", "TVX_MASPROP\nR\n>> select 1040 3\n>> press 1061\n>> ok\n>> esc\n");
  EXPECT_EQ(Materials(), "2\nA 1.0\nB 2.5\nC 3.0\n");
  Run("masprop_delete_all", "TVX_MASPROP\nR\n>> press 1061\n>> press 1061\n>> press 1061\n>> ok\n>> cancel\n>> esc\n");
  EXPECT_NE(run_.transcript.find(": 材質を指定してください -> OK"), std::string::npos) << run_.transcript;
  EXPECT_EQ(Materials(), "2\nA 1.0\nB 2.5\nC 3.0\n");

  // Densities no weight can be computed with are refused as missing ones are, when registered and
  // when confirmed; the table stays as it was.
  for (const char* bad : {"nan", "inf", "1e308", "abc", "-2", "0"}) {
    Run("masprop_bad_density", std::string("TVX_MASPROP\nR\n>> set 1020 E\n>> set 1021 ") + bad +
                                   "\n>> press 1060\n>> select 1040 0\n>> set 1021 " + bad + "\n>> ok\n>> cancel\n>> esc\n");
    EXPECT_NE(run_.transcript.find(": 材質または比重が入力されていません -> OK"), std::string::npos) << bad << run_.transcript;
    EXPECT_NE(run_.transcript.find(": 材質または比重が設定されていません -> OK"), std::string::npos) << bad << run_.transcript;
    EXPECT_EQ(Materials(), "2\nA 1.0\nB 2.5\nC 3.0\n") << bad;
  }
}

// A stored density no weight can be computed with is refused when the command starts, without the
// material dialog: the weight is that of a material that can weigh, never 0.
TEST_F(MasPropCommand, StoredDensityThatCannotWeighIsRefused) {
  for (const char* bad : {"abc", "nan", "1e308"}) {
    tvxtest::WriteFile(support_ + "/cfg/TX_STMAT.DAT", std::string("1\nA 1.0\nB ") + bad + "\n");
    Run("masprop_stored_bad_density", std::string(kMeasure) + ">> ok\n");
    EXPECT_NE(run_.transcript.find("材質または比重が設定されていません"), std::string::npos) << bad << run_.transcript;
    EXPECT_NE(Report().find("W = 5.000000( A , 1.0 )"), std::string::npos) << bad << Report();
  }
}

// The placed report: one TEXT per non-empty line of the report; a following U takes the texts back
// together with the final marker.
TEST_F(MasPropCommand, PlacedReportAndMarker) {
  const std::string script = "RECTANG 0,0 100,50\nTVX_MASPROP\n>> press 4006\n0,0\n>> click left 50,25\n"
                             ">> move 50,25\n\n>> check 1000 1\n>> ok\n200,0\n";
  std::vector<std::string> drawing = Run("masprop_place", script);
  size_t texts = 0;
  for (const std::string& e : drawing) texts += e == "AcDbText";
  const size_t lines = PlacedLineCount(Report());
  EXPECT_GT(lines, 30u);
  EXPECT_EQ(texts, lines) << run_.transcript;
  EXPECT_EQ(Points(run_.dxf).size(), 1u);

  drawing = Run("masprop_place_undo", script + "U\n");
  EXPECT_EQ(drawing, std::vector<std::string>{"AcDbPolyline"}) << run_.transcript;
  EXPECT_TRUE(Points(run_.dxf).empty());
}

TEST_F(MasPropCommand, GapDetection) {
  struct Case {
    const char* name;
    const char* second;  // the second line
    const char* alert;
    size_t points;
  };
  const Case cases[] = {
      {"ends 0.005 apart", "LINE 10.005,0 20,0\n\n", "1 個の不連続な点を検出しました。", 1},
      {"ends that coincide", "LINE 10,0 20,5\n\n", "不連続な点は見つかりませんでした。", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("masprop_gaps", std::string("LINE 0,0 10,0\n\n") + c.second + "TVX_MASPROP\n>> press 4002\nALL\n\n");
    EXPECT_NE(run_.transcript.find(std::string(c.alert) + " -> OK"), std::string::npos) << run_.transcript;
    const std::vector<std::pair<AcGePoint3d, int>> points = Points(run_.dxf);
    ASSERT_EQ(points.size(), c.points);
    for (const auto& p : points) {
      EXPECT_NEAR(p.first.x, 10, 1e-9);
      EXPECT_EQ(p.second, 1);
    }
  }
}

// Z during the detection selection opens the limit dialog, which stores the larger value as the
// upper limit whichever edit it was typed in; the selection is asked again and finds the gap.
TEST_F(MasPropCommand, LimitDialogSwapsTheLimits) {
  Run("masprop_limits", "LINE 0,0 10,0\n\nLINE 10.005,0 20,0\n\nTVX_MASPROP\nC\n>> key press z\n"
                        ">> set 1020 1.0e-8\n>> set 1021 1.0e-2\n>> ok\nALL\n\n");
  EXPECT_EQ(Count(run_.transcript, "ｵﾌﾞｼﾞｪｸﾄを選択(Z=精度の設定) : "), 2u) << run_.transcript;
  EXPECT_NE(run_.transcript.find("1 個の不連続な点を検出しました。 -> OK"), std::string::npos) << run_.transcript;
}

}  // namespace
