#include "ed/docs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "db/dbdatabase.h"
#include "ed/app.h"
#include "ed/events.h"
#include "ed/internal.h"
#include "ed/longtrans_edit.h"
#include "ed/transcript.h"
#include "win/paths.h"

// The UI layer's document windows (platform/mfc/host_windows.h); weak so that the editor runs
// without the UI layer (its documents then have no window).
TVX_PLATFORM_API HWND tvx_create_document_window(const std::wstring& title) __attribute__((weak));
TVX_PLATFORM_API void tvx_destroy_document_window(HWND doc) __attribute__((weak));
TVX_PLATFORM_API void tvx_activate_document_window(HWND doc) __attribute__((weak));
TVX_PLATFORM_API BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) __attribute__((weak));

namespace {
std::vector<std::unique_ptr<AcApDocument>> g_docs;
AcApDocument* g_current = nullptr;
AcApDocument* g_active = nullptr;
int g_untitled = 0;

// The current document's database is the working database of the database API.
std::vector<AcApDocManagerReactor*>& Reactors() {
  static std::vector<AcApDocManagerReactor*> reactors;
  return reactors;
}

template <class F>
void Fire(F f) {
  std::vector<AcApDocManagerReactor*> copy = Reactors();
  for (AcApDocManagerReactor* r : copy)
    if (std::find(Reactors().begin(), Reactors().end(), r) != Reactors().end()) f(r);
}

// The current document changes: reactors hear documentBecameCurrent for the new one.
void SetCurrent(AcApDocument* doc) {
  bool changed = g_current != doc;
  g_current = doc;
  acdbHostApplicationServices()->setWorkingDatabase(doc ? doc->db_ : nullptr);
  if (changed && doc) Fire([&](AcApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
}

struct WaitingText {
  AcApDocument* doc;
  std::wstring text;
};
std::vector<WaitingText>& Waiting() {
  static std::vector<WaitingText> waiting;
  return waiting;
}

bool Known(AcApDocument* doc) {
  return doc && std::any_of(g_docs.begin(), g_docs.end(), [&](auto& d) { return d.get() == doc; });
}

void Activate(AcApDocument* doc) {
  Fire([&](AcApDocManagerReactor* r) { r->documentToBeActivated(doc); });
  g_active = doc;
  // The document's MDI child comes to the front with its drawing view.
  if (doc && doc->hwnd_ && tvx_activate_document_window) tvx_activate_document_window(doc->hwnd_);
  SetCurrent(doc);
  Fire([&](AcApDocManagerReactor* r) { r->documentActivated(doc); });
}

std::wstring FileTitle(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool EndsWithNoCase(const std::wstring& s, const std::wstring& suffix) {
  return s.size() >= suffix.size() && tvx_iequal(s.substr(s.size() - suffix.size()), suffix);
}

AcApDocument* AddDocument(AcDbDatabase* db, const std::wstring& fileName, const std::wstring& posixPath,
                          bool titled) {
  auto doc = std::make_unique<AcApDocument>();
  // The editor's state of a fresh drawing: unmodified, undo on with auto groups (UNDOCTL 21).
  db->tvxSetUndoctl(5);  // bits 1 and 4 in the database; bit 16 is kept by the editor
  db->tvxSetModified(false);
  doc->db_ = db;
  doc->fileName_ = fileName;
  doc->title_ = FileTitle(fileName);
  doc->posixPath_ = posixPath;
  doc->titled_ = titled;
  doc->state_ = std::make_shared<TvxDocState>();
  tvx_sysvars_init_document(doc->state_.get());
  AcApDocument* raw = doc.get();
  Fire([&](AcApDocManagerReactor* r) { r->documentCreateStarted(raw); });
  // Every open drawing has its MDI child window with the drawing view, titled with the file name.
  if (tvx_create_document_window) raw->hwnd_ = tvx_create_document_window(raw->title_);
  g_docs.push_back(std::move(doc));
  Fire([&](AcApDocManagerReactor* r) { r->documentCreated(raw); });
  Activate(raw);
  tvx_app_send_doc_message(AcRx::kLoadDwgMsg, raw, nullptr);
  return raw;
}
}  // namespace

AcApDocManagerReactor::~AcApDocManagerReactor() {
  std::erase(Reactors(), this);
}

// ---- AcApDocument ----

AcAp::DocLockMode AcApDocument::lockMode(bool) const {
  return lockCount_ > 0 ? lock_ : AcAp::kNotLocked;
}
AcAp::DocLockMode AcApDocument::myLockMode() const {
  return lockCount_ > 0 ? lock_ : AcAp::kNone;
}

void AcApDocument::pushDbmod() {
  dbmodStack_.push_back(db_ && db_->tvxIsModified() ? 1 : 0);
}

void AcApDocument::popDbmod() {
  if (dbmodStack_.empty()) return;
  if (db_) db_->tvxSetModified(dbmodStack_.back() != 0);
  dbmodStack_.pop_back();
}

bool AcApDocument::isQuiescent() const {
  return true;
}

// ---- AcApDocManager ----

AcApDocument* AcApDocManager::curDocument() const {
  return g_current;
}
AcApDocument* AcApDocManager::mdiActiveDocument() const {
  return g_active;
}
int AcApDocManager::documentCount() const {
  return static_cast<int>(g_docs.size());
}

AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() const {
  return new AcApDocumentIterator(tvx_documents());
}

AcApDocument* AcApDocManager::document(const AcDbDatabase* db) const {
  if (!db) return nullptr;
  for (auto& d : g_docs)
    if (d->db_ == db) return d.get();
  return nullptr;
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* doc, AcAp::DocLockMode mode, const ACHAR*,
                                               const ACHAR*, bool) {
  if (!Known(doc)) return Acad::eInvalidInput;
  ++doc->lockCount_;
  doc->lock_ = mode;
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* doc) {
  if (!Known(doc) || doc->lockCount_ == 0) return Acad::eNotApplicable;
  if (--doc->lockCount_ == 0) doc->lock_ = AcAp::kNone;
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode, bool activate) {
  if (!Known(doc)) return Acad::eInvalidInput;
  SetCurrent(doc);
  if (mode != AcAp::kNone) lockDocument(doc, mode);
  if (activate && g_active != doc) Activate(doc);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* doc, bool) {
  if (!Known(doc)) return Acad::eInvalidInput;
  if (!activationEnabled_) return Acad::eNotApplicable;
  Activate(doc);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::disableDocumentActivation() {
  activationEnabled_ = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::enableDocumentActivation() {
  activationEnabled_ = true;
  return Acad::eOk;
}

void AcApDocManager::addReactor(AcApDocManagerReactor* r) {
  if (r && std::find(Reactors().begin(), Reactors().end(), r) == Reactors().end()) Reactors().push_back(r);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* r) {
  std::erase(Reactors(), r);
}

Acad::ErrorStatus AcApDocManager::appContextOpenDocument(const ACHAR* path) {
  if (!path) return Acad::eInvalidInput;
  return tvx_doc_open(path) ? Acad::eOk : Acad::eFileNotFound;
}

Acad::ErrorStatus AcApDocManager::appContextPromptOpenDocument() {
  return tvx_prompt_open_document() == RTERROR ? Acad::eFileNotFound : Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::appContextNewDocument(const ACHAR*) {
  return tvx_doc_new() ? Acad::eOk : Acad::eNotApplicable;
}

Acad::ErrorStatus AcApDocManager::appContextCloseDocument(AcApDocument* doc) {
  return closeDocument(doc);
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* doc) {
  if (!Known(doc)) return Acad::eInvalidInput;
  tvx_doc_close(doc);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* doc, const ACHAR* text, bool activate,
                                                      bool, bool) {
  if (!Known(doc) || !text) return Acad::eInvalidInput;
  if (activate && doc != g_active) Activate(doc);
  // Text for a document that is not current waits until that document is current at the idle
  // command prompt (tvx_docs_type_waiting_text).
  if (doc != g_current) {
    Waiting().push_back({doc, text});
    return Acad::eOk;
  }
  // Text sent to a document is typed: it runs before the rest of a script.
  tvx_events_type(text, L"sendStringToExecute");
  return Acad::eOk;
}

void tvx_docs_type_waiting_text() {
  std::vector<WaitingText>& waiting = Waiting();
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (it->doc == g_current) {
      tvx_events_type(it->text, L"sendStringToExecute");
      it = waiting.erase(it);
    } else {
      ++it;
    }
  }
}

AcApDocManager* acDocManagerPtr() {
  static AcApDocManager manager;
  return &manager;
}

// ---- platform side ----

void tvx_docs_session_ended() {
  // The next session is a new host process: its first new drawing is "Drawing1.dwg" again.
  if (g_docs.empty()) g_untitled = 0;
}

std::vector<AcApDocument*> tvx_documents() {
  std::vector<AcApDocument*> out;
  for (auto& d : g_docs) out.push_back(d.get());
  return out;
}

AcApDocument* tvx_doc_new(std::wstring* error) {
  tvx_app_start();
  auto* db = new AcDbDatabase(true, false);
  std::wstring name = L"Drawing" + std::to_wstring(++g_untitled) + L".dwg";
  (void)error;
  return AddDocument(db, name, L"", false);
}

AcApDocument* tvx_doc_open(const std::wstring& path, std::wstring* error) {
  tvx_app_start();
  std::string posix = tvx_to_posix(path);
  struct stat st {};
  if (posix.empty() || stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = L"ファイルが見つかりません: " + path;
    return nullptr;
  }
  std::wstring windows = tvx_to_windows(posix);
  auto* db = new AcDbDatabase(false, false);
  Acad::ErrorStatus es =
      EndsWithNoCase(windows, L".dxf") ? db->dxfIn(windows.c_str()) : db->readDwgFile(windows.c_str());
  if (es != Acad::eOk) {
    // The reader's own reason says what is wrong and where ("line 12: ...").
    std::wstring reason = db->tvxLastError();
    delete db;
    if (error)
      *error = L"図面を読み込めません: " + path + L": " +
               (reason.empty() ? L"error " + std::to_wstring(es) : reason);
    return nullptr;
  }
  // What the reading changed (names the host refuses) is said.
  if (!db->tvxLastError().empty()) tvx_transcript_append(L"\n" + db->tvxLastError());
  std::wstring posixW(posix.begin(), posix.end());
  AcApDocument* doc = AddDocument(db, windows, posixW, true);
  tvx_doc_hold_file(doc);
  return doc;
}

void tvx_doc_hold_file(AcApDocument* doc) {
  tvx_doc_release_file(doc);
  if (!Known(doc) || !doc->titled()) return;
  HANDLE h = CreateFileW(doc->fileName(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) doc->state()->fileHold = h;
}

void tvx_doc_release_file(AcApDocument* doc) {
  if (!Known(doc) || !doc->state() || !doc->state()->fileHold) return;
  CloseHandle(static_cast<HANDLE>(doc->state()->fileHold));
  doc->state()->fileHold = nullptr;
}

bool tvx_doc_save(AcApDocument* doc, const std::wstring& path, std::wstring* error) {
  if (!Known(doc) || !doc->db_) {
    if (error) *error = L"保存する図面がありません";
    return false;
  }
  std::string posix = tvx_to_posix(path);
  std::wstring windows = tvx_to_windows(posix);
  Acad::ErrorStatus es = doc->db_->saveAs(windows.c_str());
  if (es != Acad::eOk) {
    // The reason the database gave (the folder, the link, the space), else the status.
    const std::wstring& why = doc->db_->tvxLastError();
    if (error)
      *error = L"図面を保存できません: " + path + L" (" + (why.empty() ? L"error " + std::to_wstring(es) : why) + L")";
    return false;
  }
  // What the version written could not hold, said as SAVEAS says it.
  if (const std::wstring& note = doc->db_->tvxLastError(); !note.empty()) tvx_transcript_append(L"\n" + note);
  doc->fileName_ = windows;
  doc->title_ = FileTitle(windows);
  doc->posixPath_ = std::wstring(posix.begin(), posix.end());
  doc->titled_ = true;
  if (doc->hwnd_ && SetWindowTextW) SetWindowTextW(doc->hwnd_, doc->title_.c_str());
  doc->db_->tvxSetModified(false);
  tvx_doc_hold_file(doc);
  {
    TvxCurrentDocScope scope(doc);
    tvx_app_broadcast(AcRx::kSaveMsg, nullptr);
  }
  return true;
}

namespace {
bool g_leaveToExit = false;
}  // namespace

void tvx_docs_leave_databases_to_exit(bool leave) {
  g_leaveToExit = leave;
}

namespace {
// The records found last, by their key: the reactors of several modules ask for theirs at every
// event. A hit is dropped with its record and with its document.
struct DocDataHit {
  AcApDocument* doc = nullptr;
  const void* key = nullptr;
  void* record = nullptr;
};
DocDataHit g_docDataHits[64];

// The keys are statics of the modules, at the same low bits from one module to the next: the whole
// address picks the slot.
DocDataHit& HitSlot(const void* key) {
  const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
  return g_docDataHits[mixed >> 58];
}

void ForgetDocData(AcApDocument* doc) {
  for (DocDataHit& h : g_docDataHits)
    if (h.doc == doc) h = DocDataHit{};
}
}  // namespace

void tvx_doc_close(AcApDocument* doc) {
  if (!Known(doc)) return;
  Fire([&](AcApDocManagerReactor* r) { r->documentToBeDestroyed(doc); });
  tvx_app_send_doc_message(AcRx::kUnloadDwgMsg, doc, nullptr);
  tvx_doc_release_file(doc);
  // A reference edit ends with its drawing.
  tvx_longtrans_end(doc);
  std::wstring fileName = doc->fileName_;
  std::erase_if(Waiting(), [&](const WaitingText& w) { return w.doc == doc; });
  auto it = std::find_if(g_docs.begin(), g_docs.end(), [&](auto& d) { return d.get() == doc; });
  std::unique_ptr<AcApDocument> owned = std::move(*it);
  g_docs.erase(it);
  ForgetDocData(doc);
  bool wasActive = g_active == doc;
  if (g_current == doc) SetCurrent(nullptr);
  if (g_active == doc) g_active = nullptr;
  if (owned->hwnd_ && tvx_destroy_document_window) tvx_destroy_document_window(owned->hwnd_);
  owned->hwnd_ = nullptr;
  // Per-document data records, LISP symbols and functions go with the document.
  owned->state_.reset();
  if (g_leaveToExit)
    tvxLeaveDatabaseToExit(owned->db_);
  else
    delete owned->db_;
  owned.reset();
  if (wasActive) {
    if (!g_docs.empty()) {
      Activate(g_docs.back().get());
    } else {
      Fire([&](AcApDocManagerReactor* r) { r->documentActivated(nullptr); });
    }
  } else if (!g_current && !g_docs.empty()) {
    SetCurrent(g_active);
  }
  Fire([&](AcApDocManagerReactor* r) { r->documentDestroyed(fileName.c_str()); });
}

void* tvx_doc_data(AcApDocument* doc, const void* key, const std::function<void*()>& create,
                   const std::function<void(void*)>& destroy) {
  DocDataHit& hit = HitSlot(key);
  if (doc && hit.doc == doc && hit.key == key) return hit.record;
  if (!Known(doc)) return nullptr;
  auto& data = doc->state_->data;
  auto it = data.find(key);
  if (it == data.end()) it = data.emplace(key, TvxDocData{create(), destroy}).first;
  hit = {doc, key, it->second.record};
  return it->second.record;
}

void* tvx_doc_data_found(AcApDocument* doc, const void* key) {
  const DocDataHit& hit = HitSlot(key);
  return doc && hit.doc == doc && hit.key == key ? hit.record : nullptr;
}

void tvx_doc_data_erase(AcApDocument* doc, const void* key) {
  if (DocDataHit& hit = HitSlot(key); hit.doc == doc && hit.key == key) hit = DocDataHit{};
  if (!Known(doc)) return;
  auto& data = doc->state_->data;
  auto it = data.find(key);
  if (it == data.end()) return;
  TvxDocData d = it->second;
  data.erase(it);
  if (d.destroy) d.destroy(d.record);
}

TvxCurrentDocScope::TvxCurrentDocScope(AcApDocument* doc) : saved_(g_current) {
  SetCurrent(doc);
}
TvxCurrentDocScope::~TvxCurrentDocScope() {
  SetCurrent(Known(saved_) ? saved_ : g_active);
}
