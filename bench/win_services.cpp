// Costs of the OS stand-in's hot paths: registry reads and durable writes, path resolution without
// regard to case, CP932 conversion.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "win/win.h"

namespace {

std::string Scratch() {
  static std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "tvxbench-XXXXXX").string();
    return std::string(mkdtemp(t.data()));
  }();
  return dir;
}

HKEY OpenBenchKey() {
  static bool opened = [] {
    return tvx_registry_open((Scratch() + "/registry.db").c_str()) == ERROR_SUCCESS;
  }();
  (void)opened;
  HKEY k = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd\\cfg", 0, nullptr,
                  0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
  return k;
}

void BM_RegistrySetDword(benchmark::State& state) {
  HKEY k = OpenBenchKey();
  DWORD v = 0;
  for (auto _ : state) {
    ++v;
    RegSetValueExW(k, L"FreezeOsMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  }
  RegCloseKey(k);
}
BENCHMARK(BM_RegistrySetDword);

void BM_RegistryQueryString(benchmark::State& state) {
  HKEY k = OpenBenchKey();
  const wchar_t text[] = L"C:\\Tolvex\\Symbols";
  RegSetValueExW(k, L"DefDir01", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  wchar_t buf[260];
  for (auto _ : state) {
    DWORD size = sizeof buf;
    benchmark::DoNotOptimize(
        RegQueryValueExW(k, L"defdir01", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size));
  }
  RegCloseKey(k);
}
BENCHMARK(BM_RegistryQueryString);

void BM_RegistryOpenDeepKey(benchmark::State& state) {
  HKEY k = OpenBenchKey();
  RegCloseKey(k);
  for (auto _ : state) {
    HKEY h = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\velmor systems inc.\\tolvex\\2019\\tvxstd\\CFG", 0, KEY_READ,
                  &h);
    RegCloseKey(h);
  }
}
BENCHMARK(BM_RegistryOpenDeepKey);

void BM_PathResolveWrongCase(benchmark::State& state) {
  std::filesystem::create_directories(Scratch() + "/Tolvex/CFG");
  for (int i = 0; i < 200; ++i) std::ofstream(Scratch() + "/Tolvex/CFG/file" + std::to_string(i) + ".dat");
  std::ofstream(Scratch() + "/Tolvex/CFG/TX_SCALE.DAT");
  TvxDrive d;
  d.root = Scratch();
  tvx_set_drive(L'T', d);
  for (auto _ : state) benchmark::DoNotOptimize(tvx_to_posix(L"t:\\tolvex\\cfg\\tx_scale.dat"));
}
BENCHMARK(BM_PathResolveWrongCase);

void BM_Cp932ToWide(benchmark::State& state) {
  std::string line;
  for (int i = 0; i < 20; ++i) line += "\x90\x7D\x96\xCA TX_SCALE 1:100 ";
  for (auto _ : state) benchmark::DoNotOptimize(tvx_ansi_to_wide(line.c_str()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_Cp932ToWide);

}  // namespace
