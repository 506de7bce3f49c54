// The module's small services: line lists, number texts, upper case, settings moved between keys,
// recursive registry deletion and number-to-text.
#include <gtest/gtest.h>

#include <string>

#include "cfg_fixture.h"
#include "cfg_util.h"

namespace cfgtest {
namespace {

// A line that does not exist and a line that is empty both read as empty text, so a caller cannot
// tell them apart. The text a, b with a closing line feed gives b at index 1 and nothing at index
// 2.
TEST(CfgLines, GetNthLine) {
  const struct {
    const wchar_t* text;
    int index;
    const wchar_t* line;
  } cases[] = {
      {L"a\nb\nc", 0, L"a"}, {L"a\nb\nc", 1, L"b"}, {L"a\nb\nc", 2, L"c"}, {L"a\nb\nc", 3, L""},
      {L"a\nb\n", 2, L""},   {L"a\nb\n", 1, L"b"},  {L"", 0, L""},         {L"a", -1, L""},
      {L"\n\nx", 2, L"x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U(Tvx_GetNthLine(c.text, c.index)), tvx_to_utf8(c.line)) << tvx_to_utf8(c.text) << " @" << c.index;
  // A null text is accepted and reads like an empty one.
  EXPECT_EQ(U(Tvx_GetNthLine(nullptr, 0)), "");
}

TEST(CfgLines, SetNthLine) {
  const struct {
    const wchar_t* text;
    int index;
    const wchar_t* line;
    const wchar_t* result;
  } cases[] = {
      {L"a\nb", 3, L"X", L"a\nb\n\nX"},  // lines beyond the end added empty
      {L"a", 0, L"X", L"X"},
      {L"a", 1, L"X", L"a"},              // a one-line text only at index 0
      {L"a\n", 0, L"X", L"X"},            // the trailing line feed is not kept
      {L"a\nb\nc", 1, L"", L"a\n\nc"},    // an empty new line is allowed
      {L"a\nb\nc", 0, L"Y", L"Y\nb\nc"},
      {L"a\nb\nc\n", 2, L"Z", L"a\nb\nZ"},
      {L"", 0, L"X", L""},
      {L"a\nb", -1, L"X", L"a\nb"},
  };
  // In the first case a and b stay at 0 and 1, an empty line is added at 2 and X lands at 3. This
  // padding needs a text of at least two lines: the single line a is unchanged at index 1, and an
  // empty text stays empty even at index 0.
  for (const auto& c : cases)
    EXPECT_EQ(U(Tvx_SetNthLine(c.text, c.index, c.line)), tvx_to_utf8(c.result))
        << tvx_to_utf8(c.text) << " @" << c.index;
  // Null means no new line and leaves the text as it was, while an empty string in the table
  // blanks the line.
  EXPECT_EQ(U(Tvx_SetNthLine(L"a\nb", 0, nullptr)), "a\nb");
}

TEST(CfgNumbers, IsDecimalText) {
  // The point may stand first or last, and leading zeros are allowed.
  for (const wchar_t* good : {L"12", L"0.5", L".5", L"5.", L"007"}) EXPECT_TRUE(Tvx_IsDecimalText(good)) << tvx_to_utf8(good);
  // Signs, exponents, grouping commas and blanks are refused, and so are full-width and Arabic
  // digits, which a locale-aware digit test could let through.
  for (const wchar_t* bad : {L"", L"1.2.3", L"-1", L"+1", L"1e3", L"1,000", L"１２", L"3 ", L"٣"})
    EXPECT_FALSE(Tvx_IsDecimalText(bad)) << tvx_to_utf8(bad);
  EXPECT_FALSE(Tvx_IsDecimalText(nullptr));
}

TEST(CfgTexts, ToUpperAsciiTouchesOnlyAToZ) {
  // A writable array, since the conversion works in place. The brace is the character right after
  // z and checks the upper end of the range; the accented and full-width letters have capitals but
  // must stay.
  wchar_t text[] = L"abz AZ éｱａ1_{";
  Tvx_ToUpperAscii(text);
  EXPECT_EQ(tvx_to_utf8(text), "ABZ AZ éｱａ1_{");
  // Passes if the call simply returns.
  Tvx_ToUpperAscii(nullptr);
}

class CfgSettingsMove : public CfgHubTest {};

TEST_F(CfgSettingsMove, TextAndIntegerMovesWithAndWithoutDefaults) {
  Set(L"Old01", L"value");
  // The two numbers fill the two patterns, giving Old01 and New101. A move stores the value under
  // the new key and removes the old one; the result 1 says that something was stored.
  EXPECT_EQ(Tvx_MoveCfgText(L"Old%02d", L"New%03d", 1, 101, nullptr), 1);
  EXPECT_EQ(U(Get(L"Old01")), "<none>");
  EXPECT_EQ(U(Get(L"New101")), "value");
  // Missing: without a default nothing is stored, with one the default is.
  EXPECT_EQ(Tvx_MoveCfgText(L"Old%02d", L"New%03d", 2, 102, nullptr), 0);
  EXPECT_EQ(U(Get(L"New102")), "<none>");
  EXPECT_EQ(Tvx_MoveCfgText(L"Old%02d", L"New%03d", 2, 102, L"TX"), 1);
  EXPECT_EQ(U(Get(L"New102")), "TX");
  // A stored "*" reads like a missing key.
  Set(L"Old03", L"*");
  EXPECT_EQ(Tvx_MoveCfgText(L"Old%02d", L"New%03d", 3, 103, nullptr), 0);
  EXPECT_EQ(U(Get(L"Old03")), "<none>");

  Set(L"OldC04", L"134");
  Tvx_MoveCfgInt(L"OldC%02d", L"NewC%03d", 4, 4, 7);
  EXPECT_EQ(U(Get(L"NewC004")), "134");
  EXPECT_EQ(U(Get(L"OldC04")), "<none>");
  Tvx_MoveCfgInt(L"OldC%02d", L"NewC%03d", 5, 5, -2);
  EXPECT_EQ(U(Get(L"NewC005")), "-2");
  // An integer default has no null, so kTvxNoCfgInt stands for no default: the missing source
  // leaves the new key unset, while -2 above is an ordinary value and is stored.
  Tvx_MoveCfgInt(L"OldC%02d", L"NewC%03d", 6, 6, kTvxNoCfgInt);
  EXPECT_EQ(U(Get(L"NewC006")), "<none>");
}

TEST_F(CfgSettingsMove, FormattedKeys) {
  // The number is padded by the pattern to three digits, so 7 addresses Par007. Writing and
  // deleting must use the same pattern to reach the same key.
  Tvx_SetCfgFmtText(L"TvxLineType/Par%03d", 7, L"偽尺寸法線");
  Tvx_SetCfgFmtInt(L"TvxLineType/Col%03d", 7, -2);
  EXPECT_EQ(U(Get(L"TvxLineType/Par007")), "偽尺寸法線");
  EXPECT_EQ(U(Get(L"TvxLineType/Col007")), "-2");
  Tvx_DeleteCfgFmt(L"TvxLineType/Par%03d", 7);
  EXPECT_EQ(U(Get(L"TvxLineType/Par007")), "<none>");
}

class CfgRegistry : public ::testing::Test {
 protected:
  // Each test starts on an empty registry, so keys made by one cannot satisfy or disturb another.
  void SetUp() override { ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS); }
  static void Make(const wchar_t* path) {
    HKEY key = nullptr;
    // RegCreateKeyExW also creates the missing keys along the path, so one call builds a whole
    // nested branch.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD one = 1;
    RegSetValueExW(key, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    // An open handle would keep a deleted key alive until it is closed, which would blur the
    // checks after the deletion.
    RegCloseKey(key);
  }
  static bool Exists(const wchar_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
};

TEST_F(CfgRegistry, DeleteTreeTakesNestedKeysAndLeavesTheParent) {
  // Several children next to each other matter: deleting a subkey moves the later ones down by one
  // index, so a loop that counts up while deleting would skip some. The deep branch needs real
  // recursion, as RegDeleteKey refuses a key with subkeys.
  Make(L"Software\\T\\cfg\\TvxLineType\\a\\deep\\deeper");
  Make(L"Software\\T\\cfg\\TvxLineType\\b");
  Make(L"Software\\T\\cfg\\TvxLineType\\C");
  Make(L"Software\\T\\cfg\\Other");
  EXPECT_EQ(Tvx_RegDeleteTree(HKEY_CURRENT_USER, L"Software\\T\\cfg\\TvxLineType"), 1);
  EXPECT_FALSE(Exists(L"Software\\T\\cfg\\TvxLineType"));
  EXPECT_TRUE(Exists(L"Software\\T\\cfg\\Other"));
  EXPECT_TRUE(Exists(L"Software\\T\\cfg"));
  // A trailing backslash on the path is taken as it is.
  Make(L"Software\\T\\x\\y");
  EXPECT_EQ(Tvx_RegDeleteTree(HKEY_CURRENT_USER, L"Software\\T\\x\\"), 1);
  EXPECT_FALSE(Exists(L"Software\\T\\x"));
}

TEST_F(CfgRegistry, DeleteTreeOfAMissingKeyIsDone) {
  // The aim is that the key is gone, so a key that never existed counts as success.
  EXPECT_EQ(Tvx_RegDeleteTree(HKEY_CURRENT_USER, L"Software\\Nothing\\Here"), 1);
}

TEST_F(CfgRegistry, DeleteTreeRefusesPathsBeyondItsBuffer) {
  // A path of 2,600 characters or more does not fit the working buffer: refused, nothing deleted.
  std::wstring longPath = L"Software\\T\\" + std::wstring(2600, L'k');
  Make(L"Software\\T\\keep");
  // The path has 11 + 2600 = 2611 characters. The kept key shares its parent, so it would show a
  // deletion made with a shortened path.
  EXPECT_EQ(Tvx_RegDeleteTree(HKEY_CURRENT_USER, longPath.c_str()), 0);
  EXPECT_TRUE(Exists(L"Software\\T\\keep"));
  EXPECT_EQ(Tvx_RegDeleteTree(HKEY_CURRENT_USER, nullptr), 0);
}

class CfgRealText : public CfgHubTest {};

TEST_F(CfgRealText, EightDecimalsAndLuprecRestored) {
  resbuf four;
  four.restype = RTSHORT;
  four.resval.rint = 2;
  // Sets a precision other than eight, so the results below show that the conversion uses its own,
  // and the last check shows that the user's setting came back.
  acedSetVar(L"LUPREC", &four);
  EXPECT_EQ(U(Tvx_RealToText(0.7)), "0.70000000");
  // The ninth decimal is dropped and the closing zero is kept: the text always has eight decimals
  // here, as with 0.7 above.
  EXPECT_EQ(U(Tvx_RealToText(12.345678901)), "12.34567890");
  resbuf now;
  ASSERT_EQ(acedGetVar(L"LUPREC", &now), RTNORM);
  EXPECT_EQ(now.resval.rint, 2);
}

}  // namespace
}  // namespace cfgtest
