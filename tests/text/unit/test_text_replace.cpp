// REPCHAR's replacement: what is replaced, what the protected regions of dimensions and MTEXT
// keep, and the length limit.
#include <gtest/gtest.h>

#include "text_replace.h"

namespace {

// Runs Tvx_TextReplaceAll for the three kinds of source, with the same sort of search text hitting
// both free and protected places. The kind alone decides what is protected: nothing in a TEXT, the
// <> of a dimension, and backslash pairs and font names in MTEXT.
TEST(ReplaceAll, ReplacesOutsideTheProtectedRegions) {
  using K = TvxReplaceKind;
  const struct {
    const char* name;
    K kind;
    std::wstring source, from, to, result;
  } cases[] = {
      {"every occurrence in a TEXT", K::kText, L"abcabc", L"b", L"XY", L"aXYcaXYc"},
      {"the whole string by a longer one", K::kText, L"AB", L"AB", L"ABCDEF", L"ABCDEF"},
      {"no occurrence", K::kText, L"abc", L"z", L"y", L"abc"},
      {"a TEXT has no protected placeholder", K::kText, L"<>mm", L"<", L"[", L"[>mm"},
      {"the placeholder of a dimension stays", K::kDimension, L"<>mm", L"<", L"[", L"<>mm"},
      {"letters after the placeholder change", K::kDimension, L"<>mm", L"m", L"M", L"<>MM"},
      {"letters before the placeholder change", K::kDimension, L"m<>m", L"m", L"M", L"M<>M"},
      {"a dimension without a placeholder", K::kDimension, L"a<b", L"<", L"[", L"a[b"},
      {"the font name of a code stays", K::kMText, L"\\fArial|b0|i0;A", L"A", L"B", L"\\fArial|b0|i0;B"},
      {"an upper-case font code too", K::kMText, L"\\FArial;A", L"A", L"B", L"\\FArial;B"},
      {"the character after a backslash stays", K::kMText, L"\\PP", L"P", L"Q", L"\\PQ"},
      {"a font code without its semicolon protects only its backslash pair", K::kMText, L"\\fArial", L"A",
       L"B", L"\\fBrial"},
      {"a backslash at the very end", K::kMText, L"P\\", L"P", L"Q", L"Q\\"},
      {"text before a code changes", K::kMText, L"A\\fArial;A", L"A", L"B", L"B\\fArial;B"},
      {"an emptied TEXT", K::kText, L"abc", L"abc", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaced text is not searched again, or AB to ABCDEF would never end. In \PP the first P
    // belongs to the backslash and stays, and the second becomes Q.
    EXPECT_EQ(Tvx_TextReplaceAll(c.kind, c.source, c.from, c.to), c.result);
  }
}

TEST(ReplaceAll, ResultsOfTheLimitOrLongerAreCut) {
  // Doubling 600 characters would give 1200, so the result is cut to 1023.
  const std::wstring source(600, L'a');
  const std::wstring r = Tvx_TextReplaceAll(TvxReplaceKind::kText, source, L"a", L"bb");
  EXPECT_EQ(r.size(), 1023u);
  EXPECT_EQ(r, std::wstring(1023, L'b'));
  EXPECT_EQ(Tvx_TextReplaceAll(TvxReplaceKind::kText, std::wstring(1023, L'x'), L"y", L"z").size(), 1023u);
  // The limit also holds when nothing matches: 1023 characters pass whole, and 1024 lose the last
  // one.
  EXPECT_EQ(Tvx_TextReplaceAll(TvxReplaceKind::kText, std::wstring(1024, L'x'), L"y", L"z").size(), 1023u);
}

}  // namespace
