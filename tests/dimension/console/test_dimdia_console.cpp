// TVX_DIMDIA and TVX_DIMRAD typed in a script: one dimension per pick, the host command typed with
// the dialog's text, the named UCS of the pass kept, Escape at the pick ending the command.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace {

std::string RunTvxcad(const std::string& script, const std::string& dxf) {
  std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/dim.scr", script);
  std::string cmd = "cd " + tvxtest::SandboxDir() + " && " + tvxtest::BinDir() + "/tvxcad --script " + path +
                    " --save " + dxf + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DimDiaConsole, DiameterAndRadiusFromAScript) {
  std::string dxf = tvxtest::SandboxDir() + "/out.dxf";
  std::string out = RunTvxcad(
      "CIRCLE\n0,0\n10\nARC\nC\n50,0\n60,0\n40,0\n"
      "TVX_DIMDIA\n>> click left 10,0\n20,5\n>> esc\n"
      "TVX_DIMRAD\n>> click left 50,10\n55,15\n>> esc\n",
      dxf);
  EXPECT_NE(out.find("寸法値 = 20.00"), std::string::npos) << out;
  EXPECT_EQ(Count(out, "円または円弧を指示:*キャンセル*"), 2u) << out;
  EXPECT_EQ(Count(out, "DIMPOST の新しい値を入力"), 2u) << out;
  std::string saved = tvxtest::ReadFile(dxf);
  ASSERT_FALSE(saved.empty()) << out;
  EXPECT_EQ(Count(saved, "AcDbDiametricDimension"), 1u);
  EXPECT_EQ(Count(saved, "AcDbRadialDimension"), 1u);
  EXPECT_NE(saved.find("DIM_DIARAD"), std::string::npos);
  std::string python = tvxtest::EzdxfPython();
  if (!python.empty()) {
    std::string check = python + " -c \"import ezdxf,sys; from ezdxf import recover; d,a=recover.readfile('" + dxf +
                        "'); sys.exit(1 if a.has_errors else 0)\"";
    EXPECT_EQ(system(check.c_str()), 0);
  }
}

// A new TAD choice while the dimension line is placed cancels the host command and types it again:
// one dimension, carrying the new DIMTAD.
TEST(DimDiaConsole, DialogChangeWhilePlacingTypesTheHostCommandAgain) {
  std::string dxf = tvxtest::SandboxDir() + "/restart.dxf";
  std::string out = RunTvxcad(
      "CIRCLE\n0,0\n10\n"
      "TVX_DIMDIA\n>> click left 10,0\n>> dblclick 4201 4:下\n20,5\n>> esc\n",
      dxf);
  EXPECT_EQ(Count(out, "円弧または円を選択:"), 2u) << out;
  EXPECT_EQ(Count(out, "[マルチ テキスト(M)/寸法値(T)/寸法値角度(A)]: *キャンセル*"), 1u) << out;
  EXPECT_EQ(Count(out, "寸法値 = 20.00"), 1u) << out;
  std::string saved = tvxtest::ReadFile(dxf);
  EXPECT_EQ(Count(saved, "AcDbDiametricDimension"), 1u);
  // The dimension's override list holds DIMTAD (77) = 4.
  EXPECT_NE(saved.find("1070\r\n77\r\n1070\r\n4\r\n"), std::string::npos);
}

// Each pass is an undo step of its own: after two dimensions and Escape, U takes back the empty
// last pass, then one dimension per U, and the circles only after that.
TEST(DimDiaConsole, UTakesBackOneDimensionPerPass) {
  const std::string run =
      "CIRCLE\n0,0\n10\nCIRCLE\n50,0\n10\n"
      "TVX_DIMDIA\n>> click left 10,0\n20,5\n>> click left 60,0\n70,5\n>> esc\n";
  struct Case {
    int undos;
    size_t dimensions, circles;
  } cases[] = {{2, 1, 2}, {3, 0, 2}, {4, 0, 1}};
  for (const Case& c : cases) {
    std::string script = run;
    for (int i = 0; i < c.undos; ++i) script += "U\n";
    std::string dxf = tvxtest::SandboxDir() + "/undo" + std::to_string(c.undos) + ".dxf";
    std::string out = RunTvxcad(script, dxf);
    std::string saved = tvxtest::ReadFile(dxf);
    ASSERT_FALSE(saved.empty()) << out;
    EXPECT_EQ(Count(saved, "AcDbDiametricDimension"), c.dimensions) << c.undos;
    EXPECT_EQ(Count(saved, "AcDbCircle"), c.circles) << c.undos;
  }
}

}  // namespace
