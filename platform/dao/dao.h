// A data-access layer in the shape of the desktop database engine's object API (databases,
// statements, record sets with a current record), over SQLite files. Not in the umbrella header.
//
// The engine's DDL runs as written: COUNTER becomes INTEGER PRIMARY KEY AUTOINCREMENT (ids 1, 2,
// 3...), integer/short/long/byte become INTEGER, TEXT/CHAR/VARCHAR/MEMO become TEXT with the
// collation "JETTEXT", which folds ASCII and full-width Latin letters and digits without case, so
// criteria such as "Val1 = 'a'" match as the engine's do. Exact comparisons are the caller's.
//
// A database keeps one transaction open from its opening to its Close (an event that opens, works
// and closes writes once); a database destroyed without Close rolls back.
// Errors are return values with a message (Error()); no exception leaves this layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/wintypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

// The locale text of a Japanese database (code page 932).
extern TVX_PLATFORM_API const wchar_t dbLangJapanese[];

// A field's value: null, an integer or a text.
class TVX_PLATFORM_API Value {
 public:
  Value() = default;
  Value(long long i) : m_kind(kInt), m_int(i) {}
  Value(int i) : m_kind(kInt), m_int(i) {}
  Value(const std::wstring& s) : m_kind(kText), m_text(s) {}
  Value(const wchar_t* s) : m_kind(kText), m_text(s) {}
  bool IsNull() const { return m_kind == kNull; }
  // An integer as its decimal text; null as "".
  std::wstring Text() const;
  // A text as its leading decimal number (0 when none); null as 0.
  long long Int() const;
  enum Kind { kNull, kInt, kText };
  Kind GetKind() const { return m_kind; }

 private:
  Kind m_kind = kNull;
  long long m_int = 0;
  std::wstring m_text;
};

class Database;

// A record set on a table or a SELECT: its records are read when it opens, in the statement's
// order (a table in its insertion order); edits are written through to the database at Update.
class TVX_PLATFORM_API Recordset {
 public:
  ~Recordset();
  long long RecordCount() const { return static_cast<long long>(m_rows.size()); }
  bool IsEOF() const { return m_pos >= m_rows.size(); }
  bool IsBOF() const { return m_rows.empty() || m_bof; }
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();
  // The first (next) record from the start (after the current one) that meets the criteria, a
  // WHERE condition in the engine's syntax; NoMatch() tells. Without a match the current record
  // stays where it was. False with Error() when the criteria cannot be evaluated.
  bool FindFirst(const std::wstring& criteria);
  bool FindNext(const std::wstring& criteria);
  bool NoMatch() const { return m_noMatch; }
  // Fields of the current record (or of the record being added or edited), by name without case.
  // A name that is no field answers null (Field) or false (SetField) with Error().
  Value Field(const std::wstring& name) const;
  bool SetField(const std::wstring& name, const Value& value);
  int FieldCount() const { return static_cast<int>(m_columns.size()); }
  std::wstring FieldName(int index) const;
  // Edit: the current record is changed by the following SetField calls; AddNew: a new record.
  // Update writes it (an added record joins the end of the set and becomes LastModified).
  bool Edit();
  bool AddNew();
  bool Update();
  void CancelUpdate() { m_editing = kNone; }
  // Deletes the current record; the current position then stands on the next one.
  bool Delete();
  // The key of the last record changed or added; SetBookmark moves there.
  long long LastModified() const { return m_lastModified; }
  long long Bookmark() const;
  bool SetBookmark(long long bookmark);
  void Close();
  const std::wstring& Error() const { return m_error; }

 private:
  friend class Database;
  Recordset(Database* db) : m_db(db) {}
  int ColumnIndex(const std::wstring& name) const;

  Database* m_db;
  std::wstring m_table;   // the table edits go to (empty: read-only)
  std::string m_source;   // the statement the set was read from
  std::vector<std::wstring> m_columns;
  struct Row {
    long long rowid = 0;
    std::vector<Value> values;
  };
  std::vector<Row> m_rows;
  size_t m_pos = 0;
  bool m_bof = false;
  bool m_noMatch = false;
  enum { kNone, kEdit, kAdd } m_editing = kNone;
  Row m_buffer;
  std::vector<bool> m_changed;
  long long m_lastModified = 0;
  sqlite3_stmt* m_insert = nullptr;  // kept for a run of AddNew/Update
  std::wstring m_error;
};

class TVX_PLATFORM_API Database {
 public:
  ~Database();
  // Runs one statement (the engine's DDL is translated, above). False with Error() on failure.
  bool Execute(const std::wstring& sql);
  // A record set on a table name or a SELECT; null with Error() on failure.
  std::unique_ptr<Recordset> OpenRecordset(const std::wstring& source);
  // Commits and closes; the database cannot be used after it.
  bool Close();
  const std::wstring& Error() const { return m_error; }
  const std::wstring& Path() const { return m_path; }
  sqlite3* Handle() const { return m_db; }

 private:
  friend class Recordset;
  friend std::unique_ptr<Database> OpenDb(const std::wstring& path, bool create, std::wstring* error);
  Database() = default;
  bool Run(const std::string& sql);
  void SetError(const std::wstring& what);

  sqlite3* m_db = nullptr;
  std::wstring m_path, m_error;
};

// Creates a new database file (refused when the file exists) with a locale text such as
// dbLangJapanese; null with the reason in *error.
TVX_PLATFORM_API std::unique_ptr<Database> CreateDatabase(const std::wstring& path, const std::wstring& locale,
                                                          std::wstring* error = nullptr);
// Opens an existing database file; null with the reason in *error.
TVX_PLATFORM_API std::unique_ptr<Database> OpenDatabase(const std::wstring& path, std::wstring* error = nullptr);

// The engine's DDL as SQLite runs it (exposed for tests).
TVX_PLATFORM_API std::string TranslateJetSql(const std::wstring& sql);

}  // namespace dao
