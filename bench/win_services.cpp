// Costs of the OS stand-in's hot paths: registry reads and durable writes, path resolution without
// regard to case, CP932 conversion.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "win/registry_tree.h"
#include "win/win.h"

namespace {

// mkdtemp writes the final name into the string's own buffer, hence data() on a string that is not
// const. The folder is made once and shared by the registry and the path benchmark.
std::string Scratch() {
  static std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "tvxbench-XXXXXX").string();
    return std::string(mkdtemp(t.data()));
  }();
  return dir;
}

// The static opens the registry file at the first call only; later calls just open the key, which
// RegCreateKeyExW creates if it is not there yet. The caller closes the handle.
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
    // The value changes on each pass, so no write repeats the data already stored.
    ++v;
    RegSetValueExW(k, L"FreezeOsMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  }
  RegCloseKey(k);
}
BENCHMARK(BM_RegistrySetDword);

void BM_RegistryQueryString(benchmark::State& state) {
  HKEY k = OpenBenchKey();
  const wchar_t text[] = L"C:\\Tolvex\\Symbols";
  // The size is in bytes and takes in the closing null, as REG_SZ data should.
  RegSetValueExW(k, L"DefDir01", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  wchar_t buf[260];
  for (auto _ : state) {
    // The query overwrites size with the length it found, so the full capacity is set again for
    // each call. The name is asked for in lower case although it was stored as DefDir01, which
    // brings the case-blind lookup into the measurement.
    DWORD size = sizeof buf;
    benchmark::DoNotOptimize(
        RegQueryValueExW(k, L"defdir01", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size));
  }
  RegCloseKey(k);
}
BENCHMARK(BM_RegistryQueryString);

void BM_RegistryOpenDeepKey(benchmark::State& state) {
  // Opening and closing the key first makes sure that it exists; the loop then looks it up with
  // other capitals at several levels.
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

// Every sub-key of a key with 5,000 to 20,000 of them (a settings import of many keys), by index
// as the callers enumerate: linear in their number.
void BM_RegistryEnumerateSubKeys(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  HKEY parent = OpenBenchKey();
  HKEY k = nullptr;
  RegCreateKeyExW(parent, (L"Many" + std::to_wstring(count)).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                  nullptr);
  RegCloseKey(parent);
  // One transaction round all the creations saves a durable write for each key. This is
  // preparation and is not timed.
  tvx_registry_begin();
  for (int i = 0; i < count; ++i) {
    HKEY sub = nullptr;
    RegCreateKeyW(k, (L"Key" + std::to_wstring(i)).c_str(), &sub);
    RegCloseKey(sub);
  }
  tvx_registry_commit();
  for (auto _ : state) {
    wchar_t name[256];
    int seen = 0;
    // cch goes in as the buffer's capacity and comes back as the name's length without the null.
    // Left at 4 after Key0, it would be too small for Key1, which needs 5, and the count would
    // stop early.
    for (DWORD cch = 256; RegEnumKeyExW(k, static_cast<DWORD>(seen), name, &cch, nullptr, nullptr, nullptr,
                                        nullptr) == ERROR_SUCCESS;
         cch = 256)
      ++seen;
    if (seen != count) state.SkipWithError("sub-keys missing");
  }
  // With a null sub-key name the call deletes what is below k but not k itself, so the next run
  // with this count starts from an empty key.
  RegDeleteTreeW(k, nullptr);
  RegCloseKey(k);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RegistryEnumerateSubKeys)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PathResolveWrongCase(benchmark::State& state) {
  std::filesystem::create_directories(Scratch() + "/Tolvex/CFG");
  // The other 200 files give a search by name something to go through. Both folders and the file
  // differ in case from the path asked for.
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
  // The rate counts the bytes read and not the wide text produced: 20 repeats of 20 bytes make 400
  // a pass.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_Cp932ToWide);

}  // namespace
