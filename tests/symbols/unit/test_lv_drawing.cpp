// Layer View drawing objects: the %% decoding, the GDI font size, segment clipping with its 32-bit
// rule, rays and xlines, colour resolution through blocks and layers, layer queries and moves.
#include <memory>

#include "layerview/lv_colors.h"
#include "layerview/lv_drawobj.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_settings.h"
#include "symbols_fixture.h"

namespace {

using namespace symtest;

// A memory DC whose GDI calls are read back through tvx_dc_ops instead of by looking at pixels.
// The pen and brush selected at the start are kept so that Restored can tell whether a Draw put
// them back. The tests make a new Canvas for each object or row, so no log holds calls of an
// earlier one.
struct Canvas {
  CDC dc;
  HGDIOBJ pen0 = nullptr, brush0 = nullptr;
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    pen0 = GetCurrentObject(dc, OBJ_PEN);
    brush0 = GetCurrentObject(dc, OBJ_BRUSH);
  }
  std::vector<TvxGdiOp> Ops() const { return tvx_dc_ops(dc); }
  // The pixel segments drawn (LineTo records its start and its end).
  std::vector<std::string> Segments() const {
    // The result keeps the drawing order and the direction of each segment: "50,50-50,0" and
    // "50,0-50,50" are different results. Operations other than a two-point LineTo are skipped, so
    // a case that draws nothing compares equal to an empty vector.
    std::vector<std::string> out;
    for (const TvxGdiOp& op : Ops())
      if (op.kind == "LineTo" && op.pts.size() == 2)
        out.push_back(std::to_string(op.pts[0].x) + "," + std::to_string(op.pts[0].y) + "-" +
                      std::to_string(op.pts[1].x) + "," + std::to_string(op.pts[1].y));
    return out;
  }
  // Handles are compared, not looks: another pen of the same colour left selected still counts as
  // not restored.
  bool Restored() const {
    return GetCurrentObject(dc, OBJ_PEN) == pen0 && GetCurrentObject(dc, OBJ_BRUSH) == brush0;
  }
};

// Adds a layer with the given colour index and returns its id. The tests make their layers before
// they call Layers(), which loads its list from the same database.
AcDbObjectId NewLayer(const wchar_t* name, int aci) {
  AcDbLayerTable* table = nullptr;
  Db()->getLayerTable(table, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName(name);
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(aci));
  layer->setColor(c);
  AcDbObjectId id;
  table->add(id, layer);
  layer->close();
  table->close();
  return id;
}

// The block starts empty; its id then serves as the space argument of OnLayer, which puts entities
// into the definition.
AcDbObjectId NewBlock(const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  Db()->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(name);
  AcDbObjectId id;
  table->add(id, block);
  table->close();
  block->close();
  return id;
}

// Layer and colour are set on the reopened entity after Append, so they replace whatever the
// append gave it. The index may be 0 (ByBlock) or 256 (ByLayer), and 256 needs more than one byte.
AcDbObjectId OnLayer(AcDbEntity* e, AcDbObjectId layer, int aci, AcDbObjectId space = AcDbObjectId::kNull) {
  AcDbObjectId id = Append(e, space);
  AcDbEntity* ent = nullptr;
  acdbOpenObject(ent, id, AcDb::kForWrite);
  ent->setLayer(layer);
  ent->setColorIndex(static_cast<Adesk::UInt16>(aci));
  ent->close();
  return id;
}

// Builds the drawing object from the stored entity with an identity matrix and hands it to the
// caller. The entity is closed before the return, so the tests draw and query the object without
// an open entity behind it.
std::unique_ptr<CLayerDrawObject> Make(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
  std::unique_ptr<CLayerDrawObject> o(CLayerDrawObject::CreateFromEntity(e, AcGeMatrix3d::kIdentity, nullptr));
  e->close();
  return o;
}

// Load returns a raw pointer through its argument; the unique_ptr takes it over, so each test
// frees its own list.
std::unique_ptr<CLayerList> Layers() {
  CLayerViewSetting settings;
  CLayerList* list = nullptr;
  EXPECT_TRUE(CLayerList::Load(Db(), &list, &settings));
  return std::unique_ptr<CLayerList>(list);
}

// The background passed to Draw and ResolveColor. It matters beyond painting: an object whose
// colour equals the background is given the substitute colour.
AcCmColor Black() {
  AcCmColor c;
  c.setRGB(0, 0, 0);
  return c;
}

class LayerViewDrawing : public SymbolsDrawing {};

// The codes work in either case, underline and overline codes vanish, and unknown or incomplete
// ones stay as typed. A number code takes exactly three digits: "%%1234" uses up 123 and leaves
// the 4, while "%%12" is left alone. Three percent signs give one, so "%%%%" becomes that one plus
// the fourth sign.
TEST(LayerViewText, DecodingTable) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } rows[] = {{L"%%c25", L"φ25"},  {L"%%p0.1", L"±0.1"}, {L"45%%d", L"45°"}, {L"%%u%%oA", L"A"},
              {L"100%%%", L"100%"}, {L"%%123", L"?"},     {L"%%x", L"%%x"},   {L"50%", L"50%"},
              {L"%%C%%P%%D", L"φ±°"}, {L"A%%", L"A%%"},  {L"%%12", L"%%12"}, {L"%%", L"%%"},
              {L"", L""},            {L"%%%%", L"%%"},   {L"%%1234", L"?4"}};
  for (const auto& r : rows)
    EXPECT_EQ(tvx_to_utf8(std::wstring(Tvx_DecodeTextCodes(r.in))), tvx_to_utf8(r.out)) << tvx_to_utf8(r.in);
}

// The width shares the box, widened by 1.1, among the bytes: 200 x 1.1 / 10 = 22. A box of 5 with
// 10 bytes gives 0.55, under one pixel, so nothing is drawn. Zero bytes must be refused before
// that division, and 1e12 x 1e12 before it is put into an int.
TEST(LayerViewText, FontSizeFromTheByteCount) {
  const struct {
    double scale, height, box;
    int bytes;
    bool drawn;
    int fontHeight, fontWidth;
  } rows[] = {
      {1.0, 20.0, 200.0, 20, true, 28, 11},  // 10 full-width characters: 20 bytes, 200 x 1.1 / 20
      {1.0, 20.0, 200.0, 10, true, 28, 22},  {1.0, 0.5, 200.0, 10, false, 0, 0},  // below one pixel high
      {1.0, 20.0, 5.0, 10, false, 0, 0},     // less than a pixel per byte
      {1.0, 20.0, 200.0, 0, false, 0, 0},    {1e12, 1e12, 200.0, 10, false, 0, 0},
  };
  for (const auto& r : rows) {
    int h = 0, w = 0;
    EXPECT_EQ(CTextObjectLayerUse::FontSize(r.scale, r.height, r.box, r.bytes, h, w), r.drawn) << r.box << " " << r.bytes;
    // For a refused size only the return value is specified; the two output numbers are not looked
    // at.
    if (!r.drawn) continue;
    EXPECT_EQ(h, r.fontHeight);
    EXPECT_EQ(w, r.fontWidth);
  }
}

// The points are already pixels here, so the expected strings can be read straight from the rows.
// The 3e9 row runs through the pane just like the row above it, but its end is past 2147483647,
// and that alone suppresses the whole segment.
TEST_F(LayerViewDrawing, LineClippingCases) {
  auto layers = Layers();
  const RECT clip{0, 0, 100, 100};
  const struct {
    AcGePoint3d p, q;
    std::vector<std::string> drawn;
  } rows[] = {
      {{10, 10, 0}, {90, 90, 0}, {"10,10-90,90"}},
      // From far outside through the pane: between its two crossings.
      {{-1000, 50, 0}, {1000, 50, 0}, {"0,50-100,50"}},
      // One end beyond the 32-bit pixel range: nothing at all.
      {{-1000, 50, 0}, {3e9, 50, 0}, {}},
      // One end inside: from it to the edge.
      {{50, 50, 0}, {50, -500, 0}, {"50,50-50,0"}},
      {{50, -500, 0}, {50, 50, 0}, {"50,0-50,50"}},
      // Missing the pane.
      {{-10, -10, 0}, {-10, 200, 0}, {}},
      // Through a corner: three crossings found, the second to the last.
      {{-10, -10, 0}, {110, 110, 0}, {"0,0-100,100"}},
  };
  for (const auto& r : rows) {
    Canvas c;
    CLayerDrawObject::DrawClippedSegment(&c.dc, r.p, r.q, clip);
    EXPECT_EQ(c.Segments(), r.drawn) << r.p.x << "," << r.p.y << " " << r.q.x << "," << r.q.y;
  }
}

// A ray runs one way from its base point, an xline both ways. The last row tells them apart: the
// base at x = 150 lies right of the pane and the ray leads away, while an xline with the same data
// would cross the pane at y = 50.
TEST_F(LayerViewDrawing, RaysAndXlinesAreClippedToThePane) {
  auto layers = Layers();
  const RECT clip{0, 0, 100, 100};
  AcDbObjectId layer0 = Db()->layerZero();
  struct Row {
    AcDbEntity* entity;
    std::vector<std::string> drawn;
  };
  auto ray = [](AcGePoint3d b, AcGeVector3d d) {
    auto* r = new AcDbRay;
    r->setBasePoint(b);
    r->setUnitDir(d);
    return r;
  };
  auto xline = [](AcGePoint3d b, AcGeVector3d d) {
    auto* x = new AcDbXline;
    x->setBasePoint(b);
    x->setUnitDir(d);
    return x;
  };
  // The entities are only allocated here; OnLayer in the loop below adds them to the drawing. With
  // the identity matrix one drawing unit is one pixel.
  Row rows[] = {
      {ray({50, 50, 0}, {1, 0, 0}), {"50,50-100,50"}},
      {xline({50, 50, 0}, {0, 1, 0}), {"50,0-50,100"}},
      {xline({-50, -50, 0}, {1, 0, 0}), {}},
      {ray({150, 50, 0}, {1, 0, 0}), {}},
  };
  for (Row& r : rows) {
    auto o = Make(OnLayer(r.entity, layer0, 1));
    Canvas c;
    o->Draw(&c.dc, AcGeMatrix3d::kIdentity, Black(), clip, layers.get());
    EXPECT_EQ(c.Segments(), r.drawn);
    EXPECT_TRUE(c.Restored());
  }
}

// Both lines of the block lie on layer 0, and the reference lies on green layer A with its own
// colour red. A ByBlock piece therefore ends red and a ByLayer piece green. The children come in
// the order the lines were appended: 0 is the ByBlock line, 1 the ByLayer one.
TEST_F(LayerViewDrawing, ColoursResolveThroughBlocksAndLayers) {
  AcDbObjectId a = NewLayer(L"A", 3);  // green
  AcDbObjectId layer0 = Db()->layerZero();
  AcDbObjectId block = NewBlock(L"B");
  OnLayer(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), layer0, 0, block);    // ByBlock
  OnLayer(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)), layer0, 256, block);  // ByLayer on 0
  AcDbObjectId ref = OnLayer(new AcDbBlockReference(AcGePoint3d(0, 0, 0), block), a, 1);  // red
  AcDbObjectId top = OnLayer(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)), a, 0);  // ByBlock at top
  auto layers = Layers();
  // No layer or entity here has the colour 1,2,3, so getting it back proves that the substitution
  // took place.
  layers->SetSubstituteColor(1, 2, 3);
  auto refObject = Make(ref);
  ASSERT_EQ(refObject->GetKind(), CLayerDrawObject::kBlock);
  ASSERT_NE(refObject->GetChildren(), nullptr);
  ASSERT_EQ(refObject->GetChildren()->GetCount(), 2);
  int r, g, b;
  refObject->GetChildren()->GetAt(0)->ResolveColor(layers.get(), Black(), r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(255, 0, 0));  // the reference's colour
  refObject->GetChildren()->GetAt(1)->ResolveColor(layers.get(), Black(), r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(0, 255, 0));  // layer A's colour
  EXPECT_TRUE(refObject->GetChildren()->GetAt(1)->IsOnLayer(a));
  // Outside a block there is no reference to take a colour from, so ByBlock falls to the
  // substitute, although the line is on green layer A.
  Make(top)->ResolveColor(layers.get(), Black(), r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(1, 2, 3));  // the substitute colour
  // A colour equal to the background takes the substitute colour too.
  AcCmColor red;
  // The same child resolved to red against black above; only the background has changed.
  red.setRGB(255, 0, 0);
  refObject->GetChildren()->GetAt(0)->ResolveColor(layers.get(), red, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(1, 2, 3));

  // Entered (whole flag false), the reference's layer-0 pieces count on layer A.
  CLayerDrawList entered, whole;
  refObject->CollectOnLayer(a, false, entered);
  // With the whole flag true the reference counts as one object by its own layer, and its two
  // lines are not listed separately.
  refObject->CollectOnLayer(a, true, whole);
  EXPECT_EQ(entered.GetCount(), 2);
  EXPECT_EQ(whole.GetCount(), 1);
}

// The dimension line colour wins over the entity's own blue: index 1 gives red. Index 0, ByBlock,
// names no colour itself, so the leader falls back to blue.
TEST_F(LayerViewDrawing, LeaderDrawsInItsDimensionLineColour) {
  AcDbObjectId layer0 = Db()->layerZero();
  auto makeLeader = [&](int dimclrd) {
    auto* leader = new AcDbLeader;
    leader->appendVertex(AcGePoint3d(0, 0, 0));
    leader->appendVertex(AcGePoint3d(10, 10, 0));
    AcDbObjectId id = OnLayer(leader, layer0, 5);  // blue
    AcDbLeader* open = nullptr;
    acdbOpenObject(open, id, AcDb::kForWrite);
    AcCmColor c;
    c.setColorIndex(static_cast<Adesk::UInt16>(dimclrd));
    open->setDimclrd(c);
    open->close();
    return id;
  };
  auto layers = Layers();
  int mode, r, g, b;
  Make(makeLeader(1))->GetColor(mode, r, g, b);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(RGB(r, g, b), RGB(255, 0, 0));
  Make(makeLeader(0))->GetColor(mode, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(0, 0, 255));
}

// The object with pieces is a polyline here. Its pieces are parts of one entity and must change
// layer with it, while a block's line belongs to the definition. That line is on A itself, not on
// layer 0, so it does not follow the reference to B.
TEST_F(LayerViewDrawing, MovingAHatchMovesItsPiecesABlockKeepsItsEntities) {
  AcDbObjectId a = NewLayer(L"A", 1), b = NewLayer(L"B", 2);
  AcDbObjectId block = NewBlock(L"INNER");
  OnLayer(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), a, 1, block);
  AcDbObjectId ref = OnLayer(new AcDbBlockReference(AcGePoint3d(0, 0, 0), block), a, 1);
  auto* pline = new AcDbPolyline;
  pline->addVertexAt(0, AcGePoint2d(0, 0));
  pline->addVertexAt(1, AcGePoint2d(10, 0));
  pline->addVertexAt(2, AcGePoint2d(10, 10));
  AcDbObjectId poly = OnLayer(pline, a, 1);
  auto layers = Layers();
  CLayerItem* target = layers->Find(b);
  ASSERT_NE(target, nullptr);
  auto refObject = Make(ref), polyObject = Make(poly);
  ASSERT_NE(polyObject->GetChildren(), nullptr);
  // An object moves only if its layer is in this list; both objects start on A, so both qualify.
  AcDbObjectIdArray from;
  from.append(a);
  refObject->MoveToLayerIfOnLayer(from, target);
  polyObject->MoveToLayerIfOnLayer(from, target);
  EXPECT_TRUE(refObject->IsOnLayer(b));
  EXPECT_TRUE(refObject->GetChildren()->GetAt(0)->IsOnLayer(a));
  for (int i = 0; i < polyObject->GetChildren()->GetCount(); ++i)
    EXPECT_TRUE(polyObject->GetChildren()->GetAt(i)->IsOnLayer(b));
}

// The text starts at x = 90 with height 10, so three characters run past the pane's edge at 100
// and have to be cut there.
TEST_F(LayerViewDrawing, VectorTextIsOutlinedAndClipped) {
  AcDbObjectId layer0 = Db()->layerZero();
  auto* text = new AcDbText(AcGePoint3d(90, 10, 0), L"AB%%d", AcDbObjectId::kNull, 10.0, 0.0);
  auto o = Make(OnLayer(text, layer0, 1));
  auto* t = static_cast<CTextObjectLayerUse*>(o.get());
  ASSERT_EQ(o->GetKind(), CLayerDrawObject::kText);
  EXPECT_TRUE(t->IsVectorFont());
  EXPECT_EQ(tvx_to_utf8(std::wstring(t->Text())), "AB°");
  // Three characters, four sides each.
  EXPECT_EQ(t->OutlineLength(), 12);
  auto layers = Layers();
  Canvas c;
  o->Draw(&c.dc, AcGeMatrix3d::kIdentity, Black(), RECT{0, 0, 100, 100}, layers.get());
  for (const TvxGdiOp& op : c.Ops()) {
    if (op.kind == "LineTo") {
      EXPECT_LE(op.pts[1].x, 100);
    }
  }
  // Without this check the loop above would also pass if nothing had been drawn.
  EXPECT_FALSE(c.Segments().empty());
  EXPECT_TRUE(c.Restored());
}

// Whatever face the style names, drawing uses one fixed face; only the leading "@" of a vertical
// style is carried over.
TEST_F(LayerViewDrawing, TrueTypeTextUsesTheFixedFaces) {
  auto style = [](const wchar_t* name, const wchar_t* face) {
    AcDbTextStyleTable* table = nullptr;
    Db()->getTextStyleTable(table, AcDb::kForWrite);
    auto* record = new AcDbTextStyleTableRecord;
    record->setName(name);
    record->setFont(face, false, false, 128, 0);
    AcDbObjectId id;
    table->add(id, record);
    record->close();
    table->close();
    return id;
  };
  AcDbObjectId upright = style(L"TT", L"Arial"), vertical = style(L"TV", L"@Gothic");
  auto layers = Layers();
  const struct {
    AcDbObjectId style;
    const wchar_t* face;
  } rows[] = {{upright, L"ＭＳ 明朝"}, {vertical, L"@ＭＳ 明朝"}};
  for (const auto& r : rows) {
    AcDbObjectId id = OnLayer(new AcDbText(AcGePoint3d(10, 10, 0), L"ABCD", r.style, 10.0, 0.0), Db()->layerZero(), 1);
    AcDbText* open = nullptr;
    acdbOpenObject(open, id, AcDb::kForWrite);
    open->setTextStyle(r.style);  // the database defaults gave it the current style
    open->close();
    auto o = Make(id);
    auto* t = static_cast<CTextObjectLayerUse*>(o.get());
    EXPECT_FALSE(t->IsVectorFont());
    // Each half-width character takes half the height: 4 x 10 x 0.5 = 20.
    EXPECT_NEAR(t->Corner(0).distanceTo(t->Corner(1)), 20.0, 1e-9);  // four half-width characters
    Canvas c;
    o->Draw(&c.dc, AcGeMatrix3d::kIdentity, Black(), RECT{0, 0, 100, 100}, layers.get());
    bool drawn = false;
    for (const TvxGdiOp& op : c.Ops())
      if (op.kind == "TextOut") {
        drawn = true;
        EXPECT_EQ(tvx_to_utf8(op.font.lfFaceName), tvx_to_utf8(r.face));
        // TA_BASELINE consists of two bits, one of them shared with TA_BOTTOM, so the masked value
        // is compared with the full constant instead of with zero.
        EXPECT_EQ(op.textAlign & TA_BASELINE, static_cast<UINT>(TA_BASELINE));
        EXPECT_EQ(op.text, L"ABCD");
      }
    // The face, alignment and text are checked only inside a TextOut, so a run without one has to
    // fail here.
    EXPECT_TRUE(drawn) << tvx_to_utf8(r.face);
    EXPECT_TRUE(c.Restored());
  }
}

// The circle spans x from 9e14 to 1.1e15, far outside the pane. The line does pass through the
// pane, but its ends are beyond the 32-bit range, and squaring 1e300 would overflow even a double.
// Giving up on such an object must still leave the original pen and brush selected.
TEST_F(LayerViewDrawing, HugeCoordinatesDrawNothingAndKeepTheDc) {
  AcDbObjectId layer0 = Db()->layerZero();
  AcDbObjectId circle = OnLayer(new AcDbCircle(AcGePoint3d(1e15, 0, 0), AcGeVector3d::kZAxis, 1e14), layer0, 1);
  AcDbObjectId line = OnLayer(new AcDbLine(AcGePoint3d(-1e300, 0, 0), AcGePoint3d(1e300, 1, 0)), layer0, 1);
  auto layers = Layers();
  for (AcDbObjectId id : {circle, line}) {
    Canvas c;
    Make(id)->Draw(&c.dc, AcGeMatrix3d::kIdentity, Black(), RECT{0, 0, 100, 100}, layers.get());
    EXPECT_TRUE(c.Segments().empty());
    EXPECT_TRUE(c.Restored());
  }
}

}  // namespace
