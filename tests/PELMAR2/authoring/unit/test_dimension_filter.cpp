// Which dimensions of a selection can become length variables.
#include <gtest/gtest.h>

#include <cmath>

#include "def_host.h"
#include "test_support.h"

namespace {

TEST(DimensionFilter, LinearDimensionsAlongAnAxisOrTheirPoints) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  const double pi = 3.141592653589793, a30 = pi / 6;
  struct Case {
    int type;
    double rotation;
    double x2, y2;  // the second definition point; the first is the origin
    bool passes;
  };
  const Case cases[] = {
      {0, a30, 10 * std::cos(a30), 10 * std::sin(a30), true},   // rotated along its points
      {0, a30, 10, 0, false},                                   // rotated at 30, points at 0
      {0, a30, -10 * std::cos(a30), -10 * std::sin(a30), true},  // the points the other way round
      {0, 0, 7, 3, true},                                       // horizontal
      {0, pi / 2, 7, 3, true},                                  // vertical
      {0, 3 * pi / 2 + 1e-8, 7, 3, true},
      {0, pi / 4 + 1e-5, 10, 10, false},
      {1, 0.7, 4, 9, true},  // aligned: always
      {32, a30, 10, 0, false},
      {32 | 1, 0, 4, 9, true},  // flag bits above the type do not count
      {2, 0, 10, 0, false},     // angular
      {3, 0, 10, 0, false},     // diameter
      {4, 0, 10, 0, false},     // radius
      {5, 0, 10, 0, false},     // angular by three points
      {6, 0, 10, 0, false},     // ordinate
  };
  for (const Case& c : cases) {
    ads_point p1 = {0, 0, 0}, p2 = {c.x2, c.y2, 0};
    resbuf* list = acutBuildList(RTDXF0, L"DIMENSION", 70, static_cast<short>(c.type), 13, p1, 14, p2, 50,
                                 c.rotation, RTNONE);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Def_DimensionPasses(list), c.passes) << "type " << c.type << " rotation " << c.rotation << " to "
                                                   << c.x2 << "," << c.y2;
    acutRelRb(list);
  }
}

}  // namespace
