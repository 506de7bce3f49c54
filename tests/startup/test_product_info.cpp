// ProductInfos.ini beside the module: values, defaults, the one message and the four exports.
#include <cstdio>

#include "startup_fixture.h"
#include "tvx_bind.h"

namespace startuptest {
namespace {

using TextFn = const wchar_t* (*)();
using IntFn = int (*)();

const wchar_t kMissing[] = L"\n 製品情報が見つかりません.";

struct Info {
  std::wstring full, shortName, version;
  int dornel;
};

Info ReadExports() {
  Info i;
  i.full = StartupTest::Export<TextFn>("dll_getTvxProductName")();
  i.shortName = StartupTest::Export<TextFn>("dll_getTvxShortProductName")();
  i.version = StartupTest::Export<TextFn>("dll_getTvxVerName")();
  i.dornel = StartupTest::Export<IntFn>("dll_getDornelSupport")();
  return i;
}

int Count(const std::wstring& text, const std::wstring& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(StartupTest, ProductInfoCases) {
  SetEnvironmentVariableW(L"TVX_TEST_REV", L"3.1.4");
  struct Case {
    const char* name;
    const char* ini;  // null: no file
    Info want;
    bool message;
  } cases[] = {
      {"complete",
       "[ProductInfo]\r\nProductName_Full=Tolvex Pro\r\nProductName_Short=TvxP\r\n"
       "ProductVersion=01.02.03\r\nDornelSupport=1\r\n",
       {L"Tolvex Pro", L"TvxP", L"01.02.03", 1},
       false},
      {"missing file", nullptr, {L"VELMOR", L"VELMOR", L"XX.XX.XX", 0}, true},
      {"only the full name",
       "[ProductInfo]\r\nProductName_Full=Tolvex\r\n",
       {L"Tolvex", L"VELMOR", L"XX.XX.XX", 0},
       true},
      {"empty values",
       "[ProductInfo]\r\nProductName_Full=\r\nProductName_Short=S\r\nProductVersion=V\r\n"
       "DornelSupport=0\r\n",
       {L"VELMOR", L"S", L"V", 0},
       true},
      {"other section", "[Other]\r\nProductName_Full=X\r\n", {L"VELMOR", L"VELMOR", L"XX.XX.XX", 0}, true},
      {"support yes",
       "[ProductInfo]\r\nProductName_Full=A\r\nProductName_Short=B\r\nProductVersion=C\r\n"
       "DornelSupport=yes\r\n",
       {L"A", L"B", L"C", 0},
       false},
      {"support blank 2",
       "[ProductInfo]\r\nProductName_Full=A\r\nProductName_Short=B\r\nProductVersion=C\r\n"
       "DornelSupport=\" 2\"\r\n",
       {L"A", L"B", L"C", 2},
       false},
      {"environment",
       "[ProductInfo]\r\nProductName_Full=A\r\nProductName_Short=B\r\n"
       "ProductVersion=Rev%TVX_TEST_REV%\r\nDornelSupport=0\r\n",
       {L"A", L"B", L"Rev3.1.4", 0},
       false},
      {"blank after expansion",
       "[ProductInfo]\r\nProductName_Full=A\r\nProductName_Short=%TVX_TEST_BLANK%\r\n"
       "ProductVersion=C\r\nDornelSupport=0\r\n",
       {L"A", L"VELMOR", L"C", 0},
       true},
  };
  SetEnvironmentVariableW(L"TVX_TEST_BLANK", L"  ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ini)
      WriteIni(c.ini);
    else
      std::remove((appDir_ + "/ProductInfos.ini").c_str());
    // A wrong version keeps the run short: the product information is read before the check.
    SetVersion(L"22.0");
    tvx_transcript_clear();
    tvx_msgbox_clear_log();
    ASSERT_EQ(Start(), RTNORM);
    Info got = ReadExports();
    EXPECT_EQ(got.full, c.want.full);
    EXPECT_EQ(got.shortName, c.want.shortName);
    EXPECT_EQ(got.version, c.want.version);
    EXPECT_EQ(got.dornel, c.want.dornel);
    EXPECT_EQ(Count(tvx_transcript(), kMissing), c.message ? 1 : 0) << tvx_to_utf8(tvx_transcript());
    // The version message shows the full name read.
    ASSERT_EQ(tvx_msgbox_log().size(), 1u);
    EXPECT_EQ(tvx_msgbox_log()[0].text, c.want.full + L"2019 は AutoCAD2019 上でのみ動作します.");
    ASSERT_EQ(acedArxUnload(L"TvxStartUp.arx"), RTNORM);
  }
}

TEST_F(StartupTest, ExportsAnswerTheSamePointersEveryTime) {
  ASSERT_EQ(Start(), RTNORM);
  const wchar_t* first = Export<TextFn>("dll_getTvxProductName")();
  EXPECT_EQ(Export<TextFn>("dll_getTvxProductName")(), first);
  EXPECT_STREQ(first, L"Tolvex");
  EXPECT_EQ(Export<TextFn>("dll_getTvxVerName")(), Export<TextFn>("dll_getTvxVerName")());
  // The common library's stub reads the same name through the module file name.
  EXPECT_EQ(std::wstring(thunk_getTvxProductName()), L"Tolvex");
}

TEST(StartupData, ShippedProductInfoIsComplete) {
  std::string ini = tvxtest::ReadFile(tvxtest::BinDir() + "/ProductInfos.ini");
  EXPECT_NE(ini.find("[ProductInfo]"), std::string::npos);
  for (const char* key :
       {"ProductName_Full=Tolvex", "ProductName_Short=Tolvex", "ProductVersion=", "DornelSupport="})
    EXPECT_NE(ini.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace startuptest
