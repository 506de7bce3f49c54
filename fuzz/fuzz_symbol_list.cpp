// libFuzzer target: the system library build on arbitrary bytes as the symbol list file, into a
// fresh library. Nothing may crash or leak; every folder but the root hangs below a folder made
// before it (or 0, a level opened without a folder line), and every symbol belongs to a folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "dao/dao.h"
#include "fuzz_input.h"
#include "varnex.h"
#include "varnex_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::wstring home = [] {
    std::filesystem::create_directories(tvxfuzz::Folder() + "/syst");
    return tvx_to_windows(tvxfuzz::Folder()) + L"\\";
  }();
  tvxfuzz::WriteInput("syst/pmsymlib.lst", data, size);
  std::filesystem::remove(tvxfuzz::Folder() + "/pelmar2.mdb");
  Varnex() = VarnexState();
  Varnex().PmrHome = home;
  BuildSystemDb();
  auto db = dao::OpenDatabase(home + L"pelmar2.mdb");
  if (!db) std::abort();
  auto folders = db->OpenRecordset(L"SELECT * FROM FolderTable ORDER BY ID");
  auto symbols = db->OpenRecordset(L"PDFFileTable");
  if (!folders || !symbols) std::abort();
  long long count = 0;
  for (folders->MoveFirst(); !folders->IsEOF(); folders->MoveNext()) {
    long long id = folders->Field(L"ID").Int(), parent = folders->Field(L"ParentID").Int();
    if (id != ++count || parent < 0 || parent >= id) std::abort();
  }
  for (symbols->MoveFirst(); !symbols->IsEOF(); symbols->MoveNext()) {
    long long folder = symbols->Field(L"FolderID").Int();
    if (folder < 1 || folder > count) std::abort();
  }
  db->Close();
  return 0;
}
