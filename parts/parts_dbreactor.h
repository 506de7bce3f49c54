// The reactor the module keeps on every open drawing, from the drawing's load to its unload: copies,
// changes and erasures of balloon-group members go to the link tracker or the erase handlers.
#pragma once

#include "host.h"

class CDocData;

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
  void objectAppended(const AcDbDatabase* dwg, const AcDbObject* object) override;
  void objectModified(const AcDbDatabase* dwg, const AcDbObject* object) override;
  void objectErased(const AcDbDatabase* dwg, const AcDbObject* object, bool erased) override;

 private:
  AcDbDatabase* m_pDb;
};

// An erased part, balloon or balloon leader unlinked from its group; other entities are ignored.
void Tvx_OnBalloonEntityErased(CDocData* data, const AcDbObject* object);

// The run-time class's registration at the module's initialisation and its removal at unload.
void Tvx_InitDatabaseReactorClass();
void Tvx_DeleteDatabaseReactorClass();
