// The draft line type and colour (line-type element 1), cached for the selection routines.
#pragma once

#include "mfc/cstring.h"

// Empty until dll_tvx_InitDraft has run.
const CString& Tvx_GetDraftLineType();
// -1 until dll_tvx_InitDraft has run.
int Tvx_GetDraftColor();
