// TVX_TRIM and TVX_EXTEND through tvxcad: boundaries first with picks and fences, the direct mode,
// the kept trim type, one undo group per step.
#include "edit_module_fixture.h"
#include "tvxcad_run.h"

namespace {

class TrimExtendCommands : public edittest::TvxcadTest {};

struct Case {
  const char* name;
  const char* script;
  std::vector<std::string> drawing;
};

// A horizontal line crossed by two verticals at x = 10 and x = 15.
const char kCrossed[] = "LINE 0,0 20,0\n\nLINE 10,-5 10,5\n\nLINE 15,-5 15,5\n\n";
const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

TEST_F(TrimExtendCommands, EachWayOfPointingAtTheElement) {
  const Case cases[] = {
      {"trim: boundary, then a pick", ">> press 4001\n10,3\n\n>> move 12,0.1\n>> click left 12,0.1\n>> esc\n>> esc\n",
       {"LINE 0,0 10,0", "LINE 10,-5 10,5", "LINE 15,-5 15,5"}},
      {"trim: boundary, then a fence", ">> press 4001\n10,3\n\n>> move 12,3\n>> click left 12,3\n12,-3\n>> esc\n>> esc\n",
       {"LINE 0,0 10,0", "LINE 10,-5 10,5", "LINE 15,-5 15,5"}},
      {"trim: direct pick", ">> press 4002\n>> move 12,0.1\n>> click left 12,0.1\n>> esc\n",
       {"LINE 0,0 10,0", "LINE 10,-5 10,5", "LINE 15,-5 15,5", "LINE 15,0 20,0"}},
      {"trim: direct from an empty point, ended after the second point",
       ">> press 4002\n>> move 12,3\n>> click left 12,3\n>> move 12,3\n13,-3\n>> esc\n",
       {"LINE 0,0 10,0", "LINE 10,-5 10,5", "LINE 15,-5 15,5", "LINE 15,0 20,0"}},
      {"extend: boundary, then a pick", "TVX_EXTEND\n15,3\n\n>> move 5,0.1\n>> click left 5,0.1\n>> esc\n>> esc\n",
       {"LINE 0,0 15,0", "LINE 15,-5 15,5"}},
      {"extend: boundary, then a fence", "TVX_EXTEND\n15,3\n\n>> move 5,3\n>> click left 5,3\n5,-3\n>> esc\n>> esc\n",
       {"LINE 0,0 15,0", "LINE 15,-5 15,5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = std::string(c.name).rfind("extend", 0) == 0
                             ? std::string("LINE 0,0 10,0\n\nLINE 15,-5 15,5\n\n") + c.script
                             : std::string(kCrossed) + "TVX_TRIM\n" + kPanel + c.script;
    EXPECT_EQ(Run("trim", script), c.drawing) << run_.transcript;
  }
}

// Each trim is its own undo step; the boundaries stay chosen from one pick to the next.
TEST_F(TrimExtendCommands, OneUndoStepPerTrim) {
  std::string script = std::string(kCrossed) + "LINE 0,2 20,2\n\nTVX_TRIM\n" + kPanel +
                       ">> press 4001\n10,3\n\n>> move 12,0.1\n>> click left 12,0.1\n>> move 12,2.1\n"
                       ">> click left 12,2.1\n>> esc\n>> esc\nU\n";
  EXPECT_EQ(Run("trim-u", script),
            (std::vector<std::string>{"LINE 0,0 10,0", "LINE 0,2 20,2", "LINE 10,-5 10,5", "LINE 15,-5 15,5"}))
      << run_.transcript;
}

// The direct mode is kept for the next run (TvxTrimType).
TEST_F(TrimExtendCommands, TrimTypeIsKept) {
  std::string script = std::string(kCrossed) + "TVX_TRIM\n" + kPanel + ">> press 4002\n>> esc\nTVX_TRIM\n" +
                       ">> move 12,0.1\n>> click left 12,0.1\n>> esc\n";
  EXPECT_EQ(Run("trim-kept", script),
            (std::vector<std::string>{"LINE 0,0 10,0", "LINE 10,-5 10,5", "LINE 15,-5 15,5", "LINE 15,0 20,0"}))
      << run_.transcript;
}

}  // namespace
