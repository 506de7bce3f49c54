// The Layer View's start on a drawing of 100,000 entities on 30 layers (lines, circles, arcs,
// polylines, texts, solids, ellipses): the layer list, a drawing object per entity and their layer
// assignment, then one page of 30 panes painted. Target: under 2 s for both.
#include <benchmark/benchmark.h>

#include <string>

#include "host.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_model.h"
#include "layerview/lv_pane.h"
#include "layerview/lv_settings.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kLayers = 30;

AcDbEntity* MixedEntity(int i) {
  double x = i % 300, y = i / 300;
  switch (i % 7) {
    case 0:
      return new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 3, y + 1, 0));
    case 1:
      return new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 0.5 + i % 3);
    case 2:
      return new AcDbArc(AcGePoint3d(x, y, 0), 2.0, 0.0, 2.5);
    case 3: {
      auto* pl = new AcDbPolyline();
      pl->addVertexAt(0, AcGePoint2d(x, y));
      pl->addVertexAt(1, AcGePoint2d(x + 4, y), 0.4);
      pl->addVertexAt(2, AcGePoint2d(x + 4, y + 3));
      return pl;
    }
    case 4:
      return new AcDbText(AcGePoint3d(x, y, 0), L"PART-12", AcDbObjectId::kNull, 1.5);
    case 5:
      return new AcDbSolid(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y, 0), AcGePoint3d(x, y + 1, 0));
    default:
      return new AcDbEllipse(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5);
  }
}

void MakeDrawing(AcDbDatabase* db) {
  AcDbObjectId layers[kLayers];
  AcDbLayerTable* table = nullptr;
  db->getLayerTable(table, AcDb::kForWrite);
  for (int i = 0; i < kLayers; ++i) {
    auto* layer = new AcDbLayerTableRecord;
    layer->setName((L"L-" + std::to_wstring(i)).c_str());
    table->add(layers[i], layer);
    layer->close();
  }
  table->close();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < kEntities; ++i) {
    AcDbEntity* e = MixedEntity(i);
    e->setDatabaseDefaults(db);
    e->setLayer(layers[i % kLayers]);
    e->setColorIndex(static_cast<Adesk::UInt16>(i % 3 == 0 ? 256 : 1 + i % 7));
    ms->appendAcDbEntity(e);
    e->close();
  }
  ms->close();
}

// Paints one page: a pane per layer, each fitted to its layer.
void PaintPage(const CLayerViewModel& model) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CLayerList* list = model.GetLayerList();
  int painted = 0;
  for (int i = 0; i < list->GetCount() && painted < 30; ++i) {
    CLayerPane pane;
    CLayerGroup group;
    group.AddLayer(list->GetAt(i), false);
    pane.SetGroup(&group);
    double w = pane.GetGroupWidth(), h = pane.GetGroupHeight();
    double scale = 150.0 / std::max({w, h, 1.0});
    AcGePoint3d base;
    pane.GetGroupBasePoint(base);
    // Drawing to pane pixels: y downwards from the upper-left corner.
    AcGeMatrix3d view = AcGeMatrix3d::scaling(scale) * AcGeMatrix3d::translation(-base.asVector());
    view = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis)) * view;
    pane.Draw(&dc, view, RECT{0, 0, 160, 160}, &model);
    ++painted;
  }
}

void BM_LayerViewModelAndPage(benchmark::State& state) {
  tvx_app_start();
  AcApDocument* doc = tvx_doc_new();
  MakeDrawing(doc->database());
  CLayerViewSetting settings;
  for (auto _ : state) {
    CLayerViewModel model;
    if (!model.LoadLayers(&settings) || !model.BuildDrawObjects()) state.SkipWithError("no model");
    model.AssignDrawObjects(false);
    if (state.range(0)) PaintPage(model);
  }
  tvx_doc_close(doc);
  tvx_app_quit();
  state.SetItemsProcessed(state.iterations() * kEntities);
}
// Argument 0: the model alone; 1: the model and the painted page.
BENCHMARK(BM_LayerViewModelAndPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
