// The UI lock: a recursive lock that the pump can hand to a waiting worker between two messages.
#include "mfc/threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tvx::ui {
namespace {

// The owner changes and the depth leaves or reaches 0 under m only; the owner's nested acquire and
// release (every window message the command thread sends) skip m, as no waiter's test changes then.
struct UiMutex {
  std::mutex m;
  std::condition_variable cv;
  std::atomic<std::thread::id> owner{};
  std::atomic<int> depth{0};
  int waiting = 0;
  int yielding = 0;               // pumps waiting for the workers they let in
  unsigned long long served = 0;  // contended acquisitions so far
};

UiMutex& M() {
  static UiMutex u;
  return u;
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
  std::unique_lock<std::mutex> l(u.m);
  ++u.waiting;
  u.cv.wait(l, [&] { return u.depth == 0; });
  --u.waiting;
  ++u.served;
  u.owner = me;
  u.depth = 1;
  if (u.yielding) u.cv.notify_all();  // a yielding pump waits for this hand-over
}

void UiLockRelease() {
  UiMutex& u = M();
  auto me = std::this_thread::get_id();
  if (u.owner.load(std::memory_order_relaxed) == me && u.depth.load(std::memory_order_relaxed) > 1) {
    u.depth.fetch_sub(1, std::memory_order_relaxed);
    return;
  }
  std::unique_lock<std::mutex> l(u.m);
  if (u.depth == 0 || u.owner != me) return;
  if (--u.depth == 0) {
    u.owner = std::thread::id();
    if (u.waiting || u.yielding) u.cv.notify_all();
  }
}

void UiLockYield() {
  UiMutex& u = M();
  std::unique_lock<std::mutex> l(u.m);
  auto me = std::this_thread::get_id();
  if (u.depth == 0 || u.owner != me || u.waiting == 0) return;
  int saved = u.depth;
  u.depth = 0;
  u.owner = std::thread::id();
  u.cv.notify_all();
  // Every worker waiting now has its turn before the lock comes back (later calls do not hold the
  // pump up).
  unsigned long long target = u.served + static_cast<unsigned long long>(u.waiting);
  ++u.yielding;
  u.cv.wait(l, [&] { return u.served >= target && u.depth == 0; });
  --u.yielding;
  u.owner = me;
  u.depth = saved;
}

}  // namespace tvx::ui
