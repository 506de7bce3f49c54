// Any bytes as a symbol library file (a damaged, truncated or foreign file where Pelmar2.mdb
// should be) opened as the library tool opens it: the check for the desktop engine's format, the
// open, and the queries of its tree (the root folder, a folder by its id, the folders below one,
// a folder's symbols) with every field read. Nothing may crash, hang or leak; the file stays as it
// was unless it was taken for the desktop engine's format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dao/dao.h"
#include "fuzz_input.h"
#include "varnex_library.h"

namespace {

void ReadAll(dao::Database& db, const std::wstring& query, const wchar_t* const* fields, int budget) {
  auto rs = db.OpenRecordset(query);
  for (; rs && !rs->IsEOF() && budget > 0; rs->MoveNext(), --budget)
    for (const wchar_t* const* f = fields; *f; ++f) {
      dao::Value v = rs->Field(*f);
      v.Text();
      v.Int();
    }
  if (rs) rs->Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring path = tvxfuzz::WriteInput("Pelmar2.mdb", data, size);
  // A file of the desktop engine is imported through mdb-export, which the fuzz machine lacks.
  if (IsJetFile(path)) return 0;
  auto db = dao::OpenDatabase(path);
  if (!db) return 0;
  static const wchar_t* const kFolder[] = {L"ID", L"ParentID", L"FolderName", L"SLDFileName", nullptr};
  static const wchar_t* const kSymbol[] = {L"ID", L"FolderID", L"PDFName", L"PDFFileName", L"SLDFileName", nullptr};
  ReadAll(*db, L"SELECT * FROM FolderTable WHERE ParentID=0", kFolder, 100);
  ReadAll(*db, L"SELECT * FROM FolderTable WHERE ID=1", kFolder, 100);
  ReadAll(*db, L"SELECT ID, ParentID, FolderName FROM FolderTable WHERE ParentID IN (SELECT ID FROM FolderTable WHERE ParentID=1)",
          kFolder, 1000);
  ReadAll(*db, L"SELECT * FROM PDFFileTable WHERE FolderID=1 ORDER BY ID", kSymbol, 1000);
  ReadAll(*db, L"SELECT * FROM FolderTable ORDER BY ID", kFolder, 1000);
  db->Close();
  return 0;
}
