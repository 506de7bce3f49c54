// The Layer View's main dialog and list page made in the test process: pages and the grid of a
// short last page, the empty list, selection by clicks with Ctrl and Shift, the menu rules by
// display mode and selection, name groups in the group overview, and the confirmation skip rule.
#include <memory>

#include "ed/msgbox.h"
#include "layerview/lv_context.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_maindlg.h"
#include "layerview/lv_model.h"
#include "layerview/lv_settings.h"
#include "mfc/ui_events.h"
#include "symbols_fixture.h"
#include "win/keyboard.h"

namespace {

using namespace symtest;
using M = CMainLayerViewDlg;

void NewLayer(const CString& name) {
  AcDbLayerTable* table = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getLayerTable(table, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName(name);
  AcDbObjectId id;
  table->add(id, layer);
  layer->close();
  table->close();
}

class LayerViewDialogs : public SymbolsDrawing {
 protected:
  // Layer 0 and the given layers; the dialog made modeless over them.
  void Open(const std::vector<CString>& layers, int division) {
    for (const CString& name : layers) NewLayer(name);
    settings_.LoadFromStore();
    settings_.SetDivision(division);
    ASSERT_TRUE(model_.LoadLayers(&settings_));
    ASSERT_TRUE(model_.BuildDrawObjects());
    model_.SetState(&state_);
    dialog_ = std::make_unique<M>(&settings_);
    dialog_->SetModel(&model_);
    ASSERT_TRUE(dialog_->Create(M::IDD));
    dialog_->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
    dialog_.reset();
    SymbolsDrawing::TearDown();
  }
  CLayerViewListDlg& List() { return dialog_->ListPage(); }
  CString PageLabel() {
    CString text;
    List().GetDlgItemText(CLayerViewListDlg::kPageLabel, text);
    return text;
  }
  CRect PaneRect(CLayerViewDlg* pane) {
    CRect r;
    pane->GetWindowRect(&r);
    return r;
  }
  CLayerViewSetting settings_;
  CLayerViewModel model_;
  CLayerViewState state_;
  std::unique_ptr<M> dialog_;
};

std::vector<CString> Names(const wchar_t* prefix, int n) {
  std::vector<CString> out;
  for (int i = 1; i <= n; ++i) {
    CString s;
    s.Format(L"%s%02d", prefix, i);
    out.push_back(s);
  }
  return out;
}

TEST_F(LayerViewDialogs, ShortLastPageStartsAtTheTopLeftCellAndPagesWrap) {
  Open(Names(L"L", 12), 2);  // 13 panes, 12 a page
  CLayerViewListDlg& list = List();
  ASSERT_EQ(list.DisplayPanes().GetSize(), 13);
  EXPECT_EQ(PageLabel(), L"- Page: [ 1 / 2 ] -");
  ASSERT_EQ(list.PagePanes().GetSize(), 12);
  CRect first = PaneRect(list.PagePanes()[0]), second = PaneRect(list.PagePanes()[1]);
  // Cells of a row one pixel apart; the next row two pixels below.
  EXPECT_EQ(second.left, first.right + 1);
  EXPECT_EQ(PaneRect(list.PagePanes()[4]).top, first.bottom + 2);
  list.OnNextPage();
  EXPECT_EQ(PageLabel(), L"- Page: [ 2 / 2 ] -");
  ASSERT_EQ(list.PagePanes().GetSize(), 1);
  EXPECT_EQ(PaneRect(list.PagePanes()[0]).TopLeft(), first.TopLeft());
  list.OnNextPage();
  EXPECT_EQ(PageLabel(), L"- Page: [ 1 / 2 ] -");
  list.OnPreviousPage();
  EXPECT_EQ(PageLabel(), L"- Page: [ 2 / 2 ] -");
  // Sorted by name: layer 0 first, L12 last.
  EXPECT_EQ(list.DisplayPanes()[0]->GetName(), L"0");
  EXPECT_EQ(list.DisplayPanes()[12]->GetName(), L"L12");
}

TEST_F(LayerViewDialogs, NothingFoundGivesPageOneOfNone) {
  Open(Names(L"L", 3), 4);
  dialog_->SetDlgItemText(M::kSearchEdit, L"ZZZ*");
  dialog_->ApplyFilter(true);
  EXPECT_EQ(List().DisplayPanes().GetSize(), 0);
  EXPECT_EQ(PageLabel(), L"- Page: [ 1 / 0 ] -");
  EXPECT_FALSE(List().GetDlgItem(CLayerViewListDlg::kPrevPage)->IsWindowVisible());
  EXPECT_FALSE(List().GetDlgItem(CLayerViewListDlg::kNextPage)->IsWindowVisible());
  // Paging an empty list changes nothing.
  List().OnNextPage();
  EXPECT_EQ(PageLabel(), L"- Page: [ 1 / 0 ] -");
}

TEST_F(LayerViewDialogs, ClicksSelectWithCtrlAndShiftAndCtrlASelectsEveryPage) {
  Open(Names(L"L", 6), 1);  // 7 panes, 4 a page
  CLayerViewListDlg& list = List();
  auto click = [&](int page, bool ctrl, bool shift) {
    tvx_set_key_state(VK_CONTROL, ctrl);
    tvx_set_key_state(VK_SHIFT, shift);
    CLayerViewDlg* pane = list.PagePanes()[page];
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 30));
    tvx_set_key_state(VK_CONTROL, false);
    tvx_set_key_state(VK_SHIFT, false);
  };
  auto selected = [&] {
    std::vector<std::wstring> names;
    for (INT_PTR i = 0; i < list.SelectedPanes().GetSize(); ++i)
      names.emplace_back(list.SelectedPanes()[i]->GetName());
    return names;
  };
  click(1, false, false);
  EXPECT_EQ(selected(), (std::vector<std::wstring>{L"L01"}));
  click(3, true, false);
  EXPECT_EQ(selected(), (std::vector<std::wstring>{L"L01", L"L03"}));
  // Ctrl on a selected pane takes it out, and the release selects nothing alone.
  click(1, true, false);
  EXPECT_EQ(selected(), (std::vector<std::wstring>{L"L03"}));
  EXPECT_FALSE(list.PagePanes()[1]->GetHighlight());
  // Shift: from the last selected down to the clicked one.
  click(0, false, true);
  EXPECT_EQ(selected(), (std::vector<std::wstring>{L"L03", L"L02", L"L01", L"0"}));
  click(2, false, false);
  EXPECT_EQ(selected(), (std::vector<std::wstring>{L"L02"}));
  EXPECT_FALSE(list.PagePanes()[0]->GetHighlight());
  MSG key{list.PagePanes()[2]->m_hWnd, WM_KEYDOWN, 'A', 0};
  tvx_set_key_state(VK_CONTROL, true);
  EXPECT_TRUE(static_cast<CWnd*>(list.PagePanes()[2])->PreTranslateMessage(&key));
  tvx_set_key_state(VK_CONTROL, false);
  EXPECT_EQ(list.SelectedPanes().GetSize(), 7);
}

TEST_F(LayerViewDialogs, MenuRulesFollowTheDisplayModeAndTheSelection) {
  Open({L"P-1", L"P-2", L"Q-1", L"-X", L"Y-"}, 4);
  CLayerViewListDlg& list = List();
  struct Row {
    UINT id;
    bool none, one, several;
  };
  const Row standard[] = {{M::kMakeCurrent, false, true, false}, {M::kMove, false, true, true},
                          {M::kPaste, false, false, false},      {M::kMenuUndo, false, false, false},
                          {M::kFreeze, false, true, true},       {M::kMoreProperties, false, true, false},
                          {M::kFirstOperation, false, true, true}, {M::kSelectAll, true, true, true},
                          {M::kExit, true, true, true}};
  auto check = [&](const Row* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      list.DeselectAll();
      EXPECT_EQ(dialog_->IsCommandEnabled(rows[i].id), rows[i].none) << rows[i].id;
      list.SelectOnly(list.PagePanes()[0]);
      EXPECT_EQ(dialog_->IsCommandEnabled(rows[i].id), rows[i].one) << rows[i].id;
      list.SetPaneSelected(list.PagePanes()[1], true);
      EXPECT_EQ(dialog_->IsCommandEnabled(rows[i].id), rows[i].several) << rows[i].id;
    }
  };
  EXPECT_EQ(list.GetDisplayMode(), 0);
  check(standard, sizeof(standard) / sizeof(standard[0]));
  // The group overview: P and Q only (-X and Y- have no prefix); no CAD operation, no current layer.
  dialog_->SendDlgItemMessage(M::kClassCombo, CB_SETCURSEL, 1);
  dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(M::kClassCombo, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(dialog_->GetDlgItem(M::kClassCombo)->m_hWnd));
  EXPECT_EQ(list.GetDisplayMode(), 1);
  EXPECT_FALSE(dialog_->FilterCombo().IsWindowEnabled());
  ASSERT_EQ(list.DisplayPanes().GetSize(), 2);
  EXPECT_EQ(list.DisplayPanes()[0]->GetName(), L"P");
  EXPECT_EQ(list.DisplayPanes()[0]->GetGroup()->GetEntryCount(), 2);
  const Row groups[] = {{M::kMakeCurrent, false, false, false},
                        {M::kMoreProperties, false, false, false},
                        {M::kFirstOperation, false, false, false},
                        {M::kPartial, false, false, false},
                        {M::kFreeze, false, true, true}};
  check(groups, sizeof(groups) / sizeof(groups[0]));
  // The members of one group: CAD operations come back.
  list.SelectOnly(list.DisplayPanes()[0]);
  // A click on the toggle as a user makes it: the owner-drawn button checks itself.
  list.GetDlgItem(CLayerViewListDlg::kGroupToggle)->SendMessage(BM_CLICK);
  EXPECT_EQ(list.GetDisplayMode(), 2);
  ASSERT_EQ(list.DisplayPanes().GetSize(), 2);
  EXPECT_EQ(list.DisplayPanes()[1]->GetName(), L"P-2");
  list.SelectOnly(list.DisplayPanes()[0]);
  EXPECT_TRUE(dialog_->IsCommandEnabled(M::kFirstOperation));
}

// The division slider has a stop per division: its thumb shows the division, and a click on the
// channel near a stop chooses that stop's division.
TEST_F(LayerViewDialogs, TheDivisionSliderStopsAtEachDivision) {
  Open(Names(L"L", 3), 1);
  CLayerViewListDlg& list = List();
  auto* slider = static_cast<CSliderCtrl*>(list.GetDlgItem(CLayerViewListDlg::kSlider));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetNumTics(), 5u);
  EXPECT_EQ(slider->GetPos(), 100);
  CRect thumb;
  slider->GetThumbRect(&thumb);
  struct Case {
    int tic;  // the inner tick clicked beside (-1: the channel's right end)
    int division;
    const wchar_t* text;
  };
  const Case cases[] = {{2, 3, L"4×5"}, {0, 1, L"2×2"}, {-1, 4, L"5×6"}, {1, 2, L"3×4"}};
  for (const Case& c : cases) {
    CRect channel;
    slider->GetChannelRect(&channel);
    int x = c.tic < 0 ? channel.right - 1 : slider->GetTicPos(c.tic) + 2;
    LPARAM at = MAKELPARAM(x, (thumb.top + thumb.bottom) / 2);
    slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    slider->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(list.GetDivision(), c.division) << c.text;
    CString text;
    list.GetDlgItemText(CLayerViewListDlg::kDivisionText, text);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(LayerViewDialogs, ConfirmationsAskOnlyForTheBitsLeftOn) {
  Open({L"A"}, 4);
  const struct {
    bool selectedOnly;
    int flags, bit, answer;
    bool asked, goesOn;
  } cases[] = {
      {true, 0x100, 1, 0, false, true},           // bit clear: no box
      {true, 0x100, 256, IDCANCEL, true, false},  // bit set: the box, cancelled
      {true, 0x100, 256, IDOK, true, true},
      {true, -1, 1, IDCANCEL, true, false},       // -1 asks for everything
      {false, 0, 512, IDOK, true, true},          // the flags count only with the option on
  };
  for (const auto& c : cases) {
    settings_.SetSelectedInfoOnly(c.selectedOnly);
    settings_.SetInfoFlags(c.flags);
    tvx_msgbox_clear_log();
    if (c.asked) tvx_msgbox_queue_answer(c.answer);
    EXPECT_EQ(dialog_->Confirm(c.bit), c.goesOn) << c.flags << " " << c.bit;
    ASSERT_EQ(tvx_msgbox_log().size(), c.asked ? 1u : 0u) << c.flags << " " << c.bit;
    if (c.asked) {
      EXPECT_EQ(tvx_msgbox_log()[0].caption, L"画層");
    }
  }
  tvx_msgbox_clear_log();
  tvx_msgbox_queue_answer(IDOK);
  dialog_->Confirm(256);
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"この画層へ選択画層図形を貼付けてもよろしいですか。");
}

}  // namespace
