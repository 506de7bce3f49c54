// The scale bar: the object-scale buttons type their commands; the LISP switch of the scale tools
// keeps TvxTbMask and greys the buttons.
#include <string>

#include "toolbar_fixture.h"

TEST_F(ToolbarTest, ScaleButtonsTypeTheObjectScaleCommandsAndTheLispSwitchGreysThem) {
  HWND scale = tvx_ui_find_window(L"尺度");
  ASSERT_NE(scale, nullptr);
  const struct {
    int id;
    const wchar_t* typed;
  } kCases[] = {{3204, L"'Tvx_RefObjSc"}, {3205, L"'Tvx_SetObjScVal"}, {3206, L"'Tvx_ChkObjSc"}};
  for (const auto& c : kCases) {
    tvx_transcript_clear();
    ASSERT_NO_FATAL_FAILURE(Press(c.id));
    EXPECT_NE(tvx_transcript().find(c.typed), std::wstring::npos) << c.id << tvx_to_utf8(tvx_transcript());
  }
  auto enabled = [&](int id) { return SendMessageW(ControlOf(scale), TB_ISBUTTONENABLED, id, 0) != 0; };
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScCmbEnabled 0)\n"));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxTbMask", -1), 1);
  for (int id = 3204; id <= 3206; ++id) EXPECT_FALSE(enabled(id)) << id;
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxScCmbEnabled 1)\n"));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxTbMask", -1), 0);
  for (int id = 3204; id <= 3206; ++id) EXPECT_TRUE(enabled(id)) << id;
}
