// Transactions: objects opened through a transaction stay open until it ends; abort restores them.
#include <algorithm>

#include "db/dbtrans.h"
#include "db/internal.h"

// Keeps a stack of nested transactions and notes which objects each one holds and in what mode.
// Starting one pushes it with an undo recorder that is listed with the database; ending or
// aborting pops it and passes it to release, which rolls back on abort, hands objects and
// before-images to the enclosing transaction and frees both. An object's m_transactionCount tells
// how many transactions hold it, and its modification is announced once that count is back at
// zero.
AcRxClass* AcTransaction::desc() {
  static AcRxClass* c = tvxRegisterClass(L"AcTransaction", AcRxObject::desc(), nullptr, nullptr, nullptr);
  return c;
}
AcRxClass* AcDbTransactionManager::desc() {
  static AcRxClass* c =
      tvxRegisterClass(L"AcDbTransactionManager", AcRxObject::desc(), nullptr, nullptr, nullptr);
  return c;
}

Acad::ErrorStatus AcTransaction::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                           bool openErased) {
  obj = nullptr;
  AcDbStub* s = id.stub();
  if (!s) return Acad::eNullObjectId;
  if (!s->obj) return Acad::eKeyNotFound;
  if (s->unappended || (s->erased && !openErased)) return Acad::eWasErased;
  AcDbObject* o = s->obj;
  if (mode == AcDb::kForWrite && o->m_writeOpen) return Acad::eWasOpenForWrite;
  // An object no transaction holds is in none: only the others are looked up.
  auto it = o->m_transactionCount > 0 ? m_index.find(o) : m_index.end();
  // A miss is possible with a nonzero count too, when another transaction holds the object. The
  // stored number is the position in both m_objects and m_modes, so the two must grow together.
  if (it == m_index.end()) {
    m_index.emplace(o, m_objects.size());
    m_objects.push_back(o);
    m_modes.push_back(mode == AcDb::kForWrite ? AcDb::kForWrite : AcDb::kForRead);
    ++o->m_transactionCount;
  } else if (mode == AcDb::kForWrite) {
    // A mode is raised from read to write; a later read request leaves the write mode in place.
    m_modes[it->second] = AcDb::kForWrite;
  }
  if (mode == AcDb::kForWrite) o->m_transactionForWrite = true;
  obj = o;
  return Acad::eOk;
}

AcDbTransactionManager::~AcDbTransactionManager() {
  while (!m_stack.empty()) abortTransaction();
}

AcTransaction* AcDbTransactionManager::startTransaction() {
  auto* t = new AcTransaction();
  t->m_db = m_db;
  t->m_recorder = new TvxUndoRecorder();
  m_stack.push_back(t);
  if (m_db) tvxImplOf(m_db)->transactions.push_back(t->m_recorder);
  return t;
}

// Expects t to be off the stack already, so that the back of m_stack is the enclosing transaction.
// Pointers handed out by startTransaction end here.
void AcDbTransactionManager::release(AcTransaction* t, bool aborted) {
  TvxDatabaseImpl* impl = tvxImplOf(m_db);
  if (impl) {
    auto& ts = impl->transactions;
    ts.erase(std::remove(ts.begin(), ts.end(), t->m_recorder), ts.end());
  }
  if (aborted && impl) impl->rollback(*t->m_recorder);
  AcTransaction* outer = m_stack.empty() ? nullptr : m_stack.back();
  for (size_t i = 0; i < t->m_objects.size(); ++i) {
    AcDbObject* o = t->m_objects[i];
    --o->m_transactionCount;
    if (outer) {
      // Objects of a committed inner transaction stay open in the outer one.
      AcDbObject* dummy;
      // The count was lowered first: an object held by both goes from 2 to 1 and is found in the
      // outer index, one held by the inner alone goes to 0 and is added anew.
      outer->getObject(dummy, o->objectId(), t->m_modes[i], true);
      continue;
    }
    if (o->m_transactionCount == 0) {
      o->m_transactionForWrite = false;
      bool fire = o->m_modified && !aborted;
      // Cleared before the notification, so a change made while fireModified runs keeps its mark.
      o->m_modified = false;
      if (fire && impl) impl->fireModified(o);
    }
  }
  if (outer && !aborted) {
    // The outer transaction takes over the inner one's before-images it does not have.
    for (auto& r : t->m_recorder->records)
      if (!outer->m_recorder->seen.count(r.stub)) {
        // Where both have a record, the outer one's is older and is the state its own abort must
        // return to.
        outer->m_recorder->seen.insert(r.stub);
        outer->m_recorder->add(std::move(r));
      }
  }
  delete t->m_recorder;
  delete t;
}

Acad::ErrorStatus AcDbTransactionManager::endTransaction() {
  if (m_stack.empty()) return Acad::eNoActiveTransactions;
  AcTransaction* t = m_stack.back();
  m_stack.pop_back();
  release(t, false);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::abortTransaction() {
  if (m_stack.empty()) return Acad::eNoActiveTransactions;
  AcTransaction* t = m_stack.back();
  m_stack.pop_back();
  release(t, true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) {
  obj = nullptr;
  if (m_stack.empty()) return Acad::eNoActiveTransactions;
  AcDbDatabase* db = id.database();
  if (db && db != m_db) {
    // An object of another database: its own manager's top transaction, else this one.
    AcDbTransactionManager* other = db->transactionManager();
    if (other && other->numActiveTransactions() > 0) return other->getObject(obj, id, mode, openErased);
  }
  return m_stack.back()->getObject(obj, id, mode, openErased);
}

Acad::ErrorStatus AcDbTransactionManager::addNewlyCreatedDBRObject(AcDbObject* obj, bool add) {
  if (!obj || !obj->database()) return Acad::eNotInDatabase;
  if (m_stack.empty()) return Acad::eNoActiveTransactions;
  AcTransaction* t = m_stack.back();
  if (!add) {
    auto found = t->m_index.find(obj);
    if (found == t->m_index.end()) return Acad::eKeyNotFound;
    size_t at = found->second;
    t->m_index.erase(found);
    t->m_modes.erase(t->m_modes.begin() + static_cast<std::ptrdiff_t>(at));
    t->m_objects.erase(t->m_objects.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the gap move down: removing position 1 of 4 turns 2 and 3 into 1 and 2.
    for (size_t i = at; i < t->m_objects.size(); ++i) t->m_index[t->m_objects[i]] = i;
    --obj->m_transactionCount;
    return Acad::eOk;
  }
  // A new object is open for write after its append: the transaction takes it over.
  bool wasOpen = obj->m_writeOpen;
  // getObject refuses a write open while this flag is set, so it is lowered first and put back on
  // failure.
  obj->m_writeOpen = false;
  AcDbObject* dummy;
  Acad::ErrorStatus es = t->getObject(dummy, obj->objectId(), AcDb::kForWrite, true);
  if (es != Acad::eOk) obj->m_writeOpen = wasOpen;
  obj->m_modified = true;
  return es;
}

AcDbTransactionManager* tvxWorkingTransactionManager() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // Serves callers while no database is current; its transactions list their recorder with no
  // database.
  static AcDbTransactionManager orphan(nullptr);
  return db ? db->transactionManager() : &orphan;
}
