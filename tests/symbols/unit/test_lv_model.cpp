// The Layer View's model: entries read from the layer table (colour 7 by the background, excluded
// layers), name groups and aggregated states, the current layer never frozen, panes and the
// clipboard, the contents edits with locked layers, purge, undo marks and the command loop.
#include <memory>

#include "layerview/lv_context.h"
#include "layerview/lv_drawobj.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_model.h"
#include "layerview/lv_pane.h"
#include "layerview/lv_settings.h"
#include "symbols_fixture.h"
#include "tvx_bind.h"

namespace {

using namespace symtest;

// Adds a layer and returns its id. Once add() has taken the record the database owns it, so it is
// closed and not deleted. Record and table are both closed before the return, because the model
// opens them again itself.
AcDbObjectId NewLayer(const wchar_t* name, int aci = 7, bool off = false, bool locked = false) {
  AcDbLayerTable* table = nullptr;
  Db()->getLayerTable(table, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName(name);
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(aci));
  layer->setColor(c);
  layer->setIsOff(off);
  layer->setIsLocked(locked);
  AcDbObjectId id;
  table->add(id, layer);
  layer->close();
  table->close();
  return id;
}

// The line is appended first and gets its layer in a second open. It is closed again at once, so
// the model built afterwards can open it.
AcDbObjectId LineOn(AcDbObjectId layer, double x0, double y0, double x1, double y1) {
  AcDbObjectId id = Append(new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)));
  AcDbEntity* e = nullptr;
  acdbOpenObject(e, id, AcDb::kForWrite);
  e->setLayer(layer);
  e->close();
  return id;
}

// Reads one switch from the layer record in the drawing, not from the model's entry, so an
// expectation on it shows that a change was really written. The getter is passed as a member
// pointer, which lets one helper serve off, frozen and locked. The id must name a layer that can
// be opened for read.
bool Flag(AcDbObjectId layer, bool (AcDbLayerTableRecord::*get)() const) {
  AcDbLayerTableRecord* r = nullptr;
  acdbOpenObject(r, layer, AcDb::kForRead);
  bool v = (r->*get)();
  r->close();
  return v;
}

AcDbObjectId LayerOf(AcDbObjectId entity) {
  AcDbEntity* e = nullptr;
  acdbOpenObject(e, entity, AcDb::kForRead);
  AcDbObjectId id = e->layerId();
  e->close();
  return id;
}

// Counts the model space entities on a layer by walking the block. Erased entities are not
// counted, since the iterator passes over them by default.
int CountOn(AcDbObjectId layer) {
  int n = 0;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    // The for statement still steps the iterator after this continue, so an entity that cannot be
    // opened is left out without stalling the loop.
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (e->layerId() == layer) ++n;
    e->close();
  }
  // newIterator() hands the iterator to its caller, who has to delete it.
  delete it;
  ms->close();
  return n;
}

class LayerViewModel : public SymbolsDrawing {
 protected:
  void SetUp() override {
    SymbolsDrawing::SetUp();
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    settings_.LoadFromStore();
  }
  // Loads the layers, builds the drawing objects and then assigns these to the layers, in that
  // order. Call it once the test's layers and lines are in the drawing. EXPECT is used since
  // ASSERT cannot return from a function that gives back a value.
  std::unique_ptr<CLayerViewModel> Model() {
    auto model = std::make_unique<CLayerViewModel>();
    EXPECT_TRUE(model->LoadLayers(&settings_));
    EXPECT_TRUE(model->BuildDrawObjects());
    model->AssignDrawObjects(false);
    return model;
  }
  // The models get this by pointer. As a fixture member it outlives the models a test holds.
  CLayerViewSetting settings_;
};

TEST_F(LayerViewModel, ColourSevenFollowsTheBackgroundLightness) {
  NewLayer(L"W", 7);
  NewLayer(L"R", 1);
  // The setting lives outside the drawing, so the value found here is put back at the end for the
  // tests that follow.
  TCHAR saved[64] = L"";
  acedGetEnv(L"Background", saved);
  const struct {
    const wchar_t* background;
    COLORREF seven;
  } rows[] = {{L"0", RGB(255, 255, 255)},
              {L"16777215", RGB(0, 0, 0)},
              // Grey 68: lightness 27 % (black); grey 67: 26 % (white).
              {L"4473924", RGB(0, 0, 0)},
              {L"4408131", RGB(255, 255, 255)}};
  // The backgrounds are colour numbers with equal bytes: grey 68 is 68 * 65793 = 4473924. As a
  // share of 255, 68 gives 26.7 % and 67 gives 26.3 %, so rounding to 27 and 26 puts the two
  // neighbours on either side of the limit.
  for (const auto& r : rows) {
    acedSetEnv(L"Background", r.background);
    auto model = Model();
    int red, green, blue;
    // W is entry 1 and R entry 2, after layer 0. Colour 7 is asked by layer id through the list,
    // red directly from its entry, and red has to stay the same on all four backgrounds.
    model->GetLayerList()->GetLayerColor(model->GetLayerList()->GetAt(1)->GetLayerId(), red, green, blue);
    EXPECT_EQ(RGB(red, green, blue), r.seven) << tvx_to_utf8(r.background);
    model->GetLayerList()->GetAt(2)->GetRGB(red, green, blue);
    EXPECT_EQ(RGB(red, green, blue), RGB(255, 0, 0));
  }
  acedSetEnv(L"Background", saved);
}

// The prefix is the text before the last dash: A-B-1 gives A-B, and a name without a dash gives an
// empty one. Prefixes are compared without case, so a-2 joins the group A while B-1 is refused.
TEST_F(LayerViewModel, NameGroupsAndAggregatedStates) {
  CLayerItem a1, a2, ab1, b1;
  auto load = [](CLayerItem& item, const wchar_t* name, bool off) {
    AcDbObjectId id = NewLayer(name, 1, off);
    AcDbLayerTableRecord* r = nullptr;
    acdbOpenObject(r, id, AcDb::kForRead);
    item.Load(r, CStringArray());
    r->close();
  };
  load(a1, L"A-1", true);
  load(a2, L"a-2", false);
  load(ab1, L"A-B-1", false);
  load(b1, L"B-1", false);
  CLayerGroup a;
  EXPECT_TRUE(a.AddLayer(&a1, true));
  EXPECT_EQ(a.GetName(), CString(L"A"));
  // The aggregate is 1 while all the layers are off and -1 when they differ: A-1 alone gives 1,
  // and a-2, which is on, turns it into -1.
  EXPECT_EQ(a.GetOffState(), 1);
  EXPECT_TRUE(a.AddLayer(&a2, true));
  EXPECT_EQ(a.GetOffState(), -1);
  EXPECT_FALSE(a.AddLayer(&b1, true));
  EXPECT_EQ(a.GetEntryCount(), 2);
  CLayerGroup ab;
  ab.AddLayer(&ab1, true);
  EXPECT_EQ(ab.GetName(), CString(L"A-B"));
  EXPECT_EQ(Tvx_LayerNamePrefix(L"NODASH"), CString());

  // The group keeps its aggregate from before, so UpdateStates() has to run before the state is
  // read. Both layers are then off and -1 becomes 1.
  a.SetOff(true);
  a.UpdateStates();
  EXPECT_EQ(a.GetOffState(), 1);
  // A layer without objects widens the extents to the origin.
  EXPECT_EQ(a.GetBasePoint(), AcGePoint3d(0, 0, 0));
}

TEST_F(LayerViewModel, CurrentLayerIsNeverFrozenAndExcludedLayersNeverChange) {
  AcDbObjectId cur = NewLayer(L"CUR"), other = NewLayer(L"OTHER"), defpoints = NewLayer(L"Defpoints");
  Db()->setClayer(cur);
  LineOn(other, 10, 10, 20, 30);
  auto model = Model();
  CLayerList* list = model->GetLayerList();
  CLayerItem* ex = list->Find(defpoints);
  ASSERT_NE(ex, nullptr);
  EXPECT_TRUE(ex->IsExcluded());
  // An excluded layer fails even the widest filter, no filter object and an empty search text.
  EXPECT_FALSE(ex->MatchesFilter(nullptr, L""));
  ex->SetOff(true);
  ex->SetStates(2, 2, 2, 1);
  EXPECT_FALSE(Flag(defpoints, &AcDbLayerTableRecord::isOff));
  EXPECT_FALSE(Flag(defpoints, &AcDbLayerTableRecord::isLocked));

  CLayerGroup group;
  // A null source has to be accepted. Nothing is expected of the group, the call just has to
  // return.
  group.AddGroupLayers(nullptr);
  CLayerGroup both;
  CLayerGroup one;
  one.AddLayer(list->Find(cur), false);
  one.AddLayer(list->Find(other), false);  // a single-layer group: the last one replaces
  CLayerGroup two;
  CLayerGroup first;
  first.AddLayer(list->Find(cur), false);
  // A single-layer group holds one layer, so the two are brought together by AddGroupLayers(),
  // which collects them and gives the result a fixed name instead of a layer's.
  two.AddGroupLayers(&first);
  CLayerGroup second;
  second.AddLayer(list->Find(other), false);
  two.AddGroupLayers(&second);
  EXPECT_EQ(two.GetName(), CString(L"選択画層の全図形"));
  int before = two.GetFrozenState();
  // The 2 in the third place asks for the freeze. The current layer is passed over while the rest
  // of the group is still frozen.
  two.SetStates(0, 0, 2, 0);
  EXPECT_FALSE(Flag(cur, &AcDbLayerTableRecord::isFrozen));
  EXPECT_TRUE(Flag(other, &AcDbLayerTableRecord::isFrozen));
  // OTHER is frozen by now, yet the group shows its earlier state: SetStates() writes the layers
  // and leaves the aggregate to UpdateStates().
  EXPECT_EQ(two.GetFrozenState(), before);
  // Thawing the current layer works.
  AcDbLayerTableRecord* r = nullptr;
  // The freeze is written straight to the record, because the model refuses it for the current
  // layer. The entry was loaded while the layer was thawed, so SetFrozen(false) must reach the
  // record whatever the entry remembers.
  acdbOpenObject(r, cur, AcDb::kForWrite);
  r->setIsFrozen(true);
  r->close();
  list->Find(cur)->SetFrozen(false);
  EXPECT_FALSE(Flag(cur, &AcDbLayerTableRecord::isFrozen));
  // The group of both spans the line and the origin of the empty layer.
  double x0, y0, x1, y1;
  two.GetExtents(x0, y0, x1, y1);
  EXPECT_DOUBLE_EQ(x0, 0.0);
  EXPECT_DOUBLE_EQ(y1, 30.0);
  EXPECT_DOUBLE_EQ(x1, 20.0);
}

TEST_F(LayerViewModel, ClipboardSourceRules) {
  AcDbObjectId la = NewLayer(L"A"), lb = NewLayer(L"B"), lc = NewLayer(L"C");
  auto model = Model();
  CLayerList* list = model->GetLayerList();
  // The group is a local that ends with the lambda, so the pane must not depend on it after
  // SetGroup(). The caller owns the pane returned.
  auto pane = [&](AcDbObjectId layer) {
    auto* p = new CLayerPane;
    CLayerGroup g;
    g.AddLayer(list->Find(layer), false);
    p->SetGroup(&g);
    return p;
  };
  // These pointers own the panes. The arrays below hold plain pointers and delete nothing.
  std::unique_ptr<CLayerPane> pa(pane(la)), pb(pane(lb)), pc(pane(lc));
  CLayerPaneArray ab, ac, abc;
  ab.Add(pa.get());
  ab.Add(pb.get());
  ac.Add(pa.get());
  ac.Add(pc.get());
  abc.Add(pa.get());
  abc.Add(pb.get());
  abc.Add(pc.get());
  AcDbObjectIdArray ids;
  ids.append(LineOn(la, 0, 0, 1, 1));

  CLayerClipboard clip;
  clip.Set(ids, &ab);
  EXPECT_FALSE(clip.CanPaste());  // a partial selection alone leaves the mode 0
  clip.SetSources(2, &ab);
  EXPECT_TRUE(clip.CanPaste());
  EXPECT_FALSE(clip.IsEmpty());  // the same names keep the entities
  clip.SetSources(2, &ac);
  EXPECT_TRUE(clip.IsEmpty());  // another name drops them
  // The entities are stored again because the call before dropped them. Two stored panes then meet
  // three new ones.
  clip.Set(ids, &ab);
  clip.SetSources(1, &abc);
  EXPECT_TRUE(clip.IsEmpty());  // another count drops them

  // Purging the only layer of two stored groups drops both.
  CLayerPaneArray aa;
  std::unique_ptr<CLayerPane> pa2(pane(la));
  aa.Add(pa.get());
  aa.Add(pa2.get());
  clip.SetSources(1, &aa);
  // Both stored groups become empty in one call. After the first is removed the second moves to
  // index 0, so a loop that simply stepped on would miss it.
  clip.RemoveLayer(list->Find(la));
  EXPECT_FALSE(clip.CanPaste());

  // A pane whose last layer goes has no group: its getters give 0 and an empty name.
  AcDbObjectIdArray gone;
  gone.append(lb);
  pb->RemoveLayers(gone);
  EXPECT_EQ(pb->GetGroup(), nullptr);
  EXPECT_EQ(pb->GetOffState(), 0);
  CString name = L"x";
  pb->GetGroupName(name);
  EXPECT_TRUE(name.IsEmpty());

  AcDbObjectIdArray x, y;
  x.append(la);
  x.append(lb);
  y.append(lb);
  y.append(la);
  // The order counts: the same two ids the other way round are not equal, while two empty arrays
  // are.
  EXPECT_FALSE(Tvx_IdArraysEqual(x, y));
  EXPECT_TRUE(Tvx_IdArraysEqual(AcDbObjectIdArray(), AcDbObjectIdArray()));
}

TEST_F(LayerViewModel, ContentsEditsWithLockedLayers) {
  AcDbObjectId la = NewLayer(L"A", 1, false, true), lb = NewLayer(L"B", 2, false, true);
  AcDbObjectId line = LineOn(la, 0, 0, 5, 5);
  LineOn(lb, 1, 1, 2, 2);
  auto model = Model();
  CLayerList* list = model->GetLayerList();
  auto group = [&](AcDbObjectId layer, bool nameGroup = false) {
    auto g = std::make_unique<CLayerGroup>();
    g->AddLayer(list->Find(layer), nameGroup);
    return g;
  };
  auto ga = group(la), gb = group(lb);
  CLayerGroupArray sources;
  sources.Add(ga.get());
  // Copying a layer onto itself copies nothing; into a name group does nothing.
  EXPECT_TRUE(model->CopyLayerContents(sources, ga.get()));
  // Copying onto the source itself counts as done and returns true, whereas a name group as the
  // target returns false.
  EXPECT_EQ(CountOn(la), 1);
  auto named = group(lb, true);
  EXPECT_FALSE(model->CopyLayerContents(sources, named.get()));
  EXPECT_EQ(CountOn(lb), 1);

  // Both layers are locked, and the edits have to work all the same. B goes from one line to two
  // by the copy and to three by the move, which empties A.
  EXPECT_TRUE(model->CopyLayerContents(sources, gb.get()));
  EXPECT_EQ(CountOn(lb), 2);
  EXPECT_EQ(CountOn(la), 1);
  EXPECT_TRUE(model->MoveLayerContents(sources, gb.get()));
  EXPECT_EQ(CountOn(la), 0);
  EXPECT_EQ(LayerOf(line), lb);
  // Locked again afterwards.
  EXPECT_TRUE(Flag(la, &AcDbLayerTableRecord::isLocked));
  EXPECT_TRUE(Flag(lb, &AcDbLayerTableRecord::isLocked));
  // The drawing objects moved with their entities.
  model->AssignDrawObjects(false);
  // B's own line, the copy and the moved line make three.
  EXPECT_EQ(list->Find(lb)->GetDrawObjects()->GetCount(), 3);

  // An entity erased after it was taken is left out of the paste.
  AcDbObjectIdArray ids;
  ids.append(line);
  CLayerPaneArray none;
  CLayerClipboard clip;
  std::unique_ptr<CLayerPane> pane(new CLayerPane);
  pane->SetGroup(gb.get());
  none.Add(pane.get());
  clip.Set(ids, &none);
  AcDbEntity* e = nullptr;
  acdbOpenObject(e, line, AcDb::kForWrite);
  e->erase();
  e->close();
  CLayerGroupArray fromB;
  fromB.Add(gb.get());
  EXPECT_TRUE(model->CopyEntities(clip, fromB, ga.get()));
  EXPECT_EQ(CountOn(la), 0);
}

TEST_F(LayerViewModel, PurgeRunsThePurgeCommandPerName) {
  AcDbObjectId la = NewLayer(L"GONE");
  AcDbObjectId kept = NewLayer(L"USED");
  LineOn(kept, 0, 0, 1, 1);
  auto model = Model();
  int count = model->GetLayerList()->GetCount();
  AcDbObjectIdArray ids;
  ids.append(la);
  ids.append(kept);
  tvx_command_log_clear();
  // USED is passed too, although a line lies on it. The command is issued for it as well, and its
  // entry leaves the list like that of GONE, hence two fewer.
  EXPECT_TRUE(model->PurgeLayers(ids, nullptr));
  EXPECT_EQ(model->GetLayerList()->GetCount(), count - 2);
  std::vector<std::wstring> purges;
  // Other commands may be in the log, so it is reduced to those that begin with -PURGE. The
  // closing N answers the question whether to confirm each name.
  for (const std::wstring& c : tvx_command_log())
    if (c.rfind(L"-PURGE", 0) == 0) purges.push_back(c);
  EXPECT_EQ(purges, (std::vector<std::wstring>{L"-PURGE LA GONE N", L"-PURGE LA USED N"}));
  EXPECT_FALSE(model->HasLayerNamed(L"gone"));
}

TEST_F(LayerViewModel, UndoWithoutMarksRunsNothing) {
  auto model = Model();
  tvx_command_log_clear();
  CLayerList *removed = nullptr, *restored = nullptr;
  EXPECT_EQ(model->Undo(&settings_, &removed, &restored), -1);
  EXPECT_TRUE(tvx_command_log().empty());
  CLayerViewState state;
  state.SetOperationCount(3);
  // The state's operation count becomes the number of undo marks. Three marks allow three undos
  // that return 0, and the fourth finds none and returns -1.
  model->SetState(&state);
  EXPECT_EQ(model->GetUndoMarkCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(model->Undo(&settings_, &removed, &restored), 0);
  EXPECT_EQ(model->Undo(&settings_, &removed, &restored), -1);
}

TEST_F(LayerViewModel, ViewStateDeepCopiesAndResets) {
  AcDbObjectId la = NewLayer(L"A");
  auto model = Model();
  CLayerPane pane;
  CLayerGroup g;
  g.AddLayer(model->GetLayerList()->Find(la), false);
  pane.SetGroup(&g);
  pane.SetZoom(2.5);
  CLayerPaneArray panes;
  panes.Add(&pane);
  CLayerViewState state;
  state.SetSelectedPanes(panes);
  state.SetTargetPane(&pane);
  state.SetOperation(3);
  state.SetSearchText(L"A*");
  // The original is changed after it was stored. The state must still show 2.5, which proves that
  // it holds a pane of its own.
  pane.SetZoom(1.0);
  ASSERT_EQ(state.GetSelectedPanes().GetSize(), 1);
  EXPECT_NE(state.GetSelectedPanes()[0], &pane);
  EXPECT_DOUBLE_EQ(state.GetSelectedPanes()[0]->GetZoom(), 2.5);
  // The copies point into the layer list as the original did.
  EXPECT_TRUE(state.GetSelectedPanes()[0]->HasLayer(la));
  state.Reset();
  EXPECT_EQ(state.GetOperation(), 0);
  EXPECT_EQ(state.GetSelectedPanes().GetSize(), 0);
  EXPECT_EQ(state.GetTargetPane(), nullptr);
  EXPECT_EQ(state.GetPage(), 1);
  CString search = L"x";
  state.GetSearchText(search);
  EXPECT_TRUE(search.IsEmpty());
}

// The loop with stand-ins for the dialogs: one opening without an operation; an operation that
// did nothing reopens without rebuilding; the layers of unselected panes are off only during it.
int g_openings = 0;
int g_lastOperation = -1;
AcDbObjectId g_selectedLayer, g_otherLayer;
bool g_otherOffDuring = false;

void OneOperationThenClose(CLayerViewModel* model, CLayerViewState* state, CLayerViewSetting*) {
  ++g_openings;
  // As the main dialog does: a pending operation is taken back into the controls, then reset.
  if (state->GetOperation() != 0) state->Reset();
  // The second opening leaves the operation at 0, which ends the loop. Without the reset above,
  // operation 1 would still be pending.
  if (g_openings > 1) return;
  CLayerPane pane;
  CLayerGroup g;
  g.AddLayer(model->GetLayerList()->Find(g_selectedLayer), false);
  pane.SetGroup(&g);
  CLayerPaneArray panes;
  panes.Add(&pane);
  // The state copies the panes, so the local pane and group may end with this function.
  state->SetSelectedPanes(panes);
  state->SetOperation(1);
}

// Called while the operation is under way, the one moment at which the other layer's temporary off
// state can be seen. Zero steps report that nothing was done.
int NoStep(int operation, CLayerViewSetting*, int* steps, AcDbObjectIdArray*) {
  g_lastOperation = operation;
  g_otherOffDuring = Flag(g_otherLayer, &AcDbLayerTableRecord::isOff);
  *steps = 0;
  return operation;
}

TEST_F(LayerViewModel, LoopReopensAfterAnOperationAndRestoresTheLayers) {
  g_selectedLayer = NewLayer(L"SEL");
  g_otherLayer = NewLayer(L"OTHER", 7, false, true);
  g_openings = 0;
  Tvx_SetLayerViewMainDialog(&OneOperationThenClose);
  Tvx_SetLayerViewOperation(&NoStep);
  {
    // The context ends with this block, so the layer states below are read after the whole run is
    // over.
    CLayerViewContext context;
    EXPECT_TRUE(context.Run());
    EXPECT_EQ(g_openings, 2);
    EXPECT_EQ(g_lastOperation, 1);
  }
  Tvx_SetLayerViewMainDialog(nullptr);
  Tvx_SetLayerViewOperation(nullptr);
  EXPECT_TRUE(g_otherOffDuring);
  EXPECT_FALSE(Flag(g_otherLayer, &AcDbLayerTableRecord::isOff));
  EXPECT_TRUE(Flag(g_otherLayer, &AcDbLayerTableRecord::isLocked));
}

}  // namespace
