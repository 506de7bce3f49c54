// The detail view's scale texts, object-scale stamps and size restores.
#include <cmath>

#include "detail_place.h"
#include "edit_unit_fixture.h"

namespace {

using edittest::EditUnit;

class DetailPlace : public EditUnit {
 protected:
  static void SetDimScale(double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    acedSetVar(L"DIMSCALE", &rb);
  }
};

TEST_F(DetailPlace, ScaleTextFactors) {
  SetDimScale(4);
  struct Case {
    const wchar_t* text;
    double factor;
  } cases[] = {
      {L"1/2", 0.5},      {L"2:1", 2.0},  {L"dwgscale", 0.25}, {L"DwgScale", 0.25}, {L"12", 0.25},
      {L"1:2/4", 0.25},   // both separators: the later one splits
      {L"3/0", 0.25},     // no zero denominator: the drawing scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.text));
    EXPECT_DOUBLE_EQ(Tvx_ScaleTextFactor(c.text), c.factor);
  }
}

TEST_F(DetailPlace, CommonObjectScaleAndStamps) {
  AcDbObjectId a = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbObjectId b = Add(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
  ads_name ss;
  ASSERT_TRUE(MakeSet({a, b}, ss));
  EXPECT_EQ(Tvx_CommonObjectScale(ss), L"DwgScale");
  SetDimScale(2);
  Tvx_SetObjectScaleOfSet(ss, L"1/1");
  EXPECT_EQ(Xdata(a, L"TVXOBJSC"), (std::vector<std::wstring>{L"1001:TVXOBJSC", L"1000:1/1"}));
  EXPECT_EQ(Xdata(b, L"TVXDWGSC"), (std::vector<std::wstring>{L"1001:TVXDWGSC", L"1040:2.0000"}));
  EXPECT_EQ(Tvx_CommonObjectScale(ss), L"1/1");
  SetXdata(b, acutBuildList(1001, L"TVXOBJSC", 1000, L"1/2", 0));
  EXPECT_EQ(Tvx_CommonObjectScale(ss), L"");
  Tvx_SetObjectScaleOfSet(ss, L"DWGSCALE");
  EXPECT_TRUE(Xdata(a, L"TVXOBJSC").empty());
  EXPECT_TRUE(Xdata(b, L"TVXDWGSC").empty());
}

// Texts get their height back; a member of a leader group is left to its group.
TEST_F(DetailPlace, TextHeightsAreRestored) {
  AcDbObjectId plain = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"A", AcDbObjectId::kNull, 4.0));
  AcDbObjectId grouped = Add(new AcDbText(AcGePoint3d(0, 5, 0), L"B", AcDbObjectId::kNull, 4.0));
  SetXdata(grouped, acutBuildList(1001, L"TVXLEADERCHILD", 1000, L"LEADER", 0));
  ads_name ss;
  ASSERT_TRUE(MakeSet({plain, grouped}, ss));
  Tvx_RestoreTextHeights(ss, 2.0);
  for (auto [id, height] : {std::pair<AcDbObjectId, double>{plain, 2.0}, {grouped, 4.0}}) {
    AcDbText* text = nullptr;
    ASSERT_EQ(acdbOpenObject(text, id, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(text->height(), height);
    text->close();
  }
}

// A rotated dimension's text moved off its default place keeps its place along the dimension line
// and comes back toward the line across it by the factor.
TEST_F(DetailPlace, DimensionTextPositionsFollowAcrossTheLine) {
  auto* dim = new AcDbRotatedDimension(0.0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 4, 0));
  dim->setTextPosition(AcGePoint3d(3, 8, 0));
  AcDbObjectId id = Add(dim);
  ads_name ss;
  ASSERT_TRUE(MakeSet({id}, ss));
  // The dimension line follows a moved text (it runs through the text here).
  AcDbRotatedDimension* before = nullptr;
  ASSERT_EQ(acdbOpenObject(before, id, AcDb::kForRead), Acad::eOk);
  double line = before->dimLinePoint().y;
  before->close();
  Tvx_RescaleDimTextPositions(ss, 0.5);
  AcDbDimension* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(open->textPosition().x, 3, 1e-9);
  EXPECT_NEAR(open->textPosition().y, line + (8 - line) * 0.5, 1e-9);
  open->close();
}

// The parts module, when it is built beside this program, exports the restore.
TEST_F(DetailPlace, BalloonRestoreFindsTheExport) {
  AcDbObjectIdArray none;
  Tvx_BalloonRestore(none);
  std::wstring out = tvx_transcript();
  EXPECT_EQ(out.find(L"cannot found dll_tvx_balloonRestor()"), std::wstring::npos) << tvx_to_utf8(out);
}

}  // namespace
