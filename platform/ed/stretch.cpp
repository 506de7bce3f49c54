// What STRETCH does to one entity, kind by kind, as the host does: the points of the entity that lie
// inside the crossing window move, the rest stay.
#include "ed/stretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "db/db.h"
#include "ge/curve_math.h"

namespace {

using Inside = std::function<bool(const AcGePoint3d&)>;

Acad::ErrorStatus Whole(AcDbEntity* e, const AcGeVector3d& d) {
  Acad::ErrorStatus es = e->transformBy(AcGeMatrix3d::translation(d));
  if (es == Acad::eOk) e->xDataTransformBy(AcGeMatrix3d::translation(d));
  return es;
}

// Moves the points inside; true when at least one moved, *all when every one did.
bool MovePoints(std::vector<AcGePoint3d>& pts, const Inside& inside, const AcGeVector3d& d, bool* all) {
  bool any = false;
  *all = !pts.empty();
  for (auto& p : pts) {
    if (inside(p)) {
      p += d;
      any = true;
    } else {
      *all = false;
    }
  }
  return any;
}

bool StretchLeader(AcDbLeader* l, const Inside& inside, const AcGeVector3d& d) {
  std::vector<AcGePoint3d> pts;
  for (int i = 0; i < l->numVertices(); ++i) pts.push_back(l->vertexAt(i));
  bool all = false;
  if (!MovePoints(pts, inside, d, &all)) return false;
  if (all) return Whole(l, d) == Acad::eOk;
  for (int i = 0; i < l->numVertices(); ++i) l->setVertexAt(i, pts[static_cast<size_t>(i)]);
  return true;
}

bool StretchSpline(AcDbSpline* s, const Inside& inside, const AcGeVector3d& d) {
  if (s->hasFitData()) {
    AcGePoint3dArray fit;
    int degree = 3;
    double tol = 0;
    bool tangents = false;
    AcGeVector3d t0, t1;
    if (s->getFitData(fit, degree, tol, tangents, t0, t1) != Acad::eOk) return false;
    std::vector<AcGePoint3d> pts(fit.begin(), fit.end());
    bool all = false;
    if (!MovePoints(pts, inside, d, &all)) return false;
    if (all) return Whole(s, d) == Acad::eOk;
    AcGePoint3dArray moved;
    for (const auto& p : pts) moved.append(p);
    return s->setFitData(moved, degree, tol, t0, t1) == Acad::eOk;
  }
  int degree = 3;
  bool rational = false, closed = false, periodic = false;
  AcGePoint3dArray ctrl;
  AcGeDoubleArray knots, weights;
  double ctrlTol = 0, knotTol = 0;
  if (s->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol) !=
      Acad::eOk)
    return false;
  std::vector<AcGePoint3d> pts(ctrl.begin(), ctrl.end());
  bool all = false;
  if (!MovePoints(pts, inside, d, &all)) return false;
  if (all) return Whole(s, d) == Acad::eOk;
  AcGePoint3dArray moved;
  for (const auto& p : pts) moved.append(p);
  return s->setNurbsData(degree, rational, closed, periodic, moved, knots, weights, ctrlTol, knotTol) ==
         Acad::eOk;
}

// Linear dimensions by their definition points (the text position too when it was placed); the
// dimension's block is built again.
bool StretchAligned(AcDbAlignedDimension* dim, const Inside& inside, const AcGeVector3d& d) {
  std::vector<AcGePoint3d> pts = {dim->xLine1Point(), dim->xLine2Point(), dim->dimLinePoint()};
  bool all = false;
  if (!MovePoints(pts, inside, d, &all)) return false;
  if (all) return Whole(dim, d) == Acad::eOk;
  AcGePoint3d text = dim->textPosition();
  bool placed = !dim->isUsingDefaultTextPosition();
  dim->setXLine1Point(pts[0]);
  dim->setXLine2Point(pts[1]);
  dim->setDimLinePoint(pts[2]);
  if (placed && inside(text)) dim->setTextPosition(text + d);
  dim->recomputeDimBlock();
  return true;
}

// A dimension's definition point: read and written through the kind's own members.
template <typename D>
struct DefPoint {
  AcGePoint3d (D::*get)() const;
  Acad::ErrorStatus (D::*set)(const AcGePoint3d&);
};

// The other dimension kinds the same way: the definition points inside move, a placed text inside
// moves with them, every point inside moves the whole dimension (unless `whole` is false: a point
// outside the list stays).
template <typename D>
bool StretchDefPoints(D* dim, const std::vector<DefPoint<D>>& defs, const Inside& inside, const AcGeVector3d& d,
                      bool whole = true) {
  std::vector<AcGePoint3d> pts;
  for (const auto& def : defs) pts.push_back((dim->*def.get)());
  bool all = false;
  if (!MovePoints(pts, inside, d, &all)) return false;
  if (all && whole) return Whole(dim, d) == Acad::eOk;
  AcGePoint3d text = dim->textPosition();
  bool placed = !dim->isUsingDefaultTextPosition();
  for (size_t i = 0; i < defs.size(); ++i) (dim->*defs[i].set)(pts[i]);
  if (placed && inside(text)) dim->setTextPosition(text + d);
  dim->recomputeDimBlock();
  return true;
}

bool StretchOtherDimension(AcDbEntity* e, const Inside& inside, const AcGeVector3d& d) {
  using A3 = AcDb3PointAngularDimension;
  using A2 = AcDb2LineAngularDimension;
  using Ar = AcDbArcDimension;
  using R = AcDbRadialDimension;
  using RL = AcDbRadialDimensionLarge;
  using Di = AcDbDiametricDimension;
  using O = AcDbOrdinateDimension;
  if (auto* a = A3::cast(e))
    return StretchDefPoints<A3>(a, {{&A3::centerPoint, &A3::setCenterPoint}, {&A3::xLine1Point, &A3::setXLine1Point},
                                    {&A3::xLine2Point, &A3::setXLine2Point}, {&A3::arcPoint, &A3::setArcPoint}},
                                inside, d);
  if (auto* a = A2::cast(e))
    return StretchDefPoints<A2>(a, {{&A2::xLine1Start, &A2::setXLine1Start}, {&A2::xLine1End, &A2::setXLine1End},
                                    {&A2::xLine2Start, &A2::setXLine2Start}, {&A2::xLine2End, &A2::setXLine2End},
                                    {&A2::arcPoint, &A2::setArcPoint}},
                                inside, d);
  if (auto* a = Ar::cast(e))
    return StretchDefPoints<Ar>(a, {{&Ar::centerPoint, &Ar::setCenterPoint}, {&Ar::xLine1Point, &Ar::setXLine1Point},
                                    {&Ar::xLine2Point, &Ar::setXLine2Point}, {&Ar::arcPoint, &Ar::setArcPoint}},
                                inside, d);
  if (auto* r = R::cast(e))
    return StretchDefPoints<R>(r, {{&R::center, &R::setCenter}, {&R::chordPoint, &R::setChordPoint}}, inside, d);
  if (auto* r = RL::cast(e))
    return StretchDefPoints<RL>(r, {{&RL::center, &RL::setCenter}, {&RL::chordPoint, &RL::setChordPoint},
                                    {&RL::overrideCenter, &RL::setOverrideCenter}, {&RL::jogPoint, &RL::setJogPoint}},
                                inside, d);
  if (auto* r = Di::cast(e))
    return StretchDefPoints<Di>(r, {{&Di::chordPoint, &Di::setChordPoint}, {&Di::farChordPoint, &Di::setFarChordPoint}},
                                inside, d);
  // An ordinate dimension measures from its origin, which a stretch leaves where it is.
  if (auto* o = O::cast(e)) {
    return StretchDefPoints<O>(o, {{&O::definingPoint, &O::setDefiningPoint}, {&O::leaderEndPoint, &O::setLeaderEndPoint}},
                               inside, d, inside(o->origin()));
  }
  return false;
}

// An old-style polyline by its vertices (the fit vertices a curve or spline fit generated are
// made again from the others by the polyline, so they are not points of their own).
bool Stretch2dPolyline(AcDb2dPolyline* pl, const Inside& inside, const AcGeVector3d& d) {
  std::vector<AcDbObjectId> ids;
  std::vector<AcGePoint3d> pts;
  AcDbObjectIterator* it = pl->vertexIterator();
  for (; it && !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    if (pl->openVertex(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    if (v->vertexType() != AcDb::k2dSplineFitVertex && v->vertexType() != AcDb::k2dCurveFitVertex) {
      ids.push_back(it->objectId());
      pts.push_back(pl->vertexPosition(*v));
    }
    v->close();
  }
  delete it;
  bool all = false;
  std::vector<AcGePoint3d> moved = pts;
  if (!MovePoints(moved, inside, d, &all)) return false;
  if (all) return Whole(pl, d) == Acad::eOk;
  // Vertex positions are in the polyline's system: the displacement goes there too.
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(pl->normal());
  AcGeVector3d local = d;
  local.transformBy(toPlane);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (moved[i] == pts[i]) continue;
    AcDb2dVertex* v = nullptr;
    if (pl->openVertex(v, ids[i], AcDb::kForWrite) != Acad::eOk) continue;
    AcGePoint3d p = v->position();
    v->setPosition(AcGePoint3d(p.x + local.x, p.y + local.y, p.z));
    v->close();
  }
  return true;
}

// The host keeps an arc's chord height when one of its ends moves.
bool StretchArc(AcDbArc* a, const Inside& inside, const AcGeVector3d& d) {
  AcGePoint3d c = a->center();
  double r = a->radius();
  AcGePoint3d s = c + AcGeVector3d(r * std::cos(a->startAngle()), r * std::sin(a->startAngle()), 0);
  AcGePoint3d e = c + AcGeVector3d(r * std::cos(a->endAngle()), r * std::sin(a->endAngle()), 0);
  bool ins = inside(s), ine = inside(e);
  if (!ins && !ine) return inside(c) && Whole(a, d) == Acad::eOk;
  if (ins && ine) return Whole(a, d) == Acad::eOk;
  double sweep = a->endAngle() - a->startAngle();
  while (sweep <= 0) sweep += 2 * M_PI;
  double height = r * (1 - std::cos(sweep / 2));  // from the chord to the arc's middle
  AcGePoint3d s2 = ins ? s + d : s, e2 = ine ? e + d : e;
  double chord = s2.distanceTo(e2);
  if (chord < 1e-12 || height < 1e-12) return false;
  // The new arc through both ends with the same height, bulging to the same side.
  double r2 = (chord * chord / 4 + height * height) / (2 * height);
  AcGePoint3d mid = s2 + (e2 - s2) / 2;
  AcGeVector3d along = (e2 - s2).normal();
  AcGeVector3d left(-along.y, along.x, 0);
  // Counter-clockwise from start to end, the arc's middle lies right of the chord: the centre lies
  // r - height to the left of it (right of it for an arc longer than half the circle).
  AcGePoint3d c2 = mid + left * (r2 - height);
  a->setCenter(AcGePoint3d(c2.x, c2.y, c.z));
  a->setRadius(r2);
  a->setStartAngle(std::atan2(s2.y - c2.y, s2.x - c2.x));
  a->setEndAngle(std::atan2(e2.y - c2.y, e2.x - c2.x));
  return true;
}

// The point by which the kind moves whole (its insertion point, its centre); false for kinds
// without one.
bool Anchor(AcDbEntity* e, AcGePoint3d& p) {
  if (auto* t = AcDbText::cast(e)) {
    p = t->position();
    return true;
  }
  if (auto* m = AcDbMText::cast(e)) {
    p = m->location();
    return true;
  }
  if (auto* r = AcDbBlockReference::cast(e)) {
    p = r->position();
    return true;
  }
  if (auto* c = AcDbCircle::cast(e)) {
    p = c->center();
    return true;
  }
  if (auto* el = AcDbEllipse::cast(e)) {
    p = el->center();
    return true;
  }
  if (auto* pt = AcDbPoint::cast(e)) {
    p = pt->position();
    return true;
  }
  return false;
}

// ---- associative hatches ----
// A hatch keeps the objects each loop was traced from in its groups: per loop (from its 92 group
// to the next loop, or to the hatch style after the last) the geometry, then a 97 count and that
// many 330 ids.
struct HatchLoopGroups {
  size_t start = 0, sources = 0, end = 0;  // the geometry is [start, sources)
  std::vector<AcDbObjectId> ids;
};

std::vector<HatchLoopGroups> LoopGroups(const TvxDxfItems& items) {
  std::vector<HatchLoopGroups> out;
  size_t n = items.size(), i = 0;
  while (i < n && items[i].code != 91) ++i;
  for (; i < n && items[i].code != 75; ++i) {
    if (items[i].code != 92) continue;
    HatchLoopGroups g;
    g.start = i;
    size_t e = i + 1;
    while (e < n && items[e].code != 92 && items[e].code != 75) ++e;
    g.end = g.sources = e;
    // The count is the last 97 group followed only by its ids (spline edges have 97 groups too).
    for (size_t k = e; k-- > i + 1;) {
      if (items[k].code == 330) continue;
      if (items[k].code == 97 && items[k].kind == TvxDxfItem::kInt &&
          static_cast<size_t>(items[k].i) == e - k - 1) {
        g.sources = k;
        for (size_t j = k + 1; j < e; ++j)
          if (items[j].kind == TvxDxfItem::kId) g.ids.push_back(items[j].id);
      }
      break;
    }
    out.push_back(std::move(g));
    i = e - 1;
  }
  return out;
}

bool HasSources(const AcDbHatch* h) {
  if (!h->associative()) return false;
  TvxDxfItems items;
  h->tvxDxfOut(items);
  for (const auto& g : LoopGroups(items))
    if (!g.ids.empty()) return true;
  return false;
}

struct Seg {
  AcGePoint2d a, b;
  double bulge = 0;
};

// The segments of one boundary object in the XY plane; ellipses and splines as fine polylines.
bool SourceSegs(const AcDbObjectId& id, std::vector<Seg>& out) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return false;
  tvxge::Curve c;
  bool ok = curve->tvxCurve(c) && c.isValid();
  curve->close();
  if (!ok) return false;
  auto p2 = [](const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); };
  double sign = c.normal().z < 0 ? -1 : 1;
  switch (c.type()) {
    case tvxge::CurveType::kLineSeg:
      out.push_back({p2(c.startPoint()), p2(c.endPoint()), 0});
      return true;
    case tvxge::CurveType::kArc:
      out.push_back({p2(c.startPoint()), p2(c.endPoint()), sign * std::tan((c.endParam() - c.startParam()) / 4)});
      return true;
    case tvxge::CurveType::kCircle:
      out.push_back({p2(c.pointAt(0)), p2(c.pointAt(M_PI)), sign});
      out.push_back({p2(c.pointAt(M_PI)), p2(c.pointAt(0)), sign});
      return true;
    case tvxge::CurveType::kPolyline: {
      const auto& v = c.vertices();
      const auto& b = c.bulges();
      size_t n = c.isClosed() ? v.size() : v.size() - 1;
      for (size_t i = 0; i < n && v.size() > 1; ++i)
        out.push_back({p2(v[i]), p2(v[(i + 1) % v.size()]), (i < b.size() ? b[i] : 0) * sign});
      return !out.empty();
    }
    case tvxge::CurveType::kEllipse:
    case tvxge::CurveType::kSpline: {
      std::vector<AcGePoint3d> pts = c.sample(64);
      for (size_t i = 0; i + 1 < pts.size(); ++i) out.push_back({p2(pts[i]), p2(pts[i + 1]), 0});
      return !out.empty();
    }
    default:
      return false;
  }
}

// The loop the boundary objects make now, end to end (each turned as it needs); false when they no
// longer close.
bool SourceLoop(const std::vector<AcDbObjectId>& ids, std::vector<Seg>& loop) {
  std::vector<std::vector<Seg>> pieces;
  for (const auto& id : ids) {
    std::vector<Seg> segs;
    if (!SourceSegs(id, segs)) return false;
    pieces.push_back(std::move(segs));
  }
  if (pieces.empty()) return false;
  double scale = 1;
  for (const auto& pc : pieces)
    for (const auto& sg : pc) scale = std::max({scale, std::fabs(sg.a.x), std::fabs(sg.a.y)});
  const double tol = 1e-6 * scale;
  std::vector<bool> used(pieces.size(), false);
  loop = pieces[0];
  used[0] = true;
  for (size_t step = 1; step < pieces.size(); ++step) {
    AcGePoint2d end = loop.back().b;
    bool found = false;
    for (size_t k = 0; k < pieces.size() && !found; ++k) {
      if (used[k]) continue;
      std::vector<Seg>& pc = pieces[k];
      if ((pc.back().b - end).length() <= tol) {
        std::reverse(pc.begin(), pc.end());
        for (auto& sg : pc) std::swap(sg.a, sg.b), sg.bulge = -sg.bulge;
      }
      if ((pc.front().a - end).length() > tol) continue;
      loop.insert(loop.end(), pc.begin(), pc.end());
      used[k] = found = true;
    }
    // The first piece may run the other way round from the rest.
    if (!found && step == 1) {
      std::reverse(loop.begin(), loop.end());
      for (auto& sg : loop) std::swap(sg.a, sg.b), sg.bulge = -sg.bulge;
      --step;
      if (std::any_of(pieces.begin() + 1, pieces.end(), [&](const std::vector<Seg>& pc) {
            return (pc.front().a - loop.back().b).length() <= tol || (pc.back().b - loop.back().b).length() <= tol;
          }))
        continue;
      return false;
    }
    if (!found) return false;
  }
  return (loop.back().b - loop.front().a).length() <= tol;
}

// Traces each loop of the hatch again from its boundary objects, keeping them as its sources.
void RetraceHatch(AcDbHatch* h, const std::vector<AcDbObjectId>& changed) {
  TvxDxfItems items;
  h->tvxDxfOut(items);
  std::vector<HatchLoopGroups> groups = LoopGroups(items);
  bool any = false;
  // From the last loop back, so that earlier positions hold while groups are replaced.
  for (size_t gi = groups.size(); gi-- > 0;) {
    const HatchLoopGroups& g = groups[gi];
    bool touched = std::any_of(g.ids.begin(), g.ids.end(), [&](const AcDbObjectId& id) {
      return std::find(changed.begin(), changed.end(), id) != changed.end();
    });
    std::vector<Seg> loop;
    if (!touched || !SourceLoop(g.ids, loop)) continue;
    bool bulged = std::any_of(loop.begin(), loop.end(), [](const Seg& sg) { return sg.bulge != 0; });
    TvxDxfItems geom;
    geom.push_back(TvxDxfItem::I(92, (items[g.start].i & ~AcDbHatch::kDerived) | AcDbHatch::kPolyline));
    geom.push_back(TvxDxfItem::I(72, bulged ? 1 : 0));
    geom.push_back(TvxDxfItem::I(73, 1));
    geom.push_back(TvxDxfItem::I(93, static_cast<std::int64_t>(loop.size())));
    for (const Seg& sg : loop) {
      geom.push_back(TvxDxfItem::P2(10, sg.a.x, sg.a.y));
      if (bulged) geom.push_back(TvxDxfItem::R(42, sg.bulge));
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(g.start),
                items.begin() + static_cast<std::ptrdiff_t>(g.sources));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(g.start), geom.begin(), geom.end());
    any = true;
  }
  if (!any) return;
  h->tvxClearListsFor(items);
  size_t pos = 0;
  h->tvxDxfIn(items, pos);
}

}  // namespace

void tvx_stretch_follow_hatches(const std::vector<AcDbObjectId>& changed) {
  std::vector<AcDbObjectId> owners;
  for (const auto& id : changed) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (std::find(owners.begin(), owners.end(), e->ownerId()) == owners.end()) owners.push_back(e->ownerId());
    e->close();
  }
  for (const auto& owner : owners) {
    std::vector<AcDbObjectId> hatches;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, owner, AcDb::kForRead) != Acad::eOk) continue;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* h = AcDbHatch::cast(e); h && h->associative()) hatches.push_back(e->objectId());
      e->close();
    }
    delete it;
    space->close();
    for (const auto& id : hatches) {
      AcDbHatch* h = nullptr;
      if (acdbOpenObject(h, id, AcDb::kForWrite) != Acad::eOk) continue;
      RetraceHatch(h, changed);
      h->close();
    }
  }
}

bool tvx_stretch_entity(AcDbEntity* e, const std::function<bool(const AcGePoint3d&)>& inside,
                        const AcGeVector3d& d) {
  if (auto* l = AcDbLeader::cast(e)) return StretchLeader(l, inside, d);
  if (auto* s = AcDbSpline::cast(e)) return StretchSpline(s, inside, d);
  if (auto* a = AcDbArc::cast(e)) return StretchArc(a, inside, d);
  if (auto* dim = AcDbAlignedDimension::cast(e)) return StretchAligned(dim, inside, d);
  if (AcDbDimension::cast(e)) return StretchOtherDimension(e, inside, d);
  if (auto* pl = AcDb2dPolyline::cast(e)) return Stretch2dPolyline(pl, inside, d);
  // An associative hatch follows its boundary objects instead (tvx_stretch_follow_hatches).
  if (auto* h = AcDbHatch::cast(e); h && HasSources(h)) return false;
  AcGePoint3d anchor;
  if (Anchor(e, anchor)) return inside(anchor) && Whole(e, d) == Acad::eOk;
  // Lines and polylines by their own stretch points; the rest (hatches, solids) move only when they
  // lie wholly inside (their points are the corners of their extents).
  AcGePoint3dArray pts;
  AcDbIntArray idx;
  bool all = e->getStretchPoints(pts) == Acad::eOk && pts.length() > 0;
  for (int i = 0; i < pts.length(); ++i) {
    if (inside(pts[i]))
      idx.append(i);
    else
      all = false;
  }
  if (all) return Whole(e, d) == Acad::eOk;
  if (idx.length() == 0 || !(AcDbLine::cast(e) || AcDbPolyline::cast(e))) return false;
  return e->moveStretchPointsAt(idx, d) == Acad::eOk;
}
