// Selection, MOVE and U on a drawing of 100,000 lines: SELECT ALL, MOVE of everything (the previous
// selection), and U taking the move back. Picks beside a mixed drawing (lines, circles, arcs,
// polylines, texts, inserts, dimensions): the first one, which builds the index of extents
// (BM_FirstPick/<entities>, items: entities), and one after a line is drawn, as each command of a
// script picks (BM_PickAfterChange/<entities>; target: the same at every size).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "bench_drawing.h"
#include "db/db.h"
#include "ed/ed.h"

namespace {
constexpr int kLines = 100000;

void Lines() {
  static AcApDocument* doc = [] {
    AcApDocument* d = tvx_doc_new();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, d->database()->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < kLines; ++i) {
      auto* l = new AcDbLine(AcGePoint3d(i % 1000, i / 1000, 0), AcGePoint3d(i % 1000 + 0.5, i / 1000, 0));
      ms->appendAcDbEntity(l);
      l->close();
    }
    ms->close();
    return d;
  }();
  benchmark::DoNotOptimize(doc);
}

void Type(const wchar_t* script) {
  tvx_transcript_clear();
  tvx_events_clear();
  tvx_events_push(script);
  tvx_command_loop(false);
}

void BM_SelectAll100kLines(benchmark::State& state) {
  Lines();
  for (auto _ : state) Type(L"SELECT ALL\n\n");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SelectAll100kLines)->Unit(benchmark::kMillisecond);

// Each iteration moves everything and takes the move back; the move alone is timed.
void BM_MoveAll100kLines(benchmark::State& state) {
  Lines();
  Type(L"SELECT ALL\n\n");
  for (auto _ : state) {
    Type(L"MOVE P\n\n0,0 10,0\n");
    state.PauseTiming();
    Type(L"U\n");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_MoveAll100kLines)->Unit(benchmark::kMillisecond);

void BM_UndoMoveAll100kLines(benchmark::State& state) {
  Lines();
  Type(L"SELECT ALL\n\n");
  for (auto _ : state) {
    state.PauseTiming();
    Type(L"MOVE P\n\n0,0 10,0\n");
    state.ResumeTiming();
    Type(L"U\n");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_UndoMoveAll100kLines)->Unit(benchmark::kMillisecond);

// A mixed drawing of `entities` on the grid above the origin, saved once; each call opens it as a
// document of its own, the current one.
std::map<int, std::filesystem::path> g_saved;

AcApDocument* OpenMixed(int entities) {
  std::filesystem::path& path = g_saved[entities];
  if (path.empty()) {
    using tvxbench::Kind;
    AcDbDatabase* db = tvxbench::MakeDrawing(entities, {Kind::kLine, Kind::kCircle, Kind::kArc, Kind::kPolyline,
                                                        Kind::kText, Kind::kInsert, Kind::kDimension});
    path = std::filesystem::temp_directory_path() /
           ("tvx-bench-picks-" + std::to_string(::getpid()) + "-" + std::to_string(entities) + ".dxf");
    db->saveAs(path.wstring().c_str(), false);
    delete db;
  }
  return tvx_doc_open(path.wstring());
}

// The entity under a pick at a point of the plan (none: a point below the drawing).
void PickAt(double x, double y) {
  ads_point p = {x, y, 0};
  ads_name ss;
  if (acedSSGet(nullptr, p, nullptr, nullptr, ss) == RTNORM) acedSSFree(ss);
}

void BM_FirstPick(benchmark::State& state) {
  const int entities = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* doc = OpenMixed(entities);
    state.ResumeTiming();
    PickAt(500.5, 50.5);
    state.PauseTiming();
    tvx_doc_close(doc);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * entities);
}
BENCHMARK(BM_FirstPick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PickAfterChange(benchmark::State& state) {
  const int entities = static_cast<int>(state.range(0));
  AcApDocument* doc = OpenMixed(entities);
  PickAt(-10, -10);
  int i = 0;
  for (auto _ : state) {
    const double x = (i % 100) * 4.0, y = -20.0 - (i / 100 % 100) * 4.0;
    ++i;
    Type((L"LINE " + std::to_wstring(x) + L"," + std::to_wstring(y) + L" " + std::to_wstring(x + 2) + L"," +
          std::to_wstring(y) + L"\n\n")
             .c_str());
    PickAt(x + 1, y);
  }
  tvx_doc_close(doc);
}
BENCHMARK(BM_PickAfterChange)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The saved drawings go when the program ends.
struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    for (const auto& saved : g_saved) std::filesystem::remove(saved.second, ec);
  }
} g_cleanup;
}  // namespace
