// The drawing object per edition, and what JIS Z 3021:2010 draws differently from the base class:
// texts, its own symbols, the toe mark, the shapes it shares with the later editions and the closed
// note. K = (0, 0), H = 6 (u = 1), k = 5, S = 3, X = 1, T = 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "weld_draw_editions.h"
#include "weld_fixture.h"

namespace {

class WeldDraw2010 : public WeldDrawingTest {
 protected:
  void SetUp() override {
    WeldDrawingTest::SetUp();
    settings_.Load();
    info_.m_standard = L"JIS Z3021:2010";
    info_.m_upper.SURFACED = info_.m_lower.SURFACED = L"なし";
  }
  std::vector<std::string> Built() {
    std::unique_ptr<CWeldDrawCtrl> ctrl(Weld_NewDrawCtrl(info_.m_standard));
    WeldEntityList list;
    EXPECT_TRUE(ctrl->BuildSymbol(info_, {{-10, -10, 0}, {0, 0, 0}}, 1, true, list, settings_, false));
    std::vector<std::string> out;
    for (AcDbEntity* e : list) out.push_back(Describe(e));
    Weld_DeleteEntities(list);
    return out;
  }

  CWeldSettings settings_;
  CWeldSymInfo info_;
};

TEST(WeldEditions, EachEditionItsClass) {
  std::unique_ptr<CWeldDrawCtrl> ctrl(Weld_NewDrawCtrl(L"jis z3021:1987"));
  EXPECT_NE(dynamic_cast<CWeldDrawCtrlZ1987*>(ctrl.get()), nullptr);
  ctrl.reset(Weld_NewDrawCtrl(L"JIS Z3021:2010"));
  EXPECT_NE(dynamic_cast<CWeldDrawCtrlZ2010*>(ctrl.get()), nullptr);
  EXPECT_EQ(Weld_NewDrawCtrl(L"ISO 2553:1992"), nullptr);
  EXPECT_EQ(Weld_NewDrawCtrl(L"JIS"), nullptr);
}

TEST_F(WeldDraw2010, SizeLengthGapAndAngleTexts) {
  struct Case {
    const char* what;
    std::function<void(CWeldSideInfo&)> set;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"groove depth with the size in parentheses, never circled",
       [](CWeldSideInfo& s) {
         s.symbol = 520;
         s.DEEPORLEGLEN = L"6";
         s.SIZE = L"8";
         s.PORTION = 1;
       },
       {"TEXT 6(8) 9,1 h3 m21"}, {"CIRCLE"}},
      {"groove depth alone",
       [](CWeldSideInfo& s) {
         s.symbol = 520;
         s.DEEPORLEGLEN = L"6";
       },
       {"TEXT 6 4.5,1 h3 m21"}, {}},
      {"I groove: the size in parentheses", [](CWeldSideInfo& s) {
         s.symbol = 456;
         s.SIZE = L"3";
       },
       {"TEXT (3) 7.5,1 h3 m21"}, {}},
      {"fillet legs without parentheses",
       [](CWeldSideInfo& s) {
         s.symbol = 502;
         s.DEEPORLEGLEN = L"4";
         s.SIZE = L"6";
       },
       {"TEXT 4X6 7.5,1 h3 m21"}, {}},
      {"a V groove shows no length text", [](CWeldSideInfo& s) {
         s.symbol = 520;
         s.LENGTH = L"50";
       },
       {}, {"TEXT"}},
      {"a fillet's length, number and pitch",
       [](CWeldSideInfo& s) {
         s.symbol = 502;
         s.LENGTH = L"50";
         s.LOT = L"3";
         s.PITCH = L"150";
       },
       {"TEXT 50(3)-150 9,1 h3 m01"}, {}},
      {"a stud shows its gap where the angle would stand",
       [](CWeldSideInfo& s) {
         s.symbol = 501;
         s.GAP = L"10";
         s.ANG = L"30";
       },
       {"TEXT (10) 6,6.9 h3 m11"}, {"TEXT 30°", "TEXT 10 "}},
      {"a flare V groove shows no root gap", [](CWeldSideInfo& s) {
         s.symbol = 444;
         s.GAP = L"2";
       },
       {}, {"TEXT"}},
      {"an edge weld has no mark; its finish stands over the strokes",
       [](CWeldSideInfo& s) {
         s.symbol = 436;
         s.SURFACED = L"凸";
         s.FINISHED = L"G";
       },
       {"LINE 7,6 7,0", "TEXT G 7,6.9 h3 m11"}, {"ARC"}},
  };
  for (const Case& c : cases) {
    info_.m_upper = CWeldSideInfo();
    info_.m_upper.SURFACED = L"なし";
    c.set(info_.m_upper);
    std::vector<std::string> drawn = Built();
    for (const std::string& p : c.present) EXPECT_TRUE(Has(drawn, p)) << c.what << "\n" << Join(drawn);
    for (const std::string& a : c.absent) EXPECT_FALSE(HasPrefix(drawn, a)) << c.what << "\n" << Join(drawn);
  }
}

TEST_F(WeldDraw2010, SymbolsOfTheEdition) {
  struct Case {
    int upper, lower;
    std::vector<std::string> entities;
  };
  const Case cases[] = {
      // Surface joint opposite a symmetric V is centred; opposite a fillet it starts at C.
      {505, 520, {"LINE 0,0 14,0", "LINE 6.5,6 6.5,0", "LINE 9.5,6 9.5,0", "LINE 3,-5 8,0", "LINE 13,-5 8,0"}},
      {505, 502, {"LINE 0,0 10,0", "LINE 6,6 6,0", "LINE 9,6 9,0", "CPOLY 3,-5 3,0 8,0"}},
      // Bead on both sides: a circle of diameter H on the line; plug 2H by H.
      {434, 434, {"LINE 0,0 10,0", "ARC 6,0 r3 0>180", "ARC 6,0 r3 180>0"}},
      {470, 467, {"LINE 0,0 16,0", "POLY 3,0 3,6 15,6 15,0"}},
      {465, 467, {"LINE 0,0 16,0", "ARC 6,0 r3 0>180", "ARC 12,0 r3 0>180"}},
      {432, 467, {"LINE 0,0 14,0", "POLY 3,0 3,4 13,4 13,0"}},
      {436, 467, {"LINE 0,0 8,0", "LINE 5,6 5,0", "LINE 7,6 7,0", "LINE 3,6 3,0"}},
      {462, 467, {"LINE 0,0 7.21539,0", "CPOLY 4.607695,0 6.21539,6 3,6"}},
      {479, 467, {"LINE 0,0 13,0", "LINE 6,6 12,0", "LINE 3,6 9,0"}},
      {501, 467,
       {"LINE 0,0 10,0", "CIRCLE 6,3 r3", "LINE 3.87868,0.87868 8.12132,5.12132",
        "LINE 8.12132,0.87868 3.87868,5.12132"}},
      {482, 467, {"LINE 0,0 12,0", "ARC 7,0 r3 0>180", "LINE 3,1 11,1"}},
      {491, 467, {"LINE 0,0 10,0", "ARC 6,0 r3 0>180"}},
      // Numbers the edition does not draw.
      {437, 431, {"LINE 0,0 4,0"}},
  };
  for (const Case& c : cases) {
    info_.m_upper.symbol = c.upper;
    info_.m_lower.symbol = c.lower;
    EXPECT_EQ(Built(), c.entities) << c.upper << "/" << c.lower;
  }
  // The penetration bead below the line: 50 solids fanned from C, 8u wide and 3u deep.
  info_.m_upper.symbol = 467;
  info_.m_lower.symbol = 518;
  std::vector<std::string> drawn = Built();
  ASSERT_EQ(drawn.size(), 51u);
  EXPECT_EQ(drawn[1], "SOLID 7,0 11,0 10.9627,-0.1209");
  EXPECT_EQ(drawn[50], "SOLID 7,0 3.0373,-0.1209 3,0");
  EXPECT_EQ(drawn[25], "SOLID 7,0 7.2181,-2.9943 7,-3");
}

TEST_F(WeldDraw2010, ToeMarkAndClosedNote) {
  // The toe mark on a fillet: a stem 4 long and two half circles of radius 2, at 45 degrees
  // outside the slope (the fillet's corner at (3, 0)).
  info_.m_upper.symbol = 502;
  info_.m_upper.SURFACED = L"止端";
  std::vector<std::string> drawn = Built();
  double d0 = 0.9 + 5 / std::sqrt(2.0) + 2, s = 1 / std::sqrt(2.0);
  EXPECT_TRUE(Has(drawn, "LINE " + P({3 + d0 * s, d0 * s, 0}) + " " + P({3 + (d0 + 4) * s, (d0 + 4) * s, 0})))
      << Join(drawn);
  EXPECT_TRUE(Has(drawn, "ARC " + P({3 + d0 * s + 2 * s, d0 * s - 2 * s, 0}) + " r2 135>315")) << Join(drawn);
  // Upright on a V: stem over two half circles hanging from the stack point.
  info_.m_upper.symbol = 520;
  drawn = Built();
  EXPECT_TRUE(Has(drawn, "LINE 8,7.9 8,11.9")) << Join(drawn);
  EXPECT_TRUE(Has(drawn, "ARC 10,7.9 r2 180>0")) << Join(drawn);
  EXPECT_TRUE(Has(drawn, "ARC 6,7.9 r2 180>0")) << Join(drawn);

  // One note line below 2k - 2t high: the rectangle is 2k high, from the tail's strokes on.
  info_.m_upper = CWeldSideInfo();
  info_.TAIL = 1;
  info_.CLOSENOTE = 1;
  info_.INSTRUCT1 = L"A";
  drawn = Built();
  EXPECT_EQ(drawn.back(), "CPOLY 20,5 20,-5 23.5,-5 23.5,5") << Join(drawn);
  info_.m_standard = L"JIS Z3021:2000";
  EXPECT_FALSE(HasPrefix(Built(), "CPOLY"));
}

}  // namespace
