// DELDRAFT: erases the draft lines of the drawing, all at once or those the user selects.
#pragma once

#include "host.h"

// What counts as a draft line, read from the common settings at every run.
struct TvxDraftRule {
  CString linetype;  // the draft line type (element 1's, or its layer's when ByLayer)
  int color = 134;   // negative: any colour
  int mode = 0;      // TvxDraftDel: 0 all at once, else by selection
};
TvxDraftRule Tvx_ReadDraftRule();
// Whether an object of that effective line type and colour is a draft line.
bool Tvx_IsDraftLine(const TvxDraftRule& rule, const CString& linetype, int color);
// The selection filter of the selection mode; the caller releases it.
resbuf* Tvx_DraftSelectionFilter(const TvxDraftRule& rule);
