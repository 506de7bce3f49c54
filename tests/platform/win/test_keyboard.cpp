// Key state and cursor position.
#include <gtest/gtest.h>

#include "win/beep.h"
#include "win/win.h"

namespace {

TEST(Keyboard, StatesAndToggles) {
  // Key state outlives a single test, so it is cleared before the first check and again at the
  // end.
  tvx_reset_keys();
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  tvx_set_key_state(VK_LCONTROL, true);
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);  // the generic key follows its sides
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  BYTE keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_EQ(keys[VK_CONTROL] & 0x80, 0x80);
  // Only the pressed key's generic code may follow; Shift must stay up.
  EXPECT_EQ(keys[VK_SHIFT] & 0x80, 0);
  tvx_set_key_state(VK_LCONTROL, false);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);

  // Pressing a lock key flips its toggle; releasing keeps it.
  struct Step {
    bool down;
    SHORT state;
  };
  // Bit 0x8000 means held down and bit 0x0001 is the toggle. The first press sets both, 0x8001,
  // and the release leaves 0x0001. The second press clears the toggle, 0x8000, and its release
  // gives 0.
  const Step steps[] = {{true, static_cast<SHORT>(0x8001)},
                        {false, 0x0001},
                        {true, static_cast<SHORT>(0x8000)},
                        {false, 0x0000}};
  for (const auto& s : steps) {
    tvx_set_key_state(VK_CAPITAL, s.down);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), s.state);
  }
  // The toggle can be set directly, without a key press.
  tvx_set_key_toggle(VK_KANA, true);
  EXPECT_EQ(GetKeyState(VK_KANA) & 1, 1);
  tvx_set_key_state(VK_MBUTTON, true);
  EXPECT_NE(GetAsyncKeyState(VK_MBUTTON), 0);
  EXPECT_EQ(GetAsyncKeyState(1000), 0);  // out of range
  tvx_reset_keys();
  EXPECT_EQ(GetKeyState(VK_KANA), 0);
}

TEST(Keyboard, SpaceKeyCodesAndCursor) {
  EXPECT_EQ(VkKeyScanW(L' '), VK_SPACE);
  EXPECT_EQ(MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC), 0x39u);
  POINT p;
  // Moving to the origin first makes the second move a real change. Negative coordinates must come
  // back as they were set.
  ASSERT_TRUE(SetCursorPos(0, 0));
  ASSERT_TRUE(SetCursorPos(120, -5));
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.y, -5);
}

}  // namespace

namespace {

TEST(Keyboard, MessageBeepIsRecordedWithItsSound) {
  tvx_clear_message_beeps();
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_TRUE(MessageBeep(0x30));
  // Beeps are kept in the order of the calls, with repeated or zero sound values recorded as
  // given.
  EXPECT_EQ(tvx_message_beeps(), (std::vector<UINT>{0, 0x30}));
  tvx_clear_message_beeps();
  EXPECT_TRUE(tvx_message_beeps().empty());
}

}  // namespace
