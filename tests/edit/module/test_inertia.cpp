// TVX_INERTIA end to end through tvxcad: bodies extruded or revolved from picked profiles (the report
// "inrt3d.txt" line by line, volumes and weights against their closed forms), holes, the axis as a
// line, a construction line or two points, refused densities and thicknesses, the object scale,
// the settings kept per drawing, the placed report; the drawing afterwards without the regions.
#include <set>

#include <sys/stat.h>

#include "section_run.h"

namespace {

using edittest::AddScaledRectangle;
using edittest::PlacedLineCount;
using edittest::ReadCp932;
using edittest::RunTvxcad;

constexpr double kPi = 3.14159265358979323846;

// A value as the report writes it: scientific with 8 places.
std::string Sci(double v) {
  if (std::fabs(v) < 1e-8) v = 0;
  wchar_t text[64] = L"";
  acdbRToS(v, 1, 8, text);
  return tvx_to_utf8(text);
}

class InertiaCommand : public edittest::SectionCommandTest {
 protected:
  std::string Report() { return ReadCp932(WorkFile("inrt3d.txt")); }
  std::vector<std::string> Measure(const std::string& name, const std::string& script) {
    ClearWork();
    return Run(name, script);
  }
  // The value after "<name> = " in the report.
  std::string Value(const std::string& report, const std::string& name) {
    const size_t at = report.find("\n    " + name + " = ");
    if (at == std::string::npos) return "<none>";
    const size_t from = at + 8 + name.size();
    return report.substr(from, report.find('\n', from) - from);
  }
};

// The rectangle 100 x 50 extruded by the default thickness "1.0", material 硬鋼 (7.86), origin at
// its lower left corner: the whole report.
TEST_F(InertiaCommand, ExtrudedRectangleReport) {
  const std::vector<std::string> drawing = Measure(
      "inertia_rect", "RECTANG 0,0 100,50\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n>> ok\n");
  const double v = 5000, rho = 7.86, k = rho * 1e-12;
  const std::string expected =
      "\n  ***************************慣性モーメント一覧***************************"
      "\n    厚さ = 1.0[mm] \n"
      "\n    密度 = 7.86[g / cm^3] \n"
      "\n    体積[mm^3]\n    V = " + Sci(v) + "\n"
      "\n    重量[Kg]\n    W = " + Sci(v * rho / 1e6) + "\n"
      "\n    周長[mm]\n    実体1 = " + Sci(300) + "\n"
      "\n    重心の座標[mm]\n    Gx = " + Sci(50) + "\n    Gy = " + Sci(25) + "\n    Gz = " + Sci(0.5) + "\n"
      "\n    重心回りの慣性モーメント[Kg・m^2]"
      "\n    Ix = " + Sci(v * (2500 + 1) / 12 * k) + "\n    Iy = " + Sci(v * (10000 + 1) / 12 * k) +
      "\n    Iz = " + Sci(v * (10000 + 2500) / 12 * k) + "\n"
      "\n    重心回りの慣性相乗モーメント[Kg・m^2]"
      "\n    Jxy = " + Sci(0) + "\n    Jxz = " + Sci(0) + "\n    Jyz = " + Sci(0) +
      "\n  ******************************************************************\n";
  EXPECT_EQ(Report(), expected);
  EXPECT_EQ(Sci(v), "5.00000000E+03");
  // The region, its colour and the origin marker are undone with the dialog.
  EXPECT_EQ(drawing, std::vector<std::string>{"AcDbPolyline"}) << run_.transcript;
}

// The report goes to the temporary folder itself, private to the user; a link planted under its
// name there is left as it is and not followed, and no folder is left behind.
TEST_F(InertiaCommand, TheReportIsWrittenOnlyUnderTheUsersOwnName) {
  const std::string script =
      "RECTANG 0,0 100,50\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n>> ok\n";
  Measure("inertia_private", script);
  struct stat st {};
  ASSERT_EQ(lstat(WorkFile("inrt3d.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});

  const std::string victim = tvxtest::SandboxDir() + "/victim3d.txt";
  tvxtest::WriteFile(victim, "keep me");
  ClearWork();
  std::filesystem::create_symlink(victim, WorkFile("inrt3d.txt"));
  run_ = RunTvxcad("inertia_planted", script, {});
  EXPECT_EQ(tvxtest::ReadFile(victim), "keep me");
  ASSERT_EQ(lstat(WorkFile("inrt3d.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(run_.transcript.find("\\inrt3d.txt]は使えません."), std::string::npos) << run_.transcript;
  ClearWork();
}

TEST_F(InertiaCommand, VolumesOfTheBodies) {
  struct Case {
    const char* name;
    std::string script;
    double v;                       // mm³; W follows with 7.86
    std::vector<std::string> more;  // further report lines
  };
  const double torus = 2 * kPi * 50 * kPi * 100;
  const std::string torusSetup = "CIRCLE 50,0 10\nLINE 0,-20 0,20\n\nTVX_INERTIA\n0,0\n>> click left 50,0\n>> move 50,0\n\n";
  const Case cases[] = {
      {"a circle extruded by 5",
       "CIRCLE 0,0 10\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 0,5\n>> move 0,5\n\n>> focus 1074\n"
       ">> set 1074 5\n>> focus 1075\n>> ok\n",
       kPi * 100 * 5, {"\n    厚さ = 5[mm] \n", "\n    実体1 = " + Sci(20 * kPi)}},
      {"a torus by 360° about a line", torusSetup + ">> click left 0,15\n>> ok\n", torus,
       {"\n    回転量360°\n", "\n    Gx = " + Sci(0) + "\n    Gy = " + Sci(0) + "\n    Gz = " + Sci(0) + "\n"}},
      {"the torus by 180°", torusSetup + ">> click left 0,15\n>> select 1071 0\n>> ok\n", torus / 2,
       {"\n    回転量180°\n"}},
      {"a rectangle on the axis makes a cylinder",
       "RECTANG 0,0 10,20\nLINE 0,-10 0,30\n\nTVX_INERTIA\n0,0\n>> click left 5,10\n>> move 5,10\n\n>> click left 0,25\n>> ok\n",
       kPi * 100 * 20, {"\n    Gy = " + Sci(10)}},
      {"half of that cylinder",
       "RECTANG 0,0 10,20\nLINE 0,-10 0,30\n\nTVX_INERTIA\n0,0\n>> click left 5,10\n>> move 5,10\n\n>> click left 0,25\n"
       ">> select 1071 0\n>> ok\n",
       kPi * 100 * 20 / 2, {}},
      {"the axis as a construction line",
       "CIRCLE 50,0 10\nXLINE V 0,0\n\nTVX_INERTIA\n0,0\n>> click left 50,0\n>> move 50,0\n\n>> click left 0,30\n>> ok\n",
       torus, {}},
      {"the axis by two points",
       "CIRCLE 50,0 10\nTVX_INERTIA\n0,0\n>> click left 50,0\n>> move 50,0\n\n0,0\n0,10\n>> ok\n", torus, {}},
      {"the profile picked by its first line and joined by REGION",
       "LINE 0,0 100,0 100,50 0,50 C\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,0\nALL\n\n\n>> ok\n", 5000,
       {"\n    実体1 = " + Sci(300) + "\n"}},
      {"a hole (the circle picked) is taken away and listed apart",
       "RECTANG 0,0 100,50\nCIRCLE 50,25 10\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 20,25\n>> move 20,25\n>> press 4003\n"
       ">> click left 60,25\n\n>> ok\n",
       5000 - kPi * 100,
       {"\n    周長[mm]\n    実体1 = " + Sci(300) + "\n    中抜1 = " + Sci(20 * kPi) + "\n",
        "\n    Gx = " + Sci(50) + "\n    Gy = " + Sci(25) + "\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> drawing = Measure("inertia_volume", c.script);
    const std::string report = Report();
    EXPECT_EQ(Value(report, "V"), Sci(c.v)) << report << run_.transcript;
    EXPECT_EQ(Value(report, "W"), Sci(c.v * 7.86 / 1e6)) << report;
    for (const std::string& line : c.more) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    for (const std::string& e : drawing) EXPECT_NE(e, "AcDbRegion");
  }
}

// A run cut short leaves the drawing as it was and writes no report: Esc at the axis, the dialog
// cancelled, picking ended before any solid; a body that cannot be made (the axis through the
// profile) is reported by the dialog.
TEST_F(InertiaCommand, RunsCutShort) {
  struct Case {
    const char* name;
    std::string script;
    const char* message;  // "" for none
    bool report;
  };
  const std::string rect = "RECTANG 0,0 100,50\nLINE 200,-10 200,60\n\nTVX_INERTIA\n0,0\n";
  const Case cases[] = {
      {"Esc at the axis", rect + ">> click left 20,25\n>> move 20,25\n\n>> esc\n", "", false},
      {"the dialog cancelled", rect + ">> click left 20,25\n>> move 20,25\n\n>> click left 200,55\n>> cancel\n", "", false},
      {"no solid picked", rect + "\n", "", false},
      {"the axis through the profile",
       "RECTANG 0,0 100,50\nLINE 200,-10 200,60\n\nTVX_INERTIA\n0,0\n>> click left 20,25\n>> move 20,25\n\n"
       "50,-20\n50,70\n>> ok\n",
       "慣性モーメントデータの取得が出来ませんでした.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWork();
    const std::vector<std::string> drawing = Measure("inertia_short", c.script);
    EXPECT_EQ(drawing, (std::vector<std::string>{"AcDbPolyline", "LINE 200,-10 200,60"})) << run_.transcript;
    EXPECT_EQ(std::filesystem::exists(WorkFile("inrt3d.txt")), c.report);
    if (*c.message)
      EXPECT_NE(run_.transcript.find(std::string(c.message) + " -> OK"), std::string::npos) << run_.transcript;
  }
}

// Densities and thicknesses that cannot be computed with are refused and the previous text stays;
// a material picked from the list brings its density.
TEST_F(InertiaCommand, RefusedEntriesAndMaterial) {
  const std::string start = "RECTANG 0,0 100,50\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n";
  struct Case {
    const char* name;
    std::string dialog;
    const char* message;  // "" for none
    const char* density;
    double v;
  };
  const Case cases[] = {
      {"letters as density", ">> focus 1075\n>> set 1075 abc\n>> focus 1040\n>> ok\n",
       "密度の値は計算できる値を入力してください。", "7.86", 5000},
      {"a negative density", ">> focus 1075\n>> set 1075 -1\n>> focus 1040\n>> ok\n",
       "密度の値は計算できる値を入力してください。", "7.86", 5000},
      {"letters as thickness", ">> focus 1074\n>> set 1074 abc\n>> focus 1075\n>> ok\n",
       "厚みの値は計算できる値を入力してください。", "7.86", 5000},
      {"a density typed in", ">> focus 1075\n>> set 1075 2.5\n>> focus 1040\n>> ok\n", "", "2.5", 5000},
      {"another material", ">> select 1076 5\n>> ok\n", "", "2.7", 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Measure("inertia_refused", start + c.dialog);
    const std::string report = Report();
    EXPECT_NE(report.find(std::string("\n    密度 = ") + c.density + "[g / cm^3] \n"), std::string::npos) << report;
    EXPECT_EQ(Value(report, "V"), Sci(c.v));
    EXPECT_EQ(Value(report, "W"), Sci(c.v * std::atof(c.density) / 1e6));
    if (*c.message)
      EXPECT_NE(run_.transcript.find(std::string(c.message) + " -> OK"), std::string::npos) << run_.transcript;
  }
}

// The drawing's settings come back in its next run: mode, thickness and density; another drawing
// has its own; a cancelled dialog keeps nothing and leaves the drawing as it was.
TEST_F(InertiaCommand, SettingsKeptPerDrawing) {
  Measure("inertia_again", "RECTANG 0,0 100,50\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n"
                           ">> focus 1074\n>> set 1074 2\n>> focus 1075\n>> set 1075 1.5\n>> focus 1040\n>> ok\n"
                           "TVX_INERTIA\n0,0\n>> click left 50,25\n>> move 50,25\n\n>> ok\n");
  std::string report = Report();
  EXPECT_NE(report.find("\n    厚さ = 2[mm] \n"), std::string::npos) << report;
  EXPECT_NE(report.find("\n    密度 = 1.5[g / cm^3] \n"), std::string::npos) << report;
  EXPECT_EQ(Value(report, "V"), Sci(10000));

  // Another drawing starts from the defaults.
  Measure("inertia_other", "RECTANG 0,0 100,50\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n"
                           ">> focus 1074\n>> set 1074 2\n>> focus 1040\n>> ok\n"
                           "NEW\n.\nRECTANG 0,0 100,50\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n"
                           ">> move 50,25\n\n>> ok\n");
  report = Report();
  EXPECT_NE(report.find("\n    厚さ = 1.0[mm] \n"), std::string::npos) << report << run_.transcript;
  EXPECT_EQ(Value(report, "V"), Sci(5000));

  const std::vector<std::string> drawing =
      Measure("inertia_cancel", "RECTANG 0,0 100,50\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n"
                                ">> focus 1074\n>> set 1074 2\n>> focus 1075\n>> cancel\n"
                                "TVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n>> ok\n");
  EXPECT_EQ(Value(Report(), "V"), Sci(5000));
  EXPECT_EQ(drawing, std::vector<std::string>{"AcDbPolyline"}) << run_.transcript;
}

// Profiles drawn at the object scale 2:1 (s = 2): lengths halved, the volume over 8, the moments over
// 32; a profile of another scale in the same selection is refused.
TEST_F(InertiaCommand, ObjectScale) {
  AddScaledRectangle(0, 0, 100, 50, L"2:1");
  AcDbDatabase* db = acDocManager->curDocument()->database();
  const std::string path = tvxtest::SandboxDir() + "/inertia_scaled_in.dxf";
  ASSERT_EQ(db->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);

  ClearWork();
  run_ = RunTvxcad("inertia_scaled", "TVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n>> ok\n", {path});
  EXPECT_EQ(run_.status, 0) << run_.transcript;
  std::string report = Report();
  const double v = 5000, k = 7.86e-12;
  EXPECT_EQ(Value(report, "V"), Sci(v / 8)) << report << run_.transcript;
  EXPECT_EQ(Value(report, "実体1"), Sci(150));
  EXPECT_EQ(Value(report, "Gx"), Sci(25));
  EXPECT_EQ(Value(report, "Ix"), Sci(v * 2501 / 12 / 32 * k));

  // A line of the drawing's scale touching the profile is caught by the boundary's polygon.
  ClearWork();
  run_ = RunTvxcad("inertia_mixed",
                   "LINE 100,25 150,25\n\nTVX_INERTIA\n>> press 4002\n0,0\n>> click left 50,25\n>> move 50,25\n\n", {path});
  EXPECT_EQ(run_.status, 0) << run_.transcript;
  EXPECT_NE(run_.transcript.find("選択図形内に複数の図形尺度が存在します. -> OK"), std::string::npos) << run_.transcript;
  EXPECT_FALSE(std::filesystem::exists(WorkFile("inrt3d.txt")));
}

// The heights of the saved drawing's texts.
std::set<double> TextHeights(const std::string& path) {
  std::set<double> heights;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return heights;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return heights;
  for (const AcDbObjectId& id : ms->tvxEntities()) {
    AcDbText* t = nullptr;
    if (acdbOpenObject(t, id, AcDb::kForRead) != Acad::eOk) continue;
    heights.insert(t->height());
    t->close();
  }
  ms->close();
  return heights;
}

// The report placed as TEXT lines after the dialog, at the text height picked by reference while
// the origin was asked; a following U takes them back.
TEST_F(InertiaCommand, PlacedReport) {
  const std::string script = "RECTANG 0,0 100,50\nTVX_INERTIA\n>> press 4002\n>> press 4004\n>> press 4008\n300,0\n300,5\n"
                             "0,0\n>> click left 50,25\n>> move 50,25\n\n>> ok\n200,0\n";
  std::vector<std::string> drawing = Measure("inertia_place", script);
  size_t texts = 0;
  for (const std::string& e : drawing) texts += e == "AcDbText";
  const size_t lines = PlacedLineCount(Report());
  EXPECT_GT(lines, 20u);
  EXPECT_EQ(texts, lines) << run_.transcript;
  EXPECT_EQ(TextHeights(run_.dxf), std::set<double>{5.0});

  drawing = Run("inertia_place_undo", script + "U\n");
  EXPECT_EQ(drawing, std::vector<std::string>{"AcDbPolyline"}) << run_.transcript;
}

}  // namespace
