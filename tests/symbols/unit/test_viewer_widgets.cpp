// The viewer's small controls: the slider's snapping and its notification, the arrow's polygon
// and colours, the labels' colours.
#include <gtest/gtest.h>

#include "host.h"
#include "viewer_widgets.h"

namespace {

constexpr UINT kTemplate = 9781;
constexpr UINT kSliderId = 1001;
constexpr UINT kArrowId = 1002;
constexpr UINT kLabelId = 1003;
constexpr UINT kStaticColor = 6;  // the static kind of the control-colour message

class Host : public CDialog {
 public:
  std::vector<UINT_PTR> released;
  Host() = default;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == NM_RELEASEDCAPTURE) released.push_back(hdr->idFrom);
    return CDialog::OnNotify(wParam, lParam, result);
  }
};

class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    TvxDlgTemplate t;
    t.id = kTemplate;
    t.caption = L"W";
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 300;
    t.cy = 100;
    t.items.push_back({kSliderId, L"msctls_trackbar32", L"", TBS_HORZ, 5, 5, 200, 20});
    t.items.push_back({kArrowId, L"Static", L"", 0, 5, 40, 30, 16});
    t.items.push_back({kLabelId, L"Static", L"A", 0, 50, 40, 30, 12});
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(host_.Create(kTemplate));
    host_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(slider_.SubclassDlgItem(kSliderId, &host_));
    ASSERT_TRUE(arrow_.SubclassDlgItem(kArrowId, &host_));
    slider_.SetRange(0, 400);
    slider_.SetTickCount(5);
  }
  void TearDown() override {
    host_.DestroyWindow();
    tvx_app_quit();
  }
  int PixelOf(int value) {
    CRect ch;
    slider_.GetChannelRect(&ch);
    return ch.left + MulDiv(value, ch.Width(), 400);
  }
  void Click(UINT msg, int x) {
    CRect thumb;
    slider_.GetThumbRect(&thumb);
    slider_.SendMessage(msg, 0, MAKELPARAM(x, (thumb.top + thumb.bottom) / 2));
  }
  Host host_;
  CTvxSliderCtr slider_;
  CArrow arrow_;
};

TEST_F(Widgets, SliderTicksSplitTheRange) {
  ASSERT_EQ(slider_.GetNumTics(), 5u);
  EXPECT_EQ(slider_.GetTic(0), 100);
  EXPECT_EQ(slider_.GetTic(1), 200);
  EXPECT_EQ(slider_.GetTic(2), 300);
}

TEST_F(Widgets, ChannelPressSnapsToTheNearerStop) {
  const struct {
    int value;  // where the press lands, as a slider value
    int pos, index;
  } rows[] = {{170, 200, 2}, {150, 200, 2}, {120, 100, 1}, {20, 0, 0}, {390, 400, 4}};
  for (const auto& r : rows) {
    slider_.SetPos(0);
    host_.released.clear();
    Click(WM_LBUTTONDOWN, PixelOf(r.value));
    EXPECT_EQ(slider_.GetPos(), r.pos) << r.value;
    EXPECT_EQ(slider_.GetTickIndex(), r.index) << r.value;
    ASSERT_EQ(host_.released.size(), 1u) << r.value;
    EXPECT_EQ(host_.released[0], kSliderId);
  }
}

TEST_F(Widgets, ReleaseAfterAThumbDragSnaps) {
  const struct {
    int x;  // release pixel relative to the channel's ends
    int pos, index;
  } rows[] = {{10000, 400, 4}, {-10000, 0, 0}};
  for (const auto& r : rows) {
    slider_.SetPos(200);
    CRect thumb;
    slider_.GetThumbRect(&thumb);
    Click(WM_LBUTTONDOWN, (thumb.left + thumb.right) / 2);  // on the thumb: a drag starts
    EXPECT_EQ(slider_.GetPos(), 200);
    host_.released.clear();
    Click(WM_LBUTTONUP, r.x);
    EXPECT_EQ(slider_.GetPos(), r.pos);
    EXPECT_EQ(slider_.GetTickIndex(), r.index);
    EXPECT_EQ(host_.released.size(), 1u);  // the usual end of the drag
  }
  Click(WM_LBUTTONUP, PixelOf(310));  // no drag: nothing snaps
  EXPECT_EQ(slider_.GetPos(), 0);
}

TEST_F(Widgets, SetTickIndexMovesTheThumbOnly) {
  Click(WM_LBUTTONDOWN, PixelOf(100));
  slider_.SetTickIndex(3);
  EXPECT_EQ(slider_.GetPos(), 300);
  EXPECT_EQ(slider_.GetTickIndex(), 1);
}

TEST_F(Widgets, ArrowPolygonAndColours) {
  POINT pts[8];
  CArrow::ArrowPoints(RECT{0, 0, 30, 16}, pts);
  const POINT want[8] = {{0, 6}, {0, 10}, {20, 10}, {20, 16}, {30, 8}, {20, 0}, {20, 6}, {0, 6}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(pts[i].x, want[i].x) << i;
    EXPECT_EQ(pts[i].y, want[i].y) << i;
  }
  const struct {
    bool green, enabled;
    COLORREF fill;
  } rows[] = {{false, true, RGB(255, 0, 0)}, {true, true, RGB(0, 255, 0)}, {true, false, GetSysColor(COLOR_BTNSHADOW)}};
  for (const auto& r : rows) {
    arrow_.EnableWindow(r.enabled);
    arrow_.SetGreen(r.green);
    arrow_.UpdateWindow();
    bool seen = false;
    for (const auto& op : tvx_window_paint_ops(arrow_.m_hWnd))
      if (op.kind == "Polygon") {
        seen = true;
        EXPECT_EQ(op.brushColor, r.fill);
        EXPECT_EQ(op.penColor, r.fill);
        EXPECT_EQ(op.pts.size(), 8u);
      }
    EXPECT_TRUE(seen);
  }
}

TEST_F(Widgets, LabelColours) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CTvxStatic cell;
  EXPECT_EQ(cell.GetBackground(), RGB(255, 255, 255));
  cell.SetHighlight(TRUE);
  EXPECT_EQ(cell.GetBackground(), RGB(100, 78, 152));
  HBRUSH brush = cell.CtlColor(&dc, kStaticColor);
  LOGBRUSH lb{};
  GetObject(brush, sizeof(lb), &lb);
  EXPECT_EQ(lb.lbColor, RGB(100, 78, 152));
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
  cell.SetHighlight(FALSE);
  EXPECT_EQ(cell.GetBackground(), RGB(255, 255, 255));

  CTvxByStatic size;
  size.SetHighlight(TRUE);
  size.CtlColor(&dc, kStaticColor);
  EXPECT_EQ(dc.GetTextColor(), RGB(255, 0, 0));
  size.SetHighlight(FALSE);
  size.CtlColor(&dc, kStaticColor);
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));

  CTransparenceStatic label;
  label.SetTextColor(RGB(255, 0, 0));
  label.SetBkColor(RGB(1, 2, 3));
  GetObject(label.CtlColor(&dc, kStaticColor), sizeof(lb), &lb);
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  EXPECT_EQ(dc.GetTextColor(), RGB(255, 0, 0));
  EXPECT_EQ(CTvxColorControl::Reflect(&label, &dc, kStaticColor), label.CtlColor(&dc, kStaticColor));
  CStatic plain;
  EXPECT_EQ(CTvxColorControl::Reflect(&plain, &dc, kStaticColor), nullptr);
}

}  // namespace
