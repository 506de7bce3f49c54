// DTEXT in the console host: lines typed in the GUI's text command line become TEXTs one line
// spacing apart, with the live preview, the end of a block, Escape, the text pick, the equal
// distribution and the registered strings.
#include <gtest/gtest.h>

#include "text_run.h"

namespace texttest {
namespace {

// Keys typed into the text command line, then Enter.
std::string Line(const std::string& keys) {
  std::string s;
  for (char c : keys) s += std::string(">> key press ") + c + "\n";
  return s + ">> key press enter\n";
}

std::string Settings(const std::string& height, const std::string& spacing) {
  return "(TVX_SETCFGCMN \"TvxTextHeight/DEFAULT\" \"" + height + "\")\n(TVX_SETCFGCMN \"TvxTextHeight/TvxTextLineSpc\" \"" +
         spacing + "\")\n";
}

class DText : public TextCommandTest {};

TEST_F(DText, LinesGoOneLineSpacingDown) {
  const struct {
    const char* name;
    std::string setup;
    double height, step;
  } cases[] = {
      {"dimscale_2", Settings("6.3", "6") + "DIMSCALE\n2\n", 12.6, 12},
      {"percent", Settings("6.3", "150%"), 6.3, 9.45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Saved s = Run(c.name, nullptr, c.setup + "DT\n10,20\n" + Line("ab") + Line("c") + ">> key press enter\n>> esc\n");
    ASSERT_EQ(s.texts.size(), 2u) << run_.transcript;
    std::sort(s.texts.begin(), s.texts.end(), [](const SavedText& a, const SavedText& b) { return a.position.y > b.position.y; });
    EXPECT_EQ(s.texts[0].text, L"ab");
    EXPECT_EQ(s.texts[1].text, L"c");
    EXPECT_NEAR(s.texts[0].height, c.height, 1e-9);
    EXPECT_NEAR(s.texts[0].position.x, 10, 1e-9);
    EXPECT_NEAR(s.texts[0].position.y, 20, 1e-9);
    EXPECT_NEAR(s.texts[1].position.y, 20 - c.step, 1e-9);
  }
}

TEST_F(DText, WithDragModeZeroTheLineIsWrittenAtEnter) {
  Saved s = Run("dragmode0", nullptr,
                Settings("5", "10") + "DRAGMODE\n0\nDT\n0,0\n" + Line("xy") + ">> key press enter\n>> esc\n");
  ASSERT_EQ(s.texts.size(), 1u) << run_.transcript;
  EXPECT_EQ(s.texts[0].text, L"xy");
}

TEST_F(DText, ALineEmptiedAgainLeavesNoTextAtTheBlockEnd) {
  // "ab" is committed; "c" makes the second line's TEXT, Backspace empties it, and the empty Enter
  // ends the block with that TEXT erased.
  Saved s = Run("emptied", nullptr,
                Settings("5", "10") + "DT\n0,0\n" + Line("ab") + ">> key press c\n>> key press backspace\n" +
                    ">> key press enter\n>> esc\n");
  ASSERT_EQ(s.texts.size(), 1u) << run_.transcript;
  EXPECT_EQ(s.texts[0].text, L"ab");
}

TEST_F(DText, ALineLongerThanTheBuffersIsCutTo255Characters) {
  Saved s = Run("long_line", nullptr, Settings("5", "10") + "DT\n0,0\n" + Line(std::string(300, 'x')) +
                                          ">> key press enter\n>> esc\n");
  ASSERT_EQ(s.texts.size(), 1u) << run_.transcript;
  EXPECT_EQ(s.texts[0].text, std::wstring(255, L'x'));
}

TEST_F(DText, RegisteredStringsAreStoredAtTheEnd) {
  std::string store;
  for (int i = 0; i < 100; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "(TVX_SETCFGCMN \"TvxText/Param%02d\" \"%s\")\n", i, i == 0 ? "p" : "");
    store += line;
  }
  Run("register", nullptr,
      store + Settings("5", "10") + "DT\n0,0\n>> key press q\n>> press 4021\n>> key press enter\n>> key press enter\n>> esc\n" +
          "(list (TVX_GETCFGCMN \"TvxText/Param00\") (TVX_GETCFGCMN \"TvxText/Param01\"))\n");
  EXPECT_TRUE(Said("(\"p\" \"q\")")) << run_.transcript;
}

TEST_F(DText, TheRememberedValuesHoldUntilInitText) {
  // The first run after loading reads the store; the next one keeps its values although the store
  // changed; INITTXT makes the one after read it again.
  Saved s = Run("remembered", nullptr,
                Settings("5", "10") + "DT\n0,0\n" + Line("a") + ">> key press enter\n>> esc\n" + Settings("7", "10") +
                    "DT\n0,50\n" + Line("b") + ">> key press enter\n>> esc\nINITTXT\nDT\n0,100\n" + Line("c") +
                    ">> key press enter\n>> esc\n");
  ASSERT_EQ(s.texts.size(), 3u) << run_.transcript;
  std::sort(s.texts.begin(), s.texts.end(), [](const SavedText& a, const SavedText& b) { return a.position.y < b.position.y; });
  EXPECT_NEAR(s.texts[0].height, 5, 1e-9);
  EXPECT_NEAR(s.texts[1].height, 5, 1e-9);
  EXPECT_NEAR(s.texts[2].height, 7, 1e-9);
}

TEST_F(DText, EscapeErasesOnlyTheBlockBeingTyped) {
  Saved s = Run("escape", nullptr,
                Settings("5", "10") + "DT\n0,0\n" + Line("a") + ">> key press enter\n50,50\n" + Line("zz") + ">> esc\n");
  ASSERT_EQ(s.texts.size(), 1u) << run_.transcript;
  EXPECT_EQ(s.texts[0].text, L"a");
}

TEST_F(DText, APickedTextIsContinuedBelowIt) {
  Saved s = Run(
      "pick",
      [](AcDbDatabase* db) { AddText(db, 100, 100, L"PICKED", 4); },
      Settings("5", "10") + "DT\n>> press 4020\n>> click left 300,300\n>> click left 101,101\n" + Line("next") +
          ">> key press enter\n>> esc\n");
  // A click on no text is refused and the pick goes on.
  EXPECT_TRUE(Said("[UI] status: 文字が指示されていません.")) << run_.transcript;
  ASSERT_EQ(s.texts.size(), 2u) << run_.transcript;
  const SavedText& next = s.texts[0].text == L"next" ? s.texts[0] : s.texts[1];
  EXPECT_EQ(next.text, L"next");
  EXPECT_NEAR(next.height, 4, 1e-9);
  EXPECT_NEAR(next.position.x, 100, 1e-9);
  EXPECT_NEAR(next.position.y, 90, 1e-9);
}

TEST_F(DText, AFinishedBlockIsDistributedWhenAsked) {
  Saved s = Run(
      "equal",
      [](AcDbDatabase* db) { AddOutline(db, {{0, -10}, {100, -10}, {100, 20}, {0, 20}}); },
      Settings("5", "10") + "DT\n>> press 4023\n10,0\n" + Line("AB") + ">> key press enter\n" +
          ">> target Tolvexｺﾏﾝﾄﾞ\n>> press 4001\n0,-10\n100,20\n>> esc\n");
  EXPECT_TRUE(Said("均等割付開始(1)")) << run_.transcript;
  EXPECT_TRUE(Said("均等割付終了(0)")) << run_.transcript;
  ASSERT_EQ(s.texts.size(), 1u);
  EXPECT_EQ(s.texts[0].text, L"ab");
  EXPECT_NEAR(s.texts[0].position.x, 47.5, 1e-9);
  EXPECT_NEAR(s.texts[0].position.y, 2.5, 1e-9);
}

}  // namespace
}  // namespace texttest
