// Pictures of windows draw Japanese texts with a font of the machine that has them: a caption's
// kanji are strokes, not the missing-glyph box; a text is drawn inside the box it was measured to.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "test_support.h"

namespace {

// The ink of a dark glyph inside a rectangle of a picture: its bounding box and how much of the
// box's top row and left column is inked (a missing-glyph box inks both whole).
struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  double top = 0, left = 0;
};

Ink InkOf(cairo_surface_t* s, int rx0, int ry0, int rx1, int ry1) {
  Ink ink;
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  auto dark = [&](int x, int y) {
    const unsigned char* p = data + y * stride + x * 4;
    return p[0] + p[1] + p[2] < 3 * 96;
  };
  for (int y = ry0; y < ry1; ++y)
    for (int x = rx0; x < rx1; ++x)
      if (dark(x, y)) {
        ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
      }
  if (ink.x1 < 0) return ink;
  int topInked = 0, leftInked = 0;
  for (int x = ink.x0; x <= ink.x1; ++x) topInked += dark(x, ink.y0) || dark(x, ink.y0 + 1);
  for (int y = ink.y0; y <= ink.y1; ++y) leftInked += dark(ink.x0, y) || dark(ink.x0 + 1, y);
  ink.top = static_cast<double>(topInked) / (ink.x1 - ink.x0 + 1);
  ink.left = static_cast<double>(leftInked) / (ink.y1 - ink.y0 + 1);
  return ink;
}

TEST(RenderFont, JapaneseTextOfADialogDrawsAsGlyphsNotBoxes) {
  CWnd frame;
  ASSERT_TRUE(
      frame.CreateEx(0, L"AfxWnd140u", L"部品", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CStatic label;
  ASSERT_TRUE(label.Create(L"部", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(20, 10, 120, 90), &frame, 1001));
  CFont big;
  ASSERT_TRUE(big.CreateFont(64, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                             L"MS UI Gothic"));
  label.SetFont(&big);
  std::string png = tvxtest::SandboxDir() + "/japanese.png";
  ASSERT_TRUE(tvx_render_window_png(frame.m_hWnd, png));
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(s);
  Ink ink = InkOf(s, 20, 10, 120, 90);
  cairo_surface_destroy(s);
  ASSERT_GE(ink.x1, 0) << "nothing drawn";
  EXPECT_GT(ink.x1 - ink.x0, 20);
  EXPECT_GT(ink.y1 - ink.y0, 20);
  // The kanji's top is one short stroke and its left side open; a box is closed all round.
  EXPECT_LT(ink.top, 0.6) << "top row inked " << ink.top;
  EXPECT_LT(ink.left, 0.6) << "left column inked " << ink.left;
  frame.DestroyWindow();
}

// The texts of the cases below, each measured with GetTextExtentPoint32 and drawn with DrawText into
// exactly that box, unclipped, at (kX, kY).
struct MeasuredCase {
  const wchar_t* face;
  int height;
  int weight;
  bool italic;
  const wchar_t* text;
};
const MeasuredCase kMeasured[] = {
    {L"ＭＳ ゴシック", -13, FW_NORMAL, false, L"Page:0001"},
    {L"ＭＳ ゴシック", -12, FW_BOLD, false, L"C:\\w\\A"},
    {L"MS UI Gothic", -12, FW_NORMAL, false, L"18:25 保存しました"},
    {L"ＭＳ 明朝", -16, FW_NORMAL, false, L"図面サイズ A3"},
    {L"Arial", -15, FW_NORMAL, true, L"WWW mmm %%"},
};
constexpr int kX = 10, kY = 10;

// Draws the case into the DC; the measured box comes back.
RECT DrawMeasured(HDC dc, const MeasuredCase& c) {
  HFONT font = CreateFontW(c.height, 0, 0, 0, c.weight, c.italic, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0, c.face);
  HGDIOBJ old = SelectObject(dc, font);
  const int n = static_cast<int>(wcslen(c.text));
  SIZE size{};
  GetTextExtentPoint32W(dc, c.text, n, &size);
  RECT box{kX, kY, kX + size.cx, kY + size.cy};
  RECT calc{kX, kY, kX, kY};
  DrawTextW(dc, c.text, n, &calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  EXPECT_EQ(calc.right, box.right) << "DT_CALCRECT measures as GetTextExtentPoint32";
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT draw = box;
  DrawTextW(dc, c.text, n, &draw, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(dc, old);
  DeleteObject(font);
  return box;
}

// The ink of a picture (dark pixels) outside the box and in the box's last character cell.
struct Spill {
  int outside = 0, lastCell = 0;
};
template <typename Dark>
Spill SpillOf(const RECT& box, int cell, int w, int h, Dark dark) {
  Spill s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!dark(x, y)) continue;
      const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      s.outside += !inside;
      s.lastCell += inside && x >= box.right - cell;
    }
  return s;
}

class MeasuredText : public CWnd {
 public:
  const MeasuredCase* c = nullptr;
  RECT box{};

 protected:
  void OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    box = DrawMeasured(dc.m_hDC, *c);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MeasuredText, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(RenderFont, TextsDrawInsideTheBoxTheyWereMeasuredToInWindowsAndMemoryBitmaps) {
  for (const MeasuredCase& c : kMeasured) {
    SCOPED_TRACE(tvx_wide_to_utf8(c.text));
    const int lastAdvance = (c.height < 0 ? -c.height : c.height) / (c.text[wcslen(c.text) - 1] < 0x80 ? 2 : 1);
    // A window's picture.
    MeasuredText w;
    w.c = &c;
    ASSERT_TRUE(w.CreateEx(0, L"AfxWnd140u", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 60), nullptr, 0));
    std::string png = tvxtest::SandboxDir() + "/measured.png";
    ASSERT_TRUE(tvx_render_window_png(w.m_hWnd, png));
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Spill shown = SpillOf(w.box, lastAdvance, 300, 60, [&](int x, int y) {
      const unsigned char* p = data + y * stride + x * 4;
      return p[0] + p[1] + p[2] < 3 * 160;
    });
    cairo_surface_destroy(s);
    w.DestroyWindow();
    EXPECT_EQ(shown.outside, 0) << "ink beyond the measured box";
    EXPECT_GT(shown.lastCell, 0) << "the last character is drawn";

    // A memory DC's bitmap.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 60);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    RECT all{0, 0, 300, 60};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT box = DrawMeasured(mem, c);
    SelectObject(mem, oldBmp);
    int bw = 0, bh = 0;
    std::vector<BYTE> bgra;
    ASSERT_TRUE(tvx_bitmap_pixels(bmp, bw, bh, bgra));
    Spill drawn = SpillOf(box, lastAdvance, bw, bh, [&](int x, int y) {
      const BYTE* p = &bgra[(static_cast<std::size_t>(y) * bw + x) * 4];
      return p[0] + p[1] + p[2] < 3 * 160;
    });
    EXPECT_EQ(drawn.outside, 0) << "ink beyond the measured box in the bitmap";
    EXPECT_GT(drawn.lastCell, 0) << "the last character is drawn in the bitmap";
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
}

}  // namespace
