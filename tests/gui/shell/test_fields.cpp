// Fields of button definitions and comma-separated lines, bitmap colour tables, theme colour.
#include "cmddlg.h"
#include "gui_resources.h"
#include "shell_fixture.h"

namespace {

// Runs the field, bitmap and colour helpers over tables of inputs and expected results. Each table
// loop labels its cases, by trace or failure message, so a failure names the input that caused it.
// The text and bitmap tests call plain functions on local data, while the colour test needs the
// drawing of ShellFixture because it sets a system variable and asks the host for a colour.
struct NthLineCase {
  const wchar_t* text;
  int index;
  int length;
  const wchar_t* field;
};

TEST(GuiFields, CopyNthLine) {
  const NthLineCase cases[] = {
      {L"a\nb\nc", 1, 1, L"b"},
      {L"a\nb\nc", 0, 1, L"a"},
      {L"a\nb\nc", 2, 1, L"c"},
      {L"a\nb\nc", 3, 0, L"-"},
      {L"a\n\nc", 1, 0, L"-"},
      {L"", 0, 0, L"-"},
      {L"a\nb", -1, 0, L"-"},
      {L"3\n_SEP_\nname", 2, 4, L"name"},
  };
  for (const NthLineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index);
    // The preset "-" shows whether the buffer was written. The empty line at index 1 of "a\n\nc"
    // gives 0 and leaves "-", just like an index past the end or below zero.
    wchar_t out[256] = L"-";
    EXPECT_EQ(Tvx_CopyNthLine(c.text, c.index, out), c.length);
    EXPECT_STREQ(out, c.field);
  }
  // Four characters hold three and the terminator, so "abcdef" comes back as "abc" and the result
  // is the copied length 3, not 6.
  wchar_t out[4] = L"";
  EXPECT_EQ(Tvx_CopyNthLine(L"x\nabcdef", 1, out, 4), 3);  // cut to the buffer
  EXPECT_STREQ(out, L"abc");
  EXPECT_EQ(Tvx_CopyNthLine(nullptr, 0, out), 0);
  EXPECT_EQ(Tvx_CopyNthLine(L"a", 0, nullptr), 0);
}

struct SplitCase {
  const wchar_t* line;
  const wchar_t* first;
  const wchar_t* rest;
  bool more;
};

TEST(GuiFields, SplitFirstField) {
  // Quotes are stripped only when they are closed: "\"open" keeps its quote. In the row with the
  // doubled quote, the comma after it still counts as quoted, so the split falls at the later
  // comma before c.
  const SplitCase cases[] = {
      {L"a,b", L"a", L"b", true},
      {L"\"a,b\",c", L"a,b", L"c", true},
      {L"\"a\"", L"a", L"", false},
      {L"  a  ", L"a", L"", false},
      {L"\"\",x", L"", L"x", true},
      {L"\"a\"\",b\",c", L"a\"\",b", L"c", true},  // a doubled quote stays in the field
      {L"\"open", L"\"open", L"", false},
      {L"\"", L"\"", L"", false},
      {L"a,b,c", L"a", L"b,c", true},
      {L"", L"", L"", false},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << tvx_to_utf8(c.line));
    // Both outputs start as "old", so a call that forgets to empty one of them fails the rows that
    // expect L"".
    CString first = L"old", rest = L"old";
    EXPECT_EQ(Tvx_SplitFirstField(c.line, first, rest), c.more);
    EXPECT_EQ(std::wstring(first.GetString()), c.first);
    EXPECT_EQ(std::wstring(rest.GetString()), c.rest);
  }
}

TEST(GuiBitmaps, ColourCountAndGreyEntry) {
  BITMAPINFOHEADER h{};
  // With biClrUsed at zero the count follows from the bit depth, 4 bits giving 2^4 = 16, and
  // depths of 24 and 32 have no table.
  const std::pair<int, int> bits[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}, {32, 0}};
  for (auto [bitCount, colours] : bits) {
    h.biBitCount = static_cast<WORD>(bitCount);
    EXPECT_EQ(Tvx_DibColorCount(&h), colours) << bitCount;
  }
  h.biBitCount = 8;
  // A nonzero biClrUsed wins over the 256 that 8 bits would give.
  h.biClrUsed = 12;
  EXPECT_EQ(Tvx_DibColorCount(&h), 12);

  RGBQUAD table[3] = {{0, 0, 0, 0}, {192, 192, 192, 0}, {192, 192, 192, 0}};
  // The result is the index of the replaced entry. The search stops at the first grey, so entry 2
  // keeps its 192.
  EXPECT_EQ(Tvx_ReplaceGreyEntry(table, 10, 20, 30, 3), 1);
  EXPECT_EQ(table[1].rgbRed, 10);
  EXPECT_EQ(table[1].rgbGreen, 20);
  EXPECT_EQ(table[1].rgbBlue, 30);
  EXPECT_EQ(table[2].rgbRed, 192);
  EXPECT_EQ(Tvx_ReplaceGreyEntry(table, 1, 2, 3, 2), -1);  // the second grey lies past the count
}

class GuiColours : public ShellFixture {};

TEST_F(GuiColours, ThemeBackgroundAndColourTable) {
  const std::pair<int, COLORREF> themes[] = {{1, RGB(235, 235, 235)}, {0, RGB(95, 95, 95)}};
  for (auto [theme, colour] : themes) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(theme);
    ASSERT_EQ(acedSetVar(L"COLORTHEME", &rb), RTNORM);
    EXPECT_EQ(Tvx_GetThemeBackColor(), colour) << theme;
  }
  // The table is filled before it is read. Indexes outside 0 to 255 give 0 instead of reading
  // beyond it.
  Tvx_FillGuiColorTable();
  EXPECT_EQ(Tvx_GuiColor(1), RGB(255, 0, 0));
  EXPECT_EQ(Tvx_GuiColor(5), RGB(0, 0, 255));
  EXPECT_EQ(Tvx_GuiColor(255), static_cast<COLORREF>(acedGetRGB(255)));
  EXPECT_EQ(Tvx_GuiColor(256), 0u);
  EXPECT_EQ(Tvx_GuiColor(-1), 0u);
}

}  // namespace
