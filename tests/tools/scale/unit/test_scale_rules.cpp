// The module's pure rules: the busy count of CMDNAMES and the dimension length factor of a scale.
#include <gtest/gtest.h>

#include <cmath>

#include "sc_module.h"

namespace {

TEST(ScRunningCount, CountsNamesAndAnOwnNameTwiceAsBusy) {
  const struct {
    const wchar_t* names;
    int count;
  } rows[] = {
      {L"", 0},
      {L"TVX_CHKOBJSC", 1},
      {L"'TVX_CHKOBJSC", 1},
      {L"LINE'tvx_chkobjsc", 2},
      {L"LINE'DIM'TVX_CHKOBJSC", 3},
      {L"LINE''TVX_CHKOBJSC'", 2},
      {L"TVX_CHKOBJSC'Tvx_ChkObjSc", 9999},
      {L"TVX_SETOBJSCVAL'TVX_CHKOBJSCX", 2},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Sc_CountRunning(r.names, L"TVX_CHKOBJSC"), r.count) << tvx_to_utf8(r.names);
}

TEST(ScDimLinearFactor, DrawingScaleOverObjectScale) {
  const struct {
    const wchar_t* scale;
    double drawingScale;
    bool usable;
    double dimlfac;
  } rows[] = {
      {L"1/2", 2, true, 1},
      {L"1/1", 2, true, 0.5},
      {L"DwgScale", 2, true, 1},
      {L"1:5", 1, true, 5},
      {L"2/1", 1, true, 0.5},
      {L"nonsense", 4, true, 1},
      // A zero scale or drawing scale gives no usable factor rather than an endless one.
      {L"0/1", 1, false, 0},
      {L"1/0", 1, false, 0},
      {L"1/2", 0, false, 0},
  };
  for (const auto& r : rows) {
    double value = -1;
    EXPECT_EQ(Sc_DimLinearFactor(r.scale, r.drawingScale, &value), r.usable) << tvx_to_utf8(r.scale);
    if (r.usable) EXPECT_NEAR(value, r.dimlfac, 1e-12) << tvx_to_utf8(r.scale);
  }
}

}  // namespace
