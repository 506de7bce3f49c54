// The library tool's selection window opening on a library whose root folder holds 5,000 to 20,000
// sub-folders, each with one folder below it: the tree's first level with a placeholder under
// every child, the folder display and its symbol list. Linear in the folders.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dao/dao.h"
#include "varnex.h"
#include "varnex_library.h"
#include "varnex_pmrmain.h"
#include "win/win.h"

namespace {

class LibraryFolder {
 public:
  // The registry file and the library share one folder, and the rows are written here, before any
  // timing. If the database does not open, the constructor returns with no rows and the
  // benchmark's count check reports it.
  explicit LibraryFolder(int folders) {
    char tmpl[] = "/tmp/tvxbench-varnex-tree-XXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
    tvx_registry_open((dir_ + "/registry.db").c_str());
    lib_ = tvx_to_windows(dir_) + L"\\Pelmar2.mdb";
    CreateLibraryDb(lib_);
    auto db = dao::OpenDatabase(lib_);
    if (!db) return;
    db->Execute(L"INSERT INTO FolderTable VALUES (1, 0, 'root', NULL)");
    for (int i = 0; i < folders; ++i)
      db->Execute(L"INSERT INTO FolderTable VALUES (" + std::to_wstring(2 + i) + L", 1, 'F" + std::to_wstring(i) +
                  L"', NULL)");
    // Ids run on without gaps: the root is 1, the sub-folders start at 2 and their children at 2 +
    // folders. With 5,000 folders F0 is 2 and F4999 is 5001, while G0 is 5002 with parent 2.
    for (int i = 0; i < folders; ++i)
      db->Execute(L"INSERT INTO FolderTable VALUES (" + std::to_wstring(2 + folders + i) + L", " +
                  std::to_wstring(2 + i) + L", 'G" + std::to_wstring(i) + L"', NULL)");
    db->Close();
  }
  ~LibraryFolder() {
    // The registry is closed before the folder that holds its file is deleted.
    tvx_registry_close();
    std::filesystem::remove_all(dir_);
  }
  std::wstring Windows() const { return tvx_to_windows(dir_) + L"\\"; }
  const std::wstring& Library() const { return lib_; }

 private:
  std::string dir_;
  std::wstring lib_;
};

void BM_VarnexOpenFolderOfManySubFolders(benchmark::State& state) {
  const int folders = static_cast<int>(state.range(0));
  LibraryFolder library(folders);
  for (auto _ : state) {
    // The reset has to come before the assignments, which it would wipe. It gives each pass the
    // same start.
    Varnex() = VarnexState();
    Varnex().PmrMode = 2;
    Varnex().PmrHome = library.Windows();
    Varnex().PmrTemp = library.Windows();
    Varnex().DbPathMain = library.Library();
    // 1 is the id of the root row written by LibraryFolder.
    VarnexSaveSetting(L"TreeLast", L"1");
    tvx_events_clear();
    PmrMain w;
    w.Form().Show();
    auto* tree = static_cast<vb::TreeView*>(w.Form().Find(L"PmrTreeView"));
    // The root, its sub-folders and one node under each make 2 * folders + 1, so 10,001 for 5,000
    // folders.
    if (!tree || tree->Count() != 2 * folders + 1) state.SkipWithError("the tree's first level is not all there");
  }
  state.SetItemsProcessed(state.iterations() * folders);
}
BENCHMARK(BM_VarnexOpenFolderOfManySubFolders)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
