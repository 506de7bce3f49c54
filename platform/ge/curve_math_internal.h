// Helpers shared by the curve math sources (not part of the platform's interface).
#pragma once
#include <algorithm>
#include <cmath>

#include "ge/curve_math.h"

namespace tvxge {

struct Curve::Seg {
  bool arc = false;
  AcGePoint3d a, b;                         // start and end vertex
  AcGePoint3d c;                            // arc centre
  AcGeVector3d x, y;                        // arc axes (entity system of the normal)
  double r = 0.0, ang0 = 0.0, sweep = 0.0;  // sweep < 0: clockwise

  AcGePoint3d at(double f) const {
    if (!arc) return a + (b - a) * f;
    double p = ang0 + f * sweep;
    return c + (x * std::cos(p) + y * std::sin(p)) * r;
  }
  AcGeVector3d d1(double f) const {
    if (!arc) return b - a;
    double p = ang0 + f * sweep;
    return (x * -std::sin(p) + y * std::cos(p)) * (r * sweep);
  }
  AcGeVector3d d2(double f) const {
    if (!arc) return AcGeVector3d();
    double p = ang0 + f * sweep;
    return (x * std::cos(p) + y * std::sin(p)) * (-r * sweep * sweep);
  }
  double length() const { return arc ? r * std::fabs(sweep) : a.distanceTo(b); }
};

// Angle a brought into [from, from + 2pi).
inline double wrapFrom(double a, double from) {
  double r = std::fmod(a - from, AcGe::kTwoPi);
  if (r < 0.0) r += AcGe::kTwoPi;
  if (r >= AcGe::kTwoPi) r = 0.0;
  return from + r;
}

// 10-point Gauss-Legendre integration of f over [a, b].
template <typename F>
double gaussLegendre(F f, double a, double b) {
  static const double x[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244, 0.8650633666889845,
                              0.9739065285171717};
  static const double w[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820, 0.1494513491505806,
                              0.0666713443086881};
  double m = 0.5 * (a + b), h = 0.5 * (b - a), s = 0.0;
  for (int i = 0; i < 5; ++i) s += w[i] * (f(m - h * x[i]) + f(m + h * x[i]));
  return s * h;
}

// Adaptive Gauss-Legendre: halves an interval until its two halves agree with the whole within
// eps (a fixed bound per interval, relative to the whole integral, so rounding noise on large
// coordinates cannot drive the recursion down to its depth limit everywhere).
template <typename F>
double adaptiveIntegral(F f, double a, double b, double whole, double eps, int depth) {
  double m = 0.5 * (a + b);
  double l = gaussLegendre(f, a, m), r = gaussLegendre(f, m, b);
  if (depth >= 20 || std::fabs(l + r - whole) <= eps) return l + r;
  return adaptiveIntegral(f, a, m, l, eps, depth + 1) + adaptiveIntegral(f, m, b, r, eps, depth + 1);
}
template <typename F>
double integrate(F f, double a, double b) {
  if (b <= a) return 0.0;
  double whole = gaussLegendre(f, a, b);
  return adaptiveIntegral(f, a, b, whole, std::max(1e-14, 1e-13 * std::fabs(whole)), 0);
}

}  // namespace tvxge
