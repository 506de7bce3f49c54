// Database objects' memory by size class: room handed out never overlaps and keeps what was written
// in it, a class whose objects are all gone gives its memory back, and objects deleted through a
// base pointer give back the room of their own class.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/object_pool.h"
#include "db_fixture.h"

namespace {

struct Block {
  unsigned char* p;
  std::size_t size;
  unsigned char mark;
};

void fill(const Block& b) {
  std::memset(b.p, b.mark, b.size);
}

::testing::AssertionResult intact(const Block& b) {
  if (reinterpret_cast<std::uintptr_t>(b.p) % 8 != 0) return ::testing::AssertionFailure() << "misaligned";
  for (std::size_t i = 0; i < b.size; ++i)
    if (b.p[i] != b.mark)
      return ::testing::AssertionFailure() << "byte " << i << " of a block of " << b.size << " overwritten";
  return ::testing::AssertionSuccess();
}

Block take(std::size_t size, unsigned char mark) {
  Block b{static_cast<unsigned char*>(TvxObjectPool::allocate(size)), size, mark};
  fill(b);
  return b;
}

// Sizes on both sides of the grain and of the largest pooled size.
const std::size_t kSizes[] = {1, 7, 8, 9, 48, 168, 184, 272, 511, 512, 513, 4096};

TEST(ObjectPool, RoomOfMixedSizesKeepsItsBytesAcrossFreesAndReuse) {
  std::vector<Block> blocks;
  for (int round = 0; round < 300; ++round)
    for (std::size_t size : kSizes) blocks.push_back(take(size, static_cast<unsigned char>(blocks.size() * 37 + 1)));
  // Every other one goes; the next ones take their room (a freed block's first word links it).
  std::vector<Block> kept;
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (i % 2)
      TvxObjectPool::release(blocks[i].p, blocks[i].size);
    else
      kept.push_back(blocks[i]);
  for (int round = 0; round < 150; ++round)
    for (std::size_t size : kSizes) kept.push_back(take(size, static_cast<unsigned char>(kept.size() * 11 + 3)));
  for (const Block& b : kept) ASSERT_TRUE(intact(b));
  for (const Block& b : kept) TvxObjectPool::release(b.p, b.size);
}

TEST(ObjectPool, ClassWhoseRoomIsAllGivenBackReturnsItsSlabs) {
  const std::size_t before = TvxObjectPool::heldBytes();
  // 200 and 208 share no class with anything else this program makes meanwhile.
  std::vector<Block> blocks;
  for (int i = 0; i < 10000; ++i) blocks.push_back(take(i % 2 ? 200 : 208, 0x5a));
  EXPECT_GE(TvxObjectPool::heldBytes(), before + 5000 * (200 + 208));
  // One left keeps its class's slabs; the other class goes.
  for (std::size_t i = 1; i < blocks.size(); ++i) TvxObjectPool::release(blocks[i].p, blocks[i].size);
  EXPECT_LT(TvxObjectPool::heldBytes(), before + 5000 * 208 + 64 * 1024);
  EXPECT_TRUE(intact(blocks[0]));
  TvxObjectPool::release(blocks[0].p, blocks[0].size);
  EXPECT_EQ(TvxObjectPool::heldBytes(), before);
  // Larger than pooled: from the heap, not counted.
  void* big = TvxObjectPool::allocate(TvxObjectPool::kMaxSize + 1);
  EXPECT_EQ(TvxObjectPool::heldBytes(), before);
  TvxObjectPool::release(big, TvxObjectPool::kMaxSize + 1);
}

TEST(ObjectPool, ThreadsTakingAndGivingBackAtOnce) {
  auto work = [](unsigned char mark) {
    std::vector<Block> mine;
    for (int i = 0; i < 20000; ++i) {
      mine.push_back(take(kSizes[i % 6], mark));
      if (i % 3 == 2) {
        TvxObjectPool::release(mine[mine.size() - 2].p, mine[mine.size() - 2].size);
        mine.erase(mine.end() - 2);
      }
    }
    bool ok = true;
    for (const Block& b : mine) ok = ok && intact(b);
    for (const Block& b : mine) TvxObjectPool::release(b.p, b.size);
    return ok;
  };
  bool ok[4] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { ok[t] = work(static_cast<unsigned char>(0x10 + t)); });
  for (auto& t : threads) t.join();
  for (bool o : ok) EXPECT_TRUE(o);
}

// Packed blocks give back the size their own length gives (a leak checker's build checks it
// against the heap's record): short ones, ones across the largest pooled size, long ones.
TEST(ObjectPool, PackedItemsOfEveryLengthSurviveCopiesAndGoBackWhole) {
  for (std::size_t n : {0, 1, 20, 120, 490, 500, 511, 600, 5000}) {
    std::wstring text(n, L'x');
    if (n > 3) text[n / 2] = L'\x10ffff';  // four bytes packed
    const TvxDxfItems items = {TvxDxfItem::S(1001, L"TVXBENCH"), TvxDxfItem::S(1000, text),
                               TvxDxfItem::I(1070, static_cast<std::int64_t>(n))};
    auto a = std::make_unique<TvxPackedItems>();
    a->assign(items);
    TvxPackedItems b(*a), c;
    c = b;
    a.reset();
    b.assign({TvxDxfItem::S(1000, L"v")});
    EXPECT_EQ(c.items(), items) << n << " characters";
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !(defined(__has_feature) && __has_feature(address_sanitizer))
// The room a deleted object leaves is the next of its own class's: deleted through the base class,
// it went back to the class of its whole size.
TEST(ObjectPool, ObjectsDeletedThroughTheirBaseGiveBackTheRoomOfTheirOwnClass) {
  struct Case {
    AcDbObject* (*make)();
    std::size_t size;
  };
  const Case cases[] = {
      {[]() -> AcDbObject* { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)); }, sizeof(AcDbLine)},
      {[]() -> AcDbObject* { return new AcDbText(AcGePoint3d(0, 0, 0), L"a text longer than kept inline"); },
       sizeof(AcDbText)},
      {[]() -> AcDbObject* { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1); },
       sizeof(AcDbCircle)},
      {[]() -> AcDbObject* { return new AcDbRotatedDimension(); }, sizeof(AcDbRotatedDimension)},
  };
  for (const Case& c : cases) {
    void* keep = TvxObjectPool::allocate(c.size);  // the class keeps its slabs meanwhile
    AcDbObject* o = c.make();
    void* room = o;
    delete o;
    void* next = TvxObjectPool::allocate(c.size);
    EXPECT_EQ(next, room) << "an object of " << c.size << " bytes";
    TvxObjectPool::release(next, c.size);
    TvxObjectPool::release(keep, c.size);
  }
}
#endif

}  // namespace
