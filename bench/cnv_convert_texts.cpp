// The conversion engine on a drawing of 20,000 texts with one layer rule and one height rule
// (TVX_TOACAD2 on the current drawing): the user waits on it at every 変換実行. Each iteration
// converts a fresh drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "cnv_module.h"
#include "db/db.h"
#include "ed/ed.h"

namespace {

constexpr int kTexts = 20000;

void ConvertTexts(benchmark::State& state) {
  tvx_app_start();
  const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  const std::wstring path = std::wstring(dir.begin(), dir.end()) + L"/bench_cnv_work.cvt";
  if (FILE* f = _wfopen(path.c_str(), L"wt")) {
    tvx_fputws(L"[文字]\n[画層] = A*\n                {\n                        [画層] = B*\n                }\n"
               L"[文字高さ] = 2.5\n                {\n                        [文字高さ] = 2x\n                }\n"
               L"---End---\n[EOF]\n",
               f);
    std::fclose(f);
  }
  g_strWorkCvtPath = path.c_str();
  g_strOutputFolder.Empty();
  for (auto _ : state) {
    state.PauseTiming();
    tvx_doc_new();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    CreateOrUpdateLayer(L"A1", nullptr, -1);
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < kTexts; ++i) {
      auto* t = new AcDbText(AcGePoint3d(i % 400, i / 400, 0), L"TEXT", AcDbObjectId(), 2.5, 0);
      t->setDatabaseDefaults(db);
      if (i % 2 == 0) t->setLayer(L"A1");
      ms->appendAcDbEntity(t);
      t->close();
    }
    ms->close();
    state.ResumeTiming();
    ConvertDrawing();
  }
  _wremove(path.c_str());
}
BENCHMARK(ConvertTexts)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
