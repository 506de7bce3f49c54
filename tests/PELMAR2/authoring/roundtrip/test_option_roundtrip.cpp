// The option letters against the interpreter: for every construction with letters, each solution
// of a drawn configuration is taken as the defined element, its letters are computed, the
// statement is run by the interpreter's construction statements and must give that solution back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "def_options.h"
#include "geo2d.h"
#include "pdf_interp.h"
#include "test_support.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Twelve fixed decimals keep exponents out of the definition and the rounding error far below the
// 1e-6 used in the comparisons.
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.12f", v);
  return buf;
}

// One construction statement with its known answers. The operands stand in the order of the
// statement's arguments, and the first letter of the function gives the kind of the solutions.
struct Config {
  const char* function;
  std::vector<DefShape> operands;
  double value;  // radius, angle or distance; NAN when the construction takes none
  std::vector<DefShape> solutions;
};

DefShape LineShape(const Geo2d_Line& l) {
  // Two points on the line: the foot from the origin and one unit along it.
  double n = l.a * l.a + l.b * l.b;
  // Dividing by n keeps the foot right for a normal of any length, but a and b must not both be
  // zero.
  double x = -l.a * l.c / n, y = -l.b * l.c / n;
  // (b, -a) is at right angles to the normal, so the second point stays on the line: a = 0, b = 1,
  // c = -4 gives (0, 4) and (10, 4).
  return Def_StraightShape(x, y, x + l.b * 10, y - l.a * 10);
}

// The way back from LineShape. The shape's two points must be distinct to define a line.
Geo2d_Line LineOf(const DefShape& s) {
  Geo2d_Line l;
  int found = 0;
  // This tolerance is not local: it stays set for the kit calls that follow.
  Geo2d_Tolerance = 1e-7;
  Geo2d_LineFromPoints(s.s1.x, s.s1.y, s.s2.x, s.s2.y, &found, &l);
  return l;
}

std::vector<DefShape> Circles(int n, const Geo2d_Circle* c) {
  std::vector<DefShape> out;
  for (int i = 0; i < n; ++i) out.push_back(Def_CircleShape(c[i].x, c[i].y, c[i].r));
  return out;
}

// Every solution of the configuration, from the kit's unfiltered forms.
std::vector<Config> Configurations() {
  const DefShape xAxis = Def_StraightShape(-10, 0, 10, 0);
  const DefShape yAxis = Def_StraightShape(0, -10, 0, 10);
  const DefShape slope = Def_StraightShape(-10, 1, 10, 3);
  std::vector<Config> out;
  // Shared by the circle calls below. Each call overwrites c and n, so its add must follow before
  // the next call.
  Geo2d_Circle c[16];
  int n = 0;
  auto add = [&](const char* f, std::vector<DefShape> ops, double value) {
    out.push_back({f, ops, value, Circles(n, c)});
  };
  auto C = [](double x, double y, double r) { return Def_CircleShape(x, y, r); };
  auto P = [](double x, double y) { return Def_PointShape(x, y); };

  Geo2d_Circles3Circles({0, 0, 3}, {10, 0, 2}, {4, 8, 1.5}, &n, c);
  add("CCCC", {C(0, 0, 3), C(10, 0, 2), C(4, 8, 1.5)}, NAN);
  // Touching both from outside puts the centre 3 + 4 = 7 and 2 + 4 = 6 from the given centres;
  // these are 10 apart, so two such circles exist.
  Geo2d_Circles2CirclesRadius({0, 0, 3}, {10, 0, 2}, 4, &n, c);
  add("CCCR", {C(0, 0, 3), C(10, 0, 2)}, 4);
  // The centres are about 6.083 apart, so the radii are about 4.083 and 8.083.
  Geo2d_CirclesCentreTouchingCircle({0, 0}, {6, 1, 2}, &n, c);
  add("CPC", {P(0, 0), C(6, 1, 2)}, NAN);
  Geo2d_CirclesPoint2Circles({0, 5}, {-6, 0, 2}, {7, 1, 3}, &n, c);
  add("CPCC", {P(0, 5), C(-6, 0, 2), C(7, 1, 3)}, NAN);
  Geo2d_CirclesPointCircleRadius({0, 5}, {3, 0, 2}, 4, &n, c);
  add("CPCR", {P(0, 5), C(3, 0, 2)}, 4);
  Geo2d_Circles2PointsCircle({-3, 4}, {3, 5}, {0, -2, 2}, &n, c);
  add("CPPC", {P(-3, 4), P(3, 5), C(0, -2, 2)}, NAN);
  Geo2d_Circles2PointsRadius({-3, 1}, {4, 0}, 6, &n, c);
  add("CPPR", {P(-3, 1), P(4, 0)}, 6);
  Geo2d_Circles2PointsLine({-2, 3}, {3, 5}, LineOf(slope), &n, c);
  add("CPPS", {P(-2, 3), P(3, 5), slope}, NAN);
  Geo2d_CirclesPointLineCircle({0, 6}, LineOf(xAxis), {5, 3, 1.5}, &n, c);
  add("CPSC", {P(0, 6), xAxis, C(5, 3, 1.5)}, NAN);
  // The centre must be at height 3 and 3 away from (1, 4), which gives x = 1 ± 2.828.
  Geo2d_CirclesPointLineRadius({1, 4}, LineOf(xAxis), 3, &n, c);
  add("CPSR", {P(1, 4), xAxis}, 3);
  const DefShape diagonal = Def_StraightShape(-10, -10, 10, 10);
  Geo2d_CirclesPoint2Lines({3, 1}, LineOf(xAxis), LineOf(diagonal), &n, c);
  add("CPSS", {P(3, 1), xAxis, diagonal}, NAN);
  Geo2d_CirclesLine2Circles(LineOf(xAxis), {-5, 4, 2}, {6, 5, 1.5}, &n, c);
  add("CSCC", {xAxis, C(-5, 4, 2), C(6, 5, 1.5)}, NAN);
  Geo2d_CirclesLineCircleRadius(LineOf(xAxis), {0, 5, 2}, 3, &n, c);
  add("CSCR", {xAxis, C(0, 5, 2)}, 3);
  Geo2d_Circles2LinesCircle(LineOf(xAxis), LineOf(yAxis), {6, 7, 1}, &n, c);
  add("CSSC", {xAxis, yAxis, C(6, 7, 1)}, NAN);
  const DefShape steep = Def_StraightShape(5, -10, 7, 10);
  // Two crossing lines leave four angles, with one circle of radius 2 in each.
  Geo2d_Circles2LinesRadius(LineOf(xAxis), LineOf(steep), 2, &n, c);
  add("CSSR", {xAxis, steep}, 2);
  const DefShape third = Def_StraightShape(-10, 12, 10, 8);
  // The lines form a triangle, so the solutions are its inscribed circle and three outer ones.
  Geo2d_Circles3Lines(LineOf(slope), LineOf(steep), LineOf(third), &n, c);
  add("CSSS", {slope, steep, third}, NAN);

  Geo2d_Line lines[4];
  // The counterpart of add for lines, under the same rule: it reads n and lines as the latest call
  // left them.
  auto addLines = [&](const char* f, std::vector<DefShape> ops, double value) {
    Config cfg{f, ops, value, {}};
    for (int i = 0; i < n; ++i) cfg.solutions.push_back(LineShape(lines[i]));
    out.push_back(cfg);
  };
  // The kit takes the angle in radians, while the statement's value is in degrees.
  Geo2d_TangentsAtAngle(2, 3, 4, 30 * kPi / 180, &n, lines);
  addLines("SCA", {C(2, 3, 4)}, 30);
  Geo2d_TangentsFromPoint(10, 1, 0, 0, 4, &n, lines);
  addLines("SPC", {P(10, 1), C(0, 0, 4)}, NAN);
  // A point straight above a large circle: both touching points lie above the centre.
  Geo2d_TangentsFromPoint(0, 10, 0, 0, 9, &n, lines);
  // The touching points lie at y = 81 / 10 = 8.1 and x of about ±3.92, so only left and right tell
  // them apart.
  addLines("SPC", {P(0, 10), C(0, 0, 9)}, NAN);
  Geo2d_CommonTangents({0, 0, 3}, {12, 2, 2}, &n, lines);
  addLines("SCC", {C(0, 0, 3), C(12, 2, 2)}, NAN);
  // Circles close together: the crossing tangents touch each circle on the side facing the other.
  Geo2d_CommonTangents({0, 0, 3}, {7, 0, 3}, &n, lines);
  // The centres are 7 apart and the radii add up to 6, so the crossing tangents still exist; they
  // touch the first circle at x = 3 * 6 / 7, about 2.57.
  addLines("SCC", {C(0, 0, 3), C(7, 0, 3)}, NAN);
  Geo2d_ParallelsAtDistance(LineOf(slope), 4, &n, lines);
  addLines("SSD", {slope}, 4);

  Geo2d_Point pts[2];
  Geo2d_IntersectCircles(0, 0, 5, 6, 1, 4, &n, pts);
  // Both points are read without looking at n, so the figures must really cross twice; here the
  // distance of about 6.08 lies between 5 - 4 and 5 + 4.
  out.push_back({"PCC", {C(0, 0, 5), C(6, 1, 4)}, NAN, {P(pts[0].x, pts[0].y), P(pts[1].x, pts[1].y)}});
  Geo2d_IntersectLineCircle(LineOf(slope), 0, 0, 5, &n, pts);
  out.push_back({"PSC", {slope, C(0, 0, 5)}, NAN, {P(pts[0].x, pts[0].y), P(pts[1].x, pts[1].y)}});
  return out;
}

// The definition: each operand as an item, then the construction as X00009.
std::string Definition(const Config& cfg, const std::wstring& letters, char kind) {
  std::string text = "$GEO\n", args;
  int point = 0, straight = 0, circle = 0;
  // Writes a point item and returns its name. The counter runs across all operands, so names stay
  // unique and each item is written before it is referred to.
  auto pointAt = [&](double x, double y) {
    ++point;
    text += "P" + std::to_string(point) + " = PXY(" + Num(x) + ", " + Num(y) + ")\n";
    return "P" + std::to_string(point);
  };
  for (const DefShape& op : cfg.operands) {
    if (!args.empty()) args += ", ";
    if (op.kind == L'P') {
      args += pointAt(op.p.x, op.p.y);
    } else if (op.kind == L'S') {
      // Two separate initialisers fix the order, so the first end gets the lower number.
      std::string a = pointAt(op.s1.x, op.s1.y), b = pointAt(op.s2.x, op.s2.y);
      text += "S" + std::to_string(++straight) + " = SPP(" + a + ", " + b + ")\n";
      args += "S" + std::to_string(straight);
    } else {
      std::string centre = pointAt(op.c.x, op.c.y);
      text += "C" + std::to_string(++circle) + " = CPR(" + centre + ", " + Num(op.c.r) + ")\n";
      args += "C" + std::to_string(circle);
    }
  }
  if (!std::isnan(cfg.value)) args += ", " + Num(cfg.value);
  for (wchar_t l : letters) args += std::string(", ") + static_cast<char>(l);
  // For SSD the operand becomes P1, P2 and S1 = SPP(P1, P2), and the statement is S00009 = SSD(S1,
  // 4.000000000000, ...). Three lines need the most points, six, so no operand reaches number 9.
  text += std::string(1, kind) + "00009 = " + cfg.function + "(" + args + ")\n";
  return text;
}

// An equation and its negative describe the same line, so the sign of the normals' dot product
// decides s: (0, 1, -4) matches (0, -1, 4). Both normals must have the same length.
bool SameLine(const Geo2d_Line& a, const Geo2d_Line& b) {
  double s = a.a * b.a + a.b * b.b >= 0 ? 1 : -1;
  return std::fabs(a.a - s * b.a) < 1e-6 && std::fabs(a.b - s * b.b) < 1e-6 && std::fabs(a.c - s * b.c) < 1e-6;
}

class OptionRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
};

TEST_F(OptionRoundTrip, EverySolutionComesBackFromItsLetters) {
  std::string path = tvxtest::SandboxDir() + "/roundtrip.pdf";
  for (const Config& cfg : Configurations()) {
    SCOPED_TRACE(cfg.function);
    // With a single solution, wrong letters could go unnoticed.
    ASSERT_GE(cfg.solutions.size(), 2u) << "the configuration should have several solutions";
    const wchar_t kind = cfg.function[0] == 'S' ? L'S' : cfg.function[0] == 'P' ? L'P' : L'C';
    for (size_t i = 0; i < cfg.solutions.size(); ++i) {
      const DefShape& d = cfg.solutions[i];
      std::wstring letters;
      ASSERT_EQ(Def_LettersFor(tvx_from_utf8(cfg.function), d, cfg.operands, &letters), kDefOk) << "solution " << i;
      std::string def = Definition(cfg, letters, static_cast<char>(kind));
      // The same file and item name serve every solution, so each parse has to replace the item of
      // the one before.
      tvxtest::WriteFile(path, def);
      tvx_transcript_clear();
      ASSERT_EQ(Pdf_ParseFile(tvx_to_windows(path).c_str(), L"0"), RTNORM)
          << def << tvx_to_utf8(tvx_transcript());
      std::wstring value;
      std::wstring ref = kind == L'S' ? L"VIL:S00009" : kind == L'P' ? L"VIP:P00009" : L"VIC:C00009";
      ASSERT_TRUE(Pdf_ItemValue(ref, value)) << def;
      double v[3] = {0, 0, 0};
      size_t colon = value.find(L':');
      ASSERT_NE(colon, std::wstring::npos);
      // The numbers follow the colon. A point is checked on the first two only.
      std::swscanf(value.c_str() + colon + 1, L"%lf,%lf,%lf", &v[0], &v[1], &v[2]);
      std::string got = tvx_to_utf8(value) + " for letters " + tvx_to_utf8(letters) + "\n" + def;
      if (kind == L'C') {
        EXPECT_NEAR(v[0], d.c.x, 1e-6) << got;
        EXPECT_NEAR(v[1], d.c.y, 1e-6) << got;
        EXPECT_NEAR(v[2], d.c.r, 1e-6) << got;
      } else if (kind == L'P') {
        EXPECT_NEAR(v[0], d.p.x, 1e-6) << got;
        EXPECT_NEAR(v[1], d.p.y, 1e-6) << got;
      } else {
        // Compared as equations, because the two points that represent a line are an arbitrary
        // choice.
        EXPECT_TRUE(SameLine({v[0], v[1], v[2], 0}, LineOf(d))) << got;
      }
    }
  }
}

}  // namespace
