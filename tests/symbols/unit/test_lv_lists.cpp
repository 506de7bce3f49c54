// The filter combo's rows (root, depth, the host's two built-ins skipped, group-filter image) and
// the processing-layer list: names without case, removal of emptied groups, state changes with the
// current layer, new layers joining name groups.
#include <memory>

#include "db/lyfilter.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_lists.h"
#include "layerview/lv_settings.h"
#include "symbols_fixture.h"

namespace {

using namespace symtest;

AcDbObjectId NewLayer(const wchar_t* name) {
  AcDbLayerTable* table = nullptr;
  Db()->getLayerTable(table, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName(name);
  AcDbObjectId id;
  table->add(id, layer);
  layer->close();
  table->close();
  return id;
}

class LayerViewLists : public SymbolsDrawing {};

TEST_F(LayerViewLists, FilterRowsInTreeOrder) {
  AcLyLayerFilter *root = nullptr, *current = nullptr;
  aclyGetLayerFilterManager(Db())->getFilters(root, current);
  // Only the two built-ins: the root alone.
  auto rows = Tvx_LayerFilterRows(root);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].indent, 0);
  EXPECT_EQ(rows[0].image, 0);
  // Filters added go before the built-ins, as the host keeps them.
  auto* property = new AcLyLayerFilter;
  property->setName(L"P");
  auto* group = new AcLyLayerGroup;
  group->setName(L"G");
  property->addNested(group);
  auto* deeper = new AcLyLayerFilter;
  deeper->setName(L"D");
  group->addNested(deeper);
  auto* second = new AcLyLayerGroup;
  second->setName(L"S");
  // Insert before the built-ins: take them out and put them back after.
  std::vector<AcLyLayerFilter*> builtIns(root->getNestedFilters().begin(), root->getNestedFilters().end());
  for (AcLyLayerFilter* f : builtIns) root->removeNested(f);
  root->addNested(property);
  root->addNested(second);
  for (AcLyLayerFilter* f : builtIns) root->addNested(f);
  rows = Tvx_LayerFilterRows(root);
  std::vector<std::string> got;
  for (const auto& r : rows)
    got.push_back(tvx_to_utf8(r.filter->name()) + ":" + std::to_string(r.indent) + ":" + std::to_string(r.image));
  EXPECT_EQ(got, (std::vector<std::string>{"All:0:0", "P:1:2", "G:2:1", "D:3:2", "S:1:1"}));
  EXPECT_TRUE(Tvx_LayerFilterRows(nullptr).empty());
}

class ListHost : public CDialog {};

TEST_F(LayerViewLists, ProcessingListGroups) {
  AcDbObjectId cur = NewLayer(L"CUR"), a1 = NewLayer(L"A-1"), b = NewLayer(L"B");
  Db()->setClayer(cur);
  CLayerViewSetting settings;
  CLayerList* raw = nullptr;
  ASSERT_TRUE(CLayerList::Load(Db(), &raw, &settings));
  std::unique_ptr<CLayerList> list(raw);
  TvxDlgTemplate t;
  t.id = 9783;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 200;
  t.cy = 200;
  t.items.push_back({1308, L"SysListView32", L"", LVS_REPORT, 5, 5, 150, 150});
  tvx_register_dialog(L"", t);
  ListHost host;
  ASSERT_TRUE(host.Create(9783));
  {
    CLayerListCtr ctl;
    ASSERT_TRUE(ctl.SubclassDlgItem(1308, &host));
    CLayerGroup gc, ga, gb, gA;
    gc.AddLayer(list->Find(cur), false);
    ga.AddLayer(list->Find(a1), true);
    gb.AddLayer(list->Find(b), false);
    ctl.AddGroup(&gc);
    ctl.AddGroup(&ga);
    ctl.AddGroup(&gb);
    CLayerGroup lower;
    lower.AddLayer(list->Find(b), false);
    lower.CopyFrom(&gb);
    ctl.AddGroup(&lower);  // the same name: nothing added
    EXPECT_EQ(ctl.GetItemCount(), 3);
    bool frozenCurrent = false;
    EXPECT_FALSE(ctl.SetLayerStates(0, 0, 0, 0, frozenCurrent));
    EXPECT_TRUE(ctl.SetLayerStates(0, 0, 2, 0, frozenCurrent));
    EXPECT_TRUE(frozenCurrent);
    EXPECT_FALSE(list->Find(cur)->IsFrozen());
    EXPECT_TRUE(list->Find(b)->IsFrozen());
    // A new layer with the group's prefix joins the name group, another prefix none.
    AcDbObjectId a2 = NewLayer(L"a-2"), c1 = NewLayer(L"C-1");
    CLayerList* fresh = nullptr;
    CLayerList::Load(Db(), &fresh, &settings);
    std::unique_ptr<CLayerList> freshList(fresh);
    CArray<CLayerItem*, CLayerItem*> added;
    added.Add(freshList->Find(a2));
    added.Add(freshList->Find(c1));
    ctl.Refresh(nullptr, &added);
    EXPECT_EQ(ctl.GroupAt(1)->GetEntryCount(), 2);
    // The last layer of a group gone: its item goes, the others keep their order.
    AcDbObjectIdArray gone;
    gone.append(cur);
    ctl.RemoveLayers(gone);
    ASSERT_EQ(ctl.GetItemCount(), 2);
    EXPECT_EQ(ctl.GroupAt(0)->GetName(), CString(L"A"));
    EXPECT_EQ(ctl.GroupAt(1)->GetName(), CString(L"B"));
    AcDbObjectIdArray ids;
    ctl.CollectLayerIds(ids);
    EXPECT_EQ(ids.length(), 3);
    CStringArray names;
    names.Add(L"b");
    ctl.RemoveGroupsWithNames(names);
    EXPECT_EQ(ctl.GetItemCount(), 1);
  }
  host.DestroyWindow();
}

}  // namespace
