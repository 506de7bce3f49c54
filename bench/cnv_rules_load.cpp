// Conversion rule files of 2,000 to 8,000 layer rules ("[画層] = Ln" changed to a colour and a line
// type): read into the conversion dialog's tree as the dialog's load does, and applied by the
// engine (TVX_TOACAD2) to a drawing of one text per layer. Both linear in the rules.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "cnv_dialog.h"
#include "cnv_module.h"
#include "db/db.h"
#include "ed/ed.h"

namespace {

std::wstring Folder() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = tmp && *tmp ? tmp : "/tmp";
  return std::wstring(dir.begin(), dir.end()) + L"/";
}

// A rule file of `rules` layer rules in the section of layer colours and line types.
std::wstring WriteRules(int rules) {
  const std::wstring path = Folder() + L"bench_cnv_rules.cvt";
  if (FILE* f = _wfopen(path.c_str(), L"wt")) {
    std::wstring text = L"[備考]\nlayer rules\n[画層の色･線種]\n";
    for (int i = 0; i < rules; ++i)
      text += L"[画層] = L" + std::to_wstring(i) +
              L"\n                {\n                        [色] = " + std::to_wstring(i % 7 + 1) +
              L"\n                        [線種] = CONTINUOUS\n                }\n";
    text += L"---End---\n[EOF]\n";
    tvx_fputws(text.c_str(), f);
    std::fclose(f);
  }
  return path;
}

void BM_DialogLoadsLayerRules(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  tvx_app_start();
  tvx_doc_new();
  WriteRules(rules);
  Tvx_EnsureCnvTemplates();
  auto* dialog = new CCnvDlg(nullptr);
  dialog->Create(CCnvDlg::IDD, nullptr);
  dialog->m_strCfgFolder = Folder().c_str();
  for (auto _ : state)
    if (dialog->LoadRuleFile(L"bench_cnv_rules.cvt") <= 0) state.SkipWithError("no rules read");
  dialog->DestroyWindow();
  delete dialog;
  _wremove((Folder() + L"bench_cnv_rules.cvt").c_str());
  tvx_app_quit();
  state.SetItemsProcessed(state.iterations() * rules);
}
BENCHMARK(BM_DialogLoadsLayerRules)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_EngineAppliesLayerRules(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  tvx_app_start();
  const std::wstring path = WriteRules(rules);
  g_strWorkCvtPath = path.c_str();
  g_strOutputFolder.Empty();
  for (auto _ : state) {
    state.PauseTiming();
    tvx_doc_new();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < rules; i += 10) {
      const std::wstring layer = L"L" + std::to_wstring(i);
      CreateOrUpdateLayer(layer.c_str(), nullptr, -1);
      auto* t = new AcDbText(AcGePoint3d(i, 0, 0), L"TEXT", AcDbObjectId(), 2.5, 0);
      t->setDatabaseDefaults(db);
      t->setLayer(layer.c_str());
      ms->appendAcDbEntity(t);
      t->close();
    }
    ms->close();
    state.ResumeTiming();
    ConvertDrawing();
  }
  _wremove(path.c_str());
  tvx_app_quit();
  state.SetItemsProcessed(state.iterations() * rules);
}
BENCHMARK(BM_EngineAppliesLayerRules)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
