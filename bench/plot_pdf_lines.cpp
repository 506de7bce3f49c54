// A PDF plot of 50,000 lines on an A3 sheet (the engine behind PLOT for a file device): the user
// waits on it at every plot. Each iteration writes the whole file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "db/db.h"
#include "db/plotvalidator.h"
#include "ed/ed.h"
#include "ed/plotengine.h"

namespace {

constexpr int kLines = 50000;

void PlotPdfLines(benchmark::State& state) {
  tvx_app_start();
  AcApDocument* doc = tvx_doc_new();
  AcDbDatabase* db = doc->database();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < kLines; ++i) {
    double y = (i % 2970) / 10.0;
    auto* line = new AcDbLine(AcGePoint3d(i % 400, y, 0), AcGePoint3d(i % 400 + 20, 297 - y, 0));
    line->setDatabaseDefaults(db);
    ms->appendAcDbEntity(line);
    line->close();
  }
  AcDbObjectId layoutId = ms->getLayoutId();
  ms->close();
  AcDbLayout* layout = nullptr;
  acdbOpenObject(layout, layoutId, AcDb::kForWrite);
  AcDbPlotSettingsValidator* v = tvx_plot_settings_validator();
  v->setPlotCfgName(layout, L"DWG To PDF.pc3", L"A3_420x297");
  v->setPlotWindowArea(layout, 0, 0, 420, 297);
  v->setPlotType(layout, AcDbPlotSettings::kWindow);
  v->setUseStandardScale(layout, false);
  v->setCustomPrintScale(layout, 1, 1);
  std::string out = "/tmp/tvx_bench_plot_" + std::to_string(::getpid()) + ".pdf";
  for (auto _ : state) {
    TvxPlotResult r = tvx_plot_layout(db, layout, out);
    if (!r.ok || r.objects != kLines) state.SkipWithError("the plot failed");
  }
  layout->close();
  std::remove(out.c_str());
  tvx_app_quit();
}
BENCHMARK(PlotPdfLines)->Unit(benchmark::kMillisecond);

}  // namespace
