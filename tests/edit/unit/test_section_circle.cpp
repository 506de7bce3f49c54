// The smallest enclosing circle of lines, arcs and circles, checked independently: every element
// inside, and no smaller circle encloses the elements (a reference from dense samples).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "section_circle.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using In = TvxCircleInput;

In LineOf(double x1, double y1, double x2, double y2) {
  In e;
  e.kind = In::kLine;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
  return e;
}
In CircleOf(double cx, double cy, double r) {
  In e;
  e.kind = In::kCircle;
  e.cx = cx, e.cy = cy, e.r = r;
  return e;
}
In ArcOf(double cx, double cy, double r, double s, double t) {
  In e = CircleOf(cx, cy, r);
  e.kind = In::kArc;
  e.start = s, e.end = t;
  return e;
}

struct P {
  double x, y;
};

// Points along every element, arcs every 1e-3 radians.
std::vector<P> Samples(const std::vector<In>& elements) {
  std::vector<P> pts;
  for (const In& e : elements) {
    if (e.kind == In::kLine) {
      pts.push_back({e.x1, e.y1});
      pts.push_back({e.x2, e.y2});
      continue;
    }
    double s = e.kind == In::kCircle ? 0 : e.start, t = e.kind == In::kCircle ? 2 * kPi : e.end;
    if (t < s) t += 2 * kPi;
    const int n = std::max(2, static_cast<int>((t - s) / 1e-3) + 1);
    for (int i = 0; i <= n; ++i) {
      const double a = s + (t - s) * i / n;
      pts.push_back({e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)});
    }
  }
  return pts;
}

struct C {
  double x, y, r;
  bool Has(const P& p) const { return std::hypot(p.x - x, p.y - y) <= r * (1 + 1e-12) + 1e-12; }
};

C FromTwo(P a, P b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, std::hypot(a.x - b.x, a.y - b.y) / 2};
}
C FromThree(P a, P b, P c) {
  const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y, d = 2 * (bx * cy - by * cx);
  if (d == 0) return {0, 0, 1e300};
  const double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
  const double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
  return {a.x + ux, a.y + uy, std::hypot(ux, uy)};
}

// Welzl's randomised incremental construction over the samples.
C Reference(std::vector<P> pts) {
  std::mt19937 rng(7);
  std::shuffle(pts.begin(), pts.end(), rng);
  C c{pts[0].x, pts[0].y, 0};
  for (size_t i = 1; i < pts.size(); ++i) {
    if (c.Has(pts[i])) continue;
    c = {pts[i].x, pts[i].y, 0};
    for (size_t j = 0; j < i; ++j) {
      if (c.Has(pts[j])) continue;
      c = FromTwo(pts[i], pts[j]);
      for (size_t k = 0; k < j; ++k)
        if (!c.Has(pts[k])) c = FromThree(pts[i], pts[j], pts[k]);
    }
  }
  return c;
}

void ExpectSmallestEnclosing(const std::vector<In>& elements, const std::string& name) {
  const TvxCircleResult got = Tvx_EnclosingCircleOf(elements);
  ASSERT_EQ(got.stage, 0) << name << " error " << got.error;
  const std::vector<P> pts = Samples(elements);
  double worst = 0;
  for (const P& p : pts) worst = std::max(worst, std::hypot(p.x - got.cx, p.y - got.cy) - got.r);
  EXPECT_LE(worst, 1e-6 * std::max(1.0, got.r)) << name;
  const C ref = Reference(pts);
  // The samples' circle is at most the sag of a 1e-3 step smaller than the true one.
  EXPECT_LE(got.r, ref.r * (1 + 1e-6) + 1e-6) << name << ": reference " << ref.r << " at " << ref.x << "," << ref.y
                                               << " got " << got.r << " at " << got.cx << "," << got.cy;
}

TEST(EnclosingCircle, WorkedCases) {
  struct Case {
    const char* name;
    std::vector<In> elements;
    double cx, cy, r;
  };
  const Case cases[] = {
      {"single circle", {CircleOf(3, 4, 5)}, 3, 4, 5},
      {"single line", {LineOf(0, 0, 6, 8)}, 3, 4, 5},
      {"crossing lines: the longer one's end points", {LineOf(-5, 0, 5, 0), LineOf(1, -2, 2, 3)}, 0, 0, 5},
      {"half-circle arc and its chord", {ArcOf(0, 0, 2, 0, kPi), LineOf(-2, 0, 2, 0)}, 0, 0, 2},
      {"arc wider than half: its circle", {ArcOf(1, 1, 3, -kPi / 4, 5 * kPi / 4)}, 1, 1, 3},
      {"three points of a right triangle", {LineOf(0, 0, 4, 0), LineOf(4, 0, 0, 3), LineOf(0, 3, 0, 0)}, 2, 1.5, 2.5},
      {"equilateral triangle: the circumcircle",
       {LineOf(0, 0, 2, 0), LineOf(2, 0, 1, std::sqrt(3.0)), LineOf(1, std::sqrt(3.0), 0, 0)},
       1, 1 / std::sqrt(3.0), 2 / std::sqrt(3.0)},
      {"two circles", {CircleOf(0, 0, 1), CircleOf(10, 0, 2)}, 5.5, 0, 6.5},
      {"circle inside a circle", {CircleOf(0, 0, 5), CircleOf(1, 1, 1)}, 0, 0, 5},
  };
  for (const Case& c : cases) {
    const TvxCircleResult got = Tvx_EnclosingCircleOf(c.elements);
    ASSERT_EQ(got.stage, 0) << c.name << " error " << got.error;
    EXPECT_NEAR(got.cx, c.cx, 1e-6) << c.name;
    EXPECT_NEAR(got.cy, c.cy, 1e-6) << c.name;
    EXPECT_NEAR(got.r, c.r, 1e-6) << c.name;
    ExpectSmallestEnclosing(c.elements, c.name);
  }
}

TEST(EnclosingCircle, Errors) {
  EXPECT_EQ(Tvx_EnclosingCircleOf({}).stage, 2);
  EXPECT_EQ(Tvx_EnclosingCircleOf({}).error, -5);
  // A zero-length line gives a single candidate.
  const TvxCircleResult dot = Tvx_EnclosingCircleOf({LineOf(1, 1, 1, 1)});
  EXPECT_EQ(dot.stage, 2);
  EXPECT_EQ(dot.error, -5);
}

// Random mixes of lines, arcs and circles.
TEST(EnclosingCircle, RandomMixes) {
  std::mt19937 rng(2019);
  std::uniform_real_distribution<double> coord(-50, 50), radius(0.5, 20), angle(0, 2 * kPi), sweep(0.1, 6);
  for (int round = 0; round < 60; ++round) {
    std::vector<In> elements;
    const int n = 1 + round % 9;
    for (int i = 0; i < n; ++i) {
      switch ((round + i) % 3) {
        case 0:
          elements.push_back(LineOf(coord(rng), coord(rng), coord(rng), coord(rng)));
          break;
        case 1: {
          const double s = angle(rng);
          elements.push_back(ArcOf(coord(rng), coord(rng), radius(rng), s, std::fmod(s + sweep(rng), 2 * kPi)));
          break;
        }
        default:
          elements.push_back(CircleOf(coord(rng), coord(rng), radius(rng)));
          break;
      }
    }
    ExpectSmallestEnclosing(elements, "round " + std::to_string(round));
  }
}

}  // namespace
