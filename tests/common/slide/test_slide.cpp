// Slide files: loading (with the refusals and their messages), the fit-and-centre mapping, every
// record kind as drawn on a recording device context, and a slide written by the host's MSLIDE.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common.h"
#include "test_support.h"
#include "tvx_slide.h"

namespace {

// A slide built byte by byte: the header, then records.
class SlideBytes {
 public:
  // The header comes to 31 bytes: 17 of identification, type, level, two extents, a four-byte
  // aspect, the fill word and the byte-order word. Passing the length 16 fixes how much of the
  // literal is taken, and the resize pads or cuts another ident to 17 bytes, so the fields behind
  // it keep their offsets.
  SlideBytes(int highX, int highY, const std::string& ident = std::string("AutoCAD Slide\r\n\x1a", 16)) {
    b_ = ident;
    b_.push_back('\0');
    b_.resize(17, '\0');
    Byte(0x56);  // type
    Byte(2);     // level
    Word(highX);
    Word(highY);
    Word(0x9680);  // aspect 10,000,000 x 1.0 = 0x00989680
    Word(0x0098);
    Word(0);       // hardware fill
    Word(0x1234);  // byte order
  }
  // Eight bytes without a type byte of its own: the high byte of x1 lies where the other records
  // carry theirs, as the second byte.
  SlideBytes& Vector(int x1, int y1, int x2, int y2) {
    Word(x1), Word(y1), Word(x2), Word(y2);
    return *this;
  }
  // Both ends count from the last point, and the from-point becomes the new last point. With
  // (10,10) before it, (5,-5) and (10,0) give a line from (15,5) to (20,10) and leave (15,5).
  SlideBytes& OffsetVector(int dx1, int dy1, int dx2, int dy2) {
    Byte(dx1), Byte(0xFB), Byte(dy1), Byte(dx2), Byte(dy2);
    return *this;
  }
  SlideBytes& CommonEnd(int dx, int dy) {
    Byte(dx), Byte(0xFE), Byte(dy);
    return *this;
  }
  SlideBytes& Color(int index) {
    Byte(index), Byte(0xFF);
    return *this;
  }
  // The same record opens, fills and closes a polygon. With the top bit of y set it is an opening
  // or a closing one, and the opening x is one more than the vertices announced: 4 stands for
  // three.
  SlideBytes& Fill(int x, int y) {
    Byte(0), Byte(0xFD), Word(x), Word(y);
    return *this;
  }
  SlideBytes& End() {
    Byte(0), Byte(0xFC);
    return *this;
  }
  // For sequences the other builders cannot produce, such as a record cut in the middle or a
  // foreign type byte.
  SlideBytes& Raw(std::initializer_list<int> bytes) {
    for (int v : bytes) Byte(v);
    return *this;
  }
  const std::string& str() const { return b_; }

 private:
  // The mask turns a negative offset into its two's complement byte, so -5 goes out as 0xFB.
  void Byte(int v) { b_.push_back(static_cast<char>(v & 0xFF)); }
  // Low byte first, so the byte-order word 0x1234 is stored as 34 12.
  void Word(int v) { Byte(v), Byte(v >> 8); }
  std::string b_;
};

class SlideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
  }
  std::wstring Write(const std::string& name, const std::string& bytes) {
    return tvx_from_utf8(tvxtest::WriteFile(tvxtest::SandboxDir() + "/" + name, bytes));
  }
  // Loads the bytes; fails the test when the slide is refused.
  void LoadBytes(const std::string& bytes) {
    // A failed ASSERT returns from this helper only; the calling test goes on with whatever the
    // load left in slide_.
    CString error;
    ASSERT_TRUE(slide_.Load(Write("t.sld", bytes).c_str(), error)) << tvx_to_utf8(std::wstring(error));
    ASSERT_TRUE(error.IsEmpty());
  }
  // The device context keeps recording for the whole test, so the result covers each Draw made on
  // dc_ so far, in drawing order. Tests that count per row use a context of their own.
  std::vector<TvxGdiOp> Ops(const char* kind) {
    std::vector<TvxGdiOp> out;
    for (const TvxGdiOp& op : tvx_dc_ops(dc_.m_hDC))
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  // The lines drawn, as from and to points.
  std::vector<std::vector<POINT>> Lines() {
    std::vector<std::vector<POINT>> out;
    for (const TvxGdiOp& op : Ops("LineTo")) out.push_back(op.pts);
    return out;
  }
  CDC dc_;
  CSlide slide_;
};

// The sizes are compared first, which keeps the indexing in range. Order counts too: a line drawn
// from its other end is not the same.
bool Same(const std::vector<POINT>& pts, std::initializer_list<POINT> expected) {
  if (pts.size() != expected.size()) return false;
  size_t i = 0;
  for (POINT p : expected) {
    if (pts[i].x != p.x || pts[i].y != p.y) return false;
    ++i;
  }
  return true;
}

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

TEST_F(SlideTest, RefusedFilesGiveTheirMessageAndDrawAsEmpty) {
  std::string valid = SlideBytes(100, 100).Vector(0, 0, 100, 100).End().str();
  std::string lower = SlideBytes(100, 100, "autocad slide\r\n\x1a").Vector(0, 0, 100, 100).End().str();
  std::wstring missing = tvx_from_utf8(tvxtest::SandboxDir() + "/none.sld");
  // 33 bytes is one less than the 34 that the header-only test below loads, so the two tests
  // together pin the smallest accepted size.
  std::wstring shortFile = Write("short.sld", valid.substr(0, 33));
  std::wstring wrongCase = Write("lower.sld", lower);
  struct Row {
    std::wstring path;
    std::wstring message;
  } rows[] = {
      {missing, L"[ " + missing + L" ]\nﾌｧｲﾙ の ｵｰﾌﾟﾝ に失敗しました。"},
      {shortFile, L"何か ﾌｧｲﾙｻｲｽﾞ小さくない？"},
      {wrongCase, L"[ " + wrongCase + L" ]\nｽﾗｲﾄﾞﾌｧｲﾙ ではありません。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tvx_to_utf8(row.path));
    LoadBytes(valid);  // a previous slide is dropped by the failing load
    CString error;
    EXPECT_FALSE(slide_.Load(row.path.c_str(), error));
    EXPECT_EQ(std::wstring(error), row.message);
    EXPECT_EQ(slide_.m_nSize, 0);
    EXPECT_EQ(slide_.m_nHighX, 0);
    EXPECT_EQ(slide_.Draw(&dc_, CRect(0, 0, 100, 100), FALSE), 0);
  }
  EXPECT_TRUE(Lines().empty());
  // One background for each of the three rows: Draw still paints the rectangle after a refused
  // load, though it returns 0 and draws no line.
  EXPECT_EQ(Ops("FillRect").size(), 3u);
}

TEST_F(SlideTest, HeaderOnlyFileLoadsAndDrawsTheBackgroundOnly) {
  std::string bytes = SlideBytes(640, 480).str();
  // Three zero bytes bring the 31-byte header up to the accepted size. They are too few for a
  // vector and there is no end record, hence the 0 from Draw.
  bytes.resize(34, '\0');
  LoadBytes(bytes);
  EXPECT_EQ(slide_.m_nSize, 34);
  EXPECT_EQ(slide_.m_nType, 0x56);
  EXPECT_EQ(slide_.m_nLevel, 2);
  EXPECT_EQ(slide_.m_nHighX, 640);
  EXPECT_EQ(slide_.m_nHighY, 480);
  EXPECT_EQ(slide_.m_nAspect, 10000000);
  EXPECT_EQ(slide_.Draw(&dc_, CRect(0, 0, 64, 48), FALSE), 0);
  ASSERT_EQ(Ops("FillRect").size(), 1u);
  EXPECT_EQ(Ops("FillRect")[0].color, RGB(0, 0, 0));  // the host's default background
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Ops("Polygon").empty());
}

TEST_F(SlideTest, SlideIsFittedAndCentredWithYUpwards) {
  LoadBytes(SlideBytes(1000, 500).Vector(0, 0, 1000, 500).End().str());
  EXPECT_EQ(slide_.Draw(&dc_, CRect(0, 0, 200, 200), FALSE), 1);
  // The width allows 200/1000 = 0.2 and the height 200/500 = 0.4; the smaller one is used for both
  // axes. The picture is then 200 by 100, and the 100 pixels left over are split above and below.
  EXPECT_DOUBLE_EQ(slide_.m_dScaleX, 0.2);
  EXPECT_DOUBLE_EQ(slide_.m_dScaleY, 0.2);
  // 50 pixels above and below.
  EXPECT_EQ(slide_.m_rcPlace, CRect(0, 50, 200, 150));
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Same(Lines()[0], {{0, 150}, {200, 50}}));
}

TEST_F(SlideTest, EveryRecordKindDraws) {
  LoadBytes(SlideBytes(100, 100)
                .Vector(10, 10, 20, 10)      // last point (10,10)
                .OffsetVector(5, -5, 10, 0)  // (15,5) to (20,10); last (15,5)
                .CommonEnd(-5, 5)            // (15,5) to (10,10)
                .Color(1)
                .Vector(0, 0, 0, 100)
                .Fill(4, 0x8000)  // a fill of three vertices
                .Fill(0, 0)
                .Fill(100, 0)
                .Fill(100, 100)
                .Fill(4, 0x8000)  // closes it
                .Fill(1, 0x8000)  // starts nothing
                .Vector(50, 50, 60, 60)
                .End()
                .Vector(0, 0, 100, 100)  // after the end record: never drawn
                .str());
  // A pen colour that no record of this slide selects, so the lines drawn before the colour record
  // can be told from those after it.
  CPen green(PS_SOLID, 1, RGB(0, 255, 0));
  dc_.SelectObject(&green);
  EXPECT_EQ(slide_.Draw(&dc_, CRect(0, 0, 100, 100), FALSE), 1);

  // Scale 1 in a 100 pixel square leaves x alone and turns y into 100 - y, so the slide's (10,10)
  // is expected at (10,90). The fifth line is the one after the fills; a sixth would mean that the
  // walk ran past the end record.
  std::vector<TvxGdiOp> lines = Ops("LineTo");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(Same(lines[0].pts, {{10, 90}, {20, 90}}));
  EXPECT_TRUE(Same(lines[1].pts, {{15, 95}, {20, 90}}));
  EXPECT_TRUE(Same(lines[2].pts, {{15, 95}, {10, 90}}));
  EXPECT_TRUE(Same(lines[3].pts, {{0, 100}, {0, 0}}));
  EXPECT_TRUE(Same(lines[4].pts, {{50, 50}, {60, 40}}));
  // Until the first colour record the DC's own pen draws; then the host's colour of the index.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i].penColor, RGB(0, 255, 0)) << i;
  for (int i = 3; i < 5; ++i) EXPECT_EQ(lines[i].penColor, kRed) << i;

  std::vector<TvxGdiOp> fills = Ops("Polygon");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_TRUE(Same(fills[0].pts, {{0, 100}, {100, 100}, {100, 0}}));
  EXPECT_EQ(fills[0].brushColor, kRed);
}

TEST_F(SlideTest, FillBeforeAnyColourUsesIndexSeven) {
  // An opening x of 3 announces two vertices. 0xFFFF serves as well as 0x8000 for the y of the
  // opening and closing records, and the x of the closing one is 0 here, so it need not repeat the
  // count.
  LoadBytes(SlideBytes(10, 10).Fill(3, 0xFFFF).Fill(0, 0).Fill(10, 0).Fill(0, 0xFFFF).End().str());
  EXPECT_EQ(slide_.Draw(&dc_, CRect(0, 0, 10, 10), FALSE), 1);
  ASSERT_EQ(Ops("Polygon").size(), 1u);
  EXPECT_EQ(Ops("Polygon")[0].brushColor, kWhite);
}

TEST_F(SlideTest, FillCutShortByAnotherRecordEndsThere) {
  // Four vertices announced, three given: the colour record ends the fill and still applies.
  LoadBytes(SlideBytes(10, 10)
                .Fill(5, 0x8000)
                .Fill(0, 0)
                .Fill(10, 0)
                .Fill(10, 10)
                .Color(1)
                .Vector(0, 0, 10, 10)
                .Fill(0, 0)  // no fill in progress: skipped
                .End()
                .str());
  // The result is 1 although a vertex record stands outside a fill: such a record is passed over
  // and does not stop the walk.
  EXPECT_EQ(slide_.Draw(&dc_, CRect(0, 0, 10, 10), FALSE), 1);
  std::vector<TvxGdiOp> fills = Ops("Polygon");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_TRUE(Same(fills[0].pts, {{0, 10}, {10, 10}, {10, 0}}));
  // The polygon is painted before the new colour takes effect, so it still has the white of index
  // 7 while the line after it is red.
  EXPECT_EQ(fills[0].brushColor, kWhite);
  ASSERT_EQ(Ops("LineTo").size(), 1u);
  EXPECT_EQ(Ops("LineTo")[0].penColor, kRed);
}

// Each slide begins with one good vector, which must be drawn even though the walk fails later.
// The cut records hold 5 of 8, 4 of 5 and 4 of 6 bytes. Data ending neatly between two records
// also gives 0, because only the end record makes a drawing complete.
TEST_F(SlideTest, WalkStopsWithoutCompletingAtForeignOrCutRecords) {
  struct Row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"type 0x90",
       SlideBytes(100, 100).Vector(0, 0, 10, 10).Raw({0, 0x90}).Vector(0, 0, 20, 20).End().str()},
      {"cut vector", SlideBytes(100, 100).Vector(0, 0, 10, 10).Raw({5, 0, 6, 0, 7}).str()},
      {"cut offset vector", SlideBytes(100, 100).Vector(0, 0, 10, 10).Raw({1, 0xFB, 1, 1}).str()},
      {"cut fill", SlideBytes(100, 100).Vector(0, 0, 10, 10).Raw({0, 0xFD, 1, 0}).str()},
      {"no end record", SlideBytes(100, 100).Vector(0, 0, 10, 10).str()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    LoadBytes(row.bytes);
    EXPECT_EQ(slide_.Draw(&dc, CRect(0, 0, 100, 100), FALSE), 0);
    int lines = 0;
    for (const TvxGdiOp& op : tvx_dc_ops(dc.m_hDC)) lines += op.kind == "LineTo";
    EXPECT_EQ(lines, 1);
  }
}

TEST_F(SlideTest, FramedDrawingLeavesTwoPixelsAndASunkenEdge) {
  LoadBytes(SlideBytes(100, 100).Vector(0, 0, 100, 100).End().str());
  // The rectangle is 104 pixels square; two pixels off each side leave 100, so the scale is 1 and
  // the slide's origin falls on (12,112). The background and the edge still take the full
  // rectangle.
  EXPECT_EQ(slide_.Draw(&dc_, CRect(10, 10, 114, 114), TRUE), 1);
  ASSERT_EQ(Ops("FillRect").size(), 1u);
  EXPECT_EQ(CRect(10, 10, 114, 114), Ops("FillRect")[0].rc);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Same(Lines()[0], {{12, 112}, {112, 12}}));
  ASSERT_EQ(Ops("DrawEdge").size(), 1u);
  EXPECT_EQ(CRect(10, 10, 114, 114), Ops("DrawEdge")[0].rc);
  // The mask looks at the four side bits alone, so other edge flags may be set as well.
  EXPECT_EQ(Ops("DrawEdge")[0].flags & BF_RECT, static_cast<UINT>(BF_RECT));
}

// The background is painted in each case. A framed rectangle that is too small gets no edge,
// whereas a slide without extent in a large enough one does, so the size is judged before the edge
// is drawn and the extent does not hold it back.
TEST_F(SlideTest, TooSmallRectangleOrNoExtentDrawsNoRecords) {
  struct Row {
    const char* name;
    int highX, highY;
    CRect rect;
    BOOL framed;
    size_t edges;
  } rows[] = {
      {"framed 6 x 6 leaves 2 x 2", 100, 100, CRect(0, 0, 6, 6), TRUE, 0},
      {"3 x 2", 100, 100, CRect(0, 0, 3, 2), FALSE, 0},
      {"slide without extent", 0, 0, CRect(0, 0, 50, 50), TRUE, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    LoadBytes(SlideBytes(row.highX, row.highY).Vector(0, 0, 100, 100).End().str());
    EXPECT_EQ(slide_.Draw(&dc, row.rect, row.framed), 0);
    size_t lines = 0, fills = 0, edges = 0;
    for (const TvxGdiOp& op : tvx_dc_ops(dc.m_hDC)) {
      lines += op.kind == "LineTo";
      fills += op.kind == "FillRect";
      edges += op.kind == "DrawEdge";
    }
    EXPECT_EQ(lines, 0u);
    EXPECT_EQ(fills, 1u);
    EXPECT_EQ(edges, row.edges);
  }
}

TEST_F(SlideTest, BackgroundComesFromTheHostEnvironment) {
  // The environment holds the colour as a decimal number: 16777215 is 0xFFFFFF, white.
  ASSERT_EQ(acedSetEnv(L"Background", L"16777215"), RTNORM);
  CSlide empty;
  EXPECT_EQ(empty.Draw(&dc_, CRect(0, 0, 40, 30), FALSE), 0);
  ASSERT_EQ(Ops("FillRect").size(), 1u);
  EXPECT_EQ(Ops("FillRect")[0].color, kWhite);
  EXPECT_EQ(CRect(0, 0, 40, 30), Ops("FillRect")[0].rc);
}

TEST_F(SlideTest, ClearEmptiesEveryMember) {
  LoadBytes(SlideBytes(300, 200).Vector(0, 0, 300, 200).End().str());
  // Drawing first gives the scale (0.1 here) and the place rectangle values other than zero;
  // without it the last two checks would hold even if Clear left those members alone.
  slide_.Draw(&dc_, CRect(0, 0, 30, 20), FALSE);
  slide_.Clear();
  EXPECT_EQ(slide_.m_hContent, nullptr);
  EXPECT_EQ(slide_.m_nSize, 0);
  EXPECT_EQ(slide_.m_nHighX, 0);
  EXPECT_EQ(slide_.m_nHighY, 0);
  EXPECT_EQ(slide_.m_nAspect, 0);
  EXPECT_EQ(slide_.m_dScaleX, 0);
  EXPECT_TRUE(slide_.m_rcPlace.IsRectEmpty());
}

TEST_F(SlideTest, SlideWrittenByTheHostReadsBack) {
  // The empty string is the Enter that ends LINE.
  ASSERT_EQ(acedCommandS(RTSTR, L"_LINE", RTSTR, L"0,0", RTSTR, L"100,50", RTSTR, L"", RTNONE), RTNORM);
  std::wstring path = tvx_from_utf8(tvxtest::SandboxDir() + "/line.sld");
  ASSERT_EQ(acedCommandS(RTSTR, L"_MSLIDE", RTSTR, path.c_str(), RTNONE), RTNORM);
  CString error;
  ASSERT_TRUE(slide_.Load(path.c_str(), error)) << tvx_to_utf8(std::wstring(error));
  // The extents keep the 2:1 shape of the 100 by 50 line. At 200 by 100 pixels the scale is 0.1,
  // and the line runs from corner to corner, so the host wrote it across the full extent.
  EXPECT_EQ(slide_.m_nHighX, 2000);
  EXPECT_EQ(slide_.m_nHighY, 1000);
  EXPECT_EQ(slide_.Draw(&dc_, CRect(0, 0, 200, 100), FALSE), 1);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Same(Lines()[0], {{0, 100}, {200, 0}}));
  EXPECT_EQ(Ops("LineTo")[0].penColor, kWhite);  // a BYLAYER line on layer 0 is written with index 7
  // A person can look at it.
  EXPECT_TRUE(tvx_render_ops_png(tvx_dc_ops(dc_.m_hDC), 200, 100, tvxtest::SandboxDir() + "/line.png"));
}

}  // namespace
