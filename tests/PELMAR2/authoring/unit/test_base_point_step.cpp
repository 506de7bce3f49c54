// The insertion base point step: only a defined point is taken, and the markers of the old and the
// new base point change colour (the origin keeps its own).
#include "crendal_fixture.h"
#include "def_host.h"
#include "ed/ed.h"

namespace crendaltest {
namespace {

class BasePointStep : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_events_clear();
  }
  void TearDown() override {
    tvx_events_clear();
    ModelTest::TearDown();
  }
  int Step(const wchar_t* answers) {
    tvx_events_clear();
    tvx_events_push(answers);
    Markings().clear();
    tvx_transcript_clear();
    return PelmarDef_BasePointStep();
  }
  static int ColourGiven(const PointItem* p) {
    int colour = -1;
    for (const Marking& m : Markings())
      if (m.kind == L'P' && m.item == p) colour = m.colour;
    return colour;
  }
};

TEST_F(BasePointStep, ADefinedPointBecomesTheBaseAndTheMarkersChangeColour) {
  PointItem* o = Origin();
  PointItem* a = Fixed(10, 0, L"10,0");
  PointItem* b = Fixed(0, 10, L"0,10");
  Pt(5, 5);  // drawn, not defined
  Def_RenumberItems();

  // Enter and an undefined point are asked again.
  ASSERT_EQ(Step(L"\n5,5\n10,0\n"), kDefOk);
  EXPECT_EQ(M().base, a);
  EXPECT_NE(tvx_transcript().find(L"指示した点は定義されていません."), std::wstring::npos);
  EXPECT_EQ(ColourGiven(o), 3);
  EXPECT_EQ(ColourGiven(a), 4);

  ASSERT_EQ(Step(L"0,10\n"), kDefOk);
  EXPECT_EQ(M().base, b);
  EXPECT_EQ(ColourGiven(a), 6);
  EXPECT_EQ(ColourGiven(b), 4);

  // The origin as base point keeps the origin's colour.
  ASSERT_EQ(Step(L"0,0\n"), kDefOk);
  EXPECT_EQ(M().base, o);
  EXPECT_EQ(ColourGiven(b), 6);
  EXPECT_EQ(ColourGiven(o), 3);

  // Escape (the input ends) leaves the base point as it was.
  EXPECT_EQ(Step(L""), kDefCancel);
  EXPECT_EQ(M().base, o);
}

}  // namespace
}  // namespace crendaltest
