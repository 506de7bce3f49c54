// Saving and reading the same mixed drawing as R2018 and as R12, per entity, so the two layouts can
// be compared: R12 has no lightweight polylines, no handles' owners and no subclass markers, and
// its texts go through the drawing's code page.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_drawing.h"
#include "bench_program.h"
#include "db/db.h"
#include "db/dxffile.h"

namespace {
constexpr int kEntities = 100000;

// What a drawing holds: lines, circles, arcs, polylines with arcs, texts with extended data,
// inserts of a small block turned and scaled, and dimensions with their blocks.
AcDbDatabase* makeDrawing(int count) {
  using tvxbench::Kind;
  return tvxbench::MakeDrawing(count, {Kind::kLine, Kind::kLine, Kind::kLine, Kind::kCircle, Kind::kArc,
                                       Kind::kPolyline4, Kind::kPolyline4, Kind::kText, Kind::kInsert,
                                       Kind::kDimension});
}

AcDbDatabase* drawing() {
  static AcDbDatabase* db = makeDrawing(kEntities);
  return db;
}

// Seconds per entity, printed beside the time of the whole drawing.
void perEntity(benchmark::State& state) {
  state.counters["per_entity"] =
      benchmark::Counter(kEntities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

static void BM_DxfSave(benchmark::State& state, AcDb::AcDbDwgVersion version) {
  AcDbDatabase* db = drawing();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = tvxWriteDxf(db, version);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  perEntity(state);
  state.counters["bytes"] = static_cast<double>(bytes);
}
// An R2018 save makes model space's text on worker threads as well: per_entity counts the CPU time
// of every thread (the wall time is the Time column).
BENCHMARK_CAPTURE(BM_DxfSave, R2018, AcDb::kDHL_AC1032)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DxfSave, R12, AcDb::kDHL_AC1009)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The save as a file takes it: streamed to a sink a piece at a time, made by the workers. The
// largest piece the sink is handed is what the text holds at once (R12 once made its whole text
// first).
static void BM_DxfSaveStreamed(benchmark::State& state, AcDb::AcDbDwgVersion version) {
  struct Sink : TvxDxfSink {
    std::size_t bytes = 0, largest = 0;
    bool write(const char*, std::size_t n) override {
      bytes += n;
      largest = std::max(largest, n);
      return true;
    }
    bool restart() override { return bytes = 0, true; }
  };
  AcDbDatabase* db = drawing();
  Sink sink;
  for (auto _ : state) {
    sink = Sink();
    if (!tvxWriteDxfTo(db, version, sink)) state.SkipWithError("save failed");
  }
  perEntity(state);
  state.counters["bytes"] = static_cast<double>(sink.bytes);
  state.counters["largest_piece"] = static_cast<double>(sink.largest);
}
BENCHMARK_CAPTURE(BM_DxfSaveStreamed, R2018, AcDb::kDHL_AC1032)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DxfSaveStreamed, R12, AcDb::kDHL_AC1009)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

static void BM_DxfRead(benchmark::State& state, AcDb::AcDbDwgVersion version) {
  std::string text = tvxWriteDxf(drawing(), version);
  for (auto _ : state) {
    auto* target = new AcDbDatabase(false, true);
    std::wstring error;
    if (tvxReadDxf(target, text, error) != Acad::eOk) state.SkipWithError("read failed");
    // Freeing the drawing read is not part of reading it.
    state.PauseTiming();
    delete target;
    state.ResumeTiming();
  }
  perEntity(state);
}
BENCHMARK_CAPTURE(BM_DxfRead, R2018, AcDb::kDHL_AC1032)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DxfRead, R12, AcDb::kDHL_AC1009)->Unit(benchmark::kMillisecond);

// The whole program on the drawing saved as R2018 and as R12: `tvxcad --no-startup FILE --script
// S`, S empty (/0: the open) or SAVEAS in the file's own version (/1: open + save). The two take
// turns in every iteration, so that the machine's speed, which drifts on a shared machine, weighs
// on both alike; the medians of each (R2018_s, R12_s), their ratio (R12_ratio; target 1.1 or
// less) and each one's peak resident memory (R2018_peak_MB, R12_peak_MB; target: the same).
namespace {
struct ProgramFiles {
  std::string r2018, r12, empty, saveas2018, saveas12, out2018, out12;
  bool ok = false;
};
const ProgramFiles& programFiles() {
  static const ProgramFiles files = [] {
    ProgramFiles f;
    std::string base = "/tmp/tvx_bench_r12_" + std::to_string(::getpid());
    f.r2018 = base + "_2018.dxf";
    f.r12 = base + "_12.dxf";
    f.empty = base + "_empty.scr";
    f.saveas2018 = base + "_saveas2018.scr";
    f.saveas12 = base + "_saveas12.scr";
    f.out2018 = base + "_out2018";
    f.out12 = base + "_out12";
    auto put = [](const std::string& path, const std::string& text) {
      std::FILE* out = std::fopen(path.c_str(), "wb");
      bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
      if (out) ok = std::fclose(out) == 0 && ok;
      return ok;
    };
    f.ok = put(f.r2018, tvxWriteDxf(drawing(), AcDb::kDHL_AC1032)) &&
           put(f.r12, tvxWriteDxf(drawing(), AcDb::kDHL_AC1009)) && put(f.empty, "") &&
           put(f.saveas2018, "SAVEAS DXF V 2018 16 " + f.out2018 + "\n") &&
           put(f.saveas12, "SAVEAS DXF V R12 16 " + f.out12 + "\n");
    return f;
  }();
  static const struct Remove {
    ~Remove() {
      const ProgramFiles& f = files;
      for (const std::string& p : {f.r2018, f.r12, f.empty, f.saveas2018, f.saveas12, f.out2018 + ".dxf",
                                   f.out12 + ".dxf", f.r2018 + ".peak"})
        std::remove(p.c_str());
    }
  } remove;
  return files;
}
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace
static void BM_ProgramR12AgainstR2018(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path tvxcad = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "tvxcad";
  std::error_code ec;
  if (!fs::exists(tvxcad, ec)) return state.SkipWithError((tvxcad.string() + " is not built").c_str());
  const ProgramFiles& f = programFiles();
  if (!f.ok) return state.SkipWithError("the drawings could not be written");
  bool save = state.range(0) != 0;
  std::vector<double> s2018, s12;
  double peak2018 = 0, peak12 = 0;
  for (auto _ : state) {
    double both = 0;
    for (bool r12 : {false, true}) {
      // SAVEAS asks before it overwrites: each run starts without the file it writes.
      std::remove(((r12 ? f.out12 : f.out2018) + ".dxf").c_str());
      std::string script = !save ? f.empty : r12 ? f.saveas12 : f.saveas2018;
      tvxbench::ProgramRun r =
          tvxbench::RunProgram({{tvxcad.string(), "--no-startup", r12 ? f.r12 : f.r2018, "--script", script},
                                {},
                                {},
                                f.r2018 + ".peak"});
      if (!r.ok) return state.SkipWithError("tvxcad failed (or /usr/bin/time is missing)");
      (r12 ? s12 : s2018).push_back(r.seconds);
      double& peak = r12 ? peak12 : peak2018;
      peak = std::max(peak, r.peakMb);
      both += r.seconds;
    }
    state.SetIterationTime(both);
  }
  state.counters["R2018_s"] = median(s2018);
  state.counters["R12_s"] = median(s12);
  state.counters["R12_ratio"] = median(s2018) > 0 ? median(s12) / median(s2018) : 0;
  state.counters["R2018_peak_MB"] = peak2018;
  state.counters["R12_peak_MB"] = peak12;
  state.SetLabel(save ? "open + SAVEAS in its own version" : "open");
}
BENCHMARK(BM_ProgramR12AgainstR2018)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
