// The registry hive: names, types, enumeration order, errors and durability across processes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cwchar>
#include <string>
#include <vector>

#include "test_support.h"
#include "win/registry_batch.h"
#include "win/registry_stats.h"
#include "win/registry_tree.h"
#include "win/win.h"

namespace {

const wchar_t kProduct[] = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/reg-test.db").c_str()), 0); }
  void TearDown() override {
    for (HKEY k : open_) RegCloseKey(k);
    tvx_registry_close();
  }
  HKEY Create(const wchar_t* path, DWORD* disposition = nullptr) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &k, disposition),
              ERROR_SUCCESS);
    open_.push_back(k);
    return k;
  }
  static void SetSz(HKEY k, const wchar_t* name, const std::wstring& v) {
    ASSERT_EQ(RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                             static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  static void SetDword(HKEY k, const wchar_t* name, DWORD v) {
    ASSERT_EQ(RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  }
  static std::wstring GetSz(HKEY k, const wchar_t* name) {
    wchar_t buf[256] = {};
    DWORD size = sizeof buf, type = 0;
    if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
      return L"<missing>";
    return buf;
  }
  std::vector<HKEY> open_;
};

TEST_F(RegistryTest, CreateMakesIntermediateKeysAndReportsDisposition) {
  DWORD disp = 0;
  Create(L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd\\cfg", &disp);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  Create(L"software\\velmor systems inc.\\TOLVEX\\2019\\tvxstd\\CFG", &disp);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VELMOR SYSTEMS Inc.\\Tolvex", 0, KEY_READ, &k),
            ERROR_SUCCESS);
  open_.push_back(k);
  wchar_t name[64];
  DWORD cch = 64;
  ASSERT_EQ(RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, L"2019");  // the creation case is kept
  EXPECT_EQ(cch, 4u);
}

TEST_F(RegistryTest, OpenNeverCreates) {
  HKEY k = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Missing\\Key", 0, KEY_READ, &k),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(k, nullptr);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Missing", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ValueNamesIgnoreCaseAndKeepCreationCase) {
  HKEY k = Create(L"Software\\T");
  SetSz(k, L"PMRDIST", L"1.5");
  SetSz(k, L"PmrDist", L"2.5");  // the same value
  EXPECT_EQ(GetSz(k, L"pmrdist"), L"2.5");
  wchar_t name[32];
  DWORD cch = 32;
  ASSERT_EQ(RegEnumValueW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, L"PMRDIST");
  cch = 32;
  EXPECT_EQ(RegEnumValueW(k, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, TypedValuesRoundTripWithHostSizes) {
  HKEY k = Create(L"Software\\Types");
  SetSz(k, L"Text", L"図面");
  SetDword(k, L"Num", 0x12345678);
  const BYTE bin[] = {0, 1, 2, 0xFF};
  ASSERT_EQ(RegSetValueExW(k, L"Bin", 0, REG_BINARY, bin, 4), ERROR_SUCCESS);
  const wchar_t multi[] = L"a\0bc\0";  // two strings and the final terminator
  ASSERT_EQ(RegSetValueExW(k, L"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi),
            ERROR_SUCCESS);
  const BYTE opaque[] = {9, 8, 7};
  ASSERT_EQ(RegSetValueExW(k, L"Q", 0, 42, opaque, 3), ERROR_SUCCESS);

  struct Case {
    const wchar_t* name;
    DWORD type;
    DWORD size;
  };
  const Case cases[] = {
      {L"Text", REG_SZ, 3 * sizeof(wchar_t)},  // terminator included
      {L"Num", REG_DWORD, 4},
      {L"Bin", REG_BINARY, 4},
      {L"Multi", REG_MULTI_SZ, sizeof multi},
      {L"Q", 42, 3},  // other types kept as opaque bytes
  };
  for (const auto& c : cases) {
    DWORD type = 0, size = 0;
    // A null buffer gives type and size.
    ASSERT_EQ(RegQueryValueExW(k, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(size, c.size) << c.name;
  }
  DWORD v = 0, size = 4;
  ASSERT_EQ(RegQueryValueExW(k, L"Num", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
  EXPECT_EQ(v, 0x12345678u);
  wchar_t m[8] = {};
  size = sizeof m;
  ASSERT_EQ(RegQueryValueExW(k, L"Multi", nullptr, nullptr, reinterpret_cast<BYTE*>(m), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(m, 6), std::wstring(multi, 6));
  BYTE q[3] = {};
  size = 3;
  ASSERT_EQ(RegQueryValueExW(k, L"Q", nullptr, nullptr, q, &size), ERROR_SUCCESS);
  EXPECT_EQ(q[2], 7);
}

TEST_F(RegistryTest, SmallBufferGivesMoreDataAndTheSizeNeeded) {
  HKEY k = Create(L"Software\\Small");
  SetSz(k, L"TvxGUIMode", std::wstring(200, L'x'));
  wchar_t buf[128];
  DWORD size = sizeof buf;
  EXPECT_EQ(RegQueryValueExW(k, L"TvxGUIMode", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 201 * sizeof(wchar_t));
  EXPECT_EQ(RegQueryValueExW(k, L"Absent", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DefaultValueIsAValueLikeAnyOther) {
  HKEY k = Create(kProduct);
  SetSz(k, nullptr, L"C:\\Tolvex");
  EXPECT_EQ(GetSz(k, L""), L"C:\\Tolvex");
  EXPECT_EQ(GetSz(k, nullptr), L"C:\\Tolvex");
}

TEST_F(RegistryTest, EnumerationOrder) {
  HKEY k = Create(L"Software\\Order");
  for (const wchar_t* sub : {L"zeta", L"Beta", L"alpha", L"TvxStd", L"_under"})
    Create((std::wstring(L"Software\\Order\\") + sub).c_str());
  for (const wchar_t* v : {L"Stay", L"CoordAuto", L"bold", L"Alpha"}) SetDword(k, v, 1);
  SetDword(k, L"stay", 2);  // an overwrite keeps its place

  std::vector<std::wstring> keys, values;
  wchar_t name[64];
  for (DWORD i = 0;; ++i) {
    DWORD cch = 64;
    if (RegEnumKeyExW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    keys.push_back(name);
  }
  for (DWORD i = 0;; ++i) {
    DWORD cch = 64;
    if (RegEnumValueW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    values.push_back(name);
  }
  // Sub-keys sorted without regard to case (on the upper-case form, so "_" follows letters).
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"alpha", L"Beta", L"TvxStd", L"zeta", L"_under"}));
  // Values in creation order.
  EXPECT_EQ(values, (std::vector<std::wstring>{L"Stay", L"CoordAuto", L"bold", L"Alpha"}));

  DWORD nKeys = 0, maxKey = 0, nVals = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &nKeys, &maxKey, nullptr, &nVals, &maxName,
                             &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(nKeys, 5u);
  EXPECT_EQ(maxKey, 6u);
  EXPECT_EQ(nVals, 4u);
  EXPECT_EQ(maxName, 9u);
  EXPECT_EQ(maxData, 4u);
}

// The names RegEnumValueW gives for indexes 0, 1, ... until it reports no more items.
std::vector<std::wstring> EnumValues(HKEY k) {
  std::vector<std::wstring> names;
  wchar_t name[64];
  for (DWORD i = 0;; ++i) {
    DWORD cch = 64;
    if (RegEnumValueW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  return names;
}

// Enumerating a key's values costs work in proportion to their number, not its square.
TEST_F(RegistryTest, EnumeratingValuesIsLinear) {
  auto stepsFor = [&](int count) {
    HKEY k = Create((L"Software\\Many\\" + std::to_wstring(count)).c_str());
    EXPECT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
    for (int i = 0; i < count; ++i) SetDword(k, (L"V" + std::to_wstring(i)).c_str(), static_cast<DWORD>(i));
    EXPECT_EQ(tvx_registry_commit(), ERROR_SUCCESS);
    const std::uint64_t before = tvx_registry_statement_steps();
    std::vector<std::wstring> names = EnumValues(k);
    const std::uint64_t steps = tvx_registry_statement_steps() - before;
    EXPECT_EQ(names.size(), static_cast<size_t>(count));
    if (!names.empty()) EXPECT_EQ(names.back(), L"V" + std::to_wstring(count - 1));
    return static_cast<double>(steps);
  };
  const double small = stepsFor(1000), large = stepsFor(4000);
  EXPECT_LT(large, small * 4 * 2) << small << " steps for 1000 values, " << large << " for 4000";
}

// The names RegEnumKeyExW gives for indexes 0, 1, ... until it reports no more items.
std::vector<std::wstring> EnumKeys(HKEY k) {
  std::vector<std::wstring> names;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD cch = 256;
    if (RegEnumKeyExW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  return names;
}

// Enumerating a key's sub-keys, and deleting them as a tree, costs work in proportion to their
// number, not its square.
TEST_F(RegistryTest, EnumeratingAndDeletingSubKeysIsLinear) {
  auto stepsFor = [&](int count) {
    const std::wstring path = L"Software\\ManyKeys\\" + std::to_wstring(count);
    HKEY k = Create(path.c_str());
    EXPECT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
    for (int i = 0; i < count; ++i) {
      HKEY sub = nullptr;
      EXPECT_EQ(RegCreateKeyW(k, (L"K" + std::to_wstring(100000 + i)).c_str(), &sub), ERROR_SUCCESS);
      RegCloseKey(sub);
    }
    EXPECT_EQ(tvx_registry_commit(), ERROR_SUCCESS);
    std::uint64_t before = tvx_registry_statement_steps();
    std::vector<std::wstring> names = EnumKeys(k);
    const std::uint64_t enumSteps = tvx_registry_statement_steps() - before;
    EXPECT_EQ(names.size(), static_cast<size_t>(count));
    if (!names.empty()) EXPECT_EQ(names.back(), L"K" + std::to_wstring(100000 + count - 1));
    before = tvx_registry_statement_steps();
    EXPECT_EQ(RegDeleteTreeW(k, nullptr), ERROR_SUCCESS);
    const std::uint64_t deleteSteps = tvx_registry_statement_steps() - before;
    EXPECT_TRUE(EnumKeys(k).empty());
    return std::make_pair(static_cast<double>(enumSteps), static_cast<double>(deleteSteps));
  };
  const auto small = stepsFor(500), large = stepsFor(2000);
  EXPECT_LT(large.first, small.first * 4 * 2) << small.first << " steps for 500 sub-keys, " << large.first
                                              << " for 2000";
  EXPECT_LT(large.second, small.second * 4 * 2) << small.second << " steps to delete 500 sub-keys, "
                                                << large.second << " for 2000";
}

// Sub-keys made or deleted between the calls of an enumeration, by this process (through any
// handle) or by another one, and a sub-key's write time moved by a value written into it, are
// seen at the next index as if the enumeration read the key afresh.
TEST_F(RegistryTest, SubKeyEnumerationFollowsChangesToTheKey) {
  HKEY k = Create(L"Software\\Keys");
  for (const wchar_t* sub : {L"B", L"C", L"D"}) Create((std::wstring(L"Software\\Keys\\") + sub).c_str());
  EXPECT_EQ(EnumKeys(k), (std::vector<std::wstring>{L"B", L"C", L"D"}));
  Create(L"Software\\Keys\\A");
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Keys\\C"), ERROR_SUCCESS);
  EXPECT_EQ(EnumKeys(k), (std::vector<std::wstring>{L"A", L"B", L"D"}));

  auto writtenAt = [&](DWORD index) {
    wchar_t name[64];
    DWORD cch = 64;
    FILETIME t{};
    EXPECT_EQ(RegEnumKeyExW(k, index, name, &cch, nullptr, nullptr, nullptr, &t), ERROR_SUCCESS);
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  const std::uint64_t first = writtenAt(1);
  tvx_clock_advance(5000);
  HKEY b = nullptr;
  ASSERT_EQ(RegOpenKeyExW(k, L"B", 0, KEY_ALL_ACCESS, &b), ERROR_SUCCESS);
  open_.push_back(b);
  SetDword(b, L"V", 1);
  EXPECT_GT(writtenAt(1), first);

  ASSERT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
  Create(L"Software\\Keys\\E");
  EXPECT_EQ(EnumKeys(k), (std::vector<std::wstring>{L"A", L"B", L"D", L"E"}));
  tvx_registry_rollback();
  EXPECT_EQ(EnumKeys(k), (std::vector<std::wstring>{L"A", L"B", L"D"}));

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tvx_registry_close();
    HKEY c = nullptr;
    bool ok = RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Keys\\A") == ERROR_SUCCESS &&
              RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Keys\\F", &c) == ERROR_SUCCESS;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(EnumKeys(k), (std::vector<std::wstring>{L"B", L"D", L"F"}));
}

// Writes between the calls of an enumeration, by this process or by another one, are seen at
// the next index as if the enumeration read the key afresh.
TEST_F(RegistryTest, EnumerationFollowsChangesToTheKey) {
  HKEY k = Create(L"Software\\Changing");
  for (const wchar_t* v : {L"A", L"B", L"C"}) SetDword(k, v, 1);
  HKEY other = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Changing", 0, KEY_READ, &other), ERROR_SUCCESS);
  open_.push_back(other);
  EXPECT_EQ(EnumValues(other), (std::vector<std::wstring>{L"A", L"B", L"C"}));

  wchar_t name[64];
  DWORD cch = 64;
  ASSERT_EQ(RegEnumValueW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueW(k, L"A"), ERROR_SUCCESS);
  SetDword(k, L"D", 1);
  cch = 64;
  ASSERT_EQ(RegEnumValueW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, L"B");
  EXPECT_EQ(EnumValues(other), (std::vector<std::wstring>{L"B", L"C", L"D"}));

  ASSERT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
  SetDword(k, L"E", 1);
  EXPECT_EQ(EnumValues(other), (std::vector<std::wstring>{L"B", L"C", L"D", L"E"}));
  tvx_registry_rollback();
  EXPECT_EQ(EnumValues(other), (std::vector<std::wstring>{L"B", L"C", L"D"}));

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tvx_registry_close();
    HKEY c = nullptr;
    DWORD v = 1;
    bool ok = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Changing", 0, KEY_ALL_ACCESS, &c) == ERROR_SUCCESS &&
              RegDeleteValueW(c, L"C") == ERROR_SUCCESS &&
              RegSetValueExW(c, L"F", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) == ERROR_SUCCESS;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(EnumValues(other), (std::vector<std::wstring>{L"B", L"D", L"F"}));
}

// A value set again to the type and bytes it holds costs no write (the modules set every setting
// they keep at each quit), nor does creating a key that is there; any change of type or bytes is
// written, and another process reads what was written.
TEST_F(RegistryTest, OnlyChangedValuesAreWritten) {
  HKEY k = Create(L"Software\\Same");
  SetSz(k, L"Text", L"abc");
  SetDword(k, L"Num", 7);
  ASSERT_EQ(RegSetValueExW(k, L"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  const std::uint64_t before = tvx_registry_write_transactions();
  SetSz(k, L"TEXT", L"abc");
  SetDword(k, L"num", 7);
  ASSERT_EQ(RegSetValueExW(k, L"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  Create(L"Software\\Same");
  EXPECT_EQ(tvx_registry_write_transactions(), before);
  EXPECT_EQ(EnumValues(k), (std::vector<std::wstring>{L"Text", L"Num", L"Empty"}));

  auto wide = [](const wchar_t* s) {
    const BYTE* b = reinterpret_cast<const BYTE*>(s);
    return std::vector<BYTE>(b, b + (std::wcslen(s) + 1) * sizeof(wchar_t));
  };
  struct Case {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> bytes;
  };
  const Case cases[] = {
      {L"Text", REG_EXPAND_SZ, wide(L"abc")},  // the same bytes as another type
      {L"Text", REG_SZ, wide(L"abd")},
      {L"Text", REG_SZ, wide(L"abcd")},
      {L"Num", REG_DWORD, {8, 0, 0, 0}},
      {L"Num", REG_BINARY, {8, 0, 0, 0}},
      {L"Empty", REG_BINARY, {0}},
  };
  for (const Case& c : cases) {
    const std::uint64_t writes = tvx_registry_write_transactions();
    ASSERT_EQ(RegSetValueExW(k, c.name, 0, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size())),
              ERROR_SUCCESS);
    EXPECT_EQ(tvx_registry_write_transactions(), writes + 1) << c.name;
  }

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tvx_registry_close();
    HKEY c = nullptr;
    DWORD type = 0, size = 0;
    wchar_t text[16] = {};
    BYTE bytes[8] = {};
    bool ok = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Same", 0, KEY_READ, &c) == ERROR_SUCCESS;
    size = sizeof text;
    ok = ok && RegQueryValueExW(c, L"Text", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
         type == REG_SZ && std::wstring(text) == L"abcd";
    size = sizeof bytes;
    ok = ok && RegQueryValueExW(c, L"Num", nullptr, &type, bytes, &size) == ERROR_SUCCESS && type == REG_BINARY &&
         size == 4 && bytes[0] == 8;
    size = sizeof bytes;
    ok = ok && RegQueryValueExW(c, L"Empty", nullptr, &type, bytes, &size) == ERROR_SUCCESS && size == 1;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(RegistryTest, EnumerationNameBufferTooSmall) {
  HKEY k = Create(L"Software\\Names");
  Create(L"Software\\Names\\LongSubKeyName");
  wchar_t name[4];
  DWORD cch = 4;
  EXPECT_EQ(RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
}

TEST_F(RegistryTest, DeleteKeyFailsWhileItHasSubKeys) {
  Create(L"Software\\Tree\\A\\B");
  HKEY tree = Create(L"Software\\Tree");
  EXPECT_EQ(RegDeleteKeyW(tree, L"A"), ERROR_ACCESS_DENIED);
  // Deleting sub-key index 0 repeatedly, as the settings code does, empties the tree.
  HKEY a = nullptr;
  ASSERT_EQ(RegOpenKeyExW(tree, L"a", 0, KEY_ALL_ACCESS, &a), ERROR_SUCCESS);
  open_.push_back(a);
  wchar_t name[32];
  DWORD cch = 32;
  ASSERT_EQ(RegEnumKeyExW(a, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(a, name), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(tree, L"A"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(tree, L"A"), ERROR_FILE_NOT_FOUND);
  // A handle to a deleted key reports it.
  EXPECT_EQ(RegSetValueExW(a, L"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\0\0\0\0"), 4),
            ERROR_KEY_DELETED);
}

TEST_F(RegistryTest, DeleteTreeRemovesEverythingBelow) {
  Create(L"Software\\Tree\\Set\\Tab00");
  Create(L"Software\\Tree\\Set\\Tab01\\Deep");
  HKEY set = Create(L"Software\\Tree\\Set");
  SetSz(set, L"Name", L"x");
  HKEY tree = Create(L"Software\\Tree");
  Create(L"Software\\Tree\\Other");
  EXPECT_EQ(RegDeleteTreeW(tree, L"set"), ERROR_SUCCESS);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExW(tree, L"Set", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTreeW(tree, L"Set"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SHDeleteKeyW(tree, L"Set"), ERROR_FILE_NOT_FOUND);
  // Without a sub-key the key is emptied and stays; its sibling was never touched.
  SetSz(tree, L"v", L"1");
  Create(L"Software\\Tree\\Other\\Child");
  EXPECT_EQ(RegDeleteTreeW(tree, nullptr), ERROR_SUCCESS);
  DWORD subKeys = 9, values = 9;
  ASSERT_EQ(RegQueryInfoKeyW(tree, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 0u);
  EXPECT_EQ(values, 0u);
  Create(L"Software\\Tree\\Again\\Below");
  EXPECT_EQ(SHDeleteKeyW(tree, L"Again"), ERROR_SUCCESS);
  EXPECT_EQ(SHDeleteKeyW(tree, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, DeleteValueOfAMissingValueFailsWithoutSideEffect) {
  HKEY k = Create(L"Software\\Del");
  SetSz(k, L"DefDir01", L"x");
  EXPECT_EQ(RegDeleteValueW(k, L"defdir01"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(k, L"DefDir01"), ERROR_FILE_NOT_FOUND);
  DWORD n = 9;
  ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &n, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(n, 0u);
}

TEST_F(RegistryTest, BadHandlesAreRefused) {
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
  HKEY k = Create(L"Software\\Closed");
  open_.clear();
  EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(k), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ValuesSurviveReopeningTheDatabase) {
  HKEY k = Create(kProduct);
  SetSz(k, L"Kept", L"値");
  ASSERT_EQ(RegFlushKey(k), ERROR_SUCCESS);
  for (HKEY h : open_) RegCloseKey(h);
  open_.clear();
  tvx_registry_close();
  ASSERT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/reg-test.db").c_str()), 0);
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kProduct, 0, KEY_READ, &again), ERROR_SUCCESS);
  open_.push_back(again);
  EXPECT_EQ(GetSz(again, L"kept"), L"値");
}

TEST_F(RegistryTest, DefaultLocationComesFromTheEnvironment) {
  tvx_registry_open(nullptr);
  EXPECT_EQ(tvx_registry_path(), std::string(getenv("TVX_REGISTRY")));
  Create(L"Software\\Env");
  struct stat st;
  EXPECT_EQ(stat(getenv("TVX_REGISTRY"), &st), 0);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceBothSucceed) {
  tvx_registry_close();
  const int kEach = 150;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  bool isChild = child == 0;
  const wchar_t* who = isChild ? L"child" : L"parent";
  int failures = 0;
  for (int i = 0; i < kEach; ++i) {
    HKEY k = nullptr;
    std::wstring path = std::wstring(L"Software\\Race\\") + who;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr) != ERROR_SUCCESS) {
      ++failures;
      continue;
    }
    DWORD v = static_cast<DWORD>(i);
    std::wstring name = L"V" + std::to_wstring(i);
    if (RegSetValueExW(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) != ERROR_SUCCESS)
      ++failures;
    RegCloseKey(k);
  }
  if (isChild) _exit(failures == 0 ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(failures, 0);
  for (const wchar_t* sub : {L"Software\\Race\\child", L"Software\\Race\\parent"}) {
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, sub, 0, KEY_READ, &k), ERROR_SUCCESS);
    open_.push_back(k);
    DWORD n = 0;
    RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr,
                     nullptr);
    EXPECT_EQ(n, static_cast<DWORD>(kEach)) << sub;
  }
}

TEST(RegistryFiles, CorruptOrUnreadableDatabaseGivesErrorCodes) {
  std::string corrupt = tvxtest::WriteFile(tvxtest::SandboxDir() + "/corrupt.db", std::string(4096, 'Z'));
  EXPECT_EQ(tvx_registry_open(corrupt.c_str()), ERROR_REGISTRY_CORRUPT);
  HKEY k = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &k), ERROR_SUCCESS);
  EXPECT_NE(
      RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
      ERROR_SUCCESS);
  EXPECT_EQ(k, nullptr);

  std::string folder = tvxtest::SandboxDir() + "/no-such-folder-file";
  tvxtest::WriteFile(folder, "x");  // a file where a folder should be
  EXPECT_NE(tvx_registry_open((folder + "/registry.db").c_str()), ERROR_SUCCESS);
  EXPECT_NE(
      RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
      ERROR_SUCCESS);
  tvx_registry_open(nullptr);
}

// Another program's database given as the registry is refused and left as it was; an empty file
// becomes a registry.
TEST(RegistryFiles, ForeignDatabaseIsRefusedAndLeftAlone) {
  std::string foreign = tvxtest::SandboxDir() + "/foreign.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(id INTEGER, text TEXT); INSERT INTO notes VALUES(1, 'mine');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::string before = tvxtest::ReadFile(foreign);
  EXPECT_EQ(tvx_registry_open(foreign.c_str()), ERROR_REGISTRY_CORRUPT);
  HKEY k = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &k), ERROR_SUCCESS);
  tvx_registry_open(nullptr);
  EXPECT_EQ(tvxtest::ReadFile(foreign), before);

  std::string empty = tvxtest::WriteFile(tvxtest::SandboxDir() + "/empty.db", "");
  EXPECT_EQ(tvx_registry_open(empty.c_str()), ERROR_SUCCESS);
  tvx_registry_open(nullptr);
  EXPECT_EQ(tvx_registry_open(empty.c_str()), ERROR_SUCCESS);  // now the registry's own
  tvx_registry_open(nullptr);
}

// Eight first starts at once on one registry file that is not there yet: each one opens it (the
// file and its tables made once), and each one's writes are kept.
TEST(RegistryFiles, FirstStartsAtOnceAllOpenTheNewFile) {
  constexpr int kStarts = 8;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const std::string path = tvxtest::SandboxDir() + "/fresh-" + std::to_string(round) + "/registry.db";
    tvx_registry_close();
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kStarts; ++i) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(gate[1]);
        char c;
        (void)read(gate[0], &c, 1);  // all start when the parent closes the pipe
        HKEY k = nullptr;
        DWORD v = static_cast<DWORD>(i);
        bool ok = tvx_registry_open(path.c_str()) == ERROR_SUCCESS &&
                  RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Starts", &k) == ERROR_SUCCESS &&
                  RegSetValueExW(k, (L"S" + std::to_wstring(i)).c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&v), 4) == ERROR_SUCCESS;
        _exit(ok ? 0 : 1);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    int failed = 0;
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    EXPECT_EQ(failed, 0);
    ASSERT_EQ(tvx_registry_open(path.c_str()), ERROR_SUCCESS);
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Starts", 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD values = 0;
    RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    EXPECT_EQ(values, static_cast<DWORD>(kStarts));
    RegCloseKey(k);
    tvx_registry_open(nullptr);
  }
}

TEST(RegistrySettings, VbSettingsLiveUnderTheirOwnKey) {
  SaveSetting(L"Tolvex2019", L"Pelmar2\\Settings", L"PmrDist", L"12.5");
  EXPECT_EQ(GetSetting(L"Tolvex2019", L"Pelmar2\\Settings", L"pmrdist"), L"12.5");
  EXPECT_EQ(GetSetting(L"Tolvex2019", L"Pelmar2\\Settings", L"Missing", L"def"), L"def");
  HKEY k = nullptr;
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_CURRENT_USER,
                    L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings", 0, KEY_READ, &k),
      ERROR_SUCCESS);
  RegCloseKey(k);
}

}  // namespace

namespace {

// A closed registry file at path with one key of count string values of chars letters each.
void WriteRegistryFile(const std::string& path, int count, std::size_t chars) {
  ASSERT_EQ(tvx_registry_open(path.c_str()), ERROR_SUCCESS);
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Many", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr),
            ERROR_SUCCESS);
  const std::wstring text(chars, L'v');
  for (int i = 0; i < count; ++i)
    RegSetValueExW(k, (L"V" + std::to_wstring(i)).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
  tvx_registry_close();
}

// A file whose tables hold a damaged page is refused at open, as a file that is no database at all.
TEST(RegistryFiles, DamagedPageIsRefusedAtOpen) {
  std::string path = tvxtest::SandboxDir() + "/damaged.db";
  ASSERT_NO_FATAL_FAILURE(WriteRegistryFile(path, 200, 200));
  HKEY k = nullptr;
  std::string bytes = tvxtest::ReadFile(path);
  ASSERT_GT(bytes.size(), 8u * 4096);
  // The page header of a data page in the middle of the file: an impossible page type.
  std::size_t page = (bytes.size() / 4096 / 2) * 4096;
  for (std::size_t i = 0; i < 8; ++i) bytes[page + i] = '\x7f';
  tvxtest::WriteFile(path, bytes);
  EXPECT_EQ(tvx_registry_open(path.c_str()), ERROR_REGISTRY_CORRUPT);
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &k), ERROR_SUCCESS);
  tvx_registry_open(nullptr);
}

// A file whose lookup indexes are out of step with their tables passes SQLite's quick check, yet a
// value written to it reads back missing or from another row: it is refused at open as well.
TEST(RegistryFiles, IndexOutOfStepWithItsTableIsRefusedAtOpen) {
  std::string path = tvxtest::SandboxDir() + "/swapped.db";
  ASSERT_NO_FATAL_FAILURE(WriteRegistryFile(path, 5, 1));
  HKEY k = nullptr;
  // Each unique index made to point at the other's pages: both stay well-formed trees.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=DELETE; PRAGMA writable_schema=ON;"
                         "UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM sqlite_master"
                         " WHERE name IN ('sqlite_autoindex_keys_1', 'sqlite_autoindex_vals_1')) - rootpage"
                         " WHERE name IN ('sqlite_autoindex_keys_1', 'sqlite_autoindex_vals_1');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(tvx_registry_open(path.c_str()), ERROR_REGISTRY_CORRUPT);
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &k), ERROR_SUCCESS);
  tvx_registry_open(nullptr);
}

TEST_F(RegistryTest, TransactionsAreAllOrNothingAndNest) {
  HKEY k = Create(L"Software\\Tx");
  ASSERT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
  SetSz(k, L"a", L"1");
  ASSERT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
  SetSz(k, L"b", L"2");
  tvx_registry_rollback();  // drops b only
  SetSz(k, L"c", L"3");
  // Another process sees nothing of the open transaction.
  const std::string file = (tvxtest::SandboxDir() + "/reg-test.db");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // a connection of its own: the registry's lock stays with the parent's thread
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool none = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "SELECT count(*) FROM vals WHERE fold IN ('A', 'C')", -1, &st, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
    _exit(none ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(tvx_registry_commit(), ERROR_SUCCESS);
  EXPECT_EQ(GetSz(k, L"a"), L"1");
  EXPECT_EQ(RegQueryValueExW(k, L"b", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetSz(k, L"c"), L"3");

  ASSERT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
  SetSz(k, L"d", L"4");
  tvx_registry_rollback();
  EXPECT_EQ(RegQueryValueExW(k, L"d", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(tvx_registry_commit(), ERROR_INVALID_FUNCTION);  // nothing open
}

// A group's writes are one transaction, begun by its first write: a group that writes nothing
// takes no write lock, another process sees the writes only at the group's end, a caller's
// transaction inside it is a savepoint of it, and switching the registry inside it keeps them.
TEST_F(RegistryTest, AGroupsWritesAreOneTransactionFromItsFirstWrite) {
  HKEY k = Create(L"Software\Group");
  SetSz(k, L"Kept", L"1");
  const std::string file = tvx_registry_path();
  auto childCounts = [&file](const char* folds) {  // values of the file seen by another process
    pid_t child = fork();
    if (child == 0) {
      sqlite3* db = nullptr;
      sqlite3_stmt* st = nullptr;
      std::string sql = std::string("SELECT count(*) FROM vals WHERE fold IN (") + folds + ")";
      int n = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                      sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                      sqlite3_step(st) == SQLITE_ROW
                  ? sqlite3_column_int(st, 0)
                  : 100;
      _exit(n);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  };
  std::uint64_t before = tvx_registry_write_transactions();
  {
    TvxRegistryGroup group;
    SetSz(k, L"Kept", L"1");  // the same bytes: nothing written
    EXPECT_EQ(GetSz(k, L"Kept"), L"1");
  }
  EXPECT_EQ(tvx_registry_write_transactions(), before);

  tvx_registry_group_begin();
  for (int i = 0; i < 50; ++i) SetDword(k, (L"V" + std::to_wstring(i)).c_str(), static_cast<DWORD>(i));
  HKEY sub = Create(L"Software\Group\Sub");
  SetSz(sub, L"S", L"s");
  {
    TvxRegistryGroup inner;  // nested: the outermost group commits
    SetSz(k, L"Inner", L"i");
  }
  ASSERT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
  SetSz(k, L"Dropped", L"d");
  tvx_registry_rollback();
  EXPECT_EQ(tvx_registry_write_transactions(), before + 1);
  EXPECT_EQ(childCounts("'V0', 'V49', 'S', 'INNER'"), 0);
  EXPECT_EQ(GetSz(k, L"Inner"), L"i");  // the process sees its own writes
  EXPECT_EQ(tvx_registry_group_end(), ERROR_SUCCESS);
  EXPECT_EQ(childCounts("'V0', 'V49', 'S', 'INNER', 'DROPPED'"), 4);
  EXPECT_EQ(RegQueryValueExW(k, L"Dropped", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(tvx_registry_write_transactions(), before + 1);

  {
    TvxRegistryGroup group;
    SetSz(k, L"BeforeSwitch", L"b");
    tvx_registry_open(file.c_str());  // the group's writes are committed with the old connection
  }
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\Group", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  EXPECT_EQ(GetSz(k, L"BeforeSwitch"), L"b");
  RegCloseKey(k);
}

// A batch's reads share one snapshot, which never hides the process's own writes and never makes
// a write wrong: a value another process changed meanwhile is compared with what the file holds,
// so setting it back to the batch's older bytes is written. A child's writes are seen after the
// batch is refreshed (as a process start or wait does) and after it ends.
TEST_F(RegistryTest, ABatchReadsOneSnapshotAndWritesAgainstTheFile) {
  HKEY k = Create(L"Software\\Batch");
  SetSz(k, L"Own", L"1");
  SetSz(k, L"Other", L"1");
  SetSz(k, L"Back", L"1");
  auto childSets = [](const wchar_t* name, const wchar_t* value) {
    pid_t child = fork();
    if (child == 0) {
      tvx_registry_close();
      HKEY c = nullptr;
      std::wstring v = value;
      bool ok = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Batch", 0, KEY_ALL_ACCESS, &c) == ERROR_SUCCESS &&
                RegSetValueExW(c, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                               static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  // The snapshot ages after 20 ms: forking children takes longer than that on a slow machine.
  const int maxAge = tvx_registry_batch_set_max_age(600000);
  {
    TvxRegistryBatch batch;
    EXPECT_EQ(GetSz(k, L"Other"), L"1");
    ASSERT_TRUE(childSets(L"Other", L"2"));
    ASSERT_TRUE(childSets(L"Back", L"2"));
    EXPECT_EQ(GetSz(k, L"Other"), L"1");  // the batch's snapshot
    SetSz(k, L"Own", L"2");
    EXPECT_EQ(GetSz(k, L"Own"), L"2");
    EXPECT_EQ(GetSz(k, L"Other"), L"2");  // a write starts from the file
    ASSERT_TRUE(childSets(L"Other", L"3"));
    tvx_registry_batch_refresh();
    EXPECT_EQ(GetSz(k, L"Other"), L"3");
    // "Back" is 2 in this snapshot and 7 in the file: setting it to 2 is a change.
    ASSERT_TRUE(childSets(L"Back", L"7"));
    EXPECT_EQ(GetSz(k, L"Back"), L"2");
    const std::uint64_t writes = tvx_registry_write_transactions();
    SetSz(k, L"Back", L"2");
    EXPECT_EQ(tvx_registry_write_transactions(), writes + 1);
    // A transaction of the caller's inside a batch.
    ASSERT_EQ(tvx_registry_begin(), ERROR_SUCCESS);
    SetSz(k, L"Own", L"3");
    ASSERT_EQ(tvx_registry_commit(), ERROR_SUCCESS);
    ASSERT_TRUE(childSets(L"Other", L"5"));
    // A key deleted through another handle is gone for the handle that read from it before.
    HKEY doomed = Create(L"Software\\Batch\\Doomed");
    SetSz(doomed, L"V", L"1");
    EXPECT_EQ(GetSz(doomed, L"V"), L"1");
    ASSERT_EQ(RegDeleteKeyW(k, L"Doomed"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(doomed, L"V", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  }
  tvx_registry_batch_set_max_age(maxAge);
  EXPECT_EQ(GetSz(k, L"Other"), L"5");
  EXPECT_EQ(GetSz(k, L"Back"), L"2");
  EXPECT_EQ(GetSz(k, L"Own"), L"3");
}

}  // namespace
