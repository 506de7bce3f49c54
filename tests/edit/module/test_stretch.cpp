// TVX_STRCH run by the console host: only the user's selection is stretched, never a
// construction line, and a cancelled stretch leaves the drawing as it was.
#include "tvxcad_run.h"

namespace {

class StretchCommand : public edittest::TvxcadTest {};

// Three lines and a construction line crossing the stretch window.
const char kDrawing[] = "LINE 0,0 10,0\n\nLINE 0,5 10,5\n\nLINE 0,10 10,10\n\nXLINE 8,-5 8,20\n\n";

struct StretchCase {
  const char* name;
  const char* script;  // after the drawing and TVX_STRCH
  std::vector<std::string> drawing;
};

const StretchCase kCases[] = {
    {"the selected lines only, the xline crossing the window stays",
     "W\n-1,-1\n11,6\n\n8,-1\n12,12\n10,0\n15,0\n",
     {"LINE 0,0 15,0", "LINE 0,10 10,10", "LINE 0,5 15,5", "XLINE 8,-5 0,1"}},
    {"a selected xline is not stretched either", "C\n7,-1\n9,1\n\n8,-1\n12,12\n10,0\n15,0\n",
     {"LINE 0,0 15,0", "LINE 0,10 10,10", "LINE 0,5 10,5", "XLINE 8,-5 0,1"}},
    {"Esc at the target point", "W\n-1,-1\n11,6\n\n8,-1\n12,12\n10,0\n>> esc\n",
     {"LINE 0,0 10,0", "LINE 0,10 10,10", "LINE 0,5 10,5", "XLINE 8,-5 0,1"}},
    // The window crosses only objects that were not selected: nothing to stretch.
    {"nothing selected crosses the window", "W\n-1,9\n11,11\n\n8,-1\n12,6\n10,0\n",
     {"LINE 0,0 10,0", "LINE 0,10 10,10", "LINE 0,5 10,5", "XLINE 8,-5 0,1"}},
};

TEST_F(StretchCommand, OnlyTheSelectionIsStretched) {
  for (const StretchCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("stretch", std::string(kDrawing) + "TVX_STRCH\n" + c.script), c.drawing) << run_.transcript;
  }
}

// One undo group: U after the command takes the stretch back.
TEST_F(StretchCommand, UTakesTheStretchBack) {
  EXPECT_EQ(Run("stretch-u", std::string(kDrawing) + "TVX_STRCH\nW\n-1,-1\n11,6\n\n8,-1\n12,12\n10,0\n15,0\nU\n"),
            (std::vector<std::string>{"LINE 0,0 10,0", "LINE 0,10 10,10", "LINE 0,5 10,5", "XLINE 8,-5 0,1"}))
      << run_.transcript;
}

}  // namespace
