// The variable menu's entries on a drawing: the dimension each variable step draws (one command
// each, or the angle label made from entity lists), the record of the variable, a variable on a
// dimension of the figure with its base point, and a variable's cancellation.
#include <gtest/gtest.h>

#include "crendal_fixture.h"
#include "def_choice.h"
#include "def_host.h"
#include "def_variables.h"
#include "ed/cmdproc.h"
#include "ed/ed.h"
#include "mfc/ui_events.h"

namespace crendaltest {
namespace {

class Variables : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_events_clear();
    tvx_ui_clear_events();
    Def_ResetDialogPlace();
    Def_SetShort(L"LUPREC", 2);
    Def_SetShort(L"DIMFIT", 1);
    o = Origin();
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
  int Run(int item, const wchar_t* answers, const std::vector<const wchar_t*>& dialog) {
    tvx_events_clear();
    tvx_ui_clear_events();
    tvx_events_push(answers);
    for (const wchar_t* e : dialog) tvx_ui_queue_event(e);
    tvx_transcript_clear();
    tvx_command_log_clear();
    return PelmarDef_VariableStep(item);
  }
  std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  static std::string Commands() {
    std::string out;
    for (const std::wstring& c : tvx_command_log()) out += tvx_to_utf8(c) + "\n";
    return out;
  }
  std::string LastRecord() {
    ConstructionRecord* last = nullptr;
    DEF_FOR(ConstructionRecord, r, M().records) last = r;
    return tvx_to_utf8(Def_RecordDisplayText(last));
  }
  static VariableItem* LastVariable() {
    VariableItem* last = nullptr;
    DEF_FOR(VariableItem, v, Def_Model().variables) last = v;
    return last;
  }
  static int Group70(const ads_name e) {
    resbuf* list = acdbEntGet(e);
    int value = -1;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 70) value = rb->resval.rint;
    acutRelRb(list);
    return value;
  }
  PointItem* o = nullptr;
};

TEST_F(Variables, EachStepDrawsItsDimensionAndWritesItsVariable) {
  struct Case {
    const char* name;
    const wchar_t* figure;
    int item;
    const wchar_t* answers;
    std::vector<const wchar_t*> dialog;
    wchar_t kind;
    const char* command;  // the start of the command sent (empty: none)
    const char* record;
  };
  const Case cases[] = {
      {"horizontal, prompted", L"LINE 0,0 40,0 \n", 1, L"0,0\n40,0\n20,-10\n\n", {L"set a40_gs1_ebx_s1 幅", L"press accept"},
       L'H', "DIM HOR NON 0,0,0 NON 40,0,0 NON 20,-10,0 V1 EXI", "V00001 = PRO(\"幅\",40.00)"},
      // A wrong method asks again; the value is offered as measured.
      {"vertical, valued", L"LINE 0,0 0,25 \n", 2, L"0,0\n0,25\n-10,12\n3\n2\n", {L"press accept"}, L'V',
       "DIM VER NON 0,0,0 NON 0,25,0 NON -10,12,0 V1[25.000000] EXI", "V00001 = 25.000000"},
      // An empty prompt is the variable's own.
      {"aligned", L"LINE 0,0 30,40 \n", 3, L"0,0\n30,40\n0,20\n1\n", {L"set a40_gs1_ebx_s1 ", L"press accept"}, L'A',
       "DIM ALI NON 0,0,0 NON 30,40,0 NON 0,20,0 V1 EXI", "V00001 = PRO(\"V1=?\",50.00)"},
      {"two straights", L"LINE 0,0 40,0 \nLINE 0,0 30,30 \n", 5, L"20,0\n15,15\n25,8\n2\n", {L"press accept"}, L'T',
       "DIM ANG (<entity> point) (<entity> point) 25,8,0 V1[45.000000] \"\" EXI", "V00001 = 45.000000"},
      {"radius", L"CIRCLE 60,0 8\n", 6, L"68,0\n75,5\n\n", {L"press accept"}, L'R',
       "DIM RAD (<entity> point) V1 75,5,0 EXI", "V00001 = PRO(\"V1=?\",8.00)"},
      {"angle of a straight", L"LINE 0,0 30,30 \n", 4, L"15,15\n20,10\n2\n", {L"press accept"}, L'S',
       "_.DIMOVERRIDE DIMTXT 2.5 DIMCLRD 0 DIMCLRE 0 DIMCLRT 0 DIMFIT 5 DIMEXE 0 DIMEXO 0 \"\" <entity> \"\"",
       "V00001 = 45.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Draw(c.figure);
    ASSERT_EQ(Run(c.item, c.answers, c.dialog), kDefOk) << Transcript();
    EXPECT_EQ(Commands().find(c.command), 0u) << Commands();
    VariableItem* v = LastVariable();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, c.kind);
    EXPECT_EQ(v->number, 1);
    EXPECT_EQ(M().nextVariable, 2);
    EXPECT_EQ(LastRecord(), c.record);
    resbuf* list = acdbEntGet(v->entity);
    ASSERT_NE(list, nullptr);
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 0) EXPECT_STREQ(rb->resval.rstring, L"DIMENSION");
    acutRelRb(list);
    if (c.kind == L'S') EXPECT_EQ(Group70(v->entity), 166);
    // The radius is drawn with DIMFIT 3 for the command only.
    int dimfit = 0;
    EXPECT_TRUE(Def_GetShort(L"DIMFIT", &dimfit));
    EXPECT_EQ(dimfit, 1);
  }
  // Esc at the first input backs out.
  EXPECT_EQ(Run(1, L"", {}), kDefCancel);
}

TEST_F(Variables, AnExistingDimensionTakesTheNearerPointAsItsBase) {
  // The second point 10 above the first, the dimension line 5 x DIMSCALE above the second.
  Def_SetReal(L"DIMSCALE", 2);
  Draw(L"DIMLINEAR 0,0 40,10 20,20\n");
  ads_name e;
  ASSERT_EQ(acdbEntLast(e), RTNORM);
  VariableItem* v = nullptr;
  ASSERT_EQ(Def_AnalyseDimension(e, &v), kDefOk);
  ASSERT_NE(v, nullptr);
  DimensionDrawItem d;
  d.variable = v;
  Def_AddDimensionDraw(d);
  ASSERT_EQ(v->kind, L'H');
  EXPECT_DOUBLE_EQ(v->value, 5);
  PointItem* first = v->p1;
  tvx_events_clear();
  tvx_ui_clear_events();
  tvx_events_push(L"1,1\n");
  for (const wchar_t* ev : {L"press accept", L"press accept"}) tvx_ui_queue_event(ev);
  ASSERT_EQ(Def_BindExistingDimension(v, true), kDefOk) << Transcript();
  EXPECT_EQ(v->p2, first);
  EXPECT_DOUBLE_EQ(v->value, 10);
  EXPECT_EQ(v->number, 1);
  EXPECT_EQ(LastRecord(), "V00001 = PRO(\"V1=?\",40.00)");
  DimensionDrawItem* item = Def_FindDimensionItemByEntity(e);
  ASSERT_FALSE(Def_IsEnd(item));
  EXPECT_EQ(tvx_to_utf8(Def_PiecesText(item->offset, false)), "10.000000");
}

TEST_F(Variables, AFormulaOnADimensionOfTheFigureShowsOnIt) {
  Draw(L"LINE 0,0 40,0 \n");
  ASSERT_EQ(Run(1, L"0,0\n40,0\n20,-10\n\n", {L"press accept"}), kDefOk) << Transcript();
  Draw(L"DIMLINEAR 0,0 0,20 -10,10\n");
  ads_name dim;
  ASSERT_EQ(acdbEntLast(dim), RTNORM);
  // Picked on its dimension line, the formula form, the base point kept with Enter.
  ASSERT_EQ(Run(7, L"-10,10\n2\n\n", {L"set a40_gs1_ebx_s1 v1*2", L"press accept", L"press accept"}), kDefOk)
      << Transcript();
  EXPECT_EQ(LastRecord(), "V00002 = V1*2");
  resbuf* list = acdbEntGet(dim);
  std::wstring text;
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 1) text = rb->resval.rstring;
  acutRelRb(list);
  EXPECT_EQ(text, L"V2[V1*2]");
  // Bound already: refused, then Esc.
  EXPECT_EQ(Run(7, L"-10,10\n", {}), kDefCancel);
  EXPECT_NE(Transcript().find("\\n指示した寸法は変数定義済みです."), std::string::npos) << Transcript();
}

TEST_F(Variables, ACancelledVariableLosesTheDimensionItsStepDrew) {
  Draw(L"LINE 0,0 40,0 \n");
  ASSERT_EQ(Run(1, L"0,0\n40,0\n20,-10\n\n", {L"press accept"}), kDefOk) << Transcript();
  VariableItem* v = LastVariable();
  ads_name dim;
  ads_name_set(v->entity, dim);
  // Picked on its dimension line: "n" keeps it, then "Y" cancels it; Enter ends.
  ASSERT_EQ(Run(8, L"10,-10\nn\n10,-10\nY\n", {}), kDefOk) << Transcript();
  EXPECT_EQ(v->number, 0);
  AcDbObjectId id;
  ASSERT_EQ(acdbGetObjectId(id, dim), Acad::eOk);
  EXPECT_TRUE(id.isErased()) << Transcript();
  EXPECT_EQ(Run(8, L"10,-10\n", {}), kDefCancel);
}

}  // namespace
}  // namespace crendaltest
