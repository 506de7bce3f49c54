// The selector's answer read from the exchange values and made into the insert's tokens, for any
// text the values may hold.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "insymbol_answer.h"

namespace {

using Values = std::map<std::wstring, std::wstring>;

TvxExchangeValue From(const Values& values) {
  return [values](const TCHAR* name, CString& value) {
    auto it = values.find(name);
    if (it == values.end()) return false;
    value = it->second.c_str();
    return true;
  };
}

TEST(SelectorAnswer, ReadAsTheInsertTakesIt) {
  const struct {
    Values values;
    double dimscale;
    const wchar_t* argument;  // null: no insert can be made
    int mode;
    double x, y, rotation;
    bool withZ;
  } cases[] = {
      {{{L"RETMOD", L"1"}, {L"RETPATH", L"C:\\s\\A.dwg"}, {L"scaleX", L"2"}, {L"scaleY", L"2"}, {L"SymbolRnd", L"30"}},
       3, L"C:\\s\\A.dwg", 1, 6, 6, 30, true},
      // DIMSCALE 0 counts as 1; different scales leave Z to the insert.
      {{{L"RETMOD", L"12"}, {L"RETPATH", L"B.dwg"}, {L"scaleX", L"0.5"}, {L"scaleY", L"-1"}}, 0, L"B.dwg", 12, 0.5, -1, 0,
       false},
      // Single precision: 0.1 is the float nearest to it.
      {{{L"RETMOD", L"2"}, {L"RETPATH", L"C.dwg"}, {L"scaleX", L"0.1"}, {L"scaleY", L"0.1"}}, 1, L"C.dwg", 2,
       static_cast<float>(0.1), static_cast<float>(0.1), 0, true},
      // Texts that are no numbers read as 0; an empty path is handed on (the insert refuses it).
      {{{L"RETMOD", L"abc"}, {L"scaleX", L"x"}}, 1, L"", 0, 0, 0, 0, true},
      // Without a mode nothing else is read.
      {{{L"RETPATH", L"D.dwg"}, {L"scaleX", L"4"}}, 1, L"", 0, 0, 0, 0, true},
      // Values no insert can take.
      {{{L"RETMOD", L"1"}, {L"RETPATH", L"E.dwg"}, {L"scaleX", L"nan"}, {L"scaleY", L"1"}}, 1, nullptr, 1, 0, 0, 0, false},
      {{{L"RETMOD", L"1"}, {L"RETPATH", L"E.dwg"}, {L"scaleX", L"1e99"}, {L"scaleY", L"1"}}, 1, nullptr, 1, 0, 0, 0, false},
      {{{L"RETMOD", L"1"}, {L"RETPATH", L"E.dwg"}, {L"scaleX", L"1"}, {L"scaleY", L"1"}, {L"SymbolRnd", L"inf"}}, 1,
       nullptr, 1, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    TvxSelectorAnswer answer = Tvx_ReadSelectorAnswer(From(c.values));
    EXPECT_EQ(answer.mode, c.mode);
    TvxInsertTokens tokens;
    const bool ok = Tvx_InsymbolTokens(answer, CString(), c.dimscale, tokens);
    ASSERT_EQ(ok, c.argument != nullptr) << c.mode;
    if (!ok) continue;
    EXPECT_STREQ(tokens.argument, c.argument);
    EXPECT_DOUBLE_EQ(tokens.x, c.x);
    EXPECT_DOUBLE_EQ(tokens.y, c.y);
    EXPECT_DOUBLE_EQ(tokens.rotation, c.rotation);
    EXPECT_EQ(tokens.withZ, c.withZ);
  }
}

TEST(SelectorAnswer, TheBlockIsNamedAfterSymbolDwgOnlyWhenAskedAndLongEnough) {
  const struct {
    Values values;
    const wchar_t* prefix;
  } cases[] = {
      {{{L"BlockOvw", L"1"}, {L"SymbolDwg", L"VALVE.dwg"}}, L"VALVE="},
      {{{L"BlockOvw", L"1"}, {L"SymbolDwg", L"A.dwg"}}, L"A="},
      {{{L"BlockOvw", L"1"}, {L"SymbolDwg", L"A.dw"}}, L""},
      {{{L"BlockOvw", L"1"}, {L"SymbolDwg", L".dw"}}, L""},
      {{{L"BlockOvw", L"0"}, {L"SymbolDwg", L"VALVE.dwg"}}, L""},
      {{{L"BlockOvw", L"1"}}, L""},
      {{{L"SymbolDwg", L"VALVE.dwg"}}, L""},
  };
  for (const auto& c : cases) EXPECT_STREQ(Tvx_SelectorBlockPrefix(From(c.values)), c.prefix);
}

}  // namespace
