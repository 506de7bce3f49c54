// The gear calculation on the worked example z = 20, α = 20°, m = 2, k = 3, dp = 3.5, in the texts
// the boxes show ("%.6f"), each measurement found from each of the others, and the alerts.
#include <gtest/gtest.h>

#include "ed/transcript.h"
#include "gear_calc.h"

namespace {

// Only the shared inputs are filled. x, W and M stay empty, so the caller must set the one it
// names as given before calling Gear_Calculate. The tip and root diameters follow from d = 2 · 20
// = 40: 44 = d + 2m and 35 = d - 2.5m.
TvxGearTexts Example(const wchar_t* z = L"20", const wchar_t* k = L"3") {
  TvxGearTexts t;
  t.z = z;
  t.alpha = L"20";
  t.m = L"2";
  t.k = k;
  t.dp = L"3.5";
  t.da = L"44";
  t.df = L"35";
  t.ra = L"0";
  t.rf = L"0";
  return t;
}

// `given` goes into the box that `choice` names. The last five are the expected texts, and a null
// one is not compared.
struct Row {
  const char* name;
  int kind, choice;
  const wchar_t *z, *k, *given;
  const wchar_t *s, *W, *M, *x, *xm;
};

// The last two rows feed earlier results back in: M = 44.929290 from the x = 0 row must give that
// row's W, and W = 16.004919 from the x = 0.5 row must give x = 0.500000. Between those rows, s
// grows by 2xm·tan α = 0.727940 and W by 2xm·sin α = 0.684040.
TEST(GearCalculation, WorkedNumbersFromEachGivenValue) {
  const Row rows[] = {
      {"x = 0", kTvxGearExternal, kTvxGivenX, L"20", L"3", L"0", L"3.141593", L"15.320879", L"44.929290",
       L"0.000000", L"0.000000"},
      {"odd teeth", kTvxGearExternal, kTvxGivenX, L"21", L"3", L"0", nullptr, nullptr, L"46.813932", nullptr,
       nullptr},
      {"x = 0.5", kTvxGearExternal, kTvxGivenX, L"20", L"3", L"0.5", L"3.869533", L"16.004919", L"46.438404",
       L"0.500000", L"1.000000"},
      {"internal", kTvxGearInternal, kTvxGivenX, L"40", L"5", L"0", nullptr, L"27.689626", L"74.738615",
       nullptr, nullptr},
      {"internal, odd teeth", kTvxGearInternal, kTvxGivenX, L"41", L"5", L"0", nullptr, nullptr, L"76.684948",
       nullptr, nullptr},
      {"M given", kTvxGearExternal, kTvxGivenM, L"20", L"3", L"44.929290", nullptr, L"15.320879", nullptr,
       nullptr, nullptr},
      {"W given", kTvxGearExternal, kTvxGivenW, L"20", L"3", L"16.004919", nullptr, nullptr, nullptr,
       L"0.500000", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TvxGearTexts t = Example(r.z, r.k);
    (r.choice == kTvxGivenX ? t.x : r.choice == kTvxGivenM ? t.M : t.W) = r.given;
    TvxGearResults res;
    std::wstring alert;
    ASSERT_TRUE(Gear_Calculate(r.kind, r.choice, t, &res, &alert)) << tvx_to_utf8(alert);
    // Gear_Calculate writes its answers into the same texts it reads, so these pointers see the
    // values left by the call above.
    const std::pair<const wchar_t*, const std::wstring*> checks[] = {
        {r.s, &t.s}, {r.W, &t.W}, {r.M, &t.M}, {r.x, &t.x}, {r.xm, &t.xm}};
    for (const auto& c : checks)
      if (c.first) EXPECT_EQ(*c.second, c.first);
  }
  TvxGearTexts t = Example();
  t.x = L"0";
  TvxGearResults res;
  std::wstring alert;
  ASSERT_TRUE(Gear_Calculate(kTvxGearExternal, kTvxGivenX, t, &res, &alert));
  EXPECT_EQ(t.d, L"40.000000");
  EXPECT_EQ(t.db, L"37.587705");
  // inv α = tan 20° - 20° in radians = 0.363970 - 0.349066.
  EXPECT_NEAR(res.invAlpha, 0.014904, 5e-7);
  // The M given back gives x back, near 0.
  TvxGearTexts back = Example();
  // This M is rounded to six decimals, so the x found from it need not be exactly 0. It is
  // therefore compared as a number with a tolerance, not as text.
  back.M = L"44.929290";
  ASSERT_TRUE(Gear_Calculate(kTvxGearExternal, kTvxGivenM, back, nullptr, &alert));
  EXPECT_NEAR(std::wcstod(back.x.c_str(), nullptr), 0.0, 1e-5);
}

// Each row spoils one field of an otherwise good example. In the pin row, M = 30 puts the pin
// centres on a circle of 30 - 3.5 = 26.5, inside the base circle of 37.587705, so the cosine of
// the angle there would exceed 1.
TEST(GearCalculation, BadInputAlertsWithItsField) {
  const struct {
    const char* name;
    int kind, choice;
    void (*edit)(TvxGearTexts&);
    const char* alert;
  } rows[] = {
      {"no teeth", 0, kTvxGivenX, [](TvxGearTexts& t) { t.z = L"abc"; }, "歯数の値が間違っています"},
      {"no pressure angle", 0, kTvxGivenX, [](TvxGearTexts& t) { t.alpha = L""; },
       "圧力角の値が間違っています"},
      {"no module", 0, kTvxGivenX, [](TvxGearTexts& t) { t.m = L"-2"; }, "モジュールの値が間違っています"},
      {"no span", 0, kTvxGivenX, [](TvxGearTexts& t) { t.k = L"0"; }, "マタギ歯数の値が間違っています"},
      {"no pin", 0, kTvxGivenX, [](TvxGearTexts& t) { t.dp = L"x"; }, "ピン径の値が間違っています"},
      {"no W", 0, kTvxGivenW, [](TvxGearTexts& t) { t.W = L""; }, "ﾏﾀｷﾞ歯厚の値が間違っています"},
      {"no M", 0, kTvxGivenM, [](TvxGearTexts& t) { t.M = L"0"; }, "ＯＰＤの値が間違っています"},
      // A pin too small to reach the flanks has no pressure angle at its centre.
      {"pin inside the base circle", 0, kTvxGivenM, [](TvxGearTexts& t) { t.M = L"30"; },
       "ＯＰＤの値が間違っています"},
      {"pin outside, internal", 1, kTvxGivenM, [](TvxGearTexts& t) { t.M = L"-10"; },
       "ＢＰＤの値が間違っています"},
      {"involute off the table", 0, kTvxGivenX, [](TvxGearTexts& t) { t.x = L"-5"; },
       "入力データが間違っています"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TvxGearTexts t = Example();
    // Set before the edit, so that the last row can replace it with -5. In the W and M rows this x
    // is not the given value and must not hide the bad one.
    t.x = L"0";
    r.edit(t);
    std::wstring alert;
    EXPECT_FALSE(Gear_Calculate(r.kind, r.choice, t, nullptr, &alert));
    EXPECT_EQ(tvx_to_utf8(alert), r.alert);
  }
}

// The limit 46.1533 is where the tooth comes to a point: inv φa = s/d + inv α = 0.078540 +
// 0.014904 = 0.093444. A root diameter equal to the tip diameter is refused too.
TEST(GearCalculation, DrawingChecksRefuseAPointedToothAndCrossedDiameters) {
  TvxGearTexts t = Example();
  t.x = L"0";
  TvxGearResults res;
  std::wstring alert;
  ASSERT_TRUE(Gear_Calculate(kTvxGearExternal, kTvxGivenX, t, &res, &alert));
  EXPECT_EQ(Gear_CheckForDrawing(res), L"");
  const struct {
    double da, df;
    const char* alert;
  } rows[] = {
      {0, 35, "大径の値が間違っています"},
      {47, 35, "大径の値が大きすぎます。\n(最大値 = 46.1533)"},
      {44, 0, "小径の値が間違っています"},
      {44, 44, "小径の値が間違っています"},
      // Below the base circle the tip check has no angle and passes (cos φa clamped to 1).
      {37, 30, ""},
  };
  for (const auto& r : rows) {
    // A fresh copy for each row, so only the two diameters differ from the result that passed
    // above.
    TvxGearResults changed = res;
    changed.da = r.da;
    changed.df = r.df;
    EXPECT_EQ(tvx_to_utf8(Gear_CheckForDrawing(changed)), r.alert) << r.da << " " << r.df;
  }
}

// A value no box is wide enough for still shows whole: the pitch diameter of 1e200 teeth.
TEST(GearCalculation, HugeValuesShowInFullFixedNotation) {
  TvxGearTexts t = Example(L"1e200");
  t.x = L"0";
  std::wstring alert;
  // The return value is not checked, since only the text of d matters here.
  Gear_Calculate(0, kTvxGivenX, t, nullptr, &alert);
  // 2e200 has 201 digits before the point, and ".000000" adds 7 characters.
  ASSERT_EQ(t.d.size(), 201u + 7u);
  EXPECT_DOUBLE_EQ(std::wcstod(t.d.c_str(), nullptr), 2e200);
  EXPECT_EQ(t.d.substr(t.d.size() - 7), L".000000");
}

}  // namespace
