// A dimension rewritten through acdbEntMod is drawn again with the drawing's current dimension
// colours, kept on it as overrides; other entities are rewritten as they are.
#include "dims_fixture.h"

namespace {

void SetShort(const wchar_t* name, int v) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(v);
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
}

// The colours of the dimension block's lines and text.
std::vector<int> BlockColours(AcDbObjectId dim) {
  std::vector<int> out;
  AcDbDimension* d = nullptr;
  if (acdbOpenObject(d, dim, AcDb::kForRead) != Acad::eOk) return out;
  AcDbObjectId block = d->dimBlockId();
  d->close();
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk) return out;
  for (AcDbObjectId id : rec->tvxEntities()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbLine::cast(e) || AcDbMText::cast(e)) out.push_back(e->colorIndex());
    e->close();
  }
  rec->close();
  return out;
}

}  // namespace

TEST_F(DimTest, EntModOfADimensionTakesTheCurrentDimensionColours) {
  Run(L"DIMLINEAR 0,0 30,0 15,10\n");
  std::vector<AcDbObjectId> dims = Dims();
  ASSERT_EQ(dims.size(), 1u);
  std::vector<int> before = BlockColours(dims[0]);
  ASSERT_FALSE(before.empty());
  for (int c : before) EXPECT_EQ(c, 0);  // BYBLOCK, the style's colours

  SetShort(L"DIMCLRD", 6);
  SetShort(L"DIMCLRT", 6);
  SetShort(L"DIMCLRE", 6);
  ads_name ent;
  ASSERT_EQ(acdbGetAdsName(ent, dims[0]), Acad::eOk);
  resbuf* list = acdbEntGet(ent);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(acdbEntMod(list), RTNORM);
  acutRelRb(list);
  for (int c : BlockColours(dims[0])) EXPECT_EQ(c, 6);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dims[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(d->dimclrd().colorIndex(), 6);
  EXPECT_EQ(d->dimclrt().colorIndex(), 6);
  EXPECT_EQ(d->dimclre().colorIndex(), 6);
  d->close();

  // Rewritten again after the variables went back: the old colours return.
  SetShort(L"DIMCLRD", 0);
  SetShort(L"DIMCLRT", 0);
  SetShort(L"DIMCLRE", 0);
  list = acdbEntGet(ent);
  ASSERT_EQ(acdbEntMod(list), RTNORM);
  acutRelRb(list);
  EXPECT_EQ(BlockColours(dims[0]), before);
}
