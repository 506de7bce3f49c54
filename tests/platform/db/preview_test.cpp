// The preview picture a saved drawing carries: drawn from what the drawing holds when it is saved.
#include <cmath>
#include <limits>

#include "db/dbents.h"
#include "db/dxffile.h"
#include "db_fixture.h"

namespace {

// A preview as rows of colour indexes, top row first.
struct Picture {
  int w = 0, h = 0, bits = 0;
  std::vector<std::vector<int>> rows;
  int count(int index) const {
    int n = 0;
    for (const auto& r : rows)
      for (int v : r) n += v == index;
    return n;
  }
  // The box of the pixels that are not background: left, top, right, bottom; all -1 when none.
  std::array<int, 4> drawn() const {
    std::array<int, 4> b{-1, -1, -1, -1};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (rows[y][x] != 0) {
          if (b[0] < 0) b = {x, y, x, y};
          b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
        }
    return b;
  }
};

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

Picture Decode(const std::string& dib) {
  Picture p;
  if (dib.size() < 40) return p;
  p.w = static_cast<int>(U32(dib, 4)), p.h = static_cast<int>(U32(dib, 8)), p.bits = dib[14];
  std::size_t colours = U32(dib, 32), at = 40 + colours * 4;
  if (p.bits != 8 || dib.size() < at + static_cast<std::size_t>(p.w) * p.h) return p;
  p.rows.assign(p.h, std::vector<int>(p.w));
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      p.rows[p.h - 1 - y][x] = static_cast<unsigned char>(dib[at + static_cast<std::size_t>(y) * p.w + x]);
  return p;
}

// The preview stored in a saved container.
Picture Stored(const std::string& file) {
  std::string b = tvxtest::ReadFile(file);
  if (b.size() < 170) return {};
  std::uint32_t dir = U32(b, 13), start = U32(b, dir + 31), size = U32(b, dir + 35);
  if (start + static_cast<std::uint64_t>(size) > b.size()) return {};
  return Decode(b.substr(start, size));
}

TEST_F(DbTest, SavedPreviewShowsTheDrawingFittedInItsColours) {
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 300, 0));
  l->setColorIndex(1);
  add(l);
  add(new AcDbCircle(AcGePoint3d(200, 150, 0), AcGeVector3d::kZAxis, 40));  // ByLayer: 7 on layer 0
  ASSERT_EQ(db->saveAs(wpath("fitted.dwg").c_str()), Acad::eOk);
  Picture p = Stored(path("fitted.dwg"));
  ASSERT_EQ(p.bits, 8);
  EXPECT_EQ(p.w, kTvxPreviewWidth);
  EXPECT_EQ(p.h, kTvxPreviewHeight);
  EXPECT_GT(p.count(1), 100);  // the red diagonal
  EXPECT_GT(p.count(7), 50);   // the circle
  // The extents fill the picture inside a margin; the diagonal runs from the lower left up.
  std::array<int, 4> b = p.drawn();
  EXPECT_GE(b[0], 5);
  EXPECT_LE(b[0], 15);
  EXPECT_GE(b[1], 5);
  EXPECT_LE(b[1], 15);
  EXPECT_GE(b[2], p.w - 16);
  EXPECT_LE(b[2], p.w - 6);
  EXPECT_GE(b[3], p.h - 16);
  EXPECT_LE(b[3], p.h - 6);
  EXPECT_EQ(p.rows[b[3]][b[0]], 1);
  EXPECT_EQ(p.rows[b[1]][b[2]], 1);
  EXPECT_EQ(p.rows[0][0], 0);
  // The colour table gives the index colours on a black ground.
  std::string bytes = tvxtest::ReadFile(path("fitted.dwg"));
  std::uint32_t dibAt = U32(bytes, U32(bytes, 13) + 31);
  EXPECT_EQ(U32(bytes, dibAt + 40) & 0xFFFFFF, 0u);
  EXPECT_EQ(U32(bytes, dibAt + 40 + 4) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(U32(bytes, dibAt + 40 + 28) & 0xFFFFFF, 0xFFFFFFu);
}

// Nothing to fit: the plain background, and no failure.
TEST_F(DbTest, PreviewOfNothingToFitIsPlain) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    AcGePoint3d a, b;  // a line, or none when both are the origin
  } cases[] = {
      {"empty drawing", AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0)},
      {"huge extents", AcGePoint3d(0, 0, 0), AcGePoint3d(1e30, 1e30, 0)},
      {"not finite", AcGePoint3d(0, 0, 0), AcGePoint3d(nan, 5, 0)},
      {"infinite", AcGePoint3d(-inf, 0, 0), AcGePoint3d(5, 5, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase other(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(&other);
    if (!c.b.isEqualTo(c.a)) {
      AcDbBlockTableRecord* ms = nullptr;
      ASSERT_EQ(acdbOpenObject(ms, other.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
      auto* l = new AcDbLine(c.a, c.b);
      EXPECT_EQ(ms->appendAcDbEntity(l), Acad::eOk);
      l->close();
      ms->close();
    }
    ASSERT_EQ(other.saveAs(wpath("plain.dwg").c_str()), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(db);
    Picture p = Stored(path("plain.dwg"));
    ASSERT_EQ(p.bits, 8);
    EXPECT_EQ(p.count(0), p.w * p.h);
    EXPECT_TRUE(acdbGetPreviewBitmapFromDwg(wpath("plain.dwg").c_str()));
  }
}

// A drawing read with a preview and saved again carries a preview of what it holds now; the
// preview made on request is the same picture.
TEST_F(DbTest, SavingAgainDrawsAFreshPreview) {
  ASSERT_EQ(db->saveAs(wpath("old.dwg").c_str()), Acad::eOk);
  EXPECT_EQ(Stored(path("old.dwg")).count(0), kTvxPreviewWidth * kTvxPreviewHeight);
  AcDbDatabase other(false, true);
  ASSERT_EQ(other.readDwgFile(wpath("old.dwg").c_str()), Acad::eOk);
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, other.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
  l->setColorIndex(3);
  EXPECT_EQ(ms->appendAcDbEntity(l), Acad::eOk);
  l->close();
  ms->close();
  ASSERT_EQ(other.saveAs(wpath("new.dwg").c_str()), Acad::eOk);
  EXPECT_GT(Stored(path("new.dwg")).count(3), 100);
  ASSERT_EQ(acdbMakeDrawingPreview(&other), Acad::eOk);
  EXPECT_GT(Decode(other.tvxThumbnailDib()).count(3), 100);
  acdbHostApplicationServices()->setWorkingDatabase(db);
}

}  // namespace
