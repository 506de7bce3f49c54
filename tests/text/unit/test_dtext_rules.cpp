// The text entry's pure rules: line weights of the height settings, the order of the registered
// strings in their list, the limit of registered strings and the justification rows.
#include <gtest/gtest.h>

#include "cmd_dtext.h"

namespace {

// Checks the text entry's rules one function at a time, from reading typed settings to choosing
// the prompt and stepping to the next line. A justification is passed around as a row index, which
// the mode lookup returns and the prompt takes as input. Most tests need no running application;
// the value entry test does, and gets it from the DTextValues fixture.
TEST(DTextRules, LineWeightTexts) {
  const struct {
    const wchar_t* text;
    int weight;
  } cases[] = {{L"(無指定)", -100}, {L"ByLayer", -1}, {L"BYBLOCK", -2}, {L"default", -3},
               {L"0.25mm", 25},     {L" 0.50 MM ", 50}, {L"2.11mm", 211}, {L"*", 0}};
  // Weights are in hundredths of a millimetre, so 0.25mm is 25. Letter case and outer spaces do
  // not matter, and a text without a number gives 0, not the -100 of the unset entry.
  for (const auto& c : cases) EXPECT_EQ(Tvx_LineWeightOfText(c.text), c.weight) << tvx_to_utf8(c.text);
}

TEST(DTextRules, SortShowsCharacterCodeOrderAndKeepsTheStoredOrder) {
  const std::vector<CString> strings = {L"b", L"A", L"c", L"a", L"B", L"10", L"1", L"ｱ", L"あ"};
  // The result is a list of indexes into the stored strings, so sorting the display never moves
  // the strings themselves.
  EXPECT_EQ(Tvx_SortedOrder(strings, false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> sorted = Tvx_SortedOrder(strings, true);
  std::vector<std::wstring> shown;
  for (int i : sorted) shown.push_back(static_cast<const wchar_t*>(strings[static_cast<std::size_t>(i)]));
  // Character code order puts capitals before small letters, a prefix before the longer string,
  // and the full-width kana (U+3042) before the half-width one (U+FF71).
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"1", L"10", L"A", L"B", L"a", L"b", L"c", L"あ", L"ｱ"}));
  // Enough strings for gaps of 4 and 13.
  std::vector<CString> many;
  // Forty numbers modulo 17 repeat each string two or three times, so neighbours may be equal and
  // the check below allows 0. The order is that of text, with 10 before 2.
  for (int i = 40; i > 0; --i) many.push_back(CString(std::to_wstring(i % 17).c_str()));
  std::vector<int> order = Tvx_SortedOrder(many, true);
  for (std::size_t i = 1; i < order.size(); ++i)
    EXPECT_LE(std::wcscmp(many[static_cast<std::size_t>(order[i - 1])], many[static_cast<std::size_t>(order[i])]), 0);
  EXPECT_TRUE(Tvx_SortedOrder({}, true).empty());
}

TEST(DTextRules, RegisteredStringLimitWhenLoading) {
  const struct {
    const wchar_t* stored;
    bool found;
    int limit;
  } cases[] = {{L"", false, 99}, {L"", true, 99}, {L"1", true, 3}, {L"2", true, 3},
               {L"3", true, 3},  {L"50", true, 50}, {L"x", true, 3}};
  // An empty entry gives the default 99 whether it was found or not. Values below 3 are raised to
  // 3, and so is a text that holds no number.
  for (const auto& c : cases) EXPECT_EQ(Tvx_TextNumOnLoad(c.stored, c.found), c.limit) << tvx_to_utf8(c.stored);
}

TEST(DTextRules, JustificationRowsOfTextModes) {
  EXPECT_EQ(Tvx_JustificationOf(AcDb::kTextLeft, AcDb::kTextBase), 7);
  EXPECT_EQ(Tvx_JustificationOf(AcDb::kTextMid, AcDb::kTextBase), 6);
  // The middle point has two rows, 6 on the baseline and 4 with a middle vertical mode, so both
  // modes are needed to tell them apart.
  EXPECT_EQ(Tvx_JustificationOf(AcDb::kTextCenter, AcDb::kTextVertMid), 4);
  EXPECT_EQ(Tvx_JustificationOf(AcDb::kTextFit, AcDb::kTextBase), kTvxJustFit);
  EXPECT_EQ(Tvx_JustificationOf(AcDb::kTextAlign, AcDb::kTextBase), kTvxJustAligned);
  // Rows 4 and 6 share their name in the prompt.
  EXPECT_STREQ(Tvx_Justifications()[4].name, Tvx_Justifications()[6].name);
}

}  // namespace

namespace {

TEST(DTextRules, PromptOfTheState) {
  // A pending request comes before everything: with pending 1 the height is asked for though the
  // style is empty too. Next come missing settings, which win over the step and give result 0. The
  // aligned row shows an exception, since its empty height does not stop the end point prompt.
  const struct {
    int pending, step, second, justification;
    const wchar_t *height, *style, *prompt;
    int result;
  } cases[] = {
      {0, 0, 0, 7, L"3.5", L"Standard", L"左寄せ点を指示 :", 1},
      {0, 0, 0, 6, L"3.5", L"Standard", L"中央点を指示 :", 1},
      {0, 0, 0, 4, L"3.5", L"Standard", L"中央点を指示 :", 1},
      {0, 1, 0, kTvxJustFit, L"3.5", L"Standard", L"文字列の開始点を指示 :", 1},
      {0, 1, 1, kTvxJustAligned, L"", L"Standard", L"文字列の終点を指示 :", 1},
      {0, 2, 0, 7, L"3.5", L"Standard", L"記入する文字列を入力 :", 1},
      {0, 0, 0, 7, L"", L"", L"高さ,ｽﾀｲﾙを入力 :", 0},
      {0, 2, 0, 7, L"3.5", L"", L"ｽﾀｲﾙを入力 :", 0},
      {0, 0, 0, 7, L"", L"Standard", L"高さを入力 :", 0},
      {1, 2, 0, 7, L"", L"", L"高さを指示 :", 2},
      {5, 0, 0, 7, L"", L"", L"文字設定 :", 0},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a call that leaves the result unwritten fails.
    int result = -1;
    CString prompt = Tvx_TextPrompt(c.pending, c.step, c.second, c.justification, c.height, c.style, &result);
    EXPECT_EQ(std::wstring(prompt), c.prompt) << tvx_to_utf8(c.prompt);
    EXPECT_EQ(result, c.result) << tvx_to_utf8(c.prompt);
  }
}

TEST(DTextRules, NextLineStep) {
  const double kPi = 3.14159265358979323846;
  const struct {
    const wchar_t* text;
    double spacing, height, rotation, dimscale, dx, dy;
  } cases[] = {
      {L"10", 10, 6.3, 0, 2, 0, -20},       {L"150%", 150, 6.3, 0, 2, 0, -9.45},
      {L"0.0", 0, 6.3, 0, 2, 0, 0},         {L"10", 10, 5, kPi / 2, 1, 10, 0},
      {L"50%", 50, 4, kPi, 3, 0, 2},
  };
  for (const auto& c : cases) {
    // A plain spacing is multiplied by dimscale, 10 * 2 = 20 downwards, while a percentage is
    // taken of the height without dimscale, 6.3 * 1.5 = 9.45. The step turns with the text: at 90
    // degrees down becomes +x, and at 180 degrees it becomes +y.
    AcGeVector3d v = Tvx_NextLineStep(c.text, c.spacing, c.height, c.rotation, c.dimscale);
    // The sine and cosine of a rounded pi are not exactly 0, so the components are compared with a
    // tolerance.
    EXPECT_NEAR(v.x, c.dx, 1e-9) << tvx_to_utf8(c.text);
    EXPECT_NEAR(v.y, c.dy, 1e-9) << tvx_to_utf8(c.text);
  }
}

}  // namespace

namespace {

// The values are formatted in the units of the current drawing.
class DTextValues : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, but TearDown still runs and quits the
  // application.
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

TEST_F(DTextValues, ValueEntry) {
  const struct {
    int which;
    const wchar_t *input, *text;
    double value;
    int result;
  } cases[] = {
      {0, L"", L"0.0", 0, 0},          {0, L"6.3", L"6.3", 6.3, 1},       {0, L"-2", L"0.0", 0, 0},
      {0, L"1e-9", L"0.0", 0, 0},      {0, L"abc", L"0.0", 0, 0},         {2, L"150%", L"150%", 150, 1},
      {2, L"%", L"0.0", 0, 0},         {2, L"12", L"12", 12, 1},          {1, L"", L"0.0", 0, 0},
      {1, L"30", L"30", 30, 1},        {1, L"1e-9", L"0", 0, 1},          {1, L"-45", L"-45", -45, 1},
      {1, L"12abc", L"12", 12, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.which << " " << tvx_to_utf8(c.input));
    // Kinds 0 and 2 refuse zero, and kind 0 a negative number as well, with the text 0.0 and
    // result 0. Kind 1 accepts both: 1e-9 becomes a valid 0, and only the empty input is refused.
    // Trailing letters are dropped, as in 12abc, but the percent sign of kind 2 stays in the text.
    TvxEnteredValue e = Tvx_EnteredValue(c.which, c.input);
    EXPECT_EQ(std::wstring(e.text), c.text);
    EXPECT_DOUBLE_EQ(e.value, c.value);
    EXPECT_EQ(e.result, c.result);
  }
}

TEST(DTextRules, RecentValuesKeepTenWithTheNewestLast) {
  std::vector<CString> recent = {L"2.24", L"3.15", L"4.5"};
  // The return value lists the strings taken out of the list; it is empty here because 6.3 is new
  // and there is room.
  EXPECT_TRUE(Tvx_AddRecent(recent, L"6.3").empty());
  // The same value again moves to the end.
  EXPECT_EQ(Tvx_AddRecent(recent, L"3.15"), (std::vector<CString>{L"3.15"}));
  EXPECT_EQ(recent, (std::vector<CString>{L"2.24", L"4.5", L"6.3", L"3.15"}));
  // Four values are held at this point, so 10 to 15 fill the list to exactly ten, which the checks
  // after it rely on.
  for (int i = 0; i < 6; ++i) Tvx_AddRecent(recent, CString(std::to_wstring(10 + i).c_str()));
  ASSERT_EQ(recent.size(), 10u);
  // An eleventh drops the oldest.
  EXPECT_EQ(Tvx_AddRecent(recent, L"99"), (std::vector<CString>{L"2.24"}));
  EXPECT_EQ(recent.size(), 10u);
  EXPECT_EQ(std::wstring(recent.front()), L"4.5");
  EXPECT_EQ(std::wstring(recent.back()), L"99");
  // A value already held when the list is full: it moves, nothing else goes.
  EXPECT_EQ(Tvx_AddRecent(recent, L"6.3"), (std::vector<CString>{L"6.3"}));
  EXPECT_EQ(recent.size(), 10u);
}

}  // namespace
