// The second general page's refusals, byte for byte: their texts, caption and icon.
#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "cfg_pages.h"
#include "cfg_settings.h"

namespace cfgtest {
namespace {

// Puts one page into a tab control on a bare popup window, then empties both lists and the message
// log, so every row and message a test finds comes from its own clicks.
class CfgGeneralPage2 : public CfgHubTest {
 protected:
  void SetUp() override {
    CfgHubTest::SetUp();
    model_.Load();
    ASSERT_TRUE(host_.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 600), nullptr, 0));
    ASSERT_TRUE(tab_.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(0, 0, 880, 560), &host_, 802));
    ASSERT_TRUE(page_.CreatePage(&model_, CGeneralSheet2::IDD, nullptr, &tab_));
    tab_.AddPage(L"全般2", &page_, 0);
    tab_.LoadAllPages();
    page_.m_lstLayers.DeleteAllItems();
    page_.m_lstBlocks.DeleteAllItems();
    tvx_msgbox_clear_log();
  }
  // Takes down in reverse of building: the tab control lets go of the page before any window is
  // destroyed, and the host goes after its children.
  void TearDown() override {
    tab_.RemoveAllPages();
    page_.DestroyWindow();
    tab_.DestroyWindow();
    host_.DestroyWindow();
    CfgHubTest::TearDown();
  }
  // Sends the page the same WM_COMMAND a real click would. SendMessage returns only after the
  // handler has run, so the log and the lists can be read at once.
  void Add(UINT edit, UINT button, const wchar_t* text) {
    page_.SetDlgItemText(edit, text);
    page_.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  }
  CCfgSettings model_;
  CWnd host_;
  CSheetTabCtrl tab_;
  CGeneralSheet2 page_;
};

TEST_F(CfgGeneralPage2, RefusalsShowTheirExactMessages) {
  const std::wstring badLayer =
      L"指定画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='";
  // Unlike the layer text this one does not name "*", since "FRAME*" is accepted; only the lone
  // "*" is refused.
  const std::wstring badBlock =
      L"図枠判定ブロック名に無効な文字があります。\r\n 図枠判定ブロック名に次の文字は使用できません:\r\n "
      L"<>/\\\"\":;?|,='";
  // The cases share one page and build on each other: a duplicate is refused only because an
  // earlier row added the name.
  const struct {
    UINT edit, button;
    const wchar_t* text;
    std::wstring message;  // empty: accepted
  } cases[] = {
      {2151, 2101, L"A<B", badLayer},
      {2151, 2101, L"", badLayer},
      {2151, 2101, L"|X", badLayer},  // "|" only after the first character passes unchecked
      {2151, 2101, L"XREF1|WA<LL", L""},
      {2151, 2101, L"xref1|wa<ll", L"指定画層名はすでに登録されています。"},
      {2152, 2106, L"*", badBlock},
      {2152, 2106, L"A?B", badBlock},
      {2152, 2106, L"FRAME*", L""},
      {2152, 2106, L"frame*", L""},  // block names compare as typed
      {2152, 2106, L"FRAME*", L"指定された図枠判定ブロック名はすでに登録されています。"},
  };
  for (const auto& c : cases) {
    tvx_msgbox_clear_log();
    Add(c.edit, c.button, c.text);
    const auto& log = tvx_msgbox_log();
    if (c.message.empty()) {
      EXPECT_TRUE(log.empty()) << tvx_to_utf8(c.text);
      continue;
    }
    ASSERT_EQ(log.size(), 1u) << tvx_to_utf8(c.text);
    EXPECT_EQ(log[0].text, c.message) << tvx_to_utf8(c.text);
    EXPECT_EQ(log[0].caption, L"- 総合設定 -");
    EXPECT_EQ(log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  }
  // One layer and two blocks, "FRAME*" and "frame*", were accepted; a refusal that still added its
  // text would raise these counts.
  EXPECT_EQ(page_.m_lstLayers.GetItemCount(), 1);
  EXPECT_EQ(page_.m_lstBlocks.GetItemCount(), 2);
}

}  // namespace
}  // namespace cfgtest
