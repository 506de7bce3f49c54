// Dimension entities: every kind is its own class derived from AcDbDimension (kind tests are by
// class). A dimension keeps its definition points, its text (empty or with "<>" = the measured
// value), the text position and whether the default position is used, the style and its per-entity
// DIM variable overrides (the "ACAD" application's "DSTYLE" xdata list, as the host stores them).
// recomputeDimBlock builds the anonymous "*D" block: extension lines starting on the extension line
// through each definition point, the dimension line (or arc), the arrow heads (block references, or
// a solid for the closed filled arrow) and one MText centred on the text position. The default text
// position follows the text placement and fit variables (dim_text.cpp, README.md); a position set
// by hand is the text's middle.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "db/dbents.h"
#include "db/dbsymtb.h"

class TVX_PLATFORM_API AcDbDimension : public AcDbEntity {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbDimension);
  TVX_DB_OBJECT_COPY(AcDbDimension)
  AcDbDimension() = default;

  // Text.
  ACHAR* dimensionText() const;  // a copy the caller frees with acutDelString
  const ACHAR* tvxDimensionTextConst() const { return m_text.c_str(); }
  Acad::ErrorStatus setDimensionText(const ACHAR* text);
  AcGePoint3d textPosition() const;
  // Sets the text position and stops using the default one.
  Acad::ErrorStatus setTextPosition(const AcGePoint3d& p);
  bool isUsingDefaultTextPosition() const { return m_defaultPos; }
  Acad::ErrorStatus useDefaultTextPosition();
  Acad::ErrorStatus useSetTextPosition();
  double textRotation() const { return m_textRotation; }
  Acad::ErrorStatus setTextRotation(double r);
  double horizontalRotation() const { return m_horizRotation; }
  Acad::ErrorStatus setHorizontalRotation(double r);
  bool getArrowFirstIsFlipped() const { return m_flip1; }
  bool getArrowSecondIsFlipped() const { return m_flip2; }
  Acad::ErrorStatus setArrowFirstIsFlipped(bool v);
  Acad::ErrorStatus setArrowSecondIsFlipped(bool v);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double e);

  // The measured value (group 42): a length, or radians for angular kinds. eInvalidInput when the
  // definition points are degenerate.
  Acad::ErrorStatus measurement(double& value) const;
  double measurement() const;
  // The text the block shows: the override with "<>" replaced, or the formatted measurement.
  std::wstring tvxFormattedText() const;

  // Style and overrides.
  AcDbObjectId dimensionStyle() const { return m_dimstyle; }
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId id);
  // A new record (not in a database; the caller deletes it) with the style's variables and the
  // overrides applied.
  Acad::ErrorStatus getDimstyleData(AcDbDimStyleTableRecord*& pRecord) const;
  // Every variable of the record that differs from the dimension's style becomes an override.
  Acad::ErrorStatus setDimstyleData(const AcDbDimStyleTableRecord* pRecord);
  Acad::ErrorStatus setDimstyleData(AcDbObjectId recordId);
  // The variables in effect (the style's, overridden).
  TvxDimVarSet tvxEffectiveVars() const;
  // Removes every override (the "DSTYLE" list).
  Acad::ErrorStatus tvxClearOverrides();
#define TVX_DIM_OVR_DECL(N, get, set, code, T, def) \
  TVX_DIMVAR_TYPE_##T get() const;                  \
  Acad::ErrorStatus set(TVX_DIMVAR_TYPE_##T v);
  TVX_DIMVARS(TVX_DIM_OVR_DECL)
#undef TVX_DIM_OVR_DECL
  // Arrows by name: the predefined names make their block; an unknown name is eInvalidInput.
  Acad::ErrorStatus setDimblk(const ACHAR* name);
  Acad::ErrorStatus setDimblk1(const ACHAR* name);
  Acad::ErrorStatus setDimblk2(const ACHAR* name);
  Acad::ErrorStatus setDimldrblk(const ACHAR* name);

  // The dimension block.
  AcDbObjectId dimBlockId() const {
    return m_block;
  }
  Acad::ErrorStatus setDimBlockId(AcDbObjectId id);
  AcGeMatrix3d dimBlockTransform() const {
    return AcGeMatrix3d::kIdentity;
  }
  AcGePoint3d dimBlockPosition() const {
    return AcGePoint3d::kOrigin;
  }
  // Rebuilds the block's entities (a new "*D" block when the dimension has none). The dimension
  // must be in a database.
  Acad::ErrorStatus recomputeDimBlock(bool forceUpdate = true);
  // The block's pieces (computed afresh), new and not in a database.
  Acad::ErrorStatus explode(AcArray<AcDbEntity*>& entitySet) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  void tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const override;
  void tvxTranslateIds(AcDbIdMapping& idMap) override;
  void subSetDatabaseDefaults(AcDbDatabase* pDb) override;
  // Joining a database without a style: the database's current one (DIMSTYLE).
  void tvxResolveNames(AcDbDatabase* db) override;
  void tvxAfterAppend() override;
  // A dimension changed in an open is laid out again when it closes, unless the open gave it a
  // block of its own (setDimBlockId), which it keeps as it is.
  void tvxBeforeModifiedClose() override;
  // Overrides set through the extended data count as a change.
  Acad::ErrorStatus setXData(const resbuf* xdata) override;
  void tvxMarkLayoutStale() { m_layoutCurrent = false; }

  // ---- per kind (platform internals) ----
  // The measurement; false for degenerate definition points.
  virtual bool tvxMeasure(double& value) const {
    return false;
  }
  virtual bool tvxIsAngular() const {
    return false;
  }
  virtual AcGePoint3d tvxDefaultTextPosition() const {
    return m_textPos;
  }
  // The pieces of the block in world coordinates, with the variables in effect.
  virtual void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const {}
  // The DXF type code (group 70, low bits) and the definition point of group 10.
  virtual int tvxDxfType() const {
    return 0;
  }
  virtual AcGePoint3d tvxDefPoint() const {
    return AcGePoint3d();
  }
  virtual void tvxSetDefPoint(const AcGePoint3d& p) {}
  virtual void tvxTransformPoints(const AcGeMatrix3d& m) {}
  // DIMTMOVE 0: text set by hand takes the dimension line (or arc) with it.
  virtual void tvxFollowText(const TvxDimVarSet& v) {}
  void tvxSetMeasurementRaw(double m) {
    m_measurement = m;
  }
  double tvxStoredMeasurement() const {
    return m_measurement;
  }

 protected:
  friend struct TvxDimFields;
  // Helpers for the builders.
  void addText(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v, const std::wstring& contents,
               const AcGePoint3d& at, double rotation) const;
  void addArrow(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v, int which, const AcGePoint3d& tip,
                const AcGeVector3d& pointing) const;
  void addLine(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v, const AcGePoint3d& a,
               const AcGePoint3d& b, bool extension) const;
  friend class TvxDimLayout;
  std::wstring m_text;
  AcGePoint3d m_textPos;
  bool m_defaultPos = true;
  bool m_textMoved = false;  // set by hand since the last rebuild
  double m_textRotation = 0, m_horizRotation = 0, m_elevation = 0;
  double m_measurement = -1;  // as last computed or read (group 42)
  bool m_flip1 = false, m_flip2 = false;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcDbObjectId m_dimstyle, m_block;
  std::wstring m_blockName;                         // while reading: group 2
  mutable std::map<int, std::wstring> m_textCache;  // text variables handed out by pointer
  mutable AcGePoint3d m_laidTextPos;                // where the last layout put the text
  bool m_blockGiven = false;                        // setDimBlockId in the current open
  bool m_layoutCurrent = false;                     // laid out in this open, unchanged since
};

class TVX_PLATFORM_API AcDbAlignedDimension : public AcDbDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbAlignedDimension);
  TVX_DB_OBJECT_COPY(AcDbAlignedDimension)
  AcDbAlignedDimension() = default;
  AcDbAlignedDimension(const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                       const AcGePoint3d& dimLinePoint, const ACHAR* dimText = nullptr,
                       AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Point() const { return m_x1; }
  AcGePoint3d xLine2Point() const { return m_x2; }
  AcGePoint3d dimLinePoint() const { return m_dimLine; }
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p);
  Acad::ErrorStatus setDimLinePoint(const AcGePoint3d& p);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double a);

  bool tvxMeasure(double& value) const override;
  AcGePoint3d tvxDefaultTextPosition() const override;
  void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const override;
  int tvxDxfType() const override { return 1; }
  AcGePoint3d tvxDefPoint() const override { return m_dimLine; }
  void tvxSetDefPoint(const AcGePoint3d& p) override { m_dimLine = p; }
  void tvxTransformPoints(const AcGeMatrix3d& m) override;
  void tvxFollowText(const TvxDimVarSet& v) override;
  // The direction the distance is measured along.
  virtual AcGeVector3d tvxDirection() const;

 protected:
  friend struct TvxDimFields;
  bool feet(AcGePoint3d& f1, AcGePoint3d& f2) const;
  AcGePoint3d m_x1, m_x2, m_dimLine;
  double m_oblique = 0;
};

class TVX_PLATFORM_API AcDbRotatedDimension : public AcDbAlignedDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbRotatedDimension);
  TVX_DB_OBJECT_COPY(AcDbRotatedDimension)
  AcDbRotatedDimension() = default;
  AcDbRotatedDimension(double rotation, const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                       const AcGePoint3d& dimLinePoint, const ACHAR* dimText = nullptr,
                       AcDbObjectId dimStyle = AcDbObjectId::kNull);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double r);
  int tvxDxfType() const override { return 0; }
  AcGeVector3d tvxDirection() const override;
  void tvxTransformPoints(const AcGeMatrix3d& m) override;

 private:
  friend struct TvxDimFields;
  double m_rotation = 0;
};

class TVX_PLATFORM_API AcDb3PointAngularDimension : public AcDbDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDb3PointAngularDimension);
  TVX_DB_OBJECT_COPY(AcDb3PointAngularDimension)
  AcDb3PointAngularDimension() = default;
  AcDb3PointAngularDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point,
                             const AcGePoint3d& xLine2Point, const AcGePoint3d& arcPoint,
                             const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d centerPoint() const { return m_center; }
  AcGePoint3d xLine1Point() const { return m_x1; }
  AcGePoint3d xLine2Point() const { return m_x2; }
  AcGePoint3d arcPoint() const { return m_arc; }
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p);
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& p);

  bool tvxMeasure(double& value) const override;
  bool tvxIsAngular() const override { return true; }
  AcGePoint3d tvxDefaultTextPosition() const override;
  void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const override;
  int tvxDxfType() const override { return 5; }
  AcGePoint3d tvxDefPoint() const override { return m_arc; }
  void tvxSetDefPoint(const AcGePoint3d& p) override { m_arc = p; }
  void tvxTransformPoints(const AcGeMatrix3d& m) override;
  void tvxFollowText(const TvxDimVarSet& v) override;

 protected:
  friend struct TvxDimFields;
  AcGePoint3d m_center, m_x1, m_x2, m_arc;
};

class TVX_PLATFORM_API AcDb2LineAngularDimension : public AcDbDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDb2LineAngularDimension);
  TVX_DB_OBJECT_COPY(AcDb2LineAngularDimension)
  AcDb2LineAngularDimension() = default;
  AcDb2LineAngularDimension(const AcGePoint3d& xLine1Start, const AcGePoint3d& xLine1End,
                            const AcGePoint3d& xLine2Start, const AcGePoint3d& xLine2End,
                            const AcGePoint3d& arcPoint, const ACHAR* dimText = nullptr,
                            AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Start() const { return m_s1; }
  AcGePoint3d xLine1End() const { return m_e1; }
  AcGePoint3d xLine2Start() const { return m_s2; }
  AcGePoint3d xLine2End() const { return m_e2; }
  AcGePoint3d arcPoint() const { return m_arc; }
  Acad::ErrorStatus setXLine1Start(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine1End(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine2Start(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine2End(const AcGePoint3d& p);
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& p);

  // The vertex and the two rays the arc point chooses; false for parallel or zero-length lines.
  bool tvxRays(AcGePoint3d& vertex, AcGeVector3d& ray1, AcGeVector3d& ray2) const;
  bool tvxMeasure(double& value) const override;
  bool tvxIsAngular() const override { return true; }
  AcGePoint3d tvxDefaultTextPosition() const override;
  void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const override;
  int tvxDxfType() const override { return 2; }
  AcGePoint3d tvxDefPoint() const override { return m_e2; }
  void tvxSetDefPoint(const AcGePoint3d& p) override { m_e2 = p; }
  void tvxTransformPoints(const AcGeMatrix3d& m) override;
  void tvxFollowText(const TvxDimVarSet& v) override;

 private:
  friend struct TvxDimFields;
  AcGePoint3d m_s1, m_e1, m_s2, m_e2, m_arc;
};

class TVX_PLATFORM_API AcDbArcDimension : public AcDbDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbArcDimension);
  TVX_DB_OBJECT_COPY(AcDbArcDimension)
  AcDbArcDimension() = default;
  AcDbArcDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point,
                   const AcGePoint3d& xLine2Point, const AcGePoint3d& arcPoint,
                   const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d centerPoint() const { return m_center; }
  AcGePoint3d xLine1Point() const { return m_x1; }
  AcGePoint3d xLine2Point() const { return m_x2; }
  AcGePoint3d arcPoint() const { return m_arc; }
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p);
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& p);
  bool isPartial() const { return m_partial; }
  Acad::ErrorStatus setIsPartial(bool v);
  bool hasLeader() const { return m_hasLeader; }
  double arcStartParam() const { return m_startParam; }
  double arcEndParam() const { return m_endParam; }
  Acad::ErrorStatus setArcStartParam(double v);
  Acad::ErrorStatus setArcEndParam(double v);
  int arcSymbolType() const { return dimarcsym(); }
  Acad::ErrorStatus setArcSymbolType(int t) { return setDimarcsym(t); }

  // Sweep (radians) from xLine1Point to xLine2Point the way the arc point lies.
  bool tvxSweep(double& start, double& sweep, double& radius) const;
  bool tvxMeasure(double& value) const override;
  AcGePoint3d tvxDefaultTextPosition() const override;
  void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const override;
  int tvxDxfType() const override { return 8; }
  AcGePoint3d tvxDefPoint() const override { return m_arc; }
  void tvxSetDefPoint(const AcGePoint3d& p) override { m_arc = p; }
  void tvxTransformPoints(const AcGeMatrix3d& m) override;
  void tvxFollowText(const TvxDimVarSet& v) override;

 private:
  friend struct TvxDimFields;
  AcGePoint3d m_center, m_x1, m_x2, m_arc, m_leader1, m_leader2;
  bool m_partial = false, m_hasLeader = false;
  double m_startParam = 0, m_endParam = 0;
};

class TVX_PLATFORM_API AcDbRadialDimension : public AcDbDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbRadialDimension);
  TVX_DB_OBJECT_COPY(AcDbRadialDimension)
  AcDbRadialDimension() = default;
  AcDbRadialDimension(const AcGePoint3d& center, const AcGePoint3d& chordPoint, double leaderLength,
                      const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d center() const { return m_center; }
  AcGePoint3d chordPoint() const { return m_chord; }
  double leaderLength() const { return m_leaderLength; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  Acad::ErrorStatus setChordPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setLeaderLength(double l);
  // The measured arc's span; an extension arc runs from its nearer end past a chord point off it.
  double extArcStartAngle() const { return m_extStart; }
  double extArcEndAngle() const { return m_extEnd; }
  Acad::ErrorStatus setExtArcStartAngle(double a);
  Acad::ErrorStatus setExtArcEndAngle(double a);

  bool tvxMeasure(double& value) const override;
  AcGePoint3d tvxDefaultTextPosition() const override;
  void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const override;
  int tvxDxfType() const override { return 4; }
  AcGePoint3d tvxDefPoint() const override { return m_center; }
  void tvxSetDefPoint(const AcGePoint3d& p) override { m_center = p; }
  void tvxTransformPoints(const AcGeMatrix3d& m) override;

 protected:
  friend struct TvxDimFields;
  AcGePoint3d m_center, m_chord;
  double m_leaderLength = 0, m_extStart = 0, m_extEnd = 0;
};

class TVX_PLATFORM_API AcDbRadialDimensionLarge : public AcDbDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbRadialDimensionLarge);
  TVX_DB_OBJECT_COPY(AcDbRadialDimensionLarge)
  AcDbRadialDimensionLarge() = default;
  AcDbRadialDimensionLarge(const AcGePoint3d& center, const AcGePoint3d& chordPoint,
                           const AcGePoint3d& overrideCenter, const AcGePoint3d& jogPoint, double jogAngle,
                           const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d center() const { return m_center; }
  AcGePoint3d chordPoint() const { return m_chord; }
  AcGePoint3d overrideCenter() const { return m_override; }
  AcGePoint3d jogPoint() const { return m_jog; }
  double jogAngle() const { return m_jogAngle; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  Acad::ErrorStatus setChordPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setOverrideCenter(const AcGePoint3d& p);
  Acad::ErrorStatus setJogPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setJogAngle(double a);

  bool tvxMeasure(double& value) const override;
  AcGePoint3d tvxDefaultTextPosition() const override;
  void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const override;
  int tvxDxfType() const override { return 9; }
  AcGePoint3d tvxDefPoint() const override { return m_center; }
  void tvxSetDefPoint(const AcGePoint3d& p) override { m_center = p; }
  void tvxTransformPoints(const AcGeMatrix3d& m) override;
  // DIMTMOVE 0: text set by hand goes onto its line as DIMTAD places it there.
  void tvxFollowText(const TvxDimVarSet& v) override;

 private:
  friend struct TvxDimFields;
  AcGePoint3d m_center, m_chord, m_override, m_jog;
  double m_jogAngle = 0.7853981633974483;
};

class TVX_PLATFORM_API AcDbDiametricDimension : public AcDbDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbDiametricDimension);
  TVX_DB_OBJECT_COPY(AcDbDiametricDimension)
  AcDbDiametricDimension() = default;
  AcDbDiametricDimension(const AcGePoint3d& chordPoint, const AcGePoint3d& farChordPoint, double leaderLength,
                         const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d chordPoint() const { return m_chord; }
  AcGePoint3d farChordPoint() const { return m_far; }
  double leaderLength() const { return m_leaderLength; }
  Acad::ErrorStatus setChordPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setFarChordPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setLeaderLength(double l);

  bool tvxMeasure(double& value) const override;
  AcGePoint3d tvxDefaultTextPosition() const override;
  void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const override;
  int tvxDxfType() const override { return 3; }
  AcGePoint3d tvxDefPoint() const override { return m_far; }
  void tvxSetDefPoint(const AcGePoint3d& p) override { m_far = p; }
  void tvxTransformPoints(const AcGeMatrix3d& m) override;

 private:
  friend struct TvxDimFields;
  AcGePoint3d m_chord, m_far;
  double m_leaderLength = 0;
};

class TVX_PLATFORM_API AcDbOrdinateDimension : public AcDbDimension {
 public:
  TVX_DB_DECLARE_MEMBERS(AcDbOrdinateDimension);
  TVX_DB_OBJECT_COPY(AcDbOrdinateDimension)
  AcDbOrdinateDimension() = default;
  AcDbOrdinateDimension(bool useXAxis, const AcGePoint3d& definingPoint, const AcGePoint3d& leaderEndPoint,
                        const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  bool isUsingXAxis() const { return m_useX; }
  bool isUsingYAxis() const { return !m_useX; }
  Acad::ErrorStatus useXAxis();
  Acad::ErrorStatus useYAxis();
  AcGePoint3d origin() const { return m_origin; }
  AcGePoint3d definingPoint() const { return m_defining; }
  AcGePoint3d leaderEndPoint() const { return m_leaderEnd; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& p);
  Acad::ErrorStatus setDefiningPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setLeaderEndPoint(const AcGePoint3d& p);

  bool tvxMeasure(double& value) const override;
  AcGePoint3d tvxDefaultTextPosition() const override { return m_leaderEnd; }
  void tvxBuild(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v) const override;
  int tvxDxfType() const override { return 6; }
  AcGePoint3d tvxDefPoint() const override { return m_origin; }
  void tvxSetDefPoint(const AcGePoint3d& p) override { m_origin = p; }
  void tvxTransformPoints(const AcGeMatrix3d& m) override;

 private:
  friend struct TvxDimFields;
  bool m_useX = true;
  AcGePoint3d m_origin, m_defining, m_leaderEnd;
};

// The class a DXF "DIMENSION" of this group 70 value is read as (its low bits give the kind).
TVX_PLATFORM_API AcRxClass* tvxDimensionClassFor(int dxfType);
// The drawing's current dimension variables (the DIM header values) applied to a new dimension:
// its style is the current one and every variable that differs from that style becomes an
// override, as the host's dimension commands do.
TVX_PLATFORM_API void tvxApplyCurrentDimVars(AcDbDimension* dim, AcDbDatabase* db);
// The drawing's current DIM variables (its header values).
TVX_PLATFORM_API TvxDimVarSet tvxCurrentDimVars(AcDbDatabase* db);
// Formats a measured value with the variables in effect: lengths with DIMLFAC, DIMRND, DIMLUNIT,
// DIMDEC, DIMZIN and DIMDSEP; angles (radians) in DIMAUNIT with DIMADEC and DIMAZIN.
TVX_PLATFORM_API std::wstring tvxFormatDimValue(double value, bool angular, const TvxDimVarSet& v);
