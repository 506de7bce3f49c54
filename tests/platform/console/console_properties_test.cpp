// Host commands give what they make the current properties, as the saved drawing shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console_fixture.h"

using tvxconsole::DxfEntities;
using tvxconsole::Registry;
using tvxconsole::Result;
using tvxconsole::Tvxcad;

namespace {
// Layer PARTS, colour 3, line type HIDS, line weight 0.50 mm, line-type scale 2.
const char kCurrentProperties[] =
    "-LAYER M PARTS\n\n"
    "CECOLOR 3\n"
    "-LINETYPE L HIDS TX.LIN\n\n"
    "CELTYPE HIDS\n"
    "CELWEIGHT 50\n"
    "CELTSCALE 2\n";
}  // namespace

// Each row runs the host on its own script and reads the saved DXF back, checking every entity of
// the expected kind.
TEST(ConsoleProperties, EveryHostCommandThatMakesEntitiesGivesThemTheCurrentProperties) {
  struct Row {
    // These entities are drawn before the current properties are set. Their kind must differ from
    // the one under test, or they would be checked and counted too.
    const char* before;   // made with the new drawing's properties (other kinds than `kind`)
    const char* extra;    // more current settings
    const char* command;  // the command under test
    const char* kind;     // what it makes
    // DIVIDE into 4 parts makes 3 points; MEASURE by 3 along a length of 10 also makes 3, at 3, 6
    // and 9.
    size_t count;
    // Most rows expect the current colour; the HPCOLOR rows override it, and null means that no
    // colour group is written.
    const char* color = "3";
  } rows[] = {
      {"", "", "LINE 0,0 10,0\n\n", "LINE", 1},
      {"", "", "CIRCLE 0,0 5\n", "CIRCLE", 1},
      {"", "", "ARC 0,0 5,5 10,0\n", "ARC", 1},
      {"", "", "PLINE 0,0 10,0 10,10\n\n", "LWPOLYLINE", 1},
      {"", "", "RECTANG 0,0 10,10\n", "LWPOLYLINE", 1},
      {"", "", "POLYGON 6 0,0 I 5\n", "LWPOLYLINE", 1},
      {"", "", "DONUT 2 4 0,0 10,0\n\n", "LWPOLYLINE", 2},
      {"", "", "ELLIPSE 0,0 10,0 3\n", "ELLIPSE", 1},
      {"", "", "XLINE 0,0 10,5\n\n", "XLINE", 1},
      {"", "", "RAY 0,0 10,5\n\n", "RAY", 1},
      {"", "", "SOLID 0,0 10,0 0,10\n\n\n", "SOLID", 1},
      {"", "", "POINT 3,3\n", "POINT", 1},
      {"", "", "TEXT 0,0 2.5 0 ABC\n", "TEXT", 1},
      {"", "", "MTEXT 0,10 20,0 abc\n\n", "MTEXT", 1},
      {"", "", "SPLINE 0,0 5,5 10,0\n\n\n\n", "SPLINE", 1},
      {"", "", "DIMLINEAR 0,0 10,0 5,5\n", "DIMENSION", 1},
      {"LINE 0,0 10,0\n\n", "", "DIVIDE 1,0 4\n", "POINT", 3},
      {"LINE 0,0 10,0\n\n", "", "MEASURE 1,0 3\n", "POINT", 3},
      {"CIRCLE 0,0 10\n", "", "BOUNDARY 1,1\n\n", "LWPOLYLINE", 1},
      {"CIRCLE 0,0 10\n", "", "BHATCH 1,1\n\n", "HATCH", 1},
      {"CIRCLE 0,0 10\n", "", "-HATCH 1,1\n\n", "HATCH", 1},
      {"CIRCLE 0,0 10\n", "HPCOLOR 5\n", "BHATCH 1,1\n\n", "HATCH", 1, "5"},
      {"CIRCLE 0,0 10\n", "HPCOLOR BYLAYER\n", "-HATCH 1,1\n\n", "HATCH", 1, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/props.scr",
                                            std::string(row.before) + kCurrentProperties + row.extra + row.command);
    std::string target = tvxtest::SandboxDir() + "/props.dxf";
    Result r = Tvxcad({"--no-startup", "--registry", Registry(), "--script", script, "--save", target});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    size_t made = 0;
    for (const auto& e : DxfEntities(tvxtest::ReadFile(target))) {
      // Looking up group 0 cannot fail, because DxfEntities begins a new entity only at a group 0.
      if (e.find(0)->second != row.kind) continue;
      ++made;
      // A dash stands for an absent group, which gives a readable failure and lets the BYLAYER row
      // compare in the same way.
      auto value = [&](int code) { return e.count(code) ? e.find(code)->second : std::string("-"); };
      EXPECT_EQ(value(8), "PARTS");
      EXPECT_EQ(value(62), row.color ? row.color : "-");  // BYLAYER is no group 62
      EXPECT_EQ(value(6), "HIDS");
      // Line weight is in hundredths of a millimetre.
      EXPECT_EQ(value(370), "50");
      // Compares only the first character, so that "2" and "2.0" both pass.
      EXPECT_EQ(value(48).substr(0, 1), "2");
    }
    // A command that made nothing would skip every check above, so the count has to catch it.
    EXPECT_EQ(made, row.count) << r.out;
  }
}
