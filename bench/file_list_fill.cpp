// The open and save dialog's file list filled for a folder of 2,000 drawings, each with remarks
// in its summary stream: without a remarks search (the texts are read only when shown) and with
// one (every drawing's stream is read during the fill).
#include <benchmark/benchmark.h>

#include <string>

#include "db/db.h"
#include "ed/ed.h"
#include "file_dialog.h"
#include "file_remarks.h"

namespace {

constexpr int kDrawings = 2000;

std::wstring MakeFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"bench_file_list";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (int i = 0; i < kDrawings; ++i) {
    wchar_t name[32];
    swprintf(name, 32, L"d%04d.dwg", i);
    std::wstring path = folder + L"\\" + name;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, "AC1032", 6, &written, nullptr);
    CloseHandle(file);
    Tvx_WriteSummaryStream(folder.c_str(), name, L"A3横 1/1", i % 2 ? L"部品図 ABC" : L"組立図");
  }
  return folder;
}

void Fill(benchmark::State& state, const wchar_t* search, int expected) {
  tvx_app_start();
  tvx_doc_new();
  const std::wstring folder = MakeFolder();
  CNewFileDialog dialog(kTvxDlgOpen, nullptr, nullptr);
  dialog.Create(CNewFileDialog::IDD, nullptr);
  auto* tree = static_cast<CShellTreeCtrl*>(dialog.GetDlgItem(111));
  tree->SelectPath(folder.c_str());
  TvxTreeNode* node = tree->GetSelectedNode();
  auto* list = static_cast<CShellListCtr*>(dialog.GetListWindow());
  int rows = 0;
  for (auto _ : state) {
    list->Fill(node->folder, node->absolute, L"*.dwg", search, L"");
    rows = list->GetItemCount();
  }
  if (rows != expected) state.SkipWithError(("rows: " + std::to_string(rows)).c_str());
  state.SetItemsProcessed(state.iterations() * kDrawings);
  dialog.DestroyWindow();
  tvx_app_quit();
}

void BM_FileListOf2000Drawings(benchmark::State& state) {
  Fill(state, L"", kDrawings);
}
void BM_FileListOf2000DrawingsWithARemarksSearch(benchmark::State& state) {
  Fill(state, L"*ABC*", kDrawings / 2);
}
BENCHMARK(BM_FileListOf2000Drawings)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FileListOf2000DrawingsWithARemarksSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
