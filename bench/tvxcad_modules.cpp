// The main paths as a user runs them, tvxcad with the full start-up (every built module) beside the
// bare platform, on drawings of two sizes: the ratios tell what the modules add and how each path
// grows with the drawing.
//   BM_OpenSave/<full>/<entities>             open + save of a DXF of lines, circles, arcs, texts
//                                             (targets: full within 1.3x bare; 200,000 within 2.2x
//                                             100,000)
//   BM_ModuleCommands/<commands>/<entities>   dimensions (TVX_DIMLIN, three picks each), balloons
//                                             (TVX_BALLOON) and CT on a text in turn, each its own
//                                             command, drawn beside a drawing of that size (target:
//                                             the cost of a command independent of the size; 10,000
//                                             in under 20 s and 300 MB)
//   BM_CopyAll/<entities>/<copy>              COPY of everything (copy 1) against the open and exit
//                                             alone (copy 0): the undo journal of a command that
//                                             makes many entities (target: the COPY alone at
//                                             200,000 within 2x 100,000)
// Wall time per run (manual time), the child's peak resident memory ("peak_MB") and CPU time
// ("cpu_s"). Build tvxcad and the modules first (a full `ninja -C build`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_drawing.h"
#include "bench_program.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
  fs::path tvxcad, work;
  bool ok = false;
};

fs::path g_made;  // the work folder, once made

const Setup& Prepare() {
  static Setup s = [] {
    Setup p;
    if (!tvxbench::PrepareTvxcadWork("/tmp/tvx-bench-modules-XXXXXX", &p.tvxcad, &p.work)) return p;
    g_made = p.work;
    p.ok = true;
    return p;
  }();
  return s;
}

// A drawing of `entities` lines, circles, arcs and texts on a grid above the origin (0: none).
fs::path Drawing(int entities) {
  static std::map<int, fs::path> made;
  auto found = made.find(entities);
  if (found != made.end()) return found->second;
  if (entities == 0) return made[0] = fs::path();
  using tvxbench::Kind;
  AcDbDatabase* db =
      tvxbench::MakeDrawing(entities, {Kind::kLine, Kind::kCircle, Kind::kArc, Kind::kText});
  fs::path p = Prepare().work / ("drawing" + std::to_string(entities) + ".dxf");
  if (db->saveAs(p.wstring().c_str(), false) != Acad::eOk) p.clear();
  delete db;
  return made[entities] = p;
}

// Module commands below the drawing's grid, a dimension, a balloon and a text's CT in turn.
fs::path ModuleScript(int commands) {
  fs::path p = Prepare().work / ("modules" + std::to_string(commands) + ".scr");
  std::ofstream out(p);
  for (int i = 0; i < commands; ++i) {
    int x = (i % 100) * 40, y = -50 - (i / 100) * 40;
    std::string a = std::to_string(x) + "," + std::to_string(y);
    switch (i % 3) {
      case 0:
        out << "TVX_DIMLIN\n>> target Tolvexｺﾏﾝﾄﾞ\n" << a << "\n" << x + 10 << "," << y << "\n"
            << x + 5 << "," << y + 5 << "\n>> esc\n";
        break;
      case 1:
        out << "TVX_BALLOON\n>> target Tolvexｺﾏﾝﾄﾞ\n>> focus 4105\n" << a << "\n" << x + 20 << "," << y + 10
            << "\n\n>> esc\n";
        break;
      default:
        out << "TEXT " << a << " 2.5 0 T" << i << "\n";
        out << "CT\n>> check 1000 1\n>> select 1020 1\n>> ok\n" << x << ".5," << y << ".5\n\n";
        break;
    }
  }
  return p;
}

fs::path WriteScript(const std::string& name, const std::string& text) {
  fs::path p = Prepare().work / name;
  std::ofstream(p) << text;
  return p;
}

tvxbench::ProgramRun RunTvxcad(bool full, const std::vector<std::string>& rest) {
  const Setup& s = Prepare();
  std::vector<std::string> args{s.tvxcad.string(), "--registry", (s.work / "registry.db").string()};
  if (!full) args.push_back("--no-startup");
  args.insert(args.end(), rest.begin(), rest.end());
  return tvxbench::RunProgram({args,
                               {"TVX_INSTALL_DIR=" + (s.work / "install").string()},
                               s.work.string(),
                               (s.work / "peak").string()});
}

void Measure(benchmark::State& state, bool full, const std::vector<std::string>& rest, int commands = 0) {
  double peak = 0, cpu = 0;
  int runs = 0;
  for (auto _ : state) {
    tvxbench::ProgramRun r = RunTvxcad(full, rest);
    if (!r.ok) {
      state.SkipWithError("tvxcad failed (or /usr/bin/time is missing)");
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
  if (commands > 0) state.counters["cpu_ms_per_command"] = cpu / runs / commands * 1e3;
}

bool Ready(benchmark::State& state) {
  if (Prepare().ok) return true;
  state.SkipWithError("tvxcad or the work folder is missing");
  return false;
}

void BM_OpenSave(benchmark::State& state) {
  if (!Ready(state)) return;
  bool full = state.range(0) != 0;
  fs::path in = Drawing(static_cast<int>(state.range(1)));
  Measure(state, full, {in.string(), "--save", (Prepare().work / "saved.dxf").string()});
  state.SetLabel(full ? "full start-up" : "bare platform");
}
BENCHMARK(BM_OpenSave)
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Args({0, 200000})
    ->Args({1, 200000})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_ModuleCommands(benchmark::State& state) {
  if (!Ready(state)) return;
  int commands = static_cast<int>(state.range(0));
  fs::path in = Drawing(static_cast<int>(state.range(1)));
  std::vector<std::string> rest;
  if (!in.empty()) rest.push_back(in.string());
  rest.insert(rest.end(), {"--script", ModuleScript(commands).string()});
  Measure(state, true, rest, commands);
}
BENCHMARK(BM_ModuleCommands)
    ->Args({1000, 0})
    ->Args({1000, 10000})
    ->Args({1000, 100000})
    ->Args({10000, 100000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_CopyAll(benchmark::State& state) {
  if (!Ready(state)) return;
  fs::path in = Drawing(static_cast<int>(state.range(0)));
  bool copy = state.range(1) != 0;
  fs::path script = copy ? WriteScript("copy.scr", "COPY ALL\n\n0,0 0,2000\n\n") : WriteScript("none.scr", "");
  Measure(state, true, {in.string(), "--script", script.string()});
  state.SetLabel(copy ? "COPY ALL" : "open and exit");
}
BENCHMARK(BM_CopyAll)
    ->Args({25000, 0})
    ->Args({25000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The work folder goes when the program ends.
struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    if (!g_made.empty()) fs::remove_all(g_made, ec);
  }
} g_cleanup;

}  // namespace
