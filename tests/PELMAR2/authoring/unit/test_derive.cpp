// The automatic derivation and the completeness check.
#include "crendal_fixture.h"

namespace crendaltest {
namespace {

class DeriveTest : public ModelTest {
 protected:
  // Defines the straight group through two defined points.
  void DefineLine(StraightItem* s, PointItem* a, PointItem* b) {
    ASSERT_EQ(Def_WriteRecord(L"SPP", Group(L'S', s), {{L'P', a}, {L'P', b}}), kDefOk);
  }
  int ColourOf(const void* item) {
    int colour = 0;
    for (const Marking& m : Markings())
      if (m.item == item) colour = m.colour;
    return colour;
  }
};

TEST_F(DeriveTest, CrossingStraightsDefineTheirPointWhichDefinesAFurtherStraight) {
  PointItem* o = Origin();
  // Two crossing segments, defined from points on them; an undefined segment from the origin to
  // their crossing at (10, 10).
  StraightItem* h = Line(0, 10, 20, 10);
  StraightItem* v = Line(10, 0, 10, 20);
  StraightItem* diagonal = Line(0, 0, 10, 10);
  DefineLine(h, Fixed(0, 10, L"0,10"), Fixed(20, 10, L"20,10"));
  DefineLine(v, Fixed(10, 0, L"10,0"), Fixed(10, 20, L"10,20"));
  ASSERT_EQ(PelmarDef_DeriveAll(), kDefOk);
  PointItem* cross = Def_FindPointByCoordinates(10, 10);
  ASSERT_NE(cross, M().points.end);
  EXPECT_GT(cross->number, 0);
  EXPECT_EQ(ColourOf(cross), kDefColourDefined);
  EXPECT_GT(diagonal->number, 0);
  EXPECT_EQ(ColourOf(diagonal), kDefColourDefined);
  ConstructionRecord* r = Def_FindRecordOfItem({L'P', cross});
  EXPECT_EQ(r->function, L"PSS");
  r = Def_FindRecordOfItem({L'S', diagonal});
  EXPECT_EQ(tvx_to_utf8(Def_RecordDisplayText(r)), "S00003 = SPP(P1, P" + std::to_string(cross->number) + ")");
  (void)o;
}

TEST_F(DeriveTest, OnlyCrossingsOnTheDrawnPiecesBecomePoints) {
  PointItem* o = Origin();
  // a and c lie on one infinite line (one group, one record); b meets them only on their
  // extensions; the straight `cut` crosses the arc's circle outside the arc (the upper left
  // quarter of the circle around (50, 0)).
  StraightItem* a = Line(0, 0, 10, 0);
  StraightItem* b = Line(20, -5, 20, 5);
  StraightItem* c = Line(30, 0, 40, 0);
  DefineLine(a, o, Fixed(10, 0, L"10,0"));
  EXPECT_EQ(c->number, a->number);
  DefineLine(b, Fixed(20, -5, L"20,-5"), Fixed(20, 5, L"20,5"));
  PointItem* centre = Fixed(50, 0, L"50,0");
  CircleItem* arc = Def_AddCircleItem(centre, 5, Pt(50, 5), Pt(45, 0));
  StraightItem* cut = Line(52, -10, 52, 10);
  DefineLine(cut, Fixed(52, -10, L"52,-10"), Fixed(52, 10, L"52,10"));
  ASSERT_EQ(Def_WriteRecord(L"CPR", Group(L'C', arc), {{L'P', centre}}, L"5"), kDefOk);
  size_t before = 0;
  DEF_FOR(PointItem, p, M().points)++ before;
  ASSERT_EQ(PelmarDef_DeriveAll(), kDefOk);
  size_t after = 0;
  DEF_FOR(PointItem, p, M().points)++ after;
  EXPECT_EQ(after, before);
  EXPECT_EQ(Def_FindPointByCoordinates(20, 0), M().points.end);
  EXPECT_EQ(arc->start->number, 0);
  EXPECT_EQ(arc->end->number, 0);
}

TEST_F(DeriveTest, CircleByCentreAndPointBeforeThreePoints) {
  PointItem* o = Origin();
  PointItem* c = Fixed(10, 0, L"10,0");
  CircleItem* circle = Circle(10, 0, 10);  // through the origin
  Fixed(20, 0, L"20,0");
  Fixed(10, 10, L"10,10");
  ASSERT_EQ(PelmarDef_DeriveAll(), kDefOk);
  ASSERT_GT(circle->number, 0);
  ConstructionRecord* r = Def_FindRecordOfItem({L'C', circle});
  EXPECT_EQ(tvx_to_utf8(Def_RecordDisplayText(r)), "C00001 = CPP(P2, P1)");
  (void)o;
  (void)c;
  // A circle without its centre defined takes the first three points on it.
  CircleItem* other = Circle(100, 0, 5);
  Fixed(95, 0, L"95,0");
  Fixed(105, 0, L"105,0");
  Fixed(100, 5, L"100,5");
  ASSERT_EQ(PelmarDef_DeriveAll(), kDefOk);
  r = Def_FindRecordOfItem({L'C', other});
  ASSERT_NE(r, M().records.end);
  EXPECT_EQ(r->function, L"CPPP");
  // Its centre then follows as PC.
  EXPECT_EQ(Def_FindRecordOfItem({L'P', other->centre})->function, L"PC");
}

TEST_F(DeriveTest, CompletenessCheckShowsTheMissingItemsInYellow) {
  PointItem* o = Origin();
  StraightItem* s = Line(0, 0, 30, 0);
  LineDrawItem line;
  line.straight = s;
  Def_AddLineDraw(line);
  PointItem* end = Pt(30, 0);
  Def_RenumberItems();
  EXPECT_EQ(PelmarAds_CreatePDF_Stage3(), kDefError);
  EXPECT_EQ(ColourOf(end), kDefColourMissing);
  EXPECT_EQ(ColourOf(s), kDefColourMissing);
  EXPECT_EQ(ColourOf(o), 0);

  Markings().clear();
  Fixed(30, 0, L"30,0");
  ASSERT_EQ(PelmarDef_DeriveAll(), kDefOk);
  EXPECT_EQ(PelmarAds_CreatePDF_Stage3(), kDefOk);
  for (const Marking& m : Markings()) EXPECT_NE(m.colour, kDefColourMissing);
}

}  // namespace
}  // namespace crendaltest
