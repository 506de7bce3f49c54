// Private to platform/ed: the editor's per-document state and shared helpers.
#pragma once

#include <functional>
#include <vector>
#include <map>
#include <string>
#include <atomic>
#include <cstdint>
#include <unordered_map>

#include "db/dbid.h"
#include "ed/resbuf.h"

class AcApDocument;
class AcDbDatabase;
class AcDbEntity;

// A system-variable value.
struct TvxVarValue {
  int type = RTSHORT;
  int i = 0;                // RTSHORT, RTLONG
  double r = 0.0;           // RTREAL
  std::wstring s;           // RTSTR
  double p[3] = {0, 0, 0};  // RTPOINT, RT3DPOINT
};

struct TvxLispFn {
  std::wstring name;  // as defined
  void* module = nullptr;
  int code = 0;
};

struct TvxDocData {
  void* record = nullptr;
  std::function<void(void*)> destroy;
};

// Counts every change of any drawing's LISP functions, and every drawing's state ended (lisp.cpp).
extern std::atomic<std::uint64_t> g_lispFunctionChanges;

struct TvxDocState {
  std::vector<TvxVarValue> vars;  // drawing variables by their row in the variable table
  std::unordered_map<std::wstring, TvxLispFn> functions;  // LISP functions by upper-case name
  std::map<std::wstring, resbuf*> symbols;      // LISP symbols by upper-case name (owned)
  std::map<const void*, TvxDocData> data;       // per-document data of the modules
  int undoExplicitGroups = 0;  // groups opened by UNDO BEgin and not yet ended (UNDOCTL bit 8)
  int undoExtraBits = 16;      // UNDOCTL bits the database does not keep (16, 32)
  void* fileHold = nullptr;    // the drawing file held open while the document has it
  ~TvxDocState();
};

// Whether the user sees what is on the layer (not frozen, and not off unless off layers count),
// and an entity (not invisible either). Picks and snaps reach only what is seen.
bool tvx_layer_shown(AcDbObjectId layerId, bool offLayersCount = false);
bool tvx_entity_shown(const AcDbEntity* ent, bool offLayersCount = false);
std::wstring tvx_upper(const std::wstring& s);
bool tvx_iequal(const std::wstring& a, const std::wstring& b);
std::wstring tvx_strip_command_prefix(const std::wstring& typed);

// Initial drawing variables of a new document.
void tvx_sysvars_init_document(TvxDocState* state);
// The application has quit: document numbering starts again.
void tvx_docs_session_ended();
// While set, closing a document leaves its database to the process's exit (tvx_app_quit of a
// process about to end).
void tvx_docs_leave_databases_to_exit(bool leave);
// Ends a database for everyone watching it, as deleting it does, but leaves its memory to the
// process's exit; it stays reachable, so leak checkers do not count it (db/database.cpp).
void tvxLeaveDatabaseToExit(AcDbDatabase* db);
// What a host command keeps from one use to the next (RECTANG's modes, OFFSET's distance, the
// last insert...) lasts one session: `reset` puts it back when the application quits.
// Registered at static initialisation.
void tvx_register_session_reset(void (*reset)());
// Removes a module's LISP functions from every document (at unload).
void tvx_lisp_forget_module(void* module);
// Makes `doc` current for the scope without firing events (module messages per document).
class TvxCurrentDocScope {
 public:
  explicit TvxCurrentDocScope(AcApDocument* doc);
  ~TvxCurrentDocScope();

 private:
  AcApDocument* saved_;
};
// Sends kLoadDwgMsg / kUnloadDwgMsg for `doc` to one module or all (null).
void tvx_app_send_doc_message(int msg, AcApDocument* doc, void* module);
// Asks for a system variable's new value (the variable typed as a command, SETVAR).
int tvx_run_sysvar_prompt(const std::wstring& name);
// The input-point manager's pointer hook (installed before any other, so that filters and monitors
// run before drag samplers), and the point it computed for the current cursor event.
void tvx_input_install_point_hook();
bool tvx_input_computed_point(double out[3]);
// The modules' entry points for kInvkSubrMsg.
int tvx_app_invoke_subr(void* module);
// The properties-palette stand-in (`>> palette move HANDLE dx,dy`); false when refused.
bool tvx_palette_directive(const std::vector<std::wstring>& args);
// Runs fn as the host's UI does when it edits the drawing outside any command (the properties
// palette): no command runs, CMDNAMES is empty and CMDACTIVE 0 (a running script's bit is off for
// the call). False, and fn is not run, while a command runs.
bool tvx_run_outside_command(const std::function<void()>& fn);

// The host's open dialog as OPEN shows it, then the chosen drawing opened in a new document (the
// read-only question for a drawing that cannot be written). RTNORM also when cancelled.
int tvx_prompt_open_document();

// The drawing file of a titled document is held open as on the host (read access, sharing only
// reading): another exclusive or writing open fails. Taken at the open, taken again on the file
// a save wrote (a save writes a new file), let go when the document closes.
void tvx_doc_hold_file(AcApDocument* doc);
void tvx_doc_release_file(AcApDocument* doc);

// Types the text that sendStringToExecute kept for the current document (it waits for its document
// to be current at the idle prompt; the command loop calls this there).
void tvx_docs_type_waiting_text();
