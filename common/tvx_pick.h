// Picking an object at a point (also inside blocks and dimensions), kind tests, highlighting, and
// the small input routines around it: draw order while picking, object-snap mode strings and
// snapping, the last point, the geometry calculator, command strings to the main window, the
// right-button watch and the pick box.
#pragma once

#include "cdrag.h"
#include "host.h"

// Object kinds: bits of the accepted-kind mask and kind codes of TvxCurveInfo.
enum : int {
  kTvxKindLine = 0x1,
  kTvxKindCircle = 0x2,
  kTvxKindArc = 0x4,
  kTvxKindXline = 0x8,
  kTvxKindRay = 0x10,
  kTvxKindNested = 0x20,
  kTvxKindText = 0x40,
  kTvxKindPolyline = 0x80,
  kTvxKindSpline = 0x100,
  kTvxKindEllipse = 0x200,
  kTvxKindLeader = 0x400,
  kTvxKindMText = 0x800,
  kTvxKindDimWhole = 0x1000,
  kTvxKindDimLine = 0x2000,
  kTvxKindEllipseArc = 0x4000,
};

// Picks at a UCS point without asking, tests the kind, highlights and fills the record. 0 nothing
// picked (or an error), 1 something picked (info->m_idPicked set only when the kind is accepted).
// A line type name and colour (not -1) pass over objects drawn with both (the draft line).
int TvxSelectAndHilight(TvxSelectInfo* info, const ads_point point, const TCHAR* ltypeName, int color);
// The world-coordinate copy of a nested pick (row form: the 4x4 transform of acedNEntSelP and its
// container list, innermost first). *nested is the picked object opened for read (closed again);
// *copy belongs to no database (the caller deletes it). 1 done, 0 the object does not open.
int TvxCpd(AcDbEntity*& nested, AcDbEntity*& copy, const resbuf* containers, const ads_matrix xform,
           double scale, TvxSelectInfo* info);
int Tvx_MatchSelectKind(const AcDbEntity* entity, const TvxSelectInfo* info, int nested);
int Tvx_CheckObjectKind(AcDbObjectId id, int mask, const TCHAR* ltypeName, int color);
int Tvx_GetEffectiveLinetypeColor(const AcDbEntity* entity, CString& ltypeName, int& color);
bool Tvx_GetOuterDimension(const resbuf* containers, AcDbEntity*& dimension);
void Tvx_PickDimensionPart(const AcDbEntity* nested, AcDbEntity*& copy, const resbuf* containers,
                           TvxSelectInfo* info);
int Tvx_IsOnLineAtAngle(double angle, const AcGePoint3d& point, const AcDbLine* line);

// Honours the draw order for object selection and object snap (SORTENTS bits 1 and 2) for the
// object's lifetime.
class CSortEnts {
 public:
  CSortEnts();
  virtual ~CSortEnts();

 private:
  resbuf m_saved;
  bool m_bChanged;
};

void Tvx_GetViewCtr(ads_point out);
double Tvx_GetViewSize();
// The object-snap mode string of an OSMODE value ("NON" below 1 or above 0x3FFF).
void Tvx_OsmodeToString(CString& out, int osmode);
// RTNORM snapped, RTNONE no running snap (out = point), RTERROR nothing found (out = point).
int Tvx_OsnapPoint(const ads_point point, ads_point out);
void Tvx_SetLastPoint(const ads_point point);
void Tvx_ShowLastPoint();
// Sends the text (at most 255 characters) to the host's main window as typed input (WM_COPYDATA).
LRESULT Tvx_SendCommandString(const TCHAR* text);
// Integer literals become reals before the host calculator "CAL" sees them ("1/3" -> "1.0/3.0").
void Tvx_CalcRewrite(const TCHAR* expression, TCHAR* out, size_t size);
bool Tvx_CalcExpression(const TCHAR* expression, TCHAR* out, size_t size, double* value);
void Tvx_SetRButtonCheck(int flag);
void Tvx_ClearRButton();
// The pick box (PICKBOX + 10 pixels) around a UCS point, as UCS corners; the point is converted to
// display coordinates in place. The status of the conversions.
int Tvx_PickBoxCorners(ads_point point, ads_point lowerLeft, ads_point upperRight);
int Tvx_PickBoxOutline(ads_point point);

// ---- shared with the settings hub's nested-pick copies ----

// What a dimension entity tells the dimension-part test; false for an object that is no dimension.
struct TvxDimInfo {
  enum Type { kAligned, kRotated, kAngular3Pt, kAngular2Line, kArcLength, kOther } type = kOther;
  AcGePoint3d xLine1, xLine2, dimLine;  // extension-line points and dimension-line point
  double rotation = 0;
};
bool Tvx_ReadDimension(const AcDbObject* object, TvxDimInfo* info);
// A point and a direction through the 4x4 transform of a nested pick (rows; translation last).
AcGePoint3d Tvx_XformPoint(const AcGeMatrix3d& m, const AcGePoint3d& p);
AcGeVector3d Tvx_XformVector(const AcGeMatrix3d& m, const AcGeVector3d& v);
AcGeMatrix3d Tvx_MatrixFromRows(const ads_matrix rows);
// The world-coordinate copy of a nested object and its geometry record. textString: the copy of a
// text keeps the picked text's string (otherwise an empty text). withCopy false fills the record
// only for line, circle, arc, xline, ray, text and leader and makes no copy (null).
AcDbEntity* Tvx_NestedCopy(const AcDbEntity* picked, const AcGeMatrix3d& m, double factor,
                           TvxCurveInfo& curve, bool textString, bool withCopy);
