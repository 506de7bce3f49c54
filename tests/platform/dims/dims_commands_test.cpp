/*
 * Runs dimension commands from typed scripts and token lists, then opens the resulting dimensions
 * and checks their class, points, measurement, text, overrides and drawn block. One table of
 * scripts with expected values serves both the command test and the DXF round trip; its selection
 * forms pick entities by coordinates, so that geometry must be in the drawing first. Dimensions
 * are listed in the order they were made, which lets the tests take the newest from the end or
 * match them to the table by index. A dimension opened for a check is closed before the next
 * command runs, because that command may need to open it itself.
 */
#include <cstdlib>

#include "dims_fixture.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// One command script and what it must produce. The measurement is in radians for angular kinds and
// in drawing units for the others, while the text keeps its control codes such as %%d and %%c. cls
// is a function pointer, so the class descriptor is fetched when a test runs and not while the
// table is being initialised.
struct KindCase {
  const char* name;
  const wchar_t* script;
  AcRxClass* (*cls)();
  double measurement;
  const wchar_t* text;  // shown in the block's MText
};

// Geometry the selection forms pick: a circle r10 at the origin, two arcs r10 0..90 degrees centred
// at (100,0) and (150,0), two lines meeting at (200,0) at right angles.
void AddGeometry() {
  // The groups stand well apart, so a pick point meets one entity. The linear scripts start at
  // 300,0, clear of all of them.
  DimTest::Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 10));
  DimTest::Add(new AcDbArc(AcGePoint3d(100, 0, 0), 10, 0, kPi / 2));
  DimTest::Add(new AcDbArc(AcGePoint3d(150, 0, 0), 10, 0, kPi / 2));
  DimTest::Add(new AcDbLine(AcGePoint3d(200, 0, 0), AcGePoint3d(220, 0, 0)));
  DimTest::Add(new AcDbLine(AcGePoint3d(200, 0, 0), AcGePoint3d(200, 20, 0)));
}

// Scripts answer the prompts line by line, and an empty line is Enter, which in DIMANGULAR selects
// the vertex form. DIMLINEAR chooses its direction from the last point: 350,20 above the origins
// measures 100 across, 400,20 to their right measures 40 upwards. Origins 30 and 40 apart give 50
// when aligned, and 100 seen at 30 degrees gives 86.60. The pick 108.660254,5 is the point at 30
// degrees on the first arc. A quarter of a circle of radius 10 is 15.71 long. The ordinate leader
// runs upwards, so it measures X, 30.
const KindCase kKinds[] = {
    {"linear horizontal", L"DIMLINEAR\n300,0\n400,0\n350,20\n", AcDbRotatedDimension::desc, 100, L"100.00"},
    {"linear vertical", L"DIMLINEAR\n300,0\n330,40\n400,20\n", AcDbRotatedDimension::desc, 40, L"40.00"},
    {"aligned", L"DIMALIGNED\n300,0\n330,40\n300,50\n", AcDbAlignedDimension::desc, 50, L"50.00"},
    {"rotated", L"DIMROTATED\n30\n300,0\n400,0\n350,60\n", AcDbRotatedDimension::desc,
     100 * std::cos(kPi / 6), L"86.60"},
    {"horizontal", L"DIMHORIZONTAL\n300,0\n330,40\n310,60\n", AcDbRotatedDimension::desc, 30, L"30.00"},
    {"vertical", L"DIMVERTICAL\n300,0\n330,40\n350,60\n", AcDbRotatedDimension::desc, 40, L"40.00"},
    {"angular vertex", L"DIMANGULAR\n\n300,0\n310,0\n300,10\n305,5\n", AcDb3PointAngularDimension::desc,
     kPi / 2, L"90%%d"},
    {"angular two lines", L"DIMANGULAR\n210,0\n200,10\n205,5\n", AcDb2LineAngularDimension::desc, kPi / 2,
     L"90%%d"},
    {"angular arc", L"DIMANGULAR\n108.660254,5\n115,15\n", AcDb3PointAngularDimension::desc, kPi / 2,
     L"90%%d"},
    {"radius", L"DIMRADIUS\n10,0\n20,0\n", AcDbRadialDimension::desc, 10, L"R10.00"},
    {"diameter", L"DIMDIAMETER\n0,10\n0,5\n", AcDbDiametricDimension::desc, 20, L"%%c20.00"},
    {"arc length", L"DIMARC\n155,8.660254\n170,20\n", AcDbArcDimension::desc, 5 * kPi, L"\u231215.71"},
    {"jogged", L"DIMJOGGED\n-10,0\n-30,30\n-20,0\n-25,5\n", AcDbRadialDimensionLarge::desc, 10, L"R10.00"},
    {"ordinate", L"DIMORDINATE\n30,40\n30,60\n", AcDbOrdinateDimension::desc, 30, L"30.00"},
};

// The MText of a dimension's block, and counts of its lines, arcs and arrows.
struct BlockContents {
  std::wstring text;
  AcGePoint3d textAt;
  // Arrows are counted whether drawn as solids or as block references. text and textAt hold the
  // last MText found, so they describe the block fully when texts is 1.
  int lines = 0, arcs = 0, arrows = 0, texts = 0;
};
BlockContents ReadBlock(AcDbObjectId blockId) {
  BlockContents b;
  AcDbBlockTableRecord* rec = nullptr;
  // A block that can't be opened gives empty text and zero counts, which makes the caller's checks
  // fail instead of crashing.
  if (acdbOpenObject(rec, blockId, AcDb::kForRead) != Acad::eOk) return b;
  for (AcDbObjectId id : rec->tvxEntities()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* m = AcDbMText::cast(e))
      b.text = m->contentsConst(), b.textAt = m->location(), ++b.texts;
    else if (AcDbLine::cast(e))
      ++b.lines;
    else if (AcDbArc::cast(e))
      ++b.arcs;
    else if (AcDbSolid::cast(e) || AcDbBlockReference::cast(e))
      ++b.arrows;
    e->close();
  }
  rec->close();
  return b;
}

}  // namespace

TEST_F(DimTest, EachKindFromItsCommandHasItsMeasurementTextAndBlock) {
  AddGeometry();
  for (const auto& k : kKinds) {
    size_t before = Dims().size();
    Run(k.script);
    auto dims = Dims();
    // Each script must add exactly one dimension; the last in the list is then the one it made.
    ASSERT_EQ(dims.size(), before + 1) << k.name;
    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, dims.back(), AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(d->isKindOf(k.cls())) << k.name;
    // isKindOf also accepts derived classes, so this second check pins the exact class.
    EXPECT_EQ(d->isA(), k.cls()) << k.name;
    double m = 0;
    EXPECT_EQ(d->measurement(m), Acad::eOk) << k.name;
    EXPECT_NEAR(m, k.measurement, 1e-6) << k.name;
    BlockContents b = ReadBlock(d->dimBlockId());
    EXPECT_EQ(b.texts, 1) << k.name;
    EXPECT_EQ(b.text, std::wstring(k.text)) << k.name;
    ExpectPoint(b.textAt, d->textPosition().x, d->textPosition().y, k.name);
    // Which pieces appear depends on the kind: an angular dimension has an arc where a linear one
    // has a line.
    EXPECT_GE(b.lines + b.arcs, 1) << k.name;
    d->close();
  }
}

TEST_F(DimTest, LinearDefinitionPointsAndBlockPieces) {
  Run(L"DIMLINEAR\n0,0\n100,0\n50,20\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbRotatedDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  ExpectPoint(d->xLine1Point(), 0, 0);
  ExpectPoint(d->xLine2Point(), 100, 0);
  ExpectPoint(d->dimLinePoint(), 50, 20);
  EXPECT_DOUBLE_EQ(d->rotation(), 0);
  EXPECT_TRUE(d->isUsingDefaultTextPosition());
  // DIMTAD 1: the text's middle sits DIMGAP plus half the text height above the line.
  ExpectPoint(d->textPosition(), 50, 21.875);
  // Extension lines start DIMEXO off each origin on the line through it and pass DIMEXE beyond.
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, d->dimBlockId(), AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  rec->getName(name);
  // The block is anonymous: its name begins with *D and the rest may vary.
  EXPECT_EQ(std::wstring(name).substr(0, 2), L"*D");
  std::vector<AcDbLine*> lines;
  int solids = 0;
  for (AcDbObjectId id : rec->tvxEntities()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    // Lines stay open in the vector for the checks below and are closed at the end; other pieces
    // are closed at once.
    if (auto* l = AcDbLine::cast(e))
      lines.push_back(l);
    else {
      if (AcDbSolid::cast(e)) ++solids;
      e->close();
    }
  }
  rec->close();
  ASSERT_EQ(lines.size(), 3u);
  // The indexes rely on the drawing order: both extension lines, then the dimension line. An
  // extension line runs from 0 + 0.625 to 20 + 1.25 = 21.25.
  ExpectPoint(lines[0]->startPoint(), 0, 0.625);
  ExpectPoint(lines[0]->endPoint(), 0, 21.25);
  ExpectPoint(lines[1]->startPoint(), 100, 0.625);
  ExpectPoint(lines[2]->startPoint(), 0, 20);
  ExpectPoint(lines[2]->endPoint(), 100, 20);
  EXPECT_EQ(solids, 2);  // the closed filled arrow of the default style
  for (auto* l : lines) l->close();
  d->close();
}

TEST_F(DimTest, TokensOfTheProductFormAndTheTextOverride) {
  ads_point p1 = {0, 0, 0}, p2 = {40, 0, 0}, p3 = {20, -15, 0};
  // "NON" before a point switches object snap off for that point, so the coordinates are used as
  // given. "T" takes the text override before the dimension line is placed.
  ASSERT_EQ(acedCommandS(RTSTR, L"._DIMLINEAR", RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2,
                         RTSTR, L"T", RTSTR, L"%%c<>H7", RT3DPOINT, p3, RTNONE),
            RTNORM);
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(d->tvxDimensionTextConst(), L"%%c<>H7");
  // The stored override keeps its "<>"; the measured value, 40.00, is put in when the text is
  // formatted.
  EXPECT_EQ(d->tvxFormattedText(), L"%%c40.00H7");
  d->close();
  // DIMEDIT New on the last dimension, then Home.
  Run(L"DIMEDIT\nN\nφ<>\nL\n\n");
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForWrite), Acad::eOk);
  EXPECT_STREQ(d->tvxDimensionTextConst(), L"φ<>");
  // DIMEDIT changed the stored text and redrew the block too, which is read here after the command
  // has finished.
  EXPECT_EQ(ReadBlock(d->dimBlockId()).text, L"φ40.00");
  // This moves the text away from its default place. Closing the dimension then moves its line, so
  // Home has to return the text to the middle of 0..40 at the new height and not at the old one.
  d->setTextPosition(AcGePoint3d(5, 5, 0));
  d->close();
  Run(L"DIMEDIT\n\nALL\n\n");
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(d->isUsingDefaultTextPosition());
  // The dimension line followed the moved text when it closed (DIMTMOVE 0): Home centres it there.
  ExpectPoint(d->textPosition(), 20, 5);
  d->close();
}

TEST_F(DimTest, ContinueAndBaselineChainsPlaceTheirPoints) {
  // DIMCONTINUE goes on from the dimension just made, so it needs no selection. Its two points add
  // two dimensions, and the empty lines end the command.
  Run(L"DIMLINEAR\n0,0\n10,0\n5,10\nDIMCONTINUE\n20,0\n35,0\n\n\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 3u);
  // Each link starts at the second origin of the one before, and all keep the dimension line at
  // height 10.
  struct Want {
    double x1, x2, y;
  } cont[] = {{0, 10, 10}, {10, 20, 10}, {20, 35, 10}};
  for (size_t i = 0; i < 3; ++i) {
    AcDbRotatedDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, dims[i], AcDb::kForRead), Acad::eOk);
    ExpectPoint(d->xLine1Point(), cont[i].x1, 0, "continue x1");
    ExpectPoint(d->xLine2Point(), cont[i].x2, 0, "continue x2");
    EXPECT_NEAR(d->dimLinePoint().y, cont[i].y, 1e-9);
    d->close();
  }
  // Baseline: every dimension from the base's first origin, DIMDLI (3.75) further out each time.
  Run(L"DIMLINEAR\n0,0\n10,0\n5,-10\nDIMBASELINE\n20,0\n30,0\n\n\n");
  dims = Dims();
  // The list covers the whole drawing, so the three new dimensions are at indexes 3 to 5.
  ASSERT_EQ(dims.size(), 6u);
  // The base lies below its origins, so further out means downwards: -10, then -13.75, then -17.5.
  struct Want2 {
    double x2, y;
  } base[] = {{10, -10}, {20, -13.75}, {30, -17.5}};
  for (size_t i = 0; i < 3; ++i) {
    AcDbRotatedDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, dims[3 + i], AcDb::kForRead), Acad::eOk);
    ExpectPoint(d->xLine1Point(), 0, 0, "baseline x1");
    ExpectPoint(d->xLine2Point(), base[i].x2, 0, "baseline x2");
    EXPECT_NEAR(d->dimLinePoint().y, base[i].y, 1e-9);
    d->close();
  }
  // "S" picks the base: its extension line nearer the pick is where the chain goes on.
  Run(L"DIMCONTINUE\nS\n0,5\n-10,0\n\n\n");
  dims = Dims();
  ASSERT_EQ(dims.size(), 7u);
  AcDbRotatedDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims.back(), AcDb::kForRead), Acad::eOk);
  // The pick 0,5 is on the extension line at x = 0 of the first dimension, so the chain starts
  // from that origin and runs to the left, not from the end at 10,0.
  ExpectPoint(d->xLine1Point(), 0, 0);
  ExpectPoint(d->xLine2Point(), -10, 0);
  d->close();
}

TEST_F(DimTest, AngularContinueGoesRoundTheCentre) {
  // The empty line selects the vertex form: centre 0,0 and rays to 10,0 and 0,10, with the arc
  // through 5,5.
  Run(L"DIMANGULAR\n\n0,0\n10,0\n0,10\n5,5\nDIMCONTINUE\n-10,0\n\n\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 2u);
  AcDb3PointAngularDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[1], AcDb::kForRead), Acad::eOk);
  ExpectPoint(d->centerPoint(), 0, 0);
  // The new angle starts where the first one ended, at 0,10, and covers the next 90 degrees.
  ExpectPoint(d->xLine1Point(), 0, 10);
  ExpectPoint(d->xLine2Point(), -10, 0);
  EXPECT_NEAR(d->measurement(), kPi / 2, 1e-9);
  // The continued arc keeps the radius of the first, the distance from the centre to 5,5, about
  // 7.07.
  EXPECT_NEAR(d->arcPoint().distanceTo(AcGePoint3d::kOrigin), std::hypot(5, 5), 1e-9);
  d->close();
}

TEST_F(DimTest, DegenerateInputIsRefusedWithoutADimension) {
  // Each script ends with the input that has to be refused: the second point of a coincident pair,
  // the end that leaves no angle, or the pick of the parallel line.
  struct Case {
    const char* name;
    const wchar_t* script;
    const wchar_t* message;
  } cases[] = {
      {"coincident origins", L"DIMLINEAR\n5,5\n5,5\n", L"点が一致しています。"},
      {"aligned coincident", L"DIMALIGNED\n1,1\n1,1\n", L"点が一致しています。"},
      {"vertex equals end", L"DIMANGULAR\n\n0,0\n0,0\n", L"点が頂点と一致しています。"},
      {"collinear vertex", L"DIMANGULAR\n\n0,0\n10,0\n20,0\n", L"一直線上にあります。"},
      {"parallel lines", L"DIMANGULAR\n50,0\n50,10\n", L"線分が平行です。"},
  };
  // The two lines picked by the last case, at 50,0 and 50,10. The other cases give bare points.
  Add(new AcDbLine(AcGePoint3d(40, 0, 0), AcGePoint3d(60, 0, 0)));
  Add(new AcDbLine(AcGePoint3d(40, 10, 0), AcGePoint3d(60, 10, 0)));
  for (const auto& c : cases) {
    // Two cases share the same message, so the transcript is emptied each time to prove that this
    // script produced it.
    tvx_transcript_clear();
    Run(c.script);
    EXPECT_TRUE(Dims().empty()) << c.name;
    EXPECT_NE(Transcript().find(c.message), std::wstring::npos) << c.name;
  }
  // Degenerate definition points measure nothing through the API either.
  AcDb2LineAngularDimension par(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0),
                                AcGePoint3d(1, 1, 0), AcGePoint3d(0, 5, 0));
  double m;
  EXPECT_EQ(par.measurement(m), Acad::eInvalidInput);
  AcDbAlignedDimension zero(AcGePoint3d(2, 2, 0), AcGePoint3d(2, 2, 0), AcGePoint3d(0, 5, 0));
  EXPECT_EQ(zero.measurement(m), Acad::eInvalidInput);
  AcArray<AcDbEntity*> pieces;
  // Exploding a dimension that measures nothing is no error: it succeeds and yields no pieces.
  EXPECT_EQ(zero.explode(pieces), Acad::eOk);
  EXPECT_EQ(pieces.length(), 0);
}

TEST_F(DimTest, ArrowNamesAreCheckedAndMakeTheirBlocks) {
  Run(L"DIMBLK\nNOSUCHARROW\n\n");
  EXPECT_NE(Transcript().find(L"NOSUCHARROW"), std::wstring::npos);
  // A refused name leaves the variable as it was, here without an arrow block.
  EXPECT_TRUE(tvxCurrentDimVars(Db()).id(kTvxDim_DIMBLK).isNull());
  Run(L"DIMBLK\n_OPEN30\n");
  AcDbObjectId arrow = tvxCurrentDimVars(Db()).id(kTvxDim_DIMBLK);
  // Setting the variable makes the arrow block at once, before any dimension refers to it.
  ASSERT_FALSE(arrow.isNull());
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, arrow, AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  rec->getName(name);
  // The name was typed in capitals; the block gets the standard spelling, so names that differ in
  // case lead to one block.
  EXPECT_EQ(std::wstring(name), L"_Open30");
  rec->close();
  // A dimension made now has arrow references of that block.
  Run(L"DIMLINEAR\n0,0\n10,0\n5,5\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(d->dimblk(), arrow);
  // A named arrow is drawn as a block reference at each end, which ReadBlock counts like the
  // solids of the default arrow.
  EXPECT_EQ(ReadBlock(d->dimBlockId()).arrows, 2);
  EXPECT_EQ(d->setDimblk(L"NoSuchArrow"), Acad::eInvalidInput);
  EXPECT_EQ(d->setDimblk1(L"_DatumFilled"), Acad::eOk);
  d->close();
  Run(L"DIMBLK\n.\n");
  // A single "." clears the variable, and the id is null again.
  EXPECT_TRUE(tvxCurrentDimVars(Db()).id(kTvxDim_DIMBLK).isNull());
}

TEST_F(DimTest, OverridesAreAcadXdataAndClearWithC) {
  // After the two variables an empty line ends their list; "L" then selects the last object and
  // another empty line ends the selection.
  Run(L"DIMLINEAR\n0,0\n10,0\n5,5\nDIMOVERRIDE\nDIMSCALE\n2\nDIMTMOVE\n2\n\nL\n\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  // The getters report the value in force, so an override on the dimension wins over its style.
  EXPECT_DOUBLE_EQ(d->dimscale(), 2.0);
  EXPECT_EQ(d->dimtmove(), 2);
  resbuf* x = d->xData(L"ACAD");
  ASSERT_NE(x, nullptr);
  bool sawScale = false;
  // Overrides are stored as pairs: a 1070 node with the variable's group code, then a node with
  // its value. DIMSCALE is code 40 followed by a 1040 real. The loop stops one node before the end
  // because a pair needs two.
  for (resbuf* r = x; r && r->rbnext; r = r->rbnext)
    if (r->restype == 1070 && r->resval.rint == 40 && r->rbnext->restype == 1040)
      sawScale = r->rbnext->resval.rreal == 2.0;
  acutRelRb(x);
  EXPECT_TRUE(sawScale);
  AcDbDimStyleTableRecord* data = nullptr;
  ASSERT_EQ(d->getDimstyleData(data), Acad::eOk);
  EXPECT_DOUBLE_EQ(data->dimscale(), 2.0);
  // The record is a separate copy of the style with the overrides applied. It belongs to the
  // caller, so it is deleted and not closed.
  delete data;
  d->close();
  Run(L"DIMOVERRIDE\nC\nL\n\n");
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  // With the overrides cleared, the style's own scale, 1, is in force again.
  EXPECT_DOUBLE_EQ(d->dimscale(), 1.0);
  d->close();
  // An unknown arrow name is refused as a value.
  tvx_transcript_clear();
  Run(L"DIMOVERRIDE\nDIMBLK\nNOSUCH\n\n\nL\n\n");
  EXPECT_NE(Transcript().find(L"無効な値です。"), std::wstring::npos);
}

TEST_F(DimTest, LegacyDimModeMakesAndEditsDimensions) {
  // "abc" answers the text prompt of HOR, and NEWTEXT replaces it later, so the final text is
  // "<>mm". OBLIQUE takes the selection first and then the angle in degrees.
  Run(L"DIM\nHOR\n0,0\n50,0\n25,10\nabc\nOBLIQUE\nL\n\n30\nNEWTEXT\n<>mm\nL\n\nEXIT\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbRotatedDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  // 30 degrees typed are kept as pi / 6 radians.
  EXPECT_NEAR(d->oblique(), kPi / 6, 1e-9);
  EXPECT_STREQ(d->tvxDimensionTextConst(), L"<>mm");
  EXPECT_EQ(d->tvxFormattedText(), L"50.00mm");
  d->close();
}

TEST_F(DimTest, RadialWithExtensionArcExplodesIntoTheArcFirst) {
  // The measured arc's span is given; the block draws the extension from the nearer end of the span
  // (DIMEXO 0.625 off it) to DIMEXE 1.25 past the chord point, on a radius of 10.
  struct Case {
    const char* name;
    // Angles are in radians, and on a radius of 10 a length becomes an angle by dividing by 10:
    // 0.625 gives 0.0625 and 1.25 gives 0.125. Arcs run anticlockwise, so below the start the arc
    // begins past the chord point and ends just short of the span, while past the end it is the
    // other way round. from and to mean nothing when arc is false.
    double chordAngle, spanStart, spanEnd;
    bool arc;
    double from, to;
  } cases[] = {
      {"below the start", -kPi / 2, 0, kPi / 2, true, -kPi / 2 - 0.125, -0.0625},
      {"past the end", kPi * 0.75, 0, kPi / 2, true, kPi / 2 + 0.0625, kPi * 0.75 + 0.125},
      {"inside the span", kPi / 4, 0, kPi / 2, false, 0, 0},
      {"no span", -kPi / 2, 0, 0, false, 0, 0},
  };
  // fmod keeps the sign of its argument, so a full turn is added and the remainder taken again.
  // For example, -0.0625 becomes about 6.2207.
  auto norm = [](double a) { return std::fmod(std::fmod(a, 2 * kPi) + 2 * kPi, 2 * kPi); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcGePoint3d chord(10 * std::cos(c.chordAngle), 10 * std::sin(c.chordAngle), 0);
    // The dimension is not in a database, and the test owns the pieces it explodes into.
    AcDbRadialDimension d(AcGePoint3d(0, 0, 0), chord, 5);
    d.setDimexo(0.625);
    d.setDimexe(1.25);
    d.setExtArcStartAngle(c.spanStart);
    d.setExtArcEndAngle(c.spanEnd);
    AcArray<AcDbEntity*> pieces;
    ASSERT_EQ(d.explode(pieces), Acad::eOk);
    ASSERT_GE(pieces.length(), 1);
    // The extension arc must be the first piece. Where none is expected, the first piece must be
    // something other than an arc.
    auto* arc = AcDbArc::cast(pieces[0]);
    EXPECT_EQ(arc != nullptr, c.arc);
    if (arc && c.arc) {
      EXPECT_DOUBLE_EQ(arc->radius(), 10);
      EXPECT_NEAR(arc->startAngle(), norm(c.from), 1e-9);
      EXPECT_NEAR(arc->endAngle(), norm(c.to), 1e-9);
    }
    for (int i = 0; i < pieces.length(); ++i) delete pieces[i];
  }
}

TEST_F(DimTest, EveryKindSurvivesDxfAndEzdxfReadsItsTypeAndMeasurement) {
  AddGeometry();
  // Run in table order, so that dims[i] below belongs to kKinds[i]; the size check that follows
  // protects this indexing.
  for (const auto& k : kKinds) Run(k.script);
  auto dims = Dims();
  ASSERT_EQ(dims.size(), std::size(kKinds));
  std::string file = tvxtest::SandboxDir() + "/dims.dxf";
  ASSERT_EQ(Db()->saveAs(Wide(file).c_str()), Acad::eOk);
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDwgFile(Wide(file).c_str()), Acad::eOk);
  auto read = Dims(&back);
  ASSERT_EQ(read.size(), dims.size());
  std::string expected;
  for (size_t i = 0; i < dims.size(); ++i) {
    AcDbDimension *a = nullptr, *b = nullptr;
    ASSERT_EQ(acdbOpenObject(a, dims[i], AcDb::kForRead), Acad::eOk);
    // Both databases are open at once, and the comparison relies on the file keeping the order of
    // the dimensions.
    ASSERT_EQ(acdbOpenObject(b, read[i], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(a->isA(), b->isA()) << kKinds[i].name;
    EXPECT_NEAR(a->measurement(), b->measurement(), 1e-9) << kKinds[i].name;
    EXPECT_EQ(a->tvxFormattedText(), b->tvxFormattedText()) << kKinds[i].name;
    ExpectPoint(b->textPosition(), a->textPosition().x, a->textPosition().y, kKinds[i].name);
    EXPECT_EQ(a->isUsingDefaultTextPosition(), b->isUsingDefaultTextPosition()) << kKinds[i].name;
    EXPECT_FALSE(b->dimBlockId().isNull()) << kKinds[i].name;
    EXPECT_EQ(ReadBlock(b->dimBlockId()).text, ReadBlock(a->dimBlockId()).text) << kKinds[i].name;
    // Indexed by the type number, which must therefore lie in 0..9.
    static const char* types[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    bool angular = a->tvxIsAngular();
    char line[160];
    // Builds the line the Python script is to print for this dimension: entity name, type and
    // measurement to six decimals, with radians turned into degrees.
    std::snprintf(line, sizeof line, "%s %s %.6f\n",
                  a->isA()->dxfName() == std::wstring(L"DIMENSION")       ? "DIMENSION"
                  : a->isA()->dxfName() == std::wstring(L"ARC_DIMENSION") ? "ARC_DIMENSION"
                                                                          : "LARGE_RADIAL_DIMENSION",
                  types[a->tvxDxfType()], angular ? a->measurement() * 180 / kPi : a->measurement());
    expected += line;
    a->close();
    b->close();
  }
  std::string py = tvxtest::EzdxfPython();
  // Without the interpreter the test is reported as skipped, but the comparisons of the two
  // databases above have already run.
  if (py.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string script = tvxtest::SandboxDir() + "/read.py";
  // ezdxf's own measurement (degrees for angles) where it has one, else the stored one (ezdxf
  // measures an aligned dimension along its group 50, which aligned dimensions do not have).
  tvxtest::WriteFile(script,
                     "import sys, math, ezdxf\n"
                     "doc = ezdxf.readfile(sys.argv[1])\n"
                     "a = doc.audit()\n"
                     "for e in a.errors: print('ERROR', e.message)\n"
                     "for d in doc.modelspace().query('DIMENSION ARC_DIMENSION LARGE_RADIAL_DIMENSION'):\n"
                     "    t = d.dimtype\n"
                     "    m = d.dxf.actual_measurement\n"
                     "    if d.dxftype() == 'DIMENSION' and t in (0, 2, 3, 4, 5):\n"
                     "        m = d.get_measurement()\n"
                     "    elif t in (2, 5):\n"
                     "        m = math.degrees(m)\n"
                     "    print('%s %d %.6f' % (d.dxftype(), t, m))\n");
  std::string out = tvxtest::SandboxDir() + "/read.txt";
  // Error output goes into the same file, so a traceback is shown when the exit code is not 0, and
  // an audit message makes the text differ from the expected one.
  int rc = std::system((py + " " + script + " " + file + " > " + out + " 2>&1").c_str());
  EXPECT_EQ(rc, 0) << tvxtest::ReadFile(out);
  EXPECT_EQ(tvxtest::ReadFile(out), expected);
}

TEST_F(DimTest, RadiusTokensWithDimpostAndUndo) {
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 10));
  ads_name e;
  ASSERT_EQ(acdbGetAdsName(e, circle), Acad::eOk);
  ads_point pick = {10, 0, 0}, at = {25, 0, 0};
  // RTLB and RTLE enclose the entity name and its pick point, so both answer the one selection
  // prompt. DIMPOST is set between the text and the placing point, within the same command.
  ASSERT_EQ(acedCommandS(RTSTR, L"._DIMRADIUS", RTLB, RTENAME, e, RT3DPOINT, pick, RTLE, RTSTR, L"T", RTSTR,
                         L"R<>", RTSTR, L"DIMPOST", RTSTR, L"<>", RT3DPOINT, at, RTNONE),
            RTNORM);
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbRadialDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  ExpectPoint(d->center(), 0, 0);
  ExpectPoint(d->chordPoint(), 10, 0);
  // From the chord point at 10 to the pick at 25.
  EXPECT_DOUBLE_EQ(d->leaderLength(), 15);
  // The leader ends at the pick; "R10.00" (7.5 wide) follows it above the line.
  ExpectPoint(d->textPosition(), 25 + 0.625 + 3.75, 1.875);
  // "<>" in DIMPOST stands for the value alone, so the text's own "R" is the only prefix.
  EXPECT_EQ(d->tvxFormattedText(), L"R10.00");
  // The id is kept because the undo removes the dimension from which it could be read.
  AcDbObjectId block = d->dimBlockId();
  d->close();
  // The command is one undo group: U takes the dimension and its block back.
  Run(L"U\n");
  EXPECT_TRUE(Dims().empty());
  AcDbBlockTableRecord* rec = nullptr;
  EXPECT_NE(acdbOpenObject(rec, block, AcDb::kForRead), Acad::eOk);
}

TEST_F(DimTest, CopiesGetTheirOwnBlock) {
  Run(L"DIMLINEAR\n0,0\n10,0\n5,5\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  // The clone belongs to the caller and is not in a database until it is added below.
  auto* copy = static_cast<AcDbDimension*>(d->clone());
  AcDbObjectId first = d->dimBlockId();
  d->close();
  copy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 50, 0)));
  AcDbObjectId id = Add(copy);
  ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForRead), Acad::eOk);
  // The copy must not share the original's block, or redrawing one would alter the other.
  EXPECT_NE(d->dimBlockId(), first);
  // The line moved from 5 to 55, and the text sits 0.625 + 1.25 = 1.875 above it.
  EXPECT_NEAR(ReadBlock(d->dimBlockId()).textAt.y, 56.875, 1e-9);
  d->close();
  // The original's block still has its text at 5 + 1.875, so moving the copy did not touch it.
  EXPECT_NEAR(ReadBlock(first).textAt.y, 6.875, 1e-9);
}

TEST_F(DimTest, VariablesTypedAsCommandsReachNewDimensions) {
  // DIMSAH switches on separate arrows for the two ends. The variables come before DIMLINEAR
  // because the new dimension takes the values current when it is made.
  Run(L"DIMSAH\nON\nDIMBLK1\n_DOT\nDIMBLK2\n_NONE\nDIMSCALE\n2\nDIMLINEAR\n0,0\n10,0\n5,5\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(d->dimsah());
  EXPECT_DOUBLE_EQ(d->dimscale(), 2.0);
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, d->dimblk1(), AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  rec->getName(name);
  EXPECT_EQ(std::wstring(name), L"_Dot");
  rec->close();
  EXPECT_EQ(ReadBlock(d->dimBlockId()).arrows, 2);  // references of "_Dot" and "_None"
  d->close();
}

TEST_F(DimTest, TextEditsAndOverrideOfTheCurrentValueOnAll) {
  // DIMTEDIT picks the dimension at 5,5, on its line, and then takes 7,9 as the new place for the
  // text.
  Run(L"DIMLINEAR\n0,0\n10,0\n5,5\nDIMTEDIT\n5,5\n7,9\n");
  auto dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(d->isUsingDefaultTextPosition());
  ExpectPoint(d->textPosition(), 7, 9);
  // DIMTMOVE 0: the dimension line followed the text, DIMGAP and half the text height below it.
  auto* lin = AcDbRotatedDimension::cast(d);
  ASSERT_NE(lin, nullptr);
  // The text centre is at 9, so the line comes to 9 - 0.625 - 1.25 = 7.125.
  EXPECT_NEAR(lin->dimLinePoint().y, 9 - 0.625 - 1.25, 1e-9);
  d->close();
  // Enter at the value keeps the drawing's current value as the override.
  Run(L"DIMSCALE\n3\nDIMOVERRIDE\nDIMSCALE\n\n\nALL\n\nDIMTEDIT\n7,9\nH\n");
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  // The dimension was made at scale 1. Its 3 comes from the override, filled in by the empty
  // answer at the value prompt.
  EXPECT_DOUBLE_EQ(d->dimscale(), 3.0);
  // Home runs after the override, so the default place is worked out at scale 3: x is 36.25 and y
  // is 12.75.
  EXPECT_TRUE(d->isUsingDefaultTextPosition());
  // At DIMSCALE 3 neither "10.00" nor the arrows fit in 10: both go outside the second extension
  // line (arrow and its line 2 x 7.5, gap 1.875, half the text 9.375), the text above its line.
  ExpectPoint(d->textPosition(), 10 + 15 + 1.875 + 9.375, 9 - 0.625 - 1.25 + 1.875 + 3.75);
  d->close();
}

// The interpreter's dimension statements send one list: the layer made current, then DIM with the
// abbreviated kind, three points after "NON", the text ("" keeps the measurement) and EXI.
TEST_F(DimTest, LegacyDimModeTakesTheAbbreviatedKindsInOneTokenList) {
  // The points 0,0 and 30,10 give 30 across, 10 upwards and 31.62 along the line between them.
  // lineX and lineY place the dimension line.
  const struct {
    const wchar_t *kind, *text;
    bool rotated;
    double rotation, lineX, lineY;
    const wchar_t* formatted;
  } rows[] = {{L"HOR", L"", true, 0, 30, 20, L"30.00"},
              {L"VE", L"<>H7", true, kPi / 2, 40, 10, L"10.00H7"},
              {L"AL", L"", false, 0, 33, 2, L"31.62"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.kind));
    // A new drawing for each row, so the single dimension and the layer found below come from this
    // token list and not from the row before.
    tvx_doc_new();
    ads_point p1 = {0, 0, 0}, p2 = {30, 10, 0}, at = {r.lineX, r.lineY, 0};
    EXPECT_EQ(acedCommandS(RTSTR, L"LAYER", RTSTR, L"M", RTSTR, L"DIMS", RTSTR, L"", RTSTR, L"DIM", RTSTR, r.kind,
                           RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR, L"NON", RT3DPOINT, at,
                           RTSTR, r.text, RTSTR, L"EXI", RTNONE),
              RTNORM);
    auto dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    // All three rows are opened through the aligned type, rotated ones included; the cast to the
    // rotated type then tells them apart.
    AcDbAlignedDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(AcDbRotatedDimension::cast(d) != nullptr, r.rotated);
    if (auto* rd = AcDbRotatedDimension::cast(d)) EXPECT_NEAR(rd->rotation(), r.rotation, 1e-9);
    ExpectPoint(d->xLine1Point(), 0, 0, "first point");
    ExpectPoint(d->xLine2Point(), 30, 10, "second point");
    EXPECT_EQ(d->tvxFormattedText(), r.formatted);
    ACHAR* layer = d->layer();
    EXPECT_STREQ(layer, L"DIMS");
    acutDelString(layer);
    d->close();
    // DIM mode ended: CMDNAMES is empty again and the layer stays current.
    EXPECT_EQ(tvx_cmdnames(), L"");
    resbuf rb;
    ASSERT_EQ(acedGetVar(L"CLAYER", &rb), RTNORM);
    EXPECT_STREQ(rb.resval.rstring, L"DIMS");
    // acedGetVar allocates the string it returns, and the caller frees it.
    acutDelString(rb.resval.rstring);
  }
}
