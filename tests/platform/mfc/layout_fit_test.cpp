// Texts fit the controls laid out for them: a multi-line button wraps its text and breaks it at its
// line breaks, and a list's header spans the list after the list is resized.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "test_support.h"

namespace layoutfit {

// The rows and columns of a picture's rectangle that hold dark ink.
struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

Ink InkIn(const std::string& png, const RECT& r) {
  Ink ink;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const unsigned char* p = data + y * stride + x * 4;
      if (p[0] + p[1] + p[2] < 3 * 96) {
        ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
      }
    }
  cairo_surface_destroy(s);
  return ink;
}

TEST(LayoutFit, MultiLineButtonsWrapTheirTextInsideTheirRectangle) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, L"AfxWnd140u", L"fit", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 120), nullptr, 0));
  CFont font;
  ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                              L"MS UI Gothic"));
  struct Case {
    const wchar_t* text;
    DWORD style;
    CRect rect;
  };
  // A radio's text too long for one line, a check box's text with a break, a push button's.
  const Case cases[] = {
      {L"含む （図形に合わせて文字も拡縮します）", BS_AUTORADIOBUTTON, CRect(10, 10, 210, 40)},
      {L"Auto/TVX\n自動切換", BS_AUTOCHECKBOX, CRect(230, 10, 330, 46)},
      {L"TVXｺﾏﾝﾄﾞ\nﾗｲﾝ専用", BS_PUSHBUTTON, CRect(340, 10, 440, 46)},
  };
  CButton buttons[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(buttons[i].Create(cases[i].text, WS_CHILD | WS_VISIBLE | BS_MULTILINE | cases[i].style, cases[i].rect,
                                  &frame, 1001 + i));
    buttons[i].SetFont(&font);
  }
  const std::string png = tvxtest::SandboxDir() + "/multiline.png";
  ASSERT_TRUE(tvx_render_window_png(frame.m_hWnd, png));
  for (const Case& c : cases) {
    // The text only: the radio's and the check box's mark on the left, a push button's frame left out.
    RECT text{c.rect.left + 18, c.rect.top + 3, c.rect.right - 2, c.rect.bottom - 3};
    Ink ink = InkIn(png, text);
    ASSERT_GE(ink.x1, 0) << "nothing drawn: " << tvx_to_utf8(c.text);
    EXPECT_GE(ink.y1 - ink.y0, 18) << "two lines of a 12-pixel font: " << tvx_to_utf8(c.text);
    EXPECT_LT(ink.x1, text.right - 2) << "runs into the edge: " << tvx_to_utf8(c.text);
  }
  frame.DestroyWindow();
}

TEST(LayoutFit, AListsHeaderSpansTheListAfterItIsResized) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, L"AfxWnd140u", L"list", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 200), nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 120, 100), &frame, 1001));
  for (int i = 0; i < 5; ++i) list.InsertColumn(i, L"列", LVCFMT_LEFT, 100);
  list.MoveWindow(10, 10, 520, 150);
  CRect client, header;
  list.GetClientRect(&client);
  ASSERT_NE(list.GetHeaderCtrl(), nullptr);
  list.GetHeaderCtrl()->GetWindowRect(&header);
  list.ScreenToClient(&header);
  EXPECT_EQ(header.left, 0);
  EXPECT_EQ(header.right, client.right) << "the fourth and fifth headings are cut off";
  frame.DestroyWindow();
}

}  // namespace layoutfit
