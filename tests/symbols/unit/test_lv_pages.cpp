// The Layer View's other pages in the test process: the settings page and its option pages
// (what each page writes back, the excluded-layer list's limits), and the layer properties page
// (loading, the refusals before a write, a new layer, the preview undone by cancel).
#include <memory>

#include "ed/msgbox.h"
#include "layerview/lv_context.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_maindlg.h"
#include "layerview/lv_model.h"
#include "layerview/lv_paneview.h"
#include "layerview/lv_settings.h"
#include "symbols_fixture.h"

namespace {

using namespace symtest;
using M = CMainLayerViewDlg;
using P = CLayerSettingDlg;

// The name is set with tvxSetNameAsRead() because X|REF contains a vertical bar, which a symbol
// name may not normally have. The record and the table are closed before the return so that the
// model can open them.
AcDbObjectId NewLayer(const CString& name) {
  AcDbLayerTable* table = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getLayerTable(table, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  layer->tvxSetNameAsRead(name);
  AcDbObjectId id;
  table->add(id, layer);
  layer->close();
  table->close();
  return id;
}

// Finds a layer by name, ignoring case, and returns its record open for read, so the caller has to
// close it. The result is null when there is no such layer, and then nothing is left open.
AcDbLayerTableRecord* Layer(const wchar_t* name, AcDbLayerTableRecord*& holder) {
  holder = nullptr;
  AcDbLayerTable* table = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getLayerTable(table, AcDb::kForRead);
  AcDbObjectId id;
  bool found = table->getAt(name, id) == Acad::eOk;
  table->close();
  if (found) acdbOpenObject(holder, id, AcDb::kForRead);
  return holder;
}

// A name of 256 characters, one more than a symbol name holds.
const std::wstring kLongName(256, L'N');
// Points into kLongName, which must therefore stay defined above it: globals of one source file
// are initialised in order.
const wchar_t* const kLong = kLongName.c_str();

// SendMessage returns after the button's handler has run, so the result can be checked on the next
// line. A missing control ends this helper alone, not the test that called it.
void Click(CWnd* parent, UINT id) {
  CWnd* w = parent->GetDlgItem(id);
  ASSERT_NE(w, nullptr) << id;
  w->SendMessage(BM_CLICK);
}

class LayerViewPages : public SymbolsDrawing {
 protected:
  // Makes the layers first, since the model reads them here. The settings are loaded from the
  // store as well, so a test that wants other values has to set them after this call.
  void Open(const std::vector<CString>& layers) {
    for (const CString& name : layers) NewLayer(name);
    settings_.LoadFromStore();
    ASSERT_TRUE(model_.LoadLayers(&settings_));
    ASSERT_TRUE(model_.BuildDrawObjects());
    model_.SetState(&state_);
    dialog_ = std::make_unique<M>(&settings_);
    dialog_->SetModel(&model_);
    ASSERT_TRUE(dialog_->Create(M::IDD));
    dialog_->ShowWindow(SW_SHOW);
    // Boxes shown while the dialog was made must not count in the tests, which compare the exact
    // size of the log.
    tvx_msgbox_clear_log();
  }
  void TearDown() override {
    // The window goes first, then the dialog object, and both go before the base class tears down
    // the drawing that the model was read from.
    if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
    dialog_.reset();
    SymbolsDrawing::TearDown();
  }
  CLayerViewSettingDlg& Settings() { return dialog_->SettingsPage(); }
  P& Properties() { return dialog_->PropertiesPage(); }
  // Looks a pane up by its exact name among those displayed and returns null if there is none. The
  // list page keeps the pane, so the caller must not delete it.
  CLayerViewDlg* Pane(const wchar_t* name) {
    const auto& panes = dialog_->ListPage().DisplayPanes();
    for (INT_PTR i = 0; i < panes.GetSize(); ++i)
      if (panes[i]->GetName() == name) return panes[i];
    return nullptr;
  }
  void OpenSettings() {
    Click(dialog_.get(), M::kSettings);
    ASSERT_TRUE(Settings().IsWindowVisible());
  }
  // The dialog has pointers to the settings and the model. Being declared last it would also be
  // destroyed first.
  CLayerViewSetting settings_;
  CLayerViewModel model_;
  CLayerViewState state_;
  std::unique_ptr<M> dialog_;
};

// ---- settings ----

TEST_F(LayerViewPages, SettingsPageShowsTheRecordAndUpdateWritesEveryPage) {
  Open({L"A"});
  // The record gets values that differ from what the update should write, so the expectations at
  // the end cannot hold by chance.
  settings_.SetDoubleClickAction(9);  // outside the radios
  settings_.SetSelectedInfoOnly(false);
  settings_.SetInfoFlags(-1);
  settings_.SetSortLock(false);
  settings_.SetSort(0);
  settings_.SetGroupLock(false);
  settings_.SetGroupDisplay(true);
  OpenSettings();
  EXPECT_FALSE(dialog_->GetDlgItem(M::kUndo)->IsWindowEnabled());
  EXPECT_FALSE(dialog_->ListPage().IsWindowVisible());
  // The first page is shown, its button checked; the others follow their buttons.
  EXPECT_TRUE(Settings().MousePage().IsWindowVisible());
  EXPECT_EQ(Settings().PageButton(0).GetCheck(), 1);
  CMouseOptionDlg& mouse = Settings().MousePage();
  // Action 9 matches none of the radios, so all stay unchecked, and the update then stores 0.
  for (UINT id : {1259u, 1371u, 1372u, 1373u, 1374u, 1375u}) EXPECT_FALSE(mouse.IsDlgButtonChecked(id)) << id;
  Click(&Settings(), CLayerViewSettingDlg::kInfoButton);
  EXPECT_TRUE(Settings().InfoPage().IsWindowVisible());
  EXPECT_FALSE(Settings().MousePage().IsWindowVisible());

  // Confirmations: chosen, every box on, stores 1023 rather than -1.
  CInfoOptionDlg& info = Settings().InfoPage();
  EXPECT_FALSE(info.GetDlgItem(1450)->IsWindowEnabled());
  Click(&info, 1389);
  EXPECT_TRUE(info.GetDlgItem(1450)->IsWindowEnabled());
  // Sort: the last one used, but its list's choice is still written; grouping: the last choice
  // leaves the grouping record alone.
  CViewOptionDlg& view = Settings().ViewPage();
  view.SendDlgItemMessage(1406, CB_SETCURSEL, 1);
  CGroupOptionDlg& group = Settings().GroupPage();
  group.SendDlgItemMessage(1401, CB_SETCURSEL, 0);
  // These two pages are saved on their own first, because the full update overwrites the sort
  // afterwards: it is 1 after this call and 0 at the end.
  view.SaveToSetting();
  group.SaveToSetting();
  EXPECT_EQ(settings_.GetSort(), 1);
  EXPECT_FALSE(settings_.GetSortLock());
  EXPECT_TRUE(settings_.GetGroupDisplay());
  // The update then also stores the main dialog's state, whose sort and grouping the unlocked
  // setters take.
  Click(&Settings(), CLayerViewSettingDlg::kUpdate);

  EXPECT_EQ(settings_.GetDoubleClickAction(), 0);
  EXPECT_TRUE(settings_.GetSelectedInfoOnly());
  // 1023 has its ten lowest bits set, while -1 would have them all.
  EXPECT_EQ(settings_.GetInfoFlags(), 1023);
  EXPECT_EQ(settings_.GetSort(), 0);
  EXPECT_FALSE(Settings().IsWindowVisible());
  EXPECT_TRUE(dialog_->ListPage().IsWindowVisible());
  EXPECT_TRUE(dialog_->GetDlgItem(M::kUndo)->IsWindowEnabled());
}

TEST_F(LayerViewPages, CancelLeavesTheRecordAndTheNextOpeningShowsItAgain) {
  Open({L"A"});
  settings_.SetNewLayerName(L"画層");
  settings_.SetDefViewSize(1);
  OpenSettings();
  CNewLayerOptionDlg& page = Settings().NewLayerPage();
  page.SetDlgItemText(CNewLayerOptionDlg::kFormat, L"LAY");
  Click(&Settings().ViewPage(), 1410);
  Click(&Settings(), CLayerViewSettingDlg::kCancel);
  // The edited text and the clicked radio lived in the controls alone. Cancel writes neither, and
  // the next opening fills the page from the record again.
  EXPECT_EQ(settings_.GetNewLayerName(), L"画層");
  EXPECT_EQ(settings_.GetDefViewSize(), 1);
  OpenSettings();
  CString text;
  page.GetDlgItemText(CNewLayerOptionDlg::kFormat, text);
  EXPECT_EQ(text, L"画層");
  EXPECT_TRUE(Settings().ViewPage().IsDlgButtonChecked(1411));
  // Enter and Escape neither close the page nor act.
  MSG key{Settings().ViewPage().GetDlgItem(CViewOptionDlg::kExcludedEdit)->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  // A true result means the key was consumed, so the dialog's default handling, which would close
  // it, does not see it. Escape is tried on an option page and Enter on the settings page around
  // it.
  EXPECT_TRUE(Settings().ViewPage().PreTranslateMessage(&key));
  key.wParam = VK_RETURN;
  EXPECT_TRUE(Settings().PreTranslateMessage(&key));
  EXPECT_TRUE(Settings().IsWindowVisible());
}

TEST_F(LayerViewPages, ExcludedLayerListTakesAHundredValidNames) {
  Open({L"A"});
  CStringArray none;
  // Starts from an empty list, so the counts in the table are exact.
  settings_.SetExcludedLayers(none);
  OpenSettings();
  CViewOptionDlg& view = Settings().ViewPage();
  auto add = [&view](const CString& name) {
    view.SetDlgItemText(CViewOptionDlg::kExcludedEdit, name);
    view.OnAdd();
  };
  const struct {
    const wchar_t* name;
    int countAfter;
    const wchar_t* box;  // null: no box
  } cases[] = {
      {L"KEEP", 1, nullptr},
      {L"keep", 1, nullptr},  // the same name in another case: left out silently
      {L"X|REF", 2, nullptr},  // a reference layer's name passes without the symbol check
      {L"|REF", 2, L"指定画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='"},
      {L"A*B", 2, L"指定画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='"},
      {L"", 2, L"指定画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='"},
      {kLong, 2, L"指定画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='"},
  };
  // The log is cleared for each name, so the size check shows whether this name alone gave a box.
  // A bar is accepted with text before it, as in X|REF, but not as the first character.
  for (const auto& c : cases) {
    tvx_msgbox_clear_log();
    add(c.name);
    EXPECT_EQ(view.ItemCount(), c.countAfter) << c.name;
    ASSERT_EQ(tvx_msgbox_log().size(), c.box ? 1u : 0u) << c.name;
    if (c.box) EXPECT_EQ(tvx_msgbox_log()[0].text, c.box);
  }
  // Two names are in the list by now, so the loop adds L002 to L099, 98 names, and reaches 100.
  for (int i = view.ItemCount(); i < 100; ++i) {
    CString name;
    name.Format(L"L%03d", i);
    add(name);
  }
  EXPECT_EQ(view.ItemCount(), 100);
  tvx_msgbox_clear_log();
  // The name itself is valid and new, so the box can come from the limit alone.
  add(L"ONEMORE");
  EXPECT_EQ(view.ItemCount(), 100);
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"指定画層数は100件までです。");
  // A label edit to an invalid name keeps the old text.
  EXPECT_FALSE(view.OnEndLabelEdit(0, L"BAD?"));
  EXPECT_EQ(view.ItemText(0), L"KEEP");
  Click(&Settings(), CLayerViewSettingDlg::kUpdate);
  CStringArray stored;
  settings_.GetExcludedLayers(stored);
  ASSERT_EQ(stored.GetSize(), 100);
  // The stored list keeps the order of entry: KEEP at 0, X|REF at 1.
  EXPECT_EQ(stored[1], L"X|REF");
}

TEST_F(LayerViewPages, ResizingStretchesTheOptionPagesAndKeepsTheButtonsCentred) {
  Open({L"A"});
  OpenSettings();
  // Rectangles are taken relative to the settings page, so its own place on the screen does not
  // matter.
  auto rect = [this](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    Settings().ScreenToClient(&r);
    return r;
  };
  CRect before = rect(&Settings().MousePage());
  CRect window;
  dialog_->GetWindowRect(&window);
  // SWP_NOMOVE makes the two zeros irrelevant: the window grows by 120 and 60 and stays where it
  // is.
  dialog_->SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
  CRect after = rect(&Settings().MousePage()), client;
  Settings().GetClientRect(&client);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  EXPECT_EQ(after.Width(), before.Width() + 120);
  EXPECT_EQ(after.Height(), before.Height() + 60);
  // The view page is hidden at this moment and must be resized all the same, or it would have the
  // old size when its button is clicked.
  EXPECT_EQ(rect(&Settings().ViewPage()), after);
  CRect update = rect(Settings().GetDlgItem(CLayerViewSettingDlg::kUpdate));
  CRect cancel = rect(Settings().GetDlgItem(CLayerViewSettingDlg::kCancel));
  int gap = cancel.left - update.right;
  // The middle of the gap between the two buttons has to be the middle of the page. One pixel of
  // tolerance covers odd widths, whose half is not a whole number.
  EXPECT_NEAR(update.right + gap / 2.0, client.Width() / 2.0, 1.0);
}

// ---- layer properties ----

TEST_F(LayerViewPages, PropertiesPageLoadsTheLayerAndRefusesWhatCannotBeWritten) {
  // Added before Open() so that the model reads it and it gets a pane.
  NewLayer(L"X|REF");
  Open({L"A", L"B"});
  const struct {
    const wchar_t* pane;
    const wchar_t* name;
    const wchar_t* box;  // null: accepted
  } cases[] = {
      {L"0", L"Z", L"選択した画層は名前の変更はできません。\r\n次の画層は名前変更できません:\r\n　・画層0\r\n　・外部参照の従属画層"},
      {L"X|REF", L"Y", L"選択した画層は名前の変更はできません。\r\n次の画層は名前変更できません:\r\n　・画層0\r\n　・外部参照の従属画層"},
      {L"A", L"b", L"選択した画層名[b]は既に存在しています。"},
      {L"A", L"C<D", L"画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='"},
      {L"A", L"", L"画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='"},
      {L"A", L"X|Y", L"画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='"},
      {L"A", kLong, L"画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='"},
      {L"A", L"a", nullptr},  // a change of case only: renamed
      {L"X|REF", L"X|REF", nullptr},
  };
  // The cases share one drawing, so their order matters: the accepted rename of A to a comes after
  // the refusals that look up the pane A. The final case keeps its name, which is accepted even
  // for a reference layer.
  for (const auto& c : cases) {
    CLayerViewDlg* pane = Pane(c.pane);
    ASSERT_NE(pane, nullptr) << c.pane;
    dialog_->OpenLayerProperties(pane);
    ASSERT_TRUE(Properties().IsWindowVisible());
    EXPECT_NE(Properties().GetPreviewPane(), nullptr);
    CString shown;
    Properties().GetDlgItemText(P::kName, shown);
    EXPECT_EQ(shown, c.pane);
    Properties().SetDlgItemText(P::kName, c.name);
    tvx_msgbox_clear_log();
    Click(&Properties(), P::kOkButton);
    if (c.box) {
      ASSERT_EQ(tvx_msgbox_log().size(), 1u) << c.name;
      EXPECT_EQ(tvx_msgbox_log()[0].text, c.box);
      EXPECT_EQ(tvx_msgbox_log()[0].caption, L"画層");
      EXPECT_TRUE(Properties().IsWindowVisible());
      // After a refusal the page stays open with the bad name in it. Cancel leads back to the list
      // for the next case.
      Click(&Properties(), P::kCancelButton);
    } else {
      EXPECT_TRUE(tvx_msgbox_log().empty());
      EXPECT_FALSE(Properties().IsWindowVisible());
    }
    EXPECT_TRUE(dialog_->ListPage().IsWindowVisible());
  }
  AcDbLayerTableRecord* layer = nullptr;
  // The lookup ignores case and would find A as well, so the exact spelling is compared below.
  // That is done before the close, as the name belongs to the record.
  ASSERT_NE(Layer(L"a", layer), nullptr);
  const ACHAR* name = nullptr;
  layer->getName(name);
  EXPECT_STREQ(name, L"a");
  layer->close();
  // Each accepted change is one undo mark.
  EXPECT_EQ(model_.GetUndoMarkCount(), 2);
}

TEST_F(LayerViewPages, ByLayerLineTypeAndTheCurrentLayersFreezeAreRefused) {
  Open({L"A"});
  dialog_->OpenLayerProperties(Pane(L"0"));
  // The list leaves ByLayer and ByBlock out; an item of that text, in any case, is refused.
  CAcUiLineTypeComboBox& types = Properties().LinetypeList();
  // The selection is kept and put back later, so that the second OK writes the line type the layer
  // already had.
  int kept = types.GetCurSel();
  types.SetCurSel(types.AddString(L"byBlock"));
  Click(&Properties(), P::kOkButton);
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text,
            L"選択した線種への設定はできません。\r\n次の線種への設定はできません:\r\n　・ByLayer\r\n　・ByBLock");
  EXPECT_TRUE(Properties().IsWindowVisible());
  types.DeleteString(static_cast<UINT>(types.GetCount() - 1));
  types.SetCurSel(kept);
  // Layer 0 is current: its freeze switch gives the box and unchecks itself.
  tvx_msgbox_clear_log();
  Click(&Properties(), P::kFrozen);
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].caption, L"画層 - フリーズできません");
  // The check state is asked from the button object attached to the handle. FromHandlePermanent()
  // gives null when there is none, instead of a temporary wrapper that the cast would reject.
  auto* frozen = dynamic_cast<symbols::CTvxBtn*>(CWnd::FromHandlePermanent(Properties().GetDlgItem(P::kFrozen)->m_hWnd));
  ASSERT_NE(frozen, nullptr);
  EXPECT_EQ(frozen->GetCheck(), 0);
  // OK after the refused freeze must go through and leave the record thawed.
  Click(&Properties(), P::kOkButton);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_NE(Layer(L"0", layer), nullptr);
  EXPECT_FALSE(layer->isFrozen());
  layer->close();
}

TEST_F(LayerViewPages, PreviewThenCancelGivesTheLayerItsColourBack) {
  Open({L"A"});
  CLayerViewDlg* pane = Pane(L"A");
  CLayerItem* entry = pane->GetSingleLayer();
  int r0, g0, b0;
  // Colour 7 is shown by the background, so the values found here are compared later, not fixed
  // ones.
  entry->GetRGB(r0, g0, b0);
  AcDbObjectId linetype = entry->GetLinetypeId();
  dialog_->OpenLayerProperties(pane);
  Properties().ColorList().SetColorIndex(1);
  // The preview already changes the entry, which turns to 255, 0, 0 for index 1. Cancel therefore
  // has to restore it, not merely close the page.
  Click(&Properties(), P::kPreview);
  int r, g, b;
  entry->GetRGB(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  Click(&Properties(), P::kCancelButton);
  entry->GetRGB(r, g, b);
  EXPECT_EQ(r, r0);
  EXPECT_EQ(g, g0);
  EXPECT_EQ(b, b0);
  EXPECT_EQ(entry->GetLinetypeId(), linetype);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_NE(Layer(L"A", layer), nullptr);
  // The record in the drawing is checked as well as the entry, and no undo mark may remain from a
  // preview that was cancelled.
  EXPECT_EQ(layer->color().colorIndex(), 7);
  layer->close();
  EXPECT_EQ(model_.GetUndoMarkCount(), 0);
}

TEST_F(LayerViewPages, NewLayerTakesTheNextFreeNameAndGetsItsPane) {
  Open({L"画層001", L"画層002"});
  // Set after Open(), which would otherwise load the stored format over it. The offered name is
  // this text with a three-digit number: 001 and 002 are taken, so 003 is next.
  settings_.SetNewLayerName(L"画層");
  Click(&dialog_->ListPage(), CLayerViewListDlg::kNewLayer);
  ASSERT_TRUE(Properties().IsWindowVisible());
  // The layer does not exist yet, so there is no pane to preview.
  EXPECT_EQ(Properties().GetPreviewPane(), nullptr);
  CString name;
  Properties().GetDlgItemText(P::kName, name);
  EXPECT_EQ(name, L"画層003");
  // A name that is taken is refused; the offered one is made, locked, with its pane.
  Properties().SetDlgItemText(P::kName, L"画層001");
  Click(&Properties(), P::kOkButton);
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"選択した画層名[画層001]は既に存在しています。");
  // The page is still open after the refusal, and the name read earlier is put back.
  Properties().SetDlgItemText(P::kName, name);
  Properties().SetDlgItemText(P::kDescription, L"made here");
  Click(&Properties(), P::kLocked);
  Click(&Properties(), P::kOkButton);
  EXPECT_FALSE(Properties().IsWindowVisible());
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_NE(Layer(L"画層003", layer), nullptr);
  EXPECT_TRUE(layer->isLocked());
  EXPECT_FALSE(layer->isOff());
  EXPECT_EQ(layer->color().colorIndex(), 7);
  EXPECT_STREQ(layer->description(), L"made here");
  layer->close();
  EXPECT_NE(Pane(L"画層003"), nullptr);
  // The refused attempt leaves no mark, so the new layer accounts for the one counted.
  EXPECT_EQ(model_.GetUndoMarkCount(), 1);
}

TEST_F(LayerViewPages, DoubleClickActionFiveAndThePaneMenuOpenThePage) {
  Open({L"A", L"B"});
  settings_.SetDoubleClickAction(5);
  dialog_->ListPage().OnPaneDoubleClick(Pane(L"B"));
  ASSERT_TRUE(Properties().IsWindowVisible());
  // The page works on the very entry the pane shows, not on a copy, hence the comparison of
  // pointers.
  EXPECT_EQ(Properties().GetEntry(), Pane(L"B")->GetSingleLayer());
  // The settings cannot be opened while this page is up; OK enables the button again.
  EXPECT_FALSE(dialog_->GetDlgItem(M::kSettings)->IsWindowEnabled());
  Properties().SetDlgItemText(P::kName, L"RENAMED");
  Click(&Properties(), P::kOff);
  Click(&Properties(), P::kOkButton);
  EXPECT_TRUE(dialog_->GetDlgItem(M::kSettings)->IsWindowEnabled());
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_NE(Layer(L"RENAMED", layer), nullptr);
  EXPECT_TRUE(layer->isOff());
  layer->close();
  // The pane shows the new name.
  EXPECT_NE(Pane(L"RENAMED"), nullptr);
  // The pane menu's その他のプロパティ opens it too.
  Pane(L"A")->RunMenuCommand(40078);
  ASSERT_TRUE(Properties().IsWindowVisible());
  EXPECT_EQ(Properties().GetEntry(), Pane(L"A")->GetSingleLayer());
}

TEST_F(LayerViewPages, PlotStylesFollowTheColoursWhenPstylemodeIsOne) {
  Open({L"A"});
  resbuf value;
  ASSERT_EQ(acedGetVar(L"PSTYLEMODE", &value), RTNORM);
  // Checks the premise first: 1 means that plot styles depend on the colour, and a layer then has
  // no plot style of its own to choose.
  ASSERT_EQ(value.resval.rint, 1);
  dialog_->OpenLayerProperties(Pane(L"A"));
  EXPECT_FALSE(Properties().PlotStyleList().IsWindowEnabled());
}

}  // namespace
