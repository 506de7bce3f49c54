// The gear dialog's edit boxes and the input method: each mode's state while the box has the
// focus, and the state before it given back when the focus leaves.
#include <gtest/gtest.h>

#include "gear_dialog.h"
#include "host.h"

namespace {

struct ImeState {
  BOOL open;
  DWORD conversion, sentence;
  bool operator==(const ImeState& o) const {
    return !open == !o.open && conversion == o.conversion && sentence == o.sentence;
  }
};

ImeState Current(HWND hwnd) {
  HIMC himc = ImmGetContext(hwnd);
  ImeState s{FALSE, 0, 0};
  if (!himc) return s;
  s.open = ImmGetOpenStatus(himc);
  ImmGetConversionStatus(himc, &s.conversion, &s.sentence);
  ImmReleaseContext(hwnd, himc);
  return s;
}

void Set(HWND hwnd, const ImeState& s) {
  HIMC himc = ImmGetContext(hwnd);
  ImmSetOpenStatus(himc, s.open);
  ImmSetConversionStatus(himc, s.conversion, s.sentence);
  ImmReleaseContext(hwnd, himc);
}

TEST(GearDialog, EditBoxesSwitchTheInputMethodByTheirMode) {
  tvx_imm_reset();
  Gear_EnsureResources();
  CInvGearDrawDialog dialog;
  ASSERT_TRUE(dialog.Create(CInvGearDrawDialog::IDD));
  ASSERT_NE(dialog.m_pExternal, nullptr);
  HWND comment = dialog.GetDlgItem(104)->m_hWnd, model = dialog.GetDlgItem(102)->m_hWnd;
  HWND teeth = dialog.m_pExternal->GetDlgItem(106)->m_hWnd;
  const ImeState before{TRUE, IME_CMODE_KATAKANA, IME_SMODE_AUTOMATIC};
  Set(model, before);

  ::SetFocus(comment);  // mode 1: open, native full-shape, sentence mode kept
  EXPECT_EQ(Current(comment), (ImeState{TRUE, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, IME_SMODE_AUTOMATIC}));
  ::SetFocus(model);  // leaving gives back the state; mode -1 leaves it alone
  EXPECT_EQ(Current(model), before);
  ::SetFocus(teeth);  // mode 0: closed and alphanumeric
  EXPECT_EQ(Current(teeth), (ImeState{FALSE, 0, IME_SMODE_AUTOMATIC}));
  ::SetFocus(model);
  EXPECT_EQ(Current(model), before);
  dialog.DestroyWindow();
}

// The tab change shows the page of the selected kind only; the pin label names the kind.
TEST(GearDialog, TabShowsThePageOfItsKind) {
  Gear_EnsureResources();
  CInvGearDrawDialog dialog;
  ASSERT_TRUE(dialog.Create(CInvGearDrawDialog::IDD));
  dialog.ShowWindow(SW_SHOW);
  EXPECT_TRUE(dialog.m_pExternal->IsWindowVisible());
  EXPECT_FALSE(dialog.m_pInternal->IsWindowVisible());
  dialog.m_tab.SetCurSel(1);
  NMHDR header{dialog.m_tab.m_hWnd, 105, static_cast<UINT>(TCN_SELCHANGE)};
  dialog.SendMessage(WM_NOTIFY, 105, reinterpret_cast<LPARAM>(&header));
  EXPECT_FALSE(dialog.m_pExternal->IsWindowVisible());
  EXPECT_TRUE(dialog.m_pInternal->IsWindowVisible());
  CString label;
  dialog.m_pInternal->GetDlgItemText(127, label);
  EXPECT_EQ(std::wstring(label.GetString()), L"　Ｂ　Ｐ　Ｄ ：");
  dialog.DestroyWindow();
}

// A label click chooses what is given and keeps what was typed into the boxes meanwhile.
TEST(GearDialog, LabelClickChoosesTheGivenValueAndKeepsTheTyping) {
  Gear_EnsureResources();
  CInvGearDrawDialog dialog;
  ASSERT_TRUE(dialog.Create(CInvGearDrawDialog::IDD));
  CPage12Common* page = dialog.m_pExternal;
  struct {
    UINT label;
    int choice;
    UINT radio;
  } const clicks[] = {{131, kTvxGivenX, 126}, {127, kTvxGivenM, 125}, {130, kTvxGivenW, 108}};
  for (const auto& c : clicks) {
    page->SetDlgItemText(116, L"0.25");
    page->SendMessage(WM_COMMAND, MAKEWPARAM(c.label, STN_CLICKED), 0);
    EXPECT_EQ(page->m_nInput, c.choice);
    EXPECT_EQ(page->IsDlgButtonChecked(c.radio), BST_CHECKED);
    CString typed;
    page->GetDlgItemText(116, typed);
    EXPECT_EQ(std::wstring(typed.GetString()), L"0.25");
  }
  dialog.DestroyWindow();
}

}  // namespace
