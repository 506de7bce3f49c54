// The model's lists, lookups, text splitting, numbering and cancellation.
#include "crendal_fixture.h"

namespace crendaltest {
namespace {

TEST_F(ModelTest, ListsEndInAnEmptyRecordThatFailedSearchesReturn) {
  EXPECT_TRUE(M().points.empty());
  PointItem* a = Pt(1, 2);
  PointItem* b = Pt(3, 4);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->next, M().points.end);
  EXPECT_EQ(M().points.end->number, 0);
  EXPECT_EQ(M().points.end->next, nullptr);
  // Equal within the tolerance finds the same item; further off adds a new one.
  EXPECT_EQ(Pt(1 + 1e-9, 2), a);
  EXPECT_EQ(Def_FindPointByCoordinates(1 + 1e-5, 2), M().points.end);
  EXPECT_EQ(Def_FindPointByNumber(7), M().points.end);
  EXPECT_EQ(Def_FindVariableByNumber(1), M().variables.end);
  EXPECT_EQ(Def_FindRecordOfItem({L'P', a}), M().records.end);
}

TEST_F(ModelTest, StraightsAndCirclesMatchExactlyOrOnTheirLineAndCircle) {
  StraightItem* s = Line(0, 0, 10, 0);
  // Mode 0: the same two end points in either order; mode 1: any item on the same infinite line.
  EXPECT_EQ(Def_FindStraightByGeometry(Pt(10, 0), Pt(0, 0), 0), s);
  EXPECT_EQ(Def_FindStraightByGeometry(Pt(20, 0), Pt(30, 0), 0), M().straights.end);
  EXPECT_EQ(Def_FindStraightByGeometry(Pt(20, 0), Pt(30, 0), 1), s);
  EXPECT_EQ(Def_FindStraightByGeometry(Pt(20, 1), Pt(30, 1), 1), M().straights.end);

  PointItem* c = Pt(5, 5);
  CircleItem* arc = Def_AddCircleItem(c, 3, Pt(8, 5), Pt(5, 8));
  EXPECT_EQ(Def_FindCircleByGeometry(c, 3, Pt(8, 5), Pt(5, 8), 0), arc);
  EXPECT_EQ(Def_FindCircleByGeometry(c, 3, nullptr, nullptr, 0), M().circles.end);
  EXPECT_EQ(Def_FindCircleByGeometry(c, 3, nullptr, nullptr, 1), arc);
  EXPECT_EQ(Def_FindCircleByGeometry(c, 3.5, nullptr, nullptr, 1), M().circles.end);
}

TEST_F(ModelTest, SplittingATextIntoLiteralsAndReferences) {
  Origin();
  PointItem* p2 = Fixed(10, 0, L"10,0");
  VariableItem values;
  values.kind = L'H';
  values.number = 12;
  VariableItem* v12 = Def_AddVariableItem(values);
  values.number = 3;
  VariableItem* v3 = Def_AddVariableItem(values);
  struct Case {
    const wchar_t* text;
    bool variablesOnly;
    std::vector<std::pair<wchar_t, std::wstring>> pieces;  // kind and literal (or "#n" for an item)
  };
  const Case cases[] = {
      {L"L=v12+V3", false, {{L'O', L"L="}, {L'V', L"#12"}, {L'O', L"+"}, {L'V', L"#3"}}},
      {L"P2,45", false, {{L'P', L"#2"}, {L'O', L",45"}}},
      {L"SIN(V3)*2", false, {{L'O', L"SIN("}, {L'V', L"#3"}, {L'O', L")*2"}}},
      // An accented letter is one character like any other: the reference after it stays one.
      {L"éV3", false, {{L'O', L"é"}, {L'V', L"#3"}}},
      {L"üP2", false, {{L'O', L"ü"}, {L'P', L"#2"}}},
      {L"幅V3", false, {{L'O', L"幅"}, {L'V', L"#3"}}},
      // A number without an item refers to the end record.
      {L"V9", false, {{L'V', L"#0"}}},
      {L"P2 V3", true, {{L'O', L"P2 "}, {L'V', L"#3"}}},
      {L"V", false, {{L'O', L"V"}}},
      {L"", false, {}},
  };
  for (const Case& c : cases) {
    PieceList pieces;
    ASSERT_EQ(c.variablesOnly ? Def_SplitVariableText(pieces, c.text) : Def_SplitGeometryText(pieces, c.text), kDefOk);
    ASSERT_EQ(pieces.size(), c.pieces.size()) << tvx_to_utf8(c.text);
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].kind, c.pieces[i].first) << tvx_to_utf8(c.text) << " piece " << i;
      if (pieces[i].kind == L'O')
        EXPECT_EQ(pieces[i].text, c.pieces[i].second) << tvx_to_utf8(c.text);
      else
        EXPECT_EQ(L"#" + std::to_wstring(Def_ItemNumber(pieces[i].kind, pieces[i].item)), c.pieces[i].second)
            << tvx_to_utf8(c.text);
    }
  }
  PieceList pieces;
  Def_SplitGeometryText(pieces, L"P2+V12");
  EXPECT_EQ(pieces[0].item, p2);
  EXPECT_EQ(pieces[2].item, v12);
  (void)v3;
}

TEST_F(ModelTest, RecordWriterPiecesLettersAndNumbers) {
  Origin();
  PointItem* p2 = Fixed(10, 0, L"10,0");
  Fixed(0, 10, L"0,10");
  PointItem* p4 = Fixed(20, 20, L"20,20");
  VariableItem values;
  values.kind = L'H';
  values.number = 1;
  VariableItem* v1 = Def_AddVariableItem(values);
  CircleItem* c = Circle(20, 20, 5);
  ASSERT_EQ(p4->number, 4);
  ASSERT_EQ(Def_WriteRecord(L"CPR", Group(L'C', c), {{L'P', p4}}, L"V1"), kDefOk);
  ConstructionRecord* r = Def_FindRecordOfItem({L'C', c});
  ASSERT_NE(r, M().records.end);
  ASSERT_EQ(r->pieces.size(), 3u);
  EXPECT_EQ(r->pieces[0].item, p4);
  EXPECT_EQ(r->pieces[1].text, L",");
  EXPECT_EQ(r->pieces[2].item, v1);
  EXPECT_EQ(r->letters, L"");
  EXPECT_EQ(c->number, 1);
  EXPECT_EQ(M().nextCircle, 2);
  EXPECT_EQ(tvx_to_utf8(Def_RecordDisplayText(r)), "C00001 = CPR(P4,V1)");

  // An empty group writes nothing and keeps the counter; wrong operands write nothing either.
  EXPECT_EQ(Def_WriteRecord(L"CPR", {}, {{L'P', p4}}, L"3"), kDefOk);
  EXPECT_EQ(Def_WriteRecord(L"CPP", Group(L'C', c), {{L'P', p4}}), kDefError);
  EXPECT_EQ(Def_WriteRecord(L"NOPE", Group(L'C', c), {{L'P', p4}}), kDefError);
  EXPECT_EQ(M().nextCircle, 2);

  // Three collinear segments are one straight: one record, one number shared by all three.
  StraightItem* a = Line(0, 0, 3, 0);
  StraightItem* b = Line(5, 0, 7, 0);
  StraightItem* d = Line(9, 0, 10, 0);
  ASSERT_EQ(Def_WriteRecord(L"SPP", Group(L'S', b), {{L'P', M().origin}, {L'P', p2}}), kDefOk);
  EXPECT_EQ(a->number, 1);
  EXPECT_EQ(b->number, 1);
  EXPECT_EQ(d->number, 1);
  EXPECT_EQ(M().nextStraight, 2);
  EXPECT_EQ(Records(),
            "P00001 = PXY(0.0, 0.0)\n"
            "P00002 = PPXY(P1,10,0)\n"
            "P00003 = PPXY(P1,0,10)\n"
            "P00004 = PPXY(P1,20,20)\n"
            "C00001 = CPR(P4,V1)\n"
            "S00001 = SPP(P1, P2)\n");
}

TEST_F(ModelTest, VariableRecordsShowWithAndWithoutFunction) {
  VariableItem values;
  values.kind = L'H';
  values.number = 1;
  VariableItem* v1 = Def_AddVariableItem(values);
  values.number = 2;
  VariableItem* v2 = Def_AddVariableItem(values);
  PieceList prompt;
  Def_AppendPieces(prompt, {{L'O', L"\""}});
  Def_SplitVariableText(prompt, L"幅");
  Def_AppendPieces(prompt, {{L'O', L"\","}, {L'O', L"25.5"}});
  ASSERT_EQ(Def_AppendRecord(L'V', v1, L"PRO", std::move(prompt), L""), kDefOk);
  PieceList formula;
  Def_SplitVariableText(formula, L"V1*2");
  ASSERT_EQ(Def_AppendRecord(L'V', v2, L"", std::move(formula), L""), kDefOk);
  EXPECT_EQ(Records(), "V00001 = PRO(\"幅\",25.5)\nV00002 = V1*2\n");
}

// P1 origin, P2 and P3 offsets, C1 centred on P2 through P3, P4 the centre of C1 again (PC) and a
// straight S1 through P1 and P3; cancelling P2 takes C1 with it and everything built on C1.
TEST_F(ModelTest, CancellingCascadesToEveryLaterRecordThatDependsOnIt) {
  std::vector<const void*> erased;
  static std::vector<const void*>* erasedPtr;
  erasedPtr = &erased;
  Def_Hooks().eraseMarker = [](PointItem* p) { erasedPtr->push_back(p); };
  static std::vector<const void*> restored;
  restored.clear();
  Def_Hooks().restoreGroup = [](const PieceList& g) {
    for (const ArgumentPiece& piece : g) restored.push_back(piece.item);
  };
  PointItem* o = Origin();
  PointItem* p2 = Fixed(10, 0, L"10,0");
  PointItem* p3 = Fixed(15, 0, L"15,0");
  ads_name marker = {7, 7};
  ads_name_set(marker, p2->marker);
  CircleItem* c = Circle(10, 0, 5);
  CircleItem* arc = Def_AddCircleItem(c->centre, 5, p3, Pt(10, 5));
  ASSERT_EQ(Def_WriteRecord(L"CPP", Group(L'C', c), {{L'P', p2}, {L'P', p3}}), kDefOk);
  StraightItem* s = Line(0, 0, 15, 0);
  ASSERT_EQ(Def_WriteRecord(L"SPP", Group(L'S', s), {{L'P', o}, {L'P', p3}}), kDefOk);
  PointItem* top = Pt(10, 5);
  ASSERT_EQ(Def_WritePointRecord(L"PPXY", top, {{L'P', p3}}, L"C1"), kDefOk);
  EXPECT_EQ(arc->number, 1);
  EXPECT_EQ(top->number, 4);

  ASSERT_EQ(Def_CancelDefinition({L'P', p2}), kDefOk);
  EXPECT_EQ(p2->number, 0);
  EXPECT_FALSE(Def_HasMarker(p2));
  EXPECT_EQ(erased, std::vector<const void*>{p2});
  EXPECT_EQ(c->number, 0);
  EXPECT_EQ(arc->number, 0);
  EXPECT_EQ(restored, (std::vector<const void*>{c, arc}));
  EXPECT_EQ(top->number, 0);  // its value text used C1
  EXPECT_EQ(s->number, 1);    // S1 does not use P2
  ASSERT_EQ(Def_RenumberItems(), kDefOk);
  EXPECT_EQ(Records(),
            "P00001 = PXY(0.0, 0.0)\n"
            "P00002 = PPXY(P1,15,0)\n"
            "S00001 = SPP(P1, P2)\n");
  EXPECT_EQ(p3->number, 2);
  EXPECT_EQ(M().nextPoint, 3);
  EXPECT_EQ(M().nextCircle, 1);

  // Cancelling the origin removes every later record.
  ASSERT_EQ(Def_CancelDefinition({L'P', o}), kDefOk);
  EXPECT_TRUE(M().records.empty());
  EXPECT_EQ(s->number, 0);
}

TEST_F(ModelTest, CancellingAVariableTakesTheVariablesWhoseFormulaOrOffsetUsesIt) {
  Origin();
  VariableItem values;
  values.kind = L'H';
  values.number = 1;
  VariableItem* v1 = Def_AddVariableItem(values);
  values.number = 2;
  VariableItem* v2 = Def_AddVariableItem(values);
  values.number = 3;
  VariableItem* v3 = Def_AddVariableItem(values);
  M().nextVariable = 4;
  PieceList a, b, c;
  Def_AppendPieces(a, {{L'O', L"10"}});
  Def_AppendRecord(L'V', v1, L"", std::move(a), L"");
  Def_SplitVariableText(b, L"V1*2");
  Def_AppendRecord(L'V', v2, L"", std::move(b), L"");
  Def_AppendPieces(c, {{L'O', L"5"}});
  Def_AppendRecord(L'V', v3, L"", std::move(c), L"");
  // V3's own record uses nothing, but the dimension showing V3 has an offset built on V1: V4,
  // which uses V3, goes with V1.
  DimensionDrawItem dim;
  dim.variable = v3;
  Def_SplitVariableText(dim.offset, L"V1/2");
  Def_AddDimensionDraw(dim);
  PieceList d;
  Def_SplitVariableText(d, L"V3+1");
  VariableItem* v4 = Def_AddVariableItem(values);
  v4->number = 4;
  Def_AppendRecord(L'V', v4, L"", std::move(d), L"");

  ASSERT_EQ(Def_CancelDefinition({L'V', v1}), kDefOk);
  EXPECT_EQ(v1->number, 0);
  EXPECT_EQ(v2->number, 0);
  EXPECT_EQ(v3->number, 3);
  EXPECT_EQ(v4->number, 0);
  Def_RenumberItems();
  EXPECT_EQ(v3->number, 1);
  EXPECT_EQ(Records(), "P00001 = PXY(0.0, 0.0)\nV00001 = 5\n");
}

}  // namespace
}  // namespace crendaltest
