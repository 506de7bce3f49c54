// What the welding drawing asks of the drawing: arrow-head blocks, blocks from drawing files, line
// properties from the line-type element settings, text extents and the room of a fillet's mark.
#include <gtest/gtest.h>

#include <cmath>

#include "db/dxfitem.h"
#include "tvx_numeric.h"
#include "tvx_symtab.h"
#include "weld_fixture.h"
#include "weld_helpers.h"
#include "weld_info.h"

namespace {

class WeldHelpers : public WeldDrawingTest {
 protected:
  AcDbObjectId Header(const wchar_t* name) {
    TvxDxfItem item;
    EXPECT_TRUE(db_->tvxGetHeaderVar(name, item));
    return item.id;
  }
  static void SetVar(const wchar_t* name, const wchar_t* value) {
    resbuf* rb = acutBuildList(RTSTR, value, RTNONE);
    ASSERT_EQ(acedSetVar(name, rb), RTNORM);
    acutRelRb(rb);
  }
  static void Element(const wchar_t* field, const wchar_t* value) {
    CString key;
    key.Format(L"TvxLineType/%s150", field);
    ASSERT_EQ(Tvx_SetCfgCmnStr(key, value), 1);
  }
};

TEST_F(WeldHelpers, ArrowBlockLeavesDimblkAsItWas) {
  SetVar(L"DIMBLK", L"_Dot");
  AcDbObjectId before = Header(L"DIMBLK");
  ASSERT_FALSE(before.isNull());
  EXPECT_EQ(Tvx_LoadArrowBlock(L"NOSUCHARROW"), L"NOSUCHARROW");
  EXPECT_EQ(Header(L"DIMBLK"), before);
  EXPECT_EQ(Tvx_LoadArrowBlock(L"_Open30"), L"_Open30");
  EXPECT_EQ(Header(L"DIMBLK"), before);
  AcDbObjectId open30;
  EXPECT_EQ(Tvx_GetBlockId(open30, L"_Open30", db_), Acad::eOk);
  // The datum symbol's arrow, made on demand.
  EXPECT_EQ(Tvx_LoadArrowBlock(L"_DatumFilled"), L"_DatumFilled");
}

TEST_F(WeldHelpers, BlocksFromTheDrawingThenFromFilesThenDimldrblk) {
  // Missing everywhere: the drawing's DIMLDRBLK (null for the default arrow).
  EXPECT_TRUE(Tvx_FindOrLoadBlock(L"NOSUCHBLOCK").isNull());
  SetVar(L"DIMLDRBLK", L"_Oblique");
  EXPECT_EQ(Tvx_FindOrLoadBlock(L"NOSUCHBLOCK"), Header(L"DIMLDRBLK"));
  // The arrow drawings on the support path: unit size, tip at the origin.
  for (const wchar_t* name : {L"ARRI", L"ARRO", L"TRI", L"DOT", L"SLASH", L"DBO1", L"DBO2", L"NON"}) {
    AcDbObjectId id = Tvx_FindOrLoadBlock(name);
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, id, AcDb::kForRead), Acad::eOk) << tvx_to_utf8(name);
    EXPECT_STREQ(block->getName(), name);
    AcDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      it->getEntity(e, AcDb::kForRead);
      AcDbExtents ext;
      ASSERT_EQ(e->getGeomExtents(ext), Acad::eOk);
      EXPECT_LE(ext.maxPoint().x, 0.5 + 1e-9) << tvx_to_utf8(name);
      EXPECT_GE(ext.minPoint().x, -1.5 - 1e-9) << tvx_to_utf8(name);
      EXPECT_EQ(e->colorIndex(), 0);
      e->close();
    }
    delete it;
    block->close();
  }
  // A block present in the drawing is found as it is.
  AcDbObjectId block = NewBlock();
  ACHAR* name = nullptr;
  ASSERT_EQ(Tvx_GetRecordName(name, block), Acad::eOk);
  EXPECT_EQ(Tvx_FindOrLoadBlock(name), block);
  acutDelString(name);
}

TEST_F(WeldHelpers, LinePropertiesFromTheElementSettings) {
  CWeldSettings settings;
  settings.Load();
  settings.SetText(CWeldSettings::kLineTypeName, L"NO SUCH ELEMENT");
  WeldLineProperties props;
  Weld_ResolveLineProperties(settings, false, props);
  EXPECT_EQ(props.layer, db_->clayer());
  EXPECT_EQ(props.linetype, db_->celtype());
  EXPECT_EQ(props.color, db_->cecolor());

  // An element of our own: layer "WELD" (colour 5, line weight 0.50 mm) present in the drawing.
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db_->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(L"WELD");
  AcCmColor blue;
  blue.setColorIndex(5);
  layer->setColor(blue);
  layer->setLineWeight(AcDb::kLnWt050);
  AcDbObjectId weldLayer;
  ASSERT_EQ(layers->add(weldLayer, layer), Acad::eOk);
  layer->close();
  layers->close();
  Element(L"Par", L"WELDTEST");
  Element(L"Lay", L"WELD");
  Element(L"Lin", L"*");
  settings.SetText(CWeldSettings::kLineTypeName, L"weldtest");
  struct Case {
    const wchar_t* colour;
    const wchar_t* weight;
    bool resolve;
    int expectColour;
    int expectWeight;
  };
  const Case cases[] = {
      {L"3", L"0.25mm", false, 3, 25},       {L"3", L"2.11mm", false, 3, 211},
      {L"256", L"BYLAYER", false, 256, -1},  {L"256", L"ByLayer", true, 5, 50},
      {L"0", L"BYBLOCK", false, 0, -2},      {L"0", L"BYBLOCK", true, 5, 50},
      {L"1", L"Default", true, 1, -3},       {L"1", L"(無指定)", false, 1, -3},
  };
  for (const Case& c : cases) {
    Element(L"Col", c.colour);
    Element(L"Wat", c.weight);
    WeldLineProperties p;
    Weld_ResolveLineProperties(settings, c.resolve, p);
    EXPECT_EQ(p.layer, weldLayer);
    EXPECT_EQ(p.color.colorIndex(), c.expectColour) << tvx_to_utf8(c.colour) << c.resolve;
    EXPECT_EQ(p.lineWeight, c.expectWeight) << tvx_to_utf8(c.weight) << c.resolve;
    EXPECT_EQ(p.layerColor.colorIndex(), 5);
    EXPECT_EQ(p.layerLineWeight, 50);
    // CELTYPE is ByLayer: resolved, the layer's own line type.
    AcDbObjectId layerLinetype;
    Tvx_GetLayerLinetype(weldLayer, layerLinetype);
    EXPECT_EQ(p.linetype, c.resolve ? layerLinetype : db_->celtype());
  }
  // A missing line type whose file cannot be had falls back to CELTYPE.
  Element(L"Lin", L"NOSUCHLT");
  Element(L"Fnm", L"NOSUCHFILE.LIN");
  WeldLineProperties p;
  Weld_ResolveLineProperties(settings, false, p);
  EXPECT_EQ(p.linetype, db_->celtype());
}

TEST_F(WeldHelpers, TextStylesAndTextExtents) {
  AcDbObjectId style = Tvx_FindOrCloneTextStyle(L"WELDTXT");
  ASSERT_FALSE(style.isNull());
  EXPECT_EQ(Tvx_FindOrCloneTextStyle(L"weldtxt"), style);
  double width = 0;
  EXPECT_TRUE(Tvx_GetTextStyleWidth(style, width));
  EXPECT_DOUBLE_EQ(width, 1.0);
  EXPECT_FALSE(Tvx_GetTextStyleWidth(AcDbObjectId(), width));

  AcGePoint3d lo, hi;
  Tvx_MeasureText(L"", style, 3, 1, lo, hi);
  EXPECT_EQ(lo, AcGePoint3d(0, 0, 0));
  EXPECT_EQ(hi, AcGePoint3d(0, 0, 0));
  // Half-width characters are 0.5 x height wide; blanks at either end count.
  EXPECT_DOUBLE_EQ(Tvx_TextWidth(L"5", style, 3, 1), 1.5);
  EXPECT_DOUBLE_EQ(Tvx_TextWidth(L" 5", style, 3, 1), 3.0);
  EXPECT_DOUBLE_EQ(Tvx_TextWidth(L"5 ", style, 3, 1), 3.0);
  Tvx_MeasureText(L" 5", style, 3, 1, lo, hi);
  EXPECT_DOUBLE_EQ(hi.y, 3.0);
  EXPECT_DOUBLE_EQ(Tvx_TextWidth(L"60°", style, 3, 0.5), 3.0);
}

TEST_F(WeldHelpers, FilletContourWidthForEachContour) {
  AcDbObjectId style = Tvx_FindOrCloneTextStyle(L"STANDARD");
  const double H = 6, T = 3, g = 0.9, side = 1;
  const double a = 5 / std::sqrt(2.0);
  struct Case {
    const wchar_t* contour;
    const wchar_t* finish;
    double width;
  };
  const Case cases[] = {
      {L"", L"GGGG", 5},
      {L"なし", L"GGGGGG", 5},
      {L"unknown", L"GGGGGG", 5},
      {L"平ら", L"", (a + g) / std::sqrt(2.0) + 4 / std::sqrt(2.0)},
      {L"平ら", L"GGGGGG", (a + 2 * g) / std::sqrt(2.0) + 9},
      {L"凸", L"G", (8 / std::sqrt(2.0) - 4 + 2 * g + a) / std::sqrt(2.0) + 1.5},
      {L"凹", L"", (8 / std::sqrt(2.0) - 4 + a + g) / std::sqrt(2.0) + 4 / std::sqrt(2.0)},
      // 止端: (a + g + H)/sqrt 2 = 6.88 exceeds T + side gap + g = 4.9: the text does not count.
      {L"止端", L"GGGGGGGGGG", (a + g + H) / std::sqrt(2.0)},
      {L"同一", L"GGGGGGGGGGGGGGGGGGGG",
       (0.75 + a + g + 7.5) * std::cos(M_PI / 4) + 3.75 * std::sin(M_PI / 4)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Weld_FilletContourWidth(H, c.contour, c.finish, style, 1, T, g, side), c.width, 1e-9)
        << tvx_to_utf8(c.contour) << " " << tvx_to_utf8(c.finish);
  // With a small symbol the toe mark leaves room: the finishing text counts.
  EXPECT_NEAR(Weld_FilletContourWidth(1.2, L"止端", L"G", style, 1, T, g, side),
              (1 / std::sqrt(2.0) + 1.2 + 2 * g) / std::sqrt(2.0) + 1.5, 1e-9);
}

TEST_F(WeldHelpers, GhostColourFollowsTheBackground) {
  AcCmColor colour;
  Tvx_GetGhostColor(colour);
  EXPECT_EQ(colour.red(), 51);  // black background
  ASSERT_EQ(acedSetEnv(L"Background", L"16777215"), RTNORM);
  Tvx_GetGhostColor(colour);
  EXPECT_EQ(colour.red(), 188);
  ASSERT_EQ(acedSetEnv(L"Background", L"4473924"), RTNORM);  // RGB 68,68,68: 27 percent
  Tvx_GetGhostColor(colour);
  EXPECT_EQ(colour.red(), 188);
  ASSERT_EQ(acedSetEnv(L"Background", L"4408131"), RTNORM);  // RGB 67,67,67: 26 percent
  Tvx_GetGhostColor(colour);
  EXPECT_EQ(colour.red(), 51);
}

}  // namespace
