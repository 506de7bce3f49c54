// The size a linear dimension would measure with the cursor at a point, as the fit follows it.
#include <gtest/gtest.h>

#include "dimlin.h"

namespace {

struct PredictCase {
  const char* name;
  int type;
  double angle;
  double x2, y2;  // second point, the first at the origin
  double cx, cy;  // cursor
  int directionBefore;
  double distance;
  int directionAfter;
};

const PredictCase kCases[] = {
    {"horizontal above the points", 0, 0, 30, 5, 15, 20, 0, 30, 1},
    {"vertical beside the points", 0, 0, 30, 5, 40, 2, 1, 5, 0},
    {"corner region keeps the direction", 0, 0, 30, 5, 40, 20, 0, 5, 0},
    {"inside both spans keeps it", 0, 0, 30, 5, 10, 2, 1, 30, 1},
    {"same x: the frame turns with the points", 0, 0, 0, 12, 5, 6, 1, 12, 1},
    {"aligned measures along the points", 1, 0, 30, 40, 100, -100, 0, 50, 0},
    {"angled frame", 2, 90, 30, 5, 15, 3, 1, 5, 1},
    {"second point left and below", 0, 0, -20, -8, -10, 5, 0, 20, 1},
};

TEST(DimlinPredict, DistanceAndDirectionByRegion) {
  for (const PredictCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ads_point first = {0, 0, 0}, second = {c.x2, c.y2, 0}, cursor = {c.cx, c.cy, 0};
    int direction = c.directionBefore;
    EXPECT_NEAR(Dimlin_PredictDistance(c.type, c.angle, first, second, cursor, &direction), c.distance, 1e-9);
    EXPECT_EQ(direction, c.directionAfter);
  }
}

}  // namespace
