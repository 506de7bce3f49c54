// Section properties of closed boundaries against closed forms, and the work-file entry points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "edit_unit_fixture.h"
#include "section_props.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Segs = std::vector<TvxSectionSegment>;

// Straight segments through the points in order, closed.
Segs Polygon(const std::vector<std::pair<double, double>>& p) {
  // The index wraps round, so the last point is joined to the first and callers do not repeat it.
  Segs s;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    s.push_back({a.first, a.second, b.first, b.second, 0});
  }
  return s;
}

// Walks the same boundary the other way. Order, end points and bulge sign must all change
// together: with the ends swapped but the sign kept, an arc would bend to the other side of its
// chord.
Segs Reversed(const Segs& in) {
  Segs out;
  for (auto it = in.rbegin(); it != in.rend(); ++it) out.push_back({it->x2, it->y2, it->x1, it->y1, -it->bulge});
  return out;
}

// Puts an outer boundary and a hole into one flat list. There is no separator between them; the
// hole is told apart only by running the other way. The first list is taken by value, so the
// caller's copy stays unchanged.
Segs Joined(Segs a, const Segs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A disc of four quarter arcs.
Segs Disc(double cx, double cy, double r) {
  // A bulge is the tangent of a quarter of the arc's angle: for 90 degrees that is tan(22.5
  // degrees), about 0.414.
  const double b = std::tan(kPi / 8);
  return {{cx + r, cy, cx, cy + r, b}, {cx, cy + r, cx - r, cy, b}, {cx - r, cy, cx, cy - r, b}, {cx, cy - r, cx + r, cy, b}};
}

// The expected 14 lines from area, centroid and centroidal Ix, Iy, Ixy.
std::wstring Expected(double a, double gx, double gy, double ix, double iy, double ixy, double theta) {
  // Principal moments from the centroidal ones. For the 4 x 2 rectangle Ix is 2.667, Iy 10.667 and
  // Ixy 0, so r is 8 and the two results are 10.667 and 2.667.
  const double r = std::sqrt(4 * ixy * ixy + (ix - iy) * (ix - iy));
  const double imax = (ix + iy + r) / 2, imin = (ix + iy - r) / 2;
  std::wstring out;
  // The order is part of the file format: the area stands between gx and gy, and the greater and
  // lesser moments follow Ix and Iy. The four square roots are the radii of gyration in that same
  // order, then comes the angle in degrees.
  for (double v : {gx, a, gy, ix, imax, iy, imin, ix + iy, ixy, std::sqrt(ix / a), std::sqrt(imax / a),
                   std::sqrt(iy / a), std::sqrt(imin / a), theta}) {
    wchar_t line[64];
    swprintf(line, 64, L"%15.6f\n", v);
    out += line;
  }
  return out;
}

struct Shape {
  const char* name;
  Segs segments;
  std::wstring expected;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  const Segs rect = Polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
  // Width times height cubed over 12: 4 * 8 / 12 for Ix and 2 * 64 / 12 for Iy. Iy is the greater,
  // so the angle of the greater axis is 90.
  shapes.push_back({"rectangle", rect, Expected(8, 2, 1, 4 * 8 / 12.0, 2 * 64 / 12.0, 0, 90)});
  // The direction of the walk must not show in the results; area and moments stay positive.
  shapes.push_back({"rectangle clockwise", Reversed(rect), Expected(8, 2, 1, 4 * 8 / 12.0, 2 * 64 / 12.0, 0, 90)});
  // With both legs 3, Ix and Iy are 81 / 36 and Ixy is -81 / 72. Equal moments with a product that
  // is not zero still have a definite axis, here at 45 degrees.
  shapes.push_back({"right triangle", Polygon({{0, 0}, {3, 0}, {0, 3}}), Expected(4.5, 1, 1, 2.25, 2.25, -1.125, 45)});
  {
    // Any triangle about its centroid: A/12 times the sums over the vertices relative to it.
    const double x[] = {1, 7, 3}, y[] = {1, 2, 6};
    // Half the cross product of two edges: (6 * 5 - 2 * 1) / 2 = 14. It is positive because the
    // points run counter-clockwise.
    const double a = ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])) / 2;
    const double gx = (x[0] + x[1] + x[2]) / 3, gy = (y[0] + y[1] + y[2]) / 3;
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = 0; i < 3; ++i) {
      sxx += (x[i] - gx) * (x[i] - gx);
      syy += (y[i] - gy) * (y[i] - gy);
      sxy += (x[i] - gx) * (y[i] - gy);
    }
    const double ix = a / 12 * syy, iy = a / 12 * sxx, ixy = a / 12 * sxy;
    // Half the arc tangent gives the axis of the lesser moment; the greater one is perpendicular
    // to it, hence the added 90.
    const double theta = 90 + std::atan2(2 * ixy, iy - ix) / 2 * 180 / kPi;
    shapes.push_back({"triangle", Polygon({{1, 1}, {7, 2}, {3, 6}}), Expected(a, gx, gy, ix, iy, ixy, theta)});
  }
  // The two end points lie on one diameter, so the whole area comes from the bulges. A full circle
  // has no preferred axis, and the angle is then reported as 0.
  shapes.push_back({"unit circle of two arcs", {{1, 0, -1, 0, 1}, {-1, 0, 1, 0, 1}},
                    Expected(kPi, 0, 0, kPi / 4, kPi / 4, 0, 0)});
  // Away from the origin, so the moments are right only if they are moved to the centroid. With
  // radius 2 the area and both moments happen to be the same number, 4 pi.
  shapes.push_back({"disc of quarter arcs off the origin", Disc(5, 3, 2),
                    Expected(4 * kPi, 5, 3, 4 * kPi, 4 * kPi, 0, 0)});
  shapes.push_back({"disc clockwise", Reversed(Disc(5, 3, 2)), Expected(4 * kPi, 5, 3, 4 * kPi, 4 * kPi, 0, 0)});
  // The right half of a unit disc, its centroid 4 / (3 pi) from the chord. Ix is the greater here,
  // so the axis lies along x and the angle is 0.
  shapes.push_back({"half disc", {{0, -1, 0, 1, 1}, {0, 1, 0, -1, 0}},
                    Expected(kPi / 2, 4 / (3 * kPi), 0, kPi / 8, kPi / 8 - 8 / (9 * kPi), 0, 0)});
  {
    // Outer 10 x 6 counter-clockwise, a 2 x 2 hole at (2, 2) clockwise.
    const Segs outer = Polygon({{0, 0}, {10, 0}, {10, 6}, {0, 6}});
    const Segs hole = Reversed(Polygon({{2, 2}, {4, 2}, {4, 4}, {2, 4}}));
    // Areas and first moments of the hole are subtracted: gx is (300 - 12) / 56, about 5.143, and
    // gy is (180 - 12) / 56 = 3.
    const double a = 56, gx = (60 * 5 - 4 * 3) / a, gy = (60 * 3 - 4 * 3) / a;
    // Parallel axis theorem: each part's own moment plus its area times the squared distance to
    // the common centroid, the hole's share taken off.
    const double ix = 10 * 216 / 12.0 + 60 * (3 - gy) * (3 - gy) - (2 * 8 / 12.0 + 4 * (3 - gy) * (3 - gy));
    const double iy = 6 * 1000 / 12.0 + 60 * (5 - gx) * (5 - gx) - (2 * 8 / 12.0 + 4 * (3 - gx) * (3 - gx));
    const double ixy = 60 * (5 - gx) * (3 - gy) - 4 * (3 - gx) * (3 - gy);
    const double theta = 90 + std::atan2(2 * ixy, iy - ix) / 2 * 180 / kPi;
    shapes.push_back({"rectangle with a hole", Joined(outer, hole), Expected(a, gx, gy, ix, iy, ixy, theta)});
    // The radii 3 and 1 give pi * (9 - 1) for the area and pi / 4 * (81 - 1) for the moments.
    shapes.push_back({"disc with a disc hole", Joined(Disc(0, 0, 3), Reversed(Disc(0, 0, 1))),
                      Expected(8 * kPi, 0, 0, 20 * kPi, 20 * kPi, 0, 0)});
  }
  {
    // Slot: a 4 x 2 rectangle with half discs of radius 1 on its short sides.
    const Segs slot = {{-2, -1, 2, -1, 0}, {2, -1, 2, 1, 1}, {2, 1, -2, 1, 0}, {-2, 1, -2, -1, 1}};
    // d is the distance from the slot's centre to the centroid of a half disc: 2 to the short side
    // and about 0.424 beyond it.
    const double half = kPi / 2, d = 2 + 4 / (3 * kPi);
    const double ix = 4 * 8 / 12.0 + kPi / 4;
    // The half disc's moment pi / 8 is about its chord. It is first reduced to its own centroid,
    // then moved out by d; moving it straight from the chord would give too much.
    const double iy = 2 * 64 / 12.0 + 2 * (kPi / 8 - half * (4 / (3 * kPi)) * (4 / (3 * kPi)) + half * d * d);
    shapes.push_back({"slot", slot, Expected(8 + kPi, 0, 0, ix, iy, 0, 90)});
  }
  {
    // A 4 x 4 square with a half-disc notch of radius 1 cut down from the middle of its top.
    const Segs notched = {{0, 0, 4, 0, 0}, {4, 0, 4, 4, 0}, {4, 4, 3, 4, 0}, {3, 4, 1, 4, -1}, {1, 4, 0, 4, 0}, {0, 4, 0, 0, 0}};
    const double half = kPi / 2, yc = 4 - 4 / (3 * kPi);
    const double a = 16 - half, gy = (16 * 2 - half * yc) / a;
    const double ix = 4 * 64 / 12.0 + 16 * (2 - gy) * (2 - gy) -
                      (kPi / 8 - half * (4 / (3 * kPi)) * (4 / (3 * kPi)) + half * (yc - gy) * (yc - gy));
    // The notch is centred on x = 2, the centroid's own line, so its pi / 8 is subtracted without
    // any transfer term.
    const double iy = 64 / 12.0 * 4 - kPi / 8;
    const double theta = std::fabs(ix - iy) > 1e-6 ? 90 + std::atan2(0, iy - ix) / 2 * 180 / kPi : 0;
    shapes.push_back({"notched square", notched, Expected(a, 2, gy, ix, iy, 0, theta)});
  }
  {
    // The 4 x 2 rectangle turned by 30 degrees about the origin: the greater axis turns with it.
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    std::vector<std::pair<double, double>> p;
    for (auto q : std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {4, 2}, {0, 2}})
      p.push_back({q.first * c - q.second * s, q.first * s + q.second * c});
    const double ix0 = 8 / 3.0, iy0 = 32 / 3.0;
    // The principal moments 8/3 and 32/3 turned back into the x and y directions. The greater axis
    // was at 90 degrees, so after the turn by 30 it is at 120.
    const double ix = ix0 * c * c + iy0 * s * s, iy = ix0 * s * s + iy0 * c * c, ixy = (iy0 - ix0) * s * c;
    shapes.push_back({"turned rectangle", Polygon(p), Expected(8, 2 * c - s, 2 * s + c, ix, iy, ixy, 120)});
  }
  return shapes;
}

TEST(SectionProps, ShapesMatchClosedForms) {
  for (const Shape& shape : Shapes()) {
    // Comparing the formatted text lets rounding to six decimals absorb small errors, but it also
    // demands a plain zero: a tiny negative value would print as -0.000000 and fail.
    EXPECT_EQ(tvx_to_utf8(Tvx_FormatSectionInertia(Tvx_SectionInertia(shape.segments))),
              tvx_to_utf8(shape.expected))
        << shape.name;
    // Area and centroid alone agree with the full calculation.
    const TvxSectionArea area = Tvx_SectionArea(shape.segments);
    const TvxSectionInertia full = Tvx_SectionInertia(shape.segments);
    EXPECT_NEAR(area.a, full.a, 1e-12) << shape.name;
    EXPECT_NEAR(area.gx, full.gx, 1e-12) << shape.name;
    EXPECT_NEAR(area.gy, full.gy, 1e-12) << shape.name;
  }
}

// The worked rectangle, each line as written.
TEST(SectionProps, RectangleLinesAsWritten) {
  const Segs rect = Polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
  const std::wstring lines =
      L"       2.000000\n       8.000000\n       1.000000\n       2.666667\n      10.666667\n"
      L"      10.666667\n       2.666667\n      13.333333\n       0.000000\n       0.577350\n"
      L"       1.154701\n       1.154701\n       0.577350\n      90.000000\n";
  EXPECT_EQ(tvx_to_utf8(Tvx_FormatSectionInertia(Tvx_SectionInertia(rect))), tvx_to_utf8(lines));
  // The area form differs from the inertia form: twelve decimals, no padding, and the order gx,
  // gy, area. The clockwise walk still gives 8.
  EXPECT_EQ(tvx_to_utf8(Tvx_FormatSectionArea(Tvx_SectionArea(Reversed(rect)))),
            "2.000000000000\n1.000000000000\n8.000000000000\n");
}

// Degenerate input gives zeros, never a division by zero.
// Values far past the width of a line are written whole, each line reading back as its value.
TEST(SectionProps, HugeValuesWrittenWhole) {
  TvxSectionInertia r;
  r.gx = 1e48;
  r.a = 1e300;
  // The lowest finite double needs 309 digits before the point, 317 characters with sign and
  // decimals, so a line buffer sized for ordinary values would not hold it.
  r.ix = -1.7976931348623157e308;
  r.theta = 12.5;
  const std::wstring text = Tvx_FormatSectionInertia(r);
  std::vector<std::wstring> lines;
  std::wstringstream ss(text);
  for (std::wstring line; std::getline(ss, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(std::wcstod(lines[0].c_str(), nullptr), 1e48);
  EXPECT_EQ(std::wcstod(lines[1].c_str(), nullptr), 1e300);
  EXPECT_EQ(std::wcstod(lines[3].c_str(), nullptr), -1.7976931348623157e308);
  // An ordinary value beside the huge ones keeps the usual width of 15.
  EXPECT_EQ(tvx_to_utf8(lines[13]), "      12.500000");
  TvxSectionArea area;
  area.a = 1e200;
  const std::wstring a = Tvx_FormatSectionArea(area);
  EXPECT_EQ(std::count(a.begin(), a.end(), L'\n'), 3);
  // The area is the third line, so the search skips two line ends before reading the number.
  EXPECT_EQ(std::wcstod(a.c_str() + a.find(L'\n', a.find(L'\n') + 1) + 1, nullptr), 1e200);
}

TEST(SectionProps, EmptyAndFlatBoundaries) {
  // No segments at all, a line walked out and back, and a single segment of no length that has a
  // bulge. The area is 0 in all three, and the radii of gyration would divide by it.
  const std::vector<Segs> cases = {{}, {{0, 0, 5, 0, 0}, {5, 0, 0, 0, 0}}, {{1, 1, 1, 1, 0.5}}};
  for (const Segs& s : cases) {
    const TvxSectionInertia r = Tvx_SectionInertia(s);
    for (double v : {r.gx, r.a, r.gy, r.ix, r.iy, r.ixy, r.kx, r.kmin, r.theta}) {
      EXPECT_TRUE(std::isfinite(v));
      EXPECT_EQ(v, 0);
    }
  }
}

TEST(SectionProps, SegmentsFromLines) {
  // Five lines make one segment; the two left over do not start another.
  EXPECT_EQ(Tvx_SegmentsFromLines({L"1\n", L"2.5\n", L" -3e1\n", L"4abc\n", L"x\n", L"7\n", L"8\n"}).size(), 1u);
  // A number is read as far as it goes, so 4abc gives 4, and a line without one gives 0.
  const Segs s = Tvx_SegmentsFromLines({L"1\n", L"2.5\n", L" -3e1\n", L"4abc\n", L"x\n"});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].x1, 1);
  EXPECT_EQ(s[0].y1, 2.5);
  EXPECT_EQ(s[0].x2, -30);
  EXPECT_EQ(s[0].y2, 4);
  EXPECT_EQ(s[0].bulge, 0);
}

// The work files: text mode on disk (CR LF, Ctrl-Z ends reading), lines read at 79 characters.
class SectionFiles : public edittest::EditUnit {
 protected:
  void SetUp() override {
    EditUnit::SetUp();
    // Process id and test name keep runs at the same time, and the tests of one run, out of each
    // other's files.
    dir_ = ::testing::TempDir() + "secprops_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string cmd = "mkdir -p '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  // Widens byte by byte, which is right for ASCII paths only.
  static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    // Binary mode puts the CR LF and Ctrl-Z on disk exactly as given. The temporary stream closes
    // at the end of the statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The result file read back in text mode.
  static std::wstring ReadText(const std::string& path) {
    FILE* f = _wfopen(Wide(path).c_str(), L"r");
    // A text of its own keeps a file that cannot be opened apart from an empty one.
    if (f == nullptr) return L"<missing>";
    std::wstring text;
    wchar_t buf[80];
    while (fgetws(buf, 80, f) != nullptr) text += buf;
    fclose(f);
    return text;
  }
  // Calls the entry point with the two paths as an argument list and gives back its status. The
  // list stays the caller's and is released here after the call.
  int Run(bool inertia, const std::string& in, const std::string& out) {
    resbuf* args = acutBuildList(RTSTR, Wide(in).c_str(), RTSTR, Wide(out).c_str(), 0);
    const int status = inertia ? Tvxads_Inrt(args) : Tvxads_Grav(args);
    acutRelRb(args);
    return status;
  }
  std::string dir_;
};

TEST_F(SectionFiles, RectangleFileToResultFile) {
  // The first line is 80 characters: it is read as "0" and 78 blanks, then "0".
  const std::string longLine = "0" + std::string(78, ' ') + "0\r\n";
  // The split line supplies x1 and y1 of the first segment, so the next three lines complete (0,
  // 0) to (4, 0). After the four sides, 1 and 2 start a segment that Ctrl-Z cuts short; if reading
  // went on, the nines would complete it and change the result.
  WriteBytes(Path("inrt.dat"), longLine +
                                   "4\r\n0\r\n0\r\n4\r\n0\r\n4\r\n2\r\n0\r\n4\r\n2\r\n0\r\n2\r\n0\r\n0\r\n2\r\n0\r\n0\r\n0\r\n"
                                   "1\r\n2\r\n\x1a"
                                   "9\r\n9\r\n9\r\n9\r\n9\r\n");
  EXPECT_EQ(Run(true, Path("inrt.dat"), Path("inrt.ret")), RSRSLT);
  EXPECT_EQ(ReadBytes(Path("inrt.ret")),
            "       2.000000\r\n       8.000000\r\n       1.000000\r\n       2.666667\r\n      10.666667\r\n"
            "      10.666667\r\n       2.666667\r\n      13.333333\r\n       0.000000\r\n       0.577350\r\n"
            "       1.154701\r\n       1.154701\r\n       0.577350\r\n      90.000000\r\n");
  EXPECT_EQ(Run(false, Path("inrt.dat"), Path("grav.ret")), RSRSLT);
  EXPECT_EQ(ReadBytes(Path("grav.ret")), "2.000000000000\r\n1.000000000000\r\n8.000000000000\r\n");
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()), "");
}

// Failures write their text into the result file, without a line end.
TEST_F(SectionFiles, FileFailures) {
  // Old content must be gone afterwards, leaving the message alone in the file.
  WriteBytes(Path("old.ret"), "stale\r\n");
  const std::string tooLong = dir_ + "/" + std::string(270, 'a');
  for (bool inertia : {true, false}) {
    EXPECT_EQ(Run(inertia, Path("missing.dat"), Path("old.ret")), RSERR);
    EXPECT_EQ(tvx_to_utf8(ReadText(Path("old.ret"))), "読込みファイルがありません。");
    EXPECT_EQ(Run(inertia, tooLong, Path("old.ret")), RSERR);
    EXPECT_EQ(tvx_to_utf8(ReadText(Path("old.ret"))), "読込みファイルがありません。");
    EXPECT_EQ(tvx_to_utf8(tvx_transcript()), "");
  }
  // The result file's folder does not exist: only then the text is printed.
  WriteBytes(Path("in.dat"), "0\r\n0\r\n1\r\n0\r\n0\r\n");
  EXPECT_EQ(Run(true, Path("in.dat"), Path("no/such/out.ret")), RSERR);
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()), "書出しファイルがオープンできません。");
}

TEST_F(SectionFiles, ArgumentChecks) {
  struct Case {
    const char* name;
    resbuf* args;
    const char* message;
  };
  const Case cases[] = {
      {"none", nullptr, "引き数が足りません."},
      {"first not a string", acutBuildList(RTSHORT, 1, RTSTR, L"b", 0), "引き数が間違っています."},
      {"no second", acutBuildList(RTSTR, L"a", 0), "引き数が足りません."},
      {"second not a string", acutBuildList(RTSTR, L"a", RTREAL, 2.0, 0), "引き数が間違っています."},
  };
  for (const Case& c : cases) {
    for (bool inertia : {true, false}) {
      // The whole transcript is compared below, so it has to be empty before each call.
      tvx_transcript_clear();
      EXPECT_EQ(inertia ? Tvxads_Inrt(c.args) : Tvxads_Grav(c.args), RSERR) << c.name;
      EXPECT_EQ(tvx_to_utf8(tvx_transcript()),
                std::string("TVXｴﾗｰ ") + (inertia ? "(Tvxads_Inrt)" : "(Tvxads_Grav)") + " : " + c.message)
          << c.name;
    }
    // Both entry points have used the same list by now, so it can be released only here.
    acutRelRb(c.args);
  }
}

}  // namespace
