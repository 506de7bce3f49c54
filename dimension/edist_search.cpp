/*
 * Finds extreme distances by brute force over curve parameters, then narrows in on the result. A
 * coarse pass offers its samples to an Extreme, which keeps the best pair; Refine then samples
 * ever smaller windows around that pair's parameters, feeding the same Extreme, so a later pass
 * can improve the result but not worsen it. The four public searches differ in what stands on the
 * other side and in whether the nearest point comes from sampling or straight from the host's
 * closest-point call. Curves stay open for the length of one search through FullCurve. Distances
 * are compared as squares throughout.
 */
#include "edist_search.h"

#include <algorithm>
#include <vector>

#include "dim_helpers.h"

namespace {

// Steps are in curve parameter, not length, so the spacing of the points depends on how each curve
// is parameterised.
constexpr double kCurveCurveStep = 0.2;
constexpr double kCurveLineStep = 0.1;
constexpr double kSmallestStep = 1e-12;
constexpr int kMaxPasses = 13;
// Starting value for a nearest search, in squared units; a pair must be closer than this to be
// recorded.
constexpr double kNoNearest = 1e30;

struct Sample {
  double t;
  AcGePoint3d p;
};

// An entity opened for read as its full curve; closed (or the made full curve deleted) on scope end.
class FullCurve {
 public:
  explicit FullCurve(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return;
    if (!AcDbCurve::cast(e)) {
      e->close();
      return;
    }
    AcDbEntity* full = Tvx_ToFullCurve(e);
    // A different pointer means a new curve was made, which the destructor deletes; the same
    // pointer means the database's own entity, which it closes.
    m_owned = full != e;
    m_curve = AcDbCurve::cast(full);
    m_curve->getStartParam(m_start);
    m_curve->getEndParam(m_end);
  }
  ~FullCurve() {
    if (!m_curve) return;
    if (m_owned)
      delete m_curve;
    else
      m_curve->close();
  }
  // A copy would close or delete the same curve a second time.
  FullCurve(const FullCurve&) = delete;
  FullCurve& operator=(const FullCurve&) = delete;

  bool ok() const { return m_curve != nullptr; }
  double start() const { return m_start; }
  double end() const { return m_end; }

  // The samples over [from, to) with the step; the end point once when the parameter reaches the
  // end (in the coarse pass only for an open curve).
  void Sampled(double from, double to, double step, bool coarse, std::vector<Sample>& out) const {
    // Callers reuse one vector for several passes, so old samples must go first.
    out.clear();
    for (long k = 0;; ++k) {
      // Computed from k rather than by repeated adding, so rounding errors do not pile up along
      // the curve.
      double t = from + static_cast<double>(k) * step;
      // Tested before the upper limit because the coarse pass has to equal to m_end; the other
      // order would lose the end point of an open curve. On a closed curve the coarse pass skips
      // it, as it repeats the start. The stored t may lie past the end by less than a step: with
      // end 1.05 and step 0.2 the end point is stored under 1.2, and the next window starts one
      // old step back at 1.0, still on the curve.
      if (t >= m_end) {
        if (!coarse || !m_curve->isClosed()) {
          AcGePoint3d p;
          m_curve->getEndPoint(p);
          out.push_back({t, p});
        }
        return;
      }
      if (t >= to) return;
      AcGePoint3d p;
      m_curve->getPointAtParam(t, p);
      out.push_back({t, p});
    }
  }
  void Coarse(double step, std::vector<Sample>& out) const { Sampled(m_start, m_end, step, true, out); }
  void Window(double centre, double oldStep, double newStep, std::vector<Sample>& out) const {
    // Looks one old step to either side of the centre. With the new step a tenth of the old, that
    // is about 20 samples per curve, or about 400 pairs for two curves.
    Sampled(std::max(m_start, centre - oldStep), centre + oldStep, newStep, false, out);
  }
  AcGePoint3d Closest(const AcGePoint3d& p) const {
    // Starts as the given point, so that is the answer if the host call leaves the output alone.
    AcGePoint3d out = p;
    m_curve->getClosestPointTo(p, out, false);
    return out;
  }

 private:
  AcDbCurve* m_curve = nullptr;
  bool m_owned = false;
  double m_start = 0, m_end = 0;
};

// One extreme of a pair search: the best pair, the pair it replaced and the parameters of the best.
struct Extreme {
  bool farthest;
  double best;
  AcGePoint3d a, b, prevA, prevB;
  double ta = 0, tb = 0;

  explicit Extreme(bool far) : farthest(far), best(far ? 0.0 : kNoNearest) {}
  void Offer(const Sample& sa, const AcGePoint3d& pb, double tb2) {
    double d = Edist_DistSq(sa.p, pb);
    // The comparison is strict, so among equally distant pairs the first one offered stays.
    if (farthest ? d > best : d < best) {
      prevA = a;
      prevB = b;
      best = d;
      a = sa.p;
      b = pb;
      ta = sa.t;
      tb = tb2;
    }
  }
};

// The refinement passes around the best pair: `pass(centreA, centreB, oldStep, newStep)` samples one
// pass; the movement of the pair decides where the next pass looks and when to stop.
template <class Pass>
int Refine(Extreme& x, double step, const AcGeTol& tol, bool movesB, Pass pass) {
  double centreA = x.ta, centreB = x.tb;
  // The coarse pass left a replaced pair here. Resetting it makes the movement zero until a
  // refinement pass finds something better.
  x.prevA = x.a;
  x.prevB = x.b;
  int passes = 0;
  for (; passes < kMaxPasses; ++passes) {
    double next = step / 10;
    // From a step of 0.2 the eleventh pass uses 2e-12 and a twelfth would fall below the limit, so
    // this ends the loop before kMaxPasses does.
    if (next < kSmallestStep) break;
    pass(centreA, centreB, step, next);
    step = next;
    // The movement is that of the latest improvement, from the pair it replaced, not the total
    // over the pass.
    double mA = Edist_DistSq(x.a, x.prevA), mB = movesB ? Edist_DistSq(x.b, x.prevB) : 0.0;
    // Nothing has improved since the coarse pass, which does not prove convergence: keep the
    // centres and try again with a finer step.
    if (mA == 0 && mB == 0) continue;
    // Squared movement is compared with the tolerance itself, so a tolerance of 1e-10 stops at
    // movements below 1e-5. The extra increment counts this pass, since break skips the one in the
    // loop header.
    if (mA < tol.equalPoint() && mB < tol.equalPoint()) {
      ++passes;
      break;
    }
    centreA = x.ta;
    centreB = x.tb;
  }
  return passes;
}

void CurvePairPass(const FullCurve& A, const FullCurve& B, Extreme& x, double centreA, double centreB,
                   double oldStep, double newStep) {
  std::vector<Sample> sa, sb;
  A.Window(centreA, oldStep, newStep, sa);
  B.Window(centreB, oldStep, newStep, sb);
  for (const Sample& a : sa)
    for (const Sample& b : sb) x.Offer(a, b.p, b.t);
}

void CurvePairCoarse(const FullCurve& A, const FullCurve& B, std::initializer_list<Extreme*> extremes) {
  std::vector<Sample> sa, sb;
  A.Coarse(kCurveCurveStep, sa);
  B.Coarse(kCurveCurveStep, sb);
  for (const Sample& a : sa)
    for (const Sample& b : sb)
      for (Extreme* x : extremes) x->Offer(a, b.p, b.t);
}

}  // namespace

// Gives the square, which orders pairs just as the distance does without a root. Take the root
// before showing it as a length.
double Edist_DistSq(const AcGePoint3d& a, const AcGePoint3d& b) {
  double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

bool Edist_CurveCurveExtremes(AcDbObjectId a, AcDbObjectId b, AcGePoint3d& nearA, AcGePoint3d& nearB,
                              AcGePoint3d& farA, AcGePoint3d& farB, const AcGeTol& tol, EdistPasses* passes) {
  FullCurve A(a);
  if (!A.ok()) return false;
  FullCurve B(b);
  if (!B.ok()) return false;
  Extreme far(true), near(false);
  // One coarse sweep serves both extremes, since the pairs are the same; the refinements then run
  // separately because their windows differ.
  CurvePairCoarse(A, B, {&far, &near});
  auto refine = [&](Extreme& x) {
    return Refine(x, kCurveCurveStep, tol, true, [&](double ca, double cb, double oldStep, double newStep) {
      CurvePairPass(A, B, x, ca, cb, oldStep, newStep);
    });
  };
  int farPasses = refine(far), nearPasses = refine(near);
  if (passes) *passes = {farPasses, nearPasses};
  farA = far.a;
  farB = far.b;
  nearA = near.a;
  // The sampled partner on B is replaced by the host's closest point to near.a. The farthest pair
  // has no such call and stays as sampled.
  nearB = B.Closest(near.a);
  return true;
}

bool Edist_CurveCurveFarthest(AcDbObjectId a, AcDbObjectId b, AcGePoint3d& farA, AcGePoint3d& farB,
                              const AcGeTol& tol, EdistPasses* passes) {
  FullCurve A(a);
  if (!A.ok()) return false;
  FullCurve B(b);
  if (!B.ok()) return false;
  Extreme far(true);
  CurvePairCoarse(A, B, {&far});
  int farPasses = Refine(far, kCurveCurveStep, tol, true, [&](double ca, double cb, double oldStep, double newStep) {
    CurvePairPass(A, B, far, ca, cb, oldStep, newStep);
  });
  if (passes) *passes = {farPasses, 0};
  farA = far.a;
  farB = far.b;
  return true;
}

bool Edist_CurveLineExtremes(AcDbObjectId curve, const AcGeLine3d& line, AcGePoint3d& nearCurve,
                             AcGePoint3d& nearLine, AcGePoint3d& farCurve, AcGePoint3d& farLine, const AcGeTol& tol,
                             EdistPasses* passes) {
  FullCurve C(curve);
  if (!C.ok()) return false;
  Extreme far(true), near(false);
  std::vector<Sample> samples;
  auto offer = [&](Extreme& x) {
    // Only the curve is sampled; each sample gets its own foot on the line. The line therefore has
    // no parameter to refine, and 0.0 is a filler.
    for (const Sample& s : samples) x.Offer(s, line.closestPointTo(s.p), 0.0);
  };
  if (C.end() > C.start()) {
    C.Coarse(kCurveLineStep, samples);
    offer(far);
    offer(near);
  }
  auto refine = [&](Extreme& x) {
    return Refine(x, kCurveLineStep, tol, true, [&](double ca, double, double oldStep, double newStep) {
      C.Window(ca, oldStep, newStep, samples);
      offer(x);
    });
  };
  // Both refinements share the samples vector, so they must run one after the other.
  int farPasses = refine(far), nearPasses = refine(near);
  if (passes) *passes = {farPasses, nearPasses};
  farCurve = far.a;
  farLine = far.b;
  nearCurve = near.a;
  nearLine = line.closestPointTo(near.a);
  return true;
}

bool Edist_CurvePointExtremes(AcDbObjectId curve, const AcGePoint3d& point, AcGePoint3d& nearCurve,
                              AcGePoint3d& farCurve, const AcGeTol& tol, EdistPasses* passes) {
  FullCurve C(curve);
  if (!C.ok()) return false;
  Extreme far(true);
  std::vector<Sample> samples;
  auto offer = [&] {
    for (const Sample& s : samples) far.Offer(s, point, 0.0);
  };
  C.Coarse(kCurveLineStep, samples);
  offer();
  // The other side is a fixed point, so its movement is left out of the stopping test.
  int farPasses = Refine(far, kCurveLineStep, tol, false, [&](double ca, double, double oldStep, double newStep) {
    C.Window(ca, oldStep, newStep, samples);
    offer();
  });
  if (passes) *passes = {farPasses, 0};
  farCurve = far.a;
  // The nearest point needs no sampling, as the host gives it directly.
  nearCurve = C.Closest(point);
  return true;
}
