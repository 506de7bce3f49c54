// TVX_MIRRORM and TVX_MIRRORC run by the console host: axes by element and by two points, erase
// or keep, MIRRTEXT from the dialog, and one undo group per pass.
#include "tvxcad_run.h"

namespace {

const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

class MirrorCommand : public edittest::TvxcadTest {};

struct MirrorCase {
  const char* name;
  const char* script;  // after "LINE 0,0 10,0\n\n"; the source is picked at 5,0
  std::vector<std::string> drawing;
};

const MirrorCase kCases[] = {
    {"copy about a picked line", "LINE 20,-5 20,5\n\nTVX_MIRRORC\n%s5,0\n\n>> click left 20,3\n>> esc\n",
     {"LINE 0,0 10,0", "LINE 20,-5 20,5", "LINE 40,0 30,0"}},
    {"move about a picked line", "LINE 20,-5 20,5\n\nTVX_MIRRORM\n%s5,0\n\n>> click left 20,3\n>> esc\n",
     {"LINE 20,-5 20,5", "LINE 40,0 30,0"}},
    {"about a ray's line", "RAY 20,0 20,10\n\nTVX_MIRRORC\n%s5,0\n\n>> click left 20,3\n>> esc\n",
     {"LINE 0,0 10,0", "LINE 40,0 30,0", "RAY 20,0 0,1"}},
    // The host's MIRROR takes the second point; the erase question is answered for it.
    {"two points, the host's own rubber band", "TVX_MIRRORC\n%s5,0\n\n50,50\n50,60\n>> esc\n",
     {"LINE 0,0 10,0", "LINE 100,0 90,0"}},
    {"two points without drag display", "DRAGMODE 0\nTVX_MIRRORM\n%s5,0\n\n50,50\n50,60\n>> esc\n",
     {"LINE 100,0 90,0"}},
    {"the mode switched in the dialog", "TVX_MIRRORC\n%s5,0\n\n>> press 4001\n50,50\n50,60\n>> esc\n",
     {"LINE 100,0 90,0"}},
    {"a cancelled axis changes nothing", "TVX_MIRRORC\n%s5,0\n\n>> esc\n>> esc\n", {"LINE 0,0 10,0"}},
};

std::string WithPanel(const char* script) {
  std::string s = script;
  size_t at = s.find("%s");
  return s.replace(at, 2, kPanel);
}

TEST_F(MirrorCommand, AxesAndModes) {
  for (const MirrorCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("mirror", std::string("LINE 0,0 10,0\n\n") + WithPanel(c.script)), c.drawing) << run_.transcript;
  }
}

// Two passes, then U: the second pass alone is taken back. The text tile leaves MIRRTEXT as set.
TEST_F(MirrorCommand, UTakesBackOnePassAndMirrtextStays) {
  std::vector<std::string> drawing =
      Run("mirror-u", std::string("MIRRTEXT 0\nLINE 0,0 10,0\n\nTVX_MIRRORC\n") + kPanel +
                          "5,0\n\n>> press 4003\n50,50\n50,60\n95,0\n\n0,100\n10,100\n>> esc\nU\n"
                          "(princ (getvar \"MIRRTEXT\"))\n");
  EXPECT_EQ(drawing, (std::vector<std::string>{"LINE 0,0 10,0", "LINE 100,0 90,0"})) << run_.transcript;
  EXPECT_NE(run_.transcript.find("(princ (getvar \"MIRRTEXT\"))1"), std::string::npos) << run_.transcript;
}

}  // namespace
