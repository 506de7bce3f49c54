// A dimension changed through its own methods (the text, its position, its overrides) shows the
// change in its "*D" block once it is closed, as the host lays it out again then; one given a
// block of its own keeps that block as it is. Also for a dimension read from a file, and saved.
#include "db/dxffile.h"
#include "dims_fixture.h"

namespace {
struct Shown {
  std::wstring text;
  AcGePoint3d at;
};
Shown BlockText(AcDbObjectId dimId) {
  Shown s;
  AcDbDimension* d = nullptr;
  if (acdbOpenObject(d, dimId, AcDb::kForRead) != Acad::eOk) return s;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, d->dimBlockId(), AcDb::kForRead) == Acad::eOk) {
    for (AcDbObjectId id : rec->tvxEntities()) {
      AcDbMText* m = nullptr;
      if (acdbOpenObject(m, id, AcDb::kForRead) != Acad::eOk) continue;
      s.text = m->contentsConst();
      s.at = m->location();
      m->close();
    }
    rec->close();
  }
  d->close();
  return s;
}
AcDbObjectId FirstDim() {
  auto dims = DimTest::Dims();
  return dims.empty() ? AcDbObjectId() : dims[0];
}
}  // namespace

TEST_F(DimTest, AChangedDimensionIsLaidOutAgainWhenItCloses) {
  struct Case {
    const char* name;
    void (*edit)(AcDbDimension*);
    const wchar_t* text;
    double x, y;
  };
  const Case cases[] = {
      {"text", [](AcDbDimension* d) { d->setDimensionText(L"d<>"); }, L"d40.00", 20, 10.625 + 1.25},
      {"position", [](AcDbDimension* d) { d->setTextPosition(AcGePoint3d(30, 25, 0)); }, L"40.00", 30, 25},
      {"override", [](AcDbDimension* d) { d->setDimpost(L"<> mm"); }, L"40.00 mm", 20, 10.625 + 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_doc_new();
    Add(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(20, 10, 0), L"",
                                 AcDbObjectId::kNull));
    // Laid out by another program: its block shows what the file says.
    std::string file = tvxWriteDxf(Db());
    size_t at = file.find("40.00");
    ASSERT_NE(at, std::string::npos);
    file.replace(at, 5, "OLD");
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(Db(), file, err), Acad::eOk);
    AcDbObjectId id = FirstDim();
    ASSERT_EQ(BlockText(id).text, L"OLD");

    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForWrite), Acad::eOk);
    c.edit(d);
    d->close();
    Shown s = BlockText(id);
    EXPECT_EQ(s.text, c.text);
    ExpectPoint(s.at, c.x, c.y);
    // Saved and read again, the block is the new one.
    ASSERT_EQ(tvxReadDxf(Db(), tvxWriteDxf(Db()), err), Acad::eOk);
    EXPECT_EQ(BlockText(FirstDim()).text, c.text);
  }
}

TEST_F(DimTest, ADimensionGivenABlockOfItsOwnKeepsIt) {
  AcDbObjectId id = Add(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0),
                                                 AcGePoint3d(20, 10, 0), L"", AcDbObjectId::kNull));
  // A block made by hand, showing a text of its own.
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(Db()->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(L"MADE");
  AcDbObjectId made;
  ASSERT_EQ(bt->add(made, rec), Acad::eOk);
  bt->close();
  auto* m = new AcDbMText();
  m->setContents(L"BY HAND");
  AcDbObjectId mid;
  rec->appendAcDbEntity(mid, m);
  m->close();
  rec->close();

  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForWrite), Acad::eOk);
  d->setDimensionText(L"new <>");
  d->setDimBlockId(made);
  d->close();
  ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(d->dimBlockId(), made);
  d->close();
  EXPECT_EQ(BlockText(id).text, L"BY HAND");
}

// U after a command that changed a dimension puts back its old block contents as well.
TEST_F(DimTest, UndoPutsTheOldLayoutBack) {
  Run(L"DIMLINEAR\n0,0\n40,0\n20,10\n");
  AcDbObjectId id = FirstDim();
  ASSERT_EQ(BlockText(id).text, L"40.00");
  Run(L"DIMEDIT\nN\nφ<>\nL\n\n");
  EXPECT_EQ(BlockText(id).text, L"φ40.00");
  Run(L"U\n");
  EXPECT_EQ(BlockText(id).text, L"40.00");
}
