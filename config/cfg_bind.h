// The configuration module's calls into other modules after settings changed. Each stub takes its
// module when loaded, else loads it without resolving references for the call (CTvxModuleUse), and
// prints the cannot-found messages when the module or the export is missing.
#pragma once

#include "host.h"

void thunk_tvx_InitDraft();
// The export's result; 0 when missing.
int thunk_tvx_DispQtBase();
// 1 when called, 0 when missing.
int thunk_tvx_InitTvx();
int thunk_tvx_InitFunc();
void thunk_tvx_setbtn();
// The file-management dialog's result (1 on OK); 0 when missing.
int thunk_tvx_fileconfig(HWND parent);
// The parts module's parts-information editor over the parent window; 0 when missing.
int thunk_tvx_emps_info(HWND parent);
// The settings hub's arrow-change mode: 1 when missing.
int thunk_get_DimChgArrowType();
void thunk_set_DimChgArrowType(int type);

// Tells the customisation module the file-management and stretch flags; when either reports
// changed buttons, the GUI reloads its icons.
void Tvx_ApplyButtonModes(int fileModeFlag, int stretchModeFlag);
