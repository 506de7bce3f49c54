// The data-access layer over SQLite (dao.h).
#include "dao/dao.h"

#include <sqlite3.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <set>

#include "win/codepage.h"
#include "win/paths.h"

namespace dao {

// Starts with the ";LANGID=" prefix, which is all that CreateDatabase checks in a locale.
const wchar_t dbLangJapanese[] = L";LANGID=0x0411;CP=932;COUNTRY=0";

namespace {

std::string U8(const std::wstring& s) {
  return tvx_wide_to_utf8(s);
}
// SQLite hands out null pointers for some texts, and building a wide string from null is
// undefined, so null becomes an empty string.
std::wstring W(const char* s) {
  return s ? tvx_utf8_to_wide(s) : L"";
}
// Maps character by character, so the result has the length of the input. OpenRecordset relies on
// this when it finds a position in the upper-cased text and cuts the original there.
std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}
bool Same(const std::wstring& a, const std::wstring& b) {
  return Upper(a) == Upper(b);
}

// Decodes one UTF-8 code point at s[i] (advancing i); bad bytes count as themselves.
unsigned Decode(const unsigned char* s, int n, int& i) {
  unsigned c = s[i++];
  // The lead byte tells how many continuation bytes follow. ASCII and stray continuation bytes
  // (0x80 to 0xBF) get 0 and are returned unchanged.
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (more == 0) return c;
  // Keeps the payload bits of the lead byte: 0x1F for a two-byte sequence, 0x0F for three, 0x07
  // for four. The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
  c &= 0x3F >> more;
  // Stops at the end of the buffer or at the first byte that is no continuation, so a truncated
  // sequence neither reads past n nor swallows the next character.
  for (int k = 0; k < more && i < n && (s[i] & 0xC0) == 0x80; ++k) c = (c << 6) | (s[i++] & 0x3F);
  return c;
}
// Full-width ASCII to ASCII, then letters to upper case.
unsigned Fold(unsigned c) {
  // Full-width forms lie in the same order as ASCII 0x21 to 0x7E, so one offset maps them: U+FF21
  // becomes 0x41, "A". This must come before the case step, so that a full-width "a" also ends as
  // "A".
  if (c >= 0xFF01 && c <= 0xFF5E) c = c - 0xFF01 + 0x21;
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return c;
}
// The comparison behind JETTEXT. SQLite passes lengths in bytes and the texts need not end in a
// zero, so na and nb are the limits. Indexes on JETTEXT columns are stored in this order: a change
// to Fold or to the result here would leave those in existing files out of order.
int JetCollate(void*, int na, const void* a, int nb, const void* b) {
  auto* pa = static_cast<const unsigned char*>(a);
  auto* pb = static_cast<const unsigned char*>(b);
  int i = 0, j = 0;
  while (i < na && j < nb) {
    unsigned ca = Fold(Decode(pa, na, i)), cb = Fold(Decode(pb, nb, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // All characters so far were equal, so the longer text sorts after its own prefix: "AB" comes
  // after "a".
  if (i < na) return 1;
  if (j < nb) return -1;
  return 0;
}

// Splits the text inside the outer parentheses at top-level commas.
std::vector<std::wstring> SplitDefs(const std::wstring& s) {
  std::vector<std::wstring> out;
  int depth = 0;
  std::wstring cur;
  for (wchar_t c : s) {
    if (c == L'(') ++depth;
    if (c == L')') --depth;
    // Only a comma at depth 0 separates columns; the one in "DECIMAL(10,2)" is at depth 1 and
    // stays in its definition. The parts keep their blanks, which TranslateColumn trims.
    if (c == L',' && depth == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::wstring Trim(const std::wstring& s) {
  size_t a = s.find_first_not_of(L" \t\r\n");
  // A blank text has to leave here, since substr with npos as its start would throw.
  if (a == std::wstring::npos) return L"";
  size_t b = s.find_last_not_of(L" \t\r\n");
  return s.substr(a, b - a + 1);
}

// One column definition "name TYPE[(n)] [rest]" with the engine's type named as SQLite's.
std::wstring TranslateColumn(const std::wstring& def) {
  std::wstring d = Trim(def);
  size_t sp = d.find_first_of(L" \t");
  // A lone word has no type to translate and passes as it is.
  if (sp == std::wstring::npos) return d;
  std::wstring name = d.substr(0, sp);
  std::wstring rest = Trim(d.substr(sp));
  // The type name ends at a blank or at its size. For "Name TEXT(20) NOT NULL" the type is TEXT
  // and the tail "(20) NOT NULL"; the size is then cut off and the result is "Name TEXT COLLATE
  // JETTEXT NOT NULL".
  size_t end = rest.find_first_of(L" \t(");
  std::wstring type = Upper(rest.substr(0, end));
  std::wstring tail = end == std::wstring::npos ? L"" : rest.substr(end);
  if (!tail.empty() && tail[0] == L'(') {  // a size: the engine's limit, not SQLite's
    size_t close = tail.find(L')');
    tail = close == std::wstring::npos ? L"" : tail.substr(close + 1);
  }
  tail = Trim(tail);
  std::wstring t;
  if (type == L"COUNTER" || type == L"AUTOINCREMENT") {
    // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY. Such a
    // column is an alias of the rowid, the key that record sets use for their edits.
    t = L"INTEGER PRIMARY KEY AUTOINCREMENT";
  } else if (type == L"INTEGER" || type == L"INT" || type == L"LONG" || type == L"SHORT" || type == L"SMALLINT" ||
             type == L"BYTE" || type == L"BIT" || type == L"YESNO" || type == L"LOGICAL") {
    t = L"INTEGER";
  } else if (type == L"TEXT" || type == L"CHAR" || type == L"VARCHAR" || type == L"MEMO" || type == L"STRING" ||
             type == L"LONGTEXT") {
    // The collation belongs to the column, so comparisons in later statements and criteria use it
    // without naming it.
    t = L"TEXT COLLATE JETTEXT";
  } else if (type == L"DOUBLE" || type == L"SINGLE" || type == L"FLOAT" || type == L"REAL" || type == L"CURRENCY") {
    t = L"REAL";
  } else {
    // A type not listed goes to SQLite in upper case.
    t = type;
  }
  return name + L" " + t + (tail.empty() ? L"" : L" " + tail);
}

}  // namespace

// Only a statement that begins with CREATE TABLE, in either case, is rewritten; any other is just
// trimmed, loses its closing semicolons and is converted to UTF-8.
std::string TranslateJetSql(const std::wstring& sql) {
  std::wstring s = Trim(sql);
  while (!s.empty() && s.back() == L';') s = Trim(s.substr(0, s.size() - 1));
  std::wstring up = Upper(s);
  if (up.rfind(L"CREATE TABLE", 0) == 0) {
    size_t open = s.find(L'(');
    // The last parenthesis closes the column list, because sizes such as TEXT(20) have their own
    // inside it. What follows it is kept as written.
    size_t close = s.rfind(L')');
    if (open != std::wstring::npos && close != std::wstring::npos && close > open) {
      std::wstring out = s.substr(0, open + 1);
      bool first = true;
      for (const std::wstring& def : SplitDefs(s.substr(open + 1, close - open - 1))) {
        out += (first ? L"" : L", ") + TranslateColumn(def);
        first = false;
      }
      return U8(out + s.substr(close));
    }
  }
  return U8(s);
}

// ---- Values ----

std::wstring Value::Text() const {
  switch (m_kind) {
    case kInt:
      return std::to_wstring(m_int);
    case kText:
      return m_text;
    default:
      return L"";
  }
}

long long Value::Int() const {
  if (m_kind == kInt) return m_int;
  if (m_kind == kNull) return 0;
  const wchar_t* p = m_text.c_str();
  while (*p == L' ') ++p;
  wchar_t* end = nullptr;
  long long v = std::wcstoll(p, &end, 10);
  // When no digits were read, wcstoll leaves end at p. "12abc" gives 12 and "abc" gives 0; a
  // number beyond the range is clamped to the nearest limit of long long.
  return end == p ? 0 : v;
}

namespace {
Value ColumnValue(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
      return Value(static_cast<long long>(sqlite3_column_int64(st, i)));
    case SQLITE_NULL:
      return Value();
    case SQLITE_FLOAT:
      return Value(static_cast<long long>(sqlite3_column_double(st, i)));
    default:
      return Value(W(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
  }
}
void Bind(sqlite3_stmt* st, int i, const Value& v) {
  switch (v.GetKind()) {
    case Value::kInt:
      sqlite3_bind_int64(st, i, v.Int());
      break;
    case Value::kText: {
      std::string s = U8(v.Text());
      // SQLITE_TRANSIENT makes SQLite copy the text at once. The string s dies at the end of this
      // case, before the statement is stepped.
      sqlite3_bind_text(st, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      break;
    }
    default:
      sqlite3_bind_null(st, i);
  }
}
// Makes an SQL identifier, doubling any quote inside it: a"b becomes "a""b". Table and column
// names cannot be bound as parameters, so they go through here.
std::string Quote(const std::wstring& name) {
  std::string out = "\"";
  for (char c : U8(name)) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}
}  // namespace

// ---- Databases ----

std::unique_ptr<Database> OpenDb(const std::wstring& path, bool create, std::wstring* error) {
  // Sets the reason, if the caller wants one, and yields the null result that each failing path
  // returns.
  auto fail = [&](const std::wstring& why) {
    if (error) *error = why;
    return std::unique_ptr<Database>();
  };
  std::string posix = tvx_to_posix(path);
  DWORD attrs = GetFileAttributesW(path.c_str());
  bool exists = attrs != INVALID_FILE_ATTRIBUTES;
  if (create && exists) return fail(L"Database already exists: " + path);
  // Checked before SQLite is called, so that a missing file or a directory gets its own message.
  if (!create && (!exists || (attrs & FILE_ATTRIBUTE_DIRECTORY))) return fail(L"Could not find file: " + path);
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(posix.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite leaves db null only when it could not allocate the connection; otherwise the handle
    // carries the message and must still be closed. Closing null does nothing.
    std::wstring why = db ? W(sqlite3_errmsg(db)) : L"out of memory";
    sqlite3_close(db);
    return fail(L"Cannot open database " + path + L": " + why);
  }
  // Waits up to two seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db, 2000);
  // A collation belongs to the connection and is not stored in the file. Without this, statements
  // that compare or sort JETTEXT columns would fail, also in databases made earlier.
  sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr, JetCollate);
  // A file that is no database is refused here, not at the first statement.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close.
    std::wstring why = W(sqlite3_errmsg(db));
    sqlite3_close(db);
    return fail(L"Unrecognized database format " + path + L": " + why);
  }
  std::unique_ptr<Database> out(new Database());
  out->m_db = db;
  out->m_path = path;
  return out;
}

std::unique_ptr<Database> CreateDatabase(const std::wstring& path, const std::wstring& locale, std::wstring* error) {
  // Only the beginning of the locale is checked, without case; the rest has no effect on the file.
  if (Upper(locale).rfind(L";LANGID=", 0) != 0) {
    if (error) *error = L"Invalid locale: " + locale;
    return nullptr;
  }
  return OpenDb(path, true, error);
}

std::unique_ptr<Database> OpenDatabase(const std::wstring& path, std::wstring* error) {
  return OpenDb(path, false, error);
}

// Reached with an open handle only when Close was not called, so the work since the opening is
// undone. sqlite3_close_v2 lets a statement that a record set still keeps be finalized later.
Database::~Database() {
  if (m_db) {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
  }
}

// Must run before another call on the connection, which would replace SQLite's last message.
void Database::SetError(const std::wstring& what) {
  m_error = what + (m_db ? L": " + W(sqlite3_errmsg(m_db)) : L"");
}

bool Database::Run(const std::string& sql) {
  if (!m_db) {
    m_error = L"database closed";
    return false;
  }
  if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    SetError(W(sql.c_str()));
    return false;
  }
  return true;
}

bool Database::Execute(const std::wstring& sql) {
  return Run(TranslateJetSql(sql));
}

// Closes even when the commit fails, and then answers false with the reason. Afterwards Handle()
// is null, by which open record sets refuse Update, Delete and the finds; their loaded records
// stay readable. A second call answers true.
bool Database::Close() {
  if (!m_db) return true;
  bool ok = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) SetError(L"COMMIT");
  sqlite3_close_v2(m_db);
  m_db = nullptr;
  return ok;
}

// A source beginning with SELECT is run as written; anything else is taken as a table name. All
// records are read here and the statement is finalized, so moving through the set needs no
// database. The record set keeps a plain pointer to this object, which must still exist when it is
// edited or searched.
std::unique_ptr<Recordset> Database::OpenRecordset(const std::wstring& source) {
  if (!m_db) {
    m_error = L"database closed";
    return nullptr;
  }
  std::wstring src = Trim(source);
  std::unique_ptr<Recordset> rs(new Recordset(this));
  std::wstring up = Upper(src);
  if (up.rfind(L"SELECT", 0) == 0) {
    rs->m_source = U8(src);
    // "SELECT ... FROM T [WHERE|ORDER ...]" (one table) is editable.
    size_t from = up.find(L" FROM ");
    if (from != std::wstring::npos) {
      std::wstring rest = Trim(src.substr(from + 6));
      size_t end = rest.find_first_of(L" ;\t");
      std::wstring table = rest.substr(0, end);
      std::wstring after = end == std::wstring::npos ? L"" : Upper(Trim(rest.substr(end)));
      // Anything else after the table name, such as a join, an alias or GROUP BY, leaves m_table
      // empty and so the set read-only. A comma in the name, as in "FROM A,B", does the same.
      bool single = after.empty() || after.rfind(L"WHERE", 0) == 0 || after.rfind(L"ORDER", 0) == 0;
      if (!table.empty() && table.find(L',') == std::wstring::npos && single) rs->m_table = table;
    }
  } else {
    rs->m_table = src;
    rs->m_source = "SELECT * FROM " + Quote(src);
  }
  std::string sql = rs->m_source;
  if (!rs->m_table.empty()) {
    // The record key rides along as the first column, not as a field.
    size_t sel = Upper(W(sql.c_str())).find(L"SELECT");
    // Update and Delete address a record by this key. "SELECT a FROM T" becomes "SELECT rowid AS
    // __tvx_rowid,  a FROM T".
    sql = "SELECT rowid AS __tvx_rowid, " + sql.substr(sel + 6);
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    // A table without rowid or a view: read-only.
    sqlite3_finalize(st);
    st = nullptr;
    // Must be cleared before the second try: an empty table name is what makes Edit, AddNew and
    // Delete refuse, and what sets skip to 0 below. SELECT DISTINCT also ends here, as the added
    // key breaks its syntax.
    rs->m_table.clear();
    sql = rs->m_source;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      SetError(source);
      sqlite3_finalize(st);
      return nullptr;
    }
  }
  int skip = rs->m_table.empty() ? 0 : 1;
  int n = sqlite3_column_count(st);
  for (int i = skip; i < n; ++i) rs->m_columns.push_back(W(sqlite3_column_name(st, i)));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Recordset::Row row;
    // A read-only set has no keys, so its records are numbered 1, 2, 3... to give Bookmark
    // something to return.
    row.rowid = skip ? sqlite3_column_int64(st, 0) : static_cast<long long>(rs->m_rows.size() + 1);
    for (int i = skip; i < n; ++i) row.values.push_back(ColumnValue(st, i));
    rs->m_rows.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  // A set cut short by an error is not handed out.
  if (rc != SQLITE_DONE) {
    SetError(source);
    return nullptr;
  }
  return rs;
}

// ---- Record sets ----

Recordset::~Recordset() {
  Close();
}

// Frees the kept insert statement and drops a pending edit. The records stay in memory, and the
// destructor may call this again without harm, since m_insert is null by then.
void Recordset::Close() {
  if (m_insert) sqlite3_finalize(m_insert);
  m_insert = nullptr;
  m_editing = kNone;
}

void Recordset::MoveFirst() {
  m_pos = 0;
  m_bof = false;
  m_editing = kNone;
}
void Recordset::MoveNext() {
  // The position may reach m_rows.size(), which is the end of the set, but goes no further.
  if (m_pos < m_rows.size()) ++m_pos;
  m_bof = false;
  m_editing = kNone;
}
void Recordset::MovePrevious() {
  // Before the first record the position stays 0 and only m_bof is set, so Field still reads the
  // first record. From the end of the set, the step back leads to the last record.
  if (m_pos == 0 || m_rows.empty()) {
    m_bof = true;
  } else {
    --m_pos;
  }
  m_editing = kNone;
}
void Recordset::MoveLast() {
  m_pos = m_rows.empty() ? 0 : m_rows.size() - 1;
  m_bof = false;
  m_editing = kNone;
}

std::wstring Recordset::FieldName(int index) const {
  return index >= 0 && index < FieldCount() ? m_columns[index] : L"";
}

int Recordset::ColumnIndex(const std::wstring& name) const {
  // When a SELECT yields two columns of the same name, the first one answers.
  for (size_t i = 0; i < m_columns.size(); ++i)
    if (Same(m_columns[i], name)) return static_cast<int>(i);
  return -1;
}

Value Recordset::Field(const std::wstring& name) const {
  int i = ColumnIndex(name);
  if (i < 0) {
    const_cast<Recordset*>(this)->m_error = L"Item not found in this collection: " + name;
    return Value();
  }
  // While a record is edited or added, its buffer is read, so values given to SetField show before
  // Update.
  if (m_editing != kNone) return m_buffer.values[i];
  if (m_pos >= m_rows.size()) {
    const_cast<Recordset*>(this)->m_error = L"No current record";
    return Value();
  }
  return m_rows[m_pos].values[i];
}

bool Recordset::SetField(const std::wstring& name, const Value& value) {
  int i = ColumnIndex(name);
  if (i < 0) {
    m_error = L"Item not found in this collection: " + name;
    return false;
  }
  if (m_editing == kNone) {
    m_error = L"Update or CancelUpdate without AddNew or Edit";
    return false;
  }
  m_buffer.values[i] = value;
  // Update writes only the marked fields, so setting a field to the value it already had still
  // writes it.
  m_changed[i] = true;
  return true;
}

bool Recordset::Edit() {
  if (m_table.empty()) {
    m_error = L"The record set is not updatable";
    return false;
  }
  if (m_pos >= m_rows.size()) {
    m_error = L"No current record";
    return false;
  }
  // Works on a copy: CancelUpdate or any move drops it and leaves the loaded record as it was.
  m_buffer = m_rows[m_pos];
  m_changed.assign(m_columns.size(), false);
  m_editing = kEdit;
  return true;
}

bool Recordset::AddNew() {
  if (m_table.empty()) {
    m_error = L"The record set is not updatable";
    return false;
  }
  m_buffer = Row();
  m_buffer.values.assign(m_columns.size(), Value());
  m_changed.assign(m_columns.size(), false);
  m_editing = kAdd;
  return true;
}

// Writes the buffer to the database first and changes m_rows only when that succeeded. On a
// failure the edit stays open, so the caller can correct a field and call again, or cancel.
bool Recordset::Update() {
  sqlite3* db = m_db->Handle();
  if (m_editing == kNone || !db) {
    m_error = L"Update or CancelUpdate without AddNew or Edit";
    return false;
  }
  if (m_editing == kAdd) {
    std::vector<int> cols;
    for (size_t i = 0; i < m_columns.size(); ++i)
      if (m_changed[i]) cols.push_back(static_cast<int>(i));
    // A run of additions that set the same fields (the usual loop) reuses one statement.
    std::string sql;
    // Fields not set are left out of the statement rather than written as null, so that the
    // table's defaults and counter apply. With none set, SQL needs the DEFAULT VALUES form.
    if (cols.empty()) {
      sql = "INSERT INTO " + Quote(m_table) + " DEFAULT VALUES";
    } else {
      std::string names, marks;
      for (int i : cols) {
        names += (names.empty() ? "" : ", ") + Quote(m_columns[i]);
        marks += marks.empty() ? "?" : ", ?";
      }
      sql = "INSERT INTO " + Quote(m_table) + " (" + names + ") VALUES (" + marks + ")";
    }
    // sqlite3_sql gives back the text the statement was prepared from, so equal text means the
    // same table and the same fields in the same order.
    if (m_insert && sql != sqlite3_sql(m_insert)) {
      sqlite3_finalize(m_insert);
      m_insert = nullptr;
    }
    if (!m_insert && sqlite3_prepare_v2(db, sql.c_str(), -1, &m_insert, nullptr) != SQLITE_OK) {
      m_error = W(sqlite3_errmsg(db));
      sqlite3_finalize(m_insert);
      m_insert = nullptr;
      return false;
    }
    // A statement has to be reset before it can be bound again; the old bindings are cleared
    // because a reset keeps them.
    sqlite3_reset(m_insert);
    sqlite3_clear_bindings(m_insert);
    for (size_t k = 0; k < cols.size(); ++k) Bind(m_insert, static_cast<int>(k + 1), m_buffer.values[cols[k]]);
    if (sqlite3_step(m_insert) != SQLITE_DONE) {
      m_error = W(sqlite3_errmsg(db));
      sqlite3_reset(m_insert);
      return false;
    }
    sqlite3_reset(m_insert);
    m_buffer.rowid = sqlite3_last_insert_rowid(db);
    // The counter and defaults as stored: a counter column equals the key.
    for (size_t i = 0; i < m_columns.size(); ++i) {
      // Fields the caller set are already in the buffer; only the others are read back from the
      // new row.
      if (m_changed[i]) continue;
      std::string q = "SELECT " + Quote(m_columns[i]) + " FROM " + Quote(m_table) + " WHERE rowid = ?";
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, m_buffer.rowid);
        if (sqlite3_step(st) == SQLITE_ROW) m_buffer.values[i] = ColumnValue(st, 0);
      }
      sqlite3_finalize(st);
    }
    // The position is not moved to the new record; SetBookmark(LastModified()) goes there.
    m_rows.push_back(m_buffer);
    m_lastModified = m_buffer.rowid;
  } else {
    std::string sets;
    std::vector<int> cols;
    for (size_t i = 0; i < m_columns.size(); ++i) {
      if (!m_changed[i]) continue;
      sets += (sets.empty() ? "" : ", ") + Quote(m_columns[i]) + " = ?";
      cols.push_back(static_cast<int>(i));
    }
    // An Edit without any SetField runs no statement and still succeeds.
    if (!cols.empty()) {
      std::string sql = "UPDATE " + Quote(m_table) + " SET " + sets + " WHERE rowid = ?";
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        m_error = W(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return false;
      }
      for (size_t k = 0; k < cols.size(); ++k) Bind(st, static_cast<int>(k + 1), m_buffer.values[cols[k]]);
      // Parameters count from 1 and the key comes after the fields: with two changed fields it is
      // number 3.
      sqlite3_bind_int64(st, static_cast<int>(cols.size() + 1), m_buffer.rowid);
      int rc = sqlite3_step(st);
      sqlite3_finalize(st);
      if (rc != SQLITE_DONE) {
        m_error = W(sqlite3_errmsg(db));
        return false;
      }
    }
    // m_pos is still the record Edit copied, because every method that moves the position also
    // ends the edit.
    m_rows[m_pos] = m_buffer;
    m_lastModified = m_buffer.rowid;
  }
  m_editing = kNone;
  return true;
}

bool Recordset::Delete() {
  sqlite3* db = m_db->Handle();
  if (m_table.empty() || m_pos >= m_rows.size() || !db) {
    m_error = L"No current record";
    return false;
  }
  std::string sql = "DELETE FROM " + Quote(m_table) + " WHERE rowid = ?";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    m_error = W(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return false;
  }
  sqlite3_bind_int64(st, 1, m_rows[m_pos].rowid);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    m_error = W(sqlite3_errmsg(db));
    return false;
  }
  // The next record slides into the same position; after the last one is deleted, the set stands
  // at its end.
  m_rows.erase(m_rows.begin() + static_cast<long>(m_pos));
  m_editing = kNone;
  return true;
}

long long Recordset::Bookmark() const {
  return m_pos < m_rows.size() ? m_rows[m_pos].rowid : 0;
}

bool Recordset::SetBookmark(long long bookmark) {
  // Bookmarks are keys, not positions, so they stay valid when other records are deleted. An
  // unknown one leaves the position and a pending edit alone.
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].rowid == bookmark) {
      m_pos = i;
      m_bof = false;
      m_editing = kNone;
      return true;
    }
  }
  m_error = L"Not a valid bookmark";
  return false;
}

namespace {
// The keys of the records of the set's table that meet the criteria.
bool Matching(sqlite3* db, const std::string& table, const std::wstring& criteria, std::set<long long>* keys,
              std::wstring* error) {
  // SQLite evaluates the criteria over the whole table, on the same connection, so changes not yet
  // committed count. The table name must come already quoted.
  std::string sql = "SELECT rowid FROM " + table + " WHERE " + tvx_wide_to_utf8(criteria);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    *error = L"Criteria: " + criteria + L": " + W(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return false;
  }
  while (sqlite3_step(st) == SQLITE_ROW) keys->insert(sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  return true;
}
}  // namespace

bool Recordset::FindFirst(const std::wstring& criteria) {
  // Set first, so that a failed search also reports no match. The result tells only whether the
  // search could run: true with NoMatch() set means that no record fits.
  m_noMatch = true;
  sqlite3* db = m_db->Handle();
  if (m_table.empty() || !db) {
    m_error = L"FindFirst needs a table's record set";
    return false;
  }
  std::set<long long> keys;
  if (!Matching(db, Quote(m_table), criteria, &keys, &m_error)) return false;
  // Walks the loaded records rather than the keys, so the set's own order decides which is first,
  // and matching rows that are not in the set are passed over.
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (keys.count(m_rows[i].rowid)) {
      m_pos = i;
      m_bof = false;
      m_noMatch = false;
      break;
    }
  }
  m_editing = kNone;
  return true;
}

bool Recordset::FindNext(const std::wstring& criteria) {
  m_noMatch = true;
  sqlite3* db = m_db->Handle();
  if (m_table.empty() || !db) {
    m_error = L"FindNext needs a table's record set";
    return false;
  }
  std::set<long long> keys;
  if (!Matching(db, Quote(m_table), criteria, &keys, &m_error)) return false;
  // Starts after the current record, so repeated calls go through the matches one by one. At the
  // end of the set the loop does not run and NoMatch() stays true.
  for (size_t i = m_pos + 1; i < m_rows.size(); ++i) {
    if (keys.count(m_rows[i].rowid)) {
      m_pos = i;
      m_noMatch = false;
      break;
    }
  }
  m_editing = kNone;
  return true;
}

}  // namespace dao
