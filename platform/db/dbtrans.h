// Transactions: objects got through a transaction are closed when it ends; an aborted transaction
// puts every object it changed back (appends taken back too). Transactions nest.
#pragma once

#include <unordered_map>
#include <vector>

#include "db/dbdatabase.h"

struct TvxUndoRecorder;

class TVX_PLATFORM_API AcTransaction : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                              bool openErased = false);
  // ---- platform internals ----
  AcDbDatabase* m_db = nullptr;
  std::vector<AcDbObject*> m_objects;
  std::vector<AcDb::OpenMode> m_modes;
  // Where each object stands in m_objects: a transaction may open every object of the drawing.
  std::unordered_map<const AcDbObject*, size_t> m_index;
  TvxUndoRecorder* m_recorder = nullptr;
};

class TVX_PLATFORM_API AcDbTransactionManager : public AcRxObject {
 public:
  explicit AcDbTransactionManager(AcDbDatabase* db = nullptr) : m_db(db) {}
  ~AcDbTransactionManager() override;
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }
  AcTransaction* startTransaction();
  Acad::ErrorStatus endTransaction();
  Acad::ErrorStatus abortTransaction();
  int numActiveTransactions() const { return static_cast<int>(m_stack.size()); }
  AcTransaction* topTransaction() const { return m_stack.empty() ? nullptr : m_stack.back(); }
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                              bool openErased = false);
  template <class T>
  Acad::ErrorStatus getObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    AcDbObject* p = nullptr;
    obj = nullptr;
    Acad::ErrorStatus es = getObject(p, id, mode, openErased);
    if (es != Acad::eOk) return es;
    obj = T::cast(p);
    return obj ? Acad::eOk : Acad::eNotThatKindOfClass;
  }
  // Adds a new object (appended while the transaction runs) to the top transaction.
  Acad::ErrorStatus addNewlyCreatedDBRObject(AcDbObject* obj, bool add = true);
  Acad::ErrorStatus queueForGraphicsFlush() { return Acad::eOk; }
  Acad::ErrorStatus flushGraphics() { return Acad::eOk; }
  bool enableGraphicsFlush(bool) { return true; }
  AcDbDatabase* tvxDatabase() const { return m_db; }

 private:
  void release(AcTransaction* t, bool aborted);
  AcDbDatabase* m_db;
  std::vector<AcTransaction*> m_stack;
};
using AcTransactionManager = AcDbTransactionManager;

// The transaction manager of the working database (the current document's).
TVX_PLATFORM_API AcDbTransactionManager* tvxWorkingTransactionManager();
#define actrTransactionManager (tvxWorkingTransactionManager())
#define acdbTransactionManager (tvxWorkingTransactionManager())

// Ends the top transaction on scope exit unless it was committed (an exception passing through
// aborts it).
class AcDbTransactionScope {
 public:
  explicit AcDbTransactionScope(AcDbTransactionManager* tm = tvxWorkingTransactionManager()) : m_tm(tm) {
    if (m_tm) m_tm->startTransaction();
  }
  ~AcDbTransactionScope() {
    if (m_tm && !m_done) m_tm->abortTransaction();
  }
  void commit() {
    if (m_tm && !m_done) m_tm->endTransaction();
    m_done = true;
  }

 private:
  AcDbTransactionManager* m_tm;
  bool m_done = false;
};
