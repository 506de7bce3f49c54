// Setting one system variable from a plain value: the result-buffer wrapping every module needs.
#pragma once

#include "host.h"

// Each returns acedSetVar's status (RTNORM when the host took the value).
int Tvx_SetShortVar(const TCHAR* name, int value);
int Tvx_SetRealVar(const TCHAR* name, double value);
int Tvx_SetPoint2dVar(const TCHAR* name, double x, double y);

// A text variable's value (DWGPREFIX, DWGNAME...); empty when it cannot be read as text.
CString Tvx_GetStringVar(const TCHAR* name);
