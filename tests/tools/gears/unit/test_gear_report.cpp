// The printed report: its lines with their separators, and a job that cannot start.
#include <gtest/gtest.h>

#include "gear_dialog.h"
#include "host.h"
#include "mfc/print.h"

namespace {

const wchar_t kRule[] = L"------------------------------------------------\n";

// A page never calculated prints its empty boxes; the kind names the tab and the pin line.
TEST(GearReport, LinesWithSeparatorsForEitherKind) {
  TvxGearTexts texts;
  texts.z = L"40";
  texts.M = L"74.738615";
  const std::wstring internal = Gear_ReportText(kTvxGearInternal, L"A-1", L"", L"メモ", texts);
  const std::wstring expected = std::wstring(L"計算結果   [内歯車]\n") + kRule + L"型  式   : A-1\n" + kRule +
                                L"品  名   : \n" + kRule + L"コメント : メモ\n" + kRule +
                                L"歯  数                   : 40\n" + kRule;
  EXPECT_EQ(internal.substr(0, expected.size()), expected);
  EXPECT_NE(internal.find(std::wstring(L"Ｂ Ｐ Ｄ                 : 74.738615\n") + kRule), std::wstring::npos);
  const std::wstring tail =
      std::wstring(L"歯先Ｒ                   : \n") + kRule + L"歯元Ｒ                   : \n" + kRule;
  ASSERT_GT(internal.size(), tail.size());
  EXPECT_EQ(internal.substr(internal.size() - tail.size()), tail);
  const std::wstring external = Gear_ReportText(kTvxGearExternal, L"", L"", L"", TvxGearTexts{});
  EXPECT_EQ(external.rfind(L"計算結果   [外歯車]\n", 0), 0u);
  EXPECT_NE(external.find(L"Ｏ Ｐ Ｄ                 : \n"), std::wstring::npos);
  size_t rules = 0;
  for (size_t at = external.find(kRule); at != std::wstring::npos; at = external.find(kRule, at + 1)) ++rules;
  EXPECT_EQ(rules, 20u);
}

// A DC that is no printer's cannot start the document: the stop box, and no job.
TEST(GearReport, JobThatCannotStartShowsThePrinterError) {
  tvx_msgbox_clear_log();
  tvx_print_clear_jobs();
  HDC memory = ::CreateCompatibleDC(nullptr);
  EXPECT_FALSE(Gear_PrintReport(memory, L"計算結果\n"));
  ::DeleteDC(memory);
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"プリンターエラー!");
  EXPECT_EQ(tvx_msgbox_log()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_TRUE(tvx_print_jobs().empty());
}

}  // namespace
