// Scale texts: reading them with the user's separator, their factors, the current document's
// factor against the drawing scale, and writing a factor back as a scale text.
#include <cmath>
#include <string>

#include "drafting_fixture.h"

namespace draftingtest {
namespace {

constexpr const wchar_t* kUnset = nullptr;  // separator setting removed from the store

class ScaleTexts : public DraftingTest {
 protected:
  // Null and empty are separate cases: null deletes the setting, while L"" is stored as an empty
  // value.
  void SetSeparator(const wchar_t* sep) {
    if (sep)
      SetCmn(L"TvxScSym", sep);
    else
      DelCmn(L"TvxScSym");
  }
};

TEST_F(ScaleTexts, ParseReadsNumeratorAndDenominator) {
  // "/" and ":" split a text under every setting listed, whereas "-" splits only when it is the
  // setting. The result is 1 only if both numbers are positive, yet the numbers are written even
  // when it is 0: "1/0" returns 0 and leaves 1 and 0.
  struct Row {
    const wchar_t* sep;
    const wchar_t* text;
    int result;
    double n, d;  // -1: left unwritten
  } rows[] = {
      {L"/", L"1/2", 1, 1, 2},
      {L"/", L"1:2", 1, 1, 2},
      {L"/", L"  2.5/10  ", 1, 2.5, 10},
      {L"/", L"1/2x", 1, 1, 2},         // text after a number is ignored
      {L"/", L"1x/2", 1, 1, 2},
      {L"/", L"a/2", 0, 0, 2},          // no number reads as 0
      {L"/", L"0/1", 0, 0, 1},
      {L"/", L"1/0", 0, 1, 0},
      {L"/", L"-1/2", 0, -1, 2},
      {L"/", L"1/-2", 0, 1, -2},
      {L"/", L"125", 0, -1, -1},        // no separator
      {L"/", L"1/", 0, -1, -1},         // shorter than 3
      {L"/", L"1-2", 0, -1, -1},
      {L":", L"1:2", 1, 1, 2},
      {L":", L"1/2", 1, 1, 2},
      {L":", L"1-2", 0, -1, -1},
      {L"-", L"1-2", 1, 1, 2},
      {L"-", L"1.5-3", 1, 1.5, 3},
      {L"-", L"1:4", 1, 1, 4},
      {L"-", L"1/4", 1, 1, 4},
      {L"-", L"1-2x", 1, 1, 2},
      {L"対", L"1対20", 1, 1, 20},
      {L"::", L"1::5", 1, 1, 5},        // a separator of two characters is read whole
      {L"::", L"1:5", 1, 1, 5},
      {L"", L"1/2", 1, 1, 2},           // empty setting counts as "/"
      {kUnset, L"1/2", 1, 1, 2},
      {kUnset, L"3:1", 1, 3, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::wstring(r.sep ? r.sep : L"<unset>") + L" " + r.text);
    SetSeparator(r.sep);
    // Preset again for each row, so that -1 in both shows the text was turned down before any
    // number was stored. In the "-1/2" row n equals the preset, and only d = 2 shows the write.
    double n = -1, d = -1;
    EXPECT_EQ(Tvx_ParseScale(r.text, &n, &d), r.result);
    EXPECT_DOUBLE_EQ(n, r.n);
    EXPECT_DOUBLE_EQ(d, r.d);
  }
}

TEST_F(ScaleTexts, ParseTakesTheDrawingScaleAndTheCurrentScale) {
  // The drawing scale is parsed as 1 over DIMSCALE, here 1 and 4, and is told apart from ordinary
  // texts by result 2.
  SetRealVar(L"DIMSCALE", 4);
  double n = 0, d = 0;
  EXPECT_EQ(Tvx_ParseScale(L"dwgscale", &n, &d), 2);  // any case
  EXPECT_DOUBLE_EQ(n, 1);
  EXPECT_DOUBLE_EQ(d, 4);
  // The user's separator applies to the stored current scale too: "2-5" is read as 2 / 5 = 0.4.
  // Both a null and an empty text fall back to that stored scale.
  SetSeparator(L"-");
  ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxCurSc", L"2-5"), 1);
  EXPECT_EQ(Tvx_ParseScale(nullptr, &n, &d), 1);
  EXPECT_DOUBLE_EQ(n / d, 0.4);
  EXPECT_EQ(Tvx_ParseScale(L"", &n, &d), 1);
  EXPECT_DOUBLE_EQ(n / d, 0.4);
  ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxCurSc", L""), 1);  // empty current scale: 1 - 1
  // Clears the numbers left by the previous calls, so the 1 and 1 below must come from this one.
  n = d = 0;
  EXPECT_EQ(Tvx_ParseScale(nullptr, &n, &d), 1);
  EXPECT_DOUBLE_EQ(n, 1);
  EXPECT_DOUBLE_EQ(d, 1);
}

TEST_F(ScaleTexts, ScaleFactorOfTexts) {
  // Zero and negative numerators keep their factor here (0 and -0.5), although Tvx_ParseScale
  // returns 0 for such texts. A zero denominator gives 1.
  struct Row {
    const wchar_t* sep;
    const wchar_t* text;
    double factor;
  } rows[] = {
      {L"/", L"1/2", 0.5},     {L"/", L"1:2", 0.5},   {L"/", L"2.5/1", 2.5},  {L"/", L"1/2x", 0.5},
      {L":", L"1:4", 0.25},    {L":", L"1/4", 0.25},  {L"-", L"1-8", 0.125},  {L"-", L"1:8", 0.125},
      {L"-", L"1/8", 0.125},   {L"::", L"3::2", 1.5}, {L"", L"1/5", 0.2},     {kUnset, L"1/5", 0.2},
      {L"/", L"0/1", 0},       {L"/", L"-1/2", -0.5},
      {L"/", L"DwgScale", 0.25}, {L"/", L"DWGSCALE", 0.25},
      // Only the two spellings are the drawing scale; texts callers never pass give 1.
      {L"/", L"dwgscale", 1},  {L"/", L"125", 1},     {L"/", L"1/0", 1},
  };
  // With DIMSCALE 4 the drawing scale gives 1 / 4 = 0.25, which cannot be mistaken for the
  // fallback of 1 that "dwgscale" gets.
  SetRealVar(L"DIMSCALE", 4);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::wstring(r.sep ? r.sep : L"<unset>") + L" " + r.text);
    SetSeparator(r.sep);
    EXPECT_DOUBLE_EQ(Tvx_GetScaleFactor(r.text), r.factor);
  }
}

TEST_F(ScaleTexts, CurrentScaleFactorAgainstTheDrawingScale) {
  // The factor is the current scale times DIMSCALE: "1/2" at 2 gives 1. "DwgScale" cancels
  // DIMSCALE out and gives 1, while an empty, unset or invalid scale counts as 1/1 and leaves
  // DIMSCALE itself, such as 3 for "0/4" at 3.
  struct Row {
    const wchar_t* sep;
    const wchar_t* current;  // null: not set
    double dimscale, factor;
  } rows[] = {
      {L"/", L"DwgScale", 2, 1},  {L"/", L"1/1", 2, 2},   {L"/", L"1/2", 2, 1},
      {L"/", L"", 2, 2},          {L"/", nullptr, 2, 2},  {L"-", L"1-4", 1, 0.25},
      {L"-", L"1-4x", 1, 0.25},   {L"/", L"0/4", 3, 3},   {L"/", L"-1/4", 3, 3},  // invalid: 1/1
      {L"/", L"1/2", 0, 0.5},  // DIMSCALE 0 counts as 1
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::wstring(r.sep) + L" " + (r.current ? r.current : L"<unset>"));
    SetSeparator(r.sep);
    SetRealVar(L"DIMSCALE", r.dimscale);
    // The setting lasts from row to row, so the unset case must delete it or the previous row's
    // scale would be read.
    if (r.current)
      ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxCurSc", r.current), 1);
    else
      Tvx_DelCfgCur(L"TvxCurSc");
    EXPECT_DOUBLE_EQ(Tvx_GetCurScaleFactor(), r.factor);
    // Both functions must agree on every row, fallbacks included.
    EXPECT_DOUBLE_EQ(Tvx_GetCurScale(), r.factor);
  }
}

TEST_F(ScaleTexts, FormatWritesTheUserSeparator) {
  // One side is always 1: factors below 1 become 1 over the reciprocal (0.4 gives "1/2.5"), others
  // go over 1 ("1.25/1"). Zero, negative, NaN and infinite factors are refused.
  struct Row {
    const wchar_t* sep;
    double factor;
    const wchar_t* text;
    bool ok;
  } rows[] = {
      {L"/", 0.5, L"1/2", true},       {L"/", 2, L"2/1", true},
      {L"/", 1, L"1/1", true},         {L"/", 0.4, L"1/2.5", true},
      {L"/", 0.3, L"1/3.333333333333", true},
      {L"/", 1.25, L"1.25/1", true},   {L":", 0.02, L"1:50", true},
      {L"-", 0.5, L"1-2", true},       {L"::", 0.1, L"1::10", true},
      {L"", 0.5, L"1/2", true},        {kUnset, 0.5, L"1/2", true},
      {L"/", 0, L"", false},           {L"/", -2, L"", false},
      {L"/", NAN, L"", false},         {L"/", INFINITY, L"", false},
  };
  // DIMZIN controls zero suppression when AutoCAD turns numbers into text, so it is fixed here;
  // even at 0 the expected texts carry no trailing zeros.
  SetShortVar(L"DIMZIN", 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::wstring(r.sep ? r.sep : L"<unset>") + L" " + std::to_wstring(r.factor));
    SetSeparator(r.sep);
    // A refused factor must empty the buffer, not leave "untouched" in it.
    TCHAR out[kTvxScaleTextLen] = L"untouched";
    EXPECT_EQ(Tvx_FormatScale(out, r.factor), r.ok);
    EXPECT_EQ(std::wstring(out), r.text);
    // What is written reads back as the same factor.
    if (r.ok) {
      // Reads back under the separator still set for this row. The tolerance is needed because 0.3
      // is written with a rounded denominator, 3.333333333333.
      EXPECT_NEAR(Tvx_GetScaleFactor(out), r.factor, 1e-9);
    }
  }
}

}  // namespace
}  // namespace draftingtest
