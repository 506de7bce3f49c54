// The module's two records per drawing: CDocData (running command, host-command flags, weld work
// of the running command) and CData (database reactor, association flags, pending leader work),
// and the document reactor that gives every open drawing its CDocData.
#pragma once

#include <vector>

#include "host.h"

class CDrag;
class CLeaderData;
class CWeldData;
class CfuncEdReactor;
class CfuncReactor;

class CData {
 public:
  ~CData();
  void DestroyLeaders();  // both arrays: records deleted, arrays emptied
  // Registers an appended annotation part from its parent (leader) or child (text, line) record;
  // a part whose leader or link is gone loses its child record.
  void NoteAppended(const resbuf* parent, const resbuf* child, AcDbObjectId id);
  // Removes a stale child record now, or at the end of the command when the part cannot be opened
  // (a copy being appended).
  void DropChildLink(AcDbObjectId id, const TCHAR* ownHandle);
  // Index of the record keyed by the handle (exact comparison), -1 when none.
  int FindLeaderIndex(const TCHAR* handle, const std::vector<CLeaderData*>& leaders) const;
  // That record, or a new one with the key appended to the array.
  CLeaderData* FindOrAddLeader(const TCHAR* handle, std::vector<CLeaderData*>& leaders);

  AcApDocument* m_pDoc = nullptr;
  CfuncReactor* m_pReactor = nullptr;
  int m_bBusy = 0;
  int m_bInModify = 0;
  std::vector<CLeaderData*> m_appendedLeaders;
  std::vector<CLeaderData*> m_modifiedLeaders;
};

using CWeldList = std::vector<CWeldData*>;

class CDocData {
 public:
  CDocData() = default;
  ~CDocData();
  CDocData(const CDocData&) = delete;
  CDocData& operator=(const CDocData&) = delete;

  void SetDocument(AcApDocument* doc) { m_pDoc = doc; }
  AcApDocument* Document() const { return m_pDoc; }

  void BeginHostCommand();
  void NoteCommandCancelled();
  bool IsHostCommandCancelled() const { return m_bHostCmdCancelled; }
  void EndHostCommand();

  CData* SetAssocBusy(int flag);
  bool IsAssocBusy() const;
  CData* SetInModify(int flag);
  bool IsInModify() const;
  bool HasPendingAppended() const;

  // Work collected by the database reactor during a command, finished when it ends (mode 0) or is
  // cancelled (mode 1: the modified leaders wait for the next command that ends).
  // The appended object as the notification passes it: still open for write while a copy is made.
  void OnObjectAppended(CfuncReactor* reactor, const AcDbObject* object);
  void CollectModified(CfuncReactor* reactor, AcDbObjectId id);
  void FinishPendingLeaders(CfuncEdReactor* reactor, int mode);
  void OnWeldAppended(const resbuf* symXdata, const resbuf* partXdata, const AcDbObject* object);
  void OnWeldModified(AcDbObjectId id);
  void RelinkAppendedNow();
  void FlushWelds();
  void DiscardPending();

  CWeldList& AppendedWelds();
  CWeldList& ModifiedWelds();
  CWeldData* GetWeldRecord(const TCHAR* handle, CWeldList& list);

  // The command object of this module running in the drawing; its address is the job field that
  // the command objects receive.
  CDrag* m_pCurCmd = nullptr;

 private:
  static void DestroyWelds(CWeldList*& list);

  AcApDocument* m_pDoc = nullptr;
  bool m_bHostCmdRunning = false;
  bool m_bHostCmdCancelled = false;
  CWeldList* m_pAppendedWelds = nullptr;
  CWeldList* m_pModifiedWelds = nullptr;
};

class CDocReactor : public AcApDocManagerReactor {
 public:
  explicit CDocReactor(bool attachNow);
  ~CDocReactor() override;
  virtual void Attach();
  virtual void Detach();
  virtual AcApDocManager* subject() const;
  virtual bool IsAttached() const { return m_bAttached; }
  void documentCreated(AcApDocument* doc) override;

 private:
  bool m_bAttached = false;
};

// Null document: the current one. Null for a document that is not open.
CDocData* Dim_GetDocData(AcApDocument* doc = nullptr);
CData* Dim_FindDocRecord(AcApDocument* doc = nullptr);
// The per-document record list; null before the module's initialisation and after its unload.
std::vector<CData*>*& Dim_DocRecords();
// The record of the current document, created when missing (needs the record list).
CData* Dim_GetOrAddDocRecord();
// Frees every record and the list.
void Dim_DeleteDocRecords();

void Dim_SetRefCloseCheck(int flag);
bool Dim_IsRefCloseCheck();
