// The parts module's per-document record: through it the module's commands, its reactors and the
// GUI's handlers find the command that runs in a drawing. One per open drawing, made on first
// request and deleted with the drawing.
#pragma once

#include <memory>
#include <vector>

#include "host.h"

class CDrag;
class CTvxDatabaseReactor;

class CDocData {
 public:
  CDocData() = default;
  ~CDocData();
  CDocData(const CDocData&) = delete;
  CDocData& operator=(const CDocData&) = delete;

  // Remembers the document and, when the record has none yet, puts a database reactor on its
  // drawing.
  void AttachDatabaseReactor(AcApDocument* doc);
  // When the record belongs to `doc`: forgets it and removes its database reactor; a record of
  // another document is left alone.
  void ReleaseDatabaseReactor(AcApDocument* doc);

  // Fields in the order the module's pieces rely on.
  CDrag* RunningCommand = nullptr;         // not owned
  AcApDocument* CommandDocument = nullptr;
  CTvxDatabaseReactor* DatabaseReactor = nullptr;  // owned; deleted at the drawing's unload
  bool Busy = false;
  bool CopyPending = false;
  std::unique_ptr<std::vector<AcDbObjectIdArray>> CopyGroups;    // created on first use
  std::unique_ptr<std::vector<AcDbObjectIdArray>> ChangeGroups;  // created on first use
  int AppendWatchOn = 0;
  std::unique_ptr<CStringArray> AppendWatchClasses;
  std::unique_ptr<AcDbObjectIdArray> AppendedIds;
  CString CommandName;
  int RepairedAtLoad = 0;
};

// The current drawing's record; null only without a drawing.
CDocData* Tvx_CurDocData();
// The record of a given document, created when missing; null for a null document.
CDocData* Tvx_DocData(AcApDocument* doc);
// The manager joins the document manager at the module's initialisation and leaves it, deleting
// every record, when the module unloads.
void Tvx_CreateDocDataManager();
void Tvx_DeleteDocDataManager();
