// Colour texts, item-text fields, wildcard substitution, number texts and angles of the property
// conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "cnv_helpers.h"
#include "test_support.h"

namespace {

// Starts the host and opens one document per test. If the assertion in SetUp fails, the test body
// is skipped but TearDown still runs, so the host is quit in either case.
class CnvHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

TEST_F(CnvHelpers, ColourTextsConvertBetweenTheirThreeForms) {
  // Mode 1 gives the bare form, a number or BYLAYER or BYBLOCK; mode 0 gives the number with its
  // name. 30 has no name and stays as it is, and abc, which is no colour, comes out like 0 as
  // BYBLOCK.
  struct Row {
    const wchar_t* in;
    int mode;
    const wchar_t* out;
  } rows[] = {
      {L"1:赤", 1, L"1"},           {L"256:BYLAYER", 1, L"BYLAYER"}, {L"0:BYBLOCK", 1, L"BYBLOCK"},
      {L"abc", 1, L"BYBLOCK"},      {L"bylayer", 0, L"256:BYLAYER"}, {L"ByBlock", 0, L"0:BYBLOCK"},
      {L"7", 0, L"7:白"},           {L"30", 0, L"30"},               {L"4", 0, L"4:水色"},
  };
  for (const Row& r : rows) {
    CString t = r.in;
    ConvertColorText(t, r.mode);
    EXPECT_STREQ(t, r.out) << r.in << " mode " << r.mode;
  }
  struct Norm {
    const wchar_t* in;
    const wchar_t* out;
  } norms[] = {{L"7 白", L"7:白"}, {L"1:赤", L"1:赤"}, {L"12", L"12"}, {L" 256:BYLAYER ", L"256:BYLAYER"},
               {L"0:BYBLOCK", L"0:BYBLOCK"}, {L"bylayer", L"256:BYLAYER"}, {L"BYBLOCK", L"0:BYBLOCK"}};
  // Normalizing accepts a space in place of the colon, drops outer spaces and completes a bare
  // BYLAYER to 256:BYLAYER. A number without a name, such as 12, stays unchanged.
  for (const Norm& n : norms) {
    CString t = n.in;
    NormalizeColorText(t);
    EXPECT_STREQ(t, n.out) << n.in;
  }
}

TEST_F(CnvHelpers, ItemTextsGiveTheirBracketedFields) {
  // Fields stand in angle brackets or full-width parentheses and are split at commas. Half-width
  // parentheses belong to the field, as in 閉矢印(_CLOSED), and a bracket that is never closed yields
  // no field.
  struct Row {
    const wchar_t* text;
    std::vector<std::wstring> fields;
  } rows[] = {
      {L"<DIMBLK>（閉矢印(_CLOSED)）", {L"DIMBLK", L"閉矢印(_CLOSED)"}},
      {L"（a, b, c）", {L"a", L"b", L"c"}},
      {L"画層 が <A*> のとき", {L"A*"}},
      {L"<L1> 画層を <1:赤, DASHED> で作成", {L"L1", L"1:赤", L"DASHED"}},
      {L"<HIDDEN> をﾛｰﾄﾞ（acad.lin）", {L"HIDDEN", L"acad.lin"}},
      {L"<DIMASZ> を <3.5> に設定", {L"DIMASZ", L"3.5"}},
      {L"<open", {}},
      {L"no fields", {}},
  };
  for (const Row& r : rows) {
    CStringArray f;
    // The loop below indexes the result by the expected number of fields, so a wrong count has to
    // stop the test first.
    ASSERT_EQ(SplitItemText(r.text, f), static_cast<int>(r.fields.size())) << r.text;
    for (size_t i = 0; i < r.fields.size(); ++i) EXPECT_STREQ(f[static_cast<INT_PTR>(i)], r.fields[i].c_str()) << r.text;
  }
}

TEST_F(CnvHelpers, WildcardsCarryTheMatchedPartsIntoTheResult) {
  // In the second row A*-* cuts ABC-1 into BC and 1, and X*_* puts them back as XBC_1. A ? in the
  // result cannot take the part matched by a *, so B? for A* is refused. A result without
  // wildcards is used as it stands.
  struct Row {
    const wchar_t *current, *condition, *result;
    int rc;
    const wchar_t* out;
  } rows[] = {
      {L"A12", L"A*", L"B*", 1, L"B12"},      {L"ABC-1", L"A*-*", L"X*_*", 1, L"XBC_1"},
      {L"ABC", L"*", L"NEW*", 1, L"NEWABC"},  {L"ABC", L"A?C", L"X?", 1, L"XB"},
      {L"ABC", L"A*", L"B?", 0, L""},         {L"ZZZ", L"A*", L"B*", 0, L""},
      {L"ABC", L"A*", L"PLAIN", 1, L"PLAIN"},
  };
  for (const Row& r : rows) {
    // Starts with a value so that the refused rows prove that the output is emptied and not just
    // left alone.
    CString out = L"junk";
    EXPECT_EQ(SubstituteWildcards(r.current, r.condition, r.result, out), r.rc) << r.current << " " << r.condition;
    EXPECT_STREQ(out, r.out) << r.current << " " << r.condition << " " << r.result;
  }
  TvxWildcardSkeleton s;
  GetWildcardSkeleton(L"a?b*c?", s);
  EXPECT_STREQ(s.chars, L"?*?");
  EXPECT_EQ(s.count, 3);
  // Positions are zero-based indexes into the text: the second wildcard of a?b*c? is the * at
  // index 3.
  EXPECT_EQ(s.positions[1], 3);
  CString many;
  for (int i = 0; i < 40; ++i) many += L"*";
  GetWildcardSkeleton(many, s);
  // Of 40 wildcards 30 are kept; the rest are dropped without an error, so a caller cannot tell
  // from the count that the text had more.
  EXPECT_EQ(s.count, 30);
}

TEST_F(CnvHelpers, NumberTextsMatchToTheirOwnPrecision) {
  // The text decides how closely the value must agree: 3.0 accepts 3.04 but 3.00 does not. Whole
  // numbers differ too, as 3 accepts 3.04 while 10 already rejects 10.006. A text that is no
  // number compares as zero.
  struct Row {
    const wchar_t* text;
    double value;
    bool match;
  } rows[] = {
      {L"3", 3.04, true},    {L"3", 3.06, false},   {L"3.0", 3.04, true},  {L"3.0", 3.06, false},
      {L"3.00", 3.04, false}, {L"2.50", 2.504, true}, {L"10", 10.004, true}, {L"10", 10.006, false},
      {L"abc", 0.0, true},
  };
  for (const Row& r : rows) EXPECT_EQ(MatchNumberText(r.text, r.value), r.match) << r.text << " " << r.value;
}

TEST_F(CnvHelpers, AnglesFoldIntoOneTurn) {
  const double pi = 3.141592653589793;
  EXPECT_NEAR(NormalizeAngle(-pi / 2), 3 * pi / 2, 1e-12);
  // Just short of a full turn folds to exactly 0, so that an angle with a rounding error does not
  // end up as almost 360 degrees.
  EXPECT_EQ(NormalizeAngle(2 * pi - 1e-9), 0.0);
  EXPECT_EQ(NormalizeAngle(4 * pi), 0.0);
  EXPECT_NEAR(NormalizeAngle(5 * pi / 2), pi / 2, 1e-12);
}

TEST_F(CnvHelpers, FilterItemsWrapANegationInNot) {
  resbuf* plain = BuildTextFilterItem(8, L"A*", false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->restype, 8);
  EXPECT_EQ(plain->rbnext, nullptr);
  acutRelRb(plain);
  // A negated item is three nodes, the opening marker, the item and the closing marker. Releasing
  // the head frees all of them.
  resbuf* neg = BuildIntFilterItem(62, 3, true);
  ASSERT_NE(neg, nullptr);
  EXPECT_EQ(neg->restype, -4);
  EXPECT_STREQ(neg->resval.rstring, L"<NOT");
  ASSERT_NE(neg->rbnext, nullptr);
  EXPECT_EQ(neg->rbnext->restype, 62);
  EXPECT_EQ(neg->rbnext->resval.rint, 3);
  EXPECT_STREQ(neg->rbnext->rbnext->resval.rstring, L"NOT>");
  acutRelRb(neg);
}

TEST_F(CnvHelpers, BackslashIsAppendedOnce) {
  CString p = L"C:\\out";
  // The result tells whether the text was changed: 1 when the backslash was added, 0 when it was
  // already there.
  EXPECT_EQ(AppendBackslash(p), 1);
  EXPECT_STREQ(p, L"C:\\out\\");
  EXPECT_EQ(AppendBackslash(p), 0);
  EXPECT_STREQ(p, L"C:\\out\\");
}

}  // namespace
