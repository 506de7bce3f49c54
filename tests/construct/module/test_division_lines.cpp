// DIVLINE run by the console host: two parallel lines, two meeting lines, two points; the count
// typed into the dialog is kept for the next run.
#include "construct_run.h"

namespace {

using constructtest::kPanel;
using DivisionScript = constructtest::ScriptTest;

std::vector<std::string> Xlines(const std::vector<std::string>& drawing) {
  std::vector<std::string> out;
  for (const std::string& s : drawing)
    if (s.rfind("XLINE ", 0) == 0) out.push_back(s);
  return out;
}

TEST_F(DivisionScript, DividesGapsAnglesAndSegments) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> xlines;
  } cases[] = {
      {"parallel", "LINE 0,0 10,0\n\nLINE 0,10 10,10\n\nTVX_DIVLINE\n>> move 5,0\n>> click left 5,0\n"
                   ">> move 5,10\n>> click left 5,10\n>> esc\n",
       {"XLINE 5,5 1,0 [DRAFT]"}},
      {"meeting", "LINE 0,0 10,0\n\nLINE 0,0 0,10\n\nTVX_DVL\n" + std::string(kPanel) +
                      ">> focus 4104\n>> set 4104 3\n>> press 2要素間\n>> move 5,0\n>> click left 5,0\n"
                      ">> move 0,5\n>> click left 0,5\n>> esc\n",
       {"XLINE 0,0 0.5,0.866 [DRAFT]", "XLINE 0,0 0.866,0.5 [DRAFT]"}},
      {"points", "TVX_DVL\n" + std::string(kPanel) + ">> press 2点間\n0,50\n30,50\n>> esc\n",
       {"XLINE 15,50 0,1 [DRAFT]"}},
  };
  for (const Case& c : cases) {
    constructtest::Result r = Run(c.name, c.script);
    EXPECT_EQ(Xlines(r.drawing), c.xlines) << c.name << "\n" << r.run.transcript;
  }
}

// The count and the mode survive to the next run; a count below 2 typed in the dialog becomes 2.
TEST_F(DivisionScript, CountAndModeAreKept) {
  constructtest::Result r = Run("kept", "TVX_DVL\n" + std::string(kPanel) +
                                            ">> focus 4104\n>> set 4104 4\n>> press 2点間\n>> esc\n"
                                            "TVX_DVL\n0,0\n40,0\n>> esc\n"
                                            "TVX_DVL\n" + kPanel + ">> focus 4104\n>> set 4104 1\n>> press 2点間\n"
                                            "0,10\n40,10\n>> esc\n");
  EXPECT_EQ(Xlines(r.drawing),
            (std::vector<std::string>{"XLINE 10,0 0,1 [DRAFT]", "XLINE 20,0 0,1 [DRAFT]", "XLINE 20,10 0,1 [DRAFT]",
                                      "XLINE 30,0 0,1 [DRAFT]"}))
      << r.run.transcript;
}

}  // namespace
