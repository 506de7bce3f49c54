// Automatic unification 2 on a drawing of 10,000 numbered blocks ("PART17_3"), 2,500 groups of four
// equal members, each block inserted once in model space: the search, the merges, the purge of the
// merged blocks and the survivors' renames. Target: under 2 s, linear in the blocks.
#include <benchmark/benchmark.h>

#include <string>

#include "block_unify.h"
#include "host.h"

namespace {

// Each pass builds a fresh document, because a merge uses up the numbered blocks it works on.
// AddBlocks makes them untimed; the timed part feeds every readable block record to a
// CBlockUnifier, then lets it finish and unify. A name check, untimed again, confirms that the
// first group was merged.
constexpr int kMembers = 4;

void AddBlocks(AcDbDatabase* db, int blocks) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  AcDbBlockTableRecord* space = nullptr;
  table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
  for (int b = 0; b < blocks; ++b) {
    // Consecutive blocks share a group: b = 6 gives group 1 and the name PART1_3. Its lines end at
    // y = 6, so members match each other while the groups differ in line length.
    const int group = b / kMembers;
    auto* rec = new AcDbBlockTableRecord();
    rec->setName((L"PART" + std::to_wstring(group) + L"_" + std::to_wstring(b % kMembers + 1)).c_str());
    AcDbObjectId id;
    table->add(id, rec);
    for (int i = 0; i < 3; ++i) {
      auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5.0 + group, 0));
      line->setDatabaseDefaults(db);
      rec->appendAcDbEntity(line);
      line->close();
    }
    rec->close();
    auto* ref = new AcDbBlockReference(AcGePoint3d(b, 0, 0), id);
    ref->setDatabaseDefaults(db);
    space->appendAcDbEntity(ref);
    ref->close();
  }
  space->close();
  table->close();
}

void BM_UnifyNumberedBlocks(benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0));
  tvx_app_start();
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* doc = tvx_doc_new();
    AcDbDatabase* db = doc->database();
    AddBlocks(db, blocks);
    state.ResumeTiming();
    CBlockUnifier unifier;
    unifier.SetSeparator(L"_");
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      unifier.AddBlock(record);
      record->close();
    }
    // The iterator and the table are released before unifying, which erases and renames records in
    // that same table.
    delete it;
    table->close();
    unifier.Finish();
    unifier.UnifyAll();
    unifier.Clear();
    state.PauseTiming();
    db->getBlockTable(table, AcDb::kForRead);
    // The survivor of group 0 loses its number, so PART0 must exist and PART0_2 must be gone.
    if (table->has(L"PART0_2") || !table->has(L"PART0")) state.SkipWithError("the groups were not merged");
    table->close();
    tvx_doc_close(doc);
    state.ResumeTiming();
  }
  tvx_app_quit();
  state.SetItemsProcessed(state.iterations() * blocks);
}
BENCHMARK(BM_UnifyNumberedBlocks)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
