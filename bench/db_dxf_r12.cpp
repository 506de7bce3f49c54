// Saving and reading the same mixed drawing as R2018 and as R12, per entity, so the two layouts can
// be compared: R12 has no lightweight polylines, no handles' owners and no subclass markers, and
// its texts go through the drawing's code page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_drawing.h"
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
