/*
 * Checks an image class through its pixel memory, its files, its drawing and its ownership of a
 * bitmap handle. Most tests start from the same small picture made by Fill and compare pixels with
 * it after a trip through a file, a memory buffer or a device context. Files are written to the
 * test sandbox. The failure cases also pin down what is left in the image after a call has failed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host.h"
#include "test_support.h"

namespace {

std::wstring Wide(const std::string& s) {
  return tvx_utf8_to_wide(s);
}

// A 3 x 2 image with a distinct colour per pixel, so that row order and channel order show.
void Fill(CImage& img) {
  // A failed ASSERT leaves only Fill, and the calling test carries on. The image is asked for with
  // 24 bits per pixel but is stored with 32, as the bits test expects.
  ASSERT_TRUE(img.Create(3, 2, 24));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.SetPixel(x, y, RGB(10 + x * 40, 20 + y * 100, 30 + x + y));
}

TEST(Image, BitsArePitchedTopDownBgra) {
  CImage img;
  Fill(img);
  EXPECT_EQ(img.GetWidth(), 3);
  EXPECT_EQ(img.GetHeight(), 2);
  EXPECT_EQ(img.GetBPP(), 32);
  // Three pixels of 4 bytes make 12. The pitch is positive, so adding it once moves from the top
  // row to the one below. Pixel (2,1) starts at byte 2 * 4 = 8 and was filled with RGB(90, 120,
  // 33).
  ASSERT_EQ(img.GetPitch(), 12);
  const BYTE* row1 = static_cast<const BYTE*>(img.GetBits()) + img.GetPitch();
  // pixel (2,1): B, G, R
  EXPECT_EQ(row1[8], 30 + 3);
  EXPECT_EQ(row1[9], 120);
  EXPECT_EQ(row1[10], 90);
  // writing through the bits changes the bitmap behind the handle
  static_cast<BYTE*>(img.GetBits())[2] = 0xEE;
  EXPECT_EQ(GetRValue(img.GetPixel(0, 0)), 0xEE);
  int w = 0, h = 0;
  std::vector<BYTE> px;
  ASSERT_TRUE(tvx_bitmap_pixels(img, w, h, px));
  EXPECT_EQ(px[2], 0xEE);
}

TEST(Image, SaveAndLoadRoundTripBmpAndPng) {
  for (const char* ext : {".bmp", ".png", ".PNG"}) {
    SCOPED_TRACE(ext);
    CImage img;
    Fill(img);
    std::string path = tvxtest::SandboxDir() + "/pic" + ext;
    ASSERT_EQ(img.Save(Wide(path).c_str()), S_OK);
    CImage back;
    ASSERT_EQ(back.Load(Wide(path).c_str()), S_OK);
    ASSERT_EQ(back.GetWidth(), 3);
    ASSERT_EQ(back.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(back.GetPixel(x, y), img.GetPixel(x, y)) << x << "," << y;
  }
}

TEST(Image, BadInputFailsAndLeavesTheImageNull) {
  CImage img;
  Fill(img);
  std::string junk = tvxtest::WriteFile(tvxtest::SandboxDir() + "/junk.png", "not an image at all");
  // A failed load does not keep the old picture: the image was filled before and is null
  // afterwards.
  EXPECT_EQ(img.Load(Wide(junk).c_str()), E_FAIL);
  EXPECT_TRUE(img.IsNull());
  EXPECT_EQ(img.Load(Wide(tvxtest::SandboxDir() + "/missing.bmp").c_str()), E_FAIL);
  // The PNG signature followed by zero bytes, with no complete chunk. sizeof is needed for the
  // length because a string length would stop at the first zero.
  const char truncatedPng[] = "\x89PNG\r\n\x1a\n\0\0";
  EXPECT_EQ(img.LoadFromMemory(truncatedPng, sizeof truncatedPng), E_FAIL);
  EXPECT_EQ(img.Save(Wide(tvxtest::SandboxDir() + "/x.png").c_str()), E_FAIL);  // null image
  // Filled again so that the next save fails for its extension and not for a null image.
  Fill(img);
  EXPECT_EQ(img.Save(Wide(tvxtest::SandboxDir() + "/x.gif").c_str()), E_FAIL);
  EXPECT_FALSE(img.Create(0, 5, 32));
  EXPECT_FALSE(img.Create(5, 5, 8));
}

TEST(Image, LoadFromMemoryDecodesPngBytes) {
  CImage img;
  Fill(img);
  std::string path = tvxtest::SandboxDir() + "/m.png";
  ASSERT_EQ(img.Save(Wide(path).c_str()), S_OK);
  std::string bytes = tvxtest::ReadFile(path);
  CImage back;
  ASSERT_EQ(back.LoadFromMemory(bytes.data(), bytes.size()), S_OK);
  EXPECT_EQ(back.GetPixel(1, 1), img.GetPixel(1, 1));
}

TEST(Image, DrawCopiesOntoADcAndStretches) {
  CImage img;
  Fill(img);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, 20, 20);
  HGDIOBJ old = SelectObject(dc, target);
  EXPECT_TRUE(img.Draw(dc, 5, 6));
  // The target is 6 x 4 for a 3 x 2 image, so both directions double. Pixel (15,13) maps back to
  // ((15 - 10) / 2, (13 - 10) / 2) = (2,1).
  EXPECT_TRUE(img.Draw(dc, RECT{10, 10, 16, 14}));
  auto ops = tvx_dc_ops(dc);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, "BitBlt");
  EXPECT_EQ(ops[0].rc.left, 5);
  EXPECT_EQ(ops[0].rc.bottom, 8);
  EXPECT_EQ(ops[1].kind, "StretchBlt");
  EXPECT_EQ(GetPixel(dc, 7, 7), img.GetPixel(2, 1));
  EXPECT_EQ(GetPixel(dc, 15, 13), img.GetPixel(2, 1));  // 2x scale: (15,13) -> (2,1)
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  CImage none;
  EXPECT_FALSE(none.Draw(GetDC(nullptr), 0, 0));
}

TEST(Image, AttachDetachAndDrawingThroughItsDc) {
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  CImage img;
  img.Attach(bmp);
  EXPECT_EQ(static_cast<HBITMAP>(img), bmp);
  EXPECT_EQ(img.GetWidth(), 4);
  HDC dc = img.GetDC();
  ASSERT_NE(dc, nullptr);
  RECT r{0, 0, 4, 4};
  FillRect(dc, &r, CreateSolidBrush(RGB(0, 255, 0)));
  img.ReleaseDC();
  EXPECT_EQ(img.GetPixel(3, 3), RGB(0, 255, 0));
  // Detach hands the bitmap back without deleting it, so the test must delete it itself.
  EXPECT_EQ(img.Detach(), bmp);
  EXPECT_TRUE(img.IsNull());
  BITMAP info{};
  EXPECT_NE(GetObject(bmp, sizeof info, &info), 0);  // detached, not destroyed
  DeleteObject(bmp);
  // The handle is valid but names a pen, and Attach leaves the image null instead of holding it.
  img.Attach(reinterpret_cast<HBITMAP>(GetStockObject(BLACK_PEN)));  // not a bitmap
  EXPECT_TRUE(img.IsNull());
}

}  // namespace
