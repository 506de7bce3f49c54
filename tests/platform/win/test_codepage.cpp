// Code pages and text services.
#include <gtest/gtest.h>

#include <string>

#include "ed/transcript.h"
#include "mfc/cstring.h"
#include "win/win.h"

namespace {

TEST(CodePage, Cp932RoundTrips) {
  struct Case {
    std::string ansi;
    std::wstring wide;
  };
  const Case cases[] = {
      {"abc", L"abc"},
      {"\x90\x7D\x96\xCA", L"図面"},
      {"\xB1\xB2", L"ｱｲ"},   // half-width kana are single bytes
      {"\x5C\x7E", L"\\~"},  // 0x5C stays a backslash in file paths
      {"\x87\x40", L"①"},    // a vendor extension of the code page
      {"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tvx_ansi_to_wide(c.ansi.c_str()), c.wide);
    EXPECT_EQ(tvx_wide_to_ansi(c.wide), c.ansi);
  }
  EXPECT_EQ(tvx_ansi_to_wide(std::string("a\x81", 2)), L"a\u30FB");  // a cut double-byte character
  EXPECT_EQ(tvx_wide_to_ansi(L"a\u00E9b"), "a?b");                   // unmappable
  EXPECT_EQ(tvx_utf8_to_wide("図\xF0\x9F\x98\x80"), L"図\U0001F600");
  EXPECT_EQ(tvx_wide_to_utf8(L"図\U0001F600"), "図\xF0\x9F\x98\x80");
  // A lone surrogate or a value beyond Unicode would be invalid UTF-8: the replacement character.
  std::wstring bad = L"a";
  bad += static_cast<wchar_t>(0xD800);
  bad += static_cast<wchar_t>(0x110000);
  EXPECT_EQ(tvx_wide_to_utf8(bad), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(tvx_from_utf8("a\xC3"), L"a\uFFFD");  // the transcript decodes the same way
  EXPECT_EQ(tvx_to_utf8(bad), tvx_wide_to_utf8(bad));
}

TEST(CodePage, HostConversionConventions) {
  // Length -1 converts and counts the terminator; a zero output size asks for the size.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x90\x7D\x96\xCA", -1, nullptr, 0), 3);
  wchar_t w[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x90\x7D\x96\xCA", -1, w, 8), 3);
  EXPECT_STREQ(w, L"図面");
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x90\x7D\x96\xCA", 4, w, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, w, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"図a", -1, nullptr, 0, nullptr, nullptr), 4);
  char a[8];
  BOOL usedDefault = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_THREAD_ACP, 0, L"\u00E9x", 2, a, 8, "#", &usedDefault), 2);
  EXPECT_EQ(std::string(a, 2), "#x");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"図", 1, a, 8, nullptr, nullptr), 3);
  EXPECT_EQ(GetACP(), 932u);
  // CString's narrow constructor now reads the ANSI code page.
  EXPECT_EQ(CString("\x90\x7D"), L"図");
}

TEST(CodePage, HalfWidthMapping) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  };
  const Case cases[] = {
      {L"ＡＢＣ１２３！～", L"ABC123!~"},
      {L"　", L" "},
      {L"ガギグ", L"ｶﾞｷﾞｸﾞ"},
      {L"パピ", L"ﾊﾟﾋﾟ"},
      {L"ー。「」、・", L"ｰ｡｢｣､･"},
      {L"漢字かな", L"漢字かな"},
      {L"ヴァ", L"ｳﾞｧ"},
  };
  for (const auto& c : cases) {
    wchar_t buf[64];
    int n = LCMapStringW(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, c.in, -1, buf, 64);
    ASSERT_GT(n, 0) << c.in;
    EXPECT_STREQ(buf, c.out) << c.in;
    EXPECT_EQ(n, static_cast<int>(wcslen(c.out)) + 1);
    EXPECT_EQ(LCMapStringW(LOCALE_SYSTEM_DEFAULT, LCMAP_HALFWIDTH, c.in, -1, nullptr, 0), n);
  }
  wchar_t full[16];
  ASSERT_GT(LCMapStringW(LOCALE_SYSTEM_DEFAULT, LCMAP_FULLWIDTH, L"ｶﾞA", -1, full, 16), 0);
  EXPECT_STREQ(full, L"ガＡ");
}

TEST(CodePage, CharacterTypes) {
  const wchar_t text[] = L"Aｱ Ａア漢ﾞ";
  WORD types[8] = {};
  ASSERT_TRUE(GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, CT_CTYPE3, text, 7, types));
  const bool half[] = {true, true, true, false, false, false, true};
  for (int i = 0; i < 7; ++i) EXPECT_EQ((types[i] & C3_HALFWIDTH) != 0, half[i]) << i;
  EXPECT_TRUE(types[4] & C3_KATAKANA);
  // Width follows the ANSI code page: "×" and Greek are double-byte there, "é" is not in it.
  WORD more[3] = {};
  ASSERT_TRUE(GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, CT_CTYPE3, L"×αé", 3, more));
  EXPECT_EQ(more[0] & C3_HALFWIDTH, 0);
  EXPECT_EQ(more[1] & C3_HALFWIDTH, 0);
  EXPECT_NE(more[2] & C3_HALFWIDTH, 0);
  EXPECT_TRUE(types[5] & C3_IDEOGRAPH);
  ASSERT_TRUE(GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, CT_CTYPE1, L"a1 ", 3, types));
  EXPECT_TRUE(types[0] & C1_LOWER);
  EXPECT_TRUE(types[1] & C1_DIGIT);
  EXPECT_TRUE(types[2] & C1_SPACE);
}

TEST(CodePage, NarrowFormatsPrintThroughTheUtf8Locale) {
  // "%hs" arguments are UTF-8 inside the stand-in (the library sets the C library's locale).
  EXPECT_EQ(tvx_format(L"%hs", "図面"), L"図面");
}

}  // namespace
