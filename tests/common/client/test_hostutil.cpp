// Host helpers of the numeric routines: coordinate systems, highlight, last entity, handles.
#include <string>

#include "client_fixture.h"
#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbmain.h"
#include "db/dbsymtb.h"
#include "ed/coords.h"
#include "ed/ssget.h"
#include "ge/gemat.h"

namespace clienttest {
namespace {

class HostUtilTest : public ClientTest {
 protected:
  void MakeLine(double x, ads_name name) {
    AcDbDatabase* db = doc_->database();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x, 10, 0));
    AcDbObjectId id;
    ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    space->close();
    ads_name made;
    ASSERT_EQ(acdbGetAdsName(made, id), Acad::eOk);
    ads_name_set(made, name);
  }
  void SetHighlight(int v) {
    resbuf rb;
    rb.rbnext = nullptr;
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(v);
    ASSERT_EQ(acedSetVar(L"HIGHLIGHT", &rb), RTNORM);
  }
  bool Highlighted(const ads_name name) {
    AcDbObjectId id;
    EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    bool on = entity->tvxIsHighlighted();
    entity->close();
    return on;
  }
  std::wstring HandleOf(const ads_name name) {
    resbuf* list = acdbEntGet(name);
    resbuf* h = Tvx_FindResbuf(list, 5);
    std::wstring text = h ? h->resval.rstring : L"";
    acutRelRb(list);
    return text;
  }
};

TEST_F(HostUtilTest, EntLastIsTheNewestEntity) {
  ads_name last;
  EXPECT_FALSE(Tvx_EntLast(last));
  ads_name first, second;
  MakeLine(0, first);
  MakeLine(5, second);
  ASSERT_TRUE(Tvx_EntLast(last));
  EXPECT_TRUE(ads_name_equal(last, second));
}

TEST_F(HostUtilTest, HandleToIdNamesLiveErasedAndUnknownObjects) {
  ads_name line;
  MakeLine(0, line);
  AcDbObjectId expected, id;
  ASSERT_EQ(acdbGetObjectId(expected, line), Acad::eOk);
  std::wstring handle = HandleOf(line);
  ASSERT_FALSE(handle.empty());
  EXPECT_TRUE(Tvx_HandleToId(handle.c_str(), id));
  EXPECT_EQ(id, expected);
  ASSERT_EQ(acdbEntDel(line), RTNORM);
  EXPECT_TRUE(Tvx_HandleToId(handle.c_str(), id));
  EXPECT_TRUE(id.isNull());
  EXPECT_FALSE(Tvx_HandleToId(L"FFFFFF", id));
  EXPECT_TRUE(id.isNull());
}

TEST_F(HostUtilTest, HighlightFollowsTheHighlightVariable) {
  ads_name line;
  MakeLine(0, line);
  SetHighlight(0);
  EXPECT_FALSE(Tvx_HighlightEntity(line, 1));
  EXPECT_FALSE(Highlighted(line));
  SetHighlight(1);
  EXPECT_TRUE(Tvx_HighlightEntity(line, 1));
  EXPECT_TRUE(Highlighted(line));
  SetHighlight(0);
  EXPECT_TRUE(Tvx_HighlightEntity(line, 0));  // unhighlighting works whatever HIGHLIGHT is
  EXPECT_FALSE(Highlighted(line));
  ads_name none = {0, 0};
  EXPECT_FALSE(Tvx_HighlightEntity(none, 0));
}

TEST_F(HostUtilTest, UcsAndWorldConversions) {
  AcGeMatrix3d ucs;
  ucs.setToTranslation(AcGeVector3d(10, 20, 0));
  ASSERT_EQ(acedSetCurrentUCS(ucs), RTNORM);
  ads_point origin = {0, 0, 0}, out;
  EXPECT_EQ(Tvx_UcsToWcs(out, origin), RTNORM);
  EXPECT_DOUBLE_EQ(out[X], 10.0);
  EXPECT_DOUBLE_EQ(out[Y], 20.0);
  ads_point world = {10, 25, 0};
  EXPECT_EQ(Tvx_WcsToUcs(out, world), RTNORM);
  EXPECT_DOUBLE_EQ(out[X], 0.0);
  EXPECT_DOUBLE_EQ(out[Y], 5.0);
  ads_point vector = {1, 2, 0};
  EXPECT_EQ(Tvx_UcsToWcsVector(out, vector), RTNORM);
  EXPECT_DOUBLE_EQ(out[X], 1.0);  // a displacement is not moved
  EXPECT_DOUBLE_EQ(out[Y], 2.0);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

TEST_F(HostUtilTest, HighlightSelSetCountsTheObjectsDone) {
  ads_name a, b, ss, added;
  MakeLine(0, a);
  MakeLine(5, b);
  ASSERT_EQ(acedSSAdd(a, nullptr, ss), RTNORM);
  ASSERT_EQ(acedSSAdd(b, ss, added), RTNORM);
  SetHighlight(0);
  EXPECT_EQ(Tvx_HighlightSelSet(ss, 1), 0);
  EXPECT_FALSE(Highlighted(a));
  SetHighlight(1);
  EXPECT_EQ(Tvx_HighlightSelSet(ss, 1), 2);
  EXPECT_TRUE(Highlighted(a));
  EXPECT_TRUE(Highlighted(b));
  SetHighlight(0);
  EXPECT_EQ(Tvx_HighlightSelSet(ss, 0), 2);
  EXPECT_FALSE(Highlighted(b));
  acedSSFree(ss);
}

}  // namespace
}  // namespace clienttest
