// Block previews: the factory's kinds, flattened nested references, the extents and the insertion
// mark, curve sampling of polylines, colour rules, and what Draw leaves on the DC.
#include <memory>

#include "symbols_fixture.h"
#include "viewer_fit.h"
#include "viewer_preview.h"

namespace {

using namespace symtest;

// Adds an empty block and returns its id. The table takes over the record, so it is closed here
// and not deleted; closing also lets later calls open the block by id.
AcDbObjectId NewBlock(const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  Db()->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, block), Acad::eOk);
  table->close();
  block->close();
  return id;
}

// The entity belongs to the database after Append, so its colour is set by opening it again
// through its id. The default index 1 is red, which the drawing tests expect as RGB(255, 0, 0).
AcDbObjectId Colored(AcDbEntity* e, AcDbObjectId space, int aci = 1) {
  AcDbObjectId id = Append(e, space);
  AcDbEntity* ent = nullptr;
  acdbOpenObject(ent, id, AcDb::kForWrite);
  ent->setColorIndex(static_cast<Adesk::UInt16>(aci));
  ent->close();
  return id;
}

// Draws into a memory DC and gives the recorded calls.
struct Canvas {
  CDC dc;
  HGDIOBJ pen0 = nullptr, brush0 = nullptr;
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    // Taken before anything is drawn, so Restored can tell whether the drawing code put the
    // original pen and brush back. A pen left selected could not be deleted properly by its owner.
    pen0 = GetCurrentObject(dc, OBJ_PEN);
    brush0 = GetCurrentObject(dc, OBJ_BRUSH);
  }
  std::vector<TvxGdiOp> Ops() const { return tvx_dc_ops(dc); }
  bool Restored() const {
    return GetCurrentObject(dc, OBJ_PEN) == pen0 && GetCurrentObject(dc, OBJ_BRUSH) == brush0;
  }
};

AcCmColor Rgb(int r, int g, int b) {
  AcCmColor c;
  c.setRGB(static_cast<Adesk::UInt8>(r), static_cast<Adesk::UInt8>(g), static_cast<Adesk::UInt8>(b));
  return c;
}

class Previews : public SymbolsDrawing {};

TEST_F(Previews, FactoryMakesOneObjectPerSupportedKind) {
  AcDbObjectId space = NewBlock(L"KINDS");
  AcGePoint3dArray three;
  three.append(AcGePoint3d(0, 0, 0));
  three.append(AcGePoint3d(1, 0, 0));
  three.append(AcGePoint3d(1, 1, 0));
  const struct {
    AcDbEntity* entity;
    bool made;
  } rows[] = {
      {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), true},
      {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), true},
      {new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1), true},
      {new AcDbText(AcGePoint3d(0, 0, 0), L"T"), true},
      {new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"V", L"TAG", L"P"), true},
      {new AcDbMText(), true},
      {new AcDbPolyline(), true},
      {new AcDb2dPolyline(AcDb::k2dSimplePoly, three), true},
      {new AcDb3dPolyline(AcDb::k3dSimplePoly, three), true},
      {new AcDbSolid(three[0], three[1], three[2]), true},
      {new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5), true},
      {new AcDbPoint(AcGePoint3d(0, 0, 0)), false},
      {new AcDbHatch(), false},
      {new AcDbXline(), false},
      {new AcDbRay(), false},
      {new AcDbBlockReference(AcGePoint3d(0, 0, 0), space), false},
  };
  // Append hands each entity to the block, so the table does not free them. The plain block
  // reference gives no object of its own, since Load walks into it and takes over its contents.
  for (const auto& r : rows) {
    AcDbObjectId id = Append(r.entity, space);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    // The caller owns what the factory returns, hence the unique_ptr.
    std::unique_ptr<CDrawObject> object(CDrawObject::CreateFromEntity(e, AcGeMatrix3d::kIdentity, nullptr));
    EXPECT_EQ(object != nullptr, r.made) << e->isA()->name();
    e->close();
  }
  EXPECT_EQ(CDrawObject::CreateFromEntity(nullptr, AcGeMatrix3d::kIdentity, nullptr), nullptr);
}

TEST_F(Previews, ToPixelRoundsHalfUpAndTruncatesTowardZero) {
  const struct {
    double x, y;
    int px, py;
  } rows[] = {{-3.7, 2.4, -3, 2}, {2.5, -0.4, 3, 0}, {0.49, 10.51, 0, 11}};
  // The rule is to add 0.5 and cut off the fraction: -3.7 + 0.5 = -3.2 gives -3, not -4; 2.5 + 0.5
  // gives 3; 0.49 + 0.5 = 0.99 gives 0.
  for (const auto& r : rows) {
    CPoint p = CDrawObject::ToPixel(AcGePoint3d(r.x, r.y, 0));
    EXPECT_EQ(p.x, r.px) << r.x;
    EXPECT_EQ(p.y, r.py) << r.y;
  }
}

TEST_F(Previews, BlocksWithoutDrawableEntitiesGiveNoPreview) {
  AcDbObjectId id = NewBlock(L"ONLYPOINTS");
  Append(new AcDbPoint(AcGePoint3d(1, 1, 0)), id);
  Append(new AcDbHatch(), id);
  NewBlock(L"EMPTY");
  // A block with nothing drawable, an empty block and an unknown name all give null, so callers
  // must test the result.
  EXPECT_EQ(CBlockPreview::Load(L"ONLYPOINTS", 0), nullptr);
  EXPECT_EQ(CBlockPreview::Load(L"EMPTY", 0), nullptr);
  EXPECT_EQ(CBlockPreview::Load(L"MISSING", 0), nullptr);
}

// The circle of INNER (centre (1,0), radius 1) inserted at (5,5) with scale 2: centre (7,5),
// radius 2. The reference's extents stand for the block; (0,0) is outside them: no mark.
TEST_F(Previews, NestedReferenceIsFlattenedUnderItsTransform) {
  AcDbObjectId inner = NewBlock(L"INNER"), outer = NewBlock(L"OUTER");
  Colored(new AcDbCircle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 1), inner);
  auto* ref = new AcDbBlockReference(AcGePoint3d(5, 5, 0), inner);
  // The scale acts before the insertion point is added: the centre (1,0) becomes (2,0) and then
  // (7,5).
  ref->setScaleFactors(AcGeScale3d(2));
  Append(ref, outer);
  std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(L"OUTER", 3));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetIndex(), 3);
  ASSERT_EQ(p->GetCount(), 1);
  EXPECT_DOUBLE_EQ(p->GetWidth(), 4);
  EXPECT_DOUBLE_EQ(p->GetHeight(), 4);
  AcGePoint3d corner;
  p->GetCorner(corner);
  // The circle spans x 5 to 9 and y 3 to 7, so the corner given is the one with the smallest x and
  // the largest y.
  EXPECT_TRUE(corner.isEqualTo(AcGePoint3d(5, 7, 0)));
  Canvas c;
  p->Draw(&c.dc, AcGeMatrix3d::kIdentity, Rgb(0, 0, 0), 100);
  std::vector<TvxGdiOp> ops = c.Ops();
  // One circle is recorded as two arcs within the same bounding box.
  ASSERT_EQ(ops.size(), 2u);
  for (const auto& op : ops) {
    EXPECT_EQ(op.kind, "Arc");
    EXPECT_EQ(op.rc.left, 5);
    EXPECT_EQ(op.rc.top, 3);
    EXPECT_EQ(op.rc.right, 9);
    EXPECT_EQ(op.rc.bottom, 7);
    EXPECT_EQ(op.penColor, RGB(255, 0, 0));
  }
  EXPECT_TRUE(c.Restored());
}

TEST_F(Previews, LoopingAndMissingReferencesEndTheWalk) {
  AcDbObjectId self = NewBlock(L"SELF");
  Colored(new AcDbLine(AcGePoint3d(-1, -1, 0), AcGePoint3d(1, 1, 0)), self);
  // The block contains itself, so the walk must stop by its own rule or Load would not return.
  Append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), self), self);
  // A reference to a null id cannot be opened; it is reported on the command line and the rest of
  // the block still gives a preview.
  Append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), AcDbObjectId::kNull), self);
  std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(L"SELF", 0));
  ASSERT_TRUE(p);
  // Just a lower bound, so the test does not fix the depth at which the walk ends.
  EXPECT_GT(p->GetCount(), 1);
  EXPECT_NE(tvx_transcript().find(L"\nCannot open block table record!"), std::wstring::npos);
}

// A block around its base point gets the yellow-green mark, 7.5 % of the view height across.
TEST_F(Previews, InsertionMarkOnlyWhenTheExtentsHoldTheBasePoint) {
  AcDbObjectId around = NewBlock(L"AROUND"), aside = NewBlock(L"ASIDE"), edge = NewBlock(L"EDGE");
  Colored(new AcDbLine(AcGePoint3d(-10, -10, 0), AcGePoint3d(10, 10, 0)), around);
  Colored(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(10, 10, 0)), aside);
  // The extents begin exactly at (0,0), and the border counts as inside, so this block gets a mark
  // as well.
  Colored(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)), edge);
  const struct {
    const wchar_t* name;
    int count;
  } rows[] = {{L"AROUND", 2}, {L"ASIDE", 1}, {L"EDGE", 2}};
  for (const auto& r : rows) {
    std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(r.name, 0));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetCount(), r.count) << tvx_to_utf8(r.name);
  }
  std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(L"AROUND", 0));
  AcGeMatrix3d view = AcGeMatrix3d::translation(AcGeVector3d(50, 50, 0));
  Canvas c;
  // The mark is added after the block's own line, so it has index 1. The view moves the base point
  // to (50,50).
  p->GetAt(1)->Draw(&c.dc, view, Rgb(0, 0, 0), 200);
  std::vector<TvxGdiOp> ops = c.Ops();
  ASSERT_EQ(ops.size(), 4u);  // two arcs, two diagonals
  EXPECT_EQ(ops[0].kind, "Arc");
  EXPECT_EQ(ops[0].rc.left, 43);  // r = 200 * 3 / 40 / 2 = 7.5
  // Around the centre 50 the edges are 42.5 and 57.5, which round half up to 43 and 58.
  EXPECT_EQ(ops[0].rc.right, 58);
  for (const auto& op : ops) {
    EXPECT_EQ(op.penWidth, 2);
    EXPECT_EQ(op.penColor, RGB(229, 255, 0));
  }
  EXPECT_TRUE(c.Restored());
}

// Colour 7 follows the drawing background's lightness; a colour equal to the cell background
// draws white.
TEST_F(Previews, PenColourRules) {
  TCHAR saved[64] = L"";
  // The test changes this environment value, so it is kept here and put back at the end; other
  // tests would otherwise draw colour 7 against the wrong background.
  acedGetEnv(L"Background", saved);
  AcDbObjectId b = NewBlock(L"COLOURS");
  Colored(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), b, 7);
  Colored(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), b, 5);
  const struct {
    const wchar_t* background;
    AcCmColor cell;
    COLORREF seven, blue;
  } rows[] = {
      {L"0", Rgb(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255)},
      {L"16777215", Rgb(128, 128, 128), RGB(0, 0, 0), RGB(0, 0, 255)},
      {L"3355443", Rgb(0, 0, 255), RGB(255, 255, 255), RGB(255, 255, 255)},  // 33 33 33: 20 %
      {L"8421504", Rgb(10, 10, 10), RGB(0, 0, 0), RGB(0, 0, 255)},           // 80 80 80: 50 %
  };
  for (const auto& r : rows) {
    // Set before Load, so the check holds whether the colour is worked out while loading or while
    // drawing.
    acedSetEnv(L"Background", r.background);
    std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(L"COLOURS", 0));
    ASSERT_TRUE(p);
    Canvas c;
    // The two lines are drawn one by one. Drawing the whole preview would add the insertion mark's
    // calls, since the extents hold the base point.
    p->GetAt(0)->Draw(&c.dc, AcGeMatrix3d::kIdentity, r.cell, 10);
    p->GetAt(1)->Draw(&c.dc, AcGeMatrix3d::kIdentity, r.cell, 10);
    std::vector<TvxGdiOp> ops = c.Ops();
    ASSERT_EQ(ops.size(), 2u);  // the two LineTo
    // 0x33 is 51 of 255, or 20 %, and counts as dark, so colour 7 is white; 0x80 is 50 % and
    // counts as light, so it is black.
    EXPECT_EQ(ops[0].penColor, r.seven) << tvx_to_utf8(r.background);
    // In the third row the cell itself is blue, so the blue line would vanish and is drawn white
    // instead.
    EXPECT_EQ(ops[1].penColor, r.blue) << tvx_to_utf8(r.background);
    EXPECT_TRUE(c.Restored());
  }
  acedSetEnv(L"Background", saved);
}

// (0,0) (10,0) (10,10), closed, with a bulge on the closing segment: the last sample is the start.
TEST_F(Previews, ClosedPolylineEndingInAnArcEndsAtItsStart) {
  AcDbObjectId b = NewBlock(L"LWARC");
  auto* pl = new AcDbPolyline();
  pl->addVertexAt(0, AcGePoint2d(0, 0));
  pl->addVertexAt(1, AcGePoint2d(10, 0));
  // A bulge belongs to the segment that leaves its vertex, here the closing one back to the start.
  // It is the tangent of a quarter of the arc's angle: 0.5 gives 4 x atan(0.5), about 106 degrees.
  pl->addVertexAt(2, AcGePoint2d(10, 10), 0.5);
  pl->setClosed(true);
  Colored(pl, b);
  std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(L"LWARC", 0));
  ASSERT_TRUE(p);
  auto* poly = dynamic_cast<CPolyObject*>(p->GetAt(0));
  ASSERT_NE(poly, nullptr);
  const AcGePoint3dArray& pts = poly->Points();
  ASSERT_GT(pts.length(), 3);
  EXPECT_TRUE(pts[1].isEqualTo(AcGePoint3d(10, 0, 0)));
  EXPECT_TRUE(pts[2].isEqualTo(AcGePoint3d(10, 10, 0)));
  // Compared exactly, without a tolerance. An end point worked out from the arc's angle could
  // differ in its last digits, so the outline has to end on the start vertex itself.
  EXPECT_EQ(pts[pts.length() - 1].x, 0.0);
  EXPECT_EQ(pts[pts.length() - 1].y, 0.0);
}

TEST_F(Previews, TwoDPolylineClosingArcOnlyWhenClosed) {
  AcGePoint3dArray v;
  v.append(AcGePoint3d(0, 0, 0));
  v.append(AcGePoint3d(10, 0, 0));
  v.append(AcGePoint3d(10, 10, 0));
  AcGeDoubleArray bulges;
  bulges.append(0);
  bulges.append(0);
  // A bulge of 1 is 4 x atan(1) = 180 degrees, a half circle from the last vertex.
  bulges.append(1);
  const struct {
    const wchar_t* name;
    bool closed;
  } rows[] = {{L"P2OPEN", false}, {L"P2CLOSED", true}};
  for (const auto& r : rows) {
    AcDbObjectId b = NewBlock(r.name);
    Colored(new AcDb2dPolyline(AcDb::k2dSimplePoly, v, 0, r.closed, 0, 0, &bulges), b);
    std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(r.name, 0));
    ASSERT_TRUE(p);
    auto* poly = dynamic_cast<C2dPolyObject*>(p->GetAt(0));
    ASSERT_NE(poly, nullptr);
    const AcGePoint3dArray& pts = poly->Points();
    if (!r.closed) {
      // In the open polyline no segment leaves the last vertex, so its bulge bends nothing and
      // just the three vertices remain.
      ASSERT_EQ(pts.length(), 3);
      EXPECT_TRUE(pts[2].isEqualTo(AcGePoint3d(10, 10, 0)));
    } else {
      // At 3 degrees a step the half circle has 180 / 3 = 60 steps, well above this bound.
      ASSERT_GT(pts.length(), 10);  // a half circle every 3 degrees
      EXPECT_TRUE(pts[pts.length() - 1].isEqualTo(AcGePoint3d(0, 0, 0), AcGeTol()));
    }
  }
}

TEST_F(Previews, DimensionArrowheadsTakeTheDimensionLineColour) {
  AcDbObjectId b = NewBlock(L"DIMS");
  auto* dim = new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0));
  Append(dim, b);
  AcDbRotatedDimension* open = nullptr;
  AcDbBlockTableRecord* rec = nullptr;
  acdbOpenObject(rec, b, AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  rec->newIterator(it);
  AcDbObjectId dimId;
  it->getEntityId(dimId);
  delete it;
  rec->close();
  ASSERT_EQ(acdbOpenObject(open, dimId, AcDb::kForWrite), Acad::eOk);
  open->setColorIndex(3);
  open->setDimclrd(Rgb(255, 0, 0));
  // The visible parts of a dimension live in a block of its own, so that block must be rebuilt
  // before the new colours show up in the preview.
  open->recomputeDimBlock();
  open->close();
  std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(L"DIMS", 0));
  ASSERT_TRUE(p);
  auto* d = dynamic_cast<CDimensionObject*>(p->GetAt(0));
  ASSERT_NE(d, nullptr);
  // Sorts the dimension's parts by colour. Some must be pure red, taken from the dimension line
  // colour, and some must not, which shows that the red is not spread over the whole dimension.
  int red = 0, other = 0;
  for (int i = 0; i < d->Children().GetCount(); ++i) {
    const CDrawObject* o = d->Children().GetAt(i);
    (o->GetRed() == 255 && o->GetGreen() == 0 && o->GetBlue() == 0 ? red : other)++;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(other, 0);
}

TEST_F(Previews, SolidAndTextOutlinesRestoreTheDc) {
  AcDbObjectId b = NewBlock(L"FILLS");
  // A solid takes its corners in zigzag order, so the outline has to visit 1, 2, 4, 3 and 1 again;
  // in the order given it would cross itself.
  Colored(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(0, 4, 0), AcGePoint3d(4, 4, 0)), b);
  Colored(new AcDbText(AcGePoint3d(1, 1, 0), L"AB", AcDbObjectId::kNull, 2.0), b);
  std::unique_ptr<CBlockPreview> p(CBlockPreview::Load(L"FILLS", 0));
  ASSERT_TRUE(p);
  ASSERT_GE(p->GetCount(), 2);
  auto* text = dynamic_cast<CTextObject*>(p->GetAt(1));
  ASSERT_NE(text, nullptr);
  // Corner 2 is the text's insertion point at the lower left, and corner 1 lies above it and to
  // the right.
  EXPECT_TRUE(text->Corner(2).isEqualTo(AcGePoint3d(1, 1, 0)));
  EXPECT_GT(text->Corner(1).x, 1.0);
  EXPECT_GT(text->Corner(1).y, 1.0);
  Canvas c;
  p->Draw(&c.dc, AcGeMatrix3d::kIdentity, Rgb(0, 0, 0), 50);
  std::vector<TvxGdiOp> ops = c.Ops();
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, "Polygon");
  ASSERT_EQ(ops[0].pts.size(), 5u);
  EXPECT_EQ(ops[0].pts[2].x, 4);  // corners 1, 2, 4, 3, 1
  EXPECT_EQ(ops[0].pts[2].y, 4);
  EXPECT_EQ(ops[0].brushColor, RGB(255, 0, 0));
  // Text is drawn as the outline of its box, not as letters.
  EXPECT_EQ(ops[1].kind, "Polyline");
  EXPECT_TRUE(c.Restored());
}

TEST_F(Previews, ExtentsGrowOnlyBeyondTheTolerance) {
  CBlockPreview p;
  p.GrowExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 1, 0));
  // The overshoot of 5e-7 on the left and right stays within the tolerance and is ignored, while y
  // = -3 is taken. The width stays 2 and the height becomes 1 - (-3) = 4.
  p.GrowExtents(AcGePoint3d(-5e-7, -3, 0), AcGePoint3d(2 + 5e-7, 1, 0));
  EXPECT_DOUBLE_EQ(p.GetWidth(), 2);
  EXPECT_DOUBLE_EQ(p.GetHeight(), 4);
  AcGePoint3d corner;
  p.GetCorner(corner);
  EXPECT_TRUE(corner.isEqualTo(AcGePoint3d(0, 1, 0)));
}

}  // namespace

namespace {

// Cell 100 x 100 with its label from y = 80: the drawing area is 100 x 80.
TEST(PreviewFit, SmallerScaleEightyPercentYDownCentred) {
  const RECT cell = {0, 0, 100, 100};
  const struct {
    double x0, y0, x1, y1;   // extents
    AcGePoint3d in, out;     // a block point and its pixel place
  } rows[] = {
      {0, 0, 20, 10, {0, 5, 0}, {10, 40, 0}},     // 2:1, by the width: k = 5
      {0, 0, 20, 10, {20, 10, 0}, {90, 20, 0}},
      {0, 0, 10, 40, {5, 40, 0}, {50, 8, 0}},     // by the height: k = 2
      {3, 4, 3, 4, {4, 4, 0}, {50.8, 40, 0}},     // one point: scale 1 about it
      {0, 0, 0, 10, {0, 10, 0}, {50, 8, 0}},      // no width: by the height
  };
  // First row: the smaller of 100 / 20 = 5 and 80 / 10 = 8 is 5, and 80 % of it gives 4 pixels a
  // unit. The centre (10,5) goes to (50,40), so x = 0 lands at 50 - 10 x 4 = 10. Pixels count
  // downward, so y = 10 lands at 40 - 5 x 4 = 20.
  for (const auto& r : rows) {
    CBlockPreview p;
    p.GrowExtents(AcGePoint3d(r.x0, r.y0, 0), AcGePoint3d(r.x1, r.y1, 0));
    AcGeMatrix3d m = Tvx_PreviewFitTransform(&p, cell, 80);
    AcGePoint3d got = m * r.in;
    EXPECT_NEAR(got.x, r.out.x, 1e-9) << r.x1 << "x" << r.y1;
    EXPECT_NEAR(got.y, r.out.y, 1e-9) << r.x1 << "x" << r.y1;
  }
  // Without a preview there is nothing to fit, and the identity comes back.
  EXPECT_TRUE(Tvx_PreviewFitTransform(nullptr, cell, 80).isEqualTo(AcGeMatrix3d::kIdentity));
  CBlockPreview p;
  p.GrowExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  AcGeMatrix3d m = Tvx_PreviewFitTransform(&p, RECT{0, 0, 0, 0}, 0);  // a cell of no size ends
  (void)m;
}

}  // namespace
