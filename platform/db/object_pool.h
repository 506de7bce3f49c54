// Memory for database objects by size class. A large drawing is some hundred thousand objects of a
// handful of sizes: from malloc each paid a header of 8 bytes and a rounding to 16, and members
// saved below a multiple of 16 bought nothing. Here a size class is every 8 bytes up to kMaxSize,
// its objects lie side by side in slabs, and a freed object's room goes to the next of its class.
#pragma once

#include <cstddef>

#include "win/wintypes.h"

class TVX_PLATFORM_API TvxObjectPool {
 public:
  // Larger requests go to the global heap.
  static constexpr std::size_t kMaxSize = 512;
  // Room for size bytes, aligned to 8 (the most a database object's members need); never null
  // (std::bad_alloc as operator new). Thread safe.
  static void* allocate(std::size_t size);
  // Gives back room from allocate with the same size. A class whose objects are all given back
  // returns its slabs to the heap (a closed drawing leaves no room pinned to its sizes).
  static void release(void* p, std::size_t size) noexcept;
  // What objects and the blocks they keep for life take: the pool's room, or the heap's in builds
  // with a leak checker (an object lost stays visible there).
  static void* objectNew(std::size_t size);
  static void objectDelete(void* p, std::size_t size) noexcept;
  // Bytes of slabs held for all classes, for tests and benchmarks.
  static std::size_t heldBytes();
};
