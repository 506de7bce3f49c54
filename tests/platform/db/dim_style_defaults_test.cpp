// Dimension styles of new annotation objects, and the line types of a style that sets none.
#include <functional>

#include "db/dbdim.h"
#include "db/dbents.h"
#include "db_fixture.h"

namespace {
// Checks which dimension style new annotation objects end up with, and what a style's line type
// variables read as when nothing has set them. Objects go into model space through the fixture's
// add, which closes them, and are reopened by id before their values are compared. The added style
// differs from the drawing's initial one only in its name, so the tests tell the two apart by id.
class DimStyleDefaultsTest : public DbTest {
 protected:
  AcDbObjectId addStyle(const wchar_t* name) {
    AcDbDimStyleTable* t = nullptr;
    EXPECT_EQ(db->getDimStyleTable(t, AcDb::kForWrite), Acad::eOk);
    auto* s = new AcDbDimStyleTableRecord();
    s->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(t->add(id, s), Acad::eOk);
    s->close();
    t->close();
    return id;
  }
};
}  // namespace

TEST_F(DimStyleDefaultsTest, NewAnnotationTakesTheCurrentStyleUnlessOneWasSet) {
  AcDbObjectId standard = db->dimstyle();
  // A null id here would make the second pass below look like the "no style given" case.
  ASSERT_FALSE(standard.isNull());
  AcDbObjectId current = addStyle(L"Current");
  ASSERT_EQ(db->setDimstyle(current), Acad::eOk);
  struct Case {
    const char* name;
    // A null style id means that the caller chose none.
    std::function<AcDbEntity*(AcDbObjectId style)> make;
    std::function<AcDbObjectId(AcDbEntity*)> style;
  } cases[] = {
      {"aligned dimension",
       [](AcDbObjectId s) {
         return new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0),
                                         nullptr, s);
       },
       [](AcDbEntity* e) { return AcDbDimension::cast(e)->dimensionStyle(); }},
      {"leader",
       [](AcDbObjectId s) {
         auto* l = new AcDbLeader();
         l->appendVertex(AcGePoint3d(0, 0, 0));
         l->appendVertex(AcGePoint3d(5, 5, 0));
         // The setter is skipped for a null id, so that case shows what the leader takes by
         // itself.
         if (!s.isNull()) l->setDimensionStyle(s);
         return l;
       },
       [](AcDbEntity* e) { return AcDbLeader::cast(e)->dimensionStyle(); }},
      {"tolerance frame",
       [](AcDbObjectId s) {
         auto* f = new AcDbFcf(L"{\\Fgdt;j}%%c0.1", AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis,
                               AcGeVector3d::kXAxis);
         if (!s.isNull()) f->setDimensionStyle(s);
         return f;
       },
       [](AcDbEntity* e) { return AcDbFcf::cast(e)->dimensionStyle(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With "Current" made current, the null id must yield "Current", while an explicit Standard
    // must survive although it is no longer current.
    for (AcDbObjectId given : {AcDbObjectId(), standard}) {
      AcDbObjectId id = add(c.make(given));
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(c.style(e), given.isNull() ? current : standard);
      e->close();
    }
  }
}

TEST_F(DimStyleDefaultsTest, UnsetDimensionLineTypesReadAsByBlock) {
  AcDbObjectId byBlock = db->byBlockLinetype();
  // Without this check, unset line types reading as null would equal a null byBlock and pass.
  ASSERT_FALSE(byBlock.isNull());
  AcDbDimStyleTableRecord* standard = nullptr;
  ASSERT_EQ(acdbOpenObject(standard, db->dimstyle(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(standard->dimltype(), byBlock);
  EXPECT_EQ(standard->dimltex1(), byBlock);
  EXPECT_EQ(standard->dimltex2(), byBlock);
  EXPECT_TRUE(standard->dimblk().isNull());  // other ids unset stay null (closed filled arrow)
  standard->close();

  // A dimension reads the same through its style; a line type set on it is kept.
  AcDbObjectId dimId =
      add(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0)));
  AcDbAlignedDimension* d = nullptr;
  // Open for write because a line type is set on the dimension below.
  ASSERT_EQ(acdbOpenObject(d, dimId, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(d->dimltype(), byBlock);
  EXPECT_EQ(d->dimltex2(), byBlock);
  AcDbObjectId continuous = db->continuousLinetype();
  ASSERT_EQ(d->setDimltex1(continuous), Acad::eOk);
  EXPECT_EQ(d->dimltex1(), continuous);
  // Setting the first extension line's type must leave the second one's still read through the
  // style.
  EXPECT_EQ(d->dimltex2(), byBlock);
  d->close();
}
