// The predefined arrow blocks: each name makes its block once, with the entities and points the
// host draws at unit size (tip on the origin, the dimension line coming in from -X).
#include <cmath>
#include <cstdio>

#include "db_fixture.h"

namespace {
// One line per entity: its type and its points (polylines: vertices, then "w" constant width and
// "b" bulge of the first vertex when set; circles and arcs: centre, radius, angles in degrees).
std::string Describe(AcDbEntity* e) {
  char buf[256];
  std::string s;
  auto pt = [&](const AcGePoint3d& p) {
    // Adding 0.0 turns a negative zero into a positive one, which would otherwise print as "-0"
    // and fail the comparison.
    std::snprintf(buf, sizeof buf, " %.4g,%.4g", p.x + 0.0, p.y + 0.0);
    s += buf;
  };
  if (auto* l = AcDbLine::cast(e)) {
    s = "LINE";
    pt(l->startPoint());
    pt(l->endPoint());
  } else if (auto* so = AcDbSolid::cast(e)) {
    s = "SOLID";
    // The corners are listed in the solid's own order, in which the last two run crosswise and not
    // around the outline: _BoxFilled goes from 0.5,-0.5 to -0.5,0.5. A triangle repeats its last
    // point, as _DatumFilled does.
    for (int i = 0; i < 4; ++i) {
      AcGePoint3d p;
      so->getPointAt(i, p);
      pt(p);
    }
  } else if (auto* a = AcDbArc::cast(e)) {
    s = "ARC";
    pt(a->center());
    std::snprintf(buf, sizeof buf, " r%.4g %.4g-%.4g", a->radius(), a->startAngle() * 180 / M_PI,
                  a->endAngle() * 180 / M_PI);
    s += buf;
  } else if (auto* c = AcDbCircle::cast(e)) {
    s = "CIRCLE";
    pt(c->center());
    std::snprintf(buf, sizeof buf, " r%.4g", c->radius());
    s += buf;
  } else if (auto* pl = AcDbPolyline::cast(e)) {
    s = pl->isClosed() ? "LWPOLYLINE closed" : "LWPOLYLINE";
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint3d p;
      pl->getPointAt(i, p);
      pt(p);
    }
    // Both start at zero, so an unset width or bulge adds nothing to the text. Together they can
    // describe a filled disc: _Dot has vertices at -0.25 and 0.25 joined by half circles (bulge
    // 1), and a width of 0.5 spreads the line from radius 0 to radius 0.5.
    double w = 0, b = 0;
    pl->getConstantWidth(w);
    pl->getBulgeAt(0, b);
    // The comma operator keeps the formatting and the appending under the one condition.
    if (w != 0) std::snprintf(buf, sizeof buf, " w%.4g", w), s += buf;
    if (b != 0) std::snprintf(buf, sizeof buf, " b%.4g", b), s += buf;
  } else {
    // An entity of another type is still recorded, so it makes the comparison fail instead of
    // going unnoticed.
    s = "?";
  }
  return s + "\n";
}
}  // namespace

// Adds nothing to DbTest; it gives these tests a suite name of their own.
class ArrowBlockTest : public DbTest {};

TEST_F(ArrowBlockTest, EachPredefinedNameMakesTheHostsBlock) {
  // Coordinates are rounded to four significant digits, so 1/6 reads 0.1667. In _Integral the
  // first arc ends at 360 degrees and the second at 180, and both of those ends lie on the origin:
  // -0.3536 + 0.3536 = 0 and 0.3536 - 0.3536 = 0.
  struct Case {
    const wchar_t* name;
    const char* entities;
  } cases[] = {
      {L"_Oblique", "LINE -0.5,-0.5 0.5,0.5\n"},
      {L"_ArchTick", "LWPOLYLINE -0.5,-0.5 0.5,0.5 w0.15\n"},
      {L"_Dot", "LWPOLYLINE closed -0.25,0 0.25,0 w0.5 b1\nLINE -0.5,0 -1,0\n"},
      {L"_DotSmall", "LWPOLYLINE closed -0.0625,0 0.0625,0 w0.125 b1\n"},
      {L"_DotBlank", "CIRCLE 0,0 r0.5\nLINE -0.5,0 -1,0\n"},
      {L"_Open", "LWPOLYLINE -1,0.1667 0,0 -1,-0.1667\nLINE 0,0 -1,0\n"},
      {L"_Open30", "LWPOLYLINE -1,0.2679 0,0 -1,-0.2679\nLINE 0,0 -1,0\n"},
      {L"_Open90", "LWPOLYLINE -0.5,0.5 0,0 -0.5,-0.5\nLINE 0,0 -1,0\n"},
      {L"_Closed", "LWPOLYLINE closed 0,0 -1,0.1667 -1,-0.1667\nLINE 0,0 -1,0\n"},
      {L"_ClosedBlank", "LWPOLYLINE closed 0,0 -1,0.1667 -1,-0.1667\n"},
      {L"_Origin", "CIRCLE 0,0 r0.5\nLINE 0,0 -1,0\n"},
      {L"_Origin2", "CIRCLE 0,0 r0.5\nCIRCLE 0,0 r0.25\nLINE -0.5,0 -1,0\n"},
      {L"_Small", "CIRCLE 0,0 r0.25\n"},
      {L"_None", ""},
      {L"_Integral", "ARC -0.3536,0 r0.3536 270-360\nARC 0.3536,0 r0.3536 90-180\n"},
      {L"_BoxFilled", "SOLID -0.5,-0.5 0.5,-0.5 -0.5,0.5 0.5,0.5\nLINE -0.5,0 -1,0\n"},
      {L"_BoxBlank", "LWPOLYLINE closed -0.5,-0.5 0.5,-0.5 0.5,0.5 -0.5,0.5\nLINE -0.5,0 -1,0\n"},
      {L"_DatumFilled", "SOLID 0,0.5774 -1,0 0,-0.5774 0,-0.5774\n"},
      {L"_DatumBlank", "LWPOLYLINE closed 0,0.5774 -1,0 0,-0.5774\n"},
  };
  for (const auto& c : cases) {
    // Narrows the name character by character for the failure messages, which is enough because
    // the names are plain ASCII.
    std::string what(c.name, c.name + std::wcslen(c.name));
    AcDbObjectId id, again;
    // Without the underscore and in any case the name finds the same block.
    ASSERT_EQ(tvxArrowBlockId(db, c.name + 1, id), Acad::eOk) << what;
    ASSERT_EQ(tvxArrowBlockId(db, c.name, again), Acad::eOk) << what;
    EXPECT_EQ(id, again) << what;
    AcDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForRead), Acad::eOk) << what;
    // getName lends a pointer into the record, so the name is compared while the record is still
    // open.
    const ACHAR* name = nullptr;
    rec->getName(name);
    EXPECT_EQ(std::wstring(name), c.name);
    std::string got;
    // The descriptions are joined in the block's drawing order, so a changed order fails as much
    // as a changed point.
    for (AcDbObjectId eid : rec->tvxEntities()) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, eid, AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(e->colorIndex(), 0) << what;  // BYBLOCK: the arrow takes the dimension's colour
      got += Describe(e);
      e->close();
    }
    rec->close();
    EXPECT_EQ(got, c.entities) << what;
  }
  AcDbObjectId none;
  EXPECT_EQ(tvxArrowBlockId(db, L"_NoSuchArrow", none), Acad::eInvalidInput);
}

TEST_F(ArrowBlockTest, ADrawingsOwnBlockWinsOverTheNameWithoutUnderscore) {
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* own = new AcDbBlockTableRecord();
  own->setName(L"DOT");
  AcDbObjectId ownId;
  ASSERT_EQ(bt->add(ownId, own), Acad::eOk);
  own->close();
  // The table is closed before the lookups, since an object open for write cannot be opened again.
  bt->close();
  AcDbObjectId plain, predefined;
  ASSERT_EQ(tvxArrowBlockId(db, L"DOT", plain), Acad::eOk);
  EXPECT_EQ(plain, ownId);
  // The leading underscore asks for the predefined arrow, so the drawing's own DOT is passed over
  // and a separate block is returned, here too whatever the case of the name.
  ASSERT_EQ(tvxArrowBlockId(db, L"_DOT", predefined), Acad::eOk);
  EXPECT_NE(predefined, ownId);
}
