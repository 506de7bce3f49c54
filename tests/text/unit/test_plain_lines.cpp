// Plain lines of MTEXT contents: which codes go, which stay, and where the lines break.
#include <gtest/gtest.h>

#include "text_plain.h"

namespace {

using Lines = std::vector<std::wstring>;

// Feeds MTEXT contents to Tvx_MTextPlainLines and compares the complete list of lines, so a lost
// or extra empty line fails too. The table moves from plain text over groups, escapes and codes to
// malformed input, where an unfinished code or brace stays in the text.
TEST(PlainLines, TakeOutTheFormattingAndSplitAtParagraphs) {
  // In the outer brace case the first opener takes the last closing brace; the inner opener then
  // has no partner and stays, which gives B{C as the second line.
  const struct {
    const wchar_t* name;
    std::wstring contents;
    Lines lines;
  } cases[] = {
      {L"plain", L"ABC", {L"ABC"}},
      {L"empty", L"", {L""}},
      {L"paragraphs", L"AB\\PCD", {L"AB", L"CD"}},
      {L"trailing break gives an empty last line", L"AB\\P", {L"AB", L""}},
      {L"group", L"{\\H2x;AB}C", {L"ABC"}},
      {L"nested groups", L"{\\C1;A{\\H2x;B}}C", {L"ABC"}},
      {L"escaped opening brace is no group", L"\\{\\H2x;A}", {L"{A}"}},
      {L"the outer brace pairs with the last closing one", L"{\\H2x;A\\PB{\\C1;C}", {L"A", L"B{C"}},
      {L"an opener without a closing brace stays and the rest is scanned", L"{\\H2x;A{\\C1;B", {L"{A{B"}},
      {L"toggles", L"\\LA\\l\\OB\\o\\~C", {L"ABC"}},
      {L"escapes", L"\\{a\\}b\\\\c", {L"{a}b\\c"}},
      {L"codes with arguments", L"\\fArial|b0;\\W0.8;\\T1.1;\\Q15;\\A1;X\\c3;Y", {L"XY"}},
      {L"a code without its semicolon stays", L"\\H2x A\\H3x", {L"\\H2x A\\H3x"}},
      {L"stacking gives its parts before each caret first", L"1\\S3^4;2", {L"3", L"", L"1\\S3^4;2"}},
      {L"stacking with a slash", L"\\S1/2;", {L"1/", L"\\S1/2;"}},
      {L"stacking without a semicolon", L"\\S1^2", {L"\\S1^2"}},
      {L"a lone backslash at the end joins the added break", L"A\\", {L"A"}},
      {L"a group opener at the very end", L"A{\\", {L"A{"}},
  };
  for (const auto& c : cases) {
    // Narrows the name character by character, which is right only for ASCII names.
    SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
    EXPECT_EQ(Tvx_MTextPlainLines(c.contents), c.lines);
  }
}

}  // namespace
