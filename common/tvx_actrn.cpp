#include "tvx_actrn.h"

namespace {
AcDbTransactionManager* CurrentManager() {
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  return db ? db->transactionManager() : nullptr;
}
}  // namespace

CAcTrn::CAcTrn() : m_pManager(CurrentManager()) {
  if (m_pManager) m_pTrans = m_pManager->startTransaction();
}

CAcTrn::~CAcTrn() {
  if (m_pTrans && m_pManager) m_pManager->endTransaction();
}
