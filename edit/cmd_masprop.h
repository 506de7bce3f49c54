// The section-property command and the pieces its profile picking and tests reach.
#pragma once

#include <cstdio>
#include <vector>

#include "host.h"

class CDrag;

// While the section-property command is the document's running command and waits for a text
// value (height or spacing), runs that pick and answers true.
bool Tvx_ServeSectionTextRequest(CDrag* running);

// The ends (current UCS) whose distance to a later end lies within the limits, once per such pair;
// the distance is compared as its 10-place text.
std::vector<AcGePoint3d> TvxFindGaps(const std::vector<AcGePoint3d>& ends, double lower, double upper);
// Marks the gaps among the selection's line and arc ends and says how many there were.
void TvxReportGaps(const ads_name ss, double lower, double upper);

// Fills the command dialog's style list (list 1) with the drawing's text styles and shows the named
// one; a name not found becomes TEXTSTYLE. The count.
int TvxFillSectionStyleList(CString* styleName);
// The TEXT alignment keyword of an alignment index (0 left: none, 1 "M", 2 "R"), any other index
// asked for (an answer of at most answerSize characters).
CString TvxReportAlignment(int alignment, int answerSize);
// Places the report's lines (each cut to maxChars) as "_.TEXT" from the base point (current UCS)
// in the style; a height or spacing not above 0 is asked for. The last TEXT's result, or
// kTvxNoStyleTable (after its message) when the text styles cannot be read.
constexpr int kTvxNoStyleTable = -1;
int TvxPlaceReportLines(FILE* f, const AcGePoint3d& base, const CString& alignment, const CString& style,
                        double heightSetting, double spacingSetting, size_t maxChars);
