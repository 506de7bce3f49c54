// TVX_BALLOON from a script in the console host: the saved drawing read back by ezdxf.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// Each test builds a script of typed input and panel steps and hands it to Check, which runs it in
// tvxcad, saves a DXF and lets kCheck print that file as plain lines. The tests then look for the
// expected lines with Has. Nothing is read from the running program, so a balloon counts only once
// it has survived the save and the audit. Every test skips itself when EzdxfPython finds nothing,
// since the DXF could not be read back.
constexpr char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

// One line per balloon, leader and text: the block's entities with the straight edges' lengths,
// the definitions, the reference's attributes and the records; then the variables the command
// must leave as they were.
constexpr char kCheck[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
def rec(e, app):
    return [t.value for t in e.get_xdata(app)] if e.has_xdata(app) else None
for e in doc.modelspace():
    t = e.dxftype()
    if t == "INSERT" and e.dxf.name.startswith("*D"):
        blk = doc.blocks.get(e.dxf.name)
        parts = []
        for x in blk:
            if x.dxftype() == "LINE":
                parts.append("LINE%.4f" % (x.dxf.end - x.dxf.start).magnitude)
            elif x.dxftype() == "ATTDEF":
                parts.append("%s=%s%s" % (x.dxf.tag, x.dxf.text, "(c)" if x.is_const else ""))
            else:
                parts.append(x.dxftype())
        print("balloon", "(%.3f,%.3f)" % (e.dxf.insert.x, e.dxf.insert.y), " ".join(parts),
              [(a.dxf.tag, a.dxf.text) for a in e.attribs], rec(e, "TVX_BALLOON")[5] != "0",
              len(rec(e, "TVX_BALLOONARROWLIST") or []) - 2)
    elif t == "INSERT":
        print("part", e.dxf.handle, len(rec(e, "TVX_PARTSBALLOONLIST") or []) - 2)
    elif t == "LEADER":
        v = e.vertices[-1]
        print("leader", "(%.3f,%.3f)" % (v[0], v[1]), e.dxf.get("annotation_handle") is not None,
              rec(e, "TVX_BALLOONLEADER") is not None)
    elif t == "TEXT":
        print("text", e.dxf.text)
h = doc.header
print("vars", h.get("$DIMTXT"), h.get("$DIMLFAC"), h.get("$CELTYPE"))
print("radii", sorted(set("%.4f" % x.dxf.radius for b in doc.blocks if b.name.startswith("*D")
                          for x in b if x.dxftype() == "CIRCLE")))
)PY";

// The name becomes part of the DXF and registry paths, so each script needs its own, or a run
// would meet the settings an earlier one stored. The result is the reader's lines followed by the
// console output, and Has searches both.
std::string Check(const std::string& name, const std::string& script) {
  std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
  // A registry of its own: the command keeps its options in the common settings.
  std::string out =
      tvxtest::RunTvxcad(name, script, "--save " + dxf + " --registry " + tvxtest::SandboxDir() + "/" + name + ".reg");
  std::string report;
  // kCheck exits with 1 on an audit error, so this is where a damaged drawing fails. The failure
  // is not fatal: the caller still gets the text and goes on to its own checks.
  EXPECT_EQ(tvxtest::RunEzdxf(name, kCheck, dxf, report), 0) << report << out;
  return report + "\n" + out;
}

// A plain substring search, so an expected line may stop early: "BALLOONTEXT=A-13B" matches
// whatever follows it on the line.
bool Has(const std::string& report, const std::string& line) {
  return report.find(line) != std::string::npos;
}

TEST(BalloonConsole, TypeOneNumberedOblongTwoTextsAndTextOnly) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  // The four TVX_BALLOON calls share one registry, and their order matters: the 2.5 set in the
  // first call is not set again, yet the second call's oblong is measured with it.
  std::string script = std::string("DIMTXT\n3\nTVX_BALLOON\n") + kPanel +
                       ">> focus 4111\n>> set 4111 2.5\n>> press 4004\n>> focus 4103\n>> set 4103 A-12B\n"
                       ">> focus 4105\n0,0\n20,10\n\n30,0\n50,10\n\n>> esc\n"
                       // A number too long for the circle: an oblong, the leader from the left.
                       "TVX_BALLOON\n" + kPanel + ">> press 4004\n>> focus 4107\n>> set 4107 A-1234B\n>> focus 4105\n"
                       "0,40\n30,40\n\n>> esc\n"
                       "TVX_BALLOON\n" + kPanel + ">> press 4002\n>> focus 4107\n>> set 4107 12\n>> focus 4109\n"
                       ">> set 4109 3\n>> focus 4105\n0,80\n30,80\n\n>> esc\n"
                       "TVX_BALLOON\n" + kPanel + ">> press 4001\n>> press 4006\n>> focus 4107\n>> set 4107 TXT\n"
                       ">> focus 4105\n0,120\n30,120\n\n>> esc\n";
  std::string report = Check("types", script);
  // The trailing "False 1" means that value 5 of the balloon's record is "0", as no part is named,
  // and that its leader list holds one entry between its first and last values.
  EXPECT_TRUE(Has(report, "balloon (20.000,10.000) CIRCLE BALLOONTEXT=A-12B PRE_BALLOONTEXT=A-12B(c) BALLOON_TYPE=1(c) "
                          "[('BALLOONTEXT', 'A-12B')] False 1"))
      << report;
  // The second balloon of the same call gets the next number without being typed: the digits go
  // from 12 to 13 and the letters around them stay.
  EXPECT_TRUE(Has(report, "balloon (50.000,10.000) CIRCLE BALLOONTEXT=A-13B")) << report;
  // Seven half-width characters at height 2.5: box 8.75 x 2.5, straight edges g - 7.5.
  EXPECT_TRUE(Has(report, "balloon (30.800,40.000) ARC ARC LINE1.6001 LINE1.6001 BALLOONTEXT=A-1234B")) << report;
  // The box's diagonal, sqrt(8.75^2 + 2.5^2) = 9.1001, less 7.5 gives the 1.6001 edges. The oblong
  // grows away from the leader by half of that, which moves its centre from 30 to 30.8, while its
  // left end stays at 30 - 5 = 25, where the leader stops.
  EXPECT_TRUE(Has(report, "leader (25.000,40.000) True True")) << report;
  // Both numbers appear twice, as an editable definition and as a constant PRE_ one. The line of
  // 15 is drawn in addition to the circle.
  EXPECT_TRUE(Has(report, "balloon (30.000,80.000) CIRCLE LINE15.0000 BALLOONTEXT=12 PRE_BALLOONTEXT=12(c) "
                          "BALLOONTEXT2=3 PRE_BALLOONTEXT2=3(c) BALLOON_TYPE=2(c)"))
      << report;
  // Text only: a text and a plain leader, no block and no records.
  EXPECT_TRUE(Has(report, "text TXT")) << report;
  // The leader still stops 5 short of the picked point (30,120), but it has neither an annotation
  // handle nor a leader record.
  EXPECT_TRUE(Has(report, "leader (25.000,120.000) False False")) << report;
  EXPECT_EQ(report.find("balloon (30.000,120.000)"), std::string::npos) << report;
  // DIMTXT is still the 3 typed at the start, although the balloons were drawn with text of height
  // 2.5.
  EXPECT_TRUE(Has(report, "vars 3.0 1.0 ByLayer")) << report;
}

TEST(BalloonConsole, TypeThreeColumnAtThePitchFromTheMiddlePart) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string script = "TVX_PARTSDEFINS\n";
  // The parts are numbered 1 to 5 in the order they are placed, going down the drawing, so the
  // column's order from top to bottom can be told from the texts.
  for (const char* p : {"0,0", "5,-20", "10,-40", "15,-60", "20,-80"})
    script += std::string(">> press 部品番号取得\n>> press 実行\n") + p + "\n";
  // The window from -5,-90 to 30,5 takes in all five insertion points; 60,-40 is the point picked
  // for the column.
  script += std::string(">> cancel\nTVX_BALLOON\n") + kPanel + ">> press 4003\n>> press 4011\n>> focus 4114\n"
            ">> set 4114 5\n>> focus 4105\nW -5,-90 30,5\n\n60,-40\n>> esc\n";
  std::string report = Check("column", script);
  // Pitch 1 x (5 + 10); the middle part (number 3) at the picked point.
  const char* expected[] = {"balloon (60.000,-10.000) CIRCLE BALLOONTEXT=1(c)", "balloon (60.000,-25.000) CIRCLE BALLOONTEXT=2(c)",
                            "balloon (60.000,-40.000) CIRCLE BALLOONTEXT=3(c)", "balloon (60.000,-55.000) CIRCLE BALLOONTEXT=4(c)",
                            "balloon (60.000,-70.000) CIRCLE BALLOONTEXT=5(c)"};
  // Balloon n lies at y = -40 + (3 - n) x 15: number 1 at -10, number 5 at -70.
  for (const char* line : expected) EXPECT_TRUE(Has(report, line)) << line << "\n" << report;
  // With a part the text is constant, so the reference has no attributes ("[]"), and value 5 of
  // the record is no longer "0".
  EXPECT_TRUE(Has(report, "BALLOON_TYPE=1(c) [] True 1")) << report;
  size_t parts = 0;
  // In a line such as "part 2F 1" the handle starts at at + 5, and the next space must begin
  // exactly " 1" and a line end. A part listing 10 balloons, or none, is therefore not counted.
  for (size_t at = report.find("part "); at != std::string::npos; at = report.find("part ", at + 1))
    if (report.compare(report.find(' ', at + 5), 3, " 1\n") == 0) ++parts;
  EXPECT_EQ(parts, 5u) << report;
}

// A stored height no text can have is replaced by DIMTXT: the drawing saved reopens.
TEST(BalloonConsole, UnusableStoredHeightFallsBackToDimtxt) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  // Three ways to be unusable: positive but far too large, not a number, for which every ordered
  // comparison is false, and negative. A check for "greater than zero" alone would let 1e308
  // through.
  for (const char* height : {"1e308", "nan", "-2"}) {
    std::string script = std::string("DIMTXT\n3\n(tvx_setcfgloc \"BalloonTextHeight\" \"") + height +
                         "\")\nTVX_BALLOON\n" + kPanel + ">> focus 4107\n>> set 4107 7\n>> focus 4105\n0,0\n20,10\n\n>> esc\n";
    // The minus sign is replaced by a word in the run's name, and so in its file names.
    std::string report = Check(std::string("height") + (height[0] == '-' ? "neg" : height), script);
    EXPECT_TRUE(Has(report, "balloon (20.000,10.000) CIRCLE BALLOONTEXT=7")) << height << "\n" << report;
    EXPECT_TRUE(Has(report, "vars 3.0 ")) << height << "\n" << report;
  }
}

// A stored diameter or gap no balloon can have is the setting's default; tvxcad reopens the drawing.
TEST(BalloonConsole, UnusableStoredDiameterFallsBackToTheDefault) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  // The second column names the run's files. Zero and infinity join the values tried for the
  // height, and each value is stored as both the diameter and the gap.
  const char* const kValues[][2] = {{"nan", "nan"}, {"inf", "inf"}, {"1e308", "big"}, {"-2", "neg"}, {"0", "zero"}};
  for (const auto& [value, tag] : kValues) {
    std::string name = std::string("dia") + tag;
    std::string script = std::string("(tvx_setcfgcmn \"TvxBlnDia1\" \"") + value +
                         "\")\n(tvx_setcfgcmn \"TvxBlnCreateGap\" \"" + value + "\")\nTVX_BALLOON\n" + kPanel +
                         ">> focus 4107\n>> set 4107 7\n>> focus 4105\n0,0\n20,10\n\n>> esc\n";
    std::string report = Check(name, script);
    EXPECT_TRUE(Has(report, "balloon (20.000,10.000) CIRCLE BALLOONTEXT=7")) << value << "\n" << report;
    // kCheck collects the radii as a set, so a single 5.0000 means that every circle in the
    // balloon blocks has the default diameter of 10.
    EXPECT_TRUE(Has(report, "radii ['5.0000']")) << value << "\n" << report;
    // A second run with its own name opens the saved file before its script starts, so tvxcad's
    // own reader is tested as well as ezdxf.
    std::string reopened = tvxtest::RunTvxcad(name + "_reopen", "(princ \"REOPENED\")\n",
                                              tvxtest::SandboxDir() + "/" + name + ".dxf");
    EXPECT_NE(reopened.find("REOPENED"), std::string::npos) << value << "\n" << reopened;
  }
}

TEST(BalloonConsole, UndoTakesBackOnePlacedSet) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  // Both balloons are placed within one TVX_BALLOON call, so the single U shows that each
  // placement is an undo step of its own, not the whole command.
  std::string script = std::string("TVX_BALLOON\n") + kPanel + ">> focus 4107\n>> set 4107 7\n>> focus 4105\n"
                       "0,0\n20,10\n\n30,0\n50,10\n\n>> esc\nU\n";
  std::string report = Check("undo", script);
  EXPECT_TRUE(Has(report, "balloon (20.000,10.000)")) << report;
  EXPECT_EQ(report.find("balloon (50.000,10.000)"), std::string::npos) << report;
}

}  // namespace
