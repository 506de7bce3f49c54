// COPY of 500 linked leader annotations (a leader and its text each) with the dimensioning module
// loaded: the copies are collected as they are appended and relinked when the command ends.
// Budget: the whole COPY under 0.5 s.
#include <benchmark/benchmark.h>

#include <string>

#include "host.h"
#include "tvx_leaderxdata.h"

namespace {

AcDbObjectId Append(AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, acDocManager->curDocument()->database()->modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, e);
  e->close();
  ms->close();
  return id;
}

void AddAnnotation(double x) {
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(x, 0, 0));
  leader->appendVertex(AcGePoint3d(x + 5, 5, 0));
  leader->appendVertex(AcGePoint3d(x + 9, 5, 0));
  AcDbObjectId leaderId = Append(leader);
  auto* text = new AcDbMText();
  text->setContents(L"A");
  text->setLocation(AcGePoint3d(x + 5.7, 5.6, 0));
  AcDbObjectId textId = Append(text);
  TvxLeaderRecord r;
  r.leaderType = L"LEADER_PARA";
  Leader_WriteAnnotation(leaderId, textId, AcDbObjectId(), AcDbObjectId(), AcDbObjectId(), r);
}

void Type(const wchar_t* script) {
  tvx_events_clear();
  tvx_events_push(script);
  tvx_command_loop(false);
}

void BM_CopyRelinks500Annotations(benchmark::State& state) {
  tvx_app_start();
  tvx_doc_new();
  tvx_events_push(L"");
  acedArxLoad(L"TvxStartUp.arx");
  for (int i = 0; i < 500; ++i) AddAnnotation(i * 20.0);
  for (auto _ : state) {
    Type(L"COPY ALL\n\n0,0\n0,100\n");
    state.PauseTiming();
    Type(L"U\n");
    state.ResumeTiming();
  }
  tvx_app_quit();
}
BENCHMARK(BM_CopyRelinks500Annotations)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
