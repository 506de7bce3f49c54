// UDRW run by the console host: the construction geometry goes under the picked object, which is
// copied on top; one undo step per object.
#include "construct_run.h"

namespace {

using UnderScript = constructtest::ScriptTest;

const char kObjects[] = "LINE 0,0 0,10\n\nARC C 20,0 25,0 20,5\n";
const char kPickBoth[] = "TVX_UDRW\n>> move 0,5\n>> click left 0,5\n>> move 23.5355,3.5355\n>> click left 23.5355,3.5355\n>> esc\n";

TEST_F(UnderScript, GeometryUnderALineAndAnArc) {
  std::map<std::string, std::string> byHandle;
  constructtest::Result r = Run("udrw", std::string(kObjects) + kPickBoth);
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"ARC 20,0 r5 0..90", "CIRCLE 20,0 r5 [DRAFT]", "LINE 0,0 0,10",
                                                 "XLINE 0,0 0,1 [DRAFT]"}))
      << r.run.transcript;
  // In drawing order the copies come after the geometry under them.
  edittest::ReadDrawing(r.run.dxf, &byHandle);
  // Handles grow with creation; compared as numbers.
  std::map<unsigned long, std::string> created;
  for (const auto& [handle, text] : byHandle) created[std::stoul(handle, nullptr, 16)] = text;
  std::vector<std::string> inOrder;
  for (const auto& [handle, text] : created) inOrder.push_back(text.substr(0, text.find(' ')));
  EXPECT_EQ(inOrder, (std::vector<std::string>{"XLINE", "LINE", "CIRCLE", "ARC"}));
}

TEST_F(UnderScript, EachObjectIsOneUndoStepAndDraftModeOffKeepsCurrentProperties) {
  constructtest::Result r = Run("udrw-u", std::string(kObjects) + kPickBoth + "U\n");
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"ARC 20,0 r5 0..90", "LINE 0,0 0,10", "XLINE 0,0 0,1 [DRAFT]"}))
      << r.run.transcript;
  constructtest::Result plain = Run("udrw-plain", std::string("(tvx_setcfgloc \"TvxHojoMode\" 0)\n") + kObjects + kPickBoth);
  EXPECT_EQ(plain.drawing, (std::vector<std::string>{"ARC 20,0 r5 0..90", "CIRCLE 20,0 r5", "LINE 0,0 0,10",
                                                     "XLINE 0,0 0,1"}))
      << plain.run.transcript;
}

}  // namespace
