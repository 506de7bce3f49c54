// The Layer View's controls: the three-state button's click cycle and double click, its icon by
// state, the prompt's label and message colours, and the splitter bar's drag with its range and
// notification.
#include <gtest/gtest.h>

#include "CSplitterFrameBar.h"
#include "host.h"
#include "layerview/lv_controls.h"

namespace {

constexpr UINT kTemplate = 9782;
constexpr UINT kButtonId = 1001;
constexpr UINT kPromptId = 1002;
constexpr UINT kBarId = 1003;
constexpr UINT kSliderId = 1004;
constexpr UINT kFirstRadio = 1010;  // five in one group, then one of the next group

// The parent window of the controls: it records what they report, then passes each message on to
// CDialog so that normal handling still takes place.
class Host : public CDialog {
 public:
  std::vector<std::pair<UINT_PTR, int>> moves;
  int clicks = 0;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* n = reinterpret_cast<CSplitterFrameBar::Notification*>(lParam);
    // Every notification starts with the common header, so its code may be read from any sender.
    // The distance exists only in the splitter's own structure and is read after the code matches.
    if (n->header.code == CSplitterFrameBar::kNotifyCode) moves.emplace_back(n->header.idFrom, n->distance);
    return CDialog::OnNotify(wParam, lParam, result);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) ++clicks;
    return CDialog::OnCommand(wParam, lParam);
  }
};

class LayerViewControls : public ::testing::Test {
 protected:
  // The dialog is made from a template registered in memory. The controls can be subclassed only
  // once Create has made their windows.
  void SetUp() override {
    tvx_app_start();
    TvxDlgTemplate t;
    t.id = kTemplate;
    t.caption = L"C";
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 300;
    t.cy = 200;
    t.items.push_back({kButtonId, L"Button", L"", BS_PUSHBUTTON, 5, 5, 20, 20});
    t.items.push_back({kPromptId, L"Static", L"操作プロンプトエリア", 0, 5, 40, 200, 14});
    t.items.push_back({kSliderId, L"msctls_trackbar32", L"", TBS_HORZ, 5, 60, 120, 20});
    // WS_GROUP on the first and the sixth button starts a group at each: buttons 0 to 4 form one,
    // button 5 stands alone. They are 20 wide and start 25 apart.
    for (UINT i = 0; i < 6; ++i)
      t.items.push_back({kFirstRadio + i, L"Button", L"", static_cast<DWORD>(BS_PUSHBUTTON | (i == 0 || i == 5 ? WS_GROUP : 0u)),
                         static_cast<short>(5 + 25 * i), 90, 20, 20});
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(host_.Create(kTemplate));
    host_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(button_.SubclassDlgItem(kButtonId, &host_));
    ASSERT_TRUE(prompt_.SubclassDlgItem(kPromptId, &host_));
    ASSERT_TRUE(slider_.SubclassDlgItem(kSliderId, &host_));
    for (UINT i = 0; i < 6; ++i) ASSERT_TRUE(radios_[i].SubclassDlgItem(kFirstRadio + i, &host_));
  }
  void TearDown() override {
    // The window is destroyed while the control objects attached to its children still exist, and
    // before the application ends.
    host_.DestroyWindow();
    tvx_app_quit();
  }
  // What the owner-drawn control draws into a recording device context.
  template <class Control>
  std::vector<TvxGdiOp> Drawn(Control& control, RECT rc) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    // Only the device context and the rectangle are filled in. The zeroed rest means an item that
    // is neither selected, focused nor disabled.
    DRAWITEMSTRUCT dis{};
    dis.hDC = dc;
    dis.rcItem = rc;
    control.DrawItem(&dis);
    // The recorded operations are copied out before the device context is deleted.
    std::vector<TvxGdiOp> ops = tvx_dc_ops(dc);
    ::DeleteDC(dc);
    return ops;
  }
  Host host_;
  CTvxLayer3Button button_;
  CTvxPrompt prompt_;
  CTvxLayerSliderCtr slider_;
  TvxRadioButton radios_[6];
};

TEST_F(LayerViewControls, ThreeStateButtonCyclesAndTellsItsParent) {
  // The button starts at -1, and clicks lead from there to 0, 1 and 0 again: the third state is
  // left by the first click and not reached by clicking.
  EXPECT_EQ(button_.GetState(), -1);
  // The template made a plain push button; subclassing turned it into an owner-drawn one.
  EXPECT_EQ(button_.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  const int expected[] = {0, 1, 0};
  for (int s : expected) {
    button_.SendMessage(BM_CLICK);
    EXPECT_EQ(button_.GetState(), s);
  }
  EXPECT_EQ(host_.clicks, 3);
  // A double click is two clicks: from 0 through 1 back to 0.
  MSG msg{button_.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 3)};
  // The message is rewritten in place to an ordinary press, so the second press of a fast pair is
  // handled like the first.
  button_.PreTranslateMessage(&msg);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(LayerViewControls, ButtonDrawsTheIconOfItsState) {
  HICON icons[3];
  for (HICON& i : icons) {
    std::vector<BYTE> bgra(16 * 16 * 4, 128);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.xHotspot = info.yHotspot = 8;
    info.hbmColor = CreateBitmap(16, 16, 1, 32, bgra.data());
    info.hbmMask = CreateBitmap(16, 16, 1, 1, nullptr);
    i = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmaps, so they can be deleted as soon as the icon exists.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  ASSERT_EQ(button_.SetIconHandles(icons[0], icons[1], icons[2]), 0);
  for (int state : {-1, 0, 1}) {
    button_.SetState(state);
    bool drawn = false;
    // An icon may be painted by either of two calls, and one of them is enough for the state to
    // count as drawn.
    for (const TvxGdiOp& op : Drawn(button_, RECT{0, 0, 30, 30}))
      if (op.kind == "DrawState" || op.kind == "DrawIcon") drawn = true;
    EXPECT_TRUE(drawn) << state;
  }
}

TEST_F(LayerViewControls, PromptLabelAndMessageColours) {
  // Kind 0 gives a black message, kinds 1 and 2 a red one. The label is drawn first in blue each
  // time; with an empty message it is the only text, and the colour of that row is not looked at.
  const struct {
    const wchar_t* message;
    int kind;
    COLORREF color;
  } rows[] = {{L"", 0, 0}, {L"処理中です。しばらくお待ちください。", 0, RGB(0, 0, 0)},
              {L"Ctrlキーを放してください。", 1, RGB(255, 0, 0)}, {L"x", 2, RGB(255, 0, 0)}};
  for (const auto& r : rows) {
    prompt_.SetPrompt(r.message, r.kind);
    std::vector<std::pair<std::wstring, COLORREF>> texts;
    for (const TvxGdiOp& op : Drawn(prompt_, RECT{0, 0, 400, 20}))
      if (op.kind == "DrawText") texts.emplace_back(op.text, op.textColor);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].first, L"ナビゲーター：");
    EXPECT_EQ(texts[0].second, RGB(0, 0, 255));
    if (*r.message == 0) {
      EXPECT_EQ(texts.size(), 1u);
      continue;
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].first, r.message);
    EXPECT_EQ(texts[1].second, r.color);
  }
}

TEST_F(LayerViewControls, SplitterBarDragIsHeldToItsRange) {
  CSplitterFrameBar bar;
  // The rectangle is 4 wide and 140 high, so the bar is upright, and Create returns its middle,
  // (100 + 104) / 2 = 102. The bar is then 5 wide, whatever width was asked for.
  EXPECT_EQ(bar.Create(WS_CHILD | WS_VISIBLE, RECT{100, 10, 104, 150}, &host_, kBarId), 102);
  EXPECT_EQ(bar.GetOrientation(), 1);
  CRect r;
  bar.GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 5);
  // The range is given as distances from the middle: 102 - 20 = 82 and 102 + 50 = 152.
  bar.SetRange(20, 50);
  EXPECT_EQ(bar.GetLowerLimit(), 82);
  EXPECT_EQ(bar.GetUpperLimit(), 152);
  // Dragged beyond the upper end: the bar stops there and reports the distance to it.
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
  // From 2 to 400 would be a move of 398, but only 50 remain to the upper limit, and the parent
  // hears of it once, on release.
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, 5));
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, 5));
  ASSERT_EQ(host_.moves.size(), 1u);
  EXPECT_EQ(host_.moves[0].first, kBarId);
  EXPECT_EQ(host_.moves[0].second, 50);
  // A click without moving reports 0.
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 5));
  ASSERT_EQ(host_.moves.size(), 2u);
  EXPECT_EQ(host_.moves[1].second, 0);
  // At the lower end the offset is 0, never negative.
  bar.MoveTo(CPoint(82, 0));
  EXPECT_EQ(bar.GetOffset(), 0);
  // 60 lies 22 below the lower limit; the bar is held at 82, which counts as position 0.
  bar.MoveTo(CPoint(60, 0));
  EXPECT_EQ(bar.GetPosition(), 0);
  CSplitterFrameBar square;
  square.Create(WS_CHILD, RECT{10, 10, 30, 30}, &host_, kBarId + 1);
  EXPECT_EQ(square.GetOrientation(), 2);
}

}  // namespace

namespace {

// Checking a page button unchecks the others of its group only; the checked one shows the page
// colour, each channel 20 below the button colour.
TEST_F(LayerViewControls, RadioButtonsUncheckTheirGroupAndTakeThePageColour) {
  for (TvxRadioButton& r : radios_) r.SetBkColor(RGB(255, 244, 248));
  // Button 5 is checked first, so the checks that follow in the other group have a chance to clear
  // it wrongly. Button 0 is then cleared by the click on button 2.
  radios_[5].SetCheck(1);
  radios_[0].SetCheck(1);
  radios_[2].SendMessage(BM_CLICK);
  const int checked[] = {0, 0, 1, 0, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(radios_[i].GetCheck(), checked[i]) << i;
  EXPECT_EQ(radios_[2].GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  // Returns the colour of the first filled rectangle; without one it returns 1, which equals none
  // of the expected colours.
  auto fill = [&](TvxRadioButton& r) {
    for (const TvxGdiOp& op : Drawn(r, RECT{0, 0, 20, 20}))
      if (op.kind == "FillRect") return op.color;
    return COLORREF(1);
  };
  // 255 - 20, 244 - 20 and 248 - 20 give 235, 224 and 228. The unchecked button keeps its colour.
  EXPECT_EQ(fill(radios_[2]), RGB(235, 224, 228));
  EXPECT_EQ(fill(radios_[1]), RGB(255, 244, 248));
  // Channels below 20 wrap round.
  radios_[2].SetBkColor(RGB(10, 20, 255));
  // 10 - 20 wraps to 246, 20 - 20 is 0 and 255 - 20 is 235; button 2 is still the checked one.
  EXPECT_EQ(radios_[2].ShownBkColor(), RGB(246, 0, 235));
}

// The thumb is a green rectangle inside its own; the stops are black ticks above the channel,
// the two ends inset by half the thumb.
TEST_F(LayerViewControls, SliderDrawsItsThumbAndStops) {
  slider_.SetRange(0, 400);
  slider_.SetTickCount(5);
  slider_.SetTickIndex(2);
  slider_.Invalidate();
  // UpdateWindow paints at once, so the operations read below are those of the settings just made.
  slider_.UpdateWindow();
  CRect thumb, channel;
  slider_.GetThumbRect(&thumb);
  slider_.GetChannelRect(&channel);
  std::vector<int> ticks;
  bool green = false;
  for (const TvxGdiOp& op : tvx_window_paint_ops(slider_.m_hWnd)) {
    if (op.kind == "Rectangle" && op.penColor == RGB(0, 200, 0)) {
      green = true;
      EXPECT_EQ(op.rc.left, thumb.left + 2);
      EXPECT_EQ(op.rc.bottom, thumb.bottom - 5);
    }
    // A black line counts as a tick only when both its ends have the same x, that is, when it is
    // vertical.
    if (op.kind == "LineTo" && op.penColor == RGB(0, 0, 0) && op.pts[0].x == op.pts[1].x) ticks.push_back(op.pts[0].x);
  }
  EXPECT_TRUE(green);
  const int half = thumb.Width() / 2;
  // GetTicPos leaves out the first and last stop, so of five it gives the inner three. The outer
  // two are worked out from the channel: at either end the middle of the thumb lies half its width
  // inside.
  EXPECT_EQ(ticks, (std::vector<int>{channel.left + half, slider_.GetTicPos(0), slider_.GetTicPos(1),
                                     slider_.GetTicPos(2), channel.right - half}));
}

}  // namespace
