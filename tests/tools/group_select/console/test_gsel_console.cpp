// Whole sessions through the console host: the palette collects lines and a point, hands them to
// the host's commands, and the saved drawing reads back clean elsewhere.
#include "tvxcad_run.h"

namespace {

using edittest::RunTvxcad;

// Each session started through Run must exit with 0 and leave a drawing that passes the ezdxf
// audit, so the tests check only what is particular to them. Without ezdxf the fixture fails
// instead of skipping.
class GSelConsole : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(tvxtest::EzdxfPython().empty()) << "python3-ezdxf is needed"; }
  edittest::TvxcadRun Run(const std::string& name, const std::string& script) {
    edittest::TvxcadRun run = RunTvxcad(name, script);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "") << name;
    return run;
  }
};

// One line per model-space entity: its type and end points.
std::string Entities(const std::string& dxf) {
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/look.py",
                                          "import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                                          "for e in d.modelspace():\n"
                                          "    print(e.dxftype(), tuple(e.dxf.start), tuple(e.dxf.end))\n");
  std::string out = tvxtest::SandboxDir() + "/look.txt";
  // The exit status is ignored because 2>&1 puts a Python error into the text returned, where it
  // fails the comparison and shows its cause. An entity without start and end points ends that
  // way.
  std::system((tvxtest::EzdxfPython() + " " + script + " " + dxf + " > " + out + " 2>&1").c_str());
  return tvxtest::ReadFile(out);
}

// Opening and closing the palette must first leave the set symbol nil. Then 5022 collects the
// lines at y = 0 and 20, and 5021 hands them to ERASE, so only y = 40 remains. Moving the focus
// from 5041 to 5001 publishes 30,5, which 5025 types as the end of the line from 20,5. OSMODE must
// read 35 again afterwards.
TEST_F(GSelConsole, CollectedLinesAreErasedAndThePointAnswersLineWithSnapsOn) {
  edittest::TvxcadRun run = Run("gsel",
                                "TVX_GSEL\nTVX_GSEL\n!TvxGlobalSs2002\n"
                                "LINE 0,0 10,0 \nLINE 0,20 10,20 \nLINE 0,40 10,40 \n"
                                "TVX_GSEL\n>> target TvxGSel\n>> press 5022\n5,0\n5,20\n\n"
                                "ERASE\n>> press 5021\n\n"
                                "OSMODE 35\n>> focus 5041\n>> set 5041 30,5\n>> focus 5001\n"
                                "LINE 20,5\n>> press 5025\n\n(getvar \"OSMODE\")\n");
  EXPECT_NE(run.transcript.find("!TvxGlobalSs2002\nnil"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("2個の図形が追加されました."), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("(getvar \"OSMODE\")\n35"), std::string::npos) << run.transcript;
  EXPECT_EQ(Entities(run.dxf), "LINE (0.0, 40.0, 0.0) (10.0, 40.0, 0.0)\nLINE (20.0, 5.0, 0.0) (30.0, 5.0, 0.0)\n");
}

}  // namespace
