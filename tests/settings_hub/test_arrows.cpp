// Arrow-block names, arrow-change settings and the draft line type.
#include <gtest/gtest.h>

#include <string>

#include "arrows.h"
#include "hub_fixture.h"
#include "tvxdll_exports.h"

namespace {

// Exercises the arrow exports and the draft line type through a plain call, a buffer or a stored
// key. The name conversions need no store, so they run as simple tests that hand over a buffer and
// its length. The settings tests run on HubFixture: they write through a setter or straight into
// the map from Common() and read back the other way, which ties each export to its key text. One
// suite leaves the fixture out to see what the same exports answer without a store.
struct NameCase {
  const wchar_t* from;
  const wchar_t* to;
};

TEST(HubArrowNames, ConvertBothWays) {
  // Names with no counterpart, such as MyArrow and the empty text, come back unchanged.
  const NameCase fromJp[] = {{L"ティック", L"_OBLIQUE"},  {L"塗り潰し矢印", L"."},
                             {L"白丸 1", L"_ORIGIN"},     {L"ティック(太)", L"_ARCHTICK"},
                             {L"30度開矢印", L"_OPEN30"}, {L"なし", L"_NONE"},
                             {L"MyArrow", L"MyArrow"},    {L"", L""}};
  // The lower-case _closed is still recognised, so the match must not depend on case.
  const NameCase fromEn[] = {{L"_OPEN30", L"30度開矢印"},
                             {L"_closed", L"閉矢印"},
                             {L".", L"塗り潰し矢印"},
                             {L"_ORIGIN2", L"白丸 2"},
                             {L"_DatumFilled", L"塗り潰しデータム"},
                             {L"MyArrow", L"MyArrow"}};
  wchar_t out[256];
  for (const NameCase& c : fromJp) {
    dll_ConvertArrowBlockNameFromJP(c.from, out, 256);
    EXPECT_EQ(std::wstring(out), c.to) << c.from;
  }
  for (const NameCase& c : fromEn) {
    dll_ConvertConvertArrowBlockNameFromEN(c.from, out, 256);
    EXPECT_EQ(std::wstring(out), c.to) << c.from;
  }
}

TEST(HubArrowNames, CopiesStayInsideTheDestination) {
  // The buffer has six characters but the call is told four: three of _OBLIQUE fit, the zero takes
  // index 3, and index 4 must keep its filler.
  wchar_t out[6];
  std::wmemset(out, L'#', 6);
  dll_ConvertArrowBlockNameFromJP(L"ティック", out, 4);
  EXPECT_STREQ(out, L"_OB");
  EXPECT_EQ(out[4], L'#');
  // With length 0 there is no room even for the terminating zero, so the text of the previous call
  // has to survive.
  dll_ConvertConvertArrowBlockNameFromEN(L"_OBLIQUE", out, 0);  // nothing written
  EXPECT_STREQ(out, L"_OB");
}

using HubArrowSettings = HubFixture;

TEST_F(HubArrowSettings, KindReadersUseTheDefaultForMissingEmptyOrStar) {
  using Getter = int (*)(wchar_t*, int);
  using Setter = int (*)(const wchar_t*);
  struct Kind {
    Getter get;
    Setter set;
    const wchar_t* key;
    const wchar_t* def;
  } kinds[] = {
      {dll_get_ArrowChgCloseType, dll_set_ArrowChgCloseType, L"DimChangeArrow/CloseType", L"_CLOSED"},
      {dll_get_ArrowChgDotType, dll_set_ArrowChgDotType, L"DimChangeArrow/Dot__Type", L"_DOT"},
      {dll_get_ArrowChgNoneType, dll_set_ArrowChgNoneType, L"DimChangeArrow/None_Type", L"_NONE"},
      {dll_get_ArrowChgObliqType, dll_set_ArrowChgObliqType, L"DimChangeArrow/ObliqType", L"_OBLIQUE"},
      {dll_get_ArrowChgOpenType, dll_set_ArrowChgOpenType, L"DimChangeArrow/Open_Type", L"_OPEN30"},
      {dll_get_ArrowChgSolidType, dll_set_ArrowChgSolidType, L"DimChangeArrow/SolidType", L"."}};
  wchar_t out[256];
  for (const Kind& k : kinds) {
    EXPECT_EQ(k.get(out, 256), 0) << k.key;
    EXPECT_STREQ(out, k.def);
    // The setter accepts a lone star, but the reader treats it as unset and answers 0 with the
    // default. A star followed by text is an ordinary value.
    EXPECT_EQ(k.set(L"*"), 1);
    EXPECT_EQ(k.get(out, 256), 0);
    EXPECT_STREQ(out, k.def);
    EXPECT_EQ(k.set(L"*X"), 1);
    EXPECT_EQ(k.get(out, 256), 1);
    EXPECT_STREQ(out, L"*X");
    EXPECT_EQ(k.set(L"_DOTSMALL"), 1);
    // Reading the key directly catches a getter and setter that agree with each other on a wrong
    // key.
    EXPECT_EQ(Tvx_CfgGetText(Common(), k.key, L"").str(), L"_DOTSMALL");
  }
}

TEST_F(HubArrowSettings, ChangeTypeSwitch) {
  EXPECT_EQ(dll_get_DimChgArrowType(), 1);
  EXPECT_EQ(dll_set_DimChgArrowType(0), 1);
  EXPECT_EQ(dll_get_DimChgArrowType(), 0);
  EXPECT_EQ(Tvx_CfgGetText(Common(), L"DimChangeArrow/ChangeType", L"").str(), L"0");
}

// Without the fixture the readers still supply their defaults, while the setters answer 0.
TEST(HubArrowSettingsWithoutStore, DefaultsAndFailures) {
  wchar_t out[256];
  EXPECT_EQ(dll_get_ArrowChgSolidType(out, 256), 0);
  EXPECT_STREQ(out, L".");
  EXPECT_EQ(dll_set_ArrowChgSolidType(L"_DOT"), 0);
  EXPECT_EQ(dll_get_DimChgArrowType(), 1);
  EXPECT_EQ(dll_set_DimChgArrowType(2), 0);
}

using HubDraftLine = HubFixture;

TEST_F(HubDraftLine, LineTypeAndColourOfElementOne) {
  // A null field leaves its key unset. BYLAYER takes the line type from Lln001 and colour 256
  // takes the colour from Lcl001; where those are unset, DRAFT and 134 apply.
  struct Case {
    const wchar_t *lin, *lln, *col, *lcl;
    const wchar_t* lineType;
    int color;
  } cases[] = {
      {L"DRAFT2", nullptr, L"5", nullptr, L"DRAFT2", 5},
      {L"BYLAYER", nullptr, L"256", L"5", L"DRAFT", 5},
      {L"ByLayer", L"HIDS", L"256", nullptr, L"HIDS", 134},
      {nullptr, nullptr, nullptr, nullptr, L"DRAFT", 134},
  };
  for (const Case& c : cases) {
    // Keys of the previous row would otherwise leak into the next one, and the last row expects an
    // empty map.
    Common().RemoveAll();
    if (c.lin) Tvx_CfgSet(Common(), L"TvxLineType/Lin001", c.lin);
    if (c.lln) Tvx_CfgSet(Common(), L"TvxLineType/Lln001", c.lln);
    if (c.col) Tvx_CfgSet(Common(), L"TvxLineType/Col001", c.col);
    if (c.lcl) Tvx_CfgSet(Common(), L"TvxLineType/Lcl001", c.lcl);
    dll_tvx_InitDraft();
    EXPECT_EQ(Tvx_GetDraftLineType().str(), c.lineType) << c.lin;
    EXPECT_EQ(Tvx_GetDraftColor(), c.color) << c.lin;
  }
  // As the hub's unload leaves them.
  Tvx_ForgetDraft();
  // The forgotten state differs from the defaults DRAFT and 134 that an empty map gives.
  EXPECT_EQ(Tvx_GetDraftLineType().str(), L"");
  EXPECT_EQ(Tvx_GetDraftColor(), -1);
}

}  // namespace
