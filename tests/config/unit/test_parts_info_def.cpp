// The configuration module's parts-table definition: loading with its defaults, saving, the check's
// messages in their order, display types, the item grid and the smallest row height.
#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "parts_info_def.h"

namespace cfgtest {
namespace {

// Flattens each item to name/prompt/title/width/code so that one string comparison covers content
// and order. The quantity item has an empty name, so its entry starts with a slash.
std::string Items(const CPartsInfoDef& def) {
  std::string out;
  for (const auto& item : def.m_items)
    out += U(item->m_strName) + "/" + U(item->m_strPrompt) + "/" + U(item->m_strTitle) + "/" + U(item->m_strWidth) +
           "/" + std::to_string(item->m_nTextBase) + ";";
  return out;
}

// The prompts of a display type's items; "<none>" when there is no such type.
std::string TypeItems(const CPartsInfoDef& def, const wchar_t* name) {
  // The lists hold plain pointers to items that m_items owns through unique_ptr. A null result
  // means no such type, while a type whose list is empty gives "", so tests can tell the two
  // apart.
  const std::vector<CPartsInfoItem*>* list = def.FindDisplayType(name);
  if (!list) return "<none>";
  std::string out;
  for (const CPartsInfoItem* item : *list) out += U(item->m_strPrompt) + ";";
  return out;
}

class PartsDef : public CfgHubTest {
 protected:
  // Writes the five keys of item j. A null argument deletes its key, which differs from storing an
  // empty string: the tests use null for a missing title and L"" for the unnamed quantity item.
  static void StoreItem(int j, const wchar_t* name, const wchar_t* prompt, const wchar_t* title, const wchar_t* width,
                        const wchar_t* base) {
    const wchar_t* formats[5] = {L"PartsTable/List/Name%03d", L"PartsTable/List/Prompt%03d", L"PartsTable/List/Title%03d",
                                 L"PartsTable/List/ColWidth%03d", L"PartsTable/List/TxtBase%03d"};
    const wchar_t* values[5] = {name, prompt, title, width, base};
    for (int k = 0; k < 5; ++k) {
      CString key;
      // The index is padded to three digits, so j = 1 gives PartsTable/List/Name001.
      key.Format(formats[k], j);
      if (values[k])
        Set(key, values[k]);
      else
        Del(key);
    }
  }
};

const char kDefaults[] =
    "BALLOONNO/品番/No/10/5;BOM1/図番/図番/30/4;BOM2/名称/名称/50/4;BOM3/材質/材質/20/4;/数量/数量/10/5;BOM4/備考/備考/30/4;";

TEST_F(PartsDef, LoadWithoutKeysGivesTheDefaults) {
  // Both counts have to be absent for this case, since stored ones would make Load read a saved
  // table instead of the defaults.
  Del(L"PartsTable/List/Lot");
  Del(L"PartsTable/DisplayTypeLot");
  CPartsInfoDef def;
  def.Load();
  EXPECT_EQ(Items(def), kDefaults);
  ASSERT_EQ(def.m_types.size(), 1u);
  EXPECT_EQ(U(def.m_types[0]->m_strName), "Default");
  // The stored name is "Default"; finding it as "default" shows that the lookup ignores case.
  EXPECT_EQ(TypeItems(def, L"default"), "品番;図番;名称;材質;数量;備考;");
}

TEST_F(PartsDef, LoadDropsIncompleteItemsUnknownAlignmentsAndUnmatchedEntries) {
  // A count of 4 makes Load read indices 0 to 3. Item 1 is dropped there, so the later items move
  // up in m_items.
  Set(L"PartsTable/List/Lot", L"4");
  StoreItem(0, L"BALLOONNO", L"品番", L"No", L"10", L"右下");
  StoreItem(1, L"BOM1", L"図番", nullptr, L"30", L"中央");  // no title: dropped
  StoreItem(2, L"", L"数量", L"数量", L"10", L"真ん中");     // an unknown name is 左上
  StoreItem(3, L"BOM2", L"名称", L"名称", L"50", L"左下");
  Set(L"PartsTable/DisplayTypeLot", L"3");
  Set(L"PartsTable/Type000/DisplayType", L"A");
  Set(L"PartsTable/Type000/DisplayLot", L"3");
  Set(L"PartsTable/Type000/DispName000", L"BOM2");
  Set(L"PartsTable/Type000/DispPromp000", L"名称");
  // An empty name cannot identify an item by itself, so this entry carries the prompt 数量 to reach
  // the unnamed item 2.
  Set(L"PartsTable/Type000/DispName001", L"");
  Set(L"PartsTable/Type000/DispPromp001", L"数量");
  Set(L"PartsTable/Type000/DispName002", L"BOM1");  // dropped with its item
  Set(L"PartsTable/Type000/DispPromp002", L"図番");
  Set(L"PartsTable/Type001/DisplayType", L"");       // no name: skipped
  // Only the name is stored for this type. It still loads, with an empty list, whereas Type001 is
  // skipped for having no name.
  Set(L"PartsTable/Type002/DisplayType", L"Empty");
  CPartsInfoDef def;
  def.Load();
  // The alignment names arrive as codes: 右下 is 9, 左下 is 7, and the unknown 真ん中 falls back to 1.
  EXPECT_EQ(Items(def), "BALLOONNO/品番/No/10/9;/数量/数量/10/1;BOM2/名称/名称/50/7;");
  ASSERT_EQ(def.m_types.size(), 2u);
  EXPECT_EQ(TypeItems(def, L"A"), "名称;数量;");
  EXPECT_EQ(TypeItems(def, L"EMPTY"), "");
  EXPECT_EQ(TypeItems(def, L"Default"), "<none>");
}

TEST_F(PartsDef, SaveRemovesTheOldKeysAndRenumbers) {
  Set(L"PartsTable/List/Lot", L"3");
  StoreItem(0, L"BALLOONNO", L"品番", L"No", L"10", L"中央");
  StoreItem(1, L"BOM1", L"図番", nullptr, L"30", L"中央");
  StoreItem(2, L"BOM2", L"名称", L"名称", L"50", L"中央");
  Set(L"PartsTable/DisplayTypeLot", L"2");
  // The nameless type is skipped on loading, so "Old" is the only type in memory. Once it is
  // deleted, "NoList" becomes the first type and is saved as Type000, over the keys of the skipped
  // one.
  Set(L"PartsTable/Type000/DisplayType", L"");
  Set(L"PartsTable/Type000/DisplayLot", L"5");
  Set(L"PartsTable/Type001/DisplayType", L"Old");
  Set(L"PartsTable/Type001/DisplayLot", L"1");
  Set(L"PartsTable/Type001/DispName000", L"BOM2");
  Set(L"PartsTable/Type001/DispPromp000", L"名称");
  CPartsInfoDef def;
  def.Load();
  def.DeleteDisplayType(L"old");
  def.SetDisplayType(L"NoList", nullptr);
  def.Save();
  EXPECT_EQ(U(Get(L"PartsTable/List/Lot")), "2");
  // BOM2 was stored at index 2. With the incomplete BOM1 dropped it is saved at 1, and the old
  // index 2 keys must go.
  EXPECT_EQ(U(Get(L"PartsTable/List/Name001")), "BOM2");
  EXPECT_EQ(U(Get(L"PartsTable/List/TxtBase001")), "中央");
  EXPECT_EQ(U(Get(L"PartsTable/List/Name002")), "<none>");
  EXPECT_EQ(U(Get(L"PartsTable/DisplayTypeLot")), "1");
  EXPECT_EQ(U(Get(L"PartsTable/Type000/DisplayType")), "NoList");
  EXPECT_EQ(U(Get(L"PartsTable/Type000/DisplayLot")), "5");  // a type without a list writes none
  EXPECT_EQ(U(Get(L"PartsTable/Type001/DisplayType")), "<none>");
  EXPECT_EQ(U(Get(L"PartsTable/Type001/DispName000")), "<none>");
  EXPECT_EQ(U(Get(L"PartsTable/Type001/DisplayLot")), "1");  // left behind, bounded by the count

  // Round trip: the defaults are saved over the leftovers of the first half, then read by a
  // separate object, so the result can come only from the stored keys.
  CPartsInfoDef again;
  again.SetDefaults(0);
  again.Save();
  CPartsInfoDef read;
  read.Load();
  EXPECT_EQ(Items(read), kDefaults);
  EXPECT_EQ(U(Get(L"PartsTable/Type000/DispPromp004")), "数量");
}

// Rows are judged from the top, each for its own gaps and for a clash with a later row. Within a
// row a missing width is reported before a missing title. Names clash regardless of case, and the
// message quotes the earlier row's spelling; unnamed rows clash by prompt instead.
TEST(PartsDefCheck, MessagesInTheirOrder) {
  struct Row {
    const wchar_t *name, *prompt, *title, *width;
  };
  const struct {
    std::vector<Row> rows;
    const char* message;  // null: passes
  } cases[] = {
      {{{L"BALLOONNO", L"p", L"t", L"1"}}, nullptr},
      {{}, "名称[BALLOONNO]が登録されていません。"},
      {{{L"BOM1", L"p", L"t", L"1"}}, "名称[BALLOONNO]が登録されていません。"},
      {{{L"balloonNo", L"p", L"t", L"1"}, {L"BALLOONNO", L"q", L"t", L"1"}}, "名称[balloonNo]が重複しています。(1行目と2行目)"},
      {{{L"BALLOONNO", L"", L"t", L"1"}}, "名称[BALLOONNO]のプロンプトが設定されていません。(1行目)"},
      {{{L"BALLOONNO", L"p", L"", L""}}, "名称[BALLOONNO]の列幅が設定されていません。(1行目)"},
      {{{L"BALLOONNO", L"p", L"", L"1"}}, "名称[BALLOONNO]の表の項目名が設定されていません。(1行目)"},
      {{{L"BALLOONNO", L"p", L"t", L"1"}, {L"", L"", L"t", L"1"}}, "配置数を表す項目のプロンプトが設定されていません。(2行目)"},
      {{{L"BALLOONNO", L"p", L"t", L"1"}, {L"", L"n", L"t", L""}}, "配置数を表す項目の列幅が設定されていません。(2行目)"},
      {{{L"BALLOONNO", L"p", L"t", L"1"}, {L"", L"n", L"", L"1"}}, "配置数を表す項目の表の項目名が設定されていません。(2行目)"},
      {{{L"BALLOONNO", L"p", L"t", L"1"}, {L"", L"Qty", L"t", L"1"}, {L"", L"qty", L"t", L"1"}},
       "配置数を表す項目のプロンプト名[Qty]が重複しています。(2行目と3行目)"},
      {{{L"BALLOONNO", L"p", L"t", L"1"}, {L"", L"a", L"t", L"1"}, {L"", L"b", L"t", L"1"}}, nullptr},
      // A missing width in row 3 comes before a clash of rows 4 and 5 ...
      {{{L"BALLOONNO", L"p", L"t", L"1"}, {L"B", L"p", L"t", L"1"}, {L"C", L"p", L"t", L""}, {L"D", L"p", L"t", L"1"},
        {L"D", L"p", L"t", L"1"}},
       "名称[C]の列幅が設定されていません。(3行目)"},
      // ... and a clash of rows 1 and 2 before a missing prompt in row 3.
      {{{L"X", L"p", L"t", L"1"}, {L"x", L"p", L"t", L"1"}, {L"BALLOONNO", L"", L"t", L"1"}},
       "名称[X]が重複しています。(1行目と2行目)"},
  };
  for (const auto& c : cases) {
    CPartsInfoDef def;
    for (const Row& r : c.rows) {
      auto item = std::make_unique<CPartsInfoItem>();
      item->m_strName = r.name;
      item->m_strPrompt = r.prompt;
      item->m_strTitle = r.title;
      item->m_strWidth = r.width;
      // Items go straight into m_items because Load drops incomplete ones, and Check would then
      // never see the gaps under test.
      def.m_items.push_back(std::move(item));
    }
    CString message;
    EXPECT_EQ(def.Check(message), c.message == nullptr) << (c.message ? c.message : "pass");
    if (c.message) EXPECT_EQ(U(message), c.message);
  }
}

// A height equal to the minimum passes. The rows with a margin fit 4/3 of the text height plus
// twice the margin: 3.15 × 4/3 + 2 × 0.8 = 5.80, and 3 × 4/3 + 2 × 0.5 = 5.0. With margin 0 the
// expected minimum is 4.32, not the 4.20 this would give.
TEST(PartsDefRowHeight, SmallestHeightFromTextHeightAndMargin) {
  const struct {
    const wchar_t *row, *margin, *text;
    bool ok;
    const char* message;
  } cases[] = {
      {L"5.0", L"0.8", L"3.15", false, "文字高さ[ 3.15 ]に対して設定できる最小行高さは [ 5.80 ]です。"},
      {L"5.8", L"0.8", L"3.15", true, nullptr},
      {L"4.31", L"0", L"3.15", false, "文字高さ[ 3.15 ]に対して設定できる最小行高さは [ 4.32 ]です。"},
      {L"4.32", L"0", L"3.15", true, nullptr},
      {L"4", L"0.5", L"3", false, "文字高さ[ 3 ]に対して設定できる最小行高さは [ 5.0 ]です。"},
  };
  for (const auto& c : cases) {
    CString message;
    EXPECT_EQ(Tvx_CheckRowHeight(c.row, c.margin, c.text, message), c.ok) << tvx_to_utf8(c.row);
    if (c.message) EXPECT_EQ(U(message), c.message);
  }
}

TEST(PartsDefAlign, NamesAndCodes) {
  CPartsInfoItem item;
  const char* names[] = {"左上", "上中心", "右上", "左中央", "中央", "右中央", "左下", "下中心", "右下"};
  // Codes run left to right, then top to bottom, so 1 is 左上, 5 is 中央 and 9 is 右下. Each must
  // survive the trip to its name and back.
  for (int code = 1; code <= 9; ++code) {
    item.m_nTextBase = code;
    EXPECT_EQ(U(item.GetAlignName()), names[code - 1]);
    EXPECT_EQ(Tvx_AlignCode(item.GetAlignName()), code);
  }
  item.m_nTextBase = 10;
  EXPECT_EQ(U(item.GetAlignName()), "");
  // The space makes this an unknown name, hence code 1 rather than the 5 of 中央.
  EXPECT_EQ(Tvx_AlignCode(L"中 央"), 1);
  std::vector<int> columns;
  Tvx_GetColumnsOfKind(1, columns);
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 3}));
  // The vector is reused without clearing, so each call has to replace its contents, not append to
  // them.
  Tvx_GetColumnsOfKind(2, columns);
  EXPECT_EQ(columns, (std::vector<int>{4}));
  Tvx_GetColumnsOfKind(3, columns);
  EXPECT_EQ(columns, (std::vector<int>{5}));
}

class PartsGrid : public CfgHubTest {
 protected:
  // The list control is a child window and needs its parent created first; TearDown goes in
  // reverse. The checkbox style is required because SetDisplayType takes its items from the
  // checked rows.
  void SetUp() override {
    CfgHubTest::SetUp();
    parent_.CreateEx(0, L"Static", L"", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
    grid_.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 300), &parent_, 1);
    grid_.SetExtendedStyle(LVS_EX_CHECKBOXES);
  }
  void TearDown() override {
    grid_.DestroyWindow();
    parent_.DestroyWindow();
    CfgHubTest::TearDown();
  }
  CWnd parent_;
  CListCtrl grid_;
};

TEST_F(PartsGrid, EditsThroughTheGridKeepDisplayTypesConsistent) {
  CPartsInfoDef def;
  def.SetDefaults(0);
  def.FillGrid(&grid_);
  ASSERT_EQ(grid_.GetItemCount(), 6);
  EXPECT_EQ(U(grid_.GetItemText(4, 2)), "数量");
  EXPECT_EQ(U(grid_.GetItemText(0, 5)), "中央");
  EXPECT_EQ(grid_.GetColumnWidth(0), 40);

  // Rows 1 and 3 checked make a display type; row 1 deleted leaves every type.
  grid_.SetCheck(1, TRUE);
  grid_.SetCheck(3, TRUE);
  def.SetDisplayType(L"Two", &grid_);
  EXPECT_EQ(TypeItems(def, L"two"), "図番;材質;");
  grid_.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // Deletion follows the selection, not the check marks: row 3 is still checked but stays. The
  // item also leaves both display types, which would otherwise point at a destroyed object.
  def.DeleteSelectedRows(&grid_);
  EXPECT_EQ(grid_.GetItemCount(), 5);
  EXPECT_EQ(TypeItems(def, L"Two"), "材質;");
  EXPECT_EQ(TypeItems(def, L"Default"), "品番;名称;材質;数量;備考;");

  def.AddItemRow(&grid_);
  EXPECT_EQ(U(grid_.GetItemText(5, 5)), "左上");
  grid_.SetItemText(5, 1, L"BOM9");
  grid_.SetItemText(5, 5, L"右下");
  grid_.SetItemText(0, 2, L"番号");
  // The rows are now 品番, 名称, 材質, 数量, 備考 and the new one, so index 2 is 材質. Deleting it in the
  // control alone leaves def unaware until ReadGrid, and moves BOM9 from row 5 to row 4.
  grid_.DeleteItem(2);  // a row gone from the grid: its item leaves every display type when read back
  def.ReadGrid(&grid_);
  ASSERT_EQ(def.m_items.size(), 5u);
  EXPECT_EQ(U(def.m_items[0]->m_strPrompt), "番号");
  EXPECT_EQ(U(def.m_items[4]->m_strName), "BOM9");
  EXPECT_EQ(def.m_items[4]->m_nTextBase, 9);
  EXPECT_EQ(TypeItems(def, L"Two"), "");
  // The edited prompt 番号 shows up here because ReadGrid keeps the existing item and the type
  // refers to it. BOM9 is absent, as a new row joins no display type by itself.
  EXPECT_EQ(TypeItems(def, L"Default"), "番号;名称;数量;備考;");

  std::vector<std::pair<CString, CString>> columns;
  Tvx_CollectDialogColumns(&grid_, columns);
  std::string seen;
  for (const auto& [name, title] : columns) seen += U(name) + "=" + U(title) + ";";
  EXPECT_EQ(seen, "BOM2=名称;BOM4=備考;");  // BALLOONNO, the quantity item and the untitled new row left out

  // A second fill keeps the columns' widths.
  grid_.SetColumnWidth(1, 77);
  def.FillGrid(&grid_);
  EXPECT_EQ(grid_.GetColumnWidth(1), 77);
}

}  // namespace
}  // namespace cfgtest
