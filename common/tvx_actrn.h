// A transaction of the current document's transaction manager for the time of a scope: objects
// read through it are closed when it ends.
#pragma once

#include "host.h"

class CAcTrn {
 public:
  CAcTrn();
  // Ends the transaction when one was started.
  ~CAcTrn();
  CAcTrn(const CAcTrn&) = delete;
  CAcTrn& operator=(const CAcTrn&) = delete;

  AcTransaction* m_pTrans = nullptr;
  // The manager it was started on (the current document may change meanwhile).
  AcDbTransactionManager* m_pManager = nullptr;
};
