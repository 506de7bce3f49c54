// TVX_DATUMSYM and TVX_TOLSYM: a datum symbol or a geometric tolerance frame at the end of a leader
// whose arrow sits on the feature picked (with an extension line or arc when the arrow lies beyond
// it), associated with the leader as its annotation.
#pragma once

#include "cdrag.h"
#include "symbol_target.h"
#include "host.h"

// The steps both commands share: the target pick, the base point, the further points, the space the
// symbol goes to and the drawing of a leader's parts in a preview.
class CSymbolPlacement : public CDrag {
 public:
  CSymbolPlacement(CDrag** current, std::uint32_t options);
  ~CSymbolPlacement() override;
  // One pass in its own undo group with the dimension line's layer current: the symbol made, the
  // leader put in and the commit; the group taken back when a step fails.
  void Run();

 protected:
  virtual bool Prepare() = 0;
  virtual bool Input() = 0;
  virtual bool Commit() = 0;
  virtual void AfterCommit() {}

  virtual CBaseSel* NewTarget() const = 0;
  virtual int KindMask() const = 0;
  virtual bool TargetDimLinePoints(const AcGePoint3d& cursor, AcGePoint3dArray& out) const = 0;

  // Pick result bits 0x1 (object) and 0x2 (point); 0 nothing; -1 no target.
  int PickTarget();
  bool AttachToGeometry();
  bool AttachToDimLine();
  // Target pick, base point and further points: true with at least two leader points.
  bool InputLeader();
  // The cursor a preview works with: the host's computed input point when no object snap is given.
  AcGePoint3d PreviewCursor(const AcGePoint3d& point, int osnapMask) const;
  // The live leader's points of the base-point step: along a dimension line, or the arrow point
  // with the cursor as extra point (and a temporary extension entity).
  bool BasePointPreview(const AcGePoint3d& cursor, AcGePoint3dArray& points, bool& withCursor,
                        AcDbEntity*& extension) const;
  // Appends the entity to the open space, closes it and gives it the object scale. On failure the
  // space is closed and the entity deleted. The pointer is cleared either way.
  static bool AppendClosed(AcDbBlockTableRecord* space, AcDbEntity*& entity, AcDbObjectId& id, const TCHAR* scale,
                           double drawingScale);
  // The end of a commit: the extension entity appended when there is one, the space closed, the
  // annotation attached to the leader (an earlier one detached) with the offset when given.
  bool FinishCommit(AcDbBlockTableRecord* space, AcDbObjectId leaderId, AcDbObjectId annotation,
                    const AcGeVector3d* offset, const TCHAR* scale, double drawingScale);
  // "*Model_Space" with TILEMODE 1, else "*Paper_Space", open for write; null on failure.
  static AcDbBlockTableRecord* OpenSpace();
  // The leader's parts drawn one by one in the colour and line type; the arrow reference pointed at
  // the arrow block first when one is given.
  static void DrawLeaderParts(AcGiViewportDraw* draw, const AcDbLeader* leader, int colour, AcDbObjectId arrowBlock);
  // The live colour and line type of a drawn leader.
  static int LiveLeaderColour();
  static CString LiveLeaderLinetype();
  static int PreviewGreyIndex();
  static AcDbObjectId CurrentDimStyle();

  AcDbEntity* m_pExtension = nullptr;
  CBaseSel* m_pTarget = nullptr;
  AcGePoint3dArray m_points;
};

class CFuncDatum : public CSymbolPlacement {
 public:
  CFuncDatum(CDrag** current, std::uint32_t options);
  ~CFuncDatum() override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  bool MakeSymbol();
  bool Prepare() override { return MakeSymbol(); }
  bool Input() override;
  // Side code of the leader's last segment: 3 right, 1 up, 2 left, 0 down.
  static int SideOf(const AcGePoint3d& from, const AcGePoint3d& to);
  AcDbLeader* BuildLeader(const AcGePoint3dArray& points, const AcGePoint3d* extra, int& side,
                          AcGePoint3d& end) const;
  AcGeMatrix3d SymbolMatrix(const AcGePoint3d& point, int side) const;
  bool Commit() override;
  void AfterCommit() override;

  AcDbBlockReference* m_pSymbol = nullptr;
  AcDbObjectId m_idSymbolBlock;
  AcDbExtents m_symbolExtents;
  AcDbObjectId m_idArrowBlock;
  double m_dTextHeight = 1.0;
  double m_dScale = 1.0;

 protected:
  CBaseSel* NewTarget() const override { return new CBaseSelDatum(); }
  int KindMask() const override { return 13447; }
  bool TargetDimLinePoints(const AcGePoint3d& cursor, AcGePoint3dArray& out) const override {
    return static_cast<const CBaseSelDatum*>(m_pTarget)->GetDimLinePoints(cursor, out);
  }
};

class CFuncTolerance : public CSymbolPlacement {
 public:
  CFuncTolerance(CDrag** current, std::uint32_t options);
  ~CFuncTolerance() override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  bool EditFrame();
  bool Prepare() override { return EditFrame(); }
  bool Input() override;
  AcDbLeader* BuildLeader(const AcGePoint3dArray& points, const AcGePoint3d* extra, bool& right,
                          AcGePoint3d& landingEnd, bool keepLast) const;
  AcGeMatrix3d FrameMatrix(const AcGePoint3d& point, bool right) const;
  bool Commit() override;

  AcDbFcf* m_pFrame = nullptr;
  AcDbExtents m_frameExtents;
  double m_dScale = 1.0;
  double m_dArrow = 1.0;

 protected:
  CBaseSel* NewTarget() const override { return new CBaseSel(); }
  int KindMask() const override { return 9351; }
  bool TargetDimLinePoints(const AcGePoint3d& cursor, AcGePoint3dArray& out) const override {
    return m_pTarget->GetDimLinePoints(cursor, out);
  }
};
