// The angle texts of the move, copy and rotate commands.
#include "cmd_copymove.h"
#include "edit_unit_fixture.h"

namespace {

using edittest::EditUnit;

// Compares Tvx_FormatAngleText with fixed texts: trailing zeros go, as in 30 and 12.5, but outside
// a range a whole number keeps ".0". The range is lopsided: 32768 prints bare, -32768 does not.
class FormatAngleText : public EditUnit {};

TEST_F(FormatAngleText, TrailingZerosGoAndLargeValuesKeepOneDecimal) {
  const struct {
    double value;
    const wchar_t* text;
  } cases[] = {
      {30.0, L"30"},        {0.0, L"0"},          {12.5, L"12.5"},      {-0.25, L"-0.25"},
      {100.0, L"100"},      {32768.0, L"32768"},  {32769.0, L"32769.0"}, {-32768.0, L"-32768.0"},
      {40000.25, L"40000.25"},
  };
  for (const auto& c : cases) {
    TCHAR out[64] = L"";
    Tvx_FormatAngleText(c.value, out);
    EXPECT_STREQ(out, c.text) << c.value;
  }
}

}  // namespace
