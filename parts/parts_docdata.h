// The parts module's per-document record: through it the module's commands, its reactors and the
// GUI's handlers find the command that runs in a drawing. One per open drawing, made on first
// request and deleted with the drawing.
#pragma once

#include <memory>
#include <vector>

#include "balloon_links.h"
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

  // The link tracker. Appended copies are filed by their source (their records still name it);
  // changes of a group's own members are filed as they are; both are worked off by
  // ProcessPending at the end of a command or LISP expression.
  void OnObjectAppended(const AcDbObject* entity);
  // Kind 1 part, 2 balloon, 3 leader; only an entity whose record is its own is filed.
  void FileChange(const AcDbObject* entity, const resbuf* record, int kind);
  void ProcessPending();
  // Modifications and erasures are not tracked: the module is at work, or a command runs whose
  // changes either restore records (U) or must not touch them.
  bool IsSuppressed() const;
  void WatchAppended(const AcDbObject* entity);
  void StartAppendWatch(const CStringArray& classes);
  void EndAppendWatch(AcDbObjectIdArray& ids);
  CString GetCommandName() const { return RunningCommand ? CommandName : CString(); }
  CPartLinkList& GetCopyGroups();
  CPartLinkList& GetChangeGroups();

  // Fields in the order the module's pieces rely on.
  CDrag* RunningCommand = nullptr;         // not owned
  AcApDocument* CommandDocument = nullptr;
  CTvxDatabaseReactor* DatabaseReactor = nullptr;  // owned; deleted at the drawing's unload
  bool Busy = false;
  bool CopyPending = false;
  std::unique_ptr<CPartLinkList> CopyGroups;    // created on first use
  std::unique_ptr<CPartLinkList> ChangeGroups;  // created on first use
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
// The GUI's text and tile handlers of a command class: they reach the running object through the
// current drawing's record and do nothing when none runs.
template <class T>
T* Tvx_RunningCommandAs() {
  CDocData* data = Tvx_CurDocData();
  return data ? static_cast<T*>(data->RunningCommand) : nullptr;
}
template <class T>
int Tvx_DlgTextHandler(int item, const TCHAR* text) {
  T* command = Tvx_RunningCommandAs<T>();
  return command ? command->OnText(item, text) : 0;
}
template <class T>
void Tvx_DlgTileHandler(int item) {
  if (T* command = Tvx_RunningCommandAs<T>()) command->OnTile(item);
}

// The current drawing's record when the module keeps records at all (it was initialised), else null.
CDocData* Tvx_FindCurDocData();
// The manager joins the document manager at the module's initialisation and leaves it, deleting
// every record, when the module unloads.
void Tvx_CreateDocDataManager();
void Tvx_DeleteDocDataManager();
