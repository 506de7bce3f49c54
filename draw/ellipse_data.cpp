/*
 * Turns ellipse input into an AcDbEllipse and finds the ellipse inscribed in a parallelogram. The
 * setters of the class store WCS points and sizes, and the last one that sets a rule decides which
 * values MakeEllipse uses. The arc angles can be applied only after that, and AppendEllipse then
 * hands the ellipse to the database. Until then the class owns the ellipse and deletes it on
 * reset, rebuild, failure to append or destruction. The free functions at the end work without the
 * class: one finds the straight segment under a pick, the others compute the inscribed ellipse and
 * have the host draw it.
 */
#include "ellipse_data.h"

#include <algorithm>
#include <cmath>

#include "draw_utils.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

AcGePoint3d ToWcs(const AcGePoint3d& ucs) {
  ads_point in = {ucs.x, ucs.y, ucs.z}, out;
  Tvx_UcsToWcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

double Normal(double angle) {
  return Tvx_NormalizeAngle(angle, 6);
}

// The centre plus the vector (length, 0) turned by the angle, z 0.
AcGePoint3d RotatedEnd(const AcGePoint3d& centre, double length, double angle) {
  ads_point c = {centre.x, centre.y, centre.z}, v = {length, 0, 0}, p;
  Tvx_RotatePoint(c, angle, v, p);
  return AcGePoint3d(p[0], p[1], p[2]);
}

}  // namespace

CEllipseDt::~CEllipseDt() {
  DeleteEllipse();
}

// The ellipse goes as well, and rule 0 makes MakeEllipse refuse until a new size has been given.
void CEllipseDt::Reset() {
  DeleteEllipse();
  m_ptCenter = m_ptAxisStart = m_ptAxisEnd = AcGePoint3d::kOrigin;
  m_dOtherAxis = m_dRotation = m_dIsoDiameter = m_dStartAngle = m_dEndAngle = 0;
  m_nRule = 0;
}

void CEllipseDt::SetCenter(const AcGePoint3d& ucs) {
  m_ptCenter = ToWcs(ucs);
}

void CEllipseDt::SetAxisStart(const AcGePoint3d& ucs) {
  m_ptAxisStart = ToWcs(ucs);
}

bool CEllipseDt::SetAxisEnd(const AcGePoint3d& ucs) {
  AcGePoint3d end = ToWcs(ucs);
  if (end.distanceTo(m_ptAxisStart) < 1e-6) return false;
  m_ptAxisEnd = end;
  m_ptCenter.set((m_ptAxisStart.x + end.x) / 2, (m_ptAxisStart.y + end.y) / 2, 0);
  return true;
}

// Needs the centre to be set already. With centre (5,5) and point (8,5) the other end is (2,5) and
// the axis length 6. The test doubles the distance because the limit of 1e-6 applies to the whole
// axis.
bool CEllipseDt::SetAxisEndFromCenter(const AcGePoint3d& ucs) {
  AcGePoint3d p = ToWcs(ucs);
  if (2 * p.distanceTo(m_ptCenter) < 1e-6) return false;
  m_ptAxisStart = p;
  m_ptAxisEnd.set(2 * m_ptCenter.x - p.x, 2 * m_ptCenter.y - p.y, 2 * m_ptCenter.z - p.z);
  return true;
}

// The input is a half length measured from the centre, but the member holds the full length so
// that it compares directly with GetAxisLength: 3 is stored as 6.
void CEllipseDt::SetOtherAxisDistance(double distance) {
  m_dOtherAxis = 2 * distance;
  m_nRule = 1;
}

// An axis direction repeats after half a turn and its sign does not matter. 200 degrees becomes
// 20; 135 becomes -45 and so 45; 350 becomes 170, then -10 and so 10. The tolerance keeps values
// that exceed pi or pi/2 only by rounding from being folded once more.
double CEllipseDt::FoldRotation(double angle) {
  double a = Normal(angle);
  if (a - kPi > 1e-6) a -= kPi;
  if (a - kPi / 2 > 1e-6) a -= kPi;
  return std::fabs(a);
}

void CEllipseDt::SetRotation(double angle) {
  m_dRotation = FoldRotation(angle);
  m_nRule = 2;
}

void CEllipseDt::SetIsoDiameter(double diameter) {
  m_dIsoDiameter = diameter;
  m_nRule = 3;
}

// The built ellipse does the conversion from parameter to angle, so MakeEllipse has to come first.
void CEllipseDt::SetStartParam(double param) {
  if (m_pEllipse) m_dStartAngle = m_pEllipse->angleAtParam(param);
}

void CEllipseDt::SetEndParam(double param) {
  if (m_pEllipse) m_dEndAngle = m_pEllipse->angleAtParam(param);
}

// Counts from the stored start angle, which must therefore be set before. A start of 300 degrees
// and an included angle of 120 give an end of 60.
void CEllipseDt::SetIncludedAngle(double angle) {
  m_dEndAngle = Normal(m_dStartAngle + angle);
}

double CEllipseDt::GetAxisLength() const {
  return m_ptAxisStart.distanceTo(m_ptAxisEnd);
}

// The direction from the centre to the axis start, so both must be set.
double CEllipseDt::GetFirstAxisAngle() const {
  return Normal(std::atan2(m_ptAxisStart.y - m_ptCenter.y, m_ptAxisStart.x - m_ptCenter.x));
}

double CEllipseDt::GetMajorDiameter() const {
  return m_pEllipse ? 2 * m_pEllipse->majorRadius() : 0;
}

double CEllipseDt::GetMinorDiameter() const {
  return m_pEllipse ? 2 * m_pEllipse->minorRadius() : 0;
}

// Direction of the built ellipse's major axis. Under rule 1 this is at right angles to the first
// axis when the second one is longer.
double CEllipseDt::GetAxisAngle() const {
  if (!m_pEllipse) return 0;
  AcGeVector3d v = m_pEllipse->majorAxis();
  return Normal(std::atan2(v.y, v.x));
}

AcGeVector3d CEllipseDt::GetMajorAxis() const {
  return m_pEllipse ? m_pEllipse->majorAxis() : AcGeVector3d(0, 0, 0);
}

double CEllipseDt::ParamAtAngle(double angle) const {
  return m_pEllipse ? m_pEllipse->paramAtAngle(angle) : 0;
}

double CEllipseDt::IsoAxisAngle(int isoPair, double ucsXdirX) {
  // Rounding can push the component of a unit vector slightly past 1, for which acos has no
  // result; the clamp prevents that. With the UCS x axis along the WCS one, a is 0 and pairs 0, 1
  // and 2 give 300, 180 and 240 degrees.
  double a = std::acos(std::max(-1.0, std::min(1.0, ucsXdirX)));
  switch (isoPair) {
    case 0:
      return Normal(a + 5.235987755982989);
    case 1:
      return Normal(a + kPi);
    case 2:
      return Normal(a + 4.1887902047863905);
    default:
      return a;
  }
}

// Drops the previous ellipse first, so after a failure there is none. The result is a full
// ellipse; arc angles are applied separately.
bool CEllipseDt::MakeEllipse() {
  DeleteEllipse();
  if (m_nRule == 0) return false;
  AcGeVector3d major;
  double ratio = 1;
  if (m_nRule == 1) {
    double length = GetAxisLength();
    // The ratio of an ellipse is minor to major and may not exceed 1, so the longer axis has to be
    // the major one. With a first axis of 4 and a second of 10 the major vector is 5 long, turned
    // by 90 degrees from the first axis, and the ratio is 0.4.
    if (Tvx_IsPositive(m_dOtherAxis - length, 6)) {
      ratio = length / m_dOtherAxis;
      double angle = Normal(GetFirstAxisAngle() + kPi / 2);
      major = RotatedEnd(m_ptCenter, m_dOtherAxis / 2, angle) - m_ptCenter;
    } else {
      // Within 1e-6 of the first axis the second may be a little longer: a ratio above 1 would
      // make the ellipse refuse its shape, so it is held at 1.
      ratio = length > 0 ? std::min(1.0, m_dOtherAxis / length) : 0;
      major = m_ptAxisStart - m_ptCenter;
    }
  } else if (m_nRule == 2) {
    major = m_ptAxisStart - m_ptCenter;
    // The ellipse is seen as a circle turned about the first axis: 60 degrees gives a ratio of
    // 0.5.
    ratio = std::cos(m_dRotation);
  } else {
    double d = m_dIsoDiameter;
    // In isometric projection a circle of diameter d has a major axis of about 1.2247 d and a
    // minor axis of about 0.7071 d. For d = 10 these are 12.247 and 7.071, with a ratio of 0.577.
    double m = 2 * std::sqrt(0.375) * d;
    ratio = m > 0 ? (2 * d / std::sqrt(8.0)) / m : 0;
    AcDbDatabase* db = Tvx_WorkingDatabase();
    double xdirX = db ? db->ucsxdir().x : 1;
    int pair = 0;
    resbuf rb{};
    if (acedGetVar(L"SNAPISOPAIR", &rb) == RTNORM && rb.restype == RTSHORT) pair = rb.resval.rint;
    major = RotatedEnd(m_ptCenter, m / 2, IsoAxisAngle(pair, xdirX)) - m_ptCenter;
  }
  AcGeVector3d normal;
  Tvx_GetUcsNormal(normal, nullptr);
  auto* ellipse = new AcDbEllipse();
  // If the host refuses the shape, the new object has no other owner and is deleted here.
  if (ellipse->set(m_ptCenter, normal, major, ratio, 0, 6.283185307179586) != Acad::eOk) {
    delete ellipse;
    return false;
  }
  m_pEllipse = ellipse;
  return true;
}

// False without an ellipse. The start angle is set first and stays changed if the end angle is
// then refused.
bool CEllipseDt::ApplyArcAngles() {
  return m_pEllipse && m_pEllipse->setStartAngle(m_dStartAngle) == Acad::eOk &&
         m_pEllipse->setEndAngle(m_dEndAngle) == Acad::eOk;
}

// The ellipse is given up either way: on success the database owns it, on failure it is deleted.
// Another append needs a new MakeEllipse.
bool CEllipseDt::AppendEllipse(AcDbObjectId* id) {
  if (!m_pEllipse) return false;
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    DeleteEllipse();
    return false;
  }
  AcDbObjectId added;
  if (space->appendAcDbEntity(added, m_pEllipse) != Acad::eOk) {
    space->close();
    DeleteEllipse();
    return false;
  }
  m_pEllipse->close();
  space->close();
  // Cleared without a delete, because the object now belongs to the database and the destructor
  // must not free it.
  m_pEllipse = nullptr;
  if (id) *id = added;
  return true;
}

void CEllipseDt::DeleteEllipse() {
  delete m_pEllipse;
  m_pEllipse = nullptr;
}

// Start and end are written only when a segment is found.
bool Tvx_GetLineSegmentAtPick(AcDbObjectId id, const AcGePoint3d& pickWcs, AcGePoint3d& start, AcGePoint3d& end) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
    return false;
  }
  bool found = false;
  if (auto* line = AcDbLine::cast(entity)) {
    start = line->startPoint();
    end = line->endPoint();
    found = true;
  } else if (auto* pline = AcDbPolyline::cast(entity)) {
    AcGePoint3d near;
    if (pline->getClosestPointTo(pickWcs, near) == Acad::eOk) {
      // A closed polyline has one more segment, from the last vertex back to the first.
      unsigned count = pline->isClosed() ? pline->numVerts() : pline->numVerts() - 1;
      for (unsigned i = 0; i < count; ++i) {
        AcDbPolyline::SegType type = pline->segType(i);
        if (type == AcDbPolyline::kArc) {
          AcGeCircArc3d arc;
          // The nearest point is compared with the segments in order. At a vertex shared by a line
          // and an arc, the segment with the lower index decides.
          if (pline->getArcSegAt(i, arc) != Acad::eOk || !arc.isOn(near)) continue;
          acutPrintf(L"\nポリラインは直線部を選択してください。");
          break;
        }
        if (type != AcDbPolyline::kLine) continue;
        AcGeLineSeg3d seg;
        if (pline->getLineSegAt(i, seg) != Acad::eOk) continue;
        AcGePoint3d a = seg.startPoint(), b = seg.endPoint();
        AcGeVector3d ab = b - a;
        // Position of the nearest point along the segment, 0 at a and 1 at b. For a segment from
        // (0,0) to (10,0) and the point (4,0) it is 0.4. A segment of no length uses 0, which
        // avoids a division by zero.
        double t = ab.lengthSqrd() > 0 ? (near - a).dotProduct(ab) / ab.lengthSqrd() : 0;
        t = std::max(0.0, std::min(1.0, t));
        if ((a + ab * t).distanceTo(near) > 1e-6) continue;
        start = a;
        end = b;
        found = true;
        break;
      }
    }
  } else {
    acutPrintf(L"\n線分またはポリラインの直線部を選択してください。");
  }
  entity->close();
  return found;
}

bool Tvx_ParallelogramEllipseAxes(const AcGePoint3d& v1, const AcGePoint3d& v2, const AcGePoint3d& v3,
                                  AcGePoint3d& centre, AcGePoint3d& axis1, AcGePoint3d& axis2) {
  double cross = (v2.x - v1.x) * (v3.y - v1.y) - (v2.y - v1.y) * (v3.x - v1.x);
  double scale = std::hypot(v2.x - v1.x, v2.y - v1.y) * std::hypot(v3.x - v1.x, v3.y - v1.y);
  // Divided by the scale, the cross product is the sine of the angle at V1, so the limit does not
  // depend on the size of the figure. The first test catches coincident points.
  if (scale < 1e-12 || std::fabs(cross) <= 1e-9 * scale) return false;
  AcGePoint2d p1(v1.x, v1.y), p2(v2.x, v2.y), p3(v3.x, v3.y);
  AcGePoint2d p4(p2.x + p3.x - p1.x, p2.y + p3.y - p1.y);
  double half14 = std::hypot(p4.x - p1.x, p4.y - p1.y) / 2;
  double half23 = std::hypot(p3.x - p2.x, p3.y - p2.y) / 2;
  AcGePoint2d s = p1, e = p4, u = p2, w = p3;
  // The longer diagonal becomes the reference axis s-e, and u and w are the remaining two corners.
  // Diagonals of equal length keep V1-V4.
  if (half23 - half14 > 1e-6) {
    s = p2;
    e = p3;
    u = p1;
    w = p4;
  }
  double v = std::hypot(e.x - s.x, e.y - s.y) / 2;
  double theta = std::atan2(e.y - s.y, e.x - s.x);
  double ux = std::cos(theta), uy = std::sin(theta);
  AcGePoint2d o((u.x + w.x) / 2, (u.y + w.y) / 2);
  double wx = w.x - o.x, wy = w.y - o.y;
  double t = ux * wx + uy * wy;
  double n = ux * wy - uy * wx;
  // Two conjugate semi-diameters of the inscribed ellipse in the frame of the long diagonal.
  double f1x = -(v - t) / 2, f1y = n / 2, f2x = (v + t) / 2, f2y = n / 2;
  // The points cos(a) f2 + sin(a) f1 run round the ellipse. Their distance from the centre is
  // least at a = -phi/2 and greatest a quarter turn later, which gives the two axes. For V1 (0,0),
  // V2 (4,0), V3 (0,2), phi is 0, the centre (2,1) and the half axes 1 and 2.
  double phi = std::atan2(2 * (f1x * f2x + f1y * f2y), (f1x * f1x + f1y * f1y) - (f2x * f2x + f2y * f2y));
  auto principal = [&](double a, double& len, double& dir) {
    double x = std::cos(a) * f2x + std::sin(a) * f1x;
    double y = std::cos(a) * f2y + std::sin(a) * f1y;
    len = std::hypot(x, y);
    dir = std::atan2(y, x) + theta;
  };
  double l1, d1, l2, d2;
  principal(-phi / 2, l1, d1);
  principal(kPi / 2 - phi / 2, l2, d2);
  if (l1 < 1e-9 || l2 < 1e-9) return false;
  centre.set(o.x, o.y, 0);
  axis1.set(o.x + l1 * std::cos(d1), o.y + l1 * std::sin(d1), 0);
  axis2.set(o.x + l2 * std::cos(d2), o.y + l2 * std::sin(d2), 0);
  return true;
}

bool Tvx_EllipseInParallelogram(const AcGePoint3d& v1, const AcGePoint3d& v2, const AcGePoint3d& v3) {
  AcGePoint3d centre, axis1, axis2;
  if (!Tvx_ParallelogramEllipseAxes(v1, v2, v3, centre, axis1, axis2)) return false;
  ads_point c = {centre.x, centre.y, 0}, a1 = {axis1.x, axis1.y, 0}, a2 = {axis2.x, axis2.y, 0};
  // The leading dot calls the built-in command even where ELLIPSE has been redefined, and NON
  // switches object snap off for the next point, so that a running snap cannot move the computed
  // points.
  acedCommandS(RTSTR, L".ELLIPSE", RTSTR, L"C", RTSTR, L"NON", RT3DPOINT, c, RTSTR, L"NON", RT3DPOINT, a1, RTSTR,
               L"NON", RT3DPOINT, a2, RTNONE);
  return true;
}
