// The C run time: conversions, compares, secure copies, path split, wide file I/O, errors, memory.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "win/win.h"

namespace {

TEST(Crt, ConversionsUsePrefixSemantics) {
  struct Case {
    const wchar_t* text;
    int i;
    double d;
  };
  // The integer column stops at the first character that cannot belong to an integer, the double
  // column reads on: "3e2" is 3 but 300.0. The last row overflows 32 bits, so the integer is held
  // at 2147483647 while the double keeps the value.
  const Case cases[] = {
      {L"  42", 42, 42.0}, {L"1.2.3", 1, 1.2}, {L"abc", 0, 0.0},  {L"-7x", -7, -7.0},
      {L"3e2", 3, 300.0},  {L"", 0, 0.0},      {L"\t+5", 5, 5.0}, {L"99999999999", 2147483647, 99999999999.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(_wtoi(c.text), c.i) << c.text;
    EXPECT_EQ(_wtol(c.text), c.i) << c.text;
    EXPECT_DOUBLE_EQ(_wtof(c.text), c.d) << c.text;
  }
  // A null text must read as 0, like a text without digits.
  EXPECT_EQ(_wtoi(nullptr), 0);
  wchar_t buf[16];
  EXPECT_STREQ(_itow(-12, buf, 10), L"-12");
  EXPECT_STREQ(_itow(255, buf, 16), L"ff");
}

TEST(Crt, CaseInsensitiveCompares) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int sign;
  };
  // Full-width letters must fold their case just as ASCII letters do, so a fold limited to A..Z
  // fails the second row.
  const Case cases[] = {
      {L"FreezeOsmode", L"FreezeOsMode", 0},
      {L"ＡＢＣ", L"ａｂｃ", 0},
      {L"abc", L"abd", -1},
      {L"b", L"A", 1},
      {L"", L"", 0},
      {L"TvxDll.ARX", L"tvxdll.arx", 0},
  };
  // The compares promise only the sign of their result, not its size, so it is reduced to -1, 0 or
  // 1 before it is checked.
  auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(_wcsicmp(c.a, c.b)), c.sign) << c.a << L" " << c.b;
    EXPECT_EQ(sign(lstrcmpiW(c.a, c.b)), c.sign) << c.a << L" " << c.b;
  }
  // Only the first four characters count: "TVX_" and "tvx_" match, and the differing tails are not
  // looked at.
  EXPECT_EQ(_wcsnicmp(L"TVX_abc", L"tvx_XYZ", 4), 0);
  EXPECT_NE(lstrcmpW(L"abc", L"ABC"), 0);
  EXPECT_EQ(lstrlenW(nullptr), 0);
  // _wcsupr changes the text in place, so it needs a writable array and not a literal.
  wchar_t up[] = L"abcｚ";
  EXPECT_STREQ(_wcsupr(up), L"ABCＺ");
}

TEST(Crt, BoundedCopies) {
  wchar_t small[4];
  EXPECT_EQ(wcscpy_s(small, L"abc"), 0);
  EXPECT_STREQ(small, L"abc");
  // The array holds three characters and the terminator, and "abcd" needs five places. A failed
  // copy leaves an empty string, never a cut one.
  EXPECT_EQ(wcscpy_s(small, L"abcd"), ERANGE);
  EXPECT_STREQ(small, L"");
  wcscpy_s(small, L"ab");
  // "ab" and "cd" together need five places. The failed append also loses the text that was there
  // before.
  EXPECT_EQ(wcscat_s(small, L"cd"), ERANGE);
  EXPECT_STREQ(small, L"");
  // With _TRUNCATE the copy fills what fits, here three characters and the terminator, and reports
  // the cut as STRUNCATE while keeping the text.
  EXPECT_EQ(wcsncpy_s(small, L"abcdef", _TRUNCATE), STRUNCATE);
  EXPECT_STREQ(small, L"abc");
  // A count that fits the array is an ordinary success: two characters are copied, then
  // terminated.
  EXPECT_EQ(wcsncpy_s(small, L"abcdef", 2), 0);
  EXPECT_STREQ(small, L"ab");
  wchar_t n[5];
  // The count of lstrcpynW includes the terminator, so 5 leaves room for four characters.
  lstrcpynW(n, L"abcdefgh", 5);
  EXPECT_STREQ(n, L"abcd");
  EXPECT_EQ(_tcslen(L"xyz"), 3u);
}

TEST(Crt, SplitAndMakePaths) {
  struct Case {
    const wchar_t* path;
    const wchar_t* drive;
    const wchar_t* dir;
    const wchar_t* name;
    const wchar_t* ext;
  };
  // The directory keeps its closing separator and the extension its dot, so the four parts joined
  // give the path again. The last dot decides: "plan.v2.dwg" splits into "plan.v2" and ".dwg".
  // Both kinds of slash are accepted and kept as written.
  const Case cases[] = {
      {L"C:\\Tolvex\\cfg\\TX_SCALE.DAT", L"C:", L"\\Tolvex\\cfg\\", L"TX_SCALE", L".DAT"},
      {L"plan.v2.dwg", L"", L"", L"plan.v2", L".dwg"},
      {L"C:/a/b/", L"C:", L"/a/b/", L"", L""},
      {L"noext", L"", L"", L"noext", L""},
  };
  for (const auto& c : cases) {
    wchar_t d[_MAX_DRIVE], dir[_MAX_DIR], f[_MAX_FNAME], e[_MAX_EXT];
    _wsplitpath(c.path, d, dir, f, e);
    EXPECT_STREQ(d, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(f, c.name) << c.path;
    EXPECT_STREQ(e, c.ext) << c.path;
  }
  wchar_t f[4], e[8];
  // Parts passed as null with size 0 are skipped. "toolong" needs eight places and has four, so
  // the call fails and leaves the name empty.
  EXPECT_EQ(_wsplitpath_s(L"C:\\x\\toolong.dwg", nullptr, 0, nullptr, 0, f, 4, e, 8), ERANGE);
  EXPECT_STREQ(f, L"");
  wchar_t out[MAX_PATH];
  // The parts come without colon, closing backslash and dot; _wmakepath adds each of them where it
  // is missing.
  _wmakepath(out, L"C", L"\\Tolvex", L"TX_SCALE", L"DAT");
  EXPECT_STREQ(out, L"C:\\Tolvex\\TX_SCALE.DAT");
}

class WideFiles : public ::testing::Test {
 protected:
  std::string path_ = tvxtest::SandboxDir() + "/io.txt";
  const wchar_t* wpath_ = L"C:\\io.txt";
  std::string Bytes() { return tvxtest::ReadFile(path_); }
};

TEST_F(WideFiles, WriteModesProduceTheHostBytes) {
  struct Case {
    const wchar_t* mode;
    std::string bytes;
  };
  // The lengths are given because the bytes contain zeros, at which a plain literal would end. ホ
  // is U+30DB, stored low byte first as DB 30.
  const std::string utf16 =
      std::string("\xFF\xFE", 2) + std::string("a\0\xDB\x30\r\0\n\0", 8);  // "aホ\r\n" UTF-16LE
  const Case cases[] = {
      {L"wt", "a\x83\x7A\r\n"},  // ANSI = CP932, LF -> CR LF
      {L"w", "a\x83\x7A\r\n"},   // text is the default
      {L"wb", "a\x83\x7A\n"},    // binary: no translation
      {L"wt,ccs=UTF-8",
       "\xEF\xBB\xBF"
       "a\xE3\x83\x9B\r\n"},  // BOM written
      {L"wt,ccs=UNICODE", utf16},
      {L"w, ccs=UTF-16LE", utf16},
  };
  for (const auto& c : cases) {
    FILE* f = _wfopen(wpath_, c.mode);
    ASSERT_NE(f, nullptr) << c.mode;
    fputws(L"aホ\n", f);
    // The file must be closed before its bytes are read back, since the stream may still hold them
    // in its buffer.
    fclose(f);
    EXPECT_EQ(Bytes(), c.bytes) << c.mode;
  }
}

TEST_F(WideFiles, ReadModesDecodeAndTranslate) {
  struct Case {
    std::string bytes;
    const wchar_t* mode;
    std::wstring text;
  };
  // Each row gives raw bytes and the text expected from them. A byte order mark outranks the ccs
  // name, so UTF-16 data opened as UTF-8 still decodes. Only the pair CR LF becomes LF; a lone CR
  // stays.
  const Case cases[] = {
      {"a\x83\x7A\r\nb\r\n", L"rt", L"aホ\nb\n"},
      {"line\r\nend\x1Aignored", L"r", L"line\nend"},                         // Ctrl-Z ends a text file
      {"\xEF\xBB\xBFx\xE3\x83\x9B\r\n", L"rt,ccs=UTF-8", L"xホ\n"},           // BOM skipped
      {std::string("\xFF\xFEh\0i\0\r\0\n\0", 10), L"rt,ccs=UTF-8", L"hi\n"},  // a BOM decides
      {std::string("\xFF\xFEh\0i\0\r\0\n\0", 10), L"rt,ccs=UNICODE", L"hi\n"},
      {"lone\rcr", L"rt", L"lone\rcr"},
  };
  for (const auto& c : cases) {
    tvxtest::WriteFile(path_, c.bytes);
    FILE* f = _wfopen(wpath_, c.mode);
    ASSERT_NE(f, nullptr) << c.mode;
    std::wstring all;
    wchar_t buf[256];
    while (fgetws(buf, 256, f)) all += buf;
    fclose(f);
    EXPECT_EQ(all, c.text) << c.mode;
  }
}

TEST_F(WideFiles, LineReadsStopAtTheLimit) {
  tvxtest::WriteFile(path_, std::string(100, 'x') + "\r\nnext\r\n");
  FILE* f = _wfopen(wpath_, L"rt");
  ASSERT_NE(f, nullptr);
  wchar_t buf[80];
  ASSERT_NE(fgetws(buf, 80, f), nullptr);
  // The size of 80 includes the terminator. The line of 100 characters therefore comes as 79, then
  // 21 with the newline, and the following line starts clean.
  EXPECT_EQ(wcslen(buf), 79u);  // 79 characters, the rest on the next call
  ASSERT_NE(fgetws(buf, 80, f), nullptr);
  EXPECT_EQ(std::wstring(buf), std::wstring(21, L'x') + L"\n");
  ASSERT_NE(fgetws(buf, 80, f), nullptr);
  EXPECT_STREQ(buf, L"next\n");
  EXPECT_EQ(fgetws(buf, 80, f), nullptr);
  fclose(f);
}

TEST_F(WideFiles, FormattedWritesUseHostSemanticsAndNarrowReadsGiveBytes) {
  FILE* f = _wfopen(wpath_, L"w");
  ASSERT_NE(f, nullptr);
  // In the host's wide formats %s takes a wide string. The result counts wide characters before
  // encoding: 値=5,1.500 and the newline make 10, though the file gets 12 bytes, two for 値 and two
  // for the line end.
  EXPECT_EQ(fwprintf(f, L"%s=%d,%.3f\n", L"値", 5, 1.5), 10);
  fclose(f);
  EXPECT_EQ(Bytes(), "\x92\x6C=5,1.500\r\n");
  f = _wfopen(wpath_, L"r");
  char line[32];
  // A narrow read of the same kind of stream returns the CP932 bytes undecoded; only the line end
  // is translated.
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "\x92\x6C=5,1.500\n");
  fclose(f);
  // Append mode must keep the first line and apply the same encoding and line end translation to
  // the new one.
  f = _wfopen(wpath_, L"a");
  fputws(L"more\n", f);
  fclose(f);
  EXPECT_EQ(Bytes(), "\x92\x6C=5,1.500\r\nmore\r\n");
}

TEST_F(WideFiles, SeekAndTellForTheSizeIdiom) {
  tvxtest::WriteFile(path_,
                     "\xEF\xBB\xBF"
                     "abc\r\ndef\r\n");
  FILE* f = _wfopen(wpath_, L"rt,ccs=UTF-8");
  ASSERT_NE(f, nullptr);
  wchar_t buf[16];
  // Reading a line first moves the position past the mark, so the later rewind has something to
  // undo.
  ASSERT_NE(fgetws(buf, 16, f), nullptr);
  ASSERT_EQ(fseek(f, 0, SEEK_END), 0);
  // Two lines of three letters, each with CR LF, make 2*5 = 10. The three bytes of the mark are
  // left out, and each line end counts as two bytes although a read returns one character.
  EXPECT_EQ(ftell(f), 10);  // the bytes after the BOM
  rewind(f);
  ASSERT_NE(fgetws(buf, 16, f), nullptr);
  EXPECT_STREQ(buf, L"abc\n");  // the BOM is skipped again
  fclose(f);
}

TEST_F(WideFiles, OpenErrorsSetErrnoAndLastError) {
  EXPECT_EQ(_wfopen(L"C:\\missing\\x.txt", L"r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  // Here the folder exists and only the file is missing, which must also reach the last error
  // value.
  EXPECT_EQ(_wfopen(L"C:\\x.txt", L"r"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // An unknown mode letter and an unknown encoding name are both refused, not replaced by a
  // default.
  EXPECT_EQ(_wfopen(wpath_, L"q"), nullptr);
  EXPECT_EQ(_wfopen(wpath_, L"r,ccs=EBCDIC"), nullptr);
  FILE* f = nullptr;
  EXPECT_NE(_wfopen_s(&f, L"C:\\missing\\x.txt", L"r"), 0);
  EXPECT_EQ(f, nullptr);
}

TEST(Crt, LastErrorFromErrno) {
  struct Case {
    int err;
    DWORD code;
  };
  const Case cases[] = {{ENOENT, ERROR_FILE_NOT_FOUND}, {ENOTDIR, ERROR_PATH_NOT_FOUND},
                        {EACCES, ERROR_ACCESS_DENIED},  {EROFS, ERROR_WRITE_PROTECT},
                        {ENXIO, ERROR_NOT_READY},       {0, ERROR_SUCCESS}};
  for (const auto& c : cases) EXPECT_EQ(tvx_error_from_errno(c.err), c.code) << c.err;
  SetLastError(ERROR_MORE_DATA);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer
  // that receives the new text, hence the cast. The caller owns that text and gives it back with
  // LocalFree.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                           ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  ASSERT_GT(n, 0u);
  // System messages end in CR LF, and the returned length includes it.
  EXPECT_EQ(std::wstring(text).substr(n - 2), L"\r\n");
  LocalFree(text);
}

TEST(Crt, GlobalMemory) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);  // a movable handle is not the data
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(GlobalSize(h), 16u);
  GlobalUnlock(h);
  // GlobalFree returns null on success; a freed handle must then no longer lock.
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr);
  // GPTR asks for fixed memory, where handle and data pointer are the same value.
  HGLOBAL fixed = GlobalAlloc(GPTR, 4);
  EXPECT_EQ(GlobalLock(fixed), fixed);
  GlobalFree(fixed);
}

TEST(Crt, LocaleNamesAndAnsiLengths) {
  // The locale belongs to the whole process. Short and long names give the same full name, and a
  // null name only asks for the current one.
  EXPECT_STREQ(setlocale(LC_ALL, "ja"), "Japanese_Japan.932");
  EXPECT_STREQ(setlocale(LC_ALL, nullptr), "Japanese_Japan.932");
  EXPECT_STREQ(_wsetlocale(LC_ALL, L"Japanese"), L"Japanese_Japan.932");
  EXPECT_EQ(setlocale(LC_ALL, "xx_unknown"), nullptr);
  // A null target only measures: a and half-width ｱ take one byte each, 全 and 角 two each, 6 in
  // all.
  EXPECT_EQ(wcstombs(nullptr, L"aｱ全角", 0), 6u);  // full-width characters count 2
  char mb[8];
  // After a and 全 three of the four bytes are used; 角 needs two, so the conversion stops there.
  EXPECT_EQ(wcstombs(mb, L"a全角", 4), 3u);  // never splits a double-byte character
  wchar_t w[8];
  EXPECT_EQ(mbstowcs(w, "\x91\x53", 8), 1u);
  EXPECT_EQ(w[0], L'全');
}

}  // namespace
