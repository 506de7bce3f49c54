// Calls of the arrow-head change into the settings hub and the GUI, bound by name at each call;
// a missing module or export prints the cannot-found message and gives the default (0, empty
// text, nothing done, null).
#pragma once

#include "host.h"

int thunk_get_DimChgArrowType();
// The six standard arrow names, in the order none, open, closed, solid, dot, oblique.
CString thunk_get_ArrowChgType(int kind);
void thunk_set_ArrowChgType(int kind, const TCHAR* name);
CString thunk_ConvertArrowBlockNameFromJP(const TCHAR* name);
CString thunk_ConvertArrowBlockNameFromEN(const TCHAR* name);
CWnd* thunk_getTvxDialog();
