// Number and angle formatting of the host: the formats, the zero suppression of DIMZIN, reading
// texts back, and the current-unit settings of the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "db/units.h"
#include "ed/ed.h"
#include "test_support.h"

namespace {

// Runs tables of values through the tvx_units formatters and parsers, then repeats key cases
// through the host calls acdbRToS, acdbAngToS, acdbDisToF and acdbAngToF. Lengths are plain
// numbers that count as inches in units 3 and 4, and angles are radians throughout. The direct
// calls take unit, precision and DIMZIN as arguments, while the host calls take DIMZIN from the
// drawing and read -1 as its current unit or precision. The UnitsHost fixture therefore opens a
// new drawing before each test changes settings.
constexpr double kPi = std::numbers::pi;
// Lets the tables state angles in degrees although the functions take radians: Deg(45) is about
// 0.785398.
double Deg(double d) {
  return d * kPi / 180;
}

// Shared by the distance and the angle tables, so the meaning of unit depends on the test: 1 to 5
// for distances, 0 to 4 for angles.
struct DistanceRow {
  double value;
  // In distance units 4 and 5, prec is a power of two and not a count of decimals: 4 means
  // sixteenths, so 3.03 has 0.48 of a part and becomes 3". In dimzin, 4 drops the leading zero, 8
  // the trailing zeros, and 12 does both.
  int unit, prec, dimzin;
  const wchar_t* text;
};

TEST(UnitsFormat, Distances) {
  // The rows pin the carries and ties. 1.005 is stored slightly below its written value, so
  // rounding the binary number would give 1.00 instead of 1.01. With quarters, 3.97 has 3.88
  // parts, which round to 4/4 and carry into 4". With eighths, 15.0625 is exactly half a part and
  // goes up to 1/8. 1.2e17 inches make 1e16 feet, too many for a 32-bit count.
  const DistanceRow rows[] = {
      // one value in every unit
      {17.5, 1, 4, 0, L"1.7500E+01"},
      {17.5, 2, 2, 0, L"17.50"},
      {17.5, 3, 2, 0, L"1'-5.50\""},
      {17.5, 4, 2, 0, L"1'-5 1/2\""},
      {17.5, 5, 2, 0, L"17 1/2"},
      // decimal, and DIMZIN's decimal bits
      {1.5, 2, 4, 0, L"1.5000"},
      {1.5, 2, 4, 8, L"1.5"},
      {2.0, 2, 4, 8, L"2"},
      {0.5, 2, 4, 4, L".5000"},
      {0.5, 2, 4, 12, L".5"},
      {0, 2, 2, 0, L"0.00"},
      {0, 2, 2, 12, L"0"},
      {1, 2, 8, 8, L"1"},
      {-1.5, 2, 2, 0, L"-1.50"},
      {-0.5, 2, 2, 4, L"-.50"},
      {123.456, 2, 0, 0, L"123"},
      {9.9999, 2, 2, 0, L"10.00"},
      {0.1, 2, 16, 0, L"0.1000000000000000"},
      {420, 2, 2, 0, L"420.00"},
      // rounding half away from zero on the value as written
      {1.005, 2, 2, 0, L"1.01"},
      {0.125, 2, 2, 0, L"0.13"},
      {-0.125, 2, 2, 0, L"-0.13"},
      {2.5, 2, 0, 0, L"3"},
      {-0.00001, 2, 2, 0, L"0.00"},  // no sign on a value that rounds to zero
      // scientific
      {15, 1, 4, 0, L"1.5000E+01"},
      {15, 1, 4, 8, L"1.5E+01"},
      {0.00123, 1, 2, 0, L"1.23E-03"},
      {9.999, 1, 2, 0, L"1.00E+01"},
      {0, 1, 2, 0, L"0.00E+00"},
      {-15, 1, 1, 0, L"-1.5E+01"},
      {1e100, 1, 3, 0, L"1.000E+100"},
      {12345.678, 1, 8, 0, L"1.23456780E+04"},
      {-2.5e-9, 1, 8, 0, L"-2.50000000E-09"},
      // engineering: feet and decimal inches, DIMZIN 0..3 for zero feet and zero inches
      {15, 3, 4, 0, L"1'-3.0000\""},
      {15.25, 3, 4, 8, L"1'-3.25\""},
      {6, 3, 2, 0, L"6.00\""},
      {6, 3, 2, 1, L"0'-6.00\""},
      {6, 3, 2, 2, L"0'-6.00\""},
      {6, 3, 2, 3, L"6.00\""},
      {12, 3, 2, 0, L"1'"},
      {12, 3, 2, 1, L"1'-0.00\""},
      {12, 3, 2, 2, L"1'"},
      {12, 3, 2, 3, L"1'-0.00\""},
      {11.999, 3, 2, 0, L"1'"},  // inches rounding up to a whole foot
      {-15, 3, 1, 0, L"-1'-3.0\""},
      {1.2e17, 3, 1, 0, L"10000000000000000'"},
      {0, 3, 2, 0, L"0.00\""},
      // architectural: feet, inches and a fraction of 2^precision parts, reduced
      {15.5, 4, 4, 0, L"1'-3 1/2\""},
      {0.5, 4, 4, 0, L"1/2\""},
      {0.5, 4, 4, 1, L"0'-0 1/2\""},
      {12, 4, 4, 0, L"1'"},
      {12, 4, 4, 1, L"1'-0\""},
      {12.5, 4, 4, 0, L"1'-0 1/2\""},
      {3.0625, 4, 4, 0, L"3 1/16\""},
      {3.03, 4, 4, 0, L"3\""},
      {3.97, 4, 2, 0, L"4\""},
      {0, 4, 4, 0, L"0\""},
      {-15.5, 4, 4, 0, L"-1'-3 1/2\""},
      // fractional
      {15.5, 5, 4, 0, L"15 1/2"},
      {0.5, 5, 4, 0, L"1/2"},
      {15, 5, 4, 0, L"15"},
      {15.0625, 5, 3, 0, L"15 1/8"},
      {-0.25, 5, 2, 0, L"-1/4"},
      {0, 5, 2, 0, L"0"},
  };
  for (const DistanceRow& r : rows) {
    // A new string for each row keeps an earlier result from passing as this one.
    std::wstring text;
    ASSERT_TRUE(tvx_units::FormatDistance(r.value, r.unit, r.prec, r.dimzin, &text))
        << r.value << " unit " << r.unit;
    EXPECT_EQ(text, r.text) << r.value << " unit " << r.unit << " prec " << r.prec << " dimzin " << r.dimzin;
  }
}

TEST(UnitsFormat, BadDistanceArguments) {
  // The marker text shows that a refused call leaves its output alone. Unit -1 is refused here,
  // since only the host calls give it a meaning, and precision 17 is one past the 16 that the
  // table above accepts.
  std::wstring text = L"unchanged";
  struct Row {
    double value;
    int unit, prec;
  } rows[] = {{1, 0, 2},
              {1, 6, 2},
              {1, -1, 2},
              {1, 2, 17},
              {1, 2, -2},
              {std::numeric_limits<double>::quiet_NaN(), 2, 2},
              {std::numeric_limits<double>::infinity(), 1, 2}};
  for (const Row& r : rows)
    EXPECT_FALSE(tvx_units::FormatDistance(r.value, r.unit, r.prec, 0, &text)) << r.unit;
  EXPECT_EQ(text, L"unchanged");
}

TEST(UnitsFormat, Angles) {
  // This is about 45.5042 degrees, so whole degrees round up to 46d, while precision 2 stops at
  // minutes and writes 45d30'.
  const double dms = 45 + 30.0 / 60 + 15.0 / 3600;
  // Results are brought into one turn after rounding as well: -90 gives 270, and a hair under 360
  // gives 0.00 and not 360.00. Bearings count from north or south towards east or west, so 100
  // degrees is 10 past north, N 10d0' W, and 200 is 70 from south, S 70d W. 1.5708 lies about 0.76
  // seconds past a right angle, which precision 6 makes visible.
  const DistanceRow rows[] = {
      {0.785398, 0, 4, 0, L"45.0000"},
      {-0.785398, 0, 4, 0, L"315.0000"},
      {-0.785398, 4, 0, 0, L"S 45d E"},
      {1.5708, 1, 6, 0, L"90d0'0.76\""},
      {Deg(45), 0, 4, 0, L"45.0000"},
      {Deg(45), 0, 4, 8, L"45"},
      {Deg(45), 0, 0, 0, L"45"},
      {Deg(-90), 0, 4, 0, L"270.0000"},
      {Deg(360) - 1e-9, 0, 2, 0, L"0.00"},
      {Deg(405), 0, 1, 0, L"45.0"},
      {Deg(45), 1, 4, 0, L"45d0'0\""},
      {Deg(dms), 1, 4, 0, L"45d30'15\""},
      {Deg(dms), 1, 2, 0, L"45d30'"},
      {Deg(dms), 1, 0, 0, L"46d"},
      {Deg(dms), 1, 6, 0, L"45d30'15.00\""},
      {Deg(dms), 1, 6, 8, L"45d30'15\""},
      {Deg(359.9999), 1, 0, 0, L"0d"},
      {Deg(45), 2, 4, 0, L"50.0000g"},
      {Deg(45), 2, 4, 8, L"50g"},
      {Deg(45), 3, 4, 0, L"0.7854r"},
      {Deg(45), 3, 4, 4, L".7854r"},
      {Deg(45), 4, 4, 0, L"N 45d0'0\" E"},
      {Deg(100), 4, 2, 0, L"N 10d0' W"},
      {Deg(200), 4, 0, 0, L"S 70d W"},
      {Deg(300), 4, 0, 0, L"S 30d E"},
      {Deg(90), 4, 4, 0, L"N"},
      {0, 4, 4, 0, L"E"},
      {Deg(180), 4, 4, 0, L"W"},
      {Deg(270), 4, 4, 0, L"S"},
      {Deg(89.9999), 4, 2, 0, L"N"},  // within the precision of north
  };
  for (const DistanceRow& r : rows) {
    std::wstring text;
    ASSERT_TRUE(tvx_units::FormatAngle(r.value, r.unit, r.prec, r.dimzin, &text)) << r.value;
    EXPECT_EQ(text, r.text) << r.value << " unit " << r.unit << " prec " << r.prec << " dimzin " << r.dimzin;
  }
  std::wstring text;
  // Unit 5 is valid for distances but lies past the last angle unit.
  EXPECT_FALSE(tvx_units::FormatAngle(1, 5, 2, 0, &text));
  EXPECT_FALSE(tvx_units::FormatAngle(1, -1, 2, 0, &text));
  EXPECT_FALSE(tvx_units::FormatAngle(std::numeric_limits<double>::infinity(), 0, 2, 0, &text));
}

TEST(UnitsParse, Distances) {
  struct Row {
    const wchar_t* text;
    int unit;
    bool ok;
    // Compared only where ok is true. A leading minus covers the whole length, so -1'-3" is -(12 +
    // 3) = -15, but the hyphen in 15-1/2 only separates the fraction.
    double value;
  } rows[] = {
      {L"15.5", 2, true, 15.5},     {L"  7.25  ", 2, true, 7.25},   {L"-3", 2, true, -3},
      {L"1.55E+01", 1, true, 15.5}, {L"1.55E+01", 2, true, 15.5},   {L"1'-3 1/2\"", 4, true, 15.5},
      {L"1'3\"", 3, true, 15},      {L"1'-3.25\"", 3, true, 15.25}, {L"1'", 4, true, 12},
      {L"3.5\"", 3, true, 3.5},     {L"1/2\"", 4, true, 0.5},       {L"-1'-3\"", 4, true, -15},
      {L"15", 4, true, 15},         {L"15 1/2", 5, true, 15.5},     {L"15-1/2", 5, true, 15.5},
      {L"1/4", 5, true, 0.25},      {L"abc", 2, false, 0},          {L"", 2, false, 0},
      {L"1'-3\"", 2, false, 0},  // feet and inches only in feet-and-inch units
      {L"1/0", 5, false, 0},        {L"1.5.2", 2, false, 0},        {L"15 1/2 x", 5, false, 0},
      {L"15", 0, false, 0},
  };
  for (const auto& r : rows) {
    // No row expects -99, so it reveals both a parse that wrote nothing and a refused one that
    // wrote something.
    double v = -99;
    EXPECT_EQ(tvx_units::ParseDistance(r.text, r.unit, &v), r.ok) << r.text;
    if (r.ok) {
      EXPECT_DOUBLE_EQ(v, r.value) << r.text;
    } else {
      EXPECT_EQ(v, -99) << r.text;
    }
  }
}

TEST(UnitsParse, Angles) {
  struct Row {
    const wchar_t* text;
    int unit;
    bool ok;
    // Parsing keeps the sign and does not wrap as formatting does: -30.5 stays -30.5. Fifty grads
    // are 50 * 0.9 = 45 degrees, and S 30d E is 270 + 30 = 300.
    double degrees;
  } rows[] = {
      {L"45", 0, true, 45},
      {L"-30.5", 0, true, -30.5},
      {L"45d30'15\"", 1, true, 45 + 30.0 / 60 + 15.0 / 3600},
      {L"45d30'", 1, true, 45.5},
      {L"45d", 1, true, 45},
      {L"50g", 2, true, 45},
      {L"0.7853981633974483r", 3, true, 45},
      {L"N 45d0'0\" E", 4, true, 45},
      {L"N45dW", 4, true, 135},
      {L"S 30d E", 4, true, 300},
      {L"S 70d W", 4, true, 200},
      {L"W", 4, true, 180},
      {L"45", 4, true, 45},
      {L"x", 0, false, 0},
      {L"45g", 0, false, 0},
      {L"N 95d E", 4, false, 0},
      {L"45", 7, false, 0},
  };
  for (const auto& r : rows) {
    double v = -99;
    EXPECT_EQ(tvx_units::ParseAngle(r.text, r.unit, &v), r.ok) << r.text;
    if (r.ok) {
      EXPECT_NEAR(v, Deg(r.degrees), 1e-12) << r.text;
    }
  }
}

// What a unit writes, it reads back, within the precision it wrote.
TEST(UnitsParse, RoundTrips) {
  // The fractions are whole sixteenths, so precision 4 loses nothing in units 4 and 5. A new value
  // such as 0.03 would exceed the tolerance there.
  const double values[] = {0, 0.5, 1.5, 15.5, 123.25, 1234.5625, -15.5, -0.25};
  for (int unit = 1; unit <= 5; ++unit)
    for (double v : values)
      for (int dimzin : {0, 1, 3, 8, 12}) {
        std::wstring text;
        ASSERT_TRUE(tvx_units::FormatDistance(v, unit, 4, dimzin, &text));
        // Starts far from the values under test, so a parser that reports success without storing
        // a result fails the comparison.
        double back = 1e9;
        ASSERT_TRUE(tvx_units::ParseDistance(text, unit, &back)) << text;
        // 1234.5625 is written as 1.2346E+03, an error of 0.0375 against an allowed 0.123. For
        // zero the allowance is zero, so it must come back exactly.
        EXPECT_NEAR(back, v, unit == 1 ? 1e-4 * std::fabs(v) : 1e-3) << text;  // scientific: 5 digits
      }
  for (int unit = 0; unit <= 4; ++unit)
    for (double d : {0.0, 12.5, 45.0, 100.25, 200.0, 300.75}) {
      std::wstring text;
      ASSERT_TRUE(tvx_units::FormatAngle(Deg(d), unit, 8, 0, &text));
      double back = 1e9;
      ASSERT_TRUE(tvx_units::ParseAngle(text, unit, &back)) << text;
      // The remainder folds whole turns away, so an angle read back as a full turn still matches
      // zero.
      EXPECT_NEAR(std::remainder(back - Deg(d), 2 * kPi), 0, 1e-6) << text;
    }
}

// ---- the host functions with the drawing's settings --------------------------------------------

class UnitsHost : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(tvx_doc_new(), nullptr); }
  // The value goes into rint because restype says RTSHORT; the two must agree. A failed assertion
  // here leaves only this helper, and the calling test goes on.
  static void SetShort(const wchar_t* name, short v) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = v;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
  }
};

TEST_F(UnitsHost, NewDrawingWritesUnsuppressedDecimals) {
  ACHAR buf[80];
  // Here -1 takes the unit from the drawing while the precision is given; the next call takes both
  // from it.
  ASSERT_EQ(acdbRToS(0, -1, 2, buf), RTNORM);
  EXPECT_STREQ(buf, L"0.00");
  ASSERT_EQ(acdbRToS(1.5, -1, -1, buf), RTNORM);
  EXPECT_STREQ(buf, L"1.5000");
  ASSERT_EQ(acdbAngToS(kPi / 4, -1, -1, buf), RTNORM);
  EXPECT_STREQ(buf, L"45");
}

TEST_F(UnitsHost, DimzinOfTheDrawingApplies) {
  ACHAR buf[80];
  // DIMZIN is changed between calls to show that each call reads the current value, for angles as
  // well as distances.
  SetShort(L"DIMZIN", 8);
  ASSERT_EQ(acdbRToS(1.5, 2, 4, buf), RTNORM);
  EXPECT_STREQ(buf, L"1.5");
  ASSERT_EQ(acdbRToS(1.0, 2, 8, buf), RTNORM);
  EXPECT_STREQ(buf, L"1");
  ASSERT_EQ(acdbAngToS(kPi / 4, 0, 4, buf), RTNORM);
  EXPECT_STREQ(buf, L"45");
  SetShort(L"DIMZIN", 0);
  ASSERT_EQ(acdbRToS(1.5, 2, 4, buf), RTNORM);
  EXPECT_STREQ(buf, L"1.5000");
  SetShort(L"DIMZIN", 12);
  ASSERT_EQ(acdbRToS(0.25, 2, 4, buf), RTNORM);
  EXPECT_STREQ(buf, L".25");
}

TEST_F(UnitsHost, CurrentUnitsAndPrecision) {
  ACHAR buf[80];
  // With sixteenths, 15.5 is 12 + 3 + 8/16, reduced to 1/2. Reading back uses the same setting: 2
  // * 12 + 1.25 = 25.25.
  SetShort(L"LUNITS", 4);
  SetShort(L"LUPREC", 4);
  ASSERT_EQ(acdbRToS(15.5, -1, -1, buf), RTNORM);
  EXPECT_STREQ(buf, L"1'-3 1/2\"");
  double v = 0;
  ASSERT_EQ(acdbDisToF(L"2'-1 1/4\"", -1, &v), RTNORM);
  EXPECT_DOUBLE_EQ(v, 25.25);
  SetShort(L"LUNITS", 1);
  // The explicit precision 2 wins over LUPREC, which is still 4 and would give 1.5500E+01.
  ASSERT_EQ(acdbRToS(15.5, -1, 2, buf), RTNORM);
  EXPECT_STREQ(buf, L"1.55E+01");

  SetShort(L"AUNITS", 1);
  SetShort(L"AUPREC", 4);
  ASSERT_EQ(acdbAngToS(kPi / 4, -1, -1, buf), RTNORM);
  EXPECT_STREQ(buf, L"45d0'0\"");
  ASSERT_EQ(acdbAngToF(L"45d30'", -1, &v), RTNORM);
  EXPECT_NEAR(v, Deg(45.5), 1e-12);
  SetShort(L"AUNITS", 4);
  // 135 degrees is 45 past north towards west. Precision 0 overrides AUPREC 4, so no minutes or
  // seconds appear.
  ASSERT_EQ(acdbAngToS(Deg(135), -1, 0, buf), RTNORM);
  EXPECT_STREQ(buf, L"N 45d W");
}

TEST_F(UnitsHost, ErrorsLeaveNoText) {
  // Room for three characters and the terminator, where the text needs seven places.
  ACHAR small[4];
  EXPECT_EQ(acdbRToS(1.5, 2, 4, small), RTERROR);  // "1.5000" does not fit
  EXPECT_STREQ(small, L"");
  // Filled beforehand so that the empty string afterwards proves the failing call cleared it.
  ACHAR buf[80] = L"x";
  EXPECT_EQ(acdbRToS(1.5, 9, 4, buf), RTERROR);
  EXPECT_STREQ(buf, L"");
  EXPECT_EQ(acdbAngToS(1.5, 9, 4, buf), RTERROR);
  // Unlike the text buffers, a number output keeps its old value when the call fails.
  double v = 7;
  EXPECT_EQ(acdbDisToF(L"nonsense", 2, &v), RTERROR);
  EXPECT_EQ(acdbAngToF(L"nonsense", 0, &v), RTERROR);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(acdbDisToF(nullptr, 2, &v), RTERROR);
}

}  // namespace
