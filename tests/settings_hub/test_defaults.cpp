// Defaults of the maps: the per-document set and the four reset groups, with their exact texts.
#include <gtest/gtest.h>

#include <string>

#include "cfg_defaults.h"
#include "tvx_cfg.h"
#include "win/wformat.h"

namespace {

// Pins the exact default texts that Tvx_CfgSetDocDefaults and Tvx_CfgReset write. Each test builds
// its maps in memory, optionally plants old keys, runs one reset group and compares the result key
// by key, so neither the hub nor the registry takes part. The helpers accept keys in their long
// spelling and shorten them before the lookup. Besides the values, the tests fix which old keys a
// group removes, which it leaves alone, and which go to the common map when the target belongs to
// a document.
struct KV {
  const wchar_t* key;
  const wchar_t* value;
};

// The map is searched by the shortened spelling, so a long key has to pass through the
// abbreviations first. The marker text keeps an absent key apart from one that is present with an
// empty value.
std::wstring Get(CTvxCfg& map, const std::wstring& key) {
  const CString* v = map.Lookup(Tvx_CfgApplyAbbreviations(key.c_str(), kTvxCfgShorten));
  return v ? v->str() : L"<missing>";
}

void ExpectAll(CTvxCfg& map, std::initializer_list<KV> rows) {
  for (const KV& kv : rows) EXPECT_EQ(Get(map, kv.key), kv.value) << kv.key;
}

// The second number is ignored by formats with a single placeholder. With two,
// F(L"PartsTable/Type%03d/DispName%03d", 0, 3) gives PartsTable/Type000/DispName003.
std::wstring F(const wchar_t* fmt, int a, int b = 0) {
  wchar_t buf[256];
  tvx_swprintf(buf, 256, fmt, a, b);
  return buf;
}

TEST(HubDefaults, PerDocumentSetFollowsTheCommonHojoMode) {
  CTvxCfg common(nullptr);
  // The made-up address marks the map as a document's. No object lies behind it, so nothing called
  // on this map may dereference it.
  CTvxCfg doc1(reinterpret_cast<AcApDocument*>(0x10));
  Tvx_CfgSetDocDefaults(doc1, &common);
  ExpectAll(doc1, {{L"FreezeSnapLock", L"0"},
                   {L"FreezeOsMode", L"0"},
                   {L"FreezeHighlight", L"0"},
                   {L"FreezeDragmode", L"0"},
                   {L"CheckRButton", L"0"},
                   {L"ResultButton", L"0"},
                   {L"TvxHojoMode", L"1"},
                   {L"TvxDwgScaleStr", L"1/1"},
                   {L"TvxCurSc", L"DwgScale"}});
  // The count catches a default that was added without being listed above.
  EXPECT_EQ(doc1.GetCount(), 9);
  // The mode is taken from the common map at the moment of the call: doc2 gets 3, while doc1 keeps
  // the 1 it received when the common map was still empty.
  Tvx_CfgSet(common, L"TvxHojoMode", L"3");
  CTvxCfg doc2(reinterpret_cast<AcApDocument*>(0x20));
  Tvx_CfgSetDocDefaults(doc2, &common);
  EXPECT_EQ(Get(doc2, L"TvxHojoMode"), L"3");
  EXPECT_EQ(Get(doc1, L"TvxHojoMode"), L"1");
}

TEST(HubDefaults, GeneralGroup) {
  CTvxCfg map(nullptr);
  // Passing the same map as target and as common map collects all keys of the group in one place.
  Tvx_CfgReset(map, kTvxResetGeneral, &map);
  ExpectAll(map, {{L"SnapLockMode", L"0"},
                  {L"DynSelMode", L"1"},
                  {L"TvxText/TvxTextNum", L"99"},
                  {L"TvxScSym", L"/"},
                  {L"TvxPrevCL", L"1"},
                  {L"TvxCenterRatio", L"1.2"},
                  {L"TvxUseDimStyle", L"1"},
                  {L"TvxCurDimStyle", L"TVXSTANDARD"},
                  {L"TvxDIMTFACPLMI", L"0.7"},
                  {L"UseNotScaleDim", L"0"},
                  {L"NotScaleDimColorT", L"-1"},
                  {L"GisyakuDimColorT", L"-1"},
                  {L"TvxFrame/LayerLot", L"1"},
                  {L"TvxFrame/LayerNo00", L"1,TVXPAPERFRAME"},
                  {L"TvxFrame/BlockNameLot", L"0"},
                  {L"LTScaleRatio", L"1.0"},
                  {L"DimtolGisyakuOn", L"0"},
                  {L"DimtolMTextOn", L"0"},
                  {L"DimtolTextOn", L"0"},
                  {L"PartsTable/RowHeight", L"6.0"},
                  {L"PartsTable/HorizontalMargin", L"1.0"},
                  {L"PartsTable/VerticalMargin", L"0.8"},
                  {L"PartsTable/TextHeight", L"3.15"},
                  {L"PartsTable/TextColorIndex", L"4"},
                  {L"PartsTable/TextStyle", L"Std"},
                  {L"DimChangeArrow/ChangeType", L"1"},
                  {L"DimChangeArrow/None_Type", L"_NONE"},
                  {L"DimChangeArrow/Open_Type", L"_OPEN30"},
                  {L"DimChangeArrow/CloseType", L"_CLOSED"},
                  {L"DimChangeArrow/SolidType", L"."},
                  {L"DimChangeArrow/Dot__Type", L"_DOT"},
                  {L"DimChangeArrow/ObliqType", L"_OBLIQUE"}});
}

TEST(HubDefaults, PartsInformationDefinition) {
  CTvxCfg map(nullptr);
  Tvx_CfgReset(map, kTvxResetGeneral, &map);
  // The fifth item has an empty name. Get would return the marker for an absent key, so this row
  // demands that the key exists with an empty text.
  struct Item {
    const wchar_t *name, *prompt, *title, *width, *base;
  } items[] = {{L"BALLOONNO", L"品番", L"No", L"10", L"中央"}, {L"BOM1", L"図番", L"図番", L"30", L"左中央"},
               {L"BOM2", L"名称", L"名称", L"50", L"左中央"},  {L"BOM3", L"材質", L"材質", L"20", L"左中央"},
               {L"", L"数量", L"数量", L"10", L"中央"},        {L"BOM4", L"備考", L"備考", L"30", L"左中央"}};
  // The part list and display type 0 must agree on names and prompts, so both are compared with
  // the same row.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Get(map, F(L"PartsTable/List/Name%03d", i)), items[i].name);
    EXPECT_EQ(Get(map, F(L"PartsTable/List/Prompt%03d", i)), items[i].prompt);
    EXPECT_EQ(Get(map, F(L"PartsTable/List/Title%03d", i)), items[i].title);
    EXPECT_EQ(Get(map, F(L"PartsTable/List/ColWidth%03d", i)), items[i].width);
    EXPECT_EQ(Get(map, F(L"PartsTable/List/TxtBase%03d", i)), items[i].base);
    EXPECT_EQ(Get(map, F(L"PartsTable/Type%03d/DispName%03d", 0, i)), items[i].name);
    EXPECT_EQ(Get(map, F(L"PartsTable/Type%03d/DispPromp%03d", 0, i)), items[i].prompt);
  }
  ExpectAll(map, {{L"PartsTable/List/Lot", L"6"},
                  {L"PartsTable/DisplayTypeLot", L"1"},
                  {L"PartsTable/Type000/DisplayType", L"Default"},
                  {L"PartsTable/Type000/DisplayLot", L"6"}});
}

TEST(HubDefaults, GeneralGroupOfADocumentMapSendsSomeKeysToTheCommonMap) {
  CTvxCfg common(nullptr);
  CTvxCfg doc(reinterpret_cast<AcApDocument*>(0x10));
  // The target is now a document map. The snap and arrow keys stay in it, while the DimtolTextOn
  // and PartsTable keys checked below go to the common map and must not appear in the document's.
  Tvx_CfgReset(doc, kTvxResetGeneral, &common);
  EXPECT_EQ(Get(doc, L"SnapLockMode"), L"0");
  EXPECT_EQ(Get(doc, L"DimChangeArrow/ChangeType"), L"1");
  EXPECT_EQ(Get(doc, L"DimtolTextOn"), L"<missing>");
  EXPECT_EQ(Get(doc, L"PartsTable/RowHeight"), L"<missing>");
  EXPECT_EQ(Get(common, L"DimtolTextOn"), L"0");
  EXPECT_EQ(Get(common, L"PartsTable/RowHeight"), L"6.0");
  EXPECT_EQ(Get(common, L"PartsTable/List/Lot"), L"6");
  EXPECT_EQ(Get(common, L"SnapLockMode"), L"<missing>");
}

TEST(HubDefaults, GeneralGroupReplacesAnOldDefinitionButKeepsDisplayLotsBeyondTheNewCount) {
  CTvxCfg map(nullptr);
  // The old list claims eight items and the new one has six, so overwriting items 0 to 5 alone
  // would leave Name007 behind.
  Tvx_CfgSet(map, L"PartsTable/List/Lot", L"8");
  Tvx_CfgSet(map, L"PartsTable/List/Name007", L"OLD");
  Tvx_CfgSet(map, L"PartsTable/DisplayTypeLot", L"2");
  Tvx_CfgSet(map, L"PartsTable/Type001/DisplayType", L"Second");
  Tvx_CfgSet(map, L"PartsTable/Type001/DispName050", L"X");
  // A count of 51 covers index 50, so the name planted above lies within the old display type.
  Tvx_CfgSet(map, L"PartsTable/Type001/DisplayLot", L"51");
  Tvx_CfgReset(map, kTvxResetGeneral, &map);
  EXPECT_EQ(Get(map, L"PartsTable/List/Name007"), L"<missing>");
  EXPECT_EQ(Get(map, L"PartsTable/Type001/DisplayType"), L"<missing>");
  EXPECT_EQ(Get(map, L"PartsTable/Type001/DispName050"), L"<missing>");
  // The type and its names are gone, but the count of a display type past the new number of types
  // keeps its old value.
  EXPECT_EQ(Get(map, L"PartsTable/Type001/DisplayLot"), L"51");
  EXPECT_EQ(Get(map, L"PartsTable/List/Lot"), L"6");
}

TEST(HubDefaults, GeneralGroupTwiceGivesTheSameContent) {
  CTvxCfg a(nullptr), b(nullptr);
  Tvx_CfgReset(a, kTvxResetGeneral, &a);
  Tvx_CfgReset(b, kTvxResetGeneral, &b);
  Tvx_CfgReset(b, kTvxResetGeneral, &b);
  // ForEach walks only the first map, so a key present in the second alone would go unnoticed
  // without this comparison.
  ASSERT_EQ(a.GetCount(), b.GetCount());
  a.ForEach([&](const CString& key, const CString& value) { EXPECT_EQ(*b.Lookup(key), value) << key.str(); });
}

// One expected line element: n is the three-digit number in the key, and the texts belong to its
// Par, Lin and Col keys.
struct LineRow {
  int n;
  const wchar_t *par, *lin, *col;
};
// The numbers form two blocks, 0 to 9 and 100 to 107; the group writes both, and the test below
// checks that it leaves the gap between them alone.
const LineRow kLineRows[] = {
    {0, L"中心線", L"CENS", L"1"},           {1, L"下書線", L"DRAFT", L"134"},
    {2, L"ハッチング", L"CONTINUOUS", L"2"}, {3, L"分割線", L"HIDS", L"5"},
    {4, L"寸法線", L"DIMENSION", L"3"},      {5, L"溶接線", L"CONTINUOUS", L"3"},
    {6, L"異尺寸法線", L"DIMENSION", L"-2"}, {7, L"偽尺寸法線", L"DIMENSION", L"-2"},
    {8, L"部品表", L"CONTINUOUS", L"3"},     {9, L"部品情報図形", L"CONTINUOUS", L"4"},
    {100, L"実線1", L"CONTINUOUS", L"7"},    {101, L"実線2", L"CONTINUOUS", L"1"},
    {102, L"破線1", L"HIDS", L"5"},          {103, L"破線2", L"HIDL", L"5"},
    {104, L"1点鎖線1", L"CENS", L"1"},       {105, L"1点鎖線2", L"CENL", L"1"},
    {106, L"2点鎖線1", L"PHAS", L"5"},       {107, L"2点鎖線2", L"PHAL", L"5"},
};

// The kind is joined into the format before the number is filled in, so it must not contain a
// percent sign. Lay with 9 gives TvxLineType/Lay009.
std::wstring LayerKey(const wchar_t* kind, int n) {
  return F((L"TvxLineType/" + std::wstring(kind) + L"%03d").c_str(), n);
}

TEST(HubDefaults, LineTypeGroupRewritesElementsAndRemovesTheirLayerSettings) {
  CTvxCfg map(nullptr);
  const wchar_t* layerKeys[] = {L"Lay", L"Lln", L"Lcl", L"Lfn", L"Lwt"};
  // The numbers sit on the edges of the two blocks: 0, 9, 100 and 107 lie inside, 10, 99 and 108
  // just outside.
  for (int n : {0, 9, 10, 99, 100, 107, 108})
    for (const wchar_t* k : layerKeys) Tvx_CfgSet(map, LayerKey(k, n).c_str(), L"x");
  Tvx_CfgReset(map, kTvxResetLineType, &map);
  for (const LineRow& row : kLineRows) {
    EXPECT_EQ(Get(map, F(L"TvxLineType/Par%03d", row.n)), row.par);
    EXPECT_EQ(Get(map, F(L"TvxLineType/Lin%03d", row.n)), row.lin);
    EXPECT_EQ(Get(map, F(L"TvxLineType/Col%03d", row.n)), row.col);
    EXPECT_EQ(Get(map, F(L"TvxLineType/Wat%03d", row.n)), L"DEFAULT");
    EXPECT_EQ(Get(map, F(L"TvxLineType/Fnm%03d", row.n)), L"TX");
  }
  for (int n : {0, 9, 100, 107})
    for (const wchar_t* k : layerKeys) EXPECT_EQ(Get(map, LayerKey(k, n)), L"<missing>") << k << n;
  // Elements outside the blocks keep their layer keys, so the removal has to go by number and not
  // clear everything below TvxLineType.
  for (int n : {10, 99, 108})
    for (const wchar_t* k : layerKeys) EXPECT_EQ(Get(map, LayerKey(k, n)), L"x") << k << n;
  // Lot is 8, which matches the rows from 100 to 107 and not all 18 rows of the table.
  ExpectAll(map, {{L"TvxCenterIdx", L"0"},
                  {L"TvxDraftIdx", L"1"},
                  {L"TvxHatchIdx", L"2"},
                  {L"TvxDivideIdx", L"3"},
                  {L"TvxDimIdx", L"4"},
                  {L"TvxWeldIdx", L"5"},
                  {L"TvxNotScaleIdx", L"6"},
                  {L"TvxFakeDimIdx", L"7"},
                  {L"TvxPartsTableIdx", L"8"},
                  {L"TvxPartsInfoIdx", L"9"},
                  {L"TvxLineType/Lot", L"8"},
                  {L"TvxLineType/Use", L"1"},
                  {L"TvxLineVer", L"3"}});
}

TEST(HubDefaults, TextHeightGroup) {
  CTvxCfg map(nullptr);
  // Layer settings planted on heights 2 and 4 must be removed by the reset, as with the line
  // elements.
  Tvx_CfgSet(map, L"TvxTextHeight/Lay02", L"x");
  Tvx_CfgSet(map, L"TvxTextHeight/Lcl04", L"x");
  Tvx_CfgReset(map, kTvxResetTextHeight, &map);
  const wchar_t* heights[] = {L"2.24", L"3.15", L"4.5", L"6.3", L"9"};
  // Height keys carry two digits, unlike the three of the line elements, so height 1 is Par01.
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(Get(map, F(L"TvxTextHeight/Par%02d", n)), heights[n]);
    EXPECT_EQ(Get(map, F(L"TvxTextHeight/Col%02d", n)), L"4");
    EXPECT_EQ(Get(map, F(L"TvxTextHeight/Wat%02d", n)), L"DEFAULT");
  }
  // The marker as expected value means that the key must be absent, because Get returns it for a
  // failed lookup.
  ExpectAll(map, {{L"TvxTextHeight/Lay02", L"<missing>"},
                  {L"TvxTextHeight/Lcl04", L"<missing>"},
                  {L"TvxTextHeight/TvxTextHeightLot", L"5"},
                  {L"TvxTextHeight/DEFAULT", L"3.15"},
                  {L"TvxTextHeight/TvxTextLineSpc", L"6"}});
}

TEST(HubDefaults, TextTemplateGroupWithFullWidthCharacters) {
  CTvxCfg map(nullptr);
  Tvx_CfgReset(map, kTvxResetTextTemplate, &map);
  // U+FF0D is the full-width hyphen. It looks much like the katakana long vowel mark, and the
  // escape keeps the two from being confused when the table is edited.
  const wchar_t* text[] = {L"%%d",        L"株式会社", L"キリ",   L"タップ", L"ドリリング",
                           L"リ\uFF0Dマ", L"打ヌキ",   L"イヌキ", L"断面図", L"詳細図",
                           L"矢視図",     L"拡大図",   L"組立図", L"\u00B0"};
  const wchar_t* txtH[] = {L"%%c", L"%%p", L"\u03C6", L"\u00B1", L"\u3012", L"\u25A1", L"\u2606"};
  const wchar_t* txtR[] = {L"%%c",    L"%%p",    L"%%d",    L"断面図",  L"詳細図",
                           L"矢視図", L"拡大図", L"組立図", L"株式会社"};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(Get(map, F(L"TvxText/Param%02d", i)), text[i]) << i;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Get(map, F(L"TvxTxtH/Param%02d", i)), txtH[i]) << i;
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Get(map, F(L"TvxTxtR/Param%02d", i)), txtR[i]) << i;
  // Texts 0 to 13 are written although TvxTextNum says 99, so that number must not be read as the
  // count of stored texts.
  EXPECT_EQ(Get(map, L"TvxText/Param14"), L"<missing>");
  ExpectAll(map, {{L"TvxText/TvxTextNum", L"99"}, {L"TvxTextInitialized", L"1"}});
}

}  // namespace
