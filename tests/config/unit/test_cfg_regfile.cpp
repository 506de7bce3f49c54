// Settings files: the REGEDIT4 writer byte for byte, the reader's round trip, and the mapping of
// keys of other versions and profiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg_regfile.h"
#include "host.h"
#include "test_support.h"
#include "tvx_regkey.h"

namespace {

const TCHAR kProduct[] = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex";
// The narrow twin of the path above, for comparing file bytes. Both must name the same key, or the
// headers built here would not match what the registry calls use.
const char kProductA[] = "Software\\VELMOR SYSTEMS Inc.\\Tolvex";

CString Key(const TCHAR* rest) {
  CString key;
  key.Format(L"%s\\%s", kProduct, rest);
  return key;
}

// Builds a pattern whose bytes differ from their neighbours, so a lost or swapped byte shows.
// Element 15 is 255 (ff); element 16 is 272, which wraps to 10 in hex, and element 17 wraps to 21.
std::vector<BYTE> Bytes(int n) {
  std::vector<BYTE> bytes;
  for (int i = 0; i < n; ++i) bytes.push_back(static_cast<BYTE>(i * 17));
  return bytes;
}

// The value as the registry holds it: type and bytes; type 0 when missing.
struct Stored {
  DWORD type = 0;
  std::vector<BYTE> data;
  // Relies on Read having removed the terminator; otherwise the text would carry an extra null
  // character and compare unequal.
  CString Text() const {
    return CString(std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t)).c_str());
  }
  DWORD Dword() const { return data.size() == 4 ? *reinterpret_cast<const DWORD*>(data.data()) : 0xFFFFFFFF; }
};

// Queries twice, first for the size and then for the bytes. A null name reads the key's default
// value. A missing key or value comes back as type 0 with no data.
Stored Read(const CString& key, const TCHAR* name) {
  Stored out;
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return out;
  DWORD size = 0;
  if (RegQueryValueExW(h, name, nullptr, &out.type, nullptr, &size) == ERROR_SUCCESS) {
    out.data.resize(size);
    RegQueryValueExW(h, name, nullptr, &out.type, out.data.data(), &size);
    // Strings end with their terminator: compare without it.
    if (out.type == REG_SZ && size >= sizeof(wchar_t)) out.data.resize(size - sizeof(wchar_t));
  } else {
    // Keeps type 0 as the mark of a missing value, whatever the failed query left in it.
    out.type = 0;
  }
  RegCloseKey(h);
  return out;
}

bool KeyExists(const CString& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

class RegFileTest : public ::testing::Test {
 protected:
  // Each test starts from an empty registry, so a key found later was made by that test.
  void SetUp() override { ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS); }

  static CString Path(const std::string& name) {
    return CString(tvx_from_utf8(tvxtest::SandboxDir() + "/" + name).c_str());
  }
  // A settings file written byte for byte (CR LF line ends as on disk).
  static CString File(const std::string& name, const std::string& bytes) {
    tvxtest::WriteFile(tvxtest::SandboxDir() + "/" + name, bytes);
    return Path(name);
  }

  // The profile A group cfg with every kind of value the files carry.
  static void FillGroup(const CString& key) {
    // Opening with 1 creates the key, which a fresh registry does not have yet. The order of the
    // calls below matters, because Expected lists the values in the same order.
    CTvxRegKey k;
    ASSERT_TRUE(k.Open(key, 1));
    k.SetString(L"Path", L"C:\\new");
    k.SetString(L"Lines", L"a\n\\b");
    k.SetDword(L"Count", 10);
    // The two lengths sit on either side of the writer's line break: 17 bytes fit on the first
    // line and the 18th moves to a new one.
    const std::vector<BYTE> b17 = Bytes(17), b18 = Bytes(18);
    k.SetBinary(L"Seventeen", b17.data(), 17);
    k.SetBinary(L"Eighteen", b18.data(), 18);
    k.SetString(L"Empty", L"");
    k.SetString(L"Quote", L"say \"hi\"");
    k.SetString(nullptr, L"default");
    k.Close();
    CTvxRegKey sub;
    ASSERT_TRUE(sub.Open(key + L"\\X", 1));
    sub.SetString(L"V", L"1");
  }

  // The whole file as it should be written for one profile; nothing but the profile name in the
  // headers varies. Backslashes are doubled and a line feed becomes a backslash and n, while
  // quotes inside a text stay bare. The head has no closing bracket, so the subkey's header can
  // extend it.
  static std::string Expected(const char* profile) {
    const std::string head = std::string("[HKEY_CURRENT_USER\\") + kProductA + "\\2019\\" + profile + "\\cfg";
    return "REGEDIT4\r\n"
           "\r\n" + head + "]\r\n"
           "\"Path\"=\"C:\\\\new\"\r\n"
           "\"Lines\"=\"a\\n\\\\b\"\r\n"
           "\"Count\"=dword:0000000a\r\n"
           "\"Seventeen\"=hex:00,11,22,33,44,55,66,77,88,99,aa,bb,cc,dd,ee,ff,10\r\n"
           "\"Eighteen\"=hex:00,11,22,33,44,55,66,77,88,99,aa,bb,cc,dd,ee,ff,10,\\\r\n"
           "21\r\n"
           "\"Empty\"=\"\"\r\n"
           "\"Quote\"=\"say \"hi\"\"\r\n"
           "@=\"default\"\r\n"
           "\r\n" + head + "\\X]\r\n"
           "\"V\"=\"1\"\r\n"
           "\r\n";
  }
};

TEST_F(RegFileTest, WritesTheGroupAsRegeditTextByteForByte) {
  FillGroup(Key(L"2019\\A\\cfg"));
  const CString file = Path("a.regx");
  EXPECT_EQ(Tvx_ExportRegTree(Key(L"2019\\A\\cfg"), file), 1);
  EXPECT_EQ(tvxtest::ReadFile(tvxtest::SandboxDir() + "/a.regx"), Expected("A"));
  EXPECT_EQ(Tvx_GetRegFileVersion(file), 2019);

  // A key that does not exist: its bare header, and 0.
  EXPECT_EQ(Tvx_ExportRegTree(Key(L"2019\\A\\Zuwaku"), Path("z.regx")), 0);
  EXPECT_EQ(tvxtest::ReadFile(tvxtest::SandboxDir() + "/z.regx"),
            std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\") + kProductA + "\\2019\\A\\Zuwaku]\r\n\r\n");
  // A file that cannot be created.
  EXPECT_EQ(Tvx_ExportRegTree(Key(L"2019\\A\\cfg"), Path("missing/dir/a.regx")), 0);
}

TEST_F(RegFileTest, ReadsTheFileBackIntoAnotherProfile) {
  FillGroup(Key(L"2019\\A\\cfg"));
  const CString file = Path("a.regx");
  ASSERT_EQ(Tvx_ExportRegTree(Key(L"2019\\A\\cfg"), file), 1);
  // The target profile comes before the source profile: group cfg of A is loaded into B.
  ASSERT_EQ(Tvx_ImportRegGroup(file, L"cfg", L"B", L"A"), 1);

  const CString b = Key(L"2019\\B\\cfg");
  // The file holds two backslashes before the n. Unescaping has to take the pair first, or the
  // second backslash and the n would turn into a line feed.
  EXPECT_EQ(Read(b, L"Path").Text(), L"C:\\new");  // a backslash and the letter n
  EXPECT_EQ(Read(b, L"Lines").Text(), L"a\n\\b");
  EXPECT_EQ(Read(b, L"Count").type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(Read(b, L"Count").Dword(), 10u);
  EXPECT_EQ(Read(b, L"Seventeen").data, Bytes(17));
  // The 18th byte stands on a continuation line, so this fails if the reader stops at the trailing
  // backslash.
  EXPECT_EQ(Read(b, L"Eighteen").data, Bytes(18));
  EXPECT_EQ(Read(b, L"Empty").type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(Read(b, L"Empty").Text(), L"");
  EXPECT_EQ(Read(b, L"Quote").Text(), L"say \"hi\"");
  EXPECT_EQ(Read(b, nullptr).type, 0u);  // the default value is not imported
  EXPECT_EQ(Read(b + L"\\X", L"V").Text(), L"1");
  // Written again, profile B's group is the same file but for the profile.
  ASSERT_EQ(Tvx_ExportRegTree(b, Path("b.regx")), 1);
  // The default value was not imported, so its line has to be taken out of the expected text
  // before comparing.
  std::string expected = Expected("B");
  const std::string at = "@=\"default\"\r\n";
  expected.erase(expected.find(at), at.size());
  EXPECT_EQ(tvxtest::ReadFile(tvxtest::SandboxDir() + "/b.regx"), expected);
}

TEST_F(RegFileTest, MapsVersionsAndProfiles) {
  struct Case {
    const char* header;  // after the product key
    const TCHAR* target;
    const TCHAR* source;
    int result;
    const TCHAR* loadedAt;  // null: nothing written
  };
  // Accepted keys all land under 2019 and the target profile. For example, 2016\cfg\X has no
  // profile part and goes to 2019\B\cfg\X, while 2018\A\cfg\X has its A replaced by B. Versions
  // 2007 to 2019 are taken here; 2006 and 2020 give 0.
  const Case cases[] = {
      {"2016\\cfg\\X", L"B", L"", 1, L"2019\\B\\cfg\\X"},
      {"2018\\A\\cfg\\X", L"B", L"A", 1, L"2019\\B\\cfg\\X"},
      {"2019\\A\\cfg\\X", L"a", L"A", 1, L"2019\\A\\cfg\\X"},  // same profile in any case: as it stands
      {"2019\\A\\cfg\\X", L"B", L"A", 1, L"2019\\B\\cfg\\X"},
      {"2007\\cfg\\X", L"B", L"", 1, L"2019\\B\\cfg\\X"},
      {"2006\\cfg\\X", L"B", L"", 0, nullptr},
      {"2020\\A\\cfg\\X", L"B", L"A", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    // Reset for each case as well, so that a key loaded by an earlier case cannot satisfy this
    // one.
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    const CString file = File("v.reg", std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\") + kProductA + "\\" +
                                           c.header + "]\r\n\"v\"=\"x\"\r\n\r\n");
    EXPECT_EQ(Tvx_ImportRegGroup(file, L"cfg", c.target, c.source), c.result);
    // A refused file must leave no trace: not even the 2019 key may be created.
    if (c.loadedAt)
      EXPECT_EQ(Read(Key(c.loadedAt), L"v").Text(), L"x");
    else
      EXPECT_FALSE(KeyExists(Key(L"2019")));
  }
}

TEST_F(RegFileTest, SkipsWhatIsNoSettingAndReadsLongValuesWhole) {
  const std::string longText(600, 'w');
  std::string hex;
  for (int i = 0; i < 600; ++i) {
    hex += "5a";
    // Breaks the hex after the 17th byte and then after every 16 more, with a comma before the
    // backslash. The last byte gets neither, since nothing follows it.
    if (i + 1 < 600) hex += i >= 16 && i % 16 == 0 ? ",\\\r\n" : ",";
  }
  const std::string product = std::string("[HKEY_CURRENT_USER\\") + kProductA;
  // Mixes settings with things to pass over: another product's key, the version key without
  // profile or group, a qword value and a line that is no value. The import still returns 1, and
  // the dword after the skipped lines must be read.
  const CString file = File("mixed.reg",
                            "REGEDIT4\r\n"
                            "\r\n[HKEY_CURRENT_USER\\Software\\Other\\2019\\A\\cfg]\r\n\"lost\"=\"1\"\r\n"
                            "\r\n" + product + "\\2019]\r\n\"lost\"=\"2\"\r\n"
                            "\r\n" + product + "\\2019\\A\\cfg]\r\n"
                            "\"kept\"=\"" + longText + "\"\r\n"
                            "\"bytes\"=hex:" + hex + "\r\n"
                            "\"other\"=qword:1\r\n"
                            "no value here\r\n"
                            "\"d\"=dword:ffffffff\r\n"
                            "\r\n");
  ASSERT_EQ(Tvx_ImportRegGroup(file, L"cfg", L"B", L"A"), 1);
  const CString b = Key(L"2019\\B\\cfg");
  // The 600 characters must arrive whole, so a reader with a short fixed line buffer would fail
  // here.
  EXPECT_EQ(Read(b, L"kept").Text(), CString(std::wstring(600, L'w').c_str()));
  EXPECT_EQ(Read(b, L"bytes").data, std::vector<BYTE>(600, 0x5a));
  EXPECT_EQ(Read(b, L"other").type, 0u);
  EXPECT_EQ(Read(b, L"d").Dword(), 0xFFFFFFFFu);
  EXPECT_FALSE(KeyExists(L"Software\\Other"));

  // Without the REGEDIT4 line nothing is loaded. A file with that line but no key header has no
  // version and gives -1, as an absent file does.
  EXPECT_EQ(Tvx_LoadRegFile(File("none.reg", "[HKEY_CURRENT_USER\\x]\r\n"), 2019, 2019, L"A", L"A"), 0);
  EXPECT_EQ(Tvx_GetRegFileVersion(File("none.reg", "REGEDIT4\r\n")), -1);
  EXPECT_EQ(Tvx_GetRegFileVersion(Path("absent.reg")), -1);
  EXPECT_EQ(Tvx_ImportRegGroup(Path("absent.reg"), L"cfg", L"B", L"A"), 0);
}

TEST(RegText, EscapesAndParsesHex) {
  struct Escape {
    const TCHAR* raw;
    const TCHAR* written;
  };
  const Escape escapes[] = {
      {L"C:\\new", L"C:\\\\new"}, {L"a\nb", L"a\\nb"}, {L"\n\\", L"\\n\\\\"}, {L"\"q\"", L"\"q\""}, {L"", L""},
  };
  for (const Escape& e : escapes) {
    CString text = e.raw;
    Tvx_EscapeRegText(text);
    // Checked in both directions: the escaped form first, then that unescaping restores the raw
    // text exactly.
    EXPECT_EQ(text, e.written);
    Tvx_UnescapeRegText(text);
    EXPECT_EQ(text, e.raw);
  }
  CString odd = L"a\\tb\\";  // other escapes and a trailing backslash stay
  Tvx_UnescapeRegText(odd);
  EXPECT_EQ(odd, L"a\\tb\\");

  struct Hex {
    const TCHAR* text;
    int value;
  };
  // Blanks around the digits are ignored. In 1g the g takes a digit's place but adds nothing,
  // giving 1 * 16 + 0 = 16. Eight f digits fill all 32 bits and read as -1; in 100000000 the
  // leading 1 is shifted out, which leaves 0.
  const Hex hexes[] = {
      {L"0000000a", 10}, {L" ff ", 255}, {L"Ab", 171}, {L"1g", 16}, {L"", 0}, {L"ffffffff", -1}, {L"100000000", 0},
  };
  for (const Hex& h : hexes) EXPECT_EQ(Tvx_ParseHexText(h.text), h.value) << tvx_to_utf8(h.text);
}

}  // namespace

namespace {

TEST(PlotPaperEntry, OnlyTenFieldsAreAnEntryAndThePaperIsLookedUpByItsShownName) {
  // The two lists run in parallel: the canonical name at an index belongs to the shown name at the
  // same index, so entries have to be added in pairs.
  CStringArray canonical, shown;
  canonical.Add(L"A3_420x297");
  shown.Add(L"A3 (420.00 x 297.00 mm)");
  canonical.Add(L"A4_297x210");
  shown.Add(L"A4 (297.00 x 210.00 mm)");
  struct Case {
    const TCHAR* value;
    const TCHAR* canonical;
  };
  // With exactly ten fields the last is replaced by the canonical name, or by NOTFUND when no
  // shown name matches. With any other count the text comes back unchanged, untrimmed fields
  // included.
  const Case cases[] = {
      // Fields trimmed but for the last; the shown name matches without case.
      {L" 1, 2 ,3,4,5,6,7,8,9,a4 (297.00 x 210.00 mm)", L"1,2,3,4,5,6,7,8,9,A4_297x210"},
      {L"1,2,3,4,5,6,7,8,9, A3 (420.00 x 297.00 mm)", L"1,2,3,4,5,6,7,8,9,NOTFUND"},  // the last is not trimmed
      {L",,,,,,,,,A3 (420.00 x 297.00 mm)", L",,,,,,,,,A3_420x297"},
      {L"1,2,3,4,5,6,7,8,9,Letter", L"1,2,3,4,5,6,7,8,9,NOTFUND"},
      {L"1,2,3,4,5,6,7,8,A3 (420.00 x 297.00 mm)", L"1,2,3,4,5,6,7,8,A3 (420.00 x 297.00 mm)"},  // nine fields
      {L"1,2,3,4,5,6,7,8,9,10,A4", L"1,2,3,4,5,6,7,8,9,10,A4"},
      {L"DWG To PDF.pc3", L"DWG To PDF.pc3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tvx_ToCanonicalMediaField(c.value, canonical, shown), c.canonical) << tvx_to_utf8(c.value);
}

}  // namespace
