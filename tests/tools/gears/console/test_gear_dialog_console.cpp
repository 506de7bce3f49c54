// IVGDR's dialog in whole sessions: the worked gears reach the stored values through the boxes,
// the checks of OK keep the dialog open and store nothing, and the report prints as one page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "host.h"
#include "test_support.h"
#include "tvxcad_run.h"

namespace {

using edittest::RunTvxcad;
using edittest::TvxcadRun;

std::wstring Stored(const wchar_t* section, const wchar_t* key) {
  ACHAR value[100];
  std::wstring name = std::wstring(L"AppData/") + section + L"/" + key;
  return acedGetCfg(name.c_str(), value, 100) == RTNORM ? value : L"<none>";
}

void ClearStored() {
  std::error_code ec;
  std::filesystem::remove(tvx_cfg_path(), ec);
}

// The boxes of a page as `>> set` lines: z, α, m, k, dp, the choice's radio and its value, then
// the diameters that OK checks.
std::string Page(const char* z, const char* k, const char* radio, const char* box, const char* value,
                 const char* da = "44", const char* df = "35") {
  return std::string(">> set 106 ") + z + "\n>> set 109 20\n>> set 110 2\n>> set 117 " + k +
         "\n>> set 118 3.5\n>> press " + radio + "\n>> set " + box + " " + value + "\n>> set 121 " + da +
         "\n>> set 122 " + df + "\n>> set 123 0\n>> set 124 0\n";
}

struct Worked {
  const char* what;
  bool internal;
  const char *z, *k, *radio, *box, *value, *da;
  const wchar_t *W, *M, *x;
};

// Each gear is entered, calculated by OK and its boxes stored as they then stand.
TEST(GearDialogConsole, WorkedGearsReachTheStoredValues) {
  const Worked cases[] = {
      {"x=0", false, "20", "3", "126", "116", "0", "44", L"15.320879", L"44.929290", L"0.000000"},
      {"odd z", false, "21", "3", "126", "116", "0", "46", nullptr, L"46.813932", L"0.000000"},
      {"x=0.5", false, "20", "3", "126", "116", "0.5", "44", L"16.004919", L"46.438404", L"0.500000"},
      {"M given", false, "20", "3", "125", "115", "44.929290", "44", L"15.320879", L"44.929290", nullptr},
      {"W given", false, "20", "3", "108", "114", "16.004919", "44", L"16.004919", L"46.438404", L"0.500000"},
      {"internal", true, "40", "5", "126", "116", "0", "84", L"27.689626", L"74.738615", L"0.000000"},
      {"internal odd z", true, "41", "5", "126", "116", "0", "86", nullptr, L"76.684948", L"0.000000"},
  };
  for (const Worked& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStored();
    std::string script = "IVGDR\n";
    if (c.internal) script += ">> select 105 1\n";
    // The placement that follows is cancelled.
    script += Page(c.z, c.k, c.radio, c.box, c.value, c.da, "35") + ">> ok\n>> esc\n";
    TvxcadRun run = RunTvxcad("gear_worked", script, {}, 60);
    ASSERT_EQ(run.status, 0) << run.transcript;
    const wchar_t* section = c.internal ? L"InnerGearProps" : L"OuterGearProps";
    if (c.W) EXPECT_EQ(Stored(section, L"MatagiHaatsu"), c.W);
    EXPECT_EQ(Stored(section, L"OverPinDia"), c.M);
    if (c.x) EXPECT_EQ(Stored(section, L"TeniFactor"), c.x);
    EXPECT_EQ(Stored(section, L"Hasu"), tvx_from_utf8(c.z));
    EXPECT_EQ(Stored(section, L"LargeDiameter"), tvx_from_utf8(c.da));
    EXPECT_EQ(Stored(section, L"BtmRadius"), L"0");
    EXPECT_EQ(Stored(c.internal ? L"OuterGearProps" : L"InnerGearProps", L"Hasu"), L"<none>");
  }
}

// A large diameter at which the tooth is pointed, a small one at or above it and a text that is no
// number are refused with their alerts; the dialog stays open, so Cancel ends it and nothing is
// stored. 直前ﾃﾞｰﾀ brings back what an earlier OK stored, 全クリア empties the boxes.
TEST(GearDialogConsole, ChecksOfOkRefuseAndStoreNothing) {
  ClearStored();
  const std::string script = "IVGDR\n" + Page("20", "3", "126", "116", "0", "48") + ">> ok\n" +
                             ">> set 121 44\n>> set 122 44\n>> ok\n>> set 106 abc\n>> ok\n>> cancel\n";
  TvxcadRun run = RunTvxcad("gear_refused", script, {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("大径の値が大きすぎます。\\n(最大値 = 46.1533)"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("小径の値が間違っています"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("歯数の値が間違っています"), std::string::npos) << run.transcript;
  EXPECT_EQ(Stored(L"OuterGearProps", L"Hasu"), L"<none>");

  // Stored once, then recalled into a new dialog whose calculation gives the same numbers.
  const std::string again = "IVGDR\n" + Page("20", "3", "126", "116", "0.5") + ">> ok\n>> esc\n" +
                            "IVGDR\n>> press 128\n>> press 126\n>> ok\n>> esc\n"
                            "IVGDR\n>> press 128\n>> press 107\n>> press 126\n>> ok\n>> cancel\n";
  run = RunTvxcad("gear_recalled", again, {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(Stored(L"OuterGearProps", L"MatagiHaatsu"), L"16.004919");
  EXPECT_EQ(Stored(L"OuterGearProps", L"SmallDiameter"), L"35");
  // The cleared page has no number of teeth.
  EXPECT_NE(run.transcript.find("歯数の値が間違っています"), std::string::npos) << run.transcript;
}

// 印　刷 after 計　算: one job of one page on the default printer, whose text holds the report.
TEST(GearDialogConsole, ReportPrintsOnePage) {
  const std::string spool = tvxtest::SandboxDir() + "/gear_spool";
  std::filesystem::remove_all(spool);
  const std::string script = "IVGDR\n>> set 102 SG-20\n>> set 103 平歯車\n" + Page("20", "3", "126", "116", "0") +
                             ">> press 111\n>> press 101\n>> print\n>> cancel\n";
  TvxcadRun run = RunTvxcad("gear_print", script, {"--spool", spool}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string line = "[UI] print \"Involute歯車計算\" on \"TVX Printer\": 1 pages -> ";
  size_t at = run.transcript.find(line);
  ASSERT_NE(at, std::string::npos) << run.transcript;
  EXPECT_EQ(run.transcript.find(line, at + 1), std::string::npos);
  std::string pdf = run.transcript.substr(at + line.size());
  pdf = pdf.substr(0, pdf.find('\n'));
  const std::string txt = tvxtest::SandboxDir() + "/gear_report.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0) << pdf;
  const std::string text = tvxtest::ReadFile(txt);
  for (const char* expected : {"計算結果 [外歯車]", "SG-20", "平歯車", "44.929290", "15.320879", "37.587705",
                               "3.141593", "------------------------------------------------"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
