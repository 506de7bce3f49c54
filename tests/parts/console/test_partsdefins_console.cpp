// TVX_PARTSDEFINS from a script in the console host: the saved drawing read back by ezdxf.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

std::string RunTvxcad(const std::string& name, const std::string& script, const std::string& dxf) {
  return tvxtest::RunTvxcad(name, script, "--save " + dxf);
}

// The block with one invisible ATTDEF per named item, one INSERT at the point scaled by DIMSCALE,
// its ATTRIBs with the values at the definitions' offsets and heights, and the parts record.
constexpr char kCheck[] = R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
block = doc.blocks.get("Tvx_PartsDeference")
print("attdefs", [(a.dxf.tag, a.is_invisible) for a in block.query("ATTDEF")] if block else None)
for ref in doc.modelspace().query("INSERT"):
    print("insert", ref.dxf.name, tuple(ref.dxf.insert), ref.dxf.xscale, ref.dxf.yscale)
    for a in ref.attribs:
        print("attrib", a.dxf.tag, a.dxf.text, tuple(a.dxf.insert), a.dxf.height)
    xd = ref.get_xdata("TVX_PARTSINFO")
    print("record", [(t.code, t.value) for t in xd][:3], xd[3].value == ref.dxf.handle)
)";

TEST(PartsDefInsConsole, PlacedReferenceInTheSavedDrawing) {
  std::string python = tvxtest::EzdxfPython();
  if (python.empty()) GTEST_SKIP() << "no ezdxf";
  std::string dxf = tvxtest::SandboxDir() + "/parts.dxf";
  std::string out = RunTvxcad("place",
                              "DIMSCALE\n2\n"
                              "TVX_PARTSDEFINS\n"
                              ">> edit 1000 1 1 D-100\n"
                              ">> edit 1000 2 1 Shaft\n"
                              ">> press 部品番号取得\n"
                              ">> press 実行\n"
                              "10,20\n"
                              ">> cancel\n",
                              dxf);
  EXPECT_NE(out.find("位置を指定:10,20"), std::string::npos) << out;
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("check", kCheck, dxf, report), 0) << report << out;
  EXPECT_NE(report.find("attdefs [('BALLOONNO', True), ('BOM1', True), ('BOM2', True), ('BOM3', True), "
                        "('BOM4', True)]"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("insert Tvx_PartsDeference (10.0, 20.0, 0.0) 2.0 2.0"), std::string::npos) << report;
  EXPECT_NE(report.find("attrib BALLOONNO 1 (10.0, 20.0, 0.0) 3.1"), std::string::npos) << report;
  EXPECT_NE(report.find("attrib BOM1 D-100 (10.0, 20.0, 0.0) 3.1"), std::string::npos) << report;
  EXPECT_NE(report.find("attrib BOM2 Shaft"), std::string::npos) << report;
  EXPECT_NE(report.find("record [(1000, 'VERNUM'), (1000, '1.1.0'), (1000, 'MYHANDLE')] True"), std::string::npos)
      << report;

  // U after the command takes the placement back whole.
  std::string undone = tvxtest::SandboxDir() + "/undone.dxf";
  out = RunTvxcad("undo", "TVX_PARTSDEFINS\n>> edit 1000 1 1 D-100\n>> press 実行\n10,20\n>> cancel\nU\n", undone);
  ASSERT_EQ(tvxtest::RunEzdxf("check2", kCheck, undone, report), 0) << report << out;
  EXPECT_EQ(report.find("insert"), std::string::npos) << report;
  EXPECT_NE(report.find("attdefs None"), std::string::npos) << report;
}

// Paper space refuses the command with its message and the drawing keeps no reference block.
TEST(PartsDefInsConsole, PaperSpaceRefusesTheCommand) {
  std::string dxf = tvxtest::SandboxDir() + "/paper.dxf";
  std::string out = RunTvxcad("paper", "TILEMODE\n0\nTVX_PARTSDEFINS\n>> press 実行\n10,20\n", dxf);
  EXPECT_NE(out.find("ペーパー空間上では実行できません。"), std::string::npos) << out;
  EXPECT_EQ(tvxtest::ReadFile(dxf).find("Tvx_PartsDeference"), std::string::npos);
}

}  // namespace
