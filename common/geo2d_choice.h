// Internal to the plane-geometry kit: the three ways an option form reduces a solution set, and the
// nearest forms' choice.
#pragma once
#include <algorithm>

#include "geo2d.h"

namespace geo2d_detail {

constexpr int kMaxSolutions = 8;

// Every solution starts passing; each mark clears the flags of those it does not mark.
class CircleChoice {
 public:
  CircleChoice(int count, const Geo2d_Circle* circles) : count_(count), circles_(circles) {
    std::fill(pass_, pass_ + kMaxSolutions, 1);
  }
  bool Side(wchar_t letter, Geo2d_Line reference) {
    int flags[kMaxSolutions] = {};
    return Apply(Geo2d_MarkCirclesBySide(count_, circles_, letter, reference, flags), flags);
  }
  bool Tangency(wchar_t letter, Geo2d_Circle given) {
    int flags[kMaxSolutions] = {};
    return Apply(Geo2d_MarkCirclesByTangency(count_, circles_, letter, given.x, given.y, given.r, flags),
                 flags);
  }
  // All marks: every solution marked by all of them, in order.
  int All(int* count, Geo2d_Circle* out) const {
    *count = 0;
    for (int i = 0; i < count_; ++i)
      if (pass_[i]) out[(*count)++] = circles_[i];
    return 1;
  }
  // Filter and pick: one passing solution is the result, of two the extreme letter picks one, none
  // or more than two give no result.
  int Pick(wchar_t extreme, int* count, Geo2d_Circle* out) const {
    *count = 0;
    Geo2d_Circle passed[kMaxSolutions];
    int n = 0;
    for (int i = 0; i < count_; ++i)
      if (pass_[i]) passed[n++] = circles_[i];
    if (n == 1) {
      out[0] = passed[0];
      *count = 1;
    } else if (n == 2) {
      int flags[kMaxSolutions] = {};
      if (!Geo2d_PickExtremeCircle(n, passed, extreme, flags)) return 0;
      for (int i = 0; i < n; ++i)
        if (flags[i]) out[(*count)++] = passed[i];
    }
    return 1;
  }

 private:
  bool Apply(int ok, const int* flags) {
    if (!ok) return false;
    for (int i = 0; i < count_; ++i) pass_[i] = pass_[i] && flags[i];
    return true;
  }
  int count_;
  const Geo2d_Circle* circles_;
  int pass_[kMaxSolutions];
};

// Marked: a single solution is the result; otherwise the solutions the mark flags, in order.
template <typename Item, typename Mark>
int Marked(int n, const Item* all, Mark mark, int* count, Item* out) {
  *count = 0;
  if (n == 1) {
    out[0] = all[0];
    *count = 1;
    return 1;
  }
  int flags[kMaxSolutions] = {};
  if (!mark(n, all, flags)) return 0;
  for (int i = 0; i < n; ++i)
    if (flags[i]) out[(*count)++] = all[i];
  return 1;
}

// Nearest form: the solution with the smallest score over the reference points.
template <typename Item, typename Measure>
int NearestOf(int ok, int n, const Item* all, const Geo2d_Point* refs, int m, Measure measure, int* found,
              Item* out) {
  *found = 0;
  if (!ok) return 0;
  int i = measure(n, all, m, refs);
  if (i < 0) return 1;
  *out = all[i];
  *found = 1;
  return 1;
}

inline int NearestCircleOf(int ok, int n, const Geo2d_Circle* all, const Geo2d_Point* refs, int m, int* found,
                           Geo2d_Circle* out) {
  return NearestOf(ok, n, all, refs, m, Geo2d_NearestCircle, found, out);
}

}  // namespace geo2d_detail
