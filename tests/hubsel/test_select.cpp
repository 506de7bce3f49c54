// The selection exports on a fixture drawing: kinds, highlight, cancel, keyword and nested paths.
#include <cmath>

#include "db/db.h"
#include "ed/graphics.h"
#include "ed/sysvars.h"
#include "hubsel_fixture.h"

namespace {

using Entsel = int (*)(const wchar_t*, int, AcDbObjectId*, double*);
using EntselP = int (*)(const double*, const wchar_t*, const wchar_t*, int, AcDbObjectId*, double*, wchar_t*);
using GetPoint = int (*)(const double*, const wchar_t*, double*);

class Select : public HubSelFixture {
 protected:
  AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, doc_->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  bool Highlighted(const AcDbObjectId& id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return false;
    bool on = e->tvxIsHighlighted();
    e->close();
    return on;
  }
  // Picks at (x, y) after a cursor move there.
  int PickEntsel(int kinds, double x, double y, AcDbObjectId* id, double* pt) {
    std::wstring at = std::to_wstring(x) + L"," + std::to_wstring(y);
    tvx_events_clear();
    tvx_events_push(L">> move " + at + L"\n>> click left " + at + L"\n", L"test");
    return Export<Entsel>("dll_tvx_entsel")(nullptr, kinds, id, pt);
  }
};

TEST_F(Select, EntselPicksTheObjectUnderTheCursor) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId id;
  double pt[3] = {0, 0, 0};
  EXPECT_EQ(PickEntsel(0, 5, 0, &id, pt), 0x3) << tvx_transcript();
  EXPECT_EQ(id, line);
  EXPECT_NEAR(pt[0], 5, 1e-9);
  EXPECT_FALSE(Highlighted(line));  // the highlight ends with the pick
  EXPECT_TRUE(Has(tvx_transcript(), L"\nｵﾌﾞｼﾞｪｸﾄを選択: ")) << tvx_transcript();
}

}  // namespace
namespace {
TEST_F(Select, DebugTranscript) {
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId id;
  double pt[3];
  tvx_events_push(L">> move 5,0\n>> key press ctrl\n>> move 5,0\n>> click left 5,0\n", L"t");
  int rc = Export<EntselP>("dll_tvx_entselp")(nullptr, nullptr, nullptr, 0, &id, pt, nullptr);
  ADD_FAILURE() << rc << "\n" << tvx_to_utf8(tvx_transcript());
}
}
