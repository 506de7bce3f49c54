// The abbreviation table: the stored key format shared with other versions and exported settings.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "tvx_cfg.h"

namespace {

struct AbbrevCase {
  const wchar_t* expanded;  // as callers and the registry spell it
  const wchar_t* stored;    // as the map holds it
};

// Keys whose expansion gives the caller's spelling back (round trip in both directions).
const AbbrevCase kRoundTrip[] = {
    {L"TvxLineType/Lin001", L"@a@le@y/@l001"},
    {L"PartsTable/RowHeight", L"@qtsTable/Row@h"},
    {L"TvxTextHeight/TvxTextHeightLot", L"@a@t@h/@a@t@hLot"},
    {L"AppData/Tolvex/TvxText/Param01", L"@1@p01"},
    {L"AppData/Tplvex/TvxTextHeight/Par00", L"@2@q00"},
    {L"AppData/Tplvex/TvxLineType/Col003", L"@3@c003"},
    {L"AppData/Tplvex/TvxTxtH/X", L"@4X"},
    {L"AppData/Tplvex/TvxTxtR/X", L"@5X"},
    {L"AppData/Tplvex/ParallelAngleTol", L"@0@qallelAngleTol"},
    {L"FreezeOsMode", L"@fOs@m"},
    {L"TvxTxtH/Param02", L"@a@uH/@p02"},
    {L"SnapLockMode", L"SnapLock@m"},
    {L"DimChangeArrow/Dot__Type", L"DimChangeArrow/Dot__@y"},
    {L"PartsTable/Type000/DispPromp001", L"@qtsTable/@y000/DispPromp001"},
    {L"DimtolGisyakuOn", L"DimtolGisyakuOn"},
};

TEST(HubAbbreviation, ShortensAndExpandsEveryRow) {
  // The second pass answers from what the first kept.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AbbrevCase& c : kRoundTrip) {
      EXPECT_EQ(Tvx_CfgApplyAbbreviations(c.expanded, kTvxCfgShorten).str(), c.stored) << c.expanded;
      EXPECT_EQ(Tvx_CfgApplyAbbreviations(c.stored, kTvxCfgExpand).str(), c.expanded) << c.stored;
    }
  }
  // The same text in both directions gives each direction's own answer.
  EXPECT_EQ(Tvx_CfgApplyAbbreviations(L"@aScSym", kTvxCfgExpand).str(), L"TvxScSym");
  EXPECT_EQ(Tvx_CfgApplyAbbreviations(L"@aScSym", kTvxCfgShorten).str(), L"@aScSym");
  EXPECT_EQ(Tvx_CfgApplyAbbreviations(L"TvxScSym", kTvxCfgShorten).str(), L"@aScSym");
  EXPECT_EQ(Tvx_CfgApplyAbbreviations(L"TvxScSym", kTvxCfgExpand).str(), L"TvxScSym");
}

// The table's rule taken literally: row by row, the first match without regard to case is replaced
// and the search starts again from the beginning of the whole text.
std::wstring ReferenceRows(std::wstring text, int direction) {
  static const wchar_t* const kRows[][2] = {
      {L"AppData/Tolvex/TvxText/", L"@1"},
      {L"AppData/Tplvex/TvxTextHeight/", L"@2"},
      {L"AppData/Tplvex/TvxLineType/", L"@3"},
      {L"AppData/Tplvex/TvxTxtH/", L"@4"},
      {L"AppData/Tplvex/TvxTxtR/", L"@5"},
      {L"AppData/Tplvex/", L"@0"},
      {L"AppData/", L"@0"},
      {L"Tvx", L"@a"},
      {L"Type", L"@y"},
      {L"Text", L"@t"},
      {L"Txt", L"@u"},
      {L"Height", L"@h"},
      {L"Freeze", L"@f"},
      {L"Mode", L"@m"},
      {L"Param", L"@p"},
      {L"Par", L"@q"},
      {L"Col", L"@c"},
      {L"Lin", L"@l"},
  };
  auto upper = [](std::wstring s) {
    for (auto& c : s) c = tvx_upper_case(c);
    return s;
  };
  for (const auto& row : kRows) {
    std::wstring search = upper(direction == kTvxCfgShorten ? row[0] : row[1]);
    const wchar_t* replacement = direction == kTvxCfgShorten ? row[1] : row[0];
    for (std::size_t at; (at = upper(text).find(search)) != std::wstring::npos;)
      text.replace(at, search.size(), replacement);
  }
  return text;
}

TEST(HubAbbreviation, FollowsTheRowsRuleOnMixedKeys) {
  // Replacements that make a new match with the text before them ("@" + "Text" reads "@T" again)
  // and keys glued from the rows' pieces in any case.
  for (const wchar_t* key : {L"@@t", L"@@@t", L"@@y", L"@@a@t", L"AppAppData/", L"TvTvxx", L"@1@t@@T"})
    for (int direction : {kTvxCfgShorten, kTvxCfgExpand})
      EXPECT_EQ(Tvx_CfgApplyAbbreviations(key, direction).str(), ReferenceRows(key, direction))
          << key << " " << direction;
  static const wchar_t* const kPieces[] = {
      L"AppData/", L"Tolvex/", L"Tplvex/", L"TvxText/", L"Tvx", L"Type", L"Text", L"Txt",
      L"Height",   L"Freeze",  L"Mode",    L"Param",    L"Par", L"Col",  L"Lin",  L"@",
      L"@a",       L"@t",      L"t",       L"x",        L"/",   L"e",    L"1",    L"\u00e9",
  };
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::wstring key;
    for (int n = static_cast<int>(random() % 7); n >= 0; --n) {
      std::wstring piece = kPieces[random() % std::size(kPieces)];
      for (auto& c : piece)
        if (random() % 3 == 0) c = tvx_upper_case(c);
      key += piece;
    }
    for (int direction : {kTvxCfgShorten, kTvxCfgExpand})
      ASSERT_EQ(Tvx_CfgApplyAbbreviations(key.c_str(), direction).str(), ReferenceRows(key, direction))
          << key << " " << direction;
  }
}

// Keys whose expansion is not the caller's spelling: the table's spelling wins for replaced parts.
const AbbrevCase kOneWay[] = {
    // "AppData/" alone shortens to "@0", which expands with "Tplvex/" inserted.
    {L"AppData/ParallelAngleTol", L"@0@qallelAngleTol"},
    {L"PARTSTABLE/ROWHEIGHT", L"@qTSTABLE/ROW@h"},
    {L"  TvxScSym\t", L"@aScSym"},
    {L"appdata/tolvex/tvxtext/x", L"@1x"},
};

TEST(HubAbbreviation, ShortensWithoutRegardToCaseAndBlanks) {
  for (const AbbrevCase& c : kOneWay)
    EXPECT_EQ(Tvx_CfgApplyAbbreviations(c.expanded, kTvxCfgShorten).str(), c.stored) << c.expanded;
  EXPECT_EQ(Tvx_CfgApplyAbbreviations(L"@0@qallelAngleTol", kTvxCfgExpand).str(),
            L"AppData/Tplvex/ParallelAngleTol");
  EXPECT_EQ(Tvx_CfgApplyAbbreviations(L"@qTSTABLE/ROW@h", kTvxCfgExpand).str(), L"ParTSTABLE/ROWHeight");
  // Expanding also ignores case of the short forms.
  EXPECT_EQ(Tvx_CfgApplyAbbreviations(L"@A@LE@Y/@L001", kTvxCfgExpand).str(), L"TvxLinEType/Lin001");
}

TEST(HubAbbreviation, NormalizeAdoptsTheFirstStoredSpelling) {
  CTvxCfg map(nullptr);
  Tvx_CfgSet(map, L"PartsTable/RowHeight", L"6.0");
  EXPECT_EQ(Tvx_CfgNormalizeKey(map, L"PARTSTABLE/ROWHEIGHT", kTvxCfgShorten).str(), L"@qtsTable/Row@h");
  EXPECT_EQ(Tvx_CfgNormalizeKey(map, L" partstable/rowheight ", kTvxCfgShorten).str(), L"@qtsTable/Row@h");
  Tvx_CfgSet(map, L"PARTSTABLE/ROWHEIGHT", L"7.0");
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(Tvx_CfgGetText(map, L"PartsTable/RowHeight", L"").str(), L"7.0");
}

TEST(HubAbbreviation, FreezeOsmodeSpellingsAreOneEntry) {
  CTvxCfg map(nullptr);
  Tvx_CfgSet(map, L"FreezeOsmode", L"0");
  Tvx_CfgSet(map, L"FreezeOsMode", L"3");
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(*map.FindStoredKey(L"@FOS@M"), L"@fOs@m");
  EXPECT_EQ(Tvx_CfgGetText(map, L"FreezeOsmode", L"").str(), L"3");
}

}  // namespace
