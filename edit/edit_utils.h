// Helpers the editing module's commands share: object and current scale texts, the corner record,
// selection sets and layers, the group-selection hand-over and the drag of a selection.
#pragma once

#include "cdrag.h"
#include "host.h"
#include "tvx_objscale.h"

// The first 1000 string of the application's extended data on the entity; empty when none.
CString Tvx_GetFirstXDataString(const ads_name entity, const TCHAR* appName);
// Offers the scale to the GUI and makes it the current document's TvxCurSc (also without a GUI).
void Tvx_SetCurScaleText(const TCHAR* scale);

// The corner record TVX_MEN_XD on a chamfer line or fillet arc: each element's handle and flag.
bool Tvx_SetMenXData(AcDbObjectId corner, AcDbObjectId first, int firstFlag, AcDbObjectId second, int secondFlag);

// Selection sets.
void Tvx_SsToIds(const ads_name ss, AcDbObjectIdArray& ids);
// A new set with the members of the first set, then of the second: 1 when it has members.
int Tvx_MergeSelectionSets(const ads_name first, const ads_name second, ads_name out);
// Selects with the polygon of the axis-parallel rectangle of two corners (mode "CP", "WP"...);
// with the draw flag the sides are first drawn in colour 2. The acedSSGet status.
int Tvx_SelectInRectangle(const TCHAR* mode, const ads_point corner1, const ads_point corner2,
                          const resbuf* filter, ads_name out, int draw);
int Tvx_FindIdInArray(const AcDbObjectIdArray& ids, AcDbObjectId id);

// The group-selection tool's hand-over through TvxGlobalSs2002 / TvxGlobalPt2002 / TvxGlobalSw2002.
void Tvx_PruneGroupSelection();
int Tvx_GetGroupSelection(ads_name out);
int Tvx_GetGroupBasePoint(ads_point out);
int Tvx_TestGroupSwitch(int bits);

// Drags the set from the base point (rubber line and translation preview): 0 with the point
// (projected orthogonally under ORTHOMODE 1 unless the point was object-snapped), -1 otherwise
// (out untouched). Tvx_DragSsFromBase is the same drag under the detail view's name.
int Tvx_DragSelection(const ads_name ss, const ads_point base, const TCHAR* prompt, ads_point out);
int Tvx_DragSsFromBase(const ads_name ss, const ads_point base, const TCHAR* prompt, ads_point out);
// The point projected orthogonally from the base: along x when its x offset is the larger, else
// along y (equal offsets: along y); z of the point.
void Tvx_OrthoPoint(ads_point out, const ads_point base, const ads_point point);
int Tvx_IsOrthoMode();
void Tvx_SetLastPointVar(const ads_point point);
void Tvx_IdentityMatrix(ads_matrix out);
// out = a x b (row-major); out may be a or b.
void Tvx_MultiplyMatrix(const ads_matrix a, const ads_matrix b, ads_matrix out);

// An angle folded into [-pi, pi] (the editing commands' own; the common library folds into [0, pi]).
double Tvx_FoldAngleSigned(double angle);

// The draft line of line-type element 1 that picks pass over: its line type ("TvxLineType/Lin001",
// else "Lln001", default "DRAFT") and colour ("Col001", else "Lcl001", default 134).
void Tvx_ReadDraftLine(CString& ltype, int& color);

// Writes the set's objects into a new drawing file (the host's drawing format, a backup of an
// existing file kept) with the insertion base (WCS) and the working drawing's DIMSCALE; groups that
// lose members keep the cloned ones under "%dXX" (1 for the first). 1 when written, else 0.
int Tvx_WriteSelectionToDrawing(const TCHAR* path, const AcGePoint3d& base, const ads_name ss);

// Lines, xlines and rays.
bool Tvx_IsStraightKind(int kind);
// A line's end minus its start, an xline's or ray's unit direction.
AcGeVector3d Tvx_CurveDirection(const TvxCurveInfo& curve);
// The record of an element picked at a point (world): its id, the highlight on it, its geometry.
// False when it does not open or is not a curve that records read.
bool Tvx_ReadSelectInfo(TvxSelectInfo& info, AcDbObjectId id, const AcGePoint3d& pick, int mask);
