// 3D solids as signed extruded and revolved regions, with their mass properties.
#include <algorithm>
#include <array>
#include <cmath>

#include "db/dbsolid3d.h"
#include "db/internal.h"
#include "ge/curve_math.h"

namespace {

// Keeps a solid as a list of signed pieces, each a planar region that is extruded or revolved and
// then moved by its own transform. Extrude and revolve replace the list, a boolean appends the
// other solid's pieces and empties that solid, and a transform changes only the matrices. Nothing
// is integrated until mass properties are asked for: boundary integrals of the loops become
// moments of the region, then integrals of the piece, which are transformed and summed by sign.
// Extents come separately, from the farthest point of the positive pieces in six directions. The
// first loop of a piece serves as its outline throughout.
constexpr double kPi = 3.14159265358979323846;
using Mat3 = std::array<std::array<double, 3>, 3>;

// The integrals of a body: volume, first moments and second moments (of x xᵀ) about the origin.
struct Integrals {
  double v = 0;
  AcGeVector3d m;
  Mat3 s{};
  // Integrals are linear, so a sign of -1 takes a hole's share out of all ten quantities alike.
  void add(const Integrals& o, double sign) {
    v += sign * o.v;
    m += o.m * sign;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s[i][j] += sign * o.s[i][j];
  }
};

double At(const AcGeVector3d& v, int i) {
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// s += f (a bᵀ + b aᵀ) / (a == b ? 2 : 1) as written by the callers: symmetric outer products.
void AddOuter(Mat3& s, double f, const AcGeVector3d& a, const AcGeVector3d& b) {
  // Both products are added even when a and b are the same vector, so callers halve f for a square
  // term: f = 3 with a = b = (1, 0, 0) adds 6 to s[0][0].
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s[i][j] += f * (At(a, i) * At(b, j) + At(b, i) * At(a, j));
}

// One loop in a plane frame: 2D vertices and bulges (counter-clockwise about the frame when
// positive).
struct Loop2 {
  // The two lists run in parallel: b[i] bends the edge from v[i] to v[i + 1], and the last edge
  // closes back to v[0].
  std::vector<AcGePoint2d> v;
  std::vector<double> b;
};

struct Arc2 {
  AcGePoint2d c;
  double r = 0, start = 0, sweep = 0;
};
// The bulge is the tangent of a quarter of the sweep. Neither the bulge nor the chord may be zero,
// since both are divided by; callers handle those edges as straight first. From (0, 0) to (2, 0)
// with bulge 1: sweep pi, radius 1, centre (1, 0), start angle pi, so the arc passes through (1,
// -1).
Arc2 ArcOf(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge) {
  const AcGeVector2d chord = p1 - p0;
  const double d = chord.length();
  Arc2 a;
  a.sweep = 4 * std::atan(bulge);
  a.r = d * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  const AcGeVector2d left = chord.perpVector() / d;
  // The centre lies left of the chord for a positive bulge below 1, on it at 1 and right of it
  // above 1; a negative bulge mirrors this.
  a.c = p0 + chord * 0.5 + left * ((1 - bulge * bulge) / (4 * bulge) * d);
  a.start = std::atan2(p0.y - a.c.y, p0.x - a.c.x);
  return a;
}

// Gauss-Legendre nodes and weights on [-1, 1]: exact for polynomials of degree 15, and for the
// trigonometric integrands of arc pieces of at most an eighth of a turn to rounding.
constexpr int kGauss = 8;
constexpr double kNode[kGauss] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                                  -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                                  0.7966664774136267,  0.9602898564975363};
constexpr double kWeight[kGauss] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                    0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                    0.2223810344533745, 0.1012285362903763};

// J[i][j] = the integral of aⁱ bʲ over the loop's inside, i + j <= 3, signed by the loop's winding
// (Green: the integral of a^(i+1) bʲ / (i+1) db along the boundary).
using Moments = std::array<std::array<double, 4>, 4>;
// On the unit square only the edge at a = 1 adds to J[0][0]: db is 0 on the two horizontal edges
// and a is 0 on the fourth, which leaves the area 1. A clockwise loop gives every moment the
// opposite sign.
Moments LoopMoments(const Loop2& l) {
  Moments J{};
  // Adds one sample to all ten moments; db is the derivative of b by the edge's parameter, and w
  // the weight for that parameter's range of 0 to 1.
  auto take = [&J](double a, double b, double db, double w) {
    double ap[5] = {1, a, a * a, a * a * a, a * a * a * a}, bp[4] = {1, b, b * b, b * b * b};
    for (int i = 0; i <= 3; ++i)
      for (int j = 0; i + j <= 3; ++j) J[i][j] += w * ap[i + 1] * bp[j] / (i + 1) * db;
  };
  const size_t n = l.v.size();
  for (size_t k = 0; k < n; ++k) {
    const AcGePoint2d p0 = l.v[k], p1 = l.v[(k + 1) % n];
    const double bulge = l.b[k];
    if (std::fabs(bulge) < 1e-12 || p0.isEqualTo(p1)) {
      for (int g = 0; g < kGauss; ++g) {
        // The nodes are moved from [-1, 1] to [0, 1], which is why the weight is halved. The
        // integrand has degree 4 at most along a straight edge, so the result is exact but for
        // rounding.
        const double t = (kNode[g] + 1) / 2;
        take(p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y), p1.y - p0.y, kWeight[g] / 2);
      }
      continue;
    }
    const Arc2 a = ArcOf(p0, p1, bulge);
    // Keeps each piece within an eighth of a turn, as the node count assumes: a sweep of 2 radians
    // is cut into 3.
    const int parts = std::max(1, static_cast<int>(std::ceil(std::fabs(a.sweep) / (kPi / 4))));
    const double step = a.sweep / parts;
    for (int s = 0; s < parts; ++s)
      for (int g = 0; g < kGauss; ++g) {
        const double th = a.start + step * (s + (kNode[g] + 1) / 2);
        // The derivative of b along the arc is r cos(th) times the step; the step carries the
        // sweep's sign, so clockwise arcs need no case of their own.
        take(a.c.x + a.r * std::cos(th), a.c.y + a.r * std::sin(th), a.r * std::cos(th) * step, kWeight[g] / 2);
      }
  }
  return J;
}

// The loops' inside: the outline counts positive, every hole negative, whichever way they wind.
Moments RegionMoments(const std::vector<Loop2>& loops) {
  Moments J{};
  for (size_t k = 0; k < loops.size(); ++k) {
    const Moments L = LoopMoments(loops[k]);
    // The sign of a loop's area tells its winding. An outline of area -6 is flipped to 6 and a
    // hole of area 2 to -2, giving 4; the same factor must go to the higher moments too.
    const double sign = (L[0][0] >= 0) == (k == 0) ? 1.0 : -1.0;
    for (int i = 0; i <= 3; ++i)
      for (int j = 0; i + j <= 3; ++j) J[i][j] += sign * L[i][j];
  }
  return J;
}

// The largest value of ca·a + cb·b on the loop.
double LoopMax(const Loop2& l, double ca, double cb) {
  // A linear function is largest at an end of a straight edge, so the vertices settle those, and
  // only arcs can reach further between their ends.
  double best = -1e300;
  const size_t n = l.v.size();
  for (size_t k = 0; k < n; ++k) {
    const AcGePoint2d p0 = l.v[k], p1 = l.v[(k + 1) % n];
    best = std::max(best, ca * p0.x + cb * p0.y);
    if (std::fabs(l.b[k]) < 1e-12 || p0.isEqualTo(p1)) continue;
    const Arc2 a = ArcOf(p0, p1, l.b[k]);
    // The arc's point in the direction, when the arc passes it.
    double rel = std::atan2(cb, ca) - a.start;
    // From here rel is the angle travelled along the arc, whichever way it turns. A clockwise
    // quarter from pi towards the direction 3 pi / 4 gives -pi / 4, turned to pi / 4, which is
    // within the sweep.
    if (a.sweep < 0) rel = -rel;
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    if (rel <= std::fabs(a.sweep)) best = std::max(best, ca * a.c.x + cb * a.c.y + a.r * std::hypot(ca, cb));
  }
  return best;
}

// The loops in the frame (origin, ea, eb); bulges turned when the frame is the other way round
// the normal.
std::vector<Loop2> InFrame(const AcDb3dSolid::Piece& p, const AcGePoint3d& o, const AcGeVector3d& ea,
                           const AcGeVector3d& eb) {
  // The bulges are stored for the piece's normal, so a frame whose ea × eb points against it sees
  // every arc turn the other way.
  const double turn = ea.crossProduct(eb).dotProduct(p.normal) < 0 ? -1.0 : 1.0;
  std::vector<Loop2> out;
  for (const auto& l : p.loops) {
    Loop2 q;
    for (size_t i = 0; i < l.vertices.size(); ++i) {
      const AcGeVector3d d = l.vertices[i] - o;
      // Plain dot products give coordinates only because ea and eb are perpendicular unit vectors;
      // any distance off the plane is dropped.
      q.v.emplace_back(d.dotProduct(ea), d.dotProduct(eb));
      q.b.push_back(turn * l.bulges[i]);
    }
    out.push_back(q);
  }
  return out;
}

// Extrusion frame: origin at the first vertex, u and v in the plane.
struct PlaneFrame {
  AcGePoint3d o;
  AcGeVector3d u, v, w;
};
// Needs a loop with at least one vertex, which takeRegion ensures by refusing a region that yields
// no loop. Since u × v = w, the bulges keep their signs in this frame.
PlaneFrame FrameOf(const AcDb3dSolid::Piece& p) {
  PlaneFrame f;
  f.o = p.loops.front().vertices.front();
  f.w = p.normal;
  f.u = p.normal.perpVector().normal();
  f.v = f.w.crossProduct(f.u);
  return f;
}

// Revolution frame: s along the axis, r away from it towards the region; e2 = k × e1.
struct AxisFrame {
  AcGePoint3d q;
  AcGeVector3d k, e1, e2;
};
AxisFrame AxisFrameOf(const AcDb3dSolid::Piece& p) {
  AxisFrame f;
  f.q = p.axisPoint;
  f.k = p.axisDir;
  f.e1 = p.normal.crossProduct(f.k).normal();
  const std::vector<Loop2> loops = InFrame(p, f.q, f.k, f.e1);
  // An outline that nowhere has a positive r lies on the other side of the axis, so e1 is
  // reversed. The volume and moments need r to be positive, and this relies on revolve having
  // refused outlines that cross the axis.
  if (LoopMax(loops.front(), 0, 1) <= 0) f.e1 = -f.e1;
  f.e2 = f.k.crossProduct(f.e1);
  return f;
}

// The piece's integrals before its transform.
Integrals RawIntegrals(const AcDb3dSolid::Piece& p) {
  Integrals r;
  if (!p.revolved) {
    const PlaneFrame f = FrameOf(p);
    const Moments J = RegionMoments(InFrame(p, f.o, f.u, f.v));
    // A negative height extrudes against the normal. For -5 the range is -5 to 0: L = 5 stays
    // positive, while T1 = -12.5 puts the first moment on the proper side.
    const double t0 = std::min(0.0, p.height), t1 = std::max(0.0, p.height);
    // L, T1 and T2 are the integrals of 1, t and t² over the height; each is multiplied by a
    // moment of the region.
    const double L = t1 - t0, T1 = (t1 * t1 - t0 * t0) / 2, T2 = (t1 * t1 * t1 - t0 * t0 * t0) / 3;
    const double A = J[0][0];
    r.v = A * L;
    const AcGeVector3d m = (f.u * J[1][0] + f.v * J[0][1]) * L + f.w * (A * T1);
    Mat3 s{};
    AddOuter(s, L * J[2][0] / 2, f.u, f.u);
    AddOuter(s, L * J[1][1], f.u, f.v);
    AddOuter(s, L * J[0][2] / 2, f.v, f.v);
    AddOuter(s, T1 * J[1][0], f.u, f.w);
    AddOuter(s, T1 * J[0][1], f.v, f.w);
    AddOuter(s, A * T2 / 2, f.w, f.w);
    // So far the integrals are about the frame's origin. Moving them to the world origin adds V o
    // oᵀ + o mᵀ + m oᵀ, where m must still be the unshifted first moment.
    const AcGeVector3d o = f.o - AcGePoint3d::kOrigin;
    AddOuter(s, r.v / 2, o, o);
    AddOuter(s, 1, o, m);
    r.m = m + o * r.v;
    r.s = s;
    return r;
  }
  const AxisFrame f = AxisFrameOf(p);
  // J[i][j]: sⁱ rʲ over the region, s along the axis and r from it.
  const Moments J = RegionMoments(InFrame(p, f.q, f.k, f.e1));
  const double phi = p.angle;
  // Integrals over the turn from 0 to phi: c1 and s1 of cos and sin, c2 and s2 of their squares,
  // cs of their product. A full turn gives c1 = s1 = cs = 0 and c2 = s2 = pi.
  const double c1 = std::sin(phi), s1 = 1 - std::cos(phi);
  const double c2 = phi / 2 + std::sin(2 * phi) / 4, s2 = phi / 2 - std::sin(2 * phi) / 4;
  const double cs = std::sin(phi) * std::sin(phi) / 2;
  // The volume element holds a factor r, so each moment here has one more power of r than its
  // integrand. A rectangle 2 long and 3 high on the axis has J[0][1] = 9, and a full turn gives 18
  // pi, the cylinder's volume.
  r.v = phi * J[0][1];
  const AcGeVector3d turned = f.e1 * c1 + f.e2 * s1;
  const AcGeVector3d m = f.k * (phi * J[1][1]) + turned * J[0][2];
  Mat3 s{};
  AddOuter(s, phi * J[2][1] / 2, f.k, f.k);
  AddOuter(s, J[1][2], turned, f.k);
  AddOuter(s, J[0][3] * c2 / 2, f.e1, f.e1);
  AddOuter(s, J[0][3] * s2 / 2, f.e2, f.e2);
  AddOuter(s, J[0][3] * cs, f.e1, f.e2);
  const AcGeVector3d q = f.q - AcGePoint3d::kOrigin;
  AddOuter(s, r.v / 2, q, q);
  AddOuter(s, 1, q, m);
  r.m = m + q * r.v;
  r.s = s;
  return r;
}

// x' = L x + t with dV' = |det L| dV.
Integrals Transformed(const Integrals& in, const AcGeMatrix3d& x) {
  double L[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) L[i][j] = x(i, j);
  const AcGeVector3d t = x.translation();
  // The absolute value keeps a mirrored piece's volume positive; whether it adds or subtracts
  // rests with the piece's sign alone.
  const double scale = std::fabs(x.det());
  Integrals r;
  r.v = in.v * scale;
  AcGeVector3d lm;
  double lm_[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) lm_[i] += L[i][j] * At(in.m, j);
  lm.set(lm_[0], lm_[1], lm_[2]);
  r.m = (lm + t * in.v) * scale;
  Mat3 s{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double v = 0;
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) v += L[i][a] * in.s[a][b] * L[j][b];
      s[i][j] = v;
    }
  // Completes L S Lᵀ with the translation's terms. Both lm and in.v are still without the
  // determinant here, so the scaling of the whole matrix has to come last.
  AddOuter(s, 1, lm, t);
  AddOuter(s, in.v / 2, t, t);
  for (auto& row : s)
    for (double& e : row) e *= scale;
  r.s = s;
  return r;
}

// The largest value of d·x over the piece after its transform.
double PieceMax(const AcDb3dSolid::Piece& p, const AcGeVector3d& d) {
  const AcGeMatrix3d& x = p.xform;
  // d·(L y + t) = (Lᵀ d)·y + d·t
  const AcGeVector3d g(x(0, 0) * d.x + x(1, 0) * d.y + x(2, 0) * d.z, x(0, 1) * d.x + x(1, 1) * d.y + x(2, 1) * d.z,
                       x(0, 2) * d.x + x(1, 2) * d.y + x(2, 2) * d.z);
  const double shift = d.dotProduct(x.translation());
  if (!p.revolved) {
    const PlaneFrame f = FrameOf(p);
    const std::vector<Loop2> loops = InFrame(p, f.o, f.u, f.v);
    const double inPlane = LoopMax(loops.front(), g.dotProduct(f.u), g.dotProduct(f.v));
    // The far end of the extrusion counts only when it lies further along the direction than the
    // base does.
    return shift + g.dotProduct(f.o - AcGePoint3d::kOrigin) + inPlane + std::max(0.0, p.height * g.dotProduct(f.w));
  }
  const AxisFrame f = AxisFrameOf(p);
  const std::vector<Loop2> loops = InFrame(p, f.q, f.k, f.e1);
  const double A = g.dotProduct(f.e1), B = g.dotProduct(f.e2);
  // At turn th a point gives s (g·k) + r (A cos th + B sin th). As r is not negative, the largest
  // factor of r wins, and that is found at either end of the turn or at the direction of (A, B)
  // when the turn reaches it.
  std::vector<double> angles = {0, p.angle};
  double best = std::atan2(B, A);
  if (best < 0) best += 2 * kPi;
  if (best <= p.angle) angles.push_back(best);
  double top = -1e300;
  for (double th : angles)
    top = std::max(top, LoopMax(loops.front(), g.dotProduct(f.k), A * std::cos(th) + B * std::sin(th)));
  return shift + g.dotProduct(f.q - AcGePoint3d::kOrigin) + top;
}

// Eigenvalues (ascending) and unit eigenvectors of a symmetric matrix (Jacobi rotations).
void Eigen(Mat3 a, double values[3], AcGeVector3d vectors[3]) {
  Mat3 v{};
  for (int i = 0; i < 3; ++i) v[i][i] = 1;
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    // The limit is relative to the diagonal, so it works for tiny and huge solids alike; the test
    // for 0 also ends the loop for an all-zero matrix.
    if (off < 1e-30 * (a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2]) || off == 0) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        // The smaller root for the tangent, at most 1 in size, which keeps the rotation within an
        // eighth of a turn. For the block 2, 1 / 1, 2: theta = 0, t = 1, and the diagonal becomes
        // 1 and 3.
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        // The columns were turned above, and now the rows: only both together keep the matrix
        // symmetric and its eigenvalues unchanged.
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  // Indices are sorted rather than values, so that each eigenvalue stays with its column of v.
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&a](int x, int y) { return a[x][x] < a[y][y]; });
  for (int i = 0; i < 3; ++i) {
    values[i] = a[order[i]][order[i]];
    vectors[i].set(v[0][order[i]], v[1][order[i]], v[2][order[i]]);
  }
}

// A file's solid: an empty modeler body, so that other readers take the entity as it is.
struct SolidFields {
  static TvxDxfSubclass modeler() {
    TvxDxfSubclass s;
    s.marker = L"AcDbModelerGeometry";
    s.fields = {tvxf::ConstI(70, 1)};
    return s;
  }
};

}  // namespace

// Not made by readers (no constructor): a 3DSOLID of a file stays as it was read.
TVX_DB_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity, L"3DSOLID", nullptr)
const TvxDxfSubclass* AcDb3dSolid::tvxDxfFields() {
  // Built on the first call and kept, so the pointer handed out stays valid between calls.
  static const TvxDxfSubclass s = SolidFields::modeler();
  return &s;
}

// Fills the normal and the loops from the curves the region explodes into. Loops keep the order of
// those curves, so the first one becomes the outline. The caller's piece may be partly filled when
// this fails.
Acad::ErrorStatus AcDb3dSolid::takeRegion(const AcDbRegion* region, Piece& piece) {
  if (!region || region->isNull()) return Acad::eInvalidInput;
  AcArray<AcDbEntity*> curves;
  if (region->explode(curves) != Acad::eOk) return Acad::eInvalidInput;
  piece.normal = region->normal().normal();
  for (AcDbEntity* e : curves) {
    tvxge::Curve c;
    auto* curve = AcDbCurve::cast(e);
    if (curve && curve->tvxCurve(c)) {
      Loop l;
      if (c.type() == tvxge::CurveType::kCircle) {
        // Two opposite points joined by two half turns, as bulge 1 means a half circle.
        const AcGeVector3d x = c.normal().perpVector().normal() * c.radius();
        l.vertices = {c.center() + x, c.center() - x};
        // Counter-clockwise about the region's normal.
        const double b = c.normal().dotProduct(piece.normal) < 0 ? -1.0 : 1.0;
        l.bulges = {b, b};
      } else if (c.type() == tvxge::CurveType::kPolyline) {
        l.vertices = c.vertices();
        l.bulges = c.bulges();
        if (c.normal().dotProduct(piece.normal) < 0)
          for (double& b : l.bulges) b = -b;
      } else {
        // Other curves become chords with bulge 0. A closing point equal to the first is dropped
        // because a loop closes itself.
        for (const auto& p : c.sample(64)) l.vertices.push_back(p);
        if (l.vertices.size() > 1 && l.vertices.front().isEqualTo(l.vertices.back())) l.vertices.pop_back();
        l.bulges.assign(l.vertices.size(), 0.0);
      }
      // Two vertices are enough, since two arcs can enclose an area.
      if (l.vertices.size() >= 2) piece.loops.push_back(std::move(l));
    }
    // The exploded entities belong to this method, so each is deleted, also when it gave no loop.
    delete e;
  }
  return piece.loops.empty() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::extrude(const AcDbRegion* region, double height, double taperAngle) {
  if (taperAngle != 0.0) return Acad::eNotImplementedYet;
  if (std::fabs(height) < 1e-12) return Acad::eInvalidInput;
  Piece p;
  // The region is read before anything is changed, so a failure leaves the solid's earlier pieces
  // in place.
  if (Acad::ErrorStatus es = takeRegion(region, p); es != Acad::eOk) return es;
  p.height = height;
  assertWriteEnabled();
  m_pieces = {p};
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                       const AcGeVector3d& axisDir, double angle) {
  if (axisDir.isZeroLength() || std::fabs(angle) < 1e-12 || std::fabs(angle) > 2 * kPi + 1e-9)
    return Acad::eInvalidInput;
  Piece p;
  if (Acad::ErrorStatus es = takeRegion(region, p); es != Acad::eOk) return es;
  p.revolved = true;
  p.axisPoint = axisPoint;
  // A turn by -90 degrees about an axis equals one by 90 degrees about the reversed axis. This
  // keeps the stored angle positive, as the integrals and the extents expect.
  p.axisDir = axisDir.normal() * (angle < 0 ? -1.0 : 1.0);
  p.angle = std::min(std::fabs(angle), 2 * kPi);
  // The axis lies in the region's plane and on one side of it.
  const double size = [&] {
    AcDbExtents e;
    region->getGeomExtents(e);
    // At least 1, so that the tolerance does not shrink towards zero for a very small region.
    return std::max(1.0, (e.maxPoint() - e.minPoint()).length());
  }();
  const double tol = 1e-9 * size;
  if (std::fabs(p.axisDir.dotProduct(p.normal)) > 1e-9 ||
      std::fabs((axisPoint - p.loops.front().vertices.front()).dotProduct(p.normal)) > tol)
    return Acad::eInvalidInput;
  const AcGeVector3d e1 = p.normal.crossProduct(p.axisDir).normal();
  const std::vector<Loop2> loops = InFrame(p, axisPoint, p.axisDir, e1);
  // The two calls give the farthest reach on either side of the axis. An outline from r = -1 to 3
  // gives 3 and 1 and is refused; one from 0 to 3 gives 3 and 0 and passes, so touching the axis
  // is allowed.
  if (LoopMax(loops.front(), 0, 1) > tol && LoopMax(loops.front(), 0, -1) > tol) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_pieces = {p};
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid) {
  // Uniting a solid with itself would append to the list being walked and then clear it.
  if (!solid || solid == this) return Acad::eInvalidInput;
  if (operation != AcDb::kBoolUnite && operation != AcDb::kBoolSubtract) return Acad::eNotImplementedYet;
  assertWriteEnabled();
  // Subtracting from an empty solid adds no pieces, but the other solid is still emptied below.
  if (operation == AcDb::kBoolUnite || !m_pieces.empty())
    for (Piece p : solid->m_pieces) {
      if (operation == AcDb::kBoolSubtract) p.sign = -p.sign;
      m_pieces.push_back(p);
    }
  solid->assertWriteEnabled();
  solid->m_pieces.clear();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::transformBy(const AcGeMatrix3d& xform) {
  if (xform.isSingular()) return Acad::eCannotScaleNonUniformly;
  assertWriteEnabled();
  // The new matrix goes on the left, so it acts after the transforms the piece already has.
  for (Piece& p : m_pieces) p.xform = xform * p.xform;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  bool any = false;
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (const Piece& p : m_pieces) {
    if (p.sign < 0) continue;  // holes lie inside
    any = true;
    for (int i = 0; i < 3; ++i) {
      AcGeVector3d d;
      d.set(i == 0, i == 1, i == 2);
      hi[i] = std::max(hi[i], PieceMax(p, d));
      // The lowest coordinate is the largest one in the opposite direction, negated.
      lo[i] = std::min(lo[i], -PieceMax(p, -d));
    }
  }
  if (!any) return Acad::eInvalidExtents;
  extents.set(AcGePoint3d(lo[0], lo[1], lo[2]), AcGePoint3d(hi[0], hi[1], hi[2]));
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::getMassProp(double& volume, AcGePoint3d& centroid, double mom[3], double prod[3],
                                           double prin[3], AcGeVector3d axes[3], double gyr[3],
                                           AcDbExtents& extents) const {
  Integrals sum;
  for (const Piece& p : m_pieces) sum.add(Transformed(RawIntegrals(p), p.xform), p.sign);
  // Written as a negated comparison so that a volume that is not a number is refused too. No
  // output has been set up to this point.
  if (m_pieces.empty() || !(sum.v > 1e-12)) return Acad::eDegenerateGeometry;
  volume = sum.v;
  const AcGeVector3d c = sum.m / sum.v;
  centroid = AcGePoint3d::kOrigin + c;
  const Mat3& s = sum.s;
  // These moments, the products (xy, xz, yz) and the radii are about the world axes. A unit cube
  // with a corner at the origin has s[i][i] = 1/3, so each moment is 2/3.
  mom[0] = s[1][1] + s[2][2];
  mom[1] = s[0][0] + s[2][2];
  mom[2] = s[0][0] + s[1][1];
  prod[0] = s[0][1];
  prod[1] = s[0][2];
  prod[2] = s[1][2];
  for (int i = 0; i < 3; ++i) gyr[i] = std::sqrt(std::max(0.0, mom[i]) / volume);
  // The inertia tensor about the centroid.
  Mat3 sc{}, tensor{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sc[i][j] = s[i][j] - volume * At(c, i) * At(c, j);
  const double trace = sc[0][0] + sc[1][1] + sc[2][2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) tensor[i][j] = (i == j ? trace : 0) - sc[i][j];
  Eigen(tensor, prin, axes);
  // The other results are already set here, so the status returned speaks only for the extents.
  return getGeomExtents(extents);
}
