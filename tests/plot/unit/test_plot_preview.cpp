// The preview picture of a drawing file as the drawing chooser reads it: the release, the seeker,
// the picture's place and size, the picture's limits and the inverted colour table.
#include <gtest/gtest.h>

#include <cstring>

#include "plot_preview.h"

namespace {

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::int64_t v) {
  if (b.size() < at + 4) b.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
}

struct Picture {
  const char* release = "AC1015";
  std::int64_t width = 8, height = 8;
  int bitCount = 8;
  std::int64_t start = 100, sizeDelta = 0;  // sizeDelta added to the picture's true size
};

std::vector<std::uint8_t> File(const Picture& p) {
  std::vector<std::uint8_t> b(100, 0);
  std::memcpy(b.data(), p.release, 6);
  Put32(b, 13, 20);  // seeker
  int colours = p.bitCount == 4 ? 16 : p.bitCount == 8 ? 256 : 0;
  std::int64_t w = p.width < 0 ? 0 : p.width, h = p.height < 0 ? -p.height : p.height;
  std::size_t pixels = static_cast<std::size_t>(std::min<std::int64_t>(w * h, 1 << 20));
  std::size_t size = 40 + colours * 4 + pixels;
  Put32(b, 51, p.start);
  Put32(b, 55, static_cast<std::int64_t>(size) + p.sizeDelta);
  std::vector<std::uint8_t> pic(size, 0);
  Put32(pic, 0, 40);
  Put32(pic, 4, p.width);
  Put32(pic, 8, p.height);
  pic[12] = 1;
  pic[14] = static_cast<std::uint8_t>(p.bitCount);
  for (int i = 0; i < colours; ++i) pic[40 + i * 4] = pic[41 + i * 4] = pic[42 + i * 4] = i == 1 ? 255 : 0;
  if (p.start >= 0 && static_cast<std::size_t>(p.start) >= b.size()) {
    b.resize(static_cast<std::size_t>(p.start), 0);
    b.insert(b.end(), pic.begin(), pic.end());
  }
  return b;
}

TEST(PlotPreview, PicturesWithinTheLimitsAreReadOthersRefused) {
  struct Row {
    const char* what;
    Picture p;
    int result;
  } rows[] = {
      {"8 x 8, 8 bits", {}, 1},
      {"800 x 600", {"AC1032", 800, 600}, 1},
      {"top-down", {"AC1015", 8, -8}, 1},
      {"before AC1012", {"AC1009"}, 0},
      {"not a drawing", {"XY1015"}, 0},
      {"7 wide", {"AC1015", 7, 8}, 0},
      {"801 wide", {"AC1015", 801, 8}, 0},
      {"601 high", {"AC1015", 8, 601}, 0},
      {"past the end", {"AC1015", 8, 8, 8, 100, 1}, 0},
      {"shorter than a header", {"AC1015", 8, 8, 8, 100, -2000}, 0},
      {"pixels cut short", {"AC1015", 8, 8, 8, 100, -10}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::uint8_t> file = File(row.p);
    TvxDwgPicture picture;
    EXPECT_EQ(Tvx_ReadDwgPreview(file.data(), file.size(), 0, &picture), row.result);
    if (row.result) {
      EXPECT_EQ(picture.colours, 256);
      EXPECT_EQ(picture.pixelOffset, 40u + 1024u);
      EXPECT_EQ(picture.block.size(), picture.size + 1024);
    }
  }
  // A seeker beyond the file.
  std::vector<std::uint8_t> file = File({});
  Put32(file, 13, 0x7FFFFFF0);
  EXPECT_EQ(Tvx_ReadDwgPreview(file.data(), file.size(), 0, nullptr), 0);
  EXPECT_EQ(Tvx_ReadDwgPreview(file.data(), 10, 0, nullptr), 0);
}

TEST(PlotPreview, FourBitPicturesHaveSixteenColoursAndInvertingSwapsBlackAndWhite) {
  std::vector<std::uint8_t> file = File({"AC1015", 8, 8, 4});
  TvxDwgPicture picture;
  ASSERT_EQ(Tvx_ReadDwgPreview(file.data(), file.size(), 1, &picture), 1);
  EXPECT_EQ(picture.colours, 16);
  EXPECT_EQ(picture.block[40], 255);  // entry 0 was black
  EXPECT_EQ(picture.block[44], 0);    // entry 1 was white
}

}  // namespace
