/*
 * Runs MSLIDE and VSLIDE from typed scripts and checks what they leave in the graphics trace and
 * the transcript. Some slides are written by MSLIDE and read back; the others are put together
 * byte by byte by the helpers, which gives fills, libraries and damaged files. Each slide passes
 * through a file in the sandbox directory that VSLIDE opens by name. Trace and transcript carry
 * over between commands, so several tests empty them before a run.
 */
#include <fstream>
#include <iterator>

#include "hostcmds_fixture.h"
#include "win/paths.h"

using namespace hctest;

namespace {

class SlideTest : public HostCmdTest {
 protected:
  // The ASSERT leaves only this helper, not the calling test, and needs it to return void. A color
  // of 0 keeps the colour that setDatabaseDefaults gave, which the trace later shows as c7.
  static void AddLine(const AcGePoint3d& a, const AcGePoint3d& b, int color) {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, Db()->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* l = new AcDbLine(a, b);
    l->setDatabaseDefaults(Db());
    if (color) l->setColorIndex(static_cast<Adesk::UInt16>(color));
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, l), Acad::eOk);
    l->close();
    ms->close();
  }
  static std::vector<std::string> Trace() {
    std::vector<std::string> out;
    for (const auto& v : tvx_graphics_trace())
      out.push_back(N(v.from[0]) + "," + N(v.from[1]) + " " + N(v.to[0]) + "," + N(v.to[1]) + " c" +
                    std::to_string(v.color));
    return out;
  }
  static std::string Base(const char* name) { return tvxtest::SandboxDir() + "/" + name; }
};

}  // namespace

TEST_F(SlideTest, WrittenVectorsReadBack) {
  // The two diagonals span 10 by 5 units and the slide 2000 by 1000 dots, so a unit becomes 200
  // dots and (10,5) is read back as 2000,1000.
  AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0), 1);
  AddLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 0, 0), 0);
  Run(L"MSLIDE\n" + tvx_from_utf8(Base("view")) + L"\n");
  std::ifstream in(Base("view.sld"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops before the fixed offsets below are read from a short or absent file. A slide without
  // records, as SlideBytes builds it, has 33 bytes.
  ASSERT_GE(bytes.size(), 34u) << Transcript();
  EXPECT_EQ(bytes.substr(0, 13), "AutoCAD Slide");
  EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x34);  // words stored low byte first
  // The casts keep a signed char from spreading its sign into the high bits: 2000 is 0x07D0, and
  // its low byte 0xD0 could otherwise turn negative.
  EXPECT_EQ((static_cast<unsigned char>(bytes[19]) | static_cast<unsigned char>(bytes[20]) << 8), 2000);
  EXPECT_EQ((static_cast<unsigned char>(bytes[21]) | static_cast<unsigned char>(bytes[22]) << 8), 1000);

  acedRedraw(nullptr, 0);
  Run(L"VSLIDE\n" + tvx_from_utf8(Base("view.sld")) + L"\n");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"0,0 2000,1000 c1", "0,1000 2000,0 c7"})) << Transcript();

  // Paths spelled the Windows way, as modules pass them.
  std::wstring win = tvx_to_windows(Base("winview"));
  ASSERT_EQ(win.substr(1, 2), L":\\");
  Run(L"MSLIDE\n" + win + L"\n");
  acedRedraw(nullptr, 0);
  Run(L"VSLIDE\n" + win + L".sld\n");
  EXPECT_EQ(Trace().size(), 2u) << Transcript();
}

TEST_F(SlideTest, BadFilesAreRefusedWithAMessage) {
  // The first row differs from the true identification only in its small s and is 46 bytes long.
  // The second has the right identification but ends after 33 bytes.
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"other identification", "AutoCAD slide\r\n\x1a" + std::string(30, '\0'), "ｽﾗｲﾄﾞﾌｧｲﾙ ではありません。"},
      {"too short", "AutoCAD Slide\r\n\x1a" + std::string(17, '\0'), "何か ﾌｧｲﾙｻｲｽﾞ小さくない？"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_transcript_clear();
    acedRedraw(nullptr, 0);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before VSLIDE opens the file.
    std::ofstream(Base("bad.sld"), std::ios::binary) << c.bytes;
    Run(L"VSLIDE\n" + tvx_from_utf8(Base("bad")) + L"\n");
    EXPECT_NE(Transcript().find(c.message), std::string::npos) << Transcript();
    EXPECT_TRUE(Trace().empty());
  }
  Run(L"VSLIDE\n" + tvx_from_utf8(Base("missing")) + L"\n");
  EXPECT_NE(Transcript().find("ｵｰﾌﾟﾝ に失敗しました"), std::string::npos);
}

namespace {
// Slide bytes: the header for high dots (hx, hy), then records.
std::string Word(unsigned v) {
  // Masking and shifting put the low byte first: Word(0xFC00) gives 00 FC. Bits above the
  // sixteenth are dropped.
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// The header takes 31 bytes: 16 of identification, three single bytes and six words. That puts hx
// at offset 19 and hy at 21, where WrittenVectorsReadBack looks for them.
std::string SlideBytes(const std::string& records, unsigned hx = 100, unsigned hy = 100) {
  std::string b = std::string("AutoCAD Slide\r\n\x1a", 16) + std::string(1, '\0') + "\x56\x02" + Word(hx) +
                  Word(hy) + Word(0) + Word(0) + Word(0) + Word(0x1234);
  return b + records + Word(0xFC00);
}
std::string Vector(unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
  return Word(x0) + Word(y0) + Word(x1) + Word(y1);
}
// The index is the low byte and 0xFF the high byte that marks the record, so Color(1) reads as the
// word 0xFF01.
std::string Color(int index) {
  return std::string{static_cast<char>(index), '\xFF'};
}
std::string FillRecord(unsigned x, unsigned y) {
  return std::string{'\0', '\xFD'} + Word(x) + Word(y);
}
// A fill of the polygon: the start record (count n = vertices + 1, negative y), the vertices, the
// closing record.
std::string Fill(const std::vector<std::pair<unsigned, unsigned>>& pts) {
  std::string b = FillRecord(static_cast<unsigned>(pts.size() + 1), 0x8000);
  for (const auto& p : pts) b += FillRecord(p.first, p.second);
  return b + FillRecord(0, 0x8000);
}
// A slide library: identification, directory of (name, offset), empty entry, slides.
std::string Library(const std::vector<std::pair<std::string, std::string>>& slides) {
  std::string head = "AutoCAD Slide Library 1.0\r\n\x1a";
  head.resize(32, '\0');
  // Slides start behind the 32-byte head and one 36-byte entry per slide plus the empty one: with
  // two slides the first lies at 32 + 108 = 140.
  size_t offset = 32 + 36 * (slides.size() + 1);
  std::string dir, body;
  for (const auto& [name, bytes] : slides) {
    std::string entry = name;
    entry.resize(32, '\0');
    entry += Word(offset & 0xFFFF) + Word(offset >> 16);
    dir += entry;
    body += bytes;
    offset += bytes.size();
  }
  return head + dir + std::string(36, '\0') + body;
}
}  // namespace

TEST_F(SlideTest, SolidFillsAreDrawnFilledInTheirColour) {
  // The triangle's slanted side ends row y at x = 4 - y, and its tip at y = 4 gives no row. The
  // notch at (3,1) leaves row 1 whole and splits row 2 into 0 to 2 and 4 to 6. In the last case
  // the first fill record has a positive y and the second a count of 1, so neither starts a
  // polygon.
  struct Case {
    const char* name;
    std::string records;
    std::vector<std::string> trace;
  } cases[] = {
      {"a triangle fills row by row and the walk goes on after it",
       Color(1) + Fill({{0, 0}, {4, 0}, {0, 4}}) + Vector(10, 10, 20, 10),
       {"0,0 4,0 c1", "0,1 3,1 c1", "0,2 2,2 c1", "0,3 1,3 c1", "10,10 20,10 c1"}},
      {"a rectangle keeps its top row",
       Color(3) + Fill({{2, 1}, {5, 1}, {5, 3}, {2, 3}}),
       {"2,1 5,1 c3", "2,2 5,2 c3", "2,3 5,3 c3"}},
      {"a concave outline fills each piece of a row",
       Fill({{0, 0}, {6, 0}, {6, 2}, {4, 2}, {3, 1}, {2, 2}, {0, 2}}),
       {"0,0 6,0 c7", "0,1 6,1 c7", "0,2 2,2 c7", "4,2 6,2 c7"}},
      {"fill records that start nothing are skipped",
       FillRecord(4, 7) + FillRecord(1, 0x8000) + Vector(1, 1, 2, 2),
       {"1,1 2,2 c7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    acedRedraw(nullptr, 0);
    tvx_transcript_clear();
    std::ofstream(Base("fill.sld"), std::ios::binary) << SlideBytes(c.records);
    Run(L"VSLIDE\n" + tvx_from_utf8(Base("fill")) + L"\n");
    EXPECT_EQ(Trace(), c.trace) << Transcript();
  }
}

TEST_F(SlideTest, LibrarySlidesAreFoundByName) {
  std::ofstream(Base("pics.slb"), std::ios::binary) << Library(
      {{"FIRST", SlideBytes(Vector(0, 0, 5, 5))},
       {"Second", SlideBytes(Color(2) + Vector(1, 2, 3, 4) + Fill({{0, 0}, {2, 0}, {2, 1}, {0, 1}}))}});
  std::ofstream(Base("notlib.slb"), std::ios::binary) << SlideBytes(Vector(0, 0, 5, 5));
  struct Case {
    const char* name;
    std::string answer;
    std::vector<std::string> trace;
    const char* message;
  } cases[] = {
      {"first slide, extension added", "pics(first)", {"0,0 5,5 c7"}, nullptr},
      {"second slide, name without case, quoted",
       "\"" + Base("pics.slb") + "(SECOND)\"",
       {"1,2 3,4 c2", "0,0 2,0 c2", "0,1 2,1 c2"},
       nullptr},
      {"a library named the Windows way",
       hctest::Narrow(tvx_to_windows(Base("pics.slb"))) + "(first)",
       {"0,0 5,5 c7"},
       nullptr},
      {"a name the library lacks", "pics(third)", {}, "ｽﾗｲﾄﾞ third が見つかりません。"},
      {"a file that is no library", "notlib(first)", {}, "ｽﾗｲﾄﾞ ﾗｲﾌﾞﾗﾘ ではありません。"},
      {"a missing library", "nolib(first)", {}, "ｵｰﾌﾟﾝ に失敗しました"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    acedRedraw(nullptr, 0);
    tvx_transcript_clear();
    // An answer that starts with a quote or a drive letter is already a full path; the others get
    // the sandbox directory in front.
    std::string answer = c.answer[0] == '"' || c.answer[1] == ':' ? c.answer : Base("") + c.answer;
    Run(L"VSLIDE\n" + tvx_from_utf8(answer) + L"\n");
    EXPECT_EQ(Trace(), c.trace) << Transcript();
    if (c.message) {
      EXPECT_NE(Transcript().find(c.message), std::string::npos) << Transcript();
    }
  }
}

// A few hundred bytes can ask for a quarter of a million fill rows: each row is found in the trace
// in constant time, so the slide draws in moments (it took hours with a linear search).
TEST_F(SlideTest, TallFillsOfATinySlideDrawEveryRow) {
  std::string records;
  // Each fill covers rows 0 to 65535. The four lie on the same dots, but their colours differ, so
  // their rows do not cancel each other. A y of 65535 has its sign bit set, so a negative y alone
  // cannot mark the closing record.
  for (int c = 1; c <= 4; ++c) records += Color(c) + Fill({{0, 0}, {10, 0}, {10, 65535}, {0, 65535}});
  std::string bytes = SlideBytes(records, 10, 65535);
  EXPECT_LT(bytes.size(), 300u);
  std::ofstream(Base("tall.sld"), std::ios::binary) << bytes;
  Run(L"VSLIDE\n" + tvx_from_utf8(Base("tall")) + L"\n");
  std::vector<TvxTraceVector> trace = tvx_graphics_trace();
  ASSERT_EQ(trace.size(), 4u * 65536u);
  EXPECT_EQ(trace.front().color, 1);
  EXPECT_DOUBLE_EQ(trace.back().from[1], 65535);
  // Drawn again over itself the XOR erases it all.
  std::ofstream(Base("twice.sld"), std::ios::binary) << SlideBytes(records + records, 10, 65535);
  // Nothing clears the screen between the two slides, so the trace can only end up empty if VSLIDE
  // drops the earlier picture before it draws.
  Run(L"VSLIDE\n" + tvx_from_utf8(Base("twice")) + L"\n");
  EXPECT_TRUE(tvx_graphics_trace().empty());
}

namespace {

// A slide of a few hundred bytes asking for more rows than any screen has: fills are clipped to the
// slide's own screen and the temporary graphics stay bounded.
TEST_F(SlideTest, FillsAreClippedToTheScreenAndTheTraceIsBounded) {
  std::ofstream(Base("clip.sld"), std::ios::binary)
      << SlideBytes(Color(1) + Fill({{0, 0}, {60000, 0}, {60000, 60000}, {0, 60000}}), 10, 20);
  Run(L"VSLIDE\n" + tvx_from_utf8(Base("clip")) + L"\n");
  std::vector<TvxTraceVector> trace = tvx_graphics_trace();
  // Clipping to hy = 20 leaves rows 0 to 20, and clipping to hx = 10 ends each of them at x = 10.
  ASSERT_EQ(trace.size(), 21u);
  EXPECT_DOUBLE_EQ(trace.front().to[0], 10);
  EXPECT_DOUBLE_EQ(trace.back().from[1], 20);

  std::string records;
  // Sixteen fills of 65536 rows make exactly 1 << 20 vectors, so the seventeenth is over the
  // limit. Colour 1 still in front shows that the earliest rows are kept.
  for (int c = 1; c <= 17; ++c) records += Color(c) + Fill({{0, 0}, {10, 0}, {10, 65535}, {0, 65535}});
  std::string bytes = SlideBytes(records, 10, 65535);
  EXPECT_LT(bytes.size(), 1000u);
  std::ofstream(Base("huge.sld"), std::ios::binary) << bytes;
  Run(L"VSLIDE\n" + tvx_from_utf8(Base("huge")) + L"\n");
  trace = tvx_graphics_trace();
  EXPECT_EQ(trace.size(), size_t{1} << 20);
  EXPECT_EQ(trace.front().color, 1);
}

}  // namespace

namespace {
// The vectors of a slide written of the drawing that the script makes, as VSLIDE reads them back.
std::vector<std::string> SlideOf(const std::wstring& script) {
  // Each call starts from a new drawing and writes to the same file name. Colours are left out of
  // the result, so slides that differ in colour alone would compare equal.
  FreshDrawing();
  Type(script);
  std::string base = tvxtest::SandboxDir() + "/drawn";
  Type(L"MSLIDE\n" + tvx_from_utf8(base) + L"\n");
  acedRedraw(nullptr, 0);
  Type(L"VSLIDE\n" + tvx_from_utf8(base + ".sld") + L"\n");
  std::vector<std::string> out;
  for (const auto& v : tvx_graphics_trace())
    out.push_back(N(v.from[0]) + "," + N(v.from[1]) + " " + N(v.to[0]) + "," + N(v.to[1]));
  return out;
}
}  // namespace

// Texts are written as the strokes of their glyphs, so that texts that differ in one character give
// different slides; block references and dimensions are written by what they hold.
TEST_F(SlideTest, TextsAndWhatReferencesHoldAreWrittenAsTheyAreDrawn) {
  // In the block row both scripts share name, window and insertion, so only the circle or the
  // cross inside B can make the slides differ.
  struct Case {
    const char* name;
    std::wstring a, b;  // two drawings that differ only in what they show
  } cases[] = {
      {"text", L"TEXT 0,0 5 0 V1\n", L"TEXT 0,0 5 0 V2\n"},
      {"multi-line text", L"MTEXT 0,0 40,-20 V1\n\n", L"MTEXT 0,0 40,-20 V2\n\n"},
      {"block reference", L"CIRCLE 0,0 5\n-BLOCK B 0,0 W -6,-6 6,6\n\n-INSERT B 10,10 1 1 0\n",
       L"LINE -5,-5 5,5\n\nLINE -5,5 5,-5\n\n-BLOCK B 0,0 W -6,-6 6,6\n\n-INSERT B 10,10 1 1 0\n"},
      {"dimension", L"DIMLINEAR 0,0 10,0 5,5\n", L"DIMLINEAR 0,0 12,0 5,5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> a = SlideOf(c.a), b = SlideOf(c.b);
    EXPECT_GT(a.size(), 4u) << Transcript();  // more than an extents box
    EXPECT_NE(a, b) << Transcript();
  }
}
