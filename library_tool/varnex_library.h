// The symbol libraries: the system library "Pelmar2.mdb" built from the symbol list
// "syst\pmsymlib.lst" and the user library "PelmarUsr.mdb", both in PmrHome with the tables
// FolderTable (ID, ParentID, FolderName, SLDFileName) and PDFFileTable (ID, FolderID, PDFName,
// PDFFileName, SLDFileName).
#pragma once

#include <memory>
#include <string>

#include "dao/dao.h"

// The library the current folder belongs to: DbPathSecond when UseSecondDb, else DbPathMain.
const std::wstring& LibraryDbInUse();
// A text as it stands inside an SQL text literal: every apostrophe doubled.
std::wstring SqlLiteralText(const std::wstring& s);

// Creates the library file and its two tables; false when a statement fails (the rest not run).
bool CreateLibraryDb(const std::wstring& path);

// The state of one system library build over the two tables' record sets.
class SymbolListBuild {
 public:
  SymbolListBuild(dao::Recordset* folders, dao::Recordset* symbols) : m_folders(folders), m_symbols(symbols) {}
  // One line of the list file, without its line end.
  void ParseListLine(const std::wstring& line);
  void AddListRecord(const std::wstring& name, const std::wstring& slide, const std::wstring& definition);
  int ListDepth() const { return m_depth; }
  int LastFolderNo() const { return m_lastFolder; }

  static const int kMaxDepth = 10;

 private:
  dao::Recordset* m_folders;
  dao::Recordset* m_symbols;
  int m_levelParent[kMaxDepth + 1] = {};
  int m_depth = 0;
  int m_lastFolder = 0;
};

// Makes PmrHome's "pelmar2.mdb" from PmrHome's "syst\pmsymlib.lst"; a missing list: its message
// and a library with the root alone.
void BuildSystemDb();
// Makes PmrHome's "PelmarUsr.mdb" with its root folder "PELMARデータ".
void BuildUserDb();

// True when the file is a library of the desktop database engine ("Standard Jet DB" or "Standard
// ACE DB" from byte 4).
bool IsJetFile(const std::wstring& path);
// Makes the library `target` from the two tables as CSV files (mdb-export's layout: a header of
// column names, texts quoted, an empty field null), every row with its own ID. A file that does not
// hold its table's columns or a row out of its layout shows a message naming the file and line,
// and no library is made; a library at `target` is replaced only by a complete one.
bool ImportLibraryCsv(const std::wstring& folderCsv, const std::wstring& pdfCsv, const std::wstring& target);
// `source` a folder holding "FolderTable.csv" and "PDFFileTable.csv", or a Jet file whose two tables
// mdb-export writes out (none: "mdb-export が見つかりません" and nothing touched). A Jet file imported
// onto itself stays beside the new library as "<name>.jet". One [UI] line tells of an import.
bool ImportLibrary(const std::wstring& source, const std::wstring& target);
// A library file about to be opened: a Jet file is imported in place first; false when that failed.
bool OpenableLibrary(const std::wstring& path);
// Whether the library opens and both its tables read whole with their columns; only read, so a
// damaged file stays as it is.
bool ReadableLibrary(const std::wstring& path);
