#include "parts_dbreactor.h"

ACRX_CONS_DEFINE_MEMBERS(CTvxDatabaseReactor, AcDbDatabaseReactor, 1)

CTvxDatabaseReactor::CTvxDatabaseReactor(AcDbDatabase* db) : m_pDb(db) {
  if (m_pDb) m_pDb->addReactor(this);
}

CTvxDatabaseReactor::~CTvxDatabaseReactor() {
  if (m_pDb) m_pDb->removeReactor(this);
}

void CTvxDatabaseReactor::goodbye(const AcDbDatabase* dwg) {
  // The drawing goes before the reactor: nothing is left to detach from.
  if (dwg == m_pDb) m_pDb = nullptr;
}

void Tvx_InitDatabaseReactorClass() {
  CTvxDatabaseReactor::rxInit();
  acrxBuildClassHierarchy();
}

void Tvx_DeleteDatabaseReactorClass() {
  if (!CTvxDatabaseReactor::gpDesc) return;
  deleteAcRxClass(CTvxDatabaseReactor::gpDesc);
  CTvxDatabaseReactor::gpDesc = nullptr;
}
