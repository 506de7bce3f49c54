/*
 * Turns the lines, polylines and texts of a drawing selection into ruled cell data.
 * CollectRuledLines opens the objects one at a time and passes each to an Add method, which either
 * drops it or stores it in m_vertical, m_horizontal or m_texts. AddLine and AddPolyline both
 * classify a segment by direction first and then go through AddRuledLine, which keeps the two line
 * lists sorted and free of near duplicates. The cell data is built from the three lists after the
 * whole selection has been read, and CollectRuledLines does not empty them beforehand.
 */
#include "table_ruled.h"

#include <cmath>

#include "ge/geads.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kMinLength = 1e-6;
const double kDirTol = 1e-3;
const double kSameLine = 0.01;
const double kOrderTol = 1e-6;

// Folds an angle into [-pi/2, pi/2) (an undirected line's direction); within tol of a boundary
// counts as the boundary, so pi/2 - tol/2 becomes -pi/2.
double FoldHalfTurn(double a, double tol) {
  while (a >= kPi / 2 - tol) a -= kPi;
  while (a < -kPi / 2 - tol) a += kPi;
  if (std::fabs(a + kPi / 2) < tol) a = -kPi / 2;
  return a;
}

bool BoxOf(const AcDbEntity* e, TableTextItem& item) {
  AcDbExtents ext;
  if (e->getGeomExtents(ext) != Acad::eOk) return false;
  item.minPt = ext.minPoint();
  item.maxPt = ext.maxPoint();
  return true;
}

}  // namespace

TableSegmentKind TableRuled_ClassifySegment(const AcGePoint3d& start, const AcGePoint3d& end) {
  if (start.distanceTo(end) < kMinLength) return TableSegmentKind::kRejected;
  ads_point a = {start.x, start.y, start.z}, b = {end.x, end.y, end.z};
  // The fold makes the drawing direction irrelevant: a line drawn downwards has angle 3pi/2, which
  // folds to pi/2 and then to -pi/2, so it is vertical just like one drawn upwards.
  double angle = FoldHalfTurn(acutAngle(a, b), 1e-6);
  if (std::fabs(angle) < kDirTol) return TableSegmentKind::kHorizontal;
  if (std::fabs(std::fabs(angle) - kPi / 2) < kDirTol) return TableSegmentKind::kVertical;
  return TableSegmentKind::kRejected;
}

void CTableRuledLineReader::AddRuledLine(const AcGePoint3d& start, const AcGePoint3d& end, bool vertical) {
  TableRuledLine line;
  bool swap = vertical ? end.y < start.y : end.x < start.x;
  line.p1 = swap ? end : start;
  line.p2 = swap ? start : end;
  line.length = start.distanceTo(end);
  line.vertical = vertical;
  std::vector<TableRuledLine>& list = vertical ? m_vertical : m_horizontal;
  // The position along the list's order: x ascending, or y descending (top first).
  auto key = [vertical](const TableRuledLine& l) { return vertical ? l.p1.x : -l.p1.y; };
  const double k = key(line);
  auto at = list.begin();
  for (; at != list.end(); ++at) {
    // The list is sorted, so the scan can stop at the first larger key. With verticals at x = 0
    // and 10, a line at 10.005 is dropped at the second entry, while one at 5 stops there and is
    // inserted before it.
    if (std::fabs(key(*at) - k) < kSameLine) return;
    if (key(*at) > k + kOrderTol) break;
  }
  list.insert(at, line);
}

void CTableRuledLineReader::AddLine(const AcDbLine* line) {
  TableSegmentKind kind = TableRuled_ClassifySegment(line->startPoint(), line->endPoint());
  if (kind != TableSegmentKind::kRejected)
    AddRuledLine(line->startPoint(), line->endPoint(), kind == TableSegmentKind::kVertical);
}

void CTableRuledLineReader::AddPolyline(const AcDbPolyline* pline) {
  const unsigned n = pline->numVerts();
  if (!pline->isOnlyLines() || n < 2) return;
  struct Segment {
    AcGePoint3d a, b;
    bool vertical;
  };
  // Segments wait here until the whole polyline has passed; adding them directly would leave part
  // of a rejected polyline in the lists.
  std::vector<Segment> found;
  const unsigned segments = pline->isClosed() ? n : n - 1;
  for (unsigned i = 0; i < segments; ++i) {
    AcGePoint2d p, q;
    pline->getPointAt(i, p);
    pline->getPointAt((i + 1) % n, q);
    AcGePoint3d a(p.x, p.y, 0), b(q.x, q.y, 0);
    // A repeated vertex must be skipped before classifying, because the classifier rejects such a
    // short segment and that would discard the whole polyline.
    if (a.distanceTo(b) < kMinLength) continue;
    TableSegmentKind kind = TableRuled_ClassifySegment(a, b);
    // One slanted side makes the polyline a drawing, not a frame.
    if (kind == TableSegmentKind::kRejected) return;
    found.push_back({a, b, kind == TableSegmentKind::kVertical});
  }
  for (const Segment& s : found) AddRuledLine(s.a, s.b, s.vertical);
}

void CTableRuledLineReader::AddText(const AcDbText* text) {
  if (std::fabs(FoldHalfTurn(text->rotation(), kDirTol)) >= kDirTol) return;
  if (text->isMirroredInX() || text->isMirroredInY()) return;
  CString s = text->textStringConst();
  if (s.IsEmpty()) return;
  s.Replace(L"%%u", L"");
  s.Replace(L"%%o", L"");
  TableTextItem item;
  if (!BoxOf(text, item)) return;
  item.text = s;
  item.mtext = false;
  m_texts.push_back(item);
}

void CTableRuledLineReader::AddMText(const AcDbMText* mtext) {
  // fmod keeps the sign of its argument, so negative results are lifted into [0, 2pi). An angle of
  // -0.0005 becomes about 6.2827 and passes as upright, being within the tolerance of a full turn.
  double r = std::fmod(mtext->rotation(), 2 * kPi);
  if (r < 0) r += 2 * kPi;
  if (r >= kDirTol && r <= 2 * kPi - kDirTol) return;
  if (mtext->flowDirection() != AcDbMText::kLtoR) {
    if (mtext->flowDirection() != AcDbMText::kByStyle) return;
    AcDbTextStyleTableRecord* style = nullptr;
    if (acdbOpenObject(style, mtext->textStyle(), AcDb::kForRead) != Acad::eOk) return;
    bool vertical = style->isVertical();
    style->close();
    if (vertical) return;
  }
  AcGeVector3d d = mtext->direction();
  if (!(d.x > kDirTol) || std::fabs(d.y) > kDirTol || std::fabs(d.z) > kDirTol) return;
  TableTextItem item;
  if (!BoxOf(mtext, item)) return;
  item.text = TableCell_Unwrap(mtext->contentsConst());
  item.mtext = true;
  m_texts.push_back(item);
}

int CTableRuledLineReader::CollectRuledLines(const AcDbObjectIdArray& ids, CTableCellData*& cells) {
  // The order decides which duplicate survives: of two lines at the same position, the one with
  // the later id is added first and kept.
  for (int i = ids.length() - 1; i >= 0; --i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    if (const AcDbLine* line = AcDbLine::cast(e))
      AddLine(line);
    else if (const AcDbPolyline* pline = AcDbPolyline::cast(e))
      AddPolyline(pline);
    else if (e->isA() == AcDbText::desc())  // not the attribute definitions derived from it
      AddText(static_cast<const AcDbText*>(e));
    else if (const AcDbMText* mtext = AcDbMText::cast(e))
      AddMText(mtext);
    e->close();
  }
  // This return comes before the delete, so the caller's cell data survives when the selection has
  // too few lines. After it, the old data is gone even if FromLines fails.
  if (m_vertical.size() < 2 || m_horizontal.size() < 2) return kPickAgain;
  delete cells;
  cells = new CTableCellData;
  if (!cells->FromLines(m_vertical, m_horizontal, m_texts)) return kFailed;
  return kFilled;
}
