// The shell's per-document records, the document reactor that keeps them, the command watch and
// the shell's window-message filter.
#pragma once

#include <vector>

#include "host.h"

class CExtSel;
class CCheckMode;

// What the command watch remembers of one document's running command.
class CCheckData {
 public:
  explicit CCheckData(AcApDocument* doc);
  ~CCheckData();
  // Back to idle; the scale list stays.
  void Reset();
  // Takes the selection reactor off the document and deletes it.
  void DropExtSel();

  AcApDocument* m_pDoc;
  // 0 idle, 1 own command with the command line, 2 without it, 3 host drawing command or ignored,
  // 4 list output, 9 new or open.
  int m_nMode = 0;
  int m_nRow = -1;  // the outer command's row in the command table
  int m_bScaleTools = 0;
  CExtSel* m_pExtSel = nullptr;
  CString m_strCommand;  // global name of the outer command
  CString m_strLisp;     // first line of the outer LISP expression
  int m_nBarState = -1;  // -1 undecided, 0 hidden, 1 shown
  CStringArray m_scaleList;
};

// The one document-manager reactor: a record per document, in creation order.
class CDocReactor : public AcApDocManagerReactor {
 public:
  ~CDocReactor() override;
  int FindDoc(AcApDocument* doc) const;
  // The record's index; a missing record is made (and OSMODE taken for the document).
  int GetDocData(AcApDocument* doc);
  CCheckData* Record(int index) const;
  int RecordCount() const { return static_cast<int>(m_records.size()); }
  void ClearRecords();

  void documentCreated(AcApDocument* doc) override;
  void documentToBeDestroyed(AcApDocument* doc) override;
  void documentToBeActivated(AcApDocument* doc) override;
  void documentActivated(AcApDocument* doc) override;

  std::vector<CCheckData*> m_records;
  int m_nCurrent = -1;
  CCheckMode* m_pEditor = nullptr;
  AcApDocument* m_pLastActivated = nullptr;
};

// The command watch on the host's editor, working on the current document's record.
class CCheckMode : public AcEditorReactor {
 public:
  explicit CCheckMode(CDocReactor* owner) : m_pOwner(owner) {}
  void SetMode(int mode);
  void OnCommandStart(const TCHAR* text, int isLisp);
  void OnCommandEnd(const TCHAR* name, int cancelled, int isLisp);

  void commandWillStart(const ACHAR* cmdStr) override { OnCommandStart(cmdStr, 0); }
  void commandEnded(const ACHAR* cmdStr) override { OnCommandEnd(cmdStr, 0, 0); }
  void commandCancelled(const ACHAR* cmdStr) override { OnCommandEnd(cmdStr, 1, 0); }
  void lispWillStart(const ACHAR* firstLine) override { OnCommandStart(firstLine, 1); }
  void lispEnded() override { OnCommandEnd(L"LISP COMMAND", 0, 1); }
  void lispCancelled() override { OnCommandEnd(L"LISP COMMAND", 1, 1); }
  void sysVarChanged(const ACHAR* varName, bool success) override;

  CDocReactor* m_pOwner;
  CCheckData* m_pRecord = nullptr;
};

// Brings the command-line bar back when the selection it was hidden for ends.
class CExtSel : public AcEdInputContextReactor {
 public:
  explicit CExtSel(CCheckData* record) : m_pRecord(record) {}
  void endSSGet(Acad::PromptStatus status, const AcArray<AcDbObjectId>& ids) override;
  CCheckData* m_pRecord;
  bool m_bArmed = false;
};

CDocReactor* Tvx_GetDocReactor();
// Creates what is missing of the two reactors; records for the documents already open.
void Tvx_CreateReactors();
void Tvx_RemoveReactors();

// The command table: the row index, kind (-1 none, 0 no kind, 1 text, 2 dimension, 3 hatching,
// 4 draft line) and mode of a command name; -1 for an unknown name.
int Tvx_LookupCommand(const TCHAR* name, int* kind, int* mode);
// The code of a row (group x 100 + position), 0 for a separator or an index outside the table.
int Tvx_CommandRowCode(int row);
const TCHAR* Tvx_CommandRowName(int row);
int Tvx_CommandTableSize();
// Upper case, leading control characters, quotes, parentheses, dots and underscores and a "C:"
// taken off, cut at the first blank, line feed and ")"; "TOLVEX" becomes empty.
void Tvx_NormalizeCommandName(CString& text);
// The last command code (<= 730) looked up: kept here until the handler window takes it.
int Tvx_LastCommandCode();
// Whether a drawing-management save runs (DRNSAVE / DRNOVW started and not ended).
bool Tvx_DrnSavePending();
void Tvx_ResetCommandWatchState();

// The shell's window-message filter; true swallows the message.
bool Tvx_GuiMessageFilter(MSG* msg);
