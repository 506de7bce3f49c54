// The helpers the dimension commands share: text split, zero rules, tolerance texts and the named
// coordinate systems typed through the host's UCS command.
#include <gtest/gtest.h>

#include "dim_helpers.h"
#include "host.h"
#include "test_support.h"

namespace {

// Reads an integer system variable whichever width the host reports: RTSHORT comes from rint, and
// any other type is taken as a long. It therefore suits integer variables only, not reals, points
// or strings.
int ShortVar(const wchar_t* name) {
  resbuf rb{};
  acedGetVar(name, &rb);
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

// A failed ASSERT here leaves only this helper. The calling test is marked failed but carries on
// with the old value, unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
void SetShortVar(const wchar_t* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
}

// Gives each test its own document, because system variables and typed commands need one. The
// plain DimText tests work on strings alone and do without it.
class DimHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

TEST(DimText, SplitsAtTheMeasuredValue) {
  struct Case {
    const wchar_t* text;
    const wchar_t* prefix;
    const wchar_t* value;
    const wchar_t* suffix;
  } cases[] = {
      {L"R<>H", L"R", L"<>", L"H"},
      {L"<>mm", L"", L"<>", L"mm"},
      {L"12.5", L"", L"12.5", L""},
      {L"%%c<>", L"%%c", L"<>", L""},
      {L"a<>b<>c", L"a", L"<>", L"b<>c"},
  };
  // The split is at the first "<>", so "a<>b<>c" leaves "b<>c" as suffix. A text without "<>",
  // such as "12.5", is all value, with empty prefix and suffix.
  for (const Case& c : cases) {
    CString prefix, value, suffix;
    Dim_GetTextPrefix(c.text, prefix);
    Dim_GetTextValuePart(c.text, value);
    Dim_GetTextSuffix(c.text, suffix);
    EXPECT_STREQ(prefix, c.prefix) << c.text;
    EXPECT_STREQ(value, c.value) << c.text;
    EXPECT_STREQ(suffix, c.suffix) << c.text;
  }
  EXPECT_STREQ(Tvx_SkipAsterisk(L"*%%c<>"), L"%%c<>");
  EXPECT_STREQ(Tvx_SkipAsterisk(L"<>"), L"<>");
}

TEST(DimText, TrimZeros) {
  // Zeros go only after a decimal point, so "100" stays while "2.000" loses its point as well.
  struct Case {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {{L"1.500", L"1.5"}, {L"2.000", L"2"}, {L"2.", L"2"}, {L"15", L"15"}, {L"100", L"100"},
               {L"0.0250", L"0.025"}, {L"", L""}};
  for (const Case& c : cases) {
    // The wide-character overload trims in place and needs a writable copy of the literal; the
    // CString overload must give the same result.
    wchar_t buffer[32];
    wcscpy(buffer, c.text);
    Tvx_TrimZeros(buffer);
    EXPECT_STREQ(buffer, c.expected) << c.text;
    CString text(c.text);
    Tvx_TrimZeros(text);
    EXPECT_STREQ(text, c.expected) << c.text;
  }
}

TEST_F(DimHelpers, RToSFormatsWithTheWantedZeroRuleAndRestoresDimzin) {
  // The suppress argument decides, not the current DIMZIN: 8 alone would drop trailing zeros, yet
  // suppress 0 still gives "2.5000". Each row also expects its own DIMZIN back afterwards.
  struct Case {
    int dimzin;
    int suppress;
    const wchar_t* expected;
  } cases[] = {{3, 1, L"2.5"}, {8, 0, L"2.5000"}, {0, 0, L"2.5000"}, {11, 1, L"2.5"}};
  for (const Case& c : cases) {
    SetShortVar(L"DIMZIN", c.dimzin);
    wchar_t buffer[80];
    ASSERT_EQ(Dim_RToS(c.suppress, 2.5, 2, 4, buffer, 80), RTNORM);
    EXPECT_STREQ(buffer, c.expected) << c.dimzin;
    EXPECT_EQ(ShortVar(L"DIMZIN"), c.dimzin);
  }
}

TEST_F(DimHelpers, ToleranceTexts) {
  // Must come before the acdbRToS calls below, since DIMZIN governs how the expected height
  // factors are written.
  SetShortVar(L"DIMZIN", 8);
  resbuf tfac{};
  tfac.restype = RTREAL;
  tfac.resval.rreal = 0.5;
  ASSERT_EQ(acedSetVar(L"DIMTFAC", &tfac), RTNORM);
  wchar_t half[64], plusMinus[64];
  // The factors are formatted by the host, so the expected texts follow its number format instead
  // of a fixed literal.
  acdbRToS(0.5, -1, 10, half);
  acdbRToS(0.7, -1, 10, plusMinus);
  CString h = CString(L"{\\H") + half + L"x;\\S";
  CString pm = CString(L"{\\H") + plusMinus + L"x;±";
  // The lower text counts downwards: "0.01" is shown as -0.01 and "-0.01" as +0.01. A zero gets a
  // blank in place of a sign, and two equal texts collapse into one ± value.
  struct Case {
    const wchar_t* text;
    const wchar_t* fit;
    const wchar_t* upper;
    const wchar_t* lower;
    int mode;
    int zin;
    CString expected;
  } cases[] = {
      {L"%%c<>", L"なし", L"0.025", L"0", 1, 0, L"%%c<>" + h + L"+0.025^ 0;}"},
      {L"<>", L"なし", L"+0.02", L"0.01", 1, 0, L"<>" + h + L"+0.02^-0.01;}"},
      {L"<>", L"なし", L"+0.02", L"-0.01", 1, 0, L"<>" + h + L"+0.02^+0.01;}"},
      {L"<>", L"なし", L"0.05", L"0.05", 1, 0, L"<>" + pm + L"0.05}"},
      {L"<>", L"なし", L"0", L"-0.010", 1, 1, L"<>" + h + L" 0^+0.010;}"},  // no fit: texts as typed
      {L"<>", L"H7", L"0.021", L"0", 1, 0, L"<>H7" + h + L"+0.021^ 0.000;}"},  // padded to three digits
      {L"<>", L"h7", L"0", L"0.0210", 1, 1, L"<>h7" + h + L" 0^-0.021;}"},
      {L"<>", L"js7", L"0.0100", L"0.0100", 1, 1, L"<>js7" + pm + L"0.01}"},
      {L"R<>mm", L"g6", L"-0.007", L"0.020", 0, 0, L"R<>g6mm"},  // tolerance off: only the fit
      {L"12.5", L"なし", L"0", L"0", 0, 0, L"12.5"},
  };
  for (const Case& c : cases) {
    // Fresh fields for each row, so a savedTfac from an earlier row cannot satisfy the check
    // below.
    CDimTolFields fields;
    fields.plusMinusFactor = 0.7;
    CString text = c.text;
    // Set again for each row, because a call with the tolerance on leaves DIMTOL at 0.
    SetShortVar(L"DIMTOL", 1);
    Dim_AddToleranceText(fields, text, c.fit, c.upper, c.lower, c.mode, c.zin);
    EXPECT_STREQ(text, c.expected) << c.text << " " << c.fit << " " << c.upper << " " << c.lower;
    EXPECT_EQ(ShortVar(L"DIMTOL"), c.mode ? 0 : 1);
    // Only the stacked form is checked for the saved DIMTFAC; rows with equal texts take the ±
    // form, sized by plusMinusFactor.
    if (c.mode && CString(c.upper) != c.lower) EXPECT_DOUBLE_EQ(fields.savedTfac, 0.5);
  }
}

TEST_F(DimHelpers, NamedUcsTypedThroughTheHost) {
  EXPECT_FALSE(Tvx_UcsExists(L"DIM_DIARAD"));
  tvx_command_log_clear();
  Tvx_UcsSave(L"DIM_DIARAD");
  EXPECT_TRUE(Tvx_UcsExists(L"DIM_DIARAD"));
  Tvx_UcsSave(L"DIM_DIARAD");  // a second save overwrites
  EXPECT_EQ(Tvx_UcsRotateZ(L"DIM_DIARAD", 90.0), RTNORM);
  Tvx_UcsRestore(L"DIM_DIARAD");
  Tvx_UcsRestore(L"MISSING");
  std::vector<std::wstring> ucs;
  for (const std::wstring& line : tvx_command_log())
    if (line.find(L"._UCS") == 0) ucs.push_back(line);
  // Two saves, a restore plus a turn from the rotation, and the last restore make five; the
  // missing name types nothing. ASSERT guards the indexing that follows.
  ASSERT_EQ(ucs.size(), 5u);
  EXPECT_EQ(ucs[0], L"._UCS S DIM_DIARAD");
  EXPECT_EQ(ucs[1], L"._UCS S DIM_DIARAD Y");
  EXPECT_EQ(ucs[2], L"._UCS R DIM_DIARAD");
  EXPECT_EQ(ucs[3].find(L"._UCS N Z 90"), 0u) << ucs[3];
  EXPECT_EQ(ucs[4], L"._UCS R DIM_DIARAD");
  // The last restore took back the turn: the UCS x axis is the world's again.
  resbuf xdir{};
  ASSERT_EQ(acedGetVar(L"UCSXDIR", &xdir), RTNORM);
  EXPECT_NEAR(xdir.resval.rpoint[0], 1.0, 1e-9);
}

// Inside the block editor the named coordinate systems are left alone: nothing is typed.
TEST_F(DimHelpers, NamedUcsUntouchedInTheBlockEditor) {
  // Saved before the flag is set, so the name exists and the later silence is due to the block
  // editor, not to an unknown name.
  Tvx_UcsSave(L"DIM_DIARAD");
  resbuf on{};
  on.restype = RTSHORT;
  on.resval.rint = 1;
  ASSERT_EQ(tvx_sysvar_set_internal(L"BLOCKEDITOR", &on), RTNORM);
  tvx_command_log_clear();
  Tvx_UcsSave(L"DIM_BLOCK");
  Tvx_UcsRotateZ(L"DIM_DIARAD", 90.0);
  Tvx_UcsRestore(L"DIM_DIARAD");
  // The streamed front() is evaluated only when the check fails, that is, when the log has an
  // entry.
  EXPECT_TRUE(tvx_command_log().empty()) << tvx_command_log().front();
  EXPECT_FALSE(Tvx_UcsExists(L"DIM_BLOCK"));
  resbuf xdir{};
  ASSERT_EQ(acedGetVar(L"UCSXDIR", &xdir), RTNORM);
  // A 90° turn would have brought this component to 0.
  EXPECT_NEAR(xdir.resval.rpoint[0], 1.0, 1e-9);
}

}  // namespace
