#include "win/registry.h"
#include "win/registry_batch.h"
#include "win/registry_stats.h"
#include "win/registry_tree.h"

#include <pthread.h>
#include <sqlite3.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "win/clock.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/win_internal.h"

namespace {

// Schema: one row per key (parent 0 for the predefined roots), one row per value. Names are kept
// as created; "fold" is the upper-case form used for lookups, uniqueness and the sort order of
// sub-keys. Values enumerate in id order, which is creation order (an overwrite keeps the row).
// String values are stored as UTF-8 text without the final terminator; other types as given.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name TEXT NOT NULL,"
    " fold TEXT NOT NULL, written INTEGER NOT NULL DEFAULT 0, UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS vals(id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL,"
    " name TEXT NOT NULL, fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB, UNIQUE(key, fold));";

struct RootName {
  ULONG_PTR handle;
  const char* name;
};
const RootName kRoots[] = {{0x80000000u, "HKEY_CLASSES_ROOT"},     {0x80000001u, "HKEY_CURRENT_USER"},
                           {0x80000002u, "HKEY_LOCAL_MACHINE"},    {0x80000003u, "HKEY_USERS"},
                           {0x80000004u, "HKEY_PERFORMANCE_DATA"}, {0x80000005u, "HKEY_CURRENT_CONFIG"}};

// The ids of one key's values in enumeration order, so that enumerating them all takes one query
// instead of one query with a growing OFFSET per index. Valid while nothing was written to the
// registry by this process (g_value_changes) or by another connection (data_version).
struct ValueSnapshot {
  bool valid = false;
  std::int64_t key = 0;
  std::uint64_t changes = 0;
  std::int64_t dataVersion = 0;
  std::vector<std::int64_t> ids;
};

// A key's sub-keys in enumeration order with their write times, kept as ValueSnapshot is.
struct SubKeySnapshot {
  bool valid = false;
  std::int64_t key = 0;
  std::uint64_t changes = 0;
  std::int64_t dataVersion = 0;
  std::vector<std::pair<std::string, std::int64_t>> rows;
};

struct RegKey {
  std::int64_t id;
  std::uint64_t generation;
  ValueSnapshot values;
  SubKeySnapshot subKeys;
};

std::recursive_mutex g_mutex;
sqlite3* g_db = nullptr;
std::string g_path;
bool g_path_set = false;
std::uint64_t g_generation = 1;
std::uint64_t g_value_changes = 0;
std::uint64_t g_vm_steps = 0;
std::uint64_t g_write_transactions = 0;
// A batch of calls (tvx_registry_batch_begin): its reads share one read transaction, which ends
// before a write, when a child process starts or ends, or once it has been open for a while.
int g_batch_depth = 0;
bool g_batch_open = false;
timespec g_batch_since{};
int g_read_depth = 0;  // calls in progress that read (a call may make others)
// A group of writes (tvx_registry_group_begin): its first write begins the transaction that the
// group's end commits.
int g_group_depth = 0;
bool g_group_open = false;
// Keys found to exist in the batch's snapshot: they stay there until it ends (any write ends it).
std::set<std::int64_t>& BatchKeys() {
  static auto* s = new std::set<std::int64_t>();
  return *s;
}
std::set<RegKey*>& Handles() {
  static auto* s = new std::set<RegKey*>();
  return *s;
}

std::map<const char*, sqlite3_stmt*>& StatementCache();
std::map<ULONG_PTR, std::int64_t>& RootIds();
void CloseDatabase();

// A child created by fork must not use the parent's connection: it opens its own on first use.
void ForgetConnectionInChild() {
  g_db = nullptr;
  g_group_depth = 0;
  g_group_open = false;
  g_batch_depth = 0;
  g_batch_open = false;
  g_read_depth = 0;
  BatchKeys().clear();
  StatementCache().clear();
  RootIds().clear();
  ++g_generation;
  ++g_value_changes;
}
struct AtFork {
  AtFork() { pthread_atfork(nullptr, nullptr, ForgetConnectionInChild); }
} g_at_fork;

std::string DefaultPath() {
  const char* env = std::getenv("TVX_REGISTRY");
  if (env && *env) return env;
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/tvxcad/registry.db";
}

LONG SqliteError(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return ERROR_SUCCESS;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_CANTOPEN:
      return ERROR_CANTOPEN;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    case SQLITE_NOMEM:
      return ERROR_OUTOFMEMORY;
    case SQLITE_FULL:
      return 112L;  // ERROR_DISK_FULL
    case SQLITE_IOERR:
      return ERROR_CANTWRITE;
    default:
      return ERROR_REGISTRY_CORRUPT;
  }
}

LONG Exec(const char* sql) {
  return SqliteError(sqlite3_exec(g_db, sql, nullptr, nullptr, nullptr));
}

// "ok" from SQLite's full check, else ERROR_REGISTRY_CORRUPT (or the error that stopped it). The
// quick check passes a file whose lookup indexes have lost rows of their tables, where a value
// written then reads back missing or from another row; the settings file is small enough for the
// full check at each open.
LONG IntegrityCheck() {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(g_db, "PRAGMA integrity_check(1)", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return SqliteError(rc);
  }
  rc = sqlite3_step(st);
  bool ok = rc == SQLITE_ROW && sqlite3_column_text(st, 0) &&
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
  sqlite3_finalize(st);
  if (ok) return ERROR_SUCCESS;
  return rc == SQLITE_ROW || SqliteError(rc) == ERROR_SUCCESS ? ERROR_REGISTRY_CORRUPT : SqliteError(rc);
}

// A database of another program is not taken over (the registry's tables added to it): only an
// empty file or one that holds both of the registry's tables is opened.
LONG CheckOwnTables() {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(g_db,
                              "SELECT count(*), sum(type = 'table' AND name IN ('keys', 'vals')) FROM sqlite_master"
                              " WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                              -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return SqliteError(rc);
  }
  rc = sqlite3_step(st);
  bool ok = rc == SQLITE_ROW && (sqlite3_column_int(st, 0) == 0 || sqlite3_column_int(st, 1) == 2);
  sqlite3_finalize(st);
  if (ok) return ERROR_SUCCESS;
  return rc == SQLITE_ROW ? ERROR_REGISTRY_CORRUPT : SqliteError(rc);
}

LONG Run(const char* sql);

// Switching a new file to the shared log takes its lock without waiting (SQLite calls no busy
// handler there): first starts at once on a new file each wait for it here instead of failing.
LONG EnterWal() {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (long delay_us = 500;; delay_us = std::min(delay_us * 2, 20000L)) {
    int rc = sqlite3_exec(g_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if ((rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED) return SqliteError(rc);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec - start.tv_sec >= 15) return SqliteError(rc);
    timespec pause{0, delay_us * 1000};
    nanosleep(&pause, nullptr);
  }
}

// Ends the batch's read transaction: the next read sees what other processes wrote since.
void EndBatchRead() {
  if (!g_batch_open) return;
  g_batch_open = false;
  BatchKeys().clear();
  if (g_db && !sqlite3_get_autocommit(g_db)) Run("COMMIT");
}

// Another process's write stays unseen by a batch for at most this long, so that a loop that
// waits for one sees it.
int g_batch_max_age_ms = 20;

bool BatchReadAged() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long ms = (now.tv_sec - g_batch_since.tv_sec) * 1000LL + (now.tv_nsec - g_batch_since.tv_nsec) / 1000000;
  return ms >= g_batch_max_age_ms;
}

// Commits the group's transaction (a failed commit takes its writes back).
LONG EndGroup() {
  if (!g_group_open) return ERROR_SUCCESS;
  g_group_open = false;
  if (!g_db || sqlite3_get_autocommit(g_db)) return ERROR_SUCCESS;
  LONG r = Run("COMMIT");
  if (r != ERROR_SUCCESS) {
    Run("ROLLBACK");
    ++g_value_changes;
  }
  return r;
}

// A write of several statements: a transaction of its own, or a savepoint inside the caller's.
class WriteTx {
 public:
  LONG Begin() {
    // A write never builds on a batch's snapshot: it starts from what the file holds now.
    EndBatchRead();
    if (g_group_depth > 0 && !g_group_open && sqlite3_get_autocommit(g_db)) {
      LONG r = Run("BEGIN IMMEDIATE");
      if (r != ERROR_SUCCESS) return r;
      ++g_write_transactions;
      g_group_open = true;
    }
    nested_ = !sqlite3_get_autocommit(g_db);
    LONG r = Run(nested_ ? "SAVEPOINT w" : "BEGIN IMMEDIATE");
    if (r == ERROR_SUCCESS && !nested_) ++g_write_transactions;
    return r;
  }
  LONG Commit() { return Run(nested_ ? "RELEASE w" : "COMMIT"); }
  void Rollback() {
    if (nested_) {
      Run("ROLLBACK TO w");
      Run("RELEASE w");
    } else {
      Run("ROLLBACK");
    }
  }

 private:
  bool nested_ = false;
};

// The reads of one call in one read transaction: each statement run on its own takes and drops
// the shared log's read lock (file locks), which was most of the cost of a look-up. Inside the
// caller's transaction it does nothing; inside a batch the transaction is the batch's, begun by
// its first read and left open for the next call.
class ReadTx {
 public:
  ReadTx() {
    // Only a call's outermost reads end an aged batch transaction: a call made inside another
    // would end it under the outer call's statements.
    if (g_read_depth++ == 0 && g_batch_open && BatchReadAged()) EndBatchRead();
    if (!g_db || !sqlite3_get_autocommit(g_db) || Run("BEGIN") != ERROR_SUCCESS) return;
    if (g_batch_depth > 0) {
      g_batch_open = true;
      clock_gettime(CLOCK_MONOTONIC, &g_batch_since);
    } else {
      open_ = true;
    }
  }
  ~ReadTx() {
    End();
    --g_read_depth;
  }
  ReadTx(const ReadTx&) = delete;
  ReadTx& operator=(const ReadTx&) = delete;
  // Before a write of the same call, which takes its own transaction.
  void End() {
    if (open_) Run("COMMIT");
    open_ = false;
  }

 private:
  bool open_ = false;
};

// The caller's transactions (tvx_registry_begin), innermost last: true for a savepoint.
std::vector<bool>& OpenTransactions() {
  static auto* v = new std::vector<bool>();
  return *v;
}

LONG OpenDatabase() {
  if (g_db) return ERROR_SUCCESS;
  if (!g_path_set) g_path = DefaultPath();
  std::error_code ec;
  std::filesystem::path p(g_path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(g_path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return SqliteError(rc);
  }
  // Two processes writing at once wait for each other rather than fail.
  sqlite3_busy_timeout(db, 15000);
  g_db = db;
  // A damaged file (a bad page or an index out of step with its table) is refused as a whole,
  // before anything is read from it or written.
  LONG r = IntegrityCheck();
  if (r == ERROR_SUCCESS) r = CheckOwnTables();
  if (r == ERROR_SUCCESS) r = EnterWal();
  // Each write is its own transaction (as the host's registry takes each value at once); in WAL mode
  // NORMAL keeps every commit whole across a crash of the process and syncs only at checkpoints,
  // where FULL would sync the disk once per value written (about a hundred times at start-up).
  if (r == ERROR_SUCCESS) r = Exec("PRAGMA synchronous=NORMAL");
  if (r == ERROR_SUCCESS) r = Exec("BEGIN IMMEDIATE");
  if (r == ERROR_SUCCESS) {
    r = Exec(kSchema);
    for (const auto& root : kRoots) {
      if (r != ERROR_SUCCESS) break;
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(g_db, "INSERT OR IGNORE INTO keys(parent, name, fold) VALUES(0, ?1, ?1)", -1, &st,
                         nullptr);
      sqlite3_bind_text(st, 1, root.name, -1, SQLITE_STATIC);
      r = SqliteError(sqlite3_step(st));
      sqlite3_finalize(st);
    }
    r = r == ERROR_SUCCESS ? Exec("COMMIT") : (Exec("ROLLBACK"), r);
  }
  if (r != ERROR_SUCCESS) CloseDatabase();
  return r;
}

// Prepared statements are kept per connection (the same few statements run for every call).
std::map<const char*, sqlite3_stmt*>& StatementCache() {
  static auto* m = new std::map<const char*, sqlite3_stmt*>();
  return *m;
}

// Ids of the predefined keys in the open database (they never change).
std::map<ULONG_PTR, std::int64_t>& RootIds() {
  static auto* m = new std::map<ULONG_PTR, std::int64_t>();
  return *m;
}

void CloseDatabase() {
  ++g_value_changes;  // data_version counts per connection
  EndGroup();  // a group's writes are kept when the registry is switched or closed inside it
  EndBatchRead();
  for (auto& [sql, st] : StatementCache()) sqlite3_finalize(st);
  StatementCache().clear();
  RootIds().clear();
  if (g_db) sqlite3_close(g_db);
  g_db = nullptr;
}

// A cached prepared statement, reset for reuse when it goes out of scope.
class Stmt {
 public:
  explicit Stmt(const char* sql) {
    auto it = StatementCache().find(sql);
    if (it != StatementCache().end()) {
      st_ = it->second;
    } else {
      rc_ = sqlite3_prepare_v3(g_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
      if (rc_ == SQLITE_OK) StatementCache()[sql] = st_;
    }
  }
  ~Stmt() {
    if (rc_ == SQLITE_OK && st_) {
      g_vm_steps += static_cast<std::uint64_t>(sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_VM_STEP, 1));
      sqlite3_reset(st_);
      sqlite3_clear_bindings(st_);
    }
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  Stmt& Bind(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& BindBlob(int i, const std::string& v) {
    sqlite3_bind_blob(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return rc_ == SQLITE_OK ? sqlite3_step(st_) : rc_; }
  // Ends the statement early (a read must not stay open across COMMIT).
  void Reset() {
    if (rc_ == SQLITE_OK) sqlite3_reset(st_);
  }
  std::int64_t Int(int c) { return sqlite3_column_int64(st_, c); }
  std::string Text(int c) {
    const void* p = sqlite3_column_blob(st_, c);
    int n = sqlite3_column_bytes(st_, c);
    return p ? std::string(static_cast<const char*>(p), n) : std::string();
  }

 private:
  sqlite3_stmt* st_ = nullptr;
  int rc_ = SQLITE_OK;
};

// A statement without results, prepared once per connection (transaction control runs for nearly
// every call).
LONG Run(const char* sql) {
  Stmt s(sql);
  return SqliteError(s.Step());
}

std::string Fold(const std::wstring& name) {
  return tvx_wide_to_utf8(tvxwin::FoldUpper(name));
}

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::int64_t NowStamp() {
  return tvx_clock_unix_ms();
}

void Touch(std::int64_t key) {
  Stmt("UPDATE keys SET written=?1 WHERE id=?2").Bind(1, NowStamp()).Bind(2, key).Step();
}

// Resolves a handle to its key id (opening the database on first use).
LONG KeyId(HKEY key, std::int64_t* id) {
  LONG r = OpenDatabase();
  if (r != ERROR_SUCCESS) return r;
  auto raw = reinterpret_cast<ULONG_PTR>(key);
  for (const auto& root : kRoots) {
    if (root.handle != raw) continue;
    auto cached = RootIds().find(raw);
    if (cached != RootIds().end()) {
      *id = cached->second;
      return ERROR_SUCCESS;
    }
    Stmt s("SELECT id FROM keys WHERE parent=0 AND fold=?1");
    s.Bind(1, std::string(root.name));
    int rc = s.Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? ERROR_BADKEY : SqliteError(rc);
    *id = s.Int(0);
    RootIds()[raw] = *id;
    return ERROR_SUCCESS;
  }
  auto* k = reinterpret_cast<RegKey*>(key);
  if (!Handles().count(k) || k->generation != g_generation) return ERROR_INVALID_HANDLE;
  if (!g_batch_open || !BatchKeys().count(k->id)) {
    Stmt s("SELECT 1 FROM keys WHERE id=?1");
    s.Bind(1, k->id);
    int rc = s.Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? ERROR_KEY_DELETED : SqliteError(rc);
    if (g_batch_open) BatchKeys().insert(k->id);
  }
  *id = k->id;
  return ERROR_SUCCESS;
}

std::vector<std::wstring> SplitKeyPath(LPCWSTR subKey) {
  std::vector<std::wstring> parts;
  std::wstring cur;
  for (const wchar_t* p = subKey ? subKey : L""; *p; ++p) {
    if (*p == L'\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Child key id by name, 0 when missing, or -1 on a database error (code in *err).
std::int64_t FindChild(std::int64_t parent, const std::wstring& name, LONG* err) {
  Stmt s("SELECT id FROM keys WHERE parent=?1 AND fold=?2");
  s.Bind(1, parent).Bind(2, Fold(name));
  int rc = s.Step();
  if (rc == SQLITE_ROW) return s.Int(0);
  if (rc == SQLITE_DONE) return 0;
  *err = SqliteError(rc);
  return -1;
}

LONG Walk(std::int64_t from, LPCWSTR subKey, std::int64_t* out) {
  std::int64_t cur = from;
  for (const auto& part : SplitKeyPath(subKey)) {
    LONG err = ERROR_SUCCESS;
    std::int64_t next = FindChild(cur, part, &err);
    if (next < 0) return err;
    if (next == 0) return ERROR_FILE_NOT_FOUND;
    cur = next;
  }
  *out = cur;
  return ERROR_SUCCESS;
}

HKEY NewHandle(std::int64_t id) {
  auto* k = new RegKey{id, g_generation};
  Handles().insert(k);
  return reinterpret_cast<HKEY>(k);
}

struct ValueRow {
  std::wstring name;
  DWORD type = REG_NONE;
  std::string bytes;  // as the caller sees them
};

std::string ToCallerBytes(DWORD type, const std::string& stored) {
  if (!IsStringType(type)) return stored;
  std::wstring w = tvx_utf8_to_wide(stored);
  w.push_back(L'\0');
  return std::string(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(wchar_t));
}

std::string ToStoredBytes(DWORD type, const BYTE* data, DWORD cb) {
  if (!data || cb == 0) return std::string();
  if (!IsStringType(type)) return std::string(reinterpret_cast<const char*>(data), cb);
  std::size_t n = cb / sizeof(wchar_t);
  std::wstring w(reinterpret_cast<const wchar_t*>(data), n);
  if (type == REG_MULTI_SZ) {
    if (!w.empty() && w.back() == L'\0') w.pop_back();
  } else {
    std::size_t nul = w.find(L'\0');
    if (nul != std::wstring::npos) w.resize(nul);
  }
  return tvx_wide_to_utf8(w);
}

LONG CopyValue(const ValueRow& v, LPDWORD type, LPBYTE data, LPDWORD cbData) {
  if (type) *type = v.type;
  DWORD size = static_cast<DWORD>(v.bytes.size());
  if (!data) {
    if (cbData) *cbData = size;
    return ERROR_SUCCESS;
  }
  if (!cbData) return ERROR_INVALID_PARAMETER;
  if (*cbData < size) {
    *cbData = size;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, v.bytes.data(), size);
  *cbData = size;
  return ERROR_SUCCESS;
}

LONG CopyName(const std::wstring& name, LPWSTR buf, LPDWORD cch) {
  if (!cch || !buf) return ERROR_INVALID_PARAMETER;
  if (*cch < name.size() + 1) return ERROR_MORE_DATA;
  std::wmemcpy(buf, name.c_str(), name.size() + 1);
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

LONG tvx_registry_open(const char* path) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  CloseDatabase();
  ++g_generation;
  g_path_set = path && *path;
  g_path = g_path_set ? std::string(path) : DefaultPath();
  // A relative name stays tied to the folder current when it was given.
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(g_path, ec);
  if (!ec) g_path = abs.string();
  return OpenDatabase();
}

std::string tvx_registry_path() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_path_set ? g_path : DefaultPath();
}

void tvx_registry_close() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  CloseDatabase();
  ++g_generation;
}

void tvx_registry_batch_begin() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  ++g_batch_depth;
}

void tvx_registry_batch_end() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (g_batch_depth > 0 && --g_batch_depth == 0) EndBatchRead();
}

void tvx_registry_batch_refresh() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (g_read_depth == 0) EndBatchRead();
}

int tvx_registry_batch_set_max_age(int ms) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  int was = g_batch_max_age_ms;
  g_batch_max_age_ms = ms;
  return was;
}

void tvx_registry_group_begin() {
  g_mutex.lock();  // held to the matching end: no other thread writes inside the group's transaction
  ++g_group_depth;
}

LONG tvx_registry_group_end() {
  LONG r = ERROR_SUCCESS;
  if (g_group_depth > 0 && --g_group_depth == 0) r = EndGroup();
  g_mutex.unlock();
  return r;
}

LONG tvx_registry_begin() {
  g_mutex.lock();  // held until the matching commit or rollback
  LONG r = OpenDatabase();
  EndBatchRead();
  bool nested = r == ERROR_SUCCESS && !sqlite3_get_autocommit(g_db);
  if (r == ERROR_SUCCESS) r = Run(nested ? "SAVEPOINT t" : "BEGIN IMMEDIATE");
  if (r == ERROR_SUCCESS && !nested) ++g_write_transactions;
  if (r != ERROR_SUCCESS) {
    g_mutex.unlock();
    return r;
  }
  OpenTransactions().push_back(nested);
  return ERROR_SUCCESS;
}

LONG tvx_registry_commit() {
  if (OpenTransactions().empty()) return ERROR_INVALID_FUNCTION;
  bool nested = OpenTransactions().back();
  OpenTransactions().pop_back();
  LONG r = ERROR_SUCCESS;
  // The database may have been closed meanwhile (its transaction then ended with it).
  if (g_db && !sqlite3_get_autocommit(g_db)) {
    r = Run(nested ? "RELEASE t" : "COMMIT");
    if (r != ERROR_SUCCESS && !nested) Run("ROLLBACK");
  }
  g_mutex.unlock();
  return r;
}

void tvx_registry_rollback() {
  if (OpenTransactions().empty()) return;
  ++g_value_changes;
  bool nested = OpenTransactions().back();
  OpenTransactions().pop_back();
  if (g_db && !sqlite3_get_autocommit(g_db)) {
    if (nested) {
      Run("ROLLBACK TO t");
      Run("RELEASE t");
    } else {
      Run("ROLLBACK");
    }
  }
  g_mutex.unlock();
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::int64_t id = 0, target = 0;
  LONG r = OpenDatabase();
  if (r != ERROR_SUCCESS) return r;
  ReadTx read;
  r = KeyId(key, &id);
  if (r == ERROR_SUCCESS) r = Walk(id, subKey, &target);
  if (r != ERROR_SUCCESS) return r;
  *result = NewHandle(target);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  return RegOpenKeyExW(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM sam,
                     const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!result || !subKey) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::int64_t cur = 0;
  LONG r = OpenDatabase();
  if (r != ERROR_SUCCESS) return r;
  for (const auto& part : SplitKeyPath(subKey))
    if (part.size() > 255) return ERROR_INVALID_PARAMETER;
  {
    // Most calls open a key that is there: found by reads alone, without taking the write lock.
    ReadTx read;
    r = KeyId(key, &cur);
    if (r != ERROR_SUCCESS) return r;
    std::int64_t found = 0;
    r = Walk(cur, subKey, &found);
    if (r == ERROR_SUCCESS) {
      if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
      *result = NewHandle(found);
      return ERROR_SUCCESS;
    }
    if (r != ERROR_FILE_NOT_FOUND) return r;
  }
  WriteTx tx;
  r = tx.Begin();
  if (r != ERROR_SUCCESS) return r;
  bool created = false;
  for (const auto& part : SplitKeyPath(subKey)) {
    LONG err = ERROR_SUCCESS;
    std::int64_t next = FindChild(cur, part, &err);
    if (next < 0) {
      tx.Rollback();
      return err;
    }
    if (next == 0) {
      Stmt ins("INSERT INTO keys(parent, name, fold, written) VALUES(?1, ?2, ?3, ?4)");
      ins.Bind(1, cur).Bind(2, tvx_wide_to_utf8(part)).Bind(3, Fold(part)).Bind(4, NowStamp());
      int rc = ins.Step();
      if (rc != SQLITE_DONE) {
        tx.Rollback();
        return SqliteError(rc);
      }
      next = sqlite3_last_insert_rowid(g_db);
      created = true;
      ++g_value_changes;
    }
    cur = next;
  }
  r = tx.Commit();
  if (r != ERROR_SUCCESS) {
    tx.Rollback();
    return r;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(cur);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  return RegCreateKeyExW(key, subKey ? subKey : L"", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                         nullptr, result, nullptr);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD cbData) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::int64_t id = 0;
  LONG r = OpenDatabase();
  if (r != ERROR_SUCCESS) return r;
  ReadTx read;
  r = KeyId(key, &id);
  if (r != ERROR_SUCCESS) return r;
  Stmt s("SELECT name, type, data FROM vals WHERE key=?1 AND fold=?2");
  s.Bind(1, id).Bind(2, Fold(name ? name : L""));
  int rc = s.Step();
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  if (rc != SQLITE_ROW) return SqliteError(rc);
  ValueRow v;
  v.type = static_cast<DWORD>(s.Int(1));
  v.bytes = ToCallerBytes(v.type, s.Text(2));
  return CopyValue(v, type, data, cbData);
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD cbData) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!data && cbData) return ERROR_INVALID_PARAMETER;
  std::int64_t id = 0;
  LONG r = OpenDatabase();
  if (r != ERROR_SUCCESS) return r;
  std::wstring n = name ? name : L"";
  std::string fold = Fold(n), stored = ToStoredBytes(type, data, cbData);
  {
    // A value that already holds these bytes is not written again: the modules write back every
    // setting they keep at each quit, most of them unchanged, and a write costs a commit. The
    // comparison is with what the file holds now, not with a batch's older snapshot.
    EndBatchRead();
    ReadTx read;
    r = KeyId(key, &id);
    if (r != ERROR_SUCCESS) return r;
    Stmt now("SELECT type, data FROM vals WHERE key=?1 AND fold=?2");
    now.Bind(1, id).Bind(2, fold);
    if (now.Step() == SQLITE_ROW && static_cast<DWORD>(now.Int(0)) == type && now.Text(1) == stored)
      return ERROR_SUCCESS;
  }
  // The value and its key's write time in one transaction: one commit (and one round of file
  // locks) per value rather than two.
  WriteTx tx;
  r = tx.Begin();
  if (r != ERROR_SUCCESS) return r;
  Stmt s(
      "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
      " ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data");
  s.Bind(1, id)
      .Bind(2, tvx_wide_to_utf8(n))
      .Bind(3, fold)
      .Bind(4, type)
      .BindBlob(5, stored);
  int rc = s.Step();
  ++g_value_changes;
  if (rc != SQLITE_DONE) {
    tx.Rollback();
    return SqliteError(rc);
  }
  Touch(id);
  return tx.Commit();
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::int64_t id = 0;
  LONG r = KeyId(key, &id);
  if (r != ERROR_SUCCESS) return r;
  // The delete and its key's write time in one transaction, as a write.
  WriteTx tx;
  r = tx.Begin();
  if (r != ERROR_SUCCESS) return r;
  Stmt s("DELETE FROM vals WHERE key=?1 AND fold=?2");
  s.Bind(1, id).Bind(2, Fold(name ? name : L""));
  int rc = s.Step();
  ++g_value_changes;
  if (rc != SQLITE_DONE) {
    tx.Rollback();
    return SqliteError(rc);
  }
  if (sqlite3_changes(g_db) == 0) {
    tx.Rollback();
    return ERROR_FILE_NOT_FOUND;
  }
  Touch(id);
  r = tx.Commit();
  if (r != ERROR_SUCCESS) tx.Rollback();
  return r;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!subKey) return ERROR_INVALID_PARAMETER;
  std::int64_t id = 0, target = 0;
  LONG r = KeyId(key, &id);
  if (r == ERROR_SUCCESS) r = Walk(id, subKey, &target);
  if (r != ERROR_SUCCESS) return r;
  WriteTx tx;
  r = tx.Begin();
  if (r != ERROR_SUCCESS) return r;
  Stmt parent("SELECT parent FROM keys WHERE id=?1");
  parent.Bind(1, target);
  bool isRoot = parent.Step() != SQLITE_ROW || parent.Int(0) == 0;
  parent.Reset();
  if (isRoot) {  // predefined roots stay
    tx.Rollback();
    return ERROR_ACCESS_DENIED;
  }
  Stmt children("SELECT 1 FROM keys WHERE parent=?1 LIMIT 1");
  children.Bind(1, target);
  int rc = children.Step();
  children.Reset();
  if (rc != SQLITE_DONE) {
    tx.Rollback();
    return rc == SQLITE_ROW ? ERROR_ACCESS_DENIED : SqliteError(rc);
  }
  ++g_value_changes;
  Stmt delVals("DELETE FROM vals WHERE key=?1");
  delVals.Bind(1, target);
  Stmt delKey("DELETE FROM keys WHERE id=?1");
  delKey.Bind(1, target);
  if ((rc = delVals.Step()) != SQLITE_DONE || (rc = delKey.Step()) != SQLITE_DONE) {
    tx.Rollback();
    return SqliteError(rc);
  }
  r = tx.Commit();
  if (r != ERROR_SUCCESS) tx.Rollback();
  return r;
}

LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  HKEY target = nullptr;
  LONG r = RegOpenKeyExW(key, subKey && *subKey ? subKey : L"", 0, KEY_ALL_ACCESS, &target);
  if (r != ERROR_SUCCESS) return r;
  // Children first, named by one enumeration, the last one first.
  for (;;) {
    std::vector<std::wstring> children;
    for (wchar_t child[256]; RegEnumKeyW(target, static_cast<DWORD>(children.size()), child, 256) == ERROR_SUCCESS;)
      children.emplace_back(child);
    if (children.empty()) break;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if ((r = RegDeleteTreeW(target, it->c_str())) != ERROR_SUCCESS) {
        RegCloseKey(target);
        return r;
      }
    }
  }
  if (!subKey || !*subKey) {
    std::vector<wchar_t> name(16384);
    for (;;) {
      DWORD cch = static_cast<DWORD>(name.size());
      LONG e = RegEnumValueW(target, 0, name.data(), &cch, nullptr, nullptr, nullptr, nullptr);
      if (e == ERROR_NO_MORE_ITEMS) break;
      if (e != ERROR_SUCCESS || (e = RegDeleteValueW(target, name.data())) != ERROR_SUCCESS) {
        r = e;
        break;
      }
    }
    RegCloseKey(target);
    return r;
  }
  RegCloseKey(target);
  return RegDeleteKeyW(key, subKey);
}

LONG SHDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  return RegDeleteTreeW(key, subKey);
}

namespace {

std::int64_t DataVersion(LONG* err) {
  Stmt v("PRAGMA data_version");
  int rc = v.Step();
  if (rc != SQLITE_ROW) {
    *err = SqliteError(rc);
    return 0;
  }
  *err = ERROR_SUCCESS;
  return v.Int(0);
}

// The sub-key snapshot kept for a handle (validated by KeyId); the predefined roots have one each.
SubKeySnapshot& SubKeysOf(HKEY key) {
  auto raw = reinterpret_cast<ULONG_PTR>(key);
  for (const auto& root : kRoots) {
    if (root.handle != raw) continue;
    static auto* roots = new std::map<ULONG_PTR, SubKeySnapshot>();
    return (*roots)[raw];
  }
  return reinterpret_cast<RegKey*>(key)->subKeys;
}

LONG RefreshSubKeys(SubKeySnapshot& snap, std::int64_t key) {
  LONG r = ERROR_SUCCESS;
  std::int64_t version = DataVersion(&r);
  if (r != ERROR_SUCCESS) return r;
  if (snap.valid && snap.key == key && snap.changes == g_value_changes && snap.dataVersion == version)
    return ERROR_SUCCESS;
  snap.valid = false;
  snap.rows.clear();
  Stmt s("SELECT name, written FROM keys WHERE parent=?1 ORDER BY fold, name");
  s.Bind(1, key);
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) snap.rows.emplace_back(s.Text(0), s.Int(1));
  if (rc != SQLITE_DONE) {
    snap.rows.clear();
    return SqliteError(rc);
  }
  snap.valid = true;
  snap.key = key;
  snap.changes = g_value_changes;
  snap.dataVersion = version;
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD cchClass, FILETIME* lastWriteTime) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::int64_t id = 0;
  LONG r = OpenDatabase();
  if (r != ERROR_SUCCESS) return r;
  ReadTx read;
  r = KeyId(key, &id);
  if (r != ERROR_SUCCESS) return r;
  // One query per enumeration, not one per index: an index read through OFFSET walks every
  // sub-key before it.
  SubKeySnapshot& snap = SubKeysOf(key);
  r = RefreshSubKeys(snap, id);
  if (r != ERROR_SUCCESS) return r;
  if (index >= snap.rows.size()) return ERROR_NO_MORE_ITEMS;
  const auto& row = snap.rows[index];
  r = CopyName(tvx_utf8_to_wide(row.first), name, cchName);
  if (r != ERROR_SUCCESS) return r;
  if (keyClass && cchClass && *cchClass) {
    keyClass[0] = 0;
    *cchClass = 0;
  }
  if (lastWriteTime) {
    std::uint64_t v = static_cast<std::uint64_t>(row.second * 10000 + 116444736000000000LL);
    *lastWriteTime = FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  }
  return ERROR_SUCCESS;
}

LONG RegEnumKeyW(HKEY key, DWORD index, LPWSTR name, DWORD cchName) {
  return RegEnumKeyExW(key, index, name, &cchName, nullptr, nullptr, nullptr, nullptr);
}

namespace {

// The snapshot kept for a handle (validated by KeyId); the predefined roots have one each.
ValueSnapshot& SnapshotOf(HKEY key) {
  auto raw = reinterpret_cast<ULONG_PTR>(key);
  for (const auto& root : kRoots) {
    if (root.handle != raw) continue;
    static auto* roots = new std::map<ULONG_PTR, ValueSnapshot>();
    return (*roots)[raw];
  }
  return reinterpret_cast<RegKey*>(key)->values;
}

LONG RefreshSnapshot(ValueSnapshot& snap, std::int64_t key) {
  std::int64_t version = 0;
  {
    Stmt v("PRAGMA data_version");
    int rc = v.Step();
    if (rc != SQLITE_ROW) return SqliteError(rc);
    version = v.Int(0);
  }
  if (snap.valid && snap.key == key && snap.changes == g_value_changes && snap.dataVersion == version)
    return ERROR_SUCCESS;
  snap.valid = false;
  snap.ids.clear();
  Stmt s("SELECT id FROM vals WHERE key=?1 ORDER BY id");
  s.Bind(1, key);
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) snap.ids.push_back(s.Int(0));
  if (rc != SQLITE_DONE) {
    snap.ids.clear();
    return SqliteError(rc);
  }
  snap.valid = true;
  snap.key = key;
  snap.changes = g_value_changes;
  snap.dataVersion = version;
  return ERROR_SUCCESS;
}

}  // namespace

std::uint64_t tvx_registry_statement_steps() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_vm_steps;
}

std::uint64_t tvx_registry_write_transactions() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_write_transactions;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD cbData) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::int64_t id = 0;
  LONG r = OpenDatabase();
  if (r != ERROR_SUCCESS) return r;
  ReadTx read;
  r = KeyId(key, &id);
  if (r != ERROR_SUCCESS) return r;
  ValueSnapshot& snap = SnapshotOf(key);
  r = RefreshSnapshot(snap, id);
  if (r != ERROR_SUCCESS) return r;
  if (index >= snap.ids.size()) return ERROR_NO_MORE_ITEMS;
  Stmt s("SELECT name, type, data FROM vals WHERE id=?1");
  s.Bind(1, snap.ids[index]);
  int rc = s.Step();
  if (rc == SQLITE_DONE) {  // cannot happen while the snapshot is valid; never report a stale row
    snap.valid = false;
    return ERROR_NO_MORE_ITEMS;
  }
  if (rc != SQLITE_ROW) return SqliteError(rc);
  ValueRow v;
  v.name = tvx_utf8_to_wide(s.Text(0));
  v.type = static_cast<DWORD>(s.Int(1));
  v.bytes = ToCallerBytes(v.type, s.Text(2));
  r = CopyName(v.name, name, cchName);
  if (r != ERROR_SUCCESS) return r;
  return CopyValue(v, type, data, cbData);
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD cchClass, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                      LPDWORD maxValueLen, LPDWORD cbSecurityDescriptor, FILETIME* lastWriteTime) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::int64_t id = 0;
  LONG r = OpenDatabase();
  if (r != ERROR_SUCCESS) return r;
  ReadTx read;
  r = KeyId(key, &id);
  if (r != ERROR_SUCCESS) return r;
  DWORD nKeys = 0, maxKey = 0, nVals = 0, maxName = 0, maxData = 0;
  {
    Stmt s("SELECT name FROM keys WHERE parent=?1");
    s.Bind(1, id);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
      ++nKeys;
      maxKey = std::max<DWORD>(maxKey, static_cast<DWORD>(tvx_utf8_to_wide(s.Text(0)).size()));
    }
    if (rc != SQLITE_DONE) return SqliteError(rc);
  }
  {
    Stmt s("SELECT name, type, data FROM vals WHERE key=?1");
    s.Bind(1, id);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
      ++nVals;
      maxName = std::max<DWORD>(maxName, static_cast<DWORD>(tvx_utf8_to_wide(s.Text(0)).size()));
      maxData = std::max<DWORD>(
          maxData, static_cast<DWORD>(ToCallerBytes(static_cast<DWORD>(s.Int(1)), s.Text(2)).size()));
    }
    if (rc != SQLITE_DONE) return SqliteError(rc);
  }
  if (keyClass && cchClass && *cchClass) keyClass[0] = 0;
  if (cchClass) *cchClass = 0;
  if (subKeys) *subKeys = nKeys;
  if (maxSubKeyLen) *maxSubKeyLen = maxKey;
  if (maxClassLen) *maxClassLen = 0;
  if (values) *values = nVals;
  if (maxValueNameLen) *maxValueNameLen = maxName;
  if (maxValueLen) *maxValueLen = maxData;
  if (cbSecurityDescriptor) *cbSecurityDescriptor = 0;
  if (lastWriteTime) {
    Stmt s("SELECT written FROM keys WHERE id=?1");
    s.Bind(1, id);
    std::int64_t ms = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
    std::uint64_t v = static_cast<std::uint64_t>(ms * 10000 + 116444736000000000LL);
    *lastWriteTime = FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  }
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::int64_t id = 0;
  return KeyId(key, &id);
}

LONG RegCloseKey(HKEY key) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto raw = reinterpret_cast<ULONG_PTR>(key);
  for (const auto& root : kRoots)
    if (root.handle == raw) return ERROR_SUCCESS;
  auto* k = reinterpret_cast<RegKey*>(key);
  if (!Handles().erase(k)) return ERROR_INVALID_HANDLE;
  delete k;
  return ERROR_SUCCESS;
}

// --- VB-style settings ---------------------------------------------------------------------------

namespace {
std::wstring VbKey(const std::wstring& app, const std::wstring& section) {
  return L"Software\\VB and VBA Program Settings\\" + app + L"\\" + section;
}
}  // namespace

std::wstring GetSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                        const std::wstring& defaultValue) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, VbKey(app, section).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
    return defaultValue;
  DWORD type = 0, size = 0;
  std::wstring result = defaultValue;
  if (RegQueryValueExW(h, key.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      IsStringType(type)) {
    std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(h, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) ==
        ERROR_SUCCESS)
      result = buf.c_str();
  }
  RegCloseKey(h);
  return result;
}

void SaveSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                 const std::wstring& value) {
  HKEY h = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, VbKey(app, section).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &h, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(h, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(h);
}

void DeleteSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, VbKey(app, section).c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
    return;
  RegDeleteValueW(h, key.c_str());
  RegCloseKey(h);
}
