// The target of a datum or tolerance symbol: the feature the leader's arrow points at (a line, an
// arc, a circle, a polyline segment, a leader's last segment, an extension line or the dimension
// line of a radius or diameter dimension), its key points, how far an extension line stays off the
// feature and runs past the arrow, and the object scale of what is annotated.
#pragma once

#include "host.h"

class CBaseSel {
 public:
  enum Kind {
    kNone = -1,
    kPoint = 0,
    kStraight = 1,
    kArc = 2,
    kCircle = 3,
    kDiametric = 4,
    kRadial = 5,
    kLeaderEnd = 6,
  };

  CBaseSel();
  virtual ~CBaseSel() = default;
  CBaseSel(const CBaseSel&) = delete;
  CBaseSel& operator=(const CBaseSel&) = delete;

  // Records the pick (entity or null, WCS point) and analyses it; an object the analysis refuses
  // becomes a point target with the object scale of what lies at the point. False only when the
  // object found at the point gives no id.
  virtual bool SelectTarget(AcDbObjectId entity, const AcGePoint3d& point);

  bool AnalyseTarget();
  bool AnalyseDimension(AcDbObjectId dimension, const AcGeMatrix3d& containers, bool nested);
  // The arrow point for the cursor (WCS); *extension gets a new extension line or arc (the caller
  // owns it) when the arrow lies beyond the feature, else null.
  AcGePoint3d GetAttachPoint(const AcGePoint3d& cursor, AcDbEntity** extension) const;
  // The first leader vertices along a radius or diameter dimension line; the tolerance form ends
  // with the cursor when it is off the dimension line.
  bool GetDimLinePoints(const AcGePoint3d& cursor, AcGePoint3dArray& out) const {
    return DimLinePoints(cursor, out, true);
  }

  const AcGePoint3d& PickPoint() const { return m_ptPick; }
  const TCHAR* ScaleText() const { return m_szScale; }
  int GetKind() const { return m_nKind; }
  bool HasTarget() const { return m_nKind != kNone && m_nKind != kPoint; }
  bool IsStraight() const { return m_nKind == kStraight || m_nKind == kLeaderEnd; }
  bool IsArc() const { return m_nKind == kArc; }
  bool IsCircle() const { return m_nKind == kCircle; }
  bool IsDiametric() const { return m_nKind == kDiametric; }
  bool IsRadial() const { return m_nKind == kRadial; }

  AcDbObjectId m_idPicked;
  AcDbObjectId m_idContainer;
  AcGePoint3d m_ptPick;
  int m_nKind = kNone;
  double m_nestedXform[4][4];
  AcGePoint3d m_ptFirst;
  AcGePoint3d m_ptSecond;
  AcGePoint3d m_ptCenter;
  AcGePoint3d m_ptChord;
  AcGePoint3d m_ptFarChord;
  double m_dStartAngle = 0.0;
  double m_dEndAngle = 0.0;
  double m_dRadius = 0.0;
  double m_dDiameter = 0.0;
  double m_dExtOffset = 1.0;
  double m_dExtBeyond = 1.0;
  TCHAR m_szScale[400];

 protected:
  bool DimLinePoints(const AcGePoint3d& cursor, AcGePoint3dArray& out, bool endAtCursor) const;

 private:
  bool CollectContainers(const resbuf* containers, AcGeMatrix3d& xform, bool& nonUniform, AcDbObjectId& dimension,
                         bool& nested);
  bool ClassifyEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, bool nonUniform);
  bool FindLinearExtLine(const AcGeVector3d& direction, const AcGePoint3d& p1, const AcGePoint3d& p2,
                         const AcGeMatrix3d& combined, bool nested, const AcArray<AcDbEntity*>& parts);
  bool FindAngularExtLine(const AcGePoint3d& centre, const AcGePoint3d& end1, const AcGePoint3d& end2,
                          const AcGeMatrix3d& combined, bool nested, const AcArray<AcDbEntity*>& parts);
  bool FindLineStartingOn(const AcGePoint3d& through, double angle, const AcGeMatrix3d& combined, bool nested,
                          const AcArray<AcDbEntity*>& parts);
  bool FindOrdinateLine(const AcGePoint3d& definingPoint, const AcArray<AcDbEntity*>& parts);
  void ReadScaleAtPoint();

  AcDbObjectId m_idNested;  // the object the nested pick found (inside the containers)
};

// The datum symbol's target: the extension runs the arrow's height further past the arrow, and the
// leader along a radius or diameter dimension line ends where the dimension line meets the base
// point's level.
class CBaseSelDatum : public CBaseSel {
 public:
  bool SelectTarget(AcDbObjectId entity, const AcGePoint3d& point) override;
  bool GetDimLinePoints(const AcGePoint3d& cursor, AcGePoint3dArray& out) const {
    return DimLinePoints(cursor, out, false);
  }
};

// The colour index of a symbol's extension line: DIMCLRE; by block the dimension element's colour;
// above 256 the current colour.
int Sym_ExtensionColour();
// The UCS X axis's direction in the world (radians).
double Sym_UcsAngle();
