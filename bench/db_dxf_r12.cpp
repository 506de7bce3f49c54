// Saving and reading the same mixed drawing as R2018 and as R12, per entity, so the two layouts can
// be compared: R12 has no lightweight polylines, no handles' owners and no subclass markers, and
// its texts go through the drawing's code page.
#include <benchmark/benchmark.h>

#include <string>

#include "db/db.h"

namespace {
constexpr int kEntities = 100000;

// What a drawing holds: lines, circles, arcs, polylines with arcs, texts with extended data,
// inserts of a small block turned and scaled, and dimensions with their blocks.
AcDbDatabase* makeDrawing(int count) {
  auto* db = new AcDbDatabase(true, true);
  db->tvxSetUndoctl(0);
  tvxRegApp(db, L"TVXBENCH");
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForWrite);
  auto* bolt = new AcDbBlockTableRecord();
  bolt->setName(L"BOLT");
  AcDbObjectId boltId, unused;
  bt->add(boltId, bolt);
  bt->close();
  bolt->appendAcDbEntity(unused, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.3));
  bolt->appendAcDbEntity(unused, new AcDbLine(AcGePoint3d(-0.4, 0, 0), AcGePoint3d(0.4, 0, 0)));
  bolt->appendAcDbEntity(unused, new AcDbLine(AcGePoint3d(0, -0.4, 0), AcGePoint3d(0, 0.4, 0)));
  bolt->close();

  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    double x = i % 1000, y = i / 1000;
    AcDbEntity* e = nullptr;
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
        e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y + 1, 0));
        break;
      case 3:
        e = new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 0.5);
        break;
      case 4:
        e = new AcDbArc(AcGePoint3d(x, y, 0), 0.5, 0.0, 1.5);
        break;
      case 5:
      case 6: {
        auto* p = new AcDbPolyline();
        p->addVertexAt(0, AcGePoint2d(x, y));
        p->addVertexAt(1, AcGePoint2d(x + 1, y), 0.5);
        p->addVertexAt(2, AcGePoint2d(x + 1, y + 1));
        p->addVertexAt(3, AcGePoint2d(x, y + 1));
        p->setClosed(i % 2 == 0);
        e = p;
        break;
      }
      case 7: {
        auto* t = new AcDbText(AcGePoint3d(x, y, 0), L"TEXT 図", AcDbObjectId(), 0.25);
        resbuf* xd = acutBuildList(1001, L"TVXBENCH", 1000, L"v", 1070, i % 100, 0);
        t->setXData(xd);
        acutRelRb(xd);
        e = t;
        break;
      }
      case 8: {
        auto* ref = new AcDbBlockReference(AcGePoint3d(x, y, 0), boltId);
        ref->setRotation(0.25 * (i % 8));
        ref->setScaleFactors(AcGeScale3d(0.5, 0.5, 0.5));
        e = ref;
        break;
      }
      default:
        e = new AcDbRotatedDimension(0, AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y, 0), AcGePoint3d(x + 0.5, y + 0.5, 0),
                                     nullptr, AcDbObjectId());
    }
    ms->appendAcDbEntity(e);
    if (auto* d = AcDbDimension::cast(e)) d->recomputeDimBlock();
    e->close();
  }
  ms->close();
  return db;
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
BENCHMARK_CAPTURE(BM_DxfSave, R2018, AcDb::kDHL_AC1032)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DxfSave, R12, AcDb::kDHL_AC1009)->Unit(benchmark::kMillisecond);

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
