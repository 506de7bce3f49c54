// The display-mode bar: its buttons type the object commands behind two cancels and keep the
// document's TvxVisibleMode and TvxHojoMode; the draft-mode commands and their menu share the state.
#include <string>

#include "toolbar_fixture.h"

namespace {

class DisplayBarTest : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    m_display = tvx_ui_find_window(L"表示モード");
    ASSERT_NE(m_display, nullptr);
  }
  bool DisplayChecked(int id) const { return SendMessageW(ControlOf(m_display), TB_ISBUTTONCHECKED, id, 0) != 0; }
  static bool Typed(const std::wstring& text) { return tvx_transcript().find(text) != std::wstring::npos; }
  // The object command as the command line echoes it: its name, then its prompt answered with the key.
  static std::wstring Obj(bool on, wchar_t key) {
    return std::wstring(on ? L"Tvx_ObjOn\n表示する" : L"Tvx_ObjOff\n非表示にする") +
           L"ｵﾌﾞｼﾞｪｸﾄ (T=文字 /D=寸法 /H=ﾊｯﾁﾝｸﾞ /R=下書線 /A=全て) ? " + key + L"\n";
  }

  HWND m_display = nullptr;
};

}  // namespace

TEST_F(DisplayBarTest, ButtonsTypeTheirCommandsAndKeepTheVisibleKinds) {
  ASSERT_EQ(Tvx_SetCfgCurInt(L"TvxVisibleMode", 15), 1);
  const struct {
    int id;
    std::wstring typed;
    int visible;  // TvxVisibleMode afterwards
  } kCases[] = {
      {3107, Obj(false, L'T'), 7},  {3108, Obj(false, L'D'), 3}, {3107, Obj(true, L'T'), 11},
      {3112, Obj(false, L'A'), 0},  {3110, Obj(true, L'R'), 1},  {3109, Obj(true, L'H'), 3},
      {3111, Obj(true, L'A'), 15},  {3102, L"TVX_RDLYR", 15},
  };
  for (const auto& c : kCases) {
    tvx_transcript_clear();
    ASSERT_NO_FATAL_FAILURE(Press(c.id));
    EXPECT_TRUE(Typed(c.typed)) << c.id << " " << tvx_to_utf8(tvx_transcript());
    EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxVisibleMode", -1), c.visible) << c.id;
    const int bits[4] = {8, 4, 2, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(DisplayChecked(3107 + i), (c.visible & bits[i]) != 0) << c.id << " " << i;
  }
}

TEST_F(DisplayBarTest, TheDraftModeButtonAndCommandsToggleTheModeWithoutTyping) {
  ASSERT_EQ(Tvx_SetCfgCurInt(L"TvxHojoMode", 1), 1);
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Press(3114));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxHojoMode", -1), 0);
  EXPECT_FALSE(DisplayChecked(3114));
  EXPECT_EQ(tvx_transcript().find(L"Tvx_Obj"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());

  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_CHGDRAFTM\n"));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxHojoMode", -1), 1);
  EXPECT_TRUE(DisplayChecked(3114));
  // An emptied value counts as 0.
  ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxHojoMode", L""), 1);
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_CHGDRAFTM\n"));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxHojoMode", -1), 1);

  // The menu's first item runs the same toggle, its draft-line items type the object commands.
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_DRAFTMODE\n>> menu 32991\n"));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxHojoMode", -1), 0);
  EXPECT_FALSE(DisplayChecked(3114));
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_DRAFTMODE\n>> menu 32993\n"));
  EXPECT_TRUE(Typed(Obj(false, L'R'))) << tvx_to_utf8(tvx_transcript());
}

TEST_F(DisplayBarTest, ChgDraftVFlipsTheDraftLinesOfTheStoredValue) {
  ASSERT_EQ(Tvx_SetCfgCurInt(L"TvxVisibleMode", 15), 1);
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_CHGDRAFTV\n"));
  EXPECT_TRUE(Typed(Obj(false, L'R'))) << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxVisibleMode", -1), 14);
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_CHGDRAFTV\n"));
  EXPECT_TRUE(Typed(Obj(true, L'R'))) << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxVisibleMode", -1), 15);
}
