/*
 * Drives GDI calls through device contexts, fonts, bitmaps, regions, resources and icons, and
 * compares what they return, record or paint with fixed numbers. Drawing is observed in two ways:
 * tvx_dc_ops lists the calls recorded on a DC, while GetPixel, GetDIBits and tvx_bitmap_pixels
 * read back actual pixels. The image file tests build their bytes in memory, write them to the
 * sandbox directory and load them with LoadImageW. A selected object has to leave its DC, by
 * selecting another one or deleting the DC, before DeleteObject can succeed, and this sets the
 * order of the cleanup.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

namespace {

// Seven state calls lie around three drawing calls, and just the drawing calls become ops. The
// state is stored in the op at the time of the call, so colours and brushes changed later do not
// alter earlier entries.
TEST(Gdi, RecordingKeepsCallsWithTheirState) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(10, 20, 30));
  HGDIOBJ old = SelectObject(dc, pen);
  SetViewportOrgEx(dc, 5, 5, nullptr);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 10, 0);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 1, 2, 3, 4);
  SetTextColor(dc, RGB(1, 2, 3));
  SetTextAlign(dc, TA_BASELINE);
  TextOutW(dc, 7, 8, L"寸法", 2);
  auto ops = tvx_dc_ops(dc);
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, "LineTo");
  EXPECT_EQ(ops[0].pts[0].x, 5);  // device coordinates (viewport origin applied)
  EXPECT_EQ(ops[0].pts[1].x, 15);
  EXPECT_EQ(ops[0].penWidth, 2);
  EXPECT_EQ(ops[0].penColor, RGB(10, 20, 30));
  // The stock null brush was selected after the line was drawn, so it belongs to the rectangle's
  // entry: the outline is drawn and the inside stays unfilled.
  EXPECT_EQ(ops[1].brushStyle, BS_NULL);
  EXPECT_EQ(ops[2].text, L"寸法");
  EXPECT_EQ(ops[2].textColor, RGB(1, 2, 3));
  EXPECT_EQ(ops[2].textAlign, static_cast<UINT>(TA_BASELINE));
  EXPECT_FALSE(DeleteObject(pen));  // still selected
  // Putting the old pen back releases ours. The same DeleteObject that was refused above now
  // succeeds, which shows that the refusal left the pen intact.
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(LineTo(dc, 1, 1), FALSE);  // a deleted DC fails
}

// What a window painted, in its client area and its frame, goes with the window: a session that
// opens and closes dialogs keeps no picture of the closed ones.
TEST(Gdi, AWindowsPicturesGoWithTheWindow) {
  HWND w = CreateWindowExW(0, L"AfxWnd140u", L"P", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint bracket the client drawing, whose calls end up in the window's paint
  // list.
  HDC dc = BeginPaint(w, &ps);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 5, 5);
  EndPaint(w, &ps);
  // GetWindowDC covers the whole window with its frame, so this line goes into the separate
  // non-client list. Its x runs from the window's own left edge, 0 to 19 in a window 20 wide.
  HDC frame = GetWindowDC(w);
  MoveToEx(frame, 0, 0, nullptr);
  LineTo(frame, 19, 0);
  ReleaseDC(w, frame);
  EXPECT_FALSE(tvx_window_paint_ops(w).empty());
  EXPECT_FALSE(tvx_window_ncpaint_ops(w).empty());
  ASSERT_TRUE(DestroyWindow(w));
  // The destroyed handle is used here just as a lookup key. Asking for the pictures of a dead
  // window must give an empty list, not an error.
  EXPECT_TRUE(tvx_window_paint_ops(w).empty());
  EXPECT_TRUE(tvx_window_ncpaint_ops(w).empty());
}

TEST(Gdi, FontMetricsFollowThePlatformModel) {
  HDC dc = GetDC(nullptr);
  // A negative height asks for the character height without internal leading, here 16 pixels.
  // Escapement and orientation count tenths of a degree, so 2700 means 270 degrees, as used for
  // vertical text with an @ font.
  HFONT f =
      CreateFontW(-16, 0, 2700, 2700, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"@ＭＳ ゴシック");
  SelectObject(dc, f);
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  // 0.8 * 16 is 12.8, which rounds up to 13; cutting it off would give 12.
  EXPECT_EQ(tm.tmAscent, 13);  // round(0.8 H)
  EXPECT_EQ(tm.tmAveCharWidth, 8);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  // At height 16 a half-width character takes 8 pixels and a full-width one 16. "A図" is therefore
  // 8 + 16 = 24, and the two half-width katakana take 2 * 8 = 16. The empty text has width 0 but
  // still reports the line height of 16.
  struct Case {
    const wchar_t* text;
    int width;
  } cases[] = {{L"ABC", 24}, {L"図面", 32}, {L"ｱｲ", 16}, {L"A図", 24}, {L"", 0}};
  for (auto& c : cases) {
    SIZE sz{};
    GetTextExtentPoint32W(dc, c.text, static_cast<int>(wcslen(c.text)), &sz);
    EXPECT_EQ(sz.cx, c.width) << tvx_to_utf8(c.text);
    EXPECT_EQ(sz.cy, 16);
  }
  LOGFONTW lf{};
  // The font description comes back as it was requested, with the rotation and the leading @ of
  // the face name kept.
  GetObjectW(f, sizeof(lf), &lf);
  EXPECT_EQ(lf.lfEscapement, 2700);
  EXPECT_STREQ(lf.lfFaceName, L"@ＭＳ ゴシック");
  // Selecting the stock font also takes f out of the DC, so that f can be deleted at the end.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextMetricsW(dc, &tm);
  EXPECT_EQ(tm.tmHeight, 12);
  ReleaseDC(nullptr, dc);
  DeleteObject(f);
  // Dialog units rest on the same default font: 6 is its half-width advance and 12 its height. A
  // change to the font model would also move dialog layouts.
  EXPECT_EQ(LOWORD(GetDialogBaseUnits()), 6);
  EXPECT_EQ(HIWORD(GetDialogBaseUnits()), 12);
}

TEST(Gdi, DrawTextLayout) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));  // 12 pixels: half-width 6
  // The widths count cells of 6 pixels. "aaaa bbbb" needs 54 and breaks at the space into two
  // lines of 24, with the space itself not counted. "&File" measures 4 cells because the & is a
  // prefix mark, and 5 cells (30) with DT_NOPREFIX. The ten letters would need 60 and are
  // shortened to 7 cells, 42.
  struct Case {
    const wchar_t* text;
    UINT fmt;
    int width;
    int calcW, calcH;
  } cases[] = {
      {L"abcd", DT_SINGLELINE, 100, 24, 12},
      {L"ab\ncd", 0, 100, 12, 24},
      {L"aaaa bbbb", DT_WORDBREAK, 30, 24, 24},
      {L"&File", DT_SINGLELINE, 100, 24, 12},
      {L"&File", DT_SINGLELINE | DT_NOPREFIX, 100, 30, 12},
      {L"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 42, 42, 12},
  };
  for (auto& c : cases) {
    // The rectangle starts with height 0 and the case's width as the wrapping or ellipsis limit.
    // DT_CALCRECT then writes the measured width into r.right, and the height is the return value.
    RECT r{0, 0, c.width, 0};
    int h = DrawTextW(dc, c.text, -1, &r, c.fmt | DT_CALCRECT);
    EXPECT_EQ(r.right, c.calcW) << tvx_to_utf8(c.text);
    EXPECT_EQ(h, c.calcH) << tvx_to_utf8(c.text);
  }
  EXPECT_TRUE(tvx_dc_ops(dc).empty());  // DT_CALCRECT draws nothing
  DeleteDC(dc);
}

TEST(Gdi, DrawTextTabStopWidthIsNoFlag) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // 29 << 8 holds the DT_CALCRECT bit: read as a tab width it must still draw (the host refuses
  // DT_TABSTOP together with DT_CALCRECT, so the byte is never both).
  RECT r{0, 0, 400, 16};
  // 29 << 8 is 0x1D00, which contains 0x400, the value of DT_CALCRECT. With DT_TABSTOP set, bits 8
  // to 15 are a number and must be taken out before the flags are tested.
  DrawTextW(dc, L"a\tb", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_TABSTOP | (29 << 8));
  const auto ops = tvx_dc_ops(dc);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, "DrawText");
  // The tab is recorded already expanded, as 29 spaces between the two letters.
  EXPECT_EQ(ops[0].text, L"a" + std::wstring(29, L' ') + L"b");
  // The recorded flags no longer carry the tab width, so code that reads the op cannot mistake it
  // for a measuring call.
  EXPECT_EQ(ops[0].flags & DT_CALCRECT, 0u);
  DeleteDC(dc);
}

TEST(Gdi, SystemValuesOfA96DpiScreen) {
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  // No palette support is reported, as for a true colour screen, so drawing code that asks for
  // this bit takes its path without palettes.
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 23);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
  EXPECT_EQ(MulDiv(144, 100, 96), 150);
  // 5 * 1 / 2 is 2.5 and gives 3, where plain integer division would give 2. A divisor of zero is
  // answered with -1 instead of a crash.
  EXPECT_EQ(MulDiv(5, 1, 2), 3);  // rounds half away from zero
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// A .bmp file of the given depth (bottom-up, palette of grey levels for the indexed ones).
std::string MakeBmp(int bpp, int w, int h, const std::function<int(int, int)>& value) {
  // Depths up to 8 bits store indexes and need a full table of 2, 16 or 256 colours; 24 and 32
  // bits store the colours directly and have none.
  int palCount = bpp <= 8 ? (1 << bpp) : 0;
  // Rows of a DIB are padded to a multiple of 4 bytes. With w = 5, 1 bit per pixel gives (5 + 31)
  // / 32 * 4 = 4 bytes, and 24 bits give (120 + 31) / 32 * 4 = 16.
  int stride = ((w * bpp + 31) / 32) * 4;
  // File header (14), info header (40), palette and rows lie one after the other. The zero fill
  // matters: header fields not written below, such as the compression, mean "none" as 0, and the
  // indexed pixels are ORed into clear bytes.
  std::string b(14 + 40 + palCount * 4 + stride * h, '\0');
  // The fields sit at offsets such as 2 and 10, which are not aligned for 32 bits, so they are
  // copied with memcpy instead of being written through a pointer. The byte order is that of a
  // little-endian machine.
  auto put32 = [&](std::size_t o, uint32_t v) { std::memcpy(&b[o], &v, 4); };
  auto put16 = [&](std::size_t o, uint16_t v) { std::memcpy(&b[o], &v, 2); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, static_cast<uint32_t>(14 + 40 + palCount * 4));
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  // A positive height marks the rows as stored bottom-up.
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, static_cast<uint16_t>(bpp));
  for (int i = 0; i < palCount; ++i) {
    // Spreads the indexes evenly from black to white: with 16 entries index 15 gives 15 * 255 / 15
    // = 255, with 2 entries the levels are 0 and 255. The divisor cannot be 0, as the smallest
    // palette has 2 entries.
    uint8_t g = static_cast<uint8_t>(i * 255 / (palCount - 1));
    put32(54 + i * 4, static_cast<uint32_t>(g | (g << 8) | (g << 16)));
  }
  std::size_t px = 14 + 40 + palCount * 4;
  for (int y = 0; y < h; ++y) {
    // The top row, y = 0, is written last: for h = 3 it starts at px + 2 * stride.
    std::size_t row = px + static_cast<std::size_t>(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      int v = value(x, y);
      if (bpp <= 8) {
        int bit = x * bpp;
        // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 0 is shifted by 4
        // and x = 1 by 0, so both share byte 0. The value must fit into bpp bits, or it would
        // spill into the neighbour.
        b[row + bit / 8] = static_cast<char>(b[row + bit / 8] | (v << (8 - bpp - bit % 8)));
      } else {
        // Blue, green and red get the same value, which makes a grey; the fourth byte of a 32-bit
        // pixel stays 0.
        for (int k = 0; k < bpp / 8; ++k) b[row + x * (bpp / 8) + k] = static_cast<char>(k == 3 ? 0 : v);
      }
    }
  }
  return b;
}

// Each case marks just the top-left pixel, so a loader that flips the rows or reads the bits from
// the wrong end puts the level in another place. Depth 4 is tried with both its ends, 15 and 0.
TEST(Gdi, BitmapsOfEveryDepthLoadAndBlit) {
  struct Case {
    int bpp;
    int level;  // value written for the top-left pixel
    BYTE grey;  // resulting grey level
  } cases[] = {{1, 1, 255}, {4, 15, 255}, {4, 0, 0}, {8, 255, 255}, {24, 128, 128}, {32, 64, 64}};
  for (auto& c : cases) {
    // The file name holds depth and level, because two cases share the depth 4 and would otherwise
    // use the same file.
    std::string path = tvxtest::WriteFile(
        tvxtest::SandboxDir() + "/bmp" + std::to_string(c.bpp) + "_" + std::to_string(c.level) + ".bmp",
        MakeBmp(c.bpp, 5, 3, [&](int x, int y) { return x == 0 && y == 0 ? c.level : 0; }));
    HBITMAP bmp = static_cast<HBITMAP>(
        LoadImageW(nullptr, tvx_from_utf8(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bmp, nullptr) << c.bpp;
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, c.bpp);
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, bmp);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(c.grey, c.grey, c.grey)) << c.bpp;  // top row first
    EXPECT_EQ(GetPixel(mem, 4, 2), RGB(0, 0, 0));
    // The DC goes first: the bitmap is still selected into it and could not be deleted before.
    DeleteDC(mem);
    DeleteObject(bmp);
  }
  EXPECT_EQ(LoadImageW(nullptr, L"C:\\no\\such.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  // This file has the right signature but ends after 6 bytes, inside the file header, so the
  // loader has to check the length before it reads on.
  std::string bad = tvxtest::WriteFile(tvxtest::SandboxDir() + "/bad.bmp", "BMxxxx");
  EXPECT_EQ(LoadImageW(nullptr, tvx_from_utf8(bad).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST(Gdi, MemoryDcDrawsIntoItsBitmap) {
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mem, 20, 10);
  SelectObject(mem, bmp);
  RECT all{0, 0, 20, 10};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(mem, &all, red);
  // FillRect leaves out the right and bottom edges of its rectangle, so (19, 9) is the last pixel
  // filled by 0, 0, 20, 10.
  EXPECT_EQ(GetPixel(mem, 19, 9), RGB(255, 0, 0));
  HDC screen = GetDC(nullptr);
  BitBlt(screen, 3, 4, 20, 10, mem, 0, 0, SRCCOPY);
  auto ops = tvx_dc_ops(screen);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, "BitBlt");
  // The op carries the source picture with it, so it can still be rendered when the memory DC and
  // its bitmap are gone.
  ASSERT_TRUE(ops[0].image);
  EXPECT_EQ(ops[0].imageW, 20);
  std::string png = tvxtest::SandboxDir() + "/blit.png";
  // The canvas of 30 x 20 holds the whole copy, which spans x 3 to 22 and y 4 to 13.
  EXPECT_TRUE(tvx_render_ops_png(ops, 30, 20, png));
  ReleaseDC(nullptr, screen);
  DeleteDC(mem);
  DeleteObject(bmp);
  DeleteObject(red);
}

// A 32-bit bitmap made from pixels keeps their alpha (translucent, transparent and opaque alike),
// also through a copy into another bitmap.
TEST(Gdi, ThirtyTwoBitBitmapKeepsItsAlpha) {
  // The pixels are 0xAARRGGBB: half translucent, fully transparent and opaque. The middle one is
  // white under alpha 0, so it also shows whether colour survives where nothing is visible;
  // multiplying by alpha would turn it into 0.
  const uint32_t given[3] = {0x80102030, 0x00FFFFFF, 0xFF0000FF};
  HBITMAP bmp = CreateBitmap(3, 1, 1, 32, given);
  auto pixelsOf = [](HBITMAP b) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    // A negative height asks for top-down rows. GetDIBits returns the number of rows copied, here
    // 1.
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> px(3);
    EXPECT_EQ(GetDIBits(nullptr, b, 0, 1, px.data(), &info, DIB_RGB_COLORS), 1);
    return px;
  };
  EXPECT_EQ(pixelsOf(bmp), std::vector<uint32_t>(given, given + 3));

  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  HBITMAP copy = CreateCompatibleBitmap(dst, 3, 1);
  HGDIOBJ oldSrc = SelectObject(src, bmp), oldDst = SelectObject(dst, copy);
  BitBlt(dst, 0, 0, 3, 1, src, 0, 0, SRCCOPY);
  // Both bitmaps leave their DCs before the pixels are read, because GetDIBits expects a bitmap
  // that is not selected.
  SelectObject(src, oldSrc);
  SelectObject(dst, oldDst);
  EXPECT_EQ(pixelsOf(copy), std::vector<uint32_t>(given, given + 3));
  DeleteDC(src);
  DeleteDC(dst);
  DeleteObject(bmp);
  DeleteObject(copy);
}

TEST(Gdi, RegionsAndPalettes) {
  // The long side of the triangle runs along x + y = 10. (2, 2) lies inside it; (8, 8) is within
  // the bounding box but outside the triangle, so a test against the box alone would fail.
  POINT tri[3] = {{0, 0}, {10, 0}, {0, 10}};
  HRGN rgn = CreatePolygonRgn(tri, 3, WINDING);
  EXPECT_TRUE(PtInRegion(rgn, 2, 2));
  EXPECT_FALSE(PtInRegion(rgn, 8, 8));
  RECT box;
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box.right, 10);
  HWND w = CreateWindowExW(WS_EX_LAYERED, L"AfxWnd140u", L"L", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  // After success the region belongs to the window, which is why rgn is not deleted here.
  EXPECT_EQ(SetWindowRgn(w, rgn, TRUE), 1);
  EXPECT_TRUE(SetLayeredWindowAttributes(w, 0, 128, LWA_ALPHA));
  BYTE alpha = 0;
  GetLayeredWindowAttributes(w, nullptr, &alpha, nullptr);
  EXPECT_EQ(alpha, 128);
  DestroyWindow(w);
  // LOGPALETTE has room for a single entry, so the second one is placed directly behind it, in
  // more. The count of 2 makes CreatePalette read across both.
  struct {
    LOGPALETTE lp;
    PALETTEENTRY more[1];
  } pal{{0x300, 2, {{255, 0, 0, 0}}}, {{0, 0, 255, 0}}};
  HPALETTE p = CreatePalette(&pal.lp);
  // (10, 0, 200) differs from blue by 10 and 55, but from red by 245 and 200, so the second entry,
  // index 1, is nearest.
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(10, 0, 200)), 1u);
  DeleteObject(p);
}

TEST(Resources, StringTablesPerModuleAndTemplates) {
  // Both tables hold id 100 with different texts. The lookups below name no module and must find
  // the first text, not the one registered last.
  tvx_register_strings(L"", {{100, L"本体の文字列"}});
  tvx_register_strings(L"TvxTest.arx", {{100, L"モジュールの文字列"}, {3100, L"線分を描きます\n線分"}});
  CString s;
  EXPECT_TRUE(s.LoadString(100));
  EXPECT_EQ(s, L"本体の文字列");
  EXPECT_FALSE(s.LoadString(101));
  wchar_t buf[8];
  // The size of 4 includes the terminating null, so 3 characters are copied and 3 is returned,
  // although buf itself has room for more.
  EXPECT_EQ(LoadStringW(nullptr, 100, buf, 4), 3);  // cut to the buffer
  EXPECT_STREQ(buf, L"本体の");
  // A template given as data also exists in the binary form a parser reads (extended, DS_SETFONT).
  TvxDlgTemplate t;
  t.id = 139;
  t.caption = L"T";
  t.pointSize = 9;
  t.font = L"MS UI Gothic";
  t.items = {{1, L"Button", L"OK", BS_DEFPUSHBUTTON, 1, 2, 3, 4}};
  tvx_register_dialog(L"", t);
  HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCE(139), RT_DIALOG);
  ASSERT_NE(r, nullptr);
  auto* words = static_cast<const WORD*>(LockResource(LoadResource(nullptr, r)));
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[1], 0xFFFF);
  DWORD style;
  // The style is a DWORD inside an array of WORDs, at words 6 and 7 after version, signature, help
  // id and extended style.
  std::memcpy(&style, words + 6, 4);
  EXPECT_TRUE(style & DS_SETFONT);
  EXPECT_EQ(words[8], 1);  // one item
  // menu, class, caption "T", then the point size.
  EXPECT_EQ(words[13], 0);
  EXPECT_EQ(words[14], 0);
  // Menu and class are empty and take one zero word each. The caption fills words 15 and 16 with
  // its null, which puts the point size at word 17.
  EXPECT_EQ(words[15], L'T');
  EXPECT_EQ(words[17], 9);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCE(138), RT_DIALOG), nullptr);
  AfxSetResourceHandle(nullptr);
  // The registered strings and dialogs are global, so they are cleared here to keep them out of
  // later tests.
  tvx_clear_resources();
}

}  // namespace

namespace {

TEST(Gdi, IconsFromIcoFiles) {
  // A 16 x 16, 32-bit icon: red with an alpha channel, AND mask all opaque.
  std::string ico(6 + 16 + 40 + 16 * 16 * 4 + 16 * 4, '\0');
  auto put32 = [&](std::size_t o, uint32_t v) { std::memcpy(&ico[o], &v, 4); };
  auto put16 = [&](std::size_t o, uint16_t v) { std::memcpy(&ico[o], &v, 2); };
  // Type 1 stands for an icon, and the next field says that one image follows.
  put16(2, 1);
  put16(4, 1);
  ico[6] = 16;
  ico[7] = 16;
  put16(6 + 4, 1);
  put16(6 + 6, 32);
  // The image takes 40 + 1024 + 64 = 1128 bytes: header, colours and mask. A mask row of 16 bits
  // is padded to 4 bytes. The data starts at 22, behind the 6-byte directory and its 16-byte
  // entry.
  put32(6 + 8, 40 + 16 * 16 * 4 + 16 * 4);
  put32(6 + 12, 22);
  put32(22, 40);
  put32(26, 16);
  put32(30, 32);  // colour image and mask
  put16(34, 1);
  put16(36, 32);
  // The pixels start at 62, which is 22 + 40, since a 32-bit image has no palette. They all have
  // the same colour, so the row order plays no part here.
  for (int i = 0; i < 256; ++i) put32(62 + static_cast<std::size_t>(i) * 4, 0xFFFF0000u);
  std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/t.ico", ico);
  HICON icon =
      static_cast<HICON>(LoadImageW(nullptr, tvx_from_utf8(path).c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(info.xHotspot * 2, 16u);  // the hotspot of an icon is its centre
  BITMAP bm{};
  GetObjectW(info.hbmColor, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, 20, 20);
  SelectObject(dc, target);
  // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size. It covers 2 to 17 in both
  // directions, so the pixel read at (5, 5) lies on it.
  EXPECT_TRUE(DrawIconEx(dc, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(tvx_dc_ops(dc).back().kind, "DrawIcon");
  DeleteDC(dc);
  DeleteObject(target);
  // GetIconInfo gives the caller bitmaps of its own, which have to be deleted separately from the
  // icon.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
}

// An icon redrawn into new bitmaps (copied at another size, or drawn over a transparent surface)
// keeps its transparent pixels without a 1-bit mask; what is drawn over them becomes opaque.
TEST(Gdi, IconsRedrawnThroughMemoryDcsKeepTheirTransparency) {
  // 4 x 4: the left half opaque red, the right half transparent.
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 4;
  bmi.bmiHeader.biHeight = -4;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bits, nullptr);
  // The column i % 4 decides: columns 0 and 1 are opaque red, 2 and 3 are zero in colour and
  // alpha.
  for (int i = 0; i < 16; ++i) static_cast<uint32_t*>(bits)[i] = i % 4 < 2 ? 0xFFFF0000u : 0;
  // No mask is given, so the alpha channel is the only source of transparency.
  ICONINFO made{TRUE, 0, 0, nullptr, colour};
  HICON icon = CreateIconIndirect(&made);
  ASSERT_NE(icon, nullptr);
  // The icon holds copies of its bitmaps, so the source can go at once.
  DeleteObject(colour);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  auto alphaAt = [](HICON of, int x, int y) {
    ICONINFO ii{};
    EXPECT_TRUE(GetIconInfo(of, &ii));
    int w = 0, h = 0;
    std::vector<BYTE> px;
    EXPECT_TRUE(tvx_bitmap_pixels(ii.hbmColor, w, h, px));
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    // Pixels take 4 bytes with alpha last: in an image 8 wide, (7, 0) is read at byte 31.
    return static_cast<int>(px[(static_cast<std::size_t>(y) * w + x) * 4 + 3]);
  };
  enum class Way { kStretchCopy, kDrawnOverTransparency };
  for (Way way : {Way::kStretchCopy, Way::kDrawnOverTransparency}) {
    SCOPED_TRACE(static_cast<int>(way));
    HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
    // The header is reused for an 8 x 8 surface and stays top-down.
    bmi.bmiHeader.biWidth = 8;
    bmi.bmiHeader.biHeight = -8;
    void* clear = nullptr;
    HBITMAP big = way == Way::kStretchCopy ? CreateCompatibleBitmap(dst, 8, 8)
                                           : CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &clear, nullptr, 0);
    // clear is set on the DIB section path alone. Zeroed memory makes that surface fully
    // transparent before the icon is drawn.
    if (clear) std::memset(clear, 0, 8 * 8 * 4);
    HBITMAP mask = CreateCompatibleBitmap(dst, 8, 8);  // a colour mask, not a 1-bit one
    HGDIOBJ oldSrc = SelectObject(src, info.hbmColor), oldDst = SelectObject(dst, big);
    if (way == Way::kStretchCopy)
      EXPECT_TRUE(StretchBlt(dst, 0, 0, 8, 8, src, 0, 0, 4, 4, SRCCOPY));
    else
      EXPECT_TRUE(DrawIconEx(dst, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    // A blue dot drawn over the transparent half.
    SetPixel(dst, 7, 0, RGB(0, 0, 255));
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    DeleteDC(src);
    DeleteDC(dst);
    ICONINFO again{TRUE, 0, 0, mask, big};
    HICON scaled = CreateIconIndirect(&again);
    ASSERT_NE(scaled, nullptr);
    // Doubling 4 to 8 puts red in columns 0 to 3 and transparency in 4 to 7. So (1, 1) is opaque,
    // (6, 6) is still clear, and (7, 0) is opaque just because of the dot: a COLORREF has no
    // alpha, so drawing has to set it to 255.
    EXPECT_EQ(alphaAt(scaled, 1, 1), 255);
    EXPECT_EQ(alphaAt(scaled, 6, 6), 0);
    EXPECT_EQ(alphaAt(scaled, 7, 0), 255);
    DestroyIcon(scaled);
    DeleteObject(big);
    DeleteObject(mask);
  }
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

}  // namespace

