// Comparisons at a precision index, angles, rotations, extended-data texts, CECOLOR names and
// CMDECHO around host commands.
#include <cmath>
#include <string>

#include "client_fixture.h"
#include "win/clock.h"

namespace clienttest {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(NumericTest, NearZeroAtAPrecisionIndex) {
  struct Row {
    double value;
    int precision;
    bool zero;
  } rows[] = {
      {0.0004, 3, true}, {0.001, 3, false}, {-0.0004, 3, true}, {0.5, -1, true}, {1.0, -5, false},
      {1e-9, 12, true},  {2e-8, 12, false}, {0.09, 1, true},    {0.1, 1, false}, {0.0, 8, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Tvx_IsNearZero(r.value, r.precision), r.zero) << r.value << " at " << r.precision;
  }
}

TEST(NumericTest, SignTestsTreatNearZeroAsZero) {
  struct Row {
    double value;
    int precision;
    bool notNegative, positive, negative, notPositive;
  } rows[] = {
      {-0.00001, 4, true, false, false, true}, {0.00001, 4, true, false, false, true},
      {0.001, 4, true, true, false, false},    {-0.001, 4, false, false, true, true},
      {0.0, 0, true, false, false, true},      {-2.0, 0, false, false, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.value << " at " << r.precision);
    EXPECT_EQ(Tvx_IsNotNegative(r.value, r.precision), r.notNegative);
    EXPECT_EQ(Tvx_IsPositive(r.value, r.precision), r.positive);
    EXPECT_EQ(Tvx_IsNegative(r.value, r.precision), r.negative);
    EXPECT_EQ(Tvx_IsNotPositive(r.value, r.precision), r.notPositive);
  }
}

TEST(NumericTest, NormalizeAngleTakesTheRemainderInOneTurn) {
  struct Row {
    double angle;
    int precision;
    double expected;
  } rows[] = {
      {-kPi / 2, 6, 3 * kPi / 2},
      {4 * kPi, 6, 0.0},
      {2 * kPi - 1e-9, 6, 2 * kPi - 1e-9},  // only the remainder is tested against zero
      {2 * kPi + 1e-7, 6, 0.0},
      {-2 * kPi - 1e-7, 6, 0.0},
      {kPi / 3, 6, kPi / 3},
      {7 * kPi, 3, kPi},
  };
  for (const Row& r : rows) {
    double got = Tvx_NormalizeAngle(r.angle, r.precision);
    EXPECT_NEAR(got, r.expected, 1e-12) << r.angle;
    EXPECT_GE(got, 0.0);
    EXPECT_LT(got, 2 * kPi);
  }
}

TEST(NumericTest, RotateVectorAndRotatePointAreInverse) {
  ads_point centre = {10.0, -5.0, 3.0};
  ads_point point = {13.0, -1.0, 8.0};
  ads_point vector, back;
  Tvx_RotateVector(centre, kPi / 2, point, vector);
  EXPECT_NEAR(vector[X], 4.0, 1e-12);  // (3, 4) turned by -90 degrees
  EXPECT_NEAR(vector[Y], -3.0, 1e-12);
  EXPECT_EQ(vector[Z], 0.0);
  for (double angle : {0.0, 0.3, -1.2, kPi, 5.0}) {
    Tvx_RotateVector(centre, angle, point, vector);
    Tvx_RotatePoint(centre, angle, vector, back);
    EXPECT_NEAR(back[X], point[X], 1e-12) << angle;
    EXPECT_NEAR(back[Y], point[Y], 1e-12) << angle;
    EXPECT_EQ(back[Z], 0.0);
  }
}

TEST(NumericTest, XdataTextAndPointAfterATag) {
  ads_point p = {1.0, 2.0, 3.0};
  resbuf* xdata =
      acutBuildList(1001, L"TVXAPP", 1000, L"Scale", 1000, L"1/2", 1000, L"Count", 1070, 12, 1000, L"Len",
                    1040, 2.34567, 1000, L"Base", 1010, p, 1000, L"Handle", 1005, L"2F", RTNONE);
  ASSERT_NE(xdata, nullptr);
  struct Row {
    const wchar_t* tag;
    bool found;
    const wchar_t* text;
  } rows[] = {{L"Scale", true, L"1/2"}, {L"Count", true, L"12"}, {L"Len", true, L"2.346"},
              {L"Handle", true, L"2F"}, {L"scale", false, L"-"}, {L"Missing", false, L"-"}};
  for (const Row& r : rows) {
    TCHAR out[256] = L"-";
    EXPECT_EQ(Tvx_GetXdataText(xdata, r.tag, out), r.found) << tvx_to_utf8(r.tag);
    EXPECT_STREQ(out, r.text);
  }
  ads_point got = {0, 0, 0};
  EXPECT_TRUE(Tvx_GetXdataPoint(xdata, L"Base", got));
  EXPECT_EQ(got[Y], 2.0);
  EXPECT_FALSE(Tvx_GetXdataPoint(xdata, L"Len", got));
  EXPECT_FALSE(Tvx_GetXdataPoint(xdata, L"Missing", got));
  EXPECT_EQ(Tvx_FindResbuf(xdata, 1040)->resval.rreal, 2.34567);
  EXPECT_EQ(Tvx_FindResbuf(xdata, 1071), nullptr);
  acutRelRb(xdata);
}

class NumericHostTest : public ClientTest {
 protected:
  int Short(const wchar_t* name) {
    resbuf rb;
    EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
    return rb.resval.rint;
  }
  void SetShort(const wchar_t* name, int v) {
    resbuf rb;
    rb.rbnext = nullptr;
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(v);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
};

TEST_F(NumericHostTest, CecolorNamesBecomeNumbers) {
  struct Row {
    const wchar_t* set;
    const wchar_t* got;
  } rows[] = {{L"red", L"1"},         {L"Yellow", L"2"},          {L"WHITE", L"7"},
              {L"Magenta", L"6"},       {L"BYLAYER", L"BYLAYER"}, {L"BYBLOCK", L"BYBLOCK"},
              {L"30", L"30"}};
  for (const Row& r : rows) {
    resbuf set;
    set.rbnext = nullptr;
    set.restype = RTSTR;
    set.resval.rstring = const_cast<ACHAR*>(r.set);
    ASSERT_EQ(acedSetVar(L"CECOLOR", &set), RTNORM) << tvx_to_utf8(r.set);
    resbuf got;
    ASSERT_EQ(Tvx_GetVar(L"cecolor", &got), RTNORM);
    ASSERT_EQ(got.restype, RTSTR);
    EXPECT_EQ(CString(got.resval.rstring).CompareNoCase(r.got), 0) << tvx_to_utf8(got.resval.rstring);
    acutDelString(got.resval.rstring);
  }
}

TEST_F(NumericHostTest, CmdEchoIsSavedAndRestored) {
  for (int before : {0, 1}) {
    SetShort(L"CMDECHO", before);
    int old = -1;
    Tvx_SetCmdEcho(&old, 0);
    EXPECT_EQ(old, before);
    EXPECT_EQ(Short(L"CMDECHO"), 0);
    EXPECT_EQ(Tvx_RestoreCmdEcho(old), RTNORM);
    EXPECT_EQ(Short(L"CMDECHO"), before);
  }
}

TEST_F(NumericHostTest, SetOsmodeWritesTheVariable) {
  EXPECT_EQ(Tvx_SetOsmode(33), Acad::eOk);
  EXPECT_EQ(Short(L"OSMODE"), 33);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

TEST_F(NumericHostTest, FadedGreyFollowsTheBackgroundLuminance) {
  struct Row {
    COLORREF background;
    COLORREF grey;
  } rows[] = {{RGB(0, 0, 0), RGB(51, 51, 51)},      {RGB(255, 255, 255), RGB(188, 188, 188)},
              {RGB(66, 66, 66), RGB(51, 51, 51)},   {RGB(68, 68, 68), RGB(188, 188, 188)},
              {RGB(136, 0, 0), RGB(188, 188, 188)}, {RGB(0, 0, 120), RGB(51, 51, 51)}};
  for (const Row& r : rows) {
    ASSERT_EQ(acedSetEnv(L"Background", std::to_wstring(r.background).c_str()), RTNORM);
    COLORREF out = 0;
    EXPECT_EQ(Tvx_GetFadedGray(&out), r.grey) << r.background;
    EXPECT_EQ(out, r.grey);
  }
}

TEST_F(NumericHostTest, WaitPumpingAdvancesTheClockByTheWait) {
  DWORD before = GetTickCount();
  EXPECT_EQ(Tvx_WaitPumping(1000), 1000u);
  EXPECT_EQ(GetTickCount() - before, 1000u);
  EXPECT_EQ(Tvx_WaitPumping(0), 0u);
}

}  // namespace
}  // namespace clienttest
