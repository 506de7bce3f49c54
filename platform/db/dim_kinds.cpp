// The kinds of dimension: their definition points, measurement and block pieces. Geometry is
// worked in the XY plane of the world (the dimension commands work there).
#include <algorithm>
#include <cmath>

#include "db/dbdim.h"
#include "db/dim_layout.h"
#include "db/internal.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Plan lengths below this count as zero. The code then gives up or falls back, because a vector
// that short has no usable direction to normalise.
constexpr double kTiny = 1e-10;

// The result lies between -pi and pi, so the difference of two such angles can be negative.
// Callers pass differences through norm2pi before comparing them.
double angleOf(const AcGeVector3d& v) {
  return std::atan2(v.y, v.x);
}
AcGeVector3d dirOf(double a) {
  return AcGeVector3d(std::cos(a), std::sin(a), 0);
}
// Brings an angle into the range from 0 to 2 pi. fmod keeps the sign of its argument, hence the
// added turn: -pi/2 becomes 3 pi/2. A tiny negative angle can round up to 2 pi itself, so code
// that looks for an empty sweep has to test both ends of the range.
double norm2pi(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return a;
}
// Drops z, so that lengths, angles and projections are those seen in plan even when the definition
// points lie at different heights.
AcGeVector3d flat(const AcGeVector3d& v) {
  return AcGeVector3d(v.x, v.y, 0);
}

// The span from the ray through p1 to the ray through p2 (counter-clockwise) that holds the arc
// point; false when a point lies on the centre or both rays coincide.
bool angularSpan(const AcGePoint3d& c, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& arcPt,
                 double& start, double& sweep, bool* swapped = nullptr) {
  // The outputs mean something only when the result is true; on false, start is left unset and
  // sweep may already have been overwritten.
  AcGeVector3d v1 = flat(p1 - c), v2 = flat(p2 - c), va = flat(arcPt - c);
  if (v1.length() < kTiny || v2.length() < kTiny) return false;
  double a1 = angleOf(v1), a2 = angleOf(v2);
  // Two rays bound two arcs, and this first takes the counter-clockwise one from p1 to p2. With p1
  // at 0 and p2 at 90 degrees the sweep is 90. An arc point at 45 keeps it; an arc point at 180
  // lies past it, so the span becomes start 90, sweep 270.
  sweep = norm2pi(a2 - a1);
  if (sweep < 1e-12 || 2 * kPi - sweep < 1e-12) return false;
  start = a1;
  if (swapped) *swapped = false;
  // An arc point on the centre has no angle to choose with, so the span from p1 to p2 stands.
  if (va.length() >= kTiny && norm2pi(angleOf(va) - a1) > sweep) {
    start = a2;
    sweep = 2 * kPi - sweep;
    // Tells the caller that the span now begins on the ray through p2, so that it can exchange
    // whatever it pairs with the two rays.
    if (swapped) *swapped = true;
  }
  return true;
}

// Extension line along the ray u from a point at distance d from the centre to the arc of radius r.
void radialExtension(AcDbDimension const* self, std::vector<AcDbEntity*>& out, const AcGePoint3d& c,
                     const AcGeVector3d& u, double d, double r, double exo, double exe,
                     void (AcDbDimension::*add)(std::vector<AcDbEntity*>&, const TvxDimVarSet&,
                                                const AcGePoint3d&, const AcGePoint3d&, bool) const,
                     const TvxDimVarSet& v) {
  // The line leaves a gap of exo at the point and runs exe past the arc, outwards or inwards. With
  // d = 5, exo = 0.5 and exe = 1, an arc of radius 10 gives a line from 5.5 to 11, and an arc of
  // radius 2 gives one from 4.5 to 1. An arc within exo of the point gets no line.
  if (r > d + exo)
    (self->*add)(out, v, c + u * (d + exo), c + u * (r + exe), true);
  else if (r < d - exo)
    (self->*add)(out, v, c + u * (d - exo), c + u * (r - exe), true);
}

// The arc point whose arc carries text with its middle at t: the arc's radius changes, its side of
// the angle stays.
AcGePoint3d arcPointUnderText(const AcDbDimension* d, const TvxDimVarSet& v, const AcGePoint3d& c,
                              const AcGePoint3d& arcPt, const AcGePoint3d& t) {
  // Text or an arc point on the centre gives no radial direction, so the arc point comes back
  // unchanged.
  AcGeVector3d toText = flat(t - c), toArc = flat(arcPt - c);
  if (toText.length() < kTiny || toArc.length() < kTiny) return arcPt;
  AcGeVector3d radial = toText.normal();
  // The layout needs a list to write to, but here it is only asked for an offset, so it gets a
  // throwaway one.
  std::vector<AcDbEntity*> none;
  AcGeVector3d off = TvxDimLayout(d, v, none).offsetFromLine(AcGeVector3d(-radial.y, radial.x, 0), radial);
  // The arc is treated as a straight line along its tangent at the text. Taking the radial part of
  // the text offset from the text's distance leaves the radius: text 12 from the centre with an
  // offset of 2 outwards gives an arc of radius 10.
  double r = toText.length() - off.dotProduct(radial);
  if (r < kTiny) return arcPt;
  // The new point stays on the old arc point's ray, not the text's. angularSpan and tvxRays choose
  // the measured angle by this point, so moving it to the text's ray could switch the dimension to
  // another angle.
  AcGePoint3d p = c + toArc.normal() * r;
  p.z = arcPt.z;
  return p;
}
}  // namespace

// A helper class reaching the protected builders of the base.
struct TvxDimBuild : AcDbDimension {
  // C++ lets a derived class form a pointer to a protected base member only when it is named
  // through the derived class, so the address is written with TvxDimBuild. The pointer can then be
  // called on a dimension of another kind, and no TvxDimBuild object is needed.
  static void line(const AcDbDimension* d, std::vector<AcDbEntity*>& out, const TvxDimVarSet& v,
                   const AcGePoint3d& a, const AcGePoint3d& b, bool ext) {
    (d->*(&TvxDimBuild::addLine))(out, v, a, b, ext);
  }
  static void arrow(const AcDbDimension* d, std::vector<AcDbEntity*>& out, const TvxDimVarSet& v, int which,
                    const AcGePoint3d& tip, const AcGeVector3d& pointing) {
    (d->*(&TvxDimBuild::addArrow))(out, v, which, tip, pointing);
  }
  // Shared by the angular and arc length kinds: two extension lines along the rays, then the
  // dimension arc of radius r. p1 belongs to the ray where the arc starts and p2 to the ray where
  // it ends, so DIMSE1 suppresses the line at the start. Neither point may lie on c, as both rays
  // are normalised here.
  static void angular(const AcDbDimension* d, std::vector<AcDbEntity*>& out, const TvxDimVarSet& v,
                      const AcGePoint3d& c, const AcGePoint3d& p1, const AcGePoint3d& p2, double start,
                      double sweep, double r) {
    double s = v.real(kTvxDim_DIMSCALE), exo = v.real(kTvxDim_DIMEXO) * s, exe = v.real(kTvxDim_DIMEXE) * s;
    AcGeVector3d u1 = flat(p1 - c).normal(), u2 = flat(p2 - c).normal();
    if (!v.integer(kTvxDim_DIMSE1))
      radialExtension(d, out, c, u1, flat(p1 - c).length(), r, exo, exe, &TvxDimBuild::addLine, v);
    if (!v.integer(kTvxDim_DIMSE2))
      radialExtension(d, out, c, u2, flat(p2 - c).length(), r, exo, exe, &TvxDimBuild::addLine, v);
    TvxDimLayout(d, v, out).arc(c, r, start, sweep);
  }
};

// ---- aligned and rotated ----

AcDbAlignedDimension::AcDbAlignedDimension(const AcGePoint3d& x1, const AcGePoint3d& x2,
                                           const AcGePoint3d& dl, const ACHAR* text, AcDbObjectId style)
    : m_x1(x1), m_x2(x2), m_dimLine(dl) {
  // A null text is stored as an empty string; the other constructors do the same.
  m_text = text ? text : L"";
  m_dimstyle = style;
}
Acad::ErrorStatus AcDbAlignedDimension::setXLine1Point(const AcGePoint3d& p) {
  // Runs before the member is touched, as in all the setters here. Keep that order in new ones.
  assertWriteEnabled();
  m_x1 = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAlignedDimension::setXLine2Point(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_x2 = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAlignedDimension::setDimLinePoint(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_dimLine = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAlignedDimension::setOblique(double a) {
  assertWriteEnabled();
  m_oblique = a;
  return Acad::eOk;
}
// Unit direction along which the distance is measured. Coincident points fall back to the X axis,
// so the feet can still be worked out. The rotated kind replaces this method and takes its
// direction from the stored rotation instead.
AcGeVector3d AcDbAlignedDimension::tvxDirection() const {
  AcGeVector3d d = flat(m_x2 - m_x1);
  return d.length() < kTiny ? AcGeVector3d(1, 0, 0) : d.normal();
}
bool AcDbAlignedDimension::tvxMeasure(double& value) const {
  if (flat(m_x2 - m_x1).length() < kTiny) return false;
  // For an aligned dimension this projection is the full plan distance; for a rotated one it is
  // the part along the rotation. Points (0,0) and (3,4) give 5 when aligned and 3 with a rotation
  // of 0.
  value = std::fabs(flat(m_x2 - m_x1).dotProduct(tvxDirection()));
  return true;
}
// Finds where the two extension lines meet the dimension line, which runs through m_dimLine along
// tvxDirection. Measured points (0,0) and (10,0) with a line point at (10,5) give feet (0,5) and
// (10,5). Text placement and drawing both start from these feet.
bool AcDbAlignedDimension::feet(AcGePoint3d& f1, AcGePoint3d& f2) const {
  AcGeVector3d dir = tvxDirection(), n(-dir.y, dir.x, 0);
  // The oblique angle is taken from the world X axis, not from the dimension line. Zero stands for
  // no oblique, that is, extension lines square to the dimension line.
  AcGeVector3d e = m_oblique != 0 ? dirOf(m_oblique) : n;
  double en = e.dotProduct(n);
  // Extension lines parallel to the dimension line never meet it, and the division below would
  // blow up.
  if (std::fabs(en) < 1e-9) return false;
  f1 = m_x1 + e * (flat(m_dimLine - m_x1).dotProduct(n) / en);
  f2 = m_x2 + e * (flat(m_dimLine - m_x2).dotProduct(n) / en);
  f1.z = f2.z = m_dimLine.z;
  return true;
}
AcGePoint3d AcDbAlignedDimension::tvxDefaultTextPosition() const {
  AcGePoint3d f1, f2;
  if (!feet(f1, f2)) return m_dimLine;
  return f1 + (f2 - f1) * 0.5;
}
void AcDbAlignedDimension::tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {
  AcGePoint3d f1, f2;
  if (!feet(f1, f2)) return;
  double s = v.real(kTvxDim_DIMSCALE), exo = v.real(kTvxDim_DIMEXO) * s, exe = v.real(kTvxDim_DIMEXE) * s;
  // Pairs each measured point with its foot, so that one loop serves both extension lines.
  const AcGePoint3d* pts[2][2] = {{&m_x1, &f1}, {&m_x2, &f2}};
  for (int i = 0; i < 2; ++i) {
    if (v.integer(i == 0 ? kTvxDim_DIMSE1 : kTvxDim_DIMSE2)) continue;
    AcGeVector3d u = *pts[i][1] - *pts[i][0];
    double len = u.length();
    // A foot within DIMEXO of its measured point leaves no room for the line: it would have to
    // start at or beyond the foot. The second test avoids dividing by zero when DIMEXO is 0.
    if (len <= exo || len < kTiny) continue;
    u = u / len;
    TvxDimBuild::line(this, out, v, *pts[i][0] + u * exo, *pts[i][1] + u * exe, true);
  }
  // Extension line directions (from the measured points out to the feet) and the side away.
  AcGeVector3d e1 = flat(f1 - m_x1), e2 = flat(f2 - m_x2);
  AcGeVector3d dir = tvxDirection(), n(-dir.y, dir.x, 0);
  // Uses the raw vectors, so when the measured points lie on opposite sides of the line the longer
  // extension decides. If they cancel or are both zero, the left-hand normal is used. This must
  // come before the directions are patched and normalised below.
  AcGeVector3d away = (e1 + e2).length() < kTiny ? n : (e1 + e2).normal();
  // A measured point lying on the dimension line has no extension direction of its own and borrows
  // the common one.
  if (e1.length() < kTiny) e1 = away;
  if (e2.length() < kTiny) e2 = away;
  e1 = e1.normal(), e2 = e2.normal();
  TvxDimLayout(this, v, out).straight(f1, f2, 3, away, f1 + (f2 - f1) * 0.5, true, &e1, &e2);
}
// Moves the dimension line to fit text that has been placed by hand: the offset the layout would
// give the text is taken back off its position. For a horizontal dimension with text at (4,7), an
// offset of 1 upwards and a line point at (10,5), the line point becomes (10,6).
void AcDbAlignedDimension::tvxFollowText(const TvxDimVarSet& v) {
  AcGeVector3d dir = tvxDirection(), n(-dir.y, dir.x, 0);
  // The side the text went to is the side away from the measured points.
  AcGeVector3d away = flat(m_textPos - m_x1).dotProduct(n) < 0 ? -n : n;
  std::vector<AcDbEntity*> none;
  AcGeVector3d off = TvxDimLayout(this, v, none).offsetFromLine(dir, away);
  AcGePoint3d p = m_textPos - off;
  // Only across the line: the line point keeps its place along it.
  m_dimLine = m_dimLine + n * flat(p - m_dimLine).dotProduct(n);
}
void AcDbAlignedDimension::tvxTransformPoints(const AcGeMatrix3d& m) {
  m_x1 = m * m_x1;
  m_x2 = m * m_x2;
  m_dimLine = m * m_dimLine;
}

AcDbRotatedDimension::AcDbRotatedDimension(double rotation, const AcGePoint3d& x1, const AcGePoint3d& x2,
                                           const AcGePoint3d& dl, const ACHAR* text, AcDbObjectId style)
    : AcDbAlignedDimension(x1, x2, dl, text, style), m_rotation(rotation) {}
Acad::ErrorStatus AcDbRotatedDimension::setRotation(double r) {
  assertWriteEnabled();
  m_rotation = r;
  return Acad::eOk;
}
AcGeVector3d AcDbRotatedDimension::tvxDirection() const {
  return dirOf(m_rotation);
}
void AcDbRotatedDimension::tvxTransformPoints(const AcGeMatrix3d& m) {
  // The rotation is an angle, not a point, so it is carried through the matrix as a direction
  // vector, which a translation leaves alone. A quarter turn takes a rotation of 0 to pi/2.
  AcGeVector3d d = m * dirOf(m_rotation);
  AcDbAlignedDimension::tvxTransformPoints(m);
  // A direction that ends up upright on the XY plane has no plan angle, so the old rotation is
  // kept.
  if (!flat(d).isZeroLength()) m_rotation = angleOf(d);
}

// ---- 3-point angular ----

AcDb3PointAngularDimension::AcDb3PointAngularDimension(const AcGePoint3d& c, const AcGePoint3d& x1,
                                                       const AcGePoint3d& x2, const AcGePoint3d& arc,
                                                       const ACHAR* text, AcDbObjectId style)
    : m_center(c), m_x1(x1), m_x2(x2), m_arc(arc) {
  m_text = text ? text : L"";
  m_dimstyle = style;
}
// Values are stored unchecked. Points that coincide or leave no angle are accepted here and show
// up later, when tvxMeasure returns false and tvxBuild draws nothing. The macro stays defined for
// the classes further down.
#define TVX_DIM_SETTER(CLASS, NAME, MEMBER, T) \
  Acad::ErrorStatus CLASS::NAME(T v) {         \
    assertWriteEnabled();                      \
    MEMBER = v;                                \
    return Acad::eOk;                          \
  }
TVX_DIM_SETTER(AcDb3PointAngularDimension, setCenterPoint, m_center, const AcGePoint3d&)
TVX_DIM_SETTER(AcDb3PointAngularDimension, setXLine1Point, m_x1, const AcGePoint3d&)
TVX_DIM_SETTER(AcDb3PointAngularDimension, setXLine2Point, m_x2, const AcGePoint3d&)
TVX_DIM_SETTER(AcDb3PointAngularDimension, setArcPoint, m_arc, const AcGePoint3d&)
bool AcDb3PointAngularDimension::tvxMeasure(double& value) const {
  double start, sweep;
  if (!angularSpan(m_center, m_x1, m_x2, m_arc, start, sweep)) return false;
  // In radians, and it may exceed half a turn: rays at 0 and 90 degrees with the arc point at 180
  // measure 3 pi/2.
  value = sweep;
  return true;
}
AcGePoint3d AcDb3PointAngularDimension::tvxDefaultTextPosition() const {
  double start, sweep;
  if (!angularSpan(m_center, m_x1, m_x2, m_arc, start, sweep)) return m_arc;
  // Halfway round the measured span, at the radius set by the arc point.
  return m_center + dirOf(start + sweep / 2) * flat(m_arc - m_center).length();
}
void AcDb3PointAngularDimension::tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {
  double start, sweep, r = flat(m_arc - m_center).length();
  bool swapped = false;
  if (r < kTiny || !angularSpan(m_center, m_x1, m_x2, m_arc, start, sweep, &swapped)) return;
  // After a swap the arc starts on the ray of m_x2, so the points are exchanged to keep the first
  // one on the starting ray, as angular expects.
  TvxDimBuild::angular(this, out, v, m_center, swapped ? m_x2 : m_x1, swapped ? m_x1 : m_x2, start, sweep, r);
}
void AcDb3PointAngularDimension::tvxFollowText(const TvxDimVarSet& v) {
  m_arc = arcPointUnderText(this, v, m_center, m_arc, m_textPos);
}
void AcDb3PointAngularDimension::tvxTransformPoints(const AcGeMatrix3d& m) {
  m_center = m * m_center;
  m_x1 = m * m_x1;
  m_x2 = m * m_x2;
  m_arc = m * m_arc;
}

// ---- 2-line angular ----

AcDb2LineAngularDimension::AcDb2LineAngularDimension(const AcGePoint3d& s1, const AcGePoint3d& e1,
                                                     const AcGePoint3d& s2, const AcGePoint3d& e2,
                                                     const AcGePoint3d& arc, const ACHAR* text,
                                                     AcDbObjectId style)
    : m_s1(s1), m_e1(e1), m_s2(s2), m_e2(e2), m_arc(arc) {
  m_text = text ? text : L"";
  m_dimstyle = style;
}
TVX_DIM_SETTER(AcDb2LineAngularDimension, setXLine1Start, m_s1, const AcGePoint3d&)
TVX_DIM_SETTER(AcDb2LineAngularDimension, setXLine1End, m_e1, const AcGePoint3d&)
TVX_DIM_SETTER(AcDb2LineAngularDimension, setXLine2Start, m_s2, const AcGePoint3d&)
TVX_DIM_SETTER(AcDb2LineAngularDimension, setXLine2End, m_e2, const AcGePoint3d&)
TVX_DIM_SETTER(AcDb2LineAngularDimension, setArcPoint, m_arc, const AcGePoint3d&)
bool AcDb2LineAngularDimension::tvxRays(AcGePoint3d& vertex, AcGeVector3d& ray1, AcGeVector3d& ray2) const {
  AcGeVector3d d1 = flat(m_e1 - m_s1), d2 = flat(m_e2 - m_s2);
  if (d1.length() < kTiny || d2.length() < kTiny) return false;
  d1 = d1.normal();
  d2 = d2.normal();
  // Both directions are unit vectors, so this is the sine of the angle between the lines. Near
  // zero they are parallel and have no vertex.
  double cross = d1.x * d2.y - d1.y * d2.x;
  if (std::fabs(cross) < 1e-9) return false;
  AcGeVector3d w = flat(m_s2 - m_s1);
  // Solves m_s1 + d1 * t for the point on the second line. For a line from (0,0) to (1,0) and one
  // from (3,-1) to (3,1), w is (3,-1), cross is 1 and t is 3, so the vertex is (3,0). It may lie
  // outside both drawn segments.
  double t = (w.x * d2.y - w.y * d2.x) / cross;
  vertex = m_s1 + d1 * t;
  vertex.z = m_s1.z;
  // The pair of rays whose (less than half-turn) span holds the arc point, counter-clockwise.
  AcGeVector3d a = flat(m_arc - vertex);
  // An arc point on the vertex has no angle, so the direction midway between the two lines as
  // drawn is used.
  double aa = a.length() < kTiny ? angleOf(d1 + d2) : angleOf(a);
  for (double s1 : {1.0, -1.0})
    for (double s2 : {1.0, -1.0}) {
      AcGeVector3d r1 = d1 * s1, r2 = d2 * s2;
      double sweep = norm2pi(angleOf(r2) - angleOf(r1));
      if (sweep < kPi && norm2pi(aa - angleOf(r1)) <= sweep + 1e-12) {
        ray1 = r1;
        ray2 = r2;
        return true;
      }
    }
  return false;
}
bool AcDb2LineAngularDimension::tvxMeasure(double& value) const {
  AcGePoint3d v;
  AcGeVector3d r1, r2;
  if (!tvxRays(v, r1, r2)) return false;
  // In radians and below half a turn, because tvxRays accepts no wider pair.
  value = norm2pi(angleOf(r2) - angleOf(r1));
  return true;
}
AcGePoint3d AcDb2LineAngularDimension::tvxDefaultTextPosition() const {
  AcGePoint3d v;
  AcGeVector3d r1, r2;
  if (!tvxRays(v, r1, r2)) return m_arc;
  double start = angleOf(r1), sweep = norm2pi(angleOf(r2) - start);
  return v + dirOf(start + sweep / 2) * flat(m_arc - v).length();
}
void AcDb2LineAngularDimension::tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {
  AcGePoint3d vx;
  AcGeVector3d r1, r2;
  if (!tvxRays(vx, r1, r2)) return;
  double r = flat(m_arc - vx).length();
  if (r < kTiny) return;
  // The end of each line farthest along its ray (the vertex when the line lies behind it).
  auto far = [&](const AcGePoint3d& a, const AcGePoint3d& b, const AcGeVector3d& ray) {
    // Signed distances from the vertex along the ray. Ends at 2 and 7 give the point at 7, where
    // the extension line begins; ends at -2 and -7 give 0, replaced by kTiny because angular takes
    // the ray's direction back from the returned point.
    double da = flat(a - vx).dotProduct(ray), db = flat(b - vx).dotProduct(ray);
    double d = std::max(0.0, std::max(da, db));
    return vx + ray * (d < kTiny ? kTiny : d);
  };
  double start = angleOf(r1), sweep = norm2pi(angleOf(r2) - start);
  TvxDimBuild::angular(this, out, v, vx, far(m_s1, m_e1, r1), far(m_s2, m_e2, r2), start, sweep, r);
}
// The vertex follows from the two lines alone, so moving the arc changes only its radius. Without
// a vertex the arc point stays where it is.
void AcDb2LineAngularDimension::tvxFollowText(const TvxDimVarSet& v) {
  AcGePoint3d vx;
  AcGeVector3d r1, r2;
  if (tvxRays(vx, r1, r2)) m_arc = arcPointUnderText(this, v, vx, m_arc, m_textPos);
}
void AcDb2LineAngularDimension::tvxTransformPoints(const AcGeMatrix3d& m) {
  m_s1 = m * m_s1;
  m_e1 = m * m_e1;
  m_s2 = m * m_s2;
  m_e2 = m * m_e2;
  m_arc = m * m_arc;
}

// ---- arc length ----

AcDbArcDimension::AcDbArcDimension(const AcGePoint3d& c, const AcGePoint3d& x1, const AcGePoint3d& x2,
                                   const AcGePoint3d& arc, const ACHAR* text, AcDbObjectId style)
    : m_center(c), m_x1(x1), m_x2(x2), m_arc(arc) {
  m_text = text ? text : L"";
  m_dimstyle = style;
}
TVX_DIM_SETTER(AcDbArcDimension, setCenterPoint, m_center, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbArcDimension, setXLine1Point, m_x1, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbArcDimension, setXLine2Point, m_x2, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbArcDimension, setArcPoint, m_arc, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbArcDimension, setIsPartial, m_partial, bool)
TVX_DIM_SETTER(AcDbArcDimension, setArcStartParam, m_startParam, double)
TVX_DIM_SETTER(AcDbArcDimension, setArcEndParam, m_endParam, double)
bool AcDbArcDimension::tvxSweep(double& start, double& sweep, double& radius) const {
  // This is the radius of the arc being measured, taken from the first point. The arc point sets
  // another radius, that of the drawn dimension arc, and here serves only to choose the side.
  radius = flat(m_x1 - m_center).length();
  return radius >= kTiny && angularSpan(m_center, m_x1, m_x2, m_arc, start, sweep);
}
bool AcDbArcDimension::tvxMeasure(double& value) const {
  double start, sweep, r;
  if (!tvxSweep(start, sweep, r)) return false;
  // Arc length is radius times sweep in radians: radius 2 over a quarter turn gives 3.1416.
  // Dragging the dimension arc further out does not change it.
  value = r * sweep;
  return true;
}
AcGePoint3d AcDbArcDimension::tvxDefaultTextPosition() const {
  double start, sweep, r;
  if (!tvxSweep(start, sweep, r)) return m_arc;
  return m_center + dirOf(start + sweep / 2) * flat(m_arc - m_center).length();
}
void AcDbArcDimension::tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {
  double start, sweep, r;
  if (!tvxSweep(start, sweep, r)) return;
  double R = flat(m_arc - m_center).length();
  if (R < kTiny) return;
  // The ends are rebuilt from the span instead of using m_x1 and m_x2. They are thus already in
  // start-to-end order when the span was swapped, and both lie on the measured radius.
  AcGePoint3d p1 = m_center + dirOf(start) * r, p2 = m_center + dirOf(start + sweep) * r;
  TvxDimBuild::angular(this, out, v, m_center, p1, p2, start, sweep, R);
}
void AcDbArcDimension::tvxFollowText(const TvxDimVarSet& v) {
  m_arc = arcPointUnderText(this, v, m_center, m_arc, m_textPos);
}
void AcDbArcDimension::tvxTransformPoints(const AcGeMatrix3d& m) {
  m_center = m * m_center;
  m_x1 = m * m_x1;
  m_x2 = m * m_x2;
  m_arc = m * m_arc;
  m_leader1 = m * m_leader1;
  m_leader2 = m * m_leader2;
}

// ---- radial ----

AcDbRadialDimension::AcDbRadialDimension(const AcGePoint3d& c, const AcGePoint3d& chord, double leaderLength,
                                         const ACHAR* text, AcDbObjectId style)
    : m_center(c), m_chord(chord), m_leaderLength(leaderLength) {
  m_text = text ? text : L"";
  m_dimstyle = style;
}
TVX_DIM_SETTER(AcDbRadialDimension, setCenter, m_center, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbRadialDimension, setChordPoint, m_chord, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbRadialDimension, setLeaderLength, m_leaderLength, double)
TVX_DIM_SETTER(AcDbRadialDimension, setExtArcStartAngle, m_extStart, double)
TVX_DIM_SETTER(AcDbRadialDimension, setExtArcEndAngle, m_extEnd, double)
bool AcDbRadialDimension::tvxMeasure(double& value) const {
  // The value is written even when the result is false.
  value = flat(m_chord - m_center).length();
  return value >= kTiny;
}
AcGePoint3d AcDbRadialDimension::tvxDefaultTextPosition() const {
  AcGeVector3d u = flat(m_chord - m_center);
  if (u.length() < kTiny) return m_chord;
  // A positive leader length puts the text outside, beyond the chord point; otherwise it sits
  // halfway along the radius. With the centre at (0,0), the chord point at (10,0) and a leader
  // length of 5 it is at (15,0), with 0 at (5,0).
  if (m_leaderLength > 0) return m_chord + u.normal() * m_leaderLength;
  return m_center + u * 0.5;
}
// The leader from the chord point to the text outside, or the line from the centre inside.
static void radialPieces(const AcDbDimension* d, std::vector<AcDbEntity*>& out, const TvxDimVarSet& v,
                         const AcGePoint3d& center, const AcGePoint3d& chord, const AcGePoint3d& anchor) {
  // The chord point must differ from the centre in plan, or there is no direction to normalise.
  // tvxBuild makes sure of this through tvxMeasure.
  double r = flat(chord - center).length();
  AcGeVector3d u = flat(chord - center).normal();
  AcGePoint3d t = d->isUsingDefaultTextPosition() ? anchor : d->textPosition();
  TvxDimLayout layout(d, v, out);
  // Text exactly on the circle counts as inside.
  if (flat(t - center).length() > r + kTiny) {
    // Outside: from the chord point out along the radius to the text.
    AcGePoint3d end = d->isUsingDefaultTextPosition() ? anchor : t;
    // Text placed by hand is projected onto the radius line: for a chord point at (10,0), text at
    // (14,3) ends the leader at (14,0). Text outside on the far side projects to a negative
    // length, and the limit of 0 then ends the leader at the chord point instead of running it
    // back through the circle.
    if (!d->isUsingDefaultTextPosition()) end = chord + u * std::max(0.0, flat(t - chord).dotProduct(u));
    layout.leader(chord, end, -u);
  } else {
    layout.straight(center, chord, 2, u, center + (chord - center) * 0.5, false);
  }
}
// The host's extension arc of a radius off its measured arc (the span from the start to the end
// angle, counter-clockwise): from the span's end nearer the chord point, DIMEXO off it, to DIMEXE
// past the chord point. None when the span is empty or holds the chord point.
static AcDbArc* radialExtensionArc(const AcGePoint3d& center, const AcGePoint3d& chord, double r, double start,
                                   double end, const TvxDimVarSet& v) {
  // Equal angles mean that no measured arc was recorded. The radius test also protects the
  // divisions by r below.
  if (start == end || r < kTiny) return nullptr;
  auto norm = [](double a) {
    a = std::fmod(a, 2 * M_PI);
    if (a < 0) a += 2 * M_PI;
    return a;
  };
  double c = std::atan2(chord.y - center.y, chord.x - center.x);
  double sweep = norm(end - start);
  // The small tolerance lets a chord point at the very end of the span count as on it, where no
  // extension is needed.
  if (norm(c - start) <= sweep + 1e-9) return nullptr;
  double s = v.real(kTvxDim_DIMSCALE);
  // The offsets are lengths along the arc, so dividing by the radius turns them into angles.
  double exo = v.real(kTvxDim_DIMEXO) * s / r, exe = v.real(kTvxDim_DIMEXE) * s / r;
  double from, to;
  // Compares the gap from the span's end on to the chord point with the gap from the chord point
  // on to the span's start. For a span of 0 to 90 degrees, a chord point at 120 has gaps of 30 and
  // 240 and extends from the end; one at 330 has gaps of 240 and 30 and extends back from the
  // start.
  if (norm(c - end) <= norm(start - c)) {
    from = end + exo;
    to = c + exe;
  } else {
    from = c - exe;
    to = start - exo;
  }
  // An AcDbArc runs counter-clockwise from its start to its end angle, which is why the two
  // branches put the chord point at opposite ends. The new object passes to the caller, which adds
  // it to the output list.
  auto* arc = new AcDbArc(center, r, norm(from), norm(to));
  arc->setColorIndex(static_cast<Adesk::UInt16>(v.integer(kTvxDim_DIMCLRE)));
  // Pieces on layer 0 inside a block take the layer of the block reference.
  arc->setLayer(L"0");
  return arc;
}
void AcDbRadialDimension::tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {
  double r;
  if (!tvxMeasure(r)) return;
  if (AcDbArc* arc = radialExtensionArc(m_center, m_chord, r, m_extStart, m_extEnd, v)) out.push_back(arc);
  radialPieces(this, out, v, m_center, m_chord, tvxDefaultTextPosition());
}
void AcDbRadialDimension::tvxTransformPoints(const AcGeMatrix3d& m) {
  m_center = m * m_center;
  m_chord = m * m_chord;
}

AcDbRadialDimensionLarge::AcDbRadialDimensionLarge(const AcGePoint3d& c, const AcGePoint3d& chord,
                                                   const AcGePoint3d& over, const AcGePoint3d& jog,
                                                   double jogAngle, const ACHAR* text, AcDbObjectId style)
    : m_center(c), m_chord(chord), m_override(over), m_jog(jog), m_jogAngle(jogAngle) {
  m_text = text ? text : L"";
  m_dimstyle = style;
}
TVX_DIM_SETTER(AcDbRadialDimensionLarge, setCenter, m_center, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbRadialDimensionLarge, setChordPoint, m_chord, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbRadialDimensionLarge, setOverrideCenter, m_override, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbRadialDimensionLarge, setJogPoint, m_jog, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbRadialDimensionLarge, setJogAngle, m_jogAngle, double)
bool AcDbRadialDimensionLarge::tvxMeasure(double& value) const {
  // Measured from the true centre. The override centre only changes where the drawn line begins,
  // not the value.
  value = flat(m_chord - m_center).length();
  return value >= kTiny;
}
AcGePoint3d AcDbRadialDimensionLarge::tvxDefaultTextPosition() const {
  return m_jog + (m_chord - m_jog) * 0.5;
}
void AcDbRadialDimensionLarge::tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {
  double r;
  if (!tvxMeasure(r)) return;
  AcGeVector3d u = flat(m_chord - m_center).normal();
  // From the override centre to the jog, across the jog to the line of the radius, on to the chord.
  AcGePoint3d onRadius = m_center + u * flat(m_jog - m_center).dotProduct(u);
  TvxDimLayout layout(this, v, out);
  // With the centre at (0,0), the chord point at (100,0) and the jog at (60,5), the jog ends at
  // (60,0) and the dimension line proper runs from there to (100,0).
  layout.plainLine(m_override, m_jog);
  layout.plainLine(m_jog, onRadius);
  layout.straight(onRadius, m_chord, 2, u, onRadius + (m_chord - onRadius) * 0.5, false);
}
// Unlike the other kinds here, this moves the text and not the definition points. The text is
// dropped onto the radius line and then given the layout's usual offset, so it can slide along the
// line but not leave it. In the plan of a radius along X, text at (80,9) goes to (80,0) plus that
// offset.
void AcDbRadialDimensionLarge::tvxFollowText(const TvxDimVarSet& v) {
  AcGeVector3d u = flat(m_chord - m_center);
  if (u.length() < kTiny) return;
  u = u.normal();
  AcGePoint3d onRadius = m_center + u * flat(m_jog - m_center).dotProduct(u);
  AcGePoint3d foot = onRadius + u * flat(m_textPos - onRadius).dotProduct(u);
  std::vector<AcDbEntity*> none;
  AcGePoint3d p = foot + TvxDimLayout(this, v, none).offsetFromLine(u, u);
  p.z = m_textPos.z;
  m_textPos = p;
}
void AcDbRadialDimensionLarge::tvxTransformPoints(const AcGeMatrix3d& m) {
  m_center = m * m_center;
  m_chord = m * m_chord;
  m_override = m * m_override;
  m_jog = m * m_jog;
}

// ---- diametric ----

AcDbDiametricDimension::AcDbDiametricDimension(const AcGePoint3d& chord, const AcGePoint3d& far,
                                               double leaderLength, const ACHAR* text, AcDbObjectId style)
    : m_chord(chord), m_far(far), m_leaderLength(leaderLength) {
  m_text = text ? text : L"";
  m_dimstyle = style;
}
TVX_DIM_SETTER(AcDbDiametricDimension, setChordPoint, m_chord, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbDiametricDimension, setFarChordPoint, m_far, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbDiametricDimension, setLeaderLength, m_leaderLength, double)
bool AcDbDiametricDimension::tvxMeasure(double& value) const {
  value = flat(m_chord - m_far).length();
  return value >= kTiny;
}
AcGePoint3d AcDbDiametricDimension::tvxDefaultTextPosition() const {
  return m_far + (m_chord - m_far) * 0.5;
}
void AcDbDiametricDimension::tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {
  double dia;
  if (!tvxMeasure(dia)) return;
  AcGeVector3d u = flat(m_chord - m_far).normal();
  // The two points are taken as opposite ends of a diameter, so their middle is the centre.
  AcGePoint3d c = m_far + (m_chord - m_far) * 0.5;
  TvxDimLayout layout(this, v, out);
  if (!m_defaultPos && flat(m_textPos - c).length() > dia / 2 + kTiny) {
    // Text moved outside: the line runs on from the chord point under it.
    AcGeVector3d w = flat(m_textPos - c).dotProduct(u) >= 0 ? u : -u;
    // The line leaves the circle at the end on the text's side. With ends (0,0) and (10,0) and
    // text at (14,2), the centre is (5,0), the text is about 9.2 away against a radius of 5, and
    // the line runs on from (10,0) to (14,0).
    AcGePoint3d from = w.dotProduct(u) > 0 ? m_chord : m_far;
    layout.plainLine(m_far, m_chord);
    layout.leader(from, from + w * std::max(0.0, flat(m_textPos - from).dotProduct(w)), AcGeVector3d());
    // The arrows are added one by one here, each pointing outwards at its end of the diameter,
    // since this branch does not go through straight.
    TvxDimBuild::arrow(this, out, v, 1, m_chord, u);
    TvxDimBuild::arrow(this, out, v, 2, m_far, -u);
    return;
  }
  layout.straight(m_far, m_chord, 3, AcGeVector3d(-u.y, u.x, 0), c, true);
}
void AcDbDiametricDimension::tvxTransformPoints(const AcGeMatrix3d& m) {
  m_chord = m * m_chord;
  m_far = m * m_far;
}

// ---- ordinate ----

AcDbOrdinateDimension::AcDbOrdinateDimension(bool useX, const AcGePoint3d& def, const AcGePoint3d& end,
                                             const ACHAR* text, AcDbObjectId style)
    : m_useX(useX), m_defining(def), m_leaderEnd(end) {
  m_text = text ? text : L"";
  m_dimstyle = style;
}
// Chooses which coordinate is measured: the distance from the origin along X here, along Y in
// useYAxis.
Acad::ErrorStatus AcDbOrdinateDimension::useXAxis() {
  assertWriteEnabled();
  m_useX = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbOrdinateDimension::useYAxis() {
  assertWriteEnabled();
  m_useX = false;
  return Acad::eOk;
}
TVX_DIM_SETTER(AcDbOrdinateDimension, setOrigin, m_origin, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbOrdinateDimension, setDefiningPoint, m_defining, const AcGePoint3d&)
TVX_DIM_SETTER(AcDbOrdinateDimension, setLeaderEndPoint, m_leaderEnd, const AcGePoint3d&)
// The axes of the system the dimension was made in: X turned by the horizontal rotation (group 51
// is its negative).
static AcGeVector3d ordinateAxis(double horizRotation, bool useX) {
  AcGeVector3d x = dirOf(-horizRotation);
  return useX ? x : AcGeVector3d(-x.y, x.x, 0);
}
bool AcDbOrdinateDimension::tvxMeasure(double& value) const {
  // The sign is dropped, so features on either side of the origin read as positive. Origin (1,1)
  // and feature (4,6) give 3 along X and 5 along Y with no rotation. A feature level with the
  // origin is a valid 0, hence the unconditional true.
  value = std::fabs(flat(m_defining - m_origin).dotProduct(ordinateAxis(m_horizRotation, m_useX)));
  return true;
}
void AcDbOrdinateDimension::tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {
  // The leader runs across the measured axis: from the feature along that direction, a jog over to
  // the leader end's line, and a last leg 2 x DIMASZ long to the text, which reads along it.
  AcGeVector3d across = ordinateAxis(m_horizRotation, m_useX), leg = ordinateAxis(m_horizRotation, !m_useX);
  AcGeVector3d rel = flat(m_leaderEnd - m_defining);
  // Splits the way to the leader end into the distance along the leader and the sideways shift
  // that the jog has to cover.
  double along = rel.dotProduct(leg), side = rel.dotProduct(across);
  // Turns the direction towards the leader end, so that the lengths below can be worked as
  // positive numbers on either side of the feature.
  AcGeVector3d d = along < 0 ? -leg : leg;
  along = std::fabs(along);
  double scale = v.real(kTvxDim_DIMSCALE);
  if (scale <= 0) scale = 1;
  double exo = v.real(kTvxDim_DIMEXO) * scale, asz = v.real(kTvxDim_DIMASZ) * scale;
  // The gap at the feature is cut to the leader's length, so the start cannot pass the leader end.
  AcGePoint3d start = m_defining + d * std::min(exo, along);
  // The host draws the ordinate leader as an extension line.
  TvxDimLayout layout(this, v, out);
  // Set before any piece is drawn, so that it applies to all of them.
  layout.useExtensionColor();
  double room = along - std::min(exo, along);
  // With no sideways shift, or nothing left after the gap, the leader is drawn as a single line.
  if (std::fabs(side) > kTiny && room > kTiny) {
    // The last leg and the jog each take at most a third of the room, which leaves at least a
    // third for the first leg. With along = 10, a gap of 1 and an arrow size of 1, the jog runs
    // from 7 to 8 and the last leg from 8 to 10. With an arrow size of 4 both are cut to 3, and
    // the jog runs from 4 to 7.
    double tail = std::min(2 * asz, room / 3), run = std::min(asz, room / 3);
    // The jog starts on the feature's line and ends on the leader end's line, as one point is
    // counted from the feature and the other back from the leader end.
    AcGePoint3d jogStart = m_defining + d * (along - tail - run), jogEnd = m_leaderEnd - d * tail;
    layout.plainLine(start, jogStart);
    layout.plainLine(jogStart, jogEnd);
    layout.leader(jogEnd, m_leaderEnd, AcGeVector3d(), true);
  } else {
    layout.leader(start, m_leaderEnd, AcGeVector3d(), true);
  }
}
void AcDbOrdinateDimension::tvxTransformPoints(const AcGeMatrix3d& m) {
  m_origin = m * m_origin;
  m_defining = m * m_defining;
  m_leaderEnd = m * m_leaderEnd;
}
