// Setting one system variable from a plain value: the result-buffer wrapping every module needs.
#pragma once

#include "host.h"

// Each returns acedSetVar's status (RTNORM when the host took the value).
int Tvx_SetShortVar(const TCHAR* name, int value);
int Tvx_SetRealVar(const TCHAR* name, double value);
int Tvx_SetPoint2dVar(const TCHAR* name, double x, double y);

// Reading one: the value when the variable has that kind (a short or long for the integer), else
// the default; the text of a string variable, empty otherwise.
int Tvx_VarShort(const TCHAR* name, int def);
double Tvx_VarReal(const TCHAR* name, double def);
CString Tvx_VarText(const TCHAR* name);
