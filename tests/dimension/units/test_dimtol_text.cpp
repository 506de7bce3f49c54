// The tolerance command's text work: the cut of a value text into its nine parts, and the tolerance
// stack that replaces an old one.
#include <gtest/gtest.h>

#include <string>

#include "dimtol_text.h"

namespace {

// Runs tables of literal texts through the cutting, splitting and stacking functions; no drawing
// is involved. List builds the fit symbol lists that the cut searches, and S turns results into
// comparable strings. A cut row states all nine parts, so a character that slips from one part
// into its neighbour fails in both. Under the rules other than 2, the parts joined in order give
// the input back, except that an empty text becomes "<>".
CStringArray List(std::initializer_list<const wchar_t*> entries) {
  CStringArray out;
  for (const wchar_t* e : entries) out.Add(e);
  return out;
}

// Copies the characters into a std::wstring, because EXPECT_EQ on two raw wide pointers would
// compare addresses, not text.
std::wstring S(const CString& s) {
  return static_cast<const wchar_t*>(s);
}

// In the rows, rule 0 goes with "<>" or an empty text. Rule 1 takes the first number ("2-M6" gives
// 2), and without one the whole text lands in prefixTail. Rule 2 drops the "\A1;" and "\H0.7x;"
// codes, so they appear in no part. Rule 3 takes the number behind "C" ("2-C0.5 TYP" gives 0.5),
// and rule 4 keeps the whole text as the value.
TEST(DimTolText, CutIntoParts) {
  const CStringArray shaft = List({L"なし", L"h7", L"g6"});
  const CStringArray hole = List({L"なし", L"H7", L"JS7"});
  struct Case {
    const wchar_t* text;
    int rule;
    bool earlier;
    const wchar_t *head, *align, *tail, *value, *valueTail, *fit, *before, *old, *after;
  } cases[] = {
      {L"<>", 0, false, L"", L"", L"", L"<>", L"", L"", L"", L"", L""},
      {L"", 0, false, L"", L"", L"", L"<>", L"", L"", L"", L"", L""},
      {L"\\A1;<>H7{\\H0.7x;\\S+0.025^ 0;}", 0, false, L"", L"\\A1;", L"", L"<>", L"", L"H7", L"",
       L"{\\H0.7x;\\S+0.025^ 0;}", L""},
      {L"<>{\\H0.7x;±0.02}", 0, false, L"", L"", L"", L"<>", L"", L"", L"", L"{\\H0.7x;±0.02}", L""},
      {L"<>\\H2.5;%%p0.1 TYP", 0, false, L"", L"", L"", L"<>", L"", L"", L"", L"\\H2.5;%%p0.1", L" TYP"},
      {L"\\A1;50{\\H0.7x;\\S+0.1^-0.2;}", 2, false, L"", L"", L"", L"50", L"", L"", L"", L"{\\S+0.1^-0.2;}", L""},
      {L"30°", 2, false, L"", L"", L"", L"30", L"°", L"", L"", L"", L""},
      {L"2-M6", 1, false, L"", L"", L"", L"2", L"", L"", L"", L"", L"-M6"},
      {L"C5", 3, false, L"", L"", L"C", L"5", L"", L"", L"", L"", L""},
      {L"2-C0.5 TYP", 3, false, L"", L"", L"2-C", L"0.5", L"", L"", L"", L"", L" TYP"},
      // "\S" without "^" is no stack.
      {L"<>\\S+0.1;", 0, false, L"", L"", L"", L"<>", L"", L"", L"", L"", L"\\S+0.1;"},
      {L"<>\\S+0.1; %%p0.2", 0, false, L"", L"", L"", L"<>", L"", L"", L"\\S+0.1; ", L"%%p0.2", L""},
      // An "\A" that starts no alignment code is passed over.
      {L"\\\\Abc\\A2;<>", 0, false, L"\\\\Abc", L"\\A2;", L"", L"<>", L"", L"", L"", L"", L""},
      {L"\\A0;x\\A1;<>", 0, true, L"\\A0;x", L"\\A1;", L"", L"<>", L"", L"", L"", L"", L""},
      // Only a capital "\A" starts one.
      {L"\\a1;R<>g6 (ref)", 0, false, L"", L"", L"\\a1;R", L"<>", L"", L"g6", L"", L"", L" (ref)"},
      // A fit symbol stands behind the value: the earliest in the text wins.
      {L"<>JS7h7", 0, false, L"", L"", L"", L"<>", L"", L"JS7", L"", L"", L"h7"},
      {L"φ50 h7", 1, false, L"", L"", L"φ", L"50", L" ", L"h7", L"", L"", L""},
      {L"ABC", 1, false, L"", L"", L"ABC", L"", L"", L"", L"", L"", L""},
      {L"ABC 1.2.3", 4, false, L"", L"", L"", L"ABC 1.2.3", L"", L"", L"", L"", L""},
      {L"1.2.3", 1, false, L"", L"", L"", L"1.2", L"", L"", L"", L"", L".3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rule " << c.rule);
    DimTolTextParts p;
    CutDimTolText(c.text, c.rule, shaft, hole, p);
    // True only when a second real alignment code precedes the value: in "\A0;x\A1;<>" the last
    // code becomes alignCode and "\A0;x" stays in prefixHead.
    EXPECT_EQ(p.hasEarlierAlign, c.earlier);
    EXPECT_EQ(S(p.prefixHead), c.head);
    EXPECT_EQ(S(p.alignCode), c.align);
    EXPECT_EQ(S(p.prefixTail), c.tail);
    EXPECT_EQ(S(p.value), c.value);
    EXPECT_EQ(S(p.valueTail), c.valueTail);
    EXPECT_EQ(S(p.oldFit), c.fit);
    EXPECT_EQ(S(p.beforeTolerance), c.before);
    EXPECT_EQ(S(p.oldTolerance), c.old);
    EXPECT_EQ(S(p.afterTolerance), c.after);
  }
}

TEST(DimTolText, MTextCodesAndPlainNumbers) {
  std::vector<MTextSegment> segments = SplitMTextCodes(L"a\\h2.5;b\\Fx;\\S1^2;");
  // Fatal on purpose: the checks below index up to segments[4] and would read past the end of a
  // shorter vector.
  ASSERT_EQ(segments.size(), 5u);
  EXPECT_EQ(S(segments[1].text), L"\\h2.5;");
  EXPECT_TRUE(segments[1].isCode);
  EXPECT_TRUE(segments[3].isCode);
  EXPECT_EQ(S(segments[4].text), L"\\S1^2;");  // "\S" is not one of the codes
  EXPECT_FALSE(segments[4].isCode);
  EXPECT_EQ(SplitMTextCodes(L"\\H2.5").size(), 1u);  // no ";" after it: plain text
  struct Case {
    const wchar_t* text;
    bool real;
  } numbers[] = {{L"50", true}, {L"0.025", true}, {L".5", true}, {L".", true}, {L"", false},
                 {L"-1", false}, {L"1.2.3", false}, {L"５", false}, {L"1 ", false}};
  // The test is on characters: digits and at most one point, with no sign, blank or full-width
  // digit. A lone "." passes, so true does not promise a digit.
  for (const Case& n : numbers) EXPECT_EQ(Dim_IsPlainNumber(n.text), n.real) << S(n.text);
}

// The lower text carries the opposite sign: "0.01" is written as -0.01 and "-0.01" as +0.01. An
// unsigned upper gets "+", and zero gets a blank in place of a sign. Mode 2 keeps the digits as
// given, and mode 1 cuts trailing zeros. Mode 0 pads both to the longer of the two or to the
// minimum, if that is larger: 0.02 and 0.013 with minimum 2 give 0.020 and 0.013, with minimum 4
// four decimals each.
TEST(DimTolText, ToleranceStack) {
  struct Case {
    const wchar_t *upper, *lower;
    int mode, minimum;
    const wchar_t* expected;
  } cases[] = {
      {L"+0.025", L"0", 2, -1, L"{\\H1x;\\S+0.025^ 0;}"},
      {L"0.02", L"-0.01", 2, -1, L"{\\H1x;\\S+0.02^+0.01;}"},
      {L"0.02", L"0.01", 2, -1, L"{\\H1x;\\S+0.02^-0.01;}"},
      {L"0", L"0.01", 2, -1, L"{\\H1x;\\S 0^-0.01;}"},
      {L"-0.010", L"+0.030", 2, -1, L"{\\H1x;\\S-0.010^-0.030;}"},
      {L"0.02", L"0.013", 0, 2, L"{\\H1x;\\S+0.020^-0.013;}"},
      {L"0.02", L"0.013", 0, 4, L"{\\H1x;\\S+0.0200^-0.0130;}"},
      {L"1", L"0.5", 0, -1, L"{\\H1x;\\S+1.0^-0.5;}"},
      {L"0.0250", L"0.0100", 1, -1, L"{\\H1x;\\S+0.025^-0.01;}"},
      {L"0.000", L"0.0100", 1, -1, L"{\\H1x;\\S 0^-0.01;}"},
      // Equal texts: the plus-minus form whatever the mode.
      {L"0.1", L"0.1", 0, 4, L"{\\H0.7x;±0.1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << S(c.upper) << " " << S(c.lower) << " mode " << c.mode);
    // The two heights go to different forms: "0.7" to the plus-minus text, "1" to the stack.
    EXPECT_EQ(S(Dim_ToleranceStack(c.upper, c.lower, c.mode, c.minimum, L"0.7", L"1")), c.expected);
  }
}

}  // namespace
