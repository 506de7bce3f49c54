// Profile registry keys and the registry-key holder.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "client_fixture.h"

namespace clienttest {
namespace {

const wchar_t kProduct[] = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019";

class RegKeyTest : public ClientTest {
 protected:
  void SetProfile(const wchar_t* name) {
    resbuf rb;
    rb.rbnext = nullptr;
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<ACHAR*>(name);
    ASSERT_EQ(tvx_sysvar_set_internal(L"CPROFILE", &rb, false), RTNORM);
  }
  // Whether a key exists below HKEY_CURRENT_USER.
  static bool KeyExists(const wchar_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
};

TEST_F(RegKeyTest, ProfileKeysFollowCprofile) {
  struct Row {
    const wchar_t* cprofile;
    const wchar_t* name;
  } rows[] = {{L"", L"TvxStd"}, {L"<<Unnamed Profile>>", L"<<Unnamed Profile>>"}, {L"Mech A", L"Mech A"}};
  for (const Row& r : rows) {
    SetProfile(r.cprofile);
    std::wstring profileKey = std::wstring(kProduct) + L"\\" + r.name;
    EXPECT_EQ(std::wstring(Tvx_GetProductRegKey()), kProduct);
    EXPECT_EQ(std::wstring(Tvx_GetProfileName()), r.name);
    EXPECT_EQ(std::wstring(Tvx_GetProfileRegKey()), profileKey);
    EXPECT_EQ(std::wstring(Tvx_GetProfileCfgRegKey()), profileKey + L"\\cfg");
  }
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(RegKeyTest, OpenStatesAndTrailingBackslashes) {
  CTvxRegKey reader;
  EXPECT_EQ(reader.Open(L"Software\\TvxTest\\Missing", 0), 0);
  EXPECT_EQ(reader.GetState(), 0);
  EXPECT_FALSE(KeyExists(L"Software\\TvxTest\\Missing"));
  EXPECT_EQ(reader.Open(nullptr, 1), 0);
  EXPECT_EQ(reader.Open(std::wstring(256, L'a').c_str(), 1), 0);

  CTvxRegKey writer;
  ASSERT_EQ(writer.Open(L"Software\\TvxTest\\A\\B\\\\", 1), 1);
  EXPECT_EQ(writer.GetState(), 2);
  EXPECT_EQ(writer.Open(L"Software\\TvxTest\\Other", 1), 0);  // already open: the first key stays
  EXPECT_EQ(writer.SetString(L"Name", L"値"), 1);
  writer.Close();
  EXPECT_EQ(writer.GetState(), 0);
  EXPECT_FALSE(KeyExists(L"Software\\TvxTest\\Other"));

  ASSERT_EQ(reader.Open(L"Software\\TvxTest\\A\\B", 0), 1);
  EXPECT_EQ(reader.GetState(), 1);
  TCHAR buf[256] = L"";
  EXPECT_EQ(reader.GetString(L"name", buf), 1);
  EXPECT_STREQ(buf, L"値");

  CTvxRegKey root;
  EXPECT_EQ(root.Open(L"\\\\", 0), 1);  // only backslashes: HKEY_CURRENT_USER itself
}

TEST_F(RegKeyTest, WritesNeedTheCreateFlag) {
  {
    CTvxRegKey w;
    ASSERT_EQ(w.Open(L"Software\\TvxTest\\K", 1), 1);
    ASSERT_EQ(w.SetDword(L"Keep", 5), 1);
  }
  CTvxRegKey r;
  ASSERT_EQ(r.Open(L"Software\\TvxTest\\K", 0), 1);
  BYTE data[2] = {1, 2};
  EXPECT_EQ(r.SetString(L"S", L"x"), 0);
  EXPECT_EQ(r.SetDword(L"D", 1), 0);
  EXPECT_EQ(r.SetBinary(L"B", data, 2), 0);
  EXPECT_EQ(r.DeleteValue(L"Keep"), 0);
  TCHAR buf[256];
  EXPECT_EQ(r.GetString(L"S", buf), 0);
  EXPECT_EQ(r.GetDword(L"Keep", 0), 5u);
}

TEST_F(RegKeyTest, TypedReadsAndDeletes) {
  CTvxRegKey k;
  ASSERT_EQ(k.Open(L"Software\\TvxTest\\Typed", 1), 1);
  ASSERT_EQ(k.SetString(L"Five", L"5"), 1);
  ASSERT_EQ(k.SetDword(L"Num", 0xFFFFFFFEu), 1);
  BYTE bytes[3] = {9, 8, 7};
  ASSERT_EQ(k.SetBinary(L"Bin", bytes, 3), 1);
  ASSERT_EQ(k.SetString(L"", L"default value"), 1);

  EXPECT_EQ(k.GetDword(L"Five", 77), 77u);  // a REG_SZ "5" is no number
  EXPECT_EQ(k.GetDword(L"Num", 0), 0xFFFFFFFEu);
  EXPECT_EQ(k.GetDword(L"Missing", 3), 3u);
  TCHAR buf[256] = L"";
  EXPECT_EQ(k.GetString(nullptr, buf), 1);
  EXPECT_STREQ(buf, L"default value");
  EXPECT_EQ(k.GetString(L"Missing", buf), 0);
  // Bytes read as a text end where the data ends, not where a zero happens to follow.
  const TCHAR a = L'A';
  BYTE part[sizeof(TCHAR) + 2] = {};
  std::memcpy(part, &a, sizeof a);
  part[sizeof a] = 0x42;
  ASSERT_EQ(k.SetBinary(L"Part", part, sizeof part), 1);
  std::fill(std::begin(buf), std::end(buf), L'x');
  EXPECT_EQ(k.GetString(L"Part", buf), 1);
  EXPECT_STREQ(buf, L"A");
  TCHAR full[256];
  std::fill(std::begin(full), std::end(full), L'x');
  ASSERT_EQ(k.SetBinary(L"Full", reinterpret_cast<BYTE*>(full), sizeof full), 1);
  EXPECT_EQ(k.GetString(L"Full", buf), 0);

  BYTE out[8] = {};
  DWORD size = sizeof(out);
  EXPECT_EQ(k.GetBinary(L"Bin", out, &size), 1);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(out[2], 7);
  size = 2;
  EXPECT_EQ(k.GetBinary(L"Bin", out, &size), 0);  // larger than the capacity
  size = sizeof(out);
  EXPECT_EQ(k.GetBinary(L"Five", out, &size), 1);  // not binary: no data, the stored size
  EXPECT_EQ(size, 2 * sizeof(TCHAR));

  std::wstring tooLong(300, L'z');
  ASSERT_EQ(k.SetString(L"Long", tooLong.c_str()), 1);
  EXPECT_EQ(k.GetString(L"Long", buf), 0);

  EXPECT_EQ(k.DeleteValue(L"Five"), 1);
  EXPECT_EQ(k.DeleteValue(L"Five"), 0);
}

TEST_F(RegKeyTest, DeleteSubKeyRefusesAKeyWithSubKeys) {
  {
    CTvxRegKey k;
    ASSERT_EQ(k.Open(L"Software\\TvxTest\\Parent\\Child\\Grandchild", 1), 1);
  }
  CTvxRegKey parent;
  ASSERT_EQ(parent.Open(L"Software\\TvxTest\\Parent", 0), 1);
  EXPECT_EQ(CTvxRegKey::DeleteSubKey(L"Child", parent.GetHandle()), 0);
  EXPECT_TRUE(KeyExists(L"Software\\TvxTest\\Parent\\Child\\Grandchild"));
  CTvxRegKey child;
  ASSERT_EQ(child.Open(L"Software\\TvxTest\\Parent\\Child", 0), 1);
  EXPECT_EQ(CTvxRegKey::DeleteSubKey(L"Grandchild", child.GetHandle()), 1);
  EXPECT_FALSE(KeyExists(L"Software\\TvxTest\\Parent\\Child\\Grandchild"));
}

TEST_F(RegKeyTest, EnumProfilesAppendsSubKeysOfTheProductKey) {
  CStringArray profiles;
  profiles.Add(L"first");
  EXPECT_EQ(Tvx_EnumProfiles(profiles), 0);  // no product key: untouched
  EXPECT_EQ(profiles.GetSize(), 1);
  profiles.Add(L"second");
  for (const wchar_t* name : {L"TvxStd", L"Mech", L"alpha"}) {
    CTvxRegKey k;
    ASSERT_EQ(k.Open((std::wstring(kProduct) + L"\\" + name + L"\\cfg").c_str(), 1), 1);
  }
  EXPECT_EQ(Tvx_EnumProfiles(profiles), 5);
  EXPECT_EQ(std::wstring(profiles[2]), L"alpha");  // sorted without regard to case
  EXPECT_EQ(std::wstring(profiles[3]), L"Mech");
  EXPECT_EQ(std::wstring(profiles[4]), L"TvxStd");
}

}  // namespace
}  // namespace clienttest
