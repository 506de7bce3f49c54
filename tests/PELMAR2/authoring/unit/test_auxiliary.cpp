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

// The two points only give the direction of an endless line, so the result may reach far beyond
// them: (5,10) and (6,10) become (0,10) to (100,10). Two equal points give no direction, and the
// call must return false.
TEST(AuxiliaryLine, ClippedToTheLimitsRectangle) {
  struct Case {
    const char* name;
    Geo2d_Point a, b;
    bool drawn;
    // Compared only when drawn is true; the zeros in the other rows are fillers.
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
    // Both ends start outside the rectangle, so an end that the call leaves unwritten cannot match
    // an expected one.
    Geo2d_Point from = {-1, -1}, to = {-1, -1};
    ASSERT_EQ(Def_ClipToLimits(c.a, c.b, 0, 0, 100, 50, &from, &to), c.drawn);
    if (!c.drawn) continue;
    // Either order of the ends.
    bool forward = std::hypot(from.x - c.from.x, from.y - c.from.y) < 1e-9;
    // Pairs the ends by testing from against the expected start. If it matches neither end, the
    // pair is taken as swapped and the checks below still fail.
    Geo2d_Point p = forward ? from : to, q = forward ? to : from;
    EXPECT_NEAR(p.x, c.from.x, 1e-9);
    EXPECT_NEAR(p.y, c.from.y, 1e-9);
    EXPECT_NEAR(q.x, c.to.x, 1e-9);
    EXPECT_NEAR(q.y, c.to.y, 1e-9);
  }
}

class AuxiliaryTools : public ModelTest {
 protected:
  // Also called by hand between the cases of a table test, so it has to leave a new document,
  // empty queues and an empty transcript each time.
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_events_clear();
    tvx_ui_clear_events();
    tvx_transcript_clear();
    // The dialogs share one remembered place, which would otherwise carry over from an earlier
    // test.
    Def_ResetDialogPlace();
  }
  // Drops unread answers and dialog events before the base class cleans up, so a test that stops
  // early cannot feed the next one.
  void TearDown() override {
    tvx_events_clear();
    tvx_ui_clear_events();
    ModelTest::TearDown();
  }
  // Every DRAFT entity as "L x1,y1 x2,y2" (ends in order) or "C x,y rR".
  static std::vector<std::string> Drafts() {
    std::vector<std::string> out;
    ads_name e;
    // An empty drawing has no first entity and gives an empty list.
    if (acdbEntNext(nullptr, e) != RTNORM) return out;
    do {
      resbuf* list = acdbEntGet(e);
      std::string type, ltype;
      double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, r = 0;
      for (resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == 0) type = tvx_to_utf8(rb->resval.rstring);
        // An entity without a group 6 leaves ltype empty, so figures drawn in the default linetype
        // are filtered out below.
        if (rb->restype == 6) ltype = tvx_to_utf8(rb->resval.rstring);
        if (rb->restype == 10) std::copy(rb->resval.rpoint, rb->resval.rpoint + 3, a);
        if (rb->restype == 11) std::copy(rb->resval.rpoint, rb->resval.rpoint + 3, b);
        if (rb->restype == 40) r = rb->resval.rreal;
      }
      // The strings and coordinates were copied out in the loop, so the list can be released
      // before the filter skips an entity.
      acutRelRb(list);
      if (ltype != "DRAFT") continue;
      char text[160];
      if (type == "LINE") {
        // Puts the end with the smaller x first, or the smaller y when the x values agree within
        // 1e-9: a vertical drawn from 50,50 to 50,0 reads "L 50.000,0.000 50.000,50.000".
        if (a[0] > b[0] + 1e-9 || (std::fabs(a[0] - b[0]) <= 1e-9 && a[1] > b[1])) std::swap(a, b);
        // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as
        // "-0.000" and break the text comparison.
        std::snprintf(text, sizeof text, "L %.3f,%.3f %.3f,%.3f", a[0] + 0.0, a[1] + 0.0, b[0] + 0.0, b[1] + 0.0);
      } else {
        // Whatever is not a LINE is written as a circle, with r staying 0 if it has no group 40.
        std::snprintf(text, sizeof text, "C %.3f,%.3f r%.3f", a[0] + 0.0, a[1] + 0.0, r);
      }
      out.push_back(text);
    } while (acdbEntNext(e, e) == RTNORM);
    return out;
  }
  static std::vector<std::string> Circles() {
    std::vector<std::string> out;
    ads_name e;
    if (acdbEntNext(nullptr, e) != RTNORM) return out;
    do {
      resbuf* list = acdbEntGet(e);
      std::string type, ltype;
      double c[3] = {0, 0, 0}, r = 0;
      // Stays at 256, the BYLAYER colour, when the entity has no group 62.
      int colour = 256;
      for (resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == 0) type = tvx_to_utf8(rb->resval.rstring);
        if (rb->restype == 6) ltype = tvx_to_utf8(rb->resval.rstring);
        if (rb->restype == 62) colour = rb->resval.rint;
        if (rb->restype == 10) std::copy(rb->resval.rpoint, rb->resval.rpoint + 3, c);
        if (rb->restype == 40) r = rb->resval.rreal;
      }
      acutRelRb(list);
      // Unlike Drafts, this keeps circles of every linetype and puts linetype and colour in the
      // text, so a test can check both.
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
  // The palette comes back after a tool ends, and this second event closes it.
  tvx_ui_queue_event(L"press cancel");
  // Too small first (half the distance is 5), then 13: the centre 12 to the left of (0,0)->(10,0).
  tvx_events_push(L"0,0\n10,0\n4\n0,0\n0,0\n10,0\n13\n\n");
  // Radius 4 is refused and the questions restart at the first point, where the repeated 0,0 is
  // refused too. With 13 the centre lies sqrt(13*13 - 5*5) = 12 from the midpoint (5,0). The empty
  // answer ends the tool.
  ASSERT_EQ(PelmarDef_AuxiliaryLines(0), kDefOk);
  const std::string t = tvx_to_utf8(tvx_transcript());
  EXPECT_NE(t.find("半径が小さすぎて円が作成できません."), std::string::npos) << t;
  EXPECT_NE(t.find("\n一点目と同じ点は指示できません."), std::string::npos) << t;
  // A single entry also proves that the refused radius left no circle behind.
  EXPECT_EQ(Circles(), std::vector<std::string>({"DRAFT 134 5.000,12.000 r13.000"})) << t;
}

// The tools that need no number list, each on a small figure: what each draws, so that the
// solvers are asked with the picked elements in their order.
TEST_F(AuxiliaryTools, ToolsDrawTheirLinesAndCircles) {
  struct Case {
    const char* name;
    const wchar_t* tile;
    // Run as commands before the tool starts. In a LINE row the space enters the last point and
    // the newline ends the command.
    const wchar_t* figure;
    const wchar_t* answers;
    std::vector<std::string> drawn;
  };
  // Some rows have more than one solution, and the picks decide. In K the circles of radius 20
  // through (50,20) have their centres at x = 30 or 70, and the picks at x = 80 select 70. In row
  // 9 the line y = x leaves the limits at the top edge, hence the end (50,50).
  const Case cases[] = {
      {"4 tangent from a point", L"a40_hd_imbtn_4", L"CIRCLE 50,20 10\n", L"20,10\n50,10\n\n",
       {"L 0.000,10.000 100.000,10.000"}},
      {"5 tangent at an angle", L"a40_hd_imbtn_5", L"CIRCLE 50,20 10\n", L"0\n50,30\n\n", {"L 0.000,30.000 100.000,30.000"}},
      {"6 common tangent", L"a40_hd_imbtn_6", L"CIRCLE 30,25 5\nCIRCLE 70,25 5\n", L"30,30\n70,30\n\n",
       {"L 0.000,30.000 100.000,30.000"}},
      {"7 perpendicular", L"a40_hd_imbtn_7", L"LINE 10,10 90,10 \n", L"50,30\n50,10\n\n", {"L 50.000,0.000 50.000,50.000"}},
      {"8 parallel", L"a40_hd_imbtn_8", L"LINE 10,10 90,10 \n", L"50,30\n50,10\n\n", {"L 0.000,30.000 100.000,30.000"}},
      {"9 two points", L"a40_hd_imbtn_9", L"", L"10,10\n10,10\n20,20\n\n", {"L 0.000,0.000 50.000,50.000"}},
      {"E centre and a point", L"a40_hd_imbtn_e", L"", L"50,25\n60,25\n\n", {"C 50.000,25.000 r10.000"}},
      {"G three points", L"a40_hd_imbtn_g", L"", L"40,25\n60,25\n50,35\n\n", {"C 50.000,25.000 r10.000"}},
      {"I centre touching a line", L"a40_hd_imbtn_i", L"LINE 0,10 100,10 \n", L"50,25\n50,10\n\n",
       {"C 50.000,25.000 r15.000"}},
      {"K a point and two lines", L"a40_hd_imbtn_k", L"LINE 0,0 100,0 \nLINE 0,40 100,40 \n", L"50,20\n80,0\n80,40\n\n",
       {"C 70.000,20.000 r20.000"}},
      {"L two lines and a radius", L"a40_hd_imbtn_l", L"LINE 0,0 100,0 \nLINE 0,0 0,50 \n", L"50,0\n0,40\n10\n\n",
       {"C 10.000,10.000 r10.000"}},
      {"M three lines", L"a40_hd_imbtn_m", L"LINE 0,0 100,0 \nLINE 0,40 100,40 \nLINE 0,0 0,50 \n",
       L"50,0\n50,40\n0,20\n\n", {"C 20.000,20.000 r20.000"}},
      {"N the whole line", L"a40_hd_imbtn_n", L"LINE 10,10 20,20 \n", L"15,15\n\n", {"L 0.000,0.000 50.000,50.000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own document, or the drafts of earlier cases would show up in Drafts.
    // The framework's own TearDown then matches the last SetUp here.
    TearDown();
    SetUp();
    // The limits must be set before the tool runs, since the expected lines end on this rectangle.
    tvx_events_push(std::wstring(L"(setvar \"LIMMIN\" '(0 0))\n(setvar \"LIMMAX\" '(100 50))\n") + c.figure);
    // Works off the queued commands now, so the figure exists before the tool's answers are
    // pushed.
    tvx_command_loop(false);
    tvx_transcript_clear();
    tvx_ui_queue_event(std::wstring(L"press ") + c.tile);
    tvx_ui_queue_event(L"press cancel");
    tvx_events_push(c.answers);
    ASSERT_EQ(PelmarDef_AuxiliaryLines(0), kDefOk);
    EXPECT_EQ(Drafts(), c.drawn) << tvx_to_utf8(tvx_transcript());
  }
}

// A horizontal line through a point above the limits draws nothing and says so; the one through
// a point inside is drawn.
TEST_F(AuxiliaryTools, ALineThatMissesTheLimitsIsNotDrawn) {
  tvx_events_push(L"(setvar \"LIMMIN\" '(0 0))\n(setvar \"LIMMAX\" '(100 50))\n");
  tvx_command_loop(false);
  tvx_transcript_clear();
  tvx_ui_queue_event(L"press a40_hd_imbtn_1");
  tvx_ui_queue_event(L"press cancel");
  tvx_events_push(L"50,80\n50,20\n\n");
  ASSERT_EQ(PelmarDef_AuxiliaryLines(0), kDefOk);
  const std::string t = tvx_to_utf8(tvx_transcript());
  // The echoed answer is part of the searched text, which ties the message to the first point,
  // 50,80.
  EXPECT_NE(t.find("50,80\n下書き線が作成できません."), std::string::npos) << t;
  // The tool keeps asking after the refusal: the second point, 50,20, still gives its line.
  EXPECT_EQ(Drafts(), std::vector<std::string>({"L 0.000,20.000 100.000,20.000"}));
}

}  // namespace
}  // namespace crendaltest
