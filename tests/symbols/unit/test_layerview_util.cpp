// The layer viewer's small functions the rescale relies on.
#include "layerview_util.h"
#include "symbols_fixture.h"

namespace {

using namespace symtest;

TEST(ExactIndexColor, AnRgbIdenticalToAnIndexColourBecomesThatIndex) {
  AcCmColor red;
  red.setRGB(255, 0, 0);
  AcCmColor exact = Tvx_ExactIndexColor(red);
  EXPECT_TRUE(exact.isByACI());
  EXPECT_EQ(exact.colorIndex(), 1);

  // No index colour has exactly these channels, so the colour comes back unchanged instead of
  // being rounded to a near one.
  AcCmColor odd;
  odd.setRGB(12, 34, 56);
  EXPECT_EQ(Tvx_ExactIndexColor(odd), odd);
  AcCmColor byLayer;
  EXPECT_EQ(Tvx_ExactIndexColor(byLayer), byLayer);
}

class IdArrayToSelSet : public SymbolsDrawing {};

TEST_F(IdArrayToSelSet, TakesTheIdsThatNameEntitiesAndLeavesTheSetAloneWithoutAny) {
  // The sevens are marks, not a real set. The array is not empty, but its one id is null, so the
  // marks must survive.
  ads_name ss = {7, 7};
  AcDbObjectIdArray none;
  none.append(AcDbObjectId());
  Tvx_IdArrayToSelSet(none, ss);
  EXPECT_EQ(ss[0], 7);
  EXPECT_EQ(ss[1], 7);

  AcDbObjectIdArray ids;
  ids.append(Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
  ids.append(AcDbObjectId());
  ids.append(Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2)));
  Tvx_IdArrayToSelSet(ids, ss);
  Adesk::Int32 length = 0;
  ASSERT_EQ(acedSSLength(ss, &length), RTNORM);
  // Three ids went in; the null one between the entities is passed over. The new set belongs to
  // the caller, who frees it.
  EXPECT_EQ(length, 2);
  acedSSFree(ss);
}

}  // namespace
