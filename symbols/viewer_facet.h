// Spline faceting for the block and layer previews: a spline becomes an ordered list of points on
// the curve whose chords stay within a tolerance, with a limit on how many points may be made.
#pragma once

#include "host.h"

class FacetSpline {
 public:
  struct Node {
    double param = 0.0;
    AcGeVector3d deriv;
    AcGePoint3d point;
    Node* prev = nullptr;
    Node* next = nullptr;
  };

  FacetSpline() = default;
  FacetSpline(const FacetSpline&) = delete;
  FacetSpline& operator=(const FacetSpline&) = delete;
  virtual ~FacetSpline();

  // Reads the spline's NURBS data and seeds a node at every distinct knot. False, with the message
  // on the command line, when the data cannot be read.
  bool Create(const AcDbSpline* spline, double tolerance, int stepLimit);
  // The points in increasing parameter order, subdividing first when not yet done. False (and the
  // array untouched) when the subdivision needs more nodes than the step limit.
  bool GetPoints(AcGePoint3dArray& points);

  int NodeCount() const { return m_nodeCount; }

  // True when the piece between the nodes may be drawn as one chord; false with the parameter at
  // which to split it.
  virtual bool AcceptSegment(const Node* first, const Node* second, double& middleParam,
                             double& deviation) = 0;

 protected:
  bool Subdivide();
  Node* MakeNode(double param) const;
  void FreeNodes();

  const AcDbSpline* m_spline = nullptr;
  Node* m_nodes = nullptr;
  bool m_faceted = false;
  double m_tolerance = 0.0;
  int m_nodeCount = 0;
  int m_stepLimit = 0;
  // Evaluated once: the database curve rebuilds its curve on every query.
  tvxge::Curve m_curve;
};

// Subdivides where either end tangent strays from the chord by more than the tolerance.
class FacetSplineChordal : public FacetSpline {
 public:
  bool AcceptSegment(const Node* first, const Node* second, double& middleParam,
                     double& deviation) override;
};

// The facet points of a spline for a preview: tolerance L / (k n) and step limit k n, with L the
// spline's length and n its fit points (its control points without them). False when the data
// cannot be read or the step limit is reached (the messages are printed).
bool Tvx_FacetSplinePoints(const AcDbSpline* spline, int factor, AcGePoint3dArray& points);
