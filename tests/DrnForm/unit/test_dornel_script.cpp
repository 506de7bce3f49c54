// The stand-in product's script file: result sequences, failure switches, and the lines it refuses.
#include <gtest/gtest.h>

#include "host.h"
#include "mfc/dornel_fake.h"

namespace {

TEST(DornelScript, ReadsSequencesAndSwitches) {
  TvxDornelScript s;
  std::string why;
  ASSERT_TRUE(tvx_dornel_parse("\xEF\xBB\xBF# fetch\nLoadFile: 選択中 | C:\\dwg\\A.DWG\r\n\nSaveFile:\nOvwFile: x |  | y\n"
                               "fail: member | result\n",
                               &s, &why))
      << why;
  EXPECT_EQ(s.results[L"LoadFile"], (std::vector<std::wstring>{L"選択中", L"C:\\dwg\\A.DWG"}));
  EXPECT_EQ(s.results[L"SaveFile"], (std::vector<std::wstring>{L""}));
  EXPECT_EQ(s.results[L"OvwFile"], (std::vector<std::wstring>{L"x", L"", L"y"}));
  EXPECT_EQ(s.failures, (std::set<std::wstring>{L"member", L"result"}));
}

TEST(DornelScript, RefusesUnknownLinesNamingThem) {
  const struct {
    const char* text;
    const char* why;
  } rows[] = {
      {"LoadFile: a\nSaveFiles: b\n", "--dornel line 2: unknown line: SaveFiles: b"},
      {"fail: clsid|memory\n", "--dornel line 1: unknown switch \"memory\": fail: clsid|memory"},
      {"\n\nLoadFile\n", "--dornel line 3: no \"name:\": LoadFile"},
  };
  for (const auto& r : rows) {
    std::string why;
    EXPECT_FALSE(tvx_dornel_parse(r.text, nullptr, &why)) << r.text;
    EXPECT_EQ(why, r.why);
  }
}

}  // namespace
