// Small numeric, colour and host routines that drafting code asks for over and over.
//
// Reals are compared at a precision index n (usually a number of decimal places such as DIMDEC or
// LUPREC), clamped to 0..8: a value is zero at n when its absolute value is strictly below 10^-n,
// and the sign tests treat such a value as exactly 0.
#pragma once

#include "db/acadstrc.h"
#include "db/dbid.h"
#include "host.h"

bool Tvx_IsNearZero(double value, int precision);
bool Tvx_IsNotNegative(double value, int precision);
bool Tvx_IsPositive(double value, int precision);
bool Tvx_IsNegative(double value, int precision);
bool Tvx_IsNotPositive(double value, int precision);
// The tolerance of a precision index (10^-n, n clamped to 0..8).
double Tvx_PrecisionTolerance(int precision);

// The angle's remainder of 2*pi in [0, 2*pi); a remainder that is zero at the index becomes 0.
double Tvx_NormalizeAngle(double angle, int precision);
// The vector from the centre to the point turned by minus the angle (z 0).
void Tvx_RotateVector(const ads_point centre, double angle, const ads_point point, ads_point vector);
// The centre plus the vector turned by the angle (z 0): the inverse of Tvx_RotateVector.
void Tvx_RotatePoint(const ads_point centre, double angle, const ads_point vector, ads_point point);

// Coordinate systems (acedTrans); the host's status.
int Tvx_UcsToWcs(ads_point out, const ads_point point);
int Tvx_WcsToUcs(ads_point out, const ads_point point);
int Tvx_UcsToWcsVector(ads_point out, const ads_point vector);

// The first element of the list with that group code, or null.
resbuf* Tvx_FindResbuf(resbuf* list, int code);
// acedGetVar; for CECOLOR a colour name (RED ... WHITE, any case) becomes its number as text in a
// string the caller frees as usual (BYLAYER, BYBLOCK and numbers stay).
int Tvx_GetVar(const TCHAR* name, resbuf* value);
// Sets OSMODE through the host's application system variables.
Acad::ErrorStatus Tvx_SetOsmode(int value);

// Extended data: finds the first 1000 element equal to the tag (case kept) and gives the element
// after it: as text (1070 "%d", 1040 "%.3f", a string copied, each cut to the size of out) or as a
// point (1010). False when the tag is absent (or, for the point, the next element is no point).
bool Tvx_GetXdataText(const resbuf* xdata, const TCHAR* tag, TCHAR* out, size_t size);
template <size_t N>
bool Tvx_GetXdataText(const resbuf* xdata, const TCHAR* tag, TCHAR (&out)[N]) {
  return Tvx_GetXdataText(xdata, tag, out, N);
}
bool Tvx_GetXdataPoint(const resbuf* xdata, const TCHAR* tag, ads_point point);

// acdbRToS / acdbAngToS with the working drawing's DIMZIN set to 8 (trailing zeros suppressed) for
// the call and restored afterwards.
int Tvx_RToS(double value, int unit, int precision, TCHAR* out, size_t size);
int Tvx_AngToS(double angle, int unit, int precision, TCHAR* out, size_t size);
// A distance or angle in the current units and precision with DIMZIN 0 for the call (no zero
// suppressed), as the host shows its defaults.
CString Tvx_FormatDistNoZin(double value);
CString Tvx_FormatAngleNoZin(double angle);

// CMDECHO around host commands: old value as 0 or 1 (1 when it cannot be read); the new value is
// set when it differs. Restore sets the saved value and gives acedSetVar's status.
void Tvx_SetCmdEcho(int* oldValue, int newValue);
int Tvx_RestoreCmdEcho(int savedValue);

// Waits the given time while dispatching every window message of the thread; the elapsed time.
DWORD Tvx_WaitPumping(DWORD milliseconds);
// A grey for faded display: RGB 188,188,188 on a drawing background ("Background" environment
// value) of at least 27 percent luminance, else RGB 51,51,51.
COLORREF Tvx_GetFadedGray(COLORREF* colour);

// Highlights (1, only while HIGHLIGHT is 1) or unhighlights (0) every object of the set, whole
// objects; the count done.
int Tvx_HighlightSelSet(const ads_name ss, int flag);
// Highlights (1) or unhighlights (0) one entity; false when HIGHLIGHT is 0 with flag 1 or the
// object does not open.
bool Tvx_HighlightEntity(const ads_name entity, int flag);
// The last entity of the drawing, sub-entities (vertices, attributes) included; false when none.
bool Tvx_EntLast(ads_name entity);
// The object of a handle in the working drawing: true and its id; an erased object gives the null
// id and true; a handle that names nothing gives the null id and false.
bool Tvx_HandleToId(const TCHAR* handle, AcDbObjectId& id);
// The block table record of that name: the lookup's status; without a database the null-object
// status.
Acad::ErrorStatus Tvx_GetBlockId(AcDbObjectId& id, const TCHAR* name, AcDbDatabase* db);

// Calls method 24 (no arguments, no result) of the host application's automation object, when
// there is one; callers use it once after changing dimension objects.
void Tvx_InvokeAcadAppMethod();
