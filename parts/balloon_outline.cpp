/*
 * Turns a balloon's block reference into a set of owned curves in a local frame, then uses them to
 * cut a leader off where it meets the balloon. Tvx_BuildBalloonOutline explodes the reference and
 * sorts the pieces into a CBalloonOutline, and Tvx_ClipLeaderToOutline needs that outline built
 * with the same base and angle. Its points go back to world coordinates, ready for
 * Tvx_SetLeaderVertices. The remaining functions read centres, transforms and attribute text from
 * references and their blocks, or measure text with a temporary entity. Database objects are
 * closed before return, except the definition handed out by Tvx_FindAttributeDefinition.
 */
#include "balloon_outline.h"

#include <cmath>

#include "tvx_numeric.h"

namespace {

// Every Tvx numeric call in this file gets this precision, so sorting pieces and choosing sides
// agree on what counts as equal.
constexpr int kPrec = 6;

// A near tie is not greater, so it falls to the callers' else branch: bottom line, left arc or
// side 0.
bool Greater(double a, double b) {
  return Tvx_IsPositive(a - b, kPrec);
}

bool IsZero(double a) {
  return Tvx_IsNearZero(a, kPrec);
}

// Rotation about Z by minus the angle after moving the base point to the origin.
AcGeMatrix3d ToLocal(const AcGePoint3d& base, double angle) {
  // The right-hand matrix applies first. With base (10,5) and a quarter turn, (10,8) moves to
  // (0,3) and then turns to (3,0).
  return AcGeMatrix3d::rotation(-angle, AcGeVector3d::kZAxis) *
         AcGeMatrix3d::translation(AcGePoint3d::kOrigin - base);
}

// Exact inverse of ToLocal for the same base and angle: (3,0) turns to (0,3) and moves back to
// (10,8).
AcGeMatrix3d ToWorld(const AcGePoint3d& base, double angle) {
  return AcGeMatrix3d::translation(base - AcGePoint3d::kOrigin) *
         AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis);
}

// A null entity or a failed intersection counts as no hit, so callers can pass an outline slot
// that was never filled. The points array is left as it was in those cases.
int CountIntersections(const AcDbEntity* a, const AcDbEntity* b, AcGePoint3dArray* points = nullptr) {
  if (!a || !b) return 0;
  AcGePoint3dArray found;
  // Neither entity is extended, so a leader segment is cut only within its own length.
  if (a->intersectWith(b, AcDb::kOnBothOperands, found) != Acad::eOk) return 0;
  if (points) *points = found;
  return found.length();
}

// dirX must be 1 or -1, since it is the whole unit direction.
bool RayMeets(const AcGePoint3d& p, double dirX, const AcDbEntity* curve) {
  AcDbRay ray;
  ray.setBasePoint(p);
  ray.setUnitDir(AcGeVector3d(dirX, 0, 0));
  return CountIntersections(&ray, curve) > 0;
}

// On true the reference is open for read and the caller must close it; on false ref is null and
// nothing stays open.
bool OpenReference(AcDbObjectId id, AcDbBlockReference*& ref) {
  ref = nullptr;
  AcDbEntity* entity = nullptr;
  if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  ref = AcDbBlockReference::cast(entity);
  if (!ref) entity->close();
  return ref != nullptr;
}

// Walks the block's entities until two centres are known: a circle gives both (and its radius),
// else the first and the second arc.
bool FindBlockCentres(AcDbObjectId block, AcGePoint3d& first, AcGePoint3d& second, double& radius) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  int arcs = 0;
  bool found = false;
  if (record->newIterator(it) == Acad::eOk) {
    for (; !it->done() && !found; it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* circle = AcDbCircle::cast(entity)) {
        // A circle overrides an arc met earlier and ends the walk.
        first = second = circle->center();
        radius = circle->radius();
        found = true;
      } else if (auto* arc = AcDbArc::cast(entity)) {
        // A lone arc writes first but leaves found false, so the outputs count only when the
        // function returns true.
        if (arcs++ == 0) {
          first = arc->center();
        } else {
          second = arc->center();
          radius = arc->radius();
          found = true;
        }
      }
      entity->close();
    }
    delete it;
  }
  record->close();
  return found;
}

// Takes ownership of the line, which ends up either in a slot or deleted. Coordinates must already
// be local, because the sign of y decides between top and bottom.
void TakeLine(AcDbLine* line, CBalloonOutline& out) {
  AcGePoint3d s = line->startPoint(), e = line->endPoint();
  if (e.x < s.x) std::swap(s, e);
  // A line starting on the local X axis is neither top nor bottom and is dropped.
  if (IsZero(s.y)) {
    delete line;
    return;
  }
  line->setStartPoint(s);
  line->setEndPoint(e);
  out.Composite = 1;
  AcDbLine** slot = Greater(s.y, 0) ? &out.TopLine : &out.BottomLine;
  // A second line on the same side replaces the first, which must be freed here.
  delete *slot;
  *slot = line;
  if (slot == &out.TopLine) {
    out.TopStart = s;
    out.TopEnd = e;
  } else {
    out.BottomStart = s;
    out.BottomEnd = e;
  }
}

// The slot owns its entity. The new one must not already be in the slot, or it would be deleted
// and then stored.
void Replace(AcDbEntity*& slot, AcDbEntity* entity) {
  delete slot;
  slot = entity;
}

// A circle has no straight edges, so top start and end coincide, as do the bottom ones and both
// centres. Radius 5 at the origin gives top (0,5) and leftmost (-5,0).
void TakeCircle(AcDbCircle* circle, CBalloonOutline& out) {
  AcGePoint3d c = circle->center();
  double r = circle->radius();
  Replace(out.Circle, circle);
  out.LeftCentre = out.RightCentre = c;
  out.TopStart = out.TopEnd = AcGePoint3d(c.x, c.y + r, 0);
  out.BottomStart = out.BottomEnd = AcGePoint3d(c.x, c.y - r, 0);
  out.LeftMost = AcGePoint3d(c.x - r, c.y, 0);
  out.RightMost = AcGePoint3d(c.x + r, c.y, 0);
}

void TakeArc(AcDbArc* arc, CBalloonOutline& out) {
  AcGePoint3d c = arc->center();
  double r = arc->radius();
  out.Composite = 1;
  // The centre's side of the local origin picks the end, and a centre at x = 0 goes left. Centres
  // at x = -4 and 4 with radius 3 give outermost x values of -7 and 7.
  if (!Greater(c.x, 0)) {
    Replace(out.LeftEnd, arc);
    out.LeftCentre = c;
    out.LeftMost = AcGePoint3d(c.x - r, c.y, 0);
  } else {
    Replace(out.RightEnd, arc);
    out.RightCentre = c;
    out.RightMost = AcGePoint3d(c.x + r, c.y, 0);
  }
}

}  // namespace

void CBalloonOutline::Release() {
  delete Circle;
  delete LeftEnd;
  delete RightEnd;
  delete TopLine;
  delete BottomLine;
  // Clearing the pointers lets Release run again without deleting anything twice.
  Circle = LeftEnd = RightEnd = nullptr;
  TopLine = BottomLine = nullptr;
  Composite = 0;
  LeftCentre = RightCentre = TopStart = TopEnd = BottomStart = BottomEnd = LeftMost = RightMost =
      AcGePoint3d::kOrigin;
}

// Expects p in the outline's local frame. The bounding box is tested first, then only the rounded
// ends need a closer look.
bool CBalloonOutline::Contains(const AcGePoint3d& p) const {
  if (p.x < LeftMost.x || p.x > RightMost.x || p.y < BottomStart.y || p.y > TopStart.y) return false;
  // From inside, a ray going outward crosses the end curve; from a box corner outside the curve it
  // misses. With arc centre (-4,0) and radius 3, the curve at y = 2.9 lies near x = -4.77, so
  // (-4.5,2.9) is inside and (-6,2.9) is not.
  if (p.x < LeftCentre.x) return RayMeets(p, -1, Composite ? LeftEnd : Circle);
  if (p.x <= RightCentre.x) return true;
  return RayMeets(p, 1, Composite ? RightEnd : Circle);
}

// The centres and origin are in block coordinates, and xform takes them to the reference's space.
// A circle gives the same point for left and right. On false, xform and origin may already have
// been overwritten.
bool Tvx_GetBalloonBlockGeometry(AcDbObjectId balloon, AcGeMatrix3d& xform, AcGePoint3d& left,
                                 AcGePoint3d& origin, AcGePoint3d& right) {
  AcDbBlockReference* ref = nullptr;
  if (!OpenReference(balloon, ref)) return false;
  xform = ref->blockTransform();
  AcDbObjectId block = ref->blockTableRecord();
  ref->close();
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  origin = record->origin();
  record->close();
  AcGePoint3d a, b;
  double radius = 0;
  if (!FindBlockCentres(block, a, b, radius)) return false;
  // A tie goes to the arc found second.
  if (a.x < b.x) {
    left = a;
    right = b;
  } else {
    left = b;
    right = a;
  }
  return true;
}

// The ellipse must be in local coordinates. The outline owns it only on true; on false it still
// belongs to the caller.
bool Tvx_ClassifyBalloonEllipse(AcDbEllipse* ellipse, CBalloonOutline& out) {
  AcDbXline xLine, yLine;
  xLine.setBasePoint(AcGePoint3d::kOrigin);
  xLine.setUnitDir(AcGeVector3d::kXAxis);
  yLine.setBasePoint(AcGePoint3d::kOrigin);
  yLine.setUnitDir(AcGeVector3d::kYAxis);
  double start = Tvx_NormalizeAngle(ellipse->startAngle(), kPrec);
  double end = Tvx_NormalizeAngle(ellipse->endAngle(), kPrec);
  AcGePoint3dArray xs;
  // Coinciding normalised angles mean a closed ellipse. It must cross each axis through the local
  // origin twice, otherwise it is refused.
  if (IsZero(start - end)) {
    AcGePoint3dArray ys;
    if (CountIntersections(&yLine, ellipse, &ys) != 2 || CountIntersections(&xLine, ellipse, &xs) != 2) return false;
    // The order of intersection points is not relied on, so they are sorted by y here and by x
    // below.
    bool firstUp = ys[0].y > ys[1].y;
    out.TopStart = out.TopEnd = firstUp ? ys[0] : ys[1];
    out.BottomStart = out.BottomEnd = firstUp ? ys[1] : ys[0];
    bool firstLeft = xs[0].x < xs[1].x;
    out.LeftMost = firstLeft ? xs[0] : xs[1];
    out.RightMost = firstLeft ? xs[1] : xs[0];
    out.LeftCentre = out.RightCentre = ellipse->center();
    Replace(out.Circle, ellipse);
    return true;
  }
  if (CountIntersections(&xLine, ellipse, &xs) != 1) return false;
  out.Composite = 1;
  // The start angle picks the end here, not the centre's position as for circular arcs.
  if (IsZero(start)) {
    out.LeftCentre = ellipse->center();
    out.LeftMost = xs[0];
    Replace(out.LeftEnd, ellipse);
  } else {
    out.RightCentre = ellipse->center();
    out.RightMost = xs[0];
    Replace(out.RightEnd, ellipse);
  }
  return true;
}

bool Tvx_BuildBalloonOutline(AcDbObjectId balloon, const AcGePoint3d& base, double angle, CBalloonOutline& out) {
  AcDbBlockReference* ref = nullptr;
  if (!OpenReference(balloon, ref)) return false;
  AcArray<AcDbEntity*> parts;
  // Exploding creates new entities outside the database that this function owns, so each must end
  // in an outline slot or be deleted.
  Acad::ErrorStatus es = ref->explode(parts);
  ref->close();
  if (es != Acad::eOk) return false;
  AcGeMatrix3d local = ToLocal(base, angle);
  for (int i = 0; i < parts.length(); ++i) parts[i]->transformBy(local);
  // Only the flag is reset. The slots must hold null or owned entities on entry, because filling
  // one deletes what it held.
  out.Composite = 0;
  bool ok = true;
  // Declared outside the loop because the clean-up needs it. After a refusal the loop has already
  // stepped past the refused piece, so i is the next one not yet handled.
  int i = parts.length() - 1;
  for (; i >= 0 && ok; --i) {
    AcDbEntity* entity = parts[i];
    if (auto* line = AcDbLine::cast(entity)) {
      TakeLine(line, out);
    } else if (auto* circle = AcDbCircle::cast(entity)) {
      TakeCircle(circle, out);
    } else if (auto* arc = AcDbArc::cast(entity)) {
      TakeArc(arc, out);
    } else if (auto* ellipse = AcDbEllipse::cast(entity)) {
      ok = Tvx_ClassifyBalloonEllipse(ellipse, out);
      if (!ok) delete ellipse;
    } else {
      delete entity;
    }
  }
  if (ok) return true;
  for (; i >= 0; --i) delete parts[i];
  out.Release();
  return false;
}

// Vertices are appended, so the caller must pass an empty array to get this leader's alone.
bool Tvx_GetLeaderVertices(AcDbObjectId leader, AcGePoint3dArray& points) {
  AcDbLeader* entity = nullptr;
  if (leader.isNull() || acdbOpenObject(entity, leader, AcDb::kForRead) != Acad::eOk) return false;
  for (int i = 0; i < entity->numVertices(); ++i) points.append(entity->vertexAt(i));
  entity->close();
  return true;
}

// Works on a local copy of the vertices. For a circle of radius 5 at the origin, with base and
// angle zero, (20,0), (10,0), (0,0) becomes (20,0), (10,0), (5,0).
void Tvx_ClipLeaderToOutline(const AcGePoint3d& base, double angle, const AcGePoint3dArray& vertices,
                             const CBalloonOutline& outline, AcGePoint3dArray& out) {
  AcGeMatrix3d local = ToLocal(base, angle);
  AcGePoint3dArray pts;
  for (int i = 0; i < vertices.length(); ++i) {
    AcGePoint3d q = vertices[i];
    pts.append(q.transformBy(local));
  }
  // The last vertex goes even if it lies outside the outline; the cut point takes its place.
  // Further vertices go only while they are inside.
  if (!pts.isEmpty()) pts.removeLast();
  while (!pts.isEmpty() && outline.Contains(pts.last())) pts.removeLast();
  out.setLogicalLength(0);
  // Nothing lies outside, so the result is empty, and Tvx_SetLeaderVertices erases a leader given
  // fewer than two points.
  if (pts.isEmpty()) return;
  AcGePoint3d p = pts.last();
  bool left = p.distanceTo(outline.LeftCentre) <= p.distanceTo(outline.RightCentre);
  AcDbLine segment(p, left ? outline.LeftCentre : outline.RightCentre);
  AcGePoint3dArray cut;
  int count = 0;
  if (outline.Composite) {
    count = CountIntersections(&segment, left ? outline.LeftEnd : outline.RightEnd, &cut);
    // A segment towards the centre can leave through a straight edge instead of the rounded end,
    // so the edge on p's side is tried next.
    if (count == 0) count = CountIntersections(&segment, Greater(p.y, 0) ? outline.TopLine : outline.BottomLine, &cut);
  } else {
    count = CountIntersections(&segment, outline.Circle, &cut);
  }
  // Only a single cut is unambiguous. Otherwise the leader stops at its last outside vertex.
  if (count == 1) pts.append(cut[0]);
  AcGeMatrix3d world = ToWorld(base, angle);
  for (int i = 0; i < pts.length(); ++i) out.append(pts[i].transformBy(world));
}

bool Tvx_SetLeaderVertices(AcDbObjectId leader, const AcGePoint3dArray& points) {
  AcDbEntity* entity = nullptr;
  if (leader.isNull() || acdbOpenObject(entity, leader, AcDb::kForWrite) != Acad::eOk) return false;
  auto* ldr = AcDbLeader::cast(entity);
  if (!ldr) {
    entity->close();
    return false;
  }
  // Erasing the leader also counts as success, so true does not mean that it still exists.
  if (points.length() < 2) {
    ldr->erase();
  } else {
    while (ldr->numVertices() > points.length()) ldr->removeLastVertex();
    while (ldr->numVertices() < points.length()) ldr->appendVertex(AcGePoint3d::kOrigin);
    // The loops above only match the vertex count; the origin points they add are placeholders
    // overwritten here.
    for (int i = 0; i < points.length(); ++i) ldr->setVertexAt(i, points[i]);
  }
  ldr->close();
  return true;
}

bool Tvx_GetBalloonCentres(AcDbObjectId balloon, AcGePoint3d& p1, AcGePoint3d& p2, double& radius) {
  AcDbBlockReference* ref = nullptr;
  if (!OpenReference(balloon, ref)) return false;
  AcGeMatrix3d xform = ref->blockTransform();
  AcDbObjectId block = ref->blockTableRecord();
  double xScale = ref->scaleFactors().sx;
  ref->close();
  AcGePoint3d a, b;
  double r = 0;
  if (!FindBlockCentres(block, a, b, r)) return false;
  a.transformBy(xform);
  b.transformBy(xform);
  // Ordered after the transform, because a reference turned by 180 degrees swaps left and right.
  // Equal x falls back to y, so (3,1) comes before (3,5).
  bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
  p1 = swap ? b : a;
  p2 = swap ? a : b;
  radius = r * xScale;
  return true;
}

// Sets side to 2 when the leader comes from nearer b, and to 0 for a or a tie. With fewer than two
// vertices it returns true and leaves side alone, so the caller must initialise it.
bool Tvx_LeaderNearerSide(const AcGePoint3d& a, const AcGePoint3d& b, AcDbObjectId leader, int& side) {
  AcGePoint3dArray pts;
  if (!Tvx_GetLeaderVertices(leader, pts)) return false;
  if (pts.length() >= 2) {
    // The vertex before the last shows where the leader comes from; the last one is its balloon
    // end.
    AcGePoint3d q = pts[pts.length() - 2];
    side = Greater(q.distanceTo(a), q.distanceTo(b)) ? 2 : 0;
  }
  return true;
}

// Failure shows only as a null block, with xform unchanged. The reference is passed by value, so
// the caller may use one variable for both ids.
void Tvx_GetBlockTransform(AcDbObjectId& block, AcDbObjectId reference, AcGeMatrix3d& xform) {
  block = AcDbObjectId::kNull;
  AcDbBlockReference* ref = nullptr;
  if (!OpenReference(reference, ref)) return;
  block = ref->blockTableRecord();
  xform = ref->blockTransform();
  ref->close();
}

// On true the definition is still open for read and the caller must close it. Tags match without
// regard to case, and constant definitions are skipped.
bool Tvx_FindAttributeDefinition(AcDbObjectId block, const wchar_t* tag, AcDbAttributeDefinition*& def) {
  def = nullptr;
  AcDbBlockTableRecord* record = nullptr;
  if (block.isNull() || acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) == Acad::eOk) {
    for (; !it->done() && !def; it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      auto* candidate = AcDbAttributeDefinition::cast(entity);
      if (candidate && !candidate->isConstant() && _wcsicmp(candidate->tagConst(), tag) == 0)
        def = candidate;
      else
        entity->close();
    }
    delete it;
  }
  record->close();
  return def != nullptr;
}

bool Tvx_GetAttributeText(AcDbObjectId reference, const wchar_t* tag, CString& text) {
  AcDbBlockReference* ref = nullptr;
  if (!OpenReference(reference, ref)) return false;
  bool found = false;
  AcDbObjectIterator* it = ref->attributeIterator();
  for (; it && !it->done() && !found; it->step()) {
    AcDbAttribute* attr = nullptr;
    if (acdbOpenObject(attr, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    if (_wcsicmp(attr->tagConst(), tag) == 0) {
      text = attr->textStringConst();
      found = true;
    }
    attr->close();
  }
  delete it;
  AcDbObjectId block = ref->blockTableRecord();
  ref->close();
  if (found) return true;
  // Constant attributes have no attribute entity on the reference, so their text is read from the
  // definition in the block.
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* bit = nullptr;
  if (record->newIterator(bit) == Acad::eOk) {
    for (; !bit->done() && !found; bit->step()) {
      AcDbEntity* entity = nullptr;
      if (bit->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      auto* def = AcDbAttributeDefinition::cast(entity);
      if (def && def->isConstant() && _wcsicmp(def->tagConst(), tag) == 0) {
        text = def->textStringConst();
        found = true;
      }
      entity->close();
    }
    delete bit;
  }
  record->close();
  return found;
}

// The box starts at x = 0, with its width and height taken from two separate measurements. Empty
// text or a failed measurement gives a zero box at the origin.
void Tvx_MeasureBalloonText(const wchar_t* text, AcDbObjectId style, double height, double widthFactor,
                            AcDbExtents& extents) {
  if (!text || !*text) {
    extents.set(AcGePoint3d::kOrigin, AcGePoint3d::kOrigin);
    return;
  }
  auto measure = [&](const CString& s, AcDbExtents& box) {
    AcDbText probe(AcGePoint3d::kOrigin, s.GetString(), style, height, 0.0);
    probe.setWidthFactor(widthFactor);
    probe.setHorizontalMode(AcDb::kTextLeft);
    probe.setVerticalMode(AcDb::kTextBottom);
    return probe.getGeomExtents(box) == Acad::eOk;
  };
  AcDbExtents vertical, horizontal;
  CString edged(text);
  // Blanks at the ends add nothing to the extents, so one at each end is replaced by a visible
  // character: "12 " is measured as "12[". Only the width comes from this copy, since the bracket
  // could change the height.
  if (edged.GetLength() > 0 && edged[0] == L' ') edged.SetAt(0, L'[');
  if (edged.GetLength() > 0 && edged[edged.GetLength() - 1] == L' ') edged.SetAt(edged.GetLength() - 1, L'[');
  if (!measure(CString(text), vertical) || !measure(edged, horizontal)) {
    extents.set(AcGePoint3d::kOrigin, AcGePoint3d::kOrigin);
    return;
  }
  extents.set(AcGePoint3d(0, vertical.minPoint().y, 0),
              AcGePoint3d(horizontal.maxPoint().x, vertical.maxPoint().y, 0));
}
