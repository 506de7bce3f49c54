// Balloon groups, from the parts module's sources: a COPY of 500 groups (part, balloon, leader)
// worked off at the command's end, the repair at load of a drawing with 2,000 balloons, and a
// balloon's arrow list of 60,000 handles read with its duplicates dropped.
#include <benchmark/benchmark.h>

#include "balloon_builder.h"
#include "balloon_xdata.h"
#include "db/db.h"
#include "ed/ed.h"
#include "parts_dbreactor.h"
#include "parts_docdata.h"
#include "parts_module.h"

namespace {

// Session brings up the application, the module and its reactors, and takes them down again when
// an iteration ends. MakeGroups fills model space with the reactors already attached, drawing
// every part from the one block PartsBlock defines. The copy and repair benchmarks then time only
// the module's reaction to that drawing, plus the clone itself for the copy. The arrow list
// benchmark needs no drawing and parses one hand-linked resbuf chain.
AcDbObjectId AddToModel(AcDbDatabase* db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, e);
  e->close();
  ms->close();
  return id;
}

AcDbObjectId PartsBlock(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(L"Tvx_PartsDeference");
  AcDbObjectId id;
  table->add(id, block);
  table->close();
  block->appendAcDbEntity(new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0));
  auto* def = new AcDbAttributeDefinition(AcGePoint3d::kOrigin, L"1", L"BALLOONNO", L"BALLOONNO");
  block->appendAcDbEntity(def);
  def->close();
  block->close();
  return id;
}

// `count` groups in a row: a part, its balloon and a leader between them. The ids in group order.
std::vector<AcDbObjectId> MakeGroups(AcDbDatabase* db, int count) {
  // Three ids go in per group, so callers check the size: 500 groups give 1500. One group that
  // fails to build or commit makes the whole result empty, not just shorter.
  std::vector<AcDbObjectId> ids;
  AcDbObjectId block = PartsBlock(db);
  AcCmColor colour;
  for (int i = 0; i < count; ++i) {
    const double x = 40.0 * i;
    AcDbObjectId part = AddToModel(db, new AcDbBlockReference(AcGePoint3d(x, 0, 0), block));
    CBalloonXDataCtrl().SetPartsInfoXData(part);
    CBalloonBuilder b;
    b.SetOutline(10, colour, AcDbObjectId::kNull, AcDbObjectId::kNull, AcDb::kLnWtByLwDefault, false);
    b.SetText(2.5, AcDbObjectId::kNull, colour, AcDbObjectId::kNull, AcDb::kLnWtByBlock);
    b.SetPart(part);
    // The path starts at the part's insertion point and ends 20 right and 20 up: for i = 2 it runs
    // from (80, 0) to (100, 20), with the text "3".
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(x, 0, 0));
    pts.append(AcGePoint3d(x + 20, 20, 0));
    if (!b.BuildWithLeader(pts, std::to_wstring(i + 1).c_str(), 1) || !b.Commit()) return {};
    ids.push_back(part);
    ids.push_back(b.BalloonId());
    ids.push_back(b.LeaderId());
  }
  return ids;
}

struct Session {
  Session() {
    tvx_app_start();
    doc = tvx_doc_new();
    acedArxLoad(L"TvxDll.arx");
    Tvx_InitDatabaseReactorClass();
    Tvx_CurDocData()->AttachDatabaseReactor(doc);
    acedEditor->addReactor(&editor);
  }
  ~Session() {
    // The editor reactor is a member of this object, destroyed right after this body, so the
    // editor must let go of its pointer first.
    acedEditor->removeReactor(&editor);
    Tvx_DeleteDocDataManager();
    Tvx_DeleteDatabaseReactorClass();
    tvx_app_quit();
  }
  AcApDocument* doc = nullptr;
  CTvxEditorReactor editor;
};

void BM_CopyOf500GroupsWorkedOffAtTheEnd(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Session s;
    AcDbDatabase* db = s.doc->database();
    std::vector<AcDbObjectId> ids = MakeGroups(db, 500);
    if (ids.size() != 1500u) state.SkipWithError("the groups could not be made");
    AcDbObjectIdArray source;
    for (AcDbObjectId id : ids) source.append(id);
    state.ResumeTiming();
    // The clone runs inside a command so that the command's end falls within the timed span. A
    // CopyGroups still set afterwards means the copied groups were left waiting.
    tvx_run_as_command(L"COPY", [&] {
      AcDbIdMapping map;
      return db->deepCloneObjects(source, db->modelSpaceId(), map) == Acad::eOk ? RTNORM : RTERROR;
    });
    state.PauseTiming();
    if (Tvx_CurDocData()->CopyGroups) state.SkipWithError("the copies were not worked off");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_CopyOf500GroupsWorkedOffAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RepairAtLoadOf2000Balloons(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Session s;
    if (MakeGroups(s.doc->database(), 2000).size() != 6000u) state.SkipWithError("the groups could not be made");
    state.ResumeTiming();
    Tvx_RepairBalloons();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_RepairAtLoadOf2000Balloons)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadArrowListOf60000Handles(benchmark::State& state) {
  resbuf* list = acutBuildList(1001, L"TVX_BALLOONARROWLIST", 1002, L"{", 0);
  // Tail starts at the opening brace and moves with each append, so no step walks the chain again.
  resbuf* tail = list->rbnext;
  for (int i = 0; i < 60000; ++i) {
    wchar_t handle[16];
    // Handles run from 100 to 762F in hex, then repeat: i = 0 and i = 30000 both give 100, which
    // leaves 30000 distinct entries.
    swprintf(handle, 16, L"%X", 0x100 + i % 30000);  // every handle twice
    tail->rbnext = acutBuildList(1005, handle, 0);
    tail = tail->rbnext;
  }
  tail->rbnext = acutBuildList(1002, L"}", 0);
  for (auto _ : state) {
    CBalloonHandleArray entries;
    if (!Tvx_ReadBalloonArrowList(list, &entries) || entries.size() != 30000) state.SkipWithError("list");
  }
  acutRelRb(list);
}
BENCHMARK(BM_ReadArrowListOf60000Handles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
