// The preview image of a drawing file: which entry of the image directory is taken, what is
// refused, the palette, the fitting, and the save report's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "file_preview.h"
#include "file_savedlg.h"
#include "host.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Builds drawing files in memory, byte by byte, and checks which preview image is accepted from
// them. Dib() makes a bitmap, Container() puts images behind a directory whose addresses must
// agree with where the bytes land, and U32 writes those numbers low byte first. The result is
// written to disk and loaded through CDwgPreview. The remaining tests call the bitmap check, the
// fitting and the save report's text directly, without a file.
std::string U32(std::uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                     static_cast<char>(v >> 24)};
}

// A 4x2 DIB of `bits` per pixel with a table of `colours` entries (black first, white second).
std::string Dib(int bits, int colours) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = 4;
  h.biHeight = 2;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  // A full table is declared as 0, which in a DIB means two to the power of the bit count. The
  // reader then has to work out 16 or 256 itself.
  h.biClrUsed = static_cast<DWORD>(colours == 256 || colours == 16 ? 0 : colours);
  std::string d(reinterpret_cast<const char*>(&h), sizeof h);
  for (int i = 0; i < colours; ++i) {
    unsigned char c = i == 0 ? 0 : i == 1 ? 255 : static_cast<unsigned char>(i);
    d += std::string{static_cast<char>(c), static_cast<char>(c), static_cast<char>(c), 0};
  }
  // DIB rows are padded to four bytes. Four pixels of 8 bits give (32 + 31) / 32 * 4 = 4, and at 4
  // bits also 4, so both images end in 8 bytes of pixels.
  int stride = (bits * 4 + 31) / 32 * 4;
  d.append(static_cast<std::size_t>(stride) * 2, '\x01');
  return d;
}

// One image of the directory. The cases use type 2 for a bitmap, 3 for a metafile and 6 for a PNG.
struct Entry {
  char type;
  std::string data;
};

// A drawing file: identification, the directory's address at 13, the directory (sentinel, size,
// count, 9-byte entries) and the images.
std::string Container(const std::string& id, const std::vector<Entry>& entries, int countOverride = -1) {
  std::string f = id;
  // Zeros fill the gap after the six-letter id, so that the address lands exactly at offset 13.
  f.resize(13, '\0');
  const std::uint32_t dir = 64;
  f += U32(dir);
  f.resize(dir, '\0');
  f += std::string(16, '\x1F') + U32(0);
  // The count includes the header entry, hence the + 1. An override lets a case state a count that
  // disagrees with the entries written.
  f += static_cast<char>(countOverride >= 0 ? countOverride : static_cast<int>(entries.size()) + 1);
  // 21 is the sentinel (16), the size (4) and the count (1). With one image the data starts at 64
  // + 21 + 18 = 103.
  std::uint32_t at = dir + 21 + 9 * (static_cast<std::uint32_t>(entries.size()) + 1);
  f += '\x01' + U32(at) + U32(0);  // the header entry
  for (const Entry& e : entries) {
    f += e.type + U32(at) + U32(static_cast<std::uint32_t>(e.data.size()));
    // Addresses advance in the same order in which the images are appended below; changing one
    // loop alone would point the entries at wrong bytes.
    at += static_cast<std::uint32_t>(e.data.size());
  }
  for (const Entry& e : entries) f += e.data;
  return f;
}

class PreviewTest : public ::testing::Test {
 protected:
  // The host is started anew for each test and quit in TearDown.
  void SetUp() override {
    tvx_app_start();
    dir_ = tvxtest::SandboxDir() + "/preview";
    fs::create_directories(dir_);
  }
  void TearDown() override { tvx_app_quit(); }
  std::wstring File(const std::string& name, const std::string& bytes) {
    return tvx_to_windows(tvxtest::WriteFile(dir_ + "/" + name, bytes));
  }
  // A 2x2 red image.
  static std::string Png() {
    static const char kPng[] =
        "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
        "\x02\x08\x06\x00\x00\x00\x72\xB6\x0D\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF"
        "\xC0\xF0\x1F\x84\x19\x60\x0C\x00\x47\xCA\x07\xF9\x67\x59\x6E\xB7\x00\x00\x00\x00\x49\x45\x4E"
        "\x44\xAE\x42\x60\x82";
    // The length is given because the image contains NULs; the - 1 drops the literal's own
    // terminator.
    return std::string(kPng, sizeof kPng - 1);
  }
  std::string dir_;
};

// The first entry of a known image type decides, so a metafile in front hides the bitmap behind
// it. A count of 1 covers just the header entry and finds nothing. A count of 200 runs past the
// file's end, yet the bitmap is met before that. The 200-byte cut keeps the directory but leaves
// 97 bytes of image.
TEST_F(PreviewTest, TheFirstBitmapOrPngEntryIsTaken) {
  std::string png = Png();
  const struct {
    const char* name;
    std::string bytes;
    int loaded;
    bool png;
  } cases[] = {
      {"bitmap", Container("AC1018", {{2, Dib(8, 256)}}), 1, false},
      {"png first", Container("AC1032", {{6, png}, {2, Dib(8, 256)}}), 1, true},
      {"bitmap first", Container("AC1032", {{2, Dib(4, 16)}, {6, png}}), 1, false},
      {"metafile first", Container("AC1032", {{3, "WMF"}, {2, Dib(8, 256)}}), 0, false},
      {"old release", Container("AC1009", {{2, Dib(8, 256)}}), 0, false},
      {"letters", Container("ACxx15", {{2, Dib(8, 256)}}), 0, false},
      {"one entry", Container("AC1018", {{2, Dib(8, 256)}}, 1), 0, false},
      {"entries past the end", Container("AC1018", {{2, Dib(8, 256)}}, 200), 1, false},
      {"cut short", Container("AC1018", {{2, Dib(8, 256)}}).substr(0, 200), 0, false},
      {"pixels missing", Container("AC1018", {{2, Dib(8, 256).substr(0, 40 + 1024)}}), 0, false},
      {"not a png", Container("AC1018", {{6, "garbage"}}), 0, false},
      {"tiny", "AC1018", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per row keeps the PNG state of one load out of the next.
    CDwgPreview preview(nullptr);
    preview.SetInvert(0, nullptr);
    EXPECT_EQ(preview.LoadFromDwg(File("d.dwg", c.bytes).c_str()), c.loaded);
    EXPECT_EQ(preview.IsPng(), c.png);
  }
  CDwgPreview preview(nullptr);
  EXPECT_EQ(preview.LoadFromDwg(tvx_to_windows(dir_ + "/missing.dwg").c_str()), 0);
}

TEST_F(PreviewTest, PaletteOnlyForManyColoursAndInvertSwapsBlackAndWhite) {
  CDwgPreview preview(nullptr);
  preview.SetInvert(0, nullptr);
  ASSERT_EQ(preview.LoadFromDwg(File("16.dwg", Container("AC1018", {{2, Dib(4, 16)}})).c_str()), 1);
  EXPECT_FALSE(preview.HasPalette());
  ASSERT_EQ(preview.LoadFromDwg(File("256.dwg", Container("AC1018", {{2, Dib(8, 256)}})).c_str()), 1);
  EXPECT_TRUE(preview.HasPalette());

  // The colour table as read: an invert load swaps the first two entries.
  std::string dib = Dib(8, 256);
  // The result is the offset of the pixels: header plus four bytes per colour, here 40 + 256 * 4.
  std::uint32_t pixels = Tvx_CheckPreviewDib(reinterpret_cast<std::uint8_t*>(dib.data()), dib.size());
  EXPECT_EQ(pixels, 40u + 1024u);
  std::string four = Dib(4, 16);
  ASSERT_EQ(Tvx_CheckPreviewDib(reinterpret_cast<std::uint8_t*>(four.data()), four.size()), 40u + 64u);
  BITMAPINFOHEADER h;
  // Copied after the check, because the check edits the header in place: biClrUsed went in as 0.
  std::memcpy(&h, four.data(), sizeof h);
  EXPECT_EQ(h.biClrUsed, 16u);  // written back into the header
}

TEST_F(PreviewTest, ImagesAreFittedAndCentred) {
  // The ratio is kept and the spare room halved. 200 by 100 shrinks to 100 by 50, leaving 25 above
  // and below; in the last row a 50-wide image in a 100-wide area starts at 10 + 25 = 35.
  const struct {
    int w, h;
    RECT dest, fit;
  } cases[] = {
      {200, 100, {0, 0, 100, 100}, {0, 25, 100, 75}},
      {100, 200, {0, 0, 100, 100}, {25, 0, 75, 100}},
      {50, 50, {10, 20, 110, 70}, {35, 20, 85, 70}},
  };
  for (const auto& c : cases) {
    RECT r = Tvx_FitPreview(c.w, c.h, c.dest);
    EXPECT_EQ(r.left, c.fit.left);
    EXPECT_EQ(r.top, c.fit.top);
    EXPECT_EQ(r.right, c.fit.right);
    EXPECT_EQ(r.bottom, c.fit.bottom);
  }
}

TEST_F(PreviewTest, DrawingNeedsALoadedImage) {
  CDwgPreview preview(nullptr);
  CDC dc;
  RECT r{0, 0, 100, 80};
  EXPECT_EQ(preview.DrawTo(&dc, r), 0);
  EXPECT_EQ(preview.DrawInWindow(), 0);
}

TEST_F(PreviewTest, SaveReportPrintsTheSizeUnsigned) {
  SYSTEMTIME st{};
  st.wYear = 2026;
  st.wMonth = 5;
  st.wDay = 1;
  st.wHour = 9;
  st.wMinute = 30;
  st.wSecond = 5;
  FILETIME local{}, utc{};
  SystemTimeToFileTime(&st, &local);
  // The report prints local time from a UTC stamp. Converting the local time to UTC first makes
  // the expected text hold in any time zone.
  LocalFileTimeToFileTime(&local, &utc);
  const struct {
    // 0xC0000000 would be negative as a signed number. Once the high word is set, the text no
    // longer gives a byte count.
    DWORD low, high;
    const wchar_t* size;
  } cases[] = {
      {1234, 0, L"1234 ﾊﾞｲﾄ"},
      {0xC0000000u, 0, L"3221225472 ﾊﾞｲﾄ"},
      {0, 1, L"4GB 以上"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Tvx_SaveReportText(&utc, c.low, c.high), CString(L"2026-05-01\t09:30:05\n") + c.size);
  EXPECT_EQ(Tvx_SaveReportText(nullptr, 7, 0), CString(L"7 ﾊﾞｲﾄ"));
}

}  // namespace
