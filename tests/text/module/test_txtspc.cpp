// TXTSPC in the console host: texts fitted into a rectangle of two corners or of an area, joined or
// split into characters spread across it, with its refusals and its one undo group.
#include <gtest/gtest.h>

#include "text_run.h"

namespace texttest {
namespace {

// Plays the command on a 100 x 40 rectangle or other small drawings and checks where the texts of
// the saved file end up. A script opens with the command, sets options in the panel by control
// number, then gives two corners or a point inside an area, and a blank line ends it. The expected
// positions follow from characters half as wide as they are high. Scripts built on kTwoPoints
// press 4001 to leave the area mode, while those starting with a plain TSP stay in the stored
// mode.
constexpr char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";
// The command in the two-corner mode (the area mode is stored first).
constexpr char kTwoPoints[] = "TSP\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4001\n";

// Item 8 becomes control 4108. The focus is moved to 4001 afterwards to leave the edit field,
// without pressing that button, so the mode does not change.
std::string Typed(int item, const std::string& text) {
  std::string id = std::to_string(4100 + item);
  return ">> focus " + id + "\n>> set " + id + " " + text + "\n>> focus 4001\n";
}

// Has the same corners as the points most scripts give, so the centre line lies at y 20.
void Rectangle(AcDbDatabase* db) {
  AddOutline(db, {{0, 0}, {100, 0}, {100, 40}, {0, 40}});
}

class TxtSpc : public TextCommandTest {};

TEST_F(TxtSpc, ExplodedCharactersSpreadByTheHorizontalMode) {
  // Three characters 10 wide take 30 of the 100, leaving 70. Centred, that makes four equal spaces
  // of 17.5. With margins of 5 and 5, 60 remains for two gaps of 30. With one-character margins of
  // 20, the text height, 30 remains for two gaps of 15.
  const struct {
    const char* name;
    std::string options;
    double first, gap;
  } cases[] = {
      {"centred", "", 17.5, 17.5},
      {"margins_5_5", ">> press 4009\n" + Typed(8, "5") + Typed(10, "5"), 5, 30},
      {"one_character_margin", ">> press 4010\n", 20, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Saved s = Run(std::string("explode_") + c.name,
                  [](AcDbDatabase* db) {
                    Rectangle(db);
                    AddText(db, 10, 10, L"ABC", 20);
                  },
                  std::string(kTwoPoints) + ">> press 4003\n" + c.options + "0,0\n100,40\n\n");
    // Has to stop the test on a wrong count, as the loop below indexes three texts.
    ASSERT_EQ(s.texts.size(), 3u) << run_.transcript;
    const wchar_t* chars[] = {L"A", L"B", L"C"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.texts[i].text, chars[i]);
      // Each step is one gap plus one character width: centred, the characters start at 17.5, 45
      // and 72.5.
      EXPECT_NEAR(s.texts[i].position.x, c.first + i * (c.gap + 10), 1e-6) << i;
      // The baseline: the centre line less half the height.
      EXPECT_NEAR(s.texts[i].position.y, 20 - 10, 1e-6) << i;
    }
  }
}

TEST_F(TxtSpc, WithoutExplodeTextsAreJoinedOrFittedBetweenTheSides) {
  Saved joined = Run(
      "join",
      [](AcDbDatabase* db) {
        Rectangle(db);
        AddText(db, 10, 10, L"12", 5);
        AddText(db, 50, 10, L"34", 5);
      },
      std::string(kTwoPoints) + "0,0\n100,40\n\n");
  // The two entities become one, joined from left to right. Four characters of 2.5 give the width
  // of 10, so the text starts at 50 - 5 and its baseline lies at 20 - 2.5.
  ASSERT_EQ(joined.texts.size(), 1u) << run_.transcript;
  EXPECT_EQ(joined.texts[0].text, L"1234");
  // A 10 x 5 box centred on (50, 20).
  EXPECT_NEAR(joined.texts[0].position.x, 45, 1e-6);
  EXPECT_NEAR(joined.texts[0].position.y, 17.5, 1e-6);

  // A fitted text is stretched instead of centred: its two points go to the lower corners, (0,0)
  // and (100,0), so the baseline lies on the bottom side.
  Saved fit = Run(
      "fit",
      [](AcDbDatabase* db) {
        Rectangle(db);
        AddText(db, 10, 10, L"AB", 5, AcDb::kTextFit, 30);
      },
      std::string(kTwoPoints) + "0,0\n100,40\n\n");
  ASSERT_EQ(fit.texts.size(), 1u) << run_.transcript;
  EXPECT_NEAR(fit.texts[0].position.x, 0, 1e-6);
  EXPECT_NEAR(fit.texts[0].position.y, 0, 1e-6);
  EXPECT_NEAR(fit.texts[0].alignment.x, 100, 1e-6);
  EXPECT_NEAR(fit.texts[0].alignment.y, 0, 1e-6);
}

TEST_F(TxtSpc, AnExplodedMTextBecomesOneTextPerCharacter) {
  Saved s = Run(
      "mtext",
      [](AcDbDatabase* db) {
        Rectangle(db);
        // The height code, the braces and the paragraph break are formatting; only A, B and C
        // become texts.
        AddMText(db, 10, 10, L"{\\H1x;AB}\\PC", 5);
        AddText(db, 5, 30, L"", 5);
      },
      std::string(kTwoPoints) + ">> press 4003\n0,0\n100,40\n\n");
  EXPECT_EQ(s.mtexts, 0);
  // Three characters and the empty text.
  ASSERT_EQ(s.texts.size(), 4u) << run_.transcript;
  // The empty text has nothing to spread and stays where it was.
  EXPECT_EQ(s.texts[0].text, L"");
  EXPECT_NEAR(s.texts[0].position.y, 30, 1e-9);
  EXPECT_EQ(s.texts[1].text + s.texts[2].text + s.texts[3].text, L"ABC");
}

TEST_F(TxtSpc, AreaModeTakesTheRectangleOrFallsBackToTwoPoints) {
  // Inside a closed rectangle: its boundary gives the rectangle and is erased again ("12" is 5 x 5).
  Saved inside = Run(
      "area_rectangle",
      [](AcDbDatabase* db) {
        Rectangle(db);
        AddText(db, 10, 10, L"12", 5);
      },
      "TSP\n50,30\n\n");
  EXPECT_TRUE(Said("均等割付を行う四角形の内側を指示 :")) << run_.transcript;
  // The outline drawn by the test is the one polyline expected; a boundary left behind would make
  // it two.
  EXPECT_EQ(inside.polylines, 1) << run_.transcript;
  ASSERT_EQ(inside.texts.size(), 1u);
  // The text is 5 wide and centred on x 50, hence 47.5.
  EXPECT_NEAR(inside.texts[0].position.x, 47.5, 1e-6) << run_.transcript;

  // Inside a triangle: the picked point becomes the first corner.
  Saved triangle = Run(
      "area_triangle",
      [](AcDbDatabase* db) {
        AddOutline(db, {{0, 0}, {200, 0}, {0, 200}});
        AddText(db, 30, 30, L"12", 5);
      },
      "TSP\n20,20\n60,60\n\n");
  EXPECT_EQ(triangle.polylines, 1);
  ASSERT_EQ(triangle.texts.size(), 1u);
  // The corners (20,20) and (60,60) put the centre at (40,40); half of the 5 x 5 text off each
  // coordinate gives 37.5.
  EXPECT_NEAR(triangle.texts[0].position.x, 37.5, 1e-6) << run_.transcript;
  EXPECT_NEAR(triangle.texts[0].position.y, 37.5, 1e-6);

  // An empty drawing: no boundary, the two-point mode from the pick, and that mode is kept.
  Run("area_empty", nullptr,
      "TSP\n0,0\n100,40\n\nTSP\n\n(list \"mode\" (TVX_GETCFGCMN \"TvxTxtSpc/SelMode\"))\n");
  EXPECT_TRUE(Said("[UI] status: 境界がありません.")) << run_.transcript;
  EXPECT_TRUE(Said("(\"mode\" \"0\")")) << run_.transcript;
  // The search starts at the last TSP in the transcript, so a prompt printed by the first run
  // cannot satisfy the check.
  std::size_t second = run_.transcript.rfind("TSP");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(run_.transcript.find("対角の1点目を指示", second), std::string::npos) << run_.transcript;
}

TEST_F(TxtSpc, OffsetsThatGiveNoValueAreUnsetAndStoredAsZero) {
  // Esc ends the command before any point is given, yet the offsets are written back: "*" and
  // "abc" as 0, while 2.5 keeps its value. The mode reads 1, the area mode, as 4001 is not
  // pressed.
  Run("offsets", nullptr,
      "(TVX_SETCFGCMN \"TvxTxtSpc/SetYofs\" \"*\")\n(TVX_SETCFGCMN \"TvxTxtSpc/SetXofs1\" \"abc\")\n"
      "(TVX_SETCFGCMN \"TvxTxtSpc/SetXofs2\" \"2.5\")\nTSP\n>> esc\n"
      "(list (TVX_GETCFGCMN \"TvxTxtSpc/SetYofs\") (TVX_GETCFGCMN \"TvxTxtSpc/SetXofs1\") (TVX_GETCFGCMN "
      "\"TvxTxtSpc/SetXofs2\") (TVX_GETCFGCMN \"TvxTxtSpc/SelMode\"))\n");
  EXPECT_TRUE(Said("(\"0\" \"0\" \"2.5\" \"1\")")) << run_.transcript;
}

TEST_F(TxtSpc, ALongJoinIsRefusedAndChangesNothing) {
  // Each half is within the limit by itself, but the join would have 300 characters. At height 0.1
  // a half is about 7.5 wide, so the two texts do not overlap.
  const std::wstring half(150, L'x');
  Saved s = Run(
      "long",
      [&](AcDbDatabase* db) {
        Rectangle(db);
        AddText(db, 1, 10, half.c_str(), 0.1);
        AddText(db, 50, 10, half.c_str(), 0.1);
      },
      std::string(kTwoPoints) + "0,0\n100,40\n>> msgbox ok\n\n");
  EXPECT_TRUE(Said("256 文字を超える文字列は処理できません.")) << run_.transcript;
  ASSERT_EQ(s.texts.size(), 2u);
  // The old x values show that the refusal came before either text was moved.
  EXPECT_NEAR(s.texts[0].position.x, 1, 1e-9);
  EXPECT_NEAR(s.texts[1].position.x, 50, 1e-9);
}

TEST_F(TxtSpc, SelectionsThatCannotBeTreatedChangeNothing) {
  // The answer field holds what the script must supply after the refusal: the first case puts up a
  // message box that needs its OK, the second only writes a status line. The counts are those of
  // the drawing as built.
  const struct {
    const char* name;
    std::function<void(AcDbDatabase*)> build;
    std::string answer;
    const char* said;
    int texts, mtexts;
  } cases[] = {
      // Joining starts at the leftmost entity, which an MTEXT cannot be.
      {"mtext_first",
       [](AcDbDatabase* db) {
         Rectangle(db);
         AddMText(db, 5, 10, L"AB", 5);
         AddText(db, 50, 10, L"CD", 5);
       },
       ">> msgbox ok\n", "ﾏﾙﾁﾃｷｽﾄ を含む場合、複数の文字列は処理できません. -> ", 1, 1},
      // A dimension passes the filter but has no string box.
      {"dimension_only",
       [](AcDbDatabase* db) {
         Rectangle(db);
         Append(db, new AcDbAlignedDimension(AcGePoint3d(10, 10, 0), AcGePoint3d(50, 10, 0), AcGePoint3d(30, 20, 0),
                                             L"", AcDbObjectId::kNull));
       },
       "", "[UI] status: 有効な文字列を指定してください.", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Saved s = Run(std::string("refused_") + c.name, c.build, std::string(kTwoPoints) + "0,0\n100,40\n" + c.answer + "\n");
    EXPECT_TRUE(Said(c.said)) << run_.transcript;
    ASSERT_EQ(s.texts.size(), static_cast<std::size_t>(c.texts));
    EXPECT_EQ(s.mtexts, c.mtexts);
    // The TEXT at x 50 must not have moved. The dimension case has no texts, so there is nothing
    // to index.
    if (c.texts) EXPECT_NEAR(s.texts[0].position.x, 50, 1e-9);
  }
}

TEST_F(TxtSpc, OneRunIsOneUndoStep) {
  Saved s = Run(
      "undo",
      [](AcDbDatabase* db) {
        Rectangle(db);
        AddText(db, 10, 10, L"ABC", 20);
      },
      std::string(kTwoPoints) + ">> press 4003\n0,0\n100,40\n0,0\n100,40\n\nU\n");
  ASSERT_EQ(s.texts.size(), 1u) << run_.transcript;
  EXPECT_EQ(s.texts[0].text, L"ABC");
  EXPECT_NEAR(s.texts[0].position.x, 10, 1e-9);
}

}  // namespace
}  // namespace texttest
