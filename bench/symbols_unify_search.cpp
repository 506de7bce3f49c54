// Automatic unification 1's search on a drawing of 300 blocks of 20 entities with no equal pair:
// every pair is compared, each block differing from the others only in the entity the pairing
// reaches last. Target: under 2 s.
#include <benchmark/benchmark.h>

#include <string>

#include "host.h"
#include "unify_dialog.h"

namespace {

constexpr int kBlocks = 300;
constexpr int kEntitiesPerBlock = 20;

void AddBlocks(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  for (int b = 0; b < kBlocks; ++b) {
    auto* rec = new AcDbBlockTableRecord();
    rec->setName((L"PART" + std::to_wstring(b)).c_str());
    AcDbObjectId id;
    table->add(id, rec);
    for (int i = 0; i < kEntitiesPerBlock; ++i) {
      AcDbEntity* e = i == 0 ? static_cast<AcDbEntity*>(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis,
                                                                       1.0 + 0.01 * b))
                             : new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5, 0));
      e->setDatabaseDefaults(db);
      rec->appendAcDbEntity(e);
      e->close();
    }
    rec->close();
  }
  table->close();
}

void BM_UnifyIdenticalSearch(benchmark::State& state) {
  tvx_app_start();
  AcApDocument* doc = tvx_doc_new();
  AddBlocks(doc->database());
  CCompDlg dialog(nullptr, {});
  dialog.LoadBlocks();
  for (auto _ : state) {
    CStringArray group;
    if (dialog.FindIdenticalGroup(group)) state.SkipWithError("an equal pair was found");
  }
  tvx_doc_close(doc);
  tvx_app_quit();
  state.SetItemsProcessed(state.iterations() * kBlocks * (kBlocks - 1) / 2);
}
BENCHMARK(BM_UnifyIdenticalSearch)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
