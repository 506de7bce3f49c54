// The circle, straight and point constructions on a small drawn figure: the picks each accepts
// or refuses with its alert, going back one question, and the record written.
#include <gtest/gtest.h>

#include "crendal_fixture.h"
#include "def_choice.h"
#include "def_define.h"
#include "def_host.h"
#include "ed/ed.h"
#include "mfc/ui_events.h"

namespace crendaltest {
namespace {

// The circle D (centre at the origin, radius 10) with a tangent line T at y = 10, a circle K
// touching D from outside at (10, 0), and defined points on D at (-10, 0) and (0, -10). T and K
// are defined; D is not.
class Define : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_events_clear();
    tvx_ui_clear_events();
    Def_ResetDialogPlace();
    o = Origin();
    d = DrawCircle(L"CIRCLE 0,0 10\n");
    t = DrawLine(L"LINE -20,10 20,10 \n");
    k = DrawCircle(L"CIRCLE 15,0 5\n");
    // Drawn from right to left, tangent to D, without a definition.
    l = DrawLine(L"LINE 30,-10 -30,-10 \n");
    a = Fixed(-10, 0, L"-10,0");
    b = Fixed(0, -10, L"0,-10");
    PointItem* t1 = Fixed(-20, 10, L"-20,10");
    PointItem* t2 = Fixed(20, 10, L"20,10");
    ASSERT_EQ(Def_WriteRecord(L"SPP", Group(L'S', t), {{L'P', t1}, {L'P', t2}}), kDefOk);
    PointItem* kc = Fixed(15, 0, L"15,0");
    ASSERT_EQ(Def_WriteRecord(L"CPR", Group(L'C', k), {{L'P', kc}}, L"5"), kDefOk);
    // A defined line M at y = 30, away from D.
    StraightItem* far = DrawLine(L"LINE -20,30 20,30 \n");
    ASSERT_EQ(Def_WriteRecord(L"SPP", Group(L'S', far), {{L'P', Fixed(-20, 30, L"-20,30")}, {L'P', Fixed(20, 30, L"20,30")}}),
              kDefOk);
    Def_RenumberItems();
  }
  void TearDown() override {
    tvx_events_clear();
    tvx_ui_clear_events();
    ModelTest::TearDown();
  }
  static void Draw(const wchar_t* command) {
    tvx_events_push(command);
    tvx_command_loop(false);
  }
  CircleItem* DrawCircle(const wchar_t* command) {
    Draw(command);
    ads_name e;
    EXPECT_EQ(acdbEntLast(e), RTNORM);
    CircleItem* c = nullptr;
    EXPECT_EQ(Def_AnalyseCircle(e, 0, &c), kDefOk);
    return c;
  }
  StraightItem* DrawLine(const wchar_t* command) {
    Draw(command);
    ads_name e;
    EXPECT_EQ(acdbEntLast(e), RTNORM);
    StraightItem* s = nullptr;
    EXPECT_EQ(Def_AnalyseLine(e, 0, &s), kDefOk);
    return s;
  }
  // Runs a construction with the command-line answers and the dialog events.
  template <class F>
  int Run(F construction, const wchar_t* answers, const std::vector<const wchar_t*>& dialog = {}) {
    tvx_events_clear();
    tvx_ui_clear_events();
    tvx_events_push(answers);
    for (const wchar_t* e : dialog) tvx_ui_queue_event(e);
    tvx_transcript_clear();
    return construction();
  }
  std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  std::string LastRecord() {
    ConstructionRecord* last = nullptr;
    DEF_FOR(ConstructionRecord, r, M().records) last = r;
    return tvx_to_utf8(Def_RecordDisplayText(last));
  }
  static int ColourGiven(wchar_t kind, const void* item) {
    int colour = -1;
    for (const Marking& m : Markings())
      if (m.kind == kind && m.item == item) colour = m.colour;
    return colour;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  PointItem *o = nullptr, *a = nullptr, *b = nullptr;
  CircleItem *d = nullptr, *k = nullptr;
  StraightItem *t = nullptr, *l = nullptr;
};

TEST_F(Define, CircleChoicesCheckTheirPicksAndWriteTheirRecords) {
  struct Case {
    const char* name;
    int choice;
    const wchar_t* answers;
    std::vector<const wchar_t*> dialog;
    const char* record;         // the start of the record written
    std::vector<const char*> alerts;  // shown on the way, in order
  };
  const Case cases[] = {
      // Choice 1 words its own two alerts without the line break.
      {"centre and radius", 1, L"30,30\n-10,0\n0,0\n", {L"press accept"}, "C00002 = CPR(P1,10.000000)",
       {"\"TVXCAD\": 指示した点は定義されていません.", "\"TVXCAD\": 指示した点は定義する円の中心ではありません."}},
      {"the centre is no point on the circle", 2, L"0,0\n0,0\n0,-10\n", {}, "C00002 = CPP(P1, P3)",
       {"\\n一点目と同じ点は指示できません."}},
      {"a point off the circle", 3, L"-10,0\n15,0\n0,-10\n", {L"set a40_gs1_ebx_s1 12", L"press accept"},
       "C00002 = CPPR(P2, P3,12, A)", {"\\n指示した点は定義する円上の点ではありません."}},
      // Esc at the radius goes back to the element; the point stays.
      {"back from the radius", 4, L"-10,0\n15,10\n20,0\n", {L"press cancel", L"press accept"},
       "C00002 = CPCR(P2, C1,10.000000, O, A)", {}},
      {"straight before circle", 9, L"-10,0\n20,0\n15,10\n", {}, "C00002 = CPSC(P2, S1, C1, O, A)", {}},
      // A line that touches D but has no definition is refused before any tangency test.
      {"an undefined tangent", 7, L"0,0\n5,-10\n15,10\n", {}, "C00002 = CPS(P1, S1)",
       {"\\n指示した直線は定義されていません."}},
      {"an element that does not touch", 7, L"0,0\n0,30\n15,10\n", {}, "C00002 = CPS(P1, S1)",
       {"\\n指示した要素は定義する円と接していません."}},
      {"the same element twice", 10, L"20,0\n15,10\n15,10\n", {}, "", {"\\n二番目と同じ要素は指示できません."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    int rc = Run([&] { return Def_DefineCircle(c.choice, d); }, c.answers, c.dialog);
    const std::string t = Transcript();
    size_t at = 0;
    for (const char* alert : c.alerts) {
      size_t found = t.find(alert, at);
      EXPECT_NE(found, std::string::npos) << alert << "\n" << t;
      if (found != std::string::npos) at = found;
    }
    if (!*c.record) {
      // The input ran out at the repeated question: cancelled, nothing written.
      EXPECT_EQ(rc, kDefCancel) << t;
      EXPECT_EQ(Def_ItemNumber(L'C', d), 0);
      continue;
    }
    ASSERT_EQ(rc, kDefOk) << t;
    EXPECT_EQ(LastRecord(), c.record);
    EXPECT_NE(Def_ItemNumber(L'C', d), 0);
    EXPECT_EQ(ColourGiven(L'C', d), 6);
  }
}

TEST_F(Define, StraightChoicesCheckTheirPicksAndWriteTheirRecords) {
  struct Case {
    const char* name;
    int choice;
    const wchar_t* answers;
    std::vector<const wchar_t*> dialog;
    const char* record;
    std::vector<const char*> alerts;
  };
  const Case cases[] = {
      // L runs at 180 degrees: the default angle shown is 0.
      {"angle default folded", 1, L"-10,0\n0,-10\n", {L"press accept"}, "S00004 = SPA(P3,0.000000)",
       {"\\n指示した点は定義する直線上の点ではありません."}},
      {"a circle that does not touch", 4, L"0,-10\n20,0\n-10,0\n", {}, "S00004 = SPC(P3, C2, L)",
       {"\\n指示した円は定義する直線と接していません."}},
      {"the same circle twice", 5, L"-10,0\n-10,0\n", {}, "", {"\\n一番目と同じ円は指示できません."}},
      {"nearly parallel", 7, L"0,-10\n0,20.0005\n15,10\n", {}, "S00004 = SPS(P3, S1)",
       {"\\n指示した直線は定義する直線と平行ではありません."}},
      // The distance of L's first end point from T; a formula is kept as typed.
      {"distance default", 8, L"15,10\n", {L"press accept"}, "S00004 = SSD(S1,20.000000, B)", {}},
      {"distance as typed", 8, L"15,10\n", {L"set a40_gs1_ebx_s1 V1/2", L"press accept"}, "S00004 = SSD(S1,V1/2, B)",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // D defined, a variable V1, and a defined line N nearly parallel to L.
    ASSERT_EQ(Def_WriteRecord(L"CPR", Group(L'C', d), {{L'P', o}}, L"10"), kDefOk);
    StraightItem* n = DrawLine(L"LINE -20,20 20,20.001 \n");
    ASSERT_EQ(Def_WriteRecord(L"SPP", Group(L'S', n), {{L'P', Fixed(-20, 20, L"-20,20")}, {L'P', Fixed(20, 20.001, L"20,20.001")}}),
              kDefOk);
    Def_RenumberItems();
    VariableItem v;
    v.kind = L'H';
    v.number = 1;
    Def_AddVariableItem(v);
    int rc = Run([&] { return Def_DefineStraight(c.choice, l); }, c.answers, c.dialog);
    const std::string t = Transcript();
    size_t at = 0;
    for (const char* alert : c.alerts) {
      size_t found = t.find(alert, at);
      EXPECT_NE(found, std::string::npos) << alert << "\n" << t;
      if (found != std::string::npos) at = found;
    }
    if (!*c.record) {
      EXPECT_EQ(rc, kDefCancel) << t;
      EXPECT_EQ(Def_ItemNumber(L'S', l), 0);
      continue;
    }
    ASSERT_EQ(rc, kDefOk) << t;
    EXPECT_EQ(LastRecord(), c.record);
    EXPECT_EQ(ColourGiven(L'S', l), 6);
  }
}

TEST_F(Define, PointMethodsWriteTheirRecords) {
  struct Case {
    const char* name;
    int key;
    double x, y;
    const wchar_t* answers;
    std::vector<const wchar_t*> dialog;
    const char* record;
    const char* alert;
  };
  const Case cases[] = {
      {"coordinates", 1, 40, 0, L"", {L"set a40_gs1_ebx_s1 V1", L"press accept", L"set a40_gs1_ebx_s1 0", L"press accept"},
       "P00009 = PXY(V1,0)", nullptr},
      // Esc at the second number goes back to the first.
      {"offsets from a base", 2, 40, 5, L"30,30\n-10,0\n",
       {L"press accept", L"press cancel", L"press accept", L"press accept"}, "P00009 = PPXY(P2,50.000000,5.000000)",
       "\\n指示した点は定義されていません."},
      {"line then circle", 5, 0, 10, L"15,10\n-10,0\n", {}, "P00009 = PSC(S1, C2, A)", nullptr},
      {"circle then line", 5, 0, 10, L"-10,0\n15,10\n", {}, "P00009 = PSC(S1, C2, A)", nullptr},
      {"a point off the element", 5, 0, 10, L"20,0\n", {}, "", "\\n定義する点は指示した要素上の点ではありません."},
      {"not the centre", 6, 0, 10, L"20,0\n", {}, "", "\\n定義する点は指示した円の中心ではありません."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_EQ(Def_WriteRecord(L"CPR", Group(L'C', d), {{L'P', o}}, L"10"), kDefOk);
    VariableItem v;
    v.kind = L'H';
    v.number = 1;
    Def_AddVariableItem(v);
    PointItem* p = Pt(c.x, c.y);
    int rc = Run([&] { return Def_DefinePoint(c.key, p); }, c.answers, c.dialog);
    const std::string t = Transcript();
    if (c.alert) EXPECT_TRUE(Has(t, c.alert)) << t;
    if (!*c.record) {
      EXPECT_EQ(rc, kDefCancel) << t;
      EXPECT_EQ(p->number, 0);
      continue;
    }
    ASSERT_EQ(rc, kDefOk) << t;
    EXPECT_EQ(LastRecord(), c.record);
    EXPECT_EQ(ColourGiven(L'P', p), 6);
  }
}

// The steps of the step menu around the constructions: define, offer the cancellation (any case),
// end on Enter or Esc; the origin's cancellation restarts the definition.
TEST_F(Define, ElementAndPointStepsDefineCancelAndEnd) {
  // L through a point at an angle.
  int rc = Run(PelmarDef_ElementStep, L"20,-10\n0,-10\n\n", {L"press a40_sd_imbtn_pa", L"press accept"});
  EXPECT_EQ(rc, kDefCancel) << Transcript();
  ASSERT_NE(l->number, 0) << Transcript();
  EXPECT_TRUE(Has(Records(), "SPA(P3,0.000000)")) << Records();
  // Picked again: defined; "x" asks again, "y" cancels.
  rc = Run(PelmarDef_ElementStep, L"20,-10\nx\ny\n\n");
  EXPECT_EQ(rc, kDefCancel);
  EXPECT_TRUE(Has(Transcript(), "\n指示した直線は定義済みです.")) << Transcript();
  EXPECT_EQ(l->number, 0);
  // A cancelled palette picks again.
  CircleItem* e = DrawCircle(L"CIRCLE 50,50 3\n");
  rc = Run(PelmarDef_ElementStep, L"53,50\n\n", {L"press cancel"});
  EXPECT_EQ(rc, kDefCancel);
  EXPECT_EQ(e->number, 0);
  const std::string shown = Transcript();
  EXPECT_NE(shown.find("53,50\n定義する直線"), std::string::npos) << shown;

  // The point step: an undefined point by coordinates, then Enter.
  PointItem* p = Pt(40, 0);
  rc = Run(PelmarDef_PointStep, L"40,0\n\n", {L"press a40_pd_imbtn_xy", L"press accept", L"press accept"});
  EXPECT_EQ(rc, kDefCancel) << Transcript();
  EXPECT_NE(p->number, 0);
  EXPECT_TRUE(Has(Records(), "PXY(40.000000,0.000000)")) << Records();
  // A defined point: "N" keeps it; the origin: "n" keeps, "Y" restarts.
  rc = Run(PelmarDef_PointStep, L"40,0\nN\n0,0\nn\n0,0\nY\n");
  EXPECT_EQ(rc, kDefRestart);
  EXPECT_NE(p->number, 0);
  EXPECT_TRUE(Has(Transcript(), "\n原点を取消すとすべての定義が取消されます.よろしいですか(Y/N) <N> ")) << Transcript();
}

}  // namespace
}  // namespace crendaltest
