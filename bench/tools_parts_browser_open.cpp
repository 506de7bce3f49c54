// Opening the parts browser on a library of 2,000 folders (40 of 50 sub-folders) and 10,000
// drawings in the folder first shown: the base folder's whole tree read, then the first list
// filled. Target: under 1 s for both.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host.h"
#include "tp_module.h"

namespace {

constexpr UINT kTree = 1, kList = 2;

// The static makes the tree once per process, at the first call, and the three benchmarks share
// it. They call this before their loops, so making the files is not timed. The fixed folder name
// is why an earlier run's files are removed first.
std::string Library() {
  static const std::string root = [] {
    std::string dir = std::filesystem::temp_directory_path().string() + "/tvx-bench-parts";
    std::filesystem::remove_all(dir);
    for (int a = 0; a < 40; ++a)
      for (int b = 0; b < 50; ++b)
        std::filesystem::create_directories(dir + "/G" + std::to_string(a) + "/S" + std::to_string(b));
    for (int i = 0; i < 10000; ++i) std::ofstream(dir + "/P" + std::to_string(i) + ".dwg") << "x";
    return dir;
  }();
  return root;
}

class Host : public CDialog, public CSldLstOwner {
 public:
  Host() {
    TvxDlgTemplate t;
    t.cx = 400;
    // LBS_SORT on an owner-drawn list needs LBS_HASSTRINGS, otherwise the list box would ask its
    // owner to compare the items.
    t.cy = 300;
    t.items = {{kTree, L"SysTreeView32", L"", TVS_HASBUTTONS | TVS_HASLINES, 0, 0, 120, 300},
               {kList, L"ListBox", L"", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | LBS_SORT, 120, 0,
                280, 300}};
    SetTemplate(t);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The control windows exist only once the dialog is created, so they are attached here and not
    // in the constructor. Create runs this, and the benchmarks can then use both members at once.
    m_tree.SubclassDlgItem(kTree, this);
    m_list.SubclassDlgItem(kList, this);
    m_list.SetOwnerDialog(this);
    return TRUE;
  }
  CDirTreeCtrl m_tree;
  CSldLst m_list;
};

void BM_OpenOnALargeLibrary(benchmark::State& state) {
  CString folder = tvx_to_windows(Library()).c_str();
  folder += L"\\";
  Host host;
  host.Create(0u);
  for (auto _ : state) {
    // The tree and its two arrays are emptied together, since every pass adds the base folder
    // again and entries would otherwise pile up. The folder and its root item go in as a pair, at
    // the same index of m_folders and m_roots.
    host.m_tree.DeleteAllItems();
    host.m_tree.m_folders.RemoveAll();
    host.m_tree.m_roots.RemoveAll();
    host.m_tree.m_folders.Add(folder);
    host.m_tree.m_roots.Add(host.m_tree.AddBaseFolder(folder));
    host.m_list.FillFromFolder(folder);
    benchmark::DoNotOptimize(host.m_list.GetCount());
  }
  state.counters["items"] = host.m_list.GetCount();
  host.DestroyWindow();
}
BENCHMARK(BM_OpenOnALargeLibrary)->Unit(benchmark::kMillisecond);

// The two halves on their own, to see which one a slow opening comes from.
void BM_TreeOnly(benchmark::State& state) {
  CString folder = tvx_to_windows(Library()).c_str();
  folder += L"\\";
  Host host;
  host.Create(0u);
  for (auto _ : state) {
    host.m_tree.DeleteAllItems();
    benchmark::DoNotOptimize(host.m_tree.AddBaseFolder(folder));
  }
  host.DestroyWindow();
}
BENCHMARK(BM_TreeOnly)->Unit(benchmark::kMillisecond);

void BM_ListOnly(benchmark::State& state) {
  CString folder = tvx_to_windows(Library()).c_str();
  folder += L"\\";
  Host host;
  host.Create(0u);
  // Nothing here empties the list between passes, so every pass after the first runs on a list
  // that was filled before.
  for (auto _ : state) host.m_list.FillFromFolder(folder);
  host.DestroyWindow();
}
BENCHMARK(BM_ListOnly)->Unit(benchmark::kMillisecond);

}  // namespace
