/*
 * Checks that a text counts as half-width when no character within the given length is full-width,
 * hiragana or kanji.
 */
#include "entities_fixture.h"
#include "tvx_texttest.h"

namespace entitiestest {
namespace {

TEST(HalfWidthText, CharacterTypes) {
  struct Case {
    const wchar_t* text;
    bool halfWidth;
  } cases[] = {
      {L"12.5abcXYZ-", true}, {L"ｶﾀｶﾅ", true},  // half-width katakana
      {L"１２", false},                         // full-width digits
      {L"Ａ", false},                           // full-width letter
      {L"AＡ", false},                          // a letter beside its full-width form
      {L"12．5", false},                        // full-width point
      {L"かな", false},                         // hiragana
      {L"図面", false},                         // kanji
      {L"1 2", true},
  };
  for (const Case& c : cases) {
    // The length is a count of wide characters, not bytes, so wcslen gives the right value.
    EXPECT_EQ(Tvx_IsAllHalfWidth(c.text, static_cast<int>(wcslen(c.text))), c.halfWidth)
        << tvx_to_utf8(c.text);
  }
}

// The length decides, not the terminator. In the mixed text, length 2 covers the two ASCII digits
// and passes, while length 3 reaches the first full-width digit and fails. Length 0 passes
// whatever the text holds.
TEST(HalfWidthText, OnlyTheGivenLengthCounts) {
  EXPECT_TRUE(Tvx_IsAllHalfWidth(L"", 0));
  EXPECT_TRUE(Tvx_IsAllHalfWidth(L"１２", 0));
  EXPECT_TRUE(Tvx_IsAllHalfWidth(L"12１２", 2));
  EXPECT_FALSE(Tvx_IsAllHalfWidth(L"12１２", 3));
}

}  // namespace
}  // namespace entitiestest
