// The program as a user starts it: tvxcad on a script, with the bare platform (--no-startup) and
// with the full start-up (the start-up module loading every built module), side by side in one run.
//   BM_StartEmptyScript/0|1    start-up and exit on an empty script (bare, full)
//   BM_Script100000Lines/0|1   100,000 LINE commands from a script, undo on (bare, full)
//   BM_StartRegistry/0|1       the full start-up on an empty script with a registry of its own:
//                              kept from the run before (warm) or made by the run (fresh, as
//                              scripts/batch.sh starts each drawing on one; target 1.5x warm)
// Wall time per run (manual time), the child's peak resident memory ("peak_MB") and its CPU time
// (user + system, "cpu_s"; for the LINE script also per command, "cpu_us_per_LINE", which the
// machine's load changes less than the wall time). The install
// folder is a folder of links to build/bin, as the start-up module copies its GUI variant over
// the install folder's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_program.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
  fs::path tvxcad;
  fs::path work;
  fs::path empty, lines;
  bool ok = false;
};

fs::path g_made;  // the work folder, once made
constexpr int kScriptLines = 100000;

const Setup& Prepare() {
  static Setup s = [] {
    Setup p;
    if (!tvxbench::PrepareTvxcadWork("/tmp/tvx-bench-scripts-XXXXXX", &p.tvxcad, &p.work)) return p;
    g_made = p.work;
    p.empty = p.work / "empty.scr";
    std::ofstream(p.empty).flush();
    p.lines = p.work / "lines.scr";
    std::ofstream out(p.lines);
    for (int i = 0; i < kScriptLines; ++i)
      out << "LINE " << i % 1000 << ',' << i / 1000 << ' ' << i % 1000 + 1 << ',' << i / 1000 + 1 << " \n";
    p.ok = static_cast<bool>(out);
    return p;
  }();
  return s;
}

// One run of tvxcad from the work folder, its output to /dev/null.
tvxbench::ProgramRun RunTvxcad(const Setup& s, bool full, const fs::path& script,
                               const fs::path& registry = {}) {
  std::vector<std::string> args{s.tvxcad.string()};
  if (!full) args.push_back("--no-startup");
  if (!registry.empty()) {
    args.push_back("--registry");
    args.push_back(registry.string());
  }
  args.push_back("--script");
  args.push_back(script.string());
  return tvxbench::RunProgram(
      {args, {"TVX_INSTALL_DIR=" + (s.work / "install").string()}, s.work.string(), {}});
}

// `commands`: the script's command count, for the CPU time per command (0: none).
void Measure(benchmark::State& state, const fs::path& script, int commands) {
  const Setup& s = Prepare();
  if (!s.ok) {
    state.SkipWithError("tvxcad or the work folder is missing");
    return;
  }
  bool full = state.range(0) != 0;
  double peak = 0, cpu = 0;
  int runs = 0;
  for (auto _ : state) {
    tvxbench::ProgramRun r = RunTvxcad(s, full, script);
    if (!r.ok) {
      state.SkipWithError("tvxcad failed");
      return;
    }
    state.SetIterationTime(r.seconds);
    peak = std::max(peak, r.peakMb);
    cpu += r.cpuSeconds;
    ++runs;
  }
  state.counters["peak_MB"] = peak;
  if (runs == 0) return;
  state.counters["cpu_s"] = cpu / runs;
  if (commands > 0) state.counters["cpu_us_per_LINE"] = cpu / runs / commands * 1e6;
  state.SetLabel(full ? "full start-up" : "bare platform");
}

void BM_StartEmptyScript(benchmark::State& state) {
  Measure(state, Prepare().empty, 0);
}
BENCHMARK(BM_StartEmptyScript)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Script100000Lines(benchmark::State& state) {
  Measure(state, Prepare().lines, kScriptLines);
}
BENCHMARK(BM_Script100000Lines)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_StartRegistry(benchmark::State& state) {
  const Setup& s = Prepare();
  if (!s.ok) {
    state.SkipWithError("tvxcad or the work folder is missing");
    return;
  }
  const bool fresh = state.range(0) != 0;
  const fs::path folder = s.work / (fresh ? "fresh-registry" : "warm-registry");
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (!fresh && !RunTvxcad(s, true, s.empty, folder / "registry.db").ok) {
    state.SkipWithError("tvxcad failed");
    return;
  }
  double cpu = 0;
  int runs = 0;
  for (auto _ : state) {
    if (fresh) fs::remove_all(folder, ec);
    tvxbench::ProgramRun r = RunTvxcad(s, true, s.empty, folder / "registry.db");
    if (!r.ok) {
      state.SkipWithError("tvxcad failed");
      return;
    }
    state.SetIterationTime(r.seconds);
    cpu += r.cpuSeconds;
    ++runs;
  }
  if (runs > 0) state.counters["cpu_s"] = cpu / runs;
  state.SetLabel(fresh ? "fresh registry" : "warm registry");
}
BENCHMARK(BM_StartRegistry)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The work folder goes when the program ends.
struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    if (!g_made.empty()) fs::remove_all(g_made, ec);
  }
} g_cleanup;

}  // namespace
