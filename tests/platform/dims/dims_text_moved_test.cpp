// Text moved by hand (DIMTMOVE), tolerances on angles, the text style's width in the text box,
// jogged radii and the ordinate leader. Metric defaults: DIMTXT 2.5, DIMGAP 0.625, DIMASZ 2.5, DIMTAD 1.
#include <cmath>

#include "dims_fixture.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfText = 1.25, kGap = 0.625, kArrow = 2.5;

struct Piece {
  bool arc = false;
  AcGePoint3d a, b;  // line ends; for an arc its centre in a
  double radius = 0;
  int color = 0;
};
struct Block {
  std::vector<Piece> pieces;
  std::wstring text;
  AcGePoint3d textAt;
  double textRotation = 0;
};
Block ReadBlock(AcDbObjectId dimId) {
  Block out;
  AcDbDimension* d = nullptr;
  if (acdbOpenObject(d, dimId, AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, d->dimBlockId(), AcDb::kForRead) == Acad::eOk) {
    for (AcDbObjectId id : rec->tvxEntities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* l = AcDbLine::cast(e)) out.pieces.push_back({false, l->startPoint(), l->endPoint(), 0, l->colorIndex()});
      if (auto* a = AcDbArc::cast(e)) out.pieces.push_back({true, a->center(), a->center(), a->radius(), a->colorIndex()});
      if (auto* m = AcDbMText::cast(e))
        out.text = m->contentsConst(), out.textAt = m->location(), out.textRotation = m->rotation();
      e->close();
    }
    rec->close();
  }
  d->close();
  return out;
}
// A line of the block from p to q (either way round).
bool HasLine(const Block& b, const AcGePoint3d& p, const AcGePoint3d& q) {
  for (const Piece& s : b.pieces)
    if (!s.arc && ((s.a.distanceTo(p) < 1e-6 && s.b.distanceTo(q) < 1e-6) ||
                   (s.a.distanceTo(q) < 1e-6 && s.b.distanceTo(p) < 1e-6)))
      return true;
  return false;
}
bool HasPointOnAnyLine(const Block& b, const AcGePoint3d& p) {
  for (const Piece& s : b.pieces)
    if (!s.arc && (s.a.distanceTo(p) < 1e-6 || s.b.distanceTo(p) < 1e-6)) return true;
  return false;
}
}  // namespace

// A linear dimension from (0,0) to (40,0), its line at y 10, text "40.00" (6.25 wide) moved by hand.
TEST_F(DimTest, TextMovedByHandFollowsDimtmove) {
  struct Case {
    int tmove;
    AcGePoint3d text;
    double lineY;  // where the dimension line ends up
    bool leader;
  };
  const Case cases[] = {
      {0, AcGePoint3d(20, 30, 0), 30 - kGap - kHalfText, false},
      {0, AcGePoint3d(60, 20, 0), 20 - kGap - kHalfText, false},  // past the second extension line
      {1, AcGePoint3d(35, 30, 0), 10, true},
      {1, AcGePoint3d(5, -12, 0), 10, true},
      {2, AcGePoint3d(35, 30, 0), 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "DIMTMOVE " << c.tmove << " text at " << c.text.x << "," << c.text.y);
    auto* dim = new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(20, 10, 0));
    dim->setDatabaseDefaults(Db());
    AcDbObjectId id = Add(dim);
    ASSERT_EQ(acdbOpenObject(dim, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(dim->setDimtmove(c.tmove), Acad::eOk);
    ASSERT_EQ(dim->setTextPosition(c.text), Acad::eOk);
    ASSERT_EQ(dim->recomputeDimBlock(), Acad::eOk);
    EXPECT_NEAR(dim->dimLinePoint().y, c.lineY, 1e-9);
    dim->close();
    Block b = ReadBlock(id);
    // The text stays where it was put.
    ExpectPoint(b.textAt, c.text.x, c.text.y);
    // The dimension line between the extension lines, run on under text moved past them.
    double runTo = std::max(40.0, c.text.x + 3.125 + kGap);
    EXPECT_TRUE(HasLine(b, AcGePoint3d(0, c.lineY, 0), AcGePoint3d(40, c.lineY, 0)));
    if (runTo > 40) EXPECT_TRUE(HasLine(b, AcGePoint3d(40, c.lineY, 0), AcGePoint3d(runTo, c.lineY, 0)));
    // DIMTMOVE 1: from the line's middle to a landing DIMASZ long, ending DIMGAP before the text on
    // the side facing the line, at the text's middle height.
    double side = c.text.x > 20 ? -1 : 1;
    AcGePoint3d landingEnd(c.text.x + side * (3.125 + kGap), c.text.y, 0);
    AcGePoint3d landingStart = landingEnd + AcGeVector3d(side * kArrow, 0, 0);
    EXPECT_EQ(HasLine(b, landingStart, landingEnd), c.leader);
    EXPECT_EQ(HasLine(b, AcGePoint3d(20, 10, 0), landingStart), c.leader);
    EXPECT_EQ(HasPointOnAnyLine(b, AcGePoint3d(20, 10, 0)), c.leader);
  }
}

// An angular dimension's arc follows text moved by hand (DIMTMOVE 0): the text sits above the arc at
// DIMGAP, on the same side of the angle.
TEST_F(DimTest, AngularArcFollowsTextMovedByHand) {
  auto* dim = new AcDb3PointAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(0, 40, 0),
                                             AcGePoint3d(30 * std::sqrt(0.5), 30 * std::sqrt(0.5), 0));
  dim->setDatabaseDefaults(Db());
  AcDbObjectId id = Add(dim);
  ASSERT_EQ(acdbOpenObject(dim, id, AcDb::kForWrite), Acad::eOk);
  const AcGePoint3d text(50 * std::cos(kPi / 3), 50 * std::sin(kPi / 3), 0);
  ASSERT_EQ(dim->setTextPosition(text), Acad::eOk);
  ASSERT_EQ(dim->recomputeDimBlock(), Acad::eOk);
  AcGePoint3d arc = dim->arcPoint();
  dim->close();
  double r = 50 - kGap - kHalfText;
  EXPECT_NEAR(arc.distanceTo(AcGePoint3d::kOrigin), r, 1e-9);
  EXPECT_NEAR(std::atan2(arc.y, arc.x), kPi / 4, 1e-9);
  Block b = ReadBlock(id);
  ExpectPoint(b.textAt, text.x, text.y);
  bool arcAtRadius = false;
  for (const Piece& p : b.pieces) arcAtRadius |= p.arc && std::fabs(p.radius - r) < 1e-9;
  EXPECT_TRUE(arcAtRadius);
}

// Angular dimensions show tolerances and limits like linear ones, in degrees of the angular unit.
TEST_F(DimTest, AngularDimensionsShowTolerancesAndLimits) {
  struct Case {
    bool tol, lim;
    double tp, tm;
    const wchar_t* text;
  };
  const Case cases[] = {
      {true, false, 0.5, 0.5, L"45%%d%%p0.50%%d"},
      {true, false, 1, 0.5, L"\\A1;45%%d{\\H1x;\\S+1.00\u00B0^-0.50\u00B0;}"},
      {true, false, 0, 0.25, L"\\A1;45%%d{\\H1x;\\S0^-0.25\u00B0;}"},
      {false, true, 1, 2, L"\\A1;{\\H1x;\\S46\u00B0^43\u00B0;}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "DIMTP " << c.tp << " DIMTM " << c.tm << (c.lim ? " limits" : ""));
    auto* dim = new AcDb3PointAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(40, 40, 0),
                                               AcGePoint3d(30, 10, 0));
    dim->setDatabaseDefaults(Db());
    ASSERT_EQ(dim->setDimtol(c.tol), Acad::eOk);
    ASSERT_EQ(dim->setDimlim(c.lim), Acad::eOk);
    ASSERT_EQ(dim->setDimtp(c.tp), Acad::eOk);
    ASSERT_EQ(dim->setDimtm(c.tm), Acad::eOk);
    ASSERT_EQ(dim->setDimtdec(2), Acad::eOk);
    ASSERT_EQ(dim->setDimtfac(1), Acad::eOk);
    ASSERT_EQ(dim->setDimtolj(1), Acad::eOk);
    AcDbObjectId id = Add(dim);
    EXPECT_EQ(ReadBlock(id).text, c.text);
  }
}

// Centred text breaks its line by the text's width with the style's width factor, plus DIMGAP.
TEST_F(DimTest, TextBoxTakesTheStyleWidthFactor) {
  for (double factor : {1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "width factor " << factor);
    auto* style = new AcDbTextStyleTableRecord();
    style->setName(factor == 1 ? L"W1" : L"W2");
    style->setXScale(factor);
    AcDbTextStyleTable* table = nullptr;
    ASSERT_EQ(acdbOpenObject(table, Db()->textStyleTableId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId styleId;
    ASSERT_EQ(table->add(styleId, style), Acad::eOk);
    style->close();
    table->close();
    auto* dim = new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(20, 10, 0));
    dim->setDatabaseDefaults(Db());
    ASSERT_EQ(dim->setDimtad(0), Acad::eOk);
    ASSERT_EQ(dim->setDimtxsty(styleId), Acad::eOk);
    Block b = ReadBlock(Add(dim));
    double half = 3.125 * factor + kGap;  // "40.00": five half-width characters of 2.5
    EXPECT_TRUE(HasLine(b, AcGePoint3d(0, 10, 0), AcGePoint3d(20 - half, 10, 0)));
    EXPECT_TRUE(HasLine(b, AcGePoint3d(20 + half, 10, 0), AcGePoint3d(40, 10, 0)));
  }
}

// The ordinate leader is drawn as an extension line: DIMCLRE, not DIMCLRD.
TEST_F(DimTest, OrdinateLeaderTakesTheExtensionLineColour) {
  for (int tad : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "DIMTAD " << tad);
    auto* dim = new AcDbOrdinateDimension(true, AcGePoint3d(10, 10, 0), AcGePoint3d(10, 40, 0));
    dim->setDatabaseDefaults(Db());
    ASSERT_EQ(dim->setDimtad(tad), Acad::eOk);
    AcCmColor green, red;
    green.setColorIndex(3);
    red.setColorIndex(1);
    ASSERT_EQ(dim->setDimclre(green), Acad::eOk);
    ASSERT_EQ(dim->setDimclrd(red), Acad::eOk);
    Block b = ReadBlock(Add(dim));
    ASSERT_FALSE(b.pieces.empty());
    for (const Piece& p : b.pieces) EXPECT_EQ(p.color, 3);
  }
}

// A jogged radius whose text was placed by hand on its line (DIMJOGGED): the text goes where DIMTAD
// puts it on that line, measured as drawn (the fit's stack two lines high), and its middle is the
// stored text position; centred text breaks the line round it.
TEST_F(DimTest, JoggedTextSetOnItsLineSitsAsDimtadPlacesIt) {
  const double stackHalf = 3;  // two parts of 2.5 one above the other, 1.2 x that high
  for (int tad : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "DIMTAD " << tad);
    auto* dim = new AcDbRadialDimensionLarge(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0),
                                             AcGePoint3d(80, -30, 0), AcGePoint3d(70, -10, 0), kPi / 4);
    dim->setDatabaseDefaults(Db());
    ASSERT_EQ(dim->setDimtad(tad), Acad::eOk);
    ASSERT_EQ(dim->setDimensionText(L"<>H7{\\H1x;\\S+0.025^ 0;}"), Acad::eOk);
    ASSERT_EQ(dim->setTextPosition(AcGePoint3d(85, 0, 0)), Acad::eOk);
    AcDbObjectId id = Add(dim);
    Block b = ReadBlock(id);
    double y = tad == 1 ? kGap + stackHalf : 0;
    ExpectPoint(b.textAt, 85, y);
    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForRead), Acad::eOk);
    ExpectPoint(d->textPosition(), 85, y);
    d->close();
    EXPECT_EQ(HasLine(b, AcGePoint3d(70, 0, 0), AcGePoint3d(100, 0, 0)), tad == 1);
  }
}

// Ordinate dimensions: the leader leaves the feature along the datum direction (DIMEXO off it),
// jogs over to the leader end's line and ends in a leg 2 x DIMASZ long; the text reads along the
// last leg whatever DIMTOH says, and the value is measured along the dimension's own axis.
TEST_F(DimTest, OrdinateLeaderRunsAlongTheDatumWithAJog) {
  const double deg = kPi / 180, c30 = std::cos(30 * deg), s30 = std::sin(30 * deg);
  struct Case {
    const char* name;
    bool useX;
    AcGePoint3d feature, end;
    double horizontal;  // group 51
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines;
    AcGePoint3d text;
    double rotation;
    double measured;
  };
  const double t = kGap + 3.125;  // "10.00" is 6.25 long: its middle that far past the end
  const Case cases[] = {
      {"X datum with a jog",
       true,
       {10, 10, 0},
       {30, 40, 0},
       0,
       {{{10, 10.625, 0}, {10, 32.5, 0}}, {{10, 32.5, 0}, {30, 35, 0}}, {{30, 35, 0}, {30, 40, 0}}},
       {30, 40 + t, 0},
       90 * deg,
       10},
      {"Y datum with a jog",
       false,
       {10, 10, 0},
       {40, 25, 0},
       0,
       {{{10.625, 10, 0}, {32.5, 10, 0}}, {{32.5, 10, 0}, {35, 25, 0}}, {{35, 25, 0}, {40, 25, 0}}},
       {40 + t, 25, 0},
       0,
       10},
      {"X datum downwards, straight", true, {10, 10, 0}, {10, -20, 0}, 0, {{{10, 9.375, 0}, {10, -20, 0}}},
       {10, -20 - t, 0}, 90 * deg, 10},
      {"X axis turned by 30 degrees",
       true,
       {10 * c30, 10 * s30, 0},
       {10 * c30 - 20 * s30, 10 * s30 + 20 * c30, 0},
       -30 * deg,
       {{{10 * c30 - 0.625 * s30, 10 * s30 + 0.625 * c30, 0}, {10 * c30 - 20 * s30, 10 * s30 + 20 * c30, 0}}},
       {10 * c30 - (20 + t) * s30, 10 * s30 + (20 + t) * c30, 0},
       -60 * deg,
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* dim = new AcDbOrdinateDimension(c.useX, c.feature, c.end);
    dim->setDatabaseDefaults(Db());
    ASSERT_EQ(dim->setHorizontalRotation(c.horizontal), Acad::eOk);
    ASSERT_EQ(dim->setDimtad(0), Acad::eOk);
    ASSERT_EQ(dim->setDimtoh(true), Acad::eOk);
    AcDbObjectId id = Add(dim);
    Block b = ReadBlock(id);
    EXPECT_EQ(b.pieces.size(), c.lines.size());
    for (const auto& [p, q] : c.lines)
      EXPECT_TRUE(HasLine(b, p, q)) << p.x << "," << p.y << " " << q.x << "," << q.y;
    ExpectPoint(b.textAt, c.text.x, c.text.y);
    EXPECT_NEAR(std::remainder(b.textRotation - c.rotation, 2 * kPi), 0, 1e-9);
    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForRead), Acad::eOk);
    EXPECT_NEAR(d->measurement(), c.measured, 1e-9);
    d->close();
  }
}
