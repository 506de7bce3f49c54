// Host services the Layer View uses: the drawing's layer filter tree, the text engine's outline
// and the extents variables kept current as the drawing changes.
#include <gtest/gtest.h>

#include <vector>

#include "db/db.h"
#include "db/lyfilter.h"
#include "ed/ed.h"
#include "ed/gitextengine.h"
#include "test_support.h"

namespace {

AcDbObjectId AddLayer(AcDbDatabase* db, const wchar_t* name) {
  AcDbLayerTable* table = nullptr;
  db->getLayerTable(table, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName(name);
  AcDbObjectId id;
  table->add(id, layer);
  layer->close();
  table->close();
  return id;
}

AcDbObjectId Append(AcDbDatabase* db, AcDbEntity* e, AcDbObjectId space) {
  AcDbBlockTableRecord* owner = nullptr;
  acdbOpenObject(owner, space, AcDb::kForWrite);
  AcDbObjectId id;
  e->setDatabaseDefaults(db);
  owner->appendAcDbEntity(id, e);
  e->close();
  owner->close();
  return id;
}

bool Accepts(const AcLyLayerFilter* filter, AcDbObjectId layer) {
  AcDbLayerTableRecord* r = nullptr;
  acdbOpenObject(r, layer, AcDb::kForRead);
  bool ok = filter->accept(r);
  r->close();
  return ok;
}

TEST(LayerFilters, TreeWithBuiltInChildrenLastNestedFiltersAndGroups) {
  AcApDocument* doc = tvx_doc_new();
  AcDbDatabase* db = doc->database();
  AcDbObjectId a1 = AddLayer(db, L"A-1"), b1 = AddLayer(db, L"B-1");
  AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(db);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(aclyGetLayerFilterManager(db), manager);
  AcLyLayerFilter *root = nullptr, *current = nullptr;
  ASSERT_EQ(manager->getFilters(root, current), Acad::eOk);
  EXPECT_EQ(current, root);
  ASSERT_EQ(root->getNestedFilters().size(), 2u);
  EXPECT_STREQ(root->getNestedFilters()[0]->name(), L"All Used Layers");
  EXPECT_TRUE(AcLyLayerGroup::cast(root->getNestedFilters()[1]) != nullptr);

  auto* aLayers = new AcLyLayerFilter;
  aLayers->setName(L"A layers");
  aLayers->setFilterExpression(L"A-*");
  EXPECT_EQ(root->addNested(aLayers), Acad::eOk);
  auto* group = new AcLyLayerGroup;
  group->setName(L"picked");
  group->addLayerId(b1);
  group->addLayerId(a1);
  EXPECT_EQ(aLayers->addNested(group), Acad::eOk);
  EXPECT_EQ(root->addNested(group), Acad::eInvalidInput);  // already nested
  EXPECT_TRUE(Accepts(aLayers, a1));
  EXPECT_FALSE(Accepts(aLayers, b1));
  // A nested filter passes only what its parents pass too.
  EXPECT_TRUE(Accepts(group, a1));
  EXPECT_FALSE(Accepts(group, b1));
  EXPECT_TRUE(group->isIdFilter());
  AcLyLayerFilter same;
  same.setName(L"a LAYERS");
  same.setFilterExpression(L"A-*");
  EXPECT_TRUE(aLayers->compareTo(&same));
  EXPECT_FALSE(group->compareTo(&same));
  EXPECT_EQ(manager->setCurrentFilter(&same), Acad::eInvalidInput);
  EXPECT_EQ(manager->setCurrentFilter(group), Acad::eOk);
  tvx_app_quit();
}

std::vector<std::vector<AcGePoint3d>> g_polylines;
bool Keep(int count, const AcGePoint3d* points) {
  g_polylines.emplace_back(points, points + count);
  return true;
}

TEST(TextEngine, OneClosedBoxPerDrawnCharacterAtUnitSize) {
  AcApDocument* doc = tvx_doc_new();
  AcGiTextStyle style;
  ASSERT_EQ(fromAcDbTextStyle(style, doc->database()->textstyle()), Acad::eOk);
  EXPECT_STREQ(style.styleName(), L"Standard");
  std::unique_ptr<AcGiTextEngine> engine(AcGiTextEngine::create());
  g_polylines.clear();
  engine->tessellate(style, L"A B%%d", -1, false, &Keep);
  // "A", the blank (no outline), "B" and "°".
  ASSERT_EQ(g_polylines.size(), 3u);
  for (const auto& p : g_polylines) {
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.front(), p.back());
  }
  EXPECT_DOUBLE_EQ(g_polylines[0][2].y, 1.0);
  EXPECT_DOUBLE_EQ(g_polylines[1][0].x, 1.0);  // after "A" and the blank, half a unit each
  g_polylines.clear();
  engine->tessellate(style, L"%%d", -1, true, &Keep);
  EXPECT_EQ(g_polylines.size(), 3u);  // raw: the code's three characters
  tvx_app_quit();
}

TEST(ExtentsVariables, FollowTheDrawingModelAndPaperSpaceApart) {
  AcApDocument* doc = tvx_doc_new();
  AcDbDatabase* db = doc->database();
  auto point = [](const wchar_t* name) {
    resbuf rb{};
    EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
    return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  };
  EXPECT_EQ(point(L"EXTMIN"), AcGePoint3d(1e20, 1e20, 1e20));
  Append(db, new AcDbLine(AcGePoint3d(-5, 2, 0), AcGePoint3d(10, 20, 0)), db->modelSpaceId());
  EXPECT_EQ(point(L"EXTMIN"), AcGePoint3d(-5, 2, 0));
  EXPECT_EQ(point(L"EXTMAX"), AcGePoint3d(10, 20, 0));
  EXPECT_EQ(point(L"PEXTMAX"), AcGePoint3d(-1e20, -1e20, -1e20));
  Append(db, new AcDbCircle(AcGePoint3d(100, 100, 0), AcGeVector3d::kZAxis, 5), db->paperSpaceId());
  EXPECT_EQ(point(L"PEXTMIN"), AcGePoint3d(95, 95, 0));
  EXPECT_EQ(point(L"EXTMAX"), AcGePoint3d(10, 20, 0));
  tvx_app_quit();
}

}  // namespace
