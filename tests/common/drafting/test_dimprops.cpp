// Properties of not-to-scale and fake dimensions and of chamfer annotations, and chamfer texts.
#include "db/dbdim.h"
#include "drafting_fixture.h"

namespace draftingtest {
namespace {

// The chamfer part starts at the first half-width capital C that has a number right behind it.
// "CXC4" passes over the first C because X follows. The number may begin with a point but takes
// only one, so "C1.2.3" leaves ".3" as the suffix. Small c, full-width C and full-width digits do
// not match.
TEST(ChamferTextTest, SplitsAtTheFirstCFollowedByANumber) {
  struct Row {
    const wchar_t* text;
    bool found;
    const wchar_t* prefix;
    const wchar_t* chamfer;
    const wchar_t* suffix;
  } rows[] = {
      {L"C0.5", true, L"", L"C0.5", L""},
      {L"面取りC2以下", true, L"面取り", L"C2", L"以下"},
      {L"C.5", true, L"", L"C.5", L""},
      {L"ABC3D", true, L"AB", L"C3", L"D"},
      {L"C1.2.3", true, L"", L"C1.2", L".3"},
      {L"CXC4", true, L"CX", L"C4", L""},
      {L"2-C10 両側", true, L"2-", L"C10", L" 両側"},
      {L"CX2", false, L"", L"", L""},
      {L"Ｃ２", false, L"", L"", L""},
      {L"C２", false, L"", L"", L""},
      {L"c2", false, L"", L"", L""},
      {L"C", false, L"", L"", L""},
      {L"", false, L"", L"", L""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.text));
    // The outputs start as "old" so that a row without a match proves they are emptied, not just
    // left alone.
    CString prefix = L"old", chamfer = L"old", suffix = L"old";
    EXPECT_EQ(Tvx_SplitChamferText(r.text, &prefix, &chamfer, &suffix), r.found);
    EXPECT_EQ(prefix, r.prefix);
    EXPECT_EQ(chamfer, r.chamfer);
    EXPECT_EQ(suffix, r.suffix);
  }
}

// Element 4 (ordinary): DIMENSION, colour 3, no layer. Element 6 (not-to-scale): DIMENSION, colour
// 2, layer "NOTSCALE". Element 7 (fake): DIMENSION, colour 1, layer "FAKE". The standard style's
// text colour is 5, its dimension-line colour 4; extension-line colour stays ByBlock.
class DimPropsTest : public DraftingTest {
 protected:
  // The base SetUp must run first: it makes the fresh registry and loads the hub that the settings
  // below are written to. UseNotScaleDim turns on the marking of both not-to-scale and fake
  // dimensions.
  void SetUp() override {
    DraftingTest::SetUp();
    SetCmn(L"UseNotScaleDim", L"1");
    // All three elements find their line type DIMENSION in TEST.LIN, which is why the file name is
    // set for each.
    for (int element : {4, 6, 7}) SetElement(element, L"Fnm", L"TEST");
    SetElement(6, L"Col", L"2");
    SetElement(7, L"Col", L"1");
    const std::pair<int, const wchar_t*> layers[] = {{6, L"NOTSCALE"}, {7, L"FAKE"}};
    for (const auto& [element, layer] : layers) {
      SetElement(element, L"Lay", layer);
      // The layers do not exist in the drawing yet. These fields describe how they are made when
      // an element is first applied, with line type CENS from TEST.LIN and colour 1.
      SetElement(element, L"Lln", L"CENS");
      SetElement(element, L"Lfn", L"TEST");
      SetElement(element, L"Lcl", L"1");
    }
    AcDbDimStyleTableRecord* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, Db()->dimstyle(), AcDb::kForWrite), Acad::eOk);
    style->setDimclrt(Index(5));
    style->setDimclrd(Index(4));
    // The style has to be closed again, because later helpers open it for write and a second such
    // open would fail.
    style->close();
  }
  static AcCmColor Index(int index) {
    AcCmColor c;
    c.setColorIndex(static_cast<Adesk::UInt16>(index));
    return c;
  }
  // The parameter is a plain function pointer, so a lambda passed here cannot capture anything.
  // The style must not be open when this is called.
  static void EditStyle(void (*edit)(AcDbDimStyleTableRecord*)) {
    AcDbDimStyleTableRecord* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, Db()->dimstyle(), AcDb::kForWrite), Acad::eOk);
    edit(style);
    style->close();
  }
  // A dimension whose text colour is overridden to 1, so that the style's colour must be written.
  static AcDbObjectId AddDimension(const wchar_t* text) {
    auto* dim = new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(25, 0, 0), AcGePoint3d(0, 10, 0),
                                         text, Db()->dimstyle());
    AcDbObjectId id = Add(dim);
    // Add has closed the entity, so it is opened again by its id to take the override.
    AcDbDimension* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    open->setDimclrt(Index(1));
    open->close();
    return id;
  }
  static AcDbObjectId AddLeader(int colour) {
    auto* leader = new AcDbLeader;
    leader->appendVertex(AcGePoint3d(0, 0, 0));
    leader->appendVertex(AcGePoint3d(10, 10, 0));
    // The leader is tied to the current style because its extension colour, extension line type
    // and text colour are looked up there.
    leader->setDimensionStyle(Db()->dimstyle());
    AcDbObjectId id = Add(leader);
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    // This is the leader's own entity colour, apart from the dimension-line colour in its style.
    // Tests pass 6 since neither the style nor the elements use it.
    e->setColorIndex(static_cast<Adesk::UInt16>(colour));
    e->close();
    return id;
  }
  static AcDbObjectId AddText() {
    return Add(new AcDbText(AcGePoint3d(12, 10, 0), L"C2", AcDbObjectId::kNull, 2.5));
  }
  // Gives a null id when the layer is missing. Comparing an entity's layer with this result
  // therefore also proves that the layer was created.
  static AcDbObjectId LayerOf(const wchar_t* name) {
    AcDbObjectId id;
    HasLayer(name, &id);
    return id;
  }
  static AcDbObjectId LinetypeOf(const wchar_t* name) {
    AcDbObjectId id;
    Tvx_GetLinetypeId(name, &id);
    return id;
  }
  // Values copied out of an entity so that it can be closed before they are compared. A colour of
  // -1 remains when the entity could not be opened, which matches no expected colour.
  struct Props {
    AcDbObjectId layer, linetype;
    int colour = -1;
  };
  static Props PropsOf(AcDbObjectId id) {
    Props p;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return p;
    p.layer = e->layerId();
    p.linetype = e->linetypeId();
    p.colour = e->colorIndex();
    e->close();
    return p;
  }
};

// The dimension measures 25, yet the typed text "25" still counts as fake because it replaces the
// measured value. "<>mm" keeps the measured value, so there the flag decides. Fake comes first
// when both apply.
TEST_F(DimPropsTest, DimensionTakesTheElementOfItsKind) {
  // For a dimension, 0 is used as colour index 0, while -1 is out of range and falls back to the
  // style's text colour 5. That gives the last column of the table.
  SetCmn(L"NotScaleDimColorT", L"0");
  SetCmn(L"GisyakuDimColorT", L"-1");
  struct Row {
    const char* what;
    const wchar_t* text;
    bool notScale;
    const wchar_t* layer;  // null: stays on "0"
    int colour;
    int textColour;
  } rows[] = {
      {"fake beats the not-to-scale flag", L"25", true, L"FAKE", 1, 5},
      {"measured value in the override", L"<>mm", true, L"NOTSCALE", 2, 0},
      {"ordinary", L"", false, nullptr, 3, 5},
      {"fake without the flag", L"R5", false, L"FAKE", 1, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    AcDbObjectId id = AddDimension(r.text);
    AcDbDimension* dim = nullptr;
    ASSERT_EQ(acdbOpenObject(dim, id, AcDb::kForWrite), Acad::eOk);
    Tvx_ApplyDimElementStyle(dim, r.notScale);
    EXPECT_EQ(dim->colorIndex(), r.colour);
    EXPECT_EQ(dim->linetypeId(), LinetypeOf(L"DIMENSION"));
    EXPECT_EQ(dim->layerId(), LayerOf(r.layer ? r.layer : L"0"));
    // AddDimension left an override of 1 here, so 5 or 0 can be read only if the call wrote it.
    EXPECT_EQ(dim->dimclrt().colorIndex(), r.textColour);
    dim->close();
  }
}

TEST_F(DimPropsTest, DimensionOpenForReadIsReturnedForRead) {
  AcDbObjectId id = AddDimension(L"");
  AcDbDimension* dim = nullptr;
  ASSERT_EQ(acdbOpenObject(dim, id, AcDb::kForRead), Acad::eOk);
  Tvx_ApplyDimElementStyle(dim, true);
  // The call has to gain write access for its changes and then give it back, leaving the dimension
  // as the caller opened it. The layer read below shows that the change was made all the same.
  EXPECT_FALSE(dim->isWriteEnabled());
  dim->close();
  EXPECT_EQ(PropsOf(id).layer, LayerOf(L"NOTSCALE"));
}

TEST_F(DimPropsTest, MarkingOffChangesNothing) {
  // This overrides the 1 from SetUp. The text "25" together with the flag would otherwise mark the
  // dimension twice over.
  SetCmn(L"UseNotScaleDim", L"0");
  AcDbObjectId dimId = AddDimension(L"25");
  AcDbDimension* dim = nullptr;
  ASSERT_EQ(acdbOpenObject(dim, dimId, AcDb::kForWrite), Acad::eOk);
  Tvx_ApplyDimElementStyle(dim, true);
  // 256 is ByLayer, the colour of an entity on which none has been set.
  EXPECT_EQ(dim->colorIndex(), 256);
  dim->close();
  AcDbObjectId chamfer = AddLine(), leader = AddLeader(6), sub = AddLine(), text = AddText();
  Tvx_ApplyDimElementStyleIds(chamfer, leader, sub, text, TVX_DIMKIND_NOTSCALE);
  EXPECT_EQ(PropsOf(leader).colour, 6);
  EXPECT_EQ(PropsOf(sub).colour, 256);
  // With marking off not even the element's layer is created.
  EXPECT_FALSE(HasLayer(L"NOTSCALE"));
}

TEST_F(DimPropsTest, ChamferAnnotationMembers) {
  SetCmn(L"NotScaleDimColorT", L"0");
  AcDbObjectId chamfer = AddLine(), leader = AddLeader(6), sub = AddLine(), text = AddText();
  AcDbLeader* asLeader = nullptr;
  ASSERT_EQ(acdbOpenObject(asLeader, leader, AcDb::kForWrite), Acad::eOk);
  // The override of 1 differs from the style's 4, so the check further down shows that the style's
  // colour was written to the leader.
  asLeader->setDimclrd(Index(1));
  asLeader->close();
  // The members are passed as ids and must be closed by now, since the call opens them itself.
  Tvx_ApplyDimElementStyleIds(chamfer, leader, sub, text, TVX_DIMKIND_NOTSCALE);
  Props l = PropsOf(leader), s = PropsOf(sub), t = PropsOf(text);
  EXPECT_EQ(l.layer, LayerOf(L"NOTSCALE"));
  EXPECT_EQ(l.linetype, LinetypeOf(L"DIMENSION"));
  EXPECT_EQ(l.colour, 2);
  ASSERT_EQ(acdbOpenObject(asLeader, leader, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(asLeader->dimclrd().colorIndex(), 4);
  asLeader->close();
  // The sub-line: the layer; ByBlock extension-line colour gives the element's colour; the style's
  // unset extension line type reads as ByBlock (as on the host), which gives the element's.
  EXPECT_EQ(s.layer, LayerOf(L"NOTSCALE"));
  EXPECT_EQ(s.colour, 2);
  EXPECT_EQ(s.linetype, LinetypeOf(L"DIMENSION"));
  // The text: colour 0 for a chamfer note means the leader's own colour (as the leader has it
  // after its own change), not colour index 0 as for a dimension.
  EXPECT_EQ(t.layer, LayerOf(L"NOTSCALE"));
  EXPECT_EQ(t.linetype, LinetypeOf(L"DIMENSION"));
  EXPECT_EQ(t.colour, 2);
  // The chamfer line itself is not touched.
  EXPECT_EQ(PropsOf(chamfer).colour, 256);
  // An empty transcript means that no member failed to open.
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(DimPropsTest, SubLineKeepsItsColourWhenTheElementHasNone) {
  // A negative colour means the element sets none. With the style's extension colour still
  // ByBlock, there is no colour to give.
  SetElement(6, L"Col", L"-1");
  AcDbObjectId leader = AddLeader(6), sub = AddLine();
  AcCmColor colour;
  EXPECT_FALSE(Tvx_GetLeaderExtColor(leader, TVX_DIMKIND_NOTSCALE, &colour));
  // A null text id is accepted: the leader and sub-line are still handled. The sub-line moves to
  // the layer even though its colour stays.
  Tvx_ApplyDimElementStyleIds(AddLine(), leader, sub, AcDbObjectId::kNull, TVX_DIMKIND_NOTSCALE);
  EXPECT_EQ(PropsOf(sub).colour, 256);
  EXPECT_EQ(PropsOf(sub).layer, LayerOf(L"NOTSCALE"));
  // A colour of its own in the style wins.
  EditStyle([](AcDbDimStyleTableRecord* s) { s->setDimclre(Index(3)); });
  // The element still has no colour, so the 3 can come only from the style.
  EXPECT_TRUE(Tvx_GetLeaderExtColor(leader, TVX_DIMKIND_NOTSCALE, &colour));
  EXPECT_EQ(colour.colorIndex(), 3);
}

TEST_F(DimPropsTest, MemberThatCannotBeWrittenStopsTheRest) {
  AcDbObjectId chamfer = AddLine(), leader = AddLeader(6), sub = AddLine(), text = AddText();
  AcDbEntity* busy = nullptr;
  // Holding the sub-line open for write makes the call's own attempt to open it fail. It comes
  // after the leader and before the text, so both sides of the stop can be seen.
  ASSERT_EQ(acdbOpenObject(busy, sub, AcDb::kForWrite), Acad::eOk);
  Tvx_ApplyDimElementStyleIds(chamfer, leader, sub, text, TVX_DIMKIND_FAKE);
  // It is closed before the checks, or PropsOf could not open it and would report -1.
  busy->close();
  EXPECT_EQ(TakeTranscript(), L"\n異偽尺のプロパティ変更ができない.");
  // The leader was changed before the failure and keeps its new layer: there is no rollback.
  EXPECT_EQ(PropsOf(leader).layer, LayerOf(L"FAKE"));
  EXPECT_EQ(PropsOf(sub).colour, 256);
  EXPECT_EQ(PropsOf(text).layer, LayerOf(L"0"));
}

TEST_F(DimPropsTest, ChamferAnnotationNeedsALiveChamferLineAndLeader) {
  AcDbObjectId chamfer = AddLine(), leader = AddLeader(6), sub = AddLine();
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, chamfer, AcDb::kForWrite), Acad::eOk);
  // An erased entity can no longer be opened the ordinary way. The leader is alive in this first
  // call, yet it must stay unchanged.
  e->erase();
  e->close();
  Tvx_ApplyDimElementStyleIds(chamfer, leader, sub, AcDbObjectId::kNull, TVX_DIMKIND_NOTSCALE);
  // Here the chamfer line is alive and the leader id is null, so the sub-line must stay as it was.
  Tvx_ApplyDimElementStyleIds(AddLine(), AcDbObjectId::kNull, sub, AcDbObjectId::kNull, TVX_DIMKIND_NOTSCALE);
  EXPECT_EQ(PropsOf(leader).colour, 6);
  EXPECT_EQ(PropsOf(sub).colour, 256);
}

TEST_F(DimPropsTest, SubLineLinetype) {
  AcDbObjectId leader = AddLeader(6);
  struct Row {
    const char* what;
    const wchar_t* styleLinetype;  // null: none
    int use;
    int kind;
    bool found;
    const wchar_t* name;
  } rows[] = {
      {"style's own line type", L"HIDS", 1, TVX_DIMKIND_NOTSCALE, true, L"HIDS"},
      {"ByBlock: the element's", L"ByBlock", 1, TVX_DIMKIND_NOTSCALE, true, L"DIMENSION"},
      {"unset in the style reads as ByBlock", nullptr, 1, TVX_DIMKIND_NOTSCALE, true, L"DIMENSION"},
  };
  // HIDS must be in the drawing before the first row, because LinetypeOf looks only among loaded
  // line types.
  Tvx_LoadLinetypeFromFile(L"HIDS", L"TEST");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A null id stands for a style in which no extension line type is set.
    AcDbObjectId linetype = r.styleLinetype ? LinetypeOf(r.styleLinetype) : AcDbObjectId::kNull;
    AcDbDimStyleTableRecord* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, Db()->dimstyle(), AcDb::kForWrite), Acad::eOk);
    style->setDimltex1(linetype);
    style->close();
    CString name;
    EXPECT_EQ(Tvx_GetLeaderExtLinetype(leader, r.kind, &name), r.found);
    EXPECT_EQ(name, r.name);
  }
  // With marking off the ordinary element answers; its line type unset gives nothing.
  EditStyle([](AcDbDimStyleTableRecord* s) { s->setDimltex1(LinetypeOf(L"ByBlock")); });
  SetCmn(L"UseNotScaleDim", L"0");
  // Element 6 gets a line type that must not be returned. With marking off element 4 answers:
  // nothing while its key is deleted, then PHAS once it is set.
  SetElement(6, L"Lin", L"CENS");
  DelCmn(L"TvxLineType/Lin004");
  CString name;
  EXPECT_FALSE(Tvx_GetLeaderExtLinetype(leader, TVX_DIMKIND_NOTSCALE, &name));
  SetElement(4, L"Lin", L"PHAS");
  EXPECT_TRUE(Tvx_GetLeaderExtLinetype(leader, TVX_DIMKIND_NOTSCALE, &name));
  EXPECT_EQ(name, L"PHAS");
  // Not a leader.
  EXPECT_FALSE(Tvx_GetLeaderExtLinetype(AddLine(), TVX_DIMKIND_NOTSCALE, &name));
}

TEST_F(DimPropsTest, LeaderTextColour) {
  AcDbObjectId leader = AddLeader(6);
  AcCmColor colour;
  // 7 is a usable index and wins over the style's 5, even though the leader itself has colour 6.
  SetCmn(L"NotScaleDimColorT", L"7");
  ASSERT_TRUE(Tvx_GetLeaderTextColor(leader, TVX_DIMKIND_NOTSCALE, &colour));
  EXPECT_EQ(colour.colorIndex(), 7);
  // Ordinary kind, and out-of-range settings: the style's text colour.
  ASSERT_TRUE(Tvx_GetLeaderTextColor(leader, TVX_DIMKIND_NORMAL, &colour));
  EXPECT_EQ(colour.colorIndex(), 5);
  // 300 is no colour index, so the setting is passed over and the style's 5 is returned.
  SetCmn(L"GisyakuDimColorT", L"300");
  ASSERT_TRUE(Tvx_GetLeaderTextColor(leader, TVX_DIMKIND_FAKE, &colour));
  EXPECT_EQ(colour.colorIndex(), 5);
  // A ByBlock text colour in the style gives the leader's own.
  EditStyle([](AcDbDimStyleTableRecord* s) { s->setDimclrt(Index(0)); });
  ASSERT_TRUE(Tvx_GetLeaderTextColor(leader, TVX_DIMKIND_NORMAL, &colour));
  EXPECT_EQ(colour.colorIndex(), 6);
  // The colour comes from a leader and its style, so a line gives false.
  EXPECT_FALSE(Tvx_GetLeaderTextColor(AddLine(), TVX_DIMKIND_NORMAL, &colour));
}

TEST_F(DimPropsTest, SymbolNameIsACopy) {
  ACHAR* name = nullptr;
  ASSERT_EQ(Tvx_GetSymbolName(name, LayerOf(L"0")), Acad::eOk);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, L"0");
  // The name is a copy that belongs to the caller, who frees it with Tvx_DelBuffer. After a failed
  // call the pointer is null, so there is nothing to free.
  Tvx_DelBuffer(name);
  EXPECT_NE(Tvx_GetSymbolName(name, AcDbObjectId::kNull), Acad::eOk);
  EXPECT_EQ(name, nullptr);
}

}  // namespace
}  // namespace draftingtest
