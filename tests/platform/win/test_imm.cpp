// The input method's per-window context: status and modes, detaching and attaching again.
#include <gtest/gtest.h>

#include "win/imm.h"

namespace {

HWND FakeWindow(UINT_PTR n) {
  return reinterpret_cast<HWND>(n);
}

TEST(InputMethod, WindowsShareTheThreadContextUntilDetached) {
  tvx_imm_reset();
  HWND a = FakeWindow(0x1000), b = FakeWindow(0x1004);
  HIMC ca = ImmGetContext(a);
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(ImmGetContext(b), ca);
  EXPECT_EQ(ImmGetContext(nullptr), nullptr);

  ASSERT_TRUE(ImmSetOpenStatus(ca, TRUE));
  ASSERT_TRUE(ImmSetConversionStatus(ca, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, IME_SMODE_AUTOMATIC));
  DWORD conversion = 0, sentence = 0;
  ASSERT_TRUE(ImmGetConversionStatus(ImmGetContext(b), &conversion, &sentence));
  EXPECT_EQ(conversion, DWORD{IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE});
  EXPECT_EQ(sentence, DWORD{IME_SMODE_AUTOMATIC});
  EXPECT_TRUE(ImmGetOpenStatus(ImmGetContext(b)));
  EXPECT_TRUE(ImmReleaseContext(a, ca));

  // Detaching one window leaves the others on the context; attaching gives the same context back
  // with its state.
  EXPECT_EQ(ImmAssociateContext(a, nullptr), ca);
  EXPECT_EQ(ImmGetContext(a), nullptr);
  EXPECT_EQ(ImmGetContext(b), ca);
  EXPECT_EQ(ImmAssociateContext(a, ca), nullptr);
  EXPECT_EQ(ImmGetContext(a), ca);
  EXPECT_TRUE(ImmGetOpenStatus(ImmGetContext(a)));

  tvx_imm_reset();
  EXPECT_FALSE(ImmGetOpenStatus(ImmGetContext(a)));
}

TEST(InputMethod, NullContextCallsFail) {
  tvx_imm_reset();
  DWORD conversion = 7, sentence = 7;
  EXPECT_FALSE(ImmGetConversionStatus(nullptr, &conversion, &sentence));
  EXPECT_EQ(conversion, 7u);
  EXPECT_FALSE(ImmSetConversionStatus(nullptr, 0, 0));
  EXPECT_FALSE(ImmSetOpenStatus(nullptr, TRUE));
  EXPECT_FALSE(ImmGetOpenStatus(nullptr));
  EXPECT_FALSE(ImmReleaseContext(FakeWindow(0x1000), nullptr));
  // Either out pointer may be left out.
  HIMC c = ImmGetContext(FakeWindow(0x1000));
  EXPECT_TRUE(ImmGetConversionStatus(c, nullptr, &sentence));
  EXPECT_EQ(sentence, DWORD{IME_SMODE_PHRASEPREDICT});
}

}  // namespace
