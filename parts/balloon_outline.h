// Balloon outlines in the balloon's own frame (origin at the left centre, X axis towards the
// right centre) and the trimming that keeps leaders ending on them; attribute texts of balloon
// blocks and the measured box of a balloon text.
#pragma once

#include "host.h"

// A circle or full ellipse (simple), or a slot of two ends (arcs or elliptical arcs) joined by a
// top and a bottom line (composite). The entities are exploded copies the record owns; the
// all-zero state is the empty outline.
struct CBalloonOutline {
  AcDbEntity* Circle = nullptr;
  AcDbEntity* LeftEnd = nullptr;
  AcDbEntity* RightEnd = nullptr;
  AcDbLine* TopLine = nullptr;
  AcDbLine* BottomLine = nullptr;
  int Composite = 0;
  AcGePoint3d LeftCentre, RightCentre;
  AcGePoint3d TopStart, TopEnd;
  AcGePoint3d BottomStart, BottomEnd;
  AcGePoint3d LeftMost, RightMost;

  CBalloonOutline() = default;
  ~CBalloonOutline() { Release(); }
  CBalloonOutline(const CBalloonOutline&) = delete;
  CBalloonOutline& operator=(const CBalloonOutline&) = delete;

  // Point in the local frame.
  bool Contains(const AcGePoint3d& p) const;
  // Deletes the owned entities and returns to the empty outline.
  void Release();
};

// Block transform, left centre and right centre (block coordinates) and the block's origin.
bool Tvx_GetBalloonBlockGeometry(AcDbObjectId balloon, AcGeMatrix3d& xform, AcGePoint3d& left,
                                 AcGePoint3d& origin, AcGePoint3d& right);
bool Tvx_BuildBalloonOutline(AcDbObjectId balloon, const AcGePoint3d& base, double angle, CBalloonOutline& out);
// Adds an ellipse already moved into the local frame; the outline takes it over on success.
bool Tvx_ClassifyBalloonEllipse(AcDbEllipse* ellipse, CBalloonOutline& out);
bool Tvx_GetLeaderVertices(AcDbObjectId leader, AcGePoint3dArray& points);
// Drops the vertices at and inside the balloon and ends the leader on its outline.
void Tvx_ClipLeaderToOutline(const AcGePoint3d& base, double angle, const AcGePoint3dArray& vertices,
                             const CBalloonOutline& outline, AcGePoint3dArray& out);
// Fewer than two points erase the leader.
bool Tvx_SetLeaderVertices(AcDbObjectId leader, const AcGePoint3dArray& points);
// Drawing coordinates, p1 the smaller x (then y); radius scaled by the reference's X factor.
bool Tvx_GetBalloonCentres(AcDbObjectId balloon, AcGePoint3d& p1, AcGePoint3d& p2, double& radius);
// side 2 when the leader's next-to-last vertex is nearer to b than to a, else 0.
bool Tvx_LeaderNearerSide(const AcGePoint3d& a, const AcGePoint3d& b, AcDbObjectId leader, int& side);
void Tvx_GetBlockTransform(AcDbObjectId& block, AcDbObjectId reference, AcGeMatrix3d& xform);
// The first non-constant definition of the tag, left open for reading: the caller closes it.
bool Tvx_FindAttributeDefinition(AcDbObjectId block, const wchar_t* tag, AcDbAttributeDefinition*& def);
bool Tvx_GetAttributeText(AcDbObjectId reference, const wchar_t* tag, CString& text);
// Box of the text from (0, bottom) to (right, top); leading and trailing spaces count.
void Tvx_MeasureBalloonText(const wchar_t* text, AcDbObjectId style, double height, double widthFactor,
                            AcDbExtents& extents);
