// Long transactions: the work set of an in-place reference edit. The platform has no in-place
// reference editing, so no document ever has an active long transaction; callers that add objects
// to the work set of the current one find none and leave the drawing as it is.
#pragma once

#include "db/dbid.h"
#include "ed/docs.h"

class TVX_PLATFORM_API AcApLongTransactionManager {
 public:
  // The document's active long transaction: always the null id here.
  AcDbObjectId currentLongTransactionFor(const AcApDocument* doc) const;
  // The work set of the document's long transaction: false / eNoDatabase without one.
  bool workSetHas(const AcApDocument* doc, AcDbObjectId id) const;
  Acad::ErrorStatus addToWorkSet(const AcApDocument* doc, AcDbObjectId id);
};

TVX_PLATFORM_API AcApLongTransactionManager* acapLongTransactionManagerPtr();
