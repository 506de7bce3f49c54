// Auxiliary lines: the segment over the limits rectangle, a line that misses it, and the circle of
// two points and a radius (left of the direction, or refused when the radius is too small).
#include <gtest/gtest.h>

#include "crendal_fixture.h"
#include "def_auxiliary.h"
#include "def_choice.h"
#include "ed/ed.h"
#include "mfc/ui_events.h"

namespace crendaltest {
namespace {

TEST(AuxiliaryLine, ClippedToTheLimitsRectangle) {
  struct Case {
    const char* name;
    Geo2d_Point a, b;
    bool drawn;
    Geo2d_Point from, to;
  };
  const Case cases[] = {
      {"horizontal", {5, 10}, {6, 10}, true, {0, 10}, {100, 10}},
      {"vertical", {30, -5}, {30, 5}, true, {30, 0}, {30, 50}},
      // Through a corner the corner counts once.
      {"diagonal through two corners", {1, 0.5}, {2, 1}, true, {0, 0}, {100, 50}},
      {"steep", {10, 0}, {20, 50}, true, {10, 0}, {20, 50}},
      {"misses the rectangle", {0, 60}, {10, 70}, false, {0, 0}, {0, 0}},
      {"one point only", {0, 0}, {0, 0}, false, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Geo2d_Point from = {-1, -1}, to = {-1, -1};
    ASSERT_EQ(Def_ClipToLimits(c.a, c.b, 0, 0, 100, 50, &from, &to), c.drawn);
    if (!c.drawn) continue;
    // Either order of the ends.
    bool forward = std::hypot(from.x - c.from.x, from.y - c.from.y) < 1e-9;
    Geo2d_Point p = forward ? from : to, q = forward ? to : from;
    EXPECT_NEAR(p.x, c.from.x, 1e-9);
    EXPECT_NEAR(p.y, c.from.y, 1e-9);
    EXPECT_NEAR(q.x, c.to.x, 1e-9);
    EXPECT_NEAR(q.y, c.to.y, 1e-9);
  }
}

class AuxiliaryTools : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_events_clear();
    tvx_ui_clear_events();
    tvx_transcript_clear();
    Def_ResetDialogPlace();
  }
  void TearDown() override {
    tvx_events_clear();
    tvx_ui_clear_events();
    ModelTest::TearDown();
  }
  static std::vector<std::string> Circles() {
    std::vector<std::string> out;
    ads_name e;
    if (acdbEntNext(nullptr, e) != RTNORM) return out;
    do {
      resbuf* list = acdbEntGet(e);
      std::string type, ltype;
      double c[3] = {0, 0, 0}, r = 0;
      int colour = 256;
      for (resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == 0) type = tvx_to_utf8(rb->resval.rstring);
        if (rb->restype == 6) ltype = tvx_to_utf8(rb->resval.rstring);
        if (rb->restype == 62) colour = rb->resval.rint;
        if (rb->restype == 10) std::copy(rb->resval.rpoint, rb->resval.rpoint + 3, c);
        if (rb->restype == 40) r = rb->resval.rreal;
      }
      acutRelRb(list);
      if (type != "CIRCLE") continue;
      char text[128];
      std::snprintf(text, sizeof text, "%s %d %.3f,%.3f r%.3f", ltype.c_str(), colour, c[0], c[1], r);
      out.push_back(text);
    } while (acdbEntNext(e, e) == RTNORM);
    return out;
  }
};

TEST_F(AuxiliaryTools, TwoPointsAndARadiusDrawTheCircleOnTheLeft) {
  tvx_ui_queue_event(L"press a40_hd_imbtn_f");
  tvx_ui_queue_event(L"press cancel");
  // Too small first (half the distance is 5), then 13: the centre 12 to the left of (0,0)->(10,0).
  tvx_events_push(L"0,0\n10,0\n4\n0,0\n0,0\n10,0\n13\n\n");
  ASSERT_EQ(PelmarDef_AuxiliaryLines(0), kDefOk);
  const std::string t = tvx_to_utf8(tvx_transcript());
  EXPECT_NE(t.find("半径が小さすぎて円が作成できません."), std::string::npos) << t;
  EXPECT_NE(t.find("\n一点目と同じ点は指示できません."), std::string::npos) << t;
  EXPECT_EQ(Circles(), std::vector<std::string>({"DRAFT 134 5.000,12.000 r13.000"})) << t;
}

}  // namespace
}  // namespace crendaltest
