/*
 * Turns a spline into points by splitting its parameter range until every piece passes a flatness
 * test. Create reads the curve and seeds a sorted, doubly linked list with the distinct knots;
 * GetPoints refines that list once through Subdivide and copies it out. The test is the virtual
 * AcceptSegment, so another criterion needs only another subclass.
 */
#include "viewer_facet.h"

FacetSpline::~FacetSpline() {
  FreeNodes();
}

void FacetSpline::FreeNodes() {
  while (m_nodes) {
    Node* next = m_nodes->next;
    delete m_nodes;
    m_nodes = next;
  }
  m_nodeCount = 0;
}

// The node comes back unlinked and uncounted; the caller does both. m_curve must already be set.
FacetSpline::Node* FacetSpline::MakeNode(double param) const {
  Node* node = new Node;
  node->param = param;
  node->point = m_curve.pointAt(param);
  node->deriv = m_curve.firstDeriv(param);
  return node;
}

bool FacetSpline::Create(const AcDbSpline* spline, double tolerance, int stepLimit) {
  FreeNodes();
  m_faceted = false;
  m_spline = spline;
  m_tolerance = tolerance;
  m_stepLimit = stepLimit;
  m_nodeCount = 0;
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  AcGePoint3dArray controlPoints;
  AcGeDoubleArray knots, weights;
  double controlTol = 0.0, knotTol = 0.0;
  if (!spline ||
      spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlTol,
                           knotTol) != Acad::eOk ||
      knots.length() < 2 || !spline->tvxCurve(m_curve)) {
    acutPrintf(L"Problems extracting Nurbs Data\n");
    return false;
  }
  // Walking down from the last knot, every entry is compared with the last node made, so that each
  // distinct knot gets a node; nodes go to the front, leaving the list in increasing order.
  double last = knots[knots.length() - 1];
  // With knots 0 0 0 0 1 2 2 2 2 the walk makes nodes for 2, 1 and 0 and skips the repeats,
  // leaving the list 0, 1, 2 and a count of 3.
  for (int i = knots.length() - 2; i >= 0; --i) {
    double b = knots[i];
    if (i != knots.length() - 2 && !(std::fabs(b - last) > knotTol)) continue;
    Node* node = MakeNode(b);
    node->next = m_nodes;
    if (m_nodes) m_nodes->prev = node;
    m_nodes = node;
    ++m_nodeCount;
    last = b;
  }
  return true;
}

// Everything left of q is already accepted. A rejected piece gets a middle node that becomes the
// new r, so its left half is tested next: 0 to 8 is followed by 0 to 4, then 0 to 2 if needed.
bool FacetSpline::Subdivide() {
  Node* first = m_nodes;
  Node* q = m_nodes;
  Node* r = q ? q->next : nullptr;
  while (r) {
    double middle = 0.0, deviation = 0.0;
    if (AcceptSegment(q, r, middle, deviation)) {
      q = r;
      r = r->next;
      continue;
    }
    Node* node = MakeNode(middle);
    node->prev = q;
    node->next = r;
    q->next = node;
    r->prev = node;
    ++m_nodeCount;
    r = node;
    // Knot nodes count as well: with a limit of 20, the 21st node stops the work.
    if (m_nodeCount > m_stepLimit) {
      Node* lastNode = r;
      while (lastNode->next) lastNode = lastNode->next;
      double span = lastNode->param - first->param;
      double covered = span != 0.0 ? 100.0 * (q->param - first->param) / span : 0.0;
      acutPrintf(L"Requires too many steps\n");
      acutPrintf(L"%d steps used so far to cover less than %2.0f%% of the curve\n", m_stepLimit, covered);
      return false;
    }
  }
  m_faceted = true;
  return true;
}

bool FacetSpline::GetPoints(AcGePoint3dArray& points) {
  if (!m_faceted && !Subdivide()) return false;
  points.setLogicalLength(0);
  for (const Node* n = m_nodes; n; n = n->next) points.append(n->point);
  return true;
}

bool FacetSplineChordal::AcceptSegment(const Node* first, const Node* second, double& middleParam,
                                       double& deviation) {
  AcGeLine3d tangentFirst(first->point, first->deriv);
  AcGeLine3d tangentSecond(second->point, second->deriv);
  AcGeLine3d chord(first->point, second->point);
  AcGePoint3d onSecond;
  AcGePoint3d onFirst = tangentFirst.closestPointTo(tangentSecond, onSecond);
  // For ends (0,0) and (2,0) whose tangents meet at (1,1) the deviation is 1. A tolerance of 0.5
  // splits the piece; a tolerance of 1 accepts it.
  deviation = std::max(chord.distanceTo(onFirst), chord.distanceTo(onSecond));
  if (deviation > m_tolerance) {
    middleParam = (first->param + second->param) * 0.5;
    return false;
  }
  return true;
}

bool Tvx_FacetSplinePoints(const AcDbSpline* spline, int factor, AcGePoint3dArray& points) {
  if (!spline) return false;
  int n = spline->numFitPoints() > 0 ? spline->numFitPoints() : spline->numControlPoints();
  double endParam = 0.0, length = 0.0;
  spline->getEndParam(endParam);
  spline->getDistAtParam(endParam, length);
  // With factor 4, 5 fit points and length 100 this gives 20 steps and a tolerance of 100 / 20 =
  // 5.
  int steps = factor * n;
  FacetSplineChordal facets;
  if (!facets.Create(spline, steps > 0 ? length / steps : 0.0, steps)) return false;
  return facets.GetPoints(points);
}
