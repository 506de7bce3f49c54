// Signatures of the exports that the common library's calling stubs look up by name at run time.
// The modules that define these exports (TvxDll, TvxStartUp, TvxGUI) should declare them from these
// types, so that caller and callee cannot disagree: a C-linkage lookup by name checks no types.
#pragma once

#include "host.h"

class AcApDocument;
class AcDbObjectId;
class CDrag;
struct TvxSelectInfo;

// Event functions that a command hands to the GUI's command dialog: the text function gets the item
// number and the text, the tile function the item number. The GUI does not use their results.
typedef int (*TVXDLG_TEXTFUNC)(int item, const TCHAR* text);
typedef void (*TVXDLG_TILEFUNC)(int item);

// Settings store of TvxDll. Out buffers hold 256 characters; a null document is the current one.
typedef int (*PFN_dll_tvx_getcfgLoc)(AcApDocument* doc, const TCHAR* key, TCHAR* out, const TCHAR* def);
typedef int (*PFN_dll_tvx_setcfgLoc)(AcApDocument* doc, const TCHAR* key, const TCHAR* value);
typedef int (*PFN_dll_tvx_getcfgCmn)(const TCHAR* key, TCHAR* out, const TCHAR* def);
typedef int (*PFN_dll_tvx_setcfgCmn)(const TCHAR* key, const TCHAR* value);
typedef int (*PFN_dll_tvx_delcfgCmn)(const TCHAR* key);
typedef int (*PFN_dll_tvx_delcfgLoc)(AcApDocument* doc, const TCHAR* key);
typedef int (*PFN_dll_tvx_savecfgCmn)();
typedef int (*PFN_dll_tvx_loadcfgCmn)();
typedef int (*PFN_dll_tvx_resetcfgCmn)(int groups);
typedef unsigned (*PFN_dll_tvx_cfgChanges)();

// Drag filter and selection-work stack of TvxDll.
typedef int (*PFN_dll_Start_DragFilter)(AcApDocument* doc, CDrag* work);
typedef int (*PFN_dll_End_DragFilter)(AcApDocument* doc);
typedef bool (*PFN_dll_CurWork_DragCtrl)(AcApDocument* doc, CDrag** work);
typedef int (*PFN_dll_tvx_DrgSw)(AcApDocument* doc, CDrag* work, int push);
// Last left click that TvxDll's message hook took over (three doubles, UCS).
typedef int (*PFN_dll_tvx_getHookLClickPoint)(AcApDocument* doc, double* point);

// Selection exports of TvxDll. Points are three doubles in the current UCS (a base point may be
// null); the keyword text is a caller buffer of 256 characters or null. Result: selection bits.
typedef int (*PFN_dll_tvx_entsel)(const TCHAR* prompt, int kinds, AcDbObjectId* id, double* point);
typedef int (*PFN_dll_tvx_entselp)(const double* base, const TCHAR* prompt1, const TCHAR* prompt2, int kinds,
                                   AcDbObjectId* id, double* point, TCHAR* keyword);
typedef PFN_dll_tvx_entselp PFN_dll_tvx_entselp2;
typedef int (*PFN_dll_tvx_entselWD)(CDrag* work, TvxSelectInfo* info, const TCHAR* prompt, int kinds,
                                    AcDbObjectId* id, double* point, TCHAR* keyword);
typedef int (*PFN_dll_tvx_entselpWD)(CDrag* work, TvxSelectInfo* info, const double* base,
                                     const TCHAR* prompt1, const TCHAR* prompt2, int kinds, AcDbObjectId* id,
                                     double* point, TCHAR* keyword);
typedef int (*PFN_dll_tvx_entsel_KH)(const TCHAR* prompt, int kinds, AcDbObjectId keep, AcDbObjectId* id,
                                     double* point);
typedef int (*PFN_dll_tvx_highlight_sub)(TvxSelectInfo* info, const double* point);
typedef int (*PFN_dll_tvx_nea1sel_sub)(CDrag* work, TvxSelectInfo* info, const double* point);
typedef int (*PFN_dll_tvx_getpoint)(const double* base, const TCHAR* prompt, double* point);

// Product information of TvxStartUp: the texts stay owned by the start-up module.
typedef const TCHAR* (*PFN_dll_getTvxProductName)();
typedef const TCHAR* (*PFN_dll_getTvxShortProductName)();
typedef const TCHAR* (*PFN_dll_getTvxVerName)();
typedef int (*PFN_dll_getDornelSupport)();

// GUI.
typedef INT_PTR (*PFN_dll_tvx_ScHint)();
// The GUI's reloads, called by the customisation module after it changed tabs, buttons or their
// modes: the tabs, the buttons and their images (non-zero when a tool box or tab bar was reloaded),
// the GUI settings with the bars.
typedef void (*PFN_dll_tvx_setbtn)();
typedef int (*PFN_dll_tvx_reloadicons)();
typedef void (*PFN_dll_tvx_InitTvx)();
// Their definitions in either GUI variant must match these declarations.
TVX_EXPORT void dll_tvx_setbtn();
TVX_EXPORT int dll_tvx_reloadicons();
TVX_EXPORT void dll_tvx_InitTvx();

// Configuration module TvxCfg. dll_tvx_config runs the settings sheet and gives 1 when it was
// closed with OK; dll_tvx_dimtolconfig runs the tolerance options dialog over the caller's window
// (TRUE on OK); the three switch readers give 0 or 1.
typedef int (*PFN_dll_tvx_config)();
typedef BOOL (*PFN_dll_tvx_dimtolconfig)(HWND parent);
typedef int (*PFN_dll_tvx_IsDimtolGisyakuOn)();
typedef int (*PFN_dll_tvx_IsDimtolMTextOn)();
typedef int (*PFN_dll_tvx_IsDimtolTextOn)();
// What the configuration module calls after settings changed: TvxDll's draft-line cache and arrow
// mode, the GUI's quick-tab base, the file-management dialog of
// TvxFile, the button modes of TvxCst (non-zero: buttons changed); the text module's is below.
typedef void (*PFN_dll_tvx_InitDraft)();
typedef int (*PFN_dll_get_DimChgArrowType)();
typedef int (*PFN_dll_set_DimChgArrowType)(int type);
typedef int (*PFN_dll_tvx_DispQtBase)();
typedef int (*PFN_dll_tvx_fileconfig)(HWND parent);
typedef int (*PFN_dll_tvx_changefilemode)(int flag);
typedef int (*PFN_dll_tvx_changestrmode)(int flag);

// Parts module (TvxUtil02): the parts-information editor, modal over the parent window; it stores
// its own changes. The parts-table page of the settings sheet calls it by name.
typedef int (*PFN_dll_tvx_emps_info)(HWND parent);
TVX_EXPORT int dll_tvx_emps_info(HWND parent);

// Text module (TvxFunc4): makes the next text entry reread its text settings; the configuration
// module calls it by name after the settings changed.
typedef void (*PFN_dll_tvx_InitFunc)();
TVX_EXPORT void dll_tvx_InitFunc();

// Editors module (Orniset): runs the dimension-text editor on the current document's settings
// (TvxDimDlgMode, TvxDimDlg) and gives 1; the dimensioning module calls it while a dimension
// command asks for its text.
typedef int (*PFN_dll_tvx_DimEditor)();
TVX_EXPORT int dll_tvx_DimEditor();
