// Object and drawing scale records of objects drawn at a scale other than the drawing's.
//
// Two extended-data records, both or neither on an object: "TVXOBJSC" (1000: the object's scale
// text, "1/2" or "1:2") and "TVXDWGSC" (1040: DIMSCALE when the object scale was set). An object
// without a readable TVXOBJSC follows the drawing scale and reads as "DwgScale"; setting
// "DwgScale" removes both records. Writers replace the whole record, so each holds one value.
#pragma once

#include "host.h"

class AcDbEntity;
class AcDbObject;

#define TVX_XDATA_OBJSCALE L"TVXOBJSC"
#define TVX_XDATA_DWGSCALE L"TVXDWGSC"
#define TVX_DWGSCALE_TEXT L"DwgScale"

// The object's scale text into out (cut to its size; "DwgScale" when it has none; out may be null),
// also handed to the scale list of the command dialog. 1, or 0 after "\nacdbOpenEntity failed" when
// the object does not open for read.
int Tvx_GetObjectScale(AcDbObjectId id, TCHAR* out, size_t size);
template <size_t N>
int Tvx_GetObjectScale(AcDbObjectId id, TCHAR (&out)[N]) {
  return Tvx_GetObjectScale(id, out, N);
}
inline int Tvx_GetObjectScale(AcDbObjectId id, std::nullptr_t) {
  return Tvx_GetObjectScale(id, nullptr, 0);
}
// The first item of the object's TVXOBJSC data when it is a text, else "DwgScale", into out (cut
// to its size): 1, or 0 after "\nacdbOpenEntity failed" when the object cannot be opened. Unlike
// Tvx_GetObjectScale it offers nothing to the scale list.
int Tvx_GetObjScText(AcDbObjectId id, TCHAR* out, size_t size);
template <size_t N>
int Tvx_GetObjScText(AcDbObjectId id, TCHAR (&out)[N]) {
  return Tvx_GetObjScText(id, out, N);
}
// Writes both records (scale text and drawing scale), or removes both for "DwgScale" (any case),
// inside one transaction of the object's drawing. Nothing changes when the object does not open.
void Tvx_SetObjectScale(AcDbObjectId id, const TCHAR* scaleText, double drawingScale);
// A drawn length converted back by the entity's object scale e/f: length / (e * DIMSCALE / f);
// unchanged when the entity has no object scale, the length is near 0 or the scale is not usable.
double Tvx_UnscaleByObjectScale(const AcDbEntity* entity, double length);
// Writes both records on an object open for write (registering the applications), or for
// "DwgScale" (any case) sets each record it carries back to the bare application name.
void Tvx_WriteObjectScaleRecords(AcDbObject* object, const TCHAR* scaleText, double drawingScale);
// The reader of the 32-bit drawing modules: the entity's TVXOBJSC text (printed as "1000 : %s\n")
// into out (cut to its size), else "DwgScale"; 0 after "\nacdbOpenEntity failed" when it does not
// open. Unlike Tvx_GetObjectScale it leaves the GUI's scale list alone.
int Tvx_ReadObjScText(AcDbObjectId id, TCHAR* out, size_t size);
template <size_t N>
int Tvx_ReadObjScText(AcDbObjectId id, TCHAR (&out)[N]) {
  return Tvx_ReadObjScText(id, out, N);
}
// numerator / denominator split at the later of ":" and "/"; -1 when the text holds neither.
double Tvx_ScaleTextToFactor(const TCHAR* scaleText);
// numerator / denominator split at the first "/".
double Tvx_SlashScaleToFactor(const TCHAR* scaleText);
// 1 / (factor of the current document's TvxCurSc) / DIMSCALE; 1 for an empty or "DwgScale"
// current scale, and for one that gives no usable factor.
double Tvx_GetInvCurScale();
// Adds the scale text to the scale toolbar's list through the GUI's LISP function; 1, or 0 after
// "\nError:TvxScAddCmbList()" when the call fails.
int TvxScAddCmbList(const TCHAR* scaleText, int flag);
