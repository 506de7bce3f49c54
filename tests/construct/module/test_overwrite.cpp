// ODRW run by the console host over construction lines and a circle: straight and arc segments
// from intersection to intersection, each one undo step, tile 2 taking the last one back and tile 1
// a free arc in both command models.
#include "construct_run.h"

namespace {

using constructtest::kPanel;
using OverwriteScript = constructtest::ScriptTest;

const char kConstruction[] =
    "XLINE 0,0 10,0\n\nXLINE 0,-5 0,5\n\nXLINE 10,-5 10,5\n\nCIRCLE 20,0 10\n";

std::vector<std::string> Drawn(const std::vector<std::string>& drawing) {
  std::vector<std::string> out;
  for (const std::string& s : drawing)
    if (s.rfind("LINE ", 0) == 0 || s.rfind("ARC ", 0) == 0) out.push_back(s);
  return out;
}

TEST_F(OverwriteScript, LineAndArcSegmentsBetweenIntersections) {
  constructtest::Result r = Run("odrw", std::string(kConstruction) +
                                            "TVX_ODRW\n0,0\n>> move 8,0\n>> click left 8,0\n"
                                            ">> move 20,10\n>> click left 20,10\n>> esc\n>> esc\n");
  EXPECT_EQ(Drawn(r.drawing), (std::vector<std::string>{"ARC 20,0 r10 0..180", "LINE 0,0 10,0"})) << r.run.transcript;
}

TEST_F(OverwriteScript, UndoTileTakesTheLastSegmentBack) {
  constructtest::Result r = Run("odrw-undo", std::string(kConstruction) +
                                                 "TVX_ODRW\n0,0\n>> move 8,0\n>> click left 8,0\n"
                                                 ">> move 20,10\n>> click left 20,10\n" + kPanel +
                                                 ">> press 元に戻す\n>> esc\n>> esc\n");
  EXPECT_EQ(Drawn(r.drawing), (std::vector<std::string>{"LINE 0,0 10,0"})) << r.run.transcript;
  // Each segment is its own undo step: U after the command takes the line back too.
  constructtest::Result u = Run("odrw-u", std::string(kConstruction) +
                                              "TVX_ODRW\n0,0\n>> move 8,0\n>> click left 8,0\n"
                                              ">> move 20,10\n>> click left 20,10\n>> esc\n>> esc\nU\n");
  EXPECT_EQ(Drawn(u.drawing), (std::vector<std::string>{"LINE 0,0 10,0"})) << u.run.transcript;
}

TEST_F(OverwriteScript, FreeArcThroughAPickedPointInBothModels) {
  // Tile 1 after a segment: a point on the arc (snapped to the circle), then the host's ARC takes
  // the end point itself, or by a pause with fibers.
  const std::string script = std::string(kConstruction) + "TVX_ODRW\n0,0\n>> move 8,0\n>> click left 8,0\n" + kPanel +
                             ">> press 4001\n20,10\n30,0\n>> esc\n>> esc\n";
  for (const auto& options : {std::vector<std::string>{}, std::vector<std::string>{"--fiber-world"}}) {
    SCOPED_TRACE(options.empty() ? "fiberless" : "fiber model");
    constructtest::Result r = Run("odrw-arc", script, options);
    EXPECT_EQ(Drawn(r.drawing), (std::vector<std::string>{"ARC 20,0 r10 0..180", "LINE 0,0 10,0"}))
        << r.run.transcript;
  }
}

}  // namespace
