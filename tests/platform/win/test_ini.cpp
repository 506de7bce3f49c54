// INI files, the environment and the OS version.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "test_support.h"
#include "win/win.h"

namespace {

// Each test starts from a freshly written file, so edits made by one test do not reach the next.
class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bytes are written raw as CP932 with CR LF. The blanks around the name, the quotes around
    // the version and the unexpanded %TVXHOME% are there on purpose, as later tests depend on
    // them.
    tvxtest::WriteFile(tvxtest::SandboxDir() + "/Tolvex/ProductInfos.ini",
                       "[Product]\r\n"
                       "Name = \x83\x67\x83\x8B\x83\x78\x83\x62\x83\x4E\x83\x58 \r\n"  // トルベックス
                       "Version=\"2019 SP1\"\r\n"
                       "DornelSupport=0\r\n"
                       "\r\n"
                       "[Paths]\r\n"
                       "Help=%TVXHOME%\\Help\r\n");
  }
  // The case differs from the name the file was written under, so every read also proves that
  // paths ignore case.
  const wchar_t* file_ = L"C:\\TOLVEX\\productinfos.INI";
  // The returned count, without terminator, sets the length of the result, so zeros inside a list
  // would survive. The default "-" tells a missing key from an empty value.
  std::wstring Get(const wchar_t* s, const wchar_t* k, const wchar_t* def = L"-", DWORD size = 260) {
    std::wstring buf(size, L'\0');
    DWORD n = GetPrivateProfileStringW(s, k, def, buf.data(), size, file_);
    return buf.substr(0, n);
  }
};

TEST_F(IniTest, ReadsCp932WithoutRegardToCase) {
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    std::wstring value;
  };
  const Case cases[] = {
      {L"Product", L"Name", L"トルベックス"},  // blanks trimmed
      {L"PRODUCT", L"version", L"2019 SP1"},   // quotes removed
      {L"product", L"DornelSupport", L"0"},   {L"Product", L"Missing", L"-"}, {L"NoSection", L"Name", L"-"},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.section, c.key), c.value) << c.section << L"/" << c.key;
  // The default is 1, so a result of 0 can only come from the file.
  EXPECT_EQ(GetPrivateProfileIntW(L"Product", L"DornelSupport", 1, file_), 0u);
  EXPECT_EQ(GetPrivateProfileIntW(L"Product", L"Absent", 7, file_), 7u);
}

TEST_F(IniTest, ValuesAreCutAtTheBufferSize) {
  wchar_t buf[4];
  // The size includes the terminator: of "2019 SP1" three characters fit, and the result reports
  // those three, not the length needed.
  EXPECT_EQ(GetPrivateProfileStringW(L"Product", L"Version", L"", buf, 4, file_), 3u);
  EXPECT_STREQ(buf, L"201");
}

TEST_F(IniTest, MissingFileGivesTheDefault) {
  wchar_t buf[16];
  // Trailing blanks are removed from the default too, so "def  " counts 3.
  EXPECT_EQ(GetPrivateProfileStringW(L"A", L"B", L"def  ", buf, 16, L"C:\\none\\x.ini"), 3u);
  EXPECT_STREQ(buf, L"def");
}

TEST_F(IniTest, ListsSectionsKeysAndSectionContents) {
  wchar_t buf[128];
  // A null section lists the section names and a null key lists the keys, each name followed by a
  // zero. The count covers these zeros: Product and Paths give 8 + 6 = 14. The expected strings
  // need explicit lengths, or they would end at the first zero.
  DWORD n = GetPrivateProfileStringW(nullptr, nullptr, L"", buf, 128, file_);
  EXPECT_EQ(std::wstring(buf, n), std::wstring(L"Product\0Paths\0", 14));
  n = GetPrivateProfileStringW(L"product", nullptr, L"", buf, 128, file_);
  EXPECT_EQ(std::wstring(buf, n), std::wstring(L"Name\0Version\0DornelSupport\0", 27));
  // A section comes back as key=value entries with variables left as written; expansion is a
  // separate call.
  n = GetPrivateProfileSectionW(L"Paths", buf, 128, file_);
  EXPECT_EQ(std::wstring(buf, n), std::wstring(L"Help=%TVXHOME%\\Help\0", 20));
}

TEST_F(IniTest, WritesKeepTheFileAndItsEncoding) {
  // Section and key are found without regard to case, so this replaces the existing version
  // instead of adding a second entry.
  ASSERT_TRUE(WritePrivateProfileStringW(L"product", L"version", L"2020", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(L"Product", L"New", L"値", file_));
  // A section that does not exist yet is added. In the next two calls null means removal: a null
  // key drops the section, a null value drops one key.
  ASSERT_TRUE(WritePrivateProfileStringW(L"Extra", L"K", L"V", file_));
  ASSERT_TRUE(WritePrivateProfileStringW(L"Paths", nullptr, nullptr, file_));             // delete a section
  ASSERT_TRUE(WritePrivateProfileStringW(L"Product", L"DornelSupport", nullptr, file_));  // delete a key
  EXPECT_EQ(Get(L"Product", L"Version"), L"2020");
  EXPECT_EQ(Get(L"Product", L"New"), L"値");
  EXPECT_EQ(Get(L"Extra", L"k"), L"V");
  EXPECT_EQ(Get(L"Paths", L"Help"), L"-");
  // The raw bytes are checked as well, because reading back through the same functions would not
  // show a changed encoding or line end.
  std::string bytes = tvxtest::ReadFile(tvxtest::SandboxDir() + "/Tolvex/ProductInfos.ini");
  EXPECT_NE(bytes.find("New=\x92\x6C\r\n"), std::string::npos);  // CP932, CR LF
  EXPECT_EQ(bytes.find("DornelSupport"), std::string::npos);
  // A new file is created; a missing folder is an error.
  EXPECT_TRUE(WritePrivateProfileStringW(L"S", L"K", L"1", L"C:\\Tolvex\\new.ini"));
  EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"K", L"1", L"C:\\NoFolder\\new.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A read-only file is refused and left unchanged.
  std::string ro = tvxtest::WriteFile(tvxtest::SandboxDir() + "/ro.ini", "[S]\r\nK=old\r\n");
  // Without write permission on the file the call must fail, even though its folder can be
  // written.
  chmod(ro.c_str(), 0444);
  EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"K", L"new", L"C:\\ro.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(tvxtest::ReadFile(ro), "[S]\r\nK=old\r\n");
}

TEST(Environment, VariablesAndExpansion) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"TVXHOME", L"C:\\Tolvex"));
  wchar_t buf[64];
  EXPECT_EQ(GetEnvironmentVariableW(L"tvxhome", buf, 64), 9u);  // names ignore case
  EXPECT_STREQ(buf, L"C:\\Tolvex");
  // When the value fits, the result is its length, 9. When it does not, the result is the size
  // needed with the terminator, 10. A caller tells the two apart by comparing with the size it
  // passed.
  EXPECT_EQ(GetEnvironmentVariableW(L"TVXHOME", buf, 4), 10u);  // size needed
  EXPECT_EQ(GetEnvironmentVariableW(L"windir", buf, 64), 10u);
  EXPECT_STREQ(buf, L"C:\\WINDOWS");
  EXPECT_EQ(GetEnvironmentVariableW(L"TVX_NO_SUCH", buf, 64), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));

  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  };
  // Names that are not set, a single percent sign and an empty pair all stay in the text
  // unchanged.
  const Case cases[] = {
      {L"%TVXHOME%\\Help", L"C:\\Tolvex\\Help"},
      {L"%windir%\\x", L"C:\\WINDOWS\\x"},
      {L"%UNKNOWN_TVX%\\a", L"%UNKNOWN_TVX%\\a"},
      {L"100%", L"100%"},
      {L"a%%b", L"a%%b"},
  };
  for (const auto& c : cases) {
    wchar_t out[128];
    DWORD n = ExpandEnvironmentStringsW(c.in, out, 128);
    EXPECT_STREQ(out, c.out) << c.in;
    // Unlike GetEnvironmentVariableW, the expansion counts the terminator even on success.
    EXPECT_EQ(n, wcslen(c.out) + 1) << c.in;
  }
  // A null buffer of size 0 asks for the size: nine characters and the terminator.
  EXPECT_EQ(ExpandEnvironmentStringsW(L"%TVXHOME%", nullptr, 0), 10u);
  // A null value removes the variable, which also keeps it from leaking into other tests of the
  // process.
  ASSERT_TRUE(SetEnvironmentVariableW(L"TVXHOME", nullptr));
  EXPECT_EQ(GetEnvironmentVariableW(L"TVXHOME", buf, 64), 0u);
}

TEST(Environment, WindowsFolderAndVersion) {
  wchar_t buf[MAX_PATH];
  EXPECT_EQ(GetWindowsDirectoryW(buf, MAX_PATH), 10u);
  EXPECT_STREQ(buf, L"C:\\WINDOWS");
  OSVERSIONINFOEXW v = {};
  // The caller states the size of the structure before the call. Below, a structure left at size 0
  // is refused.
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionExW(&v));
  EXPECT_EQ(v.dwMajorVersion, 10u);
  EXPECT_EQ(v.dwMinorVersion, 0u);
  OSVERSIONINFOW bad = {};
  EXPECT_FALSE(GetVersionExW(&bad));
}

}  // namespace
