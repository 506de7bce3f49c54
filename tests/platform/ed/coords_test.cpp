#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ed/ed.h"

namespace {
class Coords : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
  }
};

std::vector<UINT> g_seen;
bool g_swallowClicks = false;
bool Filter(MSG* m) {
  g_seen.push_back(m->message);
  return g_swallowClicks && m->message == 0x0201;
}
}  // namespace

TEST_F(Coords, PixelsAndWorldFollowTheViewModel) {
  // VIEWCTR (210,148.5), VIEWSIZE 297, SCREENSIZE 1000x700: 700 pixels are 297 units.
  double wx, wy;
  tvx_pixel_to_world(500, 350, &wx, &wy);
  EXPECT_DOUBLE_EQ(wx, 210);
  EXPECT_DOUBLE_EQ(wy, 148.5);
  tvx_pixel_to_world(500 + 700, 0, &wx, &wy);
  EXPECT_DOUBLE_EQ(wx, 210 + 297);
  EXPECT_DOUBLE_EQ(wy, 148.5 + 148.5);  // y upwards
  POINT px;
  AcGePoint3d w(210 + 29.7, 148.5, 0);
  ASSERT_TRUE(acedCoordFromWorldToPixel(2, w, px));
  EXPECT_EQ(px.x, 570);
  EXPECT_EQ(px.y, 350);
  AcGePoint3d back;
  ASSERT_TRUE(acedCoordFromPixelToWorld(px, back));
  EXPECT_NEAR(back.x, 239.7, 1e-9);
}

TEST_F(Coords, TransBetweenWcsUcsAndExtrusion) {
  AcGeMatrix3d ucs;
  // UCS rotated 90 degrees about Z with its origin at (10,0,0).
  ucs.entry[0][0] = 0;
  ucs.entry[1][0] = 1;
  ucs.entry[0][1] = -1;
  ucs.entry[1][1] = 0;
  ucs.entry[0][3] = 10;
  ASSERT_EQ(acedSetCurrentUCS(ucs), RTNORM);
  resbuf wcs{}, ucsRb{};
  wcs.restype = RTSHORT;
  wcs.resval.rint = 0;
  ucsRb.restype = RTSHORT;
  ucsRb.resval.rint = 1;
  ads_point p = {1, 0, 0}, out;
  ASSERT_EQ(acedTrans(p, &ucsRb, &wcs, 0, out), RTNORM);
  EXPECT_NEAR(out[0], 10, 1e-12);
  EXPECT_NEAR(out[1], 1, 1e-12);
  ASSERT_EQ(acedTrans(p, &ucsRb, &wcs, 1, out), RTNORM);  // a displacement ignores the origin
  EXPECT_NEAR(out[0], 0, 1e-12);
  EXPECT_NEAR(out[1], 1, 1e-12);
  ads_point q = {10, 1, 0};
  ASSERT_EQ(acedTrans(q, &wcs, &ucsRb, 0, out), RTNORM);
  EXPECT_NEAR(out[0], 1, 1e-12);
  EXPECT_NEAR(out[1], 0, 1e-12);
  // The extrusion (0,0,-1) mirrors X (the arbitrary-axis rule).
  resbuf ecs{};
  ecs.restype = RT3DPOINT;
  ecs.resval.rpoint[2] = -1;
  ads_point r = {2, 3, 0};
  ASSERT_EQ(acedTrans(r, &ecs, &wcs, 0, out), RTNORM);
  EXPECT_NEAR(out[0], -2, 1e-12);
  EXPECT_NEAR(out[1], 3, 1e-12);
  resbuf bad{};
  bad.restype = RTSHORT;
  bad.resval.rint = 7;
  EXPECT_EQ(acedTrans(r, &bad, &wcs, 0, out), RTERROR);
  AcGeMatrix3d got;
  acedGetCurrentUCS(got);
  EXPECT_NEAR(got.entry[0][3], 10, 1e-12);
  EXPECT_NEAR(got.entry[1][0], 1, 1e-12);
}

TEST_F(Coords, WindowMessageFiltersSeeEventsAndMaySwallowThem) {
  g_seen.clear();
  ASSERT_TRUE(acedRegisterFilterWinMsg(Filter));
  EXPECT_FALSE(acedRegisterFilterWinMsg(Filter));
  g_swallowClicks = true;
  tvx_events_push(L">> move 1,1\n>> click left 5,5\n>> key press ctrl\n3,4\n");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 3);  // the swallowed click did not answer
  EXPECT_EQ(g_seen, (std::vector<UINT>{0x0200, 0x0201, 0x0202, 0x0100, 0x0101}));
  EXPECT_TRUE(acedRemoveFilterWinMsg(Filter));
  EXPECT_FALSE(acedRemoveFilterWinMsg(Filter));
  g_swallowClicks = false;
}

TEST_F(Coords, GrReadReportsMovesPicksKeysAndCancel) {
  tvx_events_push(L">> move 1,2\n>> click left 3,4\n>> click right\nab\n>> key press enter\n>> esc\n");
  int type = 0;
  resbuf rb{};
  ASSERT_EQ(acedGrRead(1, &type, &rb), RTNORM);
  EXPECT_EQ(type, 5);
  EXPECT_DOUBLE_EQ(rb.resval.rpoint[1], 2);
  ASSERT_EQ(acedGrRead(1, &type, &rb), RTNORM);
  EXPECT_EQ(type, 3);
  EXPECT_DOUBLE_EQ(rb.resval.rpoint[0], 3);
  ASSERT_EQ(acedGrRead(1, &type, &rb), RTNORM);
  EXPECT_EQ(type, 12);
  std::vector<int> keys;
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(acedGrRead(1, &type, &rb), RTNORM);
    EXPECT_EQ(type, 2);
    keys.push_back(rb.resval.rint);
  }
  EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 10, 13}));
  EXPECT_EQ(acedGrRead(1, &type, &rb), RTCAN);
}
