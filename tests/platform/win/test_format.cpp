/*
 * Checks printf-style formatting with wide text and the string class built around it. Host format
 * strings are first compared after translation to the C library's form, then used through
 * CString::Format and swprintf_s, so a wrong translation also shows up as wrong output. The
 * remaining checks cover searching, cutting and splitting of strings.
 */
#include <gtest/gtest.h>

#include "host.h"

namespace {

struct FormatCase {
  const wchar_t* host;
  const wchar_t* libc;
};

TEST(WideFormat, TranslatesHostConversions) {
  // On the host long has 32 bits, so %ld loses its l and I64 becomes ll.
  const FormatCase cases[] = {
      {L"\n cannot found %s.", L"\n cannot found %ls."},
      {L"%c%S%hs%C", L"%lc%s%s%c"},
      {L"%ld %lu %lx %I64d %03d", L"%d %u %x %lld %03d"},
      {L"%.3f %-8s %%s", L"%.3f %-8ls %%s"},
  };
  for (const auto& c : cases) EXPECT_EQ(tvx_translate_format(c.host), c.libc) << c.host;
}

TEST(WideFormat, FormatsWideArgumentsAndCuts) {
  CString s;
  s.Format(L"%s=%d/%03d %.6f %c", L"値", 7, 5, 1.5, L'ｱ');
  EXPECT_EQ(s, L"値=7/005 1.500000 ｱ");

  wchar_t buf[6];
  // Six places hold five characters; the cut text stays, but the result is -1.
  EXPECT_EQ(swprintf_s(buf, L"%s", L"abcdefgh"), -1);
  EXPECT_STREQ(buf, L"abcde");
}

TEST(CStringMembers, BehaveAsTheFrameworkDoes) {
  CString s(L"  Tvx/Key/Name  ");
  s.Trim();
  EXPECT_EQ(s, L"Tvx/Key/Name");
  EXPECT_EQ(s.Find(L'/'), 3);
  EXPECT_EQ(s.ReverseFind(L'/'), 7);
  EXPECT_EQ(s.Mid(4, 3), L"Key");
  EXPECT_EQ(s.Left(3), L"Tvx");
  EXPECT_EQ(s.Right(4), L"Name");
  EXPECT_EQ(s.Mid(40), L"");
  EXPECT_EQ(s.Replace(L"/", L"\\"), 2);
  EXPECT_EQ(s, L"Tvx\\Key\\Name");
  EXPECT_EQ(CString(L"ＡＢc").CompareNoCase(L"ａｂC"), 0);

  CString b;
  wchar_t* p = b.GetBuffer(10);
  wcscpy(p, L"abc");
  // The length is found again from the terminator written through the raw pointer.
  b.ReleaseBuffer();
  EXPECT_EQ(b.GetLength(), 3);

  int pos = 0;
  CString csv(L"a,,b;c");
  EXPECT_EQ(csv.Tokenize(L",;", pos), L"a");
  // Empty fields are skipped, so ",," does not yield an empty token.
  EXPECT_EQ(csv.Tokenize(L",;", pos), L"b");
  EXPECT_EQ(csv.Tokenize(L",;", pos), L"c");
  EXPECT_EQ(csv.Tokenize(L",;", pos), L"");
  EXPECT_EQ(pos, -1);
}

}  // namespace
