// The settings model's load, which runs at every opening of the settings sheet: every key of the
// sheet through the settings hub and the catalogue of 16 ".LIN" files of 100 KB on the support
// path (their first 8 KB each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cfg_settings.h"
#include "db/db.h"
#include "ed/ed.h"

namespace {

// A line-type file of about 100 KB: a header line and a pattern line per line type.
void WriteLinFile(const std::string& path, int index) {
  std::ofstream out(path, std::ios::binary);
  out << ";; line types " << index << "\n";
  for (int i = 0; out.tellp() < 100 * 1024; ++i)
    out << "*L" << index << "_" << i << ",(破線 " << i << ") __ __ __\nA,6.35,-3.175\n";
}

class LinFolder {
 public:
  LinFolder() {
    char tmpl[] = "/tmp/tvxbench-lin-XXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
    for (int i = 0; i < 16; ++i) WriteLinFile(dir_ + "/F" + std::to_string(i) + ".LIN", i);
  }
  ~LinFolder() { std::filesystem::remove_all(dir_); }
  std::wstring Windows() const { return tvx_to_windows(dir_); }

 private:
  std::string dir_;
};

void BM_CfgSettingsLoad16LinFiles(benchmark::State& state) {
  char tmpl[] = "/tmp/tvxbench-reg-XXXXXX";
  const std::string regDir = mkdtemp(tmpl) ? tmpl : "/tmp";
  tvx_registry_open((regDir + "/registry.db").c_str());
  tvx_app_start();
  tvx_doc_new();
  if (acedArxLoad(L"TvxDll.arx") != RTNORM) {
    state.SkipWithError("the settings hub did not load");
    return;
  }
  LinFolder lin;
  acedSetEnv(L"ACAD", lin.Windows().c_str());
  CCfgSettings model;
  for (auto _ : state) {
    model.Load();
    benchmark::DoNotOptimize(model.m_nLinFileCount);
  }
  state.counters["lin_files"] = model.m_nLinFileCount;
  state.counters["user_lines"] = static_cast<double>(model.m_arrUserLineTypes.GetSize());
  tvx_app_quit();
  tvx_registry_close();
  std::filesystem::remove_all(regDir);
}
BENCHMARK(BM_CfgSettingsLoad16LinFiles)->Unit(benchmark::kMillisecond);

}  // namespace
