// Saving and reading the same mixed drawing as R2018 and as R12, per entity, so the two layouts can
// be compared: R12 has no lightweight polylines, no handles' owners and no subclass markers, and
// its texts go through the drawing's code page.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_drawing.h"
#include "db/db.h"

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
