// Helpers of the drawing module that serve mostly its tables: the nine base-point names, settings
// keys built from a format and numbers, the minimum row height and the dynamic-selection setting.
#pragma once

#include "host.h"

// The nine base points in index order (1 top left ... 9 bottom right).
void Tvx_GetBasePointNames(CStringArray& names);
// The index 1..9 of a name (compared exactly); any other text gives 1.
int Tvx_BasePointIndex(const CString& name);
// The name of an index 1..9, else empty.
CString& Tvx_BasePointName(CString& out, int index);

// Common settings whose keys are a printf format and one or two numbers (keys up to 800
// characters). The delete binds the settings module on demand: one loaded only for the call is
// released again.
void thunk_tvx_delcfgCmn(const TCHAR* format, int n1);
void thunk_tvx_delcfgCmn(const TCHAR* format, int n1, int n2);
CString& Tvx_GetCfgCmnFmt(CString& out, const TCHAR* format, int n1, const TCHAR* def);
CString& Tvx_GetCfgCmnFmt2(CString& out, const TCHAR* format, int n1, int n2, const TCHAR* def);
void Tvx_SetCfgCmnFmt2(const TCHAR* format, int n1, int n2, const TCHAR* value);

// A row height against the text height: minimum = height * 4 / 3 + 2 * margin (a margin below
// 1e-6 counts as 0.06). False with the message when the row is lower by 1e-6 or more; the minimum
// is shown with as many decimals as the text-height text has (1 without a point).
bool Tvx_CheckMinRowHeight(const CString& rowHeight, const CString& margin, const CString& textHeight,
                           CString& message);
// The common DynSelMode (default 1).
int Tvx_GetDynSelMode();
