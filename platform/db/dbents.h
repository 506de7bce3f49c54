// Entity classes. Curves answer the AcDbCurve queries through the geometry library's curve math
// (each builds a tvxge::Curve of itself in world coordinates). Dimensions derive from AcDbEntity in
// their own header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/dbmain.h"

// Declares the drawing's graphic entities: points, curves, texts, block references, hatches,
// leaders, tables and regions. Curve kinds supply tvxCurve, and the shared queries of AcDbCurve
// build on it. Polylines with vertex objects and block references hold their parts by id through
// TvxComplexEntity, and keep them in m_pending until the owner has joined a database. Classes that
// hold ids of other objects report them in tvxReferences and exchange them in tvxTranslateIds when
// copied. Classes that hold lists empty them in tvxClearListsFor before new DXF groups are stored,
// so that the new values do not join the old.
class AcDbAttribute;
class AcDbAttributeDefinition;
class AcDbObjectIterator;
class AcDbSequenceEnd;
class AcDbDimStyleTableRecord;
namespace tvxge {
class Curve;
}

// Scale factors of block references (the host's geometry class).
class TVX_PLATFORM_API AcGeScale3d {
 public:
  // Factors of 1 leave a block at its drawn size. A negative factor mirrors along its axis, so the
  // sign matters and must survive any edit of the three.
  double sx = 1.0, sy = 1.0, sz = 1.0;
  AcGeScale3d() = default;
  // The same factor on all three axes. It is explicit so that a plain number is not silently taken
  // for a scale where a function expects an AcGeScale3d.
  explicit AcGeScale3d(double f) : sx(f), sy(f), sz(f) {}
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  // Index 0 gives sx and 1 gives sy. All other indices give sz, so there is no range failure to
  // test for.
  double operator[](unsigned i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  // Uses the same mapping as the reading form and returns the member itself, so s[1] = 2 changes
  // sy.
  double& operator[](unsigned i) { return i == 0 ? sx : (i == 1 ? sy : sz); }
  // Equality is the tolerance test of isEqualTo with the global tolerance, not a bitwise one. It
  // is therefore not transitive: a chain of small steps can join two scales that compare as
  // different.
  bool operator==(const AcGeScale3d& o) const { return isEqualTo(o); }
  bool operator!=(const AcGeScale3d& o) const { return !isEqualTo(o); }
  AcGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
  // Each axis is compared by its absolute difference, whatever the size of the factors. With
  // equalPoint() at 0.001, 1.0 and 1.0005 count as equal and 1.0 and 1.002 do not.
  bool isEqualTo(const AcGeScale3d& o, const AcGeTol& tol = AcGeContext::gTol) const {
    return std::fabs(sx - o.sx) <= tol.equalPoint() && std::fabs(sy - o.sy) <= tol.equalPoint() &&
           std::fabs(sz - o.sz) <= tol.equalPoint();
  }
  AcGeScale3d& set(double x, double y, double z) {
    sx = x, sy = y, sz = z;
    return *this;
  }
  // Tests sy and sz against sx with their signs. (2, 2, 2) is proportional, while (1, -1, 1) is
  // not, since |1 - (-1)| = 2: a mirrored scale fails although its magnitudes agree.
  bool isProportional(const AcGeTol& tol = AcGeContext::gTol) const {
    return std::fabs(sx - sy) <= tol.equalPoint() && std::fabs(sx - sz) <= tol.equalPoint();
  }
  static const AcGeScale3d kIdentity;
};

// The extrusion of a flat entity: its normal and thickness. Nearly every entity of a drawing lies in
// the world's XY plane with no thickness: those keep a null pointer in place of four numbers, the
// others a block of their own. The values read back bit for bit as they were set.
class TVX_PLATFORM_API TvxExtrusion {
 public:
  TvxExtrusion() = default;
  // A unique_ptr cannot be copied, so the copy gets a block of its own. A null pointer stays null,
  // which keeps flat entities free of the allocation when they are copied.
  TvxExtrusion(const TvxExtrusion& o) : m_set(o.m_set ? std::make_unique<Set>(*o.m_set) : nullptr) {}
  // The new block is built before the assignment releases the old one, so a failed allocation
  // leaves this extrusion as it was. The self test spares a pointless new block.
  TvxExtrusion& operator=(const TvxExtrusion& o) {
    if (this != &o) m_set = o.m_set ? std::make_unique<Set>(*o.m_set) : nullptr;
    return *this;
  }
  // A move passes the block on and leaves the source with a null pointer, which reads as the Z
  // axis with thickness 0. The source thus remains a valid extrusion.
  TvxExtrusion(TvxExtrusion&&) noexcept = default;
  TvxExtrusion& operator=(TvxExtrusion&&) noexcept = default;
  // The reference may point into the block of m_set. Copy the vector if it has to outlive a change
  // of this extrusion, because assignment replaces that block.
  const AcGeVector3d& normal() const { return m_set ? m_set->normal : AcGeVector3d::kZAxis; }
  double thickness() const { return m_set ? m_set->thickness : 0.0; }
  // The two values share one block, so a setter passes the other value along unchanged. Without a
  // block, thickness() supplies 0 here, and normal() supplies the Z axis in setThickness.
  void setNormal(const AcGeVector3d& n) { set(n, thickness()); }
  void setThickness(double t) { set(normal(), t); }

 private:
  // The four numbers that are held only for an entity that departs from the default. Both are
  // present or neither is.
  struct Set {
    AcGeVector3d normal;
    double thickness;
  };
  // The normal comes in by value for a reason: setThickness passes normal(), which may refer into
  // the very block that is being replaced. A reference parameter could then be read after its
  // block has gone.
  void set(AcGeVector3d n, double t);
  // Null stands for the Z axis and thickness 0. Readers have to go through normal() and
  // thickness(), which handle that case.
  std::unique_ptr<Set> m_set;
};

// Base of the entities that run along a path. A derived class describes its shape once, in
// tvxCurve, and the queries here can then work on that shape. The queries are virtual, so a class
// with a direct answer in its own fields can give that instead, as AcDbPolyline does for isClosed.
class TVX_PLATFORM_API AcDbCurve : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbCurve);
  TVX_DB_OBJECT_COPY(AcDbCurve)
  virtual bool isClosed() const;
  // Of the curves declared here, AcDbSpline replaces this with its own stored flag.
  virtual bool isPeriodic() const;
  virtual Acad::ErrorStatus getStartParam(double& p) const;
  virtual Acad::ErrorStatus getEndParam(double& p) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  // Inverse of getParamAtPoint's counterpart getPointAtParam. The point is in world coordinates,
  // like the curve that tvxCurve delivers.
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  // The distance is measured along the curve from its start, not straight across. On a half circle
  // of radius 2 the far end is at 6.2832, although it lies 4 away in a straight line.
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  // Goes the other way from getDistAtParam: a length along the curve in, a parameter out.
  // Parameters and lengths are different scales, so a distance must not be passed where a
  // parameter is expected.
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
  virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const;
  // Takes a point where the other overload takes a parameter. The result is a derivative by the
  // parameter, so its length depends on the parametrization and it is in general no unit vector.
  virtual Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const;
  // With extend the curve is taken as running on past its ends. For the line from (0,0) to (10,0)
  // and the point (12,3), the nearest point is (10,0) without it and (12,0) with it.
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                              bool extend = false) const;
  virtual Acad::ErrorStatus getArea(double& area) const;
  // New curves (not in a database); the caller owns them.
  virtual Acad::ErrorStatus getOffsetCurves(double offsetDist, AcArray<AcDbEntity*>& offsetCurves) const;
  // Parameters that cut the curve into pieces. On an open curve one inner parameter makes two
  // pieces. The caller owns the results, as with getOffsetCurves.
  virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params,
                                           AcArray<AcDbEntity*>& curveSegments) const;
  // The same split with the cuts given as points on the curve.
  virtual Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points,
                                           AcArray<AcDbEntity*>& curveSegments) const;
  // The word class in the parameter declares AcDbSpline on the spot, because its definition comes
  // further down. The new spline comes back through the pointer reference.
  virtual Acad::ErrorStatus getSpline(class AcDbSpline*& spline) const;
  // Moves an end of the curve out to a parameter beyond its present range. The other overload
  // names the end by a flag and the goal by a point.
  virtual Acad::ErrorStatus extend(double newParam);
  virtual Acad::ErrorStatus extend(bool extendStart, const AcGePoint3d& toPoint);
  // The curve in world coordinates (false when the entity cannot make one).
  virtual bool tvxCurve(tvxge::Curve& c) const;
  // Implemented once for curves: none of the curve classes declared here overrides it, while each
  // overrides tvxCurve. A wrong result from tvxCurve therefore also shows up as wrong extents.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Like the extents, this stays at the level of the base class for the curves declared here. pEnt
  // is a plain AcDbEntity, so the other side need not be a curve.
  Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType, AcGePoint3dArray& points,
                                  Adesk::IntPtr thisGsMarker = 0,
                                  Adesk::IntPtr otherGsMarker = 0) const override;
};
// An entity made from a curve of the geometry library (the kind the curve says); null for none.
TVX_PLATFORM_API AcDbCurve* tvxCurveToEntity(const tvxge::Curve& c);

// Stands outside AcDbCurve because a point has no path. It keeps its normal and thickness as plain
// fields, not in a TvxExtrusion.
class TVX_PLATFORM_API AcDbPoint : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbPoint);
  TVX_DB_OBJECT_COPY(AcDbPoint)
  AcDbPoint() = default;
  explicit AcDbPoint(const AcGePoint3d& position) : m_position(position) {}
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  // The turn of the point's own axes, kept apart from the normal, since a normal alone fixes the
  // plane but not the direction of X in it.
  double ecsRotation() const { return m_ecsRotation; }
  Acad::ErrorStatus setEcsRotation(double r);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

 private:
  // Gives TvxEntityFields the private fields directly, so values it stores there do not pass
  // through the setters. The same line in the other entities has the same effect, and a renamed or
  // retyped field concerns that code too.
  friend struct TvxEntityFields;
  AcGePoint3d m_position;
  double m_thickness = 0, m_ecsRotation = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// The two end points are stored as they are, while normal and thickness sit in the extrusion,
// which costs one null pointer for an ordinary flat line. The using lines below keep the inherited
// getStartPoint and getEndPoint reachable by name in this class.
class TVX_PLATFORM_API AcDbLine : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbLine);
  TVX_DB_OBJECT_COPY(AcDbLine)
  AcDbLine() = default;
  // Takes the points as given, including two equal ones. The extrusion keeps its default.
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
  AcGePoint3d startPoint() const { return m_start; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
  AcGePoint3d endPoint() const { return m_end; }
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);
  double thickness() const { return m_ext.thickness(); }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return m_ext.normal(); }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  using AcDbCurve::getEndPoint;
  using AcDbCurve::getStartPoint;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;
  // Lists the points by which a stretch can take hold of the line. The order of this list is a
  // contract with moveStretchPointsAt, whose indices count positions in it.
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& pts) const override;
  // Moves the points picked by index, all by the same offset. If the order in getStretchPoints
  // changes, this has to change with it, or the wrong end would move.
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_start, m_end;
  TvxExtrusion m_ext;
};

class TVX_PLATFORM_API AcDbCircle : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbCircle);
  TVX_DB_OBJECT_COPY(AcDbCircle)
  AcDbCircle() = default;
  // Centre and radius are stored as given, while the normal is brought to unit length first. No
  // status can be returned here, so values that need checking belong in the setters.
  AcDbCircle(const AcGePoint3d& c, const AcGeVector3d& n, double r)
      : m_center(c), m_radius(r) {
    // normal() on a vector gives its unit vector, so (0, 0, 5) is stored as (0, 0, 1). Code that
    // works with the circle's plane can then use the vector without scaling it.
    m_ext.setNormal(n.normal());
  }
  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double r);
  AcGeVector3d normal() const { return m_ext.normal(); }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return m_ext.thickness(); }
  Acad::ErrorStatus setThickness(double t);
  // Worked out from the radius on demand, as is the diameter, so there is no second value to keep
  // in step. Radius 2 gives 12.566.
  double circumference() const { return 2 * AcGe::kPi * m_radius; }
  double diameter() const { return 2 * m_radius; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_center;
  TvxExtrusion m_ext;
  double m_radius = 0;
};

// A circle's centre, radius and extrusion plus two angles in radians. A full description needs the
// normal too, because the angles run in the arc's own plane and turn about that normal.
class TVX_PLATFORM_API AcDbArc : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbArc);
  TVX_DB_OBJECT_COPY(AcDbArc)
  AcDbArc() = default;
  // Stores both angles as given, with no reduction to one turn, so an end angle smaller than the
  // start angle can occur and stands for an arc that passes through angle 0.
  AcDbArc(const AcGePoint3d& c, double r, double startAngle, double endAngle)
      : m_center(c), m_radius(r), m_start(startAngle), m_end(endAngle) {}
  AcDbArc(const AcGePoint3d& c, const AcGeVector3d& n, double r, double startAngle, double endAngle)
      : m_center(c), m_radius(r), m_start(startAngle), m_end(endAngle) {
    // The vector is reduced to unit length here, as in the circle. The constructor without a
    // normal leaves the extrusion at the Z axis and allocates nothing.
    m_ext.setNormal(n.normal());
  }
  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double r);
  double startAngle() const { return m_start; }
  Acad::ErrorStatus setStartAngle(double a);
  double endAngle() const { return m_end; }
  Acad::ErrorStatus setEndAngle(double a);
  // The swept angle, not the bare difference of the fields: an arc from 3π/2 to π/2 sweeps π,
  // while m_end - m_start would be -π.
  double totalAngle() const;
  // Arc length as angle times radius, which holds only in radians: a quarter turn at radius 2
  // gives 1.5708 * 2 = 3.1416.
  double length() const { return totalAngle() * m_radius; }
  AcGeVector3d normal() const { return m_ext.normal(); }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return m_ext.thickness(); }
  Acad::ErrorStatus setThickness(double t);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_center;
  TvxExtrusion m_ext;
  double m_radius = 0, m_start = 0, m_end = 0;
};

// Stores the centre, the normal, the major axis as a vector and the ratio of the radii. The axis
// vector carries both direction and length, so there is no separate field for the major radius.
// The ends are kept as parameters, and the angle getters convert from them.
class TVX_PLATFORM_API AcDbEllipse : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbEllipse);
  TVX_DB_OBJECT_COPY(AcDbEllipse)
  AcDbEllipse() = default;
  // The last two arguments are angles, although the fields hold parameters, so they need
  // converting on the way in. The default end is 2π, which gives a full ellipse.
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
              double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
  // Angles are measured from the major axis (startAngle/endAngle); parameters are the ellipse's.
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                        const AcGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                        double endAngle = 6.28318530717958647692);
  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d majorAxis() const { return m_major; }
  // No field holds this axis: it is perpendicular to the normal and the major axis and has the
  // length minorRadius(). With major axis (4, 0, 0), normal Z and ratio 0.5 it is (0, 2, 0).
  AcGeVector3d minorAxis() const;
  double majorRadius() const { return m_major.length(); }
  // The ratio is minor to major, so a major axis of length 4 with ratio 0.5 gives 2. Changing the
  // length of m_major changes both radii together.
  double minorRadius() const { return m_major.length() * m_ratio; }
  double radiusRatio() const { return m_ratio; }
  Acad::ErrorStatus setRadiusRatio(double r);
  // Converted from the parameter on each call. Take startParam() where the stored value itself is
  // needed, since a round trip through the angle can cost the last digits.
  double startAngle() const { return angleAtParam(m_startParam); }
  double endAngle() const { return angleAtParam(m_endParam); }
  Acad::ErrorStatus setStartAngle(double a);
  Acad::ErrorStatus setEndAngle(double a);
  double startParam() const { return m_startParam; }
  double endParam() const { return m_endParam; }
  Acad::ErrorStatus setStartParam(double p);
  Acad::ErrorStatus setEndParam(double p);
  // Angle and parameter differ except on the axes or in a circle. With ratio 0.5, parameter π/4 is
  // the point (0.7071a, 0.3536a) for major radius a, whose angle is atan(0.5) = 0.4636 and not
  // 0.7854.
  double paramAtAngle(double angle) const;
  double angleAtParam(double param) const;
  // A zero major axis leaves the ellipse without size and without direction, so code that divides
  // by its length or takes its unit vector should ask this first.
  bool isNull() const { return m_major.isZeroLength(); }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  // With the ratio 1 and the range 0 to 2π below, a new ellipse is a full unit circle in the XY
  // plane and not a null one.
  AcGeVector3d m_major{1, 0, 0};
  double m_ratio = 1, m_startParam = 0, m_endParam = 6.28318530717958647692;
};

// Holds two descriptions side by side: the control points with knots and weights, and the fit
// points with their tangents and tolerance. A non-empty m_fitPoints decides that the spline counts
// as one made from fit points. A change to one description must bring the other along or drop it.
class TVX_PLATFORM_API AcDbSpline : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbSpline);
  TVX_DB_OBJECT_COPY(AcDbSpline)
  AcDbSpline() = default;
  // Through fit points (order 4 = cubic), with the fit tolerance; control points are computed.
  AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
  // Like the constructor above, but with the directions at both ends prescribed. The order is the
  // degree plus one, so the default 4 means degree 3.
  AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
             const AcGeVector3d& endTangent, int order = 4, double fitTolerance = 0.0);
  // Takes the control description directly. A spline has control points + degree + 1 knots, so 5
  // control points of degree 3 need 9 knots. Weights matter for a rational curve, one per control
  // point.
  AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
             const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol = 0.0,
             double knotTol = 0.0);
  // The degree, where the fit constructors take an order: order 4 there is degree 3 here.
  int degree() const { return m_degree; }
  // Decided by the presence of weights and not by bit 4 of m_flags, so emptying the weight list
  // makes the spline non-rational at once.
  bool isRational() const { return !m_weights.empty(); }
  bool isClosed() const override;
  // Reads bit 2 of m_flags. The default flags value 8 has this bit clear and the planar bit set,
  // so an empty spline counts as planar and not periodic.
  bool isPeriodic() const override { return (m_flags & 2) != 0; }
  bool isPlanar() const { return (m_flags & 8) != 0; }
  // Fit points alone decide this. Tangents or a tolerance without points do not count as fit data.
  bool hasFitData() const { return !m_fitPoints.empty(); }
  int numFitPoints() const { return static_cast<int>(m_fitPoints.size()); }
  int numControlPoints() const { return static_cast<int>(m_ctrl.size()); }
  int numKnots() const { return static_cast<int>(m_knots.size()); }
  Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
  Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
  double weightAt(int index) const;
  Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                               bool& tangentsExist, AcGeVector3d& startTangent,
                               AcGeVector3d& endTangent) const;
  Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                               const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
  // Hands out the whole control description in one call. It takes the same parts as setNurbsData
  // in the same order, so a caller can read, change and put back.
  Acad::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                 AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                 AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const;
  Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                 const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                 const AcGeDoubleArray& weights, double controlPtTol = 0.0,
                                 double knotTol = 0.0);
  double fitTolerance() const { return m_fitTol; }
  Acad::ErrorStatus setFitTol(double tol);
  Acad::ErrorStatus getFitTangents(AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;
  Acad::ErrorStatus setFitTangents(const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
  // 1 fit points, 2 control vertices (the host's SplineType).
  int type() const { return hasFitData() ? 1 : 2; }
  // Once the fit points are gone, hasFitData() is false and type() goes from 1 to 2. The control
  // points then carry the shape alone.
  Acad::ErrorStatus purgeFitData();
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;

  // Has to run before the new groups are stored, or it would wipe them. Groups 10, 10 and 40 empty
  // m_ctrl twice, which does no harm, and m_knots once, while m_fitPoints and m_weights keep their
  // contents because their codes do not occur.
  void tvxClearListsFor(const TvxDxfItems& items) override {
    for (const auto& it : items) {
      if (it.code == 10) m_ctrl.clear();
      if (it.code == 11) m_fitPoints.clear();
      if (it.code == 40) m_knots.clear();
      if (it.code == 41) m_weights.clear();
    }
  }

 private:
  friend struct TvxEntityFields;
  void computeFromFit();
  int m_degree = 3;
  int m_flags = 8;  // DXF 70: 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear
  // m_weights is either empty or parallel to m_ctrl, entry by entry. Edits that add or remove a
  // control point must treat the two lists, and the knots, together.
  std::vector<double> m_knots, m_weights;
  std::vector<AcGePoint3d> m_ctrl, m_fitPoints;
  double m_knotTol = 1e-10, m_ctrlTol = 1e-10, m_fitTol = 1e-10;
  // The tangents belong to the fit data. A zero vector has no direction, so it cannot serve as a
  // prescribed tangent.
  AcGeVector3d m_startTangent, m_endTangent, m_normal;
};

// Keeps its vertices as plain values inside the entity: flat points in the plane of the normal, at
// one common elevation. That is why there are 2D and world forms of the same query, and why no
// vertex has an id as in AcDb2dPolyline.
class TVX_PLATFORM_API AcDbPolyline : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbPolyline);
  TVX_DB_OBJECT_COPY(AcDbPolyline)
  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };
  AcDbPolyline() = default;
  // The number reserves room and creates no vertices: after AcDbPolyline(4), numVerts() is still 0
  // and the points have to be added.
  explicit AcDbPolyline(unsigned int num) { m_verts.reserve(num); }
  // The index is the place the new vertex takes. Appending therefore uses numVerts(), which is 0
  // on an empty polyline.
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0.0,
                                double startWidth = -1.0, double endWidth = -1.0);
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  unsigned int numVerts() const { return static_cast<unsigned int>(m_verts.size()); }
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const;
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& pt);
  // The bulge at an index shapes the segment that starts at that vertex. On an open polyline the
  // last vertex starts no segment, so its bulge has no visible effect.
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);
  bool isOnlyLines() const;
  // Closing is a flag, not a repeated first vertex. A closed square has four vertices and four
  // segments, and the fourth runs from vertex 3 back to vertex 0.
  bool isClosed() const override { return m_closed; }
  void setClosed(bool closed);
  bool hasPlinegen() const { return m_plinegen; }
  void setPlinegen(bool plinegen);
  double elevation() const { return m_elevation; }
  void setElevation(double elev);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  // Ask this before getLineSegAt or getArcSegAt: what an index can deliver depends on the kind of
  // segment that starts there.
  SegType segType(unsigned int index) const;
  Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const;
  Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg2d& ln) const;
  Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const;
  Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc2d& arc) const;
  Acad::ErrorStatus getLength(double& len) const;
  Acad::ErrorStatus reset(bool reuse, unsigned int vertices);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  // The positions in this list are the indices that moveStretchPointsAt takes. pts are 3D points,
  // while the stored vertices are 2D.
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& pts) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

  struct Vertex {
    AcGePoint2d pt;
    // The bulge is the tangent of a quarter of the arc's included angle: 0 is a straight segment,
    // 0.41421 a quarter circle and 1 a half circle. A positive value turns counterclockwise and a
    // negative one clockwise.
    double bulge = 0, startWidth = 0, endWidth = 0;
    // Compares the numbers exactly, x and y included, and not within a tolerance. Even the
    // smallest edit of a vertex therefore counts as a difference.
    bool operator==(const Vertex& o) const {
      return pt.x == o.pt.x && pt.y == o.pt.y && bulge == o.bulge && startWidth == o.startWidth &&
             endWidth == o.endWidth;
    }
  };

  // Empties the vertex list if a point is among the incoming groups, before any of them is stored.
  // Groups without code 10, such as a lone change of elevation, leave the vertices alone.
  void tvxClearListsFor(const TvxDxfItems& items) override {
    for (const auto& it : items)
      if (it.code == 10) m_verts.clear();
  }

 private:
  friend struct TvxEntityFields;
  // Joins what the entity stores apart: the 2D point, m_elevation and the plane of m_normal. With
  // the Z axis as normal and elevation 5, (1, 2) becomes (1, 2, 5).
  AcGePoint3d toWorld(const AcGePoint2d& p) const;
  std::vector<Vertex> m_verts;
  bool m_closed = false, m_plinegen = false;
  // One elevation serves all vertices, so the polyline stays planar by construction. A path that
  // leaves its plane needs an AcDb3dPolyline.
  double m_elevation = 0, m_thickness = 0, m_constWidth = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// POLYLINE/VERTEX/SEQEND: the vertices are objects of their own, owned by the polyline.
class TVX_PLATFORM_API AcDbVertex : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbVertex);
  TVX_DB_OBJECT_COPY(AcDbVertex)
};

// A vertex that is a database object of its own, with an id. Its position is in the polyline's
// system and not in the world's, so use AcDb2dPolyline::vertexPosition for a world point.
class TVX_PLATFORM_API AcDb2dVertex : public AcDbVertex {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDb2dVertex);
  TVX_DB_OBJECT_COPY(AcDb2dVertex)
  AcDb2dVertex() = default;
  // The tangent is not among the arguments: it stays 0 with flag 2 clear, so a vertex made here
  // starts without a curve-fit direction.
  explicit AcDb2dVertex(const AcGePoint3d& position, double bulge = 0, double startWidth = 0,
                        double endWidth = 0)
      : m_position(position), m_bulge(bulge), m_startWidth(startWidth), m_endWidth(endWidth) {}
  // The kind comes from the stored flags: 16 spline control (frame) vertex, 8 vertex made by a
  // spline fit, 1 extra vertex made by a curve fit.
  AcDb::Vertex2dType vertexType() const;
  Acad::ErrorStatus setVertexType(AcDb::Vertex2dType type);
  // The curve-fit tangent (radians, in the polyline's plane), used when flag 2 is set.
  double tangent() const { return m_tangent; }
  Acad::ErrorStatus setTangent(double tangent);
  // The value of m_tangent alone does not say whether it counts, since 0 is a valid direction.
  // Flag 2 makes that distinction.
  bool isTangentUsed() const { return (m_vflags & 2) != 0; }
  // Shorthand for setTangentUsed, as is ignoreTangent. The work and the status come from there.
  Acad::ErrorStatus useTangent() { return setTangentUsed(true); }
  Acad::ErrorStatus ignoreTangent() { return setTangentUsed(false); }
  Acad::ErrorStatus setTangentUsed(bool use);
  // The position in the polyline's coordinate system (z is the polyline's elevation).
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double bulge() const { return m_bulge; }
  Acad::ErrorStatus setBulge(double b);
  double startWidth() const { return m_startWidth; }
  double endWidth() const { return m_endWidth; }
  Acad::ErrorStatus setStartWidth(double w);
  Acad::ErrorStatus setEndWidth(double w);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Unlike the setters it takes a factor for the widths instead of new widths, and it returns no
  // status.
  void tvxSetRaw(const AcGePoint3d& p, double bulge, double widthScale);

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_position;
  double m_bulge = 0, m_startWidth = 0, m_endWidth = 0, m_tangent = 0;
  int m_vflags = 0;  // DXF 70
};

// A vertex with nothing but a position, here in three free coordinates and without bulge or
// widths.
class TVX_PLATFORM_API AcDb3dPolylineVertex : public AcDbVertex {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDb3dPolylineVertex);
  TVX_DB_OBJECT_COPY(AcDb3dPolylineVertex)
  AcDb3dPolylineVertex() = default;
  explicit AcDb3dPolylineVertex(const AcGePoint3d& p) : m_position(p) {}
  // A constant answer: this class stores no flags from which another kind could be read.
  AcDb::Vertex3dType vertexType() const { return AcDb::k3dSimpleVertex; }
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Stores the point and does nothing else, where setPosition can report an error status. Code
  // that uses it has to make sure that the vertex may be changed.
  void tvxSetPositionRaw(const AcGePoint3d& p) { m_position = p; }

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_position;
};

// Adds no data of its own. It marks the end of the vertices or attributes of a complex entity,
// which keeps its id in m_seqEnd.
class TVX_PLATFORM_API AcDbSequenceEnd : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbSequenceEnd);
  TVX_DB_OBJECT_COPY(AcDbSequenceEnd)
};

// An entity that owns sub-entities (vertices or attributes) closed by a SEQEND.
class TVX_PLATFORM_API TvxComplexEntity {
 public:
  // The order of the ids is the order along the polyline. The reference is to the live list, so
  // copy it before doing anything that may add or remove parts.
  const std::vector<AcDbObjectId>& tvxSubEntities() const { return m_subs; }
  AcDbObjectId tvxSeqEnd() const { return m_seqEnd; }
  // Replaces the list and the end marker together, so the two cannot come from different owners.
  // Just the ids change hands: the objects behind the previous ones are not touched. The list is
  // taken by value and moved, so a caller can pass a temporary without a second copy.
  void tvxSetSubEntitiesRaw(std::vector<AcDbObjectId> subs, AcDbObjectId seqEnd) {
    m_subs = std::move(subs);
    m_seqEnd = seqEnd;
  }

 protected:
  // Ids and not pointers, since the parts live in the database. Parts that are not yet there
  // cannot be listed here and wait in the m_pending of the derived class.
  std::vector<AcDbObjectId> m_subs;
  AcDbObjectId m_seqEnd;
};

// The polyline of separate vertex objects. Its vertices are in m_pending before it joins a
// database, and afterwards in the id list of TvxComplexEntity. The base TvxComplexEntity has no
// virtual destructor, so an object is to be deleted through its AcDbCurve side.
class TVX_PLATFORM_API AcDb2dPolyline : public AcDbCurve, public TvxComplexEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDb2dPolyline);
  TVX_DB_OBJECT_COPY(AcDb2dPolyline)
  AcDb2dPolyline() = default;
  // bulges may be null, which is the default, meaning that none are given. The pointer is to the
  // caller's array.
  AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                 bool closed = false, double defStartWidth = 0.0, double defEndWidth = 0.0,
                 const AcGeDoubleArray* bulges = nullptr);
  // The kind as the file stores it: group 70 flag 2 curve fit, flag 4 spline fit, whose group 75
  // (smooth surface type) is 5 quadratic or 6 cubic. Changing it leaves the vertices as they are.
  AcDb::Poly2dType polyType() const;
  Acad::ErrorStatus setPolyType(AcDb::Poly2dType t);
  // Bit 1 of the stored flags. The setters have to change their own bit and leave the others,
  // since the linetype setting (128) and the fit kind (2 and 4) share the same number: 129 is
  // closed with linetype generation on.
  bool isClosed() const override { return (m_pflags & 1) != 0; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  // Chooses between the two calls, so there is one place each for setting and clearing the bit.
  Acad::ErrorStatus setClosed(bool closed) { return closed ? makeClosed() : makeOpen(); }
  bool isLinetypeGenerationOn() const { return (m_pflags & 128) != 0; }
  Acad::ErrorStatus setLinetypeGenerationOn();
  Acad::ErrorStatus setLinetypeGenerationOff();
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double e);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double defaultStartWidth() const { return m_defStart; }
  double defaultEndWidth() const { return m_defEnd; }
  Acad::ErrorStatus setDefaultStartWidth(double w);
  Acad::ErrorStatus setDefaultEndWidth(double w);
  // Appends a vertex (the polyline must be open for write; in a database the vertex joins it).
  Acad::ErrorStatus appendVertex(AcDb2dVertex* vertex);
  // Also hands back the id of the new vertex, which the shorter overload does not report.
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDb2dVertex* vertex);
  AcDbObjectIterator* vertexIterator() const;
  // The vertex comes back through the pointer, opened in the mode asked for. Having been opened,
  // it has to be closed by the caller.
  Acad::ErrorStatus openVertex(AcDb2dVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                               bool openErased = false) const;
  // World position of a vertex (the polyline's system applied).
  AcGePoint3d vertexPosition(const AcDb2dVertex& vertex) const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  // Sorts the ids into those of parts that belong to this entity and those it merely points at.
  // The difference decides what goes along when the polyline is copied.
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  // After a copy the ids still name the source's objects. They are exchanged here through the map,
  // so an id field added to the class has to be handled both here and in tvxReferences.
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  // Hook for the time when the polyline has joined a database and the vertices in m_pending can
  // become database objects as well.
  void tvxAfterAppend() override { tvxAfterAppendImpl(); }
  void tvxAfterAppendImpl();
  // Vertices held before the polyline joined a database.
  std::vector<AcDb2dVertex*> m_pending;
  // Destructor, copy and assignment are written out because of the bare pointers in m_pending. A
  // memberwise copy would leave two polylines holding the same vertex objects.
  ~AcDb2dPolyline() override;
  AcDb2dPolyline(const AcDb2dPolyline& o);
  AcDb2dPolyline& operator=(const AcDb2dPolyline& o);

 private:
  friend struct TvxEntityFields;
  std::vector<const AcDb2dVertex*> vertices() const;
  bool setPolyTypeFlags(AcDb::Poly2dType t);
  int m_surfType = 0, m_pflags = 0;  // DXF 75 and 70
  double m_elevation = 0, m_defStart = 0, m_defEnd = 0, m_thickness = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// As AcDb2dPolyline, but with free 3D vertices: there is no elevation, normal, width or bulge. The
// vertices follow the same route from m_pending to the id list.
class TVX_PLATFORM_API AcDb3dPolyline : public AcDbCurve, public TvxComplexEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDb3dPolyline);
  TVX_DB_OBJECT_COPY(AcDb3dPolyline)
  AcDb3dPolyline() = default;
  AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);
  // Closed is bit 1 of m_pflags. Its starting value 8 has that bit clear, so a new polyline is
  // open.
  bool isClosed() const override { return (m_pflags & 1) != 0; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* vertex);
  AcDbObjectIterator* vertexIterator() const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;
  // Pieces are lines, one per segment.
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void tvxAfterAppend() override { tvxAfterAppendImpl(); }
  void tvxAfterAppendImpl();
  std::vector<AcDb3dPolylineVertex*> m_pending;
  ~AcDb3dPolyline() override;
  // Copying has to deal with the pointers in m_pending, for the same reason as in the 2D polyline.
  AcDb3dPolyline(const AcDb3dPolyline& o);
  AcDb3dPolyline& operator=(const AcDb3dPolyline& o);

 private:
  friend struct TvxEntityFields;
  std::vector<AcGePoint3d> points() const;
  int m_pflags = 8;
};

// Iterates the sub-entities of a polyline or block reference (vertices, attributes).
class TVX_PLATFORM_API AcDbObjectIterator {
 public:
  // Works on its own copy of the ids, so parts added to the owner later do not appear in a running
  // iteration. The call to skip moves to the first entry that is to be visited, so done() and
  // objectId() are right before any step.
  explicit AcDbObjectIterator(std::vector<AcDbObjectId> ids) : m_ids(std::move(ids)) { skip(); }
  // An empty list is done from the start. m_pos is unsigned, so one step back from 0 would wrap to
  // the largest size_t, which this test also reads as done.
  bool done() const { return m_pos >= m_ids.size(); }
  void step(bool backwards = false, bool skipErasedObjects = true);
  void start(bool atEnd = false);
  // Returns a null id at the end in place of reading beyond the list, so a caller may test the id
  // or done().
  AcDbObjectId objectId() const { return done() ? AcDbObjectId() : m_ids[m_pos]; }
  AcDbEntity* entity();  // the entity (not opened); null when done
  bool seek(AcDbObjectId id);

 private:
  void skip();
  std::vector<AcDbObjectId> m_ids;
  // A position in m_ids and not a count of visited entries: ids that were skipped are included in
  // it.
  size_t m_pos = 0;
};

// A line without ends in either direction, described by a point on it and a unit vector. The base
// point is any point of the line and does not bound it.
class TVX_PLATFORM_API AcDbXline : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbXline);
  TVX_DB_OBJECT_COPY(AcDbXline)
  AcGePoint3d basePoint() const { return m_base; }
  void setBasePoint(const AcGePoint3d& p);
  AcGeVector3d unitDir() const { return m_dir; }
  void setUnitDir(const AcGeVector3d& v);
  // A second point one unit along, because m_dir has length 1: from base (1, 2, 0) with the
  // default direction it is (2, 2, 0).
  AcGePoint3d secondPoint() const { return m_base + m_dir; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;

 protected:
  friend struct TvxEntityFields;
  AcGePoint3d m_base;
  AcGeVector3d m_dir{1, 0, 0};
};

// Has the same fields as AcDbXline, but the base point is a real end here: the ray runs from it in
// the direction of m_dir only. The two classes are siblings, so a cast to AcDbXline does not find
// a ray.
class TVX_PLATFORM_API AcDbRay : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbRay);
  TVX_DB_OBJECT_COPY(AcDbRay)
  AcGePoint3d basePoint() const { return m_base; }
  void setBasePoint(const AcGePoint3d& p);
  AcGeVector3d unitDir() const { return m_dir; }
  void setUnitDir(const AcGeVector3d& v);
  AcGePoint3d secondPoint() const { return m_base + m_dir; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_base;
  AcGeVector3d m_dir{1, 0, 0};
};

// A filled area with three or four corners. In the corner order of AutoCAD the outline runs 0, 1,
// 3, 2, so a unit square is given as (0,0), (1,0), (0,1), (1,1). Four points in plain ring order
// would give a bow tie.
class TVX_PLATFORM_API AcDbSolid : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbSolid);
  TVX_DB_OBJECT_COPY(AcDbSolid)
  AcDbSolid() = default;
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2);
  // Valid indices are 0 to 3, the size of m_pts. The result is reported by the status, and the
  // point comes through the reference.
  Acad::ErrorStatus getPointAt(Adesk::UInt16 idx, AcGePoint3d& pt) const;
  Acad::ErrorStatus setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pt);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_pts[4];
  double m_thickness = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// Fields, as far as the stand-in keeps them: a text or multi-line text whose contents hold a field
// code ("%<\...>%") has one field, named "TEXT", whose code is those contents. A code that names an
// object by its id ("%<\AcObjProp Object(N).TextString>%", N the id as an integer, asOldId) follows a
// copy that copies that object together with the text (deep clone, wblock, insert). Ids live only
// as long as the session: drawing files keep the code as text, and the N of a file names nothing.
class TVX_PLATFORM_API AcDbField {
 public:
  // The values are single bits, so several options can be joined with the or operator.
  enum FieldCodeFlag {
    kFieldCode = 0x1,
    kEvaluatedText = 0x2,
    kEvaluatedChildren = 0x4,
    kObjectReference = 0x8,
    kAddMarkers = 0x10,
    kEscapeBackslash = 0x20,
    kStripOptions = 0x40
  };
  // A null pointer is taken as an empty code, since a std::wstring must not be built from null.
  // The text is copied, so the caller's buffer may go afterwards.
  explicit AcDbField(const ACHAR* code) : m_code(code ? code : L"") {}
  // The code as stored whatever the options; a copy the caller frees with acutDelString.
  ACHAR* getFieldCode(FieldCodeFlag flags) const;
  // A field is handed out as the caller's own object: close deletes it.
  Acad::ErrorStatus close() {
    // The object ends itself here, so it has to come from new, and the pointer must not be used
    // again, not even to call close a second time.
    delete this;
    return Acad::eOk;
  }

 private:
  std::wstring m_code;
};

// One line of text, placed by two points. With left and baseline alignment the position holds the
// text, and with other alignments the alignment point does. The position then follows from it by
// way of adjustAlignment, so a change of text, height or mode can call for that step.
class TVX_PLATFORM_API AcDbText : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbText);
  TVX_DB_OBJECT_COPY(AcDbText)
  AcDbText() = default;
  AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
           double height = 0.0, double rotation = 0.0);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGePoint3d alignmentPoint() const { return m_alignment; }
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& p);
  // Both modes 0 means left and baseline. Ask this before deciding which of the two points to
  // edit.
  bool isDefaultAlignment() const { return m_hmode == 0 && m_vmode == 0; }
  ACHAR* textString() const;  // a copy the caller frees with acutDelString
  // Points into m_text without a copy, so it must not be freed, and it is valid until the text
  // changes or the entity goes.
  const ACHAR* textStringConst() const { return m_text.c_str(); }
  Acad::ErrorStatus setTextString(const ACHAR* text);
  double height() const { return m_height; }
  Acad::ErrorStatus setHeight(double h);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double r);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double a);
  double widthFactor() const { return m_widthFactor; }
  Acad::ErrorStatus setWidthFactor(double w);
  double thickness() const { return m_ext.thickness(); }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return m_ext.normal(); }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId id);
  // Bit 2 of m_generation, with bit 4 for the other direction. A value of 6 has both set, which
  // looks the same as a half turn.
  bool isMirroredInX() const { return (m_generation & 2) != 0; }
  Acad::ErrorStatus mirrorInX(bool mirror);
  bool isMirroredInY() const { return (m_generation & 4) != 0; }
  Acad::ErrorStatus mirrorInY(bool mirror);
  AcDb::TextHorzMode horizontalMode() const { return static_cast<AcDb::TextHorzMode>(m_hmode); }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode m);
  AcDb::TextVertMode verticalMode() const { return static_cast<AcDb::TextVertMode>(m_vmode); }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode m);
  // Recomputes the position from the alignment point (or the alignment point from the position for
  // left/baseline), with the text-metrics model.
  Acad::ErrorStatus adjustAlignment(const AcDbDatabase* pDb = nullptr);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Corners of the text box in world coordinates (lower left, lower right, upper right, upper left).
  void tvxBox(AcGePoint3d corners[4]) const;
  // The string holds a field code; its field "TEXT" (eOk and a new field, else eKeyNotFound).
  bool hasFields() const;
  Acad::ErrorStatus getField(const ACHAR* propName, AcDbField*& field, AcDb::OpenMode mode = AcDb::kForRead) const;
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  // Two sorts of ids are concerned: the text style in m_style and those written as numbers in a
  // field code inside m_text. The latter are plain characters, so a search of the id fields alone
  // would not find them.
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void subSetDatabaseDefaults(AcDbDatabase* pDb) override;

 protected:
  friend struct TvxEntityFields;
  AcGePoint3d m_position, m_alignment;
  std::wstring m_text;
  double m_height = 0, m_rotation = 0, m_oblique = 0, m_widthFactor = 1;
  TvxExtrusion m_ext;
  AcDbObjectId m_style;
  // The two modes are kept as plain integers and cast in the getters. Both 0 is the default
  // alignment.
  int m_generation = 0, m_hmode = 0, m_vmode = 0;
  bool m_flags11 = false;  // while reading: an alignment point was given
};

// The pattern of an attribute inside a block: the inherited text is its default value, the tag its
// name and the prompt the question to the user. References get an AcDbAttribute made from it.
class TVX_PLATFORM_API AcDbAttributeDefinition : public AcDbText {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbAttributeDefinition);
  TVX_DB_OBJECT_COPY(AcDbAttributeDefinition)
  AcDbAttributeDefinition() = default;
  AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                          const ACHAR* prompt, AcDbObjectId style = AcDbObjectId::kNull);
  ACHAR* tag() const;
  const ACHAR* tagConst() const { return m_tag.c_str(); }
  Acad::ErrorStatus setTag(const ACHAR* tag);
  ACHAR* prompt() const;
  const ACHAR* promptConst() const { return m_prompt.c_str(); }
  Acad::ErrorStatus setPrompt(const ACHAR* prompt);
  // The four properties are bits of m_aflags: 1 invisible, 2 constant, 4 verify, 8 preset. A value
  // of 5 is therefore invisible and to be verified.
  bool isInvisible() const { return (m_aflags & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool v);
  bool isConstant() const { return (m_aflags & 2) != 0; }
  Acad::ErrorStatus setConstant(bool v);
  bool isVerifiable() const { return (m_aflags & 4) != 0; }
  Acad::ErrorStatus setVerifiable(bool v);
  bool isPreset() const { return (m_aflags & 8) != 0; }
  Acad::ErrorStatus setPreset(bool v);
  // Kept as a field of its own and not as a further bit of m_aflags, so it has to be copied
  // separately.
  bool lockPositionInBlock() const { return m_lockPosition; }
  Acad::ErrorStatus setLockPositionInBlock(bool v);
  int fieldLength() const { return 0; }

 private:
  friend struct TvxEntityFields;
  std::wstring m_tag, m_prompt;
  int m_aflags = 0;
  bool m_lockPosition = false;
};

// A value attached to one block reference, which owns it through its list of sub-entities. It uses
// the flag bits of the definition but has no prompt, because that question is already answered.
class TVX_PLATFORM_API AcDbAttribute : public AcDbText {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbAttribute);
  TVX_DB_OBJECT_COPY(AcDbAttribute)
  AcDbAttribute() = default;
  AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                AcDbObjectId style = AcDbObjectId::kNull);
  ACHAR* tag() const;
  const ACHAR* tagConst() const { return m_tag.c_str(); }
  Acad::ErrorStatus setTag(const ACHAR* tag);
  bool isInvisible() const { return (m_aflags & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool v);
  // This and the two properties after it have no setter here: they come with the flags that
  // setAttributeFromBlock takes from the definition.
  bool isConstant() const { return (m_aflags & 2) != 0; }
  bool isVerifiable() const { return (m_aflags & 4) != 0; }
  bool isPreset() const { return (m_aflags & 8) != 0; }
  bool lockPositionInBlock() const { return m_lockPosition; }
  Acad::ErrorStatus setLockPositionInBlock(bool v);
  // Takes text, tag, flags, style and placement from the definition, placed by the block transform.
  Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* attdef,
                                          const AcGeMatrix3d& blkXform);
  Acad::ErrorStatus setAttributeFromBlock(const AcGeMatrix3d& blkXform);

 private:
  friend struct TvxEntityFields;
  std::wstring m_tag;
  int m_aflags = 0;
  bool m_lockPosition = false;
};

// Text in several lines with format codes inside the contents. Its direction is stored as a
// vector, and its place as one point with an attachment that says which part of the text box sits
// there.
class TVX_PLATFORM_API AcDbMText : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbMText);
  TVX_DB_OBJECT_COPY(AcDbMText)
  // Callers may hand in any number (a justification table's codes): the setter refuses those
  // outside 1..9, so every int is a value of this type.
  enum AttachmentPoint : int {
    // The numbers run through the box row by row: (a - 1) / 3 is the row from the top and (a - 1)
    // % 3 the column. 6 gives row 1 and column 2, the middle right.
    kTopLeft = 1,
    kTopCenter,
    kTopRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kBottomLeft,
    kBottomCenter,
    kBottomRight
  };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };
  AcGePoint3d location() const { return m_location; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& p);
  ACHAR* contents() const;  // a copy the caller frees with acutDelString
  const ACHAR* contentsConst() const { return m_contents.c_str(); }
  // Returns a length where the other setters return a status, so the result must not be compared
  // with Acad::eOk.
  int setContents(const ACHAR* text);  // the length set
  // Contents without format codes.
  ACHAR* text() const;
  double textHeight() const { return m_height; }
  Acad::ErrorStatus setTextHeight(double h);
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double w);
  // There is no field for the angle: m_direction holds it. With the Z axis as normal, the
  // direction (0, 1, 0) means π/2.
  double rotation() const;
  Acad::ErrorStatus setRotation(double r);
  AcGeVector3d direction() const { return m_direction; }
  Acad::ErrorStatus setDirection(const AcGeVector3d& d);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AttachmentPoint attachment() const { return static_cast<AttachmentPoint>(m_attachment); }
  // Values 1-9; anything else is refused.
  Acad::ErrorStatus setAttachment(AttachmentPoint a);
  FlowDirection flowDirection() const { return static_cast<FlowDirection>(m_flow); }
  Acad::ErrorStatus setFlowDirection(FlowDirection f);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId id);
  double lineSpacingFactor() const { return m_lineSpacing; }
  Acad::ErrorStatus setLineSpacingFactor(double f);
  AcDb::LineSpacingStyle lineSpacingStyle() const { return static_cast<AcDb::LineSpacingStyle>(m_lineSpacingStyle); }
  Acad::ErrorStatus setLineSpacingStyle(AcDb::LineSpacingStyle s);
  // The width of the laid-out text, as opposed to width(), which is the limit set for wrapping.
  // The two can differ in either direction, for instance with one long word.
  double actualWidth() const;
  double actualHeight() const;
  // Upper left, upper right, lower left, lower right.
  Acad::ErrorStatus getBoundingPoints(AcGePoint3dArray& points) const;
  bool hasFields() const;
  Acad::ErrorStatus getField(const ACHAR* propName, AcDbField*& field, AcDb::OpenMode mode = AcDb::kForRead) const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Pieces are TEXT entities, one per line, without ids.
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void subSetDatabaseDefaults(AcDbDatabase* pDb) override;

 private:
  friend struct TvxEntityFields;
  AcGePoint3d m_location;
  std::wstring m_contents;
  // In an MTEXT a width of 0 means that lines are not wrapped, so only the breaks in the contents
  // start a new line.
  double m_height = 2.5, m_width = 0, m_lineSpacing = 1;
  AcGeVector3d m_direction{1, 0, 0}, m_normal = AcGeVector3d::kZAxis;
  int m_attachment = 1, m_flow = 1, m_lineSpacingStyle = 1;
  AcDbObjectId m_style;
  bool m_readingChunks = false;  // while reading: 3 groups being joined
};

// Places a block in the drawing by its id, with a position, scale, rotation and normal of its own.
// The geometry stays in the block, so an edit there shows in all its references. Attributes are
// held like the vertices of a polyline: pending first, then by id.
class TVX_PLATFORM_API AcDbBlockReference : public AcDbEntity, public TvxComplexEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbBlockReference);
  TVX_DB_OBJECT_COPY(AcDbBlockReference)
  AcDbBlockReference() = default;
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec);
  ~AcDbBlockReference() override;
  // Written out because m_pending holds bare pointers. Copying them memberwise would give two
  // references the same attribute objects.
  AcDbBlockReference(const AcDbBlockReference& o);
  AcDbBlockReference& operator=(const AcDbBlockReference& o);
  AcDbObjectId blockTableRecord() const { return m_block; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGeScale3d scaleFactors() const { return m_scale; }
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& s);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double r);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  // Block coordinates to world: the block's origin moved to the position, scaled, rotated, in the
  // plane of the normal.
  AcGeMatrix3d blockTransform() const;
  // The matrix has to be split into position, scale, rotation and normal, since there is no field
  // for a matrix. Three perpendicular axes fit into these, while a sheared matrix cannot be held
  // exactly.
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& m);
  // For this entity the compound transform is the block transform itself, and the call does not
  // fail.
  Acad::ErrorStatus getCompoundObjectTransform(AcGeMatrix3d& xMat) const {
    xMat = blockTransform();
    return Acad::eOk;
  }
  Acad::ErrorStatus appendAttribute(AcDbAttribute* attr);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attr);
  Acad::ErrorStatus openAttribute(AcDbAttribute*& attr, AcDbObjectId id, AcDb::OpenMode mode,
                                  bool openErased = false);
  AcDbObjectIterator* attributeIterator() const;
  // The same id as blockTableRecord(): no second definition behind the inserted one is stored.
  AcDbObjectId dynamicBlockTableRecord() const { return m_block; }
  bool treatAsAcDbBlockRefForExplode() const { return true; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // The block's entities transformed (nested references stay references); attributes that are not
  // constant become texts.
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  // Explodes into the owner block; each new entity is appended (objectAppended fires).
  Acad::ErrorStatus explodeToOwnerSpace() const;
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void tvxAfterAppend() override { tvxAfterAppendImpl(); }
  void tvxAfterAppendImpl();
  // Attributes appended before the reference has a database. They have no ids yet, so attribute
  // lists built from ids cannot contain them.
  std::vector<AcDbAttribute*> m_pending;

  // Tells the database's index of references by block that this reference inserts its block.
  void tvxNoteBlock() const;

 protected:
  friend struct TvxEntityFields;
  AcDbObjectId m_block;
  AcGePoint3d m_position;
  AcGeScale3d m_scale;
  // Scale is applied before rotation. With the block origin at 0, scale 2, rotation π/2 and
  // position (10, 0, 0), the block point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (10, 2,
  // 0). In the other order an uneven scale would act on the wrong axes.
  double m_rotation = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// One reference that stands for a rectangular grid of copies. Everything but the grid comes from
// AcDbBlockReference, including the position, which is that of the first copy.
class TVX_PLATFORM_API AcDbMInsertBlock : public AcDbBlockReference {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbMInsertBlock);
  TVX_DB_OBJECT_COPY(AcDbMInsertBlock)
  Adesk::UInt16 columns() const { return m_columns; }
  Adesk::UInt16 rows() const { return m_rows; }
  // The step from one copy to the next, not the gap between them: 3 columns with spacing 10 stand
  // at offsets 0, 10 and 20. The offsets run along the axes of the turned reference.
  double columnSpacing() const { return m_colSpacing; }
  double rowSpacing() const { return m_rowSpacing; }
  Acad::ErrorStatus setColumns(Adesk::UInt16 n);
  Acad::ErrorStatus setRows(Adesk::UInt16 n);
  Acad::ErrorStatus setColumnSpacing(double d);
  Acad::ErrorStatus setRowSpacing(double d);

 private:
  friend struct TvxEntityFields;
  // One by one is a plain single insertion. The number of copies is the product, so 3 columns and
  // 2 rows make 6.
  Adesk::UInt16 m_columns = 1, m_rows = 1;
  double m_colSpacing = 0, m_rowSpacing = 0;
};

// Fills an area bounded by loops, which are stored flat in the plane of the normal at one
// elevation. The pattern is described by name, angle and scale, and the loops decide where it is
// drawn.
class TVX_PLATFORM_API AcDbHatch : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbHatch);
  TVX_DB_OBJECT_COPY(AcDbHatch)
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  // Says how nested loops are treated: filled alternately from the outside in, filled in the
  // outermost area only, or filled with the inner loops ignored.
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  // Bits and not a plain list, so one loop can have several: 17 is external and outermost (1 +
  // 0x10). Test with the and operator and not with ==.
  enum HatchLoopType {
    kDefault = 0,
    kExternal = 1,
    kPolyline = 2,
    kDerived = 4,
    kTextbox = 8,
    kOutermost = 0x10
  };
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
  bool isSolidFill() const { return m_solid; }
  HatchPatternType patternType() const { return static_cast<HatchPatternType>(m_patternType); }
  const ACHAR* patternName() const { return m_patternName.c_str(); }
  // SOLID makes a solid fill.
  Acad::ErrorStatus setPattern(HatchPatternType patType, const ACHAR* patName);
  double patternAngle() const { return m_angle; }
  Acad::ErrorStatus setPatternAngle(double a);
  double patternScale() const { return m_scale; }
  Acad::ErrorStatus setPatternScale(double s);
  // The distance between the lines of a user-defined pattern. Named patterns carry their own line
  // distances and use the scale instead.
  double patternSpace() const { return m_space; }
  Acad::ErrorStatus setPatternSpace(double s);
  bool patternDouble() const { return m_double; }
  Acad::ErrorStatus setPatternDouble(bool d);
  HatchStyle hatchStyle() const { return static_cast<HatchStyle>(m_style); }
  Acad::ErrorStatus setHatchStyle(HatchStyle s);
  bool associative() const { return m_associative; }
  Acad::ErrorStatus setAssociative(bool a);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double e);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AcGePoint2d originPoint() const { return m_origin; }
  Acad::ErrorStatus setOriginPoint(const AcGePoint2d& p);
  int numLoops() const { return static_cast<int>(m_loops.size()); }
  Adesk::Int32 loopTypeAt(int index) const;
  // A loop of line segments and arcs given as a polyline (vertices with bulges).
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                               const AcGeDoubleArray& bulges);
  Acad::ErrorStatus getLoopAt(int index, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                              AcGeDoubleArray& bulges) const;
  // The loops after the removed one move up by one index, so several removals should go from the
  // highest index down.
  Acad::ErrorStatus removeLoopAt(int index);
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false) { return Acad::eOk; }
  double getArea(double& area) const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Pieces are the boundary loops (polylines) of the hatch.
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;

  // Edge loops are kept as polylines (line and arc edges); ellipse and spline edges as sampled
  // points.
  struct Loop {
    // The default 1 is kExternal.
    int type = 1;
    std::vector<AcGePoint2d> vertices;
    // Parallel to the vertices: entry i shapes the segment that starts at vertex i. The two lists
    // have to grow and shrink together.
    std::vector<double> bulges;
    // A closed loop returns to vertex 0 by this flag, without a repeated end point.
    bool closed = true;
    // The objects the boundary was taken from, by id. An associative hatch needs them to know
    // which changes concern it.
    std::vector<AcDbObjectId> sources;
    bool operator==(const Loop& o) const;
  };

  // Empties all loops as soon as a boundary path (group 92) is among the incoming groups. A change
  // of pattern or angle alone contains no such group and keeps the boundary.
  void tvxClearListsFor(const TvxDxfItems& items) override {
    for (const auto& it : items)
      if (it.code == 92) m_loops.clear();
  }

 private:
  friend struct TvxEntityFields;
  bool m_solid = false, m_associative = false, m_double = false;
  // With the name below, a new hatch is a predefined pattern in normal style, and not solid.
  int m_patternType = 1, m_style = 0;
  std::wstring m_patternName = L"ANSI31";
  double m_angle = 0, m_scale = 1, m_space = 1, m_elevation = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGePoint2d m_origin;
  std::vector<Loop> m_loops;
  bool m_readingEdges = false;
};

// Dimension-variable overrides of one entity, kept as the "ACAD" application's "DSTYLE" list
// ({1000 "DSTYLE", 1002 "{", 1070 code, value..., 1002 "}"}), as the host stores them.
TVX_PLATFORM_API bool tvxGetDimOverride(const AcDbObject* obj, int dimvarIndex, TvxDxfItem& value);
// Stores the value in that list on the entity, so the dimension style and the entities that share
// it are not affected. It takes the same variable index as tvxGetDimOverride.
TVX_PLATFORM_API Acad::ErrorStatus tvxSetDimOverride(AcDbObject* obj, int dimvarIndex,
                                                     const TvxDxfItem& value);

// A path of world points with an optional arrow at its first vertex and an optional annotation at
// its end. The annotation is a separate entity known here by id. Settings come from a dimension
// style, over which the entity can lay values of its own.
class TVX_PLATFORM_API AcDbLeader : public AcDbCurve {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbLeader);
  TVX_DB_OBJECT_COPY(AcDbLeader)
  enum AnnoType { kMText = 0, kFcf = 1, kBlockRef = 2, kNoAnno = 3 };
  int numVertices() const { return static_cast<int>(m_verts.size()); }
  // Adds at the end of the path. The success is a bool here and not an Acad status, so true means
  // success, whereas Acad::eOk is 0.
  bool appendVertex(const AcGePoint3d& p);
  void removeLastVertex();
  AcGePoint3d firstVertex() const;
  AcGePoint3d lastVertex() const;
  AcGePoint3d vertexAt(int i) const;
  bool setVertexAt(int i, const AcGePoint3d& p);
  bool hasArrowHead() const { return m_arrow; }
  void enableArrowHead();
  void disableArrowHead();
  bool hasHookLine() const { return m_hook; }
  // The path type decides between a curve and straight segments over the same vertices, so
  // switching between the two loses no points.
  bool isSplined() const { return m_pathType == 1; }
  void setToSplineLeader();
  void setToStraightLeader();
  AcGeVector3d normal() const { return m_normal; }
  AcDbObjectId dimensionStyle() const { return m_dimstyle; }
  void setDimensionStyle(const AcDbHardPointerId& id);
  Acad::ErrorStatus setDimstyleData(AcDbObjectId newDataId);
  // Takes the settings from a record, while the other overload takes an id. The record is passed
  // as const, so it is read and not changed.
  Acad::ErrorStatus setDimstyleData(const AcDbDimStyleTableRecord* rec);
  AcDbObjectId annotationObjId() const { return m_annotation; }
  Acad::ErrorStatus attachAnnotation(const AcDbObjectId& annoId);
  Acad::ErrorStatus detachAnnotation();
  AcGeVector3d annotationOffset() const { return m_annoOffset; }
  Acad::ErrorStatus setAnnotationOffset(const AcGeVector3d& offset);
  // Read from its own field and not from the annotation object, so attaching and detaching have to
  // keep it in step with m_annotation.
  AnnoType annoType() const { return static_cast<AnnoType>(m_annoType); }
  double annoHeight() const { return m_annoHeight; }
  double annoWidth() const { return m_annoWidth; }
  // Keeps the annotation id and offset as stored (the stand-in does not recompute the path).
  Acad::ErrorStatus evaluateLeader();
  // Per-entity overrides (0 when not overridden: the style's value).
#define TVX_LEADER_OVR(get, set, T) \
  T get() const;                    \
  Acad::ErrorStatus set(T v);
  // Declares a pair: the macro turns the line for dimasz into double dimasz() const and
  // Acad::ErrorStatus setDimasz(double v). It is undefined after the list so that the name does
  // not leak to files that include this one.
  TVX_LEADER_OVR(dimclrd, setDimclrd, AcCmColor)
  TVX_LEADER_OVR(dimscale, setDimscale, double)
  TVX_LEADER_OVR(dimasz, setDimasz, double)
  TVX_LEADER_OVR(dimsah, setDimsah, bool)
  TVX_LEADER_OVR(dimlwd, setDimlwd, AcDb::LineWeight)
  TVX_LEADER_OVR(dimgap, setDimgap, double)
  TVX_LEADER_OVR(dimtxt, setDimtxt, double)
  TVX_LEADER_OVR(dimtad, setDimtad, int)
  TVX_LEADER_OVR(dimtxsty, setDimtxsty, AcDbObjectId)
  TVX_LEADER_OVR(dimldrblk, setDimldrblk, AcDbObjectId)
#undef TVX_LEADER_OVR
  Acad::ErrorStatus setDimldrblk(const ACHAR* name);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  bool tvxCurve(tvxge::Curve& c) const override;
  // Pieces: one line per segment and an arrow-block reference at the first vertex.
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void subSetDatabaseDefaults(AcDbDatabase* pDb) override;
  void tvxResolveNames(AcDbDatabase* db) override;  // no style yet: DIMSTYLE

  // Empties the path if a vertex is among the incoming groups. Otherwise a second read of the same
  // leader would double its points.
  void tvxClearListsFor(const TvxDxfItems& items) override {
    for (const auto& it : items)
      if (it.code == 10) m_verts.clear();
  }

 private:
  friend struct TvxEntityFields;
  double effectiveReal(int index) const;
  std::vector<AcGePoint3d> m_verts;
  bool m_arrow = true, m_hook = false;
  // The default annotation type 3 is kNoAnno and the path type is straight, which matches the null
  // annotation id of a new leader.
  int m_pathType = 0, m_annoType = 3, m_hookDir = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis, m_horizDir{1, 0, 0}, m_annoOffset;
  AcDbObjectId m_dimstyle, m_annotation;
  double m_annoHeight = 0, m_annoWidth = 0;
};

// A frame with tolerance symbols, kept as one coded string with a location and an orientation. Its
// size is not stored but worked out from the text metrics. Its corner list starts at the lower
// left and goes round, while that of AcDbMText starts at the upper left and goes by rows.
class TVX_PLATFORM_API AcDbFcf : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbFcf);
  TVX_DB_OBJECT_COPY(AcDbFcf)
  AcDbFcf() = default;
  AcDbFcf(const ACHAR* text, const AcGePoint3d& location, const AcGeVector3d& normal,
          const AcGeVector3d& direction);
  void setText(const ACHAR* text);
  ACHAR* text(int lineNo = -1) const;
  // The stored string without a copy: it belongs to the entity and is valid until the next
  // setText.
  const ACHAR* tvxText() const { return m_text.c_str(); }
  void setLocation(const AcGePoint3d& p);
  AcGePoint3d location() const { return m_location; }
  // Sets normal and direction in one call because they depend on each other: the direction has to
  // lie in the plane of the normal. Setting them one after the other would pass through a state
  // that breaks this.
  void setOrientation(const AcGeVector3d& normal, const AcGeVector3d& direction);
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d direction() const { return m_direction; }
  AcDbObjectId dimensionStyle() const { return m_dimstyle; }
  void setDimensionStyle(AcDbObjectId id);
  Acad::ErrorStatus setDimstyleData(AcDbObjectId newDataId);
  AcCmColor dimclrd() const;
  AcCmColor dimclrt() const;
  double dimtxt() const;
  double dimscale() const;
  double dimgap() const;
  AcDbObjectId dimtxsty() const;
  void setDimclrd(const AcCmColor& c);
  void setDimclrt(const AcCmColor& c);
  void setDimtxt(double v);
  void setDimscale(double v);
  void setDimgap(double v);
  void setDimtxsty(AcDbObjectId id);
  // The frame's corners (lower left, lower right, upper right, upper left) from the text metrics.
  void getBoundingPoints(AcGePoint3dArray& pts) const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void subSetDatabaseDefaults(AcDbDatabase* pDb) override;
  void tvxResolveNames(AcDbDatabase* db) override;  // no style yet: DIMSTYLE

 private:
  friend struct TvxEntityFields;
  double effective(int index) const;
  std::wstring m_text;
  AcGePoint3d m_location;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis, m_direction{1, 0, 0};
  AcDbObjectId m_dimstyle;
};

// A table: rows and columns of cells holding multi-line texts, placed at its position (its upper
// left corner) along its direction, rows downward (flow top to bottom).
class TVX_PLATFORM_API AcDbTable : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbTable);
  TVX_DB_OBJECT_COPY(AcDbTable)
  AcDbObjectId tableStyle() const { return m_style; }
  Acad::ErrorStatus setTableStyle(AcDbObjectId id);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGeVector3d direction() const { return m_direction; }
  Acad::ErrorStatus setDirection(const AcGeVector3d& d);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AcDb::FlowDirection flowDirection() const { return static_cast<AcDb::FlowDirection>(m_flow); }
  Acad::ErrorStatus setFlowDirection(AcDb::FlowDirection f);
  double horzCellMargin() const { return m_hMargin; }
  Acad::ErrorStatus setHorzCellMargin(double m);
  double vertCellMargin() const { return m_vMargin; }
  Acad::ErrorStatus setVertCellMargin(double m);
  // The number of rows is the length of the height list, with no separate counter. Code that adds
  // a row must therefore bring m_rowHeights, m_minRowHeights and m_cells along.
  Adesk::UInt32 numRows() const { return static_cast<Adesk::UInt32>(m_rowHeights.size()); }
  Adesk::UInt32 numColumns() const { return static_cast<Adesk::UInt32>(m_colWidths.size()); }
  Acad::ErrorStatus setNumRows(int n);
  // The cells are stored row by row, so another number of columns changes the place of the cells
  // from the second row on. Resizing m_cells alone would mix up the rows.
  Acad::ErrorStatus setNumColumns(int n);
  Acad::ErrorStatus insertRows(int row, double height, int n = 1);
  Acad::ErrorStatus deleteRows(int row, int n = 1);
  double rowHeight(int row) const;
  // Mind the overloads: setRowHeight(3) converts the 3 to a height and applies it to the whole
  // table. To address row 3, pass two arguments.
  Acad::ErrorStatus setRowHeight(double h);  // every row
  Acad::ErrorStatus setRowHeight(int row, double h);
  double columnWidth(int col) const;
  Acad::ErrorStatus setColumnWidth(double w);  // every column
  Acad::ErrorStatus setColumnWidth(int col, double w);
  // Sums of the row heights and the column widths.
  double height() const;
  double width() const;
  // Cells: text (MText codes allowed), cell style ("_TITLE", "_HEADER", "_DATA"), alignment 1-9,
  // text style, text height, colour.
  ACHAR* textString(int row, int col) const;  // a copy the caller frees with acutDelString
  // Gives the text without a copy. Do not free it or keep it across a change to the cell or to the
  // number of cells.
  const ACHAR* tvxTextString(int row, int col) const;
  Acad::ErrorStatus setTextString(int row, int col, const ACHAR* text);
  const ACHAR* cellStyle(int row, int col) const;
  Acad::ErrorStatus setCellStyle(int row, int col, const ACHAR* name);
  AcDb::CellAlignment alignment(int row, int col) const;
  Acad::ErrorStatus setAlignment(int row, int col, AcDb::CellAlignment a);
  AcDbObjectId textStyle(int row, int col) const;
  Acad::ErrorStatus setTextStyle(int row, int col, AcDbObjectId id);
  double textHeight(int row, int col) const;
  Acad::ErrorStatus setTextHeight(int row, int col, double h);
  AcCmColor contentColor(int row, int col) const;
  Acad::ErrorStatus setContentColor(int row, int col, const AcCmColor& c);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Pieces: the grid lines and one MText per non-empty cell.
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  // The ids to exchange are not just the table's style and block but also the text style inside
  // the cells.
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void subSetDatabaseDefaults(AcDbDatabase* pDb) override;
  void tvxClearListsFor(const TvxDxfItems& items) override;
  // The anonymous "*T" block other readers draw the table by (its grid lines and cell texts,
  // relative to the position); null while the table is in no layout's block.
  AcDbObjectId tvxBlockId() const { return m_block; }
  // Lays the block out again from the table (made on first use); tables in ordinary blocks (the
  // block a command places tables with) get none.
  Acad::ErrorStatus tvxRecomputeBlock();
  void tvxAfterAppend() override;
  void tvxAfterRead() override;
  // The block is a drawn copy of the table and falls behind when the table changes. Before the
  // close of a modified table is the last moment at which it can be laid out again while the table
  // is still open.
  void tvxBeforeModifiedClose() override;

  // A cell holds its values itself, with the style name beside them. A null textStyle id means
  // that no text style is named here.
  struct Cell {
    std::wstring text, style = L"_DATA";
    int alignment = AcDb::kTopLeft;
    AcDbObjectId textStyle;
    double height = 0.18;
    AcCmColor color;
    // Compares all members, the doubles exactly, so a member added to the struct is included
    // without further work.
    bool operator==(const Cell&) const = default;
  };

 private:
  friend struct TvxEntityFields;
  // Finds the cell by row * numColumns() + col, the layout of m_cells: with 4 columns, row 2 and
  // column 1 is entry 9. The pointer leads into the vector, so do not keep it across a change in
  // the number of cells.
  Cell* cell(int row, int col);
  const Cell* cell(int row, int col) const;
  AcDbObjectId m_style, m_block;
  AcGePoint3d m_position;
  AcGeVector3d m_direction{1, 0, 0}, m_normal = AcGeVector3d::kZAxis;
  int m_flow = 0;
  double m_hMargin = 0.06, m_vMargin = 0.06;
  // The heights as drawn, which a wrapped text may have enlarged. A height asked for by the user
  // belongs in m_minRowHeights, or the row could not shrink back to it.
  std::vector<double> m_rowHeights, m_colWidths;
  // Each row's own height as set: the row grows past it to hold a wrapped text and comes back to it
  // when the text no longer needs more (m_rowHeights holds the heights as drawn).
  std::vector<double> m_minRowHeights;
  std::vector<Cell> m_cells;  // row-major
};

using AcDbVoidPtrArray = AcArray<void*>;

// A planar region: outer loops and holes, each a closed polyline (arcs kept as bulges; ellipses
// and splines taken as fine polylines). The host's modeler is not reproduced.
class TVX_PLATFORM_API AcDbRegion : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbRegion);
  TVX_DB_OBJECT_COPY(AcDbRegion)
  // One region per closed curve of the list (AcDbCurve pointers); new regions the caller owns.
  static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions);
  // Holes count against the outer loop: a 10 by 10 square with a 2 by 2 hole has the area 100 - 4
  // = 96.
  Acad::ErrorStatus getArea(double& area) const;
  Acad::ErrorStatus getPerimeter(double& perimeter) const;
  // Area properties in the plane given by origin and axes: centroid and extents in those axes.
  Acad::ErrorStatus getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                const AcGeVector3d& yAxis, double& perimeter, double& area,
                                AcGePoint2d& centroid, double momInertia[2], double& prodInertia,
                                double prinMoments[2], AcGeVector2d prinAxes[2], double radiiGyration[2],
                                AcGePoint2d& extentsLow, AcGePoint2d& extentsHigh) const;
  AcGeVector3d normal() const { return m_normal; }
  // No loops means no area, so the measuring calls have nothing to work on.
  bool isNull() const { return m_loops.empty(); }
  int tvxNumLoops() const { return static_cast<int>(m_loops.size()); }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Pieces: one polyline per loop.
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  void tvxClearListsFor(const TvxDxfItems& items) override;
  // The modeler body: its text form (lines before the file's character transform) and its binary
  // form. A body read that this platform does not understand is kept and written back as it was.
  std::vector<std::string> tvxModelerText() const;
  std::string tvxModelerBinary() const;
  // Accepts the body as raw bytes. A std::string serves as the container because it keeps zero
  // bytes and its own length, so do not pass the data through a C string.
  void tvxSetModelerBinary(const std::string& bytes);
  // After reading: the body's groups become loops.
  void tvxTakeBodyIn();

  // Unlike the loops of a hatch, these have 3D points in world coordinates, so moving the region
  // means moving each vertex, and the normal has to be turned along with them.
  struct Loop {
    std::vector<AcGePoint3d> vertices;  // world coordinates
    // One entry per vertex, for the segment that starts there. The sign is a sense of rotation and
    // needs m_normal as its axis: turning the normal round without changing the signs would bend
    // the arcs the other way.
    std::vector<double> bulges;
    bool operator==(const Loop&) const = default;
  };

 private:
  friend struct TvxEntityFields;
  // Gives one loop as a list of points, for steps that work on points and cannot take a bulge.
  std::vector<AcGePoint3d> samples(const Loop& l) const;
  std::vector<Loop> m_loops;  // the first is the outer loop; the others are holes
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  // Holds the groups between their reading and tvxTakeBodyIn. Until that call the region still has
  // no loops from the file, so isNull() and the measures mean nothing yet.
  std::vector<std::wstring> m_bodyIn;      // while reading: the body's groups 1 and 3, as in the file
  std::vector<std::string> m_foreignText;  // a body not understood, kept as read
  // The binary counterpart of m_foreignText. A region that has such a body cannot describe it by
  // its loops, so these bytes must not be dropped on a copy or a save.
  std::string m_foreignBinary;
};
