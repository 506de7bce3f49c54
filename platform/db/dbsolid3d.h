// A 3D solid for mass properties: the sum of signed pieces, each a planar region extruded along its
// normal or revolved about an axis in its plane, moved by its own transform. The host's modeler is
// not reproduced: a union adds the other solid's pieces and a subtraction adds them with the sign
// turned, so the properties are exact for disjoint pieces and for holes lying inside the material
// they are taken from (overlaps count twice).
//
// In files the solid is a 3DSOLID with an empty modeler body (subclass AcDbModelerGeometry, version
// 1, no data; then AcDb3dSolid): other readers open the drawing and see an empty solid; the pieces
// themselves are not stored. 3DSOLID entities read from files are kept as read (their modeler data
// written back unchanged), never made into this class.
#pragma once

#include <vector>

#include "db/dbents.h"

namespace AcDb {
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
}

class TVX_PLATFORM_API AcDb3dSolid : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDb3dSolid);
  TVX_DB_OBJECT_COPY(AcDb3dSolid)

  // Replaces the solid by the region swept along its normal by height (negative: the other way).
  // Only a taper angle of 0 is modelled (eNotImplementedYet otherwise); a null region or a zero
  // height is eInvalidInput.
  Acad::ErrorStatus extrude(const AcDbRegion* region, double height, double taperAngle = 0.0);
  // Replaces the solid by the region turned about the axis by the angle (radians, right-handed about
  // axisDir; |angle| up to 2 pi). The axis must lie in the region's plane and must not cross the
  // region (touching is allowed): eInvalidInput otherwise, as for a zero direction or angle.
  Acad::ErrorStatus revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint, const AcGeVector3d& axisDir,
                            double angleOfRevolution);
  // Unite or subtract: the other solid's pieces join this one and the other becomes empty.
  // Subtracting from an empty solid leaves it empty; an intersection is eNotImplementedYet.
  Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid);

  // Volume, centroid, moments of inertia about the world axes (x: the integral of y² + z², ...),
  // products of inertia as the integrals of xy, xz and yz in that order, principal moments about the
  // centroid (ascending) with their axes, radii of gyration about the world axes, extents; all for
  // unit density. An empty solid or one of no volume gives eDegenerateGeometry.
  Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3], double prodInertia[3],
                                double prinMoments[3], AcGeVector3d prinAxes[3], double radiiGyration[3],
                                AcDbExtents& extents) const;
  bool isNull() const { return m_pieces.empty(); }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  struct Loop {
    std::vector<AcGePoint3d> vertices;  // before the piece's transform
    std::vector<double> bulges;         // counter-clockwise about the piece's normal when positive
    bool operator==(const Loop&) const = default;
  };
  struct Piece {
    double sign = 1.0;  // 1 material, -1 taken away
    bool revolved = false;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::vector<Loop> loops;  // the first is the outline, the others its holes
    double height = 0.0;      // extrusion
    AcGePoint3d axisPoint;    // revolution
    AcGeVector3d axisDir;     // unit, turned so that the angle is positive
    double angle = 0.0;
    AcGeMatrix3d xform;
    bool operator==(const Piece&) const = default;
  };

 private:
  Acad::ErrorStatus takeRegion(const AcDbRegion* region, Piece& piece);
  std::vector<Piece> m_pieces;
};
