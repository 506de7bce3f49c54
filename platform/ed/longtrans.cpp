#include "ed/longtrans.h"

AcDbObjectId AcApLongTransactionManager::currentLongTransactionFor(const AcApDocument* doc) const {
  return AcDbObjectId();
}

bool AcApLongTransactionManager::workSetHas(const AcApDocument* doc, AcDbObjectId id) const {
  return false;
}

Acad::ErrorStatus AcApLongTransactionManager::addToWorkSet(const AcApDocument* doc, AcDbObjectId id) {
  return Acad::eNoDatabase;
}

AcApLongTransactionManager* acapLongTransactionManagerPtr() {
  static AcApLongTransactionManager manager;
  return &manager;
}
