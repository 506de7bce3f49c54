// The current in-place reference edit of a document, as the long-transaction manager reports it.
// The platform runs no REFEDIT of its own: a test starts an edit with the reference being edited and
// its work set, and REFEDITNAME names the reference for as long as the edit lasts.
#pragma once

#include <string>
#include <vector>

#include "db/dbid.h"
#include "ed/docs.h"

// Starts (or replaces) the document's edit: currentLongTransactionFor answers `refId`, workSetHas
// the ids of `workSet` and of every id added later; REFEDITNAME becomes `refName`.
TVX_PLATFORM_API void tvx_longtrans_begin(AcApDocument* doc, const std::wstring& refName, AcDbObjectId refId,
                                          const std::vector<AcDbObjectId>& workSet);
// Ends it: no long transaction again, REFEDITNAME "".
TVX_PLATFORM_API void tvx_longtrans_end(AcApDocument* doc);
