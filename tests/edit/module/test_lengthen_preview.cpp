// TVX_LENGTHEN's preview under the cursor: the new shape highlighted and heavy in the object's own
// colour, the object itself dimmed meanwhile, and a refusal written beside the cursor.
#include "edit_module_fixture.h"

namespace {

using edittest::EditModule;

class LengthenPreview : public EditModule {
 protected:
  static std::wstring Typed(const wchar_t* item, const wchar_t* text) {
    return std::wstring(L">> focus ") + item + L"\n>> set " + item + L" " + text + L"\n>> focus 4001\n";
  }
};

TEST_F(LengthenPreview, NewShapeAndRefusalBesideTheCursor) {
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 0, 0));
  line->setColorIndex(1);
  AcDbObjectId id = edittest::AddToModelSpace(line);
  tvx_draw_trace_clear();
  Run(L"TVX_LENGTHEN\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4001\n" + Typed(L"4103", L"5") + L">> move 1,0.1\n>> esc\n");
  bool shape = false;
  for (const TvxDrawRecord& r : tvx_draw_trace())
    if (r.kind == L"polyline" && r.lineWeight == 70 && r.highlight && r.color == 1 && r.points.size() == 2 &&
        r.points[0].isEqualTo(AcGePoint3d(-5, 0, 0)))
      shape = true;
  EXPECT_TRUE(shape);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->colorIndex(), 1);  // its colour back after the run
  e->close();

  AcDbObjectId arc = edittest::AddToModelSpace(new AcDbArc(AcGePoint3d(50, 0, 0), 10, 0, M_PI / 2));
  tvx_draw_trace_clear();
  Run(L"TVX_LENGTHEN\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4003\n>> press 4005\n" + Typed(L"4103", L"62.832") +
      L">> move 50,10.1\n>> esc\n");
  bool box = false, message = false;
  for (const TvxDrawRecord& r : tvx_draw_trace()) {
    if (r.kind == L"polygon" && r.trueColor == RGB(229, 223, 154)) box = true;
    if (r.text.find(L"円弧は360度以上に伸縮できません.") != std::wstring::npos) message = true;
  }
  EXPECT_TRUE(box);
  EXPECT_TRUE(message);
  (void)arc;
}

}  // namespace
