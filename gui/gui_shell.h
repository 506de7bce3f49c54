// The GUI shell's module-wide state and its LISP function table.
#pragma once

#include "host.h"

// The command group of the shell's commands.
#define TVX_GUI_CMD_GROUP L"Tolvex2019"

// One entry of the table of the LISP functions (function code = index).
struct TvxGuiLispFunc {
  const TCHAR* name;
  int (*handler)();
};
const TvxGuiLispFunc* Tvx_GuiLispTable();
#ifdef TVX_GUI_TABBAR
// The tab-bar GUI adds Tvxads_FlashTb (code 60).
constexpr int kTvxGuiLispCount = 61;
int Tvxads_FlashTb();
#else
constexpr int kTvxGuiLispCount = 60;
#endif

// Defines the functions (sixty, sixty-one in the tab-bar GUI) in the current document: RTNORM when all are defined, RTERROR at the
// first failure (the rest stay undefined). The twin undefines them all.
int Tvx_RegisterLispFunctions();
void Tvx_UnregisterLispFunctions();

// Hand a starting command's name (or LISP text) to the drag-mode watcher of the command object
// attached to the current document.
void Tvx_NotifyDragCommandStart(const TCHAR* name);
void Tvx_NotifyDragLispStart(const TCHAR* text);
