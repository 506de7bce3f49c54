// The section-property command and the pieces its profile picking and tests reach.
#pragma once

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
