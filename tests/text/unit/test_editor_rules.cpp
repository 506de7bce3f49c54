// The multi-line editor's rules: committing, inserting a registered string up to the limit,
// copying selected lines, the sorted registered strings and the stored placement.
#include <gtest/gtest.h>

#include "editor_rules.h"

namespace {

// Exercises the editor's rules as functions on strings and numbers, without a window. Tvx_EdInsert
// changes the line it is given and reports success, while the others return their result. Lengths
// are tested right at their limits, because an insertion is refused where a commit cuts.
TEST(EditorRules, CommitCutsToTheLineLimit) {
  EXPECT_EQ(Tvx_EdCommitText(std::wstring(5000, L'a')).size(), 4096u);
  EXPECT_EQ(Tvx_EdCommitText(L"abc"), L"abc");
  EXPECT_EQ(Tvx_EdTrimControls(L"ab\r\n\t"), L"ab");
}

TEST(EditorRules, InsertReplacesTheSelectionOrAppendsWithinTheLimit) {
  const struct {
    const char* name;
    std::wstring line, insert;
    std::size_t a, b;
    bool append, ok;
    std::wstring result;
  } cases[] = {
      {"at the caret", L"abcd", L"XY", 2, 2, false, true, L"abXYcd"},
      {"over the selection", L"abcd", L"XY", 1, 3, false, true, L"aXYd"},
      {"a caret beyond the text goes to its end", L"ab", L"XY", 9, 9, false, true, L"abXY"},
      {"appended to a line of a multiple selection", L"ab", L"XY", 0, 0, true, true, L"abXY"},
      {"up to 4095 characters", std::wstring(4093, L'a'), L"XY", 0, 0, true, true,
       std::wstring(4093, L'a') + L"XY"},
      {"refused beyond 4095", std::wstring(4094, L'a'), L"XY", 0, 0, true, false, std::wstring(4094, L'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring line = c.line;
    // An insertion that does not fit is refused whole: 4093 + 2 = 4095 passes, 4094 + 2 = 4096
    // leaves the line as it was. When appending, the caret positions 0, 0 are ignored.
    EXPECT_EQ(Tvx_EdInsert(line, c.insert, c.a, c.b, c.append), c.ok);
    EXPECT_EQ(line, c.result);
  }
}

TEST(EditorRules, CopySkipsEmptyLinesAndStopsAtOneHundred) {
  // Control characters are trimmed first, so a line holding just a tab counts as empty.
  EXPECT_EQ(Tvx_EdCopyLines({L"one\r", L"", L"\t", L"two"}), L"one\ntwo\n");
  EXPECT_EQ(Tvx_EdCopyLines({L"first", L""}), L"first\n");
  std::vector<std::wstring> many(150, L"x");
  // One hundred lines of one character and a line break make 200.
  EXPECT_EQ(Tvx_EdCopyLines(many).size(), 200u);
}

TEST(EditorRules, RegisteredStringsSortByCharacterCode) {
  EXPECT_EQ(Tvx_EdSorted({L"b", L"ア", L"A", L"a", L"1", L"B"}),
            (std::vector<std::wstring>{L"1", L"A", L"B", L"a", L"b", L"ア"}));
  std::vector<std::wstring> many;
  // 37 and 50 have no common factor, so this yields each of 100 to 149 once, out of order; with
  // equal lengths, text order and number order agree.
  for (int i = 0; i < 50; ++i) many.push_back(std::to_wstring((i * 37) % 50 + 100));
  std::vector<std::wstring> sorted = Tvx_EdSorted(many);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  EXPECT_EQ(sorted.size(), 50u);
}

TEST(EditorRules, StoredPlacementMustLieOnTheScreenAndBeBigEnough) {
  const struct {
    int l, t, r, b;
    bool usable;
  } cases[] = {
      {0, 0, 200, 200, true},     {-10, -10, 70, 22, true},   {-11, 0, 200, 200, false},
      {0, -11, 200, 200, false},  {1920, 1080, 2000, 1112, true}, {1921, 0, 2100, 200, false},
      {0, 1081, 200, 1200, false}, {0, 0, 79, 200, false},     {0, 0, 200, 31, false},
  };
  // The corner may lie up to 10 beyond the left and top edges and no further than the screen size;
  // the window must be at least 80 by 32. The second case meets three limits at once: -10 to 70 is
  // 80 wide and -10 to 22 is 32 high.
  for (const auto& c : cases)
    EXPECT_EQ(Tvx_EdPlacementUsable(c.l, c.t, c.r, c.b, 1920, 1080), c.usable) << c.l << "," << c.t;
  // The width is the smaller of the first value and the second less 40, but at least 8: 400 - 40 =
  // 360, and 47 - 40 = 7 is raised to 8.
  EXPECT_EQ(Tvx_EdListWidth(500, 400), 360);
  EXPECT_EQ(Tvx_EdListWidth(100, 400), 100);
  EXPECT_EQ(Tvx_EdListWidth(100, 47), 8);
}

}  // namespace
