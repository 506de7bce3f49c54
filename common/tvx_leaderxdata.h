// The leader annotation record every module reads and writes: "TVXLEADER" on a leader (its links
// to the texts and chamfer lines and the geometry a re-fit needs) and "TVXLEADERCHILD" on each
// linked text or line (the link back). Other modules and stored drawings depend on these bytes:
// the parent is the application item and 17 key/value pairs in a fixed order, handles are 1005
// items ("0" for no link), points 1010 items ((0,0,0) when absent); there is no version pair.
#pragma once

#include "host.h"

#define TVX_LEADER_APP L"TVXLEADER"
#define TVX_LEADERCHILD_APP L"TVXLEADERCHILD"

// The eleven points of the parent record, in the order the record stores them.
enum TvxLeaderPoint {
  kLdrBasePoint,        // first vertex (arrow tip), world
  kLdrSecondBasePoint,  // vertex 1, world
  kLdrSecondPoint,      // vertex 1 in the leader frame
  kLdrBeforePoint,      // vertex n-2 in the leader frame
  kLdrLastPoint,        // vertex n-1 in the leader frame
  kLdrChmStartPoint,    // chamfer line start, world
  kLdrChmEndPoint,      // chamfer line end, world
  kLdrTextLU,           // first text: lower-left corner of its box
  kLdrTextRU,           // first text: lower-right corner
  kLdrTextLD,           // second text: lower-left corner
  kLdrTextRD,           // second text: lower-right corner
  kLdrPointCount
};

// The record's key of each point, in TvxLeaderPoint order.
extern const TCHAR* const kTvxLeaderPointKeys[kLdrPointCount];

struct TvxLeaderRecord {
  CString myHandle = L"0";
  CString firstText = L"0", secondText = L"0";
  CString chamferLine = L"0", chamferSubLine = L"0";
  ads_point points[kLdrPointCount] = {};
  CString leaderType;
};

// The whole parent record (application item first). `textsBeforeChamfer` writes the four text
// corners before the chamfer points, as the copy re-linking does; readers go by key either way.
// Null when the list cannot be built.
resbuf* Leader_BuildParentXdata(const TvxLeaderRecord& record, bool textsBeforeChamfer = false);
resbuf* Leader_BuildChildXdata(const TCHAR* leaderHandle, const TCHAR* ownHandle);
// Fills the record from a parent record by key: a missing handle reads "0", a missing point keeps
// the record's value, a missing type keeps it too.
void Leader_ReadParentXdata(const resbuf* xdata, TvxLeaderRecord& record);

// The leader frame: origin at the base point, x axis towards the second base point.
double Leader_FrameAngle(const ads_point base, const ads_point secondBase);
// BASEPOINT, SECONDBASEPOINT and the three frame points from a leader's vertices (at least two).
void Leader_SetRecordVertices(const AcGePoint3dArray& vertices, TvxLeaderRecord& record);
// The lower-left and lower-right corners of a multi-line text's box; false (corners zero) when it
// is not an open-able MText.
bool Leader_TextLowerCorners(AcDbObjectId text, ads_point lowerLeft, ads_point lowerRight);

// Registers the application and replaces the object's data of that application with the list in
// one call; the object must be open for write.
Acad::ErrorStatus Leader_SetXdata(AcDbObject* object, const TCHAR* app, const resbuf* list);
// Writes a linked annotation in the order leader, first text, second text, chamfer line, chamfer
// sub-line: the parent record with the leader's own handle as MYHANDLE and the handles of the given
// parts, then a child record on each part; stops at the first entity that does not open. True when
// everything was written.
bool Leader_WriteAnnotation(AcDbObjectId leader, AcDbObjectId firstText, AcDbObjectId secondText,
                            AcDbObjectId chamferLine, AcDbObjectId chamferSubLine, TvxLeaderRecord& record,
                            bool textsBeforeChamfer = false);

// Removes the entity's data of that application with the current document locked for write;
// nothing for the null id or an entity that does not open. Returns 0.
int Tvx_RemoveAppXdata(AcDbObjectId id, const TCHAR* appName);

// Moves vertex `number` (counted from 1) of a leader; false for the null id, an erased entity or
// one that does not open; true otherwise (also when it is no leader).
bool Leader_SetVertex(AcDbObjectId leader, int number, const AcGePoint3d& point);
// True when the object is the only text of a chamfer note (type "CHMFER" without regard to case).
bool Leader_IsChamferSingleText(AcDbObjectId object);
