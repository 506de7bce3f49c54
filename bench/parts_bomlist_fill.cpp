// The parts list of dialog 152 filled from the drawing, from the parts module's sources: 5,000
// references of the parts reference block, ten of each of 500 parts, read as instances, grouped
// into 500 rows under the display type, listed and sorted by parts number.
#include <benchmark/benchmark.h>

#include <string>

#include "db/db.h"
#include "ed/ed.h"
#include "mfc/ui_events.h"
#include "parts_bomdialog.h"
#include "parts_info_def.h"
#include "parts_refblock.h"

namespace {

constexpr int kParts = 500;
constexpr int kCopies = 10;

// The block with the attribute definitions of the built-in items (tag and prompt as the
// definition names them); the references in model space with their attributes.
AcDbObjectId MakeReferences(AcDbDatabase* db, const CPartsInfoDef& def) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(L"Tvx_PartsDeference");
  AcDbObjectId blockId;
  table->add(blockId, block);
  table->close();
  CPartsItemList items;
  def.GetNamedItems(items);
  for (CPartsInfoItem* item : items) {
    auto* attdef = new AcDbAttributeDefinition(AcGePoint3d::kOrigin, L"", item->Name, item->Prompt);
    attdef->setInvisible(true);
    block->appendAcDbEntity(attdef);
    attdef->close();
  }
  block->close();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int part = 0; part < kParts; ++part) {
    for (int copy = 0; copy < kCopies; ++copy) {
      auto* ref = new AcDbBlockReference(AcGePoint3d(10.0 * part, 10.0 * copy, 0), blockId);
      AcDbObjectId refId;
      ms->appendAcDbEntity(refId, ref);
      for (CPartsInfoItem* item : items) {
        auto* attr = new AcDbAttribute();
        attr->setTag(item->Name);
        attr->setTextString(item->Name == L"BALLOONNO" ? std::to_wstring(kParts - part).c_str()
                                                       : (item->Name + L"-" + std::to_wstring(part).c_str()).GetString());
        attr->setInvisible(true);
        ref->appendAttribute(attr);
        attr->close();
      }
      ref->close();
    }
  }
  ms->close();
  return blockId;
}

void BM_PartsListOf5000ReferencesIn500Rows(benchmark::State& state) {
  tvx_app_start();
  AcApDocument* doc = tvx_doc_new();
  acedArxLoad(L"TvxDll.arx");
  CPartsInfoDef def;
  def.LoadDefaults(0);
  AcDbObjectId blockId = MakeReferences(doc->database(), def);
  AcDbObjectIdArray refs;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) == Acad::eOk) {
    block->getBlockReferenceIds(refs);
    block->close();
  }
  int rows = 0;
  for (auto _ : state) {
    CPartsRefBlock record;
    Tvx_LoadPartsRefBlock(record);
    AcDbObjectIdArray all = refs;
    record.LoadInstances(blockId, all);
    bool selectAll = true;
    std::vector<CPartsInfoItem*> columns;
    CBomRows result;
    CPlaceBomDialog dialog(&record, all, &selectAll, &def, &columns, &result);
    tvx_ui_clear_events();
    tvx_ui_queue_event(L"cancel");
    dialog.DoModal();
    rows = static_cast<int>(dialog.m_groups.size());
  }
  if (rows != kParts) state.SkipWithError(("rows: " + std::to_string(rows)).c_str());
  state.SetItemsProcessed(state.iterations() * kParts * kCopies);
  tvx_app_quit();
}
BENCHMARK(BM_PartsListOf5000ReferencesIn500Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
