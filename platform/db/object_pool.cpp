#include "db/object_pool.h"

#include <algorithm>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TVX_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVX_POOL_POISONS 1
#endif
#endif
// Builds with a leak checker take objects from the heap, where one lost stays visible.
#if defined(TVX_POOL_POISONS)
#define TVX_OBJECTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(leak_sanitizer)
#define TVX_OBJECTS_FROM_HEAP 1
#endif
#endif
#ifdef TVX_POOL_POISONS
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>

#include <cstdio>
#include <cstdlib>
#define TVX_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TVX_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TVX_POOL_POISON(p, n) ((void)(p), (void)(n))
#define TVX_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr std::size_t kGrain = 8;
constexpr std::size_t kClassCount = TvxObjectPool::kMaxSize / kGrain;
// A class's first slab is small (a drawing holds one or two objects of most classes: the tables,
// the dictionaries) and each next one twice the last, up to this.
constexpr std::size_t kFirstSlab = 1024;
constexpr std::size_t kLargestSlab = 64 * 1024;  // well under malloc's threshold for a mapping of its own

struct Slab {
  Slab* next;
  std::size_t bytes;  // with this header
};
constexpr std::size_t kHeader = (sizeof(Slab) + kGrain - 1) / kGrain * kGrain;

struct SizeClass {
  void* freed = nullptr;  // given-back room, each linked through its first word
  char* fresh = nullptr;  // the newest slab's room never handed out
  char* end = nullptr;
  Slab* slabs = nullptr;
  std::size_t live = 0;
  std::size_t nextSlab = kFirstSlab;
};

struct Pool {
  std::mutex lock;
  SizeClass classes[kClassCount];
  std::size_t held = 0;
};

// Never destroyed: objects may be freed by other statics' destructors at exit.
Pool& ThePool() {
  static Pool* pool = new Pool();
  return *pool;
}

void AddSlab(Pool& pool, SizeClass& c, std::size_t slot) {
  std::size_t bytes = std::max(c.nextSlab, kHeader + 4 * slot);
  c.nextSlab = std::min(c.nextSlab * 2, kLargestSlab);
  auto* s = static_cast<Slab*>(::operator new(bytes));
  s->next = c.slabs;
  s->bytes = bytes;
  c.slabs = s;
  c.fresh = reinterpret_cast<char*>(s) + kHeader;
  c.end = reinterpret_cast<char*>(s) + bytes;
  TVX_POOL_POISON(c.fresh, c.end - c.fresh);
  pool.held += bytes;
}

void DropSlabs(Pool& pool, SizeClass& c) {
  for (Slab* s = c.slabs; s;) {
    Slab* next = s->next;
    pool.held -= s->bytes;
    TVX_POOL_UNPOISON(s, s->bytes);
    ::operator delete(s);
    s = next;
  }
  c = SizeClass();
}

}  // namespace

void* TvxObjectPool::allocate(std::size_t size) {
  if (size > kMaxSize) return ::operator new(size);
  std::size_t index = size == 0 ? 0 : (size - 1) / kGrain;
  std::size_t slot = (index + 1) * kGrain;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  SizeClass& c = pool.classes[index];
  void* p;
  if (c.freed) {
    p = c.freed;
    TVX_POOL_UNPOISON(p, slot);
    c.freed = *static_cast<void**>(p);
  } else {
    if (static_cast<std::size_t>(c.end - c.fresh) < slot) AddSlab(pool, c, slot);
    p = c.fresh;
    c.fresh += slot;
    TVX_POOL_UNPOISON(p, slot);
  }
  ++c.live;
  return p;
}

void TvxObjectPool::release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kMaxSize) {
    ::operator delete(p);
    return;
  }
  std::size_t index = size == 0 ? 0 : (size - 1) / kGrain;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  SizeClass& c = pool.classes[index];
  if (--c.live == 0) {
    DropSlabs(pool, c);
    return;
  }
  *static_cast<void**>(p) = c.freed;
  c.freed = p;
  TVX_POOL_POISON(p, (index + 1) * kGrain);
}

void* TvxObjectPool::objectNew(std::size_t size) {
#ifdef TVX_OBJECTS_FROM_HEAP
  return ::operator new(size);
#else
  return allocate(size);
#endif
}
void TvxObjectPool::objectDelete(void* p, std::size_t size) noexcept {
#ifdef TVX_OBJECTS_FROM_HEAP
#ifdef TVX_POOL_POISONS
  // The pool files room under the size given back: a wrong one must show here.
  if (p && __sanitizer_get_allocated_size(p) != size) {
    std::fprintf(stderr, "TvxObjectPool: %zu bytes given back as %zu\n", __sanitizer_get_allocated_size(p), size);
    std::abort();
  }
#endif
  ::operator delete(p);
#else
  release(p, size);
#endif
}

std::size_t TvxObjectPool::heldBytes() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  return pool.held;
}
