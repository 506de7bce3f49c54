// The figure definition through PELMAR's "1. 図形定義" in tvxcad.
#include "tvxcad_run.h"

namespace {

// A rectangle (its bottom line in colour 1), a circle, a text and a horizontal dimension; the
// variables the definition sets for its time get values of their own first.
const char kFigure[] =
    "(setvar \"DIMZIN\" 1)\n(setvar \"PDMODE\" 3)\n(setvar \"PDSIZE\" 1.5)\n"
    "(setvar \"CECOLOR\" \"1\")\nLINE 10,10 50,10 \n(setvar \"CECOLOR\" \"BYLAYER\")\n"
    "LINE 50,10 50,30 10,30 10,10 \nCIRCLE 30,20 5\nTEXT 15,35 2.5 0 部品A\nDIMLINEAR 10,10 50,10 30,0\n";
const char kVariables[] =
    "(princ (strcat \"VARS \" (itoa (getvar \"DIMZIN\")) \" \" (itoa (getvar \"PDMODE\")) \" \" "
    "(rtos (getvar \"PDSIZE\") 2 2)))\n";

// The saved drawing as "KIND colour [saved colour]" lines.
constexpr char kEntities[] = R"PY(
import sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for e in doc.modelspace():
    line = "%s %d" % (e.dxftype(), e.dxf.color)
    if e.has_xdata("Auto_Tolvex_PELMAR_Ver2"):
        line += " " + ",".join(str(t.value) for t in e.get_xdata("Auto_Tolvex_PELMAR_Ver2"))
    print(line)
)PY";

std::string Escaped(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

TEST(DefinitionConsole, BatchDefinitionWritesTheFileTheInterpreterDrawsAgain) {
  std::string file = tvxtest::SandboxDir() + "/figure.pdf";
  std::string script = std::string(kFigure) +
                       "PELMAR\n>> press 1021\nALL\n\n10,10\n"
                       // Information on a circle not yet defined, then Enter.
                       ">> press 1028\n30,25\n\n"
                       ">> press 1025\nALL\n\n0,0\n"
                       // Information on a straight the derivation defined.
                       ">> press 1028\n50,20\n"
                       ">> press 1029\n>> msgbox yes\n>> file " +
                       file + "\n>> press 2\n" + kVariables;
  edittest::TvxcadRun run = edittest::RunTvxcad("define", script, {}, 120);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  EXPECT_NE(t.find("指示した円(円弧)は定義されていません. -> OK"), std::string::npos) << t;
  EXPECT_NE(t.find("S00002 = SPP(P2, P3) -> OK"), std::string::npos) << t;
  EXPECT_NE(t.find("\n定義は完全です。"), std::string::npos) << t;
  EXPECT_NE(t.find("\n正常に図形定義を終了しました。"), std::string::npos) << t;
  EXPECT_NE(t.find("VARS 1 3 1.50"), std::string::npos) << t;
  // Echoed on the text screen as written.
  EXPECT_NE(t.find("$ATR\nHOR(P1, P2,-10.000000, \"\", \"0\")\n"), std::string::npos) << t;

  std::string expected = tvxtest::ReadFile(tvxtest::SourceDir() + "/tests/PELMAR2/authoring/fixtures/figure.pdf");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(tvxtest::ReadFile(file), expected);

  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("define", kEntities, run.dxf, report), 0) << report;
  // The figure keeps its colours and carries the saved ones; no marker is left.
  EXPECT_EQ(report,
            "LINE 1 1\nLINE 256 256\nLINE 256 256\nLINE 256 256\nCIRCLE 256 256\nTEXT 256\nDIMENSION 256 <>\n");

  edittest::TvxcadRun placed = edittest::RunTvxcad(
      "place", "(LOAD_PDF \"0\" \"" + Escaped(tvx_to_utf8(tvx_to_windows(file))) + "\" \"0\")\n\n\n\n100,100\n>> esc\n",
      {}, 120);
  ASSERT_EQ(placed.status, 0) << placed.transcript;
  ASSERT_EQ(tvxtest::RunEzdxf("place", kEntities, placed.dxf, report), 0) << report;
  EXPECT_EQ(report, "LINE 1\nLINE 256\nLINE 256\nLINE 256\nCIRCLE 256\nDIMENSION 256\nTEXT 256\n");
}

TEST(DefinitionConsole, ExitsRestoreTheDrawingAndTheVariables) {
  struct Case {
    const char* name;
    const char* steps;
    std::vector<const char*> expected;
    bool marked;  // the figure was coloured during the run: it carries its saved colours
  };
  const Case cases[] = {
      {"polylines", "PLINE 0,0 5,0 5,5 \nPELMAR\n>> press 1021\nL\n\n>> press 2\n",
       {"1個の図形が除外されました.\n有効な選択図形がありません.\n"}, false},
      {"origin_esc", "PELMAR\n>> press 1021\nALL\n\n>> esc\n>> press 2\n", {"\n図形定義を途中でキャンセルしました。"}, false},
      {"stop_no_then_yes",
       "PELMAR\n>> press 1021\nALL\n\n10,10\n>> press 2\n>> msgbox no\n>> press 2\n>> msgbox yes\n>> press 2\n",
       {"定義を中止します。\\nよろしいですか？ -> No", "定義を中止します。\\nよろしいですか？ -> Yes",
        "\n図形定義を途中でキャンセルしました。"},
       false},
      {"file_declined",
       "PELMAR\n>> press 1021\nALL\n\n10,10\n>> press 1025\nALL\n\n0,0\n>> press 1029\n>> msgbox no\n"
       ">> press 1029\n>> msgbox yes\n>> cancel\n>> press 2\n>> msgbox yes\n>> press 2\n",
       {"ファイル名入力に移ります。よろしいですか -> No", "ＰＤＦファイル名を入力: Cancel",
        "\n図形定義を途中でキャンセルしました。"},
       true},
      {"incomplete",
       "PELMAR\n>> press 1021\nALL\n\n10,10\n>> press 1029\n>> msgbox no\n>> press 1029\n>> msgbox yes\n"
       ">> press 2\n",
       {"\nError:PelmarAds_CreatePDF_Stage3()", "強制的に終了しますか？ -> No", "強制的に終了しますか？ -> Yes",
        "\n図形定義を途中でキャンセルしました。"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = edittest::RunTvxcad(c.name, std::string(kFigure) + c.steps + kVariables, {}, 120);
    ASSERT_EQ(run.status, 0) << run.transcript;
    size_t at = 0;
    for (const char* text : c.expected) {
      size_t found = run.transcript.find(text, at);
      EXPECT_NE(found, std::string::npos) << text << "\n" << run.transcript;
      if (found != std::string::npos) at = found;
    }
    EXPECT_NE(run.transcript.find("VARS 1 3 1.50"), std::string::npos) << run.transcript;
    EXPECT_EQ(run.transcript.find("正常に図形定義を終了しました"), std::string::npos);
    if (tvxtest::EzdxfPython().empty()) continue;
    std::string report;
    ASSERT_EQ(tvxtest::RunEzdxf(c.name, kEntities, run.dxf, report), 0) << report;
    EXPECT_EQ(report.find("POINT"), std::string::npos) << report;
    // Marked figures carry their saved colours and have them back.
    EXPECT_EQ(report.find("LINE 1 1\n") != std::string::npos, c.marked) << report;
    EXPECT_EQ(report.find("LINE 1"), 0u) << report;
    EXPECT_EQ(report.find(" 6"), std::string::npos) << report;
    EXPECT_EQ(report.find(" 2\n"), std::string::npos) << report;
  }
}

// Input that ends inside the definition, or a directive the menu refuses, stops it as the stop
// question's Yes does: the drawing is restored, no file is written, the menu is not shown again.
TEST(DefinitionConsole, InputThatEndsStopsTheDefinition) {
  struct Case {
    const char* name;
    const char* steps;
    int status;
    const char* shown;  // a line the run must show before the definition stops
  };
  const Case cases[] = {
      {"menu", "PELMAR\n>> press 1021\nALL\n\n10,10\n>> press 1025\nALL\n\n0,0\n", 0, "固定図形の基点を指示:0,0"},
      {"yellow_question", "PELMAR\n>> press 1021\nALL\n\n10,10\n>> press 1029\n", 0, "強制的に終了しますか？ -> No"},
      {"file_question", "PELMAR\n>> press 1021\nALL\n\n10,10\n>> press 1025\nALL\n\n0,0\n>> press 1029\n", 0,
       "よろしいですか -> No"},
      {"file_dialog",
       "PELMAR\n>> press 1021\nALL\n\n10,10\n>> press 1025\nALL\n\n0,0\n>> press 1029\n>> msgbox yes\n", 0,
       "定義は完全です。"},
      {"refused", "PELMAR\n>> press 1021\nALL\n\n10,10\n>> press 4711\n>> press 2\n>> msgbox yes\n", 1,
       "指示を実行できません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = edittest::RunTvxcad(c.name, std::string(kFigure) + c.steps, {}, 60);
    ASSERT_EQ(run.status, c.status) << run.transcript.substr(0, 4000);
    const std::string& t = run.transcript;
    EXPECT_NE(t.find(c.shown), std::string::npos) << t;
    EXPECT_NE(t.find("\n図形定義を途中でキャンセルしました。"), std::string::npos) << t;
    EXPECT_EQ(t.find("定義を中止します。"), std::string::npos) << t;
    // The step menu went unanswered once; the menu module's own menu after it cancels the command.
    const char kMenu[] = "\"PELMAR2 - 図形定義\" not answered";
    size_t unanswered = t.find(kMenu);
    EXPECT_NE(unanswered, std::string::npos) << t;
    if (unanswered != std::string::npos) EXPECT_EQ(t.find(kMenu, unanswered + 1), std::string::npos) << t;
    EXPECT_NE(t.find("*キャンセル*"), std::string::npos) << t;
    // A stopped script saves no drawing.
    if (c.status != 0 || tvxtest::EzdxfPython().empty()) continue;
    std::string report;
    ASSERT_EQ(tvxtest::RunEzdxf(c.name, kEntities, run.dxf, report), 0) << report;
    EXPECT_EQ(report.find("POINT"), std::string::npos) << report;
    EXPECT_EQ(report.find("LINE 1"), 0u) << report;
    EXPECT_EQ(report.find(" 2\n"), std::string::npos) << report;
  }
}

// A variable on a horizontal dimension drawn for it, a point given by it, the file, and the file
// placed with another value for the variable.
TEST(DefinitionConsole, AVariableDimensionAndAPointGivenByIt) {
  std::string file = tvxtest::SandboxDir() + "/width.pdf";
  std::string script = "(setvar \"LUPREC\" 0)\nLINE 0,0 40,0 \nPELMAR\n>> press 1021\nALL\n\n0,0\n"
                       ">> press 1021\n>> press a40_vd_imbtn_hor\n0,0\n40,0\n20,-10\n\n"
                       ">> set a40_gs1_ebx_s1 幅\n>> press accept\n>> press cancel\n"
                       ">> press 1022\n40,0\n>> press a40_pd_imbtn_xy\n>> set a40_gs1_ebx_s1 V1\n>> press accept\n"
                       ">> press accept\n\n"
                       ">> press 1029\n>> msgbox yes\n>> file " +
                       file + "\n>> press 2\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("width", script, {}, 120);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string written = tvx_to_utf8(tvx_ansi_to_wide(tvxtest::ReadFile(file)));
  EXPECT_NE(written.find("V00001 = PRO(\"幅\",40)\r\n"), std::string::npos) << written << run.transcript;
  EXPECT_NE(written.find("P00002 = PXY(V1,0.000000)\r\n"), std::string::npos) << written;

  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("width", kEntities, run.dxf, report), 0) << report;
  // The dimension drawn for the variable is gone with the definition.
  EXPECT_EQ(report, "LINE 256 256\n");

  edittest::TvxcadRun placed = edittest::RunTvxcad(
      "width_place", "(LOAD_PDF \"0\" \"" + Escaped(tvx_to_utf8(tvx_to_windows(file))) + "\" \"0\")\n25\n\n\n\n100,100\n>> esc\n",
      {}, 120);
  ASSERT_EQ(placed.status, 0) << placed.transcript;
  constexpr char kLengths[] = R"PY(
import sys, math
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        print("LINE %.3f" % math.dist(e.dxf.start, e.dxf.end))
)PY";
  ASSERT_EQ(tvxtest::RunEzdxf("width_place", kLengths, placed.dxf, report), 0) << report;
  EXPECT_NE(report.find("LINE 25.000"), std::string::npos) << report << placed.transcript;
}

// Auxiliary lines through the step menu: angles through a point (key 3), parallels at distances
// (A) and at added distances (B) from a picked line, then one of them deleted again.
TEST(DefinitionConsole, AuxiliaryLinesDrawnAndDeleted) {
  std::string script =
      "(setvar \"LIMMIN\" '(0 0))\n(setvar \"LIMMAX\" '(100 50))\nLINE 0,0 40,0 \nPELMAR\n>> press 1021\nALL\n\n0,0\n"
      ">> press 1026\n>> press a40_hd_imbtn_3\n0,45,90\n10,10\n\n"
      ">> press a40_hd_imbtn_b\n10,10\n20,1\n\n"
      ">> press a40_hd_imbtn_a\n10,10\n20,1\n\n"
      ">> press a40_hd_imbtn_a\n10,(\n"
      ">> press cancel\n"
      ">> press 1027\n10,30\n\n"
      ">> press 2\n>> msgbox yes\n>> press 2\n(princ (strcat \"USERI5 \" (itoa (getvar \"USERI5\"))))\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("auxiliary", script, {}, 120);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("USERI5 0"), std::string::npos) << run.transcript;
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  constexpr char kLines[] = R"PY(
import sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for e in doc.modelspace():
    if e.dxftype() == "LINE" and e.dxf.linetype == "DRAFT":
        s, t = sorted([(round(e.dxf.start.x, 3), round(e.dxf.start.y, 3)), (round(e.dxf.end.x, 3), round(e.dxf.end.y, 3))])
        print(e.dxf.color, s, t)
)PY";
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("auxiliary", kLines, run.dxf, report), 0) << report;
  // Key 3: 0 and 45 degrees (the vertical one deleted); B: 10 and 20; A: 10 twice.
  EXPECT_EQ(report,
            "134 (0.0, 10.0) (100.0, 10.0)\n134 (0.0, 0.0) (50.0, 50.0)\n"
            "134 (0.0, 10.0) (100.0, 10.0)\n134 (0.0, 20.0) (100.0, 20.0)\n"
            "134 (0.0, 10.0) (100.0, 10.0)\n134 (0.0, 10.0) (100.0, 10.0)\n")
      << report << run.transcript;
}

}  // namespace
