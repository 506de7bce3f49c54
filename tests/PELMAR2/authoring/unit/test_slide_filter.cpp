// The preview slide's copy filter on hand-made slides of both byte orders.
#include <filesystem>

#include "crendal_fixture.h"
#include "def_slide.h"
#include "test_support.h"

namespace crendaltest {
namespace {

// A 31-byte header whose byte 29 names the byte order.
std::string Header(bool lowFirst) {
  std::string h = "TESTSLIDE header text\r\n\x1a";
  h.resize(31, '\x01');
  h[29] = lowFirst ? '\x34' : '\x12';
  return h;
}

// Writes each record's bytes (given high byte first) in the header's order: the first two bytes of
// a record are its word, the rest its data bytes.
std::string Records(bool lowFirst, std::initializer_list<std::string> records) {
  std::string out;
  for (const std::string& r : records) {
    std::string w = r;
    if (lowFirst && w.size() >= 2) std::swap(w[0], w[1]);
    out += w;
  }
  return out;
}

TEST(SlideFilter, ColourTwoFiftyFiveBecomesZeroAndDataBytesStayAsTheyAre) {
  const std::string vector("\x00\x10\x00\x20\x00\x30\x00\x40", 8);
  const std::string colour255("\xFF\xFF", 2), colour7("\xFF\x07", 2), zero("\x00\x00", 2);
  // Data bytes that look like colour 255 must be kept: only whole words are records.
  const std::string offset("\xFB\x05\xFF\xFF\x01", 5), fill("\xFD\x02\xFF\xFF\xFF\xFF", 6);
  const std::string endpoint("\xFE\x03\xFF", 3), end("\xFC\x00", 2);
  for (bool lowFirst : {true, false}) {
    SCOPED_TRACE(lowFirst ? "low byte first" : "high byte first");
    std::string head = Header(lowFirst);
    std::string raw = head + Records(lowFirst, {vector, colour255, offset, fill, endpoint, colour255, colour7, end});
    std::string expected = head + Records(lowFirst, {vector, zero, offset, fill, endpoint, zero, colour7, end});
    EXPECT_EQ(Def_FilterSlideBytes(raw), expected);

    std::string plain = head + Records(lowFirst, {vector, offset, colour7, endpoint, end});
    EXPECT_EQ(Def_FilterSlideBytes(plain), plain);
  }
}

TEST(SlideFilter, BytesCutShortAreCopiedAsFarAsTheyGo) {
  const std::string head = Header(true);
  struct Case {
    std::string raw, expected;
  };
  const Case cases[] = {
      {head.substr(0, 12), head.substr(0, 12)},
      {head, head},
      {head + std::string("\x05\xFB\xFF", 3), head + std::string("\x05\xFB\xFF", 3)},
      {head + std::string("\x02\xFD\xFF\xFF", 4), head + std::string("\x02\xFD\xFF\xFF", 4)},
      {head + std::string("\xFF\xFF\xFF", 3), head + std::string("\x00\x00\xFF", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Def_FilterSlideBytes(c.raw), c.expected) << c.raw.size();
}

TEST(SlideFilter, FileCopyOrTheMessageAndNoPreview) {
  std::string dir = tvxtest::SandboxDir();
  std::string raw = Header(true) + std::string("\xFF\xFF\x00\xFC", 4);
  tvxtest::WriteFile(dir + "/raw.sld", raw);
  ASSERT_TRUE(Def_FilterSlide(tvx_to_windows(dir + "/raw.sld"), tvx_to_windows(dir + "/preview.sld")));
  EXPECT_EQ(tvxtest::ReadFile(dir + "/preview.sld"), Header(true) + std::string("\x00\x00\x00\xFC", 4));

  tvx_transcript_clear();
  std::wstring missing = tvx_to_windows(dir + "/missing.sld");
  EXPECT_FALSE(Def_FilterSlide(missing, tvx_to_windows(dir + "/none.sld")));
  EXPECT_EQ(tvx_transcript(), L"\n[" + missing + L"]ファイルがオープンできません.");
  EXPECT_FALSE(std::filesystem::exists(dir + "/none.sld"));

  tvx_transcript_clear();
  std::wstring unwritable = tvx_to_windows(dir + "/nowhere/preview.sld");
  EXPECT_FALSE(Def_FilterSlide(tvx_to_windows(dir + "/raw.sld"), unwritable));
  EXPECT_EQ(tvx_transcript(), L"\n[" + unwritable + L"]ファイルがオープンできません.");
}

}  // namespace
}  // namespace crendaltest
