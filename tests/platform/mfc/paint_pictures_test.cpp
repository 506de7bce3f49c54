// What controls paint into a window's picture: a tree view's item images, a closed extended combo
// box that leaves the controls below it alone, and the embossed face of a disabled picture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "test_support.h"

namespace {

// A window's picture, read back pixel by pixel (client coordinates of a frameless pop-up).
class Picture {
 public:
  explicit Picture(HWND window) {
    const std::string png = tvxtest::SandboxDir() + "/paint_pictures.png";
    if (!tvx_render_window_png(window, png)) return;
    surface_ = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_flush(surface_);
  }
  ~Picture() {
    if (surface_) cairo_surface_destroy(surface_);
  }
  bool ok() const { return surface_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  COLORREF at(int x, int y) const {
    const unsigned char* p =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_) + x * 4;
    return RGB(p[2], p[1], p[0]);
  }
  // How many pixels of the rectangle have the colour.
  int count(const RECT& r, COLORREF c) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == c;
    return n;
  }

 private:
  cairo_surface_t* surface_ = nullptr;
};

HBITMAP Solid(int w, int h, COLORREF c) {
  std::vector<uint32_t> px(static_cast<std::size_t>(w) * h,
                           0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  return CreateBitmap(w, h, 1, 32, px.data());
}

class PaintPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame_.CreateEx(0, L"AfxWnd140u", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 240, 200), nullptr, 0));
  }
  void TearDown() override { frame_.DestroyWindow(); }
  CWnd frame_;
};

TEST_F(PaintPictures, TreeViewDrawsEachItemsImageBeforeItsText) {
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 150), &frame_, 1001));
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 3, 1);
  const COLORREF red = RGB(220, 0, 0), blue = RGB(0, 0, 220), green = RGB(0, 160, 0);
  for (COLORREF c : {red, blue, green}) {
    HBITMAP b = Solid(16, 16, c);
    ImageList_Add(images, b, nullptr);
    DeleteObject(b);
  }
  tree.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  HTREEITEM first = tree.InsertItem(L"first", 0, 2);
  HTREEITEM second = tree.InsertItem(L"second", 1, 1);
  ASSERT_TRUE(first && second);
  tree.SelectItem(first);
  RECT text1{}, text2{};
  ASSERT_TRUE(tree.GetItemRect(first, &text1, TRUE));
  ASSERT_TRUE(tree.GetItemRect(second, &text2, TRUE));
  EXPECT_GE(text1.left, 16) << "the text starts after the image";
  EXPECT_GE(text1.bottom - text1.top, 16) << "rows hold the image";

  Picture pic(frame_.m_hWnd);
  ASSERT_TRUE(pic.ok());
  // The selected item shows its selected image, the other its own, each left of its text.
  const RECT image1{text1.left - 19, text1.top, text1.left - 3, text1.bottom};
  const RECT image2{text2.left - 19, text2.top, text2.left - 3, text2.bottom};
  EXPECT_GT(pic.count(image1, green), 200);
  EXPECT_EQ(pic.count(image1, red), 0);
  EXPECT_GT(pic.count(image2, blue), 200);
  tree.DestroyWindow();
  ImageList_Destroy(images);
}

TEST_F(PaintPictures, ClosedComboBoxExTakesItsClosedHeightAndLeavesTheControlsBelow) {
  CStatic below;
  ASSERT_TRUE(below.Create(L"", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, CRect(10, 60, 110, 90), &frame_, 1002));
  HWND combo = CreateWindowExW(0, L"ComboBoxEx32", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 100,
                               120, frame_.m_hWnd, reinterpret_cast<HMENU>(1300), nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  RECT closed{}, inner{}, open{};
  GetWindowRect(combo, &closed);
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(combo, CBEM_GETCOMBOCONTROL, 0, 0)), &inner);
  EXPECT_LT(closed.bottom - closed.top, 40);
  EXPECT_EQ(closed.bottom - closed.top, inner.bottom - inner.top);
  EXPECT_EQ(closed.right - closed.left, 100);
  SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&open));
  EXPECT_EQ(open.bottom - open.top, 120) << "the height it was made with is the open list's";

  // A later move keeps the closed height too.
  MoveWindow(combo, 10, 10, 120, 120, FALSE);
  GetWindowRect(combo, &closed);
  EXPECT_EQ(closed.bottom - closed.top, inner.bottom - inner.top);
  EXPECT_EQ(closed.right - closed.left, 120);

  Picture pic(frame_.m_hWnd);
  ASSERT_TRUE(pic.ok());
  EXPECT_EQ(pic.count(RECT{12, 62, 108, 88}, GetSysColor(COLOR_WINDOWFRAME)), 96 * 26)
      << "the control below shows whole";
  DestroyWindow(combo);
  below.DestroyWindow();
}

// Paints a picture with DrawState into the frame's client area.
class StatePainter : public CWnd {
 public:
  HBITMAP bitmap = nullptr;
  UINT state = DSS_NORMAL;

 protected:
  void OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(192, 192, 192));
    ::DrawStateW(dc.m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, 10, 10, 0, 0, DST_BITMAP | state);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(StatePainter, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(PaintDisabled, ADisabledPictureIsEmbossedInTheShadowAndHighlightColours) {
  // A red square in a white frame: the white is paper, the red the picture's ink.
  std::vector<uint32_t> px(20 * 20, 0xFFFFFFFF);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) px[static_cast<std::size_t>(y) * 20 + x] = 0xFFDC0000;
  HBITMAP picture = CreateBitmap(20, 20, 1, 32, px.data());
  const COLORREF red = RGB(220, 0, 0), shadow = GetSysColor(COLOR_BTNSHADOW),
                 highlight = GetSysColor(COLOR_BTNHIGHLIGHT), face = RGB(192, 192, 192);
  struct Case {
    UINT state;
    int red, shadow;
  } cases[] = {{DSS_NORMAL, 100, 0}, {DSS_DISABLED, 0, 100}};
  for (const Case& c : cases) {
    StatePainter w;
    w.bitmap = picture;
    w.state = c.state;
    ASSERT_TRUE(w.CreateEx(0, L"AfxWnd140u", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 60), nullptr, 0));
    Picture pic(w.m_hWnd);
    ASSERT_TRUE(pic.ok());
    const RECT ink{15, 15, 25, 25};
    EXPECT_EQ(pic.count(ink, red), c.red) << c.state;
    EXPECT_EQ(pic.count(ink, shadow), c.shadow) << c.state;
    if (c.state == DSS_DISABLED) {
      // The highlight shows one pixel below and right of the ink; the paper shows what lies below.
      EXPECT_EQ(pic.at(25, 20), highlight);
      EXPECT_EQ(pic.at(20, 25), highlight);
      EXPECT_EQ(pic.at(12, 12), face);
    }
    w.DestroyWindow();
  }
  DeleteObject(picture);
}

}  // namespace
