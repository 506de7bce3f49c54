// Geometry of the shape commands: rectangle corners, oval corners and centre lines, the centre-line
// kinds of CENTER, pitch entries and the ruled frame's lines; the line-weight texts of the hatch
// element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

#include "draw_shapes.h"
#include "tvx_layers.h"

namespace {

// Four significant digits keep the expected strings short. Values within 5e-9 of zero are written
// as 0, otherwise a turn by 90 degrees would leave texts such as 6.123e-16 or -0.
std::string P(const AcGePoint3d& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4g,%.4g", std::fabs(p.x) < 5e-9 ? 0.0 : p.x, std::fabs(p.y) < 5e-9 ? 0.0 : p.y);
  return buf;
}

// The order is kept as delivered, so the tests also fix the sequence of the corners. The parameter
// is a plain pointer and must lead to four points.
std::string Corners(const AcGePoint3d c[4]) {
  return P(c[0]) + " " + P(c[1]) + " " + P(c[2]) + " " + P(c[3]);
}

TEST(Rectangle, EachPlacementTypeNamesThePointOfThePlacedRectangle) {
  // 10 x 6 placed at (0,0): C0 top left, then lower left, lower right, upper right.
  const char* expected[9] = {
      "0,6 0,0 10,0 10,6",     "-5,6 -5,0 5,0 5,6",  "-10,6 -10,0 0,0 0,6",
      "0,3 0,-3 10,-3 10,3",   "-5,3 -5,-3 5,-3 5,3", "-10,3 -10,-3 0,-3 0,3",
      "0,0 0,-6 10,-6 10,0",   "-5,0 -5,-6 5,-6 5,0", "-10,0 -10,-6 0,-6 0,0",
  };
  // Types 1 to 3 put the point on the lower edge, 4 to 6 at half height and 7 to 9 on the upper
  // edge, each time left, middle, right. Type 5 is therefore the centre: x from -5 to 5, y from -3
  // to 3.
  for (int type = 1; type <= 9; ++type) {
    AcGePoint3d c[4];
    Tvx_RectPlacedCorners(type, AcGePoint3d(0, 0, 0), 10, 6, 0, c);
    EXPECT_EQ(Corners(c), expected[type - 1]) << type;
  }
  AcGePoint3d c[4];
  // The angle is in degrees. The lower right corner (11,1) turns about (1,1) to (1,11), and the
  // top left one (1,7) to (-5,1).
  Tvx_RectPlacedCorners(1, AcGePoint3d(1, 1, 0), 10, 6, 90, c);
  EXPECT_EQ(Corners(c), "-5,1 1,1 1,11 -5,11") << "turned about the placement point, which stays";
}

TEST(Rectangle, TwoCornersAlongTheAngle) {
  AcGePoint3d c[4];
  Tvx_RectTwoCorners(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 6, 0), 0, c);
  EXPECT_EQ(Corners(c), "0,0 0,6 10,6 10,0");
  // The diagonal (10,10) is split along and across 30 degrees: 13.66 along gives the corner
  // (11.83,6.83), 3.66 across gives (-1.83,3.17). Here the corners start at the first pick and the
  // second pick is c[2], unlike the placed rectangle, which starts at the top left.
  Tvx_RectTwoCorners(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0), 30, c);
  EXPECT_EQ(Corners(c), "0,0 -1.83,3.17 10,10 11.83,6.83") << "the opposite corner is the pick";
}

TEST(Oval, CornersOfTheFourTypes) {
  struct Row {
    const char* name;
    int type;
    // A value of -1 stands for "not given". Types 0 and 1 take the distance from the two points
    // and accept it; type 2 is refused without a distance, and type 0 without a radius.
    double radius, distance, angle;
    bool diameter;
    // Filter 1 turns the second point (10,7) into (10,0), filter 2 turns (7,10) into (0,10), so
    // the oval lies along an axis.
    int filter;
    double scale;
    AcGePoint3d second;
    // The ends of one straight side, then those of the other. Type 1 moves the arc centres inward
    // by the radius, 0..10 to 2..8. Type 3 takes the radius off both ends of the overall length:
    // 10 - 2 * 2 = 6, so x runs from -3 to 3.
    const char* corners;  // null: refused
  } rows[] = {
      {"type 0: arc centres at the points", 0, 2, -1, 0, false, 0, 1, {10, 0, 0}, "0,-2 10,-2 0,2 10,2"},
      {"type 1: outer ends, centres inward", 1, 2, -1, 0, false, 0, 1, {10, 0, 0}, "2,-2 8,-2 2,2 8,2"},
      {"type 1: length not above 2r", 1, 5, -1, 0, false, 0, 1, {10, 0, 0}, nullptr},
      {"type 0: coincident points", 0, 2, -1, 0, false, 0, 1, {0, 0, 0}, nullptr},
      {"type 0: along the points' direction", 0, 1, -1, 0, false, 0, 1, {0, 10, 0}, "1,0 1,10 -1,0 -1,10"},
      {"axis filter 1 keeps the first y", 0, 2, -1, 0, false, 1, 1, {10, 7, 0}, "0,-2 10,-2 0,2 10,2"},
      {"axis filter 2 keeps the first x", 0, 2, -1, 0, false, 2, 1, {7, 10, 0}, "2,0 2,10 -2,0 -2,10"},
      {"diameter halves the box", 0, 4, -1, 0, true, 0, 1, {10, 0, 0}, "0,-2 10,-2 0,2 10,2"},
      {"type 2: centre distance about the centre", 2, 2, 10, 0, false, 0, 1, {}, "-5,-2 5,-2 -5,2 5,2"},
      {"type 2: turned by the angle", 2, 2, 10, 90, false, 0, 1, {}, "2,-5 2,5 -2,-5 -2,5"},
      {"type 2: no distance", 2, 2, -1, 0, false, 0, 1, {}, nullptr},
      {"type 3: overall length", 3, 2, 10, 0, false, 0, 1, {}, "-3,-2 3,-2 -3,2 3,2"},
      {"type 3: length not above 2r", 3, 5, 10, 0, false, 0, 1, {}, nullptr},
      {"scale 2 doubles radius and distance", 2, 2, 10, 0, false, 0, 2, {}, "-10,-4 10,-4 -10,4 10,4"},
      {"no radius", 0, -1, -1, 0, false, 0, 1, {10, 0, 0}, nullptr},
  };
  for (const Row& r : rows) {
    TvxOvalInput in;
    in.type = r.type;
    in.radius = r.radius;
    in.distance = r.distance;
    in.angle = r.angle;
    in.diameter = r.diameter;
    in.axisFilter = r.filter;
    in.scale = r.scale;
    AcGePoint3d c[4];
    bool ok = Tvx_ComputeOval(in, AcGePoint3d(0, 0, 0), r.second, c, nullptr, nullptr);
    EXPECT_EQ(ok, r.corners != nullptr) << r.name;
    // Both conditions are needed: a refused oval has no corners to compare, and a null expectation
    // must not reach the string comparison.
    if (ok && r.corners) EXPECT_EQ(Corners(c), r.corners) << r.name;
  }
}

TEST(Oval, CentreLinesOverhangByTheRatioSetting) {
  struct Row {
    const wchar_t* ratio;
    double dimscale;
    // Twice the reach from the centre, for radius 2: the ratio gives 2 * 2 * 1.2 = 4.8, A3 gives 2
    // * (2 + 3) = 10, and a3 with DIMSCALE 2 gives 2 * (2 + 3 * 2) = 16. A DIMSCALE of 0 counts as
    // 1.
    double cross;  // length of each cross line
  } rows[] = {{L"1.2", 1, 4.8}, {L"A3", 1, 10}, {L"a3", 2, 16}, {L"a3", 0, 10}};
  for (const Row& r : rows) {
    int mode = -1;
    double value = 0;
    Tvx_ParseOverhang(r.ratio, &mode, &value);
    AcGePoint3d lines[6];
    ASSERT_TRUE(Tvx_OvalCenterLines(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2, mode, value, r.dimscale, 1,
                                    lines));
    EXPECT_NEAR(lines[2].distanceTo(lines[3]), r.cross, 1e-9) << tvx_to_utf8(r.ratio);
    EXPECT_NEAR(lines[4].distanceTo(lines[5]), r.cross, 1e-9) << tvx_to_utf8(r.ratio);
    // Points 0 and 1 are the long axis, the two pairs after them the cross lines. The axis is the
    // centre distance 10 plus one reach at each end.
    EXPECT_NEAR(lines[0].distanceTo(lines[1]), 10 + r.cross, 1e-9) << "the axis passes each centre by the overhang";
  }
  AcGePoint3d lines[6];
  // Coincident centres give no direction and radius 0 gives no size; both are refused.
  EXPECT_FALSE(Tvx_OvalCenterLines(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0), 2, 0, 1.2, 1, 1, lines));
  EXPECT_FALSE(Tvx_OvalCenterLines(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 0, 0, 1.2, 1, 1, lines));
}

TEST(CenterLines, KindsAndOverhangs) {
  struct Row {
    const char* name;
    int kind;
    AcGePoint3d p1, p2, q1, q2, pick1, pick2;
    double radius, angle, value;
    // Mode 0 takes the value as a ratio, modes 1 and 2 as a length, in mode 2 multiplied by
    // DIMSCALE. On radius 10 that is 10 * 1.2 = 12, 10 + 3 = 13 and 10 + 3 * 2 = 16. Between two
    // points 10 apart the ratio 1.2 gives length 12, one unit more at each end.
    int mode;
    double dimscale;
    const char* ends;  // null: nothing can be drawn
  } rows[] = {
      {"circle, ratio 1.2", 5, {0, 0, 0}, {}, {}, {}, {}, {}, 10, 0, 1.2, 0, 1, "12,0 -12,0 0,12 0,-12"},
      {"circle, A3", 5, {0, 0, 0}, {}, {}, {}, {}, {}, 10, 0, 3, 1, 1, "13,0 -13,0 0,13 0,-13"},
      {"circle, a3 with DIMSCALE 2", 5, {0, 0, 0}, {}, {}, {}, {}, {}, 10, 0, 3, 2, 2, "16,0 -16,0 0,16 0,-16"},
      {"circle, overhang 0 gives the diameter", 5, {0, 0, 0}, {}, {}, {}, {}, {}, 10, 0, 0, 0, 1,
       "10,0 -10,0 0,10 0,-10"},
      {"diagonal, ratio 1 spans the rectangle", 3, {0, 0, 0}, {10, 6, 0}, {}, {}, {}, {}, 0, 0, 1, 0, 1,
       "0,3 10,3 5,6 5,0"},
      {"two points, ratio 1.2", 8, {0, 0, 0}, {10, 0, 0}, {}, {}, {}, {}, 0, 0, 1.2, 0, 1, "-1,0 11,0"},
      {"two points, A2", 8, {0, 0, 0}, {10, 0, 0}, {}, {}, {}, {}, 0, 0, 2, 1, 1, "-2,0 12,0"},
      {"two coincident points", 8, {1, 1, 0}, {1, 1, 0}, {}, {}, {}, {}, 0, 0, 1.2, 0, 1, nullptr},
      {"centre and corner: no overhang", 9, {0, 0, 0}, {5, 3, 0}, {}, {}, {}, {}, 0, 0, 1.2, 0, 1,
       "-5,0 5,0 0,3 0,-3"},
      {"parallel lines: the middle line, ratio 1.2", 4, {0, 0, 0}, {10, 0, 0}, {0, 4, 0}, {10, 4, 0}, {}, {}, 0, 0,
       1.2, 0, 1, "-1,2 11,2"},
      {"parallel lines in opposite directions", 4, {10, 0, 0}, {0, 0, 0}, {0, 4, 0}, {10, 4, 0}, {}, {}, 0, 0, 1, 0,
       1, "0,2 10,2"},
      {"one infinite line", 4, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {}, {}, 0, 0, 1.2, 0, 1, nullptr},
      {"crossing lines: the bisector on the picked sides", 4, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0},
       {5, 0, 0}, {0, 5, 0}, 0, 0, 1, 0, 1, "0,0 5,5"},
  };
  for (const Row& r : rows) {
    TvxCenterGeom g;
    g.kind = r.kind;
    g.p1 = r.p1;
    g.p2 = r.p2;
    g.q1 = r.q1;
    g.q2 = r.q2;
    // The picks matter for crossing lines: four bisector directions are possible, and (5,0) with
    // (0,5) choose the one between the positive axes.
    g.pick1 = r.pick1;
    g.pick2 = r.pick2;
    g.radius = r.radius;
    g.angle = r.angle;
    g.value = r.value;
    g.mode = r.mode;
    bool ok = Tvx_ComputeCenterLines(g, r.dimscale);
    EXPECT_EQ(ok, r.ends != nullptr) << r.name;
    if (!ok || !r.ends) continue;
    std::string ends;
    // count is the number of lines, and each line takes two consecutive points in ends.
    for (int i = 0; i < 2 * g.count; ++i) ends += (i ? " " : "") + P(g.ends[i]);
    EXPECT_EQ(ends, r.ends) << r.name;
  }
}

bool Number(const TCHAR* text, double* value) {
  wchar_t* end = nullptr;
  *value = std::wcstod(text, &end);
  // Text is accepted only when it was read to its last character. The empty string needs the last
  // condition, since wcstod then stops at the start, where the terminator already stands.
  return end && *end == 0 && end != text;
}

TEST(Pitch, EntriesAndTheirRefusals) {
  struct Row {
    const wchar_t* text;
    double factor;
    double pitch;
    int count;  // 0: invalid
  } rows[] = {
      {L"25", 1, 25, 1},      {L"25_3", 1, 25, 3},   {L"25x3", 1, 25, 3},   {L"25 3", 1, 25, 3},
      {L" 25+5 ", 1, 25, 5},  {L"25_0.5", 1, 25, 1}, {L"12.5_2", 2, 25, 2}, {L"0_3", 1, 0, 0},
      {L"25_0", 1, 0, 0},     {L"", 1, 0, 0},        {L"abc", 1, 0, 0},     {L"25_3_9", 1, 25, 3},
  };
  // The factor scales the pitch but not the count: 12.5 with factor 2 gives 25, still twice. A
  // count of 0.5 ends up as 1, while 0 is refused, and a third number is ignored.
  for (const Row& r : rows) {
    double pitch = 0;
    int count = 0;
    bool ok = Tvx_ParsePitch(r.text, r.factor, &Number, &pitch, &count);
    EXPECT_EQ(ok, r.count != 0) << tvx_to_utf8(r.text);
    if (!ok || !r.count) continue;
    EXPECT_DOUBLE_EQ(pitch, r.pitch) << tvx_to_utf8(r.text);
    EXPECT_EQ(count, r.count) << tvx_to_utf8(r.text);
  }
  // Padding with blanks leaves the entry itself valid, so the only difference between the two
  // calls is the length, 63 against 64.
  std::wstring longest(63, L' ');
  longest.replace(0, 4, L"25_3");
  double pitch = 0;
  int count = 0;
  EXPECT_TRUE(Tvx_ParsePitch(longest.c_str(), 1, &Number, &pitch, &count));
  EXPECT_FALSE(Tvx_ParsePitch((longest + L" ").c_str(), 1, &Number, &pitch, &count)) << "64 characters";
}

// "H x1..x2 @ y,y,...; V y1..y2 @ x,x,..." of the frame's lines.
std::string FrameText(const std::vector<TvxFrameLine>& lines) {
  std::string h, v;
  for (const TvxFrameLine& l : lines) {
    bool horizontal = l.start.y == l.end.y;
    std::string& s = horizontal ? h : v;
    // The extent is taken from the first line of each direction; later lines add only their
    // position.
    if (s.empty()) {
      char buf[64];
      if (horizontal)
        std::snprintf(buf, sizeof buf, "H %g..%g @", l.start.x, l.end.x);
      else
        std::snprintf(buf, sizeof buf, "V %g..%g @", l.start.y, l.end.y);
      s = buf;
    }
    char at[32];
    std::snprintf(at, sizeof at, " %g", horizontal ? l.start.y : l.start.x);
    s += at;
  }
  return h + "; " + v;
}

TEST(Frame, LinesOfTheEightTypes) {
  // Columns 20_3, rows 10_2 at (0,0).
  const std::vector<TvxPitch> columns = {{20, 3}}, rows = {{10, 2}};
  const char* expected[8] = {
      "H 0..60 @ -20 -10 0; V -20..0 @ 0 20 40 60",  "H -60..0 @ -20 -10 0; V -20..0 @ -60 -40 -20 0",
      "H 0..60 @ 0 10 20; V 0..20 @ 0 20 40 60",     "H -60..0 @ 0 10 20; V 0..20 @ -60 -40 -20 0",
      "H 0..60 @ 0 -10 -20; V 0..-20 @ 0 20 40 60",  "H -60..0 @ 0 -10 -20; V 0..-20 @ -60 -40 -20 0",
      "H 0..60 @ 20 10 0; V 20..0 @ 0 20 40 60",     "H -60..0 @ 20 10 0; V 20..0 @ -60 -40 -20 0",
  };
  // Odd types lie to the left of the point. Types 4 and 5 cover the same area as 0 and 1, but
  // their rows count from the point downwards and their vertical lines run the other way; 6 and 7
  // relate to 2 and 3 likewise. The texts therefore also fix order and direction.
  for (int type = 0; type < 8; ++type)
    EXPECT_EQ(FrameText(Tvx_FrameLines(type, true, columns, rows, AcGePoint3d(0, 0, 0))), expected[type]) << type;
  EXPECT_EQ(FrameText(Tvx_FrameLines(0, false, columns, rows, AcGePoint3d(0, 0, 0))), "H 0..60 @ -10; V -20..0 @ 20 40")
      << "without the outer frame";
  // From x = 1 the columns add up in list order: 1 + 5 = 6, then 16 and 26. The single row of 4
  // lies below y = 1.
  EXPECT_EQ(FrameText(Tvx_FrameLines(0, true, {{5, 1}, {10, 2}}, {{4, 1}}, AcGePoint3d(1, 1, 0))),
            "H 1..26 @ -3 1; V -3..1 @ 1 6 16 26")
      << "mixed pitches in order";
  EXPECT_TRUE(Tvx_FrameLines(0, true, columns, {}, AcGePoint3d(0, 0, 0)).empty());
  EXPECT_TRUE(Tvx_FrameLines(0, false, {{20, 1}}, {{10, 1}}, AcGePoint3d(0, 0, 0)).empty())
      << "one cell without its outer frame has no inner line";
}

TEST(LineWeight, TextsOfTheSettings) {
  struct Row {
    const wchar_t* text;
    // Hundredths of a millimetre, so 0.35 mm is 35. The names give negative codes, and case and
    // surrounding blanks do not matter.
    int weight;
  } rows[] = {{L"0.35mm", 35}, {L"0.25MM", 25}, {L"(無指定)", -100}, {L"ByLayer", -1}, {L"BYBLOCK", -2},
              {L"Default", -3}, {L" 2.11 mm ", 211}, {L"0", 0}};
  for (const Row& r : rows) EXPECT_EQ(Tvx_LineWeightFromText(r.text), r.weight) << tvx_to_utf8(r.text);
}

}  // namespace
