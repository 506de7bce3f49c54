// The editors' lines: a dimension's text shown with its value and taken back without it, trailing
// white space, and the exchange file's lines as TXED reads them back.
#include <gtest/gtest.h>

#include "text_lines.h"
#include "txed_lines.h"

namespace {

// Checks the text conversions on either side of an editor: what a dimension line shows and what it
// is stored as, and how the bytes of an exchange file become lines.
TEST(TextLines, DimensionLinesShowAndDropTheValue) {
  const struct {
    std::wstring text, shown, edited, back;
  } cases[] = {
      {L"", L"<50.00>", L"<50.00>", L"<>"},
      {L"<>", L"<50.00>", L"R<12>mm", L"R<>mm"},
      {L"R<>", L"R<50.00>", L"R<50.00>", L"R<>"},
      {L"<x>", L"<x>", L"<x>", L"<>"},
      {L"plain", L"plain", L"no brackets", L"no brackets"},
      {L"a<>b<>", L"a<50.00>b<>", L"a<1>b<2>", L"a<>b<2>"},
      {L"<>", L"<50.00>", L"50.00>", L"50.00>"},
      {L"<>", L"<50.00>", L"<50.00", L"<50.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tvx_DimLineShown(c.text, L"50.00"), c.shown);
    // The first bracket pair is emptied whatever it holds, so the way back is no exact inverse:
    // <x> is shown untouched but returns as <>. A second pair, as in a<1>b<2>, is kept.
    EXPECT_EQ(Tvx_DimLineBack(c.edited), c.back);
  }
  EXPECT_EQ(Tvx_TrimRight(L" a b \t\r\n"), L" a b");
  EXPECT_EQ(Tvx_TrimRight(L"   "), L"");
}

TEST(TextLines, ExchangeFileLinesAreReadWhole) {
  using L = std::vector<std::string>;
  // The literal with Ctrl-Z is split after \x1a because the C behind it is a hex digit and would
  // join the escape. The B before the mark still counts as a line.
  const struct {
    const char* name;
    std::string bytes;
    L lines;
  } cases[] = {
      {"CR LF and LF", "A\r\nB\nC\r\n", {"A", "B", "C"}},
      {"a last line without its break", "A\r\nB", {"A", "B"}},
      {"empty lines count", "\r\n\r\nX\r\n", {"", "", "X"}},
      {"nothing", "", {}},
      {"Ctrl-Z ends the file", "A\r\nB\x1a" "C\r\n", {"A", "B"}},
      {"a lone CR stays", "A\rB\r\n", {"A\rB"}},
      {"a line far beyond 255 characters", std::string(1000, 'x') + "\r\nB\r\n", {std::string(1000, 'x'), "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Tvx_TextModeLines(c.bytes), c.lines);
  }
}

}  // namespace
