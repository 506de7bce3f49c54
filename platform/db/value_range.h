// The values the database takes from its callers: finite, and no larger than sizes whose products
// (a height by a scale by a length) stay finite, so that nothing drawn from them overflows and a
// saved drawing always reads back. Values read from a file are taken as they are.
#pragma once

#include <cmath>
#include <string>

#include "db/dxfitem.h"

constexpr double kTvxLargestValue = 1e100;

inline bool tvxFinite(double v) {
  return std::isfinite(v) && std::fabs(v) <= kTvxLargestValue;
}
inline bool tvxFinitePositive(double v) {
  return tvxFinite(v) && v > 0;
}
inline bool tvxFiniteNonNegative(double v) {
  return tvxFinite(v) && v >= 0;
}
template <class P>
bool tvxFinitePoint(const P& p) {
  return tvxFinite(p.x) && tvxFinite(p.y) && tvxFinite(p.z);
}

// A header variable's (name with "$", as kept) or a dimension variable's new value: its reals and
// points finite, and within the host's range where the variable has one.
bool tvxHeaderValueAccepted(const std::wstring& key, const TvxDxfItem& value);
bool tvxDimVarAccepted(int index, const TvxDxfItem& value);
