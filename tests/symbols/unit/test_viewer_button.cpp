// The module's icon button: alignment, icon placement, derived icon pixels, the icon shown per
// state and the check-state cycle.
#include <gtest/gtest.h>

#include "host.h"
#include "viewer_button.h"

namespace {

using symbols::CTvxBtn;

constexpr UINT kTemplate = 9782;
constexpr UINT kPushId = 1001;
constexpr UINT kThreeId = 1002;
constexpr UINT kCheckId = 1003;

// A 16 x 16 icon of one colour with a black first pixel.
HICON MakeIcon(COLORREF color) {
  // Pixels lie in memory as blue, green, red, alpha. The fill with 255 makes every pixel opaque,
  // and the loop leaves that fourth byte alone.
  std::vector<BYTE> bgra(16 * 16 * 4, 255);
  for (size_t i = 0; i < bgra.size(); i += 4) {
    bgra[i] = GetBValue(color);
    bgra[i + 1] = GetGValue(color);
    bgra[i + 2] = GetRValue(color);
  }
  // One pixel that differs from the rest lets a test see that an icon is converted pixel by pixel.
  bgra[0] = bgra[1] = bgra[2] = 0;
  ICONINFO info{};
  info.fIcon = TRUE;
  info.xHotspot = info.yHotspot = 8;
  info.hbmColor = CreateBitmap(16, 16, 1, 32, bgra.data());
  info.hbmMask = CreateBitmap(16, 16, 1, 1, nullptr);
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they are deleted here. The icon itself passes to
  // the caller.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

std::vector<COLORREF> PixelsOf(HICON icon) {
  ICONINFO info{};
  std::vector<COLORREF> out;
  // On failure the result is empty, which a caller notices by the pixel count. On success
  // GetIconInfo makes new bitmaps, which have to be deleted below.
  if (!GetIconInfo(icon, &info)) return out;
  int w = 0, h = 0;
  std::vector<BYTE> bgra;
  tvx_bitmap_pixels(info.hbmColor, w, h, bgra);
  for (size_t i = 0; i + 3 < bgra.size(); i += 4) out.push_back(RGB(bgra[i + 2], bgra[i + 1], bgra[i]));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return out;
}

class Button : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    TvxDlgTemplate t;
    t.id = kTemplate;
    t.caption = L"B";
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 200;
    t.cy = 100;
    t.items.push_back({kPushId, L"Button", L"", BS_PUSHBUTTON | WS_TABSTOP, 5, 5, 40, 20});
    t.items.push_back({kThreeId, L"Button", L"", BS_AUTO3STATE | WS_TABSTOP, 50, 5, 40, 20});
    t.items.push_back({kCheckId, L"Button", L"", BS_AUTOCHECKBOX | WS_TABSTOP, 95, 5, 40, 20});
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(dlg_.Create(kTemplate));
    // The three controls differ only in the style given in the template, and attaching the button
    // objects comes after Create because the controls must exist.
    ASSERT_TRUE(push_.SubclassDlgItem(kPushId, &dlg_));
    ASSERT_TRUE(three_.SubclassDlgItem(kThreeId, &dlg_));
    ASSERT_TRUE(check_.SubclassDlgItem(kCheckId, &dlg_));
  }
  void TearDown() override {
    dlg_.DestroyWindow();
    tvx_app_quit();
  }
  CDialog dlg_;
  CTvxBtn push_, three_, check_;
};

TEST_F(Button, TemplateStyleGivesTheKind) {
  EXPECT_FALSE(push_.IsCheckButton());
  EXPECT_TRUE(three_.IsCheckButton());
  EXPECT_TRUE(three_.IsThreeState());
  EXPECT_TRUE(check_.IsCheckButton());
  EXPECT_FALSE(check_.IsThreeState());
  // The type bits no longer read BS_PUSHBUTTON as in the template, so the original kind cannot be
  // found again from the style.
  EXPECT_EQ(push_.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST_F(Button, AlignmentAboveThreeIsRefused) {
  // The rows build on each other, since they use one button: 4 is refused and leaves the 2 of the
  // row before, and 7 leaves the 0. A refusal returns 4, a success 0.
  const struct {
    int align, result, kept;
  } rows[] = {{2, 0, 2}, {4, 4, 2}, {3, 0, 3}, {0, 0, 0}, {7, 4, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(push_.SetAlign(r.align, FALSE), r.result) << r.align;
    EXPECT_EQ(push_.GetAlign(), r.kept) << r.align;
  }
}

// Item 0,0 - 60 x 30, icon 16 x 16, origin 3,3, client as the item.
TEST(ButtonPlacement, IconAndTextPerAlignment) {
  // Centred, the icon starts at (60 - 16) / 2 = 22 across and (30 - 16) / 2 = 7 down. At the right
  // with text it starts at 60 - 3 - 16 = 41, which is also where the label ends. In the second row
  // the label's right edge is 60 + 60 / 16 = 63, in whole numbers.
  const CRect item(0, 0, 60, 30);
  const struct {
    int align;
    bool text;
    CRect icon, label;
  } rows[] = {
      {0, false, {22, 7, 38, 23}, {0, 0, 60, 30}},
      {0, true, {3, 7, 19, 23}, {19, 0, 63, 30}},  // q = 60 / 16
      {1, false, {22, 7, 38, 23}, {0, 0, 60, 30}},
      {1, true, {22, 3, 38, 19}, {0, 16, 60, 30}},
      {2, false, {22, 0, 38, 16}, {0, 0, 60, 30}},
      {2, true, {41, 7, 57, 23}, {3, 0, 41, 30}},
      {3, true, {0, 0, 16, 16}, {0, 0, 60, 30}},
  };
  for (const auto& r : rows) {
    // The text rectangle goes in as the whole item and comes back as the room left for the label.
    CRect icon, text = item;
    CTvxBtn::PlaceIcon(r.align, item, r.text, 16, 16, CPoint(3, 3), item, icon, text);
    EXPECT_EQ(icon, r.icon) << r.align << r.text;
    EXPECT_EQ(text, r.label) << r.align << r.text;
  }
}

TEST(ButtonIcons, GreyAndDarkerPixels) {
  // Grey is a weighted sum and not the average: 200, 100, 50 gives 124, where the average would be
  // 116. The darker pixel keeps three quarters of each part and drops the fraction, so 50 becomes
  // 37.
  const struct {
    COLORREF in, gray, darker;
  } rows[] = {
      {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
      {RGB(10, 20, 30), RGB(18, 18, 18), RGB(7, 15, 22)},
      {RGB(200, 100, 50), RGB(124, 124, 124), RGB(150, 75, 37)},
      {RGB(0, 0, 1), RGB(0, 0, 0), RGB(0, 0, 0)},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(CTvxBtn::GrayPixel(r.in), r.gray);
    EXPECT_EQ(CTvxBtn::DarkerPixel(r.in), r.darker);
  }
  // This test has no fixture, so it starts and quits the application itself around its work with
  // icons.
  tvx_app_start();
  HICON icon = MakeIcon(RGB(200, 100, 50));
  HICON gray = CTvxBtn::MakeGrayIcon(icon);
  ASSERT_NE(gray, nullptr);
  std::vector<COLORREF> px = PixelsOf(gray);
  ASSERT_EQ(px.size(), 256u);
  EXPECT_EQ(px[0], RGB(0, 0, 0));
  EXPECT_EQ(px[1], RGB(124, 124, 124));
  DestroyIcon(gray);
  DestroyIcon(icon);
  EXPECT_EQ(CTvxBtn::MakeDarkerIcon(nullptr), nullptr);
  tvx_app_quit();
}

TEST_F(Button, IconShownPerState) {
  HICON first = MakeIcon(RGB(200, 0, 0));
  // The second argument is no icon but a marker value in the shape of a handle. It asks for a grey
  // copy of the first icon, which then appears as icon 1.
  ASSERT_EQ(push_.SetIconHandles(first, reinterpret_cast<HICON>(static_cast<INT_PTR>(CTvxBtn::kGrayOfFirst))), 0);
  EXPECT_EQ(push_.Icon(0).cx, 16);
  ASSERT_NE(push_.Icon(1).icon, nullptr);
  EXPECT_EQ(push_.ChooseIcon(false), push_.Icon(1).icon);  // resting: the grey copy
  EXPECT_EQ(push_.ChooseIcon(true), push_.Icon(0).icon);   // pressed: the coloured one

  // With a single icon there is nothing to switch to, so both states show it.
  HICON only = MakeIcon(RGB(0, 200, 0));
  ASSERT_EQ(check_.SetIconHandles(only, nullptr), 0);
  EXPECT_EQ(check_.ChooseIcon(false), only);
  EXPECT_EQ(check_.ChooseIcon(true), only);
}

TEST_F(Button, CheckStatesCycleOnClicks) {
  // Each list starts from the unchecked state 0. Three states run 1, 2, 0 and begin again, two
  // states alternate between 1 and 0.
  const struct {
    CTvxBtn* button;
    std::vector<int> states;
  } rows[] = {{&three_, {1, 2, 0, 1}}, {&check_, {1, 0, 1}}};
  for (const auto& r : rows) {
    for (int want : r.states) {
      // The click is sent to the dialog as the command a button gives its parent, so the check
      // state has to change on the way through the parent.
      dlg_.SendMessage(WM_COMMAND, MAKEWPARAM(r.button->GetDlgCtrlID(), BN_CLICKED),
                       reinterpret_cast<LPARAM>(r.button->m_hWnd));
      EXPECT_EQ(r.button->GetCheck(), want);
    }
  }
  three_.SetCheck(2, FALSE);
  EXPECT_EQ(three_.GetCheck(), 2);
  // A value beyond the two states is stored as 1, and a push button stays at 0 whatever is set.
  check_.SetCheck(5, FALSE);
  EXPECT_EQ(check_.GetCheck(), 1);
  push_.SetCheck(1, FALSE);
  EXPECT_EQ(push_.GetCheck(), 0);
}

}  // namespace
