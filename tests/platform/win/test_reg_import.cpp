// REGEDIT4 import: keys, the value forms, deletions, continuation lines and the faults it refuses.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "win/reg_import.h"
#include "win/win.h"

namespace {

class RegImportTest : public ::testing::Test {
 protected:
  // The tests work on a registry file in the sandbox, and a failed open stops the test before its
  // body runs.
  void SetUp() override { ASSERT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/reg-import.db").c_str()), 0); }
  void TearDown() override { tvx_registry_close(); }

  // Returns marker texts instead of failing, so one comparison tells a missing key, a missing
  // value and a value of another type apart.
  static std::wstring Sz(const wchar_t* key, const wchar_t* name) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return L"<no key>";
    // The size passed on is in bytes, not characters, as the registry call expects.
    wchar_t buf[512] = L"";
    DWORD type = 0, size = sizeof buf;
    LONG r = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    if (r != ERROR_SUCCESS) return L"<missing>";
    return type == REG_SZ ? std::wstring(buf) : L"<type " + std::to_wstring(type) + L">";
  }
  // The result is wider than a DWORD, so -1 can't be mistaken for a stored value. It stands for a
  // missing key, a missing value or another type.
  static long long Dword(const wchar_t* key, const wchar_t* name) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return -1;
    DWORD v = 0, type = 0, size = 4;
    LONG r = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(v) : -1;
  }
};

TEST_F(RegImportTest, ImportsKeysTextsNumbersAndHexTexts) {
  // "ab\ncd" as hex(1) in the ANSI code page with its closing zero; "設" is 0x90 0xdd in CP932.
  const std::string text =
      "REGEDIT4\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKEY_CURRENT_USER\\Software\\T\\Set]\r\n"
      "\"Name\"=\"a \\\"q\\\" \\\\ b\"\r\n"
      "\"Count\"=dword:0000001a\r\n"
      "\"Def\"=hex(1):61,62,0a,63,\\\r\n"
      "  64,90,dd,00\r\n"
      "@=\"default\"\r\n"
      "\"Bin\"=hex:01,02\r\n";
  std::string error;
  ASSERT_TRUE(tvx_registry_import_text(text, &error)) << error;
  EXPECT_EQ(Sz(L"Software\\T\\Set", L"Name"), L"a \"q\" \\ b");
  // The number is read as hexadecimal: 1a is 16 + 10 = 26.
  EXPECT_EQ(Dword(L"Software\\T\\Set", L"Count"), 26);
  // The backslash at the end of the line joins the next one to the byte list, whose bytes are then
  // decoded as text.
  EXPECT_EQ(Sz(L"Software\\T\\Set", L"Def"), L"ab\ncd設");
  // A null name reads the default value of the key, which the text writes as "@".
  EXPECT_EQ(Sz(L"Software\\T\\Set", nullptr), L"default");
  // Plain "hex:" stores binary data, REG_BINARY, whose type number is 3.
  EXPECT_EQ(Sz(L"Software\\T\\Set", L"Bin"), L"<type 3>");

  // Deleting a value and then the key with what lies below it.
  ASSERT_TRUE(tvx_registry_import_text("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\T\\Set\\Sub]\n\"X\"=\"1\"\n"
                                       "[HKEY_CURRENT_USER\\Software\\T\\Set]\n\"Count\"=-\n",
                                       &error))
      << error;
  EXPECT_EQ(Dword(L"Software\\T\\Set", L"Count"), -1);
  EXPECT_EQ(Sz(L"Software\\T\\Set\\Sub", L"X"), L"1");
  // The minus before the key name removes the key and its subkeys, which is why Sub is checked as
  // well.
  ASSERT_TRUE(tvx_registry_import_text("REGEDIT4\n[-HKEY_CURRENT_USER\\Software\\T\\Set]\n", &error)) << error;
  EXPECT_EQ(Sz(L"Software\\T\\Set", L"Name"), L"<no key>");
  EXPECT_EQ(Sz(L"Software\\T\\Set\\Sub", L"X"), L"<no key>");
}

TEST_F(RegImportTest, RefusesFaultsWithTheirLine) {
  // The expected text is the start of the message. Rows that end after the line number leave the
  // wording open. The number with nine digits does not fit the eight of a DWORD, and "1,2" lacks
  // the second digit of each byte.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"Windows Registry Editor Version 5.00\n", "line 1: "},
      {"REGEDIT4\n\"A\"=\"1\"\n", "line 2: a value outside a key"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n", "line 2: only HKEY_CURRENT_USER"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\X\n", "line 2: unclosed key name"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=dword:123456789\n", "line 3: "},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:1,2\n", "line 3: bad hex bytes"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=\"open\n", "line 3: "},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\nA=\"1\"\n", "line 3: a value name must be quoted"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=qword:1\n", "line 3: unknown value form"},
      {"", "line 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(tvx_registry_import_text(c.text, &error));
    // Searching backwards from position 0 can match just at the start, so the result is 0 exactly
    // when the message begins with the expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
