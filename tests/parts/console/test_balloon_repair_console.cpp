// The balloon repair at a drawing's load in the console host: a drawing given on the command line
// is repaired before its script runs; one that a running script opens is not.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

constexpr char kFixing[] = "ﾊﾞﾙｰﾝの内部情報を修正中です!!";

// A second reference of the balloon's block with the balloon's records, as an old COPY left it.
constexpr char kShare[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
balloon = [e for e in msp if e.dxftype() == "INSERT" and e.has_xdata("TVX_BALLOON")][0]
copy = balloon.copy()
copy.dxf.insert = (80, 20)
msp.add_entity(copy)
doc.saveas(sys.argv[1])
print("shared", copy.dxf.name)
)PY";

TEST(BalloonRepairConsole, CommandLineDrawingIsRepairedAndADrawingTheScriptOpensIsNot) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  const std::string dir = tvxtest::SandboxDir();
  // A registry per run: saving a drawing stores the repair request as done.
  auto reg = [&](const std::string& name) { return " --registry " + dir + "/" + name + ".reg"; };
  const std::string dxf = dir + "/shared.dxf";
  std::string made = tvxtest::RunTvxcad(
      "repair_make",
      "TVX_PARTSDEFINS\n>> press 部品番号取得\n>> press 実行\n0,0\n>> cancel\n"
      "TVX_BALLOON\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4003\n>> focus 4105\nW -5,-5 5,5\n\n30,20\n>> esc\n",
      "--save " + dxf + reg("make"));
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("repair_share", kShare, dxf, report), 0) << report << made;

  std::string given = tvxtest::RunTvxcad("repair_given", "(princ \"only prints\")\n", dxf + reg("given"));
  EXPECT_NE(given.find(kFixing), std::string::npos) << given;

  std::string opened =
      tvxtest::RunTvxcad("repair_opened", "OPEN\n" + dxf + "\n(princ (getvar \"DWGNAME\"))\n", reg("opened"));
  EXPECT_NE(opened.find("shared.dxf"), std::string::npos) << opened;
  EXPECT_EQ(opened.find(kFixing), std::string::npos) << opened;
}

}  // namespace
