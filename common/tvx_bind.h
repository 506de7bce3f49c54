// Calls into other modules' exports, bound by name at the moment of the call.
//
// No plug-in links another. A stub takes the target module only when it is already loaded
// (GetModuleHandleW: it never loads or frees a module), looks the export up by name and calls it.
// A missing module prints "\n cannot found <module>." and, for most stubs, a trace line naming the
// stub; a missing export prints "\n cannot found <export>() in <module>.". Either way the stub
// answers its default result (0, 0x200 for the selection stubs, "VELMOR"...) and the caller goes on.
#pragma once

#include "host.h"
#include "tvx_exports.h"

// Module file names.
#define TVX_MODULE_DLL L"TvxDll.arx"
#define TVX_MODULE_STARTUP L"TvxStartUP.arx"
#define TVX_MODULE_GUI L"TvxGUI.arx"

// Selection result bit: the request was not made (module or export missing, no memory).
#define TVX_SEL_ERROR 0x200

// Module lookup pair of the command modules' own stubs. Tvx_GetModule gives the handle of a module
// that is already loaded, else null; the loaded-here flag is always cleared (nothing is loaded).
// Tvx_FreeModule releases only what was loaded here (flag set and handle not null) and gives the
// release's result; otherwise 1.
HMODULE Tvx_GetModule(const TCHAR* moduleName, BOOL* loadedHere);
BOOL Tvx_FreeModule(HMODULE module, BOOL loadedHere);

// The binding pattern shared by every stub: the export's address, or null after the cannot-found
// message(s). traceLine (or null) is printed after "\n cannot found <module>." when the module is
// not loaded.
void* Tvx_BindExport(const TCHAR* moduleName, const char* exportName, const TCHAR* traceLine);
template <typename Fn>
Fn Tvx_Bind(const TCHAR* moduleName, const char* exportName, const TCHAR* traceLine) {
  return reinterpret_cast<Fn>(Tvx_BindExport(moduleName, exportName, traceLine));
}

// Settings hub: settings store.
int thunk_tvx_getcfgLoc(AcApDocument* doc, const TCHAR* key, TCHAR* out, const TCHAR* def);
int thunk_tvx_setcfgLoc(AcApDocument* doc, const TCHAR* key, const TCHAR* value);
int thunk_tvx_getcfgCmn(const TCHAR* key, TCHAR* out, const TCHAR* def);
int thunk_tvx_setcfgCmn(const TCHAR* key, const TCHAR* value);
int thunk_tvx_delcfgCmn(const TCHAR* key);
int thunk_tvx_delcfgLoc(AcApDocument* doc, const TCHAR* key);
int thunk_tvx_savecfgCmn();
int thunk_tvx_loadcfgCmn();
int thunk_tvx_resetcfgCmn(int groups);

// Settings hub: drag filter, selection-work stack, last left click.
int thunk_Start_DragFilter(AcApDocument* doc, CDrag* work);
int thunk_End_DragFilter(AcApDocument* doc);
// Passes the current document; 0 when the hub is missing.
int thunk_CurWork_DragCtrl(CDrag** work);
int thunk_tvx_DrgSw(AcApDocument* doc, CDrag* work, int push);
// Note the argument order: out point first, then the document (null for the current one).
bool thunk_tvx_getHookLClickPoint(double* point, AcApDocument* doc);

// Settings hub: selection (result bits; 0x200 when missing). Prompts are the caller's texts.
int thunk_tvx_entsel(const TCHAR* prompt, int kinds, AcDbObjectId* id, double* point);
int thunk_tvx_entselp(const double* base, const TCHAR* prompt1, const TCHAR* prompt2, int kinds,
                      AcDbObjectId* id, double* point, TCHAR* keyword);
int thunk_tvx_entselp2(const double* base, const TCHAR* prompt1, const TCHAR* prompt2, int kinds,
                       AcDbObjectId* id, double* point, TCHAR* keyword);
int thunk_tvx_entselWD(CDrag* work, TvxSelectInfo* info, const TCHAR* prompt, int kinds, AcDbObjectId* id,
                       double* point, TCHAR* keyword);
int thunk_tvx_entselpWD(CDrag* work, TvxSelectInfo* info, const double* base, const TCHAR* prompt1,
                        const TCHAR* prompt2, int kinds, AcDbObjectId* id, double* point, TCHAR* keyword);
int thunk_tvx_entsel_KH(const TCHAR* prompt, int kinds, const AcDbObjectId& keep, AcDbObjectId* id,
                        double* point);
// The point is copied before the call.
int thunk_tvx_highlight_sub(TvxSelectInfo* info, const double* point);
int thunk_tvx_nea1sel_sub(CDrag* work, TvxSelectInfo* info, const double* point);
int thunk_tvx_getpoint(const double* base, const TCHAR* prompt, double* point);
// The hub has no export of this name: always the missing-export message and 0x200.
int thunk_tvx_nea1sel(void* a1, void* a2, void* a3, void* a4, void* a5);

// Start-up module: product information (fallback texts when missing or empty).
CString thunk_getTvxProductName();       // "VELMOR"
CString thunk_getTvxShortProductName();  // "VELMOR"
CString thunk_getTvxVerName();           // "XX.XX.XX"
int thunk_getDornelSupport();            // 0

// GUI: scale hint; -1 in every case.
int thunk_tvx_ScHint();

// The host's block application: a new preview image of the drawing, made by its export
// "acdbMakeDrawingPreview" (database, no progress) when the application "AcadBlock" loads; the
// module's handle is freed and "acblock.arx" unloaded again. Nothing happens otherwise.
void Tvx_MakeDrawingPreview(AcDbDatabase* db);
