// The legacy DIM mode driven by one token list each, as a module's variable dimensions send them:
// points behind "NON", entities with the point they were picked at, the text, then EXI.
#include "dims_fixture.h"

namespace {

void Ename(AcDbObjectId id, ads_name& out) {
  acdbGetAdsName(out, id);
}

// Add closes the line once it is in model space, so only its id is held when the entity name is
// taken from it.
AcDbObjectId LineFrom(double x1, double y1, double x2, double y2) {
  return DimTest::Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
}

}  // namespace

TEST_F(DimTest, LegacyDimModeTakesTheVariableDimensionsTokenLists) {
  // HOR measures along X only: 40 - 0 = 40. The height of pos just places the dimension line. NON
  // before each point keeps running object snaps from shifting it.
  ads_point p1 = {0, 0, 0}, p2 = {40, 0, 0}, pos = {20, 10, 0};
  ASSERT_EQ(acedCommandS(RTSTR, L"DIM", RTSTR, L"HOR", RTSTR, L"NON", RTPOINT, p1, RTSTR, L"NON", RTPOINT, p2, RTSTR,
                         L"NON", RTPOINT, pos, RTSTR, L"V1", RTSTR, L"EXI", RTNONE),
            RTNORM)
      << tvx_to_utf8(Transcript());
  ads_point q1 = {0, 0, 0}, q2 = {0, 25, 0}, qpos = {-10, 12, 0};
  ASSERT_EQ(acedCommandS(RTSTR, L"DIM", RTSTR, L"VER", RTSTR, L"NON", RTPOINT, q1, RTSTR, L"NON", RTPOINT, q2, RTSTR,
                         L"NON", RTPOINT, qpos, RTSTR, L"V2", RTSTR, L"EXI", RTNONE),
            RTNORM);

  // The lines meet at the origin at 0 and 45 degrees, and each pick point is its line's midpoint.
  // The arc point lies at about 18 degrees, inside that sector, so pi/4 is measured and not the
  // supplement.
  AcDbObjectId a = LineFrom(0, 0, 40, 0), b = LineFrom(0, 0, 30, 30);
  ads_point pa = {20, 0, 0}, pb = {15, 15, 0}, arc = {25, 8, 0};
  ads_name ea, eb;
  Ename(a, ea);
  Ename(b, eb);
  ASSERT_EQ(acedCommandS(RTSTR, L"DIM", RTSTR, L"ANG", RTLB, RTENAME, ea, RTPOINT, pa, RTLE, RTLB, RTENAME, eb,
                         RTPOINT, pb, RTLE, RTPOINT, arc, RTSTR, L"V3", RTSTR, L"", RTSTR, L"EXI", RTNONE),
            RTNORM)
      << tvx_to_utf8(Transcript());

  AcDbObjectId c = Add(new AcDbCircle(AcGePoint3d(60, 0, 0), AcGeVector3d::kZAxis, 8));
  ads_point pc = {68, 0, 0}, rpos = {75, 5, 0};
  ads_name ec;
  Ename(c, ec);
  // Here the text comes before the placing point, the reverse of HOR and VER. The pick (68,0) lies
  // on the circle: 60 + 8.
  ASSERT_EQ(acedCommandS(RTSTR, L"DIM", RTSTR, L"RAD", RTLB, RTENAME, ec, RTPOINT, pc, RTLE, RTSTR, L"V4", RTPOINT,
                         rpos, RTSTR, L"EXI", RTNONE),
            RTNORM)
      << tvx_to_utf8(Transcript());

  std::vector<AcDbObjectId> dims = Dims();
  ASSERT_EQ(dims.size(), 4u) << tvx_to_utf8(Transcript());
  struct Expected {
    const char* kind;
    double measurement;
    const wchar_t* text;
  };
  // Rows follow creation order, since they are matched to Dims() by index. "angular" is no class
  // name; it marks the row whose class is not compared.
  const Expected expected[] = {
      {"AcDbRotatedDimension", 40, L"V1"},
      {"AcDbRotatedDimension", 25, L"V2"},
      {"angular", 3.141592653589793 / 4, L"V3"},
      {"AcDbRadialDimension", 8, L"V4"},
  };
  for (size_t i = 0; i < dims.size(); ++i) {
    SCOPED_TRACE(i);
    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, dims[i], AcDb::kForRead), Acad::eOk);
    double m = 0;
    d->measurement(m);
    EXPECT_NEAR(m, expected[i].measurement, 1e-6);
    // The caller owns the returned string, so it is copied for the comparison and then freed.
    ACHAR* text = d->dimensionText();
    EXPECT_EQ(std::wstring(text), expected[i].text);
    acutDelString(text);
    if (std::string(expected[i].kind) != "angular") {
      EXPECT_STREQ(tvx_to_utf8(d->isA()->name()).c_str(), expected[i].kind);
    }
    d->close();
  }
  // The mode was left: the next command runs at the command prompt.
  EXPECT_EQ(tvx_cmdactive() & 1, 0);
}
