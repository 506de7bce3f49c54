/*
 * Measures between two picked objects or points, round after round, until a pick or a measurement
 * fails. PickFirst and PickSecond fill m_first and m_second with id, point, kind and scale.
 * Measure then chooses a routine by the kinds, which stores its findings through SetResult in slot
 * 0 (shortest), 1 (longest) and 2 (between centres), or in m_angle for crossing lines. Report
 * draws and prints the slots marked valid, so ResetResults has to run before the next round.
 */
#include "edist.h"

#include <cmath>

#include "dim_cmdbase.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "edist_search.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

constexpr const TCHAR* kKeepHighlightKey = L"DontUnhilightEntHandle";
constexpr int kUnresolved = -5001;
// The order counts: MeasurePair compares these values to put the lower group first, and its
// branches rely on that.
enum Group { kPt, kLine, kCircle, kEllipse, kCurve, kBlock, kNone };

Group GroupOf(int kind) {
  if (kind == 0) return kPt;
  if (kind >= 1 && kind <= 3) return kLine;
  if (kind == 4 || kind == 5) return kCircle;
  if (kind == 6 || kind == 7) return kEllipse;
  if (kind == 8 || kind == 9) return kCurve;
  if (kind == 10) return kBlock;
  return kNone;
}

AcGePoint3d Mirror(const AcGePoint3d& p, const AcGePoint3d& centre) {
  // Reflects p through the centre: with centre (0,0), the point (5,0) becomes (-5,0). On a circle
  // this turns the nearest point into the farthest one.
  return centre + (centre - p);
}

bool Edist_LineOf(AcDbObjectId id, AcGeLine3d& line) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = true;
  // AcGeLine3d is unbounded, so a line segment or ray is measured as its endless extension and a
  // foot point may lie beyond its ends.
  if (auto* l = AcDbLine::cast(e))
    line.set(l->startPoint(), l->endPoint());
  else if (auto* x = AcDbXline::cast(e))
    line.set(x->basePoint(), x->unitDir());
  else if (auto* r = AcDbRay::cast(e))
    line.set(r->basePoint(), r->unitDir());
  else
    ok = false;
  e->close();
  return ok;
}

bool Edist_CircleOf(AcDbObjectId id, AcGeCircArc3d& circle) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = true;
  // An arc is turned into its full circle, so the nearest point may lie outside the drawn part.
  if (auto* c = AcDbCircle::cast(e))
    circle.set(c->center(), c->normal(), c->radius());
  else if (auto* a = AcDbArc::cast(e))
    circle.set(a->center(), a->normal(), a->radius());
  else
    ok = false;
  e->close();
  return ok;
}

bool Edist_EllipseOf(AcDbObjectId id, AcGeEllipArc3d& ellipse) {
  AcDbEllipse* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  AcGeVector3d major = e->majorAxis(), minor = e->minorAxis();
  // Only centre, axes and radii are passed on, so an elliptical arc counts as the full ellipse.
  ellipse.set(e->center(), major.normal(), minor.normal(), major.length(), minor.length());
  e->close();
  return true;
}

bool Edist_InsertionPoint(AcDbObjectId id, AcGePoint3d& point) {
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) return false;
  point = ref->position();
  ref->close();
  return true;
}

}  // namespace

CFuncEDist::CFuncEDist(CDrag** current, std::uint32_t options) {
  m_strDlgKey = L"CMDEDIST";
  BeginJob(current, options | 0x10 | 0x40);
}

CFuncEDist::~CFuncEDist() = default;

int CFuncEDist::KindOf(const AcDbEntity* e) {
  // Kind 11 stands for no usable object. GroupOf maps it to kNone, and the measuring routines
  // refuse it.
  if (!e) return 11;
  if (e->isKindOf(AcDbLine::desc())) return 1;
  if (e->isKindOf(AcDbXline::desc())) return 2;
  if (e->isKindOf(AcDbRay::desc())) return 3;
  if (e->isKindOf(AcDbArc::desc())) return 5;
  if (e->isKindOf(AcDbCircle::desc())) return 4;
  if (e->isKindOf(AcDbEllipse::desc())) return 6;
  if (e->isKindOf(AcDbPolyline::desc()) || e->isKindOf(AcDb2dPolyline::desc())) return 8;
  if (e->isKindOf(AcDbSpline::desc())) return 9;
  if (e->isKindOf(AcDbBlockReference::desc())) return 10;
  return 11;
}

const TCHAR* CFuncEDist::KindName(int kind) {
  static const TCHAR* const names[] = {L"点",   L"線分",   L"構築線", L"放射線", L"円", L"円弧",
                                       L"楕円", L"楕円弧", L"ﾎﾟﾘﾗｲﾝ(LWPOLYLINE)", L"ｽﾌﾟﾗｲﾝ",
                                       L"ﾌﾞﾛｯｸ参照図形(挿入点)", L"選択なし"};
  return kind >= 0 && kind <= 10 ? names[kind] : names[11];
}

void CFuncEDist::ResetResults() {
  // Clearing the flags is what matters, since Report skips a slot whose valid is 0. The start and
  // end points may keep old values.
  for (Result& r : m_results) {
    r.valid = 0;
    r.distance = 0;
  }
  m_angle.valid = 0;
  m_angle.value = 0;
  m_first.kind = m_second.kind = 11;
}

void CFuncEDist::SetResult(int which, const AcGePoint3d& start, const AcGePoint3d& end) {
  Result& r = m_results[which];
  r.start = start;
  r.end = end;
  r.valid = 1;
  // Turns the drawn distance into the real one with the scale of the first pick: 50 drawn units at
  // scale 0.5 and DIMSCALE 1 give 50 / 0.5 = 100. A zero divisor is replaced by 1.
  double divisor = m_first.scale * Tvx_GetDimScale();
  r.distance = start.distanceTo(end) / (divisor != 0 ? divisor : 1.0);
}

void CFuncEDist::Run() {
  while (PickFirst()) {
    // A cancelled second pick or a failed measurement ends the command. The highlights of that
    // unfinished round are cleared behind the loop.
    if (!PickSecond() || !Measure()) break;
    Report();
    ClearHighlight();
    ResetResults();
  }
  ClearHighlight();
}

int CFuncEDist::PickElement(const AcGePoint3d* base, const TCHAR* prompt, Element& out) {
  ArxCmdSetText(prompt);
  double basePoint[3] = {base ? base->x : 0, base ? base->y : 0, base ? base->z : 0};
  AcDbObjectId id;
  double picked[3] = {0, 0, 0};
  int bits = thunk_tvx_entselp2(base ? basePoint : nullptr, prompt, prompt, 0xFFFF, &id, picked, nullptr);
  // Bit 0x2 brings a point and bit 0x1 an object; 0x200 or neither of them ends the pick. The
  // result is 1 for a point alone, 2 for an object alone, 3 for both and 0 for nothing.
  if (bits & 0x200 || !(bits & 0x3)) return 0;
  int code = 0;
  TCHAR scale[400] = L"";
  if (bits & 0x2) {
    code = 1;
    ads_point ucs = {picked[0], picked[1], picked[2]}, wcs;
    // Entity geometry is in world coordinates, so the point is converted before it is stored.
    // `picked` itself stays in the UCS, which acedSSGet expects further down.
    Tvx_UcsToWcs(wcs, ucs);
    out.point.set(wcs[0], wcs[1], wcs[2]);
  }
  if (bits & 0x1) {
    code = (bits & 0x2) ? 3 : 2;
    out.id = id;
    Tvx_GetObjectScale(id, scale);
  } else {
    // A bare point takes the scale of an object lying under it, or the current scale when there is
    // none. The object is used for its scale alone and is not stored in `out`.
    ads_point at = {picked[0], picked[1], picked[2]};
    ads_name ss;
    if (acedSSGet(nullptr, at, nullptr, nullptr, ss) == RTNORM) {
      ads_name name = {0, 0};
      AcDbObjectId under;
      int status = acedSSName(ss, 0, name);
      if (status != RTNORM || acdbGetObjectId(under, name) != Acad::eOk) {
        acutPrintf(L"\nacdbGetObjectId failed");
        acutPrintf(L"\nssName==(%lx,%lx), retStat==%d\n", static_cast<long>(name[0]), static_cast<long>(name[1]),
                   status);
        acedSSFree(ss);
        return kUnresolved;
      }
      Tvx_GetObjectScale(under, scale);
      acedSSFree(ss);
    } else {
      Tvx_GetCurScaleText(scale);
    }
  }
  out.scale = Tvx_GetScaleFactor(scale);
  return code;
}

// Returns the object open for write, and the caller has to close it. When it cannot be opened, the
// kind is 11 and the result null.
AcDbEntity* CFuncEDist::OpenPicked(Element& element) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, element.id, AcDb::kForWrite) != Acad::eOk) {
    element.kind = 11;
    return nullptr;
  }
  element.kind = KindOf(e);
  return e;
}

bool CFuncEDist::PickFirst() {
  // The handle stored in an earlier round is overwritten before the pick, because picking a point
  // stores no new one.
  Tvx_SetCfgCurStr(kKeepHighlightKey, L"");
  m_first.id.setNull();
  int code = PickElement(nullptr, L"測定基準となるｵﾌﾞｼﾞｪｸﾄまたは点を指示: ", m_first);
  if (code == 1) {
    m_first.kind = 0;
    return true;
  }
  // An object is accepted only together with its picked point (code 3): MeasureLines needs the
  // point to know which side of a crossing was meant.
  AcDbEntity* e = code == 3 ? OpenPicked(m_first) : nullptr;
  if (!e) return false;
  e->highlight();
  TCHAR handle[21] = L"";
  e->objectId().handle().getIntoAsciiBuffer(handle, 21);
  e->close();
  Tvx_SetCfgCurStr(kKeepHighlightKey, handle);
  return true;
}

bool CFuncEDist::PickSecond() {
  for (;;) {
    m_second.id.setNull();
    // A base point is passed only when the first pick was a point, since an object has no single
    // place to measure from yet.
    const AcGePoint3d* base = m_first.kind == 0 ? &m_first.point : nullptr;
    int code = PickElement(base, L"もう一方のｵﾌﾞｼﾞｪｸﾄまたは点を指示: ", m_second);
    if (code == 1) {
      m_second.kind = 0;
      return true;
    }
    AcDbEntity* e = code == 3 ? OpenPicked(m_second) : nullptr;
    if (!e) return false;
    const TCHAR* refusal = nullptr;
    // The same object has no distance to itself. Objects of different scales are refused because
    // SetResult divides by the first scale alone.
    if (m_first.kind != 0 && m_second.id == m_first.id)
      refusal = L"\n測定基準ｵﾌﾞｼﾞｪｸﾄと同じｵﾌﾞｼﾞｪｸﾄは選択できません.";
    else if (std::fabs(m_first.scale - m_second.scale) > 1e-4)
      refusal = L"\n異なる尺度のｵﾌﾞｼﾞｪｸﾄは選択できません.";
    if (!refusal) {
      e->highlight();
      e->close();
      return true;
    }
    // A refusal repeats the pick instead of ending the command. The first object is highlighted
    // again so that it stays marked meanwhile.
    acedAlert(refusal);
    e->close();
    if (m_first.kind != 0) {
      ads_name name;
      if (acdbGetAdsName(name, m_first.id) == Acad::eOk) Tvx_HighlightEntity(name, 1);
    }
    m_second.id.setNull();
  }
}

bool CFuncEDist::Measure() {
  if (m_first.kind == 0) {
    if (m_second.kind == 0) {
      SetResult(0, m_first.point, m_second.point);
      return true;
    }
    return MeasurePointTo(m_first, m_second);
  }
  // The point goes first here, so one routine serves both picking orders. The scale still comes
  // from m_first in SetResult.
  if (m_second.kind == 0) return MeasurePointTo(m_second, m_first);
  return MeasurePair(m_first, m_second);
}

bool CFuncEDist::MeasurePointTo(const Element& pt, const Element& other) {
  const AcGePoint3d& p = pt.point;
  switch (GroupOf(other.kind)) {
    case kLine: {
      AcGeLine3d line;
      if (!Edist_LineOf(other.id, line)) return false;
      SetResult(0, p, line.closestPointTo(p));
      return true;
    }
    case kCircle:
    case kEllipse: {
      AcGeCircArc3d circle;
      AcGeEllipArc3d ellipse;
      AcGePoint3d q, c;
      if (GroupOf(other.kind) == kCircle) {
        if (!Edist_CircleOf(other.id, circle)) return false;
        q = circle.closestPointTo(p);
        c = circle.center();
      } else {
        if (!Edist_EllipseOf(other.id, ellipse)) return false;
        q = ellipse.closestPointTo(p);
        c = ellipse.center();
      }
      // For a circle of radius 5 around (0,0) and p at (8,0), q is (5,0) at distance 3 and its
      // mirror image (-5,0) is at distance 13.
      SetResult(0, p, q);
      SetResult(1, p, Mirror(q, c));
      return true;
    }
    case kCurve: {
      AcGePoint3d nearP, farP;
      if (!Edist_CurvePointExtremes(other.id, p, nearP, farP, m_searchTol)) return false;
      SetResult(0, p, nearP);
      SetResult(1, p, farP);
      return true;
    }
    case kBlock: {
      AcGePoint3d ins;
      if (!Edist_InsertionPoint(other.id, ins)) return false;
      SetResult(0, p, ins);
      return true;
    }
    default:
      return false;
  }
}

bool CFuncEDist::MeasureLines() {
  AcGeLine3d l1, l2;
  if (!Edist_LineOf(m_first.id, l1) || !Edist_LineOf(m_second.id, l2)) return false;
  // Lines on one another give neither a distance nor an angle. This test has to come before the
  // parallel one, which they would pass as well.
  if (l1.isColinearTo(l2, m_lineTol)) return false;
  if (l1.isParallelTo(l2, m_lineTol)) {
    AcGePoint3d onSecond;
    // Parallel lines have the same distance everywhere, so one pair of points is enough and no
    // angle is set.
    AcGePoint3d onFirst = l1.closestPointTo(l2, onSecond);
    SetResult(0, onFirst, onSecond);
    return true;
  }
  m_angle.valid = 1;
  AcGePoint3d cross;
  // Two lines in space may pass each other without meeting. The angle construction below starts
  // from the crossing, so such lines are refused with a message.
  if (!l1.intersectWith(l2, cross, AcGeContext::gTol)) {
    acutPrintf(L"選択された２線分は交点を持ちません(ねじれの位置)");
    return false;
  }
  AcGePoint3d q1 = l1.closestPointTo(m_first.point), q2 = l2.closestPointTo(m_second.point);
  AcGeVector3d d1 = l1.direction().normal(), d2 = l2.direction().normal();
  // Both directions are turned from the crossing towards the picked points, so the angle is the
  // one between the picked sides. If the X axis and a line at 30° cross at the origin and the axis
  // is picked at (-5,0), d1 becomes (-1,0) and the angle is 150°.
  if (!(q1 - cross).isCodirectionalTo(d1)) d1 = -d1;
  if (!(q2 - cross).isCodirectionalTo(d2)) d2 = -d2;
  m_angle.value = d1.angleTo(d2);
  resbuf rb{};
  double viewSize = Tvx_GetVar(L"VIEWSIZE", &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 297.0;
  // The mark is sized by the view height, so it looks equally large at any zoom. With VIEWSIZE 220
  // the radius is 11 and the side line is 220 / 110 + 11 = 13 long, 2 beyond the arc.
  double r = viewSize / 20;
  AcGeVector3d bisector = d1 + d2;
  // The mark stands at the foot point on the first line, not at the crossing, with the second
  // direction moved there. The middle point on the bisector makes the arc run through the measured
  // angle. Parallel lines are gone by now, so the bisector cannot have length 0.
  AcGePoint3d p1 = q1 + d1 * r, p3 = q1 + d2 * r, p2 = q1 + bisector * (r / bisector.length());
  AcGeCircArc3d arc(p1, p2, p3);
  AcGeVector3d x = arc.normal().perpVector(),  // the arc's own angle axis
               y = arc.normal().crossProduct(x);
  // AcGeCircArc3d counts its angles from its reference vector, while the AcDbArc drawn in Report
  // counts from the axis that follows from the normal. The angle between the two is added to both
  // ends; without it the arc would be drawn turned.
  double refAngle = std::atan2(arc.refVec().dotProduct(y), arc.refVec().dotProduct(x));
  m_angle.arcCentre = q1;
  m_angle.arcNormal = arc.normal();
  m_angle.arcRadius = r;
  m_angle.arcStart = arc.startAng() + refAngle;
  m_angle.arcEnd = arc.endAng() + refAngle;
  m_angle.lineStart = q1;
  m_angle.lineEnd = q1 + d2 * (viewSize / 110 + r);
  return true;
}

bool CFuncEDist::MeasurePair(const Element& first, const Element& second) {
  Group g1 = GroupOf(first.kind), g2 = GroupOf(second.kind);
  if (g1 == kNone || g2 == kNone) return false;
  if (g1 == kLine && g2 == kLine) return MeasureLines();
  // The rules read with the lower group first; within one group the elements stay as picked.
  const Element& a = g1 <= g2 ? first : second;
  const Element& b = g1 <= g2 ? second : first;
  Group ga = GroupOf(a.kind), gb = GroupOf(b.kind);
  AcGeLine3d line;
  AcGeCircArc3d circleA, circleB;
  AcGeEllipArc3d ellipseA, ellipseB;
  // Fills the circle or the ellipse of the caller, as the group says, and returns a pointer to it,
  // or null when the object cannot be read. The helpers below must get the same group, since the
  // other curve stays unset.
  auto round = [&](const Element& e, Group g, AcGeCircArc3d& c, AcGeEllipArc3d& el) -> const AcGeCurve3d* {
    if (g == kCircle) return Edist_CircleOf(e.id, c) ? &c : nullptr;
    return Edist_EllipseOf(e.id, el) ? &el : nullptr;
  };
  auto centreOf = [&](Group g, const AcGeCircArc3d& c, const AcGeEllipArc3d& el) {
    return g == kCircle ? c.center() : el.center();
  };
  auto nearestOn = [&](Group g, const AcGeCircArc3d& c, const AcGeEllipArc3d& el, const AcGePoint3d& p) {
    return g == kCircle ? c.closestPointTo(p) : el.closestPointTo(p);
  };
  if (ga == kLine) {
    if (!Edist_LineOf(a.id, line)) return false;
    if (gb == kCircle || gb == kEllipse) {
      const AcGeCurve3d* curve = round(b, gb, circleB, ellipseB);
      if (!curve) return false;
      AcGePoint3d onLine;
      // One call yields both ends: q on the curve and onLine on the line. For a circle of radius 4
      // around (0,10) and the X axis, q is (0,6) and its mirror image (0,14), so the slots get 6,
      // 14 and 10.
      AcGePoint3d q = curve->closestPointTo(line, onLine);
      AcGePoint3d c = centreOf(gb, circleB, ellipseB), m = Mirror(q, c);
      SetResult(0, onLine, q);
      SetResult(1, line.closestPointTo(m), m);
      SetResult(2, line.closestPointTo(c), c);
      return true;
    }
    if (gb == kCurve) {
      AcGePoint3d nc, nl, fc, fl;
      if (!Edist_CurveLineExtremes(b.id, line, nc, nl, fc, fl, m_searchTol)) return false;
      SetResult(0, nc, nl);
      SetResult(1, fc, fl);
      return true;
    }
    // Only a block is left for b here: its group is not below that of a, and the other groups have
    // been handled.
    AcGePoint3d ins;
    if (!Edist_InsertionPoint(b.id, ins)) return false;
    SetResult(0, ins, line.closestPointTo(ins));
    return true;
  }
  if (ga == kCircle || ga == kEllipse) {
    const AcGeCurve3d* curveA = round(a, ga, circleA, ellipseA);
    if (!curveA) return false;
    AcGePoint3d ca = centreOf(ga, circleA, ellipseA);
    if (gb == kCircle || gb == kEllipse) {
      const AcGeCurve3d* curveB = round(b, gb, circleB, ellipseB);
      if (!curveB) return false;
      AcGePoint3d cb = centreOf(gb, circleB, ellipseB);
      AcGePoint3d qb;
      AcGePoint3d qa = curveA->closestPointTo(*curveB, qb);
      SetResult(0, qa, qb);
      if (ga == kCircle && gb == kCircle) {
        // For two circles the farthest points lie opposite the nearest ones. With centres 20 apart
        // and radii 5 and 3, the shortest distance is 12, the longest 28 and the centre distance
        // 20.
        SetResult(1, Mirror(qa, ca), Mirror(qb, cb));
      } else {
        AcGePoint3d fa, fb;
        // With an ellipse involved the farthest pair is searched for. If the search fails, slot 1
        // stays invalid and the other two results are still reported.
        if (Edist_CurveCurveFarthest(a.id, b.id, fa, fb, AcGeContext::gTol)) SetResult(1, fa, fb);
      }
      SetResult(2, ca, cb);
      return true;
    }
    if (gb == kCurve) {
      AcGePoint3d na, nb, fa, fb;
      if (!Edist_CurveCurveExtremes(a.id, b.id, na, nb, fa, fb, m_searchTol)) return false;
      SetResult(0, na, nb);
      SetResult(1, fa, fb);
      return true;
    }
    AcGePoint3d ins;
    if (!Edist_InsertionPoint(b.id, ins)) return false;
    AcGePoint3d q = nearestOn(ga, circleA, ellipseA, ins);
    SetResult(0, q, ins);
    SetResult(1, Mirror(q, ca), ins);
    SetResult(2, ca, ins);
    return true;
  }
  if (ga == kCurve) {
    if (gb == kCurve) {
      AcGePoint3d na, nb, fa, fb;
      if (!Edist_CurveCurveExtremes(a.id, b.id, na, nb, fa, fb, m_searchTol)) return false;
      SetResult(0, na, nb);
      SetResult(1, fa, fb);
      return true;
    }
    AcGePoint3d ins, nearP, farP;
    if (!Edist_InsertionPoint(b.id, ins) || !Edist_CurvePointExtremes(a.id, ins, nearP, farP, m_searchTol))
      return false;
    SetResult(0, ins, nearP);
    SetResult(1, ins, farP);
    return true;
  }
  // Only two blocks are left, measured between their insertion points in the order picked.
  AcGePoint3d i1, i2;
  if (!Edist_InsertionPoint(first.id, i1) || !Edist_InsertionPoint(second.id, i2)) return false;
  SetResult(0, i1, i2);
  return true;
}

// Takes over the entity: it is deleted on failure and belongs to the database once appended, so
// the caller must not use the pointer again. A null id reports the failure.
AcDbObjectId CFuncEDist::AppendTemporary(AcDbEntity* entity, int colour) {
  AcDbObjectId id;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
    delete entity;
    return id;
  }
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt(L"*Model_Space", space, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk) {
    delete entity;
    return id;
  }
  // The defaults include a colour, so the wanted colour has to be set after them.
  entity->setDatabaseDefaults(db);
  entity->setColorIndex(static_cast<Adesk::UInt16>(colour));
  if (space->appendAcDbEntity(id, entity) != Acad::eOk) {
    acutPrintf(L"ブロックテーブルレコードへ図形の追加が出来ませんでした。");
    delete entity;
    id.setNull();
  } else {
    entity->close();
  }
  space->close();
  return id;
}

void CFuncEDist::Report() {
  // The index is the result slot: shortest in red, longest in cyan, between centres in yellow.
  static const int colours[3] = {1, 4, 2};
  static const TCHAR* const formats[3] = {L"\n最短距離 = %f", L"\n最長距離 = %f", L"\n中心間距離 = %f"};
  std::vector<AcDbObjectId> made;
  for (int i = 0; i < 3; ++i) {
    const Result& r = m_results[i];
    if (!r.valid) continue;
    made.push_back(AppendTemporary(new AcDbLine(r.start, r.end), colours[i]));
    acutPrintf(formats[i], r.distance);
  }
  if (m_angle.valid) {
    made.push_back(AppendTemporary(new AcDbLine(m_angle.lineStart, m_angle.lineEnd), 1));
    made.push_back(AppendTemporary(
        new AcDbArc(m_angle.arcCentre, m_angle.arcNormal, m_angle.arcRadius, m_angle.arcStart, m_angle.arcEnd), 1));
    acutPrintf(L"\n角度 = %f", m_angle.value * 180.0 / M_PI);
  }
  acedCommandS(RTSTR, L"_REDRAW", RTNONE);
  // A false result leaves the drawn lines in the drawing as ordinary objects; otherwise they are
  // erased. Entries that could not be appended have a null id and are skipped.
  if (!Edist_ShowResult(*this)) return;
  for (AcDbObjectId id : made) {
    AcDbEntity* e = nullptr;
    if (id.isNull() || acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    e->erase();
    e->close();
  }
}

void CFuncEDist::ClearHighlight() {
  for (AcDbObjectId id : {m_first.id, m_second.id}) {
    AcDbEntity* e = nullptr;
    // A picked point has a null id and nothing to unhighlight.
    if (id.isNull() || acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    e->unhighlight();
    e->close();
  }
}

void Cmd_EDist() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  auto* cmd = new CFuncEDist(&data->m_pCurCmd, 0);
  // The document data points to the command while it runs.
  data->m_pCurCmd = cmd;
  TvxDlgFpText(Dim_TextCallback<CFuncEDist>);
  TvxDlgFpTile(Dim_TileCallback<CFuncEDist>);
  cmd->Run();
  delete cmd;
  // The data is fetched anew instead of using the pointer from before the run, and the entry is
  // cleared so that it does not point to the deleted command.
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}
