// The UI lock: a recursive lock that the pump can hand to a waiting worker between two messages.
#include "mfc/threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tvx::ui {
namespace {

// The depth goes from 0 to a holder's count by a compare-and-swap, so a free lock that no thread
// sleeps on is taken and given back without m (every window message the command thread sends
// outside a dispatch); the owner's nested acquire and release touch only the depth. Threads that
// sleep on cv count themselves in `sleepers` under m before they test: a release that makes the
// depth 0 and then sees no sleeper cannot miss one (both sequentially consistent).
struct UiMutex {
  std::mutex m;
  std::condition_variable cv;
  std::atomic<std::thread::id> owner{};
  std::atomic<int> depth{0};
  std::atomic<int> sleepers{0};  // acquirers and yielding pumps waiting on cv
  int waiting = 0;                // acquirers waiting (under m)
  int yielding = 0;               // pumps waiting for the workers they let in (under m)
  unsigned long long served = 0;  // contended acquisitions so far (under m)
};

UiMutex& M() {
  static UiMutex u;
  return u;
}

bool TakeFree(UiMutex& u, int depth) {
  int free = 0;
  return u.depth.compare_exchange_strong(free, depth);
}

}  // namespace

void UiLockAcquire() {
  UiMutex& u = M();
  auto me = std::this_thread::get_id();
  // Only this thread makes itself the owner or stops being it.
  if (u.owner.load(std::memory_order_relaxed) == me && u.depth.load(std::memory_order_relaxed) > 0) {
    u.depth.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (u.sleepers.load() == 0 && TakeFree(u, 1)) {
    u.owner.store(me, std::memory_order_relaxed);
    return;
  }
  std::unique_lock<std::mutex> l(u.m);
  ++u.waiting;
  ++u.sleepers;
  u.cv.wait(l, [&] { return TakeFree(u, 1); });
  --u.sleepers;
  --u.waiting;
  ++u.served;
  u.owner.store(me, std::memory_order_relaxed);
  if (u.yielding) u.cv.notify_all();  // a yielding pump waits for this hand-over
}

void UiLockRelease() {
  UiMutex& u = M();
  auto me = std::this_thread::get_id();
  if (u.owner.load(std::memory_order_relaxed) != me) return;
  int depth = u.depth.load(std::memory_order_relaxed);
  if (depth > 1) {
    u.depth.store(depth - 1, std::memory_order_relaxed);
    return;
  }
  if (depth == 0) return;
  u.owner.store(std::thread::id(), std::memory_order_relaxed);
  u.depth.store(0);
  if (u.sleepers.load() > 0) {
    std::lock_guard<std::mutex> l(u.m);
    u.cv.notify_all();
  }
}

void UiLockYield() {
  UiMutex& u = M();
  std::unique_lock<std::mutex> l(u.m);
  auto me = std::this_thread::get_id();
  if (u.owner.load(std::memory_order_relaxed) != me || u.waiting == 0) return;
  int saved = u.depth.load(std::memory_order_relaxed);
  if (saved == 0) return;
  u.owner.store(std::thread::id(), std::memory_order_relaxed);
  u.depth.store(0);
  u.cv.notify_all();
  // Every worker waiting now has its turn before the lock comes back (later calls do not hold the
  // pump up).
  unsigned long long target = u.served + static_cast<unsigned long long>(u.waiting);
  ++u.yielding;
  ++u.sleepers;
  u.cv.wait(l, [&] { return u.served >= target && TakeFree(u, saved); });
  --u.sleepers;
  --u.yielding;
  u.owner.store(me, std::memory_order_relaxed);
}

}  // namespace tvx::ui
