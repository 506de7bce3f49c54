// The parts-information definition loaded from the common settings.
#include "parts_info_def.h"
#include "parts_unit_fixture.h"
#include "tvx_basepoint.h"
#include "tvx_settings.h"

namespace {

using partstest::PartsUnit;

class PartsInfoDef : public PartsUnit {
 protected:
  // The hub writes its own defaults at load: start from empty definition keys.
  void SetUp() override {
    PartsUnit::SetUp();
    Tvx_SetCfgCmnStr(L"PartsTable/List/Lot", L"0");
    Tvx_SetCfgCmnStr(L"PartsTable/DisplayTypeLot", L"0");
  }
  static void Item(int n, const wchar_t* name, const wchar_t* prompt, const wchar_t* title, const wchar_t* width,
                   const wchar_t* base) {
    const wchar_t* values[] = {name, prompt, title, width, base};
    const wchar_t* keys[] = {L"Name", L"Prompt", L"Title", L"ColWidth", L"TxtBase"};
    for (int i = 0; i < 5; ++i) {
      CString key;
      key.Format(L"PartsTable/List/%s%03d", keys[i], n);
      Tvx_SetCfgCmnStr(key, values[i]);
    }
  }
  static void Entry(int t, int e, const wchar_t* name, const wchar_t* prompt) {
    CString key;
    key.Format(L"PartsTable/Type%03d/DispName%03d", t, e);
    Tvx_SetCfgCmnStr(key, name);
    key.Format(L"PartsTable/Type%03d/DispPromp%03d", t, e);
    Tvx_SetCfgCmnStr(key, prompt);
  }
  static std::vector<std::wstring> Names(const CPartsItemList& items) {
    std::vector<std::wstring> out;
    for (const CPartsInfoItem* item : items) out.push_back(item->Prompt.GetString());
    return out;
  }
};

TEST_F(PartsInfoDef, EmptySettingsGiveTheBuiltInItemsAndOneDefaultType) {
  CPartsInfoDef def;
  def.LoadFromSettings();
  ASSERT_EQ(def.m_items.size(), 6u);
  EXPECT_EQ(def.m_items[0]->Name, L"BALLOONNO");
  EXPECT_EQ(def.m_items[0]->TextBase, 5);
  EXPECT_EQ(def.m_items[4]->Name, L"");
  EXPECT_EQ(def.m_items[4]->Prompt, L"数量");
  ASSERT_EQ(def.m_types.size(), 1u);
  EXPECT_EQ(def.m_types[0]->Name, L"Default");
  EXPECT_EQ(def.m_types[0]->Items->size(), 6u);
  CPartsItemList named;
  def.GetNamedItems(named);
  EXPECT_EQ(Names(named), (std::vector<std::wstring>{L"品番", L"図番", L"名称", L"材質", L"備考"}));
}

// Incomplete indexes are skipped without renumbering; an empty Name is a computed column.
TEST_F(PartsInfoDef, ItemsAndDisplayTypesFromTheSettings) {
  Tvx_SetCfgCmnStr(L"PartsTable/List/Lot", L"4");
  Item(0, L"BALLOONNO", L"品番", L"No", L"10", L"右下");
  Item(1, L"BOM1", L"図番", L"", L"30", L"左上");
  Item(2, L"", L"数量", L"数量", L"10", L"中央");
  Item(3, L"BOM2", L"名称", L"名称", L"50", L"中心");
  Tvx_SetCfgCmnStr(L"PartsTable/DisplayTypeLot", L"3");
  Tvx_SetCfgCmnStr(L"PartsTable/Type000/DisplayType", L"");
  Tvx_SetCfgCmnStr(L"PartsTable/Type001/DisplayType", L"Short");
  Tvx_SetCfgCmnStr(L"PartsTable/Type001/DisplayLot", L"4");
  Entry(1, 0, L"BOM2", L"名称");
  Entry(1, 1, L"balloonno", L"品番");  // matches only without case: dropped
  Entry(1, 2, L"", L"");
  Entry(1, 3, L"BALLOONNO", L"品番");
  Tvx_SetCfgCmnStr(L"PartsTable/Type002/DisplayType", L"None");
  Tvx_SetCfgCmnStr(L"PartsTable/Type002/DisplayLot", L"1");
  Entry(2, 0, L"BOM9", L"x");

  CPartsInfoDef def;
  def.LoadFromSettings();
  ASSERT_EQ(def.m_items.size(), 3u);
  EXPECT_EQ(def.m_items[0]->TextBase, 9);
  EXPECT_EQ(def.m_items[1]->Name, L"");
  EXPECT_EQ(def.m_items[1]->TextBase, 5);
  EXPECT_EQ(def.m_items[2]->TextBase, 1);
  ASSERT_EQ(def.m_types.size(), 2u);
  EXPECT_EQ(def.m_types[0]->Name, L"Short");
  EXPECT_EQ(Names(*def.m_types[0]->Items), (std::vector<std::wstring>{L"名称", L"品番"}));
  EXPECT_EQ(def.m_types[1]->Name, L"None");
  EXPECT_TRUE(def.m_types[1]->Items->empty());
  CStringArray names;
  def.GetDisplayTypeNames(names);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[1], L"None");
}

// Counts are held to what the keys can number: a huge stored count loads as the keys that exist
// (the hub's six default items and entries, and the one type stored here).
TEST_F(PartsInfoDef, HugeStoredCountsLoadTheKeysThatExist) {
  Item(0, L"BALLOONNO", L"品番", L"No", L"10", L"右下");
  Tvx_SetCfgCmnStr(L"PartsTable/Type000/DisplayType", L"One");
  Entry(0, 0, L"BALLOONNO", L"品番");
  auto load = [](const wchar_t* items, const wchar_t* types, const wchar_t* entries) {
    Tvx_SetCfgCmnStr(L"PartsTable/List/Lot", items);
    Tvx_SetCfgCmnStr(L"PartsTable/DisplayTypeLot", types);
    Tvx_SetCfgCmnStr(L"PartsTable/Type000/DisplayLot", entries);
    auto def = std::make_unique<CPartsInfoDef>();
    def->LoadFromSettings();
    return def;
  };
  auto exact = load(L"6", L"1", L"6");
  auto huge = load(L"2147483647", L"2000000000", L"2000000000");
  ASSERT_EQ(huge->m_items.size(), exact->m_items.size());
  EXPECT_EQ(huge->m_items[0]->Title, L"No");
  ASSERT_EQ(huge->m_types.size(), 1u);
  EXPECT_EQ(huge->m_types[0]->Name, L"One");
  EXPECT_EQ(Names(*huge->m_types[0]->Items), Names(*exact->m_types[0]->Items));
}

TEST_F(PartsInfoDef, BalloonNumberItemAndValue) {
  CPartsInfoDef def;
  def.LoadDefaults(0);
  def.m_items[0]->Name = L"balloonno";
  CPartsInfoItem* item = def.FindBalloonNoItem();
  ASSERT_EQ(item, def.m_items[0].get());
  struct Case {
    const wchar_t* value;
    int number;
  } const kCases[] = {{L"", -1}, {L"A", 0}, {L"12", 12}, {L"7B", 7}};
  for (const Case& c : kCases) {
    item->Value = c.value;
    EXPECT_EQ(def.GetBalloonNoValue(), c.number) << c.value;
  }
  def.m_items.erase(def.m_items.begin());
  EXPECT_EQ(def.FindBalloonNoItem(), nullptr);
  EXPECT_EQ(def.GetBalloonNoValue(), -1);
}

TEST(PartsBasePoint, NamesGiveTheirCodesAndAnythingElseOne) {
  struct Case {
    const wchar_t* name;
    int code;
  } const kCases[] = {{L"左上", 1}, {L"上中心", 2}, {L"右上", 3}, {L"左中央", 4}, {L"中央", 5},
                      {L"右中央", 6}, {L"左下", 7}, {L"下中心", 8}, {L"右下", 9}, {L"中心", 1},
                      {L"", 1},     {nullptr, 1}};
  for (const Case& c : kCases) EXPECT_EQ(Tvx_BasePointIndex(c.name), c.code);
}

}  // namespace
