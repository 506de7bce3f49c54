// What ISO 2553 draws differently from the base class: the dashed identification line and the
// sides standing on it, the staggered layout with its pitch text, its texts and marks, its own
// symbols and the shapes it shares with JIS 2010. K = (0, 0), H = 6 (u = 1), k = 5, S = 3, X = 1,
// T = 3, g = 1, t = 0.9; a half-width character is T / 2 wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "weld_draw_editions.h"
#include "tvx_symtab.h"
#include "weld_fixture.h"

namespace {

class WeldDrawISO : public WeldDrawingTest {
 protected:
  void SetUp() override {
    WeldDrawingTest::SetUp();
    settings_.Load();
    info_.m_standard = L"ISO  2553:1992";
    info_.m_upper.SURFACED = info_.m_lower.SURFACED = L"なし";
  }
  // The entities of the symbol; `keep` receives them undeleted when given.
  std::vector<std::string> Built(bool right = true, WeldEntityList* keep = nullptr) {
    std::unique_ptr<CWeldDrawCtrl> ctrl(Weld_NewDrawCtrl(info_.m_standard));
    WeldEntityList list;
    EXPECT_TRUE(ctrl->BuildSymbol(info_, {{-10, -10, 0}, {0, 0, 0}}, 1, right, list, settings_, false));
    std::vector<std::string> out;
    for (AcDbEntity* e : list) out.push_back(Describe(e));
    if (keep)
      *keep = list;
    else
      Weld_DeleteEntities(list);
    return out;
  }
  void Expect(const std::vector<std::string>& drawn, const std::vector<std::string>& present,
              const std::vector<std::string>& absent, const char* what) {
    for (const std::string& p : present) EXPECT_TRUE(Has(drawn, p)) << what << ": " << p << "\n" << Join(drawn);
    for (const std::string& a : absent) EXPECT_FALSE(HasPrefix(drawn, a)) << what << ": " << a << "\n" << Join(drawn);
  }

  CWeldSettings settings_;
  CWeldSymInfo info_;
};

TEST(WeldEditions, ISOHasItsClass) {
  std::unique_ptr<CWeldDrawCtrl> ctrl(Weld_NewDrawCtrl(L"iso  2553:1992"));
  EXPECT_NE(dynamic_cast<CWeldDrawCtrlISO2553*>(ctrl.get()), nullptr);
  EXPECT_EQ(Weld_NewDrawCtrl(L"ISO 2553:1992"), nullptr);
}

TEST_F(WeldDrawISO, TextsOfTheEdition) {
  struct Case {
    const char* what;
    std::function<void(CWeldSideInfo&)> set;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"a fillet's throat and size run together",
       [](CWeldSideInfo& s) {
         s.symbol = 502;
         s.DEEPORLEGLEN = L"a";
         s.SIZE = L"5";
       },
       {"LINE 0,0 13,0", "TEXT a5 6,1 h3 m21", "CPOLY 7,5 7,0 12,0"}, {}},
      {"number, length and pitch",
       [](CWeldSideInfo& s) {
         s.symbol = 502;
         s.LENGTH = L"3";
         s.LOT = L"50";
         s.PITCH = L"150";
       },
       {"TEXT 3X50(150) 9,1 h3 m01"}, {}},
      {"no root gap, angle or finishing text, and no room for them",
       [](CWeldSideInfo& s) {
         s.symbol = 520;
         s.ANG = L"60";
         s.GAP = L"2";
         s.SURFACED = L"平ら";
         s.FINISHED = L"G";
       },
       {"LINE 0,0 14,0", "LINE 4.25,5.9 11.75,5.9"}, {"TEXT"}},
      {"a partial-penetration groove is never circled",
       [](CWeldSideInfo& s) {
         s.symbol = 472;
         s.SIZE = L"4";
         s.PORTION = 1;
       },
       {"TEXT 4 4.5,1 h3 m21"}, {"CIRCLE"}},
      {"the flush mark with its machining sign",
       [](CWeldSideInfo& s) {
         s.symbol = 520;
         s.SURFACED = L"同一";
       },
       {"LINE 4.25,5.9 11.75,5.9", "LINE 6.125,10.55 9.875,10.55", "LINE 6.125,10.55 8,6.8", "LINE 8,6.8 11.75,14.3"},
       {}},
  };
  for (const Case& c : cases) {
    info_.m_upper = CWeldSideInfo();
    info_.m_upper.SURFACED = L"なし";
    c.set(info_.m_upper);
    Expect(Built(), c.present, c.absent, c.what);
  }
}

TEST_F(WeldDrawISO, ToeMarkStandsPerpendicularToTheFilletSlope) {
  info_.m_upper.symbol = 502;
  info_.m_upper.SURFACED = L"止端";
  std::vector<std::string> drawn = Built();
  // The corner O = (3, 0); the mark is built at B = O + (0, k/sqrt2 + t) and turned by -45 degrees.
  AcGePoint3d O(3, 0, 0);
  AcGeMatrix3d turn = AcGeMatrix3d::rotation(-M_PI / 4, AcGeVector3d::kZAxis, O);
  double by = 5 / std::sqrt(2.0) + 0.9, r = 1.875;
  AcGePoint3d s0 = turn * AcGePoint3d(3, by + r, 0), s1 = turn * AcGePoint3d(3, by + 5.625, 0);
  AcGePoint3d c1 = turn * AcGePoint3d(3 + r, by + r, 0), c2 = turn * AcGePoint3d(3 - r, by + r, 0);
  EXPECT_TRUE(Has(drawn, "LINE " + P(s0) + " " + P(s1))) << Join(drawn);
  EXPECT_TRUE(Has(drawn, "ARC " + P(c1) + " r1.875 135>315")) << Join(drawn);
  EXPECT_TRUE(Has(drawn, "ARC " + P(c2) + " r1.875 135>315")) << Join(drawn);
}

TEST_F(WeldDrawISO, StaggeredFilletInBothDirections) {
  for (CWeldSideInfo* side : {&info_.m_upper, &info_.m_lower}) {
    side->symbol = 510;
    side->LENGTH = L"3";
    side->LOT = L"50";
    side->PITCH = L"150";
  }
  // Fillets, 3X50, the second mark k wide, then (150); the line ends X after the pitch text.
  std::vector<std::string> drawn = Built(true);
  Expect(drawn,
         {"LINE 0,0 30.5,0", "CPOLY 3,5 3,0 8,0", "CPOLY 3,-5 3,0 8,0", "TEXT 3X50 9,1 h3 m01",
          "TEXT 3X50 9,-1 h3 m03", "LINE 16,6 21,6", "LINE 18.5,0 21,6", "LINE 21,-6 16,-6", "LINE 18.5,0 16,-6",
          "TEXT (150) 22,1 h3 m01", "TEXT (150) 22,-1 h3 m03"},
         {}, "right");
  // Towards -X the pitch text stands next to the start point, then the mark, the text and the fillets.
  drawn = Built(false);
  Expect(drawn,
         {"LINE 0,0 -30.5,0", "CPOLY -29.5,5 -29.5,0 -24.5,0", "TEXT 3X50 -23.5,1 h3 m01", "LINE -16.5,6 -11.5,6",
          "LINE -14,0 -11.5,6", "TEXT (150) -10.5,1 h3 m01", "TEXT (150) -10.5,-1 h3 m03"},
         {}, "left");
}

TEST_F(WeldDrawISO, IdentificationLine) {
  // On the lower side only: the dashed line runs g below the reference line and the lower side
  // moves g down with it; the upper side is untouched.
  info_.m_upper.symbol = 520;
  info_.m_lower.symbol = 520;
  info_.m_lower.ISOSUBLINE = 1;
  WeldEntityList kept;
  std::vector<std::string> drawn = Built(true, &kept);
  Expect(drawn, {"LINE 0,0 14,0", "LINE 0,-1 14,-1", "LINE 3,5 8,0", "LINE 3,-6 8,-1", "LINE 13,-6 8,-1"},
         {"LINE 3,-5 8,0"}, "lower");
  ASSERT_GE(kept.size(), 2u);
  AcDbObjectId dashed = kept[1]->linetypeId();
  Weld_DeleteEntities(kept);
  AcDbObjectId expected;
  ASSERT_EQ(Tvx_FindLinetypeId(expected, L"WELDISOSUBLINE", db_), Acad::eOk);
  EXPECT_EQ(dashed, expected);

  // On both sides: one dashed line, above, and both sides moved away from the reference line.
  info_.m_upper.ISOSUBLINE = 1;
  drawn = Built();
  Expect(drawn, {"LINE 0,1 14,1", "LINE 3,6 8,1", "LINE 3,-6 8,-1"}, {"LINE 0,-1 14,-1"}, "both");
}

TEST_F(WeldDrawISO, SymbolsOfTheEdition) {
  struct Case {
    int upper, lower;
    std::vector<std::string> entities;
  };
  const Case cases[] = {
      // Bead on both sides: a circle of diameter H on the line; plug 2H by H.
      {434, 434, {"LINE 0,0 10,0", "ARC 6,0 r3 0>180", "ARC 6,0 r3 180>0"}},
      {470, 467, {"LINE 0,0 16,0", "POLY 3,0 3,6 15,6 15,0"}},
      {436, 467, {"LINE 0,0 7,0", "LINE 4.5,6 4.5,0", "LINE 6,6 6,0", "LINE 3,6 3,0"}},
      {468, 467, {"LINE 0,0 14,0", "POLY 3,0 3,5 13,5 13,0", "TEXT M 8,1.875 h2.5 m12"}},
      {459, 467, {"LINE 0,0 7,0", "LINE 3,6 3,0", "ARC 3,6 r3 270>0"}},
      {495, 467, {"LINE 0,0 10,0", "CIRCLE 6,3 r3"}},
      {505, 467, {"LINE 0,0 10,0", "LINE 3,1.875 9,1.875"}},
      // Numbers the edition does not draw.
      {444, 431, {"LINE 0,0 4,0"}},
  };
  for (const Case& c : cases) {
    info_.m_upper.symbol = c.upper;
    info_.m_lower.symbol = c.lower;
    std::vector<std::string> drawn = Built();
    for (const std::string& e : c.entities) EXPECT_TRUE(Has(drawn, e)) << c.upper << "/" << c.lower << ": " << e
                                                                        << "\n" << Join(drawn);
    if (c.upper == 444) {
      EXPECT_EQ(drawn.size(), 1u) << Join(drawn);
    }
  }
}

TEST_F(WeldDrawISO, ClosedNote) {
  info_.TAIL = 1;
  info_.CLOSENOTE = 1;
  info_.INSTRUCT1 = L"A";
  std::vector<std::string> drawn = Built();
  EXPECT_EQ(drawn.back(), "CPOLY 20,5 20,-5 23.5,-5 23.5,5") << Join(drawn);
}

}  // namespace
