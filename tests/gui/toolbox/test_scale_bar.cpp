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

// Each command's end gives the tools back: also when the mask was written meanwhile by someone
// else, in this document or after another one was opened.
TEST_F(ToolbarTest, EveryCommandsEndWritesTheMaskBackWhateverWroteItMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(Run(L"LINE 0,0 10,0 \n"));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxTbMask", -1), 0);
  const struct {
    const char* name;
    const wchar_t* between;  // LISP run between two commands, or null
    bool newDocument;
  } kCases[] = {
      {"written from C++", nullptr, false},
      {"written from LISP", L"(tvx_setcfgloc \"TvxTbMask\" \"1\")\n", false},
      {"another document", nullptr, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.newDocument) ASSERT_NE(tvx_doc_new(), nullptr);
    if (c.between)
      ASSERT_NO_FATAL_FAILURE(Run(c.between));
    Tvx_SetCfgCurInt(L"TvxTbMask", 1);
    ASSERT_NO_FATAL_FAILURE(Run(L"LINE 0,5 10,5 \n"));
    EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxTbMask", -1), 0);
  }
}
