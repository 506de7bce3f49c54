/*
 * Turns a pick into the geometry a leader's arrow can sit on, and computes the arrow point for a
 * given cursor. SelectTarget has to run first: it looks through block references and dimensions at
 * the picked spot and stores the kind, the WCS geometry and the scale text. GetAttachPoint and
 * DimLinePoints then only read those fields, so a preview can call them repeatedly. A pick that
 * cannot be analysed normally becomes a plain point. Dimensions are examined as transformed,
 * exploded clones that are deleted afterwards, so the originals are opened for reading only.
 */
#include "symbol_target.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "dim_cmdbase.h"
#include "dim_helpers.h"
#include "tvx_dimgeom.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"

namespace {

constexpr int kPrec = 6;
constexpr double kPi = 3.14159265358979323846;

void ToAds(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

double DirAngle(const AcGePoint3d& from, const AcGePoint3d& to) {
  return Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x), kPrec);
}

// The coordinates of the point in the frame at the origin whose x axis has the angle.
AcGeVector3d InFrame(const AcGePoint3d& origin, double angle, const AcGePoint3d& point) {
  ads_point o, p, v;
  ToAds(origin, o);
  ToAds(point, p);
  // The y result is the signed distance of the point from the line through the origin at that
  // angle; the searches below compare it with 1e-6.
  Tvx_RotateVector(o, angle, p, v);
  return AcGeVector3d(v[0], v[1], 0);
}

AcGePoint3d Along(const AcGePoint3d& from, double angle, double distance) {
  return from + AcGeVector3d(std::cos(angle), std::sin(angle), 0) * distance;
}

double WorkingReal(const TCHAR* name) {
  return Dim_GetRealVar(name, 0.0);
}

// The point on the circle in the direction of the cursor; false at the centre.
bool PointOnCircle(const AcGePoint3d& centre, double radius, const AcGePoint3d& cursor, AcGePoint3d& out) {
  AcGeVector3d d(cursor.x - centre.x, cursor.y - centre.y, 0);
  if (d.length() < 1e-12 || radius <= 0) return false;
  out = centre + d.normal() * radius;
  return true;
}

void DeleteParts(AcArray<AcDbEntity*>& parts) {
  for (int i = 0; i < parts.length(); ++i) delete parts[i];
  parts.removeAll();
}

bool SameXY(const AcGePoint3d& a, const AcGePoint3d& b) {
  return Tvx_IsNearZero(std::hypot(a.x - b.x, a.y - b.y), kPrec);
}

}  // namespace

double Sym_UcsAngle() {
  return Tvx_AngleUcsToWcs(0.0);
}

int Sym_ExtensionColour() {
  resbuf rb{};
  int colour = 0;
  if (Tvx_GetVar(L"DIMCLRE", &rb) == RTNORM && rb.restype == RTSHORT) colour = rb.resval.rint;
  if (colour == 0) colour = Tvx_GetCfgCmnInt(L"TvxLineType/Col004", -1);
  // The cast makes negative values fail too, so the default of -1 for a missing setting lands
  // here. CECOLOR counts only as an index from 1 to 256: "3" gives 3, while "BYLAYER" parses as 0
  // and leaves 256.
  if (static_cast<unsigned>(colour) > 256) {
    resbuf ce{};
    colour = 256;
    if (Tvx_GetVar(L"CECOLOR", &ce) == RTNORM && ce.restype == RTSTR) {
      int value = _wtoi(ce.resval.rstring);
      if (value > 0 && value <= 256) colour = value;
      acutDelString(ce.resval.rstring);
    }
  }
  return colour;
}

// Ids null, points at the origin, no kind, the identity, the extension's offset and overrun 1.0,
// the whole scale text cleared.
CBaseSel::CBaseSel() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m_nestedXform[r][c] = r == c ? 1.0 : 0.0;
  std::fill(std::begin(m_szScale), std::end(m_szScale), L'\0');
}

// Tries the entity first and falls back to the point, so an unusable object still gives a result.
// The fallback sets m_nKind itself, overriding a kind that a failed analysis may have left behind.
// It returns false only when something is found at the point but its id cannot be read.
bool CBaseSel::SelectTarget(AcDbObjectId entity, const AcGePoint3d& point) {
  m_idPicked = entity;
  m_ptPick = point;
  if (!entity.isNull() && AnalyseTarget()) {
    Tvx_GetObjectScale(m_idContainer.isNull() ? m_idPicked : m_idContainer, m_szScale);
    return true;
  }
  ads_point ucs, wcs;
  ToAds(point, wcs);
  Tvx_WcsToUcs(ucs, wcs);
  ads_name ss;
  // An object found at the point lends its scale text only; it does not become the target.
  if (acedSSGet(nullptr, ucs, nullptr, nullptr, ss) == RTNORM) {
    ads_name first;
    AcDbObjectId id;
    if (acedSSName(ss, 0, first) != RTNORM || acdbGetObjectId(id, first) != Acad::eOk) {
      acutPrintf(L"\nacdbGetObjectId failed");
      acedSSFree(ss);
      return false;
    }
    Tvx_GetObjectScale(id, m_szScale);
    acedSSFree(ss);
    m_nKind = kPoint;
    return true;
  }
  ReadScaleAtPoint();
  m_nKind = kPoint;
  return true;
}

void CBaseSel::ReadScaleAtPoint() {
  TCHAR current[256] = L"";
  if (!Tvx_GetCurScaleText(current) || current[0] == L'\0') wcscpy(current, TVX_DWGSCALE_TEXT);
  wcsncpy(m_szScale, current, 399);
  m_szScale[399] = L'\0';
}

bool CBaseSel::AnalyseTarget() {
  ads_point ucs, wcs;
  ToAds(m_ptPick, wcs);
  Tvx_WcsToUcs(ucs, wcs);
  ads_name picked;
  ads_matrix xform;
  resbuf* containers = nullptr;
  // The pick flag of 1 makes the host use the stored point without prompting. This second pick
  // supplies what the id alone does not tell: the nested object, its matrix and its containers.
  // The container list belongs to the caller and is released on the failure path as well.
  if (acedNEntSelP(nullptr, picked, ucs, 1, xform, &containers) != RTNORM) {
    if (containers) acutRelRb(containers);
    return false;
  }
  AcGeMatrix3d nested;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) nested(r, c) = m_nestedXform[r][c] = xform[r][c];
  AcGeMatrix3d outer;
  bool nonUniform = false, inside = false;
  AcDbObjectId dimension;
  AcDbObjectId entityId = m_idPicked;
  if (containers) {
    bool walked = CollectContainers(containers, outer, nonUniform, dimension, inside);
    acdbGetObjectId(m_idNested, picked);
    acutRelRb(containers);
    if (!walked) return false;
    // A dimension takes its own route, which sets the extension offset and overrun from the
    // dimension's own values instead of the current variables read further down.
    if (!dimension.isNull()) return AnalyseDimension(dimension, outer, inside);
    // The nested pick names the object inside the references; the hub may have given the outer one.
    entityId = m_idNested;
  }
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, entityId, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = ClassifyEntity(entity, nested, nonUniform);
  entity->close();
  if (!ok) return false;
  double scale = WorkingReal(L"DIMSCALE");
  m_dExtOffset = WorkingReal(L"DIMEXO") * scale;
  m_dExtBeyond = WorkingReal(L"DIMEXE") * scale;
  return true;
}

// Fills the kind and the WCS geometry from one entity. A line needs only its end points
// transformed, which works under non-uniform scaling too; the other types are cloned and
// transformed as a whole. Arcs and circles are refused in a non-uniform container, where a single
// radius could not describe them.
bool CBaseSel::ClassifyEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, bool nonUniform) {
  if (auto* line = AcDbLine::cast(entity)) {
    m_nKind = kStraight;
    m_ptFirst = xform * line->startPoint();
    m_ptSecond = xform * line->endPoint();
    return true;
  }
  if (AcDbArc::cast(entity) || AcDbCircle::cast(entity) || AcDbPolyline::cast(entity) || AcDbLeader::cast(entity)) {
    bool curved = !AcDbPolyline::cast(entity) && !AcDbLeader::cast(entity);
    if (curved && nonUniform) return false;
    AcDbEntity* copy = static_cast<AcDbEntity*>(entity->clone());
    if (!copy) return false;
    bool ok = copy->transformBy(xform) == Acad::eOk;
    if (ok) {
      if (auto* arc = AcDbArc::cast(copy)) {
        m_nKind = kArc;
        m_ptCenter = arc->center();
        m_dRadius = arc->radius();
        m_dStartAngle = Tvx_NormalizeAngle(arc->startAngle(), kPrec);
        m_dEndAngle = Tvx_NormalizeAngle(arc->endAngle(), kPrec);
        m_ptFirst = Along(m_ptCenter, m_dStartAngle, m_dRadius);
        m_ptSecond = Along(m_ptCenter, m_dEndAngle, m_dRadius);
      } else if (auto* circle = AcDbCircle::cast(copy)) {
        m_nKind = kCircle;
        m_ptCenter = circle->center();
        m_dRadius = circle->radius();
        m_dDiameter = 2 * m_dRadius;
      } else if (auto* pline = AcDbPolyline::cast(copy)) {
        AcGePoint3d onCurve;
        double param = 0;
        ok = pline->getClosestPointTo(m_ptPick, onCurve, false) == Acad::eOk &&
             pline->getParamAtPoint(onCurve, param) == Acad::eOk;
        unsigned index = ok ? static_cast<unsigned>(std::floor(param)) : 0;
        // The end of the curve belongs to no further segment. On an open polyline with 4 vertices,
        // parameter 3.0 gives index 3 while the segments run from 0 to 2, so the index steps back
        // to 2. A closed one does have segment 3 and steps back only from 4.
        if (ok && index >= pline->numVerts() - (pline->isClosed() ? 0 : 1) && index > 0) --index;
        if (ok && pline->segType(index) == AcDbPolyline::kLine) {
          AcGeLineSeg3d seg;
          ok = pline->getLineSegAt(index, seg) == Acad::eOk;
          m_nKind = kStraight;
          m_ptFirst = seg.startPoint();
          m_ptSecond = seg.endPoint();
        } else if (ok && pline->segType(index) == AcDbPolyline::kArc && !nonUniform) {
          AcGeCircArc3d seg;
          ok = pline->getArcSegAt(index, seg) == Acad::eOk;
          m_nKind = kArc;
          m_ptCenter = seg.center();
          m_dRadius = seg.radius();
          // The stored arc runs counter-clockwise seen from above. A segment whose normal points
          // down runs the other way, so its ends are swapped; otherwise GetAttachPoint would
          // measure the sweep of the opposite part of the circle.
          bool ccw = seg.normal().z >= 0;
          m_ptFirst = ccw ? seg.startPoint() : seg.endPoint();
          m_ptSecond = ccw ? seg.endPoint() : seg.startPoint();
          m_dStartAngle = DirAngle(m_ptCenter, m_ptFirst);
          m_dEndAngle = DirAngle(m_ptCenter, m_ptSecond);
        } else {
          ok = false;
        }
      } else if (auto* leader = AcDbLeader::cast(copy)) {
        int n = leader->numVertices();
        ok = n >= 2;
        if (ok) {
          m_nKind = kLeaderEnd;
          m_ptFirst = leader->vertexAt(n - 2);
          m_ptSecond = leader->vertexAt(n - 1);
        }
      }
    }
    delete copy;
    return ok;
  }
  return false;
}

// Walks from the outermost container inwards and multiplies each block transform on the right, so
// xform maps the inner space to WCS. It stops at the first dimension, which leaves references
// inside that dimension out of the product. An empty list, or a container that is neither
// reference nor dimension, gives false.
bool CBaseSel::CollectContainers(const resbuf* containers, AcGeMatrix3d& xform, bool& nonUniform,
                                 AcDbObjectId& dimension, bool& nested) {
  std::vector<AcDbObjectId> ids;  // innermost first, as the pick gives them
  for (const resbuf* rb = containers; rb; rb = rb->rbnext) {
    AcDbObjectId id;
    if (rb->restype != RTENAME || acdbGetObjectId(id, rb->resval.rlname) != Acad::eOk) return false;
    ids.push_back(id);
  }
  xform.setToIdentity();
  nonUniform = false;
  nested = false;
  dimension.setNull();
  if (ids.empty()) return false;
  m_idContainer = ids.back();
  for (size_t k = ids.size(); k-- > 0;) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, ids[k], AcDb::kForRead) != Acad::eOk) return false;
    if (auto* ref = AcDbBlockReference::cast(entity)) {
      xform = xform * ref->blockTransform();
      AcGeScale3d s = ref->scaleFactors();
      if (std::fabs(s.sx - s.sy) >= 1e-6) nonUniform = true;
      entity->close();
      continue;
    }
    bool isDimension = AcDbDimension::cast(entity) != nullptr;
    entity->close();
    if (!isDimension) return false;
    dimension = ids[k];
    // Index 0 is the innermost container. A line directly in the dimension's block gives k = 0; a
    // pick inside an arrow block of the dimension gives k = 1 and sets nested.
    nested = k != 0;
    return true;
  }
  return true;
}

// Works on a clone moved by the containers' transform, so the definition points read from it and
// the parts exploded from it share one frame. The combined matrix also includes the dimension's
// block transform and is needed for the line picked directly in that block. Radial and diametric
// dimensions store their chord points; the other types search for a matching line.
bool CBaseSel::AnalyseDimension(AcDbObjectId dimensionId, const AcGeMatrix3d& containers, bool nested) {
  AcDbDimension* dimension = nullptr;
  if (acdbOpenObject(dimension, dimensionId, AcDb::kForRead) != Acad::eOk) return false;
  m_dExtOffset = dimension->dimexo() * dimension->dimscale();
  m_dExtBeyond = dimension->dimexe() * dimension->dimscale();
  auto* copy = static_cast<AcDbDimension*>(dimension->clone());
  dimension->close();
  if (!copy) return false;
  copy->transformBy(containers);
  AcGeMatrix3d combined = containers * copy->dimBlockTransform();
  AcArray<AcDbEntity*> parts;
  copy->explode(parts);
  bool ok = false;
  // The extension lines stand at right angles to the dimension line unless an oblique angle is
  // set. Rotation 0 gives 90 degrees; rotation 0 with oblique 60 gives 60.
  auto linear = [&](double dimAngle, double oblique, const AcGePoint3d& p1, const AcGePoint3d& p2) {
    double obl = Tvx_NormalizeAngle(oblique, kPrec);
    double dir = Tvx_IsNearZero(obl, kPrec) ? Tvx_NormalizeAngle(dimAngle + kPi / 2, kPrec)
                                             : Tvx_NormalizeAngle(dimAngle + obl, kPrec);
    return FindLinearExtLine(AcGeVector3d(std::cos(dir), std::sin(dir), 0), p1, p2, combined, nested, parts);
  };
  if (auto* r = AcDbRadialDimension::cast(copy)) {
    m_nKind = kRadial;
    m_ptCenter = r->center();
    m_ptChord = r->chordPoint();
    ok = true;
  } else if (auto* rl = AcDbRadialDimensionLarge::cast(copy)) {
    m_nKind = kRadial;
    m_ptCenter = rl->center();
    m_ptChord = rl->chordPoint();
    ok = true;
  } else if (auto* d = AcDbDiametricDimension::cast(copy)) {
    m_nKind = kDiametric;
    m_ptChord = d->chordPoint();
    m_ptFarChord = d->farChordPoint();
    m_ptCenter = m_ptChord + (m_ptFarChord - m_ptChord) * 0.5;
    ok = true;
  } else if (auto* o = AcDbOrdinateDimension::cast(copy)) {
    ok = FindOrdinateLine(o->definingPoint(), parts);
  } else if (auto* rot = AcDbRotatedDimension::cast(copy)) {
    ok = linear(rot->rotation(), rot->oblique(), rot->xLine1Point(), rot->xLine2Point());
  } else if (auto* al = AcDbAlignedDimension::cast(copy)) {
    ok = linear(DirAngle(al->xLine1Point(), al->xLine2Point()), al->oblique(), al->xLine1Point(), al->xLine2Point());
  } else if (auto* a3 = AcDb3PointAngularDimension::cast(copy)) {
    ok = FindAngularExtLine(a3->centerPoint(), a3->xLine1Point(), a3->xLine2Point(), combined, nested, parts);
  } else if (auto* a2 = AcDb2LineAngularDimension::cast(copy)) {
    ads_point s1, e1, s2, e2, arc, c;
    ToAds(a2->xLine1Start(), s1);
    ToAds(a2->xLine1End(), e1);
    ToAds(a2->xLine2Start(), s2);
    ToAds(a2->xLine2End(), e2);
    ToAds(a2->arcPoint(), arc);
    Tvx_IntersectLines(c, s1, e1, s2, e2);
    AcGePoint3d centre(c[0], c[1], 0);
    AcGePoint3d ray1 = Tvx_IsAheadOnLine(c, e1, arc) ? a2->xLine1End() : a2->xLine1Start();
    AcGePoint3d ray2 = Tvx_IsAheadOnLine(c, e2, arc) ? a2->xLine2End() : a2->xLine2Start();
    ads_point r1, r2;
    ToAds(ray1, r1);
    ToAds(ray2, r2);
    if (!Tvx_CompareDirAngles(c, r1, arc, r2)) std::swap(ray1, ray2);
    ok = FindAngularExtLine(centre, ray1, ray2, combined, nested, parts);
  } else if (auto* arcDim = AcDbArcDimension::cast(copy)) {
    AcGePoint3d centre = arcDim->centerPoint(), p1 = arcDim->xLine1Point(), p2 = arcDim->xLine2Point();
    AcGeVector3d v = InFrame(centre, DirAngle(centre, p1), p2);
    double seen = Tvx_NormalizeAngle(std::atan2(v.y, v.x), kPrec);
    // From 90 degrees up, the extension lines are sought along rays from the centre; below that,
    // at right angles to the chord. Ends at 0 and 120 degrees take the first path, ends at 0 and
    // 60 degrees the second.
    if (seen >= kPi / 2 - 1e-6)
      ok = FindAngularExtLine(centre, p1, p2, combined, nested, parts);
    else
      ok = linear(DirAngle(p1, p2), 0.0, p1, p2);
  }
  DeleteParts(parts);
  delete copy;
  return ok;
}

// Chooses between the two extension lines by their perpendicular distance from the pick. With p1
// at 2 units and p2 at 30, p1 wins; on a tie p2 is taken.
bool CBaseSel::FindLinearExtLine(const AcGeVector3d& direction, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                 const AcGeMatrix3d& combined, bool nested, const AcArray<AcDbEntity*>& parts) {
  double angle = std::atan2(direction.y, direction.x);
  double y1 = std::fabs(InFrame(m_ptPick, angle, p1).y), y2 = std::fabs(InFrame(m_ptPick, angle, p2).y);
  const AcGePoint3d& chosen = y2 - y1 > 1e-6 ? p1 : p2;
  return FindLineStartingOn(chosen, angle, combined, nested, parts);
}

// Measures the distance from the pick to the whole line through the centre and each end, not just
// to the drawn piece. On a tie the first end is used.
bool CBaseSel::FindAngularExtLine(const AcGePoint3d& centre, const AcGePoint3d& end1, const AcGePoint3d& end2,
                                  const AcGeMatrix3d& combined, bool nested, const AcArray<AcDbEntity*>& parts) {
  double a1 = DirAngle(centre, end1), a2 = DirAngle(centre, end2);
  double y1 = std::fabs(InFrame(centre, a1, m_ptPick).y), y2 = std::fabs(InFrame(centre, a2, m_ptPick).y);
  return FindLineStartingOn(centre, y1 > y2 ? a2 : a1, combined, nested, parts);
}

// The picked line when it starts on the line through the point at the angle, else the first such
// line among the dimension's parts.
bool CBaseSel::FindLineStartingOn(const AcGePoint3d& through, double angle, const AcGeMatrix3d& combined, bool nested,
                                  const AcArray<AcDbEntity*>& parts) {
  auto onLine = [&](const AcGePoint3d& p) { return std::fabs(InFrame(through, angle, p).y) < 1e-6; };
  // The combined matrix covers the containers and the dimension's own block, but no reference
  // inside the dimension. The picked line can therefore be converted only when it lies directly in
  // that block; otherwise only the parts, already transformed, are searched.
  if (!nested) {
    AcDbObjectId pickedId = m_idNested.isNull() ? m_idPicked : m_idNested;
    AcDbEntity* picked = nullptr;
    if (acdbOpenObject(picked, pickedId, AcDb::kForRead) != Acad::eOk) return false;
    bool found = false;
    if (auto* line = AcDbLine::cast(picked)) {
      AcGePoint3d s = combined * line->startPoint();
      if (onLine(s)) {
        m_nKind = kStraight;
        m_ptFirst = s;
        m_ptSecond = combined * line->endPoint();
        found = true;
      }
    }
    picked->close();
    if (found) return true;
  }
  for (int i = 0; i < parts.length(); ++i)
    if (auto* line = AcDbLine::cast(parts[i]))
      if (onLine(line->startPoint())) {
        m_nKind = kStraight;
        m_ptFirst = line->startPoint();
        m_ptSecond = line->endPoint();
        return true;
      }
  return false;
}

bool CBaseSel::FindOrdinateLine(const AcGePoint3d& definingPoint, const AcArray<AcDbEntity*>& parts) {
  for (int i = 0; i < parts.length(); ++i)
    if (auto* line = AcDbLine::cast(parts[i])) {
      AcGePoint3d s = line->startPoint(), e = line->endPoint();
      // A line without length has no direction to test the defining point against.
      if (SameXY(s, e)) continue;
      if (std::fabs(InFrame(s, DirAngle(s, e), definingPoint).y) < 1e-6) {
        m_nKind = kStraight;
        m_ptFirst = s;
        m_ptSecond = e;
        return true;
      }
    }
  return false;
}

// Gives the foot of the perpendicular on a straight target, the radial projection on an arc or
// circle, and the cursor itself for other kinds. The caller owns the extension entity returned;
// with a null argument it is deleted here.
AcGePoint3d CBaseSel::GetAttachPoint(const AcGePoint3d& cursor, AcDbEntity** extension) const {
  if (extension) *extension = nullptr;
  AcDbEntity* made = nullptr;
  AcGePoint3d arrow = cursor;
  if (IsStraight()) {
    AcGeVector3d se(m_ptSecond.x - m_ptFirst.x, m_ptSecond.y - m_ptFirst.y, 0);
    double length = se.length();
    if (length < 1e-12) return m_ptFirst;
    AcGeVector3d u = se / length;
    AcGePoint3d s(m_ptFirst.x, m_ptFirst.y, 0);
    double x = AcGeVector3d(cursor.x - s.x, cursor.y - s.y, 0).dotProduct(u);
    arrow = s + u * x;
    // Here x is the distance along the line from its first point. With length 100, offset 1 and
    // overrun 2, a cursor at -10 gives an extension from -12 to -1, and one at 120 gives 101 to
    // 122. At 100.5 the cursor is still within the offset and no extension is made.
    if (x + m_dExtOffset < 0)
      made = new AcDbLine(s + u * (x - m_dExtBeyond), s - u * m_dExtOffset);
    else if (x - (length + m_dExtOffset) > 0)
      made = new AcDbLine(s + u * (length + m_dExtOffset), s + u * (x + m_dExtBeyond));
  } else if (IsArc() || IsCircle()) {
    AcGePoint3d on;
    if (!PointOnCircle(m_ptCenter, m_dRadius, cursor, on)) return cursor;
    arrow = on;
    if (IsArc()) {
      // Both angles are measured from the start angle, so an arc across zero needs no special
      // case. Start 350 and end 20 give a sweep of 30 degrees: a cursor at 10 is seen at 20 and
      // lies on the arc, one at 90 is seen at 100 and needs an extension.
      double sweep = Tvx_NormalizeAngle(m_dEndAngle - m_dStartAngle, kPrec);
      double seen = Tvx_NormalizeAngle(DirAngle(m_ptCenter, on) - m_dStartAngle, kPrec);
      if (seen > sweep) {
        // The host's own radius extension arc, taken from a dimension that is never shown.
        AcDbRadialDimension dimension(m_ptCenter, on, 50.0);
        dimension.setDatabaseDefaults(acdbHostApplicationServices()->workingDatabase());
        dimension.setVisibility(AcDb::kInvisible);
        dimension.setExtArcStartAngle(m_dStartAngle);
        dimension.setExtArcEndAngle(m_dEndAngle);
        AcArray<AcDbEntity*> parts;
        dimension.explode(parts);
        for (int i = 0; i < parts.length() && !made; ++i)
          if (auto* arc = AcDbArc::cast(parts[i])) made = new AcDbArc(arc->center(), arc->radius(), arc->startAngle(), arc->endAngle());
        DeleteParts(parts);
      }
    }
  }
  if (made) {
    made->setColorIndex(static_cast<Adesk::UInt16>(Sym_ExtensionColour()));
    if (extension)
      *extension = made;
    else
      delete made;
  }
  return arrow;
}

// Builds the leader points along a radial or diametric dimension line, arrow end first. The array
// must arrive empty, since its length decides the result when the lines cross, and it may hold a
// single point after a false return.
bool CBaseSel::DimLinePoints(const AcGePoint3d& cursor, AcGePoint3dArray& out, bool endAtCursor) const {
  double a = Tvx_LineDirAngle(DirAngle(m_ptCenter, m_ptChord), kPrec);
  double w = Tvx_LineDirAngle(Sym_UcsAngle(), kPrec);
  // A dimension line parallel to the UCS X axis never crosses the level line through the cursor,
  // so the cursor is projected onto it instead. For a diametric dimension with centre (0,0), chord
  // points (5,0) and (-5,0) and cursor (-12,3), x is -12 and the leader runs from (-5,0) to
  // (-12,0).
  if (Tvx_IsNearZero(a - w, kPrec)) {
    double dir = DirAngle(m_ptCenter, m_ptChord);
    double x = InFrame(m_ptCenter, dir, cursor).x;
    AcGePoint3d foot = Along(m_ptCenter, dir, x);
    AcGePoint3d start = IsDiametric() && !Tvx_IsPositive(x, kPrec) ? m_ptFarChord : m_ptChord;
    if (SameXY(start, foot)) return false;
    out.append(start);
    out.append(foot);
    return true;
  }
  ads_point c, k, p, q, hit;
  ToAds(m_ptCenter, c);
  ToAds(m_ptChord, k);
  ToAds(cursor, p);
  AcGePoint3d level = Along(cursor, Sym_UcsAngle(), 1.0);
  ToAds(level, q);
  Tvx_IntersectLines(hit, c, k, p, q);
  // Not parallel: the dimension line does not run along the UCS X axis.
  AcGePoint3d meet(hit[0], hit[1], 0);
  AcGePoint3d start = m_ptChord;
  // A diametric leader starts at the end nearer to the crossing, or at the far chord point on a
  // tie. With centre (0,0), chord point (3,4) and cursor (20,8) in a world-aligned UCS, the
  // crossing is (6,8): the points are (3,4), (6,8) and, with endAtCursor, (20,8).
  if (IsDiametric() && !(meet.distanceTo(m_ptFarChord) > meet.distanceTo(m_ptChord))) start = m_ptFarChord;
  out.append(start);
  if (!SameXY(meet, start)) out.append(meet);
  if (endAtCursor && !SameXY(cursor, meet)) out.append(cursor);
  return out.length() >= 2;
}

bool CBaseSelDatum::SelectTarget(AcDbObjectId entity, const AcGePoint3d& point) {
  if (!CBaseSel::SelectTarget(entity, point)) return false;
  // Lengthens the overrun by the scaled arrow size over root three, which is half the side of an
  // equilateral triangle of that height: DIMSCALE 1 and DIMASZ 3 add about 1.73. The amount is
  // added to the stored value, so this should run once per object; PickTarget makes a new target
  // for each pick.
  m_dExtBeyond += WorkingReal(L"DIMSCALE") * WorkingReal(L"DIMASZ") / std::sqrt(3.0);
  return true;
}
