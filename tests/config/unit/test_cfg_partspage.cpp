// The parts-table page under a tab control of its own: its rows and items, display types, row
// moves, the in-place cell edits, the choices of the alignment column, what SavePage gives the
// model, and the display-type name dialog's check.
#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "cfg_pages.h"
#include "cfg_settings.h"
#include "cfg_util.h"
#include "module_session.h"

namespace cfgtest {
namespace {

// Builds the host, tab control and fonts but not the page, so that a test can change the loaded
// model before Open() shows it.
class CfgPartsPage : public CfgHubTest {
 protected:
  void SetUp() override {
    CfgHubTest::SetUp();
    tvx_msgbox_clear_log();
    model_.Load();
    ASSERT_TRUE(host_.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    ASSERT_TRUE(tab_.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(0, 0, 880, 660), &host_, 802));
    fonts_[0] = &header_;
    fonts_[1] = &row_;
    header_.CreatePointFont(100, L"ＭＳ ゴシック");
    row_.CreatePointFont(110, L"ＭＳ ゴシック");
  }
  // An ASSERT that fails here leaves only this helper; the test itself goes on.
  void Open() {
    ASSERT_TRUE(page_.CreateLinePage(&model_, CPartsTableSheet::IDD, fonts_, nullptr, &tab_));
    tab_.AddPage(L"部品表", &page_, 0);
    tab_.LoadAllPages();
  }
  void TearDown() override {
    tab_.RemoveAllPages();
    // The page has no window if the set-up or Open() failed early, hence the check.
    if (page_.m_hWnd) page_.DestroyWindow();
    tab_.DestroyWindow();
    host_.DestroyWindow();
    // Undone here and not in the test, so a hidden module cannot leak into later tests even when
    // an assertion ends the test early.
    tvx_unhide_all();
    CfgHubTest::TearDown();
  }
  void Click(int id) { page_.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Joins one column from top to bottom with ";" after each text, so a single comparison covers
  // content, order and row count.
  std::string Column(int column) {
    std::string out;
    for (int r = 0; r < page_.m_items.GetItemCount(); ++r) out += U(page_.m_items.GetItemText(r, column)) + ";";
    return out;
  }
  // One digit for each row, "1" for checked.
  std::string Checks() {
    std::string out;
    for (int r = 0; r < page_.m_items.GetItemCount(); ++r) out += page_.m_items.GetCheck(r) ? "1" : "0";
    return out;
  }
  void SelectOnly(std::initializer_list<int> rows) {
    // Item -1 means all items, so the old selection is cleared before the new one is set.
    page_.m_items.SetItemState(-1, 0, LVIS_SELECTED);
    for (int r : rows) page_.m_items.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Edits a cell through the list's own message, with the row in the low word and the column in
  // the high word. A nonzero answer means the text was accepted.
  bool Edit(int row, int column, const wchar_t* text) {
    return page_.m_items.SendMessage(TVXM_INPLACEEDIT, MAKEWPARAM(row, column), reinterpret_cast<LPARAM>(text)) != 0;
  }
  CCfgSettings model_;
  CWnd host_;
  CSheetTabCtrl tab_;
  CFont header_, row_;
  CFont* fonts_[2];
  CPartsTableSheet page_;
};

// The prompts in their first order, each with the trailing ";" that Column() adds.
const char kPrompts[] = "品番;図番;名称;材質;数量;備考;";

TEST_F(CfgPartsPage, LoadShowsTheEntriesItemsAndTheDefaultType) {
  // Both values must be set before Open(), because the page fills its controls from the model
  // while loading.
  model_.m_strPartsTextStyle = L"NoSuchStyle";
  model_.m_nPartsTextColor = 140;
  Open();
  ASSERT_EQ(page_.m_grid.GetCount(), 2);
  EXPECT_EQ(page_.m_grid.GetCellText(0, 0), Tvx_GetNthLine(model_.m_arrLineTypes[8], 0));
  EXPECT_EQ(Column(2), kPrompts);
  EXPECT_EQ(Checks(), "111111") << "Default holds every item";
  EXPECT_FALSE(page_.GetDlgItem(10102)->IsWindowEnabled()) << "Default cannot be deleted";
  CString style;
  page_.GetDlgItemText(10203, style);
  EXPECT_EQ(style, CString(L"NoSuchStyle")) << "a style the combo lacks is added";
  EXPECT_EQ(page_.m_color.GetColorIndex(), 140);
  EXPECT_TRUE(page_.m_items.IsChoiceColumn(5) && page_.m_items.IsNumberColumn(4) && page_.m_items.IsTextColumn(1));
  EXPECT_FALSE(page_.m_items.IsTextColumn(0) || page_.m_items.IsChoiceColumn(0) || page_.m_items.IsNumberColumn(0));
}

// The cases run on the same list, each starting from the order the last one left. The unchecked 名称
// serves as a marker: it starts in row 2, goes up to row 1 ("101111") and comes back down to row 2
// ("110111").
TEST_F(CfgPartsPage, RowMovesCarryTextsChecksAndItems) {
  Open();
  page_.m_items.SetCheck(2, FALSE);
  const struct {
    const char* name;
    std::initializer_list<int> selected;
    int button;
    const char* prompts;
    const char* checks;
  } cases[] = {
      {"row 0 among them: nothing", {0, 2}, 10106, kPrompts, "110111"},
      {"two rows up", {2, 4}, 10106, "品番;名称;図番;数量;材質;備考;", "101111"},
      {"the last row down: nothing", {5}, 10107, "品番;名称;図番;数量;材質;備考;", "101111"},
      {"two rows down", {0, 1}, 10107, "図番;品番;名称;数量;材質;備考;", "110111"},
  };
  for (const auto& c : cases) {
    // A selection touching the edge in the direction of the move blocks the whole move: with rows
    // 0 and 2 selected, row 2 stays too.
    SelectOnly(c.selected);
    Click(c.button);
    EXPECT_EQ(Column(2), c.prompts) << c.name;
    EXPECT_EQ(Checks(), c.checks) << c.name;
  }
  // Item data moved with the texts: saving reorders the definition's items.
  tab_.SaveAllPages();
  // The order is read from the model's definition, not from the list, so it shows that each row
  // still led to its own item.
  std::string order;
  for (const auto& item : model_.m_pPartsDef->m_items) order += U(item->m_strPrompt) + ";";
  EXPECT_EQ(order, "図番;品番;名称;数量;材質;備考;");
}

TEST_F(CfgPartsPage, CellEditsUpperCaseNamesAndOfferTheAlignments) {
  Open();
  // Column 1 stores "bom9" as "BOM9", while column 2 keeps the case as typed.
  EXPECT_TRUE(Edit(1, 1, L"bom9"));
  EXPECT_TRUE(Edit(1, 2, L"prompt kept"));
  EXPECT_TRUE(Edit(1, 4, L"25"));
  EXPECT_TRUE(Edit(1, 5, L"右下"));
  EXPECT_FALSE(Edit(1, 5, L"nowhere")) << "not a choice";
  EXPECT_FALSE(Edit(1, 0, L"x")) << "the check box column has no editor";
  EXPECT_EQ(U(page_.m_items.GetItemText(1, 1)), "BOM9");
  EXPECT_EQ(U(page_.m_items.GetItemText(1, 2)), "prompt kept");
  EXPECT_EQ(U(page_.m_items.GetItemText(1, 4)), "25");
  // Still the accepted choice: the refused "nowhere" did not overwrite it.
  EXPECT_EQ(U(page_.m_items.GetItemText(1, 5)), "右下");
  CStringList choices;
  page_.m_items.SetFocus();
  page_.SendMessage(kTvxPartsChoicesMessage, 5, reinterpret_cast<LPARAM>(&choices));
  EXPECT_EQ(choices.GetCount(), 9);
  // The list still holds the nine alignments from the call before, so a count of 0 shows that the
  // page empties it.
  page_.SendMessage(kTvxPartsChoicesMessage, 2, reinterpret_cast<LPARAM>(&choices));
  EXPECT_EQ(choices.GetCount(), 0) << "other columns have no choices";
}

TEST_F(CfgPartsPage, DisplayTypesDiscardUnappliedMarksAndSaveAppliesTheShownOne) {
  Open();
  // Defined without items and after the page was loaded, so the type starts with no marks and the
  // combo does not know it yet.
  page_.m_pModel->m_pPartsDef->SetDisplayType(L"SHORT", nullptr);
  CComboBox* types = static_cast<CComboBox*>(page_.GetDlgItem(10201));
  CPartsTableSheet::SelectOrAdd(types, L"SHORT");
  EXPECT_EQ(types->GetCount(), 2) << "added";
  CPartsTableSheet::SelectOrAdd(types, L"Default");
  CPartsTableSheet::SelectOrAdd(types, L"short");
  EXPECT_EQ(types->GetCount(), 2);
  CString shown;
  types->GetLBText(types->GetCurSel(), shown);
  EXPECT_EQ(shown, CString(L"SHORT")) << "found ignoring case, not added";
  // Selecting a combo entry from code sends no change notification, so the handler is called by
  // hand after each choice.
  page_.OnDisplayTypeChanged();
  EXPECT_EQ(Checks(), "000000");
  EXPECT_TRUE(page_.GetDlgItem(10102)->IsWindowEnabled());
  // This mark is followed by a change of type without a save, which drops it; the mark on row 3
  // below is saved while SHORT is shown.
  page_.m_items.SetCheck(1, TRUE);
  CPartsTableSheet::SelectOrAdd(types, L"Default");
  page_.OnDisplayTypeChanged();
  CPartsTableSheet::SelectOrAdd(types, L"SHORT");
  page_.OnDisplayTypeChanged();
  EXPECT_EQ(Checks(), "000000") << "the mark was never applied";
  page_.m_items.SetCheck(3, TRUE);
  tab_.SaveAllPages();
  ASSERT_NE(model_.m_pPartsDef->FindDisplayType(L"SHORT"), nullptr);
  // One item, from row 3 alone; the dropped mark on row 1 would make it two.
  EXPECT_EQ(model_.m_pPartsDef->FindDisplayType(L"SHORT")->size(), 1u);
  EXPECT_EQ(model_.m_strPartsDefDisplayType, CString(L"SHORT"));
}

TEST_F(CfgPartsPage, SavePageGivesTheModelTheTableSettings) {
  Open();
  // Pairs each edit control with its model field through a member pointer, so the same table
  // drives both the typing and the check.
  const struct {
    int id;
    const wchar_t* text;
    CString CCfgSettings::*field;
  } edits[] = {{10151, L"7.5", &CCfgSettings::m_strPartsRowHeight},
               {10152, L"1.25", &CCfgSettings::m_strPartsHMargin},
               {10153, L"0", &CCfgSettings::m_strPartsVMargin},
               {10154, L"2.5", &CCfgSettings::m_strPartsTextHeight}};
  for (const auto& e : edits) page_.SetDlgItemText(e.id, e.text);
  page_.m_color.SetColorIndex(3);
  page_.m_grid.SetCellText(L"表の線", 0, 0);
  page_.m_grid.SetCellText(L"図の線", 1, 0);
  tab_.SaveAllPages();
  for (const auto& e : edits) EXPECT_EQ(model_.*e.field, CString(e.text)) << e.id;
  EXPECT_EQ(model_.m_nPartsTextColor, 3);
  EXPECT_EQ(Tvx_GetNthLine(model_.m_arrLineTypes[8], 0), CString(L"表の線"));
  EXPECT_EQ(Tvx_GetNthLine(model_.m_arrLineTypes[9], 0), CString(L"図の線"));
}

TEST_F(CfgPartsPage, TheEditorButtonWithoutThePartsModulePrintsTheMessage) {
  Open();
  tvx_hide_module(L"TvxUtil02.arx");
  // Cleared just before the click, because the whole transcript is compared and earlier output
  // would spoil the match.
  tvx_transcript_clear();
  Click(10109);
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()), "\n cannot found TvxUtil02.arx.");
}

TEST_F(CfgPartsPage, NewNameDialogRefusesTakenNamesIgnoringCase) {
  // Only the letter case is ignored. A leading space makes " Default" a different name, and an
  // empty name is accepted as well.
  const struct {
    const wchar_t* name;
    bool accepted;
  } cases[] = {{L"DEFAULT", false}, {L"Other", true}, {L"", true}, {L" Default", true}};
  for (const auto& c : cases) {
    tvx_msgbox_clear_log();
    CNewDisplayNameDialog dialog(&host_);
    CStringArray names;
    names.Add(L"Default");
    dialog.SetExistingNames(names);
    // Created modeless, so OnOK() can be called directly and the controls can still be read
    // afterwards; the window lasts until DestroyWindow().
    ASSERT_TRUE(dialog.Create(CNewDisplayNameDialog::IDD, &host_));
    dialog.SetDlgItemText(CNewDisplayNameDialog::kName, c.name);
    dialog.OnOK();
    EXPECT_EQ(tvx_msgbox_log().empty(), c.accepted) << U(c.name);
    if (!c.accepted) {
      EXPECT_EQ(tvx_to_utf8(tvx_msgbox_log()[0].text), "その名前はすでに登録されています。");
      EXPECT_EQ(tvx_to_utf8(tvx_msgbox_log()[0].caption), "- 総合設定 -");
      CString kept;
      dialog.GetDlgItemText(CNewDisplayNameDialog::kName, kept);
      EXPECT_EQ(kept, CString(c.name)) << "the text stays";
    }
    // Holds for refused names too: GetName() gives the typed text either way, so it does not tell
    // whether the name was accepted.
    EXPECT_EQ(dialog.GetName(), CString(c.name));
    dialog.DestroyWindow();
  }
}

}  // namespace
}  // namespace cfgtest
