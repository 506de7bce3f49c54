// TVX_INPARTS from a script in the console host: a library drawing made by a first run, placed with
// its parts information by a second, the saved drawing read back by ezdxf.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// Every INSERT with its block, point, scale and attributes, whether it carries the parts record.
constexpr char kCheck[] = R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for ref in doc.modelspace().query("INSERT"):
    print("insert", ref.dxf.name, tuple(ref.dxf.insert), ref.dxf.xscale,
          [(a.dxf.tag, a.dxf.text) for a in ref.attribs], ref.has_xdata("TVX_PARTSINFO"))
for layout in doc.layouts:
    if layout.name != "Model":
        for ref in layout.query("INSERT"):
            print("paper", ref.dxf.name, ref.has_xdata("TVX_PARTSINFO"))
print("blocks", sorted(b.name for b in doc.blocks if not b.name.startswith("*")))
)";

// Gives each test a small library drawing and a way to place it. SetUp makes the drawing with one
// tvxcad run; Place starts a second run that registers the library folder, plays the test's
// commands and returns what ezdxf read from the saved file, followed by the console output. The
// tests then search that text for the drawing's own reference and for the parts reference that may
// accompany it.
class InPartsConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string lib = tvxtest::SandboxDir() + "/PC";
    std::string out = tvxtest::RunTvxcad("library", "CIRCLE\n0,0\n5\n", "--save " + lib + "/Bolt.dwg");
    // A fatal failure here keeps the test body from running, so a missing library is reported as
    // such and not as a failed placement.
    ASSERT_FALSE(tvxtest::ReadFile(lib + "/Bolt.dwg").empty()) << out;
  }

  std::string Place(const std::string& name, const std::string& commands) {
    // The settings must come before the commands, because TVX_INPARTS finds the library through
    // them. Four backslashes in the source are two in the script and one in the Lisp string,
    // giving C:\PC, the folder SetUp filled.
    std::string script =
        "(TVX_SETCFGCMN \"TvxParts/DefLot\" \"1\")\n"
        "(TVX_SETCFGCMN \"TvxParts/DefDir01\" \"C:\\\\PC\")\n" +
        commands;
    std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
    std::string out = tvxtest::RunTvxcad(name, script,
                                         "--save " + dxf + " --registry " + tvxtest::SandboxDir() + "/" + name +
                                             ".reg --load " + tvxtest::TestBinDir() + "/common_entities/TvxFile.arx");
    std::string report;
    EXPECT_EQ(tvxtest::RunEzdxf(name, kCheck, dxf, report), 0) << report << out;
    return report + "\n" + out;
  }
};

TEST_F(InPartsConsole, TheDrawingAndItsInformationInTheSavedDrawing) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  // The number is typed in full-width digits and is expected as a half-width '12' in the BALLOONNO
  // attribute.
  std::string report = Place("model",
                             "DIMSCALE\n2\nTVX_INPARTS\n"
                             ">> select 1028 \"PC(C:\\PC)/Bolt.dwg\"\n>> press 1038\n"
                             ">> target Tolvexｺﾏﾝﾄﾞ\n>> dblclick 4201 あり\n"
                             ">> focus 4114\n>> set 4114 １２\n>> focus 4105\n"
                             "10,20\n\n");
  // The scale of 2.0 comes from DIMSCALE. Bolt itself carries no attributes and no record; these
  // belong to the separate Tvx_PartsDeference reference at the same point.
  EXPECT_NE(report.find("insert Bolt (10.0, 20.0, 0.0) 2.0 [] False"), std::string::npos) << report;
  EXPECT_NE(report.find("insert Tvx_PartsDeference (10.0, 20.0, 0.0) 2.0 [('BALLOONNO', '12'), ('BOM1', ''), "
                        "('BOM2', ''), ('BOM3', ''), ('BOM4', '')] True"),
            std::string::npos)
      << report;
}

// In paper space only the drawing goes in: no parts reference, no record.
TEST_F(InPartsConsole, PaperSpaceInsertsTheDrawingOnly) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  // TILEMODE 0 switches to paper space. The point follows straight after the first panel, with no
  // parts panel to fill in between.
  std::string report = Place("paper",
                             "TILEMODE\n0\nTVX_INPARTS\n"
                             ">> select 1028 \"PC(C:\\PC)/Bolt.dwg\"\n>> press 1038\n"
                             "10,20\n\n");
  EXPECT_NE(report.find("paper Bolt False"), std::string::npos) << report;
  // The search also covers the "blocks" line, so not even an unused definition of the parts block
  // may remain.
  EXPECT_EQ(report.find("Tvx_PartsDeference"), std::string::npos) << report;
}

}  // namespace
