// The CAD operation dialog made in the test process: the controls each mode shows, the window
// fitted below its last button, and the scale factor's spin.
#include "layerview/lv_modydlg.h"
#include "layerview/lv_settings.h"
#include "symbols_fixture.h"

namespace {

using namespace symtest;
using D = CLayViewModyDlg;

class LayerViewCadDialog : public SymbolsDrawing {
 protected:
  // A control counts as visible only while its parents are visible too, so a true result also
  // needs the dialog itself on the screen.
  bool Shown(D& dialog, UINT id) { return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE; }
  CLayerViewSetting settings_;
};

TEST_F(LayerViewCadDialog, EachModeShowsItsOwnControls) {
  D dialog(1, &settings_, nullptr);
  // The constructor already makes the window. Without a handle the control lookups below would
  // have nothing to work on, so the test stops here.
  ASSERT_NE(dialog.m_hWnd, nullptr);
  dialog.ApplyLayout();  // as the loop does when it starts
  const struct {
    int mode;
    bool xy, angle, factor, dims, scaleMode, select, base;
    const wchar_t* title;
  } cases[] = {
      {1, true, false, false, false, false, true, true, L"変形量"},
      {2, true, false, false, false, false, true, true, L"変形量"},
      {3, false, true, false, false, false, true, true, L"回転角度"},
      {4, false, true, false, false, false, true, true, L"回転角度"},
      {5, true, false, false, true, false, true, true, L"変形量"},
      {6, false, false, true, false, true, true, false, L"拡大率"},
      {7, false, false, false, false, false, false, false, nullptr},
      {8, false, false, false, false, false, false, false, nullptr},
  };
  int previousEnd = 0;
  // One dialog goes through the modes in turn, so each click must also hide what the mode before
  // it showed.
  for (const auto& c : cases) {
    // The mode buttons have consecutive ids: mode 6 is kFirstMode + 5.
    dialog.SendDlgItemMessage(D::kFirstMode + static_cast<UINT>(c.mode - 1), BM_CLICK);
    EXPECT_EQ(dialog.GetMode(), c.mode);
    EXPECT_EQ(Shown(dialog, D::kX), c.xy) << c.mode;
    EXPECT_EQ(Shown(dialog, D::kY), c.xy) << c.mode;
    EXPECT_EQ(Shown(dialog, D::kAngle), c.angle) << c.mode;
    EXPECT_EQ(Shown(dialog, D::kPickAngle), c.angle) << c.mode;
    EXPECT_EQ(Shown(dialog, D::kFactor), c.factor) << c.mode;
    EXPECT_EQ(Shown(dialog, D::kDimHome), c.dims) << c.mode;
    EXPECT_EQ(Shown(dialog, D::kByReference), c.scaleMode) << c.mode;
    EXPECT_EQ(Shown(dialog, D::kAdd), c.select) << c.mode;
    EXPECT_EQ(Shown(dialog, D::kBasePoint), c.base) << c.mode;
    EXPECT_TRUE(Shown(dialog, D::kStepBack));
    EXPECT_TRUE(Shown(dialog, D::kEnd));
    if (c.title) {
      CString title;
      dialog.GetDlgItemText(D::kAmountGroup, title);
      EXPECT_EQ(title, c.title);
    }
    // The window ends one button gap below 終了; without the operation controls 終了 moves up.
    CRect end, client;
    // Window rectangles come in screen coordinates and are converted, so that they can be compared
    // with the client area.
    dialog.GetDlgItem(D::kEnd)->GetWindowRect(&end);
    dialog.ScreenToClient(&end);
    dialog.GetClientRect(&client);
    CRect back;
    dialog.GetDlgItem(D::kStepBack)->GetWindowRect(&back);
    dialog.ScreenToClient(&back);
    EXPECT_EQ(client.bottom - end.bottom, end.top - back.bottom) << c.mode;
    // Mode 6 came just before and still had the operation controls, so its end position is the one
    // to compare with.
    if (c.mode == 7) EXPECT_LT(end.bottom, previousEnd);
    previousEnd = end.bottom;
  }
  // 参照 swaps the factor for the two lengths.
  dialog.SendDlgItemMessage(D::kFirstMode + 5, BM_CLICK);
  // The loop ended in mode 8, so mode 6 is chosen again first; the reference switch is shown in
  // that mode.
  dialog.SendDlgItemMessage(D::kByReference, BM_CLICK);
  EXPECT_FALSE(Shown(dialog, D::kFactor));
  EXPECT_TRUE(Shown(dialog, D::kRefLength));
  EXPECT_TRUE(Shown(dialog, D::kNewLength));
  EXPECT_TRUE(Shown(dialog, D::kPickNew));
}

// The stepped value is cut to a whole number and raised to at least 1: 2.5 up gives 3, 1 down
// would be 0 and stays 1, and -3 up would be -2 and gives 1. An empty field counts as 0, so one
// step up gives 1.
TEST_F(LayerViewCadDialog, TheSpinKeepsTheFactorAWholeNumberOfOneOrMore) {
  D dialog(6, &settings_, nullptr);
  const struct {
    const wchar_t* before;
    int delta;
    const wchar_t* after;
  } cases[] = {
      {L"2.5", 1, L"3"}, {L"2", -1, L"1"}, {L"1", -1, L"1"}, {L"0", 1, L"1"}, {L"-3", 1, L"1"}, {L"", 1, L"1"},
  };
  for (const auto& c : cases) {
    dialog.SetDlgItemText(D::kFactor, c.before);
    // The handler is called directly with the step, after the field has been set afresh for each
    // case.
    dialog.OnSpin(c.delta);
    CString text;
    dialog.GetDlgItemText(D::kFactor, text);
    EXPECT_EQ(text, c.after) << c.before << " " << c.delta;
  }
}

}  // namespace
