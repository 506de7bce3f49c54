// Regions.
#include <cmath>
#include <cwchar>

#include "db/dbents.h"
#include "db/internal.h"
#include "db/region_body.h"
#include "ge/curve_math.h"

// Builds planar regions from closed curves and answers area, perimeter, moment, extents and
// explode queries on them. A region is a normal plus loops of vertices with one bulge per vertex;
// loop 0 is the outline and later loops count as holes in the area sums. Most queries rebuild a
// closed polyline from a loop and let the curve code do the geometry. Body data arrives as text
// lines or as binary: what can be parsed becomes loops, the rest is kept as foreign data and
// handed back on output while there are no loops.
Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions) {
  Acad::ErrorStatus result = Acad::eOk;
  for (void* p : curves) {
    auto* c = AcDbCurve::cast(static_cast<AcRxObject*>(p));
    tvxge::Curve g;
    // A null entry, a non-curve or an open curve is skipped but remembered in the result. The
    // other curves still give regions, so the caller can get eInvalidInput together with new
    // regions, which it then owns.
    if (!c || !c->tvxCurve(g) || !c->isClosed()) {
      result = Acad::eInvalidInput;
      continue;
    }
    auto* r = new AcDbRegion();
    Loop loop;
    if (g.type() == tvxge::CurveType::kPolyline) {
      loop.vertices = g.vertices();
      loop.bulges = g.bulges();
    } else if (g.type() == tvxge::CurveType::kCircle) {
      // Two half circles.
      AcGeVector3d x = g.normal().perpVector() * g.radius();
      // A bulge is the tangent of a quarter of the arc's angle, so a half circle has tan(45°) = 1.
      // Centre (0,0) and radius 2 give two vertices 4 apart, each starting a half turn.
      loop.vertices = {g.center() + x, g.center() - x};
      loop.bulges = {1.0, 1.0};
    } else {
      for (const auto& s : g.sample(64)) loop.vertices.push_back(s);
      // Loops close implicitly from last vertex to first, so a repeated end point would add a
      // zero-length edge.
      if (loop.vertices.size() > 1 && loop.vertices.front().isEqualTo(loop.vertices.back()))
        loop.vertices.pop_back();
      loop.bulges.assign(loop.vertices.size(), 0.0);
    }
    r->m_normal = g.normal();
    r->m_loops.push_back(loop);
    r->setPropertiesFrom(c, false);
    regions.append(r);
  }
  return result;
}

// Turns arcs into chords for the edge sums in getAreaProp and returns each loop without a repeated
// closing point.
std::vector<AcGePoint3d> AcDbRegion::samples(const Loop& l) const {
  tvxge::Curve c = tvxge::Curve::polyline(l.vertices, l.bulges, true, m_normal);
  std::vector<AcGePoint3d> pts = c.sample(64);
  if (pts.size() > 1 && pts.front().isEqualTo(pts.back())) pts.pop_back();
  return pts;
}

// Winding does not matter, as each loop's area is made positive first. An outline of 100 with one
// hole of 20 gives 80; without loops the area is 0 and the status eDegenerateGeometry.
Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
  area = 0;
  for (size_t i = 0; i < m_loops.size(); ++i) {
    double a =
        std::fabs(tvxge::Curve::polyline(m_loops[i].vertices, m_loops[i].bulges, true, m_normal).area());
    area += i == 0 ? a : -a;
  }
  return m_loops.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}
// Hole edges add to the length, unlike their areas, which are subtracted.
Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
  perimeter = 0;
  for (const auto& l : m_loops)
    perimeter += tvxge::Curve::polyline(l.vertices, l.bulges, true, m_normal).length();
  return m_loops.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                          const AcGeVector3d& yAxis, double& perimeter, double& area,
                                          AcGePoint2d& centroid, double mom[2], double& prod, double prin[2],
                                          AcGeVector2d axes[2], double gyr[2], AcGePoint2d& lo,
                                          AcGePoint2d& hi) const {
  if (m_loops.empty()) return Acad::eDegenerateGeometry;
  if (xAxis.isZeroLength() || yAxis.isZeroLength()) return Acad::eInvalidInput;
  // The axes are scaled to unit length but not made perpendicular, so the caller must pass
  // perpendicular ones for the moments to hold.
  AcGeVector3d ux = xAxis.normal(), uy = yAxis.normal();
  getPerimeter(perimeter);
  // Green's theorem over the sampled loops (holes wound the other way).
  double A = 0, cx = 0, cy = 0, ixx = 0, iyy = 0, ixy = 0;
  lo.set(1e300, 1e300);
  hi.set(-1e300, -1e300);
  for (size_t k = 0; k < m_loops.size(); ++k) {
    std::vector<AcGePoint3d> pts = samples(m_loops[k]);
    std::vector<AcGePoint2d> q;
    for (const auto& p : pts) {
      AcGeVector3d v = p - origin;
      q.emplace_back(v.dotProduct(ux), v.dotProduct(uy));
      lo.set(std::min(lo.x, q.back().x), std::min(lo.y, q.back().y));
      hi.set(std::max(hi.x, q.back().x), std::max(hi.y, q.back().y));
    }
    double a = 0;
    for (size_t i = 0; i < q.size(); ++i) {
      const auto& p0 = q[i];
      const auto& p1 = q[(i + 1) % q.size()];
      a += p0.x * p1.y - p1.x * p0.y;
    }
    // Makes the outline count positive and the later loops negative, whichever way they were
    // wound. A clockwise outline (a < 0, k = 0) gets -1, and so does a counter-clockwise hole.
    double sign = ((a > 0) == (k == 0)) ? 1.0 : -1.0;
    for (size_t i = 0; i < q.size(); ++i) {
      const auto& p0 = q[i];
      const auto& p1 = q[(i + 1) % q.size()];
      double cr = (p0.x * p1.y - p1.x * p0.y) * sign;
      // For a unit square with its corner at the origin the sums give A = 1, cx = cy = 0.5, ixx =
      // iyy = 1/3 and ixy = 1/4.
      A += cr / 2;
      cx += (p0.x + p1.x) * cr / 6;
      cy += (p0.y + p1.y) * cr / 6;
      iyy += (p0.x * p0.x + p0.x * p1.x + p1.x * p1.x) * cr / 12;
      ixx += (p0.y * p0.y + p0.y * p1.y + p1.y * p1.y) * cr / 12;
      ixy += (p0.x * p1.y + 2 * p0.x * p0.y + 2 * p1.x * p1.y + p1.x * p0.y) * cr / 24;
    }
  }
  area = std::fabs(A);
  // Leaves before the divisions by the area; perimeter, area and bounds are set by now, but
  // centroid, moments and axes are not.
  if (A == 0) return Acad::eDegenerateGeometry;
  // Uses the signed A, because cx and cy carry the same sign and it cancels out.
  centroid.set(cx / A, cy / A);
  if (A < 0) ixx = -ixx, iyy = -iyy, ixy = -ixy;
  mom[0] = ixx;
  mom[1] = iyy;
  prod = ixy;
  // Principal moments about the centroid.
  double cxx = ixx - area * centroid.y * centroid.y, cyy = iyy - area * centroid.x * centroid.x;
  // Parallel axis shift: the unit square's 1/3 about the origin becomes 1/3 - 1/4 = 1/12 about its
  // centroid.
  double cxy = ixy - area * centroid.x * centroid.y;
  double avg = (cxx + cyy) / 2, diff = std::sqrt((cxx - cyy) * (cxx - cyy) / 4 + cxy * cxy);
  prin[0] = avg + diff;
  prin[1] = avg - diff;
  // The direction that belongs to prin[0], the larger moment. A rectangle 4 wide and 2 high has
  // cxx = 2.67 and cyy = 10.67, so axes[0] lies along y.
  double angle = 0.5 * std::atan2(-2 * cxy, cxx - cyy);
  axes[0].set(std::cos(angle), std::sin(angle));
  axes[1].set(-std::sin(angle), std::cos(angle));
  // The radii come from the moments about the given origin, not from the centroidal ones.
  gyr[0] = std::sqrt(std::fabs(ixx) / area);
  gyr[1] = std::sqrt(std::fabs(iyy) / area);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& m) {
  // Bulges describe circular arcs only, and uneven scaling would turn those into ellipses.
  if (!m.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  assertWriteEnabled();
  AcGeVector3d n = m * m_normal;
  for (auto& l : m_loops) {
    for (auto& p : l.vertices) p = m * p;
    // A bulge's sign is its turning sense about the normal, which mirroring reverses. Mirroring in
    // the region's own plane leaves the points but flips the normal, so the same arc needs the
    // opposite sign.
    if (m.det() < 0)
      for (auto& b : l.bulges) b = -b;
  }
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const auto& l : m_loops)
    e.addExt(tvxge::Curve::polyline(l.vertices, l.bulges, true, m_normal).extents());
  return e.isValidExtents() ? Acad::eOk : Acad::eInvalidExtents;
}
// Gives one closed curve per loop and leaves the region itself unchanged. The new entities pass to
// the caller.
Acad::ErrorStatus AcDbRegion::explode(AcArray<AcDbEntity*>& out) const {
  for (const auto& l : m_loops) {
    AcDbCurve* c = tvxCurveToEntity(tvxge::Curve::polyline(l.vertices, l.bulges, true, m_normal));
    if (!c) continue;
    c->setPropertiesFrom(this, false);
    out.append(c);
  }
  return Acad::eOk;
}
void AcDbRegion::tvxClearListsFor(const TvxDxfItems& items) {
  // Only items holding code 1 replace the body; others leave the loops and foreign data alone.
  for (const auto& it : items)
    if (it.code == 1) {
      m_loops.clear();
      m_foreignText.clear();
      m_foreignBinary.clear();
      return;
    }
}

std::vector<std::string> AcDbRegion::tvxModelerText() const {
  // Loops win over foreign text, so once there are loops the output is written from them.
  if (m_loops.empty()) return m_foreignText;
  return tvxRegionSatLines({m_normal, m_loops});
}
std::string AcDbRegion::tvxModelerBinary() const {
  if (m_loops.empty()) return m_foreignBinary;
  return tvxRegionSab({m_normal, m_loops});
}
void AcDbRegion::tvxSetModelerBinary(const std::string& bytes) {
  TvxRegionShape shape;
  // On success the parsed shape replaces the region; on failure the loops stay and the bytes are
  // kept as they came.
  if (tvxRegionFromSab(bytes, shape)) {
    m_normal = shape.normal;
    m_loops = std::move(shape.loops);
    m_foreignBinary.clear();
  } else {
    m_foreignBinary = bytes;
  }
}

// Earlier files of this platform wrote the loops as "TVXREGION nx ny nz", then per loop
// "TVXLOOP n" and one "x y z bulge" line per vertex; those are still read.
static bool readPlainLoops(const std::vector<std::wstring>& lines, AcGeVector3d& normal,
                           std::vector<AcDbRegion::Loop>& loops) {
  // Returning false sends the caller on to the SAT reader. The 9 below skips the length of
  // "TVXREGION"; an unreadable normal leaves the old one in place.
  if (lines.empty() || lines[0].rfind(L"TVXREGION", 0) != 0) return false;
  double a = 0, b = 0, z = 0, w = 0;
  if (std::swscanf(lines[0].c_str() + 9, L"%lf %lf %lf", &a, &b, &z) == 3) normal = AcGeVector3d(a, b, z);
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].rfind(L"TVXLOOP", 0) == 0) {
      // The count after TVXLOOP is not read: a loop takes vertex lines until the next TVXLOOP.
      // Vertex and bulge are pushed together so the two lists stay equally long.
      loops.emplace_back();
    } else if (!loops.empty() && std::swscanf(lines[i].c_str(), L"%lf %lf %lf %lf", &a, &b, &z, &w) == 4) {
      loops.back().vertices.emplace_back(a, b, z);
      loops.back().bulges.push_back(w);
    }
  }
  return true;
}

void AcDbRegion::tvxTakeBodyIn() {
  if (m_bodyIn.empty()) return;
  std::vector<std::wstring> in;
  // Swapping empties m_bodyIn, so the lines are used once and a second call does nothing.
  in.swap(m_bodyIn);
  if (readPlainLoops(in, m_normal, m_loops)) return;
  std::vector<std::string> lines;
  for (const auto& l : in) {
    std::string narrow;
    // One character in gives one out, so a character outside ASCII does not shift the rest of the
    // line.
    for (wchar_t c : l) narrow += c < 128 ? static_cast<char>(c) : '?';
    lines.push_back(tvxSatTransform(narrow));
  }
  TvxRegionShape shape;
  if (tvxRegionFromSatLines(lines, shape)) {
    m_normal = shape.normal;
    m_loops = std::move(shape.loops);
    m_foreignText.clear();
  } else {
    m_foreignText = std::move(lines);
  }
}
