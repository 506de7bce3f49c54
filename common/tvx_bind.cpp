#include "tvx_bind.h"

#include <string>

#include "db/dbid.h"

HMODULE Tvx_GetModule(const TCHAR* moduleName, BOOL* loadedHere) {
  if (loadedHere) *loadedHere = FALSE;
  if (!moduleName) return nullptr;
  return GetModuleHandleW(moduleName);
}

BOOL Tvx_FreeModule(HMODULE module, BOOL loadedHere) {
  if (loadedHere && module) return FreeLibrary(module);
  return TRUE;
}

void* Tvx_BindExport(const TCHAR* moduleName, const char* exportName, const TCHAR* traceLine) {
  HMODULE module = GetModuleHandleW(moduleName);
  if (!module) {
    acutPrintf(L"\n cannot found %s.", moduleName);
    if (traceLine) acutPrintf(L"%s", traceLine);
    return nullptr;
  }
  FARPROC proc = GetProcAddress(module, exportName);
  if (!proc) {
    std::wstring name(exportName, exportName + std::char_traits<char>::length(exportName));
    acutPrintf(L"\n cannot found %s() in %s.", name.c_str(), moduleName);
    return nullptr;
  }
  return reinterpret_cast<void*>(proc);
}

// ---------------------------------------------------------------------------------------------
// Settings hub: settings store.

int thunk_tvx_getcfgLoc(AcApDocument* doc, const TCHAR* key, TCHAR* out, const TCHAR* def) {
  auto fn = Tvx_Bind<PFN_dll_tvx_getcfgLoc>(TVX_MODULE_DLL, "dll_tvx_getcfgLoc", L"\n thunk_tvx_getcfgLoc");
  return fn ? fn(doc, key, out, def) : 0;
}

int thunk_tvx_setcfgLoc(AcApDocument* doc, const TCHAR* key, const TCHAR* value) {
  auto fn = Tvx_Bind<PFN_dll_tvx_setcfgLoc>(TVX_MODULE_DLL, "dll_tvx_setcfgLoc", L"\n thunk_tvx_setcfgLoc");
  return fn ? fn(doc, key, value) : 0;
}

int thunk_tvx_getcfgCmn(const TCHAR* key, TCHAR* out, const TCHAR* def) {
  auto fn = Tvx_Bind<PFN_dll_tvx_getcfgCmn>(TVX_MODULE_DLL, "dll_tvx_getcfgCmn", L"\n thunk_tvx_getcfgCmn");
  return fn ? fn(key, out, def) : 0;
}

int thunk_tvx_setcfgCmn(const TCHAR* key, const TCHAR* value) {
  auto fn = Tvx_Bind<PFN_dll_tvx_setcfgCmn>(TVX_MODULE_DLL, "dll_tvx_setcfgCmn", L"\n thunk_tvx_setcfgCmn");
  return fn ? fn(key, value) : 0;
}

int thunk_tvx_delcfgCmn(const TCHAR* key) {
  auto fn = Tvx_Bind<PFN_dll_tvx_delcfgCmn>(TVX_MODULE_DLL, "dll_tvx_delcfgCmn", L"\n thunk_tvx_delcfgCmn");
  return fn ? fn(key) : 0;
}

int thunk_tvx_delcfgLoc(AcApDocument* doc, const TCHAR* key) {
  auto fn = Tvx_Bind<PFN_dll_tvx_delcfgLoc>(TVX_MODULE_DLL, "dll_tvx_delcfgLoc", L"\n thunk_tvx_delcfgLoc");
  return fn ? fn(doc, key) : 0;
}

int thunk_tvx_savecfgCmn() {
  auto fn =
      Tvx_Bind<PFN_dll_tvx_savecfgCmn>(TVX_MODULE_DLL, "dll_tvx_savecfgCmn", L"\n thunk_tvx_savecfgCmn");
  return fn ? fn() : 0;
}

int thunk_tvx_loadcfgCmn() {
  auto fn =
      Tvx_Bind<PFN_dll_tvx_loadcfgCmn>(TVX_MODULE_DLL, "dll_tvx_loadcfgCmn", L"\n thunk_tvx_loadcfgCmn");
  return fn ? fn() : 0;
}

int thunk_tvx_resetcfgCmn(int groups) {
  auto fn =
      Tvx_Bind<PFN_dll_tvx_resetcfgCmn>(TVX_MODULE_DLL, "dll_tvx_resetcfgCmn", L"\n thunk_tvx_resetcfgCmn");
  return fn ? fn(groups) : 0;
}

// ---------------------------------------------------------------------------------------------
// Settings hub: drag filter, selection-work stack, last left click.

int thunk_Start_DragFilter(AcApDocument* doc, CDrag* work) {
  auto fn =
      Tvx_Bind<PFN_dll_Start_DragFilter>(TVX_MODULE_DLL, "dll_Start_DragFilter", L"\n dll_Start_DragFilter");
  return fn ? fn(doc, work) : 0;
}

int thunk_End_DragFilter(AcApDocument* doc) {
  auto fn = Tvx_Bind<PFN_dll_End_DragFilter>(TVX_MODULE_DLL, "dll_End_DragFilter", L"\n dll_End_DragFilter");
  return fn ? fn(doc) : 0;
}

int thunk_CurWork_DragCtrl(CDrag** work) {
  auto fn =
      Tvx_Bind<PFN_dll_CurWork_DragCtrl>(TVX_MODULE_DLL, "dll_CurWork_DragCtrl", L"\n dll_CurWork_DragCtrl");
  if (!fn) return 0;
  AcApDocManager* manager = acDocManagerPtr();
  return fn(manager ? manager->curDocument() : nullptr, work) ? 1 : 0;
}

int thunk_tvx_DrgSw(AcApDocument* doc, CDrag* work, int push) {
  auto fn = Tvx_Bind<PFN_dll_tvx_DrgSw>(TVX_MODULE_DLL, "dll_tvx_DrgSw", nullptr);
  return fn ? fn(doc, work, push) : TVX_SEL_ERROR;
}

bool thunk_tvx_getHookLClickPoint(double* point, AcApDocument* doc) {
  auto fn = Tvx_Bind<PFN_dll_tvx_getHookLClickPoint>(TVX_MODULE_DLL, "dll_tvx_getHookLClickPoint",
                                                     L"\n dll_tvx_getHookLClickPoint");
  return fn && fn(doc, point) == 1;
}

// ---------------------------------------------------------------------------------------------
// Settings hub: selection.

int thunk_tvx_entsel(const TCHAR* prompt, int kinds, AcDbObjectId* id, double* point) {
  auto fn = Tvx_Bind<PFN_dll_tvx_entsel>(TVX_MODULE_DLL, "dll_tvx_entsel", nullptr);
  return fn ? fn(prompt, kinds, id, point) : TVX_SEL_ERROR;
}

int thunk_tvx_entselp(const double* base, const TCHAR* prompt1, const TCHAR* prompt2, int kinds,
                      AcDbObjectId* id, double* point, TCHAR* keyword) {
  auto fn = Tvx_Bind<PFN_dll_tvx_entselp>(TVX_MODULE_DLL, "dll_tvx_entselp", nullptr);
  return fn ? fn(base, prompt1, prompt2, kinds, id, point, keyword) : TVX_SEL_ERROR;
}

int thunk_tvx_entselp2(const double* base, const TCHAR* prompt1, const TCHAR* prompt2, int kinds,
                       AcDbObjectId* id, double* point, TCHAR* keyword) {
  auto fn = Tvx_Bind<PFN_dll_tvx_entselp2>(TVX_MODULE_DLL, "dll_tvx_entselp2", nullptr);
  return fn ? fn(base, prompt1, prompt2, kinds, id, point, keyword) : TVX_SEL_ERROR;
}

int thunk_tvx_entselWD(CDrag* work, TvxSelectInfo* info, const TCHAR* prompt, int kinds, AcDbObjectId* id,
                       double* point, TCHAR* keyword) {
  auto fn = Tvx_Bind<PFN_dll_tvx_entselWD>(TVX_MODULE_DLL, "dll_tvx_entselWD", nullptr);
  return fn ? fn(work, info, prompt, kinds, id, point, keyword) : TVX_SEL_ERROR;
}

int thunk_tvx_entselpWD(CDrag* work, TvxSelectInfo* info, const double* base, const TCHAR* prompt1,
                        const TCHAR* prompt2, int kinds, AcDbObjectId* id, double* point, TCHAR* keyword) {
  auto fn = Tvx_Bind<PFN_dll_tvx_entselpWD>(TVX_MODULE_DLL, "dll_tvx_entselpWD", nullptr);
  return fn ? fn(work, info, base, prompt1, prompt2, kinds, id, point, keyword) : TVX_SEL_ERROR;
}

int thunk_tvx_entsel_KH(const TCHAR* prompt, int kinds, const AcDbObjectId& keep, AcDbObjectId* id,
                        double* point) {
  auto fn = Tvx_Bind<PFN_dll_tvx_entsel_KH>(TVX_MODULE_DLL, "dll_tvx_entsel_KH", nullptr);
  return fn ? fn(prompt, kinds, keep, id, point) : TVX_SEL_ERROR;
}

int thunk_tvx_highlight_sub(TvxSelectInfo* info, const double* point) {
  auto fn = Tvx_Bind<PFN_dll_tvx_highlight_sub>(TVX_MODULE_DLL, "dll_tvx_highlight_sub", nullptr);
  if (!fn) return TVX_SEL_ERROR;
  double copy[3] = {point ? point[0] : 0.0, point ? point[1] : 0.0, point ? point[2] : 0.0};
  return fn(info, copy);
}

int thunk_tvx_nea1sel_sub(CDrag* work, TvxSelectInfo* info, const double* point) {
  auto fn = Tvx_Bind<PFN_dll_tvx_nea1sel_sub>(TVX_MODULE_DLL, "dll_tvx_nea1sel_sub", nullptr);
  return fn ? fn(work, info, point) : TVX_SEL_ERROR;
}

int thunk_tvx_getpoint(const double* base, const TCHAR* prompt, double* point) {
  auto fn = Tvx_Bind<PFN_dll_tvx_getpoint>(TVX_MODULE_DLL, "dll_tvx_getpoint", nullptr);
  return fn ? fn(base, prompt, point) : TVX_SEL_ERROR;
}

int thunk_tvx_nea1sel(void* a1, void* a2, void* a3, void* a4, void* a5) {
  typedef int (*PFN)(void*, void*, void*, void*, void*);
  auto fn = Tvx_Bind<PFN>(TVX_MODULE_DLL, "dll_tvx_nea1sel", nullptr);
  return fn ? fn(a1, a2, a3, a4, a5) : TVX_SEL_ERROR;
}

// ---------------------------------------------------------------------------------------------
// Start-up module. The texts belong to the start-up module: copied at once.

namespace {
CString ProductText(const char* exportName, const TCHAR* traceLine, const TCHAR* fallback) {
  CString text;
  auto fn = Tvx_Bind<PFN_dll_getTvxProductName>(TVX_MODULE_STARTUP, exportName, traceLine);
  if (fn) {
    const TCHAR* got = fn();
    if (got) text = got;
  }
  if (text.IsEmpty()) text = fallback;
  return text;
}
}  // namespace

CString thunk_getTvxProductName() {
  return ProductText("dll_getTvxProductName", L"\n dll_getTvxProductName", L"VELMOR");
}

CString thunk_getTvxShortProductName() {
  return ProductText("dll_getTvxShortProductName", L"\n dll_getTvxShortProductName", L"VELMOR");
}

CString thunk_getTvxVerName() {
  return ProductText("dll_getTvxVerName", L"\n dll_getTvxVerName", L"XX.XX.XX");
}

int thunk_getDornelSupport() {
  auto fn = Tvx_Bind<PFN_dll_getDornelSupport>(TVX_MODULE_STARTUP, "dll_getDornelSupport",
                                               L"\n dll_getDornelSupport");
  return fn ? fn() : 0;
}

// ---------------------------------------------------------------------------------------------
// GUI.

int thunk_tvx_ScHint() {
  auto fn = Tvx_Bind<PFN_dll_tvx_ScHint>(TVX_MODULE_GUI, "dll_tvx_ScHint", nullptr);
  if (fn) fn();
  return -1;
}

// ---------------------------------------------------------------------------------------------
// The host's block application.

void Tvx_MakeDrawingPreview(AcDbDatabase* db) {
  if (!acrxLoadApp(L"AcadBlock")) return;
  if (HMODULE block = LoadLibraryW(L"acblock.arx")) {
    // The block module exports it with C types: called through any other type it is undefined.
    using MakePreviewFn = int (*)(void*, const void*);
    if (auto fn = reinterpret_cast<MakePreviewFn>(reinterpret_cast<void*>(GetProcAddress(block, "acdbMakeDrawingPreview"))))
      fn(db, nullptr);
    FreeLibrary(block);
  }
  acrxUnloadModule(L"acblock.arx");
}
