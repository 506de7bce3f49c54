// The symbols module's frame: its command table, the per-document records, the module-wide state the
// commands and reactors share.
#pragma once

#include <map>

#include "host.h"

struct TvxSymbolsCommandRow {
  const TCHAR* global;  // registered with kTvxSymbolsPrefix in front, as is the local name
  const TCHAR* local;
  int flagIndex;  // into Tvx_SymbolsCommandFlags()
  void (*function)();
};
constexpr int kTvxSymbolsCommandCount = 11;
inline constexpr TCHAR kTvxSymbolsPrefix[] = L"TVX_";
const TvxSymbolsCommandRow* Tvx_SymbolsCommandTable();
// The five command-flag values the rows choose from.
const Adesk::Int32* Tvx_SymbolsCommandFlags();
// "TVX_DLL_COMMANDS6".
CString Tvx_SymbolsGroupName();

struct TvxSymbolsLispRow {
  const TCHAR* name;  // defined with "TVXADS_" in front
  int (*handler)();
};
constexpr int kTvxSymbolsLispCount = 1;
const TvxSymbolsLispRow* Tvx_SymbolsLispTable();
// Defines the table's functions in the current drawing; stops at the first failure. RTNORM or
// RTERROR.
int Tvx_DefineSymbolsLisp();
void Tvx_UndefineSymbolsLisp();

// The command handlers, one per row.
void Tvx_CmdInSymbol();
void Tvx_CmdWbParts();
void Tvx_CmdWbSymbol();
void Tvx_CmdFConv();
void Tvx_CmdFConv2();
void Tvx_CmdPurge();
void Tvx_CmdPurgeM();
void Tvx_CmdPalSymbol();
void Tvx_CmdInsert();
void Tvx_CmdDsgCen0();
void Tvx_CmdLayerView();
// TVX_INSYMBOL's placement through the parts browser (TvxParts loaded).
void Tvx_PlaceFromBrowser();
// LISP TVXADS_RescaleSape.
int Tvx_LispRescaleSape();

// What the module keeps of one document for its lifetime.
class CDocInsertState {
 public:
  CDocInsertState() { m_rescaleIds.setPhysicalLength(8); }

  void OnCommandCancelled() {
    if (m_watching) m_cancelled = true;
  }
  void OnCommandFailed() {
    if (m_watching) m_failed = true;
  }
  // The module's own placement watches the insert it runs between these two.
  void BeginInsert() {
    m_watching = true;
    m_cancelled = m_failed = false;
  }
  void EndInsert() { m_watching = false; }
  bool WasCancelled() const { return m_cancelled; }

  AcApDocument* m_doc = nullptr;
  // The selection set of the layer viewer's operation dialog that picks are taken out of.
  void* m_pickCollector = nullptr;
  // The module's own placement runs an insert in this document.
  bool m_watching = false;
  bool m_cancelled = false;
  // What TVXADS_RescaleSape gives the drawing's DIMSCALE.
  AcDbObjectIdArray m_rescaleIds;
  bool m_failed = false;
};

// The record of a document of the document manager (null: the current one), created on first use;
// null for a document the manager does not know.
CDocInsertState* Tvx_GetDocInsertState(AcApDocument* doc);
// The current document's record, created when missing.
CDocInsertState* Tvx_GetCurDocInsertState();
// How many records the module holds (each document keeps one for the module's lifetime).
size_t Tvx_DocInsertStateCount();
// Drops every record (module unload).
void Tvx_ClearDocInsertStates();

// The module's document reactor: it creates the record of every document that is created.
class CDocReactor : public AcApDocManagerReactor {
 public:
  explicit CDocReactor(bool attachNow);
  ~CDocReactor() override;
  void documentCreated(AcApDocument* doc) override;
  void Attach();
  void Detach();
  AcApDocManager* DocManager() const { return acDocManagerPtr(); }
  bool IsAttached() const { return m_attached; }

 private:
  bool m_attached = false;
};

// The reactors and flags of the module's lifetime (null / 0 when none).
struct TvxSymbolsState {
  bool commandsRegistered = false;
  AcEditorReactor* edReactor = nullptr;
  CDocReactor* docReactor = nullptr;
  // Set by the purge batch: drawings still to be unloaded, and the document that started it.
  int purgeCountdown = 0;
  AcApDocument* purgeDoc = nullptr;
  // The process's current directory at initialisation.
  TCHAR startDir[261] = L"";
};
TvxSymbolsState& Tvx_SymbolsState();

// The drawing-unload step of the purge batch: counts the drawing off and, on the last one, has the
// starting document switch SDI back to 1.
void Tvx_PurgeCountdownOnUnloadDwg();

// The module's initialisation and unload steps, in the order the entry point runs them.
void Tvx_SymbolsInit();
void Tvx_SymbolsUnload();
