// The dialog classes reach the module's DPI record only through these two calls.
#include "tvx_dlgdpi.h"

#include "tvx_statics.h"

int Tvx_DlgScale(int value) {
  return g_tvxDpi.Scale(value);
}

// GetIconInfo hands over copies of the icon's bitmaps, which have to be deleted here.
BOOL Tvx_DlgScaleIcon(HICON& icon) {
  if (!icon) return 0;
  ICONINFO info{};
  if (!GetIconInfo(icon, &info) || !info.hbmColor) return 0;
  BITMAP bm{};
  GetObject(info.hbmColor, sizeof(bm), &bm);
  int cx = g_tvxDpi.Scale(bm.bmWidth), cy = g_tvxDpi.Scale(bm.bmHeight);
  // At 96 DPI the size does not change, so the icon is kept and the call still reports success.
  if (cx == bm.bmWidth && cy == bm.bmHeight) {
    DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return 1;
  }
  HDC screen = GetDC(nullptr);
  HDC src = CreateCompatibleDC(screen);
  HDC dst = CreateCompatibleDC(screen);
  ICONINFO scaled = info;
  // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
  // yield a monochrome one.
  scaled.hbmColor = CreateCompatibleBitmap(screen, cx, cy);
  scaled.hbmMask = info.hbmMask ? CreateCompatibleBitmap(screen, cx, cy) : nullptr;
  BOOL ok = scaled.hbmColor != nullptr;
  auto stretch = [&](HBITMAP from, HBITMAP to) {
    HGDIOBJ s = SelectObject(src, from);
    HGDIOBJ d = SelectObject(dst, to);
    ok = ok && StretchBlt(dst, 0, 0, cx, cy, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    // The former bitmaps go back in, since a bitmap cannot be deleted while it is selected into a
    // DC.
    SelectObject(src, s);
    SelectObject(dst, d);
  };
  if (ok) stretch(info.hbmColor, scaled.hbmColor);
  if (ok && info.hbmMask && scaled.hbmMask) stretch(info.hbmMask, scaled.hbmMask);
  HICON copy = ok ? CreateIconIndirect(&scaled) : nullptr;
  DeleteDC(src);
  DeleteDC(dst);
  ReleaseDC(nullptr, screen);
  // CreateIconIndirect has copied the bitmaps, so all four can go.
  for (HBITMAP b : {info.hbmColor, info.hbmMask, scaled.hbmColor, scaled.hbmMask})
    if (b) DeleteObject(b);
  if (!copy) return 0;
  DestroyIcon(icon);
  icon = copy;
  return 1;
}
