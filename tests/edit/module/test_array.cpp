// TVX_ARRAY run by the console host: the token list handed to the host's ARRAY (read from the
// command log), the copies made, and what the dialog changes while a prompt waits.
#include "tvxcad_run.h"

namespace {

const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

class ArrayCommand : public edittest::TvxcadTest {
 protected:
  bool Logged(const std::string& text) const { return run_.transcript.find(text) != std::string::npos; }
};

struct ArrayCase {
  const char* name;
  const char* script;  // after "CIRCLE 0,0 1\nTVX_ARRAY\n" and the panel target
  size_t circles;
  std::vector<const char*> logged;  // answers the host's ARRAY was given, in order
  const char* absent;               // a prompt the host must not have asked
};

const ArrayCase kCases[] = {
    {"rows and columns by spacing", "L\n\n2\n3\n10\n20\n", 6,
     {"[矩形状(R)/円形状(P)] <R>: R", "行の数を入力 (---) <1>: 2", "列の数を入力 (|||) <1>: 3",
      "(---): 10", "列の間隔を指定 (|||): 20"},
     nullptr},
    {"one row sends no row spacing", "L\n\n1\n4\n5\n", 4, {"行の数を入力 (---) <1>: 1", "列の間隔を指定 (|||): 5"},
     "行の間隔を入力"},
    {"count typed as an expression in the dialog",
     "L\n\n>> focus 4105\n>> set 4105 2*3\n>> focus 4107\n1\n20\n", 6,
     {"行の数を入力 (---) <1>: 6", "列の数を入力 (|||) <1>: 1", "(---): 20"}, "列の間隔を指定"},
    {"rows and columns by two points", ">> press 4005\nL\n\n2\n2\n0,0\n10,5\n", 4,
     {"行の数を入力 (---) <1>: 2", "(---): 5", "列の間隔を指定 (|||): 10"}, nullptr},
    {"diagonal row", ">> press 4006\nL\n\n3\n45\n10\n", 3,
     {"UCS", "列の数を入力 (|||) <1>: 3", "列の間隔を指定 (|||): 10"}, "行の間隔を入力"},
    // The "RR" tile at the spacing prompt: the slope shown by two points, then the spacing again.
    {"diagonal row with the slope taken by the RR tile", ">> press 4006\nL\n\n3\n0\n>> press 4007\n0,0\n10,10\n10\n", 3,
     {"(角度参照)2点目を指示10,10", "回転角度を指定 <90>: 45", "列の間隔を指定 (|||): 10"}, nullptr},
    {"polar by count, Enter gives the whole circle", ">> press 4002\nL\n\n10,0\n4\n\n", 4,
     {"配列複写の中心点を指定: 10,0", "配列複写の項目数を入力: 4", "<360>: 360", "<Y>: y"}, nullptr},
    {"polar by item angle and total angle", ">> press 4002\n>> press 4005\nL\n\n10,0\n90\n180\n", 3,
     {"配列複写の項目数を入力: \n", "<360>: 180", "90"}, nullptr},
    {"polar by count and item angle, not rotated", ">> press 4002\n>> press 4006\n>> press 4003\nL\n\n10,0\n3\n-60\n",
     3, {"配列複写の項目数を入力: 3", "<360>: 0", "-60", "<Y>: n"}, nullptr},
    // The mode tile pressed while the selection is asked restarts with the polar routine.
    {"mode change while a prompt waits", "L\n\n>> press 4002\n10,0\n2\n\n", 2,
     {"配列複写の項目数を入力: 2"}, "行の数を入力"},
};

TEST_F(ArrayCommand, EveryModeHandsItsTokensToTheHostArray) {
  for (const ArrayCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string script = std::string("CIRCLE 0,0 1\nTVX_ARRAY\n") + kPanel + c.script;
    std::vector<std::string> drawing = Run("array", script);
    EXPECT_EQ(drawing.size(), c.circles) << run_.transcript;
    size_t at = 0;
    for (const char* text : c.logged) {
      size_t found = run_.transcript.find(text, at);
      EXPECT_NE(found, std::string::npos) << text << "\n" << run_.transcript;
      if (found != std::string::npos) at = found;
    }
    if (c.absent) EXPECT_FALSE(Logged(c.absent)) << run_.transcript;
  }
}

// Keep values: the second run asks only for the spacings; U then takes the second run back whole.
TEST_F(ArrayCommand, KeptValuesAreNotAskedAgainAndUUndoesOneRun) {
  std::vector<std::string> drawing =
      Run("keep", std::string("CIRCLE 0,0 1\nTVX_ARRAY\n") + kPanel + ">> press 4008\nL\n\n1\n3\n10\n" +
                      "CIRCLE 0,50 1\nTVX_ARRAY\n" + kPanel + "L\n\n7\nU\n");
  EXPECT_EQ(drawing.size(), 4u) << run_.transcript;
  EXPECT_EQ(std::count(drawing.begin(), drawing.end(), "CIRCLE 0,50 r1"), 1);
  size_t second = run_.transcript.rfind("TVX_ARRAY");
  EXPECT_EQ(run_.transcript.find("複写数を入力", second), std::string::npos) << run_.transcript;
}

}  // namespace
