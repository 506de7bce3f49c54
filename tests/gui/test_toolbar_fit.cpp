// Fitting a host toolbar to an overlay through the host's automation objects: the host ends as wide
// as the overlay, and the loops end whatever the host's calls raise.
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "mfc/host_automation.h"
#include "test_support.h"
#include "toolbar_fit.h"

namespace {

// MakeBar stores the new bar's id in m_id, and HostWidth and the item checks read it. After
// tvx_toolbars_reset a case must therefore call MakeBar again before it measures anything.
class ToolbarFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_toolbars_reset();
    tvx_automation_reset();
  }
  // The automation state goes first, so that a fault set by a case is gone before the toolbars are
  // reset and the host quits.
  void TearDown() override {
    tvx_automation_reset();
    tvx_toolbars_reset();
    tvx_app_quit();
  }
  // A shown toolbar "尺度" of the default group with `spacers` placeholders.
  CTvxDispatch MakeBar(int spacers) {
    CTvxDispatch bars = Tvx_HostApplication().Object(L"MenuGroups").Object(L"Item", CTvxVariant(0)).Object(L"Toolbars");
    CTvxDispatch bar = bars.Object(L"Add", CTvxVariant(L"尺度"));
    bar.Put(L"Visible", CTvxVariant(true));
    Tvx_AddToolbarPlaceholders(bar, spacers, {});
    // The bar was made through automation, but the width and item queries take an id, so it is
    // looked up by the bar's name.
    m_id = tvx_toolbar_find(L"尺度");
    return bar;
  }
  // A client rectangle starts at 0, so its right edge is the width. Without a container, or when
  // the call fails, the width counts as 0.
  int HostWidth() const {
    RECT rc{};
    HWND c = tvx_toolbar_container(m_id);
    return c && GetClientRect(c, &rc) ? rc.right : 0;
  }
  int m_id = 0;
};

}  // namespace

TEST_F(ToolbarFitTest, TheHostEndsAsWideAsTheOverlay) {
  const struct {
    int spacers, overlay;
  } kCases[] = {{25, 616}, {40, 300}, {2, 700}, {10, 221}};
  for (const auto& c : kCases) {
    tvx_toolbars_reset();
    CTvxDispatch bar = MakeBar(c.spacers);
    // The width goes in as a callable, so it can be measured again after items have changed.
    Tvx_FitHostToolbar(bar, c.overlay, 21, false, [&] { return HostWidth(); });
    int w = HostWidth();
    // The host may fall short by 2 pixels at most and exceed the overlay by 21 at most, the step
    // passed above. For overlay 300 that allows 298 to 321.
    EXPECT_LE(c.overlay - w, 2) << c.spacers << " " << c.overlay;
    EXPECT_LT(w - c.overlay, 22) << c.spacers << " " << c.overlay;
  }
  // Docked at a side, the host keeps its length.
  tvx_toolbars_reset();
  CTvxDispatch bar = MakeBar(25);
  Tvx_FitHostToolbar(bar, 300, 21, true, [&] { return HostWidth(); });
  EXPECT_EQ(tvx_toolbar_info(m_id).items.size(), 25u);
}

TEST_F(ToolbarFitTest, TheLoopsEndWhateverTheHostRaises) {
  // The counter runs on through both overlays of its case, so odd calls fail and even ones succeed
  // regardless of where a run begins.
  long calls = 0;
  const struct {
    const char* name;
    std::function<HRESULT(const std::wstring&, const std::wstring&)> fault;
    bool frozenWidth;  // the host window never follows its items
  } kCases[] = {
      {"every button refused", [](auto&, const std::wstring& m) { return m == L"AddToolbarButton" ? E_FAIL : S_OK; },
       false},
      {"every delete refused", [](const std::wstring& k, const std::wstring& m) {
         return k == L"ToolbarItem" && m == L"Delete" ? E_FAIL : S_OK;
       }, false},
      {"every other call refused", [&](auto&, auto&) { return ++calls % 2 ? E_FAIL : S_OK; }, false},
      {"counts refused", [](auto&, const std::wstring& m) { return m == L"Count" ? E_FAIL : S_OK; }, false},
      {"separators refused, width frozen", [](auto&, const std::wstring& m) {
         return m == L"AddSeparator" ? E_FAIL : S_OK;
       }, true},
  };
  for (const auto& c : kCases) {
    for (int overlay : {100, 900}) {
      tvx_toolbars_reset();
      // MakeBar itself works through automation, so the fault may only be set once the bar stands.
      tvx_automation_set_fault(nullptr);
      CTvxDispatch bar = MakeBar(10);
      tvx_automation_set_fault(c.fault);
      // A frozen width of 0 stays below both overlays however many items are added, so measuring
      // alone can't end the growth.
      Tvx_FitHostToolbar(bar, overlay, 21, false, [&] { return c.frozenWidth ? 0 : HostWidth(); });
      tvx_automation_set_fault(nullptr);
      // It ended, and within the bound of its passes.
      EXPECT_LE(tvx_toolbar_info(m_id).items.size(), 10u + 1000u) << c.name << " " << overlay;
    }
  }
}

TEST_F(ToolbarFitTest, PlaceholdersAndHostedButtonsAreNamedAsTheHostShowsThem) {
  CTvxDispatch bar = MakeBar(3);
  TvxToolbarInfo info = tvx_toolbar_info(m_id);
  ASSERT_EQ(info.items.size(), 3u);
  EXPECT_EQ(info.items[0].name, L"dmy1");
  EXPECT_EQ(info.items[2].name, L" ");
  EXPECT_EQ(info.items[1].macro, L" ");
  // Placeholders share one blank macro and bitmap; of three, the first is named "dmy1" and the
  // last a single blank.
  EXPECT_EQ(info.items[1].smallBitmap, L"tb_spc.bmp");

  tvx_toolbars_reset();
  CTvxDispatch hosted = MakeBar(0);
  CString macros[11];
  for (int i = 0; i < 11; ++i) macros[i].Format(L"m%d", i);
  // A missing string gives the numbered name and help.
  Tvx_AddHostedButtons(hosted, 4, [](UINT id) { return id == 3313 ? CString(L"窓で囲む\n窓選択") : CString(); }, macros);
  info = tvx_toolbar_info(m_id);
  ASSERT_EQ(info.items.size(), 11u);
  EXPECT_EQ(info.items[0].name, L"窓選択");
  EXPECT_EQ(info.items[0].help, L"窓で囲む");
  // The macro is handed on with a line feed added: "m0" becomes "m0\n".
  EXPECT_EQ(info.items[0].macro, L"m0\n");
  EXPECT_EQ(info.items[0].smallBitmap, L"tb4_01.bmp");
  // Numbers in names and bitmaps count from one, so index 10 gives 11, and the bitmap number has
  // two digits (tb4_01, tb4_11).
  EXPECT_EQ(info.items[10].name, L"TB4:ﾎﾞﾀﾝ11");
  EXPECT_EQ(info.items[10].help, L"TB4:ﾎﾞﾀﾝ11の機能説明(in ｽﾃｰﾀｽﾊﾞｰ)");
  EXPECT_EQ(info.items[10].largeBitmap, L"tb4_11.bmp");
}
