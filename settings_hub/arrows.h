// The draft line type and colour (line-type element 1), cached for the selection routines.
#pragma once

#include "mfc/cstring.h"

// Empty until dll_tvx_InitDraft has run.
const CString& Tvx_GetDraftLineType();
// Back to "no drawing loaded yet": no draft line type (empty), colour -1.
void Tvx_ForgetDraft();
// -1 until dll_tvx_InitDraft has run.
int Tvx_GetDraftColor();
