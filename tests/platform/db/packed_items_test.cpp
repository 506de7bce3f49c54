// Items held packed come back member for member (also members their kind does not use), and the
// extended data an object holds packed still follows the host's transforms.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "db_fixture.h"
#include "ed/resbuf.h"
#include "ed/transcript.h"

namespace {
// Exact: the bits of the reals (a negative zero, a NaN's payload), every member whatever the kind.
::testing::AssertionResult sameItem(const TvxDxfItem& a, const TvxDxfItem& b) {
  if (a.code != b.code || a.kind != b.kind)
    return ::testing::AssertionFailure() << "code/kind " << a.code << "/" << int(a.kind) << " vs " << b.code << "/"
                                         << int(b.kind);
  if (a.str != b.str) return ::testing::AssertionFailure() << "str of code " << a.code;
  // Reals are compared as bytes: with == the NaN coordinate of the 1011 item would differ from its
  // own copy, and a lost sign of -0.0 would go unnoticed.
  if (std::memcmp(a.v, b.v, sizeof a.v) != 0) return ::testing::AssertionFailure() << "v of code " << a.code;
  if (a.i != b.i) return ::testing::AssertionFailure() << "i of code " << a.code << ": " << a.i << " vs " << b.i;
  if (a.id != b.id) return ::testing::AssertionFailure() << "id of code " << a.code;
  return ::testing::AssertionSuccess();
}

// Builds the list that the round trip test packs. Its values sit at the limits of each kind, so an
// encoding that shortens small numbers or leaves out zero members has to keep every one of them
// apart.
TvxDxfItems unusualItems() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double payloadNan;
  // An exponent of all ones with the top fraction bit set is a quiet NaN; the low bits 0x123 are
  // its payload. Copying the bytes with memcpy carries the payload over without any arithmetic
  // that might change it.
  std::uint64_t bits = 0x7ff8000000000123ull;
  std::memcpy(&payloadNan, &bits, sizeof bits);
  // A made-up address: ids built from it are carried and compared here, never opened.
  auto* stub = reinterpret_cast<AcDbStub*>(std::uintptr_t{0x7fff12345678});
  // The long text holds a zero character, so its end cannot be found by looking for a terminator.
  // 0x7f/0x80 and 0x3fff/0x4000 are the last and first values of 7 and 14 bits, and wchar_t(-1) is
  // no character at all. Likewise 64 and -65 lie just outside the signed 7-bit range of -64 to 63.
  // The codes run from the smallest short to the largest.
  TvxDxfItems items = {
      TvxDxfItem::S(1001, L"TVXBENCH"),
      TvxDxfItem::S(1000, L""),
      TvxDxfItem::S(1000, std::wstring{L'a', L'\0', L'\x7f', L'\x80', L'\x3fff', L'\x4000', L'\x10ffff',
                                       static_cast<wchar_t>(-1), L'図'}),
      TvxDxfItem::R(1040, -0.0),
      TvxDxfItem::R(1041, payloadNan),
      TvxDxfItem::R(1042, std::numeric_limits<double>::denorm_min()),
      TvxDxfItem::R(40, -std::numeric_limits<double>::infinity()),
      TvxDxfItem::P2(10, 1.5, -2.25),
      TvxDxfItem::P(1011, nan, 1e300, -1e-300),
      TvxDxfItem::I(1070, 0),
      TvxDxfItem::I(1071, -1),
      TvxDxfItem::I(160, std::numeric_limits<std::int64_t>::min()),
      TvxDxfItem::I(90, std::numeric_limits<std::int64_t>::max()),
      TvxDxfItem::I(70, 64),
      TvxDxfItem::I(70, -65),
      TvxDxfItem::H(1005, std::numeric_limits<std::uint64_t>::max()),
      TvxDxfItem::H(5, 0x1f),
      TvxDxfItem::Id(330, AcDbObjectId(stub)),
      TvxDxfItem::Id(340, AcDbObjectId()),
      TvxDxfItem::S(-1, L"negative code"),
      TvxDxfItem::I(std::numeric_limits<short>::min(), 1),
      TvxDxfItem::I(std::numeric_limits<short>::max(), 2),
  };
  // A binary item is put together member by member; its bytes travel as hex digits in str, here
  // three bytes in six digits.
  TvxDxfItem binary;
  binary.code = 1004;
  binary.kind = TvxDxfItem::kBinary;
  binary.str = L"00FF7A";
  items.push_back(binary);
  // Members outside the item's kind are kept too.
  TvxDxfItem intWithText = TvxDxfItem::I(1070, 5);
  intWithText.str = L"left over";
  TvxDxfItem realWithMore = TvxDxfItem::R(1040, 1);
  // Negative zero equals zero under ==, so packing that skips an unused coordinate because it
  // compares equal to zero would lose the sign here.
  realWithMore.v[1] = -0.0;
  realWithMore.v[2] = 3;
  TvxDxfItem point2WithZ = TvxDxfItem::P2(1010, 1, 2);
  point2WithZ.v[2] = 9;
  TvxDxfItem textWithNumbers = TvxDxfItem::S(1000, L"t");
  textWithNumbers.i = 7;
  textWithNumbers.id = AcDbObjectId(stub);
  TvxDxfItem idWithPoint = TvxDxfItem::Id(360, AcDbObjectId(stub));
  idWithPoint.v[0] = 4;
  TvxDxfItem handleWithId = TvxDxfItem::H(1005, 0xAB);
  handleWithId.id = AcDbObjectId(stub);
  for (const auto& it : {intWithText, realWithMore, point2WithZ, textWithNumbers, idWithPoint, handleWithId})
    items.push_back(it);
  return items;
}
}  // namespace

TEST(PackedItems, EveryMemberComesBackAsItWentIn) {
  TvxDxfItems in = unusualItems();
  TvxPackedItems packed;
  packed.assign(in);
  ASSERT_FALSE(packed.empty());
  TvxDxfItems all = packed.items();
  ASSERT_EQ(all.size(), in.size());
  for (size_t k = 0; k < in.size(); ++k) EXPECT_TRUE(sameItem(all[k], in[k])) << "item " << k;

  // Read one by one into the same item: nothing of the previous item stays behind.
  TvxDxfItem it;
  // The reading position lives in pos, held by the caller, and starts at 0 for the first item. The
  // same item object is passed each time, so a text followed by a real shows whether str was
  // cleared.
  size_t pos = 0, k = 0;
  while (packed.next(pos, it)) {
    // Guards in[k] if next() yields too many items; the count after the loop catches too few.
    ASSERT_LT(k, in.size());
    EXPECT_TRUE(sameItem(it, in[k])) << "item " << k << " read one by one";
    ++k;
  }
  EXPECT_EQ(k, in.size());
  EXPECT_FALSE(packed.next(pos, it));  // stays at the end
}

TEST(PackedItems, EmptyCopiesAndReassignment) {
  TvxPackedItems packed;
  TvxDxfItem it;
  size_t pos = 0;
  EXPECT_TRUE(packed.empty());
  EXPECT_TRUE(packed.items().empty());
  EXPECT_FALSE(packed.next(pos, it));
  EXPECT_EQ(packed.byteSize(), 0u);

  packed.assign({TvxDxfItem::S(1001, L"APP"), TvxDxfItem::I(1070, 3)});
  TvxPackedItems copy = packed;
  // Packing anew after the copy was made would show OTHER in the copy if the two shared their
  // bytes.
  packed.assign({TvxDxfItem::S(1001, L"OTHER")});
  ASSERT_EQ(copy.items().size(), 2u);  // a copy owns its bytes
  EXPECT_EQ(copy.items()[0].str, L"APP");
  EXPECT_EQ(copy.items()[1].i, 3);
  ASSERT_EQ(packed.items().size(), 1u);
  EXPECT_EQ(packed.items()[0].str, L"OTHER");

  const TvxPackedItems& same = copy;
  // Self-assignment through a reference: freeing the held bytes before copying them would lose
  // both items.
  copy = same;
  EXPECT_EQ(copy.items().size(), 2u);
  copy = TvxPackedItems();
  EXPECT_TRUE(copy.empty());
  packed.assign({});
  EXPECT_TRUE(packed.empty());
}

TEST(PackedItems, UsualExtendedDataTakesAFewBytes) {
  TvxPackedItems packed;
  packed.assign({TvxDxfItem::S(1001, L"TVXBENCH"), TvxDxfItem::S(1000, L"v"), TvxDxfItem::I(1070, 42)});
  // At one byte a character the two texts take 9 bytes, which leaves 23 for three codes, their
  // kinds and lengths, and the number 42.
  EXPECT_LE(packed.byteSize(), 32u);
}

// The group code decides how a value follows the matrix: 1011 as a position, 1012 as a
// displacement, 1013 as a direction, 1041 and 1042 by the scale alone, while 1010 and 1040 stay as
// they are.
TEST_F(DbTest, ExtendedDataTransformsItsPointsVectorsAndDistances) {
  tvxRegApp(db, L"APP");
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ads_point world = {1, 2, 3}, displacement = {1, 0, 0}, direction = {0, 3, 0}, plain = {5, 5, 5};
  resbuf* rb = acutBuildList(1001, L"APP", 1000, L"text", 1011, world, 1010, plain, 1012, displacement,
                             1013, direction, 1041, 2.0, 1042, 0.5, 1040, 7.0, 1070, 9, 0);
  ASSERT_EQ(l->setXData(rb), Acad::eOk);
  // The list is released before the transform, so everything checked below comes from what the
  // line itself holds.
  acutRelRb(rb);
  // Turned a quarter about Z, doubled, then moved by (10, 0, 0).
  AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)) * AcGeMatrix3d::scaling(2) *
                   AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis);
  // The rightmost factor acts first: the position (1, 2, 3) turns to (-2, 1, 3), doubles to (-4,
  // 2, 6) and moves to (6, 2, 6).
  ASSERT_EQ(l->xDataTransformBy(m), Acad::eOk);
  TvxDxfItems x = l->tvxXData();
  ASSERT_EQ(x.size(), 10u);
  // A tolerance is needed because the cosine of M_PI / 2 is not exactly zero in floating point.
  auto near = [](const TvxDxfItem& it, double a, double b, double c) {
    return std::abs(it.v[0] - a) < 1e-12 && std::abs(it.v[1] - b) < 1e-12 && std::abs(it.v[2] - c) < 1e-12;
  };
  EXPECT_EQ(x[1].str, L"text");
  EXPECT_TRUE(near(x[2], 10 - 4, 2, 6)) << x[2].v[0] << "," << x[2].v[1] << "," << x[2].v[2];  // a position
  EXPECT_TRUE(near(x[3], 5, 5, 5));                                                             // untouched
  EXPECT_TRUE(near(x[4], 0, 2, 0));  // a displacement: turned and scaled, not moved
  // (0, 3, 0) turns to (-3, 0, 0); neither its length of 3 nor the doubling is left in the result.
  EXPECT_TRUE(near(x[5], -1, 0, 0));  // a direction: turned and made a unit
  EXPECT_DOUBLE_EQ(x[6].v[0], 4.0);
  EXPECT_DOUBLE_EQ(x[7].v[0], 1.0);
  EXPECT_DOUBLE_EQ(x[8].v[0], 7.0);
  EXPECT_EQ(x[9].i, 9);
  // The line was never added to the database, so the test still owns it.
  delete l;
}

// The save reads the packed data item by item: every item reaches the file, 64-bit references as
// 1071 groups that come back as 160 for the application that writes them.
TEST_F(DbTest, PackedExtendedDataGoesToTheFileAndComesBack) {
  const wchar_t* tolerances = L"Auto_Tolvex_PELMAR_Ver2";
  tvxRegApp(db, L"APP");
  tvxRegApp(db, tolerances);
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // 5000000000 needs more than 32 bits and cannot fit a single 1071 group. The 70000 under APP is
  // a true 1071 and has to come back as one, not as a 160.
  TvxDxfItems x = {TvxDxfItem::S(1001, L"APP"),       TvxDxfItem::S(1000, L"名前"),
                   TvxDxfItem::I(1071, 70000),         TvxDxfItem::P(1011, 1, 2, 3),
                   TvxDxfItem::S(1001, tolerances),    TvxDxfItem::I(160, 5000000000LL),
                   TvxDxfItem::R(1040, 2.5)};
  l->tvxSetXDataRaw(x);
  AcDbObjectId id = add(l);
  // An id belongs to its own database, but the handle is written to the file, so it finds the same
  // line in the database read back.
  AcDbHandle handle = id.handle();
  std::string text = tvxWriteDxf(db);
  AcDbDatabase back(false, true);
  std::wstring error;
  ASSERT_EQ(tvxReadDxf(&back, text, error), Acad::eOk) << tvx_to_utf8(error);
  AcDbObjectId again;
  ASSERT_EQ(back.getAcDbObjectId(again, false, handle), Acad::eOk);
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenObject(o, again, AcDb::kForRead), Acad::eOk);
  TvxDxfItems read = o->tvxXData();
  o->close();
  ASSERT_EQ(read.size(), x.size());
  for (size_t k = 0; k < x.size(); ++k) EXPECT_EQ(read[k], x[k]) << "item " << k;
}
