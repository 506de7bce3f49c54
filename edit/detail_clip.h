// Cutting the objects of a region at a rectangular or circular border for the detail view: which
// selected objects take part, block references that cross the border broken up, and the cut itself,
// made with the host's TRIM picking each object just outside (or inside) the border.
//
// Points are in the current UCS. Sets are changed in place.
#pragma once

#include "host.h"
#include "tvx_sysvars.h"

class AcDbBlockReference;
class AcDbEntity;

// About three and a third pixels in drawing units: VIEWSIZE / (0.3 x the screen height).
double Tvx_PixelSize();
// 61 RTPOINT items: the points at 0, 6, ... 354 degrees on the circle and the first again.
resbuf* Tvx_CirclePolygon(const ads_point centre, double radius);

// Remove the dimensions and leaders that cross the border (those wholly inside stay).
void Tvx_DropCrossingDimsRect(ads_name ss, const ads_point corner1, const ads_point corner2);
void Tvx_DropCrossingDimsCircle(ads_name ss, const ads_point centre, double radius);
// Removes old-style polylines (with a warning each) and objects on locked layers.
void Tvx_DropOldPolylinesAndLocked(ads_name ss);
// Removes the members of `other` from `ss`.
void Tvx_SsSubtract(ads_name ss, const ads_name other);

// Welding, datum symbols, balloons and parts references: never broken up.
bool Tvx_IsSymbolRef(const AcDbBlockReference* ref);
// The points where the parts of the block reference (to any depth) meet the other entity; RTERROR
// when the other entity is a block reference too.
int Tvx_IntersectBlock(const AcDbBlockReference* ref, const AcDbEntity* other, AcGePoint3dArray& points);
int Tvx_IntersectEntities(const AcDbEntity* a, const AcDbEntity* b, AcGePoint3dArray& points);
// Explode the block references of the set that cross the border; their parts join the set.
// True when one was exploded.
bool Tvx_ExplodeCrossingInsertsRect(const ads_point corner1, const ads_point corner2, ads_name ss);
bool Tvx_ExplodeCrossingInsertsCircle(const ads_point centre, double radius, ads_name ss);

// Trim the set at the border drawn by `border`: flag 0 keeps the inside, 1 removes it. Pieces the
// trims split off join the set.
void Tvx_ClipByRectangle(const ads_point corner1, const ads_point corner2, ads_name ss, const ads_name border,
                         int flag);
void Tvx_ClipByCircle(const ads_point centre, double radius, ads_name ss, const ads_name border, int flag);

// LTSCALE = value, and the set's entities (not attributes or block ends) regenerated.
void Tvx_SetLtscaleAndUpdate(const ads_name ss, double value);
void Tvx_SetEntitiesVisible(const ads_name ss, bool hide);

// Small shared pieces of the detail view.
int Tvx_GetShortVar(const TCHAR* name, int def);
// The number of members; 0 also for a null set.
Adesk::Int32 Tvx_SsCount(const ads_name ss);
// A reference of the parts-reference block ("Tvx_PartsDeference", any case).
bool Tvx_IsPartsRef(const AcDbBlockReference* ref);

// DXF type name of an entity ("LINE", "INSERT"...); empty when it cannot be read.
CString Tvx_EntityType(const ads_name entity);
