// Writing and reading a drawing of 100,000 mixed entities as DXF.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_drawing.h"
#include "bench_program.h"
#include "db/db.h"
#include "db/dxffile.h"

namespace {
// Lines, circles, arcs, polylines with an arc and texts with extended data, in turn.
AcDbDatabase* makeDrawing(int count) {
  using tvxbench::Kind;
  return tvxbench::MakeDrawing(count, {Kind::kLine, Kind::kCircle, Kind::kArc, Kind::kPolyline, Kind::kText});
}
}  // namespace

namespace {
// Heap in use now, in bytes (small blocks and mapped ones).
double heapInUse() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// Takes the text as a file would and keeps the most heap the writer held beyond the drawing.
struct CountingSink : TvxDxfSink {
  double base = 0, most = 0;
  std::size_t bytes = 0;
  bool write(const char*, std::size_t size) override {
    bytes += size;
    most = std::max(most, heapInUse() - base);
    return true;
  }
  bool restart() override {
    bytes = 0;
    return true;
  }
};
}  // namespace

static void BM_DxfWrite100k(benchmark::State& state) {
  AcDbDatabase* db = makeDrawing(100000);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = tvxWriteDxf(db);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  delete db;
}
// The save makes model space's text on worker threads too: CPU time is the whole process's.
BENCHMARK(BM_DxfWrite100k)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

static void BM_DxfRead100k(benchmark::State& state) {
  AcDbDatabase* db = makeDrawing(100000);
  std::string text = tvxWriteDxf(db);
  delete db;
  // The file for comparing with other readers (set TVX_BENCH_DXF to a path to keep it).
  if (const char* keep = std::getenv("TVX_BENCH_DXF")) {
    if (FILE* f = std::fopen(keep, "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  double held = 0;
  for (auto _ : state) {
    double before = heapInUse();
    AcDbDatabase target(false, true);
    std::wstring error;
    if (tvxReadDxf(&target, text, error) != Acad::eOk) state.SkipWithError("read failed");
    held = heapInUse() - before;
  }
  // What the drawing read keeps in memory: its records, not the text's groups.
  state.counters["drawing_MB"] = held / 1e6;
}
BENCHMARK(BM_DxfRead100k)->Unit(benchmark::kMillisecond);

// The same drawing opened from its file: the text is read into the reader's window as the reading
// comes to it (the figure includes the pages read from the page cache).
static void BM_DxfReadFile100k(benchmark::State& state) {
  AcDbDatabase* db = makeDrawing(100000);
  std::string text = tvxWriteDxf(db);
  delete db;
  std::string path = std::filesystem::temp_directory_path() / ("tvx_bench_read_" + std::to_string(::getpid()) + ".dxf");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::wstring wpath(path.begin(), path.end());
  for (auto _ : state) {
    AcDbDatabase target(false, true);
    if (target.readDwgFile(wpath.c_str()) != Acad::eOk) state.SkipWithError("read failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_DxfReadFile100k)->Unit(benchmark::kMillisecond);

// The save's text handed on piece by piece as a file takes it: the writer's own memory stays
// small however large the drawing (save_extra_MB, the most heap it held beyond the drawing).
static void BM_DxfWriteStreamed100k(benchmark::State& state) {
  AcDbDatabase* db = makeDrawing(100000);
  CountingSink sink;
  for (auto _ : state) {
    sink.base = heapInUse();
    sink.most = 0;
    if (!tvxWriteDxfTo(db, AcDb::kDHL_CURRENT, sink)) state.SkipWithError("write failed");
  }
  state.counters["bytes"] = static_cast<double>(sink.bytes);
  state.counters["save_extra_MB"] = sink.most / 1e6;
  delete db;
}
BENCHMARK(BM_DxfWriteStreamed100k)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

namespace {
std::string benchFile() {
  static const std::string path = [] {
    AcDbDatabase* db = makeDrawing(100000);
    std::string p = "/tmp/tvx_bench_100k_" + std::to_string(::getpid()) + ".dxf";
    db->saveAs(std::wstring(p.begin(), p.end()).c_str(), false);
    delete db;
    return p;
  }();
  return path;
}
}  // namespace

// Opening the file and saving it again, as a user does.
static void BM_DxfOpenSave100k(benchmark::State& state) {
  std::string in = benchFile();
  std::wstring win(in.begin(), in.end()), wout = win + L".out.dxf";
  for (auto _ : state) {
    auto* db = new AcDbDatabase(false, true);
    if (db->readDwgFile(win.c_str()) != Acad::eOk || db->saveAs(wout.c_str(), false) != Acad::eOk)
      state.SkipWithError("open or save failed");
    // Freeing the drawing is left out, as it is for the other library (its timer stops at saveas).
    state.PauseTiming();
    delete db;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DxfOpenSave100k)->Unit(benchmark::kMillisecond);

// The same file through ezdxf's readfile and saveas, for comparison in the same run (the
// interpreter's start is measured apart and taken off).
static void BM_EzdxfOpenSave100k(benchmark::State& state) {
  std::string in = benchFile();
  const char* py = "/usr/bin/python3";
  std::string script = "import sys, time, ezdxf\n"
                       "t = time.perf_counter()\n"
                       "ezdxf.readfile(sys.argv[1]).saveas(sys.argv[1] + '.ezdxf.dxf')\n"
                       "open(sys.argv[1] + '.time', 'w').write(str(time.perf_counter() - t))\n";
  std::string scriptPath = in + ".py";
  if (FILE* f = std::fopen(scriptPath.c_str(), "w")) {
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  for (auto _ : state) {
    std::string cmd = std::string(py) + " " + scriptPath + " " + in;
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("python3 with ezdxf is not installed");
      break;
    }
    double seconds = 0;
    if (FILE* f = std::fopen((in + ".time").c_str(), "r")) {
      if (std::fscanf(f, "%lf", &seconds) != 1) seconds = 0;
      std::fclose(f);
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_EzdxfOpenSave100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole programs on the same file, as scripts/perf.sh runs them: tvxcad's open and save
// (--no-startup DRAWING --save OUT) and the compiled DXF library's read and write (the benchmarks'
// peer, bench/peers), wall time and the child's peak resident memory (peak_MB; the target: tvxcad's
// at most the library's).
namespace {
void measureProgram(benchmark::State& state, bool peer, const std::string& in) {
  namespace fs = std::filesystem;
  fs::path bench = fs::read_symlink("/proc/self/exe").parent_path();
  fs::path program = peer ? bench / "peer_dime_dxf" : bench.parent_path() / "bin" / "tvxcad";
  std::error_code ec;
  if (!fs::exists(program, ec)) {
    state.SkipWithError((program.string() + " is not built").c_str());
    return;
  }
  std::vector<std::string> args = peer ? std::vector<std::string>{program.string(), in, in + ".peer.dxf"}
                                       : std::vector<std::string>{program.string(), "--no-startup", in, "--save",
                                                                  in + ".program.dxf"};
  double peak = 0;
  for (auto _ : state) {
    tvxbench::ProgramRun r = tvxbench::RunProgram({args, {}, {}, in + ".peak"});
    if (!r.ok) {
      state.SkipWithError("the program failed (or /usr/bin/time is missing)");
      return;
    }
    state.SetIterationTime(r.seconds);
    peak = std::max(peak, r.peakMb);
  }
  state.counters["peak_MB"] = peak;
  state.SetLabel(peer ? "compiled DXF library, read + write" : "tvxcad --no-startup DRAWING --save OUT");
  for (const char* made : {".peer.dxf", ".program.dxf", ".program.bak", ".peak"}) fs::remove(in + made, ec);
}
}  // namespace
static void BM_ProgramOpenSave100k(benchmark::State& state) {
  measureProgram(state, state.range(0) != 0, benchFile());
}
BENCHMARK(BM_ProgramOpenSave100k)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

namespace {
// The drawing as scripts/perf.sh has ezdxf make it: 100,000 lines, circles, arcs and texts on ten
// layers, with every group ezdxf writes (handles, subclass markers, owners). Empty without ezdxf.
std::string ezdxfFile() {
  static const std::string path = [] {
    std::string p = "/tmp/tvx_bench_ezdxf_100k_" + std::to_string(::getpid()) + ".dxf";
    std::string script = p + ".py";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
      std::fputs(
          "import random, sys, ezdxf\n"
          "random.seed(1)\n"
          "doc = ezdxf.new('R2018')\n"
          "msp = doc.modelspace()\n"
          "for i in range(10):\n"
          "    doc.layers.add('L%d' % i)\n"
          "for i in range(100000):\n"
          "    a = {'layer': 'L%d' % (i % 10)}\n"
          "    x, y = random.uniform(0, 1000), random.uniform(0, 1000)\n"
          "    k = i % 4\n"
          "    if k == 0:\n"
          "        msp.add_line((x, y), (x + 5, y + 3), dxfattribs=a)\n"
          "    elif k == 1:\n"
          "        msp.add_circle((x, y), 2, dxfattribs=a)\n"
          "    elif k == 2:\n"
          "        msp.add_arc((x, y), 3, 10, 80, dxfattribs=a)\n"
          "    else:\n"
          "        a.update(insert=(x, y), height=1)\n"
          "        msp.add_text('T%d' % i, dxfattribs=a)\n"
          "doc.saveas(sys.argv[1])\n",
          f);
      std::fclose(f);
    }
    bool made = std::system(("/usr/bin/python3 " + script + " " + p + " >/dev/null 2>&1").c_str()) == 0;
    std::remove(script.c_str());
    return made ? p : std::string();
  }();
  // Removed when the program ends.
  static const struct Remove {
    ~Remove() {
      if (!path.empty()) std::remove(path.c_str());
    }
  } remove;
  return path;
}
}  // namespace
// The same two programs on the drawing ezdxf made (target: tvxcad's peak at most the library's).
static void BM_ProgramOpenSaveEzdxfMade100k(benchmark::State& state) {
  std::string in = ezdxfFile();
  if (in.empty()) {
    state.SkipWithError("python3 with ezdxf is not installed");
    return;
  }
  measureProgram(state, state.range(0) != 0, in);
}
BENCHMARK(BM_ProgramOpenSaveEzdxfMade100k)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
