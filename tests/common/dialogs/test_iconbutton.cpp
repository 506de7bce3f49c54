// The shared owner-drawn icon button: the icons it loads, the check state of toggle and push
// buttons, and its tooltip text.
#include "CTvxBtn.h"
#include "CTvxDialog.h"
#include "dialogs_fixture.h"

namespace {

using dlgtest::DialogTest;

TEST_F(DialogTest, IconButtonIconsCheckStateAndTooltip) {
  constexpr UINT kButton = 1081;
  TvxDlgTemplate t = Template(WS_SYSMENU);
  t.items.push_back({kButton, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 70, 70, 22, 20});
  tvx_register_dialog(L"", t);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  CTvxBtn button;
  ASSERT_TRUE(button.SubclassDlgItem(kButton, &dlg));

  // The icon comes from the resources; an id nobody registered leaves the button without one.
  button.SetIconIds(210, 0);
  EXPECT_EQ(button.IconId(), 210);
  EXPECT_TRUE(button.HasIcon());
  button.SetIconIds(4321, 0);
  EXPECT_FALSE(button.HasIcon());

  struct Case {
    const char* name;
    bool toggle;
    int set, afterSet, afterClick;
  } const cases[] = {
      {"push button keeps no check state", false, 1, 0, 0},
      {"toggle stores any non-zero state as 1", true, 5, 1, 0},
      {"toggle cleared, then flipped by a click", true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button.SetCheckBox(c.toggle);
    button.SetCheck(c.set, TRUE);
    EXPECT_EQ(button.GetCheck(), c.afterSet);
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(button.GetCheck(), c.afterClick);
  }

  // One tool whatever the number of texts set; a null text changes nothing.
  button.SetTooltipText(nullptr, TRUE);
  EXPECT_EQ(button.GetTooltipText(), L"");
  button.SetTooltipText(L"上へ移動", TRUE);
  button.SetTooltipText(L"下へ移動", TRUE);
  button.SetTooltipText(nullptr, TRUE);
  EXPECT_EQ(button.GetTooltipText(), L"下へ移動");
  button.UnsubclassWindow();
  dlg.DestroyWindow();
}

}  // namespace
