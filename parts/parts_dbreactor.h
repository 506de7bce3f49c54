// The reactor the module keeps on every open drawing, from the drawing's load to its unload. Its
// notification handlers keep balloon groups linked; until they are in place it only watches.
#pragma once

#include "host.h"

class CTvxDatabaseReactor : public AcDbDatabaseReactor {
 public:
  ACRX_DECLARE_MEMBERS(CTvxDatabaseReactor);
  // Attaches itself to the drawing; the destructor detaches it.
  explicit CTvxDatabaseReactor(AcDbDatabase* db = nullptr);
  ~CTvxDatabaseReactor() override;
  CTvxDatabaseReactor(const CTvxDatabaseReactor&) = delete;
  CTvxDatabaseReactor& operator=(const CTvxDatabaseReactor&) = delete;

  AcDbDatabase* Database() const { return m_pDb; }
  void goodbye(const AcDbDatabase* dwg) override;

 private:
  AcDbDatabase* m_pDb;
};

// The run-time class's registration at the module's initialisation and its removal at unload.
void Tvx_InitDatabaseReactorClass();
void Tvx_DeleteDatabaseReactorClass();
