// The construction data of the fiberless ELLIPSE: the user's input gathered step by step, the rule
// that applies (first axis and second-axis length, first axis and rotation, isometric circle), and
// the ellipse built from it, held until it is appended to the drawing. Points are given in the
// UCS and kept in the WCS.
#pragma once

#include "host.h"

class CEllipseDt {
 public:
  CEllipseDt() = default;
  ~CEllipseDt();
  CEllipseDt(const CEllipseDt&) = delete;
  CEllipseDt& operator=(const CEllipseDt&) = delete;

  void Reset();
  void SetCenter(const AcGePoint3d& ucs);
  void SetAxisStart(const AcGePoint3d& ucs);
  // False (nothing kept) for a point within 1e-6 of the axis start; the centre becomes the midpoint.
  bool SetAxisEnd(const AcGePoint3d& ucs);
  // The point and its mirror image through the centre are the first axis; false when too short.
  bool SetAxisEndFromCenter(const AcGePoint3d& ucs);
  void SetOtherAxisDistance(double distance);
  // Folded into [0, pi/2].
  void SetRotation(double angle);
  void SetIsoDiameter(double diameter);
  void SetStartAngle(double angle) { m_dStartAngle = angle; }
  void SetEndAngle(double angle) { m_dEndAngle = angle; }
  // Ignored while no ellipse is built.
  void SetStartParam(double param);
  void SetEndParam(double param);
  void SetIncludedAngle(double angle);

  bool MakeEllipse();
  bool ApplyArcAngles();
  bool AppendEllipse(AcDbObjectId* id = nullptr);
  void DeleteEllipse();

  AcGePoint3d GetCenter() const { return m_ptCenter; }
  double GetAxisLength() const;
  double GetFirstAxisAngle() const;
  double GetMajorDiameter() const;
  double GetMinorDiameter() const;
  double GetAxisAngle() const;
  AcGeVector3d GetMajorAxis() const;
  double GetStartAngle() const { return m_dStartAngle; }
  double ParamAtAngle(double angle) const;
  int Rule() const { return m_nRule; }
  double Rotation() const { return m_dRotation; }
  const AcDbEllipse* Ellipse() const { return m_pEllipse; }

  // The rotation folding on its own: the absolute value of the angle brought into [-pi/2, pi/2].
  static double FoldRotation(double angle);
  // Rule 3's major-axis direction for a SNAPISOPAIR value and the UCS x axis's x component.
  static double IsoAxisAngle(int isoPair, double ucsXdirX);

 private:
  AcGePoint3d m_ptCenter, m_ptAxisStart, m_ptAxisEnd;
  double m_dOtherAxis = 0;
  double m_dRotation = 0;
  double m_dIsoDiameter = 0;
  double m_dStartAngle = 0, m_dEndAngle = 0;
  int m_nRule = 0;
  AcDbEllipse* m_pEllipse = nullptr;
};

// The straight segment under a pick (WCS): a line, or the straight segment of a lightweight
// polyline nearest the point; false with a message for an arc segment or another object.
bool Tvx_GetLineSegmentAtPick(AcDbObjectId id, const AcGePoint3d& pickWcs, AcGePoint3d& start, AcGePoint3d& end);
// The ellipse touching the parallelogram V1, V2, V4, V3 (V4 = V2 + V3 - V1) at the midpoints of its
// sides, drawn by the host's ELLIPSE from UCS points; false (nothing drawn) when the three points
// are collinear.
bool Tvx_EllipseInParallelogram(const AcGePoint3d& v1, const AcGePoint3d& v2, const AcGePoint3d& v3);
// Its geometry alone: the centre and the ends of the two axes (UCS, z 0).
bool Tvx_ParallelogramEllipseAxes(const AcGePoint3d& v1, const AcGePoint3d& v2, const AcGePoint3d& v3,
                                  AcGePoint3d& centre, AcGePoint3d& axis1, AcGePoint3d& axis2);
