// The forms' slide view draws its slide into a bitmap of its own size, as the control shows it.
#include <algorithm>
#include <cmath>

#include "ed/graphics.h"
#include "ed/slide.h"
#include "mfc/forms.h"

namespace vb {

SlideView::~SlideView() {
  DropPicture();
}

void SlideView::DropPicture() {
  if (m_picture) DeleteObject(m_picture);
  m_picture = nullptr;
  m_pictureW = m_pictureH = 0;
}

HBITMAP SlideView::Picture() const {
  int w = static_cast<int>(std::lround(Width / kTwipsPerPixel));
  int h = static_cast<int>(std::lround(Height / kTwipsPerPixel));
  if (!m_shown || !m_slide || w <= 0 || h <= 0) return nullptr;
  if (m_picture && w == m_pictureW && h == m_pictureH) return m_picture;
  if (m_picture) DeleteObject(m_picture);
  m_picture = CreateBitmap(w, h, 1, 32, nullptr);
  m_pictureW = w, m_pictureH = h;
  if (!m_picture) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, m_picture);
  RECT all = {0, 0, w, h};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &all, black);
  DeleteObject(black);
  // Slide dots run from 0 to the high dots with y up: fitted whole, the same scale both ways.
  const TvxSlide& slide = *m_slide;
  double sw = std::max(slide.width, 1), sh = std::max(slide.height, 1);
  double scale = std::min((w - 1) / sw, (h - 1) / sh);
  double ox = (w - 1 - sw * scale) / 2, oy = (h - 1 - sh * scale) / 2;
  auto pixel = [&](const POINT& p) {
    return POINT{static_cast<LONG>(std::lround(ox + p.x * scale)),
                 static_cast<LONG>(std::lround(oy + (sh - p.y) * scale))};
  };
  HGDIOBJ oldPen = nullptr, oldBrush = nullptr;
  for (const TvxSlideItem& item : slide.items) {
    COLORREF color = acedGetRGB(item.color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = item.fill ? CreateSolidBrush(color) : nullptr;
    HGDIOBJ p = SelectObject(dc, pen);
    if (!oldPen) oldPen = p;
    if (item.fill) {
      HGDIOBJ b = SelectObject(dc, brush);
      if (!oldBrush) oldBrush = b;
      std::vector<POINT> pts;
      for (const POINT& v : item.pts) pts.push_back(pixel(v));
      if (pts.size() >= 3) Polygon(dc, pts.data(), static_cast<int>(pts.size()));
    } else {
      POINT a = pixel(item.pts[0]), b = pixel(item.pts[1]);
      MoveToEx(dc, a.x, a.y, nullptr);
      LineTo(dc, b.x, b.y);
      // Both end dots are the slide's own (a stroke covers only half of each).
      SetPixel(dc, a.x, a.y, color);
      SetPixel(dc, b.x, b.y, color);
    }
    if (oldPen) SelectObject(dc, oldPen);
    if (oldBrush) SelectObject(dc, oldBrush);
    DeleteObject(pen);
    if (brush) DeleteObject(brush);
  }
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return m_picture;
}

}  // namespace vb
