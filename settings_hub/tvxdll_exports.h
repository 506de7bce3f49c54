// The exports of TvxDll (C linkage), as other modules bind them at run time by name. Out buffers
// hold 256 characters. A document argument of null means the current document.
#pragma once

#include "win/wintypes.h"

class AcApDocument;
class AcDbObjectId;
class CDrag;
struct TvxSelectInfo;

// Settings store.
TVX_EXPORT int dll_tvx_getcfgCmn(const wchar_t* key, wchar_t* out, const wchar_t* def);
TVX_EXPORT int dll_tvx_getcfgLoc(AcApDocument* doc, const wchar_t* key, wchar_t* out, const wchar_t* def);
TVX_EXPORT int dll_tvx_setcfgCmn(const wchar_t* key, const wchar_t* value);
TVX_EXPORT int dll_tvx_setcfgLoc(AcApDocument* doc, const wchar_t* key, const wchar_t* value);
TVX_EXPORT int dll_tvx_delcfgCmn(const wchar_t* key);
TVX_EXPORT int dll_tvx_delcfgLoc(AcApDocument* doc, const wchar_t* key);
TVX_EXPORT int dll_tvx_loadcfgCmn();
TVX_EXPORT int dll_tvx_savecfgCmn();
TVX_EXPORT int dll_tvx_resetcfgCmn(int bits);
// Moves on with every change of a store; never 0.
TVX_EXPORT unsigned dll_tvx_cfgChanges();
TVX_EXPORT void dll_tvx_MigOpt(int permit);
// Selection-work stack: push non-zero pushes `work`, zero pops. Index of the document's record,
// -1 without record (also for a null document), -2 when the stack is full or empty.
TVX_EXPORT int dll_tvx_DrgSw(AcApDocument* doc, CDrag* work, int push);

// Arrow-block names and arrow-change settings.
TVX_EXPORT void dll_ConvertArrowBlockNameFromJP(const wchar_t* src, wchar_t* dst, int dstSize);
TVX_EXPORT void dll_ConvertConvertArrowBlockNameFromEN(const wchar_t* src, wchar_t* dst, int dstSize);
TVX_EXPORT int dll_get_ArrowChgCloseType(wchar_t* dst, int dstSize);
TVX_EXPORT int dll_get_ArrowChgDotType(wchar_t* dst, int dstSize);
TVX_EXPORT int dll_get_ArrowChgNoneType(wchar_t* dst, int dstSize);
TVX_EXPORT int dll_get_ArrowChgObliqType(wchar_t* dst, int dstSize);
TVX_EXPORT int dll_get_ArrowChgOpenType(wchar_t* dst, int dstSize);
TVX_EXPORT int dll_get_ArrowChgSolidType(wchar_t* dst, int dstSize);
TVX_EXPORT int dll_set_ArrowChgCloseType(const wchar_t* name);
TVX_EXPORT int dll_set_ArrowChgDotType(const wchar_t* name);
TVX_EXPORT int dll_set_ArrowChgNoneType(const wchar_t* name);
TVX_EXPORT int dll_set_ArrowChgObliqType(const wchar_t* name);
TVX_EXPORT int dll_set_ArrowChgOpenType(const wchar_t* name);
TVX_EXPORT int dll_set_ArrowChgSolidType(const wchar_t* name);
TVX_EXPORT int dll_get_DimChgArrowType();
TVX_EXPORT int dll_set_DimChgArrowType(int type);
TVX_EXPORT void dll_tvx_InitDraft();

// Expression evaluator: 1 and *value written for a valid expression, else 0 and *value untouched.
TVX_EXPORT int dll_tvxlt_calc(const wchar_t* text, double* value);

// Input watch: the document's (null: current) last left click taken over by the hook; 1, or 0 when
// the document has no record.
TVX_EXPORT int dll_tvx_getHookLClickPoint(AcApDocument* doc, double* point);

// Selection services (result bits 0x1 object, 0x2 point, 0x100 cancelled, 0x200 not made). Points
// are three doubles in the current UCS; a base point may be null.
TVX_EXPORT int dll_tvx_getpoint(const double* base, const wchar_t* prompt, double* point);
TVX_EXPORT int dll_tvx_entsel(const wchar_t* prompt, int kinds, AcDbObjectId* id, double* point);
TVX_EXPORT int dll_tvx_entselp(const double* base, const wchar_t* prompt1, const wchar_t* prompt2, int kinds,
                               AcDbObjectId* id, double* point, wchar_t* keyword);
TVX_EXPORT int dll_tvx_entselp2(const double* base, const wchar_t* prompt1, const wchar_t* prompt2, int kinds,
                                AcDbObjectId* id, double* point, wchar_t* keyword);
TVX_EXPORT int dll_tvx_entselpWD(CDrag* work, TvxSelectInfo* info, const double* base, const wchar_t* prompt1,
                                 const wchar_t* prompt2, int kinds, AcDbObjectId* id, double* point, wchar_t* keyword);
TVX_EXPORT int dll_tvx_entselWD(CDrag* work, TvxSelectInfo* info, const wchar_t* prompt, int kinds, AcDbObjectId* id,
                                double* point, wchar_t* keyword);
TVX_EXPORT int dll_tvx_entsel_KH(const wchar_t* prompt, int kinds, AcDbObjectId keep, AcDbObjectId* id,
                                 double* point);
// Nearest-one selection and highlight for a command's own sampling: 1 when an accepted object is
// now highlighted in the record.
TVX_EXPORT int dll_tvx_nea1sel_sub(CDrag* work, TvxSelectInfo* info, const double* point);
TVX_EXPORT int dll_tvx_highlight_sub(TvxSelectInfo* info, const double* point);
