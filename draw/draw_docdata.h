// The drawing module's per-document record and its two reactors. Other modules keep records and
// reactors of the same class names; these are the drawing module's own.
#pragma once

#include "host.h"

class CDrag;
class CTvxDatabaseReactor;

class CDocData {
 public:
  CDocData() = default;
  ~CDocData();
  CDocData(const CDocData&) = delete;
  CDocData& operator=(const CDocData&) = delete;

  // Collects the ids of appended objects whose class name (no case) is in the list; an empty list
  // collects every object.
  void StartAppendWatch(const CStringArray& classNames);
  // Stops collecting and appends the collected ids to `ids`.
  void EndAppendWatch(AcDbObjectIdArray& ids);
  void OnObjectAppended(const AcDbObject* object);

  // A host command the user may cancel while a module command waits in it: cancelled only when
  // the editor reactor saw a cancel between Begin and End.
  void BeginHostCommand();
  void EndHostCommand();
  bool IsHostCommandCancelled() const { return m_bHostCancelled != 0; }
  void OnCommandCancelled();

  void AttachDatabaseReactor(AcApDocument* doc);
  void DetachDatabaseReactor(AcApDocument* doc);

  CDrag* m_pRunning = nullptr;  // the running table command (its slot)
  AcApDocument* m_pDoc = nullptr;
  CString m_strCommand;
  CTvxDatabaseReactor* m_pDbReactor = nullptr;  // owned
  BYTE m_bHostRunning = 0;
  BYTE m_bHostCancelled = 0;
  BYTE m_bAppendWatch = 0;
  CStringArray* m_pClassNames = nullptr;  // owned
  AcDbObjectIdArray* m_pIds = nullptr;    // owned
};

// Hands every object appended to its database to the record of that database's document.
class CTvxDatabaseReactor : public AcDbDatabaseReactor {
 public:
  explicit CTvxDatabaseReactor(AcDbDatabase* db);
  ~CTvxDatabaseReactor() override;
  void objectAppended(const AcDbDatabase* db, const AcDbObject* object) override;

  virtual void Attach(AcDbDatabase* db);
  virtual void Detach();
  virtual AcDbDatabase* GetDatabase() const { return m_pDb; }
  virtual bool IsAttached() const { return m_pDb != nullptr; }

 private:
  AcDbDatabase* m_pDb = nullptr;
};

// Tells the current document's record that a command was cancelled (fiberless model only).
class CTvxEditReactorFunc2 : public AcEditorReactor {
 public:
  explicit CTvxEditReactorFunc2(bool attach);
  ~CTvxEditReactorFunc2() override;
  void commandCancelled(const ACHAR* cmdStr) override;

  virtual void Attach();
  virtual void Detach();
  virtual AcEditor* GetEditor();
  virtual bool IsAttached() const { return m_bAttached; }

 private:
  bool m_bAttached = false;
};

// The record of a document (the current one for null), made on first request.
CDocData* Tvx_DocData(AcApDocument* doc = nullptr);
// The manager lives from module initialisation to unload; unload deletes every record.
void Tvx_CreateDocDataManager();
void Tvx_DeleteDocDataManager();
