// The palette's point text: the three pieces, the switch bits and the text typed for the point.
#include <gtest/gtest.h>

#include "gsel_text.h"

namespace {

TEST(GSelPointText, ThreePiecesEachItsLeadingNumber) {
  struct Case {
    const wchar_t* text;
    double x, y, z;
  } cases[] = {
      {L"10,20", 10, 20, 0},
      {L"1,2,3,4", 1, 2, 3},
      {L"", 0, 0, 0},
      {L"5", 5, 0, 0},
      {L"1.5,-2.25,3e2", 1.5, -2.25, 300},
      {L"12ab,x,.5", 12, 0, 0.5},
      {L" 7 , 8 ,9", 7, 8, 9},
      {L",,", 0, 0, 0},
      {L"+4.,-.5,1e", 4, -0.5, 1},
      // Nothing that is not plain decimal counts: no point of infinities or hexadecimal.
      {L"inf,nan,0x10", 0, 0, 0},
      {L"1e999,-1e999,2", 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.text));
    double p[3] = {-1, -1, -1};
    GSel_ReadPoint(c.text, p);
    EXPECT_DOUBLE_EQ(p[0], c.x);
    EXPECT_DOUBLE_EQ(p[1], c.y);
    EXPECT_DOUBLE_EQ(p[2], c.z);
  }
}

TEST(GSelPointText, SwitchBits) {
  struct Case {
    bool objects, point;
    const wchar_t* text;
    short value;
  } cases[] = {
      {false, false, L"1,2", 0}, {true, false, L"1,2", 2}, {false, true, L"1,2", 1},
      {true, true, L"1,2", 3},   {true, true, L"", 2},     {false, true, L"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GSel_SwitchValue(c.objects, c.point, c.text), c.value) << c.objects << c.point;
}

TEST(GSelPointText, TypedTextWrapsTheSnapsAndRefusesWhatTheHostWouldCut) {
  CString out;
  ASSERT_TRUE(GSel_PointCommandText(L"10,20", 0, &out));
  EXPECT_STREQ(out, L"10,20\n");
  ASSERT_TRUE(GSel_PointCommandText(L"10,20", 35, &out));
  EXPECT_STREQ(out, L"'osmode\n0\n10,20\n'osmode\n35\n");
  // 255 characters pass whole; one more would be cut by the host, so nothing is typed.
  std::wstring fits(254, L'1');
  ASSERT_TRUE(GSel_PointCommandText(fits.c_str(), 0, &out));
  EXPECT_EQ(out.GetLength(), 255);
  out = L"kept";
  EXPECT_FALSE(GSel_PointCommandText(std::wstring(255, L'1').c_str(), 0, &out));
  EXPECT_FALSE(GSel_PointCommandText(std::wstring(240, L'1').c_str(), 35, &out));
  EXPECT_STREQ(out, L"kept");
}

TEST(GSelPointText, TrimTakesBlanksOffBothEnds) {
  EXPECT_STREQ(GSel_Trim(L" \t1,2 \r\n"), L"1,2");
  EXPECT_STREQ(GSel_Trim(L"   "), L"");
  EXPECT_STREQ(GSel_Trim(L"a b"), L"a b");
}

}  // namespace

#include "gsel_palette.h"

namespace {

TEST(GSelCommand, WithoutADrawingLoadedThereIsNoReactorToKeepAPalette) {
  ASSERT_EQ(g_pGSelReactor, nullptr);
  tvx_transcript_clear();
  GSel_CmdToggle();
  EXPECT_EQ(tvx_transcript(), L"\nTvxｴﾗｰ:ﾘｱｸﾀ が存在しません.");
}

}  // namespace
