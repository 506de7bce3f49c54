// Helpers for the geometry tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ge/ge.h"

namespace getest {

// std::to_string prints six decimals, so two points closer than that can look the same in a
// failure message.
inline std::string Str(const AcGePoint3d& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// Returns an AssertionResult so that EXPECT_TRUE prints both points. A nan coordinate fails, since
// no comparison with nan holds.
inline ::testing::AssertionResult Near(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-6) {
  if (a.distanceTo(b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(a) << " != " << Str(b);
}

inline ::testing::AssertionResult Near(const AcGeVector3d& a, const AcGeVector3d& b, double tol = 1e-6) {
  return Near(AcGePoint3d::kOrigin + a, AcGePoint3d::kOrigin + b, tol);
}

// The same points in any order.
inline ::testing::AssertionResult SamePoints(const std::vector<AcGePoint3d>& got,
                                             const std::vector<AcGePoint3d>& want, double tol = 1e-6) {
  std::string g;
  for (const auto& p : got) g += Str(p) + " ";
  // With equal counts, finding a partner for each wanted point also proves that there are no extra
  // ones.
  if (got.size() != want.size())
    return ::testing::AssertionFailure()
           << "got " << got.size() << " points: " << g << "want " << want.size();
  // A returned point can serve only one wanted point, so (4, 3) returned twice does not pass for
  // (4, 3) and (4, -3).
  std::vector<bool> used(got.size(), false);
  for (const auto& w : want) {
    bool found = false;
    for (size_t i = 0; i < got.size() && !found; ++i)
      if (!used[i] && got[i].distanceTo(w) <= tol) found = used[i] = true;
    if (!found) return ::testing::AssertionFailure() << "missing " << Str(w) << " in " << g;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace getest
