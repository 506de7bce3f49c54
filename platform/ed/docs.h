// Documents and the document manager. Each document owns a drawing database, its system variables,
// its LISP namespace and per-document data of the modules. The manager keeps the current document
// (where commands and API calls act) and the MDI-active one (the one the user sees).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/acadstrc.h"
#include "ed/resbuf.h"

class AcDbDatabase;
class AcApDocument;
class AcEdInputPointManager;
struct TvxDocState;  // the editor's per-document state (variables, LISP namespace...)

namespace AcAp {
enum DocLockMode {
  kNone = 0x00,
  kAutoWrite = 0x01,
  kNotLocked = 0x02,
  kWrite = 0x04,
  kProtectedAutoWrite = 0x14,
  kRead = 0x20,
  kXWrite = 0x40,
};
}  // namespace AcAp

class TVX_PLATFORM_API AcApDocument {
 public:
  AcDbDatabase* database() const { return db_; }
  // Full path (Windows form) of the drawing; for an unsaved drawing its default name "Drawing1.dwg".
  const ACHAR* fileName() const { return fileName_.c_str(); }
  const ACHAR* docTitle() const { return title_.c_str(); }
  bool isReadOnly() const { return readOnly_; }
  AcAp::DocLockMode lockMode(bool includeMyLocks = true) const;
  AcAp::DocLockMode myLockMode() const;
  void pushDbmod();
  void popDbmod();
  bool isQuiescent() const;
  // The document's window (MDI child); null when the UI layer has none.
  HWND window() const { return hwnd_; }
  int formatForSave() const { return formatForSave_; }
  AcEdInputPointManager* inputPointManager() const;

  // Platform side.
  TvxDocState* state() const { return state_.get(); }
  std::wstring posixPath() const { return posixPath_; }
  bool titled() const { return titled_; }

  AcDbDatabase* db_ = nullptr;
  std::wstring fileName_, title_, posixPath_;
  bool readOnly_ = false, titled_ = false;
  HWND hwnd_ = nullptr;
  int formatForSave_ = 0;
  int lockCount_ = 0;
  AcAp::DocLockMode lock_ = AcAp::kNone;
  std::vector<int> dbmodStack_;
  std::shared_ptr<TvxDocState> state_;
};

class TVX_PLATFORM_API AcApDocManagerReactor {
 public:
  virtual ~AcApDocManagerReactor();
  virtual void documentCreateStarted(AcApDocument*) {}
  virtual void documentCreated(AcApDocument*) {}
  virtual void documentToBeDestroyed(AcApDocument*) {}
  virtual void documentDestroyed(const ACHAR* fileName) {}
  virtual void documentToBeActivated(AcApDocument*) {}
  virtual void documentToBeDeactivated(AcApDocument*) {}
  virtual void documentActivated(AcApDocument*) {}
  virtual void documentBecameCurrent(AcApDocument*) {}
  virtual void documentLockModeChanged(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode, AcAp::DocLockMode,
                                       const ACHAR*) {}
};

class TVX_PLATFORM_API AcApDocumentIterator {
 public:
  explicit AcApDocumentIterator(std::vector<AcApDocument*> docs) : docs_(std::move(docs)) {}
  bool done() const { return pos_ >= docs_.size(); }
  void step() { ++pos_; }
  AcApDocument* document() const { return done() ? nullptr : docs_[pos_]; }

 private:
  std::vector<AcApDocument*> docs_;
  size_t pos_ = 0;
};

class TVX_PLATFORM_API AcApDocManager {
 public:
  AcApDocument* curDocument() const;
  AcApDocument* mdiActiveDocument() const;
  int documentCount() const;
  // The caller deletes the iterator.
  AcApDocumentIterator* newAcApDocumentIterator() const;
  AcApDocument* document(const AcDbDatabase* db) const;
  Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                 const ACHAR* globalCmd = nullptr, const ACHAR* localCmd = nullptr,
                                 bool prompt = true);
  Acad::ErrorStatus unlockDocument(AcApDocument* doc);
  Acad::ErrorStatus setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kNone,
                                   bool activate = false);
  Acad::ErrorStatus activateDocument(AcApDocument* doc, bool bPassScript = false);
  bool isDocumentActivationEnabled() const { return activationEnabled_; }
  Acad::ErrorStatus disableDocumentActivation();
  Acad::ErrorStatus enableDocumentActivation();
  void addReactor(AcApDocManagerReactor* r);
  void removeReactor(AcApDocManagerReactor* r);
  // Opens a drawing in a new document.
  Acad::ErrorStatus appContextOpenDocument(const ACHAR* path);
  // The host's open dialog ("ﾌｧｲﾙを選択", as OPEN shows it); the chosen drawing opens in a new
  // document. Cancel opens nothing.
  Acad::ErrorStatus appContextPromptOpenDocument();
  Acad::ErrorStatus appContextNewDocument(const ACHAR* templateName);
  Acad::ErrorStatus appContextCloseDocument(AcApDocument* doc);
  Acad::ErrorStatus closeDocument(AcApDocument* doc);
  // Queues text typed for the document's command line.
  Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const ACHAR* text, bool activate = true,
                                        bool wrapUpInactiveDoc = false, bool echoString = true);
  int defaultFormatForSave() const { return 0; }

  bool activationEnabled_ = true;
};

TVX_PLATFORM_API AcApDocManager* acDocManagerPtr();
#define acDocManager (acDocManagerPtr())
inline AcApDocument* curDoc() {
  return acDocManagerPtr()->curDocument();
}

// ---- platform side ----
// Creates a new untitled drawing ("Drawing<N>.dwg") or opens a drawing file (posix or Windows path);
// the new document becomes current and active; modules get kLoadDwgMsg. Null on failure (message
// in *error).
TVX_PLATFORM_API AcApDocument* tvx_doc_new(std::wstring* error = nullptr);
TVX_PLATFORM_API AcApDocument* tvx_doc_open(const std::wstring& path, std::wstring* error = nullptr);
// Saves the document's database to a file (.dxf: DXF). false with a message on failure.
TVX_PLATFORM_API bool tvx_doc_save(AcApDocument* doc, const std::wstring& path,
                                   std::wstring* error = nullptr);
// Closes a document: kUnloadDwgMsg to the modules, reactors, per-document data erased.
TVX_PLATFORM_API void tvx_doc_close(AcApDocument* doc);
TVX_PLATFORM_API std::vector<AcApDocument*> tvx_documents();

// Per-document data of a module: one record per document, created on first access, erased when the
// document is destroyed.
TVX_PLATFORM_API void* tvx_doc_data(AcApDocument* doc, const void* key, const std::function<void*()>& create,
                                    const std::function<void(void*)>& destroy);
TVX_PLATFORM_API void tvx_doc_data_erase(AcApDocument* doc, const void* key);
// The record of `key` for `doc` when it is the one found last for that key, else null (then ask
// tvx_doc_data): the reactors ask for theirs at every event, without making the two functions.
TVX_PLATFORM_API void* tvx_doc_data_found(AcApDocument* doc, const void* key);

template <class T>
class AcApDataManager : public AcApDocManagerReactor {
 public:
  AcApDataManager() { acDocManager->addReactor(this); }
  ~AcApDataManager() override {
    acDocManager->removeReactor(this);
    for (AcApDocument* d : tvx_documents()) tvx_doc_data_erase(d, this);
  }
  T& docData(AcApDocument* doc) {
    if (void* found = tvx_doc_data_found(doc, this)) return *static_cast<T*>(found);
    return *static_cast<T*>(tvx_doc_data(
        doc, this, [] { return static_cast<void*>(new T()); }, [](void* p) { delete static_cast<T*>(p); }));
  }
  T& docData() { return docData(acDocManager->curDocument()); }
  void documentToBeDestroyed(AcApDocument* doc) override { tvx_doc_data_erase(doc, this); }
};
