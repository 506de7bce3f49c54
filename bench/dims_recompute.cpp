// recomputeDimBlock over 10,000 dimensions of the common kinds in one drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "db/db.h"

namespace {
// The drawing is built once, outside the timing; the timed loop then reopens and recomputes the
// same dimensions by id.
void BM_RecomputeDimBlock(benchmark::State& state) {
  AcDbDatabase db(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 10000; ++i) {
    // A grid of 100 columns, 50 units apart: i = 250 lands at x = 2500, y = 100.
    double x = (i % 100) * 50.0, y = (i / 100) * 50.0;
    AcGePoint3d o(x, y, 0);
    AcDbDimension* d = nullptr;
    switch (i % 4) {
      case 0:
        // Rotation 0 measures along X, so this reads 20; the aligned one below spans the same two
        // points and reads about 20.6.
        d = new AcDbRotatedDimension(0, o, o + AcGeVector3d(20, 5, 0), o + AcGeVector3d(10, 15, 0));
        break;
      case 1:
        d = new AcDbAlignedDimension(o, o + AcGeVector3d(20, 5, 0), o + AcGeVector3d(5, 15, 0));
        break;
      case 2:
        d = new AcDb3PointAngularDimension(o, o + AcGeVector3d(10, 0, 0), o + AcGeVector3d(0, 10, 0),
                                           o + AcGeVector3d(7, 7, 0));
        break;
      default:
        d = new AcDbRadialDimension(o, o + AcGeVector3d(10, 0, 0), 5);
        break;
    }
    AcDbObjectId id;
    ms->appendAcDbEntity(id, d);
    d->close();
    ids.push_back(id);
  }
  ms->close();
  // Opening and closing each dimension is part of the measured time.
  for (auto _ : state) {
    for (AcDbObjectId id : ids) {
      AcDbDimension* d = nullptr;
      if (acdbOpenObject(d, id, AcDb::kForWrite) != Acad::eOk) continue;
      d->recomputeDimBlock();
      d->close();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
  // db is a local, so the host must let go of it before the function returns.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
BENCHMARK(BM_RecomputeDimBlock)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
