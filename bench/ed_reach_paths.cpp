// The platform's paths that once grew with the drawing at every use, in process and at two sizes
// each (the two figures of a pair should keep the ratio of their sizes, or stay level):
//   BM_TransactionOpensEveryEntity/<n>   one transaction opening every entity (a module's walk at
//                                        every drawing load)
//   BM_PickAfterAnEdit/<n>               a point pick after a line was moved, on n lines (level)
//   BM_BlocksMadeOneCommandEach/<n>      n commands that each make an anonymous block, undo on
//   BM_CopyAll/<n>                       COPY of n lines, undo on
//   BM_WindowsPaintedAndClosed           dialogs opened, painted and closed: the memory they leave
//                                        ("left_KB", 0 when a closed window's pictures go with it)
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "db/db.h"
#include "ed/ed.h"
#include "host.h"

namespace {

AcApDocument* Lines(int n) {
  AcApDocument* d = tvx_doc_new();
  d->database()->tvxSetUndoctl(0);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, d->database()->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < n; ++i) {
    auto* l = new AcDbLine(AcGePoint3d(i % 1000, i / 1000, 0), AcGePoint3d(i % 1000 + 0.5, i / 1000, 0));
    ms->appendAcDbEntity(l);
    l->close();
  }
  ms->close();
  d->database()->tvxSetUndoctl(5);
  return d;
}

void Type(const std::wstring& script) {
  tvx_transcript_clear();
  tvx_events_clear();
  tvx_events_push(script);
  tvx_command_loop(false);
}

void BM_TransactionOpensEveryEntity(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AcApDocument* doc = Lines(n);
  AcDbDatabase* db = doc->database();
  for (auto _ : state) {
    AcDbTransactionManager* tm = db->transactionManager();
    tm->startTransaction();
    AcDbBlockTableRecord* ms = nullptr;
    tm->getObject(ms, db->modelSpaceId(), AcDb::kForRead);
    for (AcDbObjectId id : ms->tvxEntities()) {
      AcDbObject* o = nullptr;
      tm->getObject(o, id, AcDb::kForRead);
      benchmark::DoNotOptimize(o);
    }
    tm->endTransaction();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TransactionOpensEveryEntity)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_PickAfterAnEdit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AcApDocument* doc = Lines(n);
  ads_name first;
  acdbEntNext(nullptr, first);
  ads_point pick = {0.25, 0, 0};
  Type(L"ERASE\n0.25,0\n\n");  // builds what the picks keep
  Type(L"U\n");
  double x = 0;
  for (auto _ : state) {
    // The first line moves by one and back: a change the next pick must see.
    AcDbObjectId id;
    acdbGetObjectId(id, first);
    AcDbEntity* e = nullptr;
    acdbOpenAcDbEntity(e, id, AcDb::kForWrite);
    x = x == 0 ? 2000 : 0;
    e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(x == 0 ? -2000 : 2000, 0, 0)));
    e->close();
    pick[0] = x + 0.25;
    ads_name ss;
    if (acedSSGet(nullptr, pick, nullptr, nullptr, ss) != RTNORM) {
      state.SkipWithError("the moved line was not picked");
      return;
    }
    acedSSFree(ss);
  }
  benchmark::DoNotOptimize(doc);
}
BENCHMARK(BM_PickAfterAnEdit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_BlocksMadeOneCommandEach(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    AcApDocument* doc = tvx_doc_new();
    AcDbDatabase* db = doc->database();
    for (int i = 0; i < n; ++i) {
      db->tvxBeginUndoGroup(L"DIM");
      AcDbBlockTable* table = nullptr;
      db->getBlockTable(table, AcDb::kForWrite);
      auto* rec = new AcDbBlockTableRecord();
      rec->setName(L"*D");
      AcDbObjectId id;
      table->add(id, rec);
      table->close();
      auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
      rec->appendAcDbEntity(l);
      l->close();
      rec->close();
      db->tvxEndUndoGroup();
    }
    state.PauseTiming();
    tvx_doc_close(doc);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BlocksMadeOneCommandEach)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CopyAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* doc = Lines(n);
    state.ResumeTiming();
    Type(L"COPY\nALL\n\n0,0 0,2000\n");
    state.PauseTiming();
    tvx_doc_close(doc);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CopyAll)->Arg(25000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

LRESULT CALLBACK Paints(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    for (int i = 0; i < 50; ++i) {
      MoveToEx(dc, i, 0, nullptr);
      LineTo(dc, i, 100);
    }
    TextOutW(dc, 5, 5, L"寸法 100", 6);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void BM_WindowsPaintedAndClosed(benchmark::State& state) {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Paints;
    wc.lpszClassName = L"TvxBenchPainted";
    return RegisterClassW(&wc) != 0;
  }();
  benchmark::DoNotOptimize(registered);
  const int n = 2000;
  size_t before = mallinfo2().uordblks;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      HWND w = CreateWindowExW(0, L"TvxBenchPainted", L"P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
      UpdateWindow(w);
      DestroyWindow(w);
    }
  }
  const double left = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
  state.counters["left_KB"] = left / 1024.0 / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WindowsPaintedAndClosed)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
